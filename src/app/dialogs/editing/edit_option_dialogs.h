#pragma once
// The editing option dialogs: the erase and paste modes ("編集ｵﾌﾟｼｮﾝ"), the
// values a double-click may set ("ダブルクリックで使用する論理値") and the line
// style of each logic value ("論理値の線ｽﾀｲﾙ").

#include <QDialog>

#include "document/config.h"
#include "document/document.h"
#include "view/edit/edit_dialog_records.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace pulsor {

class CEditOptionDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CEditOptionDlg(const EditOptions& options, QWidget* parent = nullptr);

  EditOptions options() const;

 private:
  QComboBox* erase_;
  QComboBox* paste_;
};

// A list with a check column ("○" marks a value a double-click may set) and
// a name column; a click on the check column, a double-click on a row or
// the space bar turns a row's mark on or off.
class CDClickValueDlg : public QDialog {
  Q_OBJECT

 public:
  enum Column { CHECK = 0, NAME = 1 };

  explicit CDClickValueDlg(const DoubleClickValues& values, QWidget* parent = nullptr);

  const DoubleClickValues& values() const { return values_; }
  void Toggle(int row);

 private:
  void ShowMark(int row);

  DoubleClickValues values_;
  QTableWidget* table_;
};

// Edits a copy of the chart's per-value line styles.
class CValueLineStyleDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CValueLineStyleDlg(const ValueLineStyleOptions& options, QWidget* parent = nullptr);

  ValueLineStyleOptions options() const;

 private:
  int CurrentValue() const;
  void ShowEntry();
  void ChooseColor();

  ValueLineStyleOptions options_;
  QListWidget* values_;
  QPushButton* color_;
  QComboBox* style_;
  QComboBox* width_;
  QCheckBox* apply_;
  bool showing_ = false;
};

// The modes of one view: true when accepted, with `options` the new modes
// and also stored in `defaults` for the views created later. The caller
// gives the view its modes and refreshes the status bar.
bool RunEditOptionsDialog(QWidget* parent, EditOptions& options, IniSettings& defaults);

// The application's double-click values; true when accepted (and stored).
bool RunDoubleClickValuesDialog(QWidget* parent, IniSettings& settings);

// The chart's line style per logic value; ends with CommitChange when the
// table or its switch changed. True when accepted.
bool RunValueLineStylesDialog(QWidget* parent, CPlsDoc& doc);

}  // namespace pulsor
