// The cursor list window on a real main window, offscreen: cells typed in
// place, the alert on the "[線]" bar, undo, a cursor end dragged with the
// mouse, the row commands, the column dialogs and the CSV file.

#include "app/dialogs/measure/cursor_list_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "app/commands/export_commands.h"
#include "app/frame/style_toolbars.h"
#include "app/platform/chart_printer.h"
#include "app/platform/item_clipboard.h"
#include "chart_fixture.h"
#include "document/atomic_file.h"
#include "measure/cursor_list.h"
#include "measure/cursor_list_table.h"
#include "measure/cursor_list_texts.h"
#include "modal_script.h"
#include "view/annotations/cursors.h"

namespace pulsor {
namespace {

using namespace pulsor::testing;
using namespace pulsor::modal;

// A chart with a width cursor on row B from 10 ns to 25 ns, committed, and
// the cursor list shown.
class CursorListWindow : public ChartWindowTest {
 protected:
  // Each test starts from the same state: one chart open, one committed width cursor named tA, and
  // the list window shown with its table cached in table_.
  void SetUp() override {
    ChartWindowTest::SetUp();
    // Stops here when the base fixture's setup failed fatally, so that no chart is opened on a
    // frame that never came up.
    if (HasFatalFailure()) return;
    view_ = OpenChart();
    // Both ends are given in ns and scaled by kNs. The last argument of NewCursor puts the cursor
    // on row index 1, and the width shown in the list is 25 − 10 = 15.
    AddWidthCursor(10, 25, "tA");
    // The window is reached through the frame's action, as the View menu reaches it, so the
    // action's checked state is tied in from the start.
    frame_->findChild<QAction*>("actionCursorList")->trigger();
    window_ = frame_->cursorList();
    ASSERT_TRUE(window_->isVisible());
    table_ = window_->table();
  }
  void TearDown() override {
    // The CSV test's hook captures its locals by reference, so it is reset here before those
    // locals are gone and before a later test could call it.
    SetCursorListFileDialogHook({});
    ChartWindowTest::TearDown();
  }

  CPlsDoc& doc() { return view_->doc(); }

  // Adds and names a cursor as one history state, so each call can be taken back with a single
  // Undo.
  void AddWidthCursor(double from, double to, const char* name) {
    SCursor cursor = NewCursor(doc(), CURSOR_WIDTH, from * kNs, 1);
    cursor.time2 = to * kNs;
    AddCursor(doc(), cursor);
    // The name goes on the last row of the list, which is taken to be the row of the cursor just
    // added.
    doc().cursorList.rows.back().name = name;
    doc().CommitChange();
  }

  // The table's column showing column type `type`.
  int ColumnOf(int type) {
    // window_->columns() lists a column type for each displayed column, in display order, so the
    // type's position in that list is its table column.
    const std::vector<int>& columns = window_->columns();
    const auto it = std::find(columns.begin(), columns.end(), type);
    EXPECT_NE(it, columns.end()) << type;
    return static_cast<int>(it - columns.begin());
  }
  std::string Cell(int row, int type) {
    QTableWidgetItem* item = table_->item(row, ColumnOf(type));
    return item ? item->text().toStdString() : "<none>";
  }
  // An in-place edit as the user makes it: the editor opened on the cell,
  // the text typed over, Enter.
  void TypeInCell(int row, int type, const char* text) {
    QTableWidgetItem* item = table_->item(row, ColumnOf(type));
    ASSERT_NE(item, nullptr);
    // Makes the cell current first, so the edit starts on the cell the user would have clicked.
    table_->setCurrentItem(item);
    table_->editItem(item);
    // The editor of this edit: the one on screen (those of earlier edits
    // may still wait for their deletion).
    QLineEdit* editor = nullptr;
    for (QLineEdit* open : table_->viewport()->findChildren<QLineEdit*>()) {
      // Keeps the last visible editor found. Editors closed by earlier calls can still be children
      // of the viewport.
      if (open->isVisible()) editor = open;
    }
    ASSERT_NE(editor, nullptr);
    // Selects the old text so the keys typed replace it instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, QString::fromUtf8(text));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits and closes the editor from the event loop.
    QCoreApplication::processEvents();
    // Deletes the closed editor now, instead of leaving it to a later call's event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Reads the alert label of the frame's line toolbar, the one that shows "[線]".
  bool AlertOnBar() { return frame_->findChild<CLineToolBar*>()->alertShown(); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    // Rows are read from the table, not from the document, so a hidden row does not appear in this
    // list.
    for (int r = 0; r < table_->rowCount(); ++r) names.push_back(Cell(r, kColumnName));
    return names;
  }
  void Trigger(const char* name) {
    // Actions are found by object name among the window's children. A missing action stops the
    // test with its name in the message.
    QAction* action = window_->findChild<QAction*>(name);
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  }

  // These three are null until SetUp fills them.
  CPlsView* view_ = nullptr;
  CCursorCalcDlg* window_ = nullptr;
  QTableWidget* table_ = nullptr;
};

TEST_F(CursorListWindow, ToggledFromTheViewMenuAndCheckedWhileShown) {
  // The View menu's action is checkable and follows the window both ways. Closing through the
  // window's own close action also clears the check.
  QAction* toggle = frame_->findChild<QAction*>("actionCursorList");
  EXPECT_EQ(toggle->text(), QString::fromUtf8("ｶｰｿﾙ一覧(&C)"));
  EXPECT_TRUE(toggle->isChecked());
  EXPECT_EQ(window_->windowTitle(), QString::fromUtf8("ｶｰｿﾙ一覧"));
  toggle->trigger();
  EXPECT_FALSE(window_->isVisible());
  EXPECT_FALSE(toggle->isChecked());
  toggle->trigger();
  EXPECT_TRUE(window_->isVisible());
  Trigger("actionCloseList");
  EXPECT_FALSE(toggle->isChecked());
}

TEST_F(CursorListWindow, TypedLimitsRaiseTheAlertOnTheBarAndEachChangeIsOneUndoStep) {
  ASSERT_EQ(table_->rowCount(), 1);
  // Width = 25 − 10 = 15 ns. The unit column shows the unit in which the width and the limits are
  // written.
  EXPECT_EQ(Cell(0, kColumnWidth), "15");
  EXPECT_EQ(Cell(0, kColumnUnit), "ns");
  const size_t states = doc().history().size();
  TypeInCell(0, kColumnMin, "10");
  TypeInCell(0, kColumnMax, "14");
  // Each typed cell commits on its own, so two cells give two history states.
  EXPECT_EQ(doc().history().size(), states + 2);
  EXPECT_EQ(Cell(0, kColumnMax), "14");
  // With the alert flag off, no alert is shown even though width 15 exceeds max 14.
  EXPECT_EQ(Cell(0, kColumnAlert), "");
  EXPECT_FALSE(AlertOnBar());

  window_->findChild<QCheckBox*>("alertCheck")->click();
  // The check box writes the flag into the document. The alert cell and the toolbar label then
  // both show that 15 > 14.
  EXPECT_EQ(doc().cursorList.alert, 1);
  EXPECT_EQ(Cell(0, kColumnAlert), "> MAX");
  EXPECT_TRUE(AlertOnBar());

  // Undo takes back the flag, then the limit, one step each.
  doc().Undo();
  EXPECT_FALSE(window_->findChild<QCheckBox*>("alertCheck")->isChecked());
  EXPECT_EQ(Cell(0, kColumnAlert), "");
  EXPECT_FALSE(AlertOnBar());
  doc().Undo();
  EXPECT_EQ(Cell(0, kColumnMax), "");
  // Redoing both steps brings back the limit and the flag, and with them the alert.
  doc().Redo();
  doc().Redo();
  EXPECT_EQ(Cell(0, kColumnAlert), "> MAX");
  EXPECT_TRUE(AlertOnBar());
  // Timer 2's code 6 shows the label as the list reports, whatever the bar
  // showed before.
  frame_->findChild<CLineToolBar*>()->ShowAlert(false);
  Q_EMIT view_->frameMessage(kStatusAlert, 0);
  EXPECT_TRUE(AlertOnBar());

  // A unit that is no unit is not taken; the cell shows the unit it had.
  TypeInCell(0, kColumnUnit, "x");
  // The rejected text leaves the stored unit alone, and the table is drawn again from the
  // document.
  EXPECT_EQ(Cell(0, kColumnUnit), "ns");
  TypeInCell(0, kColumnUnit, "ps");
  // Changing the unit rescales the values the row shows: 15 ns becomes 15000 ps and the max of 14
  // ns becomes 14000 ps.
  EXPECT_EQ(Cell(0, kColumnWidth), "15000");
  EXPECT_EQ(Cell(0, kColumnMax), "14000");
}

TEST_F(CursorListWindow, WidthFollowsACursorEndDraggedBeforeTheButtonComesUp) {
  // A cursor end can only be grabbed in move mode, so the mode is turned on when it is off.
  if (!view_->moveMode()) view_->ToggleMoveModeCommand();
  doc().cursorList.alert = 1;
  // Sets max to 20 with the alert on. Width 15 stays under it, so the test starts with no alert.
  EditCell(doc(), 0, kColumnMax, "20");
  doc().CommitChange();
  ASSERT_EQ(Cell(0, kColumnWidth), "15");
  ASSERT_FALSE(AlertOnBar());
  const size_t states = doc().history().size();

  QWidget* area = view_->viewport();
  // Presses one pixel to the right of the 25 ns end, 6 pixels into row 1, where the cursor's end
  // is drawn.
  const QPoint press(XAt(25) + 1, YInRow(1) + 6);
  QTest::mousePress(area, Qt::LeftButton, {}, press);
  // This check confirms that the press caught the annotation and did not start some other drag.
  ASSERT_EQ(view_->input().drag().kind, DragKind::Annotation);
  const QPoint to(XAt(40), press.y());
  // The move is built by hand so that it carries the held left button in its buttons() while it is
  // sent.
  QMouseEvent move(QEvent::MouseMove, to, area->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(area, &move);
  EXPECT_EQ(doc().history().size(), states);  // nothing committed yet
  // Dragging the 25 ns end to 40 ns gives 40 − 10 = 30. The list follows the drag before anything
  // is committed, and 30 > 20 raises the alert.
  EXPECT_EQ(Cell(0, kColumnWidth), "30");
  EXPECT_EQ(Cell(0, kColumnAlert), "> MAX");
  EXPECT_TRUE(AlertOnBar());
  QTest::mouseRelease(area, Qt::LeftButton, {}, to);
  // The release commits the whole drag as one state, so a single Undo returns the width to 15 and
  // clears the alert.
  EXPECT_EQ(doc().history().size(), states + 1);
  doc().Undo();
  EXPECT_EQ(Cell(0, kColumnWidth), "15");
  EXPECT_FALSE(AlertOnBar());
}

TEST_F(CursorListWindow, RowCommandsKeepTheSelectionAndAreUndoneOneByOne) {
  AddWidthCursor(0, 5, "tB");
  AddWidthCursor(0, 7, "tC");
  ASSERT_EQ(Names(), (std::vector<std::string>{"tA", "tB", "tC"}));
  // Selects tC at index 2. Each move below keeps the moved row selected, so the next button press
  // moves the same row again.
  window_->SelectRows({2});
  window_->findChild<QPushButton*>("up")->click();
  EXPECT_EQ(Names(), (std::vector<std::string>{"tA", "tC", "tB"}));
  EXPECT_EQ(window_->SelectedRows(), std::vector<int>{1});
  window_->findChild<QPushButton*>("up")->click();
  // The second Up moves tC from index 1 to index 0. Down then returns it to index 1.
  EXPECT_EQ(Names(), (std::vector<std::string>{"tC", "tA", "tB"}));
  window_->findChild<QPushButton*>("down")->click();
  EXPECT_EQ(Names(), (std::vector<std::string>{"tA", "tC", "tB"}));

  window_->SelectRows({1});
  // Row 1 holds tC. Hiding removes it from the table, and Show all puts it back in its old place.
  window_->findChild<QPushButton*>("hide")->click();
  EXPECT_EQ(Names(), (std::vector<std::string>{"tA", "tB"}));
  window_->findChild<QPushButton*>("showAll")->click();
  EXPECT_EQ(Names(), (std::vector<std::string>{"tA", "tC", "tB"}));

  window_->SelectRows({0});
  Trigger("actionInvert");
  // Inverting swaps which end comes first, so 10→25 ns reads as 25→10, a width of −15.
  EXPECT_EQ(Cell(0, kColumnWidth), "-15");
  EXPECT_EQ(window_->SelectedRows(), std::vector<int>{0});
  // Inversion, show all, hide and down each took one history step, and they are undone in reverse
  // order.
  doc().Undo();  // inversion
  EXPECT_EQ(Cell(0, kColumnWidth), "15");
  doc().Undo();  // show all
  doc().Undo();  // hide
  EXPECT_EQ(Names(), (std::vector<std::string>{"tA", "tC", "tB"}));
  doc().Undo();  // down
  EXPECT_EQ(Names(), (std::vector<std::string>{"tC", "tA", "tB"}));
}

TEST_F(CursorListWindow, ContextMenuEnablingFollowsTheSelection) {
  AddWidthCursor(0, 5, "tB");
  struct Case {
    std::vector<int> selected;
    bool hide, invert, jump;
  };
  // Hide and invert need at least one selected row. Jump needs exactly one: with two rows selected
  // it is off.
  for (const Case& c : {Case{{}, false, false, false}, Case{{0}, true, true, true}, Case{{0, 1}, true, true, false}}) {
    window_->SelectRows(c.selected);
    bool seen = false;
    // The handler checks the menu when it pops up. seen proves that a menu was shown at all, so a
    // missing menu cannot pass the test with no checks run.
    OnNextMenu("", [&](QMenu* menu) {
      seen = true;
      for (QAction* action : menu->actions()) {
        const QString name = action->objectName();
        if (name == "actionHideRows") {
          EXPECT_EQ(action->isEnabled(), c.hide);
        }
        if (name == "actionInvert") {
          EXPECT_EQ(action->isEnabled(), c.invert);
        }
        if (name == "actionJumpToCursor") {
          EXPECT_EQ(action->isEnabled(), c.jump);
        }
      }
    });
    // Emits the table's context-menu signal directly instead of sending a right click.
    Q_EMIT table_->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(seen);
  }
}

TEST_F(CursorListWindow, JumpPutsTheCursorInTheMiddleOfTheWaveformArea) {
  window_->SelectRows({0});
  Trigger("actionJumpToCursor");
  // The cursor runs from 10 to 25 ns, so its middle is 17.5 ns.
  const double middle = 17.5 * kNs;
  const int waveWidth = view_->viewport()->width() - kWaveLeft;
  // The jump sets leftTime so that 17.5 ns falls half the waveform area's width to the right of
  // the left edge: leftTime = middle − time per pixel × waveWidth / 2.
  EXPECT_DOUBLE_EQ(doc().timeAxis.leftTime, middle - TimePerPixel(doc()) * (waveWidth / 2.0));
}

TEST_F(CursorListWindow, FollowsTheActiveChart) {
  CPlsView* other = OpenChart();
  // The short wait lets the new chart's activation be handled before the window is checked.
  QTest::qWait(20);
  ASSERT_EQ(window_->chart(), other);
  EXPECT_EQ(table_->rowCount(), 0);
  // Activating the first sub-window returns the list to the chart with the tA row.
  frame_->mdiArea()->setActiveSubWindow(frame_->mdiArea()->subWindowList().front());
  EXPECT_EQ(window_->chart(), view_);
  EXPECT_EQ(table_->rowCount(), 1);
  for (QMdiSubWindow* window : frame_->mdiArea()->subWindowList()) {
    // Clears each chart's modified flag, so closing all windows is not held up by an
    // unsaved-changes question.
    if (auto* child = qobject_cast<CChildFrame*>(window)) child->doc().SetModified(false);
  }
  frame_->mdiArea()->closeAllSubWindows();
  QTest::qWait(20);
  EXPECT_EQ(window_->chart(), nullptr);
  EXPECT_EQ(table_->rowCount(), 0);
  // With no chart left, the table loses its columns as well as its rows.
  EXPECT_EQ(table_->columnCount(), 0);
}

TEST_F(CursorListWindow, HeaderClickRenamesTheColumn) {
  ModalScript script({[](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("ｶﾗﾑ名の変更"));
    auto* edit = Field<QLineEdit>(dialog, "label");
    EXPECT_EQ(edit->text(), QString::fromUtf8("幅"));
    edit->setText(QStringLiteral("tW"));
    ClickOk(dialog);
  }});
  // Passes the displayed index of the width column, which is where a click on its header would
  // land.
  Q_EMIT table_->horizontalHeader()->sectionClicked(ColumnOf(kColumnWidth));
  // No steps left proves that the rename dialog opened, and opened once.
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(doc().cursorList.columnTitles[kColumnWidth], "tW");
  EXPECT_EQ(table_->horizontalHeaderItem(ColumnOf(kColumnWidth))->text(), QStringLiteral("tW"));
}

TEST_F(CursorListWindow, ColumnDialogChoosesAndOrdersTheColumns) {
  ModalScript script({[](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("ｶﾗﾑの並び替え"));
    auto* available = Field<QListWidget>(dialog, "available");
    auto* shown = Field<QListWidget>(dialog, "shown");
    ASSERT_EQ(available->count(), 3);  // 備考2 to 備考4
    EXPECT_EQ(available->item(0)->text(), QString::fromUtf8("備考2"));
    // Everything but 項目 and 幅 goes back; 幅 moves up.
    for (int i = 0; i < shown->count(); ++i) {
      const QString t = shown->item(i)->text();
      shown->item(i)->setSelected(t != QString::fromUtf8("項目") && t != QString::fromUtf8("幅"));
    }
    Field<QPushButton>(dialog, "back")->click();
    EXPECT_EQ(shown->count(), 2);
    // Two columns stay shown, and available grows from 3 to 9, so six columns went back and eight
    // were shown before.
    EXPECT_EQ(available->count(), 9);
    shown->clearSelection();
    // After the move back, 幅 is the second of the two shown columns. Up puts it first.
    shown->item(1)->setSelected(true);
    Field<QPushButton>(dialog, "up")->click();
    ClickOk(dialog);
  }});
  Trigger("actionSortColumns");
  EXPECT_EQ(script.stepsLeft(), 0u);
  // The order is stored as column types: 幅 (type 5) now comes before 項目 (type 0).
  EXPECT_EQ(doc().cursorList.columnOrder, (std::vector<int32_t>{5, 0}));
  EXPECT_EQ(window_->columns(), (std::vector<int>{5, 0}));
  EXPECT_EQ(table_->item(0, 0)->text(), QStringLiteral("15"));
}

TEST_F(CursorListWindow, CsvSavedThroughTheDialogAndItsMessages) {
  // Writes only the item and width columns, so the file holds two fields per line.
  doc().cursorList.columnOrder = {0, 5};
  doc().CommitChange();
  const std::string path = (std::filesystem::temp_directory_path() / "pulsor_cursor_window.csv").string();
  std::filesystem::remove(path);
  ExportFileRequest asked;
  SetCursorListFileDialogHook([&](const ExportFileRequest& request) {
    asked = request;
    // The hook stands in for the save dialog. It returns the path with its 4-character ".csv" cut
    // off, so the file read below exists only if saving adds the extension back.
    return QString::fromStdString(path.substr(0, path.size() - 4));  // typed without the extension
  });
  Trigger("actionSaveCsv");
  EXPECT_EQ(asked.filter, QString::fromUtf8("ｶﾝﾏ区切りﾃｷｽﾄ(*.csv)|*.csv|全て(*.*)|*.*||"));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  // The header line's bytes are compared exactly as written, followed by tA,15. Every line ends in
  // CR LF.
  EXPECT_EQ(bytes, "\x8d\x80\x96\xda,\x95\x9d\r\ntA,15\r\n");
  std::filesystem::remove(path);

  // A folder that does not exist, then no shown row at all.
  SetCursorListFileDialogHook([](const ExportFileRequest&) { return QStringLiteral("/nonexistent/dir/x.slk"); });
  {
    ModalScript script({ExpectMessage("ﾌｧｲﾙの保存に失敗しました。")});
    Trigger("actionSaveSylk");
    EXPECT_EQ(script.stepsLeft(), 0u);
  }
  window_->SelectRows({0});
  // Hiding the only row leaves nothing to write, and the export says so instead of writing an
  // empty file.
  window_->HideCommand();
  {
    ModalScript script({ExpectMessage("対象となるｶｰｿﾙ情報が存在しません。")});
    Trigger("actionSaveCsv");
    EXPECT_EQ(script.stepsLeft(), 0u);
  }
}

TEST_F(CursorListWindow, FontDialogsEditThePrintOrTheItemFontsAsOneUndoStep) {
  struct Case {
    const char* action;
    const char* caption;
    bool print;
  };
  for (const Case& c : {Case{"actionPrintStyle", "ｶｰｿﾙ一覧 印刷の設定", true},
                        Case{"actionItemStyle", "ｶｰｿﾙ一覧 OLEｱｲﾃﾑの表示ｽﾀｲﾙ", false}}) {
    // The count is taken again in each pass, so each dialog is checked for exactly one step of its
    // own.
    const size_t states = doc().history().size();
    ModalScript script({[&c](QWidget* dialog) {
      EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption));
      Field<QCheckBox>(dialog, "headerBold")->setChecked(false);
      Field<QCheckBox>(dialog, "valueItalic")->setChecked(true);
      ClickOk(dialog);
    }});
    Trigger(c.action);
    EXPECT_EQ(script.stepsLeft(), 0u);
    const CursorList& list = doc().cursorList;
    EXPECT_EQ((c.print ? list.printFont : list.itemFont).weight, 400) << c.action;
    EXPECT_EQ((c.print ? list.printValueFont : list.itemValueFont).italic, 1) << c.action;
    // The other font set is left alone. In the first pass the item font keeps its bold 700. In the
    // second pass the print font still holds the 400 that the first pass gave it.
    EXPECT_EQ((c.print ? list.itemFont : list.printFont).weight, c.print ? 700 : 400) << c.action;
    EXPECT_EQ(doc().history().size(), states + 1);
  }
}

TEST_F(CursorListWindow, CopiesTheTableAsAnItemWithItsRecord) {
  AddWidthCursor(30, 70, "tB");
  const size_t records = doc().itemViews.size();
  Trigger("actionCopyListItem");
  // Copying also adds a record for the item to the document's itemViews.
  ASSERT_EQ(doc().itemViews.size(), records + 1);
  const SItemView& item = doc().itemViews.back();
  EXPECT_EQ(item.name, kCursorListItemName);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->hasFormat(QStringLiteral("image/png")));
  EXPECT_TRUE(data->hasFormat(QStringLiteral("image/svg+xml")));
  EXPECT_TRUE(data->hasFormat(QString::fromLatin1(kChartMimeType)));
  QImage picture;
  ASSERT_TRUE(picture.loadFromData(data->data(QStringLiteral("image/png")), "PNG"));
  // The PNG on the clipboard has the record's width and height.
  EXPECT_EQ(picture.size(), QSize(item.width, item.height));
  // The header row has the item background; the rows below are white.
  EXPECT_EQ(picture.pixelColor(item.width / 2, 3), QColor(0xEE, 0xEE, 0xEE));
  EXPECT_EQ(picture.pixelColor(2, item.height - 3), QColor(Qt::white));
}

TEST_F(CursorListWindow, PrintsEveryShownRowOverAsManyPagesAsItTakes) {
  // Adds 150 rows to tA, 151 rows in all, enough to need more than one page.
  for (int i = 0; i < 150; ++i) AddWidthCursor(10, 20 + i, "t");
  const auto pages = [this](const char* name) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((std::filesystem::temp_directory_path() / name).string()));
    QPainter painter(&printer);
    // Each call prints to its own PDF file in the temp folder and returns how many pages it took.
    return PrintCursorListOn(painter, printer, doc());
  };
  const int all = pages("pulsor-cursor-list-all.pdf");
  EXPECT_GT(all, 1);
  // Hides rows 0 to 139. The 11 rows left fit on one page.
  HideRows(doc().cursorList, [] {
    std::vector<int> rows(140);
    for (int i = 0; i < 140; ++i) rows[static_cast<size_t>(i)] = i;
    return rows;
  }());
  EXPECT_EQ(pages("pulsor-cursor-list-few.pdf"), 1);  // hidden rows are not printed
}

}  // namespace
}  // namespace pulsor
