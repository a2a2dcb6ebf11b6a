/*
 * CPtoDlg, the option dialog for the binary, text and Intel HEX exports, is built here. The
 * constructor fills each control from DataExportOptions and from the document's signal and
 * time-scale lists. The range, clock name and scale text are held in member copies, and only
 * accept() writes them back. accept() copies every control into the options; a combo that shows no
 * item leaves its stored index as it was. The range button edits only the member copy through
 * EditArea, so Cancel discards any range change.
 */
#include "app/dialogs/files/data_export_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/dialogs/files/export_dialogs.h"
#include "export/export_messages.h"
#include "export/export_settings.h"

namespace pulsor {

namespace {

// The length is passed explicitly, so the string_view need not end in a null.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string Std(const QString& text) { return text.toUtf8().toStdString(); }

// Each row of the fixed-size table is read as a C string up to its first null, which gives one
// list entry per row.
template <std::size_t N, std::size_t M>
QStringList Items(const char (&items)[N][M]) {
  QStringList list;
  for (const char* item : items) list << QString::fromUtf8(item);
  return list;
}

QStringList Items(const std::vector<std::string>& items) {
  QStringList list;
  for (const std::string& item : items) list << Text(item);
  return list;
}

// A combo over `items` showing `index`; an index past the list (a
// hand-edited settings file) shows no item and is kept unless the user
// picks one.
QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items, int index) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->addItems(items);
  // With three items, an index of 5 becomes -1, so the combo shows a blank.
  combo->setCurrentIndex(index >= 0 && index < items.size() ? index : -1);
  return combo;
}

// At -1 the index is left untouched, so an out-of-range value read from settings survives OK
// unchanged.
void KeepIndex(const QComboBox* combo, int32_t& index) {
  if (combo->currentIndex() >= 0) index = combo->currentIndex();
}

QLabel* Label(QWidget* parent, const char* text, QWidget* buddy) {
  auto* label = new QLabel(Text(text), parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

// The initializers run in member declaration order; area_, clockName_ and scaleText_ start as
// copies of the options.
CPtoDlg::CPtoDlg(DataExportOptions& options, const CPlsDoc& doc, const QString& title, QWidget* parent)
    : QDialog(parent),
      options_(options),
      area_(options.area),
      clockName_(options.periodClockName),
      scaleText_(options.periodScaleText),
      width_(Combo(this, "width", Items(ui::DataWidthItems), options.width)),
      endian_(Combo(this, "endian", Items(ui::DataEndianItems), options.endian)),
      combination_(new QLineEdit(Text(options.combination), this)),
      signalList_(new QListWidget(this)),
      byClock_(new QRadioButton(Text(ui::DataPeriodClock), this)),
      byPeriod_(new QRadioButton(Text(ui::DataPeriodFixed), this)),
      byScale_(new QRadioButton(Text(ui::DataPeriodScale), this)),
      edge_(Combo(this, "edge", Items(ui::DataEdgeItems), options.periodEdge)),
      clockList_(Combo(this, "clockList", Items(DataClockList(doc.signals)), options.periodClock)),
      periodText_(new QLineEdit(Text(options.periodText), this)),
      scaleList_(Combo(this, "scaleList", Items(DataTimeScaleList(doc)), options.periodScale)),
      fromOrigin_(new QCheckBox(Text(ui::DataFromOrigin), this)) {
  setObjectName("CPtoDlg");
  setWindowTitle(title);
  combination_->setObjectName("combination");
  signalList_->setObjectName("signalList");
  byClock_->setObjectName("periodClock");
  byPeriod_->setObjectName("periodFixed");
  byScale_->setObjectName("periodScale");
  periodText_->setObjectName("periodText");
  fromOrigin_->setObjectName("fromOrigin");

  // The list shows the same entries that a double-click appends to the combination text.
  for (const SignalListEntry& entry : ExportSignalList(doc.signals)) signalList_->addItem(Text(entry.text));
  connect(signalList_, &QListWidget::itemDoubleClicked, this, &CPtoDlg::AddListedSignal);
  // Only a choice of the user changes the remembered entries.
  connect(clockList_, &QComboBox::activated, this, [this](int) { clockName_ = Std(clockList_->currentText()); });
  connect(scaleList_, &QComboBox::activated, this, [this](int) { scaleText_ = Std(scaleList_->currentText()); });

  // Exclusive, yet a mode out of range opens with no radio checked.
  auto* group = new QButtonGroup(this);
  // The button ids are the period-mode constants, so looking up the stored mode finds its radio.
  group->addButton(byClock_, DATA_PERIOD_CLOCK);
  group->addButton(byPeriod_, DATA_PERIOD_FIXED);
  group->addButton(byScale_, DATA_PERIOD_SCALE);
  // button() returns null for an id that was never added, so an unknown mode checks nothing.
  if (QAbstractButton* checked = group->button(options.periodMode)) checked->setChecked(true);
  // The enable state must match the opening mode; an unknown mode enables all four controls.
  EnableForMode(options.periodMode);
  // idClicked passes the button id, which is the mode, straight to EnableForMode.
  connect(group, &QButtonGroup::idClicked, this, &CPtoDlg::EnableForMode);
  fromOrigin_->setChecked(options.fromOrigin);

  QPushButton* area = TimeAreaButton(this);
  // EditArea changes only area_, and only on the range dialog's OK; options_.area waits for
  // accept().
  connect(area, &QPushButton::clicked, this, [this] { EditArea(this, area_); });

  auto* widthRow = new QHBoxLayout;
  widthRow->addWidget(Label(this, ui::DataWidthLabel, width_));
  widthRow->addWidget(width_);
  widthRow->addWidget(new QLabel(Text(ui::DataWidthUnit), this));
  widthRow->addStretch();
  widthRow->addWidget(Label(this, ui::DataEndianLabel, endian_));
  widthRow->addWidget(endian_);

  auto* period = new QGroupBox(Text(ui::DataPeriodGroup), this);
  auto* grid = new QGridLayout(period);
  grid->addWidget(byClock_, 0, 0);
  grid->addWidget(edge_, 0, 1);
  grid->addWidget(clockList_, 0, 2);
  grid->addWidget(byPeriod_, 1, 0);
  grid->addWidget(periodText_, 1, 1, 1, 2);
  grid->addWidget(byScale_, 2, 0);
  grid->addWidget(scaleList_, 2, 1, 1, 2);
  grid->addWidget(fromOrigin_, 3, 0);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(widthRow);
  layout->addWidget(Label(this, ui::CombinationLabel, combination_));
  layout->addWidget(combination_);
  layout->addWidget(Label(this, ui::DataSignalListLabel, signalList_));
  layout->addWidget(signalList_);
  layout->addWidget(new QLabel(Text(ui::DataSignalListNote), this));
  layout->addWidget(period);
  layout->addWidget(area);
  layout->addWidget(AddOkCancel(this, ui::DataRunButton, ui::DataCancelButton));
  resize(480, 520);
}

// For example, mode DATA_PERIOD_FIXED enables only periodText_, while a mode of 7 sets `any`,
// which enables every control.
void CPtoDlg::EnableForMode(int mode) {
  const bool any = mode < DATA_PERIOD_CLOCK || mode > DATA_PERIOD_SCALE;
  edge_->setEnabled(any || mode == DATA_PERIOD_CLOCK);
  clockList_->setEnabled(any || mode == DATA_PERIOD_CLOCK);
  periodText_->setEnabled(any || mode == DATA_PERIOD_FIXED);
  scaleList_->setEnabled(any || mode == DATA_PERIOD_SCALE);
}

// The typed text is edited in place by AppendListedSignal using the combination rules, then
// written back, so hand-typed parts are kept.
void CPtoDlg::AddListedSignal(QListWidgetItem* item) {
  std::string text = Std(combination_->text());
  AppendListedSignal(text, Std(item->text()), SignalTextKind::Combination);
  combination_->setText(Text(text));
}

void CPtoDlg::accept() {
  KeepIndex(width_, options_.width);
  KeepIndex(endian_, options_.endian);
  options_.combination = Std(combination_->text());
  // If no radio is checked, none of these three lines runs and periodMode keeps its stored value.
  if (byClock_->isChecked()) options_.periodMode = DATA_PERIOD_CLOCK;
  if (byPeriod_->isChecked()) options_.periodMode = DATA_PERIOD_FIXED;
  if (byScale_->isChecked()) options_.periodMode = DATA_PERIOD_SCALE;
  KeepIndex(edge_, options_.periodEdge);
  KeepIndex(clockList_, options_.periodClock);
  KeepIndex(scaleList_, options_.periodScale);
  // The period text is stored exactly as typed; nothing here checks it.
  options_.periodText = Std(periodText_->text());
  options_.fromOrigin = fromOrigin_->isChecked();
  // The entry shown is the one the export samples by, even when it was
  // shown by a remembered index rather than picked in this dialog (after a
  // settings file was restored, or rows were reordered since).
  if (clockList_->currentIndex() >= 0) clockName_ = Std(clockList_->currentText());
  if (scaleList_->currentIndex() >= 0) scaleText_ = Std(scaleList_->currentText());
  options_.periodClockName = clockName_;
  options_.periodScaleText = scaleText_;
  // The range is copied back only here, so cancelling this dialog drops any range edited through
  // the button.
  options_.area = area_;
  QDialog::accept();
}

}  // namespace pulsor
