#pragma once
// The option dialogs of the exports and the time-range dialog they open.
// Each fills its options record (export/) and leaves the checking to the
// writer, which reopens the dialog with the values entered when something
// must be corrected. Only the time-range dialog checks what was typed, and
// stays open until it reads.

#include <QDialog>

#include "document/document.h"
#include "export/eps_writer.h"
#include "export/hdl_writer.h"

class QButtonGroup;
class QDialogButtonBox;
class QPushButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;

namespace pulsor {

// Shared by the option dialogs: OK and Cancel under a dialog with the
// program's own button texts; the time-range button; the time-range dialog
// over a copy of `area`, which takes the dialog's range only on OK.
QDialogButtonBox* AddOkCancel(QDialog* dialog, const char* okText, const char* cancelText);
QPushButton* TimeAreaButton(QDialog* dialog);
void EditArea(QWidget* parent, TimeRangeSetting& area);

class CTimeAreaDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CTimeAreaDlg(const TimeRangeSetting& range, QWidget* parent = nullptr);

  // The range as the dialog left it, once accepted.
  const TimeRangeSetting& range() const { return range_; }
  void accept() override;

 private:
  TimeRangeSetting range_;
  QRadioButton* all_;
  QRadioButton* part_;
  QLineEdit* fromEdit_;
  QLineEdit* toEdit_;
};

// What the VHDL and Verilog dialogs share: the signal text, the list it is
// picked from, the from-origin box, the unit combo and the range button.
class CHdlOptionsDlg : public QDialog {
  Q_OBJECT

 public:
  void accept() override;

 protected:
  CHdlOptionsDlg(HdlExportOptions& options, const RowList& rows, const QString& title, const char* unitLabel,
                 const QStringList& units, QWidget* parent);

 private:
  void AddListedSignal(QListWidgetItem* item);
  void EditTimeArea();

  HdlExportOptions& options_;
  TimeRangeSetting area_;
  QLineEdit* signalText_;
  QListWidget* signalList_;
  QCheckBox* fromOrigin_;
  QComboBox* unit_;
};

class CPtoVhdlDlg : public CHdlOptionsDlg {
  Q_OBJECT

 public:
  CPtoVhdlDlg(VhdlExportOptions& options, const RowList& rows, const QString& title, QWidget* parent = nullptr);
};

class CPtoVerilogDlg : public CHdlOptionsDlg {
  Q_OBJECT

 public:
  CPtoVerilogDlg(VerilogExportOptions& options, const RowList& rows, const QString& title,
                 QWidget* parent = nullptr);
};

// The EPS dialog has nothing but the range button.
class CPtoEPSDlg : public QDialog {
  Q_OBJECT

 public:
  CPtoEPSDlg(EpsExportOptions& options, const QString& title, QWidget* parent = nullptr);
  void accept() override;

 private:
  EpsExportOptions& options_;
  TimeRangeSetting area_;
};

}  // namespace pulsor
