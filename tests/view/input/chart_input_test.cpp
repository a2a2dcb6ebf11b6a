#include "view/input/chart_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "view/geometry.h"
#include "view/view_texts.h"
#include "view_chart.h"

namespace pulsor {
namespace {

using namespace pulsor::testing;

// Rows A, B, C of 24 pixels toggling every 10 ns up to 100 ns, with a view
// wide enough for 100 ns; its first state in the history.
void MakeChart(CPlsDoc& doc) {
  MakeToggleChart(doc, kWaveLeft + 1000);
  doc.ResetHistory();
}

double EdgeTime(const CPlsDoc& doc, int row, int index) {
  return doc.signals[static_cast<size_t>(row)].edges[static_cast<size_t>(index)].time;
}

class FixedMeasure : public TextMeasure {
 public:
  int TextWidth(std::string_view text, const FontSpec&) override { return 7 * static_cast<int>(text.size()); }
  int TextHeight(std::string_view, const FontSpec& font) override { return font.height; }
};

// The window's side, recording what the controller asks of it and
// committing to the document as the window does.
class RecordingHost : public ChartInputHost {
 public:
  explicit RecordingHost(CPlsDoc& doc) : doc_(doc) {}
  void MovePointer(int x, int y) override { pointerMoves.emplace_back(x, y); }
  void SetPointerShape(int s) override { shape = s; }
  void Redraw() override {}
  void SelectionChanged() override { ++selectionChanges; }
  void ViewScrolled() override { ++scrolls; }
  void CommitChange() override {
    ++changes;
    doc_.CommitChange();
  }
  void CommitView() override {
    ++views;
    doc_.CommitView();
  }
  void OpenRowSettings(int row) override { settingsRow = row; }
  void OpenAddRow(int index) override { addRowAt = index; }
  void OpenContextMenu(int region, int, int) override { menus.push_back(region); }
  void StatusMessage(int code, double value) override { status.emplace_back(code, value); }
  TextMeasure& Measure() override { return measure; }

  std::vector<std::pair<int, int>> pointerMoves;
  int shape = -1;
  int selectionChanges = 0;
  int scrolls = 0;
  int changes = 0;
  int views = 0;
  int settingsRow = -1;
  int addRowAt = -1;
  std::vector<int> menus;
  std::vector<std::pair<int, double>> status;
  FixedMeasure measure;

 private:
  CPlsDoc& doc_;
};

class ChartInputTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeChart(doc); }

  void Press(int x, int y, unsigned modifiers = 0) { input.LeftDown({x, y, modifiers, now}); }
  void MoveTo(int x, int y) { input.Move({x, y, 0, now}); }
  void Release(int x, int y) { input.LeftUp({x, y, 0, now}); }
  void Drag(int x0, int y0, int x1, int y1) {
    Press(x0, y0);
    MoveTo(x1, y1);
    Release(x1, y1);
  }
  KeyEvent Key(InputKey key, int x, int y, int64_t timeMs, bool repeat = false, unsigned modifiers = 0) {
    return KeyEvent{key, modifiers, repeat, x, y, timeMs};
  }

  CPlsDoc doc;
  RecordingHost host{doc};
  ChartInput input{doc, host};
  int64_t now = 0;
};

// ---- Grabbing and dragging change points -------------------------------------------------

TEST_F(ChartInputTest, AChangePointIsGrabbedWithinTwoPixelsInItsFontBand) {
  // Row A's change point at 20 ns sits at x 384; the band reaching it starts
  // 8 pixels below the row's top (24 - font 12 - 4).
  const int top = kHeader;
  struct Case {
    int x, y;
    bool fitHeight;
    int expected;  // index in row A, -1 for nothing
  };
  const Case cases[] = {
      {386, top + 12, false, 2}, {382, top + 12, false, 2}, {387, top + 12, false, -1},
      {381, top + 12, false, -1}, {386, top + 8, false, 2}, {386, top + 7, false, -1},
      {386, top + 2, true, 2},  // a wave that fills the row is reached anywhere in it
  };
  for (const Case& c : cases) {
    doc.signals.Mutable(0).fitHeight = c.fitHeight ? 1 : 0;
    std::optional<EdgeRef> grabbed = input.ChangePointAt(c.x, c.y);
    if (c.expected < 0) {
      EXPECT_FALSE(grabbed) << c.x << "," << c.y;
    } else {
      ASSERT_TRUE(grabbed) << c.x << "," << c.y;
      EXPECT_EQ(*grabbed, (EdgeRef{0, c.expected}));
    }
  }

  // Two change points equally near: the right one.
  SEdge close = doc.signals[0].edges[1];
  close.time = 10.4 * kNs;  // x 288, four pixels right of 10 ns
  auto& edges = doc.signals.Mutable(0).edges;
  edges.insert(edges.begin() + 2, close);
  EXPECT_EQ(GrabbableChangePoint(doc, doc.signals[0], 286), 2);

  // Out of move mode the same press selects instead.
  Press(386, YInRow(0));
  EXPECT_EQ(input.drag().kind, DragKind::Selection);
  Release(386, YInRow(0));
  input.SetMoveMode(true);
  Press(386, YInRow(1));
  EXPECT_EQ(input.drag().kind, DragKind::ChangePoint);
  EXPECT_EQ(host.shape, kPointerResizeColumn);
}

TEST_F(ChartInputTest, ADragPastTheNeighbourHoldsOnePixelBeforeItAndPutsThePointerBack) {
  struct Case {
    bool snap;
    int heldX;        // where the pointer is put back
    double heldTime;  // where the change point stays
  };
  // Without snapping the last pixel before 30 ns is 29.9 ns; with the 1 ns
  // grid, pixels from 29.5 ns on snap to 30 ns, so 29 ns at x 478 holds.
  for (const Case& c : {Case{false, 483, 29.9 * kNs}, Case{true, 478, 29 * kNs}}) {
    SCOPED_TRACE(c.snap);
    CPlsDoc chart;
    MakeChart(chart);
    chart.timeAxis.grids.front().snap = c.snap ? 1 : 0;
    RecordingHost recorder(chart);
    ChartInput drag(chart, recorder);
    drag.SetMoveMode(true);
    drag.LeftDown({384, YInRow(0), 0, 0});
    drag.Move({454, YInRow(0), 0, 0});
    EXPECT_DOUBLE_EQ(EdgeTime(chart, 0, 2), 27 * kNs);
    EXPECT_TRUE(recorder.pointerMoves.empty());
    drag.Move({520, YInRow(0), 0, 0});
    ASSERT_EQ(recorder.pointerMoves.size(), 1u);
    EXPECT_EQ(recorder.pointerMoves[0], std::make_pair(c.heldX, YInRow(0)));
    EXPECT_DOUBLE_EQ(EdgeTime(chart, 0, 2), c.heldTime);
    EXPECT_DOUBLE_EQ(EdgeTime(chart, 0, 3), 30 * kNs);
    EXPECT_FALSE(chart.CanUndo());  // previewed, not yet a change
    drag.LeftUp({c.heldX, YInRow(0), 0, 0});
    EXPECT_EQ(recorder.changes, 1);
    EXPECT_EQ(drag.selection().kind, SelectionKind::None);
    chart.Undo();
    EXPECT_DOUBLE_EQ(EdgeTime(chart, 0, 2), 20 * kNs);
    chart.Redo();
    EXPECT_DOUBLE_EQ(EdgeTime(chart, 0, 2), c.heldTime);
  }
}

TEST_F(ChartInputTest, FollowModeDragsEveryLaterChangePointAlong) {
  input.SetMoveMode(true);
  input.ToggleFollowMode();
  MoveTo(386, YInRow(1));
  EXPECT_EQ(host.shape, kPointerFollowEdge);
  // Row B's change point at 20 ns goes 10 ns right, the later ones with it.
  Drag(384, YInRow(1), 484, YInRow(1));
  const EdgeList& edges = doc.signals[1].edges;
  EXPECT_DOUBLE_EQ(edges[1].time, 10 * kNs);
  for (size_t i = 2; i < edges.size(); ++i) EXPECT_DOUBLE_EQ(edges[i].time, (i * 10 + 10) * kNs) << i;
  EXPECT_DOUBLE_EQ(EdgeTime(doc, 0, 2), 20 * kNs);  // other rows stay
  EXPECT_EQ(host.changes, 1);

  // Left past the earlier neighbour: one pixel after it, the pointer back.
  doc.timeAxis.grids.front().snap = 0;
  Press(484, YInRow(1));
  MoveTo(250, YInRow(1));
  ASSERT_FALSE(host.pointerMoves.empty());
  EXPECT_EQ(host.pointerMoves.back(), std::make_pair(285, YInRow(1)));
  // (The row was copied for the change: read it afresh.)
  EXPECT_DOUBLE_EQ(EdgeTime(doc, 1, 2), 10.1 * kNs);
  EXPECT_DOUBLE_EQ(doc.signals[1].edges.back().time, (110 - 19.9) * kNs);
  Release(285, YInRow(1));
  EXPECT_EQ(host.changes, 2);
}

TEST_F(ChartInputTest, MovedChangePointsKeepAPixelFromTheirNeighboursAndCursorEndsFollow) {
  // Three cursors in row A: one at 20 ns (attached), one at 25 ns (swept
  // over), one detached at 20 ns.
  SCursor attached;
  attached.row1 = attached.row2 = 0;
  attached.time1 = 20 * kNs;
  attached.time2 = 60 * kNs;
  SCursor between = attached;
  between.time1 = 25 * kNs;
  SCursor detached = attached;
  detached.detached = 1;
  doc.cursors = {attached, between, detached};

  const double pixel = TimePerPixel(doc);
  // Without followMode a shift past 30 ns is held a pixel before it.
  EXPECT_DOUBLE_EQ(MoveChangePoints(doc, {{0, 2}}, 50 * kNs, false), 10 * kNs - pixel);
  EXPECT_DOUBLE_EQ(EdgeTime(doc, 0, 2), 30 * kNs - pixel);
  EXPECT_DOUBLE_EQ(doc.cursors[0].time1, 30 * kNs - pixel);
  EXPECT_DOUBLE_EQ(doc.cursors[1].time1, 30 * kNs - pixel);
  EXPECT_DOUBLE_EQ(doc.cursors[2].time1, 20 * kNs);
  EXPECT_DOUBLE_EQ(doc.cursors[0].time2, 60 * kNs);
  // With it the later change points and cursor ends move along.
  EXPECT_DOUBLE_EQ(MoveChangePoints(doc, {{0, 2}}, 5 * kNs, true), 5 * kNs);
  EXPECT_DOUBLE_EQ(EdgeTime(doc, 0, 3), 35 * kNs);
  EXPECT_DOUBLE_EQ(doc.cursors[0].time2, 65 * kNs);
  // The first change point never goes before time 0.
  EXPECT_DOUBLE_EQ(MoveChangePoints(doc, {{1, 0}}, -5 * kNs, false), 0.0);
  EXPECT_DOUBLE_EQ(EdgeTime(doc, 1, 0), 0.0);
}

// ---- Extending waveforms and dragging ends ------------------------------------------------

TEST_F(ChartInputTest, AClickAfterTheEndExtendsTheWaveform) {
  doc.timeAxis.leftTime = 50 * kNs;  // x = 184 + 10 (t - 50 ns)
  Press(kWaveLeft + 603, YInRow(2));  // 110.3 ns snaps to 110 ns
  EXPECT_DOUBLE_EQ(doc.signals[2].edges.back().time, 110 * kNs);
  EXPECT_EQ(doc.signals[2].edges.size(), 11u);
  EXPECT_EQ(host.changes, 1);
  EXPECT_TRUE(input.selection().Empty());
  Release(kWaveLeft + 603, YInRow(2));
  EXPECT_EQ(host.changes, 1);
  doc.Undo();
  EXPECT_DOUBLE_EQ(doc.signals[2].edges.back().time, 100 * kNs);

  // A row of one change point gets its second one there.
  CSignal single;
  single.edges = {SEdge{}};
  EXPECT_TRUE(ExtendWaveform(single, 5 * kNs));
  ASSERT_EQ(single.edges.size(), 2u);
  EXPECT_DOUBLE_EQ(single.edges[1].time, 5 * kNs);
  EXPECT_EQ(single.edges[1].value(), LV_L);
  EXPECT_FALSE(ExtendWaveform(single, 5 * kNs));
}

TEST_F(ChartInputTest, TheEndOfAClockOrASineIsDragged) {
  CSignal clock;
  clock.kind = KIND_CLOCK;
  clock.period = 20 * kNs;
  clock.duty = 50;
  clock.lengthMode = 2;
  clock.rowHeight = 24;
  GenerateClock(clock, 60 * kNs, 0, doc.EndTimeWithoutClocks());
  CSignal sine;
  sine.kind = KIND_SINE;
  sine.rowHeight = 24;
  sine.endTime = 80 * kNs;
  sine.edges.resize(3);
  sine.edges[1].time = 40 * kNs;
  sine.edges[2].time = 70 * kNs;
  doc.signals.push_back(clock);
  doc.signals.push_back(sine);
  doc.ResetHistory();

  const int clockEnd = static_cast<int>(TimeToX(doc, doc.signals[3].edges.back().time));
  Press(clockEnd + 2, YInRow(3));
  ASSERT_EQ(input.drag().kind, DragKind::ClockEnd);
  MoveTo(XAt(45), YInRow(3));
  Release(XAt(45), YInRow(3));
  const CSignal& dragged = doc.signals[3];
  EXPECT_DOUBLE_EQ(dragged.endTime, 45 * kNs);
  EXPECT_EQ(dragged.lengthMode, 0);  // the end holds where it was put
  EXPECT_LE(dragged.edges.back().time, 45 * kNs + clock.period);
  EXPECT_LT(dragged.edges.size(), clock.edges.size());
  EXPECT_EQ(host.changes, 1);

  Press(XAt(80) - 2, YInRow(4));
  ASSERT_EQ(input.drag().kind, DragKind::SineEnd);
  MoveTo(XAt(55), YInRow(4));
  Release(XAt(55), YInRow(4));
  EXPECT_DOUBLE_EQ(doc.signals[4].endTime, 55 * kNs);
  EXPECT_EQ(doc.signals[4].edges.size(), 2u);  // 70 ns is gone, 0 stays
  EXPECT_EQ(host.changes, 2);
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(doc.signals[3], clock);
  EXPECT_EQ(doc.signals[4], sine);

  // Three pixels away is too far.
  Press(XAt(80) + 3, YInRow(4));
  EXPECT_NE(input.drag().kind, DragKind::SineEnd);
}

// ---- Boundaries and rows ---------------------------------------------------------------------

TEST_F(ChartInputTest, BoundaryDragsAndRowMovesEndInOneChange) {
  // The NAME column's right edge is at 120.
  Drag(121, kHeader + 5, 150, kHeader + 5);
  EXPECT_EQ(doc.nameColumnWidth, 126);
  // Row A's bottom is at 78.
  Drag(10, 79, 10, 100);
  EXPECT_EQ(doc.signals[0].rowHeight, 46);
  EXPECT_EQ(host.changes, 2);
  doc.Undo();
  EXPECT_EQ(doc.signals[0].rowHeight, 24);
  EXPECT_EQ(doc.nameColumnWidth, 126);

  // In move mode a press on a row moves it; cursor ends go with their rows.
  SCursor cursor;
  cursor.row1 = 0;
  cursor.row2 = 2;
  doc.cursors = {cursor};
  input.SetMoveMode(true);
  Press(10, YInRow(0));
  EXPECT_EQ(host.shape, kPointerMoveRow);
  MoveTo(10, YInRow(2));
  Release(10, YInRow(2));
  EXPECT_EQ(doc.signals[0].name, "B");
  EXPECT_EQ(doc.signals[2].name, "A");
  EXPECT_EQ(doc.cursors[0].row1, 2);
  EXPECT_EQ(doc.cursors[0].row2, 1);
  EXPECT_EQ(host.changes, 3);
}

// ---- The chart changing under a drag -------------------------------------------------------------

// What a drag of row D (index 3) grabs.
enum class Grabbed { ChangePoint, ClockEnd, SineEnd, RowBottom, Row };

// Row D as the grab needs it: a toggling row, a clock ending at 60 ns or a
// sine ending at 80 ns.
CSignal RowD(Grabbed grabbed) {
  CSignal row = ToggleRow("D");
  if (grabbed == Grabbed::ClockEnd) {
    row.kind = KIND_CLOCK;
    row.period = 20 * kNs;
    row.duty = 50;
    row.lengthMode = 0;
    row.endTime = 60 * kNs;
    GenerateClock(row, 60 * kNs, 0, 60 * kNs);
  } else if (grabbed == Grabbed::SineEnd) {
    row.kind = KIND_SINE;
    row.endTime = 80 * kNs;
    row.edges.resize(3);
    row.edges[1].time = 40 * kNs;
    row.edges[2].time = 70 * kNs;
  }
  return row;
}

TEST_F(ChartInputTest, AChangeOfTheChartFromElsewhereEndsADragWhoseReleaseThenCommitsNothing) {
  struct Grab {
    Grabbed what;
    int x, y;  // the press
    bool moveMode;
  };
  const Grab grabs[] = {
      {Grabbed::ChangePoint, XAt(20) + 1, YInRow(3), true},
      {Grabbed::ClockEnd, -1, YInRow(3), false},  // x: the clock's last change point
      {Grabbed::SineEnd, XAt(80) - 1, YInRow(3), false},
      {Grabbed::RowBottom, 10, RowTopY(4) + 1, false},
      {Grabbed::Row, 10, YInRow(3), true},
  };
  // The change that overtakes the drag: the undo of the commit that added
  // row D, or a command that removes it.
  enum class Change { Undo, RemovingCommand };
  for (const Grab& grab : grabs) {
    for (Change change : {Change::Undo, Change::RemovingCommand}) {
      SCOPED_TRACE(static_cast<int>(grab.what) * 10 + static_cast<int>(change));
      CPlsDoc chart;
      MakeChart(chart);
      chart.signals.push_back(RowD(grab.what));
      chart.CommitChange();
      RecordingHost recorder(chart);
      ChartInput drag(chart, recorder);
      drag.SetMoveMode(grab.moveMode);

      const int x = grab.x >= 0 ? grab.x : static_cast<int>(TimeToX(chart, chart.signals[3].edges.back().time)) + 1;
      drag.LeftDown({x, grab.y, 0, 0});
      ASSERT_NE(drag.drag().kind, DragKind::Selection);
      drag.Move({XAt(25), YInRow(1), 0, 0});
      ASSERT_TRUE(drag.drag().changed);
      if (change == Change::Undo) {
        chart.Undo();
      } else {
        chart.signals.erase(std::find_if(chart.signals.begin(), chart.signals.end(),
                                         [](const CSignal& row) { return row.name == "D"; }) -
                            chart.signals.begin());
        chart.CommitChange();
      }
      EXPECT_EQ(chart.signals.size(), 3u);
      EXPECT_FALSE(drag.ButtonDown());
      const size_t states = chart.history().size();
      const int current = chart.history().current();

      // The pointer goes on moving with the button held, and lets go.
      drag.Move({XAt(45), YInRow(3), 0, 0});
      drag.Move({XAt(35), RowTopY(4) + 9, 0, 0});
      drag.LeftUp({XAt(35), RowTopY(4) + 9, 0, 0});
      EXPECT_EQ(recorder.changes, 0);
      EXPECT_EQ(chart.history().size(), states);
      EXPECT_EQ(chart.history().current(), current);
      EXPECT_EQ(DifferenceFromLastCommit(chart), "");
    }
  }
  // A set of change points that names one the chart does not have moves
  // nothing.
  EXPECT_EQ(MoveChangePoints(doc, {{0, 2}, {7, 0}}, 5 * kNs, false), 0.0);
  EXPECT_EQ(MoveChangePoints(doc, {{0, 40}}, 5 * kNs, true), 0.0);
  EXPECT_DOUBLE_EQ(EdgeTime(doc, 0, 2), 20 * kNs);
}

TEST_F(ChartInputTest, ACommandCancelsTheDragFirstWhileAViewChangeLetsItGoOn) {
  input.SetMoveMode(true);
  // Row A's change point at 20 ns, dragged to 25 ns: a command about to run
  // takes the move back, and the release commits nothing.
  Press(XAt(20), YInRow(0));
  MoveTo(XAt(25), YInRow(0));
  ASSERT_DOUBLE_EQ(EdgeTime(doc, 0, 2), 25 * kNs);
  EXPECT_TRUE(input.CancelDrag());
  EXPECT_DOUBLE_EQ(EdgeTime(doc, 0, 2), 20 * kNs);
  EXPECT_EQ(DifferenceFromLastCommit(doc), "");
  MoveTo(XAt(27), YInRow(0));
  Release(XAt(27), YInRow(0));
  EXPECT_DOUBLE_EQ(EdgeTime(doc, 0, 2), 20 * kNs);
  EXPECT_EQ(host.changes, 0);
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_FALSE(input.CancelDrag());  // nothing to cancel

  // Scrolling the view is no change of the chart: the drag goes on and its
  // release is one step.
  Press(XAt(20), YInRow(0));
  MoveTo(XAt(25), YInRow(0));
  doc.firstRow = 1;
  doc.CommitView();
  doc.firstRow = 0;
  doc.CommitView();
  MoveTo(XAt(26), YInRow(0));
  Release(XAt(26), YInRow(0));
  EXPECT_DOUBLE_EQ(EdgeTime(doc, 0, 2), 26 * kNs);
  EXPECT_EQ(host.changes, 1);

  // Nor does a selection drag end: it changes nothing in the chart.
  input.SetMoveMode(false);
  Press(XAt(52), YInRow(1));
  EXPECT_FALSE(input.CancelDrag());
  doc.Undo();
  MoveTo(XAt(60), YInRow(1));
  Release(XAt(60), YInRow(1));
  EXPECT_DOUBLE_EQ(input.selection().Width(), 8 * kNs);
}

// ---- Selection ---------------------------------------------------------------------------------

TEST_F(ChartInputTest, SelectingBeyondTheEdgesScrollsAndEndsWithoutAnUndoStep) {
  for (int i = 0; i < 20; ++i) doc.signals.push_back(doc.signals[0]);  // rows to scroll through
  doc.ResetHistory();
  struct Case {
    int pressX, pressY;
    int moveX, moveY;
    double leftTime;  // after the move, with leftTime 20 ns and firstRow 4 before
    int firstRow;
  };
  const int below = doc.viewHeight;
  const Case cases[] = {
      // Right of the window: one step of a tenth tick (1 ns) for the first 32 pixels, two beyond.
      {XAt(30), YInRow(1), doc.viewWidth + 10, YInRow(1), 21 * kNs, 4},
      {XAt(30), YInRow(1), doc.viewWidth + 40, YInRow(1), 22 * kNs, 4},
      // Left of the waveform area: -2 steps just left of it.
      {XAt(30), YInRow(1), kWaveLeft - 1, YInRow(1), 18 * kNs, 4},
      // The columns scroll time only to the right, rows either way.
      {10, YInRow(1), 5, YInRow(1), 20 * kNs, 4},
      {10, YInRow(1), 10, below + 40, 20 * kNs, 6},
      {10, YInRow(1), 10, kHeader - 1, 20 * kNs, 2},
      // A press in the ruler band scrolls rows only downwards.
      {XAt(30), 10, XAt(40), 5, 20 * kNs, 4},
      {XAt(30), 10, XAt(40), below + 40, 20 * kNs, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pressX << "," << c.pressY << " -> " << c.moveX << "," << c.moveY);
    doc.timeAxis.leftTime = 20 * kNs;
    doc.firstRow = 4;
    host.views = 0;
    input.LeftDown({c.pressX, c.pressY, 0, 0});
    input.Move({c.moveX, c.moveY, 0, 0});
    EXPECT_DOUBLE_EQ(doc.timeAxis.leftTime, c.leftTime);
    EXPECT_EQ(doc.firstRow, c.firstRow);
    input.LeftUp({c.moveX, c.moveY, 0, 0});
    const bool scrolled = c.leftTime != 20 * kNs || c.firstRow != 4;
    EXPECT_EQ(host.views, scrolled ? 1 : 0);
  }
  EXPECT_EQ(host.changes, 0);
  EXPECT_FALSE(doc.CanUndo());
}

TEST_F(ChartInputTest, ARightClickKeepsTheSelectionItFallsInAndElseSelectsThere) {
  struct Case {
    Selection before;
    int x, y;
    Selection after;
    int menu;  // -1 for none
  };
  auto timeOver = [](int row1, int row2, double t1, double t2) {
    Selection s;
    s.kind = SelectionKind::TimeOverRows;
    s.row1 = row1;
    s.row2 = row2;
    s.time1 = t1;
    s.time2 = t2;
    return s;
  };
  auto rows = [](int row1, int row2) {
    Selection s;
    s.kind = SelectionKind::WholeRows;
    s.row1 = row1;
    s.row2 = row2;
    return s;
  };
  const Selection range = timeOver(0, 1, 10 * kNs, 20 * kNs);
  const Case cases[] = {
      {range, XAt(15), YInRow(1), range, kRegionWaveform},
      {range, XAt(15.3), YInRow(2), timeOver(2, 2, 15 * kNs, 15 * kNs), kRegionWaveform},
      {range, XAt(25), YInRow(0), timeOver(0, 0, 25 * kNs, 25 * kNs), kRegionWaveform},
      {range, 10, YInRow(1), rows(1, 1), kRegionColumns},
      {rows(0, 1), XAt(50), YInRow(1), rows(0, 1), kRegionWaveform},
      {rows(0, 1), 10, YInRow(0), rows(0, 1), kRegionColumns},
      {range, XAt(50), 10, range, kRegionRuler},
      {range, XAt(50), kHeader + 200, Selection{}, kRegionWaveform},  // below the rows
      {range, doc.viewWidth + 5, YInRow(0), range, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    input.selection() = c.before;
    host.menus.clear();
    input.RightUp({c.x, c.y, 0, 0});
    const Selection& s = input.selection();
    EXPECT_EQ(s.kind, c.after.kind);
    EXPECT_EQ(s.row1, c.after.row1);
    EXPECT_EQ(s.row2, c.after.row2);
    EXPECT_DOUBLE_EQ(s.time1, c.after.time1);
    EXPECT_DOUBLE_EQ(s.time2, c.after.time2);
    if (c.menu < 0) {
      EXPECT_TRUE(host.menus.empty());
    } else {
      EXPECT_EQ(host.menus, std::vector<int>{c.menu});
    }
  }
  // The tracking pointer holds the last point for the menu's commands.
  input.RightUp({XAt(33.4), YInRow(0), 0, 0});
  EXPECT_DOUBLE_EQ(input.tracking().offset, 33 * kNs);
  ASSERT_TRUE(input.tracking().x);
  EXPECT_EQ(*input.tracking().x, XAt(33));
}

// ---- Double-clicks ---------------------------------------------------------------------------------

TEST_F(ChartInputTest, ADoubleClickActsByRegion) {
  // The NAME column's boundary: its automatic width (the widest name + 12).
  doc.signals.Mutable(1).name = "LONGER";
  input.DoubleClick({120, kHeader + 5, 0, 0});
  input.LeftUp({120, kHeader + 5, 0, 0});
  EXPECT_EQ(doc.nameColumnWidth, 7 * 6 + 12);
  // Row A's bottom: its automatic height (font 12 + 12).
  doc.signals.Mutable(0).rowHeight = 40;
  input.DoubleClick({10, kHeader + 40, 0, 0});
  EXPECT_EQ(doc.signals[0].rowHeight, 24);
  EXPECT_EQ(host.changes, 2);
  // A row opens its settings, below the last row the add-row dialog.
  input.DoubleClick({10, YInRow(1), 0, 0});
  EXPECT_EQ(host.settingsRow, 1);
  input.DoubleClick({10, YInRow(5), 0, 0});
  EXPECT_EQ(host.addRowAt, 3);
  EXPECT_FALSE(input.ButtonDown());  // the dialogs took the release

  // In the waveform the segment's value steps: L to H, the quad values off.
  input.selection() = Selection{};
  Press(XAt(5), YInRow(2));
  Release(XAt(5), YInRow(2));
  input.DoubleClick({XAt(5), YInRow(2), 0, 0});
  EXPECT_EQ(doc.signals[2].edges[0].value(), LV_H);
  EXPECT_EQ(host.changes, 3);
  // The release that ends it does not drop a selection.
  input.selection() = Selection{};
  input.selection().kind = SelectionKind::TimeOverRows;
  input.LeftUp({XAt(5), YInRow(2), 0, 0});
  EXPECT_EQ(input.selection().kind, SelectionKind::TimeOverRows);
  doc.Undo();
  EXPECT_EQ(doc.signals[2].edges[0].value(), LV_L);
}

// ---- Keys ----------------------------------------------------------------------------------------

TEST_F(ChartInputTest, TwoZPressesWithin500MsAtOnePointAreADoubleClickAndRepeatsAreIgnored) {
  const int x = XAt(15);
  const int y = YInRow(1);
  // B is H from 10 ns; Z down and up is a click that selects nothing.
  EXPECT_TRUE(input.KeyDown(Key(InputKey::Z, x, y, 0)));
  EXPECT_EQ(input.drag().kind, DragKind::Selection);
  EXPECT_TRUE(input.KeyDown(Key(InputKey::Z, x, y, 30, true)));  // a repeat: still one press
  EXPECT_TRUE(input.KeyUp(Key(InputKey::Z, x, y, 100)));
  EXPECT_TRUE(input.selection().Empty());
  // Down again 400 ms after the key came up: the value steps (H to Z).
  input.KeyDown(Key(InputKey::F11, x, y, 500));
  input.KeyUp(Key(InputKey::F11, x, y, 520));
  EXPECT_EQ(doc.signals[1].edges[1].value(), LV_Z);
  EXPECT_EQ(host.changes, 1);
  // A third press right after starts afresh, and so does one too late or
  // elsewhere.
  input.KeyDown(Key(InputKey::Z, x, y, 600));
  input.KeyUp(Key(InputKey::Z, x, y, 610));
  input.KeyDown(Key(InputKey::Z, x, y, 1200));
  input.KeyUp(Key(InputKey::Z, x, y, 1210));
  input.KeyDown(Key(InputKey::Z, x + 1, y, 1300));
  input.KeyUp(Key(InputKey::Z, x + 1, y, 1310));
  EXPECT_EQ(host.changes, 1);

  // Held down while the pointer moves, the key drags a selection.
  input.KeyDown(Key(InputKey::Z, XAt(20), y, 5000));
  input.Move({XAt(30), y, 0, 5100});
  input.KeyUp(Key(InputKey::Z, XAt(30), y, 5140, true));
  input.KeyDown(Key(InputKey::Z, XAt(30), y, 5150, true));
  input.KeyUp(Key(InputKey::Z, XAt(30), y, 5200));
  EXPECT_DOUBLE_EQ(input.selection().Width(), 10 * kNs);
  // Ctrl+Z belongs to the menus.
  EXPECT_FALSE(input.KeyDown(Key(InputKey::Z, x, y, 9000, false, kModCtrl)));
}

TEST_F(ChartInputTest, ArrowKeysMoveThePointerOrScroll) {
  doc.timeAxis.leftTime = 20 * kNs;
  for (int i = 0; i < 10; ++i) doc.signals.push_back(doc.signals[0]);
  struct Case {
    InputKey key;
    unsigned modifiers;
    std::pair<int, int> pointer;  // where the pointer goes; (-1, -1) when it stays
    double leftTime;
    int firstRow;
  };
  const int x = XAt(35);  // 55 ns with leftTime 20 ns
  const int y = 200;
  const Case cases[] = {
      {InputKey::Left, 0, {x - 1, y}, 20 * kNs, 0},
      {InputKey::Down, 0, {x, y + 1}, 20 * kNs, 0},
      {InputKey::Up, kModShift, {x, y - 24}, 20 * kNs, 0},
      {InputKey::Right, kModShift, {x + 10, y}, 20 * kNs, 0},  // one 1 ns grid step
      {InputKey::Right, kModAlt, {-1, -1}, 21 * kNs, 0},
      {InputKey::Left, kModAlt | kModShift, {-1, -1}, 10 * kNs, 0},
      {InputKey::Down, kModAlt | kModShift, {-1, -1}, 20 * kNs, 5},
      {InputKey::Up, kModAlt, {-1, -1}, 20 * kNs, 0},
  };
  for (const Case& c : cases) {
    doc.timeAxis.leftTime = 20 * kNs;
    doc.firstRow = 0;
    host.pointerMoves.clear();
    EXPECT_TRUE(input.KeyDown(Key(c.key, x, y, 0, false, c.modifiers)));
    if (c.pointer.first < 0) {
      EXPECT_TRUE(host.pointerMoves.empty());
    } else {
      EXPECT_EQ(host.pointerMoves, (std::vector<std::pair<int, int>>{c.pointer}));
    }
    EXPECT_DOUBLE_EQ(doc.timeAxis.leftTime, c.leftTime);
    EXPECT_EQ(doc.firstRow, c.firstRow);
  }
  EXPECT_EQ(host.changes + host.views, 0);  // keys never commit

  // X opens the menu at the pointer as a right click there.
  EXPECT_TRUE(input.KeyDown(Key(InputKey::X, XAt(5), YInRow(0), 0)));
  EXPECT_EQ(host.menus, std::vector<int>{kRegionWaveform});
  EXPECT_EQ(input.selection().kind, SelectionKind::TimeOverRows);
}

// ---- Modes and texts ------------------------------------------------------------------------------

TEST_F(ChartInputTest, MoveModeDropsTheSelectionAndTellsTheStatusBar) {
  Drag(XAt(10), YInRow(0), XAt(20), YInRow(0));
  ASSERT_FALSE(input.selection().Empty());
  host.status.clear();
  input.ToggleMoveMode();
  EXPECT_TRUE(input.modes().moveMode);
  EXPECT_TRUE(input.selection().Empty());
  EXPECT_EQ(host.status.back(), std::make_pair(kStatusMoveMode, 1.0));
  MoveTo(XAt(50), YInRow(0) - 10);  // above the font band: no change point
  EXPECT_EQ(host.shape, kPointerMoveMode);
  doc.keepWidthCursorSpan = 1;
  MoveTo(XAt(50), YInRow(0));
  EXPECT_EQ(host.shape, kPointerKeepWidthEdge);
  input.ToggleFollowMode();
  MoveTo(XAt(50) + 1, YInRow(0));
  EXPECT_EQ(host.shape, kPointerKeepWidthFollowEdge);
  MoveTo(10, YInRow(0));
  EXPECT_EQ(host.shape, kPointerMoveRow);

  EXPECT_EQ(EditModeReadOut(1, 0), "　切取:L　貼付:上書");
  EXPECT_EQ(EditModeReadOut(0, 1), "　切取:消去　貼付:挿入");
  EXPECT_FALSE(LogicMenuOffersValue(LV_Q1, false));
  EXPECT_TRUE(LogicMenuOffersValue(LV_Q2, true));
  EXPECT_TRUE(LogicMenuOffersValue(LV_X, false));
}

// ---- The annotations' hooks -------------------------------------------------------------------------

// A mark at x 500 over every row; the mark, the cursors and the drawing tool
// say which of their tries they were asked for.
class ProbeAnnotations : public AnnotationInput {
 public:
  PressResult TryPress(ChartInput&, int region, AnnotationStage stage, const PointerEvent& e) override {
    asked.emplace_back(region, stage);
    if (stage == AnnotationStage::Mark && std::abs(e.x - 500) < 3) return PressResult::Drag;
    return PressResult::NotHandled;
  }
  bool MarkAt(const CPlsDoc&, int x, int) const override { return std::abs(x - 500) < 3; }
  bool Drag(ChartInput&, const PointerEvent&) override { return true; }
  std::vector<std::pair<int, AnnotationStage>> asked;
};

TEST_F(ChartInputTest, AnnotationsAreTriedInTheirPlaceAndAMarkGoesBeforeAChangePoint) {
  ProbeAnnotations probe;
  input.SetAnnotations(&probe);
  input.SetMoveMode(true);
  // A change point at 30 ns (x 484) is grabbed before the annotations are asked.
  Press(485, YInRow(0));
  EXPECT_EQ(input.drag().kind, DragKind::ChangePoint);
  EXPECT_TRUE(probe.asked.empty());
  Release(485, YInRow(0));
  // Elsewhere they are asked in order, then the selection starts.
  Press(XAt(35), YInRow(0));
  EXPECT_EQ(probe.asked, (std::vector<std::pair<int, AnnotationStage>>{{kRegionWaveform, AnnotationStage::Objects},
                                                                        {kRegionWaveform, AnnotationStage::DrawTool},
                                                                        {kRegionWaveform, AnnotationStage::Mark}}));
  EXPECT_EQ(input.drag().kind, DragKind::Selection);
  Release(XAt(35), YInRow(0));
  // A change point at 31.6 ns under the mark: the mark wins and its drag
  // commits at release.
  doc.signals.Mutable(0).edges[3].time = 31.6 * kNs;
  Press(500, YInRow(0));
  EXPECT_EQ(input.drag().kind, DragKind::Annotation);
  MoveTo(520, YInRow(0));
  Release(520, YInRow(0));
  EXPECT_EQ(host.changes, 1);
}

}  // namespace
}  // namespace pulsor
