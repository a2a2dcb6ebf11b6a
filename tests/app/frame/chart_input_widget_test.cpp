// The mouse and the keys on the real chart widget, offscreen: selecting,
// dragging change points, follow mode, the Z key, the editing modes, the
// double-click dialogs and the context menus of the regions. Every change is
// undone and redone.

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "app/frame/pointer_shapes.h"
#include "chart_fixture.h"
#include "modal_script.h"
#include "document/chart_ops.h"
#include "model/waveform_ops.h"
#include "view/geometry.h"

namespace pulsor {
namespace {

using namespace pulsor::testing;

// Rows A, B, C toggling every 10 ns up to 1 us: x = 184 + 10 t.
class ChartInputWidget : public ChartWindowTest {
 protected:
  void SetUp() override {
    ChartWindowTest::SetUp();
    if (HasFatalFailure()) return;
    view_ = OpenChart();
    area_ = view_->viewport();
  }

  CPlsDoc& doc() { return view_->doc(); }
  const SEdge& Edge(int row, int index) {
    return doc().signals[static_cast<size_t>(row)].edges[static_cast<size_t>(index)];
  }

  void PutPointer(QPoint at) {
    QCursor::setPos(area_->mapToGlobal(at));
    QTest::qWait(10);
  }
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(area_, Qt::LeftButton, {}, from);
    QTest::mouseMove(area_, to);
    QTest::mouseRelease(area_, Qt::LeftButton, {}, to);
  }
  void SendKey(QEvent::Type type, Qt::Key key, bool repeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_Z ? QStringLiteral("z") : QString(), repeat);
    QApplication::sendEvent(view_, &event);
  }

  // Undo gives back the chart of `before`, redo the one of `after`, each
  // judged by `probe`.
  template <class Probe>
  void ExpectUndoRedo(Probe probe) {
    testing::ExpectUndoRedo(doc(), probe);
  }

  CPlsView* view_ = nullptr;
  QWidget* area_ = nullptr;
};

TEST_F(ChartInputWidget, ADraggedSelectionTakesAValue) {
  // Row B from 5.3 ns to 12.8 ns, snapped to 5 ns .. 13 ns.
  Drag(QPoint(kWaveLeft + 53, YInRow(1)), QPoint(kWaveLeft + 128, YInRow(1)));
  const Selection& selection = view_->selection();
  ASSERT_EQ(selection.kind, SelectionKind::TimeOverRows);
  EXPECT_DOUBLE_EQ(selection.time1, 5 * kNs);
  EXPECT_DOUBLE_EQ(selection.time2, 13 * kNs);
  EXPECT_FALSE(doc().CanUndo());

  const EditContext ctx = MakeEditContext(doc());
  ASSERT_TRUE(SetValue(doc().signals.Mutable(static_cast<size_t>(selection.row1)), ctx, selection.time1,
                       selection.time2, LV_H));
  doc().CommitChange();
  EXPECT_EQ(Edge(1, 1).value(), LV_H);
  EXPECT_DOUBLE_EQ(Edge(1, 1).time, 5 * kNs);
  EXPECT_DOUBLE_EQ(Edge(1, 2).time, 13 * kNs);
  ExpectUndoRedo([&] { return std::make_pair(Edge(1, 1).time, Edge(1, 2).time); });
}

TEST_F(ChartInputWidget, AChangePointDraggedPastItsNeighbourStaysBeforeIt) {
  view_->ToggleMoveModeCommand();
  ASSERT_TRUE(view_->moveMode());
  QTest::mouseMove(area_, QPoint(XAt(20) + 2, YInRow(0)));
  EXPECT_EQ(view_->pointerShape(), kPointerResizeColumn);

  // Row A's change point at 20 ns, dragged beyond the one at 30 ns: it stays
  // at 29 ns (from 29.5 ns on the grid snaps to 30 ns) and the pointer is
  // put back there.
  QTest::mousePress(area_, Qt::LeftButton, {}, QPoint(XAt(20) + 2, YInRow(0)));
  QTest::mouseMove(area_, QPoint(XAt(35), YInRow(0)));
  const int held = kWaveLeft + 294;
  EXPECT_EQ(QCursor::pos(), area_->mapToGlobal(QPoint(held, YInRow(0))));
  EXPECT_DOUBLE_EQ(Edge(0, 2).time, 29 * kNs);
  EXPECT_FALSE(doc().CanUndo());
  QTest::mouseRelease(area_, Qt::LeftButton, {}, QPoint(held, YInRow(0)));
  EXPECT_DOUBLE_EQ(Edge(0, 3).time, 30 * kNs);
  ExpectUndoRedo([&] { return Edge(0, 2).time; });
  EXPECT_DOUBLE_EQ(Edge(0, 2).time, 29 * kNs);
}

TEST_F(ChartInputWidget, FollowModeMovesTheLaterChangePoints) {
  view_->ToggleMoveModeCommand();
  view_->ToggleFollowModeCommand();
  ASSERT_TRUE(view_->followMode());
  QTest::mouseMove(area_, QPoint(XAt(20), YInRow(1)));
  EXPECT_EQ(view_->pointerShape(), kPointerFollowEdge);
  Drag(QPoint(XAt(20), YInRow(1)), QPoint(XAt(30), YInRow(1)));
  EXPECT_DOUBLE_EQ(Edge(1, 1).time, 10 * kNs);
  EXPECT_DOUBLE_EQ(Edge(1, 2).time, 30 * kNs);
  EXPECT_DOUBLE_EQ(doc().signals[1].edges.back().time, 1010 * kNs);
  EXPECT_DOUBLE_EQ(Edge(0, 2).time, 20 * kNs);
  ExpectUndoRedo([&] { return std::make_pair(Edge(1, 2).time, doc().signals[1].edges.back().time); });
}

// ---- Commands reached from the keyboard while the mouse button is held ---------------------------

// Undo by its key, or by the Edit menu's item (where the keyboard's menu
// navigation ends up).
enum class UndoBy { Key, EditMenu };

class ChartChangingUnderADrag : public ChartInputWidget {
 protected:
  QAction* Action(const char* name) {
    auto* action = frame_->findChild<QAction*>(name);
    EXPECT_NE(action, nullptr) << name;
    return action;
  }
  // The Edit menu's states as the user would see them now.
  void RefreshEditMenu() { frame_->menuBar()->findChild<QMenu*>("menuEdit")->aboutToShow(); }
  void RunEditItem(const char* name) {
    RefreshEditMenu();
    QAction* action = Action(name);
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }
  void Undo(UndoBy by) {
    if (by == UndoBy::Key) {
      RefreshEditMenu();
      QTest::keyClick(view_, Qt::Key_Z, Qt::ControlModifier);
    } else {
      RunEditItem("actionUndo");
    }
  }
  void Press(QPoint at) { QTest::mousePress(area_, Qt::LeftButton, {}, at); }
  void MoveHeld(QPoint to) {
    // A move with the button held, as the window system sends it.
    QMouseEvent move(QEvent::MouseMove, to, area_->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area_, &move);
  }
  void Release(QPoint at) { QTest::mouseRelease(area_, Qt::LeftButton, {}, at); }
};

TEST_F(ChartChangingUnderADrag, UndoInTheMiddleOfAChangePointDragEndsIt) {
  // The step undone: row A's change point at 20 ns dragged to 25 ns, or a
  // new row D, whose change point is then being dragged.
  enum class Before { MovedChangePoint, NewRow };
  for (Before before : {Before::MovedChangePoint, Before::NewRow}) {
    for (UndoBy by : {UndoBy::Key, UndoBy::EditMenu}) {
      SCOPED_TRACE(static_cast<int>(before) * 10 + static_cast<int>(by));
      view_ = OpenChart();
      area_ = view_->viewport();
      view_->setFocus();
      if (!view_->moveMode()) view_->ToggleMoveModeCommand();
      int row = 0;
      if (before == Before::MovedChangePoint) {
        Drag(QPoint(XAt(20), YInRow(0)), QPoint(XAt(25), YInRow(0)));
        ASSERT_DOUBLE_EQ(Edge(0, 2).time, 25 * kNs);
      } else {
        doc().AppendSignal(ToggleRow("D", 1000));
        doc().CommitChange();
        row = 3;
      }
      const double grabbed = Edge(row, 2).time;
      Press(QPoint(TimeToX(doc(), grabbed) + 1, YInRow(row)));
      MoveHeld(QPoint(XAt(27), YInRow(row)));
      ASSERT_DOUBLE_EQ(Edge(row, 2).time, 27 * kNs);
      Undo(by);
      EXPECT_FALSE(doc().CanUndo());
      EXPECT_EQ(doc().signals.size(), 3u);
      EXPECT_DOUBLE_EQ(Edge(0, 2).time, 20 * kNs);
      // The button is still held: the pointer goes on, then lets go. The
      // release commits nothing, so the undone step can still be redone.
      MoveHeld(QPoint(XAt(28), YInRow(row)));
      MoveHeld(QPoint(XAt(29), YInRow(row)));
      Release(QPoint(XAt(29), YInRow(row)));
      EXPECT_DOUBLE_EQ(Edge(0, 2).time, 20 * kNs);
      EXPECT_EQ(DifferenceFromLastCommit(doc()), "");
      EXPECT_TRUE(doc().CanRedo());
      EXPECT_FALSE(doc().CanUndo());
    }
  }
}

TEST_F(ChartChangingUnderADrag, DeleteOrCutInTheMiddleOfAShapeOrCursorEndDragRunsOnTheCommittedChart) {
  struct Case {
    const char* grabbed;
    Qt::Key key;  // Delete, or X with Ctrl
  };
  for (const Case& c : {Case{"shape", Qt::Key_Delete}, Case{"cursor end", Qt::Key_X},
                        Case{"cursor end", Qt::Key_Delete}, Case{"shape", Qt::Key_X}}) {
    SCOPED_TRACE(std::string(c.grabbed) + (c.key == Qt::Key_X ? " ctrl+x" : " del"));
    view_ = OpenChart();
    area_ = view_->viewport();
    view_->setFocus();
    if (!view_->moveMode()) view_->ToggleMoveModeCommand();
    // A selected rectangle below the rows, a width cursor on row B from
    // 25 ns to 65 ns, and rows A to C selected from 40 ns to 60 ns.
    SComment box;
    box.type = 1;
    box.time1 = 30 * kNs;
    box.time2 = 50 * kNs;
    box.y1 = 150;
    box.y2 = 190;
    box.selected = 1;
    doc().comments = {box};
    SCursor cursor;
    cursor.type = 0;
    cursor.time1 = 25 * kNs;
    cursor.time2 = 65 * kNs;
    cursor.row1 = cursor.row2 = 1;
    cursor.labelY = RowTopY(1) - 7;
    cursor.fontHeight = 12;
    doc().cursors = {cursor};
    doc().cursorList.rows = {SCursorRow{}};
    doc().CommitChange();
    const std::vector<SComment> shapes = doc().comments;
    const std::vector<SCursor> cursors = doc().cursors;
    Selection& selection = view_->input().selection();
    selection.kind = SelectionKind::TimeOverRows;
    selection.row1 = 0;
    selection.row2 = 2;
    selection.time1 = 40 * kNs;
    selection.time2 = 60 * kNs;

    const bool shape = std::string(c.grabbed) == "shape";
    const QPoint press = shape ? QPoint(XAt(30) + 1, 170) : QPoint(XAt(25) + 1, YInRow(1) + 6);
    Press(press);
    ASSERT_EQ(view_->input().drag().kind, DragKind::Annotation);
    MoveHeld(press + QPoint(60, 0));
    ASSERT_FALSE(doc().comments == shapes && doc().cursors == cursors);
    RefreshEditMenu();
    QTest::keyClick(view_, c.key, c.key == Qt::Key_X ? Qt::ControlModifier : Qt::NoModifier);
    const size_t states = doc().history().size();
    MoveHeld(press + QPoint(80, 10));
    Release(press + QPoint(80, 10));
    EXPECT_EQ(doc().history().size(), states);
    EXPECT_EQ(DifferenceFromLastCommit(doc()), "");
    EXPECT_TRUE(doc().comments.empty());  // the selected shape went

    // One undo gives back the chart before the command, without the drag.
    doc().Undo();
    EXPECT_EQ(doc().comments.size(), 1u);
    if (!doc().comments.empty()) EXPECT_EQ(doc().comments[0].time1, shapes[0].time1);
    EXPECT_EQ(doc().cursors, cursors);
    EXPECT_EQ(doc().history().current(), 1);
  }
}

TEST_F(ChartChangingUnderADrag, ATextBoxDrawnAndTypedIntoIsOneUndoStep) {
  const std::vector<SComment> none = doc().comments;
  frame_->findChild<QAction*>("actionTextBox")->trigger();
  modal::ModalScript script({[](QWidget* dialog) {
    modal::Field<QPlainTextEdit>(dialog, "text")->setPlainText("note");
    modal::ClickOk(dialog);
  }});
  Press(QPoint(XAt(20), 150));
  MoveHeld(QPoint(XAt(40), 170));
  Release(QPoint(XAt(40), 170));
  EXPECT_EQ(script.stepsLeft(), 0u);
  ASSERT_EQ(doc().comments.size(), 1u);
  EXPECT_EQ(doc().comments[0].text, "note");
  const SComment drawn = doc().comments[0];

  doc().Undo();
  EXPECT_EQ(doc().comments, none);
  EXPECT_FALSE(doc().CanUndo());
  doc().Redo();
  ASSERT_EQ(doc().comments.size(), 1u);
  EXPECT_EQ(doc().comments[0].text, "note");
  EXPECT_EQ(doc().comments[0].time2, drawn.time2);
}

TEST_F(ChartInputWidget, TheZKeyClicksAndTwiceWithin500MsDoubleClicks) {
  // Row C is H from 10 ns; two Z presses at 15 ns step it to Z.
  PutPointer(QPoint(XAt(15), YInRow(2)));
  QTest::keyClick(view_, Qt::Key_Z);
  EXPECT_FALSE(doc().CanUndo());
  QTest::keyClick(view_, Qt::Key_Z);
  EXPECT_EQ(Edge(2, 1).value(), LV_Z);
  ExpectUndoRedo([&] { return Edge(2, 1).value(); });

  // Held down, the key is one press: the repeats neither restart the
  // selection nor make double-clicks while the pointer drags it.
  QTest::qWait(600);
  PutPointer(QPoint(XAt(40), YInRow(0)));
  SendKey(QEvent::KeyPress, Qt::Key_Z);
  PutPointer(QPoint(XAt(52), YInRow(0)));
  for (int i = 0; i < 3; ++i) {
    SendKey(QEvent::KeyRelease, Qt::Key_Z, true);
    SendKey(QEvent::KeyPress, Qt::Key_Z, true);
  }
  PutPointer(QPoint(XAt(60), YInRow(0)));
  SendKey(QEvent::KeyRelease, Qt::Key_Z);
  ASSERT_EQ(view_->selection().kind, SelectionKind::TimeOverRows);
  EXPECT_DOUBLE_EQ(view_->selection().Width(), 20 * kNs);
  EXPECT_EQ(Edge(0, 4).value(), LV_L);
}

TEST_F(ChartInputWidget, TheMoveModeToggledLastIsWhereNewViewsStart) {
  AppSettings settings;
  view_->UseSettings(&settings);
  std::vector<std::pair<int, double>> messages;
  QObject receiver;  // goes before `messages` does, and the connection with it
  QObject::connect(view_, &CPlsView::frameMessage, &receiver,
                   [&](int code, double value) { messages.emplace_back(code, value); });
  view_->ToggleMoveModeCommand();
  EXPECT_EQ(settings.ini.moveMode, 1);
  EXPECT_EQ(messages.back(), std::make_pair(kStatusMoveMode, 1.0));

  CPlsView* later = OpenChart();
  later->UseSettings(&settings);
  EXPECT_TRUE(later->moveMode());
  EXPECT_FALSE(later->followMode());
  // The follow mode belongs to one view.
  later->ToggleFollowModeCommand();
  EXPECT_EQ(settings.ini.edgeMoveInfinite, 0);
  // In move mode a press on a row's number moves the row.
  QTest::mousePress(later->viewport(), Qt::LeftButton, {}, QPoint(10, YInRow(0)));
  QTest::mouseMove(later->viewport(), QPoint(10, YInRow(2)));
  QTest::mouseRelease(later->viewport(), Qt::LeftButton, {}, QPoint(10, YInRow(2)));
  EXPECT_EQ(later->doc().signals[2].name, "A");
  later->doc().Undo();
  EXPECT_EQ(later->doc().signals[2].name, "C");
  view_->UseSettings(nullptr);
  later->UseSettings(nullptr);
}

TEST_F(ChartInputWidget, DoubleClicksOnRowsAskForTheirDialogs) {
  std::vector<std::pair<std::string, int>> asked;
  bool frozen = false;
  QObject receiver;
  QObject::connect(view_, &CPlsView::rowSettingsRequested, &receiver, [&](int row) {
    asked.emplace_back("settings", row);
    frozen = view_->input().TrackingFrozen();
  });
  QObject::connect(view_, &CPlsView::addRowRequested, &receiver,
                   [&](int index) { asked.emplace_back("add", index); });
  // The main window answers with the row dialogs; both are cancelled.
  modal::ModalScript dialogs({modal::Cancel, modal::Cancel});
  QTest::mouseDClick(area_, Qt::LeftButton, {}, QPoint(60, YInRow(1)));
  QTest::mouseRelease(area_, Qt::LeftButton, {}, QPoint(60, YInRow(1)));
  QTest::mouseDClick(area_, Qt::LeftButton, {}, QPoint(60, YInRow(6)));
  QTest::mouseRelease(area_, Qt::LeftButton, {}, QPoint(60, YInRow(6)));
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, int>>{{"settings", 1}, {"add", 3}}));
  EXPECT_TRUE(frozen);
  EXPECT_FALSE(view_->input().TrackingFrozen());

  // In the waveform the value under the pointer steps: A is L before 10 ns.
  QTest::mouseDClick(area_, Qt::LeftButton, {}, QPoint(XAt(5), YInRow(0)));
  QTest::mouseRelease(area_, Qt::LeftButton, {}, QPoint(XAt(5), YInRow(0)));
  EXPECT_EQ(Edge(0, 0).value(), LV_H);
  ExpectUndoRedo([&] { return Edge(0, 0).value(); });
}

TEST_F(ChartInputWidget, EachRegionHasItsContextMenu) {
  doc().marks = {SMark{"M1", 300 * kNs}, SMark{"M2", 600 * kNs}};
  // The row numbers: the row clicked is selected and the row items work on it.
  bool hideEnabled = false;
  OnNextMenu("contextHideRows",
             [&](QMenu* menu) { hideEnabled = menu->findChild<QAction*>("contextHideRows")->isEnabled(); });
  QTest::mouseClick(area_, Qt::RightButton, {}, QPoint(10, YInRow(1)));
  EXPECT_TRUE(hideEnabled);
  EXPECT_EQ(doc().signals[1].rowHeight, 0);
  ExpectUndoRedo([&] { return doc().signals[1].rowHeight; });

  // The corner offers the column widths; the ruler band the marks to jump to.
  QStringList corner;
  OnNextMenu("", [&](QMenu* menu) {
    for (QAction* action : menu->actions()) corner << action->objectName();
  });
  QTest::mouseClick(area_, Qt::RightButton, {}, QPoint(60, 20));
  EXPECT_TRUE(corner.contains("contextAutoColumnWidth"));
  EXPECT_FALSE(corner.contains("contextZoomIn"));

  OnNextMenu("contextJumpToMark2");
  QTest::mouseClick(area_, Qt::RightButton, {}, QPoint(XAt(20), 20));
  EXPECT_EQ(TimeToX(doc(), 600 * kNs), view_->trackingX().value_or(-1));
  EXPECT_EQ(QCursor::pos(), area_->mapToGlobal(QPoint(XAt(20), 20)));

  // The waveform area toggles the move mode.
  OnNextMenu("contextMoveMode");
  QTest::mouseClick(area_, Qt::RightButton, {}, QPoint(XAt(20), YInRow(0)));
  EXPECT_TRUE(view_->moveMode());

  // The quad values leave a logic-value menu unless the view offers them.
  QMenu logic;
  logic.addAction(QString::fromUtf8("H(&H)"));
  logic.addAction(QString::fromUtf8("四値1"));
  logic.addAction(QString::fromUtf8("四値2"));
  CPlsView::ApplyQuadValueRule(&logic, true);
  EXPECT_EQ(logic.actions().size(), 3);
  CPlsView::ApplyQuadValueRule(&logic, false);
  ASSERT_EQ(logic.actions().size(), 1);
  EXPECT_EQ(logic.actions()[0]->text(), QString::fromUtf8("H(&H)"));
}

TEST_F(ChartInputWidget, APendingJobRunsOnceTheWindowIsOnScreen) {
  bool ran = false;
  view_->SetPendingJob([&] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 2000));
  EXPECT_FALSE(view_->HasPendingJob());

  // The chart's own pointer pictures are all there.
  for (int shape = 130; shape <= 139; ++shape) {
    const QPixmap picture = PointerPicture(shape);
    EXPECT_EQ(picture.size(), QSize(32, 32)) << shape;
  }
  EXPECT_TRUE(PointerPicture(140).isNull());
}

}  // namespace
}  // namespace pulsor
