/*
 * Checks the chart drawing code by drawing a CPlsDoc into a RecordingSurface and comparing the
 * recorded DrawCall list by kind, colour, coordinates and order. SetUpChart gives every layer its
 * own colour, so a filter on colour alone picks out one layer. Helpers like Select, LinesIn,
 * TextsIn and HasLine filter calls, and FirstIndex and LastIndex place layers against each other.
 * The tests run from the line primitive and the slope tables, through the whole chart's layer
 * order and its print and embedded variants, to the change-point, clock and curve painters,
 * rulers, grids, masks, row texts, hidden-range marks and the tracking line. Some rows carry up to
 * a million change points, and those tests bound the number of calls to show that drawing cost
 * follows what is visible.
 */
#include "view/draw/draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/time_value.h"
#include "view/geometry.h"
#include "view/draw/recording_surface.h"

namespace pulsor {
namespace {

// Document times are in picoseconds, so 10 * kNs is 10 ns.
constexpr double kNs = 1000.0;  // ps

// The chart every test starts from: default columns (the waveform area
// starts at 184), a ruler band of 54 pixels, 10 pixels per nanosecond, so
// TimeToX(t) = 184 + ceil(t / 100 ps). Colours tell the layers apart.
constexpr int kWaveLeft = 184;
// The ruler band's height, which is also the first row's top edge.
constexpr int kHeader = 54;
// The view is 800 x 400, so the waveform area spans x 184..799: 616 columns, or 61.6 ns at 10
// pixels per ns.
constexpr int kWidth = 800;
constexpr int kHeight = 400;

// The values only need to differ from one another; tests find a layer's calls by these colours.
constexpr int32_t kBackground = 0xFFFFFF;
constexpr int32_t kRowLine = 0x000011;
constexpr int32_t kColumnLine = 0x000022;
constexpr int32_t kFrame = 0x000033;
constexpr int32_t kGrid = 0x000044;
constexpr int32_t kOrigin = 0x000055;
constexpr int32_t kEdge = 0x000066;
constexpr int32_t kHiddenMark = 0x000077;
constexpr int32_t kText = 0x000088;

// The first row: top 54, height 24, wave 16 high, base line at 74.
constexpr int kBase = 74;
// The top of the 16-pixel wave: kBase - 16.
constexpr int kHigh = 58;

// Mirrors TimeToX for the default chart: 100 ps per pixel, rounded up. For example X(20 ns) = 184
// + 200 = 384, and X(150 ps) = 184 + ceil(1.5) = 186.
int X(double ps) { return kWaveLeft + static_cast<int>(std::ceil(ps / 100.0)); }

// 100 pixels per 10 ns tick gives the 10 pixels per nanosecond that X assumes. The single grid
// repeats every 5 ns in kGrid, solid.
void SetUpChart(CPlsDoc& doc) {
  doc.viewWidth = kWidth;
  doc.viewHeight = kHeight;
  doc.backgroundColor = kBackground;
  doc.rowLineColor = kRowLine;
  doc.columnLineColor = kColumnLine;
  doc.frameColor = kFrame;
  doc.hiddenMarkColor = kHiddenMark;
  doc.timeAxis.tickSpacing = 100;
  doc.timeAxis.tickTime = 10 * kNs;
  doc.timeAxis.tickStep = 0;
  doc.timeAxis.originColor = kOrigin;
  doc.timeAxis.grids = {GridLine{5 * kNs, 1, 1, kGrid, LINE_SOLID}};
}

// Angle 90 is a vertical edge. The edge colour is always kEdge, so waveform lines can be told
// apart from the row's text colour.
SEdge Edge(double time, int value, int angle = 90, std::string text = {}) {
  SEdge edge;
  edge.time = time;
  edge.SetValue(value);
  edge.SetEdgeAngle(angle);
  edge.SetColor(kEdge);
  edge.text = text;
  return edge;
}

CSignal Row(int kind, EdgeList edges, std::string name = "A") {
  CSignal row;
  row.kind = kind;
  row.name = std::move(name);
  row.color = kText;
  row.rowHeight = 24;
  row.edges = std::move(edges);
  return row;
}

using Calls = std::vector<DrawCall>;

// Draws the whole document, background and rulers included, and returns the calls in the order
// they were made.
Calls DrawChart(const CPlsDoc& doc, const DrawOptions& options = {}) {
  RecordingSurface surface;
  Draw(surface, doc, options);
  return surface.calls();
}

// Keeps the calls in their recorded order, so order checks still hold on the result.
Calls Select(const Calls& calls, const std::function<bool(const DrawCall&)>& keep) {
  Calls kept;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(kept), keep);
  return kept;
}

// Lines drawn in a colour that have a length (the waveform's own lines).
Calls LinesIn(const Calls& calls, int32_t color) {
  return Select(calls, [&](const DrawCall& c) { return c.kind == DrawCallKind::Line && c.color == color; });
}

Calls TextsIn(const Calls& calls, int32_t color) {
  return Select(calls, [&](const DrawCall& c) { return c.kind == DrawCallKind::Text && c.color == color; });
}

// Matches the segment in either direction, so a test does not depend on which end a painter starts
// from.
bool HasLine(const Calls& calls, int x1, int y1, int x2, int y2) {
  return std::any_of(calls.begin(), calls.end(), [&](const DrawCall& c) {
    return c.kind == DrawCallKind::Line && ((c.x1 == x1 && c.y1 == y1 && c.x2 == x2 && c.y2 == y2) ||
                                            (c.x1 == x2 && c.y1 == y2 && c.x2 == x1 && c.y2 == y1));
  });
}

// Returns -1 when no call matches. Layer-order checks compare these indexes.
long FirstIndex(const Calls& calls, const std::function<bool(const DrawCall&)>& is) {
  auto it = std::find_if(calls.begin(), calls.end(), is);
  return it == calls.end() ? -1 : static_cast<long>(it - calls.begin());
}

long LastIndex(const Calls& calls, const std::function<bool(const DrawCall&)>& is) {
  auto it = std::find_if(calls.rbegin(), calls.rend(), is);
  // On a reverse iterator, rend - it is one past the element's forward index. A match on the last
  // of 5 calls gives 5 - 1 = 4.
  return it == calls.rend() ? -1 : static_cast<long>(calls.rend() - it) - 1;
}

// ---- The line primitive ----------------------------------------------------------

struct LineCase {
  // Names the case in failure messages.
  const char* what;
  int x1, y1, x2, y2;
  // Clip rectangle, right and bottom edges excluded.
  Rect clip;
  int style;
  int width;
  // The segments the surface should receive, in order, each as x1, y1, x2, y2.
  std::vector<std::array<int, 4>> expected;
};

TEST(DrawStyledLineTest, DrawsDashesAlongTheClippedLine) {
  const Rect big{-100, -100, 1000, 1000};
  const std::vector<LineCase> cases = {
      {"solid is one line", 0, 5, 10, 5, big, LINE_SOLID, 1, {{0, 5, 10, 5}}},
      {"none draws nothing", 0, 5, 10, 5, big, LINE_NONE, 1, {}},
      {"dotted width 1: five 1-pixel dots every 2 pixels",
       0, 5, 10, 5, big, LINE_DOTTED, 1,
       {{0, 5, 1, 5}, {2, 5, 3, 5}, {4, 5, 5, 5}, {6, 5, 7, 5}, {8, 5, 9, 5}}},
      {"dashed width 1: 4 pixels every 5", 0, 0, 0, 20, big, LINE_DASHED, 1,
       {{0, 0, 0, 4}, {0, 5, 0, 9}, {0, 10, 0, 14}, {0, 15, 0, 19}}},
      {"dashed width 2: 5 pixels every 6, the last cut at the end", 0, 0, 13, 0, big, LINE_DASHED, 2,
       {{0, 0, 5, 0}, {6, 0, 11, 0}, {12, 0, 13, 0}}},
      {"a hairline dots like a 1-pixel pen", 0, 0, 4, 0, big, LINE_DOTTED, 0, {{0, 0, 1, 0}, {2, 0, 3, 0}}},
      {"cut at the left edge", -10, 3, 10, 3, Rect{0, 0, 20, 10}, LINE_SOLID, 1, {{0, 3, 10, 3}}},
      {"cut on both sides of a diagonal", 0, 0, 20, 20, Rect{5, 0, 15, 100}, LINE_SOLID, 1, {{5, 5, 14, 14}}},
      {"wholly above the clip", 0, -5, 10, -5, Rect{0, 0, 20, 10}, LINE_SOLID, 1, {}},
      {"on the excluded right edge", 20, 0, 20, 9, Rect{0, 0, 20, 10}, LINE_SOLID, 1, {}},
      {"dots start where the clip cuts", -3, 0, 4, 0, Rect{0, -1, 10, 1}, LINE_DOTTED, 1,
       {{0, 0, 1, 0}, {2, 0, 3, 0}}},
      {"a point draws nothing", 3, 3, 3, 3, big, LINE_SOLID, 1, {}},
  };
  // Each case gets a fresh surface so only its own calls are compared.
  for (const LineCase& c : cases) {
    RecordingSurface surface;
    DrawStyledLine(surface, c.x1, c.y1, c.x2, c.y2, c.clip, c.style, c.width, 0x123456);
    std::vector<std::array<int, 4>> got;
    for (const DrawCall& call : surface.calls()) {
      EXPECT_EQ(call.kind, DrawCallKind::Line) << c.what;
      // Every piece carries the width as requested, 0 included, even though the pattern treats 0
      // as 1.
      EXPECT_EQ(call.width, c.width) << c.what;
      EXPECT_EQ(call.color, 0x123456) << c.what;
      got.push_back({call.x1, call.y1, call.x2, call.y2});
    }
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

// The half-width of a slant is floor(cos(angle) x waveHeight / sqrt 2), with the angle held to
// 45..90. For 75 degrees: 0.2588 x 16 / 1.414 = 2.93, which gives 2 and a spacing of 4. At 45
// degrees the half-width is half the wave height.
TEST(DrawTablesTest, SlantAndHatchSpacing) {
  struct Case {
    int angle, waveHeight, halfWidth, spacing;
  };
  const Case cases[] = {
      {90, 16, 0, 5},   // vertical edge, low wave: 5
      {90, 40, 0, 10},  // vertical edge, wave of 20 or more: a quarter of it
      {45, 16, 8, 16},  // 45 degrees: twice the half-width
      {60, 16, 5, 10},  // floor(cos 60 x 16 / sqrt 2) = 5
      {75, 16, 2, 4},
      {30, 16, 8, 16},   // below 45 is held at 45
      {120, 16, 0, 5},   // beyond vertical is vertical
  };
  for (const Case& c : cases) {
    const int s = SlopeHalfWidth(c.angle, c.waveHeight);
    EXPECT_EQ(s, c.halfWidth) << c.angle;
    EXPECT_EQ(HatchSpacing(s, c.waveHeight), c.spacing) << c.angle;
  }
  // Two-line values are the pair of lines at 0 and 1.
  for (int v : {LV_X, LV_HL, LV_DLH, LV_DHL, LV_BUS, LV_RESERVED}) {
    EXPECT_EQ(LevelCount[v], 2);
    EXPECT_EQ(StartLevels[v], (std::array<double, 2>{0, 1}));
  }
  // A slow rise starts on the base line and ends on the top line.
  EXPECT_EQ(StartLevels[LV_ALH][0], 0);
  EXPECT_EQ(EndLevels[LV_ALH][0], 1);
  EXPECT_EQ(StartLevels[LV_Q2][1], -1);
}

// ---- Layers ----------------------------------------------------------------

// A chart with something in every layer, and hooks that leave a mark of
// their own (an ellipse in a colour of their own).
struct LayeredChart {
  // Filled in by the constructor so that every layer has something to draw.
  CPlsDoc doc;
  DrawOptions options;
  // Hook names in the order Draw called them.
  std::vector<std::string> hooksCalled;

  // Each hook draws an ellipse in its own colour, so its place among the calls can be found.
  static constexpr int32_t kCursorHook = 0x0A0000;
  static constexpr int32_t kCommentHook = 0x0B0000;
  static constexpr int32_t kMarkHook = 0x0C0000;
  static constexpr int32_t kOverlayHook = 0x0D0000;
  static constexpr int32_t kRubberHook = 0x0E0000;

  // Row A rises at 10 ns and falls at 30 ns and has a mask at 35..40 ns. Row B falls at 20 ns.
  // There is a hidden range at 50..60 ns and a print area of 12.3..33.3 ns, with edge and mask
  // marking on.
  LayeredChart() {
    SetUpChart(doc);
    CSignal row = Row(KIND_SIGNAL, {Edge(0, LV_L), Edge(10 * kNs, LV_H), Edge(30 * kNs, LV_L)});
    row.masks.push_back({35 * kNs, 40 * kNs});
    doc.signals.push_back(row);
    doc.signals.push_back(Row(KIND_SIGNAL, {Edge(0, LV_H), Edge(20 * kNs, LV_L)}, "B"));
    doc.timeAxis.hiddenRanges = {{50 * kNs, 60 * kNs}};
    // With an area time set, the print range's start draws the dotted outline that IsPrintOutline
    // looks for.
    doc.printSettings.areaTimeSet = 1;
    doc.printSettings.areaStart = 12.3 * kNs;
    doc.printSettings.areaEnd = 33.3 * kNs;
    doc.markEdges = 1;
    doc.markMasks = 1;
    // A time-over-rows selection covering rows 0 to 1 and 2 to 8 ns. It appears as the single
    // InvertRect.
    options.selection = {SelectionKind::TimeOverRows, 0, 1, 2 * kNs, 8 * kNs};
    // The tracking line at x 400, for 21.6 ns. Its read-out is checked at the end of
    // ScreenLayersComeInOrder.
    options.tracking = TrackingLine{400, 21.6 * kNs};
    // Row 1's Log text is "v1", which marks where the Log column is drawn.
    options.logText = [](int row) { return "v" + std::to_string(row); };
    Hook(options.hooks.cursors, "cursors", kCursorHook);
    Hook(options.hooks.comments, "comments", kCommentHook);
    Hook(options.hooks.marks, "marks", kMarkHook);
    Hook(options.hooks.markOverlay, "markOverlay", kOverlayHook);
    Hook(options.hooks.shapeRubberBand, "rubberBand", kRubberHook);
  }

  // The lambda captures this. A copy of LayeredChart would keep painters that still write to the
  // original's hooksCalled.
  void Hook(LayerPainter& painter, std::string name, int32_t color) {
    painter = [this, name, color](DrawSurface& surface, const CPlsDoc&, const DrawOptions&) {
      hooksCalled.push_back(name);
      // A unit ellipse in the hook's colour is the hook's only mark on the surface.
      surface.Ellipse(Rect{0, 0, 1, 1}, 1, color);
    };
  }
};

std::function<bool(const DrawCall&)> EllipseIn(int32_t color) {
  return [color](const DrawCall& c) { return c.kind == DrawCallKind::Ellipse && c.color == color; };
}
std::function<bool(const DrawCall&)> LineIn(int32_t color) {
  return [color](const DrawCall& c) { return c.kind == DrawCallKind::Line && c.color == color; };
}
std::function<bool(const DrawCall&)> Is(DrawCallKind kind) {
  return [kind](const DrawCall& c) { return c.kind == kind; };
}
std::function<bool(const DrawCall&)> TextIs(std::string text) {
  return [text](const DrawCall& c) { return c.kind == DrawCallKind::Text && c.text == text; };
}
// The print-area outline: dotted frame-coloured lines down the waveform area
// at the print range's first time (12.3 ns).
bool IsPrintOutline(const DrawCall& c) {
  return c.kind == DrawCallKind::Line && c.color == kFrame && c.x1 == X(12.3 * kNs) && c.x2 == c.x1 &&
         c.y1 >= kHeader;
}

// Only each layer's first call is compared, so a layer may go on drawing after the next one has
// started.
TEST(DrawLayersTest, ScreenLayersComeInOrder) {
  LayeredChart chart;
  const Calls calls = DrawChart(chart.doc, chart.options);
  ASSERT_FALSE(calls.empty());
  // The first call fills the whole view with the background, before any layer.
  EXPECT_EQ(calls.front(), (DrawCall{DrawCallKind::FillRect, 0, 0, 0, 0, Rect{0, 0, kWidth, kHeight}, 0,
                                     kBackground, "", FontSpec{}, false, 0}));

  // Listed in the order the layers must start. The band-ruler entry counts only frame-coloured
  // lines that reach into the band (y1 <= kHeader).
  const std::vector<std::pair<const char*, std::function<bool(const DrawCall&)>>> layers = {
      {"row lines", LineIn(kRowLine)},
      {"grid", LineIn(kGrid)},
      {"band ruler", [](const DrawCall& c) { return c.kind == DrawCallKind::Line && c.color == kFrame && c.y1 <= kHeader; }},
      {"origin marker", LineIn(kOrigin)},
      {"print-area outline", IsPrintOutline},
      {"row name", TextIs("A")},
      {"edge marking", LineIn(kMarkingColor)},
      {"waveform", LineIn(kEdge)},
      {"mask marking", Is(DrawCallKind::FillHatched)},
      {"cursors", EllipseIn(LayeredChart::kCursorHook)},
      {"hidden-range mark", LineIn(kHiddenMark)},
      {"comments", EllipseIn(LayeredChart::kCommentHook)},
      {"marks", EllipseIn(LayeredChart::kMarkHook)},
      {"marks' overlay", EllipseIn(LayeredChart::kOverlayHook)},
      {"column lines", LineIn(kColumnLine)},
      {"captions", TextIs("NAME")},
      {"selection", Is(DrawCallKind::InvertRect)},
      {"rubber band", EllipseIn(LayeredChart::kRubberHook)},
      {"tracking line", Is(DrawCallKind::InvertLine)},
      {"Log column", TextIs("v1")},
  };
  // Index 0 is the background fill, so every layer must start strictly after it.
  long previous = 0;
  for (const auto& [name, is] : layers) {
    const long first = FirstIndex(calls, is);
    ASSERT_GE(first, 0) << name << " not drawn";
    EXPECT_GT(first, previous) << name << " out of order";
    previous = first;
  }
  // Nothing of the rows comes after the overlays that cover them.
  EXPECT_LT(LastIndex(calls, LineIn(kEdge)), FirstIndex(calls, EllipseIn(LayeredChart::kCursorHook)));
  // The selection is inverted exactly once; a second inversion of the same rectangle would undo
  // the first.
  EXPECT_EQ(LastIndex(calls, Is(DrawCallKind::InvertRect)), FirstIndex(calls, Is(DrawCallKind::InvertRect)));
  // Each screen hook runs once, in this order.
  EXPECT_EQ(chart.hooksCalled,
            (std::vector<std::string>{"cursors", "comments", "marks", "markOverlay", "rubberBand"}));
  // The tracking read-out, in the background's inverse.
  const long readout = FirstIndex(calls, TextIs(FormatTime(21.6 * kNs)));
  // The read-out sits 2 pixels right of the line (402) at y 4. Its colour is the background XOR
  // white, which is 0 for this white background.
  ASSERT_GE(readout, 0);
  EXPECT_EQ(calls[readout].x1, 402);
  EXPECT_EQ(calls[readout].y1, 4);
  EXPECT_EQ(calls[readout].color, kBackground ^ 0xFFFFFF);
}

TEST(DrawLayersTest, PrintLeavesOutEveryScreenOnlyLayer) {
  // Both plain printing and embedded printing must drop the same layers.
  for (bool embedded : {false, true}) {
    LayeredChart chart;
    chart.options.printing = true;
    chart.options.embedded = embedded;
    const Calls calls = DrawChart(chart.doc, chart.options);
    EXPECT_EQ(FirstIndex(calls, Is(DrawCallKind::InvertRect)), -1) << "selection";
    EXPECT_EQ(FirstIndex(calls, Is(DrawCallKind::InvertLine)), -1) << "tracking line";
    EXPECT_EQ(FirstIndex(calls, TextIs("v1")), -1) << "Log column";
    EXPECT_EQ(FirstIndex(calls, IsPrintOutline), -1) << "print-area outline";
    EXPECT_EQ(FirstIndex(calls, LineIn(kMarkingColor)), -1) << "edge marking";
    EXPECT_EQ(FirstIndex(calls, Is(DrawCallKind::FillHatched)), -1) << "mask marking, item area";
    // When printing, the mark overlay and rubber-band hooks are not called; the other three still
    // are.
    EXPECT_EQ(chart.hooksCalled, (std::vector<std::string>{"cursors", "comments", "marks"}));
    // The chart itself is all there.
    EXPECT_GE(FirstIndex(calls, LineIn(kEdge)), 0);
    EXPECT_GE(FirstIndex(calls, LineIn(kHiddenMark)), 0);
    EXPECT_GE(FirstIndex(calls, TextIs("NAME")), 0);
  }
}

// With an item size set, an embedded screen view hatches 8-pixel strips along the item area's
// right and bottom edges. markMasks is off so that these strips are the only hatching.
TEST(DrawLayersTest, EmbeddedScreenShowsItemAreaButNoPrintOutline) {
  LayeredChart chart;
  chart.options.embedded = true;
  chart.doc.markMasks = 0;
  chart.doc.itemWidth = 384;
  chart.doc.itemHeight = 140;
  const Calls calls = DrawChart(chart.doc, chart.options);
  EXPECT_EQ(FirstIndex(calls, IsPrintOutline), -1);
  const Calls hatches = Select(calls, Is(DrawCallKind::FillHatched));
  ASSERT_EQ(hatches.size(), 2u);
  // The right strip runs from x 384 to 392 and from the band down to 148, which is 140 + 8.
  EXPECT_EQ(hatches[0].rect, (Rect{384, kHeader, 392, 148}));
  // The bottom strip starts at the waveform's left edge and ends where the right strip begins.
  EXPECT_EQ(hatches[1].rect, (Rect{kWaveLeft, 140, 384, 148}));
  // The strips come after the captions and before the selection.
  EXPECT_GT(FirstIndex(calls, Is(DrawCallKind::FillHatched)), FirstIndex(calls, TextIs("NAME")));
  EXPECT_LT(FirstIndex(calls, Is(DrawCallKind::FillHatched)), FirstIndex(calls, Is(DrawCallKind::InvertRect)));

  chart.doc.displayFlags = 8;  // the border switched off
  EXPECT_EQ(FirstIndex(DrawChart(chart.doc, chart.options), Is(DrawCallKind::FillHatched)), -1);
}

TEST(DrawLayersTest, LineStyleNoneRemovesOnlyThoseLines) {
  LayeredChart chart;
  // Without options, only layers that come from the document are drawn, so removing three line
  // kinds leaves everything else comparable.
  chart.options = {};
  const Calls before = DrawChart(chart.doc, chart.options);
  ASSERT_FALSE(LinesIn(before, kEdge).empty());
  ASSERT_FALSE(LinesIn(before, kGrid).empty());
  ASSERT_FALSE(LinesIn(before, kRowLine).empty());

  CPlsDoc& doc = chart.doc;
  for (size_t i = 0; i < doc.signals.size(); ++i) {
    // Mutable gives write access to a row's change points.
    for (SEdge& edge : doc.signals.Mutable(i).edges) edge.SetLineStyle(LINE_NONE);
  }
  doc.timeAxis.grids[0].style = LINE_NONE;
  doc.rowLineStyle = LINE_NONE;
  const Calls after = DrawChart(doc, chart.options);
  EXPECT_TRUE(LinesIn(after, kEdge).empty());
  EXPECT_TRUE(LinesIn(after, kGrid).empty());
  EXPECT_TRUE(LinesIn(after, kRowLine).empty());
  // Everything else stays as it was.
  const auto others = [](const Calls& calls) {
    // Every call except lines in the three removed colours must stay the same and in the same
    // order.
    return Select(calls, [](const DrawCall& c) {
      return !(c.kind == DrawCallKind::Line && (c.color == kEdge || c.color == kGrid || c.color == kRowLine));
    });
  };
  // Comparing whole DrawCall lists checks that no other layer moves or changes.
  EXPECT_EQ(others(after), others(before));
}

// ---- Selection -------------------------------------------------------------

TEST(DrawSelectionTest, InvertsTheSelectedArea) {
  // Four rows, each rising at 10 ns.
  CPlsDoc doc;
  SetUpChart(doc);
  for (int i = 0; i < 4; ++i) doc.signals.push_back(Row(KIND_SIGNAL, {Edge(0, LV_L), Edge(10 * kNs, LV_H)}));
  // Row 1 spans y 54..78, row 2 78..102 and row 3 102..126. Row 0 is scrolled away.
  doc.firstRow = 1;  // rows 1.. start at the band's bottom, 24 pixels each
  struct Case {
    const char* what;
    SelectionArea selection;
    std::vector<Rect> expected;
  };
  // Ends may come in either order: rows 2,1 with 8 ns and 2 ns gives the same rectangle as 1,2
  // with 2 ns and 8 ns. A range starting in the scrolled-away row 0 is cut at the band. A
  // time-over-all-rows selection reaches from y 42 to the bottom. Whole rows run from x 0 across
  // the full width. Times outside the view are clamped to the waveform area.
  const Case cases[] = {
      {"none", {}, {}},
      {"times over rows 1..2", {SelectionKind::TimeOverRows, 2, 1, 8 * kNs, 2 * kNs}, {{X(2 * kNs), 54, X(8 * kNs), 102}}},
      {"rows from above the first shown", {SelectionKind::TimeOverRows, 0, 2, 0, 3 * kNs}, {{kWaveLeft, 54, X(3 * kNs), 102}}},
      {"rows wholly above the first shown", {SelectionKind::TimeOverRows, 0, 0, 0, 3 * kNs}, {}},
      {"times clamped to the waveform area", {SelectionKind::TimeOverRows, 1, 1, -5 * kNs, 500 * kNs}, {{kWaveLeft, 54, kWidth, 78}}},
      {"times over all rows", {SelectionKind::TimeOverAllRows, 0, 0, 1 * kNs, 4 * kNs}, {{X(1 * kNs), 42, X(4 * kNs), kHeight}}},
      {"whole rows", {SelectionKind::WholeRows, 3, 2, 0, 0}, {{0, 78, kWidth, 126}}},
  };
  // Every case draws only InvertRect calls; "none" draws nothing.
  for (const Case& c : cases) {
    RecordingSurface surface;
    DrawSelection(surface, doc, c.selection);
    std::vector<Rect> got;
    for (const DrawCall& call : surface.calls()) {
      EXPECT_EQ(call.kind, DrawCallKind::InvertRect);
      got.push_back(call.rect);
    }
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

// ---- Change-point painter -----------------------------------------------------

Calls DrawOneRow(CPlsDoc& doc, CSignal row, bool printing = false) {
  // Replaces every row with the given one and draws only the rows, with no background or rulers.
  // This keeps the call list down to what one row's painter makes.
  doc.signals.clear();
  doc.signals.push_back(std::move(row));
  RecordingSurface surface;
  DrawOptions options;
  options.printing = printing;
  DrawRows(surface, doc, options);
  return surface.calls();
}

// A row with only one change point has no segment to draw: no waveform and no marking, though the
// name is still written.
TEST(ChangePointPainterTest, SingleChangePointDrawsNoWaveform) {
  CPlsDoc doc;
  SetUpChart(doc);
  doc.markEdges = 1;
  for (int kind : {KIND_SIGNAL, KIND_BUS, KIND_CLOCK, KIND_PATTERN}) {
    const Calls calls = DrawOneRow(doc, Row(kind, {Edge(0, LV_H)}));
    EXPECT_TRUE(LinesIn(calls, kEdge).empty()) << kind;
    EXPECT_TRUE(LinesIn(calls, kMarkingColor).empty()) << kind;
    EXPECT_FALSE(TextsIn(calls, kText).empty()) << "the name still shows";
  }
}

// The slant is centred on the change point's x with half-width s, and each level stops s short of
// it. With 45 degrees, s = 8 and x = 384: low to 376, a rise from (376, 74) to (392, 58), then
// high.
TEST(ChangePointPainterTest, SlantsFollowTheAngleExceptInHiddenRanges) {
  struct Case {
    const char* what;
    int angle;
    bool hidden;
    int halfWidth;
  };
  const Case cases[] = {
      {"vertical", 90, false, 0},
      {"45 degrees", 45, false, 8},
      {"60 degrees", 60, false, 5},
      {"inside a hidden range", 45, true, 0},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    SetUpChart(doc);
    // The rise at 20 ns; a hidden range around it collapses 15..25 ns.
    if (c.hidden) doc.timeAxis.hiddenRanges = {{15 * kNs, 25 * kNs}};
    // The hidden range at 15..25 ns collapses onto X(15 ns). The rise at 20 ns is drawn there and
    // vertical, which is why that case expects a half-width of 0.
    const int x = X(c.hidden ? 15 * kNs : 20 * kNs);
    // With 10 ns hidden, 40 ns lands at X(30 ns). The level reaches that x with no slant.
    const int end = c.hidden ? X(30 * kNs) : X(40 * kNs);  // the last change point has no slant
    const Calls lines = LinesIn(
        DrawOneRow(doc, Row(KIND_SIGNAL, {Edge(0, LV_L, c.angle), Edge(20 * kNs, LV_H, c.angle), Edge(40 * kNs, LV_L, c.angle)})),
        kEdge);
    const int s = c.halfWidth;
    EXPECT_TRUE(HasLine(lines, kWaveLeft, kBase, x - s, kBase)) << c.what << ": low level up to the slant";
    EXPECT_TRUE(HasLine(lines, x - s, kBase, x + s, kHigh)) << c.what << ": the transition";
    EXPECT_TRUE(HasLine(lines, x + s, kHigh, end, kHigh)) << c.what << ": the high level";
  }
}

// Hatching lines of a segment: diagonals between the two levels.
std::vector<int> HatchStarts(const Calls& lines, bool rising) {
  // Rising diagonals run from the base line to the top line and falling ones the other way. Lines
  // with x2 <= x1, such as vertical edges, are skipped.
  std::vector<int> starts;
  for (const DrawCall& c : lines) {
    if (c.x2 <= c.x1) continue;
    if (rising ? (c.y1 == kBase && c.y2 == kHigh) : (c.y1 == kHigh && c.y2 == kBase)) starts.push_back(c.x1);
  }
  return starts;
}

TEST(ChangePointPainterTest, UnknownIsHatchedBothWaysAtItsSpacing) {
  struct Case {
    const char* what;
    int angle;
    int rowHeight;
    bool fit;
    int spacing;
  };
  const Case cases[] = {
      {"vertical edges, wave below 20", 90, 24, false, 5},
      {"vertical edges, wave of 40", 90, 48, true, 10},
      {"45-degree edges: twice the half-width", 45, 24, false, 16},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    SetUpChart(doc);
    doc.viewHeight = 600;
    // An unknown (X) segment from 10 to 30 ns between low levels. The last change point at 40 ns
    // ends the row.
    CSignal row = Row(KIND_SIGNAL, {Edge(0, LV_L, c.angle), Edge(10 * kNs, LV_X, c.angle), Edge(30 * kNs, LV_L, c.angle),
                                    Edge(40 * kNs, LV_L, c.angle)});
    row.rowHeight = c.rowHeight;
    // A 48-pixel fitted row is the case that expects a spacing of 10, a quarter of a 40-pixel
    // wave.
    row.fitHeight = c.fit;
    // The base line is 4 pixels above the row's bottom: 74 for a 24-pixel row.
    const int base = kHeader + c.rowHeight - 4;
    const int high = base - row.WaveHeight();
    const Calls lines = LinesIn(DrawOneRow(doc, row), kEdge);
    const int s = SlopeHalfWidth(c.angle, row.WaveHeight());
    // Hatching starts after the opening slant and stops before the closing one.
    const int xs = X(10 * kNs) + s;
    const int xe = X(30 * kNs) - s;
    for (bool rising : {true, false}) {
      std::vector<int> starts;
      for (const DrawCall& l : lines) {
        if (l.x2 > l.x1 && l.x1 >= xs && l.x2 <= xe &&
            (rising ? (l.y1 == base && l.y2 == high) : (l.y1 == high && l.y2 == base))) {
          starts.push_back(l.x1);
        }
      }
      ASSERT_GE(starts.size(), 3u) << c.what;
      EXPECT_EQ(starts.front(), xs) << c.what;
      for (size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], c.spacing) << c.what;
      // Regular lines while a whole step fits, and a last one ending at xe
      // when less than half a step would be left bare.
      const int regular = (xe - xs - 1) / c.spacing;
      // For vertical edges at spacing 5: xs = 284 and xe = 484, so regular = 199 / 5 = 39 and
      // lastStart = 479. Then 479 + 5 - 484 = 0, which is less than 2.5, so one more line is
      // drawn: 40 in all.
      const int lastStart = xs + regular * c.spacing;
      const bool extra = lastStart + c.spacing - xe < c.spacing / 2.0;
      EXPECT_EQ(static_cast<int>(starts.size()), regular + (extra ? 1 : 0)) << c.what;
    }
  }
}

// Hatching must start from the visible part, not from the segment's start a millisecond earlier.
TEST(ChangePointPainterTest, HatchingOfALongSegmentCostsOnlyItsVisiblePart) {
  CPlsDoc doc;
  SetUpChart(doc);
  // 1e9 ps is 1 ms into a segment that lasts until 1e12 ps.
  doc.timeAxis.leftTime = 1e9;  // a millisecond into a segment of a second
  const Calls lines = LinesIn(DrawOneRow(doc, Row(KIND_SIGNAL, {Edge(0, LV_DLH), Edge(1e12, LV_L)})), kEdge);
  const int visible = kWidth - kWaveLeft;
  // 616 visible columns at spacing 5 allow about 123 diagonals; 8 more leaves room for the level
  // lines.
  EXPECT_LE(static_cast<int>(lines.size()), visible / 5 + 8);
  EXPECT_GE(HatchStarts(lines, true).size(), static_cast<size_t>(visible / 5 - 2));
  // This value is hatched with rising diagonals only.
  EXPECT_TRUE(HatchStarts(lines, false).empty());
}

// The bus text is scaled by segment width over text width. At size 12 the text is 63 pixels wide,
// so a 20-pixel segment (10 to 12 ns) gives 12 x 20 / 63 = 3.8, rounded down to 3.
TEST(ChangePointPainterTest, BusTextsShrinkToTheirSegment) {
  struct Case {
    const char* what;
    double end;       // of the segment holding the text, from 10 ns
    int rowHeight;
    bool fit;
    int size;         // expected font size, 0 for no text
  };
  const Case cases[] = {
      {"room enough", 30 * kNs, 24, false, 12},
      {"20 pixels for 63: 12 x 20 / 63", 12 * kNs, 24, false, 3},
      {"never above the wave height - 4", 30 * kNs, 16, true, 4},
      {"zero width: no text", 10 * kNs, 24, false, 0},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    SetUpChart(doc);
    // The drawn text is the prefix, the value without its leading apostrophe, and the suffix:
    // "0x125678h".
    CSignal row = Row(KIND_BUS, {Edge(0, LV_Z), Edge(10 * kNs, LV_BUS, 90, "'5678"), Edge(c.end, LV_X),
                                 Edge(40 * kNs, LV_X)});
    row.prefix = "0x12";
    row.suffix = "h";
    row.rowHeight = c.rowHeight;
    row.fitHeight = c.fit;
    const Calls texts = Select(DrawOneRow(doc, row), TextIs("0x125678h"));
    if (c.size == 0) {
      EXPECT_TRUE(texts.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(texts.size(), 1u) << c.what;
    const DrawCall& text = texts.front();
    EXPECT_EQ(text.font.height, c.size) << c.what;
    // The text is drawn opaque on the background, so level lines behind it are covered, and in the
    // edge colour.
    EXPECT_TRUE(text.opaque) << c.what;
    EXPECT_EQ(text.background, kBackground) << c.what;
    EXPECT_EQ(text.color, kEdge) << c.what;
    const int left = X(10 * kNs), right = X(c.end);
    // The text is clipped to its segment over the row's full height.
    EXPECT_EQ(text.rect, (Rect{left, kHeader, right, kHeader + c.rowHeight})) << c.what;
    const int width = RecordingSurface::TextWidth("0x125678h", c.size);
    // The text is centred in its segment.
    EXPECT_EQ(text.x1, left + (right - left - width) / 2) << c.what;
    const int wave = row.WaveHeight();
    const int base = kHeader + c.rowHeight - 4;
    // For the default row at size 12: wave 16 and base 74, so (max(1, 12) + 12) / 2 = 12, and the
    // top is 74 - 12 - 2 = 60.
    EXPECT_EQ(text.y1, base - ((std::max(1, wave - 4) + wave - 4) / 2) - 2) << c.what;
  }
}

// On a bus row, values set to H or L still show their texts and are drawn with both bus lines.
TEST(ChangePointPainterTest, BusValuesSetToLowOrHighKeepTheirText) {
  CPlsDoc doc;
  SetUpChart(doc);
  const Calls calls = DrawOneRow(doc, Row(KIND_BUS, {Edge(0, LV_H, 90, "ff"), Edge(20 * kNs, LV_L, 90, "00"),
                                                     Edge(40 * kNs, LV_L, 90, "00")}));
  EXPECT_EQ(Select(calls, TextIs("ff")).size(), 1u);
  EXPECT_EQ(Select(calls, TextIs("00")).size(), 1u);
  const Calls lines = LinesIn(calls, kEdge);
  // Both bus lines, crossing at 20 ns.
  EXPECT_TRUE(HasLine(lines, kWaveLeft, kBase, X(20 * kNs), kBase));
  EXPECT_TRUE(HasLine(lines, kWaveLeft, kHigh, X(20 * kNs), kHigh));
}

// In these cases the X and HL values are drawn as two lines, while L and H are one.
TEST(ChangePointPainterTest, TransitionsBetweenOneAndTwoLines) {
  CPlsDoc doc;
  SetUpChart(doc);
  // L -> X (diverge), X -> bus (cross), bus -> H (converge); vertical edges.
  const int a = X(10 * kNs), b = X(20 * kNs), c = X(30 * kNs);
  const Calls lines = LinesIn(DrawOneRow(doc, Row(KIND_SIGNAL, {Edge(0, LV_L), Edge(10 * kNs, LV_X), Edge(20 * kNs, LV_HL),
                                                                Edge(30 * kNs, LV_H), Edge(40 * kNs, LV_H)})),
                              kEdge);
  EXPECT_TRUE(HasLine(lines, a, kBase, a, kHigh));  // the diverging pair: one of no length, one up
  EXPECT_TRUE(HasLine(lines, b, kHigh, b, kBase));  // the crossing pair runs down and up
  EXPECT_TRUE(HasLine(lines, b, kBase, b, kHigh));
  EXPECT_TRUE(HasLine(lines, c, kBase, c, kHigh));  // converging onto the high level
}

// The arrow value selects transitions: 1 for rises, 2 for falls, and 3 for both.
TEST(ChangePointPainterTest, ArrowheadsOnChosenTransitions) {
  struct Case {
    const char* what;
    int from, to, arrow;
    bool expected;
  };
  const Case cases[] = {
      {"rise with rise arrows", LV_L, LV_H, 1, true},
      {"rise with fall arrows", LV_L, LV_H, 2, false},
      {"fall with fall arrows", LV_H, LV_L, 2, true},
      {"fall with both", LV_H, LV_L, 3, true},
      {"no arrows", LV_L, LV_H, 0, false},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    SetUpChart(doc);
    SEdge change = Edge(20 * kNs, c.to);
    change.SetArrow(c.arrow);
    const Calls lines =
        LinesIn(DrawOneRow(doc, Row(KIND_SIGNAL, {Edge(0, c.from), change, Edge(40 * kNs, c.to)})), kEdge);
    const int x = X(20 * kNs);
    const int endY = c.to == LV_H ? kHigh : kBase;
    const int startY = c.to == LV_H ? kBase : kHigh;
    // Strokes from the end point back to 70% of the way, two pixels aside
    // (an eighth of the 16-pixel rise).
    const int backY = startY + static_cast<int>(std::lround(0.7 * (endY - startY)));
    // For a rise: startY 74, endY 58, backY = 74 + lround(-11.2) = 63. The strokes run from (x,
    // 58) to (x +/- 2, 63).
    const bool both = HasLine(lines, x, endY, x - 2, backY) && HasLine(lines, x, endY, x + 2, backY);
    EXPECT_EQ(both, c.expected) << c.what;
    // Without arrows a row has three lines (low, transition, high). Arrows add two strokes.
    EXPECT_EQ(lines.size(), c.expected ? 5u : 3u) << c.what;
  }
}

TEST(ChangePointPainterTest, SmoothJoinDrawsOneTentWithoutSteps) {
  // A slow rise and a slow fall between two quad-1 levels (a third up).
  const int quad = kBase - 5;
  const int a = X(10 * kNs), b = X(20 * kNs), c = X(30 * kNs);
  for (int smooth : {1, 0}) {
    CPlsDoc doc;
    SetUpChart(doc);
    CSignal row = Row(KIND_SIGNAL, {Edge(0, LV_Q1, 60), Edge(10 * kNs, LV_ALH, 60), Edge(20 * kNs, LV_AHL, 60),
                                    Edge(30 * kNs, LV_Q1, 60), Edge(40 * kNs, LV_Q1, 60)});
    // When smoothing is on, a slow rise followed by a slow fall makes one tent from the quad level
    // to the top and back.
    row.smoothSlow = smooth;
    const Calls lines = LinesIn(DrawOneRow(doc, row), kEdge);
    // Any vertical line means the wave stepped between levels instead of joining them.
    const bool steps = std::any_of(lines.begin(), lines.end(), [](const DrawCall& l) { return l.x1 == l.x2; });
    if (smooth) {
      EXPECT_TRUE(HasLine(lines, a, quad, b, kHigh));
      EXPECT_TRUE(HasLine(lines, b, kHigh, c, quad));
      EXPECT_FALSE(steps);
    } else {
      // Each slow change runs the full height, so the quad level steps down
      // to it and back up from it.
      const int s = SlopeHalfWidth(60, 16);
      EXPECT_TRUE(HasLine(lines, a + s, kBase, b - s, kHigh));
      EXPECT_TRUE(HasLine(lines, a - s, quad, a + s, kBase));
    }
  }
}

// Each change point after the first gets a mark: a 2-pixel vertical line from top to base in
// kMarkingColor.
TEST(ChangePointPainterTest, EdgeMarkingsOnScreenOnly) {
  CPlsDoc doc;
  SetUpChart(doc);
  doc.markEdges = 1;
  const CSignal row = Row(KIND_SIGNAL, {Edge(0, LV_L), Edge(10 * kNs, LV_H), Edge(20 * kNs, LV_L)});
  const Calls marks = LinesIn(DrawOneRow(doc, row), kMarkingColor);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0], (DrawCall{DrawCallKind::Line, X(10 * kNs), kHigh, X(10 * kNs), kBase, Rect{}, 2,
                                kMarkingColor, "", FontSpec{}, false, 0}));
  EXPECT_EQ(marks[1].x1, X(20 * kNs));
  // When printing, no edge markings are drawn.
  EXPECT_TRUE(LinesIn(DrawOneRow(doc, row, true), kMarkingColor).empty());
}

// ---- Drawing costs what is visible ---------------------------------------------------

TEST(ChangePointPainterTest, CrowdedColumnsAreDrawnOnce) {
  // Columns holding many change points are drawn as one filled block, not one line per change
  // point.
  CPlsDoc doc;
  SetUpChart(doc);
  // A million change points 1 ps apart; at 2000 ps per pixel they fill 500
  // columns, 2000 to a column.
  doc.timeAxis.tickSpacing = 100;
  // 100 pixels per 2e5 ps is 2000 ps per pixel, so the points up to 1e6 ps fill 500 columns.
  doc.timeAxis.tickTime = 2e5;
  CSignal row = Row(KIND_SIGNAL, {});
  row.edges.reserve(1'000'001);
  // 1,000,001 points alternating between low and high, starting low at 0.
  for (int i = 0; i <= 1'000'000; ++i) row.edges.push_back(Edge(i, i % 2 ? LV_H : LV_L));
  const Calls calls = DrawOneRow(doc, std::move(row));
  // The crowded columns side by side (all but the first, which holds only
  // the change point at 0) are one block from the high to the low level;
  // besides it only the first segment and its transition are drawn.
  const Calls blocks =
      Select(calls, [](const DrawCall& c) { return c.kind == DrawCallKind::FillRect && c.color == kEdge; });
  ASSERT_EQ(blocks.size(), 1u);
  // The block covers columns 185..684 and rows 58..74; the right and bottom edges are exclusive,
  // hence the +1.
  EXPECT_EQ(blocks[0].rect, (Rect{kWaveLeft + 1, kHigh, kWaveLeft + 501, kBase + 1}));
  // At most three calls in the edge colour: the block, the first segment and its transition.
  EXPECT_LE(Select(calls, [](const DrawCall& c) { return c.color == kEdge; }).size(), 3u);
}

// A crowd on its own is a bar; neighbouring crowds drawn with another pen, or
// with a pen a block cannot stand for, stay apart.
TEST(ChangePointPainterTest, CrowdsJoinIntoBlocksOnlyWithOneThinSolidPen) {
  CPlsDoc doc;
  SetUpChart(doc);
  // Builds ten change points in each 100 ps column from `from` to `to`, offset by 1 ps so each
  // point falls inside its column (X(1001) = 195). The look callback gets the column number.
  const auto crowds = [](int from, int to, const std::function<void(SEdge&, int)>& look) {
    EdgeList edges;
    for (int i = from * 100; i < to * 100; i += 10) {
      edges.push_back(Edge(i + 1, (i / 10) % 2 ? LV_H : LV_L));
      look(edges.back(), i / 100);
    }
    return edges;
  };
  const auto plain = [](SEdge&, int) {};
  // A single crowded column, then a quiet stretch.
  EdgeList single = crowds(10, 11, plain);
  single.push_back(Edge(5 * kNs, LV_L));
  Calls calls = DrawOneRow(doc, Row(KIND_SIGNAL, single));
  // A lone crowd is a full-height vertical line at its column, and no block is filled.
  EXPECT_TRUE(HasLine(LinesIn(calls, kEdge), X(1001), kBase, X(1001), kHigh));
  EXPECT_TRUE(Select(calls, [](const DrawCall& c) { return c.kind == DrawCallKind::FillRect && c.color == kEdge; })
                  .empty());

  // Two colours: two blocks, meeting at the column where the colour changes.
  calls = DrawOneRow(doc, Row(KIND_SIGNAL, crowds(10, 30, [](SEdge& e, int column) {
                                e.SetColor(column < 20 ? kEdge : kText);
                              })));
  Calls fills = Select(calls, [](const DrawCall& c) { return c.kind == DrawCallKind::FillRect && c.color != kBackground; });
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].color, kEdge);
  EXPECT_EQ(fills[0].rect.left, X(1001));
  EXPECT_EQ(fills[1].color, kText);
  // The second block ends just after the last crowded column, at X(2901).
  EXPECT_EQ(fills[1].rect.right, X(2901) + 1);

  // Wide or dashed pens: a bar per column, as a block would not look alike.
  for (const auto& look : {std::function<void(SEdge&, int)>([](SEdge& e, int) { e.SetLineWidth(3); }),
                           std::function<void(SEdge&, int)>([](SEdge& e, int) { e.SetLineStyle(LINE_DASHED); })}) {
    calls = DrawOneRow(doc, Row(KIND_SIGNAL, crowds(10, 30, look)));
    EXPECT_TRUE(Select(calls, [](const DrawCall& c) { return c.kind == DrawCallKind::FillRect && c.color == kEdge; })
                    .empty());
    EXPECT_GE(LinesIn(calls, kEdge).size(), 20u);
  }
}

// Which columns are drawn as crowds (a bar, or part of a block) must follow
// from the times alone: at least three change points in the column. Crowds
// of every size, at a zoom whose columns end at awkward times, with and
// without a hidden range.
TEST(ChangePointPainterTest, CrowdsAreTheColumnsWithThreeOrMoreChangePoints) {
  for (const bool hidden : {false, true}) {
    CPlsDoc doc;
    SetUpChart(doc);
    // A tick time of 2333.1 ps over 100 pixels is 23.331 ps per pixel, so column borders fall at
    // uneven times.
    doc.timeAxis.tickTime = 7 * 333.3;  // 23.331 ps per pixel
    if (hidden) doc.timeAxis.hiddenRanges = {{4000.5, 5000.25}};
    // A fixed-seed linear congruential generator, so every run builds the same change points.
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) % n;
    };
    CSignal row = Row(KIND_SIGNAL, {});
    double t = 0;
    for (int i = 0; i < 40000; ++i) {
      // Now a burst of close change points, now a pause.
      t += next(6) == 0 ? 20.0 + next(80) : 0.5 + next(450) * 0.01;
      row.edges.push_back(Edge(t, i % 2 ? LV_H : LV_L));
    }
    std::map<int, int> perColumn;
    // Counts change points per column through TimeToX, the same mapping the painter uses.
    for (const SEdge& edge : row.edges) ++perColumn[static_cast<int>(TimeToX(doc, edge.time))];
    std::set<int> expected;
    for (auto [x, count] : perColumn) {
      // Only columns inside the waveform area can be drawn.
      if (count >= 3 && x >= kWaveLeft && x < kWidth) expected.insert(x);
    }
    // Guards the data: many crowds and more than 20 sparse columns, so both sides of the rule are
    // tested.
    ASSERT_GT(expected.size(), 100u);
    ASSERT_GT(std::count_if(perColumn.begin(), perColumn.end(),
                            [](const auto& column) { return column.first < kWidth && column.second < 3; }),
              20);
    std::set<int> drawn;
    for (const DrawCall& c : DrawOneRow(doc, row)) {
      if (c.color != kEdge) continue;
      // A filled block marks each column it covers as drawn.
      if (c.kind == DrawCallKind::FillRect) {
        for (int x = c.rect.left; x < c.rect.right; ++x) drawn.insert(x);
      } else if (c.kind == DrawCallKind::Line && c.x1 == c.x2 && std::abs(c.y1 - c.y2) == kBase - kHigh &&
                 perColumn[c.x1] >= 3) {
        drawn.insert(c.x1);
      }
    }
    std::set<int> expectedShown;
    for (int x : expected) {
      if (x < kWidth) expectedShown.insert(x);
    }
    EXPECT_EQ(drawn, expectedShown) << (hidden ? "with" : "without") << " a hidden range";
  }
}

// A busy row's summary lets the painter take the levels of long crowds from
// blocks of change points; what it draws must be what walking every change
// point draws, also for crowds that never reach both levels.
TEST(ChangePointPainterTest, TheSummaryDrawsWhatTheWalkDraws) {
  // Drawing without a summary walks every change point. After RefreshSummaries the painter can
  // take levels from the summary, and the two results must be identical.
  struct Case {
    const char* what;
    int kind;
    std::function<int(int)> value;
  };
  const std::vector<Case> cases = {
      {"high written again and again", KIND_SIGNAL, [](int) { return LV_H; }},
      {"high and floating", KIND_SIGNAL, [](int i) { return i % 2 ? LV_H : LV_Z; }},
      {"floating with a low now and then", KIND_SIGNAL, [](int i) { return i % 5000 == 0 ? LV_L : LV_Z; }},
      {"slow changes", KIND_SIGNAL, [](int i) { return i % 2 ? LV_ALH : LV_AHL; }},
      {"bus values and unknowns", KIND_BUS, [](int i) { return i % 7 ? LV_BUS : LV_X; }},
      {"values outside the tables", KIND_PATTERN, [](int i) { return i % 3 ? LV_Q1 : 40; }},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    SetUpChart(doc);
    // 100 pixels per 3e5 ps is 3000 ps per pixel; with points 1 ps apart that is 3000 to a column.
    doc.timeAxis.tickTime = 3e5;  // 3000 change points to a column
    CSignal row = Row(c.kind, {});
    for (int i = 0; i <= 300'000; ++i) row.edges.push_back(Edge(i, c.value(i), 90, c.kind == KIND_BUS ? "a" : ""));
    row.smoothSlow = 1;
    doc.signals.clear();
    doc.signals.push_back(row);
    RecordingSurface walked;
    // Drawn before RefreshSummaries, so this pass has no summary to use.
    DrawRows(walked, doc, DrawOptions{});
    doc.signals.RefreshSummaries();
    // The second pass has a summary, so it takes the summarised path being compared.
    ASSERT_NE(doc.signals.Summary(0), nullptr) << c.what;
    RecordingSurface summarised;
    DrawRows(summarised, doc, DrawOptions{});
    EXPECT_EQ(summarised.calls(), walked.calls()) << c.what;
  }
}

// Change points before leftTime or past the view's right edge must add no calls.
TEST(ChangePointPainterTest, ChangePointsOffScreenCostNothing) {
  CPlsDoc doc;
  SetUpChart(doc);
  // A million change points 1 ns apart; the window shows 61 of them.
  CSignal row = Row(KIND_BUS, {});
  row.edges.reserve(1'000'000);
  const SEdge value = Edge(0, LV_BUS, 90, "a");
  for (int i = 0; i < 1'000'000; ++i) {
    row.edges.push_back(value);  // the copies share one text
    row.edges.back().time = i * kNs;
  }
  // The window starts at the 500,000th change point.
  doc.timeAxis.leftTime = 500'000 * kNs;
  const Calls calls = DrawOneRow(doc, std::move(row));
  // 616 / 10 + 2 = 63 segments can be at least partly visible.
  const int visible = (kWidth - kWaveLeft) / 10 + 2;
  // Per segment two lines, a crossing of two, and a text.
  EXPECT_LE(static_cast<int>(LinesIn(calls, kEdge).size()), 4 * visible);
  EXPECT_LE(static_cast<int>(Select(calls, TextIs("a")).size()), visible);
  // Nearly every visible segment must still show its text: at least 60 of the 63.
  EXPECT_GE(static_cast<int>(Select(calls, TextIs("a")).size()), visible - 3);
}

// ---- Clocks, sines and capacitors ----------------------------------------------------

CSignal Clock(double period, double end) {
  // Change points every half period from 0 through end inclusive, alternating low and high.
  CSignal row = Row(KIND_CLOCK, {});
  row.period = period;
  row.edgeAngle = 90;
  for (int i = 0; i * period / 2 <= end; ++i) row.edges.push_back(Edge(i * period / 2, i % 2 ? LV_H : LV_L));
  return row;
}

// A clock with fewer than two pixels per period is drawn as one filled bar in the row's colour,
// from the top line to the base line, instead of as edges.
TEST(ClockPainterTest, BelowTwoPixelsPerPeriodIsASolidBar) {
  CPlsDoc doc;
  SetUpChart(doc);
  // 150 ps at 100 ps per pixel is 1.5 pixels per period.
  const Calls fast = DrawOneRow(doc, Clock(150, 30 * kNs));  // 1.5 pixels per period
  EXPECT_TRUE(LinesIn(fast, kEdge).empty());
  const Calls bars = Select(fast, [](const DrawCall& c) { return c.kind == DrawCallKind::FillRect && c.color == kText; });
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0].rect, (Rect{kWaveLeft, kHigh, X(30 * kNs), kBase + 1}));

  // 200 ps is exactly 2 pixels per period, which is enough for lines.
  const Calls slow = DrawOneRow(doc, Clock(200, 30 * kNs));  // 2 pixels per period
  EXPECT_FALSE(LinesIn(slow, kEdge).empty());
  EXPECT_TRUE(Select(slow, [](const DrawCall& c) { return c.kind == DrawCallKind::FillRect && c.color == kText; }).empty());
}

// A truncated clock ends with one mark 2 pixels after its last change point: size 12, the row's
// colour, drawn without a background.
TEST(ClockPainterTest, TruncatedClockEndsInAMarkAndShowsNoBusText) {
  CPlsDoc doc;
  SetUpChart(doc);
  CSignal row = Clock(4 * kNs, 20 * kNs);
  row.truncated = 1;
  // Each change point gets a text, and none of them may be drawn in a clock row.
  for (SEdge& edge : row.edges) edge.text = "zz";  // not shown in a clock row
  const Calls calls = DrawOneRow(doc, row);
  const Calls marks = Select(calls, TextIs("‥‥"));
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].x1, X(20 * kNs) + 2);
  EXPECT_EQ(marks[0].font.height, 12);
  EXPECT_EQ(marks[0].color, kText);
  EXPECT_FALSE(marks[0].opaque);
  EXPECT_TRUE(Select(calls, TextIs("zz")).empty());
}

// The end points of the drawn curve.
std::vector<std::pair<int, int>> CurvePoints(const Calls& lines) {
  std::vector<std::pair<int, int>> points;
  for (const DrawCall& line : lines) {
    if (points.empty()) points.emplace_back(line.x1, line.y1);
    points.emplace_back(line.x2, line.y2);
  }
  return points;
}

// Each column's y must equal the base line minus LevelAt for that column's time, counted from the
// row's origin.
TEST(CurvePainterTest, SinesAndCapacitorsFollowTheirLevelsColumnByColumn) {
  struct Case {
    const char* what;
    CSignal row;
    double origin;
  };
  // The sine's parameters come from the texts and values of its change points; the row ends at 50
  // ns.
  CSignal sine = Row(KIND_SINE, {Edge(0, 0, 90, "8000"), Edge(20 * kNs, 30, 90, "3000"), Edge(35 * kNs, 0, 90, "5000")});
  sine.endTime = 50 * kNs;
  sine.duty = 30;
  CSignal anchored = sine;
  // With basePosition set, the sine counts from the axis origin (7 ns in that case) instead of
  // from 0.
  anchored.basePosition = 1;
  CSignal capacitor = Row(KIND_CAPACITOR, {Edge(0, LV_L), Edge(5 * kNs, LV_ALH), Edge(25 * kNs, LV_AHL),
                                           Edge(45 * kNs, LV_Z), Edge(50 * kNs, LV_Z)});
  const Case cases[] = {{"sine", sine, 0}, {"sine anchored at the origin", anchored, 7 * kNs}, {"capacitor", capacitor, 0}};
  for (const Case& c : cases) {
    CPlsDoc doc;
    SetUpChart(doc);
    doc.timeAxis.originTime = c.origin;
    CSignal row = c.row;
    // The curve is drawn in the row's colour and line width, not an edge's.
    row.color = kEdge;
    row.lineWidth = 2;
    const Calls lines = LinesIn(DrawOneRow(doc, row), kEdge);
    const auto points = CurvePoints(lines);
    ASSERT_GE(points.size(), 400u) << c.what;
    for (const DrawCall& line : lines) {
      EXPECT_EQ(line.width, 2);
      // One line per column, so each column has exactly one sample.
      EXPECT_EQ(line.x2, line.x1 + 1) << c.what << ": one sample per column";
    }
    for (const auto& [x, y] : points) {
      EXPECT_EQ(y, kBase - row.LevelAt(XToTime(doc, x), c.origin)) << c.what << " at x " << x;
    }
    // The curve starts at the waveform's left edge and does not go past the row's 50 ns end.
    EXPECT_EQ(points.front().first, kWaveLeft) << c.what;
    EXPECT_LE(points.back().first, X(50 * kNs)) << c.what;
  }
}

// ---- Rulers and grids -----------------------------------------------------------------

Calls RulerTexts(const Calls& calls, int top, int bottom) {
  return Select(calls, [&](const DrawCall& c) {
    return c.kind == DrawCallKind::Text && c.color == kFrame && c.y1 >= top && c.y1 < bottom;
  });
}

std::vector<std::string> TextsOf(const Calls& calls) {
  std::vector<std::string> texts;
  for (const DrawCall& c : calls) texts.push_back(c.text);
  return texts;
}

// A band from 0 to kHeader - 12 holds labels 10..60 ns but no "0". A time-scale row 36 pixels high
// labels 0 as well. 61.6 visible ns make 60 ns the last label.
TEST(RulerTest, TimeLabelZeroOnlyInTimeScaleRows) {
  CPlsDoc doc;
  SetUpChart(doc);
  CSignal scale = Row(KIND_ROW, {}, TimeScaleRowName);
  scale.startLogic = 0;
  scale.rowHeight = 36;
  doc.signals.push_back(scale);
  const Calls calls = DrawChart(doc);
  const std::vector<std::string> band = TextsOf(RulerTexts(calls, 0, kHeader - 12));
  const std::vector<std::string> row = TextsOf(RulerTexts(calls, kHeader, kHeader + 36));
  const std::vector<std::string> labels = {"10ns", "20ns", "30ns", "40ns", "50ns", "60ns"};
  EXPECT_EQ(band, labels);
  std::vector<std::string> withZero = {"0"};
  withZero.insert(withZero.end(), labels.begin(), labels.end());
  EXPECT_EQ(row, withZero);
  // Labels centred on their tick with the top a tick and a line above the
  // base line.
  const Calls rowTexts = RulerTexts(calls, kHeader, kHeader + 36);
  // A label is centred on its tick.
  EXPECT_EQ(rowTexts[1].x1, X(10 * kNs) - RecordingSurface::TextWidth("10ns", 12) / 2);
  // The row's base line is at its bottom pixel (kHeader + 35). Labels sit a 12-pixel tick plus a
  // 12-pixel text height above it.
  EXPECT_EQ(rowTexts[1].y1, kHeader + 35 - 12 - 12);
  // The origin marker writes its own label over the band's 0.
  EXPECT_EQ(Select(calls, [](const DrawCall& c) { return c.kind == DrawCallKind::Text && c.color == kOrigin; }).size(), 1u);
}

// A tick every 10 pixels (1 ns): 12 long at the major step, 8 at the half step (5 ns), and 5
// elsewhere.
TEST(RulerTest, TicksOfOneMajorStep) {
  CPlsDoc doc;
  SetUpChart(doc);
  // The waveform area is then exactly 100 pixels wide, ending at x 283.
  doc.viewWidth = kWaveLeft + 100;  // exactly one major step
  doc.timeAxis.grids.clear();
  RecordingSurface surface;
  DrawBandRuler(surface, doc);
  std::vector<std::pair<int, int>> ticks;  // x, length
  for (const DrawCall& c : surface.calls()) {
    if (c.kind == DrawCallKind::Line && c.x1 == c.x2) ticks.emplace_back(c.x1, c.y1 - c.y2);
  }
  const std::vector<std::pair<int, int>> expected = {{184, 12}, {194, 5}, {204, 5}, {214, 5}, {224, 5}, {234, 8},
                                                     {244, 5},  {254, 5}, {264, 5}, {274, 5}};
  EXPECT_EQ(ticks, expected);
  EXPECT_TRUE(HasLine(surface.calls(), kWaveLeft, kHeader, kWaveLeft + 99, kHeader)) << "the base line";
}

// Hidden range 10..45 ns; the 300-pixel area shows 0..10 ns, then 45..65 ns.
TEST(RulerTest, LabelsGoOnAfterAHiddenRangeWithItsEnd) {
  CPlsDoc doc;
  SetUpChart(doc);
  doc.timeAxis.hiddenRanges = {{10 * kNs, 45 * kNs}};
  doc.viewWidth = kWaveLeft + 300;
  const std::vector<std::string> band = TextsOf(RulerTexts(DrawChart(doc), 0, kHeader - 12));
  // 0 .. 10 ns, then from 45 ns on: nothing of the hidden 10 .. 45 ns piles
  // up on the range's x.
  EXPECT_EQ(band, (std::vector<std::string>{"50ns", "60ns"}));
  RecordingSurface surface;
  DrawBandRuler(surface, doc);
  const int collapsed = X(10 * kNs);
  // 10 ns ends the first piece and 40 .. 44 ns are hidden: the only tick on
  // the range's x is the one for 45 ns, where it ends.
  const Calls ticks = Select(surface.calls(), [&](const DrawCall& c) {
    return c.kind == DrawCallKind::Line && c.x1 == collapsed && c.x2 == collapsed;
  });
  ASSERT_EQ(ticks.size(), 1u);
  // 45 ns is a half step, so its tick is 8 long.
  EXPECT_EQ(ticks[0].y1 - ticks[0].y2, 8);
  // A 5-pixel tick at 46 ns, one pixel-nanosecond step past the collapsed x.
  EXPECT_TRUE(HasLine(surface.calls(), collapsed + 10, kHeader, collapsed + 10, kHeader - 5)) << "46 ns";
}

// period sets the unit's width, ioLabel its text, and lengthMode where the text goes. In these
// cases a negative width gives a degree ruler with the text as degrees per label, and mode 1 makes
// degrees loop after 360. Units before the origin count down below 0.
TEST(RulerTest, CustomUnitAndDegreeRulers) {
  struct Case {
    const char* what;
    double unitWidth;
    const char* unitText;
    int unitMode;
    std::vector<std::string> labels;
    double origin = 0;
  };
  const Case cases[] = {
      {"custom unit, name in front", 10 * kNs, "T", 1, {"T0", "T1", "T2", "T3", "T4", "T5", "T6"}},
      {"custom unit, name behind", 20 * kNs, "clk", 2, {"0clk", "1clk", "2clk", "3clk"}},
      {"custom unit alone", 30 * kNs, "x", 0, {"0", "1", "2"}},
      {"degrees every 90, looping", -0.1 * kNs, "90", 1, {"0°", "90°", "180°", "270°", "0°", "90°", "180°"}},
      {"degrees every 120, counting on", -0.1 * kNs, "120", 0, {"0°", "120°", "240°", "360°", "480°", "600°"}},
      {"degrees before the origin", -0.1 * kNs, "90", 0, {"-180°", "-90°", "0°", "90°", "180°", "270°", "360°"},
       18 * kNs},
      {"degrees before the origin, looping", -0.1 * kNs, "90", 1, {"180°", "270°", "0°", "90°", "180°", "270°", "0°"},
       18 * kNs},
      {"degrees from half a step before the origin", -0.1 * kNs, "90", 0, {"0°", "90°", "180°", "270°", "360°", "450°", "540°"},
       4.5 * kNs},
      {"custom units before the origin", 10 * kNs, "", 0, {"-2", "-1", "0", "1", "2", "3", "4"}, 20 * kNs},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    SetUpChart(doc);
    // Only the time-scale row's ruler is drawn, so its texts are the only frame-coloured texts in
    // the top 36 pixels.
    doc.timeAxis.rulerMode = 0;  // no band: only the row's ruler
    doc.timeAxis.originTime = c.origin;
    CSignal scale = Row(KIND_ROW, {}, TimeScaleRowName);
    scale.startLogic = 0;
    scale.rowHeight = 36;
    scale.period = c.unitWidth;
    scale.ioLabel = c.unitText;
    scale.lengthMode = c.unitMode;
    doc.signals.push_back(scale);
    const Calls texts = RulerTexts(DrawChart(doc), 0, 36);
    EXPECT_EQ(TextsOf(texts), c.labels) << c.what;
  }
}

TEST(RulerTest, DenseUnitsAreWalkedPixelByPixel) {
  CPlsDoc doc;
  SetUpChart(doc);
  doc.timeAxis.rulerMode = 2;
  // One degree is 1 ps, a hundred to a pixel, a tick at every degree.
  doc.timeAxis.scaleUnitWidth = -1;
  doc.timeAxis.scaleUnitText = "1";
  doc.timeAxis.leftTime = 1e12;
  RecordingSurface surface;
  DrawBandRuler(surface, doc);
  const size_t ticks = surface.calls().size();
  // Between one and three calls per column: the cost follows pixels, not the 61,600 degrees in
  // view.
  EXPECT_GE(ticks, static_cast<size_t>(kWidth - kWaveLeft - 1));
  EXPECT_LE(ticks, static_cast<size_t>(3 * (kWidth - kWaveLeft)));
}

TEST(GridTest, DrawnWhereShownAndCoarserThanAPixel) {
  struct Case {
    const char* what;
    GridLine grid;
    std::vector<HiddenRange> hidden;
    std::vector<int> xs;
  };
  // Every 50 pixels (5 ns) from the waveform's left edge.
  const std::vector<int> every5ns = [] {
    std::vector<int> xs;
    for (int x = kWaveLeft; x < kWidth; x += 50) xs.push_back(x);
    return xs;
  }();
  // The second and third GridLine fields switch the grid: the case with a 0 third field draws
  // nothing. A 100 ps grid is one pixel apart and is not drawn. With 10..40 ns hidden, a 20 ns
  // grid draws 0 ns, then 40 ns at the collapsed x, then 60 ns 200 pixels further on; 20 ns is not
  // drawn.
  const Case cases[] = {
      {"every 5 ns", {5 * kNs, 0, 1, kGrid, LINE_SOLID}, {}, every5ns},
      {"hidden", {5 * kNs, 1, 0, kGrid, LINE_SOLID}, {}, {}},
      {"one pixel is not coarser", {100, 1, 1, kGrid, LINE_SOLID}, {}, {}},
      {"not inside a hidden range, but on its end", {20 * kNs, 1, 1, kGrid, LINE_SOLID}, {{10 * kNs, 40 * kNs}},
       {kWaveLeft, X(10 * kNs), X(10 * kNs) + 200}},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    SetUpChart(doc);
    doc.timeAxis.grids = {c.grid};
    doc.timeAxis.hiddenRanges = c.hidden;
    // X(10 ns) + 301 leaves room up to 60 ns after the collapse.
    doc.viewWidth = c.hidden.empty() ? kWidth : X(10 * kNs) + 301;
    RecordingSurface surface;
    DrawGrids(surface, doc, Rect{kWaveLeft, kHeader, doc.viewWidth, kHeight});
    std::vector<int> xs;
    for (const DrawCall& call : surface.calls()) {
      // Grid lines run from the band's bottom to the last pixel row.
      EXPECT_EQ(call.y1, kHeader);
      EXPECT_EQ(call.y2, kHeight - 1);
      xs.push_back(call.x1);
    }
    EXPECT_EQ(xs, c.xs) << c.what;
  }
}

// ---- Masks, row texts, hidden-range marks ---------------------------------------------------

TEST(RowTest, MasksCoverTheWaveformAndCarryTheGrids) {
  // Drawn once for the screen and once for printing.
  for (bool screen : {true, false}) {
    CPlsDoc doc;
    SetUpChart(doc);
    doc.markMasks = 1;
    CSignal row = Row(KIND_SIGNAL, {Edge(0, LV_L), Edge(10 * kNs, LV_H), Edge(40 * kNs, LV_L)});
    // Ends given in reverse order: the mask still covers 12..30 ns.
    row.masks.push_back({30 * kNs, 12 * kNs});
    const Calls calls = DrawOneRow(doc, row, !screen);
    // The mask fills the row's height less its bottom pixel, which is the row line.
    const Rect rect{X(12 * kNs), kHeader, X(30 * kNs), kHeader + 23};
    const long fill = FirstIndex(calls, [&](const DrawCall& c) {
      return c.kind == DrawCallKind::FillRect && c.rect == rect && c.color == kBackground;
    });
    ASSERT_GE(fill, 0);
    // The background fill comes after every waveform line, so it covers them.
    EXPECT_GT(fill, LastIndex(calls, LineIn(kEdge)));
    const long hatch = FirstIndex(calls, [&](const DrawCall& c) {
      return c.kind == DrawCallKind::FillHatched && c.rect == rect && c.color == kMarkingColor;
    });
    // The hatched marking is drawn only on screen.
    EXPECT_EQ(hatch >= 0, screen);
    // The grid lines inside (15, 20, 25 ns), clipped to the mask.
    const Calls grids = LinesIn(calls, kGrid);
    std::vector<int> xs;
    for (const DrawCall& g : grids) {
      EXPECT_GE(g.y1, kHeader);
      EXPECT_LE(g.y2, kHeader + 22);
      xs.push_back(g.x1);
    }
    // The grid lines at 15, 20 and 25 ns inside the mask are redrawn over the fill and clipped to
    // it.
    EXPECT_EQ(xs, (std::vector<int>{X(15 * kNs), X(20 * kNs), X(25 * kNs)}));
  }
}

TEST(RowTest, NumberNameAndIoTexts) {
  CPlsDoc doc;
  SetUpChart(doc);
  // A blank row with startLogic -1 gets no row number; the next row is numbered "1".
  CSignal blank = Row(KIND_ROW, {}, "");
  blank.startLogic = -1;
  doc.signals.push_back(blank);  // no number of its own
  // The name's "\r\n" splits it into two text lines.
  CSignal row = Row(KIND_SIGNAL, {Edge(0, LV_L), Edge(10 * kNs, LV_H)}, "RESET\r\nline 2");
  row.rowHeight = 40;
  row.ioLabel = "IN";
  row.negativeLogic = 1;
  row.quickUpdate = 1;
  doc.signals.push_back(row);
  RecordingSurface surface;
  DrawRows(surface, doc, DrawOptions{});
  const Calls& calls = surface.calls();
  // The second row's top: the band plus one 24-pixel row.
  const int y0 = kHeader + 24;
  const Calls texts = TextsIn(calls, kText);
  // Texts come in the order name lines, number, I/O label.
  ASSERT_EQ(TextsOf(texts), (std::vector<std::string>{"RESET", "line 2", "1", "IN"}));
  // The name sits at x 30, 6 below the row top, clipped to its column (24..120).
  EXPECT_EQ(texts[0].x1, 30);
  EXPECT_EQ(texts[0].y1, y0 + 6);
  EXPECT_EQ(texts[0].rect, (Rect{24, y0, 120, y0 + 40}));
  // The second name line is one 12-pixel line lower.
  EXPECT_EQ(texts[1].y1, y0 + 6 + 12);
  // The number is centred in the 24-pixel number column: (24 - 7) / 2 = 8.
  EXPECT_EQ(texts[2].x1, (24 - 7) / 2);
  // The I/O label is 6 pixels into its column (120..152).
  EXPECT_EQ(texts[3].x1, 126);
  EXPECT_EQ(texts[3].rect, (Rect{120, y0, 152, y0 + 40}));
  // With negative logic, a line over the name is drawn 4 below the row top, as wide as the first
  // name line.
  EXPECT_TRUE(HasLine(LinesIn(calls, kText), 30, y0 + 4, 30 + RecordingSurface::TextWidth("RESET", 12), y0 + 4));
  EXPECT_GE(FirstIndex(calls, [&](const DrawCall& c) {
              return c.kind == DrawCallKind::QuickUpdateMark && c.x1 == 25 && c.y1 == y0;
            }),
            0);
}

// The mark is drawn on the hidden range's x.
TEST(RowTest, HiddenRangeMarkIsAWavyDoubleLine) {
  CPlsDoc doc;
  SetUpChart(doc);
  doc.timeAxis.hiddenRanges = {{20 * kNs, 30 * kNs}};
  RecordingSurface surface;
  DrawHiddenRangeMarks(surface, doc);
  const Calls& calls = surface.calls();
  const int x = X(20 * kNs);
  ASSERT_GE(calls.size(), 3u);
  // Erase, then the line to the left and the one to the right, per step.
  EXPECT_EQ(calls[0], (DrawCall{DrawCallKind::Line, x + 2, kHeader - 12, x + 2, kHeader - 5, Rect{}, 6, kBackground,
                                "", FontSpec{}, false, 0}));
  EXPECT_TRUE(HasLine({calls[1]}, x - 1, kHeader - 12, x - 1, kHeader - 5));
  EXPECT_TRUE(HasLine({calls[2]}, x + 5, kHeader - 12, x + 5, kHeader - 5));
  // From the band down, each step shifts the centre one pixel sideways, which makes the line wavy.
  EXPECT_TRUE(HasLine({calls[3]}, x + 2, kHeader - 5, x + 1, kHeader + 1));
  // Every step has the same three calls: an erase and two lines.
  EXPECT_EQ(calls.size() % 3, 0u);
  EXPECT_EQ(calls.back().y2, kHeight - 1) << "down to the bottom, clipped";
}

// Moving the line inverts the old one again to remove it, wipes the old read-out, inverts the new
// line and writes the new read-out. Then it rewrites the Log cells.
TEST(TrackingTest, MovingTheLineWipesTheOldReadout) {
  CPlsDoc doc;
  SetUpChart(doc);
  doc.signals.push_back(Row(KIND_SIGNAL, {Edge(0, LV_L), Edge(10 * kNs, LV_H)}));
  CSignal sine = Row(KIND_SINE, {Edge(0, 0, 90, "1000")});
  doc.signals.push_back(sine);
  DrawOptions options;
  options.tracking = TrackingLine{300, 11.6 * kNs};
  // Row 0 answers "H"; the sine's "?" must never be drawn.
  options.logText = [](int row) { return row == 0 ? std::string("H") : std::string("?"); };
  RecordingSurface surface;
  const TrackingLine old{250, 6.6 * kNs};
  MoveTrackingLine(surface, doc, old, options);
  const Calls& calls = surface.calls();
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(calls[0].kind, DrawCallKind::InvertLine);
  EXPECT_EQ(calls[0].x1, 250);
  EXPECT_EQ(calls[1].kind, DrawCallKind::FillRect);
  // The wiped rectangle is exactly the old read-out: 2 pixels right of x 250, from y 4 to 16, as
  // wide as "6.6ns".
  EXPECT_EQ(calls[1].rect, (Rect{252, 4, 252 + RecordingSurface::TextWidth("6.6ns", 12), 16}));
  EXPECT_EQ(calls[2], (DrawCall{DrawCallKind::InvertLine, 300, 0, 300, kHeight, Rect{}, 0, 0, "", FontSpec{}, false, 0}));
  EXPECT_EQ(calls[3].text, "11.6ns");
  // The Log cells: the signal's, not the sine's.
  const int logLeft = 152;
  // Each cell is cleared inside its borders: one pixel in from the left, top and bottom, 30 pixels
  // wide.
  EXPECT_EQ(calls[4].rect, (Rect{logLeft + 1, kHeader + 1, logLeft + 31, kHeader + 23}));
  EXPECT_EQ(calls[5].text, "H");
  EXPECT_EQ(calls[5].x1, logLeft + 6);
  // Six calls in all: the sine row gets no Log cell.
  EXPECT_EQ(calls.size(), 6u);
}

}  // namespace
}  // namespace pulsor
