/*
 * The WaveJSON export's option dialog writes into the caller's record only from accept(), and only
 * after the period entry parses or is blank. Until then the time range is held in area_ and edited
 * through EditArea. Double-clicking a signal in the list appends it to the signal text field.
 */
#include "app/dialogs/files/wavejson_export_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/files/export_dialogs.h"
#include "app/dialogs/widgets/entry_error.h"
#include "export/export_messages.h"
#include "export/export_settings.h"
#include "model/time_value.h"

namespace pulsor {

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string Std(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace

CWaveJsonDlg::CWaveJsonDlg(WaveJsonExportOptions& options, const RowList& rows, const QString& title,
                           QWidget* parent)
    : QDialog(parent),
      options_(options),
      area_(options.area),
      period_(new QLineEdit(this)),
      signalText_(new QLineEdit(this)),
      signalList_(new QListWidget(this)),
      fromOrigin_(new QCheckBox(Text(ui::WaveJsonFromOrigin), this)) {
  setObjectName("CWaveJsonDlg");
  setWindowTitle(title);
  period_->setObjectName("period");
  signalText_->setObjectName("signalText");
  signalList_->setObjectName("signalList");
  fromOrigin_->setObjectName("fromOrigin");

  // A zero period shows as an empty field with its hint, and an empty field gives 0 back on OK, so
  // the value survives a round trip.
  period_->setText(options.period != 0.0 ? Text(FormatTime(options.period)) : QString());
  period_->setPlaceholderText(Text(ui::WaveJsonPeriodHint));
  signalText_->setText(Text(options.signalText));
  for (const SignalListEntry& entry : ExportSignalList(rows)) signalList_->addItem(Text(entry.text));
  connect(signalList_, &QListWidget::itemDoubleClicked, this, &CWaveJsonDlg::AddListedSignal);
  fromOrigin_->setChecked(options.fromOrigin);
  QPushButton* area = TimeAreaButton(this);
  // The area button edits area_ rather than the record, so range changes are dropped on Cancel.
  connect(area, &QPushButton::clicked, this, [this] { EditArea(this, area_); });

  auto* periodLabel = new QLabel(Text(ui::WaveJsonPeriodLabel), this);
  periodLabel->setBuddy(period_);
  auto* signalLabel = new QLabel(Text(ui::WaveJsonSignalsLabel), this);
  signalLabel->setBuddy(signalText_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(periodLabel);
  layout->addWidget(period_);
  layout->addWidget(signalLabel);
  layout->addWidget(signalText_);
  layout->addWidget(signalList_);
  layout->addWidget(fromOrigin_);
  layout->addWidget(area);
  layout->addWidget(AddOkCancel(this, ui::DialogOk, ui::DialogCancel));
  resize(420, 380);
}

void CWaveJsonDlg::AddListedSignal(QListWidgetItem* item) {
  std::string text = Std(signalText_->text());
  // The signal is appended to whatever the field holds, so text the user typed there is kept.
  AppendListedSignal(text, Std(item->text()), SignalTextKind::HdlSelection);
  signalText_->setText(Text(text));
}

void CWaveJsonDlg::accept() {
  // Blanks alone count as empty and leave the period at 0. Any other entry that ParsePeriod
  // rejects keeps the dialog open, with the error pointed at the period field.
  const std::string typed = TrimBlanks(Std(period_->text()));
  double period = 0.0;
  if (!typed.empty() && !ParsePeriod(typed, period)) {
    ShowEntryError(this, msg::WaveJsonBadPeriod, period_);
    return;
  }
  // The record is written only after the period check passes, so a refused OK changes none of its
  // fields.
  options_.period = period;
  options_.signalText = Std(signalText_->text());
  options_.fromOrigin = fromOrigin_->isChecked();
  options_.area = area_;
  QDialog::accept();
}

}  // namespace pulsor
