#pragma once
// The WaveJSON option dialog: the period of one wave character, the rows to
// write (picked from the list with a double-click), the from-origin box and
// the time-range button. The writer checks the rest and reopens the dialog.

#include <QDialog>

#include "document/document.h"
#include "export/wavejson_writer.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace pulsor {

class CWaveJsonDlg : public QDialog {
  Q_OBJECT

 public:
  CWaveJsonDlg(WaveJsonExportOptions& options, const RowList& rows, const QString& title,
               QWidget* parent = nullptr);
  // Refuses a period that reads as no time or frequency; an empty field is
  // the main grid's step.
  void accept() override;

 private:
  void AddListedSignal(QListWidgetItem* item);

  WaveJsonExportOptions& options_;
  TimeRangeSetting area_;
  QLineEdit* period_;
  QLineEdit* signalText_;
  QListWidget* signalList_;
  QCheckBox* fromOrigin_;
};

}  // namespace pulsor
