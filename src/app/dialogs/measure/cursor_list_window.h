#pragma once
// The cursor list window: a tool window of the main frame that shows the
// cursor list of the active chart, lets the user edit it in place, reorder,
// hide, invert and jump, choose the columns, and save the table as CSV or
// SYLK. Every change of the list is one step of the chart's undo.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "document/document.h"

class QAction;
class QCheckBox;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace pulsor {

class CPlsView;
struct ExportFileRequest;

// Answers the window's save dialogs instead of a window (the tests set it);
// an empty path is Cancel. Unset, the usual file dialog opens.
using CursorListFileDialogHook = std::function<QString(const ExportFileRequest&)>;
void SetCursorListFileDialogHook(CursorListFileDialogHook hook);

class CCursorCalcDlg : public QDialog, public DocumentObserver {
  Q_OBJECT

 public:
  explicit CCursorCalcDlg(QWidget* parent = nullptr);
  ~CCursorCalcDlg() override;

  // The chart shown from now on; none empties the window.
  void SetChart(CPlsView* view);
  CPlsView* chart() const { return view_; }
  QTableWidget* table() const { return table_; }
  // The displayed column types, left to right, as the table shows them.
  const std::vector<int>& columns() const { return columns_; }

  // Shown-row indices, ascending.
  std::vector<int> SelectedRows() const;
  void SelectRows(const std::vector<int>& rows);

  void DocumentChanged() override;

  // The commands, as the buttons and menus run them.
  void MoveUpCommand();
  void MoveDownCommand();
  void HideCommand();
  void ShowAllCommand();
  void InvertCommand();
  void JumpCommand();
  void SetAlert(bool on);
  // Whether a shown row of the chart shown alerts (what alertChanged last said).
  bool alert() const { return lastAlert_; }
  void SelectAllCommand();
  void SortColumnsCommand();
  void SaveCommand(bool sylk);
  // "表をOLE形式でｺﾋﾟｰ(&J)": a "cursor_list" item record, and the table drawn
  // with the item fonts on the clipboard.
  void CopyItemCommand();
  // "印刷(&P)...": the table with the print fonts, through the print preview.
  void PrintCommand();
  void StyleCommand(bool print);
  void RenameColumn(int section);

 Q_SIGNALS:
  // Whether a shown row of the chart shown alerts (the alert flag on).
  void alertChanged(bool alert);
  void shownChanged(bool shown);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void CreateMenus(QMenuBar* bar);
  void ShowContextMenu(const QPoint& at);
  void UpdateCommands();
  // The whole table from the list; the selection given, or the one there.
  void Refresh();
  // Only the width and alert cells: the chart is being dragged.
  void RefreshMeasurements();
  void CellEdited(QTableWidgetItem* item);
  // Ends a change of the list: one undo step, the rows `selection` selected.
  void Commit(std::vector<int> selection);
  void Message(std::string_view text);
  CPlsDoc* doc() const { return doc_.get(); }

  QPointer<CPlsView> view_;
  std::shared_ptr<CPlsDoc> doc_;
  QMetaObject::Connection redrawn_;
  QMetaObject::Connection destroyed_;
  std::vector<int> columns_;
  std::vector<int> pendingSelection_;
  bool hasPendingSelection_ = false;
  bool filling_ = false;
  bool renaming_ = false;
  bool lastAlert_ = false;

  QTableWidget* table_ = nullptr;
  QCheckBox* alertCheck_ = nullptr;
  QPushButton* up_ = nullptr;
  QPushButton* down_ = nullptr;
  QPushButton* hide_ = nullptr;
  QPushButton* showAll_ = nullptr;
  QAction* saveCsv_ = nullptr;
  QAction* saveSylk_ = nullptr;
  QAction* printStyle_ = nullptr;
  QAction* print_ = nullptr;
  QAction* copyItem_ = nullptr;
  QAction* selectAll_ = nullptr;
  QAction* itemStyle_ = nullptr;
  QAction* toggleAlert_ = nullptr;
  QAction* hideRows_ = nullptr;
  QAction* showAllRows_ = nullptr;
  QAction* invert_ = nullptr;
  QAction* jump_ = nullptr;
  QAction* sortColumns_ = nullptr;
};

}  // namespace pulsor
