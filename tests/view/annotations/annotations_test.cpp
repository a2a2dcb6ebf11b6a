// Shapes and text boxes, the annotation tools, marks and time-scale rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "annotation_chart.h"
#include "document/chart_ops.h"
#include "model/messages.h"
#include "model/time_value.h"
#include "view/annotations/annotation_messages.h"
#include "view/annotations/annotation_moves.h"
#include "view/annotations/annotation_places.h"
#include "view/annotations/annotation_tools.h"
#include "view/annotations/cursors.h"
#include "view/annotations/marks.h"
#include "view/annotations/shapes.h"
#include "view/annotations/time_scale_rows.h"

namespace pulsor {
namespace {

using namespace pulsor::testing;

// Fixture for the shape and tool tests. In the chart that MakeAnnotationChart builds, the cases
// below put 10 ns at x 284 and make a pixel a tenth of kNs, so XAt(n) lies at 184 + 10n.
class ShapesTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeAnnotationChart(doc); }
  const SComment& Comment(int i) const { return doc.comments[static_cast<size_t>(i)]; }

  CPlsDoc doc;
  // Passed to ShapeAt and MarkAt, which need it for text that reaches past a shape's corners or
  // forms a mark's label.
  RecordingMeasure measure;
};

// ---- Drawing new shapes --------------------------------------------------------------------

TEST_F(ShapesTest, AClickWithTheTextToolMakesABoxOfTheMinimumSize) {
  struct Case {
    int fontHeight, width, height;
  };
  // A 12-pixel font gives a minimum box of 92 by 48, and a 30-pixel font one of 120 by 120; a
  // pixel is 100 time units here, so 92 pixels show as 9200 between time1 and time2.
  for (const Case& c : {Case{12, 92, 48}, Case{30, 120, 120}}) {
    doc.comments.clear();
    doc.currentStyle.fontHeight = c.fontHeight;
    const int index = BeginShape(doc, SHAPE_TEXT_BOX, XAt(20), 150, false);
    EXPECT_EQ(FinishNewShape(doc, index), NewShapeEnd::TextBox);
    const SComment& box = Comment(index);
    // Both corners started at the press; the first one took the size.
    EXPECT_DOUBLE_EQ(box.time2, 20 * kNs);
    EXPECT_DOUBLE_EQ(box.time1 - box.time2, c.width * 100.0) << c.fontHeight;
    EXPECT_EQ(box.y2, 150);
    EXPECT_EQ(box.y1 - box.y2, c.height) << c.fontHeight;
  }
}

TEST_F(ShapesTest, ATextBoxDrawnLargeEnoughKeepsItsSize) {
  const int index = BeginShape(doc, SHAPE_TEXT_BOX, XAt(20), 150, false);
  // Dragging the second corner 20 ns right and 100 pixels down goes past the minimum both ways, so
  // the drag point stands.
  ResizeShape(doc, ShapeGrip{index, 2, 2}, XAt(40), 250, false, false);
  FinishNewShape(doc, index);
  EXPECT_DOUBLE_EQ(Comment(index).time2, 40 * kNs);
  EXPECT_EQ(Comment(index).y2, 250);
  // Dragged up and left only a little: the later and the lower corner grow.
  const int second = BeginShape(doc, SHAPE_TEXT_BOX, XAt(50), 300, false);
  // The second corner moved 1 ns left and 10 pixels up; from there the first corner is pushed 92
  // pixels later (9200) and 48 lower, the same minimum a 12-pixel font gives.
  ResizeShape(doc, ShapeGrip{second, 2, 2}, XAt(49), 290, false, false);
  FinishNewShape(doc, second);
  EXPECT_DOUBLE_EQ(Comment(second).time1, 49 * kNs + 9200);
  EXPECT_EQ(Comment(second).y1, 290 + 48);
}

TEST_F(ShapesTest, AClickWithAShapeToolMakesNothingAndTwoPixelsMakeAShape) {
  for (int type : {SHAPE_RECTANGLE, SHAPE_CIRCLE, SHAPE_LINE, SHAPE_ARROW}) {
    doc.comments.clear();
    int index = BeginShape(doc, type, XAt(20), 150, false);
    // One pixel right and one down still counts as a click, so the shape is dropped; on the second
    // try, two pixels down alone is enough to keep it.
    ResizeShape(doc, ShapeGrip{index, 2, 2}, XAt(20) + 1, 151, false, false);
    EXPECT_EQ(FinishNewShape(doc, index), NewShapeEnd::Discarded) << type;
    EXPECT_TRUE(doc.comments.empty());
    index = BeginShape(doc, type, XAt(20), 150, false);
    ResizeShape(doc, ShapeGrip{index, 2, 2}, XAt(20), 152, false, false);
    EXPECT_EQ(FinishNewShape(doc, index), NewShapeEnd::Kept) << type;
  }
}

TEST_F(ShapesTest, ANewShapeTakesTheCurrentStyleAndIsTheOnlySelectedOne) {
  doc.comments = {Shape(SHAPE_LINE, 0, 0, kNs, 10)};
  doc.comments[0].selected = 1;
  doc.currentStyle.color = 0x123456;
  doc.currentStyle.lineWidth = 4;
  doc.currentStyle.lineStyle = 2;
  doc.currentStyle.fontFace = "IPAGothic";
  doc.currentStyle.fontWeight = 700;
  const int index = BeginShape(doc, SHAPE_ARROW, XAt(20) + 4, 150, false);
  const SComment& c = Comment(index);
  EXPECT_EQ(c.type, SHAPE_ARROW);
  EXPECT_EQ(c.color, 0x123456);
  EXPECT_EQ(c.lineWidth, 4);
  EXPECT_EQ(c.lineStyle, 2);
  EXPECT_EQ(c.fontFace, "IPAGothic");
  EXPECT_EQ(c.fontWeight, 700);
  EXPECT_DOUBLE_EQ(c.time1, 20.4 * kNs);  // the pointer's own time
  EXPECT_EQ(c.selected, 1);
  EXPECT_EQ(Comment(0).selected, 0);
}

TEST_F(ShapesTest, ShiftSnapsTheTimeAndTakesTheBottomOfTheRow) {
  // With Shift, XAt(20) plus 4 pixels snaps back to 20 ns, and a press 5 pixels into row 1 takes
  // that row's last pixel, one above row 2's top.
  const int index = BeginShape(doc, SHAPE_RECTANGLE, XAt(20) + 4, RowTopY(1) + 5, true);
  EXPECT_DOUBLE_EQ(Comment(index).time1, 20 * kNs);
  EXPECT_EQ(Comment(index).y1, RowTopY(2) - 1);
  // XAt(31) plus 3 pixels snaps to 31 ns in the same way.
  ResizeShape(doc, ShapeGrip{index, 2, 2}, XAt(31) + 3, 390, true, false);
  EXPECT_DOUBLE_EQ(Comment(index).time2, 31 * kNs);
  EXPECT_EQ(Comment(index).y2, 390);  // no row there: the pointer's own y
}

TEST_F(ShapesTest, CtrlStraightensALineAlongItsLongerExtent) {
  doc.comments = {Shape(SHAPE_LINE, 10 * kNs, 150, 30 * kNs, 160)};
  // The end dragged to 40 ns, 170 is 300 pixels across but only 20 down from the fixed end at 10
  // ns, 150, so y2 is held at 150.
  ResizeShape(doc, ShapeGrip{0, 2, 2}, XAt(40), 170, false, true);
  EXPECT_DOUBLE_EQ(Comment(0).time2, 40 * kNs);
  EXPECT_EQ(Comment(0).y2, 150);  // wider than high: horizontal
  // Now the first end goes to 38 ns, 300 against the fixed end at 40 ns, 150: 20 pixels across but
  // 150 down, so time1 is pulled to 40 ns.
  ResizeShape(doc, ShapeGrip{0, 1, 1}, XAt(38), 300, false, true);
  EXPECT_DOUBLE_EQ(Comment(0).time1, 40 * kNs);  // higher than wide: vertical
  EXPECT_EQ(Comment(0).y1, 300);
  // Ctrl leaves a rectangle alone.
  doc.comments = {Shape(SHAPE_RECTANGLE, 10 * kNs, 150, 30 * kNs, 160)};
  ResizeShape(doc, ShapeGrip{0, 2, 2}, XAt(40), 170, false, true);
  EXPECT_EQ(Comment(0).y2, 170);
}

// ---- Hit tests ------------------------------------------------------------------------------

TEST_F(ShapesTest, SidesAndCornersAreGrabbedWithinThreePixels) {
  // A rectangle from (284, 150) to (484, 200), and a line.
  doc.comments = {Shape(SHAPE_RECTANGLE, 10 * kNs, 150, 30 * kNs, 200),
                  Shape(SHAPE_LINE, 40 * kNs, 150, 60 * kNs, 250)};
  struct Case {
    int x, y;
    int index, xSide, ySide, shape, pointerX, pointerY;
  };
  // Columns: pointer x and y, expected shape index or -1 for no hit, the grip's x and y side, the
  // pointer shape code, and where the pointer is put. Two pixels off a side grabs that side and
  // puts the pointer on it; three pixels off misses. At y 147, three above the top, the left side
  // still answers while the top does not.
  const Case cases[] = {
      {286, 170, 0, 1, 0, 130, 284, 170},   // the left side
      {482, 170, 0, 2, 0, 130, 484, 170},   // the right side
      {380, 148, 0, 0, 1, 131, 380, 150},   // the top
      {380, 202, 0, 0, 2, 131, 380, 200},   // the bottom
      {483, 199, 0, 2, 2, 136, 484, 200},   // a corner
      {286, 148, 0, 1, 1, 136, 284, 150},   // the top left corner
      {286, 147, 0, 1, 0, 130, 284, 147},   // three pixels above the top: the left side only
      {281, 170, -1, 0, 0, 0, 0, 0},        // three pixels off
      {286, 204, -1, 0, 0, 0, 0, 0},        // beyond the bottom's reach
      {380, 170, -1, 0, 0, 0, 0, 0},        // inside
  };
  for (const Case& c : cases) {
    const auto hit = ShapeSideAt(doc, c.x, c.y);
    if (c.index < 0) {
      EXPECT_FALSE(hit) << c.x << "," << c.y;
      continue;
    }
    ASSERT_TRUE(hit) << c.x << "," << c.y;
    EXPECT_EQ(hit->grip, (ShapeGrip{c.index, c.xSide, c.ySide})) << c.x << "," << c.y;
    EXPECT_EQ(hit->pointerShape, c.shape);
    EXPECT_EQ(hit->pointerX, c.pointerX);
    EXPECT_EQ(hit->pointerY, c.pointerY);
  }
  // A line counts only at its end points, each in both directions.
  EXPECT_FALSE(ShapeSideAt(doc, 584, 200));
  EXPECT_FALSE(ShapeSideAt(doc, 585, 170));  // on its x but not at an end
  // Two pixels left of and one above the far end grabs that end, with both sides 2.
  const auto end = ShapeSideAt(doc, 782, 249);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->grip, (ShapeGrip{1, 2, 2}));
  EXPECT_EQ(end->pointerShape, 136);
}

TEST_F(ShapesTest, APressOnAShapeFindsTheOneDrawnLast) {
  SComment box = Shape(SHAPE_TEXT_BOX, 10 * kNs, 150, 12 * kNs, 170);
  box.text = "a long line of text";  // drawn wider than its corners
  doc.comments = {Shape(SHAPE_RECTANGLE, 10 * kNs, 150, 30 * kNs, 200), Shape(SHAPE_LINE, 0, 300, 40 * kNs, 340),
                  box};
  // The text box is last in the list, so it wins wherever it overlaps the rectangle.
  EXPECT_EQ(ShapeAt(doc, measure, XAt(11), 160), 2);
  EXPECT_EQ(ShapeAt(doc, measure, XAt(20), 160), 2);  // on the text beyond the corners
  EXPECT_EQ(ShapeAt(doc, measure, XAt(28), 190), 0);
  // The line from (0, 300) to (40 ns, 340) passes y 320 at 20 ns, so 321 is on it and 330 is too
  // far.
  EXPECT_EQ(ShapeAt(doc, measure, XAt(20), 321), 1);
  EXPECT_EQ(ShapeAt(doc, measure, XAt(20), 330), -1);  // far from the line
  // The last argument limits the search to text boxes, so the rectangle, the only shape under this
  // point, is not found.
  EXPECT_EQ(ShapeAt(doc, measure, XAt(28), 190, SHAPE_TEXT_BOX), -1);
}

// ---- Selection and moving ---------------------------------------------------------------

TEST_F(ShapesTest, TheRubberBandSelectsTheShapesInsideItAndKeepsOthersWithShift) {
  doc.comments = {Shape(SHAPE_RECTANGLE, 10 * kNs, 150, 20 * kNs, 170), Shape(SHAPE_CIRCLE, 30 * kNs, 150, 40 * kNs, 170),
                  Shape(SHAPE_LINE, 50 * kNs, 150, 70 * kNs, 170)};
  doc.comments[2].selected = 1;
  // Starting a band without Shift clears the existing selection.
  ShapeRubberBand band = StartRubberBand(doc, XAt(5), 140, false);
  EXPECT_EQ(doc.comments[2].selected, 0);
  // The band covers 5 to 45 ns and y 140 to 180, which encloses the rectangle and the circle but
  // not the line, which reaches 70 ns.
  EXPECT_TRUE(StretchRubberBand(doc, band, XAt(45), 180));
  EXPECT_EQ(RubberBandRect(band), (Rect{XAt(5), 140, XAt(45), 180}));
  EXPECT_EQ(Comment(0).selected + Comment(1).selected + Comment(2).selected, 2);
  // Back over the circle: it drops out again while the band is dragged.
  StretchRubberBand(doc, band, XAt(25), 180);
  EXPECT_EQ(Comment(1).selected, 0);

  // With Shift the earlier selection stays; this band from 75 back to 45 ns adds the line, and the
  // circle, outside both bands, stays unselected.
  ShapeRubberBand kept = StartRubberBand(doc, XAt(75), 180, true);
  StretchRubberBand(doc, kept, XAt(45), 140);
  EXPECT_EQ(Comment(0).selected, 1);
  EXPECT_EQ(Comment(1).selected, 0);
  EXPECT_EQ(Comment(2).selected, 1);
}

TEST_F(ShapesTest, MovingAShapeMovesEverySelectedShapeAlong) {
  doc.comments = {Shape(SHAPE_RECTANGLE, 10 * kNs, 150, 20 * kNs, 170), Shape(SHAPE_LINE, 50 * kNs, 150, 70 * kNs, 170),
                  Shape(SHAPE_CIRCLE, 80 * kNs, 200, 90 * kNs, 220)};
  doc.comments[1].selected = 1;
  // Shift adds the pressed shape to the selection.
  const ShapeMoveGrip grip = GrabShape(doc, 0, XAt(15), 160, true);
  EXPECT_EQ(Comment(1).selected, 1);
  // The pointer moves 5 ns right and 20 pixels down, and both selected shapes move by the same
  // amount.
  EXPECT_TRUE(MoveGrabbedShape(doc, grip, XAt(20), 180));
  EXPECT_DOUBLE_EQ(Comment(0).time1, 15 * kNs);
  EXPECT_DOUBLE_EQ(Comment(0).time2, 25 * kNs);
  EXPECT_EQ(Comment(0).y1, 170);
  EXPECT_DOUBLE_EQ(Comment(1).time1, 55 * kNs);
  EXPECT_EQ(Comment(1).y2, 190);
  EXPECT_DOUBLE_EQ(Comment(2).time1, 80 * kNs);  // not selected

  // Held at the waveform area's left edge and the ruler band's bottom.
  MoveGrabbedShape(doc, grip, XAt(0), 0);
  EXPECT_DOUBLE_EQ(Comment(0).time1, 0);
  EXPECT_EQ(Comment(0).y1, kHeader);

  // A press without Shift on a shape not selected selects it alone.
  GrabShape(doc, 2, XAt(85), 210, false);
  EXPECT_EQ(Comment(0).selected + Comment(1).selected, 0);
}

TEST_F(ShapesTest, ShapesStayWithTheRowsWhenTheChartScrolls) {
  doc.comments = {Shape(SHAPE_RECTANGLE, 10 * kNs, RowTopY(2) + 2, 20 * kNs, RowTopY(2) + 10)};
  EXPECT_TRUE(ShapeSideAt(doc, XAt(10), RowTopY(2) + 5));
  // Shapes keep content y, so scrolling one row lifts this shape by one row height on screen.
  doc.firstRow = 1;  // row B is now at the top, row C one row higher
  EXPECT_FALSE(ShapeSideAt(doc, XAt(10), RowTopY(2) + 5));
  EXPECT_TRUE(ShapeSideAt(doc, XAt(10), RowTopY(1) + 5));
  doc.timeAxis.tickTime = 20 * kNs;  // zoomed out: half as far from the left
  // With tickTime doubled, 10 ns sits 50 pixels right of kWaveLeft instead of 100.
  EXPECT_TRUE(ShapeSideAt(doc, kWaveLeft + 50, RowTopY(1) + 5));
}

TEST_F(ShapesTest, ReversingTurnsTheSelectedArrowsOnlyAndCommitsOnce) {
  doc.comments = {Shape(SHAPE_ARROW, 1, 10, 2, 20), Shape(SHAPE_ARROW, 3, 30, 4, 40), Shape(SHAPE_LINE, 5, 50, 6, 60)};
  doc.comments[0].selected = 1;
  doc.comments[2].selected = 1;
  CommitCounter commits(doc);
  EXPECT_TRUE(AnyArrowSelected(doc));
  // Arrow 0 is reversed by swapping its two ends. Arrow 1 is not selected and the selected line is
  // not an arrow, so neither changes, and the whole reversal is one commit.
  EXPECT_TRUE(ReverseSelectedArrows(doc));
  EXPECT_EQ(commits.count, 1);
  EXPECT_DOUBLE_EQ(Comment(0).time1, 2);
  EXPECT_EQ(Comment(0).y1, 20);
  EXPECT_EQ(Comment(0).y2, 10);
  EXPECT_DOUBLE_EQ(Comment(1).time1, 3);
  EXPECT_DOUBLE_EQ(Comment(2).time1, 5);
  doc.comments[0].selected = 0;
  // With no arrow selected, the call reports false and makes no commit.
  EXPECT_FALSE(ReverseSelectedArrows(doc));
  EXPECT_EQ(commits.count, 1);
}

TEST_F(ShapesTest, TheTextBoxDialogStoresTextAndBackgroundAndCommits) {
  doc.comments = {Shape(SHAPE_TEXT_BOX, 1, 10, 2, 20), Shape(SHAPE_RECTANGLE, 1, 10, 2, 20)};
  doc.comments[0].text = "old";
  TextBoxEntry entry = TextBoxEntry::Of(Comment(0));
  EXPECT_EQ(entry.text, "old");
  EXPECT_FALSE(entry.opaque);
  entry.text = "one\ntwo\r\nthree";
  entry.opaque = true;
  CommitCounter commits(doc);
  // Apply turns each bare \n into \r\n, leaves an existing \r\n as it is, and stores opaque as 1.
  EXPECT_TRUE(entry.Apply(doc, 0));
  EXPECT_EQ(Comment(0).text, "one\r\ntwo\r\nthree");
  EXPECT_EQ(Comment(0).opaque, 1);
  EXPECT_EQ(commits.count, 1);
  // Index 1 is a rectangle and index 2 does not exist; both are refused without a commit.
  EXPECT_FALSE(entry.Apply(doc, 1));
  EXPECT_FALSE(entry.Apply(doc, 2));
  EXPECT_EQ(commits.count, 1);
}

// ---- The tools -----------------------------------------------------------------------------

TEST_F(ShapesTest, ArmingAToolClearsTheSelectionDisarmsTheOtherKindAndDropsThePendingCursor) {
  SharedShapeTool shared;
  AnnotationTools tools(&shared);
  Selection selection;
  selection.kind = SelectionKind::WholeRows;

  // Arming a cursor tool empties the WholeRows selection.
  tools.ToggleCursorTool(doc, selection, CURSOR_TRIGGER);
  EXPECT_EQ(tools.cursorTool(), CURSOR_TRIGGER);
  EXPECT_TRUE(selection.Empty());
  // The press with the cursor tool leaves cursor 0 pending.
  PressWithCursorTool(doc, tools, measure, XAt(10), LowY(1));
  ASSERT_EQ(tools.PendingCursor(doc), 0);
  const size_t history = doc.history().size();

  selection.kind = SelectionKind::WholeRows;
  // Switching to a shape tool drops that pending cursor and its list row, and no history entry is
  // made.
  tools.ToggleShapeTool(doc, selection, SHAPE_CIRCLE);
  EXPECT_EQ(tools.drawTool(), SHAPE_CIRCLE);
  EXPECT_EQ(tools.cursorTool(), CURSOR_TOOL_NONE);
  EXPECT_TRUE(selection.Empty());
  EXPECT_TRUE(doc.cursors.empty());
  EXPECT_TRUE(doc.cursorList.rows.empty());
  EXPECT_EQ(doc.history().size(), history);  // dropped without a commit

  // Toggling the armed tool again disarms it; arming a cursor tool likewise disarms a shape tool,
  // and toggling the cursor tool again leaves no tool armed.
  tools.ToggleShapeTool(doc, selection, SHAPE_CIRCLE);
  EXPECT_EQ(tools.drawTool(), DRAW_TOOL_NONE);
  tools.ToggleShapeTool(doc, selection, SHAPE_LINE);
  tools.ToggleCursorTool(doc, selection, CURSOR_WIDTH);
  EXPECT_EQ(tools.drawTool(), DRAW_TOOL_NONE);
  tools.ToggleCursorTool(doc, selection, CURSOR_WIDTH);
  EXPECT_EQ(tools.cursorTool(), CURSOR_TOOL_NONE);
}

TEST_F(ShapesTest, OnlyTheShapeSelectionToolIsSharedWithNewWindows) {
  // Each AnnotationTools built on this shared value starts from its commentMode.
  SharedShapeTool shared{DRAW_TOOL_SELECT};  // as the commentmode option left it
  Selection selection;
  AnnotationTools first(&shared);
  EXPECT_TRUE(first.SelectToolArmed());
  // Arming the rectangle tool resets the shared mode to none, so a window made afterwards starts
  // with no tool.
  first.ToggleShapeTool(doc, selection, SHAPE_RECTANGLE);
  EXPECT_EQ(shared.commentMode, DRAW_TOOL_NONE);
  EXPECT_EQ(AnnotationTools(&shared).drawTool(), DRAW_TOOL_NONE);  // a rectangle tool is not inherited
  // Toggling the select tool on writes DRAW_TOOL_SELECT to the shared mode, and toggling it off
  // clears it again.
  first.ToggleSelectTool(doc, selection);
  EXPECT_EQ(shared.commentMode, DRAW_TOOL_SELECT);
  EXPECT_TRUE(AnnotationTools(&shared).SelectToolArmed());
  first.ToggleSelectTool(doc, selection);
  EXPECT_FALSE(AnnotationTools(&shared).SelectToolArmed());
}

// ---- Marks ---------------------------------------------------------------------------------

class MarksTest : public ShapesTest {
 protected:
  // Adds marks M0, M1, ... at 0, 10, 20 ns and so on, in time order.
  void AddMarks(int count) {
    for (int i = 0; i < count; ++i) {
      SMark mark;
      mark.label = "M" + std::to_string(i);
      mark.time = i * 10 * kNs;
      doc.marks.push_back(mark);
    }
  }
};

TEST_F(MarksTest, AddingPutsTheMarkInTimeOrderInTheDefaultStyle) {
  AddMarks(3);  // 0, 10 and 20 ns
  doc.timeAxis.originTime = 5 * kNs;
  doc.markStyle.color = 0x00FF00;
  doc.markStyle.flags = 5;
  CommitCounter commits(doc);
  // The time is relative to originTime 5 ns, so 10 becomes 15 and the mark goes between M1 at 10
  // and M2 at 20, at index 2; it takes its color and flags from markStyle.
  const int index = AddMarkHere(doc, "new", 10 * kNs);  // 15 ns absolute
  EXPECT_EQ(index, 2);
  EXPECT_EQ(commits.count, 1);
  const SMark& mark = doc.marks[2];
  EXPECT_EQ(mark.label, "new");
  EXPECT_DOUBLE_EQ(mark.time, 15 * kNs);
  EXPECT_EQ(mark.color, 0x00FF00);
  EXPECT_EQ(mark.flags, 5);
  // A time already taken: after the marks at that time.
  EXPECT_EQ(AddMarkHere(doc, "same", 5 * kNs), 2);
  EXPECT_EQ(doc.marks[1].label, "M1");
}

TEST_F(MarksTest, ANewDocumentsMarksAreBlueLinesWithFramedLabels) {
  EXPECT_EQ(doc.markStyle.color, 0xFF0000);
  EXPECT_EQ(doc.markStyle.lineWidth, 1);
  EXPECT_EQ(doc.markStyle.lineStyle, 0);
  EXPECT_EQ(doc.markStyle.flags, 7);
  EXPECT_EQ(doc.markStyle.labelOffset, 0);
}

TEST_F(MarksTest, DeletingOneOrAllMarksCommits) {
  AddMarks(3);
  CommitCounter commits(doc);
  // Deleting index 1 shifts M2 down; an index past the end returns false.
  EXPECT_TRUE(DeleteMark(doc, 1));
  EXPECT_EQ(doc.marks.size(), 2u);
  EXPECT_EQ(doc.marks[1].label, "M2");
  EXPECT_FALSE(DeleteMark(doc, 5));
  EXPECT_TRUE(DeleteAllMarks(doc));
  EXPECT_TRUE(doc.marks.empty());
  // Clearing an empty list returns false, and only the two calls that succeeded commit.
  EXPECT_FALSE(DeleteAllMarks(doc));
  EXPECT_EQ(commits.count, 2);
  EXPECT_EQ(msg::DeleteAllMarksQuestion, "登録されているすべてのﾏｰｸを削除します。よろしいですか?");
}

TEST_F(MarksTest, TheJumpMenuListsNineMarksAndTheRestGoThroughTheDialog) {
  AddMarks(9);
  doc.timeAxis.originTime = 10 * kNs;
  std::vector<std::string> items = MarkJumpItems(doc);
  ASSERT_EQ(items.size(), 9u);
  // Each item has an accelerator from &1 to &9, the label, and the time relative to originTime, so
  // M0 at 0 shows as minus 10 ns.
  EXPECT_EQ(items[0], "&1 M0 (" + FormatTime(-10 * kNs) + ")");
  EXPECT_EQ(items[8], "&9 M8 (" + FormatTime(70 * kNs) + ")");
  EXPECT_FALSE(HasMoreMarksThanMenu(doc));
  // A tenth mark leaves the menu at nine items and turns on the dialog entry; MarkListText for
  // that mark gives its label and relative time without an accelerator.
  AddMarks(1);
  std::sort(doc.marks.begin(), doc.marks.end(), [](const SMark& a, const SMark& b) { return a.time < b.time; });
  EXPECT_EQ(MarkJumpItems(doc).size(), 9u);
  EXPECT_TRUE(HasMoreMarksThanMenu(doc));
  EXPECT_EQ(MarkListText(doc, 9), "M8 (" + FormatTime(70 * kNs) + ")");
  EXPECT_EQ(std::string(ui::MenuOtherMarks), "その他のﾏｰｸへｼﾞｬﾝﾌﾟ(&M)...");
}

TEST_F(MarksTest, AMarkInAHiddenRangeIsListedButNotShownNorFound) {
  AddMarks(3);
  doc.timeAxis.hiddenRanges = {{5 * kNs, 15 * kNs}};
  // M1 at 10 ns lies inside the hidden range 5..15, while M2 at 20 does not.
  EXPECT_FALSE(MarkShown(doc, doc.marks[1]));
  EXPECT_TRUE(MarkShown(doc, doc.marks[2]));
  EXPECT_EQ(MarkJumpItems(doc).size(), 3u);
  // Even at y kHeader - 2, just above the band's bottom, the hidden mark is not hit.
  EXPECT_EQ(MarkAt(doc, measure, AnnotationX(doc, 10 * kNs), kHeader - 2), -1);
}

TEST_F(MarksTest, JumpingBringsTheMarkUnderTheTrackingLineWithoutAnUndoStep) {
  AddMarks(6);  // the last at 50 ns
  CommitCounter commits(doc);
  const size_t history = doc.history().size();
  // The view scrolls so the mark at 50 ns sits at XAt(10); this commits once but adds no history
  // entry.
  EXPECT_TRUE(JumpToMark(doc, 5, XAt(10)));
  EXPECT_EQ(TimeToX(doc, 50 * kNs), XAt(10));
  EXPECT_EQ(commits.count, 1);
  EXPECT_EQ(doc.history().size(), history);
  // Index 6 is past the six marks.
  EXPECT_FALSE(JumpToMark(doc, 6, XAt(10)));
}

TEST_F(MarksTest, AMarkIsFoundByItsLabelOrInTheBandByItsLine) {
  AddMarks(3);
  doc.marks[1].label = "abc";  // " abc " is 35 pixels wide: x 267 .. 301 round 284
  // Mark 2's label is drawn 40 pixels lower, so y 89 at its x of 384 finds it.
  doc.marks[2].labelOffset = 40;
  struct Case {
    int x, y, mark;
  };
  // These points probe the edges of M1's label: x 266 hits and 264 misses on the left, y 39 hits
  // and 38 misses at the top.
  const Case cases[] = {
      {284, 48, 1},  {266, 48, 1},  {264, 48, -1}, {300, 39, 1}, {300, 38, -1},
      {285, 24, 1},   // in the band on the line
      {284, 94, -1},  // on the line below the band
      {384, 89, 2},   // a label moved down
  };
  for (const Case& c : cases) EXPECT_EQ(MarkAt(doc, measure, c.x, c.y), c.mark) << c.x << "," << c.y;
}

TEST_F(MarksTest, DraggingSnapsTheTimeKeepsTheOrderAndHoldsTheLabelBelowTheBand) {
  AddMarks(3);
  int index = 0;
  // Dropping M0 at XAt(25) plus 3 pixels snaps it to 25 ns and moves it past M1 and M2 to index 2,
  // which is written back into index; the label offset is the drop y minus kHeader, 30.
  EXPECT_TRUE(DragMark(doc, index, XAt(25) + 3, kHeader + 30));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(doc.marks[2].label, "M0");
  EXPECT_DOUBLE_EQ(doc.marks[2].time, 25 * kNs);
  EXPECT_EQ(doc.marks[2].labelOffset, 30);
  // The same drop again changes nothing and returns false.
  EXPECT_FALSE(DragMark(doc, index, XAt(25) + 3, kHeader + 30));
  // The grid line nearest the left edge lies before absolute time 0.
  doc.timeAxis.originTime = 0.6 * kNs;
  // Dropped at the left edge and above the band, the mark goes to 0 ns, back at index 0, with its
  // label offset held at 0.
  DragMark(doc, index, kWaveLeft, 5);
  EXPECT_EQ(index, 0);
  EXPECT_DOUBLE_EQ(doc.marks[0].time, 0);
  EXPECT_EQ(doc.marks[0].labelOffset, 0);
}

TEST_F(MarksTest, TheSettingsStoreTheMarkAndCanMakeItsLookTheDefault) {
  AddMarks(3);
  doc.marks[0].time = 1234.5678;
  // The position text is FormatTime of the mark's time, and the label, frame and line boxes all
  // start on for this mark.
  MarkSettings settings = MarkSettings::Of(doc, 0);
  EXPECT_EQ(settings.positionText, FormatTime(1234.5678));
  EXPECT_TRUE(settings.showLabel && settings.labelFrame && settings.showLine);
  CommitCounter commits(doc);

  // Untouched, the position keeps the time to the last digit.
  settings.label = "first";
  // An empty return means the settings were applied.
  EXPECT_EQ(settings.Apply(doc, 0), "");
  EXPECT_DOUBLE_EQ(doc.marks[0].time, 1234.5678);
  EXPECT_EQ(doc.marks[0].label, "first");

  // Text that does not parse returns msg::PositionEntry and changes nothing, so the commit count
  // stays at the one from the previous Apply.
  settings.positionText = "abc";
  EXPECT_EQ(settings.Apply(doc, 0), msg::PositionEntry);
  EXPECT_EQ(commits.count, 1);

  doc.timeAxis.originTime = 1 * kNs;
  // With originTime 1 ns, 14ns is absolute 15 ns, after M1 at 10 ns, so the mark moves to index 1.
  settings.positionText = "14ns";
  settings.color = 0x0000FF;
  settings.lineWidth = 4;
  settings.lineStyle = 1;
  settings.showLabel = false;
  settings.setAsDefault = true;
  EXPECT_EQ(settings.Apply(doc, 0), "");
  EXPECT_EQ(doc.marks[1].label, "first");  // moved after M1 at 10 ns
  EXPECT_DOUBLE_EQ(doc.marks[1].time, 15 * kNs);
  // Turning showLabel off drops that flag and leaves the frame and line flags; setAsDefault copies
  // the color, width, style and these flags into markStyle.
  EXPECT_EQ(doc.marks[1].flags, kMarkLabelFrame | kMarkShowLine);
  EXPECT_EQ(doc.markStyle.color, 0x0000FF);
  EXPECT_EQ(doc.markStyle.lineWidth, 4);
  EXPECT_EQ(doc.markStyle.flags, 6);
  EXPECT_EQ(commits.count, 2);
  // The new default applies to the next mark.
  EXPECT_EQ(doc.marks[AddMarkHere(doc, "next", 0)].lineStyle, 1);
}

// ---- Time-scale rows ---------------------------------------------------------------------------

TEST(TimeScaleRowsTest, TheDialogStartsFromTheRulerBandsUnits) {
  TimeAxis axis;
  // An axis with no unit width set reads as the Time kind.
  EXPECT_EQ(TimeScaleOptionsOfRuler(axis).kind, TimeScaleOptions::Kind::Time);
  axis.scaleUnitWidth = 25 * kNs;
  axis.scaleUnitText = "clk";
  axis.scaleUnitMode = 2;
  TimeScaleOptions custom = TimeScaleOptionsOfRuler(axis);
  EXPECT_EQ(custom.kind, TimeScaleOptions::Kind::Custom);
  EXPECT_EQ(custom.widthText, FormatTime(25 * kNs));
  EXPECT_EQ(custom.unitName, "clk");
  EXPECT_EQ(custom.unitPosition, 2);
  // A negative width reads as the Angle kind: its magnitude becomes the degree time, the unit text
  // becomes the interval, and mode 1 turns loop on.
  axis.scaleUnitWidth = -2 * kNs;
  axis.scaleUnitText = "45";
  axis.scaleUnitMode = 1;
  TimeScaleOptions angle = TimeScaleOptionsOfRuler(axis);
  EXPECT_EQ(angle.kind, TimeScaleOptions::Kind::Angle);
  EXPECT_EQ(angle.degreeTimeText, FormatTime(2 * kNs));
  EXPECT_EQ(angle.intervalText, "45");
  EXPECT_TRUE(angle.loop);
}

TEST(TimeScaleRowsTest, AddingAppendsOrInsertsAScaleRowInTheDefaultFont) {
  CPlsDoc doc;
  MakeAnnotationChart(doc);
  doc.defaultRowStyle.fontHeight = 16;
  doc.comments = {Shape(SHAPE_LINE, 0, RowTopY(1) + 2, kNs, RowTopY(2) + 2)};
  SCursor cursor;
  cursor.row1 = 0;
  cursor.row2 = 2;
  cursor.labelY = RowTopY(1) + 5;
  doc.cursors = {cursor};
  CommitCounter commits(doc);

  TimeScaleOptions options;
  options.kind = TimeScaleOptions::Kind::Angle;
  options.degreeTimeText = "1ns";
  options.intervalText = "-90";
  options.loop = true;
  int index = -1;
  // The row is inserted at row 1 in insert mode; index receives 1 and the document commits once.
  EXPECT_EQ(AddTimeScaleRow(doc, options, 1, PASTE_INSERT, &index), "");
  EXPECT_EQ(index, 1);
  EXPECT_EQ(commits.count, 1);
  const CSignal& row = doc.signals[1];
  EXPECT_TRUE(row.IsTimeScaleRow());
  EXPECT_EQ(row.name, TimeScaleRowName);
  // The row height is the default font height, 16, plus 24.
  EXPECT_EQ(row.rowHeight, 16 + 24);
  EXPECT_EQ(row.fontHeight, 16);
  // The Angle scale stores the degree time as a negative period and the interval without its minus
  // sign in ioLabel, and loop gives lengthMode 1.
  EXPECT_DOUBLE_EQ(row.period, -1 * kNs);
  EXPECT_EQ(row.ioLabel, "90");
  EXPECT_EQ(row.lengthMode, 1);
  // What lay from the new row down moved down by its height.
  EXPECT_EQ(doc.comments[0].y1, RowTopY(1) + 2 + 40);
  EXPECT_EQ(doc.cursors[0].labelY, RowTopY(1) + 5 + 40);
  EXPECT_EQ(doc.cursors[0].row1, 0);
  EXPECT_EQ(doc.cursors[0].row2, 3);

  // Appended in overwrite mode: nothing moves.
  options.kind = TimeScaleOptions::Kind::Time;
  // Index -1 appends after the four rows; overwrite mode moves nothing, and a Time scale has
  // period 0.
  EXPECT_EQ(AddTimeScaleRow(doc, options, -1, PASTE_OVERWRITE, &index), "");
  EXPECT_EQ(index, 4);
  EXPECT_DOUBLE_EQ(doc.signals[4].period, 0);
  EXPECT_EQ(doc.comments[0].y1, RowTopY(1) + 2 + 40);
}

TEST(TimeScaleRowsTest, AScaleThatDoesNotReadKeepsTheDialogOpen) {
  CPlsDoc doc;
  MakeAnnotationChart(doc);
  CommitCounter commits(doc);
  struct Case {
    TimeScaleOptions::Kind kind;
    const char* width;
    const char* interval;
    std::string_view message;
  };
  // Each case is a scale that does not read: a width that does not parse or is zero, an empty
  // degree time, or a zero interval. The message is returned, no row is added and nothing commits.
  const Case cases[] = {
      {TimeScaleOptions::Kind::Custom, "wide", "", msg::WidthEntry},
      {TimeScaleOptions::Kind::Custom, "0ns", "", msg::ZeroWidth},
      {TimeScaleOptions::Kind::Angle, "", "90", msg::WidthEntry},
      {TimeScaleOptions::Kind::Angle, "1ns", "0", msg::ZeroAngleInterval},
  };
  for (const Case& c : cases) {
    TimeScaleOptions options;
    options.kind = c.kind;
    options.widthText = options.degreeTimeText = c.width;
    options.intervalText = c.interval;
    EXPECT_EQ(AddTimeScaleRow(doc, options, 0, PASTE_INSERT), c.message) << c.width << " " << c.interval;
  }
  // The chart still has its three rows.
  EXPECT_EQ(doc.signals.size(), 3u);
  EXPECT_EQ(commits.count, 0);
}

TEST(TimeScaleRowsTest, TheRulerBandsUnitsAreSetOrClearedByTheirOwnDialog) {
  TimeAxis axis;
  RulerUnitsEntry entry = RulerUnitsEntry::Of(axis);
  EXPECT_FALSE(entry.custom);
  entry.custom = true;
  entry.widthText = "0";
  // Zero is refused with msg::ZeroWidth, and the axis keeps width 0.
  EXPECT_EQ(entry.Apply(axis), msg::ZeroWidth);
  EXPECT_DOUBLE_EQ(axis.scaleUnitWidth, 0);
  // The negative width is stored as its magnitude, 8 ns; a negative scaleUnitWidth would read back
  // as the Angle kind.
  entry.widthText = "-8ns";
  entry.unitName = "T";
  entry.unitPosition = 1;
  EXPECT_EQ(entry.Apply(axis), "");
  EXPECT_DOUBLE_EQ(axis.scaleUnitWidth, 8 * kNs);
  EXPECT_EQ(axis.scaleUnitText, "T");
  EXPECT_EQ(axis.scaleUnitMode, 1);
  const RulerUnitsEntry again = RulerUnitsEntry::Of(axis);
  EXPECT_TRUE(again.custom);
  EXPECT_EQ(again.widthText, FormatTime(8 * kNs));
  // Turning custom off sets the width back to 0.
  entry.custom = false;
  EXPECT_EQ(entry.Apply(axis), "");
  EXPECT_DOUBLE_EQ(axis.scaleUnitWidth, 0);
}

}  // namespace
}  // namespace pulsor
