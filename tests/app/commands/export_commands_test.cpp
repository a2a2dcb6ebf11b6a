// The export commands and the export settings commands driven through the
// file menu: the file dialogs answered by the hook, every other dialog and
// message box answered from a timer as a user would.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

#include "../export/export_test_support.h"
#include "app/frame/app_texts.h"
#include "app/frame/application.h"
#include "app/frame/chart_view.h"
#include "app/frame/child_frame.h"
#include "app/commands/export_commands.h"
#include "app/commands/picture_texts.h"
#include "app/frame/main_window.h"
#include "document/atomic_file.h"
#include "document/document_file.h"
#include "export/data_writer.h"
#include "export/export_messages.h"
#include "export/export_settings.h"
#include "export/tester_writer.h"

namespace pulsor {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::NamedRow;

// Converts UTF-8 text to a QString using the view's explicit length, so a string_view that is not
// null-terminated is read exactly. Every expected caption, filter and message in these tests goes
// through it.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
// The expected text of a message as a message box holds it: every CRLF pair of the stored message
// becomes a single LF before it is compared with QMessageBox::text().
QString Shown(std::string_view message) { return Q(message).replace("\r\n", "\n"); }

// Answers the modal dialogs of one command in order, one step per dialog
// that comes up (a dialog that opens again is a new step). Each step runs
// from the event loop, never inside the timer, so a step may open another
// modal dialog.
class DialogScript {
 public:
  using Step = std::function<void(QDialog*)>;

  // Polling starts at once, every 10 ms, and lasts as long as the script does. A script must
  // therefore exist before the command that opens its first dialog runs, and must stay in scope
  // until that command returns.
  DialogScript() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(10);
  }
  // Steps are handed out in the order they were queued. Each one is used up by exactly one dialog
  // showing up.
  void Then(Step step) { steps_.push_back(std::move(step)); }
  // True once every queued step has gone to a dialog. The tests check it after the command
  // returns, to see that each expected dialog really appeared.
  bool finished() const { return steps_.empty(); }

 private:
  // Runs on each timer tick and looks only at the active modal widget. A dialog behind a message
  // box therefore waits until the box is answered.
  void Poll() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // answered_ holds the dialog that got the last step, and later ticks skip it while that step
    // is pending or it stays open. Once another dialog has been answered in between, the same
    // dialog counts as a new step again. That is how the range dialog is matched again after its
    // message box.
    if (!dialog || !dialog->isVisible() || dialog == answered_) return;
    // With no step left, idle_ counts the ticks on which a new visible dialog sits there. After
    // more than 100 ticks, about a second at 10 ms, the dialog is rejected from the event loop so
    // the command can return.
    if (steps_.empty()) {
      // A dialog nobody expected: leave it, so the command ends and the
      // test fails on what it checks afterwards.
      if (++idle_ > 100) QTimer::singleShot(0, dialog, &QDialog::reject);
      return;
    }
    // A dialog taken by a step resets the idle count.
    idle_ = 0;
    answered_ = dialog;
    // The step is moved out and popped before it runs, so the next dialog to appear is matched
    // with the following step.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    // The step runs in a zero-delay single shot with the dialog as context. It executes from the
    // event loop, not inside Poll, so it may click OK and open a new modal loop. It is dropped if
    // the dialog is destroyed first.
    QTimer::singleShot(0, dialog, [step, dialog] { step(dialog); });
  }

  // Owned by the script, so polling stops when the script goes out of scope.
  QTimer timer_;
  std::deque<Step> steps_;
  // A QPointer turns null when the answered dialog is deleted, so a later dialog created at the
  // same address is not taken for it.
  QPointer<QDialog> answered_;
  // Ticks seen with an unanswered visible dialog and no step left; reset whenever a step is handed
  // out.
  int idle_ = 0;
};

// A message box: what it said and under which caption, then OK.
DialogScript::Step ReadMessage(QString* text, QString* caption) {
  // The output pointers are captured by value. They point at locals of the test body, which
  // outlive the command.
  return [text, caption](QDialog* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    // Fails the step when the next dialog is not a message box, and names the dialog that showed
    // up instead.
    ASSERT_NE(box, nullptr) << dialog->objectName().toStdString();
    *text = box->text();
    *caption = box->windowTitle();
    // Clicking OK ends the box's modal loop, so the command goes on past it.
    box->button(QMessageBox::Ok)->click();
  };
}

// A double-click as the widget receives it: a press and a release, then the
// double-click event of the second press.
void DoubleClick(QWidget* widget, QPoint at) {
  // A mouse event needs both the local point and its screen position. The global one is mapped
  // from the widget so the two agree.
  const QPointF local(at);
  const QPointF global(widget->mapToGlobal(at));
  // Press, release, double-click, release: the sequence a real double-click produces. sendEvent
  // delivers each event at once, so the list has handled it before DoubleClick returns.
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    // The buttons still held: none for a release, the left button for the press and the
    // double-click event.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
}

// Finds a named child of a dialog. It uses EXPECT_NE because gtest's ASSERT macros only work in
// functions returning void; a missing child is reported by its name.
template <class Widget>
Widget* Child(QDialog* dialog, const char* name) {
  auto* widget = dialog->findChild<Widget*>(name);
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// Fixture with a real application object and main window. File dialogs are answered by the hook
// from answers_ and logged in requests_; every other modal dialog is answered by a DialogScript.
class ExportMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scratch folder name carries the process id, so separate test processes write to separate
    // folders.
    dir_ = fs::temp_directory_path() / ("pulsor-export-ui-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // Each file dialog the command asks for is recorded, then answered with the next queued path.
    // With nothing queued the hook returns an empty QString.
    SetExportFileDialogHook([this](const ExportFileRequest& request) {
      requests_.push_back(request);
      if (answers_.empty()) return QString();
      QString path = answers_.front();
      answers_.pop_front();
      return path;
    });
    // The frame gets app_, which is declared before frame_ and so is built first and outlives it.
    frame_ = std::make_unique<CMainFrame>(&app_);
    frame_->show();
    // Waits until the window is exposed before any test drives its menus or popups.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
  }
  void TearDown() override {
    // The hook captures this fixture, so it is removed before the fixture goes away.
    SetExportFileDialogHook({});
    for (QMdiSubWindow* window : frame_->mdiArea()->subWindowList()) {
      // Clears the modified flag of every open chart before the frame closes, so the close meets
      // no unsaved edits.
      if (auto* child = qobject_cast<CChildFrame*>(window)) child->doc().SetModified(false);
    }
    frame_->close();
    frame_.reset();
    // The scratch folder and every exported file in it are removed only after the frame is gone.
    fs::remove_all(dir_);
  }

  // Full path of a file in the scratch folder as a QString, the form the hook returns and the
  // dialog titles show.
  QString Path(const char* name) const { return QString::fromStdString((dir_ / name).string()); }

  // A chart with two logic rows and an 8-bit bus, open in the editor.
  CPlsDoc& OpenChart() {
    // The chart is saved to chart.pzt and then opened through the frame, the way a user opens one,
    // so the command works on a chart that has a file name and a view.
    CPlsDoc chart;
    chart.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 10 H, 50 L"));
    chart.AppendSignal(NamedRow(KIND_SIGNAL, "B", "0 L, 25 H, 50 L"));
    // An 8-bit hex bus holding 1F until 50 and 00 after. Together with A and B it makes three
    // rows, listed as "A", "B", "DATA[0..7]" in the option dialogs.
    chart.AppendSignal(NamedRow(KIND_BUS, "DATA", "0 =1F, 50 =00", 8, RADIX_HEX));
    EXPECT_TRUE(SaveDocumentFile(chart, Path("chart.pzt").toStdString(), nullptr));
    CChildFrame* child = frame_->OpenFile(Path("chart.pzt"));
    EXPECT_NE(child, nullptr);
    // The document belongs to the child window just opened and stays valid while that window is
    // open.
    return child->view()->doc();
  }

  // Runs a command of the file menu's export or settings popup as the menu
  // would: the popup's enabling pass first.
  void Run(const char* menuName, int id) {
    // menuName is the object name of the popup, "menuExport" or "menuExportSettings" in these
    // tests.
    auto* menu = frame_->findChild<QMenu*>(menuName);
    ASSERT_NE(menu, nullptr);
    // The popup's aboutToShow pass sets each action's enabled state for the active chart, so the
    // state is not left over from an earlier chart.
    Q_EMIT menu->aboutToShow();
    QAction* action = nullptr;
    // The command id sits in each action's data. The loop does not break, so the last matching
    // action is the one used.
    for (QAction* item : menu->actions()) {
      if (item->data().toInt() == id) action = item;
    }
    ASSERT_NE(action, nullptr) << id;
    // A disabled command fails the test here instead of being triggered silently.
    ASSERT_TRUE(action->isEnabled()) << id;
    action->trigger();
  }

  fs::path dir_;
  // Built per test with the temporary folder as its argument.
  CPlsApp app_{fs::temp_directory_path().string()};
  std::unique_ptr<CMainFrame> frame_;
  // Every request the hook received, in order: save or open, caption, filter and extension.
  std::vector<ExportFileRequest> requests_;
  // The paths the hook hands out, one per file dialog, front first.
  std::deque<QString> answers_;
};

TEST_F(ExportMenu, MenuHoldsTheWrittenFormatsAndNeedsARow) {
  auto* menu = frame_->findChild<QMenu*>("menuExport");
  ASSERT_NE(menu, nullptr);
  QStringList texts;
  for (QAction* action : menu->actions()) texts << action->text();
  QStringList expected;
  // One entry per ExportCommands item, in the table's order, followed by the separator and the
  // three picture entries.
  for (const ExportCommand& command : ExportCommands) expected << Q(command.menuText);
  // The pictures come last, after a separator (an action without text).
  expected << QString() << Q(ui::MenuExportPng) << Q(ui::MenuExportSvg) << Q(ui::MenuExportPdf);
  EXPECT_EQ(texts, expected);
  // The separator sits right after the last command of the table.
  EXPECT_TRUE(menu->actions()[ExportCommands.size()]->isSeparator());
  QList<QAction*> commands = menu->actions();
  // Separators are dropped so that only real commands are checked for enabling.
  commands.removeIf([](QAction* action) { return action->isSeparator(); });
  Q_EMIT menu->aboutToShow();
  // With no chart open at all, every command is off.
  for (QAction* action : commands) EXPECT_FALSE(action->isEnabled());  // no chart

  // An empty chart is saved and opened; the commands stay off while the active chart has no rows.
  CPlsDoc chart;
  ASSERT_TRUE(SaveDocumentFile(chart, Path("empty.pzt").toStdString(), nullptr));
  ASSERT_NE(frame_->OpenFile(Path("empty.pzt")), nullptr);
  Q_EMIT menu->aboutToShow();
  for (QAction* action : commands) EXPECT_FALSE(action->isEnabled());  // a chart without rows

  // With the three-row chart active, every command becomes available.
  OpenChart();
  Q_EMIT menu->aboutToShow();
  for (QAction* action : commands) EXPECT_TRUE(action->isEnabled());
}

TEST_F(ExportMenu, VhdlThroughTheDialog) {
  CPlsDoc& doc = OpenChart();
  // The hook answers "out" with no extension. The request carries "vhd", and the file written is
  // out.vhd, as the title and the output check show.
  answers_.push_back(Path("out"));  // the extension comes from the format
  // The script is built before Run, so its timer is already polling when the option dialog opens.
  DialogScript script;
  QStringList listed;
  QString title;
  script.Then([&](QDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "CPtoVhdlDlg");
    title = dialog->windowTitle();
    auto* list = Child<QListWidget>(dialog, "signalList");
    for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
    auto* text = Child<QLineEdit>(dialog, "signalText");
    text->setText("A");
    // A double-click on B in the list appends it after a blank.
    QListWidgetItem* b = list->item(1);
    list->scrollToItem(b);
    const QPoint at = list->visualItemRect(b).center();
    // The double-click goes to the list's viewport, the widget that receives mouse events for the
    // items.
    DoubleClick(list->viewport(), at);
    EXPECT_EQ(text->text(), "A B");
    auto* unit = Child<QComboBox>(dialog, "unit");
    EXPECT_EQ(unit->count(), 4);
    unit->setCurrentIndex(1);  // ns
    Child<QPushButton>(dialog, "ok")->click();
  });
  QString done, doneCaption;
  script.Then(ReadMessage(&done, &doneCaption));
  // Run returns only once the command's whole dialog sequence is over, because every dialog is
  // modal and answered from the event loop.
  Run("menuExport", 32974);
  EXPECT_TRUE(script.finished());

  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_TRUE(requests_[0].save);
  EXPECT_EQ(requests_[0].caption, Q(ui::ExportSaveCaption));
  EXPECT_EQ(requests_[0].filter, Q(ui::FilterExportVhdl));
  EXPECT_EQ(requests_[0].extension, "vhd");
  EXPECT_EQ(listed, (QStringList{"A", "B", "DATA[0..7]"}));
  // The title is the format's title text with %s replaced by the full output path, extension
  // included.
  const QString expectedTitle = Q(ui::TitleExportVhdl).replace("%s", Path("out.vhd"));
  EXPECT_EQ(title, expectedTitle);
  EXPECT_EQ(done, Shown(msg::SaveCompleted));
  EXPECT_EQ(doneCaption, expectedTitle);
  // Trace for A and B in ns: both start as '0'. A rises at 10, so the first wait is 10. B rises at
  // 25, so the next wait is 15. The chart ends at 50, so the last wait is 25, and then comes the
  // final "wait;". Every line ends in CRLF.
  EXPECT_EQ(FileBytes(Path("out.vhd").toStdString()),
            "process begin\r\n"
            "\tA <= '0';\r\n"
            "\tB <= '0';\r\n"
            "  wait for 10 ns;\r\n"
            "\tA <= '1';\r\n"
            "  wait for 15 ns;\r\n"
            "\tB <= '1';\r\n"
            "  wait for 25 ns;\r\n"
            "  wait;\r\n"
            "end process;\r\n");
  // The next export starts from these choices.
  EXPECT_EQ(doc.exportSettings.vhdlSignals, "A B");
  // The unit is stored as the combo index that was picked.
  EXPECT_EQ(doc.exportSettings.vhdlUnit, 1);
}

TEST_F(ExportMenu, WrongSignalNameReopensTheDialogWithTheTypedText) {
  CPlsDoc& doc = OpenChart();
  answers_.push_back(Path("wrong.v"));
  DialogScript script;
  script.Then([](QDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "CPtoVerilogDlg");
    // The Verilog dialog offers 11 units, where the VHDL one offers 4.
    EXPECT_EQ(Child<QComboBox>(dialog, "unit")->count(), 11);
    // NOPE is not a row of the chart. The refusal names it without the bit index [3].
    Child<QLineEdit>(dialog, "signalText")->setText("A NOPE[3]");
    Child<QCheckBox>(dialog, "fromOrigin")->setChecked(true);
    Child<QComboBox>(dialog, "unit")->setCurrentIndex(4);
    Child<QPushButton>(dialog, "ok")->click();
  });
  QString text, caption;
  // The refusal appears under the application title, not the export title.
  script.Then(ReadMessage(&text, &caption));
  QString reopened;
  bool originKept = false;
  int unitKept = -1;
  script.Then([&](QDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "CPtoVerilogDlg");
    reopened = Child<QLineEdit>(dialog, "signalText")->text();
    originKept = Child<QCheckBox>(dialog, "fromOrigin")->isChecked();
    unitKept = Child<QComboBox>(dialog, "unit")->currentIndex();
    Child<QPushButton>(dialog, "cancel")->click();
  });
  // After the refusal the option dialog opens again with the typed text, the check box and the
  // chosen unit kept. Cancelling it then ends the command.
  Run("menuExport", 32975);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(text, Shown(FillText(msg::HdlSignalNotFound, "NOPE")));
  EXPECT_EQ(caption, Q(ui::AppTitle));
  EXPECT_EQ(reopened, "A NOPE[3]");
  EXPECT_TRUE(originKept);
  EXPECT_EQ(unitKept, 4);
  // No file is created, because the names failed before anything was written.
  EXPECT_FALSE(fs::exists(Path("wrong.v").toStdString()));
  // The typed signal text stays in the chart's settings even though the export ended in a cancel.
  EXPECT_EQ(doc.exportSettings.verilogSignals, "A NOPE[3]");
}

TEST_F(ExportMenu, CancellingTheOptionDialogWritesNothingAndKeepsTheSettings) {
  CPlsDoc& doc = OpenChart();
  // A preset value, expected to show up in the dialog's signal field.
  doc.exportSettings.vhdlSignals = "B";
  answers_.push_back(Path("cancelled.vhd"));
  DialogScript script;
  script.Then([](QDialog* dialog) {
    EXPECT_EQ(Child<QLineEdit>(dialog, "signalText")->text(), "B");
    Child<QLineEdit>(dialog, "signalText")->setText("A");
    // Rejecting discards the typed "A", so it is not stored.
    dialog->reject();
  });
  Run("menuExport", 32974);
  EXPECT_TRUE(script.finished());
  EXPECT_FALSE(fs::exists(Path("cancelled.vhd").toStdString()));
  // The setting is still "B", its value from before the dialog.
  EXPECT_EQ(doc.exportSettings.vhdlSignals, "B");
}

TEST_F(ExportMenu, TimeAreaDialogRefusesAReversedRangeAndTakesAGoodOne) {
  CPlsDoc& doc = OpenChart();
  answers_.push_back(Path("range.vhd"));
  DialogScript script;
  script.Then([](QDialog* dialog) {
    Child<QLineEdit>(dialog, "signalText")->setText("A");
    Child<QComboBox>(dialog, "unit")->setCurrentIndex(1);
    // timeArea opens the range dialog as a second modal dialog on top of the option dialog.
    Child<QPushButton>(dialog, "timeArea")->click();
  });
  script.Then([](QDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "CTimeAreaDlg");
    EXPECT_EQ(dialog->windowTitle(), Q(ui::TimeAreaCaption));
    EXPECT_TRUE(Child<QRadioButton>(dialog, "areaAll")->isChecked());
    Child<QRadioButton>(dialog, "areaRange")->setChecked(true);
    Child<QLineEdit>(dialog, "areaFrom")->setText("20ns");
    // From 20 ns to 10 ns ends before it starts. It is refused with AreaReversed, and the range
    // dialog stays up.
    Child<QLineEdit>(dialog, "areaTo")->setText("10ns");
    Child<QPushButton>(dialog, "ok")->click();
  });
  QString reversed, reversedCaption;
  script.Then(ReadMessage(&reversed, &reversedCaption));
  script.Then([](QDialog* dialog) {  // still the range dialog
    EXPECT_EQ(dialog->objectName(), "CTimeAreaDlg");
    // A start that holds no number is refused with AreaStartEntry.
    Child<QLineEdit>(dialog, "areaFrom")->setText("abc");
    Child<QPushButton>(dialog, "ok")->click();
  });
  QString unreadable, unreadableCaption;
  script.Then(ReadMessage(&unreadable, &unreadableCaption));
  script.Then([](QDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "CTimeAreaDlg");
    Child<QLineEdit>(dialog, "areaFrom")->setText("5ns");
    Child<QLineEdit>(dialog, "areaTo")->setText("30");  // a bare number is in ns
    // The range 5 ns to 30 ns is accepted. The range dialog closes and the option dialog is active
    // again.
    Child<QPushButton>(dialog, "ok")->click();
  });
  script.Then([](QDialog* dialog) {  // back in the option dialog
    EXPECT_EQ(dialog->objectName(), "CPtoVhdlDlg");
    Child<QPushButton>(dialog, "ok")->click();
  });
  QString done, doneCaption;
  script.Then(ReadMessage(&done, &doneCaption));
  Run("menuExport", 32974);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(reversed, Shown(msg::AreaReversed));
  EXPECT_EQ(reversedCaption, Q(ui::AppTitle));
  EXPECT_EQ(unreadable, Shown(msg::AreaStartEntry));
  EXPECT_EQ(done, Shown(msg::SaveCompleted));
  EXPECT_EQ(doc.exportSettings.area.mode, AREA_RANGE);
  // Times are stored in picoseconds: 5 ns is 5e3 and 30 ns is 30e3.
  EXPECT_EQ(doc.exportSettings.area.from, 5e3);
  EXPECT_EQ(doc.exportSettings.area.to, 30e3);
  // Only A within 5..30 ns: A is low at the range start, and its rise at 10 ns lies 5 ns later.
  EXPECT_EQ(FileBytes(Path("range.vhd").toStdString()),
            "process begin\r\n"
            "\tA <= '0';\r\n"
            "  wait for 5 ns;\r\n"
            "\tA <= '1';\r\n"
            "  wait;\r\n"  // A's next change lies past the range's end
            "end process;\r\n");
}

TEST_F(ExportMenu, IntelHexThroughTheDataDialogAfterAWrongBitCount) {
  CPlsDoc& doc = OpenChart();
  answers_.push_back(Path("data"));
  DialogScript script;
  QString title;
  script.Then([&](QDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "CPtoDlg");
    title = dialog->windowTitle();
    EXPECT_EQ(Child<QPushButton>(dialog, "ok")->text(), Q(ui::DataRunButton));
    // The data dialog offers six widths.
    EXPECT_EQ(Child<QComboBox>(dialog, "width")->count(), 6);
    // A new chart samples every fixed period: only the period edit is on.
    EXPECT_TRUE(Child<QRadioButton>(dialog, "periodFixed")->isChecked());
    EXPECT_TRUE(Child<QLineEdit>(dialog, "periodText")->isEnabled());
    EXPECT_FALSE(Child<QComboBox>(dialog, "edge")->isEnabled());
    // Picking the clock turns the period edit off and the edge and clock lists on, while the scale
    // list stays off. Picking fixed again restores the first state.
    Child<QRadioButton>(dialog, "periodClock")->click();
    EXPECT_FALSE(Child<QLineEdit>(dialog, "periodText")->isEnabled());
    EXPECT_TRUE(Child<QComboBox>(dialog, "edge")->isEnabled());
    EXPECT_TRUE(Child<QComboBox>(dialog, "clockList")->isEnabled());
    EXPECT_FALSE(Child<QComboBox>(dialog, "scaleList")->isEnabled());
    Child<QRadioButton>(dialog, "periodFixed")->click();
    auto* text = Child<QLineEdit>(dialog, "combination");
    text->setText("A");
    auto* list = Child<QListWidget>(dialog, "signalList");
    QListWidgetItem* bus = list->item(2);
    list->scrollToItem(bus);
    // A double-click on the bus appends it to the combination with a "+".
    DoubleClick(list->viewport(), list->visualItemRect(bus).center());
    EXPECT_EQ(text->text(), "A+DATA[0..7]");
    Child<QLineEdit>(dialog, "periodText")->setText("10ns");
    // A plus the eight bus bits make nine bits, which is refused with DataBitCount. The dialog
    // then opens again holding that text.
    Child<QPushButton>(dialog, "ok")->click();
  });
  QString refused, refusedCaption;
  script.Then(ReadMessage(&refused, &refusedCaption));
  QString reopened;
  script.Then([&](QDialog* dialog) {
    reopened = Child<QLineEdit>(dialog, "combination")->text();
    // The bus alone, sampled every 10 ns.
    Child<QLineEdit>(dialog, "combination")->setText("DATA");
    Child<QPushButton>(dialog, "ok")->click();
  });
  QString done, doneCaption;
  script.Then(ReadMessage(&done, &doneCaption));
  Run("menuExport", 32971);
  EXPECT_TRUE(script.finished());

  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].filter, Q(ui::FilterExportIntelHex));
  const QString expectedTitle = Q(ui::TitleExportIntelHex).replace("%s", Path("data.hex"));
  EXPECT_EQ(title, expectedTitle);
  EXPECT_EQ(refused, Shown(msg::DataBitCount));
  EXPECT_EQ(refusedCaption, Q(ui::AppTitle));
  EXPECT_EQ(reopened, "A+DATA[0..7]");
  EXPECT_EQ(done, Shown(msg::SaveCompleted));
  EXPECT_EQ(doneCaption, expectedTitle);
  // The bus holds 1F up to the chart's end at 50ns: five samples.
  EXPECT_EQ(FileBytes(Path("data.hex").toStdString()),
            ":020000020000FC\r\n" + IntelHexRecord(0, 0, std::string(5, '\x1F')) + ":00000001FF\r\n");
  // The settings keep the last accepted combination and period text, not the refused one.
  EXPECT_EQ(doc.exportSettings.data, "DATA");
  EXPECT_EQ(doc.exportSettings.periodText, "10ns");
}

TEST_F(ExportMenu, EpsWritesAPostScriptFile) {
  OpenChart();
  answers_.push_back(Path("chart.eps"));
  DialogScript script;
  QString title, runText;
  script.Then([&](QDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "CPtoEPSDlg");
    title = dialog->windowTitle();
    auto* run = Child<QPushButton>(dialog, "ok");
    runText = run->text();
    run->click();
  });
  QString done, doneCaption;
  script.Then(ReadMessage(&done, &doneCaption));
  Run("menuExport", 32972);
  EXPECT_TRUE(script.finished());
  // The export made exactly one file request.
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].filter, Q(ui::FilterExportEps));
  EXPECT_EQ(requests_[0].extension, "eps");
  const QString expectedTitle = Q(ui::TitleExportEps).replace("%s", Path("chart.eps"));
  EXPECT_EQ(title, expectedTitle);
  EXPECT_EQ(runText, Q(ui::EpsRunButton));
  EXPECT_EQ(done, Shown(msg::SaveCompleted));
  EXPECT_EQ(doneCaption, expectedTitle);
  const std::string bytes = FileBytes(Path("chart.eps").toStdString());
  // The file begins with "%!", the header that opens every PostScript file.
  EXPECT_EQ(bytes.substr(0, 2), "%!");
}

// No option dialog: the whole chart goes out at once; a refusal is shown
// and ends the command, since there is nothing to correct in a dialog.
TEST_F(ExportMenu, VcdWritesTheWholeChartWithoutADialog) {
  OpenChart();
  // The folder "missing" does not exist in the scratch folder, so the output cannot be created
  // there.
  answers_.push_back(Path("missing/chart.vcd"));
  DialogScript refusal;
  QString refused, refusedCaption;
  refusal.Then(ReadMessage(&refused, &refusedCaption));
  // The refusal ends the command. No dialog reopens, since this format has none.
  Run("menuExport", 33010);
  EXPECT_TRUE(refusal.finished());
  EXPECT_EQ(refused, Shown(msg::OutputNotCreated));
  EXPECT_EQ(refusedCaption, Q(ui::AppTitle));

  answers_.push_back(Path("chart"));  // the format's extension is added
  DialogScript script;
  QString done, doneCaption;
  script.Then(ReadMessage(&done, &doneCaption));
  Run("menuExport", 33010);
  EXPECT_TRUE(script.finished());
  // Both runs asked for a file, so there are two requests.
  ASSERT_EQ(requests_.size(), 2u);
  EXPECT_EQ(requests_[1].filter, Q(ui::FilterExportVcd));
  EXPECT_EQ(requests_[1].extension, "vcd");
  EXPECT_EQ(done, Shown(msg::SaveCompleted));
  EXPECT_EQ(doneCaption, Q(ui::TitleExportVcd).replace("%s", Path("chart.vcd")));
  const std::string bytes = FileBytes(Path("chart.vcd").toStdString());
  // The three variables get the identifiers !, " and # in row order. The bus's 1F is written in
  // binary without leading zeros as b11111. After that only changes follow: A at 10, B at 25, then
  // the time stamp for 50.
  EXPECT_NE(bytes.find("$timescale\n\t1ns\n$end\n$var wire 1 ! A $end\n$var wire 1 \" B $end\n"
                       "$var wire 8 # DATA $end\n$enddefinitions $end\n#0\n$dumpvars\n0!\n0\"\nb11111 #\n$end\n"
                       "#10\n1!\n#25\n1\"\n#50\n"),
            std::string::npos)
      << bytes;
}

TEST_F(ExportMenu, TesterPatternThroughTheDialogReopensAfterARefusal) {
  CPlsDoc& doc = OpenChart();
  doc.timeAxis.grids.front().step = 10000;  // the tester period: 10 ns
  // A preset channel "1" for pin A, shown in the table as "A=1".
  doc.exportSettings.testerPins = {{"A", "1"}};
  // A folder where the pin-name file goes: that file cannot be written.
  fs::create_directories(dir_ / "t_PinNameDefinition.csv");
  answers_.push_back(Path("t.pat"));
  DialogScript script;
  QStringList listed;
  QString title;
  script.Then([&](QDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "CPtoVT800Dlg");
    title = dialog->windowTitle();
    auto* pins = Child<QTableWidget>(dialog, "pins");
    // Column 0 holds the pin name and is read-only; column 1 holds the channel and is editable.
    for (int row = 0; row < pins->rowCount(); ++row) {
      listed << pins->item(row, 0)->text() + "=" + pins->item(row, 1)->text();
      EXPECT_FALSE(pins->item(row, 0)->flags() & Qt::ItemIsEditable);
      EXPECT_TRUE(pins->item(row, 1)->flags() & Qt::ItemIsEditable);
    }
    // Row 1 is B.
    pins->item(1, 1)->setText("7");
    Child<QLineEdit>(dialog, "vih")->setText("3.3");
    Child<QCheckBox>(dialog, "idxi")->setChecked(false);
    Child<QPushButton>(dialog, "ok")->click();
  });
  QString refused, refusedCaption;
  script.Then(ReadMessage(&refused, &refusedCaption));
  QString channelKept, vihKept;
  bool idxiKept = true;
  script.Then([&](QDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "CPtoVT800Dlg");
    channelKept = Child<QTableWidget>(dialog, "pins")->item(1, 1)->text();
    vihKept = Child<QLineEdit>(dialog, "vih")->text();
    idxiKept = Child<QCheckBox>(dialog, "idxi")->isChecked();
    Child<QPushButton>(dialog, "cancel")->click();
  });
  Run("menuExport", 32993);
  EXPECT_TRUE(script.finished());
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].filter, Q(ui::FilterExportVt800));
  EXPECT_EQ(requests_[0].extension, "pat");
  EXPECT_EQ(title, Q(ui::TitleExportVt800).replace("%s", Path("t.pat")));
  // Bus bits are listed one pin each, highest bit first, after the logic rows.
  EXPECT_EQ(listed, (QStringList{"A=1", "B=", "DATA[7]=", "DATA[6]=", "DATA[5]=", "DATA[4]=", "DATA[3]=", "DATA[2]=",
                                 "DATA[1]=", "DATA[0]="}));
  EXPECT_EQ(refused, Shown(msg::TesterPinNameNotCreated));
  EXPECT_EQ(refusedCaption, Q(ui::AppTitle));
  EXPECT_EQ(channelKept, "7");
  EXPECT_EQ(vihKept, "3.3");
  EXPECT_FALSE(idxiKept);
  // The pattern file exists even though the command was refused: writing the pin-name file fails
  // after it.
  EXPECT_TRUE(fs::is_regular_file(dir_ / "t.pat"));  // written before the refusal
  // The edits made in the refused run stay in the settings: B's channel 7, VIH 3.3 and idxi off.
  EXPECT_EQ(doc.exportSettings.testerPins.at("B"), "7");
  EXPECT_EQ(doc.exportSettings.testerVih, 3.3);
  EXPECT_EQ(doc.exportSettings.testerIdxi, 0);

  // Elsewhere the four files are written and the completion has its caption.
  answers_.push_back(Path("good.pat"));
  // A second run with the stored settings: the dialog opens with them, and OK writes every file.
  DialogScript again;
  again.Then([](QDialog* dialog) { Child<QPushButton>(dialog, "ok")->click(); });
  QString done, doneCaption;
  again.Then(ReadMessage(&done, &doneCaption));
  Run("menuExport", 32993);
  EXPECT_TRUE(again.finished());
  EXPECT_EQ(done, Shown(msg::SaveCompleted));
  // Unlike the other formats, the completion appears under TesterDoneCaption instead of the export
  // title.
  EXPECT_EQ(doneCaption, Q(msg::TesterDoneCaption));
  // The pin-name file is named after the pattern file's stem plus "_PinNameDefinition.csv". B
  // carries channel 7, kept from the refused run.
  EXPECT_EQ(FileBytes((dir_ / "good_PinNameDefinition.csv").string()).substr(0, 61),
            "Pin Name,Channel Type,Channel Number\r\nA,I/O,1\r\nB,I/O,7\r\nDATA0");
  const std::string pattern = FileBytes((dir_ / "good.pat").string());
  // In the first vector A and B are 0 and the bus is written as the eight bits 00011111, which is
  // 1F.
  EXPECT_NE(pattern.find("\t\t\tNOP      { V { A=0; B=0; DATA=00011111;  } W  { AllPin = TS1; }}\r\n"),
            std::string::npos);
}

TEST_F(ExportMenu, SettingsSaveAndRestoreRoundTrip) {
  CPlsDoc& doc = OpenChart();
  ExportSettings saved;
  saved.area.mode = AREA_ALL;
  saved.area.fromText = "1us";
  saved.area.toText = "2us";
  saved.vhdlSignals = "A DATA";
  saved.vhdlUnit = 2;
  saved.verilogTimeScale = 7;
  saved.testerPins = {{"A", "12"}};
  doc.exportSettings = saved;
  // The flag is cleared here so that the later check can show a restore leaves the chart
  // unmodified.
  doc.SetModified(false);

  answers_.push_back(Path("options"));  // saved as options.cfg
  DialogScript script;
  QString savedText, savedCaption;
  script.Then(ReadMessage(&savedText, &savedCaption));
  // Writes the chart's export settings to the path the hook returns. The restore below shows every
  // field coming back.
  Run("menuExportSettings", ID_SETTINGS_SAVE);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(savedText, Shown(msg::SettingsSaved));
  EXPECT_EQ(savedCaption, Q(ui::AppTitle));
  ASSERT_TRUE(fs::exists(Path("options.cfg").toStdString()));

  // Two settings are changed so the restore has something to bring back.
  doc.exportSettings.vhdlSignals = "B";
  doc.exportSettings.testerPins.clear();
  answers_.push_back(Path("options.cfg"));
  QString restoredText, restoredCaption;
  // The same script is reused: its timer still runs, and its queue was emptied by the save.
  script.Then(ReadMessage(&restoredText, &restoredCaption));
  Run("menuExportSettings", ID_SETTINGS_RESTORE);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(restoredText, Shown(msg::SettingsRestored));
  EXPECT_EQ(restoredCaption, Q(ui::AppTitle));
  // After the restore the settings compare equal to the saved ones, including the fields set to
  // non-default values above.
  EXPECT_EQ(doc.exportSettings, saved);
  EXPECT_FALSE(doc.IsModified());

  ASSERT_EQ(requests_.size(), 2u);
  // The save uses a save dialog, and the restore uses an open dialog with its own caption and the
  // settings filter.
  EXPECT_TRUE(requests_[0].save);
  EXPECT_EQ(requests_[0].caption, Q(ui::SettingsSaveCaption));
  EXPECT_FALSE(requests_[1].save);
  EXPECT_EQ(requests_[1].caption, Q(ui::SettingsRestoreCaption));
  EXPECT_EQ(requests_[1].filter, Q(ui::FilterSettings));
  EXPECT_EQ(requests_[1].extension, "cfg");

  // A file that cannot be read says so and changes nothing.
  answers_.push_back(Path("missing.cfg"));
  QString failed, failedCaption;
  script.Then(ReadMessage(&failed, &failedCaption));
  // The hook answers with a file that does not exist.
  Run("menuExportSettings", ID_SETTINGS_RESTORE);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(failed, Shown(msg::SettingsNotRead));
  // The settings are unchanged from the earlier restore.
  EXPECT_EQ(doc.exportSettings, saved);
}


// The analog export: OK without a chosen row is refused and the dialog opens
// again; the edits write into the profile at once; the copy dialog stays
// open without a destination; the table of the chosen row is written.
TEST_F(ExportMenu, AnalogProfilesEditedCopiedAndWritten) {
  CPlsDoc& doc = OpenChart();
  answers_.push_back(Path("wave"));  // the extension comes from the format
  DialogScript script;
  QStringList listed;
  bool enabledWithoutRow = true;
  script.Then([&](QDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "CPtoTxtAnaDlg");
    // list1044 holds the logic rows only, A and B; the bus is not listed.
    auto* list = Child<QListWidget>(dialog, "list1044");
    for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
    // With no row chosen the edit is off. This is recorded here and checked after the command.
    enabledWithoutRow = Child<QLineEdit>(dialog, "edit1040")->isEnabled();
    // OK with no row chosen is refused with AnalogNoSelection, and the dialog then opens again.
    Child<QPushButton>(dialog, "ok")->click();
  });
  QString refused, refusedCaption;
  script.Then(ReadMessage(&refused, &refusedCaption));
  bool copyStayedOpen = false;
  QString copyTitle;
  script.Then([&](QDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "CPtoTxtAnaDlg");
    // Choosing row A turns the edits on, and each value typed goes into A's profile.
    Child<QListWidget>(dialog, "list1044")->setCurrentRow(0);
    const std::pair<const char*, const char*> typed[] = {
        {"edit1040", "3.3"}, {"edit1043", "0"},  {"edit1047", "1ns"}, {"edit1045", "50"},
        {"edit1048", "2ns"}, {"edit1046", "25"}, {"edit1024", "0"},   {"edit1025", "100ns"}};
    for (const auto& [name, text] : typed) {
      auto* edit = Child<QLineEdit>(dialog, name);
      EXPECT_TRUE(edit->isEnabled());
      edit->setText(text);
    }
    // button1049 shows the IDR_COPY_VEPROFILE popup, which the step hides before it reaches the
    // copy action.
    Child<QPushButton>(dialog, "button1049")->click();
    auto* popup = Child<QMenu>(dialog, "IDR_COPY_VEPROFILE");
    EXPECT_TRUE(popup->isVisible());
    popup->hide();
    auto* copy = dialog->findChild<QAction*>("copyProfiles");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), Q(ui::AnalogCopyMenu));
    // The copy dialog is the next step; the option dialog comes back after it.
    QTimer::singleShot(0, copy, &QAction::trigger);
  });
  script.Then([&](QDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "CCopyVEProfileDlg");
    copyTitle = dialog->windowTitle();
    // The copy source starts at the row chosen in the option dialog, A.
    EXPECT_EQ(Child<QComboBox>(dialog, "combo1051")->currentText(), "A");
    // OK with no destination ticked leaves the dialog open. Item 1 of list1081 is then ticked, and
    // the second OK copies the profile.
    Child<QPushButton>(dialog, "ok")->click();
    copyStayedOpen = dialog->isVisible();
    Child<QListWidget>(dialog, "list1081")->item(1)->setSelected(true);
    Child<QPushButton>(dialog, "ok")->click();
  });
  QString highShown;
  script.Then([&](QDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "CPtoTxtAnaDlg");
    // The option dialog is back after the copy and still shows A's typed value.
    highShown = Child<QLineEdit>(dialog, "edit1040")->text();
    Child<QPushButton>(dialog, "ok")->click();
  });
  QString done, doneCaption;
  script.Then(ReadMessage(&done, &doneCaption));
  Run("menuExport", 32973);
  EXPECT_TRUE(script.finished());

  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].filter, Q(ui::FilterExportAnalog));
  EXPECT_EQ(listed, (QStringList{"A", "B"}));
  EXPECT_FALSE(enabledWithoutRow);
  EXPECT_EQ(refused, Shown(msg::AnalogNoSelection));
  EXPECT_EQ(refusedCaption, Q(ui::AppTitle));
  EXPECT_TRUE(copyStayedOpen);
  EXPECT_EQ(highShown, "3.3");
  EXPECT_EQ(copyTitle, Q(ui::ProfileCopyTitle) + Q(ui::ProfileCopyWord));
  EXPECT_EQ(done, Shown(msg::SaveCompleted));
  EXPECT_EQ(doneCaption, Q(ui::TitleExportAnalog).replace("%s", Path("wave.dat")));
  // A rises at 10 ns, and the table ramps from 0 at 9.5 ns to 3.3 at 10.5 ns, a 1 ns span around
  // the edge. Times are in seconds in E notation, and the value column is padded.
  EXPECT_EQ(FileBytes(Path("wave.dat").toStdString()),
            "0E+0             0\r\n"
            "9.5E-9           0\r\n"
            "1.05E-8          3.3\r\n"
            "5E-8             3.3\r\n");  // the end of the waveform
  const std::vector<VoltageProfile>& profiles = doc.exportSettings.voltageProfiles;
  // One profile per logic row. B's profile, id 1, received the 3.3 and the 25 typed for A through
  // the copy.
  ASSERT_EQ(profiles.size(), 2u);
  EXPECT_EQ(profiles[1].name, "B");
  EXPECT_EQ(profiles[1].id, 1);
  EXPECT_EQ(profiles[1].level3, 3.3);
  EXPECT_EQ(profiles[1].fallPercent, 25);
}


// Profiles imported from a settings file into the chosen row stay in the
// chart even though the option dialog is then cancelled.
TEST_F(ExportMenu, AnalogProfileImportedFromASettingsFileOutlivesCancel) {
  CPlsDoc& doc = OpenChart();
  // A settings file with one VEPROFILE entry named X, with LEVEL3 5 and RPER 20.
  ASSERT_TRUE(WriteFileAtomically(Path("lab.cfg").toStdString(),
                                  "VEPROFILE.NAME=X\r\nVEPROFILE.LEVEL3=5.000000\r\nVEPROFILE.RPER=20\r\n"));
  // Two file requests in this order: first the export output, asked before the dialog, then the
  // settings file to import.
  answers_.push_back(Path("imported.dat"));
  answers_.push_back(Path("lab.cfg"));
  DialogScript script;
  script.Then([](QDialog* dialog) {
    // Row 1, B, is the one chosen in the option dialog.
    Child<QListWidget>(dialog, "list1044")->setCurrentRow(1);
    auto* import = dialog->findChild<QAction*>("importProfiles");
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->text(), Q(ui::AnalogImportMenu));
    // The import action asks the hook for a file and then opens the import dialog, which the next
    // step answers.
    QTimer::singleShot(0, import, &QAction::trigger);
  });
  QString title, source, sourceLabel;
  script.Then([&](QDialog* dialog) {
    title = dialog->windowTitle();
    // The source shows the quoted file name followed by the profile name.
    source = Child<QComboBox>(dialog, "combo1051")->currentText();
    sourceLabel = Child<QLabel>(dialog, "label1053")->text();
    // B is ticked as the destination, and OK copies profile X into it.
    Child<QListWidget>(dialog, "list1081")->item(1)->setSelected(true);
    Child<QPushButton>(dialog, "ok")->click();
  });
  QString high, risePercent;
  script.Then([&](QDialog* dialog) {
    high = Child<QLineEdit>(dialog, "edit1040")->text();
    risePercent = Child<QLineEdit>(dialog, "edit1045")->text();
    // Cancel ends the export without writing a file, yet B keeps the imported profile.
    Child<QPushButton>(dialog, "cancel")->click();
  });
  Run("menuExport", 32973);
  EXPECT_TRUE(script.finished());

  ASSERT_EQ(requests_.size(), 2u);
  EXPECT_FALSE(requests_[1].save);
  EXPECT_EQ(requests_[1].caption, Q(ui::AnalogImportCaption));
  EXPECT_EQ(requests_[1].filter, Q(ui::FilterSettings));
  EXPECT_EQ(title, Q(ui::ProfileCopyTitle) + Q(ui::ProfileImportWord));
  EXPECT_EQ(source, "\"lab.cfg\".X");
  EXPECT_EQ(sourceLabel, Q(ui::ProfileImportWord) + Q(ui::ProfileCopySource));
  EXPECT_EQ(high, "5");
  EXPECT_EQ(risePercent, "20");
  EXPECT_FALSE(fs::exists(Path("imported.dat").toStdString()));
  ASSERT_EQ(doc.exportSettings.voltageProfiles.size(), 2u);
  EXPECT_EQ(doc.exportSettings.voltageProfiles[1].name, "B");
  // B holds X's level 5; A's profile still has kNoLevel, since nothing was set for it.
  EXPECT_EQ(doc.exportSettings.voltageProfiles[1].level3, 5);
  EXPECT_EQ(doc.exportSettings.voltageProfiles[0].level3, VoltageProfile::kNoLevel);
}

TEST_F(ExportMenu, WaveJsonThroughTheDialogReopensAfterARefusal) {
  CPlsDoc& doc = OpenChart();
  answers_.push_back(Path("wave"));  // the extension comes from the format
  DialogScript script;
  QString title, periodShown;
  QStringList listed;
  script.Then([&](QDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "CWaveJsonDlg");
    title = dialog->windowTitle();
    periodShown = Child<QLineEdit>(dialog, "period")->text();
    auto* list = Child<QListWidget>(dialog, "signalList");
    for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
    Child<QLineEdit>(dialog, "period")->setText("0.01ps");  // five million characters
    Child<QLineEdit>(dialog, "signalText")->setText("A DATA");
    // 50 ns of chart at 0.01 ps per sample gives 50000 / 0.01 = 5,000,000 samples, refused with
    // WaveJsonTooManySamples.
    Child<QPushButton>(dialog, "ok")->click();
  });
  QString refused, refusedCaption;
  script.Then(ReadMessage(&refused, &refusedCaption));
  QString signalsKept;
  script.Then([&](QDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "CWaveJsonDlg");
    signalsKept = Child<QLineEdit>(dialog, "signalText")->text();
    // 5 ns over the 50 ns chart gives ten samples per wave.
    Child<QLineEdit>(dialog, "period")->setText("5ns");
    Child<QPushButton>(dialog, "ok")->click();
  });
  QString done, doneCaption;
  script.Then(ReadMessage(&done, &doneCaption));
  // The command id is looked up from the format instead of written as a number.
  Run("menuExport", ExportCommandFor(ExportFormat::WaveJson).id);
  EXPECT_TRUE(script.finished());

  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].filter, Q(ui::FilterExportWaveJson));
  EXPECT_EQ(requests_[0].extension, "json");
  const QString expectedTitle = Q(ui::TitleExportWaveJson).replace("%s", Path("wave.json"));
  EXPECT_EQ(title, expectedTitle);
  EXPECT_EQ(periodShown, "");  // the main grid's step
  EXPECT_EQ(listed, (QStringList{"A", "B", "DATA[0..7]"}));
  EXPECT_EQ(refused, Shown(FillText(msg::WaveJsonTooManySamples, "5000000")));
  EXPECT_EQ(refusedCaption, Q(ui::AppTitle));
  EXPECT_EQ(signalsKept, "A DATA");
  EXPECT_EQ(done, Shown(msg::SaveCompleted));
  EXPECT_EQ(doneCaption, expectedTitle);
  // Ten characters per wave. A: '0' at 0, '.' at 5, '1' at 10 ns, then dots. DATA: one '=' cell
  // holding "1F", then dots. B is left out because it was not named.
  EXPECT_EQ(FileBytes(Path("wave.json").toStdString()),
            "{\"signal\": [\n"
            "  {\"name\": \"A\", \"wave\": \"0.1.......\"},\n"
            "  {\"name\": \"DATA\", \"wave\": \"=.........\", \"data\": [\"1F\"]}\n"
            "],\n"
            "\"config\": {\"hscale\": 1}}\n");
  // The 5 ns period is stored as 5000 ps.
  EXPECT_EQ(doc.exportSettings.wavejsonPeriod, 5000);
  EXPECT_EQ(doc.exportSettings.wavejsonSignals, "A DATA");
}

}  // namespace
}  // namespace pulsor
