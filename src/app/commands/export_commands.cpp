/*
 * Adds the export formats and the save/restore-settings items to the main window's menus and runs
 * them on the active view's document. A triggered format item asks for a target file through
 * AskFile, which uses the hook set by SetExportFileDialogHook when there is one and a QFileDialog
 * otherwise. It then hands the format's option dialog and writer to RunWithDialogs, whose
 * DialogHost lets RunExport show the dialog and message boxes. The settings items read or write
 * the document's exportSettings and report the result in message boxes. Each menu's aboutToShow
 * refreshes both menus' enabled states from the current active view.
 */
#include "app/commands/export_commands.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStringList>
#include <utility>

#include "app/commands/picture_commands.h"
#include "app/frame/app_texts.h"
#include "app/frame/chart_view.h"
#include "app/dialogs/files/analog_export_dialogs.h"
#include "app/dialogs/files/data_export_dialog.h"
#include "app/dialogs/files/export_dialogs.h"
#include "app/dialogs/files/tester_export_dialog.h"
#include "app/dialogs/files/wavejson_export_dialog.h"
#include "app/frame/main_window.h"
#include "export/analog_writer.h"
#include "export/data_writer.h"
#include "export/eps_writer.h"
#include "export/export_messages.h"
#include "export/export_settings.h"
#include "export/hdl_writer.h"
#include "export/tester_writer.h"
#include "export/vcd_writer.h"
#include "export/wavejson_writer.h"

namespace pulsor {

namespace {

// Builds from data() and size() together, so a string_view with no terminator is still read to its
// exact length.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string Std(const QString& text) { return text.toUtf8().toStdString(); }

// A function-local static, so one hook is shared by every caller; it stays empty until
// SetExportFileDialogHook fills it.
ExportFileDialogHook& FileDialogHook() {
  static ExportFileDialogHook hook;
  return hook;
}

// "VHDLｿｰｽﾌｧｲﾙ(*.vhd)|*.vhd|全て(*.*)|*.*||" as Qt writes filters: the
// descriptions already name their patterns, so they are kept as they are.
QString QtFilter(const QString& filter) {
  // The parts alternate description and pattern, and SkipEmptyParts drops the empty pieces the
  // closing "||" leaves. For example, "VHDLｿｰｽﾌｧｲﾙ(*.vhd)|*.vhd|全て(*.*)|*.*||" gives
  // "VHDLｿｰｽﾌｧｲﾙ(*.vhd);;全て(*.*)". A description "Text" with "*.txt" becomes "Text (*.txt)", and a
  // last description with no pattern is dropped by the i + 1 bound.
  const QStringList parts = filter.split('|', Qt::SkipEmptyParts);
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& text = parts[i];
    const QString& pattern = parts[i + 1];
    filters << (text.endsWith("(" + pattern + ")") ? text : text + " (" + pattern + ")");
  }
  return filters.join(";;");
}

QString AskFile(QWidget* parent, const ExportFileRequest& request) {
  QString path;
  // A set hook supplies the path and no dialog opens; its answer still passes through the
  // extension step below.
  if (FileDialogHook()) {
    path = FileDialogHook()(request);
  } else {
    QFileDialog dialog(parent, request.caption, QString(), QtFilter(request.filter));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.extension);
    // Cancel, or no file selected, returns an empty string, which every caller takes as "do
    // nothing".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    path = dialog.selectedFiles().first();
  }
  // A name typed without an extension gets the format's, as the dialog does.
  if (!path.isEmpty() && request.save && QFileInfo(path).suffix().isEmpty()) path += "." + request.extension;
  return path;
}

// A message box with an OK button; an empty caption is the program's.
void ShowMessage(QWidget* parent, std::string_view text, std::string_view caption, QMessageBox::Icon icon) {
  QString shown = Text(text);
  // Converts CRLF line ends to "\n" so each line break shows once in the box.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(icon, caption.empty() ? QString::fromUtf8(ui::AppTitle) : Text(caption), shown, QMessageBox::Ok,
                  parent);
  box.exec();
}

// The editor's side of the writer loop: the option dialog and the message
// boxes. `Dialog` is the format's option dialog over `Options`.
template <class Options, class Open>
class DialogHost : public ExportHost<Options> {
 public:
  explicit DialogHost(QWidget* parent, Open open) : parent_(parent), open_(std::move(open)) {}

  // Returns true only when the dialog was accepted; the dialog edits `options` in place.
  bool EditOptions(Options& options) override { return open_(options) == QDialog::Accepted; }
  void ShowMessage(std::string_view text, std::string_view caption) override {
    // The completion message is the only one with a caption of its own.
    pulsor::ShowMessage(parent_, text, caption,
                        caption.empty() ? QMessageBox::Warning : QMessageBox::Information);
  }

 private:
  QWidget* parent_;
  Open open_;
};

// Open returns a QDialog result code, and Write returns whatever RunExport expects from its writer
// callback.
template <class Options, class Open, class Write>
void RunWithDialogs(CPlsDoc& doc, QWidget* parent, Open open, Write write) {
  DialogHost<Options, Open> host(parent, std::move(open));
  // Set only if RunExport actually called the writer, so a cancelled dialog skips CommitView.
  bool ran = false;
  RunExport<Options>(doc.exportSettings, host, [&](const Options& options) {
    ran = true;
    return write(options);
  });
  // The writer extends the clocks before it reads them; the windows show
  // them as they now are. Nothing of the chart's waveforms changed, so no
  // undo step.
  if (ran) doc.CommitView();
}

void RunExportCommand(CMainFrame* frame, ExportFormat format) {
  CPlsView* view = frame->ActiveView();
  // Checked before any file dialog opens, so nothing is asked of the user when ExportEnabled says
  // no.
  if (!view || !ExportEnabled(view->doc())) return;
  const ExportCommand& command = ExportCommandFor(format);
  ExportFileRequest request{true, Text(ui::ExportSaveCaption), Text(command.filter), Text(command.extension)};
  const QString path = AskFile(frame, request);
  if (path.isEmpty()) return;
  const std::string file = Std(path);
  // The title is built from the format and the chosen file name, and each format's dialog shows
  // it.
  const QString title = Text(ExportTitle(format, file));
  CPlsDoc& doc = view->doc();
  // The lambdas capture doc, file, title and frame by reference. This holds because RunWithDialogs
  // calls them only before this function returns.
  switch (format) {
    case ExportFormat::Vhdl:
      RunWithDialogs<VhdlExportOptions>(
          doc, frame,
          [&](VhdlExportOptions& options) { return CPtoVhdlDlg(options, doc.signals, title, frame).exec(); },
          [&](const VhdlExportOptions& options) { return WriteVhdl(doc, options, file); });
      break;
    case ExportFormat::Verilog:
      RunWithDialogs<VerilogExportOptions>(
          doc, frame,
          [&](VerilogExportOptions& options) { return CPtoVerilogDlg(options, doc.signals, title, frame).exec(); },
          [&](const VerilogExportOptions& options) { return WriteVerilog(doc, options, file); });
      break;
    case ExportFormat::Eps:
      RunWithDialogs<EpsExportOptions>(
          doc, frame, [&](EpsExportOptions& options) { return CPtoEPSDlg(options, title, frame).exec(); },
          [&](const EpsExportOptions& options) { return WriteEps(doc, options, file); });
      break;
    // These three formats share one dialog and one writer, and the format passed to
    // WriteDataExport picks the output.
    case ExportFormat::Binary:
    case ExportFormat::Text:
    case ExportFormat::IntelHex:
      RunWithDialogs<DataExportOptions>(
          doc, frame, [&](DataExportOptions& options) { return CPtoDlg(options, doc, title, frame).exec(); },
          [&](const DataExportOptions& options) { return WriteDataExport(doc, format, options, file); });
      break;
    case ExportFormat::Analog:
      RunWithDialogs<AnalogExportOptions>(
          doc, frame,
          [&](AnalogExportOptions& options) {
            // The profile list follows the rows each time the dialog opens.
            RebuildVoltageProfiles(doc.signals, doc.exportSettings.voltageProfiles);
            // Passed into the dialog so its import goes through AskFile too, and so through the
            // hook when one is set.
            auto askImport = [frame] {
              return AskFile(frame, {false, Text(ui::AnalogImportCaption), Text(ui::FilterSettings),
                                     Text(ui::ExtensionSettings)});
            };
            return CPtoTxtAnaDlg(options, doc.exportSettings.voltageProfiles, title, askImport, frame).exec();
          },
          [&](const AnalogExportOptions& options) { return WriteAnalog(doc, options, file); });
      break;
    case ExportFormat::Vt800:
      RunWithDialogs<TesterExportOptions>(
          doc, frame,
          [&](TesterExportOptions& options) { return CPtoVT800Dlg(options, doc.signals, title, frame).exec(); },
          [&](const TesterExportOptions& options) { return WriteTester(doc, options, file); });
      break;
    case ExportFormat::Vcd:
      // No options: the dump holds the whole chart, written once.
      RunWithDialogs<VcdExportOptions>(
          doc, frame, [asked = false](VcdExportOptions&) mutable { return std::exchange(asked, true) ? 0 : 1; },
          [&](const VcdExportOptions& options) { return WriteVcd(doc, options, file); });
      break;
    case ExportFormat::WaveJson:
      RunWithDialogs<WaveJsonExportOptions>(
          doc, frame,
          [&](WaveJsonExportOptions& options) { return CWaveJsonDlg(options, doc.signals, title, frame).exec(); },
          [&](const WaveJsonExportOptions& options) { return WriteWaveJson(doc, options, file); });
      break;
    // Formats with no case here do nothing; HasWriter keeps them out of the menu.
    default:
      break;
  }
}

void ShowSettingsResult(QWidget* parent, const SettingsFileResult& result) {
  // Each warning gets its own box before the final message, and that message's icon follows
  // result.ok.
  for (const std::string& warning : result.warnings) ShowMessage(parent, warning, {}, QMessageBox::Warning);
  ShowMessage(parent, result.message, {}, result.ok ? QMessageBox::Information : QMessageBox::Warning);
}

void SaveSettingsCommand(CMainFrame* frame) {
  CPlsView* view = frame->ActiveView();
  if (!view) return;
  ExportFileRequest request{true, Text(ui::SettingsSaveCaption), Text(ui::FilterSettings),
                            Text(ui::ExtensionSettings)};
  const QString path = AskFile(frame, request);
  if (path.isEmpty()) return;
  ShowSettingsResult(frame, WriteSettingsFile(Std(path), view->doc().exportSettings));
}

void RestoreSettingsCommand(CMainFrame* frame) {
  CPlsView* view = frame->ActiveView();
  if (!view) return;
  ExportFileRequest request{false, Text(ui::SettingsRestoreCaption), Text(ui::FilterSettings),
                            Text(ui::ExtensionSettings)};
  const QString path = AskFile(frame, request);
  if (path.isEmpty()) return;
  // The settings are no part of the chart file: restoring them leaves the
  // chart unmodified.
  ShowSettingsResult(frame, ReadSettingsFile(Std(path), view->doc().exportSettings));
}

// The formats whose writers the editor runs; the others' menu items come
// with their writers.
bool HasWriter(ExportFormat format) {
  // Must match the cases of RunExportCommand's switch: a format listed here but not handled there
  // yields a menu item that does nothing.
  return format == ExportFormat::Eps || format == ExportFormat::Vhdl || format == ExportFormat::Verilog ||
         format == ExportFormat::Binary || format == ExportFormat::Text || format == ExportFormat::IntelHex ||
         format == ExportFormat::Analog ||
         format == ExportFormat::Vt800 || format == ExportFormat::Vcd || format == ExportFormat::WaveJson;
}

}  // namespace

// Passing an empty function makes AskFile open the real dialog again.
void SetExportFileDialogHook(ExportFileDialogHook hook) { FileDialogHook() = std::move(hook); }

QString AskExportFile(QWidget* parent, const ExportFileRequest& request) { return AskFile(parent, request); }

void AddExportCommands(CMainFrame* frame, QMenu* exportMenu, QMenu* settingsMenu) {
  for (const ExportCommand& command : ExportCommands) {
    if (!HasWriter(command.format)) continue;
    // UpdateExportCommands finds these items by the "actionExport" prefix of their object names;
    // each item's data holds its command id.
    QAction* action = exportMenu->addAction(Text(command.menuText));
    action->setObjectName(QString("actionExport%1").arg(command.id));
    action->setData(command.id);
    const ExportFormat format = command.format;
    QObject::connect(action, &QAction::triggered, frame, [frame, format] { RunExportCommand(frame, format); });
  }
  // The picture commands go into the same export menu, after the formats.
  AddPictureCommands(frame, exportMenu);
  QAction* save = settingsMenu->addAction(Text(ui::MenuSettingsSave));
  // This name also starts with "actionExport", but it lives in settingsMenu, which
  // UpdateExportCommands checks on its own.
  save->setObjectName(QString("actionExportSettings%1").arg(ID_SETTINGS_SAVE));
  save->setData(ID_SETTINGS_SAVE);
  QObject::connect(save, &QAction::triggered, frame, [frame] { SaveSettingsCommand(frame); });
  QAction* restore = settingsMenu->addAction(Text(ui::MenuSettingsRestore));
  restore->setObjectName(QString("actionExportSettings%1").arg(ID_SETTINGS_RESTORE));
  restore->setData(ID_SETTINGS_RESTORE);
  QObject::connect(restore, &QAction::triggered, frame, [frame] { RestoreSettingsCommand(frame); });
  // Opening either menu refreshes both menus, using whichever view is active at that moment.
  for (QMenu* menu : {exportMenu, settingsMenu}) {
    QObject::connect(menu, &QMenu::aboutToShow, frame,
                     [frame, exportMenu, settingsMenu] { UpdateExportCommands(exportMenu, settingsMenu, frame->ActiveView()); });
  }
}

void UpdateExportCommands(QMenu* exportMenu, QMenu* settingsMenu, CPlsView* view) {
  // Format items need a view and ExportEnabled; the settings items need only a view, since they
  // touch only exportSettings.
  const bool rows = view && ExportEnabled(view->doc());
  for (QAction* action : exportMenu->actions()) {
    // Actions without the prefix keep whatever state they already have.
    if (action->objectName().startsWith("actionExport")) action->setEnabled(rows);
  }
  for (QAction* action : settingsMenu->actions()) {
    if (action->objectName().startsWith("actionExportSettings")) action->setEnabled(view != nullptr);
  }
}

}  // namespace pulsor
