// The annotations, cursors, tool bars, status panes and row dialogs as the
// editor offers them: through the main window's menus and bars and the real
// chart widget. Every change is one undo step.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>

#include "app/frame/application.h"
#include "app/dialogs/editing/bus_value_dialog.h"
#include "app/frame/status_images.h"
#include "app/frame/style_toolbars.h"
#include "chart_fixture.h"
#include "modal_script.h"
#include "model/time_value.h"
#include "view/annotations/annotation_input.h"
#include "view/input/chart_input.h"
#include "view/geometry.h"
#include "view/annotations/marks.h"

namespace pulsor {
namespace {

using namespace pulsor::testing;
using modal::ModalScript;

// Converts a UTF-8 literal to a QString, so expected texts written in the source compare equal to
// the widgets' strings.
QString Text(const char* text) { return QString::fromUtf8(text); }

// Types `text` into the dialog's field `name` and presses OK.
ModalScript::Step TypeAndOk(const char* name, const char* text) {
  // The lambda captures the two pointers by value. They point at string literals, which stay valid
  // for as long as the script runs.
  return [name, text](QWidget* dialog) {
    modal::Field<QLineEdit>(dialog, name)->setText(Text(text));
    modal::ClickOk(dialog);
  };
}

// The comparison goes through toImage, so two pixmaps are equal when their pixels match, even if
// they are separate objects.
bool SamePicture(const QLabel* pane, const QPixmap& picture) {
  return pane->pixmap().toImage() == picture.toImage();
}

// Each test opens a chart with rows A, B and C. view_ is its chart widget and area_ is the
// viewport that receives the mouse events.
class EditorWiring : public ChartWindowTest {
 protected:
  void SetUp() override {
    ChartWindowTest::SetUp();
    view_ = OpenChart();
    area_ = view_->viewport();
  }

  CPlsDoc& doc() { return view_->doc(); }
  QAction* Action(const char* name) {
    auto* action = frame_->findChild<QAction*>(name);
    EXPECT_NE(action, nullptr) << name;
    return action;
  }
  QLabel* Pane(const char* name) { return frame_->findChild<QLabel*>(name); }
  void Click(QPoint at) {
    // The move comes before the click so that the view has the pointer at that point before the
    // press, as with a real mouse.
    QTest::mouseMove(area_, at);
    QTest::mouseClick(area_, Qt::LeftButton, {}, at);
  }
  // The last change was one undo step: undo gives what `probe` saw before it
  // and leaves nothing more to undo; redo gives the change back.
  template <class Probe>
  void ExpectOneUndoStep(Probe probe) {
    testing::ExpectUndoRedo(doc(), probe, true);
  }

  void RightClick(QPoint at) {
    QTest::mouseMove(area_, at);
    QTest::mouseClick(area_, Qt::RightButton, {}, at);
  }

  CPlsView* view_ = nullptr;
  QWidget* area_ = nullptr;
};

// ---- The menus ----------------------------------------------------------------------------

TEST_F(EditorWiring, TheInsertMenuHoldsTheAnnotationCommands) {
  auto* insert = frame_->menuBar()->findChild<QMenu*>("menuInsert");
  ASSERT_NE(insert, nullptr);
  EXPECT_EQ(insert->title(), Text("挿入(&I)"));
  // It follows the View menu.
  const QList<QAction*> menus = frame_->menuBar()->actions();
  // indexOf is greater than 0 only when the Insert menu exists and another menu comes before it,
  // so at - 1 is a valid index.
  const qsizetype at = menus.indexOf(insert->menuAction());
  ASSERT_GT(at, 0);
  EXPECT_EQ(menus[at - 1]->menu(), frame_->menuBar()->findChild<QMenu*>("menuView"));

  struct Item {
    const char* name;
    const char* text;
    const char* shortcut;
    bool checkable;
  };
  const Item items[] = {
      {"actionTextBox", "ﾃｷｽﾄﾎﾞｯｸｽ(&X)", "Ctrl+J", true},
      {"actionRectangle", "矩形(&E)", "", true},
      {"actionCircle", "円(&C)", "", true},
      {"actionLine", "線(&L)", "", true},
      {"actionArrow", "矢印(&A)", "", true},
      {"actionShapeSelect", "描画ｵﾌﾞｼﾞｪｸﾄを選択する", "", true},
      {"actionReverseArrows", "ｺﾒﾝﾄ矢印の向きを反転", "", false},
      {"actionWidthCursor", "幅ｶｰｿﾙ(&K)", "Ctrl+K", true},
      {"actionTriggerCursor", "ﾄﾘｶﾞｶｰｿﾙ(&T)", "", true},
      {"actionTurnaroundMark", "ﾀｰﾝｱﾗｳﾝﾄﾞﾏｰｸ(&R)", "", true},
      {"actionKeepWidthCursorSpan", "幅ｶｰｿﾙ", "", true},
      {"actionKeepTriggerCursorSpan", "ﾄﾘｶﾞｶｰｿﾙ", "", true},
      {"actionKeepBothCursorSpans", "両方とも設定", "", false},
      {"actionAddMark", "ここに追加(&A)...", "", false},
      {"actionDeleteMark", "削除(&D)...", "", false},
      {"actionAppendTimeScale", "時間目盛(&M)", "", false},
      {"actionInsertTimeScale", "時間目盛の挿入(&M)", "", false},
      {"actionRulerUnits", "目盛の拡張設定(&U)...", "", false},
      {"actionColorBar", "[色]ﾂｰﾙ ﾊﾞｰ(&B)", "", true},
      {"actionLineBar", "[線]ﾂｰﾙ ﾊﾞｰ(&I)", "", true},
  };
  for (const Item& item : items) {
    QAction* action = Action(item.name);
    // A missing action has already been reported by Action, so the loop skips it instead of
    // dereferencing null.
    if (!action) continue;
    EXPECT_EQ(action->text(), Text(item.text)) << item.name;
    // An empty shortcut text gives an empty QKeySequence, so the items listed with "" are expected
    // to have no shortcut at all.
    EXPECT_EQ(action->shortcut(), QKeySequence(Text(item.shortcut))) << item.name;
    EXPECT_EQ(action->isCheckable(), item.checkable) << item.name;
  }
  auto* span = insert->findChild<QMenu*>("menuKeepCursorSpan");
  ASSERT_NE(span, nullptr);
  EXPECT_EQ(span->title(), Text("ｶｰｿﾙ端点移動時のｶｰｿﾙ幅の保持(&Q)"));
}

TEST_F(EditorWiring, ToolsExcludeEachOtherAndPaneOneShowsThem) {
  QLabel* tool = Pane("toolPane");
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(SamePicture(tool, ToolStatusImage(ToolPicture::None)));
  // A selection goes when a tool is armed.
  Click(QPoint(10, YInRow(1)));
  ASSERT_FALSE(view_->selection().Empty());

  Action("actionTextBox")->trigger();
  EXPECT_TRUE(Action("actionTextBox")->isChecked());
  EXPECT_TRUE(view_->selection().Empty());
  EXPECT_TRUE(SamePicture(tool, ToolStatusImage(ToolPicture::None)));

  Action("actionWidthCursor")->trigger();
  EXPECT_TRUE(Action("actionWidthCursor")->isChecked());
  EXPECT_FALSE(Action("actionTextBox")->isChecked());
  EXPECT_TRUE(SamePicture(tool, ToolStatusImage(ToolPicture::CursorTool)));

  Action("actionShapeSelect")->trigger();
  EXPECT_TRUE(Action("actionShapeSelect")->isChecked());
  EXPECT_FALSE(Action("actionWidthCursor")->isChecked());
  EXPECT_TRUE(SamePicture(tool, ToolStatusImage(ToolPicture::ShapeSelect)));

  // Armed again, a tool is disarmed.
  Action("actionShapeSelect")->trigger();
  EXPECT_FALSE(Action("actionShapeSelect")->isChecked());
  EXPECT_TRUE(SamePicture(tool, ToolStatusImage(ToolPicture::None)));
  ASSERT_NE(view_->annotations(), nullptr);
  EXPECT_EQ(view_->annotations()->tools().drawTool(), DRAW_TOOL_NONE);
  EXPECT_EQ(view_->annotations()->tools().cursorTool(), CURSOR_TOOL_NONE);
  // Arming and disarming tools is not a chart change, so nothing can be undone.
  EXPECT_FALSE(doc().CanUndo());
}

TEST_F(EditorWiring, AWidthCursorToolPlacesACursorWithTwoClicks) {
  Action("actionWidthCursor")->trigger();
  // On the first row the label line needs a blank row above it.
  Click(QPoint(XAt(20), YInRow(0)));
  ASSERT_EQ(doc().cursors.size(), 1u);
  EXPECT_EQ(doc().signals.size(), 4u);
  // Its second end follows the pointer until the next click.
  QTest::mouseMove(area_, QPoint(XAt(50), YInRow(1)));
  // Before the second click, the pending cursor's second end follows the pointer: the move to
  // XAt(50) gives a time2 of 50 ns.
  EXPECT_DOUBLE_EQ(doc().cursors[0].time2, 50 * kNs);
  Click(QPoint(XAt(50), YInRow(1)));

  ASSERT_EQ(doc().cursors.size(), 1u);
  const SCursor& cursor = doc().cursors[0];
  EXPECT_EQ(cursor.type, CURSOR_WIDTH);
  EXPECT_DOUBLE_EQ(cursor.time1, 20 * kNs);
  EXPECT_DOUBLE_EQ(cursor.time2, 50 * kNs);
  // The second click lands on YInRow(1), which is now row A after the insertion. So both ends are
  // on row 1, the same row the first click ends up on.
  EXPECT_EQ(cursor.row1, 1);
  EXPECT_EQ(cursor.row2, 1);
  EXPECT_EQ(doc().signals[0].kind, KIND_ROW);
  // The tool stays armed.
  EXPECT_TRUE(Action("actionWidthCursor")->isChecked());
  // The pair shows that the cursor and the inserted blank row are undone together in a single
  // step.
  ExpectOneUndoStep([&] { return std::make_pair(doc().cursors.size(), doc().signals.size()); });
}

TEST_F(EditorWiring, ArmingAToolDropsAPendingCursor) {
  Action("actionTriggerCursor")->trigger();
  Click(QPoint(XAt(20), YInRow(1)));
  ASSERT_EQ(doc().cursors.size(), 1u);
  // Triggering the armed tool again disarms it. The cursor still waiting for its second click is
  // removed, and no undo step is left behind.
  Action("actionTriggerCursor")->trigger();
  EXPECT_TRUE(doc().cursors.empty());
  EXPECT_FALSE(doc().CanUndo());
}

TEST_F(EditorWiring, ATextBoxDrawnWithItsToolTakesItsText) {
  Action("actionTextBox")->trigger();
  ModalScript script({[](QWidget* dialog) {
    EXPECT_EQ(dialog->objectName(), "CTextBoxDlg");
    modal::Field<QPlainTextEdit>(dialog, "text")->setPlainText("note");
    modal::ClickOk(dialog);
  }});
  Click(QPoint(XAt(20), YInRow(1)));
  EXPECT_EQ(script.stepsLeft(), 0u);
  ASSERT_EQ(doc().comments.size(), 1u);
  EXPECT_EQ(doc().comments[0].type, SHAPE_TEXT_BOX);
  EXPECT_EQ(doc().comments[0].text, "note");
  // After the modal text dialog closes, the view's pointer tracking is running again.
  EXPECT_FALSE(view_->input().TrackingFrozen());
}

TEST_F(EditorWiring, TheSpanKeepingItemsSetTheChartsFlags) {
  // The "both" item sets both flags to 1 and also checks the width item. Triggering the trigger
  // item afterwards clears only its own flag.
  Action("actionKeepBothCursorSpans")->trigger();
  EXPECT_EQ(doc().keepWidthCursorSpan, 1);
  EXPECT_EQ(doc().keepTriggerCursorSpan, 1);
  EXPECT_TRUE(Action("actionKeepWidthCursorSpan")->isChecked());
  Action("actionKeepTriggerCursorSpan")->trigger();
  EXPECT_EQ(doc().keepTriggerCursorSpan, 0);
  EXPECT_FALSE(Action("actionKeepTriggerCursorSpan")->isChecked());
  EXPECT_TRUE(doc().IsModified());
}

// ---- Marks -------------------------------------------------------------------------------------

TEST_F(EditorWiring, AMarkAddedFromTheMenuIsListedInTheJumpMenu) {
  // The mark is placed at the pointer's time, so the move to XAt(30) gives it 30 ns.
  QTest::mouseMove(area_, QPoint(XAt(30), YInRow(1)));
  ModalScript script({TypeAndOk("label", "M1")});
  Action("actionAddMark")->trigger();
  ASSERT_EQ(doc().marks.size(), 1u);
  EXPECT_EQ(doc().marks[0].label, "M1");
  EXPECT_DOUBLE_EQ(doc().marks[0].time, 30 * kNs);
  ExpectOneUndoStep([&] { return doc().marks.size(); });

  auto* jump = frame_->menuBar()->findChild<QMenu*>("menuJump");
  ASSERT_NE(jump, nullptr);
  // Emitting aboutToShow builds the jump list as opening the menu would, without showing a popup.
  Q_EMIT jump->aboutToShow();
  QAction* item = jump->findChild<QAction*>("actionJumpToMark1");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), QString::fromStdString(MarkJumpItems(doc())[0]));
  EXPECT_EQ(item->data().toInt(), 0xFF80);
  EXPECT_EQ(jump->findChild<QAction*>("actionOtherMarks"), nullptr);
  // Opened again, the list is not doubled.
  Q_EMIT jump->aboutToShow();
  EXPECT_EQ(jump->findChildren<QAction*>("actionJumpToMark1").size(), 1);
}

TEST_F(EditorWiring, TheTenthMarkIsReachedThroughTheJumpDialog) {
  // Ten marks are placed at 50, 100 and so on up to 500 ns. The menu lists only the first nine, so
  // the tenth is reached through the dialog.
  for (int i = 0; i < 10; ++i) doc().marks.push_back(SMark{"M" + std::to_string(i + 1), (i + 1) * 50 * kNs});
  doc().CommitView();
  QTest::mouseMove(area_, QPoint(XAt(10), YInRow(1)));
  auto* jump = frame_->menuBar()->findChild<QMenu*>("menuJump");
  Q_EMIT jump->aboutToShow();
  EXPECT_NE(jump->findChild<QAction*>("actionJumpToMark9"), nullptr);
  EXPECT_EQ(jump->findChild<QAction*>("actionJumpToMark10"), nullptr);
  QAction* other = jump->findChild<QAction*>("actionOtherMarks");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->text(), Text("その他のﾏｰｸへｼﾞｬﾝﾌﾟ(&M)..."));
  EXPECT_EQ(other->data().toInt(), 0xFF89);

  ModalScript script({[](QWidget* dialog) {
    EXPECT_EQ(dialog->objectName(), "CMarkJumpDlg");
    // Row 9 is the tenth mark, M10, at 500 ns.
    modal::Field<QListWidget>(dialog, "marks")->setCurrentRow(9);
    modal::ClickOk(dialog);
  }});
  other->trigger();
  // The mark's time comes under the tracking pointer.
  ASSERT_TRUE(view_->trackingX());
  // The jump puts the mark's time under the tracking pointer, so its x equals TimeToX of 500 ns.
  EXPECT_EQ(TimeToX(doc(), 500 * kNs), *view_->trackingX());
}

// ---- Context menus ------------------------------------------------------------------------

TEST_F(EditorWiring, TheWaveformMenuAddsAMarkWhereItOpened) {
  // This first click on row A gives a selection, which the mark added from the context menu must
  // clear.
  Click(QPoint(XAt(10), YInRow(0)));
  ModalScript script({TypeAndOk("label", "here")});
  bool deleteEnabled = true;
  OnNextMenu("contextAddMark", [&](QMenu* menu) {
    // The callback reads the delete item while the menu is open. There are no marks yet, so it is
    // expected to be disabled.
    deleteEnabled = menu->findChild<QAction*>("contextDeleteMark")->isEnabled();
  });
  RightClick(QPoint(XAt(40), YInRow(2)));
  EXPECT_FALSE(deleteEnabled);
  ASSERT_EQ(doc().marks.size(), 1u);
  EXPECT_EQ(doc().marks[0].label, "here");
  EXPECT_DOUBLE_EQ(doc().marks[0].time, 40 * kNs);
  EXPECT_TRUE(view_->selection().Empty());
  // The pointer stays at the point where the menu opened.
  EXPECT_EQ(QCursor::pos(), area_->mapToGlobal(QPoint(XAt(40), YInRow(2))));
  ExpectOneUndoStep([&] { return doc().marks.size(); });
}

TEST_F(EditorWiring, TheWaveformMenuReversesTheSelectedArrows) {
  SComment arrow;
  arrow.type = SHAPE_ARROW;
  arrow.time1 = 10 * kNs;
  arrow.time2 = 30 * kNs;
  arrow.y1 = 10;
  arrow.y2 = 40;
  // The arrow runs from 10 ns at y 10 to 30 ns at y 40 and is selected. Reversing swaps its two
  // ends, so time1 becomes 30 ns and y1 becomes 40.
  arrow.selected = 1;
  doc().comments.push_back(arrow);
  doc().CommitView();
  // Resetting the history makes the reversal the only step that can be undone.
  doc().ResetHistory();
  OnNextMenu("contextReverseArrows");
  RightClick(QPoint(XAt(60), YInRow(2)));
  ASSERT_EQ(doc().comments.size(), 1u);
  EXPECT_DOUBLE_EQ(doc().comments[0].time1, 30 * kNs);
  EXPECT_EQ(doc().comments[0].y1, 40);
  ExpectOneUndoStep([&] { return doc().comments[0].time1; });
}

TEST_F(EditorWiring, TheRowMenuInsertsATimeScaleBeforeTheRowClicked) {
  // The row menu's item, then the main menu's.
  ModalScript script({[](QWidget* dialog) {
                        EXPECT_EQ(dialog->objectName(), "CTimeScaleDlg");
                        EXPECT_EQ(dialog->windowTitle(), Text("時間目盛の挿入"));
                        modal::ClickOk(dialog);
                      },
                      [](QWidget* dialog) {
                        EXPECT_EQ(dialog->windowTitle(), Text("時間目盛の追加"));
                        modal::ClickOk(dialog);
                      }});
  OnNextMenu("contextInsertTimeScale");
  // A right click in the name column of row B, at index 1, inserts the time scale at index 1 and
  // moves B to index 2.
  RightClick(QPoint(10, YInRow(1)));
  ASSERT_EQ(doc().signals.size(), 4u);
  EXPECT_EQ(doc().signals[1].name, TimeScaleRowName);
  EXPECT_EQ(doc().signals[2].name, "B");
  ExpectOneUndoStep([&] { return doc().signals.size(); });

  // The main menu's item appends one.
  Action("actionAppendTimeScale")->trigger();
  ASSERT_EQ(doc().signals.size(), 5u);
  // Appending places the time scale after all four rows, at index 4.
  EXPECT_EQ(doc().signals[4].name, TimeScaleRowName);
}

// ---- Tool bars ---------------------------------------------------------------------------------

TEST_F(EditorWiring, TheToolBarsRestyleTheSelectedRowAndTheCurrentStyle) {
  auto* colorBar = frame_->findChild<CColorToolBar*>("colorToolBar");
  auto* lineBar = frame_->findChild<CLineToolBar*>("lineToolBar");
  ASSERT_NE(colorBar, nullptr);
  ASSERT_NE(lineBar, nullptr);
  // Both bars share one row of the tool bar area.
  EXPECT_EQ(colorBar->y(), lineBar->y());
  EXPECT_EQ(frame_->toolBarArea(colorBar), Qt::TopToolBarArea);

  Click(QPoint(10, YInRow(1)));
  ASSERT_EQ(view_->selection().kind, SelectionKind::WholeRows);
  colorBar->findChild<QAction*>("bold")->trigger();
  // Bold with row B selected changes both the current style and row B to a weight of 700. Row A
  // keeps 400.
  EXPECT_EQ(doc().currentStyle.fontWeight, 700);
  EXPECT_EQ(doc().signals[1].fontWeight, 700);
  EXPECT_EQ(doc().signals[0].fontWeight, 400);
  ExpectOneUndoStep([&] { return doc().signals[1].fontWeight; });

  auto* width = lineBar->findChild<QComboBox*>("lineWidth");
  ASSERT_NE(width, nullptr);
  // Emitting activated with the index of "4" stands in for the user picking that width.
  Q_EMIT width->activated(width->findText("4"));
  EXPECT_EQ(doc().currentStyle.lineWidth, 4);
  EXPECT_EQ(doc().signals[1].lineWidth, 4);
  ASSERT_TRUE(doc().CanUndo());
  doc().Undo();
  EXPECT_EQ(doc().signals[1].lineWidth, 1);
  // The redo restores a line width of 4, which the checks after the window switch rely on.
  doc().Redo();

  // Another chart shows its own current style; back here, this one's.
  CPlsView* other = OpenChart();
  ASSERT_EQ(frame_->ActiveView(), other);
  EXPECT_EQ(colorBar->currentStyle().fontWeight, 400);
  EXPECT_EQ(lineBar->currentStyle().lineWidth, 1);
  frame_->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view_->parentWidget()));
  ASSERT_EQ(frame_->ActiveView(), view_);
  EXPECT_EQ(colorBar->currentStyle().fontWeight, 700);
  EXPECT_EQ(lineBar->currentStyle().lineWidth, 4);

  // The View menu hides and shows the bars.
  QAction* toggle = Action("actionColorBar");
  EXPECT_TRUE(toggle->isChecked());
  toggle->trigger();
  EXPECT_TRUE(colorBar->isHidden());
  EXPECT_FALSE(toggle->isChecked());
  toggle->trigger();
  EXPECT_FALSE(colorBar->isHidden());
}

// ---- Status panes ------------------------------------------------------------------------------

TEST_F(EditorWiring, PaneTwoFollowsTheMoveModeAndPaneZeroTheEditModes) {
  QLabel* move = Pane("movePane");
  ASSERT_NE(move, nullptr);
  EXPECT_TRUE(SamePicture(move, MoveModeStatusImage(false)));
  view_->ToggleMoveModeCommand();
  EXPECT_TRUE(SamePicture(move, MoveModeStatusImage(true)));
  // The two move-mode pictures differ, so the first check really tells the modes apart.
  EXPECT_FALSE(SamePicture(move, MoveModeStatusImage(false)));
  view_->ToggleMoveModeCommand();
  EXPECT_TRUE(SamePicture(move, MoveModeStatusImage(false)));

  view_->SetEditModes(ERASE_FILL_Z, PASTE_OVERWRITE);
  // The pane's text must equal EditModeReadOut for the same pair of modes.
  EXPECT_EQ(Pane("editMode")->text(), QString::fromStdString(EditModeReadOut(ERASE_FILL_Z, PASTE_OVERWRITE)));
}

TEST(EditorModes, TheActiveWindowsModesAreKeptForNewWindowsAndTheNextStart) {
  // This test builds its own application and frame instead of using the fixture's, because it
  // needs the settings that the frame writes.
  CPlsApp app("/nonexistent");
  CMainFrame frame(&app);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  CPlsView* first = frame.NewChart(false)->view();
  first->ToggleMoveModeCommand();
  first->ToggleFollowModeCommand();
  first->SetEditModes(ERASE_FILL_H, PASTE_OVERWRITE);
  first->SetBusIncrement(5);
  frame.findChild<QAction*>("actionShapeSelect")->trigger();

  // Timer 2 copies them within a second.
  const IniSettings& ini = app.settings().ini;
  // The wait allows up to 2000 ms for the edge-move field. The other fields are checked once that
  // one has arrived.
  EXPECT_TRUE(QTest::qWaitFor([&] { return ini.edgeMoveInfinite == 1; }, 2000));
  EXPECT_EQ(ini.moveMode, 1);
  EXPECT_EQ(ini.eraseWaveMode, ERASE_FILL_H);
  EXPECT_EQ(ini.pasteMode, PASTE_OVERWRITE);
  EXPECT_EQ(ini.commentMode, DRAW_TOOL_SELECT);

  CPlsView* second = frame.NewChart(false)->view();
  ASSERT_NE(second, first);
  // The second window starts with the modes the first window had when it was active.
  EXPECT_TRUE(second->moveMode());
  EXPECT_TRUE(second->followMode());
  EXPECT_EQ(second->eraseMode(), ERASE_FILL_H);
  EXPECT_EQ(second->busIncrement(), 5);
  ASSERT_NE(second->annotations(), nullptr);
  EXPECT_TRUE(second->annotations()->tools().SelectToolArmed());
  EXPECT_TRUE(SamePicture(frame.findChild<QLabel*>("toolPane"), ToolStatusImage(ToolPicture::ShapeSelect)));
  for (QMdiSubWindow* window : frame.mdiArea()->subWindowList()) {
    // Every chart is marked unmodified so that closing the frame is not held up by the
    // unsaved-changes question.
    if (auto* child = qobject_cast<CChildFrame*>(window)) child->doc().SetModified(false);
  }
  frame.close();
}

// ---- Bus values and rows -----------------------------------------------------------------------

TEST(BusValueDialog, ShowsTheValueAndAnswersWhatWasTyped) {
  CSignal bus;
  bus.kind = KIND_BUS;
  bus.name = "DATA";
  QWidget parent;
  QtBusValuePrompt prompt(&parent);
  struct Case {
    const char* typed;
    bool ok;
    std::optional<std::string> answer;
  };
  // "2A" comes back as typed and " Z " comes back trimmed to "Z". An empty text leaves OK
  // disabled, so the script cancels and the answer is nullopt. "5" is cancelled on purpose, which
  // also gives nullopt.
  const Case cases[] = {{"2A", true, "2A"}, {" Z ", true, "Z"}, {"", true, std::nullopt}, {"5", false, std::nullopt}};
  for (const Case& c : cases) {
    bool okEnabled = true;
    QString shown, name;
    ModalScript script({[&](QWidget* dialog) {
      EXPECT_EQ(dialog->objectName(), "CSetBusValueDlg");
      EXPECT_EQ(dialog->windowTitle(), Text("ﾊﾞｽ値"));
      auto* value = modal::Field<QLineEdit>(dialog, "value");
      shown = value->text();
      name = modal::Field<QLabel>(dialog, "rowName")->text();
      value->setText(Text(c.typed));
      auto* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
      okEnabled = ok->isEnabled();
      if (c.ok && okEnabled) {
        ok->click();
      } else {
        modal::Cancel(dialog);
      }
    }});
    EXPECT_EQ(prompt.AskBusValue(bus, "1F"), c.answer) << c.typed;
    EXPECT_EQ(shown, "1F");
    EXPECT_EQ(name, "DATA");
    // The OK button is enabled exactly when the typed text is non-empty.
    EXPECT_EQ(okEnabled, std::string_view(c.typed) != "") << c.typed;
  }
}

TEST_F(EditorWiring, ADoubleClickOnABusAsksForItsValue) {
  CSignal bus;
  bus.kind = KIND_BUS;
  bus.name = "D";
  bus.busWidth = 8;
  bus.radix = 3;
  bus.rowHeight = kRowHeight;
  // The bus is appended as row 3, after A, B and C. It has edges at 0 and 100 ns, both with the
  // text "10", so a double click at 50 ns falls on edge 0's value.
  for (double t : {0.0, 100 * kNs}) {
    SEdge edge;
    edge.time = t;
    edge.SetValue(LV_BUS);
    edge.text = std::string("10");
    bus.edges.push_back(edge);
  }
  doc().AppendSignal(bus);
  doc().CommitView();
  doc().ResetHistory();
  ModalScript script({[](QWidget* dialog) {
    EXPECT_EQ(modal::Field<QLineEdit>(dialog, "value")->text(), "10");
    modal::Field<QLineEdit>(dialog, "value")->setText("7F");
    modal::ClickOk(dialog);
  }});
  QTest::mouseDClick(area_, Qt::LeftButton, {}, QPoint(XAt(50), YInRow(3)));
  QTest::mouseRelease(area_, Qt::LeftButton, {}, QPoint(XAt(50), YInRow(3)));
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(doc().signals[3].edges[0].text.str(), "7F");
  // The new value "7F" goes into edge 0's text, and undoing it brings "10" back in one step.
  ExpectOneUndoStep([&] { return doc().signals[3].edges[0].text.str(); });
}

TEST_F(EditorWiring, DoubleClicksOpenTheRowDialogs) {
  // Below the last row the dialog that adds one, then on a row its settings.
  ModalScript script({[](QWidget* dialog) {
                        EXPECT_EQ(dialog->objectName(), "CSignalDlg");
                        modal::Field<QPlainTextEdit>(dialog, "name")->setPlainText("NEW");
                        modal::ClickOk(dialog);
                      },
                      [](QWidget* dialog) {
                        auto* name = modal::Field<QPlainTextEdit>(dialog, "name");
                        EXPECT_EQ(name->toPlainText(), "B");
                        name->setPlainText("B2");
                        modal::ClickOk(dialog);
                      }});
  // YInRow(5) lies below the three rows. The double click there opens the dialog that adds a row,
  // so only the first script step is used, and the new row lands at index 3.
  QTest::mouseDClick(area_, Qt::LeftButton, {}, QPoint(60, YInRow(5)));
  QTest::mouseRelease(area_, Qt::LeftButton, {}, QPoint(60, YInRow(5)));
  EXPECT_EQ(script.stepsLeft(), 1u);
  ASSERT_EQ(doc().signals.size(), 4u);
  EXPECT_EQ(doc().signals[3].name, "NEW");
  ExpectOneUndoStep([&] { return doc().signals.size(); });

  // On a row: its settings.
  QTest::mouseDClick(area_, Qt::LeftButton, {}, QPoint(60, YInRow(1)));
  QTest::mouseRelease(area_, Qt::LeftButton, {}, QPoint(60, YInRow(1)));
  EXPECT_EQ(doc().signals[1].name, "B2");
  doc().Undo();
  EXPECT_EQ(doc().signals[1].name, "B");
}

}  // namespace
}  // namespace pulsor
