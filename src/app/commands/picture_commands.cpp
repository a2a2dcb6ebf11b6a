#include "app/commands/picture_commands.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <string>
#include <string_view>

#include "app/cli/render.h"
#include "app/commands/export_commands.h"
#include "app/commands/picture_texts.h"
#include "app/dialogs/files/picture_export_dialog.h"
#include "app/frame/app_texts.h"
#include "app/frame/chart_view.h"
#include "app/frame/child_frame.h"
#include "app/frame/main_window.h"
#include "export/export_messages.h"
#include "export/export_settings.h"

namespace pulsor {

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

struct PictureCommand {
  int id;
  const char* menuText;
  const char* filter;
  const char* extension;
};

constexpr PictureCommand kPictureCommands[] = {
    {ID_EXPORT_PNG, ui::MenuExportPng, ui::FilterExportPng, "png"},
    {ID_EXPORT_SVG, ui::MenuExportSvg, ui::FilterExportSvg, "svg"},
    {ID_EXPORT_PDF, ui::MenuExportPdf, ui::FilterExportPdf, "pdf"},
};

// The range last chosen, offered again by the next picture export of the
// session.
PictureRange& LastRange() {
  static PictureRange range = PictureRange::Visible;
  return range;
}

// "PNG画像(&P)..." shown as "PNG画像" in the range dialog's title.
QString DialogTitle(const char* menuText) {
  QString title = Text(menuText);
  return title.left(title.indexOf('('));
}

void RunPictureCommand(CMainFrame* frame, const PictureCommand& command) {
  CChildFrame* child = frame->ActiveChild();
  if (!child || !ExportEnabled(child->doc())) return;
  CPictureExportDlg dialog(LastRange(), DialogTitle(command.menuText), frame);
  if (dialog.exec() != QDialog::Accepted) return;
  LastRange() = dialog.range();

  const QString path = AskExportFile(
      frame, {true, Text(ui::ExportSaveCaption), Text(command.filter), Text(command.extension)});
  if (path.isEmpty()) return;
  RenderOptions options;
  // Without a range the picture is the window's: its left time and zoom,
  // the window's width.
  options.fit = LastRange() == PictureRange::Chart;
  options.title = child->DisplayName().toStdString();
  std::string message;
  if (!RenderDocument(child->doc(), path.toUtf8().toStdString(), options, &message)) {
    QMessageBox box(QMessageBox::Warning, Text(ui::AppTitle), Text(message), QMessageBox::Ok, frame);
    box.exec();
  }
}

}  // namespace

void AddPictureCommands(CMainFrame* frame, QMenu* exportMenu) {
  exportMenu->addSeparator();
  for (const PictureCommand& command : kPictureCommands) {
    QAction* action = exportMenu->addAction(Text(command.menuText));
    // The export popup enables every "actionExport..." item by one rule.
    action->setObjectName(QString("actionExportPicture%1").arg(command.id));
    action->setData(command.id);
    QObject::connect(action, &QAction::triggered, frame, [frame, &command] { RunPictureCommand(frame, command); });
  }
}

}  // namespace pulsor
