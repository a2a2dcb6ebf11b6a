/*
 * Holds the bus dialogs and the flows that use them. Each Ask function first checks that the rows
 * can take the change and returns nothing if they cannot. It then opens its dialog filled from the
 * document and returns the fields only on OK. The matching Run function applies those fields to
 * the document and commits once, and only if the apply succeeded. The increment dialog checks its
 * text when OK is pressed and stays open until the text reads.
 */
#include "app/dialogs/editing/bus_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/dialogs/widgets/dialog_parts.h"
#include "app/dialogs/widgets/entry_error.h"
#include "view/edit/edit_dialog_texts.h"

namespace pulsor {

namespace {

// Two overloads let the dialogs pass both the text constants and std::string fields.
QString Text(const char* text) { return QString::fromUtf8(text); }
QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// ---- CBusCombineDlg -------------------------------------------------------------------

CBusCombineDlg::CBusCombineDlg(const BusCombineOptions& options, QWidget* parent)
    : QDialog(parent),
      options_(options),
      name_(new QLineEdit(Text(options.name), this)),
      reverse_(new QPushButton(Text(ui::BusCombineReverse), this)),
      endian_(Choices(this, ui::BusCombineEndianChoices, options.bigEndian ? 1 : 0, "endian")),
      radix_(Choices(this, ui::RadixChoices, options.radix, "radix")) {
  setObjectName("CBusCombineDlg");
  setWindowTitle(Text(ui::BusCombineCaption));
  name_->setObjectName("name");
  reverse_->setObjectName("reverse");
  // Not auto-default, so Reverse does not become the default button when it has focus, and Enter
  // keeps going to OK.
  reverse_->setAutoDefault(false);
  auto* nameRow = new QHBoxLayout;
  // Stretch 1 gives the name field all the spare width beside the button.
  nameRow->addWidget(name_, 1);
  nameRow->addWidget(reverse_);
  auto* nameLabel = new QLabel(Text(ui::BusCombineNameLabel), this);
  // The buddy lets the label's mnemonic move focus to the name field.
  nameLabel->setBuddy(name_);
  auto* form = new QFormLayout(this);
  form->addRow(nameLabel, nameRow);
  form->addRow(Text(ui::BusEndianLabel), endian_);
  form->addRow(Text(ui::BusCombineRadixLabel), radix_);
  form->addRow(OkCancel(this));
  connect(reverse_, &QPushButton::clicked, this, &CBusCombineDlg::Reverse);
  // The proposed name starts selected, so typing replaces it.
  name_->selectAll();
}

void CBusCombineDlg::Reverse() {
  // Reverse changes the stored options and their proposed name. The field is then overwritten, so
  // a name the user typed is lost.
  options_.Reverse();
  name_->setText(Text(options_.name));
}

BusCombineOptions CBusCombineDlg::options() const {
  // Starts from options_, which includes any reversal, and overwrites only the fields the widgets
  // hold. Combo index 1 means big endian, matching the constructor. The radix is stored as the
  // combo index.
  BusCombineOptions options = options_;
  options.name = name_->text().toStdString();
  options.bigEndian = endian_->currentIndex() == 1;
  options.radix = radix_->currentIndex();
  return options;
}

// ---- CBusSplitDlg ---------------------------------------------------------------------

CBusSplitDlg::CBusSplitDlg(const BusSplitOptions& options, QWidget* parent)
    : QDialog(parent),
      options_(options),
      name_(new QLineEdit(Text(options.baseName), this)),
      endian_(Choices(this, ui::BusSplitEndianChoices, options.bigEndian ? 1 : 0, "endian")),
      numbering_(Choices(this, ui::BusSplitNumberingChoices, options.descending ? 1 : 0, "numbering")) {
  setObjectName("CBusSplitDlg");
  setWindowTitle(Text(ui::BusSplitCaption));
  name_->setObjectName("name");
  auto* form = new QFormLayout(this);
  form->addRow(Text(ui::BusSplitNameLabel), name_);
  form->addRow(Text(ui::BusEndianLabel), endian_);
  form->addRow(Text(ui::BusSplitNumberingLabel), numbering_);
  form->addRow(OkCancel(this));
  name_->selectAll();
}

BusSplitOptions CBusSplitDlg::options() const {
  // As for combining: endian index 1 means big endian, and numbering index 1 means descending.
  BusSplitOptions options = options_;
  options.baseName = name_->text().toStdString();
  options.bigEndian = endian_->currentIndex() == 1;
  options.descending = numbering_->currentIndex() == 1;
  return options;
}

// ---- CBusIncrementDlg -----------------------------------------------------------------

CBusIncrementDlg::CBusIncrementDlg(int64_t increment, QWidget* parent)
    : QDialog(parent), increment_(increment), value_(new QLineEdit(Text(FormatBusIncrement(increment)), this)) {
  setObjectName("CBusIncrementDlg");
  setWindowTitle(Text(ui::BusIncrementCaption));
  value_->setObjectName("increment");
  value_->selectAll();
  auto* form = new QFormLayout(this);
  form->addRow(Text(ui::BusIncrementLabel), value_);
  form->addRow(OkCancel(this));
}

void CBusIncrementDlg::accept() {
  // A non-empty message is shown at the field and the dialog stays open. Only an empty message
  // lets the dialog accept.
  const std::string message = ReadBusIncrement(value_->text().toStdString(), increment_);
  if (!message.empty()) {
    ShowEntryError(this, message, value_);
    return;
  }
  QDialog::accept();
}

// ---- The flows --------------------------------------------------------------------------

std::optional<BusCombineOptions> AskBusCombine(QWidget* parent, const CPlsDoc& doc, int rowA, int rowB) {
  // Rows that cannot be combined get no dialog at all.
  if (!CanCombineRows(doc, rowA, rowB)) return std::nullopt;
  CBusCombineDlg dialog(BusCombineOptions::ForRows(doc, rowA, rowB), parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.options();
}

bool RunBusCombineDialog(QWidget* parent, CPlsDoc& doc, int rowA, int rowB) {
  const std::optional<BusCombineOptions> options = AskBusCombine(parent, doc, rowA, rowB);
  // A cancel or a failed Apply returns false with nothing committed. The change is committed once,
  // after a successful Apply.
  if (!options || !options->Apply(doc, rowA, rowB)) return false;
  doc.CommitChange();
  return true;
}

std::optional<BusSplitOptions> AskBusSplit(QWidget* parent, const CPlsDoc& doc, int row) {
  if (!CanSplitRow(doc, row)) return std::nullopt;
  // Reached only once CanSplitRow agrees. The dialog is filled from that row's signal.
  CBusSplitDlg dialog(BusSplitOptions::ForBus(doc.signals[static_cast<size_t>(row)]), parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.options();
}

bool RunBusSplitDialog(QWidget* parent, CPlsDoc& doc, int row) {
  const std::optional<BusSplitOptions> options = AskBusSplit(parent, doc, row);
  if (!options || !options->Apply(doc, row)) return false;
  doc.CommitChange();
  return true;
}

// The caller's increment changes only on OK.
bool RunBusIncrementDialog(QWidget* parent, int64_t& increment) {
  CBusIncrementDlg dialog(increment, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  increment = dialog.increment();
  return true;
}

}  // namespace pulsor
