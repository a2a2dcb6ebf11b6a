#include "view/geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/messages.h"
#include "model/time_value.h"

namespace pulsor {
namespace {

constexpr double kNs = 1000.0;  // ps

// The default columns: 24 + 96 + 32 + 32.
constexpr int kWaveLeft = 184;

void SetZoom(CPlsDoc& doc, double spacing, double tickTime, int step) {
  doc.timeAxis.tickSpacing = spacing;
  doc.timeAxis.tickTime = tickTime;
  doc.timeAxis.tickStep = step;
}

// 100 px per 10 ns: one pixel is 100 ps, one nanosecond 10 pixels.
void TenPixelsPerNs(CPlsDoc& doc) { SetZoom(doc, 100, 10 * kNs, 0); }

void Hide(CPlsDoc& doc, std::vector<HiddenRange> ranges) { doc.timeAxis.hiddenRanges = std::move(ranges); }

CSignal Row(int height, std::string name = "S", int kind = KIND_SIGNAL) {
  CSignal row;
  row.kind = kind;
  row.name = std::move(name);
  row.rowHeight = height;
  return row;
}

CSignal TimeScaleRow() {
  CSignal row = Row(36, TimeScaleRowName, KIND_ROW);
  row.startLogic = 0;
  return row;
}

CSignal BlankRow() {
  CSignal row = Row(24, "", KIND_ROW);
  row.startLogic = -1;
  return row;
}

// A signal whose last change point lies at `end`.
CSignal EndingAt(double end) {
  CSignal row = Row(24);
  SEdge start;
  start.time = 0.0;
  start.SetValue(LV_L);
  SEdge last = start;
  last.time = end;
  last.SetValue(LV_H);
  row.edges.push_back(start);
  row.edges.push_back(last);
  return row;
}

void SetHeights(CPlsDoc& doc, const std::vector<int>& heights) {
  doc.signals.clear();
  for (int h : heights) doc.signals.push_back(Row(h));
}

// Text sizes that depend on the text and the font in a way a test can
// follow: 6 px per byte at size 12 (scaled with the size), one more per byte
// in bold, and the font size plus `extra` per line.
class FixedMeasure : public TextMeasure {
 public:
  explicit FixedMeasure(int extra = 3) : extra_(extra) {}
  int TextWidth(std::string_view text, const FontSpec& font) override {
    int bytes = static_cast<int>(text.size());
    return bytes * 6 * font.height / 12 + (font.weight >= 700 ? bytes : 0);
  }
  int TextHeight(std::string_view, const FontSpec& font) override { return font.height + extra_; }

 private:
  int extra_;
};

// ---- Regions and rows ------------------------------------------------------------

TEST(ChartRegion, SplitsTheWindowAtTheRulerBandAndTheColumns) {
  struct Case {
    int rulerMode, x, y, region;
  };
  // The ruler band is 54 pixels high with the 12-pixel chart font.
  const Case cases[] = {
      {3, 0, 0, kRegionCorner},          {3, 183, 53, kRegionCorner},   {3, 184, 53, kRegionRuler},
      {3, 183, 54, kRegionColumns},      {3, 184, 54, kRegionWaveform}, {3, 1000, 0, kRegionRuler},
      {0, 10, 0, kRegionColumns},        {0, 184, 0, kRegionWaveform},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    doc.timeAxis.rulerMode = c.rulerMode;
    EXPECT_EQ(ChartRegion(doc, c.x, c.y), c.region) << c.rulerMode << " " << c.x << "," << c.y;
  }
  CPlsDoc doc;
  EXPECT_EQ(WaveLeft(doc), kWaveLeft);
  doc.ioColumnWidth = 0;
  EXPECT_EQ(WaveLeft(doc), kWaveLeft - 32);
  EXPECT_EQ(ChartRegion(doc, kWaveLeft - 32, 60), kRegionWaveform);
}

TEST(RowTop, CountsFromFirstRowAndSkipsHiddenRows) {
  CPlsDoc doc;
  SetHeights(doc, {20, 0, 30, 0, 0, 25});
  struct Case {
    int firstRow, row, top;
  };
  const Case cases[] = {
      {0, 0, 54}, {0, 1, 74},  {0, 2, 74},  {0, 3, 104}, {0, 5, 104}, {0, 6, -1}, {0, -1, -1},
      {2, 0, -1}, {2, 1, -1},  {2, 2, 54},  {2, 5, 84},  {2, 6, -1},
  };
  for (const Case& c : cases) {
    doc.firstRow = c.firstRow;
    EXPECT_EQ(RowTop(doc, c.row), c.top) << "firstRow " << c.firstRow << " row " << c.row;
  }
}

TEST(RowAt, FindsTheFirstRowWhoseBottomReachesY) {
  CPlsDoc doc;
  SetHeights(doc, {20, 0, 30, 0, 0, 25});
  struct Case {
    int firstRow, y, row;
  };
  const Case cases[] = {
      // A row's top pixel reads as the row above; rows of height 0 are
      // never found between shown rows.
      {0, 54, 0},  {0, 73, 0},  {0, 74, 0}, {0, 75, 2},  {0, 104, 2}, {0, 105, 5}, {0, 129, 5},
      {0, 130, -1},
      // Above the rows (the ruler band) reads as the first shown row.
      {0, 10, 0},
      {2, 55, 2},  {2, 84, 2},  {2, 85, 5}, {2, 109, 5}, {2, 110, -1},
      // A hidden first row is found only right at the band's edge.
      {1, 54, 1},  {1, 55, 2},
  };
  for (const Case& c : cases) {
    doc.firstRow = c.firstRow;
    EXPECT_EQ(RowAt(doc, c.y), c.row) << "firstRow " << c.firstRow << " y " << c.y;
  }
  doc.signals.clear();
  doc.firstRow = 0;
  EXPECT_EQ(RowAt(doc, 60), -1);
}

// ---- Time and pixels ---------------------------------------------------------------

TEST(TimeToX, RoundsUpToTheRightHandPixel) {
  struct Case {
    double leftTime, origin, offset, x;
  };
  const Case cases[] = {
      {0, 0, 0, 184},
      {0, 0, 100, 185},
      {0, 0, 101, 186},  // between two pixels: the right-hand one
      {0, 0, 199, 186},
      {0, 0, 1 * kNs, 194},
      {5 * kNs, 0, 5 * kNs, 184},
      {5 * kNs, 0, 4.95 * kNs, 184},
      {5 * kNs, 0, 4.9 * kNs, 183},  // left of the area: negative pixels
      {5 * kNs, 2 * kNs, 3 * kNs, 184},
      {5 * kNs, 2 * kNs, -1 * kNs, 144},
      {0, 250, 0, 187},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    TenPixelsPerNs(doc);
    doc.timeAxis.leftTime = c.leftTime;
    doc.timeAxis.originTime = c.origin;
    EXPECT_EQ(OffsetToX(doc, c.offset), c.x) << c.leftTime << " " << c.origin << " " << c.offset;
    EXPECT_EQ(TimeToX(doc, c.origin + c.offset), c.x);
  }
}

TEST(XToOffset, ReadsBackEveryTimeWithinOnePixel) {
  CPlsDoc doc;
  TenPixelsPerNs(doc);
  doc.timeAxis.leftTime = 1 * kNs;
  doc.timeAxis.originTime = 1234;  // between two pixels
  const double perPixel = TimePerPixel(doc);
  ASSERT_EQ(perPixel, 100.0);
  for (double r = -2 * kNs; r <= 20 * kNs; r += 37) {
    double back = XToOffset(doc, OffsetToX(doc, r));
    EXPECT_LT(std::fabs(back - r), perPixel) << r;
    EXPECT_EQ(XToTime(doc, OffsetToX(doc, r)), back + doc.timeAxis.originTime);
  }
  // Whole pixels read exactly.
  EXPECT_EQ(XToOffset(doc, OffsetToX(doc, 0)), 0.0);
  EXPECT_EQ(XToOffset(doc, OffsetToX(doc, 0) + 25), 2500.0);
  EXPECT_EQ(XToOffset(doc, OffsetToX(doc, 0) - 25), -2500.0);
}

TEST(HiddenRange, CollapsesToOnePixelColumn) {
  CPlsDoc doc;
  TenPixelsPerNs(doc);
  Hide(doc, {{10 * kNs, 20 * kNs}});
  EXPECT_EQ(HiddenBefore(doc, 5 * kNs), 0.0);
  EXPECT_EQ(HiddenBefore(doc, 15 * kNs), 5 * kNs);
  EXPECT_EQ(HiddenBefore(doc, 25 * kNs), 10 * kNs);
  EXPECT_EQ(VisibleTime(doc, 25 * kNs), 15 * kNs);

  const double collapsed = TimeToX(doc, 10 * kNs);
  EXPECT_EQ(collapsed, kWaveLeft + 100);
  EXPECT_EQ(TimeToX(doc, 15 * kNs), collapsed);
  EXPECT_EQ(TimeToX(doc, 20 * kNs), collapsed);
  EXPECT_EQ(TimeToX(doc, 21 * kNs), collapsed + 10);  // one nanosecond of pixels

  // The collapsed column reads as the range's start; one pixel to its right
  // is already past the range.
  EXPECT_EQ(XToTime(doc, collapsed), 10 * kNs);
  EXPECT_EQ(XToTime(doc, collapsed + 1), 20.1 * kNs);
  EXPECT_EQ(XToTime(doc, collapsed + 10), 21 * kNs);
  EXPECT_EQ(XToTime(doc, collapsed - 1), 9.9 * kNs);
}

TEST(XToOffset, AddsBackHiddenTimeOnBothSidesOfTheOrigin) {
  struct Case {
    std::vector<HiddenRange> hidden;
    double origin;
    double x;
    double time;  // absolute
  };
  const std::vector<HiddenRange> three = {{2 * kNs, 4 * kNs}, {10 * kNs, 20 * kNs}, {30 * kNs, 40 * kNs}};
  const Case cases[] = {
      // The origin strictly inside [10, 20]: its x is the collapsed column.
      {{{10 * kNs, 20 * kNs}}, 15 * kNs, 284, 15 * kNs},
      {{{10 * kNs, 20 * kNs}}, 15 * kNs, 294, 21 * kNs},
      {{{10 * kNs, 20 * kNs}}, 15 * kNs, 274, 9 * kNs},
      // Ranges before and after it; [2, 4] collapses at 204, [10, 20] and
      // the origin at 264, [30, 40] at 364.
      {three, 15 * kNs, 264, 15 * kNs},
      {three, 15 * kNs, 374, 41 * kNs},
      {three, 15 * kNs, 364, 30 * kNs},
      {three, 15 * kNs, 300, 23.6 * kNs},
      {three, 15 * kNs, 214, 5 * kNs},
      {three, 15 * kNs, 204, 2 * kNs},
      {three, 15 * kNs, 194, 1 * kNs},
      // A range starting right at the origin lies after it...
      {{{10 * kNs, 20 * kNs}}, 10 * kNs, 294, 21 * kNs},
      {{{10 * kNs, 20 * kNs}}, 10 * kNs, 274, 9 * kNs},
      // ...and one ending right at it lies before it, though both collapse
      // onto the origin's x.
      {{{5 * kNs, 10 * kNs}}, 10 * kNs, 244, 11 * kNs},
      {{{5 * kNs, 10 * kNs}}, 10 * kNs, 224, 4 * kNs},
      {{{5 * kNs, 10 * kNs}}, 10 * kNs, 234, 10 * kNs},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    TenPixelsPerNs(doc);
    Hide(doc, c.hidden);
    doc.timeAxis.originTime = c.origin;
    EXPECT_NEAR(XToTime(doc, c.x), c.time, 1e-6) << "origin " << c.origin << " x " << c.x;
    EXPECT_NEAR(XToOffset(doc, c.x), c.time - c.origin, 1e-6);
  }
}

TEST(XToOffset, ReadsBackShownTimesAcrossHiddenRanges) {
  CPlsDoc doc;
  TenPixelsPerNs(doc);
  Hide(doc, {{2 * kNs, 4 * kNs}, {10 * kNs, 20 * kNs}, {30 * kNs, 40 * kNs}});
  for (double origin : {0.0, 7 * kNs, 15 * kNs, 30 * kNs}) {
    doc.timeAxis.originTime = origin;
    for (double t = 0; t <= 50 * kNs; t += 100) {
      if (HiddenRangeContaining(doc.timeAxis, t) >= 0) continue;
      EXPECT_NEAR(XToTime(doc, TimeToX(doc, t)), t, 1e-6) << "origin " << origin << " t " << t;
    }
  }
}

// ---- Zoom -----------------------------------------------------------------------------

struct ZoomCase {
  double spacing, tickTime;
  int step;
};

TEST(Zoom, StepsInAndOutThroughTheScaleTable) {
  struct Case {
    ZoomCase before, afterIn;
  };
  const Case cases[] = {
      {{190, 10 * kNs, 0}, {100, 5 * kNs, 1}},
      {{190, 5 * kNs, 1}, {100, 2.5 * kNs, 2}},
      {{190, 2.5 * kNs, 2}, {100, 1 * kNs, 0}},
      {{150, 5e9, 1}, {160, 5e9, 1}},
      {{100, 1e15, 0}, {110, 1e15, 0}},
  };
  for (const Case& c : cases) {
    TimeAxis axis;
    ZoomFields zoom = DisplayZoom(axis);
    zoom.tickSpacing = c.before.spacing;
    zoom.tickTime = c.before.tickTime;
    zoom.tickStep = c.before.step;
    ASSERT_TRUE(ZoomIn(zoom)) << c.before.spacing << " " << c.before.tickTime;
    EXPECT_EQ(axis.tickSpacing, c.afterIn.spacing);
    EXPECT_EQ(axis.tickTime, c.afterIn.tickTime);
    EXPECT_EQ(axis.tickStep, c.afterIn.step);
    // Zooming out is the mirror image.
    ASSERT_TRUE(ZoomOut(zoom));
    EXPECT_EQ(axis.tickSpacing, c.before.spacing);
    EXPECT_EQ(axis.tickTime, c.before.tickTime);
    EXPECT_EQ(axis.tickStep, c.before.step);
  }
}

TEST(Zoom, TenStepsInHalveTheTickTime) {
  CPlsDoc doc;
  SetZoom(doc, 100, 10 * kNs, 0);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(ZoomIn(doc));
  EXPECT_EQ(doc.timeAxis.tickSpacing, 100);
  EXPECT_EQ(doc.timeAxis.tickTime, 5 * kNs);
  EXPECT_EQ(doc.timeAxis.tickStep, 1);
}

TEST(Zoom, StopsAtBothLimits) {
  CPlsDoc doc;
  SetZoom(doc, 100, 1, 0);
  EXPECT_FALSE(CanZoomIn(doc));
  EXPECT_FALSE(ZoomIn(doc));
  EXPECT_EQ(doc.timeAxis.tickSpacing, 100);
  EXPECT_EQ(doc.timeAxis.tickTime, 1);
  EXPECT_TRUE(CanZoomOut(doc));

  SetZoom(doc, 100, 1e15, 0);
  EXPECT_FALSE(CanZoomOut(doc));
  EXPECT_FALSE(ZoomOut(doc));
  EXPECT_EQ(doc.timeAxis.tickSpacing, 100);
  EXPECT_EQ(doc.timeAxis.tickTime, 1e15);
  EXPECT_TRUE(CanZoomIn(doc));

  // The whole ladder: 45 tick times of ten spacings each, every step finer
  // than the one before, and back again exactly.
  int steps = 0;
  double perPixel = TimePerPixel(doc);
  while (ZoomIn(doc)) {
    ++steps;
    EXPECT_LT(TimePerPixel(doc), perPixel);
    perPixel = TimePerPixel(doc);
    ASSERT_LE(steps, 450);
  }
  EXPECT_EQ(steps, 450);
  EXPECT_EQ(doc.timeAxis.tickSpacing, 100);
  EXPECT_EQ(doc.timeAxis.tickTime, 1);
  EXPECT_EQ(doc.timeAxis.tickStep, 0);
  for (int i = 0; i < 450; ++i) ASSERT_TRUE(ZoomOut(doc));
  EXPECT_EQ(doc.timeAxis.tickTime, 1e15);
  EXPECT_EQ(doc.timeAxis.tickSpacing, 100);
  EXPECT_FALSE(CanZoomOut(doc));
}

TEST(Zoom, AScaleOffTheLadderStillStops) {
  for (double tickTime : {3.0, 0.7, 7e15, std::nan(""), std::numeric_limits<double>::infinity()}) {
    CPlsDoc doc;
    SetZoom(doc, 150, tickTime, 5);
    int steps = 0;
    while (ZoomIn(doc) && steps < 1000) ++steps;
    EXPECT_LT(steps, 1000) << tickTime;
    steps = 0;
    while (ZoomOut(doc) && steps < 1000) ++steps;
    EXPECT_LT(steps, 1000) << tickTime;
  }
}

TEST(Zoom, PrintFieldsStepOnTheirOwn) {
  TimeAxis axis;
  axis.printTickSpacing = 190;
  axis.printTickTime = 10 * kNs;
  axis.printTickStep = 0;
  ASSERT_TRUE(ZoomIn(PrintZoom(axis)));
  EXPECT_EQ(axis.printTickSpacing, 100);
  EXPECT_EQ(axis.printTickTime, 5 * kNs);
  EXPECT_EQ(axis.printTickStep, 1);
  EXPECT_EQ(axis.tickSpacing, 150);
  EXPECT_EQ(axis.tickTime, 5e9);
}

TEST(ZoomToPixelTime, LandsOnTheNearestStepFromEitherSide) {
  struct Case {
    ZoomCase start;
    double w;
    ZoomCase result;
    int steps;
  };
  const Case cases[] = {
      // From coarser: the finest step still at least w.
      {{150, 5e9, 1}, 1200, {190, 2.5e5, 2}, 134},
      {{150, 5e9, 1}, 1000, {100, 1e5, 0}, 125 + 10},
      // From finer: the coarsest step at most w.
      {{100, 1e3, 0}, 1200, {100, 1e5, 0}, -60},
      {{100, 1e3, 0}, 1000, {100, 1e5, 0}, -60},
      // Already there.
      {{100, 1e5, 0}, 1000, {100, 1e5, 0}, 0},
      // Beyond the limits.
      {{100, 1e3, 0}, 1e-6, {100, 1, 0}, 90},
      {{100, 1e13, 0}, 1e20, {100, 1e15, 0}, -60},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    SetZoom(doc, c.start.spacing, c.start.tickTime, c.start.step);
    EXPECT_EQ(ZoomToPixelTime(doc, c.w), c.steps) << c.start.tickTime << " " << c.w;
    EXPECT_EQ(doc.timeAxis.tickSpacing, c.result.spacing);
    EXPECT_EQ(doc.timeAxis.tickTime, c.result.tickTime);
    EXPECT_EQ(doc.timeAxis.tickStep, c.result.step);
  }
  CPlsDoc doc;
  EXPECT_EQ(ZoomToPixelTime(doc, 0), 0);
  EXPECT_EQ(ZoomToPixelTime(doc, -5), 0);
  EXPECT_EQ(doc.timeAxis.tickTime, 5e9);
}

TEST(FitRange, FillsTheWaveformAreaFromAMinorTick) {
  struct Case {
    std::vector<HiddenRange> hidden;
    double a, b;
    double leftTime;
  };
  const Case cases[] = {
      {{}, 0, 1000 * kNs, 0},
      {{}, 2500.3 * kNs, 3500.3 * kNs, 2500 * kNs},
      // Hidden time takes no room: 2 us with 1 us hidden fits like 1 us.
      {{{500 * kNs, 1500 * kNs}}, 0, 2000 * kNs, 0},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    doc.viewWidth = kWaveLeft + 1000;
    Hide(doc, c.hidden);
    doc.timeAxis.leftTime = 7777 * kNs;
    ASSERT_TRUE(FitRange(doc, c.a, c.b));
    EXPECT_EQ(doc.timeAxis.tickSpacing, 100);
    EXPECT_EQ(doc.timeAxis.tickTime, 100 * kNs);
    EXPECT_EQ(doc.timeAxis.leftTime, c.leftTime);
    EXPECT_EQ(TimeToX(doc, c.b), TimeToX(doc, c.a) + 1000);
  }
}

TEST(FitRange, DoesNothingWithoutARangeOrRoom) {
  CPlsDoc doc;
  doc.viewWidth = kWaveLeft + 1000;
  Hide(doc, {{10 * kNs, 20 * kNs}});
  EXPECT_FALSE(FitRange(doc, 5 * kNs, 5 * kNs));
  EXPECT_FALSE(FitRange(doc, 12 * kNs, 18 * kNs));  // all hidden
  EXPECT_FALSE(FitChart(doc));                      // no change points
  doc.viewWidth = kWaveLeft;
  EXPECT_FALSE(FitRange(doc, 0, 1000 * kNs));
  EXPECT_EQ(doc.timeAxis.tickTime, 5e9);
  EXPECT_EQ(doc.timeAxis.tickSpacing, 150);
  EXPECT_EQ(doc.timeAxis.leftTime, 0);
}

TEST(FitRange, WholeChartAndSelection) {
  CPlsDoc doc;
  doc.viewWidth = kWaveLeft + 1000;
  doc.signals.push_back(EndingAt(1000 * kNs));
  doc.timeAxis.leftTime = 50 * kNs;
  ASSERT_TRUE(FitChart(doc));
  EXPECT_EQ(doc.timeAxis.tickTime, 100 * kNs);
  EXPECT_EQ(doc.timeAxis.tickSpacing, 100);
  EXPECT_EQ(doc.timeAxis.leftTime, 0);

  // A selection is relative to the origin and may run right to left.
  doc.timeAxis.originTime = 300 * kNs;
  ASSERT_TRUE(FitSelection(doc, 200 * kNs, -100 * kNs));
  EXPECT_EQ(doc.timeAxis.tickTime, 50 * kNs);
  EXPECT_EQ(doc.timeAxis.tickSpacing, 160);
  EXPECT_EQ(doc.timeAxis.leftTime, 200 * kNs);
}

// Coming from a finer zoom the fit may leave the end outside; a picture of
// the whole chart zooms out until it is in.
TEST(FitRange, TheWholeChartForAPictureEndsInsideTheArea) {
  for (const double endNs : {824.0, 1000.0, 1234.5, 7.0, 99999.0}) {
    for (const int width : {300, 1000, 1713}) {
      CPlsDoc doc;
      doc.viewWidth = kWaveLeft + width;
      doc.signals.push_back(EndingAt(endNs * kNs));
      ZoomToPixelTime(doc, 1);  // the finest zoom
      ASSERT_TRUE(FitWholeChart(doc));
      EXPECT_GE(XToTime(doc, doc.viewWidth), endNs * kNs) << endNs << " ns in " << width << " px";
      EXPECT_EQ(doc.timeAxis.leftTime, 0);
      // And no coarser than needed: one step finer no longer holds the end.
      ASSERT_TRUE(ZoomIn(doc));
      EXPECT_LT(XToTime(doc, doc.viewWidth), endNs * kNs) << endNs << " ns in " << width << " px";
    }
  }
}

TEST(QuantizeLeft, RoundsDownToATenthOfTheTickTimeNeverBelowZero) {
  struct Case {
    double t, left;
  };
  const Case cases[] = {{25.7 * kNs, 25 * kNs}, {25 * kNs, 25 * kNs}, {999, 0}, {-3 * kNs, 0}, {-0.5, 0}};
  for (const Case& c : cases) {
    CPlsDoc doc;
    TenPixelsPerNs(doc);
    QuantizeLeft(doc, c.t);
    EXPECT_EQ(doc.timeAxis.leftTime, c.left) << c.t;
  }
}

TEST(ZoomAbout, KeepsTheTimeUnderTheAnchor) {
  CPlsDoc doc;
  TenPixelsPerNs(doc);
  ASSERT_TRUE(ZoomAbout(doc, kWaveLeft + 500, true));
  // 50 ns was under the anchor; at 90.9 ps per pixel the left edge goes to
  // 4.545 ns, rounded down to the 1 ns tick.
  EXPECT_EQ(doc.timeAxis.tickSpacing, 110);
  EXPECT_EQ(doc.timeAxis.leftTime, 4 * kNs);
  EXPECT_NEAR(XToTime(doc, kWaveLeft + 500), 50 * kNs, 1 * kNs);

  // Ten steps out about another point, with the time under it held within a
  // minor tick at every step.
  doc.timeAxis.leftTime = 300 * kNs;
  for (int i = 0; i < 10; ++i) {
    double before = XToTime(doc, kWaveLeft + 300);
    ASSERT_TRUE(ZoomAbout(doc, kWaveLeft + 300, false));
    EXPECT_NEAR(XToTime(doc, kWaveLeft + 300), before, doc.timeAxis.tickTime / 10 + TimePerPixel(doc));
  }

  // At the limit only the left time is brought onto a tick.
  SetZoom(doc, 100, 1, 0);
  doc.timeAxis.leftTime = 12.34;
  EXPECT_FALSE(ZoomAbout(doc, kWaveLeft + 40, true));
  EXPECT_EQ(doc.timeAxis.tickTime, 1);
  EXPECT_NEAR(doc.timeAxis.leftTime, 12.3, 1e-9);
}

TEST(WheelZoom, NegativeOutPositiveInZeroNothing) {
  CPlsDoc doc;
  EXPECT_FALSE(WheelZoom(doc, 0));
  EXPECT_EQ(doc.timeAxis.tickSpacing, 150);
  EXPECT_TRUE(WheelZoom(doc, -120));
  EXPECT_EQ(doc.timeAxis.tickSpacing, 140);
  EXPECT_TRUE(WheelZoom(doc, 120));
  EXPECT_TRUE(WheelZoom(doc, 120));
  EXPECT_EQ(doc.timeAxis.tickSpacing, 160);
}

// ---- Horizontal scrolling ---------------------------------------------------------

TEST(ScrollSteps, MovesByTenthsJumpingHiddenRangesAndStopsAtZero) {
  struct Case {
    std::vector<HiddenRange> hidden;
    double start;
    int n;
    double left;
    bool changed;
  };
  const std::vector<HiddenRange> one = {{10 * kNs, 20 * kNs}};
  const Case cases[] = {
      {one, 0, -1, 0, false},
      {one, 3 * kNs, -10, 0, true},
      {one, 0, 1, 1 * kNs, true},
      {one, 9 * kNs, 1, 10 * kNs, true},  // onto the start: not inside
      {one, 10 * kNs, 1, 20 * kNs, true},
      {one, 20 * kNs, -1, 10 * kNs, true},
      {one, 5 * kNs, 10, 24 * kNs, true},  // the jump does not count as steps
      {one, 0, 0, 0, false},
      // A range off the tick grid: the jump is in whole tenths.
      {{{10.5 * kNs, 20.5 * kNs}}, 10 * kNs, 1, 21 * kNs, true},
      // Landing in the next range jumps it too.
      {{{10 * kNs, 20.5 * kNs}, {20.8 * kNs, 30 * kNs}}, 10 * kNs, 1, 30 * kNs, true},
      {{{10 * kNs, 20.5 * kNs}, {21 * kNs, 30 * kNs}}, 10 * kNs, 1, 21 * kNs, true},
      {{{10 * kNs, 20.5 * kNs}, {20.8 * kNs, 30 * kNs}}, 31 * kNs, -2, 10 * kNs, true},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    TenPixelsPerNs(doc);
    Hide(doc, c.hidden);
    doc.timeAxis.leftTime = c.start;
    EXPECT_EQ(ScrollSteps(doc, c.n), c.changed) << c.start << " " << c.n;
    EXPECT_NEAR(doc.timeAxis.leftTime, c.left, 1e-6) << c.start << " " << c.n;
  }
}

TEST(ScrollSteps, JumpsALongRangeAtTheFinestZoom) {
  CPlsDoc doc;
  SetZoom(doc, 100, 1, 0);  // a tenth is 0.1 ps
  Hide(doc, {{1, 1e12}});   // a second
  doc.timeAxis.leftTime = 1;
  ASSERT_TRUE(ScrollSteps(doc, 1));
  EXPECT_GE(doc.timeAxis.leftTime, 1e12);
  EXPECT_LT(doc.timeAxis.leftTime, 1e12 + 0.2);
}

TEST(ScrollToPixel, CountsVisiblePixelsAndSkipsHiddenTime) {
  struct Case {
    int position;
    double left;
  };
  const Case cases[] = {{0, 0}, {50, 5 * kNs}, {100, 10 * kNs}, {150, 25 * kNs}, {157, 25 * kNs}, {400, 50 * kNs}};
  for (const Case& c : cases) {
    CPlsDoc doc;
    TenPixelsPerNs(doc);
    Hide(doc, {{10 * kNs, 20 * kNs}});
    doc.timeAxis.leftTime = 1 * kNs;
    ScrollToPixel(doc, c.position);
    EXPECT_EQ(doc.timeAxis.leftTime, c.left) << c.position;
  }
}

TEST(HorizontalScrollState, CountsVisiblePixelsUpToTheChartEnd) {
  CPlsDoc doc;
  TenPixelsPerNs(doc);
  doc.viewWidth = 600;
  doc.signals.push_back(EndingAt(50 * kNs));
  Hide(doc, {{10 * kNs, 20 * kNs}});
  doc.timeAxis.leftTime = 25 * kNs;
  const ScrollBarState state = HorizontalScrollState(doc);
  EXPECT_EQ(state, (ScrollBarState{0, 400, 300, 150}));
  // The thumb's own position gives the same left time back.
  EXPECT_FALSE(ScrollToPixel(doc, state.position));
  EXPECT_EQ(doc.timeAxis.leftTime, 25 * kNs);
}

TEST(ScrollHorizontally, ScrollBarActions) {
  struct Case {
    HorizontalScroll action;
    int position;
    double left;
  };
  const Case cases[] = {
      {HorizontalScroll::LineLeft, 0, 24 * kNs},  {HorizontalScroll::LineRight, 0, 26 * kNs},
      {HorizontalScroll::PageLeft, 0, 6 * kNs},  {HorizontalScroll::PageRight, 0, 35 * kNs},
      {HorizontalScroll::LeftEnd, 0, 0},          {HorizontalScroll::RightEnd, 0, 40 * kNs},
      {HorizontalScroll::Thumb, 50, 5 * kNs},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    TenPixelsPerNs(doc);
    doc.signals.push_back(EndingAt(50.5 * kNs));
    Hide(doc, {{10 * kNs, 20 * kNs}});
    doc.timeAxis.leftTime = 25 * kNs;
    EXPECT_TRUE(ScrollHorizontally(doc, c.action, c.position)) << static_cast<int>(c.action);
    EXPECT_EQ(doc.timeAxis.leftTime, c.left) << static_cast<int>(c.action);
  }
  CPlsDoc doc;
  EXPECT_FALSE(ScrollHorizontally(doc, HorizontalScroll::LeftEnd));
}

TEST(WheelScrollTime, NegativeRightPositiveLeftZeroNothing) {
  CPlsDoc doc;
  TenPixelsPerNs(doc);
  doc.timeAxis.leftTime = 5 * kNs;
  EXPECT_FALSE(WheelScrollTime(doc, 0));
  EXPECT_TRUE(WheelScrollTime(doc, -120));
  EXPECT_EQ(doc.timeAxis.leftTime, 6 * kNs);
  EXPECT_TRUE(WheelScrollTime(doc, 120));
  EXPECT_TRUE(WheelScrollTime(doc, 120));
  EXPECT_EQ(doc.timeAxis.leftTime, 4 * kNs);
}

// ---- Vertical scrolling ------------------------------------------------------------------

TEST(VerticalScroll, ActionsAreClampedToTheRows) {
  struct Case {
    int firstRow;
    VerticalScroll action;
    int position;
    int result;
  };
  const Case cases[] = {
      {0, VerticalScroll::LineUp, 0, 0},   {0, VerticalScroll::LineDown, 0, 1},
      {3, VerticalScroll::PageUp, 0, 0},   {7, VerticalScroll::PageDown, 0, 9},
      {2, VerticalScroll::PageDown, 0, 7}, {5, VerticalScroll::Top, 0, 0},
      {0, VerticalScroll::Bottom, 0, 9},   {0, VerticalScroll::Thumb, 50, 4},
      {0, VerticalScroll::Thumb, 100, 9},  {5, VerticalScroll::Thumb, 0, 0},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    SetHeights(doc, std::vector<int>(10, 24));
    doc.firstRow = c.firstRow;
    EXPECT_EQ(ScrollVertically(doc, c.action, c.position), c.result != c.firstRow);
    EXPECT_EQ(doc.firstRow, c.result) << static_cast<int>(c.action);
  }
}

TEST(VerticalScroll, WheelMovesTwoRowsAndAnEmptyChartStaysAtZero) {
  EXPECT_EQ(WheelRowStep(-120), 2);
  EXPECT_EQ(WheelRowStep(120), -2);
  EXPECT_EQ(WheelRowStep(0), 0);

  CPlsDoc empty;
  EXPECT_FALSE(WheelScrollRows(empty, -120));
  EXPECT_FALSE(WheelScrollRows(empty, 120));
  EXPECT_EQ(empty.firstRow, 0);
  EXPECT_FALSE(ScrollVertically(empty, VerticalScroll::Bottom));
  EXPECT_FALSE(ScrollVertically(empty, VerticalScroll::Thumb, 100));
  EXPECT_EQ(empty.firstRow, 0);

  CPlsDoc doc;
  SetHeights(doc, {24, 24, 24});
  EXPECT_TRUE(WheelScrollRows(doc, -120));
  EXPECT_EQ(doc.firstRow, 2);
  EXPECT_FALSE(WheelScrollRows(doc, -120));
  EXPECT_TRUE(WheelScrollRows(doc, 120));
  EXPECT_EQ(doc.firstRow, 0);
  EXPECT_EQ(ClampFirstRow(doc, 17), 2);
  EXPECT_EQ(ClampFirstRow(doc, -4), 0);
}

TEST(VerticalScrollState, WorksInPercent) {
  struct Case {
    std::vector<int> heights;
    int viewHeight, firstRow;
    ScrollBarState state;
  };
  const Case cases[] = {
      {{}, 64, 0, {0, 100, 100, 0}},
      {std::vector<int>(10, 24), 120, 3, {0, 100, 33, 30}},
      {std::vector<int>(3, 24), 64, 2, {0, 100, 47, 66}},
      {{100000}, 64, 0, {0, 100, 1, 0}},  // never below 1
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    SetHeights(doc, c.heights);
    doc.viewHeight = c.viewHeight;
    doc.firstRow = c.firstRow;
    EXPECT_EQ(VerticalScrollState(doc), c.state) << c.heights.size();
  }
}

// ---- Snapping ------------------------------------------------------------------------

TEST(SnapX, TakesTheNearestSnappingGridOrTheNearbyEdge) {
  struct Case {
    std::vector<GridLine> grids;
    int edgeSnap;
    double edgeSnapTime;
    double x;
    double time, snappedX;
  };
  auto grid = [](double step, int snap, int show) {
    GridLine g;
    g.step = step;
    g.snap = snap;
    g.show = show;
    return g;
  };
  const GridLine main = grid(10 * kNs, 1, 1);
  const Case cases[] = {
      // Nearest multiple, halves upwards.
      {{main}, 0, 0, 234, 10 * kNs, 284},
      {{main}, 0, 0, 233, 0, 184},
      {{main}, 0, 0, 290, 10 * kNs, 284},
      // A snapped grid attracts even when hidden; a shown one that does not
      // snap does not.
      {{main, grid(3 * kNs, 1, 0)}, 0, 0, 233, 6 * kNs, 244},
      {{main, grid(3 * kNs, 0, 1)}, 0, 0, 233, 0, 184},
      // Of two grids at the same distance the first wins.
      {{grid(4 * kNs, 1, 1), grid(6 * kNs, 1, 1)}, 0, 0, 234, 4 * kNs, 224},
      // The edge wins when it is no farther than the grid.
      {{main}, 1, 9 * kNs, 234, 9 * kNs, 274},
      {{main}, 1, 0, 234, 0, 184},  // a tie
      {{main}, 1, 16 * kNs, 234, 10 * kNs, 284},
      {{grid(10 * kNs, 0, 1)}, 1, 40 * kNs, 234, 40 * kNs, 584},
      // Nothing to snap to: the time at x, x left alone.
      {{grid(10 * kNs, 0, 1)}, 0, 0, 234.5, 5.05 * kNs, 234.5},
      {{grid(0, 1, 1)}, 0, 0, 234, 5 * kNs, 234},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    TenPixelsPerNs(doc);
    doc.timeAxis.grids = c.grids;
    doc.timeAxis.edgeSnap = c.edgeSnap;
    doc.timeAxis.edgeSnapTime = c.edgeSnapTime;
    double x = c.x;
    EXPECT_NEAR(SnapX(doc, x), c.time, 1e-6) << c.x << " edge " << c.edgeSnap;
    EXPECT_EQ(x, c.snappedX) << c.x << " edge " << c.edgeSnap;
  }
}

TEST(SnapX, RoundsHalvesUpwardsLeftOfTheOrigin) {
  CPlsDoc doc;
  TenPixelsPerNs(doc);
  doc.timeAxis.grids.front().step = 10 * kNs;
  doc.timeAxis.originTime = 20 * kNs;  // at x 384
  double x = 334;                      // -5 ns
  EXPECT_EQ(SnapX(doc, x), 0.0);
  EXPECT_EQ(x, 384);
  x = 333;  // -5.1 ns
  EXPECT_EQ(SnapX(doc, x), -10 * kNs);
  EXPECT_EQ(x, 284);
}

// ---- Hidden ranges ---------------------------------------------------------------------

TEST(AddHiddenRange, MergesCutsAndKeepsTheListSorted) {
  struct Case {
    std::vector<HiddenRange> before;
    double origin, a, b;
    std::vector<HiddenRange> after;
    bool changed;
  };
  auto ns = [](double s, double e) { return HiddenRange{s * kNs, e * kNs}; };
  const Case cases[] = {
      {{}, 0, 10, 20, {ns(10, 20)}, true},
      {{}, 0, 20, 10, {ns(10, 20)}, true},
      {{}, 0, 10, 10, {}, false},
      // Overlapping two: all three become one.
      {{ns(10, 20), ns(30, 40)}, 0, 15, 35, {ns(10, 40)}, true},
      {{ns(10, 20), ns(30, 40), ns(50, 60)}, 0, 15, 55, {ns(10, 60)}, true},
      // Swallowing ranges.
      {{ns(10, 20), ns(30, 40)}, 0, 5, 50, {ns(5, 50)}, true},
      // Already hidden.
      {{ns(10, 20)}, 0, 12, 18, {ns(10, 20)}, false},
      {{ns(10, 20)}, 0, 10, 20, {ns(10, 20)}, false},
      // Touching ranges join.
      {{ns(10, 20)}, 0, 20, 25, {ns(10, 25)}, true},
      {{ns(10, 20)}, 0, 5, 10, {ns(5, 20)}, true},
      // Between two.
      {{ns(10, 20), ns(30, 40)}, 0, 22, 28, {ns(10, 20), ns(22, 28), ns(30, 40)}, true},
      {{ns(10, 20)}, 0, 1, 2, {ns(1, 2), ns(10, 20)}, true},
      // Before absolute 0: nothing, or cut at 0.
      {{}, 0, -10, 0, {}, false},
      {{}, 0, -10, -5, {}, false},
      {{}, 0, -5, 10, {ns(0, 10)}, true},
      // Relative to the origin.
      {{}, 100 * kNs, -150, -90, {ns(0, 10)}, true},
      {{}, 100 * kNs, -110, -100, {}, false},
      {{ns(10, 20)}, 100 * kNs, -80, -70, {ns(10, 30)}, true},
  };
  for (const Case& c : cases) {
    TimeAxis axis;
    axis.hiddenRanges = c.before;
    axis.originTime = c.origin;
    EXPECT_EQ(AddHiddenRange(axis, c.a * kNs, c.b * kNs), c.changed) << c.a << " " << c.b;
    EXPECT_EQ(axis.hiddenRanges, c.after) << c.a << " " << c.b;
  }
}

TEST(HiddenRange, LookupsStrictAndWithBounds) {
  TimeAxis axis;
  axis.hiddenRanges = {{10 * kNs, 20 * kNs}, {30 * kNs, 40 * kNs}};
  struct Case {
    double t;
    int strictly, withBounds;
  };
  const Case cases[] = {{5, -1, -1}, {10, -1, 0}, {15, 0, 0}, {20, -1, 0}, {25, -1, -1},
                        {30, -1, 1}, {35, 1, 1},  {40, -1, 1}, {45, -1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(HiddenRangeStrictlyContaining(axis, c.t * kNs), c.strictly) << c.t;
    EXPECT_EQ(HiddenRangeContaining(axis, c.t * kNs), c.withBounds) << c.t;
  }
  axis.originTime = 5 * kNs;
  EXPECT_EQ(HiddenRangeStrictlyContainingOffset(axis, 10 * kNs), 0);
  EXPECT_EQ(HiddenRangeStrictlyContainingOffset(axis, 15 * kNs), -1);
  EXPECT_EQ(HiddenRangeStrictlyContainingOffset(axis, 30 * kNs), 1);
}

TEST(HiddenRange, ChangeRemoveAndClear) {
  TimeAxis axis;
  axis.hiddenRanges = {{10 * kNs, 20 * kNs}, {30 * kNs, 40 * kNs}};
  // Widened onto its neighbour, a changed range merges with it.
  EXPECT_TRUE(ChangeHiddenRange(axis, 0, 10 * kNs, 35 * kNs));
  EXPECT_EQ(axis.hiddenRanges, (std::vector<HiddenRange>{{10 * kNs, 40 * kNs}}));
  EXPECT_FALSE(ChangeHiddenRange(axis, 0, 10 * kNs, 40 * kNs));
  EXPECT_FALSE(ChangeHiddenRange(axis, 3, 0, 1));
  EXPECT_FALSE(RemoveHiddenRange(axis, 1));
  EXPECT_TRUE(RemoveHiddenRange(axis, 0));
  EXPECT_TRUE(axis.hiddenRanges.empty());
  EXPECT_FALSE(ClearHiddenRanges(axis));
  axis.hiddenRanges = {{1, 2}};
  EXPECT_TRUE(ClearHiddenRanges(axis));
  EXPECT_TRUE(axis.hiddenRanges.empty());
}

// ---- Origin and jumps -------------------------------------------------------------------

TEST(Jump, BringsTheTargetUnderTheTrackingPointer) {
  CPlsDoc doc;
  TenPixelsPerNs(doc);
  doc.timeAxis.originTime = 30 * kNs;
  const double trackingX = 284;
  const double kPixelsPerTick = 10;
  struct Case {
    double target;  // absolute
    double left;
  };
  const Case cases[] = {{30 * kNs, 20 * kNs}, {12.34 * kNs, 2 * kNs}, {5 * kNs, 0}, {100 * kNs, 90 * kNs}};
  for (const Case& c : cases) {
    doc.timeAxis.leftTime = 0;
    double left = JumpLeftTime(doc, TimeToX(doc, c.target), trackingX);
    EXPECT_NEAR(left, c.left, 1e-6) << c.target;
    doc.timeAxis.leftTime = left;
    // Off by at most the minor tick the left edge was rounded down to.
    if (c.target >= 10 * kNs) {
      EXPECT_NEAR(TimeToX(doc, c.target), trackingX, kPixelsPerTick) << c.target;
    }
  }
  doc.timeAxis.leftTime = 0;
  EXPECT_EQ(JumpLeftTime(doc, OffsetToX(doc, 0), trackingX), 20 * kNs);

  EXPECT_EQ(RelativeJumpTarget(doc, -10 * kNs, 5 * kNs), 25 * kNs);
  EXPECT_EQ(RelativeJumpTarget(doc, -10 * kNs, -25 * kNs), 0.0);
}

TEST(Origin, MovesByTheTrackingTimeAndResets) {
  TimeAxis axis;
  EXPECT_FALSE(ResetOrigin(axis));
  EXPECT_FALSE(SetOriginHere(axis, 0));
  EXPECT_TRUE(SetOriginHere(axis, 15 * kNs));
  EXPECT_TRUE(SetOriginHere(axis, -5 * kNs));
  EXPECT_EQ(axis.originTime, 10 * kNs);
  EXPECT_TRUE(ResetOrigin(axis));
  EXPECT_EQ(axis.originTime, 0.0);
}

// ---- Grids ---------------------------------------------------------------------------

TEST(SetMainGridWidth, ReadsATimeOrAFrequency) {
  struct Case {
    const char* text;
    bool accepted;
    double step;
  };
  const Case cases[] = {
      {"100MHz", true, 10 * kNs}, {"10ns", true, 10 * kNs}, {"-5ns", true, 5 * kNs}, {"1KHz", true, 1e9},
      {"2.5us", true, 2.5e6},     {"0", false, 1e9},        {"0ns", false, 1e9},     {"0MHz", false, 1e9},
      {"abc", false, 1e9},        {"", false, 1e9},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    EXPECT_EQ(SetMainGridWidth(doc, c.text), c.accepted) << c.text;
    EXPECT_EQ(doc.timeAxis.grids.front().step, c.step) << c.text;
    ASSERT_EQ(doc.timeAxis.grids.size(), 1u);
  }
  // What the dialog shows reads back to the same step.
  CPlsDoc doc;
  doc.timeAxis.grids.front().step = 2.5e6;
  std::string shown = MainGridWidthText(doc);
  EXPECT_EQ(shown, FormatTime(2.5e6));
  doc.timeAxis.grids.front().step = 1;
  ASSERT_TRUE(SetMainGridWidth(doc, shown));
  EXPECT_EQ(doc.timeAxis.grids.front().step, 2.5e6);
  EXPECT_NE(msg::GridWidthEntry.find("ｸﾞﾘｯﾄﾞ幅"), std::string_view::npos);
}

TEST(Grid, TogglesTheMainGridAndEdgeSnap) {
  TimeAxis axis;
  axis.grids.push_back(GridLine{});
  ToggleMainGridShow(axis);
  ToggleMainGridSnap(axis);
  ToggleEdgeSnap(axis);
  EXPECT_EQ(axis.grids[0].show, 0);
  EXPECT_EQ(axis.grids[0].snap, 0);
  EXPECT_EQ(axis.grids[1].show, 1);  // only the main grid
  EXPECT_EQ(axis.edgeSnap, 1);
  ToggleMainGridShow(axis);
  ToggleEdgeSnap(axis);
  EXPECT_EQ(axis.grids[0].show, 1);
  EXPECT_EQ(axis.edgeSnap, 0);
}

// ---- Size, columns and rows ------------------------------------------------------------

TEST(SetViewSize, NeverBelowTheMinimum) {
  CPlsDoc doc;
  EXPECT_FALSE(SetViewSize(doc, 100, 10));
  EXPECT_EQ(doc.viewWidth, 256);
  EXPECT_EQ(doc.viewHeight, 64);
  EXPECT_TRUE(SetViewSize(doc, 800, 600));
  EXPECT_EQ(doc.viewWidth, 800);
  EXPECT_EQ(doc.viewHeight, 600);
  EXPECT_FALSE(SetViewSize(doc, 800, 600));
}

TEST(ColumnWidth, DraggedWidthNeverBelowZero) {
  CPlsDoc doc;
  SetColumnWidth(doc, COLUMN_NAME, -15);
  SetColumnWidth(doc, COLUMN_IO, 50);
  SetColumnWidth(doc, 9, 70);
  EXPECT_EQ(ColumnWidth(doc, COLUMN_NUMBER), 24);
  EXPECT_EQ(ColumnWidth(doc, COLUMN_NAME), 0);
  EXPECT_EQ(ColumnWidth(doc, COLUMN_IO), 50);
  EXPECT_EQ(ColumnWidth(doc, COLUMN_LOG), 32);
  EXPECT_EQ(WaveLeft(doc), 24 + 0 + 50 + 32);
}

TEST(AutoRowHeight, ByKindNameLinesAndFont) {
  CPlsDoc doc;
  doc.chartFont.height = 14;
  CSignal big = Row(24, "X");
  big.fontHeight = 20;
  doc.signals.push_back(Row(24, "CLK"));
  doc.signals.push_back(Row(24, "A\r\nB"));
  doc.signals.push_back(TimeScaleRow());
  doc.signals.push_back(BlankRow());
  doc.signals.push_back(big);
  doc.signals.push_back(Row(24, "A\r\nB\r\nC"));

  FixedMeasure tall(3);
  const int expectedTall[] = {12 + 3 + 12, 2 * 15 + 12, 14 + 24, 15 + 12, 23 + 12, 3 * 15 + 12};
  // A font whose text is lower than its size: the size wins for one line.
  FixedMeasure low(-4);
  const int expectedLow[] = {12 + 12, 2 * 8 + 12, 14 + 24, 12 + 12, 20 + 12, 3 * 8 + 12};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(AutoRowHeight(doc, i, tall), expectedTall[i]) << i;
    EXPECT_EQ(AutoRowHeight(doc, i, low), expectedLow[i]) << i;
  }
}

TEST(HideRows, ReportsTheHeightsTakenAway) {
  CPlsDoc doc;
  SetHeights(doc, {24, 30, 0, 28, 24});
  const auto changes = HideRows(doc, 3, 1);
  EXPECT_EQ(changes, (std::vector<RowHeightChange>{{1, 30, 0}, {3, 28, 0}}));
  EXPECT_EQ(doc.signals[0].rowHeight, 24);
  EXPECT_EQ(doc.signals[1].rowHeight, 0);
  EXPECT_EQ(doc.signals[3].rowHeight, 0);
  EXPECT_EQ(doc.signals[4].rowHeight, 24);
  EXPECT_TRUE(HideRows(doc, 1, 3).empty());
  EXPECT_EQ(HideRows(doc, 4, 99), (std::vector<RowHeightChange>{{4, 24, 0}}));
}

TEST(ShowRows, AllHiddenRowsGetTheirAutomaticHeight) {
  CPlsDoc doc;
  SetHeights(doc, {24, 0, 40, 0});
  doc.signals.Mutable(3) = TimeScaleRow();
  doc.signals.Mutable(3).rowHeight = 0;
  FixedMeasure measure;
  const auto changes = ShowAllHiddenRows(doc, measure);
  EXPECT_EQ(changes, (std::vector<RowHeightChange>{{1, 0, 27}, {3, 0, 36}}));
  EXPECT_EQ(doc.signals[2].rowHeight, 40);  // shown rows keep their height
}

TEST(ShowRows, AHiddenRowBringsItsHiddenNeighbours) {
  CPlsDoc doc;
  SetHeights(doc, {24, 0, 0, 30, 0, 0, 24});
  FixedMeasure measure;  // "S" gets 27
  EXPECT_EQ(SetAutoRowHeights(doc, 2, 2, measure), (std::vector<RowHeightChange>{{1, 0, 27}, {2, 0, 27}}));
  EXPECT_EQ(doc.signals[3].rowHeight, 30);
  EXPECT_EQ(doc.signals[4].rowHeight, 0);

  // A shown row only takes its own height.
  EXPECT_EQ(SetAutoRowHeights(doc, 3, 3, measure), (std::vector<RowHeightChange>{{3, 30, 27}}));
  EXPECT_EQ(doc.signals[4].rowHeight, 0);

  // A selection running up through hidden rows.
  EXPECT_EQ(SetAutoRowHeights(doc, 6, 5, measure),
            (std::vector<RowHeightChange>{{4, 0, 27}, {5, 0, 27}, {6, 24, 27}}));
}

TEST(AutoColumnWidth, WidestTextOfEachColumnInTheRowsFonts) {
  CPlsDoc doc;
  FixedMeasure measure;  // 6 px per byte at size 12
  EXPECT_EQ(AutoColumnWidths(doc, measure), (std::array<int, kColumnCount>{24, 96, 32, 32}));
  // A blank row gives no text either.
  doc.signals.push_back(BlankRow());
  EXPECT_EQ(AutoColumnWidths(doc, measure), (std::array<int, kColumnCount>{24, 96, 32, 32}));

  CSignal clk = Row(24, "CLK");
  clk.ioLabel = "IN";
  clk.fontWeight = 700;
  CSignal data = Row(24, "DATA\r\nLONGNAME");
  CSignal bus = Row(24, "B", KIND_BUS);
  bus.fontHeight = 24;
  bus.logText = "FF";
  doc.signals.push_back(clk);
  doc.signals.push_back(data);
  doc.signals.push_back(TimeScaleRow());  // a long name that is never shown
  doc.signals.push_back(bus);

  // Rows: blank, CLK, DATA, time scale, B.
  EXPECT_EQ(RowNumber(doc, 0), 0);
  EXPECT_EQ(RowNumber(doc, 1), 1);
  EXPECT_EQ(RowNumber(doc, 3), 0);
  EXPECT_EQ(RowNumber(doc, 4), 3);
  // "3" in the 24-pixel font is the widest number.
  EXPECT_EQ(AutoColumnWidth(doc, COLUMN_NUMBER, measure), 12 + 12);
  EXPECT_EQ(AutoColumnWidth(doc, COLUMN_NAME, measure), 8 * 6 + 12);
  EXPECT_EQ(AutoColumnWidth(doc, COLUMN_IO, measure), 2 * 7 + 12);  // bold
  EXPECT_EQ(AutoColumnWidth(doc, COLUMN_LOG, measure), 2 * 12 + 12);

  EXPECT_EQ(AutoColumnWidths(doc, measure), (std::array<int, kColumnCount>{24, 60, 26, 36}));
  SetAutoColumnWidths(doc, measure);
  EXPECT_EQ(doc.numberColumnWidth, 24);
  EXPECT_EQ(doc.nameColumnWidth, 60);
  EXPECT_EQ(doc.ioColumnWidth, 26);
  EXPECT_EQ(doc.logColumnWidth, 36);
}

TEST(ReadGridStep, KeepsAStepThatItsTextWouldRound) {
  const double third = 1e9 / 3;  // a step no text shows exactly
  const std::string shown = FormatTime(third);
  double parsed = 0;
  ASSERT_TRUE(ParseTime(shown, parsed));
  ASSERT_NE(parsed, third);
  double step = 0;
  ASSERT_TRUE(ReadGridStep(shown, third, step));
  EXPECT_EQ(step, third);
  // Any other text is read, and the current step does not matter then.
  ASSERT_TRUE(ReadGridStep("100MHz", third, step));
  EXPECT_EQ(step, 10 * kNs);
  EXPECT_FALSE(ReadGridStep("0ns", third, step));
  EXPECT_EQ(step, 10 * kNs);

  CPlsDoc doc;
  doc.timeAxis.grids.front().step = third;
  ASSERT_TRUE(SetMainGridWidth(doc, MainGridWidthText(doc)));
  EXPECT_EQ(doc.timeAxis.grids.front().step, third);
}

TEST(ColumnBoundaryAt, NearestBoundaryWithinTwoPixels) {
  CPlsDoc doc;  // boundaries at 24, 120, 152, 184
  const std::pair<int, int> cases[] = {{21, -1}, {22, 0},  {24, 0},  {26, 0},   {27, -1}, {118, 1},
                                       {122, 1}, {150, 2}, {184, 3}, {186, 3},  {187, -1}, {60, -1}};
  for (const auto& [x, column] : cases) EXPECT_EQ(ColumnBoundaryAt(doc, x), column) << x;

  // A column dragged shut: its boundary lies on the one before, and it wins
  // so it can be pulled open again.
  doc.nameColumnWidth = 0;  // boundaries at 24, 24, 56, 88
  EXPECT_EQ(ColumnBoundaryAt(doc, 23), COLUMN_NAME);
  EXPECT_EQ(ColumnBoundaryAt(doc, 24), COLUMN_NAME);
  // Two boundaries three pixels apart: the nearer one.
  doc.nameColumnWidth = 3;  // boundaries at 24, 27
  EXPECT_EQ(ColumnBoundaryAt(doc, 25), COLUMN_NUMBER);
  EXPECT_EQ(ColumnBoundaryAt(doc, 26), COLUMN_NAME);
}

TEST(DragColumnBoundary, TheBoundaryFollowsThePointer) {
  CPlsDoc doc;
  EXPECT_EQ(ColumnLeft(doc, COLUMN_IO), 120);
  EXPECT_EQ(ColumnLeft(doc, kColumnCount), kWaveLeft);
  EXPECT_TRUE(DragColumnBoundary(doc, COLUMN_IO, 200));
  EXPECT_EQ(doc.ioColumnWidth, 80);
  EXPECT_EQ(WaveLeft(doc), kWaveLeft + 48);
  EXPECT_FALSE(DragColumnBoundary(doc, COLUMN_IO, 200));
  // Left of the column's own start: width 0.
  EXPECT_TRUE(DragColumnBoundary(doc, COLUMN_IO, 100));
  EXPECT_EQ(doc.ioColumnWidth, 0);
  EXPECT_FALSE(DragColumnBoundary(doc, 7, 100));
}

TEST(RowBoundaryAt, LowestShownRowWithinTwoPixels) {
  CPlsDoc doc;
  ASSERT_EQ(HeaderHeight(doc), 54);
  SetHeights(doc, {24, 30, 0, 28, 2, 24});  // bottoms 78, 108, (108), 136, 138, 162
  const std::pair<int, int> cases[] = {{75, -1}, {76, 0},  {80, 0},  {81, -1}, {106, 1},
                                       {108, 1}, {110, 1}, {133, -1}, {134, 3}, {135, 3},
                                       {136, 4}, {140, 4}, {141, -1}, {162, 5}, {300, -1}};
  for (const auto& [y, row] : cases) EXPECT_EQ(RowBoundaryAt(doc, y), row) << y;
  // Rows scrolled away have no boundary on screen.
  doc.firstRow = 1;  // bottoms 84, 84, 112, 114, 138
  EXPECT_EQ(RowBoundaryAt(doc, 56), -1);
  EXPECT_EQ(RowBoundaryAt(doc, 84), 1);
  EXPECT_EQ(RowBoundaryAt(doc, 112), 4);
}

TEST(DragRowBoundary, HeightIsTheDistanceFromTheTop) {
  CPlsDoc doc;
  SetHeights(doc, {24, 30, 28});  // row 1 from 78
  EXPECT_EQ(DragRowBoundary(doc, 1, 100), (RowHeightChange{1, 30, 22}));
  EXPECT_EQ(doc.signals[1].rowHeight, 22);
  EXPECT_EQ(DragRowBoundary(doc, 1, 50), (RowHeightChange{1, 22, 0}));
  EXPECT_EQ(doc.signals[1].rowHeight, 0);
  doc.firstRow = 2;
  EXPECT_EQ(DragRowBoundary(doc, 0, 100), (RowHeightChange{0, 0, 0}));
  EXPECT_EQ(doc.signals[0].rowHeight, 24);
}

TEST(MoveAnnotationsWithRows, LaterRowsAndBelowMoveTheChangedRowStays) {
  CPlsDoc doc;
  SetHeights(doc, {24, 30, 28});  // rows from 54, 78, 108; bottom 136
  auto shape = [](int y1, int y2) {
    SComment comment;
    comment.y1 = y1;
    comment.y2 = y2;
    return comment;
  };
  auto cursor = [](int type, int labelY) {
    SCursor c;
    c.type = type;
    c.labelY = labelY;
    return c;
  };
  doc.comments = {shape(60, 80), shape(107, 108), shape(200, 30)};
  doc.cursors = {cursor(0, 120), cursor(1, 78), cursor(2, 120)};

  // Hiding row 1 takes 30 pixels away from everything from row 2 down.
  std::vector<RowHeightChange> changes = HideRows(doc, 1, 1);
  MoveAnnotationsWithRows(doc, changes);
  EXPECT_EQ(doc.comments[0].y1, 60);
  EXPECT_EQ(doc.comments[0].y2, 80);  // inside the hidden row: stays
  EXPECT_EQ(doc.comments[1].y1, 107);
  EXPECT_EQ(doc.comments[1].y2, 78);
  EXPECT_EQ(doc.comments[2].y1, 170);  // below the last row
  EXPECT_EQ(doc.comments[2].y2, 30);
  EXPECT_EQ(doc.cursors[0].labelY, 90);
  EXPECT_EQ(doc.cursors[1].labelY, 78);
  EXPECT_EQ(doc.cursors[2].labelY, 120);  // a turnaround mark has no label line

  // Showing it again puts them back: the row starts at 78 and was empty, so
  // what lies at 78 and below belongs to the rows after it.
  FixedMeasure measure;  // "S" gets 27
  changes = ShowAllHiddenRows(doc, measure);
  ASSERT_EQ(changes, (std::vector<RowHeightChange>{{1, 0, 27}}));
  MoveAnnotationsWithRows(doc, changes);
  EXPECT_EQ(doc.comments[1].y1, 107 + 27);
  EXPECT_EQ(doc.comments[1].y2, 78 + 27);
  EXPECT_EQ(doc.comments[0].y2, 80 + 27);

  // Several rows at once, each change counted from where its row was.
  SetHeights(doc, {24, 30, 28});
  doc.comments = {shape(77, 100), shape(136, 140)};
  doc.signals.Mutable(0).rowHeight = 0;
  doc.signals.Mutable(2).rowHeight = 40;
  MoveAnnotationsWithRows(doc, {{2, 28, 40}, {0, 24, 0}});
  EXPECT_EQ(doc.comments[0].y1, 77);
  EXPECT_EQ(doc.comments[0].y2, 76);
  EXPECT_EQ(doc.comments[1].y1, 136 - 24 + 12);
  EXPECT_EQ(doc.comments[1].y2, 140 - 24 + 12);
}

}  // namespace
}  // namespace pulsor
