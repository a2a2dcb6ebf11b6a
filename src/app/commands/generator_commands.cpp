/*
 * Commands that quick-update marked rows and write or read the chart's expressions as CSV. Each
 * command builds a QtGeneratorHost on `parent` for its messages. Export and import first show an
 * info message, then get a path from AskFile, which uses the chooser hook when one is set and
 * otherwise a file dialog built from the CSV filter. DrawContext bundles the document, selection,
 * host and copy area that the drawing and reading routines work on.
 */
#include "app/commands/generator_commands.h"

#include <QFileDialog>
#include <QStringList>
#include <string>
#include <string_view>

#include "app/dialogs/generators/expression_dialogs.h"
#include "generators/expression_drawing.h"
#include "generators/generator_texts.h"
#include "view/edit/edit_commands.h"

namespace pulsor {

namespace {

// Passes the view's length explicitly, so the text needs no terminating null.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Empty until SetExpressionFileChooser sets it; AskFile tests it before every dialog.
ExpressionFileChooser& FileChooser() {
  static ExpressionFileChooser chooser;
  return chooser;
}

// "Name(*.x)|*.x|All(*.*)|*.*||" as Qt writes it: "Name (*.x);;All (*.*)".
QString QtFilter(std::string_view filter) {
  // Fields come in name/pattern pairs. "Name(*.x)|*.x|All(*.*)|*.*||" splits into six fields; the
  // third pair has an empty name and is skipped, and a lone trailing field fails `i + 1 < size`.
  const QStringList fields = Text(filter).split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
    QString name = fields[i];
    const QString& pattern = fields[i + 1];
    if (name.isEmpty()) continue;
    const QString bracketed = "(" + pattern + ")";
    // "Name(*.x)" ends with "(*.x)", so it becomes "Name" and then "Name (*.x)"; a name without
    // brackets just gets them appended.
    if (name.endsWith(bracketed)) name.chop(bracketed.size());
    filters << name.trimmed() + " " + bracketed;
  }
  return filters.join(";;");
}

QString AskFile(QWidget* parent, bool save) {
  // The hook replaces the whole dialog, so the filter and the default suffix do not apply to its
  // answer.
  if (FileChooser()) return FileChooser()(save);
  QFileDialog dialog(parent, QString(), QString(), QtFilter(ui::ExpressionCsvFilter));
  // Saving asks before a file is replaced (the dialog's own question).
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(Text(ui::ExpressionCsvExtension));
  // Cancel and an empty selection both give an empty path, which the callers treat as Cancel.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

ExpressionDrawContext DrawContext(EditCommandContext& ctx, GeneratorHost& host) {
  return ExpressionDrawContext{ctx.doc, &ctx.selection, &host, ctx.copyArea};
}

}  // namespace

bool QuickUpdateCommand(QWidget* parent, EditCommandContext& ctx) {
  QtGeneratorHost host(parent);
  ExpressionDrawContext draw = DrawContext(ctx, host);
  return RunQuickUpdate(draw);
}

void ExportExpressionsCommand(QWidget* parent, EditCommandContext& ctx) {
  QtGeneratorHost host(parent);
  // Checked before any message or dialog, so no file is asked for when there is nothing to write.
  if (!HasStoredExpressions(ctx.doc)) {
    host.ShowMessage(msg::NoExpressions);
    return;
  }
  host.ShowMessage(msg::ExpressionExportInfo);
  const QString path = AskFile(parent, true);
  if (path.isEmpty()) return;
  const CsvWriteResult result = WriteExpressionCsv(ctx.doc, path.toUtf8().toStdString());
  // The error and the warning are shown independently, so one export can show both.
  if (!result.ok) host.ShowMessage(result.message);
  if (!result.warning.empty()) host.ShowMessage(result.warning);
}

bool ImportExpressionsCommand(QWidget* parent, EditCommandContext& ctx) {
  QtGeneratorHost host(parent);
  host.ShowMessage(msg::ExpressionImportInfo);
  const QString path = AskFile(parent, false);
  if (path.isEmpty()) return false;
  ExpressionDrawContext draw = DrawContext(ctx, host);
  // Unlike export, there is no check beforehand; whether the chart changed comes from the reader.
  return ReadExpressionCsv(draw, path.toUtf8().toStdString());
}

void SetExpressionFileChooser(ExpressionFileChooser chooser) { FileChooser() = std::move(chooser); }

}  // namespace pulsor
