#pragma once

#include <QDialog>

#include "document/config.h"

class QComboBox;

namespace pulsor {

// The new-chart dialog: a preset of config.txt and a rough speed.
class CNewChartDlg : public QDialog {
  Q_OBJECT

 public:
  CNewChartDlg(const ConfigFile& config, QWidget* parent = nullptr);

  // -1 for no preset (the built-in look).
  int presetIndex() const;
  int speedIndex() const;

 private:
  QComboBox* presets_;
  QComboBox* speeds_;
};

}  // namespace pulsor
