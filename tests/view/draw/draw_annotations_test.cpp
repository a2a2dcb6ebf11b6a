// The drawing of cursors, turnaround marks, shapes, text boxes and marks, read
// back from the recording surface.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "annotation_chart.h"
#include "model/time_value.h"
#include "view/annotations/annotation_places.h"
#include "view/annotations/annotation_tools.h"
#include "view/annotations/cursors.h"
#include "view/draw/draw.h"
#include "view/draw/draw_annotations.h"
#include "view/annotations/marks.h"
#include "view/draw/recording_surface.h"

namespace pulsor {
namespace {

using namespace pulsor::testing;

// Lines() filters strokes by colour, so each annotation under test is given this colour to keep
// its strokes apart from any other drawing the painter records.
constexpr int32_t kInk = 0x0000AA;   // the annotation under test
// Hot spot strokes are picked out by this colour: the tests expect them before the first ink call,
// two pixels wide, and absent when printing.
constexpr int32_t kCyan = 0xFFFF00;  // hot spots

// A recorded line reduced to its end points, so expected strokes compare as whole vectors through
// the defaulted ==; direction counts, so (a)-(b) and (b)-(a) differ.
struct Segment {
  int x1, y1, x2, y2;
  bool operator==(const Segment&) const = default;
};

// Lets gtest print a failing segment as (x1,y1)-(x2,y2), both in EXPECT_EQ output and after the <<
// s messages below.
std::ostream& operator<<(std::ostream& out, const Segment& s) {
  return out << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

// Fixture for the layer tests: each test edits doc (and band for the rubber band), then Paint runs
// one layer painter on a fresh RecordingSurface and hands back the recorded calls in drawing
// order.
class DrawAnnotationsTest : public ::testing::Test {
 protected:
  // frameColor is set apart from kInk and kCyan so selection frames and the rubber band can be
  // filtered out by colour alone.
  void SetUp() override {
    MakeAnnotationChart(doc);
    doc.frameColor = 0x000033;
  }

  // The surface and options are built anew on each call, so a second Paint in one test sees no
  // calls left over from the first; the rubber band reaches the painter only through band, which
  // stays empty unless a test sets it.
  std::vector<DrawCall> Paint(void (*painter)(DrawSurface&, const CPlsDoc&, const DrawOptions&), bool printing = false) {
    RecordingSurface surface;
    DrawOptions options;
    options.printing = printing;
    options.shapeRubberBand = band;
    painter(surface, doc, options);
    return surface.calls();
  }

  // Keeps only Line calls in the given colour, in drawing order; ellipses, fills and text are
  // dropped, so a circle drawn as one ellipse yields no segments here.
  static std::vector<Segment> Lines(const std::vector<DrawCall>& calls, int32_t color = kInk) {
    std::vector<Segment> lines;
    for (const DrawCall& c : calls) {
      if (c.kind == DrawCallKind::Line && c.color == color) lines.push_back({c.x1, c.y1, c.x2, c.y2});
    }
    return lines;
  }
  // Keeps every call of one kind, whatever its colour, in drawing order.
  static std::vector<DrawCall> Of(const std::vector<DrawCall>& calls, DrawCallKind kind) {
    std::vector<DrawCall> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), [&](const DrawCall& c) { return c.kind == kind; });
    return out;
  }
  // Exact match, direction included, so a stroke drawn the other way round is not found.
  static bool Has(const std::vector<Segment>& lines, Segment s) {
    return std::find(lines.begin(), lines.end(), s) != lines.end();
  }

  // Hides testing::Shape inside the fixture and recolours the result to kInk so Lines() finds it.
  static SComment Shape(int type, double t1, int y1, double t2, int y2) {
    SComment c = testing::Shape(type, t1, y1, t2, y2);
    c.color = kInk;
    return c;
  }
  // NewCursor places the first end; the second end, label height and colour are then overwritten,
  // and every other field keeps what NewCursor gave it.
  SCursor Cursor(int type, int row1, double t1, int row2, double t2, int labelY) {
    SCursor c = NewCursor(doc, type, t1, row1);
    c.row2 = row2;
    c.time2 = t2;
    c.labelY = labelY;
    c.color = kInk;
    return c;
  }

  CPlsDoc doc;
  std::optional<Rect> band;
};

// ---- Shapes -------------------------------------------------------------------------------------

TEST_F(DrawAnnotationsTest, AnArrowHasItsHeadAtTheSecondCorner) {
  // Across these tests 10 ns lands at x 284 and 20 ns at 384, ten pixels per ns; the head strokes
  // run 8 back along the shaft and 4 to either side of the second corner.
  doc.comments = {Shape(SHAPE_ARROW, 10 * kNs, 150, 20 * kNs, 150)};
  EXPECT_EQ(Lines(Paint(DrawShapeLayer)),
            (std::vector<Segment>{{284, 150, 384, 150}, {384, 150, 376, 146}, {384, 150, 376, 154}}));
  // Pointing up, the head strokes run 8 down from the tip and 4 to the sides.
  doc.comments = {Shape(SHAPE_ARROW, 20 * kNs, 250, 20 * kNs, 150)};  // pointing up
  EXPECT_EQ(Lines(Paint(DrawShapeLayer)),
            (std::vector<Segment>{{384, 250, 384, 150}, {384, 150, 380, 158}, {384, 150, 388, 158}}));
  // Both corners coincide, so there is no direction for a head and not even the shaft is drawn.
  doc.comments = {Shape(SHAPE_ARROW, 20 * kNs, 150, 20 * kNs, 150)};  // no length: nothing at all
  EXPECT_TRUE(Lines(Paint(DrawShapeLayer)).empty());
}

TEST_F(DrawAnnotationsTest, RectanglesCirclesAndLinesInTheirStyle) {
  // The rectangle's corners come in reverse order (30 ns before 10 ns, y 200 before 150): its
  // outline starts at the first corner (484, 200) and runs round from there, while the circle's
  // ellipse gets the normalised rectangle.
  doc.comments = {Shape(SHAPE_RECTANGLE, 30 * kNs, 200, 10 * kNs, 150), Shape(SHAPE_CIRCLE, 10 * kNs, 150, 30 * kNs, 200),
                  Shape(SHAPE_LINE, 10 * kNs, 300, 30 * kNs, 320)};
  // Only the circle is widened, so only the ellipse call carries width 2.
  doc.comments[1].lineWidth = 2;
  std::vector<DrawCall> calls = Paint(DrawShapeLayer);
  EXPECT_EQ(Lines(calls), (std::vector<Segment>{{484, 200, 284, 200},
                                                 {284, 200, 284, 150},
                                                 {284, 150, 484, 150},
                                                 {484, 150, 484, 200},
                                                 {284, 300, 484, 320}}));
  const std::vector<DrawCall> ellipses = Of(calls, DrawCallKind::Ellipse);
  ASSERT_EQ(ellipses.size(), 1u);
  EXPECT_EQ(ellipses[0].rect, (Rect{284, 150, 484, 200}));
  EXPECT_EQ(ellipses[0].width, 2);

  // A dotted circle, or one cut by the ruler band, is drawn as a polygon.
  for (int case_ = 0; case_ < 2; ++case_) {
    // Case 0 is a solid circle whose top at y 20 reaches into the ruler band, so it must be
    // clipped; case 1 is a dotted circle well inside the chart, drawn as single dots.
    doc.comments = {Shape(SHAPE_CIRCLE, 10 * kNs, case_ ? 150 : 20, 30 * kNs, 200)};
    doc.comments[0].lineStyle = case_ ? LINE_DOTTED : LINE_SOLID;
    calls = Paint(DrawShapeLayer);
    EXPECT_TRUE(Of(calls, DrawCallKind::Ellipse).empty());
    const std::vector<Segment> lines = Lines(calls);
    // More than twenty segments shows the outline is traced as a polygon rather than a few
    // straight strokes.
    EXPECT_GT(lines.size(), 20u);
    for (const Segment& s : lines) {
      // No segment may reach above kHeader, the bottom of the ruler band.
      EXPECT_GE(std::min(s.y1, s.y2), kHeader);
      if (case_) {
        EXPECT_LE(std::hypot(s.x2 - s.x1, s.y2 - s.y1), 1.5) << s;  // dots of a pixel
      }
    }
  }
  doc.comments = {Shape(SHAPE_RECTANGLE, 10 * kNs, 150, 30 * kNs, 200)};
  // With LINE_NONE the shape records nothing at all, not even a fill.
  doc.comments[0].lineStyle = LINE_NONE;
  EXPECT_TRUE(Paint(DrawShapeLayer).empty());
}

TEST_F(DrawAnnotationsTest, ATextBoxIsAsWideAsItsWidestLine) {
  SComment box = Shape(SHAPE_TEXT_BOX, 30 * kNs, 200, 10 * kNs, 150);
  // Two lines of 2 and 4 characters; the widest, at 28 pixels, sets the box width, so the right
  // edge is 284 + 28 = 312 and not the corner at 484.
  box.text = "ab\r\nabcd";  // 28 pixels at the 12-pixel font
  box.opaque = 1;
  doc.comments = {box};
  const std::vector<DrawCall> calls = Paint(DrawShapeLayer);
  ASSERT_GE(calls.size(), 7u);
  EXPECT_EQ(calls[0].kind, DrawCallKind::FillRect);
  // The fill reaches one pixel past the outline on the right and bottom (313 against 312, 201
  // against 200).
  EXPECT_EQ(calls[0].rect, (Rect{284, 150, 313, 201}));
  EXPECT_EQ(calls[0].color, doc.backgroundColor);
  EXPECT_EQ(Lines(calls), (std::vector<Segment>{{284, 150, 312, 150}, {312, 150, 312, 200}, {312, 200, 284, 200},
                                                 {284, 200, 284, 150}}));
  const std::vector<DrawCall> texts = Of(calls, DrawCallKind::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "ab");
  EXPECT_EQ(texts[0].x1, 284);
  EXPECT_EQ(texts[0].y1, 150);
  EXPECT_EQ(texts[1].text, "abcd");
  // The second line sits one 12-pixel line height below the first.
  EXPECT_EQ(texts[1].y1, 162);
  EXPECT_EQ(texts[1].color, kInk);
  // The text itself is transparent, since the box fill has already painted its background.
  EXPECT_FALSE(texts[1].opaque);
  // Without opaque there is no background fill at all.
  doc.comments[0].opaque = 0;
  EXPECT_TRUE(Of(Paint(DrawShapeLayer), DrawCallKind::FillRect).empty());
}

TEST_F(DrawAnnotationsTest, SelectedShapesAndTheRubberBandAreFramedOnScreenOnly) {
  doc.comments = {Shape(SHAPE_LINE, 30 * kNs, 200, 10 * kNs, 150), Shape(SHAPE_LINE, 40 * kNs, 150, 50 * kNs, 160)};
  // Only the first line is selected, so every frame stroke must lie around its box 284..484 by
  // 150..200, widened by two pixels.
  doc.comments[0].selected = 1;
  const std::vector<Segment> frame = Lines(Paint(DrawShapeSelectionFrames), doc.frameColor);
  EXPECT_FALSE(frame.empty());
  for (const Segment& s : frame) {
    EXPECT_TRUE(s.x1 >= 282 && s.x2 <= 486 && s.y1 >= 148 && s.y2 <= 202) << s;
    // Each frame stroke is at most one pixel long, a dotted frame.
    EXPECT_LE(std::abs(s.x2 - s.x1) + std::abs(s.y2 - s.y1), 1) << "dotted";
  }
  // Frames are screen-only: printing records nothing.
  EXPECT_TRUE(Paint(DrawShapeSelectionFrames, true).empty());

  EXPECT_TRUE(Paint(DrawShapeRubberBand).empty());
  band = Rect{300, 100, 340, 130};
  const std::vector<Segment> rubber = Lines(Paint(DrawShapeRubberBand), doc.frameColor);
  // The rubber band is a dotted frame that starts at the band's top-left corner.
  EXPECT_TRUE(Has(rubber, {300, 100, 301, 100}));
  EXPECT_TRUE(Paint(DrawShapeRubberBand, true).empty());
}

// ---- Width cursors ---------------------------------------------------------------------------

TEST_F(DrawAnnotationsTest, AWidthCursorDrawsItsEndsArrowsWidthLineAndWidth) {
  // Rows 0 and 1 put the ends' wave bases at y 74 and 98; each end rises 16 pixels through its
  // wave band and drops to 6 below the label line at 150, and the arrowheads are 8 long and 4
  // wide.
  doc.cursors = {Cursor(CURSOR_WIDTH, 0, 10 * kNs, 1, 30 * kNs, 150)};
  const std::vector<DrawCall> calls = Paint(DrawCursorLayer);
  const std::vector<Segment> lines = Lines(calls);
  EXPECT_EQ(lines, (std::vector<Segment>{
                       {284, 74, 284, 58}, {284, 74, 284, 156},   // the first end: wave band, down to the line
                       {284, 150, 292, 154}, {284, 150, 292, 146},  // its arrowhead pointing left
                       {484, 98, 484, 82}, {484, 98, 484, 156},
                       {484, 150, 476, 146}, {484, 150, 476, 154},
                       {284, 150, 484, 150},  // the width line
                   }));
  const std::vector<DrawCall> texts = Of(calls, DrawCallKind::Text);
  ASSERT_EQ(texts.size(), 1u);
  // The text is the span between the ends, 30 - 10 = 20 ns.
  const std::string width = FormatTime(20 * kNs);
  EXPECT_EQ(texts[0].text, width);
  const int w = RecordingSurface::TextWidth(width, 12);
  // Centred between the ends at 284 and 484.
  EXPECT_EQ(texts[0].x1, (284 + 484 - w) / 2);
  // The text sits on the width line: 14 pixels high (the 12-pixel font plus 2) above y 150.
  EXPECT_EQ(texts[0].y1, 150 - 14);
  EXPECT_TRUE(texts[0].opaque);
  EXPECT_EQ(texts[0].rect, (Rect{texts[0].x1, 136, 800, 150}));
}

TEST_F(DrawAnnotationsTest, ANarrowWidthCursorPointsInwardsFromOutside) {
  // The ends are only 10 pixels apart, too close for arrows between them.
  doc.cursors = {Cursor(CURSOR_WIDTH, 0, 20 * kNs, 0, 21 * kNs, 150)};  // x 384 and 394
  const std::vector<DrawCall> calls = Paint(DrawCursorLayer);
  const std::vector<Segment> lines = Lines(calls);
  // The width line is drawn right to left, from 18 past the second end to 18 before the first, and
  // the heads point inwards from outside.
  EXPECT_TRUE(Has(lines, {412, 150, 366, 150}));  // 18 pixels beyond both ends
  EXPECT_TRUE(Has(lines, {384, 150, 376, 154}));  // the first end's head points right
  EXPECT_TRUE(Has(lines, {384, 150, 376, 146}));
  EXPECT_TRUE(Has(lines, {394, 150, 402, 154}));  // the second's left
  EXPECT_TRUE(Has(lines, {394, 150, 402, 146}));
  // The text does not fit between the ends: it goes right of them, or left
  // with textOutLeft.
  const std::string width = FormatTime(1 * kNs);
  // With no room inside, the text starts at the second end; textOutLeft instead makes it end at
  // the first.
  EXPECT_EQ(Of(calls, DrawCallKind::Text)[0].x1, 394);
  doc.cursors[0].textOutLeft = 1;
  EXPECT_EQ(Of(Paint(DrawCursorLayer), DrawCallKind::Text)[0].x1, 384 - RecordingSurface::TextWidth(width, 12));
}

TEST_F(DrawAnnotationsTest, HiddenEndsAndHiddenCursors) {
  // The hidden range covers the second end at 30 ns but not the first at 10 ns.
  doc.timeAxis.hiddenRanges = {{25 * kNs, 35 * kNs}};
  doc.cursors = {Cursor(CURSOR_WIDTH, 0, 10 * kNs, 1, 30 * kNs, 150)};
  const std::vector<Segment> lines = Lines(Paint(DrawCursorLayer));
  const int x2 = AnnotationX(doc, 30 * kNs);
  // The hidden end loses its vertical stroke, yet the width line still reaches the x that
  // AnnotationX gives for it.
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [&](const Segment& s) { return s.x1 == x2 && s.x2 == x2; }));
  EXPECT_TRUE(Has(lines, {284, 150, x2, 150}));
  // With both ends in one hidden range the cursor records nothing.
  doc.cursors[0].time1 = 26 * kNs;  // both ends inside one hidden range: not drawn
  EXPECT_TRUE(Paint(DrawCursorLayer).empty());
}

TEST_F(DrawAnnotationsTest, TwoUnderscoresSwitchToTheSubscriptFont) {
  doc.cursors = {Cursor(CURSOR_WIDTH, 0, 10 * kNs, 1, 30 * kNs, 150)};
  // A pair of underscores toggles the subscript font, so "t__pd__" splits into "t" in the 12-pixel
  // font and "pd" in the 10-pixel one.
  doc.cursors[0].label = "t__pd__";
  doc.cursors[0].textMode = kCursorTextLabel;
  std::vector<DrawCall> texts = Of(Paint(DrawCursorLayer), DrawCallKind::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "t");
  EXPECT_EQ(texts[0].font.height, 12);
  EXPECT_EQ(texts[1].text, "pd");
  EXPECT_EQ(texts[1].font.height, 10);
  // The subscript starts after the 7-pixel "t" and sits 2 pixels lower.
  EXPECT_EQ(texts[1].x1, texts[0].x1 + 7);
  EXPECT_EQ(texts[1].y1, texts[0].y1 + 2);
  // With the width after the label, the last piece stays in the normal font.
  doc.cursors[0].label = "t__pd";
  // kCursorTextBoth appends the width after a space to the last piece.
  doc.cursors[0].textMode = kCursorTextBoth;
  texts = Of(Paint(DrawCursorLayer), DrawCallKind::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].text, "pd " + FormatTime(20 * kNs));
  EXPECT_EQ(texts[1].font.height, 12);
  // Two toggles give three pieces, with the middle one in subscript.
  EXPECT_EQ(SplitSubscripts("a__b__c").size(), 3u);
  EXPECT_TRUE(SplitSubscripts("a__b__c")[1].subscript);
}

TEST_F(DrawAnnotationsTest, ThresholdsMarkTheWaveAtTheEnds) {
  doc.cursors = {Cursor(CURSOR_WIDTH, 0, 20 * kNs, 1, 25 * kNs, 150)};
  SCursor& c = doc.cursors[0];
  // The left threshold is shown; the right one, on row B at 25 ns, is expected to produce no text.
  c.showThreshold = 1;
  c.leftThreshold = "VIL";
  c.rightThreshold = "never";
  c.textMode = kCursorTextNone;
  const std::vector<DrawCall> calls = Paint(DrawCursorLayer);
  // Row A at 20 ns: half-way (8 pixels up), the text left of the end.
  EXPECT_TRUE(Has(Lines(calls), {381, 66, 387, 66}));
  const std::vector<DrawCall> texts = Of(calls, DrawCallKind::Text);
  ASSERT_EQ(texts.size(), 1u);  // row B has no threshold inside a level
  EXPECT_EQ(texts[0].text, "VIL");
  EXPECT_EQ(texts[0].font.height, 10);
  // The label ends 2 pixels left of the end, in the 10-pixel font.
  EXPECT_EQ(texts[0].x1, 384 - 2 - RecordingSurface::TextWidth("VIL", 10));
  // Centred on the tick: half the 10-pixel font, 5 pixels, above it.
  EXPECT_EQ(texts[0].y1, 74 - 8 - 5);
  EXPECT_TRUE(texts[0].opaque);
}

// ---- Trigger cursors and turnaround marks ------------------------------------------------------

TEST_F(DrawAnnotationsTest, ATriggerCursorOnOneTimeDrawsTwoArcs) {
  // Both ends at 20 ns, so no horizontal run: one arc from the top end (58) down to the label line
  // (100) and one from there to the bottom end (122).
  doc.cursors = {Cursor(CURSOR_TRIGGER, 0, 20 * kNs, 2, 20 * kNs, 100)};
  doc.cursors[0].leftEndHeight = kEndHeightTop;     // y 74 - 16 = 58
  doc.cursors[0].rightEndHeight = kEndHeightBottom;  // y 122
  doc.cursors[0].leftEndShape = kEndNone;
  doc.cursors[0].rightEndShape = kEndNone;
  doc.cursors[0].textMode = kCursorTextNone;
  const std::vector<Segment> lines = Lines(Paint(DrawCursorLayer));
  // Eighteen chords per arc, thirty-six in all.
  ASSERT_EQ(lines.size(), 36u);
  // The first chord ends on an arc of radius 0.5·√2 times the 42-pixel height, taken at -40
  // degrees, truncated to whole pixels.
  EXPECT_EQ(lines.front(), (Segment{384, 58, 384 + static_cast<int>(std::trunc(
                                                      (0.5 * std::sqrt(2.0) * std::cos(-40 * 3.14159265358979 / 180) - 0.5) * 42)),
                                    58 + static_cast<int>(std::trunc(
                                             (0.5 * std::sqrt(2.0) * std::sin(-40 * 3.14159265358979 / 180) + 0.5) * 42))}));
  int right = 384, left = 384;
  // The first 18 chords give the rightmost x of the upper arc, the last 18 the leftmost x of the
  // lower arc.
  for (size_t i = 0; i < lines.size(); ++i) {
    (i < 18 ? right : left) = i < 18 ? std::max({right, lines[i].x1, lines[i].x2}) : std::min({left, lines[i].x1, lines[i].x2});
  }
  // The bulge is (0.5·√2 - 0.5)·height: 0.2071·42 = 8.7 truncates to 8, so x 392; for the lower
  // arc 0.2071·22 = 4.6 gives 4, so x 380.
  EXPECT_EQ(right, 384 + static_cast<int>(std::trunc((0.5 * std::sqrt(2.0) - 0.5) * 42)));  // bulging right above
  EXPECT_EQ(left, 384 - static_cast<int>(std::trunc((0.5 * std::sqrt(2.0) - 0.5) * 22)));   // and left below
  // The upper arc ends on the label line at the end's x; the lower one ends at the bottom end.
  EXPECT_EQ(lines[17].x2, 384);
  EXPECT_EQ(lines[17].y2, 100);
  EXPECT_EQ(lines[35].y2, 122);
}

TEST_F(DrawAnnotationsTest, ATriggerCursorJoinsItsEndsToTheLabelLineWithQuarterEllipses) {
  // Ends at x 284 and 384 on rows 0 and 1, label line at 140, midpoint x 334.
  doc.cursors = {Cursor(CURSOR_TRIGGER, 0, 10 * kNs, 1, 20 * kNs, 140)};  // x 284 and 384, m 334
  doc.cursors[0].leftEndShape = kEndNone;
  doc.cursors[0].rightEndShape = kEndNone;
  const std::vector<DrawCall> calls = Paint(DrawCursorLayer);
  const std::vector<Segment> lines = Lines(calls);
  // Two quarter ellipses of nine chords each, one from each end to the midpoint of the label line.
  ASSERT_EQ(lines.size(), 18u);
  // The ends sit on their waves: both on a change between L and H, half-way
  // up the 16-pixel wave.
  const int y1 = 74 - 8;
  EXPECT_EQ(lines[0].x1, 284);
  EXPECT_EQ(lines[0].y1, y1);
  // Leaving vertically: the first chord is steeper than it is wide.
  EXPECT_GT(std::abs(lines[0].y2 - lines[0].y1), std::abs(lines[0].x2 - lines[0].x1));
  // The ninth chord, the last of the first quarter, lands at the midpoint on the label line, give
  // or take a pixel.
  EXPECT_EQ(lines[8].x2, 334);
  EXPECT_NEAR(lines[8].y2, 140, 1);
  // The text starts at the middle. The end on its side (the right one, at
  // y 90) lies above the label line, so the text hangs below the line: its
  // bottom at 140 + 12 + 2, its top 14 above that.
  const std::vector<DrawCall> texts = Of(calls, DrawCallKind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].x1, 334);
  EXPECT_EQ(texts[0].y1, 140);
  // With the line above both ends the text sits on it, 14 pixels above.
  doc.cursors[0].labelY = 60;  // above both ends: the text sits on the line
  EXPECT_EQ(Of(Paint(DrawCursorLayer), DrawCallKind::Text)[0].y1, 60 - 14);
}

TEST_F(DrawAnnotationsTest, ATurnaroundMarkIsACircleWithTwoArrowheads) {
  // A single time on row 1 gives the mark's centre (334, 82).
  doc.cursors = {Cursor(CURSOR_TURNAROUND, 1, 15 * kNs, 1, 15 * kNs, 0)};  // centre (334, 82)
  std::vector<DrawCall> calls = Paint(DrawCursorLayer);
  const std::vector<DrawCall> ellipses = Of(calls, DrawCallKind::Ellipse);
  ASSERT_EQ(ellipses.size(), 1u);
  // Radius max(4, 12 * 3 / 5) = 7, so the circle spans 334 ± 7 by 82 ± 7.
  EXPECT_EQ(ellipses[0].rect, (Rect{327, 75, 341, 89}));  // radius max(4, 12 * 3 / 5)
  // Two heads of two 3-pixel strokes each, one at the top of the circle and one at the bottom.
  EXPECT_EQ(Lines(calls), (std::vector<Segment>{{335, 75, 332, 72}, {335, 75, 332, 78}, {333, 88, 336, 85},
                                                 {333, 88, 336, 91}}));
  // Cut by the ruler band, the circle is drawn as a clipped polygon.
  doc.cursors[0].row1 = doc.cursors[0].row2 = 0;
  calls = Paint(DrawCursorLayer);
  EXPECT_TRUE(Of(calls, DrawCallKind::Ellipse).empty());
  for (const Segment& s : Lines(calls)) EXPECT_GE(std::min(s.y1, s.y2), kHeader) << s;
}

TEST_F(DrawAnnotationsTest, HotSpotsComeFirstAndOnlyOnScreen) {
  doc.markHotSpots = 1;
  // One width cursor and one turnaround mark, so hot spots of both kinds are recorded.
  doc.cursors = {Cursor(CURSOR_WIDTH, 0, 10 * kNs, 1, 30 * kNs, 150), Cursor(CURSOR_TURNAROUND, 0, 15 * kNs, 0, 15 * kNs, 0)};
  const std::vector<DrawCall> calls = Paint(DrawCursorLayer);
  const std::vector<Segment> spots = Lines(calls, kCyan);
  // Round the label line: 3 pixels past each end and 2 above it.
  EXPECT_TRUE(Has(spots, {281, 148, 487, 148}));  // round the label line
  EXPECT_TRUE(Has(spots, {281, 74, 287, 74}));    // at the first end, a font high above its base line
  EXPECT_TRUE(Has(spots, {287, 62, 281, 62}));
  EXPECT_TRUE(Has(spots, {331, 55, 337, 55}));    // round the turnaround mark
  const auto firstInk = std::find_if(calls.begin(), calls.end(), [](const DrawCall& c) { return c.color == kInk; });
  const auto lastCyan = std::find_if(calls.rbegin(), calls.rend(), [](const DrawCall& c) { return c.color == kCyan; });
  // lastCyan.base() is one past the last cyan call, so the check holds only if every cyan call
  // comes before the first ink call.
  EXPECT_LT(lastCyan.base() - calls.begin(), firstInk - calls.begin() + 1);
  for (const DrawCall& c : calls) {
    if (c.color == kCyan) {
      EXPECT_EQ(c.width, 2);
    }
  }
  // Printing records no hot spots.
  EXPECT_TRUE(Lines(Paint(DrawCursorLayer, true), kCyan).empty());
}

// ---- Marks ----------------------------------------------------------------------------------------

TEST_F(DrawAnnotationsTest, AMarkDrawsItsLineLabelAndFrame) {
  SMark mark;
  // The label is padded with a space on each side.
  mark.label = "M";  // " M " is 21 pixels wide
  mark.time = 10 * kNs;
  mark.color = kInk;
  doc.marks = {mark};
  std::vector<DrawCall> calls = Paint(DrawMarkLayer);
  // The mark line runs from the frame bottom (54) down to 399; the frame is 20 pixels wide,
  // centred on the mark's x 284.
  EXPECT_EQ(Lines(calls), (std::vector<Segment>{{284, 54, 284, 399}, {274, 41, 294, 41}, {294, 41, 294, 54},
                                                 {294, 54, 274, 54}, {274, 54, 274, 41}}));
  std::vector<DrawCall> texts = Of(calls, DrawCallKind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, " M ");
  EXPECT_EQ(texts[0].x1, 274);
  EXPECT_EQ(texts[0].y1, 42);
  EXPECT_TRUE(texts[0].opaque);
  EXPECT_EQ(texts[0].font.face, doc.chartFont.face);

  // A frame without its label is filled first; the label offset moves both down.
  doc.marks[0].flags = kMarkLabelFrame;
  doc.marks[0].labelOffset = 30;
  calls = Paint(DrawMarkLayer);
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].kind, DrawCallKind::FillRect);
  EXPECT_EQ(calls[0].rect, (Rect{274, 71, 295, 85}));
  EXPECT_TRUE(Of(calls, DrawCallKind::Text).empty());

  // A hidden range covering the mark's time hides the whole mark.
  doc.timeAxis.hiddenRanges = {{5 * kNs, 15 * kNs}};
  EXPECT_TRUE(Paint(DrawMarkLayer).empty());
  doc.timeAxis.hiddenRanges.clear();
  // With the view starting at 20 ns, the mark at 10 ns falls outside the waveform area and records
  // nothing.
  doc.timeAxis.leftTime = 20 * kNs;  // left of the waveform area
  EXPECT_TRUE(Paint(DrawMarkLayer).empty());
}

// ---- The whole chart -----------------------------------------------------------------------------

TEST_F(DrawAnnotationsTest, DrawShowsTheAnnotationsOnScreenAndInPrint) {
  // Each annotation kind gets its own colour, so the full Draw can be checked for each layer both
  // on screen and in print.
  doc.comments = {Shape(SHAPE_LINE, 10 * kNs, 150, 30 * kNs, 200)};
  doc.comments[0].selected = 1;
  doc.cursors = {Cursor(CURSOR_WIDTH, 0, 10 * kNs, 1, 30 * kNs, 150)};
  doc.cursors[0].color = 0x0000BB;
  SMark mark;
  mark.time = 40 * kNs;
  mark.color = 0x0000CC;
  doc.marks = {mark};
  doc.markHotSpots = 1;
  for (bool printing : {false, true}) {
    RecordingSurface surface;
    DrawOptions options;
    options.printing = printing;
    Draw(surface, doc, options);
    const std::vector<DrawCall>& calls = surface.calls();
    EXPECT_FALSE(Lines(calls, kInk).empty()) << printing;
    EXPECT_FALSE(Lines(calls, 0x0000BB).empty()) << printing;
    EXPECT_FALSE(Lines(calls, 0x0000CC).empty()) << printing;
    // Hot spots appear exactly when not printing.
    EXPECT_EQ(Lines(calls, kCyan).empty(), printing);
    const std::vector<Segment> frames = Lines(calls, doc.frameColor);
    // The dotted frame of the selected line starts two pixels outside its corner (284, 150), only
    // on screen.
    EXPECT_EQ(Has(frames, {282, 148, 283, 148}), !printing);
  }
}

TEST_F(DrawAnnotationsTest, DamagedAnnotationsAreDrawnAndFoundWithoutHarm) {
  const double far = 1e300;
  const double nan = std::nan("");
  // Rows 99 and -3 are outside the chart's rows.
  SCursor lost = Cursor(CURSOR_WIDTH, 99, 10 * kNs, -3, 20 * kNs, 150);  // rows that are not there
  SCursor huge = Cursor(CURSOR_TRIGGER, 0, -far, 1, far, 2147483647);
  huge.fontHeight = 2147483647;
  // Two hundred underscores give a hundred toggles of the subscript font.
  huge.label = std::string(200, '_');
  SCursor odd = Cursor(CURSOR_TURNAROUND, 2, nan, 2, nan, -2147483647);
  // The huge font height is given to row 2, the row the turnaround mark sits on.
  doc.signals.Mutable(2).fontHeight = 2147483647;
  doc.cursors = {lost, huge, odd, Cursor(CURSOR_WIDTH, 0, nan, 1, far, -2147483647)};
  doc.cursors.back().showThreshold = 1;
  doc.cursors.back().leftThreshold = "x";
  SComment box = Shape(SHAPE_TEXT_BOX, -far, 2147483647, far, -2147483647);
  box.text = std::string(5000, 'x');
  box.opaque = 1;
  doc.comments = {box, Shape(SHAPE_ARROW, nan, 0, far, 2147483647), Shape(SHAPE_CIRCLE, -far, 100, far, 200),
                  Shape(SHAPE_CIRCLE, -far, -2147483647, far, 2147483647)};
  doc.comments.back().lineStyle = LINE_DOTTED;  // a dotted outline far larger than the window
  SMark mark;
  mark.time = 10 * kNs;
  mark.labelOffset = 2147483647;
  doc.marks = {mark};
  doc.markHotSpots = 1;
  RecordingSurface surface;
  Draw(surface, doc, DrawOptions{});
  // The test passes if drawing returns with a bounded number of calls despite infinite, NaN and
  // extreme coordinates.
  EXPECT_LT(surface.calls().size(), 100000u);
  RecordingMeasure measure;
  // Each hit test is probed at the top, middle and bottom of the chart; the results are not
  // checked, only that the calls return.
  for (int y : {0, 100, 399}) {
    CursorLabelAt(doc, measure, 300, y);
    CursorEndAt(doc, measure, 300, y, 1);
    TurnaroundAt(doc, measure, 300, y);
    MarkAt(doc, measure, 284, y);
  }
}

}  // namespace
}  // namespace pulsor
