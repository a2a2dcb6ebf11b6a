/*
 * QtBusValuePrompt answers the bus-value question by opening CSetBusValueDlg at the mouse pointer.
 * The dialog starts from an entry made from the current value. OK is enabled only while the
 * entry's Answer has a value, and that answer is returned once the dialog is accepted.
 */
#include "app/dialogs/editing/bus_value_dialog.h"

#include <QCursor>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "app/frame/frame_texts.h"

namespace pulsor {

namespace {

QString Text(const char* text) { return QString::fromUtf8(text); }

// The dialog opens at the mouse pointer, kept on the screen.
void PlaceAtPointer(QDialog& dialog) {
  // adjustSize comes first, so the width and height used for clamping are the dialog's final size.
  dialog.adjustSize();
  QPoint at = QCursor::pos();
  if (const QScreen* screen = dialog.screen()) {
    const QRect area = screen->availableGeometry();
    // With a screen spanning 0..1919 and a dialog 300 wide, x is clamped to 0..1620, so a pointer
    // at 1800 gives 1620. std::max keeps the upper bound from falling below the lower bound when
    // the dialog is wider than the screen.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - dialog.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - dialog.height())));
  }
  dialog.move(at);
}

}  // namespace

CSetBusValueDlg::CSetBusValueDlg(const CSignal& row, const BusValueEntry& entry, QWidget* parent)
    : QDialog(parent), value_(new QLineEdit(QString::fromStdString(entry.text), this)) {
  setObjectName("CSetBusValueDlg");
  setWindowTitle(Text(ui::BusValueCaption));
  value_->setObjectName("value");
  auto* name = new QLabel(QString::fromStdString(row.name), this);
  name->setObjectName("rowName");
  // Plain text, so markup in a row name is shown as it stands.
  name->setTextFormat(Qt::PlainText);
  auto* label = new QLabel(Text(ui::BusValueLabel), this);
  label->setBuddy(value_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* form = new QFormLayout(this);
  form->addRow(name);
  form->addRow(label, value_);
  form->addRow(buttons);
  connect(value_, &QLineEdit::textChanged, this, &CSetBusValueDlg::UpdateOk);
  value_->selectAll();
  // Called once here so OK matches the starting text before any edit.
  UpdateOk();
}

BusValueEntry CSetBusValueDlg::entry() const { return BusValueEntry{value_->text().toStdString()}; }

// Each edit of the field parses the text again.
void CSetBusValueDlg::UpdateOk() { ok_->setEnabled(entry().Answer().has_value()); }

// parent_ is a QPointer, so it becomes null if the widget is deleted.
QtBusValuePrompt::QtBusValuePrompt(QWidget* parent) : QObject(parent), parent_(parent) {}

std::optional<std::string> QtBusValuePrompt::AskBusValue(const CSignal& row, std::string_view current) {
  CSetBusValueDlg dialog(row, BusValueEntry::Of(current), parent_);
  PlaceAtPointer(dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.entry().Answer();
}

}  // namespace pulsor
