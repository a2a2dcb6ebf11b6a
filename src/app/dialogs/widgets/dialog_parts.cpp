/*
 * Small factories that create dialog widgets already named, filled and wired, each parented so Qt
 * deletes it with its parent. OkCancel connects its button row to the dialog's accept and reject.
 * ShowComboText and AskColor move values into and out of widgets, and AskColor converts the stored
 * colour through ToQColor and BgrOf.
 */
#include "app/dialogs/widgets/dialog_parts.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "app/dialogs/widgets/color_swatch.h"

namespace pulsor {

QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

QComboBox* ChoiceCombo(QWidget* parent, const char* const* choices, size_t count, const char* name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  for (size_t i = 0; i < count; ++i) combo->addItem(QString::fromUtf8(choices[i]));
  return combo;
}

QCheckBox* Check(QWidget* parent, const char* text, bool on, const char* name) {
  auto* box = new QCheckBox(QString::fromUtf8(text), parent);
  box->setObjectName(name);
  box->setChecked(on);
  return box;
}

QLineEdit* Edit(QWidget* parent, const std::string& text, const char* name) {
  auto* edit = new QLineEdit(QString::fromStdString(text), parent);
  edit->setObjectName(name);
  return edit;
}

QComboBox* EditableCombo(QWidget* parent, const char* name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(true);
  // NoInsert keeps typed text out of the item list.
  combo->setInsertPolicy(QComboBox::NoInsert);
  return combo;
}

void ShowComboText(QComboBox* combo, const QString& text) {
  // The blocker stops the index and text changes from emitting signals, so showing a value does
  // not look like the user choosing one.
  const QSignalBlocker blocker(combo);
  combo->setCurrentIndex(combo->findText(text));
  // findText gives -1 for text that is not in the list, which clears the index; the text is then
  // put into the edit line instead.
  if (combo->currentIndex() < 0) combo->setEditText(text);
}

bool AskColor(QWidget* parent, int32_t& color) {
  QColorDialog dialog(ToQColor(color), parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // BgrOf puts red in the low byte: QColor(0x12, 0x34, 0x56) becomes 0x563412.
  color = BgrOf(dialog.selectedColor());
  return true;
}

}  // namespace pulsor
