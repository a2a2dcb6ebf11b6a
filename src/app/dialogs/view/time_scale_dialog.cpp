/*
 * Lays out the time-scale dialog from a TimeScaleOptions value and reads it back into one. Three
 * exclusive kind buttons sit over two field sets, custom units and angle, and each set is enabled
 * only while its kind is chosen. OK gathers every field through options() and hands them to the
 * caller's action. A non-empty message from the action keeps the dialog open and selects the field
 * it concerns. RunTimeScaleDialog runs the dialog modally on the stack and reports only whether
 * the action took the fields.
 */
#include "app/dialogs/view/time_scale_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <iterator>

#include "app/dialogs/widgets/entry_error.h"
#include "model/messages.h"
#include "view/annotations/annotation_messages.h"

namespace pulsor {

namespace {

// Two overloads, so the same call builds texts from the UI constants and from the std::string
// fields of TimeScaleOptions.
QString Text(const char* text) { return QString::fromUtf8(text); }
QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CTimeScaleDlg::CTimeScaleDlg(const QString& caption, const TimeScaleOptions& options, TimeScaleAction action,
                             QWidget* parent)
    : QDialog(parent),
      action_(std::move(action)),
      time_(new QRadioButton(Text(ui::TimeScaleKindTime), this)),
      custom_(new QRadioButton(Text(ui::TimeScaleKindCustom), this)),
      angle_(new QRadioButton(Text(ui::TimeScaleKindAngle), this)),
      width_(new QLineEdit(Text(options.widthText), this)),
      unitName_(new QLineEdit(Text(options.unitName), this)),
      unitPosition_(new QComboBox(this)),
      degreeTime_(new QLineEdit(Text(options.degreeTimeText), this)),
      interval_(new QLineEdit(Text(options.intervalText), this)),
      loop_(new QCheckBox(Text(ui::ScaleLoop), this)) {
  // The object names let the tests find each field.
  setObjectName("CTimeScaleDlg");
  setWindowTitle(caption);
  time_->setObjectName("kindTime");
  custom_->setObjectName("kindCustom");
  angle_->setObjectName("kindAngle");
  width_->setObjectName("width");
  unitName_->setObjectName("unitName");
  unitPosition_->setObjectName("unitPosition");
  degreeTime_->setObjectName("degreeTime");
  interval_->setObjectName("interval");
  loop_->setObjectName("loop");

  for (const char* position : ui::ScaleUnitPositions) unitPosition_->addItem(Text(position));
  const int position = options.unitPosition;
  // A stored position outside the list, such as -1 or one past the last entry, falls back to the
  // first entry instead of leaving the combo with no current item.
  unitPosition_->setCurrentIndex(position >= 0 && position < unitPosition_->count() ? position : 0);
  loop_->setChecked(options.loop);
  // The button group gives one toggled signal for any change of kind.
  auto* kinds = new QButtonGroup(this);
  for (QRadioButton* kind : {time_, custom_, angle_}) kinds->addButton(kind);
  // options() reads any state where neither Custom nor Angle is checked as Time.
  switch (options.kind) {
    case TimeScaleOptions::Kind::Time: time_->setChecked(true); break;
    case TimeScaleOptions::Kind::Custom: custom_->setChecked(true); break;
    case TimeScaleOptions::Kind::Angle: angle_->setChecked(true); break;
  }

  auto* customForm = new QFormLayout;
  customForm->addRow(Text(ui::ScaleWidthLabel), width_);
  customForm->addRow(Text(ui::ScaleUnitNameLabel), unitName_);
  customForm->addRow(Text(ui::ScaleUnitPositionLabel), unitPosition_);
  auto* intervalRow = new QHBoxLayout;
  // The interval edit comes first in its row and its label follows it; setBuddy ties the label to
  // that edit.
  auto* intervalLabel = new QLabel(Text(ui::ScaleDegreeInterval), this);
  intervalLabel->setBuddy(interval_);
  intervalRow->addWidget(interval_);
  intervalRow->addWidget(intervalLabel);
  auto* angleForm = new QFormLayout;
  angleForm->addRow(Text(ui::ScaleDegreeTimeLabel), degreeTime_);
  angleForm->addRow(intervalRow);
  angleForm->addRow(loop_);

  // Each kind's form sits directly under its own radio button inside one group box.
  auto* group = new QGroupBox(Text(ui::TimeScaleStyleLabel), this);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(time_);
  groupLayout->addWidget(custom_);
  groupLayout->addLayout(customForm);
  groupLayout->addWidget(angle_);
  groupLayout->addLayout(angleForm);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // buttonToggled fires for the button switched off as well as the one switched on. UpdateEnabled
  // only reads the checked states, so both calls leave the same result.
  connect(kinds, &QButtonGroup::buttonToggled, this, [this] { UpdateEnabled(); });
  // Called once here, so the starting kind already disables the other kind's fields.
  UpdateEnabled();
}

// With Time chosen, both field sets are disabled.
void CTimeScaleDlg::UpdateEnabled() {
  const bool custom = custom_->isChecked();
  const bool angle = angle_->isChecked();
  for (QWidget* field : std::initializer_list<QWidget*>{width_, unitName_, unitPosition_}) field->setEnabled(custom);
  for (QWidget* field : std::initializer_list<QWidget*>{degreeTime_, interval_, loop_}) field->setEnabled(angle);
}

// Every field is read whatever the kind, so texts typed into disabled fields are passed on too.
// The kind is Custom, else Angle, else Time.
TimeScaleOptions CTimeScaleDlg::options() const {
  TimeScaleOptions options;
  options.kind = custom_->isChecked()  ? TimeScaleOptions::Kind::Custom
                 : angle_->isChecked() ? TimeScaleOptions::Kind::Angle
                                       : TimeScaleOptions::Kind::Time;
  options.widthText = width_->text().toStdString();
  options.unitName = unitName_->text().toStdString();
  options.unitPosition = unitPosition_->currentIndex();
  options.degreeTimeText = degreeTime_->text().toStdString();
  options.intervalText = interval_->text().toStdString();
  options.loop = loop_->isChecked();
  return options;
}

void CTimeScaleDlg::accept() {
  const TimeScaleOptions fields = options();
  // With no action set, the message is empty and OK simply accepts.
  const std::string message = action_ ? action_(fields) : std::string();
  if (!message.empty()) {
    // The field the message is about: the interval, or the width of the
    // kind chosen.
    QWidget* field = message == msg::ZeroAngleInterval                 ? interval_
                     : fields.kind == TimeScaleOptions::Kind::Angle ? degreeTime_
                                                                       : width_;
    ShowEntryError(this, message, field);
    return;
  }
  QDialog::accept();
}

bool RunTimeScaleDialog(QWidget* parent, const QString& caption, const TimeScaleOptions& options,
                        const TimeScaleAction& action) {
  CTimeScaleDlg dialog(caption, options, action, parent);
  // Accepted comes back only after accept() passed the action, so true means the action took the
  // fields.
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace pulsor
