/*
 * Builds the new-chart dialog from two combo boxes and lets the caller read their indexes after it
 * is accepted. The preset list starts with the built-in look, followed by one entry per configured
 * set. The speed list is filled from SpeedChoices.
 */
#include "app/dialogs/editing/new_chart_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

#include "app/frame/app_texts.h"
#include "document/new_chart.h"

namespace pulsor {

CNewChartDlg::CNewChartDlg(const ConfigFile& config, QWidget* parent)
    : QDialog(parent), presets_(new QComboBox(this)), speeds_(new QComboBox(this)) {
  setWindowTitle(QString::fromUtf8(ui::NewChartCaption));
  setObjectName("CNewChartDlg");
  presets_->setObjectName("presets");
  speeds_->setObjectName("speeds");
  presets_->addItem(QString::fromUtf8(ui::NewChartDefaultPreset));
  for (const InitialSettingSet& set : config.sets) presets_->addItem(QString::fromStdString(set.name));
  // When at least one set exists, the first configured set (index 1) is preselected instead of the
  // built-in entry.
  if (!config.sets.empty()) presets_->setCurrentIndex(1);
  for (const SpeedChoice& speed : SpeedChoices) {
    speeds_->addItem(QString::fromUtf8(speed.text.data(), static_cast<qsizetype>(speed.text.size())));
  }
  speeds_->setCurrentIndex(1);  // the zoom of an empty chart

  auto* form = new QFormLayout(this);
  form->addRow(QString::fromUtf8(ui::NewChartPresetLabel), presets_);
  form->addRow(QString::fromUtf8(ui::NewChartSpeedLabel), speeds_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Removes the built-in entry at index 0 from the count, so that entry maps to -1 and the first
// configured set maps to 0; for example, combo index 3 gives set 2.
int CNewChartDlg::presetIndex() const { return presets_->currentIndex() - 1; }

int CNewChartDlg::speedIndex() const { return speeds_->currentIndex(); }

}  // namespace pulsor
