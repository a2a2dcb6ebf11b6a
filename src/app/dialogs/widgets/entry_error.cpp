/*
 * Shows a warning box for refused input, converting the UTF-8 message and turning its CRLF breaks
 * into single newlines, then focuses the field and selects its text when it is a line edit.
 */
#include "app/dialogs/widgets/entry_error.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QString>

#include "app/frame/app_texts.h"

namespace pulsor {

void ShowEntryError(QWidget* dialog, std::string_view message, QWidget* field) {
  QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox::warning(dialog, QString::fromUtf8(ui::AppTitle), text);
  if (!field) return;
  field->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
}

}  // namespace pulsor
