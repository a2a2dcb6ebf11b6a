/*
 * A non-modal tool window that shows one chart's cursor list as a table and follows whichever view
 * SetChart is given. It observes that chart's document: DocumentChanged rebuilds the whole table
 * through Refresh, while the view's redrawn signal only updates the width and alert cells through
 * RefreshMeasurements. Each edit command changes doc()->cursorList and then calls Commit, which
 * parks the selection to keep, so the Refresh the commit causes restores it. Menus, context menu
 * and buttons share QAction objects whose enabled state UpdateCommands sets before each menu
 * opens, and alertChanged and shownChanged report the alert state and visibility.
 */
#include "app/dialogs/measure/cursor_list_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/commands/export_commands.h"
#include "app/dialogs/measure/cursor_list_dialogs.h"
#include "app/frame/app_texts.h"
#include "app/frame/chart_view.h"
#include "app/platform/chart_printer.h"
#include "app/platform/item_clipboard.h"
#include "app/platform/printer_settings.h"
#include "app/platform/qpainter_surface.h"
#include "measure/cursor_list.h"
#include "measure/cursor_list_table.h"
#include "measure/cursor_list_texts.h"
#include "view/print/print_texts.h"
#include "view/geometry.h"

namespace pulsor {

namespace {

QString Text(const char* text) { return QString::fromUtf8(text); }
// The view is passed with its size because a string_view need not end in a null character.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A function-local static: set through SetCursorListFileDialogHook, it replaces the real save
// dialog whenever it holds a callable.
CursorListFileDialogHook& FileDialogHook() {
  static CursorListFileDialogHook hook;
  return hook;
}

// The program's "text|pattern|...||" filters as Qt writes them.
QString QtFilter(const QString& filter) {
  // Example: "CSV|*.csv|All|*.*||" splits, empties skipped, into four parts and becomes "CSV
  // (*.csv);;All (*.*)". A label already ending in "(*.csv)" is kept as it is, and an odd last
  // part without a pattern is dropped.
  const QStringList parts = filter.split('|', Qt::SkipEmptyParts);
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    filters << (parts[i].endsWith("(" + parts[i + 1] + ")") ? parts[i] : parts[i] + " (" + parts[i + 1] + ")");
  }
  return filters.join(";;");
}

QString AskSaveFile(QWidget* parent, const ExportFileRequest& request) {
  QString path;
  if (FileDialogHook()) {
    path = FileDialogHook()(request);
  } else {
    QFileDialog dialog(parent, request.caption, QString(), QtFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.extension);
    // Cancelling, or accepting with no file, gives an empty path, which callers take as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    path = dialog.selectedFiles().first();
  }
  // A name without a suffix gets the request's extension, e.g. "list" becomes "list.csv"; this
  // also covers paths from the hook. An empty path stays empty.
  if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += "." + request.extension;
  return path;
}

constexpr int kInitialWidth = 560;
constexpr int kInitialHeight = 260;

}  // namespace

// A hook that tests false brings back the real file dialog.
void SetCursorListFileDialogHook(CursorListFileDialogHook hook) { FileDialogHook() = std::move(hook); }

// Starts with no chart, so the closing Refresh shows an empty table with chart commands disabled.
CCursorCalcDlg::CCursorCalcDlg(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName("cursorListWindow");
  setWindowTitle(Text(ui::CursorListCaption));
  setModal(false);
  auto* bar = new QMenuBar(this);
  auto button = [this](const char* text, const char* name) {
    auto* b = new QPushButton(Text(text), this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
  };
  up_ = button(ui::CursorListUp, "up");
  down_ = button(ui::CursorListDown, "down");
  hide_ = button(ui::CursorListHideButton, "hide");
  showAll_ = button(ui::CursorListShowAllButton, "showAll");
  alertCheck_ = new QCheckBox(Text(ui::CursorListAlertCheck), this);
  alertCheck_->setObjectName("alertCheck");
  connect(up_, &QPushButton::clicked, this, &CCursorCalcDlg::MoveUpCommand);
  connect(down_, &QPushButton::clicked, this, &CCursorCalcDlg::MoveDownCommand);
  connect(hide_, &QPushButton::clicked, this, &CCursorCalcDlg::HideCommand);
  connect(showAll_, &QPushButton::clicked, this, &CCursorCalcDlg::ShowAllCommand);
  // Refresh sets this box with signals blocked, so only the user's clicks reach SetAlert.
  connect(alertCheck_, &QCheckBox::toggled, this, &CCursorCalcDlg::SetAlert);

  table_ = new QTableWidget(this);
  table_->setObjectName("list");
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Edits start by double click, the edit key or a click on a selected cell, but only cells whose
  // flags Refresh made editable accept them.
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setSectionsClickable(true);
  table_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Refresh also changes item texts, which fires itemChanged; filling_ makes CellEdited ignore
  // those.
  connect(table_, &QTableWidget::itemChanged, this, &CCursorCalcDlg::CellEdited);
  connect(table_, &QTableWidget::itemSelectionChanged, this, &CCursorCalcDlg::UpdateCommands);
  connect(table_, &QWidget::customContextMenuRequested, this, &CCursorCalcDlg::ShowContextMenu);
  connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this, &CCursorCalcDlg::RenameColumn);

  auto* buttons = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{up_, down_, hide_, showAll_, alertCheck_}) buttons->addWidget(w);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(bar);
  layout->addLayout(buttons);
  layout->addWidget(table_, 1);
  // Must come before Refresh, which calls UpdateCommands and so uses the action pointers set here.
  CreateMenus(bar);
  resize(kInitialWidth, kInitialHeight);
  Refresh();
}

// The document is shared and may outlive this window, so the window stops observing it.
CCursorCalcDlg::~CCursorCalcDlg() {
  if (doc_) doc_->RemoveObserver(this);
}

void CCursorCalcDlg::CreateMenus(QMenuBar* bar) {
  // Adds an action, names it and connects its triggered signal to the given slot or lambda; the
  // action is returned so it can be kept.
  auto command = [this](QMenu* menu, const char* text, const char* name, auto slot) {
    QAction* action = menu->addAction(Text(text));
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  QMenu* file = bar->addMenu(Text(ui::MenuFile));
  saveCsv_ = command(file, ui::CursorListSaveCsv, "actionSaveCsv", [this] { SaveCommand(false); });
  saveSylk_ = command(file, ui::CursorListSaveSylk, "actionSaveSylk", [this] { SaveCommand(true); });
  file->addSeparator();
  print_ = command(file, ui::CursorListPrint, "actionPrintList", [this] { PrintCommand(); });
  printStyle_ = command(file, ui::CursorListPrintStyle, "actionPrintStyle", [this] { StyleCommand(true); });
  file->addSeparator();
  // Closing only hides the window; it keeps its chart and can be shown again.
  command(file, ui::CursorListClose, "actionCloseList", [this] { hide(); });

  QMenu* edit = bar->addMenu(Text(ui::MenuEdit));
  selectAll_ = command(edit, ui::CursorListSelectAll, "actionSelectAllRows", [this] { SelectAllCommand(); });
  edit->addSeparator();
  copyItem_ = command(edit, ui::CursorListCopyItem, "actionCopyListItem", [this] { CopyItemCommand(); });
  itemStyle_ = command(edit, ui::CursorListItemStyle, "actionItemStyle", [this] { StyleCommand(false); });

  QMenu* view = bar->addMenu(Text(ui::MenuView));
  // Toggles from the document's state, not the action's check mark; with no chart it asks for on,
  // which SetAlert then ignores.
  toggleAlert_ = command(view, ui::CursorListToggleAlert, "actionToggleAlert",
                         [this] { SetAlert(!(doc() && doc()->cursorList.alert)); });
  toggleAlert_->setCheckable(true);
  view->addSeparator();
  hideRows_ = command(view, ui::CursorListHide, "actionHideRows", [this] { HideCommand(); });
  showAllRows_ = command(view, ui::CursorListShowAll, "actionShowAllRows", [this] { ShowAllCommand(); });
  view->addSeparator();
  invert_ = command(view, ui::CursorListInvert, "actionInvert", [this] { InvertCommand(); });
  jump_ = command(view, ui::CursorListJump, "actionJumpToCursor", [this] { JumpCommand(); });
  view->addSeparator();
  sortColumns_ = command(view, ui::CursorListSortColumns, "actionSortColumns", [this] { SortColumnsCommand(); });
  // Enabled states are recomputed each time a menu opens, since the selection may have changed.
  for (QMenu* menu : {file, edit, view}) connect(menu, &QMenu::aboutToShow, this, &CCursorCalcDlg::UpdateCommands);
}

// Reuses the menu bar's actions, updated first; at is in viewport coordinates and is mapped to the
// screen.
void CCursorCalcDlg::ShowContextMenu(const QPoint& at) {
  UpdateCommands();
  QMenu menu(this);
  menu.setObjectName("cursorListContext");
  for (QAction* action : {hideRows_, showAllRows_, invert_, jump_}) menu.addAction(action);
  menu.addSeparator();
  for (QAction* action : {selectAll_, toggleAlert_, sortColumns_}) menu.addAction(action);
  menu.exec(table_->viewport()->mapToGlobal(at));
}

// Chart-wide commands need only a chart; print and copy also need content; hide and invert need a
// selected row, and jump exactly one.
void CCursorCalcDlg::UpdateCommands() {
  const bool chart = doc() != nullptr;
  const size_t selected = chart ? SelectedRows().size() : 0;
  for (QAction* action : {saveCsv_, saveSylk_, printStyle_, selectAll_, itemStyle_, toggleAlert_, showAllRows_,
                          sortColumns_}) {
    action->setEnabled(chart);
  }
  const bool content = chart && HasCursorListContent(*doc());
  print_->setEnabled(content);
  copyItem_->setEnabled(content);
  toggleAlert_->setChecked(chart && doc()->cursorList.alert != 0);
  hideRows_->setEnabled(selected > 0);
  invert_->setEnabled(selected > 0);
  jump_->setEnabled(selected == 1);
  for (QWidget* w : std::initializer_list<QWidget*>{up_, down_, hide_, showAll_, alertCheck_}) w->setEnabled(chart);
}

// ---- Following the chart ------------------------------------------------------------------

void CCursorCalcDlg::SetChart(CPlsView* view) {
  // Nothing happens when both the view and its document are unchanged; the same view with a
  // replaced document still rebinds.
  std::shared_ptr<CPlsDoc> doc = view ? view->sharedDoc() : nullptr;
  if (view == view_ && doc == doc_) return;
  if (doc_) doc_->RemoveObserver(this);
  // The previous chart's signal connections are dropped before the new ones are made.
  disconnect(redrawn_);
  disconnect(destroyed_);
  view_ = view;
  doc_ = std::move(doc);
  if (doc_) doc_->AddObserver(this);
  if (view_) {
    redrawn_ = connect(view_, &CPlsView::redrawn, this, &CCursorCalcDlg::RefreshMeasurements);
    // A closed chart leaves the window empty until another one is active.
    destroyed_ = connect(view_, &QObject::destroyed, this, [this] { SetChart(nullptr); });
  }
  // Cleared so that Refresh does not carry the old chart's row numbers over to the new one.
  table_->clearSelection();
  Refresh();
}

void CCursorCalcDlg::DocumentChanged() { Refresh(); }

void CCursorCalcDlg::Refresh() {
  // A selection parked by Commit or JumpCommand wins over the current one, and is used only once
  // because the flag is reset here.
  std::vector<int> selection = hasPendingSelection_ ? pendingSelection_ : SelectedRows();
  hasPendingSelection_ = false;
  // While true, CellEdited ignores the itemChanged signals the text changes below fire.
  filling_ = true;
  table_->clearSelection();
  columns_.clear();
  if (doc()) {
    // Types outside 0..kCursorListColumns-1 are skipped; for an order {3, 99, 0} the table shows
    // two columns, 3 then 0.
    for (int32_t type : doc()->cursorList.columnOrder) {
      if (type >= 0 && type < kCursorListColumns) columns_.push_back(type);
    }
  }
  const CursorList* list = doc() ? &doc()->cursorList : nullptr;
  table_->setColumnCount(static_cast<int>(columns_.size()));
  table_->setRowCount(list ? static_cast<int>(list->rows.size()) : 0);
  for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
    const auto type = static_cast<size_t>(columns_[static_cast<size_t>(c)]);
    // list is non-null here, because columns_ is filled only when there is a chart.
    auto* header = new QTableWidgetItem(QString::fromStdString(list->columnTitles[type]));
    table_->setHorizontalHeaderItem(c, header);
    table_->setColumnWidth(c, list->columnWidths[type]);
  }
  for (int r = 0; list && r < static_cast<int>(list->rows.size()); ++r) {
    const SCursorRow& row = list->rows[static_cast<size_t>(r)];
    for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
      const int type = columns_[static_cast<size_t>(c)];
      // Items are kept and only their texts change: an edited cell's item
      // is still in the middle of reporting its change when the commit
      // refreshes the table.
      QTableWidgetItem* item = table_->item(r, c);
      if (!item) {
        item = new QTableWidgetItem;
        table_->setItem(r, c, item);
      }
      item->setText(QString::fromStdString(CellText(*doc(), row, type)));
      const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
      // Flags are set each time, since after a reorder a kept item may hold a different column
      // type.
      item->setFlags(IsEditableColumn(type) ? flags | Qt::ItemIsEditable : flags);
    }
  }
  filling_ = false;
  // Applied after filling_ is cleared; rows beyond the new row count are skipped in SelectRows.
  SelectRows(selection);
  // Signals are blocked so that mirroring the document does not call SetAlert and commit.
  alertCheck_->blockSignals(true);
  alertCheck_->setChecked(list && list->alert != 0);
  alertCheck_->blockSignals(false);
  UpdateCommands();
  // Refresh always emits; lastAlert_ lets RefreshMeasurements emit only when the value changes.
  lastAlert_ = doc() && AnyShownRowAlerts(*doc());
  Q_EMIT alertChanged(lastAlert_);
}

// Only width and alert cells are rewritten, and a text is set only when it differs, so a redraw
// fires few itemChanged signals. A different row count means the list itself changed, so the whole
// table is rebuilt.
void CCursorCalcDlg::RefreshMeasurements() {
  if (!doc()) return;
  const CursorList& list = doc()->cursorList;
  if (table_->rowCount() != static_cast<int>(list.rows.size())) return Refresh();
  filling_ = true;
  for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
    const int type = columns_[static_cast<size_t>(c)];
    if (type != kColumnWidth && type != kColumnAlert) continue;
    for (int r = 0; r < table_->rowCount(); ++r) {
      const QString text = QString::fromStdString(CellText(*doc(), list.rows[static_cast<size_t>(r)], type));
      QTableWidgetItem* item = table_->item(r, c);
      if (item && item->text() != text) item->setText(text);
    }
  }
  filling_ = false;
  const bool alert = AnyShownRowAlerts(*doc());
  if (alert != lastAlert_) {
    lastAlert_ = alert;
    Q_EMIT alertChanged(alert);
  }
}

// Rows whose cells are all selected, sorted ascending so the row commands get ordered indices.
std::vector<int> CCursorCalcDlg::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Each row is selected across all columns; with no columns there are no cells to select, so
// nothing is.
void CCursorCalcDlg::SelectRows(const std::vector<int>& rows) {
  table_->clearSelection();
  QItemSelection selection;
  for (int r : rows) {
    if (r < 0 || r >= table_->rowCount() || table_->columnCount() == 0) continue;
    selection.select(table_->model()->index(r, 0), table_->model()->index(r, table_->columnCount() - 1));
  }
  table_->selectionModel()->select(selection, QItemSelectionModel::Select);
}

// ---- Changes ------------------------------------------------------------------------------

void CCursorCalcDlg::Commit(std::vector<int> selection) {
  // Parked before CommitChange so that the Refresh it causes restores this selection. Example:
  // moving rows {2, 3} up parks {1, 2}.
  pendingSelection_ = std::move(selection);
  hasPendingSelection_ = true;
  doc()->CommitChange();
  // A commit that found the window not observing (it always does) would
  // leave the selection pending.
  hasPendingSelection_ = false;
}

void CCursorCalcDlg::CellEdited(QTableWidgetItem* item) {
  // Changes during filling, with no chart, or in a column beyond columns_ are ignored.
  if (filling_ || !doc() || item->column() >= static_cast<int>(columns_.size())) return;
  const int type = columns_[static_cast<size_t>(item->column())];
  // Taken before EditCell so the commit keeps the rows selected.
  const std::vector<int> selection = SelectedRows();
  if (EditCell(*doc(), item->row(), type, item->text().toStdString())) {
    Commit(selection);
  } else {
    // A rejected edit shows the cell as it was.
    Refresh();
  }
}

void CCursorCalcDlg::MoveUpCommand() {
  if (!doc() || SelectedRows().empty()) return;
  // The rows are copied so that a move that changes nothing, such as row 0 up, does not commit.
  const std::vector<SCursorRow> before = doc()->cursorList.rows;
  std::vector<int> selection = MoveRowsUp(doc()->cursorList, SelectedRows());
  if (doc()->cursorList.rows != before) Commit(selection);
}

void CCursorCalcDlg::MoveDownCommand() {
  if (!doc() || SelectedRows().empty()) return;
  const std::vector<SCursorRow> before = doc()->cursorList.rows;
  std::vector<int> selection = MoveRowsDown(doc()->cursorList, SelectedRows());
  if (doc()->cursorList.rows != before) Commit(selection);
}

void CCursorCalcDlg::HideCommand() {
  if (!doc() || SelectedRows().empty()) return;
  HideRows(doc()->cursorList, SelectedRows());
  // An empty selection, since the selected rows are hidden.
  Commit({});
}

void CCursorCalcDlg::ShowAllCommand() {
  // Nothing to do when no rows are hidden.
  if (!doc() || doc()->cursorList.hiddenRows.empty()) return;
  ShowAllRows(doc()->cursorList);
  Commit({});
}

void CCursorCalcDlg::InvertCommand() {
  if (!doc() || SelectedRows().empty()) return;
  const std::vector<int> selection = SelectedRows();
  InvertRows(*doc(), selection);
  Commit(selection);
}

void CCursorCalcDlg::JumpCommand() {
  const std::vector<int> selection = doc() ? SelectedRows() : std::vector<int>{};
  if (selection.size() != 1 || !view_) return;
  CPlsDoc& chart = *doc();
  // Width of the wave area: viewport width minus the wave's left edge, never below 0.
  const int waveWidth = std::max(0, view_->viewport()->width() - WaveLeft(chart));
  double left = 0;
  // When JumpLeftTime fails the chart is left as it was.
  if (!JumpLeftTime(chart, selection.front(), TimePerPixel(chart), waveWidth, left)) return;
  chart.timeAxis.leftTime = left;
  // Clocks are extended to the view's right edge time before the view change is committed.
  chart.ExtendClocks(view_->RightEdgeTime());
  // Same parking as Commit, but through CommitView, and the selection stays on the jumped row.
  pendingSelection_ = selection;
  hasPendingSelection_ = true;
  chart.CommitView();
  hasPendingSelection_ = false;
}

void CCursorCalcDlg::SetAlert(bool on) {
  // Without a chart, or when the state would not change, nothing is committed; this stops the
  // check box and the action from echoing each other into commits.
  if (!doc() || (doc()->cursorList.alert != 0) == on) return;
  doc()->cursorList.alert = on ? 1 : 0;
  Commit(SelectedRows());
}

void CCursorCalcDlg::SelectAllCommand() { table_->selectAll(); }

void CCursorCalcDlg::SortColumnsCommand() {
  if (!doc()) return;
  CCcSortColumnDlg dialog(doc()->cursorList, this);
  // The chart may have been closed while the modal dialog ran, so doc() is checked again.
  if (dialog.exec() != QDialog::Accepted || !doc()) return;
  std::vector<int32_t> order = dialog.order();
  // An unchanged order commits nothing.
  if (order == doc()->cursorList.columnOrder) return;
  doc()->cursorList.columnOrder = std::move(order);
  Commit(SelectedRows());
}

void CCursorCalcDlg::RenameColumn(int section) {
  // renaming_ stops a second rename dialog from opening while exec's event loop still delivers
  // header clicks.
  if (!doc() || renaming_ || section < 0 || section >= static_cast<int>(columns_.size())) return;
  renaming_ = true;
  const auto type = static_cast<size_t>(columns_[static_cast<size_t>(section)]);
  CCcListLabelDlg dialog(doc()->cursorList.columnTitles[type], this);
  // The dialog opens at the mouse pointer.
  dialog.move(QCursor::pos());
  const bool ok = dialog.exec() == QDialog::Accepted;
  renaming_ = false;
  // Cancelling or leaving the title as it was commits nothing.
  if (!ok || !doc() || dialog.title() == doc()->cursorList.columnTitles[type]) return;
  doc()->cursorList.columnTitles[type] = dialog.title();
  Commit(SelectedRows());
}

void CCursorCalcDlg::StyleCommand(bool print) {
  if (!doc()) return;
  CursorList& list = doc()->cursorList;
  // Printing edits the print fonts and background, otherwise the item ones; the references below
  // write back into the chosen fields.
  ListFont& header = print ? list.printFont : list.itemFont;
  ListFont& value = print ? list.printValueFont : list.itemValueFont;
  int32_t& background = print ? list.printBackground : list.itemBackground;
  CCcOleStyleDlg dialog(print ? ui::CursorListPrintStyleCaption : ui::CursorListItemStyleCaption, header, value,
                        background, this);
  if (dialog.exec() != QDialog::Accepted || !doc()) return;
  // Nothing is committed when all three come back equal.
  if (dialog.header() == header && dialog.value() == value && dialog.background() == background) return;
  header = dialog.header();
  value = dialog.value();
  background = dialog.background();
  Commit(SelectedRows());
}

void CCursorCalcDlg::SaveCommand(bool sylk) {
  if (!doc()) return;
  // An empty list gives a message without asking for a file.
  if (!HasCursorListContent(*doc())) return Message(msg::CursorListEmpty);
  ExportFileRequest request;
  request.save = true;
  request.filter = Text(sylk ? ui::CursorListSylkFilter : ui::CursorListCsvFilter);
  request.extension = Text(sylk ? ui::CursorListSylkExtension : ui::CursorListCsvExtension);
  const QString path = AskSaveFile(this, request);
  if (path.isEmpty() || !doc()) return;
  const CursorListSaveResult result =
      SaveCursorList(*doc(), sylk ? CursorListFormat::Sylk : CursorListFormat::Csv, path.toUtf8().toStdString());
  if (!result.ok) return Message(result.message);
  // A warning is shown only after a successful save.
  if (!result.warning.empty()) Message(result.warning);
}

void CCursorCalcDlg::CopyItemCommand() {
  if (!doc()) return;
  CPlsDoc& chart = *doc();
  if (!HasCursorListContent(chart)) return Message(msg::CursorListEmpty);
  const CursorTableStyle style = ItemTableStyle(chart.cursorList);
  CursorTableLayout layout;
  {
    // Measured as the picture draws it.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    QPainterSurface surface(painter);
    layout = LayoutCursorTable(surface, chart, style);
  }
  // One pixel larger than the layout in each direction.
  const QSize size(layout.Width() + 1, layout.Height() + 1);
  SItemView item;
  item.width = size.width();
  item.height = size.height();
  item.firstRow = chart.firstRow;
  item.leftTime = chart.timeAxis.leftTime;
  // Time per pixel is tick time over tick spacing, e.g. 10 over 50 pixels gives 0.2; a spacing of
  // 0 or less gives 0.
  item.timePerPixel = chart.timeAxis.tickSpacing > 0 ? chart.timeAxis.tickTime / chart.timeAxis.tickSpacing : 0;
  item.name = kCursorListItemName;
  // The item view is recorded in the chart and committed before the picture goes to the clipboard.
  chart.itemViews.push_back(item);
  chart.CommitView();
  std::unique_ptr<QMimeData> data = PictureMimeData(chart, size, [&](DrawSurface& surface) {
    // All rows of the layout, drawn from the origin.
    DrawCursorTable(surface, chart, style, layout, 0, 0, 0, layout.rows);
  });
  // The clipboard takes ownership of the released data.
  QApplication::clipboard()->setMimeData(data.release());
}

void CCursorCalcDlg::PrintCommand() {
  if (!doc()) return;
  CPlsDoc& chart = *doc();
  if (!HasCursorListContent(chart)) return Message(msg::CursorListEmpty);
  QPrinter printer(QPrinter::HighResolution);
  // Without usable printer settings a message is shown and no preview opens.
  if (!SetUpPrinter(chart.printSettings, printer)) return Message(msg::NoPrinterSettings);
  QPrintPreviewDialog preview(&printer, this);
  preview.setObjectName("cursorListPrintPreview");
  // The preview asks for pages whenever it needs them; nothing is drawn if the painter could not
  // start on the printer.
  connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&chart](QPrinter* target) {
    QPainter painter(target);
    if (painter.isActive()) PrintCursorListOn(painter, *target, chart);
  });
  preview.exec();
}

void CCursorCalcDlg::Message(std::string_view text) {
  QString shown = Text(text);
  // CR LF pairs become single line breaks before the text is shown.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(QMessageBox::Warning, Text(ui::AppTitle), shown, QMessageBox::Ok, this);
  box.exec();
}

void CCursorCalcDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Emitted after the base class has handled the event; hideEvent does the same with false.
  Q_EMIT shownChanged(true);
}

void CCursorCalcDlg::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  Q_EMIT shownChanged(false);
}

}  // namespace pulsor
