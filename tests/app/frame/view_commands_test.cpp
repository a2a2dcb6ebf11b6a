// The commands of the time axis, the grids, the hidden ranges and the row
// and column sizes, driven through the real menus, the context menu, the
// mouse and the dialogs, offscreen.

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

#include "app/frame/text_measure.h"
#include "chart_fixture.h"
#include "model/messages.h"
#include "model/time_value.h"
#include "modal_script.h"
#include "view/geometry.h"

namespace pulsor {
namespace {

using namespace pulsor::testing;
using modal::Shown;

// The charts opened have rows A, B, C toggling every 10 ns up to 1 us:
// x = 184 + 10 t.
class ViewCommands : public ChartWindowTest {
 protected:
  // Looks the action up by object name anywhere under the frame. A name that is not found gives
  // null.
  QAction* Action(const char* name) const { return frame_->findChild<QAction*>(name); }

  // The menus grey and check their items as they open.
  void OpenViewMenu() { Q_EMIT frame_->findChild<QMenu*>("menuView")->aboutToShow(); }

  // Runs `answer` on the next modal dialog that opens. It looks from a timer,
  // so it also finds a dialog that runs its own event loop.
  static void OnNextDialog(std::function<void(QDialog*)> answer) {
    // Polls for the active modal widget. The answer gets it cast to QDialog, which is null when
    // the modal widget is not a dialog.
    OnNext([] { return qobject_cast<QWidget*>(QApplication::activeModalWidget()); },
           [answer](QWidget* widget) { answer(qobject_cast<QDialog*>(widget)); });
  }

  // Chooses the item `name` of the next context menu, after running
  // `before` while the menu is open.
  static void OnNextMenu(const char* name, bool* enabled = nullptr, std::function<void()> before = {}) {
    // The name is copied into the lambda because the lambda runs later from a timer, so it does
    // not depend on the caller's pointer still being valid.
    std::string item = name;
    OnNext([] { return QApplication::activePopupWidget(); },
           [item, enabled, before](QWidget* popup) {
             if (before) before();
             auto* menu = qobject_cast<QMenu*>(popup);
             ASSERT_NE(menu, nullptr);
             EXPECT_EQ(menu->objectName(), "chartContextMenu");
             QAction* action = menu->findChild<QAction*>(QString::fromStdString(item));
             // The popup is closed before its action is triggered, so the command runs with no
             // menu open.
             menu->close();
             ASSERT_NE(action, nullptr) << item;
             // A disabled item only has its state recorded and is never triggered. This is how
             // tests check the greying of an item through the context menu.
             if (enabled) *enabled = action->isEnabled();
             if (action->isEnabled()) action->trigger();
           });
  }

  // Answers the next message box with OK and gives what it said.
  static void OnNextMessage(QString* text, QString* caption) {
    OnNextDialog([text, caption](QDialog* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      ASSERT_NE(box, nullptr);
      *text = box->text();
      *caption = box->windowTitle();
      box->button(QMessageBox::Ok)->click();
    });
  }

  // Polls `find` every 10 ms, up to 200 times (about 2 s). The timer has no parent and deletes
  // itself, whether it finds a widget or gives up. The lambda is not mutable, so the try count
  // lives in a shared int that the lambda can still increment.
  static void OnNext(std::function<QWidget*()> find, std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, find, answer] {
      QWidget* widget = find();
      // When nothing appears in time, the answer is dropped without a word. The test then fails on
      // its own expectations.
      if (widget || ++*tries > 200) {
        timer->stop();
        timer->deleteLater();
        if (widget) answer(widget);
      }
    });
    timer->start(10);
  }

  // The answer for the menu is always scheduled before this call, because the polling timer is
  // what chooses the item while the menu is open.
  static void RightClick(CPlsView* view, QPoint at) { QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at); }
};

// ---- Zoom ----------------------------------------------------------------------------

TEST_F(ViewCommands, ContextZoomKeepsTheTimeWhereTheMenuOpened) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  // 30.5 ns snaps to the grid at 31 ns, x = 494.
  OnNextMenu("contextZoomIn");
  RightClick(view, QPoint(kWaveLeft + 305, kHeader + 30));
  // One zoom step in takes the major tick spacing from 100 to 110 pixels.
  EXPECT_EQ(doc.timeAxis.tickSpacing, 110);
  // 31 ns at 310 pixels, 110 px per 10 ns: the left edge is 31 - 28.18 ns,
  // rounded down to a minor tick of 1 ns.
  EXPECT_EQ(doc.timeAxis.leftTime, 2 * kNs);
  // Reading x = 494 back should give about 31 ns again. This is allowed to be off by one 1 ns
  // minor tick, because the left edge is rounded.
  EXPECT_NEAR(XToTime(doc, 494), 31 * kNs, 1 * kNs);
  EXPECT_TRUE(doc.CanUndo());
  EXPECT_TRUE(doc.IsModified());

  OnNextMenu("contextZoomOut");
  RightClick(view, QPoint(494, 10));  // the ruler band has the same menu
  EXPECT_EQ(doc.timeAxis.tickSpacing, 100);
  EXPECT_NEAR(XToTime(doc, 494), 31 * kNs, 1 * kNs);

  // At the coarsest zoom the zoom-out items are greyed.
  doc.timeAxis.tickTime = 1e15;
  doc.timeAxis.tickSpacing = 100;
  doc.CommitView();
  // `enabled` starts true, so the expectation below also fails if the menu never opened and the
  // item was never found.
  bool enabled = true;
  OnNextMenu("contextZoomOut", &enabled);
  RightClick(view, QPoint(494, kHeader + 30));
  EXPECT_FALSE(enabled);
  OpenViewMenu();
  EXPECT_FALSE(Action("actionZoomOut")->isEnabled());
  EXPECT_TRUE(Action("actionZoomIn")->isEnabled());
}

TEST_F(ViewCommands, AcceleratorZoomsAboutTheMousePointer) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  // With the left edge at 100 ns and 10 px per ns, the pointer 500 px right of the wave's left
  // edge reads 150 ns.
  doc.timeAxis.leftTime = 100 * kNs;
  // The accelerator has no point of its own, so the zoom centres on wherever the global pointer
  // is.
  QCursor::setPos(view->viewport()->mapToGlobal(QPoint(kWaveLeft + 500, kHeader + 30)));
  QTest::keyClick(view, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(doc.timeAxis.tickSpacing, 110);
  // 150 ns stays under the pointer, to within a minor tick.
  EXPECT_NEAR(XToTime(doc, kWaveLeft + 500), 150 * kNs, 1 * kNs);
  // Keeping 150 ns under the pointer at 11 px per ns puts it about 45.5 ns from the left edge. The
  // left edge therefore moves to about 104.5 ns, less the rounding to a minor tick.
  EXPECT_GT(doc.timeAxis.leftTime, 100 * kNs);
  QTest::keyClick(view, Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(doc.timeAxis.tickSpacing, 100);
  EXPECT_NEAR(XToTime(doc, kWaveLeft + 500), 150 * kNs, 1 * kNs);
}

TEST_F(ViewCommands, CtrlWheelStepsTheZoomAndKeepsTheLeftEdge) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  doc.timeAxis.leftTime = 50 * kNs;
  auto wheel = [view](int delta) {
    QPoint at(kWaveLeft + 100, kHeader + 30);
    // A delta of 120 is one wheel notch. With Ctrl held, the wheel zooms about the left edge, not
    // about the pointer.
    QWheelEvent event(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &event);
  };
  wheel(120);
  EXPECT_EQ(doc.timeAxis.tickSpacing, 110);
  EXPECT_EQ(doc.timeAxis.leftTime, 50 * kNs);
  EXPECT_TRUE(doc.CanUndo());
  wheel(-120);
  // Two notches out from 110 px give 190 px per 25 ns major tick. The left edge still stays at 50
  // ns.
  wheel(-120);
  EXPECT_EQ(doc.timeAxis.tickSpacing, 190);
  EXPECT_EQ(doc.timeAxis.tickTime, 25 * kNs);
  EXPECT_EQ(doc.timeAxis.leftTime, 50 * kNs);
}

// ---- Origin ------------------------------------------------------------------------------

TEST_F(ViewCommands, OriginSetWhereTheMenuOpenedAndReset) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  // x = 50 lies left of the waveform, in row B, so the click selects that row. Setting the origin
  // must then clear that selection.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(50, kHeader + 30));  // row B
  ASSERT_TRUE(view->HasRowSelection());

  // The point reads 25.3 ns, which snaps to the 1 ns grid at 25 ns.
  const QPoint at(kWaveLeft + 253, kHeader + 30);  // snaps to 25 ns
  const QPoint menuPoint = view->viewport()->mapToGlobal(at);
  QPoint whileOpen;
  OnNextMenu("contextSetOriginHere", nullptr, [&whileOpen] {
    // The pointer is moved while the menu is open, so the test can check that the command puts it
    // back where the menu opened.
    QCursor::setPos(0, 0);  // the user moves away to choose
    whileOpen = QCursor::pos();
  });
  RightClick(view, at);
  ASSERT_EQ(whileOpen, QPoint(0, 0));
  EXPECT_EQ(doc.timeAxis.originTime, 25 * kNs);
  EXPECT_EQ(QCursor::pos(), menuPoint);  // the pointer is back where the menu opened
  EXPECT_FALSE(view->HasRowSelection());
  EXPECT_TRUE(doc.CanUndo());
  // The tracking pointer sits on the new origin, so its offset from the origin is zero.
  EXPECT_EQ(view->trackingOffset(), 0.0);

  // A second time from the same point moves it by what the point reads now.
  OnNextMenu("contextSetOriginHere");
  // The point reads 45.3 ns and snaps to 45 ns, which reads 20 ns from the origin at 25 ns. Adding
  // 25 + 20 gives the new origin of 45 ns.
  RightClick(view, QPoint(kWaveLeft + 453, kHeader + 30));
  EXPECT_EQ(doc.timeAxis.originTime, 45 * kNs);

  OpenViewMenu();
  ASSERT_TRUE(Action("actionResetOrigin")->isEnabled());
  OnNextMenu("contextResetOrigin");
  RightClick(view, at);
  EXPECT_EQ(doc.timeAxis.originTime, 0.0);
  bool enabled = true;
  // The origin is already 0 here, so the reset item is found greyed and is not triggered.
  OnNextMenu("contextResetOrigin", &enabled);
  RightClick(view, at);
  EXPECT_FALSE(enabled);
  OpenViewMenu();
  EXPECT_FALSE(Action("actionResetOrigin")->isEnabled());
  // One undo brings back 45 ns, so the reset was recorded as a single undoable step.
  doc.Undo();
  EXPECT_EQ(doc.timeAxis.originTime, 45 * kNs);
}

// ---- Jumps ----------------------------------------------------------------------------------

TEST_F(ViewCommands, JumpDialogAsksAgainUntilItReadsATime) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  const QPoint at(kWaveLeft + 200, kHeader + 30);  // 20 ns
  const QPoint menuPoint = view->viewport()->mapToGlobal(at);
  QString text, caption, offered;
  bool stayedOpen = false;
  OnNextDialog([&](QDialog* dialog) {
    // "later" is not a time. The message box is scheduled before accept because it opens inside
    // accept, and the jump dialog must still be visible after it. Then "500ns" is accepted.
    ASSERT_EQ(dialog->objectName(), "CJumpDlg");
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("ｼﾞｬﾝﾌﾟ"));
    auto* field = dialog->findChild<QLineEdit*>("time");
    offered = field->text();
    QCursor::setPos(0, 0);
    field->setText("later");
    OnNextMessage(&text, &caption);
    dialog->accept();
    stayedOpen = dialog->isVisible();
    field->setText("500ns");
    dialog->accept();
  });
  OnNextMenu("contextJumpToTime");
  RightClick(view, at);
  // The dialog offers the time at the point where the menu opened: 200 px at 10 px per ns is 20
  // ns.
  EXPECT_EQ(offered, "20ns");
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(text, Shown(msg::TimeEntry));
  EXPECT_EQ(caption, "Korvane Pulsara Vessa");
  // 500 ns now lies under the tracking pointer.
  EXPECT_EQ(doc.timeAxis.leftTime, 480 * kNs);
  EXPECT_EQ(TimeToX(doc, 500 * kNs), *view->trackingX());
  EXPECT_EQ(QCursor::pos(), menuPoint);
  EXPECT_FALSE(doc.CanUndo());  // a jump only moves the view

  // The main menu's jump to the origin uses the same pointer.
  doc.timeAxis.originTime = 50 * kNs;
  Action("actionJumpToOrigin")->trigger();
  // The same 20 ns offset puts the origin at 50 ns under the pointer, which gives a left edge of
  // 30 ns.
  EXPECT_EQ(doc.timeAxis.leftTime, 30 * kNs);

  // Cancelled, nothing moves.
  OnNextDialog([](QDialog* dialog) {
    // A valid time is typed but the dialog is rejected, so it must not be applied.
    dialog->findChild<QLineEdit*>("time")->setText("900ns");
    dialog->reject();
  });
  Action("actionJumpToTime")->trigger();
  EXPECT_EQ(doc.timeAxis.leftTime, 30 * kNs);
}

TEST_F(ViewCommands, RelativeJumpCountsFromTheTrackingPointer) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  QString offered;
  OnNextDialog([&](QDialog* dialog) {
    ASSERT_EQ(dialog->objectName(), "CRelativeJumpDlg");
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("相対時間ｼﾞｬﾝﾌﾟ"));
    auto* field = dialog->findChild<QLineEdit*>("time");
    offered = field->text();
    field->setText("100ns");
    dialog->accept();
  });
  OnNextMenu("contextJumpRelative");
  RightClick(view, QPoint(kWaveLeft + 200, kHeader + 30));  // 20 ns
  EXPECT_EQ(offered, "1ns");                                // one main grid step
  // The pointer reads 20 ns and the jump adds 100 ns, so 120 ns lies under the pointer and the
  // left edge is 120 - 20 = 100 ns.
  EXPECT_EQ(doc.timeAxis.leftTime, 100 * kNs);              // 120 ns under the pointer
  EXPECT_EQ(view->trackingOffset(), 120 * kNs);

  // Back before time 0: the target is 0.
  QString text, caption;
  OnNextDialog([&](QDialog* dialog) {
    auto* field = dialog->findChild<QLineEdit*>("time");
    field->setText("+5ns");  // a sign of its own is no time
    OnNextMessage(&text, &caption);
    dialog->accept();
    // 120 - 500 falls below zero, so the target becomes 0 and the view starts at 0.
    field->setText("-500ns");
    dialog->accept();
  });
  Action("actionJumpRelative")->trigger();
  EXPECT_EQ(text, Shown(msg::TimeEntry));
  EXPECT_EQ(doc.timeAxis.leftTime, 0.0);
}

// ---- Grids ---------------------------------------------------------------------------------

TEST_F(ViewCommands, GridWidthTakesATimeOrAFrequency) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  QString text, caption, offered;
  OnNextDialog([&](QDialog* dialog) {
    ASSERT_EQ(dialog->objectName(), "CGridWidthDlg");
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("ﾒｲﾝｸﾞﾘｯﾄﾞの幅"));
    auto* field = dialog->findChild<QLineEdit*>("width");
    offered = field->text();
    // A width of zero is refused with the grid-width message, and the dialog stays open.
    field->setText("0ns");
    OnNextMessage(&text, &caption);
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible());
    // A frequency is taken as its period: 100 MHz gives a 10 ns step. The status read-out then
    // shows the new width.
    field->setText("100MHz");
    dialog->accept();
  });
  Action("actionGridWidth")->trigger();
  EXPECT_EQ(offered, "1ns");
  EXPECT_EQ(text, Shown(msg::GridWidthEntry));
  EXPECT_EQ(caption, "Korvane Pulsara Vessa");
  EXPECT_EQ(doc.timeAxis.grids.front().step, 10 * kNs);
  EXPECT_TRUE(doc.CanUndo());
  EXPECT_EQ(frame_->findChild<QLabel*>("readOut")->text(), QString::fromUtf8("ﾒｲﾝｸﾞﾘｯﾄﾞ幅:10ns"));

  OnNextDialog([](QDialog* dialog) {
    // A different width is typed and the dialog is rejected, so the step must stay at 10 ns.
    dialog->findChild<QLineEdit*>("width")->setText("5ns");
    dialog->reject();
  });
  Action("actionGridWidth")->trigger();
  EXPECT_EQ(doc.timeAxis.grids.front().step, 10 * kNs);
}

TEST_F(ViewCommands, GridExpertEditsACopyOfTheGridList) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  const GridLine main = doc.timeAxis.grids.front();
  QString text, caption;
  int selectedAfterMessage = -1;
  OnNextDialog([&](QDialog* dialog) {
    ASSERT_EQ(dialog->objectName(), "CGridExpertDlg");
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("ｸﾞﾘｯﾄﾞ ｴｷｽﾊﾟｰﾄ"));
    auto* table = dialog->findChild<QTableWidget*>("grids");
    auto* remove = dialog->findChild<QPushButton*>("remove");
    ASSERT_EQ(table->rowCount(), 1);
    // The only grid cannot be removed, so remove is greyed while one row is left.
    EXPECT_FALSE(remove->isEnabled());  // the last grid stays
    dialog->findChild<QPushButton*>("add")->click();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(1, 0)->text(), "1ns");  // a tenth of a major tick
    EXPECT_TRUE(remove->isEnabled());
    // Unchecking column 2 is what leaves the added grid with snap 0, while show stays 1.
    table->item(1, 2)->setCheckState(Qt::Unchecked);
    dialog->findChild<QComboBox*>("style")->setCurrentIndex(1);
    OnNextDialog([](QDialog* colors) {
      auto* chooser = qobject_cast<QColorDialog*>(colors);
      ASSERT_NE(chooser, nullptr);
      // The colour is stored with red in the low byte, so pure red is read back below as 0x0000FF.
      chooser->setCurrentColor(QColor(255, 0, 0));
      chooser->accept();
    });
    dialog->findChild<QPushButton*>("color")->click();
    // A step that does not read keeps the dialog open on that grid.
    table->item(1, 0)->setText("fast");
    // Row 0 is selected before OK, so the test can see that the message moves the selection back
    // to the row whose step failed to read.
    table->selectRow(0);
    OnNextMessage(&text, &caption);
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible());
    selectedAfterMessage = table->currentRow();
    // 250 MHz reads as a 4 ns step.
    table->item(1, 0)->setText("250MHz");
    dialog->accept();
  });
  Action("actionGridExpert")->trigger();
  EXPECT_EQ(text, Shown(msg::GridWidthEntry));
  EXPECT_EQ(selectedAfterMessage, 1);
  ASSERT_EQ(doc.timeAxis.grids.size(), 2u);
  EXPECT_EQ(doc.timeAxis.grids[0], main);
  const GridLine& added = doc.timeAxis.grids[1];
  EXPECT_EQ(added.step, 4 * kNs);
  EXPECT_EQ(added.show, 1);
  EXPECT_EQ(added.snap, 0);
  EXPECT_EQ(added.color, 0x0000FF);
  EXPECT_EQ(added.style, 1);
  EXPECT_TRUE(doc.CanUndo());

  // Cancel leaves the list as it was.
  OnNextDialog([](QDialog* dialog) {
    auto* table = dialog->findChild<QTableWidget*>("grids");
    // The added grid is removed in the dialog and the dialog is then cancelled, so the document
    // keeps both grids.
    table->selectRow(1);
    dialog->findChild<QPushButton*>("remove")->click();
    EXPECT_EQ(table->rowCount(), 1);
    dialog->reject();
  });
  Action("actionGridExpert")->trigger();
  EXPECT_EQ(doc.timeAxis.grids.size(), 2u);
}

TEST_F(ViewCommands, GridShowIsAChangeSnapIsNot) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  // Grid snap starts on, so one trigger turns it off. Neither snap toggle leaves an undo step;
  // only the show toggle does.
  Action("actionGridSnap")->trigger();
  EXPECT_EQ(doc.timeAxis.grids.front().snap, 0);
  Action("actionEdgeSnap")->trigger();
  EXPECT_EQ(doc.timeAxis.edgeSnap, 1);
  EXPECT_FALSE(doc.CanUndo());
  Action("actionGridShow")->trigger();
  EXPECT_EQ(doc.timeAxis.grids.front().show, 0);
  EXPECT_TRUE(doc.CanUndo());
  OpenViewMenu();
  EXPECT_FALSE(Action("actionGridShow")->isChecked());
  EXPECT_FALSE(Action("actionGridSnap")->isChecked());
  EXPECT_TRUE(Action("actionEdgeSnap")->isChecked());
}

// ---- Hidden time ranges ------------------------------------------------------------------

TEST_F(ViewCommands, AddingAHiddenRangeByTypingIt) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  // Typed times count from the origin: with the origin at 5 ns, 10–20 ns is stored as 15–25 ns.
  doc.timeAxis.originTime = 5 * kNs;
  OpenViewMenu();
  EXPECT_TRUE(Action("actionAddHiddenRange")->isEnabled());
  EXPECT_FALSE(Action("actionHiddenRangeSettings")->isEnabled());
  EXPECT_FALSE(Action("actionClearHiddenRanges")->isEnabled());

  QString fromText, toText, caption;
  OnNextDialog([&](QDialog* dialog) {
    ASSERT_EQ(dialog->objectName(), "CHiddenRangeAddDlg");
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("隠蔽する時間範囲の追加"));
    auto* from = dialog->findChild<QLineEdit*>("from");
    auto* to = dialog->findChild<QLineEdit*>("to");
    // An unreadable start gives the start-time message. An empty end, on the next try, gives the
    // end-time message. The dialog stays open after each.
    from->setText("soon");
    to->setText("20ns");
    OnNextMessage(&fromText, &caption);
    dialog->accept();
    from->setText("10ns");
    to->setText("");
    OnNextMessage(&toText, &caption);
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible());
    to->setText("20ns");
    dialog->accept();
  });
  Action("actionAddHiddenRange")->trigger();
  EXPECT_EQ(fromText, Shown(msg::StartTimeEntry));
  EXPECT_EQ(toText, Shown(msg::EndTimeEntry));
  ASSERT_EQ(doc.timeAxis.hiddenRanges.size(), 1u);
  EXPECT_EQ(doc.timeAxis.hiddenRanges[0], (HiddenRange{15 * kNs, 25 * kNs}));
  EXPECT_TRUE(doc.CanUndo());
  OpenViewMenu();
  EXPECT_TRUE(Action("actionHiddenRangeSettings")->isEnabled());
  // Clearing empties the list.
  Action("actionClearHiddenRanges")->trigger();
  EXPECT_TRUE(doc.timeAxis.hiddenRanges.empty());
}

TEST_F(ViewCommands, HiddenRangeListChangesAndReleasesOnACopy) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  // Three separate ranges, committed as a view change, so the list dialog starts with three rows.
  doc.timeAxis.hiddenRanges = {{10 * kNs, 20 * kNs}, {40 * kNs, 50 * kNs}, {70 * kNs, 80 * kNs}};
  doc.CommitView();
  OpenViewMenu();
  std::vector<HiddenRange> during;
  OnNextDialog([&](QDialog* dialog) {
    ASSERT_EQ(dialog->objectName(), "CHiddenRangeListDlg");
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("隠蔽時間範囲の設定"));
    auto* table = dialog->findChild<QTableWidget*>("ranges");
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(1, 0)->text(), "40ns");
    EXPECT_EQ(table->item(1, 1)->text(), "50ns");

    // Changing the first range so it reaches into the second merges them.
    table->selectRow(0);
    OnNextDialog([](QDialog* edit) {
      ASSERT_EQ(edit->objectName(), "CHiddenRangeEditDlg");
      EXPECT_EQ(edit->windowTitle(), QString::fromUtf8("隠蔽する時間範囲"));
      EXPECT_EQ(edit->findChild<QLineEdit*>("from")->text(), "10ns");
      // 10–45 ns now overlaps 40–50 ns, so the two merge into 10–50 ns and the table drops to two
      // rows.
      edit->findChild<QLineEdit*>("to")->setText("45ns");
      edit->accept();
    });
    dialog->findChild<QPushButton*>("change")->click();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 1)->text(), "50ns");

    // The change dialog's own release.
    table->selectRow(1);
    // Release in the edit dialog removes the selected range (70–80 ns) without any edit.
    OnNextDialog([](QDialog* edit) { edit->findChild<QPushButton*>("release")->click(); });
    dialog->findChild<QPushButton*>("change")->click();
    ASSERT_EQ(table->rowCount(), 1);
    during = doc.timeAxis.hiddenRanges;  // untouched until OK
    dialog->accept();
  });
  Action("actionHiddenRangeSettings")->trigger();
  EXPECT_EQ(during.size(), 3u);
  EXPECT_EQ(doc.timeAxis.hiddenRanges, (std::vector<HiddenRange>{{10 * kNs, 50 * kNs}}));
  EXPECT_TRUE(doc.CanUndo());

  // The list's release, then Cancel: nothing changes.
  OnNextDialog([](QDialog* dialog) {
    auto* table = dialog->findChild<QTableWidget*>("ranges");
    table->selectRow(0);
    // Releasing the only row empties the table and greys release. Cancel then keeps the document's
    // one range.
    dialog->findChild<QPushButton*>("release")->click();
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_FALSE(dialog->findChild<QPushButton*>("release")->isEnabled());
    dialog->reject();
  });
  Action("actionHiddenRangeSettings")->trigger();
  EXPECT_EQ(doc.timeAxis.hiddenRanges.size(), 1u);
}

// ---- Rows and columns ----------------------------------------------------------------------

TEST_F(ViewCommands, SelectedRowsHideShowAndTakeTheirHeight) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  SComment below;  // a shape below the last row, content y 200
  // Rows are 24 px tall, so a comment at content y 200 lies below all three rows.
  below.y1 = below.y2 = 200;
  doc.comments.push_back(below);
  OpenViewMenu();
  EXPECT_FALSE(Action("actionHideRows")->isEnabled());
  EXPECT_FALSE(Action("actionShowAllHiddenRows")->isEnabled());

  // Rows B and C, by dragging down the row numbers.
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(10, kHeader + 30));
  QTest::mouseMove(view->viewport(), QPoint(10, kHeader + 60));
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(10, kHeader + 60));
  ASSERT_TRUE(view->HasRowSelection());
  EXPECT_EQ(view->selection().row1, 1);
  EXPECT_EQ(view->selection().row2, 2);

  OpenViewMenu();
  ASSERT_TRUE(Action("actionHideRows")->isEnabled());
  Action("actionHideRows")->trigger();
  EXPECT_EQ(doc.signals[0].rowHeight, 24);
  EXPECT_EQ(doc.signals[1].rowHeight, 0);
  EXPECT_EQ(doc.signals[2].rowHeight, 0);
  // Hiding two 24 px rows pulls the comment up by 48.
  EXPECT_EQ(doc.comments[0].y1, 200 - 48);
  EXPECT_TRUE(doc.CanUndo());

  OpenViewMenu();
  ASSERT_TRUE(Action("actionShowAllHiddenRows")->isEnabled());
  Action("actionShowAllHiddenRows")->trigger();
  QtTextMeasure measure;
  const int automatic = AutoRowHeight(doc, 1, measure);
  // The automatic height is the text height of the row's name at 12 px, at least 12, plus 12.
  EXPECT_EQ(automatic, std::max(measure.TextHeight("B", FontSpec{doc.signals[1].fontFace, 12, 400, false}), 12) + 12);
  EXPECT_EQ(doc.signals[1].rowHeight, automatic);
  EXPECT_EQ(doc.signals[2].rowHeight, automatic);
  // Showing both rows again pushes the comment down by twice the automatic height.
  EXPECT_EQ(doc.comments[0].y1, 200 - 48 + 2 * automatic);

  // The automatic height on the selected rows only.
  doc.signals.Mutable(0).rowHeight = 60;
  doc.signals.Mutable(2).rowHeight = 60;
  doc.CommitChange();
  Action("actionAutoRowHeight")->trigger();
  EXPECT_EQ(doc.signals[0].rowHeight, 60);
  EXPECT_EQ(doc.signals[2].rowHeight, automatic);
  doc.Undo();
  EXPECT_EQ(doc.signals[2].rowHeight, 60);
}

TEST_F(ViewCommands, BoundaryDragsSetColumnWidthsAndRowHeights) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  QWidget* area = view->viewport();

  // The NAME column's boundary, grabbed in the captions.
  // The boundaries show the chart's own resize pictures.
  QTest::mouseMove(area, QPoint(121, 20));
  EXPECT_EQ(view->pointerShape(), kPointerResizeColumn);
  EXPECT_EQ(area->cursor().shape(), Qt::BitmapCursor);
  QTest::mousePress(area, Qt::LeftButton, {}, QPoint(121, 20));
  QTest::mouseMove(area, QPoint(150, 20));
  // While dragging, the width is the pointer x less 24: 150 gives 126, and 160 gives 136 on
  // release.
  EXPECT_EQ(doc.nameColumnWidth, 126);  // the boundary follows while dragging
  EXPECT_FALSE(doc.CanUndo());
  QTest::mouseMove(area, QPoint(160, 20));
  QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(160, 20));
  EXPECT_EQ(doc.nameColumnWidth, 136);
  // The waveform's left edge moves right by the 40 px the column grew.
  EXPECT_EQ(WaveLeft(doc), kWaveLeft + 40);
  EXPECT_TRUE(doc.CanUndo());
  EXPECT_FALSE(view->HasRowSelection());

  // Row A's bottom, in the rows; the shape below follows.
  SComment below;
  below.y1 = below.y2 = 150;
  doc.comments.push_back(below);
  doc.CommitChange();
  // Row A's bottom edge, grabbed 1 px below. Releasing at kHeader + 44 makes the row 44 tall and
  // moves the comment down 20, and one undo restores both.
  const int bottom = kHeader + 24;
  QTest::mouseMove(area, QPoint(10, bottom + 1));
  EXPECT_EQ(view->pointerShape(), kPointerResizeRow);
  QTest::mousePress(area, Qt::LeftButton, {}, QPoint(10, bottom + 1));
  QTest::mouseMove(area, QPoint(10, bottom + 20));
  QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(10, bottom + 20));
  EXPECT_EQ(doc.signals[0].rowHeight, 44);
  EXPECT_EQ(doc.comments[0].y1, 170);
  doc.Undo();
  EXPECT_EQ(doc.signals[0].rowHeight, 24);
  EXPECT_EQ(doc.comments[0].y1, 150);

  // Away from the boundaries the pointer is the plain one, and the corner
  // selects all rows.
  QTest::mouseMove(area, QPoint(60, kHeader + 10));
  EXPECT_EQ(view->pointerShape(), kPointerIdle);
  EXPECT_EQ(area->cursor().shape(), Qt::ArrowCursor);
  // The corner at the row-number column in the captions selects every row, 0 to 2.
  QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(60, 20));
  ASSERT_TRUE(view->HasRowSelection());
  EXPECT_EQ(view->selection().row1, 0);
  EXPECT_EQ(view->selection().row2, 2);
}

TEST_F(ViewCommands, ColumnsTakeTheirWidestText) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  doc.signals.Mutable(1).name = "A_RATHER_LONG_SIGNAL_NAME";
  doc.signals.Mutable(2).ioLabel = "INPUT";
  doc.CommitView();
  QtTextMeasure measure;

  // A double-click on one boundary fits that column.
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(120, 20));
  const int nameWidth = AutoColumnWidth(doc, COLUMN_NAME, measure);
  EXPECT_GT(nameWidth, 96);
  EXPECT_EQ(doc.nameColumnWidth, nameWidth);
  EXPECT_EQ(doc.ioColumnWidth, 32);
  EXPECT_TRUE(doc.CanUndo());

  // The width is set directly, so the action has to recompute it to match AutoColumnWidth.
  doc.numberColumnWidth = 80;
  Action("actionAutoColumnWidth")->trigger();
  EXPECT_EQ(doc.numberColumnWidth, AutoColumnWidth(doc, COLUMN_NUMBER, measure));
  // The I/O column fits "INPUT", the only I/O label, plus 12 px.
  EXPECT_EQ(doc.ioColumnWidth, measure.TextWidth("INPUT", FontSpec{doc.signals[2].fontFace, 12, 400, false}) + 12);
  EXPECT_EQ(doc.nameColumnWidth, nameWidth);
  EXPECT_EQ(doc.logColumnWidth, 32);  // no row has a Log text
}

// ---- Selection ------------------------------------------------------------------------------

TEST_F(ViewCommands, ADraggedTimeRangeIsReadOutAndHidden) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  QWidget* area = view->viewport();
  QLabel* readOut = frame_->findChild<QLabel*>("readOut");

  // A click without movement selects nothing.
  QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(kWaveLeft + 100, kHeader + 10));
  EXPECT_TRUE(view->selection().Empty());
  OpenViewMenu();
  EXPECT_FALSE(Action("actionHideSelectedRange")->isEnabled());
  EXPECT_FALSE(Action("actionFitSelection")->isEnabled());

  // From 5.3 ns in row B to 12.8 ns in row C, snapped to the 1 ns grid.
  QTest::mousePress(area, Qt::LeftButton, {}, QPoint(kWaveLeft + 53, kHeader + 30));
  QTest::mouseMove(area, QPoint(kWaveLeft + 128, kHeader + 60));
  QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(kWaveLeft + 128, kHeader + 60));
  const Selection& selection = view->selection();
  ASSERT_EQ(selection.kind, SelectionKind::TimeOverRows);
  EXPECT_EQ(selection.row1, 1);
  EXPECT_EQ(selection.row2, 2);
  EXPECT_DOUBLE_EQ(selection.time1, 5 * kNs);
  EXPECT_DOUBLE_EQ(selection.time2, 13 * kNs);
  EXPECT_EQ(readOut->text(), QString::fromUtf8("8ns / 125MHz"));
  EXPECT_FALSE(view->HasRowSelection());
  EXPECT_FALSE(doc.CanUndo());  // selecting changes nothing in the chart

  // Ctrl+D is enabled as soon as the range is selected, without a menu.
  ASSERT_TRUE(Action("actionHideSelectedRange")->isEnabled());
  EXPECT_TRUE(Action("actionFitSelection")->isEnabled());
  // Ctrl+D hides exactly the selected 5–13 ns, clears the selection, and puts the read-out back to
  // the main grid width.
  QTest::keyClick(area, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(doc.timeAxis.hiddenRanges, (std::vector<HiddenRange>{{5 * kNs, 13 * kNs}}));
  EXPECT_TRUE(view->selection().Empty());
  EXPECT_EQ(readOut->text(), QString::fromUtf8("ﾒｲﾝｸﾞﾘｯﾄﾞ幅:1ns"));
  EXPECT_FALSE(Action("actionHideSelectedRange")->isEnabled());
  ASSERT_TRUE(doc.CanUndo());
  doc.Undo();
  EXPECT_TRUE(doc.timeAxis.hiddenRanges.empty());
}

TEST_F(ViewCommands, TheRulerBandSelectsAllRowsForZoomingOntoIt) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  QWidget* area = view->viewport();
  const double pixelTime = TimePerPixel(doc);

  // The press is in the ruler band (y = 20) at 30.1 ns, which snaps to 30 ns. The drag leaves the
  // band but still ends as a range over every row, at 9.9 ns, which snaps to 10 ns.
  QTest::mousePress(area, Qt::LeftButton, {}, QPoint(kWaveLeft + 301, 20));
  QTest::mouseMove(area, QPoint(kWaveLeft + 250, 200));
  QTest::mouseMove(area, QPoint(kWaveLeft + 99, 300));
  QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(kWaveLeft + 99, 300));
  ASSERT_EQ(view->selection().kind, SelectionKind::TimeOverAllRows);
  EXPECT_DOUBLE_EQ(view->selection().time1, 30 * kNs);
  // time1 and time2 keep the drag's order, so time1 is after time2 here.
  EXPECT_DOUBLE_EQ(view->selection().time2, 10 * kNs);

  OpenViewMenu();
  ASSERT_TRUE(Action("actionFitSelection")->isEnabled());
  Action("actionFitSelection")->trigger();
  EXPECT_LT(TimePerPixel(doc), pixelTime);
  // Fitting zooms in, puts the left edge at the rounded 10 ns, and lands 30 ns in the right half
  // of the view.
  EXPECT_DOUBLE_EQ(doc.timeAxis.leftTime, QuantizedLeft(doc, 10 * kNs));
  EXPECT_LE(OffsetToX(doc, 30 * kNs), doc.viewWidth);
  EXPECT_GT(OffsetToX(doc, 30 * kNs), (kWaveLeft + doc.viewWidth) / 2);
  EXPECT_TRUE(doc.CanUndo());

  // The row numbers select rows again, which cannot be zoomed onto.
  QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(10, kHeader + 10));
  EXPECT_TRUE(view->HasRowSelection());
  EXPECT_FALSE(Action("actionFitSelection")->isEnabled());
}

TEST_F(ViewCommands, TheLogColumnShowsEachRowsValueAtTheTrackingPointer) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  QWidget* area = view->viewport();
  // The Log column ends where the waveform starts, at 184, and is 32 px wide, so it starts at 152.
  // Row A's cell is inset by 1 px so its borders are not counted.
  const QRect logCell(152 + 1, kHeader + 1, 32 - 2, 24 - 2);  // row A's Log cell
  // Counts the dark pixels inside the cell on a grab of the viewport. A non-zero count means a
  // value is drawn there.
  auto inked = [&] {
    const QImage image = area->grab().toImage();
    int dark = 0;
    for (int y = logCell.top(); y <= logCell.bottom(); ++y) {
      for (int x = logCell.left(); x <= logCell.right(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    }
    return dark;
  };

  QTest::mouseMove(area, QPoint(kWaveLeft + 150, kHeader + 100));
  EXPECT_GT(inked(), 0);
  // Row A ends before the pointer: its cell is blank, and the rows keep
  // their own Log texts untouched.
  doc.signals.Mutable(0).edges.resize(2);
  doc.CommitView();
  EXPECT_EQ(inked(), 0);
  for (const CSignal& row : doc.signals) EXPECT_EQ(row.logText, "");
}

}  // namespace
}  // namespace pulsor
