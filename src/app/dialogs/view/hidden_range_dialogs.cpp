/*
 * Implements the hidden range dialogs: adding one, changing or releasing one, and a list of every
 * range of an axis. The add and edit dialogs share RangeFields for their two fields and ReadRange
 * for checking them. Both stay open until HiddenRangeEntry::Read accepts the pair, which leaves
 * the times in from_ and to_. The edit dialog's release button ends it with the Released code
 * instead of Accepted. The list dialog applies each change at once through ChangeHiddenRange or
 * RemoveHiddenRange on axis_, then refills the table and reselects the nearest row; its OK and
 * Cancel only close it.
 */
#include "app/dialogs/view/hidden_range_dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/dialogs/widgets/entry_error.h"
#include "model/messages.h"
#include "view/geometry.h"
#include "view/view_texts.h"

namespace pulsor {

namespace {

// Turns the UTF-8 ui:: texts into QString.
QString Text(const char* text) { return QString::fromUtf8(text); }

// The From and To fields, filled from `entry`.
QFormLayout* RangeFields(QDialog* dialog, const HiddenRangeEntry& entry, QLineEdit*& from, QLineEdit*& to) {
  from = new QLineEdit(QString::fromStdString(entry.fromText), dialog);
  to = new QLineEdit(QString::fromStdString(entry.toText), dialog);
  from->setObjectName("from");
  to->setObjectName("to");
  auto* form = new QFormLayout(dialog);
  form->addRow(Text(ui::HiddenRangeFromLabel), from);
  form->addRow(Text(ui::HiddenRangeToLabel), to);
  return form;
}

// Reads both fields; on failure tells the user and selects the field at fault.
bool ReadRange(QDialog* dialog, QLineEdit* fromEdit, QLineEdit* toEdit, double& from, double& to) {
  // Rebuilds an entry from the typed text; Read parses both fields and returns an empty message on
  // success, with from and to set.
  HiddenRangeEntry entry{fromEdit->text().toStdString(), toEdit->text().toStdString()};
  std::string message = entry.Read(from, to);
  if (message.empty()) return true;
  // Only the start time message points at From; any other message selects To.
  ShowEntryError(dialog, message, message == msg::StartTimeEntry ? fromEdit : toEdit);
  return false;
}

}  // namespace

// ---- CHiddenRangeAddDlg ---------------------------------------------------------------

CHiddenRangeAddDlg::CHiddenRangeAddDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("CHiddenRangeAddDlg");
  setWindowTitle(Text(ui::AddHiddenRangeCaption));
  QFormLayout* form = RangeFields(this, HiddenRangeEntry{}, fromEdit_, toEdit_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CHiddenRangeAddDlg::accept() {
  // The dialog closes only once both times read, so from() and to() are valid after Accepted.
  if (ReadRange(this, fromEdit_, toEdit_, from_, to_)) QDialog::accept();
}

// ---- CHiddenRangeEditDlg --------------------------------------------------------------

CHiddenRangeEditDlg::CHiddenRangeEditDlg(const HiddenRangeEntry& entry, QWidget* parent) : QDialog(parent) {
  setObjectName("CHiddenRangeEditDlg");
  setWindowTitle(Text(ui::ChangeHiddenRangeCaption));
  QFormLayout* form = RangeFields(this, entry, fromEdit_, toEdit_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // A DestructiveRole button emits neither accepted nor rejected, so it ends the dialog through
  // its own clicked handler.
  QPushButton* release = buttons->addButton(Text(ui::ChangeHiddenRangeRelease), QDialogButtonBox::DestructiveRole);
  release->setObjectName("release");
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // done(Released) returns a code apart from Accepted and Rejected; ChangeRange tells the outcomes
  // apart by it.
  connect(release, &QPushButton::clicked, this, [this] { done(Released); });
}

void CHiddenRangeEditDlg::accept() {
  if (ReadRange(this, fromEdit_, toEdit_, from_, to_)) QDialog::accept();
}

// ---- CHiddenRangeListDlg --------------------------------------------------------------

CHiddenRangeListDlg::CHiddenRangeListDlg(const TimeAxis& axis, QWidget* parent)
    : QDialog(parent),
      axis_(axis),
      table_(new QTableWidget(0, 2, this)),
      change_(new QPushButton(Text(ui::HiddenRangeChange), this)),
      release_(new QPushButton(Text(ui::HiddenRangeRelease), this)) {
  setObjectName("CHiddenRangeListDlg");
  setWindowTitle(Text(ui::HiddenRangeSettingsCaption));
  table_->setObjectName("ranges");
  change_->setObjectName("change");
  release_->setObjectName("release");
  table_->setHorizontalHeaderLabels({Text(ui::HiddenRangeFromColumn), Text(ui::HiddenRangeToColumn)});
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Rows are never edited in place; changes go through the edit dialog.
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->setVisible(false);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

  auto* side = new QVBoxLayout;
  side->addWidget(change_);
  side->addWidget(release_);
  side->addStretch();
  auto* row = new QHBoxLayout;
  row->addWidget(table_, 1);
  row->addLayout(side);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(change_, &QPushButton::clicked, this, &CHiddenRangeListDlg::ChangeRange);
  connect(release_, &QPushButton::clicked, this, &CHiddenRangeListDlg::ReleaseRange);
  connect(table_, &QTableWidget::cellDoubleClicked, this, &CHiddenRangeListDlg::ChangeRange);
  connect(table_, &QTableWidget::itemSelectionChanged, this, &CHiddenRangeListDlg::UpdateButtons);
  FillTable();
  // Selecting the first row enables Change and Release; an empty list leaves them disabled.
  if (table_->rowCount() > 0) table_->selectRow(0);
  resize(380, 260);
}

void CHiddenRangeListDlg::FillTable() {
  // Rows mirror axis_.hiddenRanges in order, and HiddenRangeEntry::Of gives range i as text.
  const int count = static_cast<int>(axis_.hiddenRanges.size());
  table_->setRowCount(count);
  for (int i = 0; i < count; ++i) {
    HiddenRangeEntry entry = HiddenRangeEntry::Of(axis_, i);
    table_->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(entry.fromText)));
    table_->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(entry.toText)));
  }
  // After a refill the buttons follow the selection again, for example turning off when the list
  // has become empty.
  UpdateButtons();
}

int CHiddenRangeListDlg::CurrentRow() const {
  const QList<QTableWidgetItem*> selected = table_->selectedItems();
  // Only a selection counts here, not the current row, and a row past the range count gives -1.
  if (selected.isEmpty()) return -1;
  int row = selected.front()->row();
  return row < static_cast<int>(axis_.hiddenRanges.size()) ? row : -1;
}

void CHiddenRangeListDlg::UpdateButtons() {
  bool any = CurrentRow() >= 0;
  change_->setEnabled(any);
  release_->setEnabled(any);
}

void CHiddenRangeListDlg::ChangeRange() {
  int row = CurrentRow();
  if (row < 0) return;
  // The edit dialog opens on the row's own From and To texts.
  CHiddenRangeEditDlg dialog(HiddenRangeEntry::Of(axis_, row), this);
  int answer = dialog.exec();
  // Accepted changes the row's range and Released removes it; a cancel returns without refilling.
  if (answer == QDialog::Accepted) {
    ChangeHiddenRange(axis_, row, dialog.from(), dialog.to());
  } else if (answer == CHiddenRangeEditDlg::Released) {
    RemoveHiddenRange(axis_, row);
  } else {
    return;
  }
  FillTable();
  // Keeps the same row index, or the last row when the removed one was last: releasing row 2 of
  // rows 0 to 2 selects row 1.
  if (table_->rowCount() > 0) table_->selectRow(std::min(row, table_->rowCount() - 1));
}

void CHiddenRangeListDlg::ReleaseRange() {
  int row = CurrentRow();
  // When RemoveHiddenRange reports nothing removed, the table is left unchanged.
  if (!RemoveHiddenRange(axis_, row)) return;
  FillTable();
  if (table_->rowCount() > 0) table_->selectRow(std::min(row, table_->rowCount() - 1));
}

}  // namespace pulsor
