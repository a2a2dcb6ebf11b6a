// The annotations in the chart window's mouse handling: presses, drags,
// releases, double-clicks and right clicks through ChartInput.

#include "view/annotations/annotation_input.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "annotation_chart.h"
#include "view/annotations/annotation_moves.h"
#include "view/annotations/cursors.h"
#include "view/annotations/marks.h"

namespace pulsor {
namespace {

using namespace pulsor::testing;

// Stands in for the chart window. It records pointer moves, the pointer shape and context menus,
// and it forwards commits to the document so the undo history grows as it would in the window.
class Host : public ChartInputHost {
 public:
  explicit Host(CPlsDoc& doc) : doc_(doc) {}
  void MovePointer(int x, int y) override { pointerMoves.emplace_back(x, y); }
  void SetPointerShape(int s) override { shape = s; }
  void Redraw() override {}
  void SelectionChanged() override {}
  void ViewScrolled() override {}
  // changes counts only commits that come through ChartInput; commits a test makes on the document
  // directly are not counted.
  void CommitChange() override {
    ++changes;
    doc_.CommitChange();
  }
  void CommitView() override { doc_.CommitView(); }
  void OpenRowSettings(int) override {}
  void OpenAddRow(int) override {}
  void OpenContextMenu(int region, int, int) override { menus.push_back(region); }
  void StatusMessage(int, double) override {}
  TextMeasure& Measure() override { return measure; }

  std::vector<std::pair<int, int>> pointerMoves;
  int shape = -1;
  int changes = 0;
  std::vector<int> menus;
  RecordingMeasure measure;

 private:
  CPlsDoc& doc_;
};

class Dialogs : public AnnotationDialogs {
 public:
  // With `typed` set the dialog is answered with that text and OK, which
  // commits; else it is cancelled.
  bool OpenTextBox(int comment) override {
    opened.push_back("text box " + std::to_string(comment));
    // Apply is reached only when a text is typed, and its result is what the dialog reports back.
    return !typed.empty() && TextBoxEntry{typed, false}.Apply(*doc, comment);
  }
  void OpenCursorSettings(int cursor, int x, int y) override {
    opened.push_back("cursor " + std::to_string(cursor) + " at " + std::to_string(x) + "," + std::to_string(y));
  }
  void OpenTurnaroundSettings(int cursor, int x, int y) override {
    opened.push_back("turnaround " + std::to_string(cursor) + " at " + std::to_string(x) + "," + std::to_string(y));
  }
  void OpenMarkSettings(int mark) override { opened.push_back("mark " + std::to_string(mark)); }
  std::vector<std::string> opened;
  // Set in SetUp; Apply needs the document the box belongs to.
  CPlsDoc* doc = nullptr;
  std::string typed;
};

class AnnotationInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeAnnotationChart(doc);
    // The annotations are attached before any event is sent, so every press reaches them.
    input.SetAnnotations(&annotations);
    dialogs.doc = &doc;
  }

  // A press and a release at one point, with no move in between, which the drawing tools treat as
  // a click rather than a drag.
  void Click(int x, int y, unsigned modifiers = 0) {
    input.LeftDown({x, y, modifiers, 0});
    input.LeftUp({x, y, modifiers, 0});
  }
  // A single Move between press and release is enough to count as a drag.
  void Drag(int x0, int y0, int x1, int y1, unsigned modifiers = 0) {
    input.LeftDown({x0, y0, modifiers, 0});
    input.Move({x1, y1, modifiers, 0});
    input.LeftUp({x1, y1, modifiers, 0});
  }
  // This is a toggle: arming the tool that is already armed disarms it.
  void Arm(int cursorType) { annotations.tools().ToggleCursorTool(doc, input.selection(), cursorType); }
  const SCursor& C(int i) const { return doc.cursors[static_cast<size_t>(i)]; }

  // The declaration order matters: host and input take doc, and annotations takes host's measure,
  // shared and dialogs, so each member comes after what it uses.
  CPlsDoc doc;
  Host host{doc};
  Dialogs dialogs;
  SharedShapeTool shared;
  ChartInput input{doc, host};
  ChartAnnotations annotations{host.measure, &shared, &dialogs};
};

TEST_F(AnnotationInputTest, ThreeClicksAndADoubleClickChainThreeTriggerCursors) {
  Arm(CURSOR_TRIGGER);
  // The first click starts a trigger cursor at 10 ns on row A; each later click ends one cursor
  // and starts the next.
  Click(XAt(10), LowY(0));
  const struct {
    double ns;
    int row;
  } points[] = {{20, 1}, {30, 2}, {40, 0}};
  for (const auto& p : points) {
    // Hovering before each click shows the cursor-end pointer.
    input.Move({XAt(p.ns), LowY(p.row), 0, 0});
    EXPECT_EQ(host.shape, kPointerCursorEnd);
    Click(XAt(p.ns), LowY(p.row));
  }
  // The double-click at 40 ns finishes the chain, and it is followed by its own release. The first
  // two cursors end in circles and the last in an arrow at 40 ns.
  input.DoubleClick({XAt(40), LowY(0), 0, 0});
  input.LeftUp({XAt(40), LowY(0), 0, 0});
  ASSERT_EQ(doc.cursors.size(), 3u);
  EXPECT_EQ(C(0).rightEndShape, kEndCircle);
  EXPECT_EQ(C(1).rightEndShape, kEndCircle);
  EXPECT_EQ(C(2).rightEndShape, kEndArrow);
  EXPECT_DOUBLE_EQ(C(2).time2, 40 * kNs);
  EXPECT_EQ(doc.cursorList.rows.size(), 3u);
  // Presses with a cursor tool armed leave the selection empty.
  EXPECT_TRUE(input.selection().Empty());  // the tool's presses select nothing
}

TEST_F(AnnotationInputTest, AWidthCursorOnTheFirstRowMovesThePointerDown) {
  Arm(CURSOR_WIDTH);
  // A width cursor on the first row needs a blank row above it. The clicked point moves down one
  // row height, 24 pixels, the pointer is moved with it, and the cursor's row1 becomes 1.
  Click(XAt(20), LowY(0));
  ASSERT_EQ(host.pointerMoves.size(), 1u);
  EXPECT_EQ(host.pointerMoves[0], (std::pair<int, int>{XAt(20), LowY(0) + 24}));
  EXPECT_EQ(C(0).row1, 1);
  // A right click drops the pending cursor and opens no menu.
  input.RightUp({XAt(30), LowY(1), 0, 0});
  EXPECT_TRUE(doc.cursors.empty());
  EXPECT_TRUE(host.menus.empty());
  // With nothing pending any more, the second right click opens the context menu.
  input.RightUp({XAt(30), LowY(1), 0, 0});
  EXPECT_EQ(host.menus.size(), 1u);
}

TEST_F(AnnotationInputTest, DrawingAShapeCommitsOnceAndATextBoxOpensItsDialog) {
  annotations.tools().ToggleShapeTool(doc, input.selection(), SHAPE_RECTANGLE);
  // A drag with the rectangle tool makes one comment, left selected, and commits once.
  Drag(XAt(10), 150, XAt(30), 200);
  ASSERT_EQ(doc.comments.size(), 1u);
  EXPECT_EQ(doc.comments[0].selected, 1);
  EXPECT_EQ(host.changes, 1);
  Click(XAt(40), 250);  // a click draws nothing
  EXPECT_EQ(doc.comments.size(), 1u);
  EXPECT_EQ(host.changes, 1);
  EXPECT_EQ(annotations.tools().drawTool(), SHAPE_RECTANGLE);  // the tool stays armed

  annotations.tools().ToggleShapeTool(doc, input.selection(), SHAPE_TEXT_BOX);
  // A text box needs no drag: a single click makes it and opens its dialog with index 1. The
  // cancelled dialog still leaves the box committed.
  Click(XAt(40), 250);
  ASSERT_EQ(doc.comments.size(), 2u);
  EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"text box 1"}));
  EXPECT_EQ(host.changes, 2);
}

TEST_F(AnnotationInputTest, ATextBoxDrawnByDraggingAndTypedIntoIsOneUndoStep) {
  dialogs.typed = "note";
  annotations.tools().ToggleShapeTool(doc, input.selection(), SHAPE_TEXT_BOX);
  // Drawing the box and typing into it are folded into a single commit: the history holds the
  // reset chart plus this one state, and one undo removes box and text together.
  Drag(XAt(10), 150, XAt(30), 220);
  ASSERT_EQ(doc.comments.size(), 1u);
  EXPECT_EQ(doc.comments[0].text, "note");
  EXPECT_EQ(doc.history().size(), 2u);
  doc.Undo();
  EXPECT_TRUE(doc.comments.empty());
  EXPECT_FALSE(doc.CanUndo());
  doc.Redo();
  ASSERT_EQ(doc.comments.size(), 1u);
  EXPECT_EQ(doc.comments[0].text, "note");

  // Cancelled, the box drawn is the step, without a text.
  dialogs.typed.clear();
  // Cancelled, the drawn box is the third state on its own, and nothing is left uncommitted.
  Drag(XAt(40), 150, XAt(60), 220);
  ASSERT_EQ(doc.comments.size(), 2u);
  EXPECT_EQ(doc.history().size(), 3u);
  EXPECT_EQ(DifferenceFromLastCommit(doc), "");
}

TEST_F(AnnotationInputTest, ACursorOrShapeDragEndsWhenTheChartChangesUnderIt) {
  enum class Grabbed { CursorEnd, ShapeSide, NewShape };
  enum class Change { UndoOfItsCreation, CommandRemovingIt };
  // For each of three things grabbed and two ways of removing them, the drag in progress must be
  // abandoned. The button no longer counts as down, the rubber band is gone, and the later move
  // and release commit nothing.
  for (Grabbed grabbed : {Grabbed::CursorEnd, Grabbed::ShapeSide, Grabbed::NewShape}) {
    for (Change change : {Change::UndoOfItsCreation, Change::CommandRemovingIt}) {
      SCOPED_TRACE(static_cast<int>(grabbed) * 10 + static_cast<int>(change));
      CPlsDoc chart;
      MakeAnnotationChart(chart);
      Host recorder(chart);
      ChartInput drag(chart, recorder);
      ChartAnnotations objects(recorder.measure, nullptr, nullptr);
      drag.SetAnnotations(&objects);
      // Move mode lets a press take hold of existing cursors and shapes.
      drag.SetMoveMode(true);
      // The object the drag takes hold of, made by the last commit.
      PointerEvent press{XAt(25), LowY(1), 0, 0};
      if (grabbed == Grabbed::CursorEnd) {
        SCursor cursor = NewCursor(chart, CURSOR_WIDTH, 25 * kNs, 1);
        cursor.time2 = 65 * kNs;
        AddCursor(chart, cursor);
      } else if (grabbed == Grabbed::ShapeSide) {
        chart.comments = {Shape(SHAPE_RECTANGLE, 25 * kNs, 200, 50 * kNs, 250)};
        // y 225 lies on the rectangle's left side at 25 ns, between its top at 200 and its bottom
        // at 250.
        press.y = 225;
      } else {
        // The line gives the commit something for undo to remove. The rectangle tool, with move
        // mode off, makes the press start a new shape.
        chart.comments = {Shape(SHAPE_LINE, 60 * kNs, 300, 70 * kNs, 320)};
        objects.tools().ToggleShapeTool(chart, drag.selection(), SHAPE_RECTANGLE);
        drag.SetMoveMode(false);
        press.y = 200;
      }
      // Committing here makes the state before the drag the last one, so undo and the removing
      // command both change the chart under the drag.
      chart.CommitChange();

      drag.LeftDown(press);
      // These asserts make sure the drag really grabbed an annotation and moved it before the
      // chart changes.
      ASSERT_EQ(drag.drag().kind, DragKind::Annotation);
      drag.Move({XAt(35), press.y + 20, 0, 0});
      ASSERT_TRUE(drag.drag().changed);
      if (change == Change::UndoOfItsCreation) {
        chart.Undo();
      } else {
        if (grabbed == Grabbed::CursorEnd) RemoveCursor(chart, 0);
        chart.comments.clear();
        chart.CommitChange();
      }
      EXPECT_FALSE(drag.ButtonDown());
      EXPECT_FALSE(objects.RubberBand());
      // The history size is taken after the change, so the remaining move and release must add no
      // state.
      const size_t states = chart.history().size();
      drag.Move({XAt(40), press.y + 30, 0, 0});
      drag.LeftUp({XAt(40), press.y + 30, 0, 0});
      EXPECT_EQ(recorder.changes, 0);
      EXPECT_EQ(chart.history().size(), states);
      EXPECT_EQ(DifferenceFromLastCommit(chart), "");
    }
  }
}

// When undo or redo restores a cursor list, any cursor pending at that moment is dropped. The
// restored c1 comes back exactly, nothing pends, and the pointer no longer drags it.
TEST_F(AnnotationInputTest, APendingCursorEndsWithUndoAndRedo) {
  enum class Step { Undo, Redo };
  for (Step step : {Step::Undo, Step::Redo}) {
    SCOPED_TRACE(step == Step::Undo ? "undo" : "redo");
    CPlsDoc chart;
    MakeAnnotationChart(chart);
    Host recorder(chart);
    ChartInput clicks(chart, recorder);
    ChartAnnotations objects(recorder.measure, nullptr, nullptr);
    clicks.SetAnnotations(&objects);
    objects.tools().ToggleCursorTool(chart, clicks.selection(), CURSOR_WIDTH);
    auto click = [&](double ns, int row) {
      clicks.Move({XAt(ns), LowY(row), 0, 0});
      clicks.LeftDown({XAt(ns), LowY(row), 0, 0});
      clicks.LeftUp({XAt(ns), LowY(row), 0, 0});
    };
    auto cursor = [&](int i) { return chart.cursors[static_cast<size_t>(i)]; };

    // Width cursors c0 and c1 on row B, committed one after the other (the
    // first one makes a blank row above B, which is row 2 from then on).
    click(10, 1);
    click(20, 2);
    click(30, 2);
    click(40, 2);
    ASSERT_EQ(chart.cursors.size(), 2u);
    // The reset chart plus one commit per finished cursor.
    ASSERT_EQ(chart.history().size(), 3u);
    const SCursor c1 = cursor(1);
    // A chart without c1, from which undo or redo brings c1 back; meanwhile
    // a new cursor pends, the second one of the list.
    if (step == Step::Undo) {
      RemoveCursor(chart, 1);
      chart.CommitChange();
    } else {
      chart.Undo();
    }
    click(50, 2);
    // The click at 50 ns starts a pending cursor, which takes index 1 in the list.
    ASSERT_EQ(objects.tools().PendingCursor(chart), 1);
    if (step == Step::Undo) {
      chart.Undo();
    } else {
      chart.Redo();
    }
    ASSERT_EQ(chart.cursors.size(), 2u);
    EXPECT_EQ(cursor(1), c1);
    EXPECT_EQ(objects.tools().PendingCursor(chart), -1);

    // c1 does not follow the pointer, and the next click starts a new cursor
    // rather than finishing c1.
    clicks.Move({XAt(55), LowY(2), 0, 0});
    EXPECT_EQ(cursor(1), c1);
    EXPECT_EQ(DifferenceFromLastCommit(chart), "");
    const size_t states = chart.history().size();
    // The click only starts a cursor, so there is no commit; the new cursor takes index 2.
    click(55, 2);
    EXPECT_EQ(chart.history().size(), states);
    ASSERT_EQ(chart.cursors.size(), 3u);
    EXPECT_EQ(cursor(1), c1);
    EXPECT_EQ(objects.tools().PendingCursor(chart), 2);
  }
}

// Whatever changes the armed tool, the pending width cursor on row A is removed together with the
// blank row it added. The chart is left as last committed, with no undo step.
TEST_F(AnnotationInputTest, ArmingAToolDropsAPendingWidthCursorWithItsBlankRow) {
  enum class Then { ArmTextBox, DisarmWidthCursor, ArmTriggerCursor, ArmShapeSelection };
  for (Then then : {Then::ArmTextBox, Then::DisarmWidthCursor, Then::ArmTriggerCursor, Then::ArmShapeSelection}) {
    SCOPED_TRACE(static_cast<int>(then));
    CPlsDoc chart;
    MakeAnnotationChart(chart);
    Host recorder(chart);
    ChartInput clicks(chart, recorder);
    ChartAnnotations objects(recorder.measure, nullptr, nullptr);
    clicks.SetAnnotations(&objects);
    AnnotationTools& tools = objects.tools();
    tools.ToggleCursorTool(chart, clicks.selection(), CURSOR_WIDTH);
    // On the first row the label line needs a blank row above it.
    clicks.LeftDown({XAt(20), LowY(0), 0, 0});
    clicks.LeftUp({XAt(20), LowY(0), 0, 0});
    // The three chart rows plus the blank row inserted above row A.
    ASSERT_EQ(chart.signals.size(), 4u);
    ASSERT_EQ(chart.cursors.size(), 1u);
    switch (then) {
      case Then::ArmTextBox: tools.ToggleShapeTool(chart, clicks.selection(), SHAPE_TEXT_BOX); break;
      case Then::DisarmWidthCursor: tools.ToggleCursorTool(chart, clicks.selection(), CURSOR_WIDTH); break;
      case Then::ArmTriggerCursor: tools.ToggleCursorTool(chart, clicks.selection(), CURSOR_TRIGGER); break;
      case Then::ArmShapeSelection: tools.ToggleSelectTool(chart, clicks.selection()); break;
    }
    EXPECT_EQ(tools.PendingCursor(chart), -1);
    EXPECT_EQ(chart.signals.size(), 3u);
    EXPECT_TRUE(chart.cursors.empty());
    EXPECT_TRUE(chart.cursorList.rows.empty());
    EXPECT_EQ(DifferenceFromLastCommit(chart), "");
    EXPECT_FALSE(chart.CanUndo());
  }
}

TEST_F(AnnotationInputTest, TheSelectionToolSelectsByPressOrRubberBand) {
  SComment a, b;
  a.type = b.type = SHAPE_RECTANGLE;
  a.time1 = 10 * kNs;
  a.time2 = 20 * kNs;
  b.time1 = 40 * kNs;
  b.time2 = 50 * kNs;
  a.y1 = b.y1 = 150;
  a.y2 = b.y2 = 170;
  doc.comments = {a, b};
  annotations.tools().ToggleSelectTool(doc, input.selection());
  EXPECT_TRUE(shared.SelectArmed());
  // A plain click on a selects it; the Ctrl-click then adds b without dropping a.
  Click(XAt(15), 160);
  EXPECT_EQ(doc.comments[0].selected, 1);
  Click(XAt(45), 160, kModCtrl);
  EXPECT_EQ(doc.comments[0].selected + doc.comments[1].selected, 2);

  // A press on empty space clears the selection. Dragging from there draws a rubber band, and its
  // release selects the shapes inside, here only b, which spans 40..50 ns within 35..55.
  input.LeftDown({XAt(35), 140, 0, 0});
  EXPECT_EQ(doc.comments[0].selected + doc.comments[1].selected, 0);
  input.Move({XAt(55), 180, 0, 0});
  EXPECT_EQ(annotations.RubberBand(), (Rect{XAt(35), 140, XAt(55), 180}));
  input.LeftUp({XAt(55), 180, 0, 0});
  EXPECT_FALSE(annotations.RubberBand());
  EXPECT_EQ(doc.comments[1].selected, 1);
  EXPECT_EQ(host.changes, 0);  // a selection is no change of the chart
}

TEST_F(AnnotationInputTest, InMoveModeCursorsAndShapesAreDraggedAndCommittedOnRelease) {
  input.SetMoveMode(true);
  SCursor cursor = NewCursor(doc, CURSOR_WIDTH, 15 * kNs, 0);
  cursor.time2 = 35 * kNs;
  cursor.row2 = 1;
  cursor.labelY = 150;
  doc.cursors = {cursor};
  SComment line;
  line.type = SHAPE_LINE;
  line.time1 = 60 * kNs;
  line.time2 = 55 * kNs;
  line.y1 = 300;
  line.y2 = 320;
  doc.comments = {line};

  // y 151 is one pixel from the label line at 150, close enough to grab it with the row-resize
  // pointer.
  EXPECT_EQ(input.PointerShapeAt(XAt(25), 151), kPointerResizeRow);
  Drag(XAt(25), 151, XAt(25), 180);
  EXPECT_EQ(C(0).labelY, 180);
  EXPECT_EQ(host.changes, 1);
  // The cursor's end at 35 ns on row B shows the column-resize pointer; dragging it moves time2.
  // Each drag commits once, on release.
  EXPECT_EQ(input.PointerShapeAt(XAt(35), LowY(1)), kPointerResizeColumn);
  Drag(XAt(35), LowY(1), XAt(37), LowY(1));
  EXPECT_DOUBLE_EQ(C(0).time2, 37 * kNs);
  EXPECT_EQ(host.changes, 2);

  // A line's end is grabbed with the pointer put exactly onto it.
  Drag(XAt(55) + 1, 319, XAt(50), 330);
  // The press one pixel off the line's end at (55 ns, 320) snaps the pointer onto the end itself.
  EXPECT_EQ(host.pointerMoves.back(), (std::pair<int, int>{XAt(55), 320}));
  EXPECT_DOUBLE_EQ(doc.comments[0].time2, 50 * kNs);
  EXPECT_EQ(doc.comments[0].y2, 330);
  EXPECT_EQ(host.changes, 3);

  // Out of move mode the label line is no longer grabbed.
  input.SetMoveMode(false);
  EXPECT_EQ(input.PointerShapeAt(XAt(25), 180), kPointerIdle);
}

TEST_F(AnnotationInputTest, ChangePointDragsTakeWidthKeepingCursorsAlong) {
  doc.keepWidthCursorSpan = 1;
  input.SetMoveMode(true);
  SCursor cursor = NewCursor(doc, CURSOR_WIDTH, 20 * kNs, 0);
  cursor.time2 = 30 * kNs;
  cursor.row2 = 1;
  cursor.labelY = 300;
  doc.cursors = {cursor};
  // With keepWidthCursorSpan set, dragging row A's change point from 20 to 23 ns moves the width
  // cursor's ends by the same 3 ns, 20 to 23 and 30 to 33. Row B's change point at 30, under the
  // far end, follows to 33.
  Drag(XAt(20), LowY(0), XAt(23), LowY(0));
  EXPECT_DOUBLE_EQ(doc.signals[0].edges[2].time, 23 * kNs);
  EXPECT_DOUBLE_EQ(doc.signals[1].edges[3].time, 33 * kNs);
  EXPECT_DOUBLE_EQ(C(0).time1, 23 * kNs);
  EXPECT_DOUBLE_EQ(C(0).time2, 33 * kNs);
}

TEST_F(AnnotationInputTest, MarksAreDraggedFromTheRulerBandWhichDropsTheShapeSelection) {
  SMark mark;
  mark.label = "M";
  mark.time = 10 * kNs;
  doc.marks = {mark};
  SComment line;
  line.type = SHAPE_LINE;
  line.selected = 1;
  doc.comments = {line};
  EXPECT_EQ(input.PointerShapeAt(XAt(10), kHeader - 5), kPointerMoveMark);
  // A press in the ruler band just above kHeader grabs the mark. The drag sets its time to 14 ns
  // and its label offset to 20, and clears the line's selection without a selection of its own.
  Drag(XAt(10), kHeader - 5, XAt(14), kHeader + 20);
  EXPECT_DOUBLE_EQ(doc.marks[0].time, 14 * kNs);
  EXPECT_EQ(doc.marks[0].labelOffset, 20);
  EXPECT_EQ(doc.comments[0].selected, 0);
  EXPECT_EQ(host.changes, 1);
  EXPECT_TRUE(input.selection().Empty());
}

TEST_F(AnnotationInputTest, DoubleClicksOpenTheSettingsOfWhatIsUnderThePointer) {
  SCursor width = NewCursor(doc, CURSOR_WIDTH, 10 * kNs, 0);
  width.time2 = 30 * kNs;
  width.labelY = 300;
  SCursor turn = NewCursor(doc, CURSOR_TURNAROUND, 55 * kNs, 1);
  doc.cursors = {width, turn};
  SComment box;
  box.type = SHAPE_TEXT_BOX;
  box.time1 = 40 * kNs;
  box.time2 = 50 * kNs;
  box.y1 = 200;
  box.y2 = 240;
  doc.comments = {box};
  SMark mark;
  mark.label = "M";
  mark.time = 10 * kNs;
  doc.marks = {mark};
  // The value at row C's change point at 10 ns is saved so the last check can show that a
  // double-click on empty chart stepped it.
  const int before = doc.signals[2].edges[1].value();
  // Each double-click hits a different object: the width cursor's label line at 300, the
  // turnaround cursor just right of 55 ns on row B, the text box, and the mark in the ruler band.
  // Each opens its own dialog, and the cursor dialogs also receive a position.
  input.DoubleClick({XAt(22), 301, 0, 0});
  input.DoubleClick({XAt(55) + 2, BaseY(1) - 16 + 3, 0, 0});  // row B is high at 55 ns
  input.DoubleClick({XAt(45), 220, 0, 0});
  input.DoubleClick({XAt(10), kHeader - 5, 0, 0});
  EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"cursor 0 at 384,300", "turnaround 1 at 734,82", "text box 0",
                                                      "mark 0"}));
  // Elsewhere the double-click steps the value as before.
  input.DoubleClick({XAt(15), LowY(2), 0, 0});
  EXPECT_NE(doc.signals[2].edges[1].value(), before);
}

}  // namespace
}  // namespace pulsor
