// The current style follows the shapes the user selects.

#include <gtest/gtest.h>

#include <vector>

#include "view/edit/shape_selection_style.h"

namespace pulsor {
namespace {

// TakeShapeStyle should copy the shape's colour, line and font fields into the style and leave
// edgeAngle, arrow, fitHeight and smoothSlow exactly as they were.
TEST(ShapeSelectionStyle, AShapeGivesItsColourLineAndFontAndLeavesTheWaveformFields) {
  // The waveform fields get non-default values first, so keeping them can be told apart from
  // resetting them.
  RowStyle style;
  style.edgeAngle = 60;
  style.arrow = 3;
  style.fitHeight = 1;
  style.smoothSlow = 1;
  SComment shape;
  shape.color = 0x0000FF;
  shape.lineWidth = 4;
  shape.lineStyle = 2;
  shape.fontFace = "IPAPGothic";
  shape.fontHeight = 20;
  shape.fontWeight = 700;
  shape.italic = 1;

  TakeShapeStyle(style, shape);
  RowStyle expected;
  expected.color = 0x0000FF;
  expected.lineWidth = 4;
  expected.lineStyle = 2;
  expected.fontFace = "IPAPGothic";
  expected.fontHeight = 20;
  expected.fontWeight = 700;
  expected.italic = 1;
  expected.edgeAngle = 60;
  expected.arrow = 3;
  expected.fitHeight = 1;
  expected.smoothSlow = 1;
  EXPECT_EQ(style, expected);
}

// The chart's shapes become ones carrying the selected flags `flags`.
const CPlsDoc& WithShapes(CPlsDoc& doc, const std::vector<int>& flags) {
  // Clearing first lets one document be reused, with each call replacing the previous shapes
  // instead of appending to them.
  doc.comments.clear();
  for (const int flag : flags) {
    SComment shape;
    shape.selected = flag;
    doc.comments.push_back(shape);
  }
  return doc;
}

TEST(ShapeSelectionStyle, TheWatchTellsAChangedSelectionAndTheShapeThatJoinedIt) {
  struct Case {
    const char* what;
    std::vector<int> before;
    std::vector<int> after;
    bool changed;
    // Going by the cases, the lowest index selected after but not before (a rubber band over 0 and
    // 2 gives 0), or -1 when none joined.
    int joined;
  };
  const Case cases[] = {
      {"nothing happened", {0, 1, 0}, {0, 1, 0}, false, -1},
      {"a click selects a shape", {0, 0, 0}, {0, 1, 0}, true, 1},
      {"a click moves the selection", {1, 0, 0}, {0, 0, 1}, true, 2},
      {"shift adds one", {0, 1, 0}, {0, 1, 1}, true, 2},
      {"a rubber band takes several", {0, 0, 0}, {1, 0, 1}, true, 0},
      {"the selection is dropped", {1, 0, 1}, {0, 0, 0}, true, -1},
      {"one leaves the selection", {1, 0, 1}, {1, 0, 0}, true, -1},
      {"a shape added unselected", {0, 1}, {0, 1, 0}, false, -1},
      {"a new shape drawn selected", {1, 0}, {0, 0, 1}, true, 2},
      {"the selected shapes deleted", {0, 1, 1}, {0}, true, -1},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    ShapeSelectionWatch watch;
    // Reset records the before selection as the baseline that Update compares against.
    watch.Reset(WithShapes(doc, c.before));
    // The -2 start shows that Update writes joined on every call, even when it writes -1.
    int joined = -2;
    EXPECT_EQ(watch.Update(WithShapes(doc, c.after), joined), c.changed) << c.what;
    EXPECT_EQ(joined, c.joined) << c.what;
    // Seen once, the same selection is no change.
    EXPECT_FALSE(watch.Update(WithShapes(doc, c.after), joined)) << c.what;
    // After a repeat Update, joined is -1 again, because the previous Update made the after
    // selection the new baseline.
    EXPECT_EQ(joined, -1) << c.what;
  }
}

}  // namespace
}  // namespace pulsor
