/*
 * Builds the two jump dialogs on one shared single-field layout and keeps each open until its text
 * parses. CJumpDlg reads an origin-relative time with ReadJumpTime against the axis it holds by
 * reference. CRelativeJumpDlg reads an amount with ReadRelativeJump, using the document and
 * tracking offset it was given. The result lands in target_, which the caller reads after exec()
 * returns Accepted.
 */
#include "app/dialogs/view/jump_dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include "app/dialogs/widgets/entry_error.h"
#include "model/messages.h"
#include "view/time_axis_entries.h"
#include "view/view_texts.h"

namespace pulsor {

namespace {

// One labelled line and OK / Cancel.
QLineEdit* BuildOneFieldDialog(QDialog* dialog, const char* caption, const char* label, const QString& text) {
  dialog->setWindowTitle(QString::fromUtf8(caption));
  // The field and the button box are children of the dialog, so Qt deletes them with it; the
  // caller keeps only the field pointer to read the text back.
  auto* field = new QLineEdit(text, dialog);
  field->setObjectName("time");
  // The offered text starts selected, so the first keystroke replaces it.
  field->selectAll();
  auto* form = new QFormLayout(dialog);
  form->addRow(QString::fromUtf8(label), field);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return field;
}

}  // namespace

CJumpDlg::CJumpDlg(const TimeAxis& axis, const QString& initialText, QWidget* parent)
    : QDialog(parent), axis_(axis) {
  setObjectName("CJumpDlg");
  time_ = BuildOneFieldDialog(this, ui::JumpCaption, ui::JumpTimeLabel, initialText);
}

void CJumpDlg::accept() {
  // On a failed read the dialog stays open, the time-entry message is shown and the field is
  // selected for retyping.
  if (!ReadJumpTime(axis_, time_->text().toStdString(), target_)) {
    ShowEntryError(this, msg::TimeEntry, time_);
    return;
  }
  QDialog::accept();
}

CRelativeJumpDlg::CRelativeJumpDlg(const CPlsDoc& doc, double trackingOffset, const QString& initialText,
                                   QWidget* parent)
    : QDialog(parent), doc_(doc), trackingOffset_(trackingOffset) {
  setObjectName("CRelativeJumpDlg");
  amount_ = BuildOneFieldDialog(this, ui::RelativeJumpCaption, ui::RelativeJumpAmountLabel, initialText);
}

void CRelativeJumpDlg::accept() {
  // The tracking offset fixed at construction is the base the typed amount is read against.
  if (!ReadRelativeJump(doc_, amount_->text().toStdString(), trackingOffset_, target_)) {
    ShowEntryError(this, msg::TimeEntry, amount_);
    return;
  }
  QDialog::accept();
}

}  // namespace pulsor
