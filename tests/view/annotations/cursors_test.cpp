// Width cursors, trigger cursors and turnaround marks: placing, the cursor
// list, hit tests, drags, width keeping, thresholds, the settings dialogs and
// the chart file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "annotation_chart.h"
#include "document/chart_ops.h"
#include "document/document_file.h"
#include "model/time_value.h"
#include "view/annotations/annotation_moves.h"
#include "view/annotations/annotation_tools.h"
#include "view/annotations/cursors.h"
#include "view/annotations/marks.h"
#include "view/annotations/shapes.h"

namespace pulsor {
namespace {

using namespace pulsor::testing;

// Builds a bare cursor from its type, both ends' rows and times and its label line's y (150 unless
// given); every other field keeps the SCursor default, so tests set shapes, thresholds or
// `detached` afterwards where they matter.
SCursor Cursor(int type, int row1, double t1, int row2, double t2, int labelY = 150) {
  SCursor c;
  c.type = type;
  c.row1 = row1;
  c.time1 = t1;
  c.row2 = row2;
  c.time2 = t2;
  c.labelY = labelY;
  return c;
}

// A cursor-list row that only names the index of the cursor it lists; the settings tests use these
// to check that deleting a cursor renumbers the list.
SCursorRow ListRow(int cursor) {
  SCursorRow row;
  row.cursor = cursor;
  return row;
}

// Each test starts from the chart MakeAnnotationChart builds, and all presses, hit tests and
// settings share the one recording measure so text widths are the same everywhere.
class CursorsTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeAnnotationChart(doc); }

  void Arm(int type) { tools.ToggleCursorTool(doc, selection, type); }
  // The returned placement carries the new cursor's index (-1 for none), how far the rows moved
  // down (`pointerDown`) and whether a pending cursor was finished.
  CursorPlacement Press(int x, int y) { return PressWithCursorTool(doc, tools, measure, x, y); }
  double EdgeTime(int row, int index) const {
    return doc.signals[static_cast<size_t>(row)].edges[static_cast<size_t>(index)].time;
  }
  const SCursor& C(int i) const { return doc.cursors[static_cast<size_t>(i)]; }
  // Tests compare this count before and after a step to tell whether the step committed anything
  // to the history.
  size_t History() const { return doc.history().size(); }

  CPlsDoc doc;
  AnnotationTools tools;
  Selection selection;
  RecordingMeasure measure;
};

// ---- Placing -------------------------------------------------------------------------------------

TEST_F(CursorsTest, AWidthCursorOnTheFirstRowGetsABlankRowAboveIt) {
  // A line shape at y 100 lies below the first row's top, so it must move down by exactly the
  // height of the blank row the width cursor inserts above row 0.
  SComment below;
  below.type = SHAPE_LINE;
  below.y1 = below.y2 = 100;
  doc.comments = {below};
  Arm(CURSOR_WIDTH);
  const size_t history = History();
  // Three pixels right of 20 ns still snaps the end to 20 ns, as the time checks below show.
  const CursorPlacement placed = Press(XAt(20) + 3, LowY(0));
  EXPECT_EQ(placed.placed, 0);
  EXPECT_EQ(placed.pointerDown, 24);  // the default font's size + 12
  ASSERT_EQ(doc.signals.size(), 4u);
  EXPECT_TRUE(doc.signals[0].IsBlankRow());
  EXPECT_EQ(doc.signals[0].rowHeight, 24);
  EXPECT_EQ(doc.comments[0].y1, 124);  // what was below moved down with the rows
  const SCursor& c = C(0);
  EXPECT_EQ(c.type, CURSOR_WIDTH);
  EXPECT_EQ(c.row1, 1);
  EXPECT_EQ(c.row2, 1);
  EXPECT_DOUBLE_EQ(c.time1, 20 * kNs);  // the snapped time
  EXPECT_DOUBLE_EQ(c.time2, 20 * kNs);
  // The label line sits 7 pixels above the cursor's row top, which now lies inside the inserted
  // blank row.
  EXPECT_EQ(c.labelY, RowTopY(1) - 7);
  EXPECT_EQ(c.leftEndShape, kEndArrow);
  EXPECT_EQ(c.rightEndShape, kEndArrow);
  EXPECT_EQ(c.textMode, 0);
  ASSERT_EQ(doc.cursorList.rows.size(), 1u);
  EXPECT_EQ(doc.cursorList.rows[0].cursor, 0);
  EXPECT_EQ(doc.cursorList.rows[0].unit, 2);
  EXPECT_EQ(tools.PendingCursor(doc), 0);
  EXPECT_EQ(History(), history);  // pending: nothing committed yet
}

// A trigger cursor needs no blank row, so the row count stays at 3 and the label line goes 7
// pixels above row 0 itself.
TEST_F(CursorsTest, ATriggerCursorOnTheFirstRowInsertsNothing) {
  Arm(CURSOR_TRIGGER);
  const CursorPlacement placed = Press(XAt(20), LowY(0));
  EXPECT_EQ(placed.pointerDown, 0);
  EXPECT_EQ(doc.signals.size(), 3u);
  EXPECT_EQ(C(0).row1, 0);
  EXPECT_EQ(C(0).labelY, RowTopY(0) - 7);
  EXPECT_EQ(C(0).leftEndShape, kEndCircle);
  EXPECT_EQ(C(0).rightEndShape, kEndArrow);
}

// A 10-pixel blank row already on top is raised to 24 rather than a second one inserted:
// pointerDown is 24 - 10 = 14, and the comment at y 100 moves to 114.
TEST_F(CursorsTest, ABlankRowAboveThatIsTooLowIsRaised) {
  CSignal blank;
  blank.kind = KIND_ROW;
  blank.startLogic = -1;
  blank.rowHeight = 10;
  doc.signals.insert(0, blank);
  SComment below;
  below.y1 = below.y2 = 100;
  doc.comments = {below};
  Arm(CURSOR_WIDTH);
  // 18 pixels below the 10-pixel blank row, that is inside row A, which is row 1 here.
  const CursorPlacement placed = Press(XAt(20), kHeader + 10 + 18);
  EXPECT_EQ(placed.pointerDown, 14);
  EXPECT_EQ(doc.signals.size(), 4u);
  EXPECT_EQ(doc.signals[0].rowHeight, 24);
  EXPECT_EQ(doc.comments[0].y1, 114);
  EXPECT_EQ(C(0).row1, 1);
}

// Each case below is a spot the trigger tool must refuse; the width cursor's label line is put at
// LowY(1) so one case can press on it, and the existing turnaround mark makes sure existing
// cursors stay untouched.
TEST_F(CursorsTest, APressPlacesNothingWhereACursorCannotGo) {
  SComment box;
  box.type = SHAPE_TEXT_BOX;
  box.opaque = 1;
  box.text = "xxxxxxxxxx";  // 70 pixels: x 584 .. 654
  box.time1 = box.time2 = 40 * kNs;
  box.y1 = 102;
  box.y2 = 126;
  doc.comments = {box};
  doc.cursors = {Cursor(CURSOR_WIDTH, 0, 10 * kNs, 0, 30 * kNs, LowY(1)),
                 Cursor(CURSOR_TURNAROUND, 1, 75 * kNs, 1, 75 * kNs)};
  // Row B is 40 pixels high (78 .. 118): its wave band starts at 94. Row C
  // and the time-scale row follow at 118 and 142.
  doc.signals.Mutable(1).rowHeight = 40;
  // The row counts as a time-scale row by its name alone; y 150 falls inside it (142 onward).
  CSignal scale;
  scale.kind = KIND_ROW;
  scale.name = TimeScaleRowName;
  doc.signals.push_back(scale);
  Arm(CURSOR_TRIGGER);
  struct Case {
    int x, y;
    const char* why;
  };
  const Case cases[] = {
      {XAt(20), 390, "below the rows"},
      {XAt(20), 150, "a time-scale row"},
      {XAt(20), LowY(1), "a cursor's label line"},
      {XAt(45), 112, "an opaque text box"},
      {XAt(50), 93, "above the wave band"},
  };
  // A refused press must return -1 and must not add, remove or keep a half-placed cursor: the
  // count stays at 2 every time.
  for (const Case& c : cases) {
    const CursorPlacement placed = Press(c.x, c.y);
    EXPECT_EQ(placed.placed, -1) << c.why;
    EXPECT_EQ(doc.cursors.size(), 2u) << c.why;
  }
  // y 94 is the first pixel of row B's wave band, one below the refused 93; the new cursor is
  // appended after the two existing ones, as index 2.
  EXPECT_EQ(Press(XAt(50), 94).placed, 2);
}

// Pressing places both ends at the press point; moving the pointer then drags only the second end
// (time2, row2) until the next press finishes the cursor.
TEST_F(CursorsTest, AWidthCursorFollowsThePointerUntilTheNextClick) {
  Arm(CURSOR_WIDTH);
  Press(XAt(20), LowY(1));  // a blank row goes in above B: B is row 2 now
  EXPECT_EQ(C(0).row1, 2);
  EXPECT_TRUE(FollowPendingCursor(doc, tools, XAt(35) + 2, LowY(0)));
  EXPECT_DOUBLE_EQ(C(0).time2, 35 * kNs);
  EXPECT_EQ(C(0).row2, 0);
  // A follow to the same snapped time and row changes nothing and reports false, so the caller
  // need not redraw.
  EXPECT_FALSE(FollowPendingCursor(doc, tools, XAt(35) + 2, LowY(0)));
  FollowPendingCursor(doc, tools, XAt(36), 395);  // below the rows: the last row
  EXPECT_EQ(C(0).row2, 3);
  const size_t history = History();
  // The finishing press places nothing new (-1), makes exactly one commit and clears the pending
  // cursor.
  const CursorPlacement finished = Press(XAt(36), LowY(3));
  EXPECT_TRUE(finished.finished);
  EXPECT_EQ(finished.placed, -1);
  EXPECT_EQ(doc.cursors.size(), 1u);
  EXPECT_EQ(History(), history + 1);
  EXPECT_EQ(tools.PendingCursor(doc), -1);
}

// After the first press each later press finishes the pending link and starts the next one at the
// same point, so three follow-and-press rounds leave three finished links plus a pending fourth.
TEST_F(CursorsTest, ClicksChainTriggerCursorsAndADoubleClickEndsTheChainWithAnArrow) {
  Arm(CURSOR_TRIGGER);
  CommitCounter commits(doc);
  Press(XAt(10), LowY(0));
  const struct {
    double ns;
    int row;
  } clicks[] = {{20, 1}, {30, 2}, {40, 0}};
  for (const auto& click : clicks) {
    FollowPendingCursor(doc, tools, XAt(click.ns), LowY(click.row));
    Press(XAt(click.ns), LowY(click.row));
  }
  EXPECT_EQ(doc.cursors.size(), 4u);
  // The pending one's label line lies half-way between its ends' base lines.
  FollowPendingCursor(doc, tools, XAt(50), LowY(2));
  // Integer mean of the two ends' base lines, so an odd sum rounds toward zero.
  EXPECT_EQ(C(3).labelY, (BaseY(0) + BaseY(2)) / 2);
  // Dropping removes the pending link and gives its arrow to the last finished one; a second drop
  // finds nothing pending and returns false.
  EXPECT_TRUE(DropPendingCursor(doc, tools));
  EXPECT_FALSE(DropPendingCursor(doc, tools));
  ASSERT_EQ(doc.cursors.size(), 3u);
  // Inner joints of the chain keep circles at both ends; only the chain's last end, after the
  // drop, is an arrow.
  EXPECT_EQ(C(0).leftEndShape, kEndCircle);
  EXPECT_EQ(C(0).rightEndShape, kEndCircle);
  EXPECT_EQ(C(1).rightEndShape, kEndCircle);
  EXPECT_EQ(C(2).rightEndShape, kEndArrow);
  EXPECT_DOUBLE_EQ(C(1).time1, 20 * kNs);
  EXPECT_DOUBLE_EQ(C(1).time2, 30 * kNs);
  EXPECT_EQ(C(1).labelY, (BaseY(1) + BaseY(2)) / 2);
  ASSERT_EQ(doc.cursorList.rows.size(), 3u);
  EXPECT_EQ(doc.cursorList.rows[2].cursor, 2);
  // Three commits come from the finished links and a fourth from ending the chain; the dropped
  // link commits nothing.
  EXPECT_EQ(commits.count, 4);  // three links finished, the chain ended
}

// A turnaround mark has no second end to follow, so the single press places and commits it, and it
// draws no end shapes.
TEST_F(CursorsTest, ATurnaroundMarkIsCommittedAtOnce) {
  Arm(CURSOR_TURNAROUND);
  CommitCounter commits(doc);
  EXPECT_EQ(Press(XAt(15), LowY(2)).placed, 0);
  EXPECT_EQ(commits.count, 1);
  EXPECT_EQ(tools.PendingCursor(doc), -1);
  EXPECT_EQ(C(0).leftEndShape, kEndNone);
  EXPECT_EQ(C(0).rightEndShape, kEndNone);
  EXPECT_EQ(doc.cursorList.rows.size(), 1u);
}

// ---- Hit tests -----------------------------------------------------------------------------------

TEST_F(CursorsTest, TheLabelLineNearestThePointersMiddleWins) {
  // With 10 pixels per ns and 10 ns at x 284, the cursors' spans are as noted; the fourth cursor
  // repeats the first to show that, between equal candidates, cursor 0 wins and cursor 3 never
  // does.
  doc.cursors = {Cursor(CURSOR_WIDTH, 0, 10 * kNs, 1, 30 * kNs, 150),   // x 284 .. 484, middle 384
                 Cursor(CURSOR_TRIGGER, 0, 20 * kNs, 1, 40 * kNs, 152),  // x 384 .. 584, middle 484
                 Cursor(CURSOR_TURNAROUND, 0, 20 * kNs, 0, 20 * kNs, 150),
                 Cursor(CURSOR_WIDTH, 0, 10 * kNs, 1, 30 * kNs, 150)};  // the same as the first
  struct Case {
    int x, y, cursor;
  };
  // Worked cases: at (390,150) cursor 0's middle is 6 away and cursor 1's 94, so 0 wins; x 281 is
  // 3 pixels left of 284 and still hits, 280 misses; at y 156 cursor 1's line (152) is 4 away and
  // hits while cursor 0's (150) is 6 away and misses; (587,147) is 3 right and 5 above cursor 1.
  const Case cases[] = {
      {390, 150, 0}, {480, 153, 1}, {281, 150, 0}, {280, 150, -1}, {384, 156, 1}, {300, 156, -1}, {587, 147, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CursorLabelAt(doc, measure, c.x, c.y), c.cursor) << c.x << "," << c.y;
  // An opaque text box over the label line hides it from the hit test; the same box made
  // transparent lets the line be found again.
  SComment box;
  box.type = SHAPE_TEXT_BOX;
  box.opaque = 1;
  box.text = "cover";
  box.time1 = box.time2 = 20 * kNs;
  box.y1 = 140;
  box.y2 = 160;
  doc.comments = {box};
  EXPECT_EQ(CursorLabelAt(doc, measure, 390, 150), -1);
  doc.comments[0].opaque = 0;
  EXPECT_EQ(CursorLabelAt(doc, measure, 390, 150), 0);
}

// Cursor 0's first end is at x 284 in row 0 and its second at x 484 in row 1; an end is only found
// in its own row, and only for the end number asked for.
TEST_F(CursorsTest, AnEndIsFoundInItsRowsWaveBandWithinTwoPixels) {
  doc.cursors = {Cursor(CURSOR_WIDTH, 0, 10 * kNs, 1, 30 * kNs), Cursor(CURSOR_TURNAROUND, 0, 10 * kNs, 0, 10 * kNs)};
  struct Case {
    int x, y, end, cursor;
  };
  // x 286 and 282 are 2 pixels off and hit, 287 is 3 off and misses; RowTopY(0) + 8 is the wave
  // band's first pixel and +7 lies above it.
  const Case cases[] = {
      {286, LowY(0), 1, 0}, {282, LowY(0), 1, 0}, {287, LowY(0), 1, -1}, {284, RowTopY(0) + 8, 1, 0},
      {284, RowTopY(0) + 7, 1, -1}, {484, LowY(1), 2, 0}, {484, LowY(0), 2, -1}, {284, LowY(1), 1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CursorEndAt(doc, measure, c.x, c.y, c.end), c.cursor) << c.x << "," << c.y << " end " << c.end;
  }
  doc.signals.Mutable(0).fitHeight = 1;  // the wave fills the row: reached anywhere in it
  EXPECT_EQ(CursorEndAt(doc, measure, 284, RowTopY(0) + 2, 1), 0);
  // Of two ends in reach the nearer wins.
  doc.cursors.push_back(Cursor(CURSOR_TRIGGER, 0, 10.1 * kNs, 2, 50 * kNs));
  EXPECT_EQ(CursorEndAt(doc, measure, 286, LowY(0), 1), 2);
  EXPECT_EQ(CursorEndAt(doc, measure, 283, LowY(0), 1), 0);
}

// x 334 is 15 ns; a point 6 pixels to its right, half the default 12-pixel font, still hits and 7
// pixels misses.
TEST_F(CursorsTest, ATurnaroundMarkIsFoundWithinHalfItsFontRoundItsCentre) {
  doc.cursors = {Cursor(CURSOR_TURNAROUND, 0, 15 * kNs, 0, 15 * kNs)};
  // Row A is high (16 pixels above the base line) at 15 ns.
  EXPECT_EQ(TurnaroundCentre(doc, C(0)), (ScreenPoint{334, BaseY(0) - 16}));
  EXPECT_EQ(TurnaroundAt(doc, measure, 340, 52), 0);
  EXPECT_EQ(TurnaroundAt(doc, measure, 341, 58), -1);
  EXPECT_EQ(TurnaroundAt(doc, measure, 334, 65), -1);
  // Where the row has no wave, half the row.
  doc.cursors = {Cursor(CURSOR_TURNAROUND, 0, 150 * kNs, 0, 150 * kNs)};
  EXPECT_EQ(TurnaroundCentre(doc, C(0)).y, BaseY(0) - 12);
}

// ---- Drags -----------------------------------------------------------------------------------------

TEST_F(CursorsTest, DraggingTheLabelLineEndsAndTurnaroundMarks) {
  // Each drag returns true when it changed something; the label checks show the clamp at kHeader
  // and Shift snapping the line to the bottom of the row it is in, while below the last row Shift
  // leaves y as pointed.
  doc.cursors = {Cursor(CURSOR_WIDTH, 0, 10 * kNs, 1, 30 * kNs), Cursor(CURSOR_TURNAROUND, 2, 5 * kNs, 2, 5 * kNs)};
  EXPECT_TRUE(DragCursorLabel(doc, 0, 300, 20, false));
  EXPECT_EQ(C(0).labelY, kHeader);  // not above the ruler band
  DragCursorLabel(doc, 0, 300, RowTopY(1) + 3, true);
  EXPECT_EQ(C(0).labelY, RowTopY(2) - 1);  // Shift: the row's bottom
  DragCursorLabel(doc, 0, 300, 380, true);
  EXPECT_EQ(C(0).labelY, 380);

  // Four pixels at 10 pixels per ns are 0.4 ns: unsnapped the end lands at 35.4 ns, snapped at 35
  // ns, and repeating the snapped drag changes nothing and returns false.
  EXPECT_TRUE(DragCursorEnd(doc, 0, 2, XAt(35) + 4, false, false));
  EXPECT_DOUBLE_EQ(C(0).time2, 35.4 * kNs);
  DragCursorEnd(doc, 0, 2, XAt(35) + 4, true, false);
  EXPECT_DOUBLE_EQ(C(0).time2, 35 * kNs);
  EXPECT_FALSE(DragCursorEnd(doc, 0, 2, XAt(35) + 4, true, false));
  // Width keeping is off, so moving an end leaves the change point it sat on where it was.
  DragCursorEnd(doc, 0, 1, XAt(12), false, false);
  EXPECT_DOUBLE_EQ(C(0).time1, 12 * kNs);
  EXPECT_DOUBLE_EQ(EdgeTime(0, 1), 10 * kNs);  // the ends do not drag change points

  EXPECT_TRUE(DragTurnaround(doc, 1, XAt(7), false));
  EXPECT_DOUBLE_EQ(C(1).time1, 7 * kNs);
  EXPECT_DOUBLE_EQ(C(1).time2, 7 * kNs);
}

// Dragging cursor 0's second end 2 ns later moves its whole width, the change points under both
// ends, and through the shared change point at 30 ns in row 1 also cursor 1, its width and the
// change point under its far end.
TEST_F(CursorsTest, WidthKeepingMovesTheCursorWithTheChangePointsItIsLinkedTo) {
  doc.keepWidthCursorSpan = 1;
  doc.cursors = {Cursor(CURSOR_WIDTH, 0, 20 * kNs, 1, 30 * kNs), Cursor(CURSOR_WIDTH, 1, 30 * kNs, 2, 40 * kNs),
                 Cursor(CURSOR_TRIGGER, 2, 40 * kNs, 0, 60 * kNs)};  // trigger cursors keep nothing here
  EXPECT_TRUE(DragCursorEnd(doc, 0, 2, XAt(32), false, false));
  EXPECT_DOUBLE_EQ(EdgeTime(0, 2), 22 * kNs);
  EXPECT_DOUBLE_EQ(EdgeTime(1, 3), 32 * kNs);
  EXPECT_DOUBLE_EQ(EdgeTime(2, 4), 42 * kNs);
  EXPECT_DOUBLE_EQ(C(0).time1, 22 * kNs);
  EXPECT_DOUBLE_EQ(C(0).time2, 32 * kNs);
  EXPECT_DOUBLE_EQ(C(1).time1, 32 * kNs);
  EXPECT_DOUBLE_EQ(C(1).time2, 42 * kNs);
  // The trigger cursor's end was on the moved change point: it follows it.
  EXPECT_DOUBLE_EQ(C(2).time1, 42 * kNs);
  EXPECT_DOUBLE_EQ(C(2).time2, 60 * kNs);
  // The trigger cursor's other end and the change point at 60 ns stay: only the end on a moved
  // change point follows.
  EXPECT_DOUBLE_EQ(EdgeTime(0, 6), 60 * kNs);

  // The change points stop a pixel before their neighbours, and the
  // cursors with them.
  DragCursorEnd(doc, 0, 1, XAt(40), false, false);
  // The pull of 18 ns is cut so that no moved change point passes within a pixel (0.1 ns) of its
  // neighbour: every linked end moves by the same 7.9 ns.
  EXPECT_DOUBLE_EQ(C(0).time1, 29.9 * kNs);
  EXPECT_DOUBLE_EQ(C(0).time2, 39.9 * kNs);
  EXPECT_DOUBLE_EQ(EdgeTime(1, 3), 39.9 * kNs);
}

// A detached cursor keeps its width with no change point moving: dragging the first end 5 ns moves
// the second 5 ns too, and both change points stay.
TEST_F(CursorsTest, AWidthKeepingCursorOffTheChangePointsMovesAlone) {
  doc.keepTriggerCursorSpan = 1;
  doc.cursors = {Cursor(CURSOR_TRIGGER, 0, 20 * kNs, 1, 30 * kNs)};
  doc.cursors[0].detached = 1;
  DragCursorEnd(doc, 0, 1, XAt(25), false, false);
  EXPECT_DOUBLE_EQ(C(0).time1, 25 * kNs);
  EXPECT_DOUBLE_EQ(C(0).time2, 35 * kNs);
  EXPECT_DOUBLE_EQ(EdgeTime(0, 2), 20 * kNs);
  EXPECT_DOUBLE_EQ(EdgeTime(1, 3), 30 * kNs);
}

// Starting from change point 0/2, LinkChangePoints adds the change points at the other ends of
// width-keeping cursors, and goes on from those; cursor 2 adds nothing since its far end is on no
// change point, and detached cursor 3 adds nothing at all.
TEST_F(CursorsTest, ChangePointDragsLinkThroughWidthKeepingCursors) {
  doc.cursors = {Cursor(CURSOR_WIDTH, 0, 20 * kNs, 1, 30 * kNs), Cursor(CURSOR_WIDTH, 1, 30 * kNs, 2, 40 * kNs),
                 Cursor(CURSOR_WIDTH, 2, 40 * kNs, 0, 45 * kNs),  // its other end is on no change point
                 Cursor(CURSOR_WIDTH, 0, 20 * kNs, 2, 70 * kNs)};
  doc.cursors[3].detached = 1;
  std::vector<EdgeRef> moved{{0, 2}};
  LinkChangePoints(doc, moved);
  EXPECT_EQ(moved, (std::vector<EdgeRef>{{0, 2}}));  // no width keeping
  doc.keepWidthCursorSpan = 1;
  LinkChangePoints(doc, moved);
  EXPECT_EQ(moved, (std::vector<EdgeRef>{{0, 2}, {1, 3}, {2, 4}}));
}

// ---- Thresholds ---------------------------------------------------------------------------------

TEST_F(CursorsTest, ThresholdHeightsAndSides) {
  // Row S keeps the change points at 0, 10, 30 and 40 ns; the one at 10 ns becomes a slow rise to
  // H at 30 ns, so between 10 and 30 ns the threshold height climbs linearly over 16 pixels: 4 at
  // 15 ns, 12 at 25 ns.
  CSignal slow = ToggleRow("S");
  slow.edges = {slow.edges[0], slow.edges[1], slow.edges[3], slow.edges[4]};  // 0, 10, 30, 40 ns
  slow.edges[1].SetValue(LV_ALH);
  slow.edges[2].SetValue(LV_H);
  slow.edges[3].SetValue(LV_L);
  CSignal capacitor = slow;
  capacitor.kind = KIND_CAPACITOR;
  CSignal bus = slow;
  bus.kind = KIND_BUS;
  CSignal reserved = ToggleRow("R");
  reserved.edges[2].SetValue(LV_RESERVED);
  const CSignal toggle = ToggleRow("T");
  struct Case {
    const CSignal* row;
    double ns;
    Threshold expected;
  };
  // The flag is false where the earlier change point is nearer and true where the later one is
  // nearer or both are equally far, as the 15, 25 and 30 ns cases of row S show.
  const Case cases[] = {
      {&toggle, 20, {8, true}},     // half-way between H and L; neighbours equally far
      {&toggle, 15, {-1, false}},   // inside a level
      {&toggle, 0, {-1, false}},    // the first change point
      {&toggle, 100, {-1, false}},  // the last: nothing after it
      {&slow, 15, {4, false}},      // a slow rise, nearer its start
      {&slow, 25, {12, true}},
      {&slow, 10, {0, false}},      // on its start: L's end and the rise's start
      {&slow, 30, {16, true}},      // on its end: the next change point is nearer
      {&capacitor, 20, {13, true}}, // the charge curve
      {&bus, 20, {-1, false}},
      {&reserved, 20, {-1, false}},
      {&reserved, 25, {-1, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ThresholdAt(doc, *c.row, c.ns * kNs), c.expected) << c.row->name << " " << c.ns << " " << c.row->kind;
  }
  // On a sine row the threshold height is the curve's own level at that time; past the row's end
  // time there is none (-1).
  CSignal sine;
  sine.kind = KIND_SINE;
  sine.endTime = 100 * kNs;
  sine.duty = 0;  // the start angle
  SEdge start;
  start.text = "40000";  // a period of 40 ns
  sine.edges = {start};
  EXPECT_EQ(ThresholdAt(doc, sine, 5 * kNs), (Threshold{sine.LevelAt(5 * kNs, 0), true}));
  EXPECT_EQ(ThresholdAt(doc, sine, 15 * kNs), (Threshold{sine.LevelAt(15 * kNs, 0), false}));
  EXPECT_EQ(ThresholdAt(doc, sine, 150 * kNs).height, -1);
}

// ---- Settings -------------------------------------------------------------------------------------

TEST_F(CursorsTest, TheSettingsShowTheEarlierEndOnTheLeft) {
  // time1 is later than time2 here, so the dialog shows time2's end on the left: the left fields
  // take the right-end values, and the width is time2 - time1 = -20 ns.
  SCursor c = Cursor(CURSOR_TRIGGER, 0, 30 * kNs, 1, 10 * kNs);
  c.leftEndShape = kEndCircle;
  c.rightEndShape = kEndNone;
  c.leftEndHeight = 1;
  c.rightEndHeight = 2;
  c.leftThreshold = "first";
  c.rightThreshold = "second";
  c.textMode = kCursorTextLabel;
  c.fontWeight = 700;
  doc.cursors = {c};
  CursorSettings s = CursorSettings::Of(C(0));
  EXPECT_EQ(s.widthText, FormatTime(-20 * kNs));
  EXPECT_EQ(s.leftShape, kEndNone);
  EXPECT_EQ(s.rightShape, kEndCircle);
  EXPECT_EQ(s.leftHeight, 2);
  EXPECT_EQ(s.leftThreshold, "second");
  EXPECT_FALSE(s.showWidth);
  EXPECT_TRUE(s.showLabel);
  EXPECT_TRUE(s.bold);
  EXPECT_EQ(CursorSettings::ShapeListIndex(kEndCircle), 0);
  EXPECT_EQ(CursorSettings::ShapeOfListIndex(2), kEndNone);

  // Applying writes the dialog's left fields back to the cursor's right end, since that is the
  // earlier one, and turns showWidth plus showLabel into kCursorTextBoth in one commit.
  s.leftThreshold = "new left";
  s.leftShape = kEndArrow;
  s.showWidth = true;
  CommitCounter commits(doc);
  EXPECT_TRUE(s.Apply(doc, 0, false));
  EXPECT_EQ(commits.count, 1);
  EXPECT_EQ(C(0).rightThreshold, "new left");
  EXPECT_EQ(C(0).rightEndShape, kEndArrow);
  EXPECT_EQ(C(0).leftEndShape, kEndCircle);
  EXPECT_EQ(C(0).textMode, kCursorTextBoth);
  EXPECT_DOUBLE_EQ(C(0).time1, 30 * kNs);  // the width text as shown moves nothing
}

TEST_F(CursorsTest, InvertingTheSignFlipsTheWidthTextAndTradesTheEnds) {
  struct Case {
    const char* before;
    const char* after;
  };
  // Each case checks the sign toggle on the text and that shapes and heights trade sides while the
  // thresholds stay where they were; empty text and "0" come back unchanged.
  for (const Case& c : {Case{"10ns", "-10ns"}, Case{"-10ns", "10ns"}, Case{"", ""}, Case{"0", "0"}}) {
    CursorSettings s;
    s.widthText = c.before;
    s.leftShape = kEndCircle;
    s.rightShape = kEndNone;
    s.leftHeight = 1;
    s.rightHeight = 2;
    s.leftThreshold = "L";
    s.InvertSign();
    EXPECT_EQ(s.widthText, c.after);
    EXPECT_EQ(s.leftShape, kEndNone);
    EXPECT_EQ(s.rightShape, kEndCircle);
    EXPECT_EQ(s.leftHeight, 2);
    EXPECT_EQ(s.rightHeight, 1);
    EXPECT_EQ(s.leftThreshold, "L");
  }
}

// Row D is appended as row 3 with no change point at 20 ns, so no linked change point moves with
// the typed width.
TEST_F(CursorsTest, ATypedWidthMovesOneEnd) {
  CSignal row = ToggleRow("D");
  row.edges = {row.edges[0], row.edges[1], row.edges[10]};
  row.edges[1].time = 15 * kNs;  // no change point at 20 ns
  doc.signals.push_back(row);
  struct Case {
    double t1, t2;
    bool moveLeftEnd;
    const char* width;
    double e1, e2;
  };
  // The width counts from time1 to time2: with ends 20 and 0 and the later end (time1) moving,
  // time1 = 0 - (-30) = 30; moving the earlier end (time2) instead gives 20 + (-30) = -10.
  const Case cases[] = {
      {0, 20, false, "-10ns", 0, -10},   // the later end moves
      {0, 20, true, "30ns", -10, 20},    // the earlier end moves
      {20, 0, false, "-30ns", 30, 0},    // reversed: the later end is the first one
      {20, 0, true, "-30ns", 20, -10},
      {0, 20, false, "wide", 0, 20},     // no time: the ends stay
  };
  for (const Case& c : cases) {
    doc.cursors = {Cursor(CURSOR_WIDTH, 3, c.t1 * kNs, 3, c.t2 * kNs)};
    CursorSettings s = CursorSettings::Of(C(0));
    s.moveLeftEnd = c.moveLeftEnd;
    s.widthText = c.width;
    s.label = "kept";
    EXPECT_TRUE(s.Apply(doc, 0, false));
    EXPECT_DOUBLE_EQ(C(0).time1, c.e1 * kNs) << c.width;
    EXPECT_DOUBLE_EQ(C(0).time2, c.e2 * kNs) << c.width;
    EXPECT_EQ(C(0).label, "kept");
  }
}

// Typing 27 ns moves the second end from 30 to 32 ns, and the change point at 30 ns in row 0 with
// it, so cursor 1's end on that change point follows to 32 ns.
TEST_F(CursorsTest, ATypedWidthTakesTheChangePointUnderTheEndAlong) {
  doc.cursors = {Cursor(CURSOR_WIDTH, 0, 5 * kNs, 0, 30 * kNs), Cursor(CURSOR_TRIGGER, 0, 30 * kNs, 1, 50 * kNs)};
  doc.cursors[0].detached = 1;  // its own end goes along all the same
  CursorSettings s = CursorSettings::Of(C(0));
  s.widthText = "27ns";
  s.Apply(doc, 0, false);
  EXPECT_DOUBLE_EQ(EdgeTime(0, 3), 32 * kNs);
  EXPECT_DOUBLE_EQ(C(0).time2, 32 * kNs);
  EXPECT_DOUBLE_EQ(C(1).time1, 32 * kNs);
  // Held a pixel before the next change point, as a drag would be.
  s = CursorSettings::Of(C(0));
  s.widthText = "50ns";
  s.Apply(doc, 0, false);
  EXPECT_DOUBLE_EQ(EdgeTime(0, 3), 39.9 * kNs);
  EXPECT_DOUBLE_EQ(C(0).time2, 39.9 * kNs);
  // Off the change points every end at that place moves.
  doc.cursors = {Cursor(CURSOR_WIDTH, 0, 5 * kNs, 0, 25 * kNs), Cursor(CURSOR_TRIGGER, 0, 25 * kNs, 1, 50 * kNs)};
  doc.cursors[1].detached = 1;
  s = CursorSettings::Of(C(0));
  s.widthText = "22ns";
  s.Apply(doc, 0, false);
  EXPECT_DOUBLE_EQ(C(0).time2, 27 * kNs);
  EXPECT_DOUBLE_EQ(C(1).time1, 27 * kNs);
}

// Zero line width and zero font height are stored as 1 and 12, and a cleared bold flag as weight
// 400; the type can change from width to trigger through this dialog.
TEST_F(CursorsTest, TheSettingsStoreTheLookAndCanDeleteTheCursor) {
  doc.cursors = {Cursor(CURSOR_WIDTH, 0, 5 * kNs, 0, 10 * kNs), Cursor(CURSOR_TRIGGER, 0, 1, 1, 2),
                 Cursor(CURSOR_TURNAROUND, 0, 1, 0, 1)};
  for (int i = 0; i < 3; ++i) doc.cursorList.rows.push_back(ListRow(i));
  CursorSettings s = CursorSettings::Of(C(0));
  s.lineWidth = 0;
  s.fontHeight = 0;
  s.fontFace = "IPAPGothic";
  s.italic = true;
  s.type = CURSOR_TRIGGER;
  s.detached = true;
  s.textOutLeft = true;
  s.showThreshold = true;
  s.Apply(doc, 0, false);
  EXPECT_EQ(C(0).lineWidth, 1);
  EXPECT_EQ(C(0).fontHeight, 12);
  EXPECT_EQ(C(0).fontWeight, 400);
  EXPECT_EQ(C(0).fontFace, "IPAPGothic");
  EXPECT_EQ(C(0).italic, 1);
  EXPECT_EQ(C(0).type, CURSOR_TRIGGER);
  EXPECT_EQ(C(0).detached, 1);
  EXPECT_EQ(C(0).textOutLeft, 1);
  EXPECT_EQ(C(0).showThreshold, 1);
  EXPECT_FALSE(s.Apply(doc, 2, false));  // a turnaround mark has its own dialog

  // Removing deletes cursor 0 in one commit, shifts the later cursors down one index and drops its
  // list row while renumbering the others.
  s.remove = true;
  CommitCounter commits(doc);
  EXPECT_TRUE(s.Apply(doc, 0, false));
  EXPECT_EQ(commits.count, 1);
  ASSERT_EQ(doc.cursors.size(), 2u);
  EXPECT_EQ(C(0).type, CURSOR_TRIGGER);
  ASSERT_EQ(doc.cursorList.rows.size(), 2u);
  EXPECT_EQ(doc.cursorList.rows[0].cursor, 0);
  EXPECT_EQ(doc.cursorList.rows[1].cursor, 1);
}

// A store and a delete each commit once; the refused apply on a width cursor commits nothing,
// which is why the count is 2.
TEST_F(CursorsTest, TheTurnaroundSettingsStoreOrDelete) {
  doc.cursors = {Cursor(CURSOR_WIDTH, 0, 1, 0, 2), Cursor(CURSOR_TURNAROUND, 0, 1, 0, 1)};
  doc.cursorList.rows = {ListRow(0), ListRow(1)};
  TurnaroundSettings s = TurnaroundSettings::Of(C(1));
  s.color = 0x00FF00;
  s.lineStyle = 2;
  s.lineWidth = 0;
  CommitCounter commits(doc);
  EXPECT_TRUE(s.Apply(doc, 1));
  EXPECT_EQ(C(1).color, 0x00FF00);
  EXPECT_EQ(C(1).lineStyle, 2);
  EXPECT_EQ(C(1).lineWidth, 1);
  EXPECT_FALSE(s.Apply(doc, 0));
  s.remove = true;
  EXPECT_TRUE(s.Apply(doc, 1));
  EXPECT_EQ(doc.cursors.size(), 1u);
  EXPECT_EQ(doc.cursorList.rows.size(), 1u);
  EXPECT_EQ(commits.count, 2);
}

// ---- The chart file ------------------------------------------------------------------------------

TEST_F(CursorsTest, AnnotationsComeBackFromTheChartFileAsTheyWere) {
  // Builds one of each annotation through the tools so every field a file must keep is set: a
  // finished trigger cursor with custom texts and flags, a turnaround mark, a two-line text box
  // and a mark with a non-ASCII name.
  Arm(CURSOR_TRIGGER);
  Press(XAt(10), LowY(0));
  FollowPendingCursor(doc, tools, XAt(30), LowY(2));
  Press(XAt(30), LowY(2));
  DropPendingCursor(doc, tools);
  doc.cursors[0].label = "t__pd__";
  doc.cursors[0].showThreshold = 1;
  doc.cursors[0].leftEndHeight = 2;
  doc.cursors[0].rightThreshold = "VIH";
  doc.cursors[0].textMode = kCursorTextBoth;
  tools.ToggleCursorTool(doc, selection, CURSOR_TURNAROUND);
  Press(XAt(45), LowY(1));
  const int box = BeginShape(doc, SHAPE_TEXT_BOX, XAt(50), 200, false);
  FinishNewShape(doc, box);
  TextBoxEntry{"two\r\nlines", true}.Apply(doc, box);
  AddMarkHere(doc, "マーク", 12 * kNs);
  // The new text box is still selected here, so the read-back check below shows that selection is
  // not written to the file.
  ASSERT_EQ(doc.comments[0].selected, 1);

  CPlsDoc back;
  ASSERT_TRUE(ReadDocument(back, WriteDocument(doc)).ok());
  EXPECT_EQ(back.cursors, doc.cursors);
  EXPECT_EQ(back.cursorList.rows, doc.cursorList.rows);
  EXPECT_EQ(back.marks, doc.marks);
  ASSERT_EQ(back.comments.size(), 1u);
  EXPECT_EQ(back.comments[0].selected, 0);  // the selection is the window's
  SComment stored = doc.comments[0];
  stored.selected = 0;
  EXPECT_EQ(back.comments[0], stored);
}

}  // namespace
}  // namespace pulsor
