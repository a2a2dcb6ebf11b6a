#pragma once
// The hidden-range dialogs: adding a range by typing it ("隠蔽する時間範囲の
// 追加"), the list of ranges ("隠蔽時間範囲の設定") and the change of one
// range from that list ("隠蔽する時間範囲"). Times are typed and shown
// relative to the time origin.

#include <QDialog>

#include "document/document.h"
#include "view/time_axis_entries.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace pulsor {

class CHiddenRangeAddDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CHiddenRangeAddDlg(QWidget* parent = nullptr);

  // The typed range relative to the origin, once accepted.
  double from() const { return from_; }
  double to() const { return to_; }
  void accept() override;

 private:
  QLineEdit* fromEdit_;
  QLineEdit* toEdit_;
  double from_ = 0, to_ = 0;
};

class CHiddenRangeEditDlg : public QDialog {
  Q_OBJECT

 public:
  // What exec() gives besides Accepted and Rejected: the range is to go.
  static constexpr int Released = 2;

  CHiddenRangeEditDlg(const HiddenRangeEntry& entry, QWidget* parent = nullptr);

  double from() const { return from_; }
  double to() const { return to_; }
  void accept() override;

 private:
  QLineEdit* fromEdit_;
  QLineEdit* toEdit_;
  double from_ = 0, to_ = 0;
};

// Works on a copy of the ranges; ranges() is the new list once accepted.
class CHiddenRangeListDlg : public QDialog {
  Q_OBJECT

 public:
  CHiddenRangeListDlg(const TimeAxis& axis, QWidget* parent = nullptr);

  const std::vector<HiddenRange>& ranges() const { return axis_.hiddenRanges; }

 private:
  void FillTable();
  int CurrentRow() const;
  void ChangeRange();
  void ReleaseRange();
  void UpdateButtons();

  TimeAxis axis_;
  QTableWidget* table_;
  QPushButton* change_;
  QPushButton* release_;
};

}  // namespace pulsor
