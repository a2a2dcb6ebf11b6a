#pragma once
// The two grid dialogs: the main grid's width ("ﾒｲﾝｸﾞﾘｯﾄﾞの幅") and the
// whole grid list ("ｸﾞﾘｯﾄﾞ ｴｷｽﾊﾟｰﾄ").

#include <QDialog>
#include <vector>

#include "document/document.h"
#include "view/time_axis_entries.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace pulsor {

// Sets the main grid's step on OK; stays open until the text reads as a
// time or a frequency that is not zero.
class CGridWidthDlg : public QDialog {
  Q_OBJECT

 public:
  CGridWidthDlg(CPlsDoc& doc, QWidget* parent = nullptr);
  void accept() override;

 private:
  CPlsDoc& doc_;
  QLineEdit* width_;
};

// Edits a copy of the grid list; grids() is the new list once accepted.
class CGridExpertDlg : public QDialog {
  Q_OBJECT

 public:
  // `proposedStep` is the step a new grid starts with.
  CGridExpertDlg(const std::vector<GridLine>& grids, double proposedStep, QWidget* parent = nullptr);

  const std::vector<GridLine>& grids() const { return result_; }
  void accept() override;

 private:
  enum Column { STEP = 0, SHOW = 1, SNAP = 2 };

  void FillTable();
  void FillRow(int row);
  void OnItemChanged(QTableWidgetItem* item);
  void OnCurrentRowChanged();
  void AddGrid();
  void RemoveGrid();
  void ChooseColor();
  void UpdateLookControls();
  int CurrentRow() const;

  GridExpertList list_;
  std::vector<GridLine> result_;
  QTableWidget* table_;
  QPushButton* add_;
  QPushButton* remove_;
  QPushButton* color_;
  QComboBox* style_;
  bool filling_ = false;
};

}  // namespace pulsor
