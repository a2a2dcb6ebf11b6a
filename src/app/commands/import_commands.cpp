#include "app/commands/import_commands.h"

#include <QAction>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "app/dialogs/files/import_option_dialogs.h"
#include "app/dialogs/files/wlf_dialogs.h"
#include "app/frame/app_texts.h"
#include "app/frame/application.h"
#include "app/frame/chart_view.h"
#include "app/frame/child_frame.h"
#include "app/frame/main_window.h"
#include "app/frame/text_measure.h"
#include "app/platform/qprocess_runner.h"
#include "document/config.h"
#include "document/undo.h"
#include "import/import_messages.h"
#include "import/la_reader.h"
#include "import/psml_reader.h"
#include "import/raw_readers.h"
#include "import/serial_pattern_reader.h"
#include "import/tdml_reader.h"
#include "import/vcd_reader.h"
#include "import/vt800_reader.h"
#include "import/wavejson_reader.h"
#include "import/wlf_reader.h"

namespace pulsor {

namespace {

// The converter gets an hour; a WLF file that takes longer is not one anyone
// waits for in front of an editor.
constexpr double kConverterSeconds = 3600;

QString Text(std::string_view text) {
  QString result = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

ImportFileChooser& FileChooser() {
  static ImportFileChooser chooser;
  return chooser;
}

// The converter path when no application object keeps it.
std::string& RunConverterPath() {
  static std::string path;
  return path;
}

std::string& StoredConverterPath(CPlsApp* app) { return app ? app->settings().ini.wlf2vcdPath : RunConverterPath(); }

// The kept analyzer format and pattern files, or, without an application
// object, settings for this run only.
IniSettings& KeptImportSettings(CPlsApp* app) {
  static IniSettings run;
  return app ? app->settings().ini : run;
}

// The width of the screen the readers fit a whole record into.
int DesktopWidth(QWidget* window) {
  QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 1920;
}

void ShowMessage(QWidget* parent, std::string_view text) {
  QMessageBox::warning(parent, Text(ui::AppTitle), Text(text));
}

// The reader's progress as the worker reports it and the cancel request as
// the dialog passes it on; both cross threads, so both are atomic.
class SharedProgress : public ImportProgress {
 public:
  bool Report(double fraction) override {
    fraction_.store(fraction, std::memory_order_relaxed);
    return !stop_.load();
  }
  double fraction() const { return fraction_.load(std::memory_order_relaxed); }
  void RequestStop() { stop_ = true; }
  bool stopRequested() const { return stop_.load(); }

 private:
  std::atomic<double> fraction_{0};
  std::atomic<bool> stop_{false};
};

// A reader's Yes/No question, asked from the worker thread and answered on
// the user interface thread: the worker waits while the poll timer shows
// the question. Closing answers every question, pending or later, with No.
class QueuedPrompt : public YesNoPrompt {
 public:
  struct Question {
    std::string text, caption;
  };

  bool AskYesNo(std::string_view text, std::string_view caption) override {
    std::unique_lock lock(mutex_);
    if (closed_) return false;
    question_ = Question{std::string(text), std::string(caption)};
    answered_ = false;
    changed_.wait(lock, [this] { return answered_ || closed_; });
    const bool yes = answered_ && answer_;
    question_.reset();
    answered_ = false;
    return yes;
  }

  // The question waiting for its answer, if any.
  std::optional<Question> Waiting() {
    std::lock_guard lock(mutex_);
    if (answered_) return std::nullopt;
    return question_;
  }

  void Answer(bool yes) {
    std::lock_guard lock(mutex_);
    answer_ = yes;
    answered_ = true;
    changed_.notify_all();
  }

  void Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Question> question_;
  bool answered_ = false;
  bool answer_ = false;
  bool closed_ = false;
};

// One import, from the moment its window is on screen until the window
// shows the chart or is closed. Deletes itself when done.
class ImportRun : public QObject {
 public:
  ImportRun(CMainFrame& frame, CChildFrame& child, CPlsApp* app, ImportKind kind, std::string path)
      : QObject(&frame), frame_(&frame), child_(&child), app_(app), kind_(kind), path_(std::move(path)) {
    poll_.setInterval(50);
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
  }

  ~ImportRun() override {
    progress_.RequestStop();
    prompt_.Close();
    if (worker_.joinable()) worker_.join();
  }

  void Begin() {
    if (!child_) return Done();
    WlfOptions wlf;
    if (kind_ == IMPORT_WLF && !AskConverter(wlf)) return CloseWindow({});
    if (IsRaw() && !AskRawOptions()) return CloseWindow({});
    if (kind_ == IMPORT_PSML && !AskPsmlPeriod()) return CloseWindow(psmlMessage_);
    if (kind_ == IMPORT_WAVEJSON && !AskWaveJsonPeriod()) return CloseWindow(waveJsonMessage_);
    if (kind_ == IMPORT_ANALYZER && !AskAnalyzerFormat()) return CloseWindow({});
    if (kind_ == IMPORT_VT800 && !AskPatternFiles()) return CloseWindow({});
    if (!child_) return Done();  // closed while an option dialog was open

    // The reader fills a document of its own; the window keeps its empty
    // chart until the new one is complete.
    doc_ = std::make_shared<CPlsDoc>();
    doc_->ResetDocument();
    doc_->viewWidth = child_->doc().viewWidth;
    doc_->viewHeight = child_->doc().viewHeight;
    desktopWidth_ = DesktopWidth(frame_);

    dialog_ = new QProgressDialog(Text(ui::ImportProgressLabel), Text(ui::ImportCancelButton), 0, 1000, frame_);
    dialog_->setObjectName("importProgress");
    dialog_->setWindowTitle(Text(ui::AppTitle));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    connect(dialog_, &QProgressDialog::canceled, this, [this] { progress_.RequestStop(); });
    dialog_->setValue(0);
    dialog_->show();

    worker_ = std::thread([this, wlf] {
      switch (kind_) {
        case IMPORT_WLF: {
          QProcessRunner runner;
          runner.stopRequested = [this] { return progress_.stopRequested(); };
          result_ = LoadByWLF(*doc_, path_, wlf, runner, &progress_);
          break;
        }
        case IMPORT_BINARY: result_ = LoadByBin(*doc_, path_, raw_, &progress_); break;
        case IMPORT_TEXT: result_ = LoadByTxt(*doc_, path_, raw_, &progress_); break;
        case IMPORT_INTEL_HEX: result_ = LoadByIntelHEX(*doc_, path_, raw_, &progress_); break;
        case IMPORT_PSML: {
          QtTextMeasure measure;
          result_ = LoadByPSML(*doc_, path_, psmlPeriod_, &measure, &progress_);
          break;
        }
        case IMPORT_TDML: {
          // Fonts measure alike on any thread where the platform renders
          // text off the user interface thread (fontconfig does).
          QtTextMeasure measure;
          result_ = LoadByTDML(*doc_, path_, &measure, &progress_);
          break;
        }
        case IMPORT_ANALYZER: {
          analyzer_.desktopWidth = desktopWidth_;
          analyzer_.prompt = &prompt_;
          result_ = LoadByLA(*doc_, path_, analyzer_, &progress_);
          break;
        }
        case IMPORT_VT800: result_ = LoadByVT800(*doc_, path_, vt800_, &progress_); break;
        case IMPORT_SERIAL_PATTERN: result_ = LoadBySerialPattern(*doc_, path_, desktopWidth_, &progress_); break;
        case IMPORT_WAVEJSON: result_ = LoadByWaveJson(*doc_, path_, waveJson_, &progress_); break;
        default: result_ = LoadByVCD(*doc_, path_, &progress_); break;
      }
      done_ = true;
    });
    poll_.start();
  }

 private:
  // Steps of the WLF import before the converter runs; false when the
  // window is to close (a message, if any, was shown).
  bool AskConverter(WlfOptions& wlf) {
    // An unreadable WLF file ends the import without a word.
    if (!std::ifstream(path_, std::ios::binary)) return false;
    std::string& stored = StoredConverterPath(app_);
    COtpWlfDlg dialog(QString::fromStdString(stored), frame_);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    stored = dialog.converterPath().toStdString();
    if (!accepted) return false;
    if (std::string problem = CheckConverterPath(stored); !problem.empty()) {
      ShowMessage(frame_, problem);
      return false;
    }
    wlf.converterPath = stored;
    wlf.maxSeconds = kConverterSeconds;
    return true;
  }

  bool IsRaw() const { return kind_ == IMPORT_BINARY || kind_ == IMPORT_TEXT || kind_ == IMPORT_INTEL_HEX; }

  // The raw-data options, fresh every time; false when cancelled.
  bool AskRawOptions() {
    const int32_t mode = kind_ == IMPORT_BINARY ? RAW_BINARY : kind_ == IMPORT_TEXT ? RAW_TEXT : RAW_INTEL_HEX;
    SubOtpDlg dialog(FreshRawImportOptions(mode), frame_);
    if (dialog.exec() != QDialog::Accepted) return false;
    raw_ = dialog.options();
    return true;
  }

  // The manuscript's period; false when cancelled or unreadable (then
  // psmlMessage_ says why).
  bool AskPsmlPeriod() {
    COtpPsmlDlg dialog(frame_);
    if (dialog.exec() != QDialog::Accepted) return false;
    return ReadPsmlPeriod(dialog.periodEntry(), psmlPeriod_, psmlMessage_);
  }

  // The WaveJSON period; false when cancelled or unreadable (then
  // waveJsonMessage_ says why).
  bool AskWaveJsonPeriod() {
    COtpWaveJsonDlg dialog(frame_);
    if (dialog.exec() != QDialog::Accepted) return false;
    return ReadPsmlPeriod(dialog.periodEntry(), waveJson_.period, waveJsonMessage_);
  }

  // The analyzer family, starting on the kept one; false when cancelled.
  bool AskAnalyzerFormat() {
    IniSettings& kept = KeptImportSettings(app_);
    CSubOtpLaDlg dialog(kept.analyzerFileFormat, frame_);
    if (dialog.exec() != QDialog::Accepted) return false;
    kept.analyzerFileFormat = dialog.format();
    analyzer_.format = dialog.format();
    analyzer_.maxEdges = kept.analyzerMaxEdges;
    return true;
  }

  // The four files of a tester pattern, starting on the kept ones; the
  // paths are kept when the dialog is accepted. False when cancelled.
  bool AskPatternFiles() {
    IniSettings& kept = KeptImportSettings(app_);
    COtpVt800Dlg::Paths start = {kept.vt800PinNamePath, kept.vt800PinGroupPath, kept.vt800PinDefinePath,
                                 kept.vt800PatternPath};
    // A pattern opened as a file starts with the files beside it.
    if (!path_.empty()) {
      const Vt800Files beside = Vt800CompanionFiles(path_);
      start = {beside.pinNames, beside.pinGroups, beside.signalConditions, path_};
    }
    COtpVt800Dlg dialog(start, frame_);
    if (dialog.exec() != QDialog::Accepted) return false;
    const COtpVt800Dlg::Paths paths = dialog.paths();
    kept.vt800PinNamePath = paths[COtpVt800Dlg::PIN_NAMES];
    kept.vt800PinGroupPath = paths[COtpVt800Dlg::PIN_GROUPS];
    kept.vt800PinDefinePath = paths[COtpVt800Dlg::SIGNAL_CONDITIONS];
    kept.vt800PatternPath = paths[COtpVt800Dlg::PATTERN];
    path_ = paths[COtpVt800Dlg::PATTERN];
    // An empty field means the file beside the pattern.
    vt800_ = {paths[COtpVt800Dlg::PIN_NAMES], paths[COtpVt800Dlg::PIN_GROUPS], paths[COtpVt800Dlg::SIGNAL_CONDITIONS]};
    return true;
  }

  // Shows the reader's question, if one waits, and passes the answer back.
  void AnswerQuestion() {
    std::optional<QueuedPrompt::Question> question = prompt_.Waiting();
    if (!question) return;
    asking_ = true;
    const QMessageBox::StandardButton answer = QMessageBox::warning(
        frame_, Text(question->caption), Text(question->text), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    asking_ = false;
    prompt_.Answer(answer == QMessageBox::Yes);
  }

  void Poll() {
    // The question's message box runs its own event loop, in which the
    // timer keeps firing.
    if (asking_) return;
    AnswerQuestion();
    // The button's signal and a cancel of the dialog itself both count.
    if (dialog_ && dialog_->wasCanceled()) progress_.RequestStop();
    if (dialog_ && !progress_.stopRequested()) dialog_->setValue(static_cast<int>(progress_.fraction() * 1000));
    if (!done_) return;
    poll_.stop();
    worker_.join();
    delete dialog_;
    dialog_ = nullptr;
    if (!child_) return Done();
    // A stop the reader did not see in time still means the user wants no chart.
    if (progress_.stopRequested()) return CloseWindow({});
    if (!result_.ok) return CloseWindow(result_.message);

    child_->SetDocument(doc_);
    // Saved for the first time, the chart is proposed under the name of
    // the file it came from.
    child_->SetSuggestedName(QFileInfo(QString::fromStdString(path_)).completeBaseName() + QStringLiteral(".pzt"));
    CPlsView* view = child_->view();
    doc_->ExtendClocks(view->RightEdgeTime());
    if (app_) doc_->history().SetCapacity(UndoCapacity(app_->settings().config.undoDepth));
    doc_->ResetHistory();
    doc_->SetModified(false);
    view->viewport()->update();
    for (const std::string& warning : result_.warnings) ShowMessage(frame_, warning);
    Done();
  }

  void CloseWindow(const std::string& message) {
    if (!message.empty()) ShowMessage(frame_, message);
    if (child_) {
      child_->doc().SetModified(false);
      child_->close();
    }
    Done();
  }

  void Done() { deleteLater(); }

  CMainFrame* frame_;
  QPointer<CChildFrame> child_;
  CPlsApp* app_;
  ImportKind kind_;
  std::string path_;
  std::shared_ptr<CPlsDoc> doc_;
  QPointer<QProgressDialog> dialog_;
  QTimer poll_;
  SharedProgress progress_;
  std::thread worker_;
  std::atomic<bool> done_{false};
  ImportResult result_;  // written by the worker before done_
  RawImportOptions raw_;
  double psmlPeriod_ = 0;
  std::string psmlMessage_;
  WaveJsonImportOptions waveJson_;
  std::string waveJsonMessage_;
  AnalyzerImportOptions analyzer_;
  Vt800Files vt800_;
  int desktopWidth_ = 1920;
  QueuedPrompt prompt_;
  bool asking_ = false;
};

void StartImport(CMainFrame& frame, CPlsApp* app, const ImportCommand& command, const QString& path) {
  CChildFrame* child = frame.NewChart(false);
  auto* run = new ImportRun(frame, *child, app, command.kind, path.toStdString());
  // The reader starts once the empty window is on screen.
  QTimer::singleShot(100, run, [run] { run->Begin(); });
}

void RunImportCommand(CMainFrame& frame, CPlsApp* app, const ImportCommand& command) {
  // The tester pattern's four files are asked for by its own dialog.
  QString path;
  if (command.kind != IMPORT_VT800) {
    path = FileChooser() ? FileChooser()(&frame, command)
                         : AskOpenFileName(&frame, QString::fromUtf8(ui::ImportFileDialogCaption), command.filter,
                                           command.defaultExtension);
    if (path.isEmpty()) return;
  }
  StartImport(frame, app, command, path);
}

// The first bytes of a file that has no extension an import claims: a VCD
// starts with one of its keywords, a TDML file is XML with a <tdml> element.
ImportKind KindByContent(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return IMPORT_NONE;
  const QByteArray head = file.read(1024);
  const QByteArray trimmed = head.trimmed();
  for (const char* keyword : {"$date", "$version", "$timescale", "$scope", "$comment", "$var"}) {
    if (trimmed.startsWith(keyword)) return IMPORT_VCD;
  }
  if (trimmed.startsWith("<?xml") && head.contains("<tdml")) return IMPORT_TDML;
  return IMPORT_NONE;
}

}  // namespace

void SetImportFileChooser(ImportFileChooser chooser) { FileChooser() = std::move(chooser); }

const ImportCommand* ImportCommandForFile(const QString& path) {
  // The extensions that name one format; .txt may be text data, a
  // manuscript or a serial-bus list, so it opens through the menu only.
  static const std::pair<const char*, ImportKind> kExtensions[] = {
      {"vcd", IMPORT_VCD}, {"wlf", IMPORT_WLF},         {"tdml", IMPORT_TDML}, {"hex", IMPORT_INTEL_HEX},
      {"bin", IMPORT_BINARY}, {"psml", IMPORT_PSML}, {"pat", IMPORT_VT800},
      {"json", IMPORT_WAVEJSON}, {"wavejson", IMPORT_WAVEJSON}};
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("pzt") || suffix == QLatin1String("pzd")) return nullptr;
  for (const auto& [extension, kind] : kExtensions) {
    if (suffix == QLatin1String(extension)) return FindImportCommand(kind);
  }
  const ImportKind kind = KindByContent(path);
  return kind == IMPORT_NONE ? nullptr : FindImportCommand(kind);
}

bool ImportFile(CMainFrame& frame, CPlsApp* app, const QString& path) {
  const ImportCommand* command = ImportCommandForFile(path);
  if (!command) return false;
  StartImport(frame, app, *command, path);
  return true;
}

QString AskOpenFileName(QWidget* parent, const QString& caption, std::string_view filter,
                        std::string_view defaultExtension) {
  // "Name(*.x)|*.x|All(*.*)|*.*||": every other field names a choice, and the
  // name carries its patterns in brackets, as Qt wants them.
  QStringList names;
  const QStringList fields = Text(filter).split('|');
  for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
    if (!fields[i].isEmpty()) names << fields[i];
  }
  QFileDialog dialog(parent, caption);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(names);
  if (!defaultExtension.empty()) dialog.setDefaultSuffix(Text(defaultExtension));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

void AddImportCommands(CMainFrame& frame, QMenu& menu, CPlsApp* app) {
  // In the order of the import codes.
  static const std::pair<ImportKind, const char*> kReaders[] = {{IMPORT_BINARY, "actionImportBinary"},
                                                                {IMPORT_TEXT, "actionImportText"},
                                                                {IMPORT_INTEL_HEX, "actionImportIntelHex"},
                                                                {IMPORT_VCD, "actionImportVcd"},
                                                                {IMPORT_WLF, "actionImportWlf"},
                                                                {IMPORT_PSML, "actionImportPsml"},
                                                                {IMPORT_ANALYZER, "actionImportAnalyzer"},
                                                                {IMPORT_TDML, "actionImportTdml"},
                                                                {IMPORT_VT800, "actionImportVt800"},
                                                                {IMPORT_SERIAL_PATTERN, "actionImportSerialPattern"},
                                                                {IMPORT_WAVEJSON, "actionImportWaveJson"}};
  for (const auto& [kind, name] : kReaders) {
    const ImportCommand* command = FindImportCommand(kind);
    if (!command) continue;
    QAction* action = menu.addAction(Text(command->menuText));
    action->setObjectName(name);
    // The status bar shows the prompt's first line; the second is the tool tip.
    const QStringList prompt = Text(command->prompt).split('\n');
    if (!prompt.isEmpty()) action->setStatusTip(prompt.front());
    if (prompt.size() > 1) action->setToolTip(prompt[1]);
    QObject::connect(action, &QAction::triggered, &frame,
                     [&frame, app, command] { RunImportCommand(frame, app, *command); });
  }
}

}  // namespace pulsor
