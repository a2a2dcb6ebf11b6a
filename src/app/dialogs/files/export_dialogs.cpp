/*
 * These are the export option dialogs and the helpers they share. Each options dialog copies the
 * stored range into area_; the range button runs EditArea over that copy, and accept() writes the
 * controls and area_ back into the options record. CTimeAreaDlg is the only dialog that reads what
 * was typed. TimeAreaOptions::Apply works on a copy of the range, and the dialog stays open with
 * an entry error until that succeeds. CHdlOptionsDlg holds the VHDL and Verilog layout, and each
 * subclass passes only its unit label and unit items.
 */
#include "app/dialogs/files/export_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/dialogs/widgets/entry_error.h"
#include "export/export_messages.h"
#include "export/export_settings.h"

namespace pulsor {

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string Std(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace

// Connecting to &QDialog::accept calls the dialog's own accept() override, because the slot is
// virtual. That is how each dialog's copy-back and checking run on OK.
QDialogButtonBox* AddOkCancel(QDialog* dialog, const char* okText, const char* cancelText) {
  auto* buttons = new QDialogButtonBox(dialog);
  QPushButton* ok = buttons->addButton(Text(okText), QDialogButtonBox::AcceptRole);
  ok->setObjectName("ok");
  // As the default button, OK is pressed by Enter in a line edit.
  ok->setDefault(true);
  buttons->addButton(Text(cancelText), QDialogButtonBox::RejectRole)->setObjectName("cancel");
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

QPushButton* TimeAreaButton(QDialog* dialog) {
  auto* button = new QPushButton(Text(ui::TimeAreaButton), dialog);
  button->setObjectName("timeArea");
  // Without auto-default, the range button does not become the default when it has focus, so Enter
  // goes to OK instead of opening the range dialog.
  button->setAutoDefault(false);
  return button;
}

// exec() is modal. `area` changes only on Accepted, and then to the range the dialog read.
void EditArea(QWidget* parent, TimeRangeSetting& area) {
  CTimeAreaDlg dialog(area, parent);
  if (dialog.exec() == QDialog::Accepted) area = dialog.range();
}

// ---- CTimeAreaDlg -------------------------------------------------------------

CTimeAreaDlg::CTimeAreaDlg(const TimeRangeSetting& range, QWidget* parent)
    : QDialog(parent),
      range_(range),
      all_(new QRadioButton(Text(ui::TimeAreaAll), this)),
      part_(new QRadioButton(Text(ui::TimeAreaRange), this)),
      fromEdit_(new QLineEdit(this)),
      toEdit_(new QLineEdit(this)) {
  setObjectName("CTimeAreaDlg");
  setWindowTitle(Text(ui::TimeAreaCaption));
  all_->setObjectName("areaAll");
  part_->setObjectName("areaRange");
  fromEdit_->setObjectName("areaFrom");
  toEdit_->setObjectName("areaTo");
  // Exclusive, yet a setting with neither chosen opens with neither checked.
  auto* group = new QButtonGroup(this);
  group->addButton(all_);
  group->addButton(part_);

  // Prefill turns the stored range into the radio mode and the two texts shown.
  const TimeAreaOptions shown = TimeAreaOptions::Prefill(range);
  all_->setChecked(shown.mode == AREA_ALL);
  part_->setChecked(shown.mode == AREA_RANGE);
  fromEdit_->setText(Text(shown.fromText));
  toEdit_->setText(Text(shown.toText));

  auto* edits = new QHBoxLayout;
  edits->addWidget(fromEdit_);
  edits->addWidget(new QLabel(Text(ui::TimeAreaTilde), this));
  edits->addWidget(toEdit_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(all_);
  layout->addWidget(part_);
  layout->addLayout(edits);
  layout->addWidget(new QLabel(Text(ui::TimeAreaHint), this));
  layout->addWidget(AddOkCancel(this, ui::DialogOk, ui::DialogCancel));
}

void CTimeAreaDlg::accept() {
  TimeAreaOptions typed;
  // With neither radio checked, AREA_NONE is passed on and Apply decides what that means.
  typed.mode = all_->isChecked() ? AREA_ALL : part_->isChecked() ? AREA_RANGE : AREA_NONE;
  typed.fromText = Std(fromEdit_->text());
  typed.toText = Std(toEdit_->text());
  // Apply works on a copy, so a failed read leaves range_, and with it range(), as it was.
  TimeRangeSetting range = range_;
  // An empty message means the typed values were read into `range`.
  const std::string message = typed.Apply(range);
  if (!message.empty()) {
    // The start is the field to retype unless only the end failed to read.
    QLineEdit* field = message == msg::AreaEndEntry ? toEdit_ : fromEdit_;
    ShowEntryError(this, message, field);
    // Returning without QDialog::accept() keeps the dialog open for the user to retype.
    return;
  }
  // range_ is replaced only after a successful read, so range() always holds a range Apply
  // accepted.
  range_ = range;
  QDialog::accept();
}

// ---- The VHDL and Verilog dialogs ------------------------------------------------

CHdlOptionsDlg::CHdlOptionsDlg(HdlExportOptions& options, const RowList& rows, const QString& title,
                               const char* unitLabel, const QStringList& units, QWidget* parent)
    : QDialog(parent),
      options_(options),
      area_(options.area),
      signalText_(new QLineEdit(this)),
      signalList_(new QListWidget(this)),
      fromOrigin_(new QCheckBox(Text(ui::HdlFromOrigin), this)),
      unit_(new QComboBox(this)) {
  // This constructor sets no object name; each subclass sets its own after this returns.
  setWindowTitle(title);
  signalText_->setObjectName("signalText");
  signalList_->setObjectName("signalList");
  fromOrigin_->setObjectName("fromOrigin");
  unit_->setObjectName("unit");

  signalText_->setText(Text(options.signalText));
  // The list is built from the rows passed in, and a double-click appends an entry to the signal
  // text.
  for (const SignalListEntry& entry : ExportSignalList(rows)) signalList_->addItem(Text(entry.text));
  connect(signalList_, &QListWidget::itemDoubleClicked, this, &CHdlOptionsDlg::AddListedSignal);
  fromOrigin_->setChecked(options.fromOrigin);
  unit_->addItems(units);
  // An index past the list (a hand-edited settings file) shows no item and
  // is kept as it is unless the user picks one.
  unit_->setCurrentIndex(options.unit >= 0 && options.unit < static_cast<int>(units.size()) ? options.unit : -1);
  QPushButton* area = TimeAreaButton(this);
  // The range dialog edits area_, which is written to options_ only in accept().
  connect(area, &QPushButton::clicked, this, &CHdlOptionsDlg::EditTimeArea);

  auto* signalLabel = new QLabel(Text(ui::HdlSignalsLabel), this);
  signalLabel->setBuddy(signalText_);
  auto* listLabel = new QLabel(Text(ui::HdlSignalListLabel), this);
  listLabel->setBuddy(signalList_);
  auto* unitText = new QLabel(Text(unitLabel), this);
  unitText->setBuddy(unit_);
  auto* unitRow = new QHBoxLayout;
  unitRow->addWidget(fromOrigin_);
  unitRow->addStretch();
  unitRow->addWidget(unitText);
  unitRow->addWidget(unit_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(signalLabel);
  layout->addWidget(signalText_);
  layout->addWidget(listLabel);
  layout->addWidget(signalList_);
  layout->addLayout(unitRow);
  layout->addWidget(area);
  layout->addWidget(AddOkCancel(this, ui::DialogOk, ui::DialogCancel));
  resize(420, 360);
}

// The HDL-selection rules of AppendListedSignal apply here, unlike the combination rules used by
// the data dialog.
void CHdlOptionsDlg::AddListedSignal(QListWidgetItem* item) {
  std::string text = Std(signalText_->text());
  AppendListedSignal(text, Std(item->text()), SignalTextKind::HdlSelection);
  signalText_->setText(Text(text));
}

void CHdlOptionsDlg::EditTimeArea() { EditArea(this, area_); }

void CHdlOptionsDlg::accept() {
  options_.signalText = Std(signalText_->text());
  options_.fromOrigin = fromOrigin_->isChecked();
  // A blank unit combo leaves the stored unit index unchanged, so an out-of-range value survives.
  if (unit_->currentIndex() >= 0) options_.unit = unit_->currentIndex();
  // Cancel skips this line, so a range edited through the button is discarded.
  options_.area = area_;
  QDialog::accept();
}

namespace {

// Each row of the fixed-size table becomes one entry, read up to its first null.
template <std::size_t N, std::size_t M>
QStringList Items(const char (&items)[N][M]) {
  QStringList list;
  for (const char* item : items) list << QString::fromUtf8(item);
  return list;
}

}  // namespace

CPtoVhdlDlg::CPtoVhdlDlg(VhdlExportOptions& options, const RowList& rows, const QString& title, QWidget* parent)
    : CHdlOptionsDlg(options, rows, title, ui::VhdlUnitLabel, Items(ui::VhdlUnitItems), parent) {
  setObjectName("CPtoVhdlDlg");
}

CPtoVerilogDlg::CPtoVerilogDlg(VerilogExportOptions& options, const RowList& rows, const QString& title,
                               QWidget* parent)
    : CHdlOptionsDlg(options, rows, title, ui::VerilogTimeScaleLabel, Items(ui::VerilogTimeScaleItems), parent) {
  setObjectName("CPtoVerilogDlg");
}

// ---- CPtoEPSDlg -------------------------------------------------------------------

CPtoEPSDlg::CPtoEPSDlg(EpsExportOptions& options, const QString& title, QWidget* parent)
    : QDialog(parent), options_(options), area_(options.area) {
  setObjectName("CPtoEPSDlg");
  setWindowTitle(title);
  QPushButton* area = TimeAreaButton(this);
  // The range is edited on area_, and accept() alone stores it.
  connect(area, &QPushButton::clicked, this, [this] { EditArea(this, area_); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(area);
  layout->addWidget(AddOkCancel(this, ui::EpsRunButton, ui::EpsCancelButton));
}

void CPtoEPSDlg::accept() {
  options_.area = area_;
  QDialog::accept();
}

}  // namespace pulsor
