#pragma once
// The option dialog of the binary, text and Intel HEX exports: the word's
// width and byte order, the signal combination with the list it is picked
// from, the sampling (clock edges, a fixed period or a time-scale step) and
// the time range. It fills DataExportOptions and leaves the checks to the
// writer.

#include <QDialog>

#include "document/document.h"
#include "export/data_writer.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;

namespace pulsor {

class CPtoDlg : public QDialog {
  Q_OBJECT

 public:
  CPtoDlg(DataExportOptions& options, const CPlsDoc& doc, const QString& title, QWidget* parent = nullptr);
  void accept() override;

 private:
  void AddListedSignal(QListWidgetItem* item);
  // Enables the controls of a period mode; any other mode enables all four.
  void EnableForMode(int mode);

  DataExportOptions& options_;
  TimeRangeSetting area_;
  std::string clockName_;
  std::string scaleText_;
  QComboBox* width_;
  QComboBox* endian_;
  QLineEdit* combination_;
  QListWidget* signalList_;
  QRadioButton* byClock_;
  QRadioButton* byPeriod_;
  QRadioButton* byScale_;
  QComboBox* edge_;
  QComboBox* clockList_;
  QLineEdit* periodText_;
  QComboBox* scaleList_;
  QCheckBox* fromOrigin_;
};

}  // namespace pulsor
