#pragma once
// The option dialog of the tester pattern export: the channel of every pin,
// the input and output levels and the IDXI compression. It works on a copy
// and gives its values to the options record only on OK.

#include <QDialog>

#include "document/document.h"
#include "export/tester_writer.h"

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace pulsor {

class CPtoVT800Dlg : public QDialog {
  Q_OBJECT
 public:
  CPtoVT800Dlg(TesterExportOptions& options, const RowList& rows, const QString& title, QWidget* parent = nullptr);
  void accept() override;

 protected:

 private:
  TesterExportOptions& options_;
  TesterExportOptions copy_;
  QTableWidget* pins_;
  QLineEdit* vil_;
  QLineEdit* vih_;
  QLineEdit* vol_;
  QLineEdit* voh_;
  QCheckBox* idxi_;
};

}  // namespace pulsor
