#pragma once
// The bus dialogs: combining logic signals into a bus ("選択された信号を
// ﾊﾞｽにまとめる"), splitting a bus into its bits ("ﾊﾞｽをﾋﾞｯﾄ線に分解する") and
// the value added when a bus is extended ("ﾊﾞｽ延伸時の加算値").

#include <QDialog>
#include <cstdint>
#include <optional>

#include "document/document.h"
#include "view/edit/edit_dialog_records.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace pulsor {

class CBusCombineDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CBusCombineDlg(const BusCombineOptions& options, QWidget* parent = nullptr);

  BusCombineOptions options() const;

 private:
  void Reverse();

  BusCombineOptions options_;
  QLineEdit* name_;
  QPushButton* reverse_;
  QComboBox* endian_;
  QComboBox* radix_;
};

class CBusSplitDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CBusSplitDlg(const BusSplitOptions& options, QWidget* parent = nullptr);

  BusSplitOptions options() const;

 private:
  BusSplitOptions options_;
  QLineEdit* name_;
  QComboBox* endian_;
  QComboBox* numbering_;
};

// Stays open until the box holds a whole number.
class CBusIncrementDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CBusIncrementDlg(int64_t increment, QWidget* parent = nullptr);

  int64_t increment() const { return increment_; }
  void accept() override;

 private:
  int64_t increment_;
  QLineEdit* value_;
};

// The combine dialog over rows rowA .. rowB (either order), opened with the
// proposed bus name. The fields once accepted; nothing when cancelled or
// when the rows cannot be combined.
std::optional<BusCombineOptions> AskBusCombine(QWidget* parent, const CPlsDoc& doc, int rowA, int rowB);
// The same, then the rows become the bus and the change is committed. False
// when nothing changed. The caller clears the view's selection.
bool RunBusCombineDialog(QWidget* parent, CPlsDoc& doc, int rowA, int rowB);

// The split dialog for the bus in row `row`, opened with its base name.
std::optional<BusSplitOptions> AskBusSplit(QWidget* parent, const CPlsDoc& doc, int row);
// The same, then the bus becomes its bits and the change is committed.
// False when nothing changed. The caller clears the view's selection.
bool RunBusSplitDialog(QWidget* parent, CPlsDoc& doc, int row);

// Edits a view's bus increment; true when accepted (the increment is then
// the new one). A view value: nothing of the chart changes.
bool RunBusIncrementDialog(QWidget* parent, int64_t& increment);

}  // namespace pulsor
