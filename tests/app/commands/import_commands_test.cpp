// The open-as-waveform commands driven from the menu: the file question is
// answered through the chooser hook, every dialog and message box as a user
// would answer it, and the reader runs on its worker thread as in the editor.

#include "app/commands/import_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "app/dialogs/files/import_option_dialogs.h"
#include "app/dialogs/files/wlf_dialogs.h"
#include "app/frame/application.h"
#include "app/frame/chart_view.h"
#include "app/frame/child_frame.h"
#include "app/frame/main_window.h"
#include "import/import_messages.h"
#include "import/vcd_reader.h"
#include "import/wlf_reader.h"

namespace pulsor {
namespace {

namespace fs = std::filesystem;

// Generous: the waits end as soon as the condition holds.
constexpr int kWaitMs = 60000;

// Builds the path of a VCD sample in the test data tree, so "counter_iverilog.vcd" becomes
// PULSOR_TEST_DATA + "/vcd/counter_iverilog.vcd".
std::string DataFile(const char* name) { return std::string(PULSOR_TEST_DATA) + "/vcd/" + name; }

// Turns a message constant into the text a message box reports, passing it through QString and
// replacing each "\r\n" with "\n", so "a\r\nb" compares equal as "a\nb" with what AnswerModal
// records.
std::string Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .toStdString();
}

// Drives a real main window through its menu actions; a polling timer answers every modal dialog
// as configured by the fields below and records what each dialog showed, so the tests read both
// the chart produced and the questions asked.
class ImportCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One directory per process id, so test processes running at once do not share scripts or
    // files; TearDown removes it.
    dir_ = fs::temp_directory_path() / ("pulsor-import-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // app_ is declared before frame_, so the application object exists before the window and is
    // destroyed after it.
    frame_ = std::make_unique<CMainFrame>(&app_);
    frame_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
    // A modal exec() blocks the test's own code, so answers come from this timer, whose timeout
    // still fires inside the dialog's event loop; it polls every 10 ms.
    watcher_ = new QTimer;
    QObject::connect(watcher_, &QTimer::timeout, [this] { AnswerModal(); });
    watcher_->start(10);
  }
  void TearDown() override {
    // Stopped first so no dialog is answered while the window is being torn down.
    delete watcher_;
    // Clears the chooser hook so nothing after this test receives this test's path.
    SetImportFileChooser({});
    // Marks every open chart unmodified so closing the frame meets no unsaved chart.
    for (QMdiSubWindow* window : frame_->mdiArea()->subWindowList()) {
      if (auto* child = qobject_cast<CChildFrame*>(window)) child->doc().SetModified(false);
    }
    frame_->close();
    frame_.reset();
    fs::remove_all(dir_);
  }

  // Every message box is read and closed (a question gets `answerYes_`);
  // the converter dialog, when it shows, gets `converter_` and is accepted,
  // the analyzer dialog `laFormat_`, the pattern dialog `vt800Paths_`.
  void AnswerModal() {
    // Only the topmost modal widget is handled on each tick; a dialog opened from another is
    // answered on a later tick.
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      messages_.push_back(box->text().toStdString());
      // A No button marks a question, which gets Yes or No from answerYes_; any other box is
      // simply accepted, and every box's text is kept in messages_ in the order shown.
      if (box->button(QMessageBox::No)) {
        box->button(answerYes_ ? QMessageBox::Yes : QMessageBox::No)->click();
      } else {
        box->accept();
      }
    } else if (auto* la = qobject_cast<CSubOtpLaDlg*>(modal)) {
      // The row the format list starts on is recorded before it is changed, which is how the tests
      // see the kept choice.
      shownLaFormats_.push_back(la->findChild<QListWidget*>("formats")->currentRow());
      // A negative laFormat_ rejects the dialog, as a user pressing cancel would.
      if (laFormat_ < 0) return la->reject();
      la->findChild<QListWidget*>("formats")->setCurrentRow(laFormat_);
      la->accept();
    } else if (auto* vt800 = qobject_cast<COtpVt800Dlg*>(modal)) {
      // The paths the dialog opened with are recorded, then the four edits get vt800Paths_ in the
      // order pin names, pin groups, signal conditions, pattern.
      shownVt800Paths_.push_back(vt800->paths());
      const char* names[] = {"pinNames", "pinGroups", "signalConditions", "pattern"};
      for (int i = 0; i < 4; ++i) {
        vt800->findChild<QLineEdit*>(names[i])->setText(QString::fromStdString(vt800Paths_[i]));
      }
      vt800->accept();
    } else if (auto* waveJson = qobject_cast<COtpWaveJsonDlg*>(modal)) {
      auto* period = waveJson->findChild<QLineEdit*>("period");
      // The starting period is recorded before waveJsonPeriod_ replaces it.
      shownWaveJsonPeriods_.push_back(period->text().toStdString());
      period->setText(QString::fromStdString(waveJsonPeriod_));
      waveJson->accept();
    } else if (auto* psml = qobject_cast<COtpPsmlDlg*>(modal)) {
      psml->findChild<QLineEdit*>("period")->setText(QString::fromStdString(rawPeriod_));
      psml->accept();
    } else if (auto* raw = qobject_cast<SubOtpDlg*>(modal)) {
      // The caption tells which raw-style import opened the dialog; the period comes from
      // rawPeriod_, the conversion combo is set to its second entry and whether the radix combo is
      // enabled is recorded.
      rawCaptions_.push_back(raw->windowTitle().toStdString());
      raw->findChild<QLineEdit*>("period")->setText(QString::fromStdString(rawPeriod_));
      raw->findChild<QComboBox*>("conversion")->setCurrentIndex(1);
      rawRadixEnabled_.push_back(raw->findChild<QComboBox*>("radix")->isEnabled());
      raw->accept();
    } else if (auto* wlf = qobject_cast<COtpWlfDlg*>(modal); wlf && answerConverter_) {
      ++converterDialogs_;
      wlf->findChild<QLineEdit*>("converterPath")->setText(QString::fromStdString(converter_));
      wlf->accept();
    }
  }

  // Installs a chooser hook that records the kind asked for and returns `path`, then triggers the
  // menu action; an empty path stands for a cancelled file question.
  void Import(const char* action, const std::string& path) {
    SetImportFileChooser([path, this](QWidget*, const ImportCommand& command) {
      askedKinds_.push_back(command.kind);
      return QString::fromStdString(path);
    });
    frame_->findChild<QAction*>(action)->trigger();
  }

  int Windows() const { return static_cast<int>(frame_->mdiArea()->subWindowList().size()); }
  // An import counts as running while a child progress dialog named importProgress exists.
  bool Importing() const {
    auto* progress = frame_->findChild<QProgressDialog*>("importProgress");
    return progress != nullptr;
  }
  // The window once its chart has rows and no import is running.
  CChildFrame* WaitForChart() {
    // Polls until the active chart has rows and no import runs, for at most kWaitMs; on timeout it
    // returns nullptr, which the callers' ASSERT_NE catches.
    CChildFrame* found = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
          found = frame_->ActiveChild();
          return found && !found->doc().signals.empty() && !Importing();
        },
        kWaitMs);
    return shown ? found : nullptr;
  }
  // True once every chart window is gone and no import runs; used where a failed or cancelled
  // import must close the window it opened.
  bool WaitForNoWindow() {
    return QTest::qWaitFor([this] { return Windows() == 0 && !Importing(); }, kWaitMs);
  }

  // Writes a shell script with its shebang line and adds owner permissions so it can run as the
  // converter; returns its path.
  std::string WriteScript(const char* name, const std::string& body) {
    fs::path path = dir_ / name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
    return path.string();
  }
  // The content is never read as WLF; the scripts that stand as converter ignore it.
  std::string WriteWlf() {
    fs::path path = dir_ / "run.wlf";
    std::ofstream(path) << "not read by the editor itself";
    return path.string();
  }

  std::vector<std::string> RowNames(CChildFrame& child) {
    std::vector<std::string> names;
    for (const CSignal& row : child.doc().signals) names.push_back(row.name);
    return names;
  }

  fs::path dir_;
  CPlsApp app_{fs::temp_directory_path().string()};
  std::unique_ptr<CMainFrame> frame_;
  QTimer* watcher_ = nullptr;
  // Texts of every message box, in the order they were shown.
  std::vector<std::string> messages_;
  // The import kinds the file chooser hook was asked for, one entry per question.
  std::vector<int> askedKinds_;
  std::string converter_;
  int converterDialogs_ = 0;
  bool answerConverter_ = true;
  std::string rawPeriod_ = "10ns";
  std::string waveJsonPeriod_ = "10ns";
  std::vector<std::string> shownWaveJsonPeriods_;
  std::vector<std::string> rawCaptions_;
  std::vector<bool> rawRadixEnabled_;
  // The answer AnswerModal gives to any question box.
  bool answerYes_ = true;
  int laFormat_ = 0;  // -1 cancels
  std::vector<int> shownLaFormats_;
  // Entered into the tester-pattern dialog in the order of its four edits.
  COtpVt800Dlg::Paths vt800Paths_;
  std::vector<COtpVt800Dlg::Paths> shownVt800Paths_;
};

// The import menu lists exactly the menu texts of ImportCommands, in the same order.
TEST_F(ImportCommandsTest, MenuHoldsTheCommandsWithReaders) {
  auto* menu = frame_->findChild<QMenu*>("menuImport");
  ASSERT_NE(menu, nullptr);
  QStringList texts;
  for (QAction* action : menu->actions()) texts << action->text();
  QStringList expected;
  for (const ImportCommand& command : ImportCommands) expected << QString::fromUtf8(command.menuText);
  EXPECT_EQ(texts, expected);
}

TEST_F(ImportCommandsTest, WaveJsonAsksItsPeriodAndOpensTheChart) {
  const fs::path file = dir_ / "timing.json";
  std::ofstream(file) << "{signal: [{name: 'clk', wave: 'p...'}, {name: 'd', wave: '01?'}]}";
  // 5 ns becomes a clock period of 5000 and puts the second change of "d" at 5000, so times here
  // are counted in picoseconds.
  waveJsonPeriod_ = "5ns";
  Import("actionImportWaveJson", file.string());
  CChildFrame* child = WaitForChart();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(askedKinds_, std::vector<int>{IMPORT_WAVEJSON});
  // The dialog starts on the reader's default.
  EXPECT_EQ(shownWaveJsonPeriods_, std::vector<std::string>{"10ns"});
  ASSERT_EQ(RowNames(*child), (std::vector<std::string>{"clk", "d"}));
  EXPECT_EQ(child->doc().signals[0].kind, KIND_CLOCK);
  EXPECT_EQ(child->doc().signals[0].period, 5000);
  EXPECT_EQ(child->doc().signals[1].edges[1].time, 5000);
  // The unknown character is shown as a warning; the chart stays.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !messages_.empty(); }, kWaitMs));
  EXPECT_NE(messages_[0].find("'?'"), std::string::npos) << messages_[0];
  EXPECT_EQ(Windows(), 1);
  // Opened or dropped, both extensions go to the same command.
  for (const char* name : {"a.json", "b.WaveJSON"}) {
    const ImportCommand* command = ImportCommandForFile(QString::fromUtf8(name));
    ASSERT_NE(command, nullptr) << name;
    EXPECT_EQ(command->kind, IMPORT_WAVEJSON) << name;
  }
}

TEST_F(ImportCommandsTest, IntelHexAsksItsOptionsAndOpensTheChart) {
  Import("actionImportIntelHex", std::string(PULSOR_TEST_DATA) + "/hex/gap.hex");
  CChildFrame* child = WaitForChart();
  ASSERT_NE(child, nullptr);
  // Intel HEX uses the raw dialog, told apart by its caption, with the radix choice disabled.
  EXPECT_EQ(rawCaptions_, std::vector<std::string>{ui::RawCaptionIntelHex});
  EXPECT_EQ(rawRadixEnabled_, std::vector<bool>{false});
  ASSERT_EQ(child->doc().signals.size(), 1u);
  EXPECT_EQ(child->doc().signals[0].name, "signal");
  EXPECT_EQ(child->doc().signals[0].edges.size(), 10u);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ImportCommandsTest, TdmlAndManuscriptOpenTheirCharts) {
  Import("actionImportTdml", std::string(PULSOR_TEST_DATA) + "/tdml/chart.tdml");
  CChildFrame* tdml = WaitForChart();
  ASSERT_NE(tdml, nullptr);
  EXPECT_EQ(tdml->doc().cursors.size(), 1u);

  const fs::path manuscript = dir_ / "drawing.psml";
  std::ofstream(manuscript) << "clk __~~__~~\n";
  Import("actionImportPsml", manuscript.string());
  CChildFrame* psml = nullptr;
  // Waits for a second window distinct from the TDML chart, since ActiveChild could still be the
  // first one.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        psml = frame_->ActiveChild();
        return Windows() == 2 && psml && psml != tdml && !psml->doc().signals.empty() && !Importing();
      },
      kWaitMs));
  ASSERT_EQ(psml->doc().signals.size(), 1u);
  EXPECT_EQ(psml->doc().signals[0].name, "clk");
  // Traced: each character spans 10 ns = 10000 ps, so the change after "__" falls at 2 × 10000 =
  // 20000.
  EXPECT_EQ(psml->doc().signals[0].edges[1].time, 20000);  // 10 ns per character
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ImportCommandsTest, ARawImportWithoutPeriodClosesItsWindow) {
  // An empty period cannot be read; the import reports it and closes the window it opened.
  rawPeriod_ = "";
  const fs::path data = dir_ / "lines.txt";
  std::ofstream(data) << "1010\n";
  Import("actionImportText", data.string());
  ASSERT_TRUE(WaitForNoWindow());
  // Unlike Intel HEX, the plain text import leaves the radix choice enabled.
  EXPECT_EQ(rawRadixEnabled_, std::vector<bool>{true});
  EXPECT_EQ(messages_, std::vector<std::string>{Utf8(msg::ImportPeriodNotReadable)});
}

TEST_F(ImportCommandsTest, VcdOpensAWindowWithItsRows) {
  Import("actionImportVcd", DataFile("counter_iverilog.vcd"));
  CChildFrame* child = WaitForChart();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(askedKinds_, std::vector<int>{IMPORT_VCD});
  EXPECT_EQ(Windows(), 1);
  EXPECT_EQ(RowNames(*child), (std::vector<std::string>{"tb.count[7:0]", "tb.clk", "tb.rst", "tb.wide[71:0]",
                                                        "tb.dut.clk", "tb.dut.rst", "tb.dut.count[7:0]"}));
  // The same file read directly gives the same change points.
  CPlsDoc direct;
  direct.ResetDocument();
  ASSERT_TRUE(LoadByVCD(direct, DataFile("counter_iverilog.vcd")).ok);
  ASSERT_EQ(child->doc().signals.size(), direct.signals.size());
  for (size_t i = 0; i < direct.signals.size(); ++i) {
    EXPECT_EQ(child->doc().signals[i].edges.size(), direct.signals[i].edges.size()) << direct.signals[i].name;
  }
  // The view shows the new chart, which starts clean.
  EXPECT_EQ(&child->view()->doc(), &child->doc());
  EXPECT_FALSE(child->doc().IsModified());
  EXPECT_FALSE(child->doc().CanUndo());
  // The 72-bit bus is cut to 64 with the one warning; the chart still opens.
  EXPECT_EQ(messages_, std::vector<std::string>{Utf8(msg::VcdBusTooWide)});
}

TEST_F(ImportCommandsTest, MalformedVcdShowsItsMessageAndLeavesNoWindow) {
  Import("actionImportVcd", DataFile("malformed/var_of_size_zero.vcd"));
  // The empty window appears at once, before the reader fails; WaitForNoWindow then shows it is
  // closed again.
  EXPECT_EQ(Windows(), 1);  // the empty chart opens first
  ASSERT_TRUE(WaitForNoWindow());
  EXPECT_EQ(messages_, std::vector<std::string>{Utf8(msg::VcdVarError1)});
}

TEST_F(ImportCommandsTest, MissingFileShowsTheOpenMessage) {
  Import("actionImportVcd", (dir_ / "nowhere.vcd").string());
  ASSERT_TRUE(WaitForNoWindow());
  EXPECT_EQ(messages_, std::vector<std::string>{Utf8(msg::ImportFileNotOpened)});
}

TEST_F(ImportCommandsTest, CancelledFileQuestionOpensNothing) {
  // An empty path stands for a cancelled question: the kind is still asked, but no window opens.
  Import("actionImportVcd", "");
  EXPECT_EQ(askedKinds_, std::vector<int>{IMPORT_VCD});
  EXPECT_EQ(Windows(), 0);
  // Waiting 200 ms rules out a window that would only appear once a reader started.
  QTest::qWait(200);  // past the moment a reader would have started
  EXPECT_EQ(Windows(), 0);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ImportCommandsTest, WlfThroughAConverterOpensTheChart) {
  // The script copies the sample VCD to the argument following -o and ignores every other
  // argument, so the chart equals that VCD's seven rows.
  converter_ = WriteScript("wlf2vcd", "while [ $# -gt 0 ]; do\n  if [ \"$1\" = -o ]; then cp '" +
                                          DataFile("counter_iverilog.vcd") + "' \"$2\"; fi\n  shift\ndone\n");
  Import("actionImportWlf", WriteWlf());
  CChildFrame* child = WaitForChart();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(converterDialogs_, 1);
  EXPECT_EQ(child->doc().signals.size(), 7u);
  EXPECT_EQ(child->doc().signals[0].name, "tb.count[7:0]");
  EXPECT_FALSE(child->doc().IsModified());
  // The path the dialog ended with is kept, and the temporary file is gone.
  EXPECT_EQ(app_.settings().ini.wlf2vcdPath, converter_);
  EXPECT_FALSE(fs::exists(dir_ / kWlfTempName));
  EXPECT_EQ(messages_, std::vector<std::string>{Utf8(msg::VcdBusTooWide)});
}

TEST_F(ImportCommandsTest, ConverterWritingNothingShowsItsMessage) {
  // A converter that exits successfully without writing output yields WlfNoOutput; the path is
  // still kept.
  converter_ = WriteScript("wlf2vcd", "exit 0\n");
  Import("actionImportWlf", WriteWlf());
  ASSERT_TRUE(WaitForNoWindow());
  EXPECT_EQ(messages_, std::vector<std::string>{Utf8(msg::WlfNoOutput)});
  EXPECT_EQ(app_.settings().ini.wlf2vcdPath, converter_);
}

TEST_F(ImportCommandsTest, EmptyConverterPathIsReported) {
  // An empty converter path is reported and no chart stays open.
  converter_ = "";
  Import("actionImportWlf", WriteWlf());
  ASSERT_TRUE(WaitForNoWindow());
  EXPECT_EQ(messages_, std::vector<std::string>{Utf8(msg::WlfPathEmpty)});
}

TEST_F(ImportCommandsTest, CancelStopsTheReaderAndClosesTheWindow) {
  // A converter that would run for a long time; the cancel button ends it.
  converter_ = WriteScript("wlf2vcd", "exec sleep 600\n");
  Import("actionImportWlf", WriteWlf());
  ASSERT_TRUE(QTest::qWaitFor([this] { return Importing(); }, kWaitMs));
  auto* progress = frame_->findChild<QProgressDialog*>("importProgress");
  // The progress dialog's only push button is its cancel button, whose text is checked before it
  // is clicked.
  QPushButton* cancel = progress->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), QString::fromUtf8(ui::ImportCancelButton));
  cancel->click();
  ASSERT_TRUE(WaitForNoWindow());
  EXPECT_TRUE(messages_.empty());
}

// ---- Analyzers, tester patterns, serial-bus lists ------------------------------------------

std::string TogglingCsv(int lines) {
  // A CLK column alternating 0 and 1, one line per time step; TogglingCsv(3) gives
  // "CLK,Time\n0,0\n1,1\n0,2\n".
  std::string text = "CLK,Time\n";
  for (int i = 0; i < lines; ++i) text += std::to_string(i % 2) + "," + std::to_string(i) + "\n";
  return text;
}

TEST_F(ImportCommandsTest, AnalyzerAsksItsFormatAndKeepsIt) {
  // The kept format 2 is what the dialog must open on; choosing 1 must replace it in the settings.
  app_.settings().ini.analyzerFileFormat = 2;
  laFormat_ = 1;
  Import("actionImportAnalyzer", std::string(PULSOR_TEST_DATA) + "/la/tek.txt");
  CChildFrame* child = WaitForChart();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(askedKinds_, std::vector<int>{IMPORT_ANALYZER});
  EXPECT_EQ(shownLaFormats_, std::vector<int>{2});  // the kept choice first
  EXPECT_EQ(app_.settings().ini.analyzerFileFormat, 1);
  EXPECT_EQ(RowNames(*child), (std::vector<std::string>{"CLK", "ADDR", "DATA"}));
  EXPECT_FALSE(child->doc().IsModified());
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ImportCommandsTest, AnalyzerLimitQuestionIsAskedOnTheScreen) {
  const fs::path data = dir_ / "toggling.csv";
  std::ofstream(data) << TogglingCsv(20);
  // With the limit at 10 and 20 lines, the question appears; Yes keeps all 20 edges, No cuts the
  // row to 11.
  app_.settings().ini.analyzerMaxEdges = 10;
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    answerYes_ = yes;
    messages_.clear();
    Import("actionImportAnalyzer", data.string());
    CChildFrame* child = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          child = frame_->ActiveChild();
          return child && !child->doc().signals.empty() && !Importing();
        },
        kWaitMs));
    EXPECT_EQ(messages_, std::vector<std::string>{Utf8(msg::LaTooManyEdges)});
    ASSERT_EQ(child->doc().signals.size(), 1u);
    EXPECT_EQ(child->doc().signals[0].name, "CLK");
    EXPECT_EQ(child->doc().signals[0].edges.size(), yes ? 20u : 11u);
    // Each round closes its chart, so the next round's ActiveChild is the new import and not the
    // old one.
    child->close();
    ASSERT_TRUE(WaitForNoWindow());
  }
}

TEST_F(ImportCommandsTest, CancelledAnalyzerDialogClosesTheWindowAndKeepsTheFormat) {
  // A cancelled dialog leaves the kept format unchanged and shows no message.
  app_.settings().ini.analyzerFileFormat = 1;
  laFormat_ = -1;
  Import("actionImportAnalyzer", std::string(PULSOR_TEST_DATA) + "/la/tek.txt");
  ASSERT_TRUE(WaitForNoWindow());
  EXPECT_EQ(shownLaFormats_, std::vector<int>{1});
  EXPECT_EQ(app_.settings().ini.analyzerFileFormat, 1);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ImportCommandsTest, TesterPatternAsksItsFourFilesAndKeepsThem) {
  const std::string data = std::string(PULSOR_TEST_DATA) + "/vt800/";
  // The kept pattern path must be what the dialog shows in its pattern edit.
  app_.settings().ini.vt800PatternPath = "/kept/old.pat";
  // The companions left empty are the files beside the pattern.
  vt800Paths_ = {data + "demo_PinNameDefinition.csv", "", "", data + "demo.pat"};
  // The path is never used: this command asks its files through its own dialog, so askedKinds_
  // stays empty.
  Import("actionImportVt800", "unused");
  CChildFrame* child = WaitForChart();
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(askedKinds_.empty());  // no file dialog of its own
  ASSERT_EQ(shownVt800Paths_.size(), 1u);
  EXPECT_EQ(shownVt800Paths_[0][COtpVt800Dlg::PATTERN], "/kept/old.pat");
  EXPECT_EQ(app_.settings().ini.vt800PinNamePath, vt800Paths_[0]);
  // The pin-group edit was left empty, and empty is what the settings keep, even though the chart
  // still loads.
  EXPECT_EQ(app_.settings().ini.vt800PinGroupPath, "");
  EXPECT_EQ(app_.settings().ini.vt800PatternPath, vt800Paths_[3]);
  EXPECT_GE(child->doc().signals.size(), 3u);
  EXPECT_EQ(child->doc().signals[0].name, "P1");
  EXPECT_TRUE(messages_.empty());

  // A pattern that cannot be opened ends with its message and no window.
  child->close();
  ASSERT_TRUE(WaitForNoWindow());
  vt800Paths_ = {data + "demo_PinNameDefinition.csv", data + "demo_PinGroupDefinition.csv",
                 data + "demo_SignalCondition.csv", (dir_ / "missing.pat").string()};
  Import("actionImportVt800", "unused");
  ASSERT_TRUE(WaitForNoWindow());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], Utf8(msg::Vt800PatternNotOpened));
}

TEST_F(ImportCommandsTest, SerialListOpensItsChartOrItsMessage) {
  const fs::path list = dir_ / "spi.txt";
  // A list with a mode, clock, wait, one WREN opcode and one WREN use gives rows CS, SCK, SI, SO
  // plus an unnamed row, and one comment.
  std::ofstream(list) << "MODE 1\nCLOCK 10MHz\nACCWAIT 0\nOPCODE WREN W 00000110 0 0\nWREN\n";
  Import("actionImportSerialPattern", list.string());
  CChildFrame* child = WaitForChart();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(RowNames(*child), (std::vector<std::string>{"CS", "SCK", "SI", "SO", ""}));
  ASSERT_EQ(child->doc().comments.size(), 1u);
  EXPECT_TRUE(messages_.empty());

  child->close();
  ASSERT_TRUE(WaitForNoWindow());
  // ofstream truncates the file, so the list now holds only a clock and a READ line, which must
  // end in a message naming READ.
  std::ofstream(list) << "CLOCK 10MHz\nREAD 0101\n";
  Import("actionImportSerialPattern", list.string());
  ASSERT_TRUE(WaitForNoWindow());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("READ"), std::string::npos);
}

// ---- Files that an import reads, opened as charts are ---------------------------------

TEST_F(ImportCommandsTest, OpeningOrDroppingAnImportableFileImportsIt) {
  // File > Open and the command line's files: a .vcd is imported, and the
  // chart is proposed under the VCD's name when first saved.
  EXPECT_EQ(frame_->OpenFile(QString::fromStdString(DataFile("counter_iverilog.vcd"))), nullptr);
  CChildFrame* child = WaitForChart();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->doc().signals.size(), 7u);
  EXPECT_EQ(child->SaveName(), QStringLiteral("counter_iverilog.pzt"));
  child->close();
  ASSERT_TRUE(WaitForNoWindow());

  // Dropped on the window, and recognised by its first bytes without an
  // extension.
  const fs::path bare = dir_ / "dump";
  fs::copy_file(DataFile("counter_iverilog.vcd"), bare);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(bare.string()))});
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame_.get(), &enter);
  // The drag-enter must be accepted for the drop that follows to count.
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame_.get(), &drop);
  child = WaitForChart();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->doc().signals.size(), 7u);
  EXPECT_EQ(ImportCommandForFile(QString::fromStdString(bare.string()))->kind, IMPORT_VCD);
  // A .pzt file is a chart of the editor's own and maps to no import command.
  EXPECT_EQ(ImportCommandForFile(QStringLiteral("chart.pzt")), nullptr);
}

TEST_F(ImportCommandsTest, TheBarsRestWhileNoChartIsOpen) {
  // The style bars; the main bar's buttons follow their commands.
  QList<QToolBar*> bars = frame_->findChildren<QToolBar*>();
  // The two remaining toolbars are the style bars; the main bar is left out because its buttons
  // follow their own commands.
  bars.removeAll(frame_->findChild<QToolBar*>("mainToolBar"));
  ASSERT_EQ(bars.size(), 2);
  for (QToolBar* bar : bars) EXPECT_FALSE(bar->isEnabled()) << bar->objectName().toStdString();
  CChildFrame* child = frame_->NewChart(false);
  for (QToolBar* bar : bars) EXPECT_TRUE(bar->isEnabled()) << bar->objectName().toStdString();
  child->close();
  // Lets the close take effect so the bars' state is updated before it is checked.
  QCoreApplication::processEvents();
  for (QToolBar* bar : bars) EXPECT_FALSE(bar->isEnabled()) << bar->objectName().toStdString();
}

TEST_F(ImportCommandsTest, QtsOwnButtonsSpeakTheEditorsLanguage) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("t"), QStringLiteral("t"), QMessageBox::Cancel);
  // Qt's standard Cancel button must show translated text, not Qt's English default.
  EXPECT_NE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
}

TEST_F(ImportCommandsTest, NewChartsStartWithTheLastActiveChartsPrintSettings) {
  CChildFrame* first = frame_->NewChart(false);
  first->doc().printSettings.title = "Rev. B";
  first->doc().printSettings.printDate = 0;
  // Timer 2 copies the active chart's print settings once a second.
  QTest::qWait(1300);
  CChildFrame* second = frame_->NewChart(false);
  EXPECT_EQ(second->doc().printSettings, first->doc().printSettings);
}

// ---- The search for the converter --------------------------------------------------------

TEST_F(ImportCommandsTest, SearchFindsTheConverterUnderItsRoots) {
  fs::create_directories(dir_ / "tools" / "modelsim" / "bin");
  std::ofstream(dir_ / "tools" / "modelsim" / "bin" / "wlf2vcd") << "";
  // The search goes down through nested directories under the given roots and returns the
  // converter's full path.
  CSearchDlg dialog("/old/path", {dir_.string()}, frame_.get());
  dialog.exec();
  EXPECT_EQ(dialog.result().toStdString(), (dir_ / "tools" / "modelsim" / "bin" / "wlf2vcd").string());
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ImportCommandsTest, SearchFindingNothingKeepsThePreviousPath) {
  fs::create_directories(dir_ / "empty" / "deeper");
  // An upper-case name is not matched, so the search finds nothing, keeps "/old/path" and shows
  // WlfNotFoundBySearch.
  std::ofstream(dir_ / "empty" / "WLF2VCD.EXE") << "";  // case counts
  CSearchDlg dialog("/old/path", {(dir_ / "empty").string()}, frame_.get());
  dialog.exec();
  EXPECT_EQ(dialog.result().toStdString(), "/old/path");
  EXPECT_EQ(messages_, std::vector<std::string>{Utf8(msg::WlfNotFoundBySearch)});
}

TEST_F(ImportCommandsTest, SearchButtonPutsTheFoundPathIntoTheDialog) {
  // Stops AnswerModal from filling this dialog, so the path it ends with comes from the search
  // alone.
  answerConverter_ = false;
  fs::create_directories(dir_ / "sim" / "bin");
  std::ofstream(dir_ / "sim" / "bin" / "wlf2vcd.exe") << "";
  COtpWlfDlg wlf("/old/path", frame_.get());
  wlf.setSearchRoots({dir_.string()});
  // Queued with a zero delay so it runs once exec() has started the dialog's event loop.
  QTimer::singleShot(0, &wlf, [&wlf] {
    wlf.findChild<QPushButton*>("search")->click();  // runs the search to its end
    wlf.accept();
  });
  wlf.exec();
  EXPECT_EQ(wlf.converterPath().toStdString(), (dir_ / "sim" / "bin" / "wlf2vcd.exe").string());
  EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace pulsor
