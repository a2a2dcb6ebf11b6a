/*
 * These are the option dialogs shown before an import: raw data options, a period for PSML and for
 * WaveJSON, an analyzer format list, and four VT800 file paths. None of them writes into a shared
 * record. The caller runs the dialog and then reads options(), periodEntry(), format() or paths()
 * back from it. Every dialog ends with the same Open and Cancel buttons, and those buttons call
 * the dialog's accept and reject.
 */
#include "app/dialogs/files/import_option_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/commands/import_commands.h"
#include "import/import_messages.h"

namespace pulsor {
namespace {

QString Text(std::string_view text) {
  // CRLF line breaks in the message texts become single newlines, so wrapped labels do not show
  // doubled breaks.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).replace("\r\n", "\n");
}

template <size_t N>
QComboBox* Choices(QWidget* parent, const std::array<std::string_view, N>& choices, int current, const char* name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  for (std::string_view choice : choices) combo->addItem(Text(choice));
  // An out-of-range stored index falls back to the first choice, not to a blank. For example, with
  // four choices, 9 shows item 0.
  combo->setCurrentIndex(current >= 0 && current < static_cast<int>(N) ? current : 0);
  return combo;
}

// The "開く" and "ｷｬﾝｾﾙ" buttons of the import option dialogs.
QDialogButtonBox* OpenAndCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(dialog);
  QPushButton* open = buttons->addButton(Text(ui::ImportOkButton), QDialogButtonBox::AcceptRole);
  open->setObjectName("open");
  // Open is the default button, so Enter in the period field opens the file.
  open->setDefault(true);
  buttons->addButton(Text(ui::ImportCancelButton), QDialogButtonBox::RejectRole)->setObjectName("cancel");
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

// options_ keeps a copy of everything passed in, so options() can return the fields this dialog
// has no control for, such as the caption, unchanged.
SubOtpDlg::SubOtpDlg(const RawImportOptions& options, QWidget* parent)
    : QDialog(parent),
      options_(options),
      dataSize_(Choices(this, ui::RawDataSizeChoices, options.dataSizeIndex, "dataSize")),
      radix_(Choices(this, ui::RawRadixChoices, options.radixIndex, "radix")),
      bitOrder_(Choices(this, ui::RawBitOrderChoices, options.bitOrderIndex, "bitOrder")),
      endian_(Choices(this, ui::RawEndianChoices, options.endianIndex, "endian")),
      conversion_(Choices(this, ui::RawConversionChoices, options.conversionIndex, "conversion")),
      period_(new QLineEdit(QString::fromStdString(options.periodEntry), this)),
      removeDuplicates_(new QCheckBox(Text(ui::RawRemoveDuplicatesLabel), this)) {
  setObjectName("SubOtpDlg");
  setWindowTitle(Text(options.caption));
  // Whether the radix combo is enabled is decided once, from the options passed in; no control
  // here changes it later.
  radix_->setEnabled(options.RadixEnabled());
  period_->setObjectName("period");
  removeDuplicates_->setObjectName("removeDuplicates");
  removeDuplicates_->setChecked(options.removeDuplicateEdges);

  auto* form = new QFormLayout;
  auto* size = new QHBoxLayout;
  size->addWidget(dataSize_);
  size->addWidget(new QLabel(Text(ui::RawDataSizeUnit), this));
  size->addStretch();
  form->addRow(Text(ui::RawDataSizeLabel), size);
  form->addRow(Text(ui::RawRadixLabel), radix_);
  form->addRow(Text(ui::RawBitOrderLabel), bitOrder_);
  form->addRow(Text(ui::RawEndianLabel), endian_);
  form->addRow(Text(ui::RawConversionLabel), conversion_);
  form->addRow(Text(ui::ImportPeriodLabel), period_);
  auto* hint = new QLabel(Text(ui::ImportPeriodHint), this);
  hint->setWordWrap(true);

  QDialogButtonBox* buttons = OpenAndCancel(this);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(hint);
  layout->addWidget(removeDuplicates_);
  layout->addWidget(buttons);
  // The period field takes the focus, so the user can type the period first.
  period_->setFocus();
}

// Every combo index is read as shown, including the radix index when its combo is disabled.
// Choices never leaves a combo blank, so no index here is -1.
RawImportOptions SubOtpDlg::options() const {
  RawImportOptions options = options_;
  options.dataSizeIndex = dataSize_->currentIndex();
  options.radixIndex = radix_->currentIndex();
  options.bitOrderIndex = bitOrder_->currentIndex();
  options.endianIndex = endian_->currentIndex();
  options.conversionIndex = conversion_->currentIndex();
  options.periodEntry = period_->text().toStdString();
  options.removeDuplicateEdges = removeDuplicates_->isChecked();
  return options;
}

COtpPsmlDlg::COtpPsmlDlg(QWidget* parent) : QDialog(parent), period_(new QLineEdit(this)) {
  setObjectName("COtpPsmlDlg");
  setWindowTitle(Text(ui::PsmlDialogCaption));
  period_->setObjectName("period");
  auto* form = new QFormLayout;
  form->addRow(Text(ui::ImportPeriodLabel), period_);
  auto* hint = new QLabel(Text(ui::ImportPeriodHint), this);
  hint->setWordWrap(true);
  QDialogButtonBox* buttons = OpenAndCancel(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(hint);
  layout->addWidget(buttons);
}

// The text is returned untrimmed and unchecked; an empty field gives an empty string.
std::string COtpPsmlDlg::periodEntry() const { return period_->text().toStdString(); }

COtpWaveJsonDlg::COtpWaveJsonDlg(QWidget* parent) : QDialog(parent), period_(new QLineEdit(this)) {
  setObjectName("COtpWaveJsonDlg");
  setWindowTitle(Text(ui::WaveJsonDialogCaption));
  period_->setObjectName("period");
  // The prefilled "10ns" is selected, so typing replaces it instead of appending.
  period_->setText(QStringLiteral("10ns"));
  period_->selectAll();
  auto* form = new QFormLayout;
  form->addRow(Text(ui::ImportPeriodLabel), period_);
  auto* hint = new QLabel(Text(ui::ImportPeriodHint), this);
  hint->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(hint);
  layout->addWidget(OpenAndCancel(this));
}

std::string COtpWaveJsonDlg::periodEntry() const { return period_->text().toStdString(); }

CSubOtpLaDlg::CSubOtpLaDlg(int format, QWidget* parent) : QDialog(parent), formats_(new QListWidget(this)) {
  setObjectName("CSubOtpLaDlg");
  setWindowTitle(Text(ui::AnalyzerDialogCaption));
  formats_->setObjectName("formats");
  for (std::string_view choice : ui::LaFormatChoices) formats_->addItem(Text(choice));
  const int count = static_cast<int>(ui::LaFormatChoices.size());
  // A format outside the list selects the first row.
  formats_->setCurrentRow(format >= 0 && format < count ? format : 0);
  // Every entry in view, and a double-click opens with it.
  formats_->setMinimumWidth(formats_->sizeHintForColumn(0) + 2 * formats_->frameWidth() + 8);
  // For example, rows of 20 pixels, four formats and a 1-pixel frame give 20*4 + 2 + 4 = 86
  // pixels.
  formats_->setFixedHeight(formats_->sizeHintForRow(0) * count + 2 * formats_->frameWidth() + 4);
  // A double-click runs accept() directly with the clicked row as the current one.
  connect(formats_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  auto* label = new QLabel(Text(ui::LaFormatLabel), this);
  label->setBuddy(formats_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(formats_);
  layout->addWidget(OpenAndCancel(this));
  formats_->setFocus();
}

// With no current row (-1), the first format is returned.
int CSubOtpLaDlg::format() const { return std::max(0, formats_->currentRow()); }

COtpVt800Dlg::COtpVt800Dlg(const Paths& paths, QWidget* parent) : QDialog(parent) {
  static constexpr const char* kEditNames[] = {"pinNames", "pinGroups", "signalConditions", "pattern"};
  static constexpr const char* kBrowseNames[] = {"browsePinNames", "browsePinGroups", "browseSignalConditions",
                                                 "browsePattern"};
  setObjectName("COtpVt800Dlg");
  setWindowTitle(Text(ui::Vt800DialogCaption));
  auto* grid = new QGridLayout;
  // The index i picks the same slot in paths, both name tables, Vt800FileFields and edits_.
  for (int i = 0; i < 4; ++i) {
    auto* edit = new QLineEdit(QString::fromStdString(paths[i]), this);
    edit->setObjectName(kEditNames[i]);
    edit->setMinimumWidth(360);
    auto* label = new QLabel(Text(ui::Vt800FileFields[i].label), this);
    label->setBuddy(edit);
    auto* browse = new QPushButton(Text(ui::Vt800Browse), this);
    browse->setObjectName(kBrowseNames[i]);
    browse->setAutoDefault(false);
    // The browse button is sized to its text plus 24 pixels of padding.
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(browse->text()) + 24);
    // i is captured by value, so each button browses for its own row.
    connect(browse, &QPushButton::clicked, this, [this, i] { Browse(i); });
    grid->addWidget(label, i, 0);
    grid->addWidget(edit, i, 1);
    grid->addWidget(browse, i, 2);
    edits_[i] = edit;
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(OpenAndCancel(this));
}

COtpVt800Dlg::Paths COtpVt800Dlg::paths() const {
  Paths paths;
  // Surrounding spaces are trimmed, so a field holding only spaces gives an empty path.
  for (int i = 0; i < 4; ++i) paths[i] = edits_[i]->text().trimmed().toStdString();
  return paths;
}

void COtpVt800Dlg::Browse(int file) {
  const ui::Vt800FileField& field = ui::Vt800FileFields[file];
  QString path = AskOpenFileName(this, Text(field.caption), field.filter, field.defaultExtension);
  // An empty path from the file dialog means Cancel, and it leaves the typed path in place.
  if (!path.isEmpty()) edits_[file]->setText(path);
}

}  // namespace pulsor
