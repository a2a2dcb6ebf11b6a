/*
 * Implements the main grid width dialog and the grid list editor. The width dialog hands the typed
 * text to SetMainGridWidth on OK and stays open with an entry error while that refuses it. The
 * expert dialog edits a GridExpertList copy: the step text and the show and snap checks flow back
 * through OnItemChanged, while the colour button and style combo act on the selected row's grid.
 * filling_ suppresses those write-backs while the dialog itself repopulates widgets. On OK the
 * whole list is read; a bad row is selected and reopened for editing, and only a good read fills
 * result_.
 */
#include "app/dialogs/view/grid_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/dialogs/widgets/color_swatch.h"
#include "app/dialogs/widgets/dialog_parts.h"
#include "app/dialogs/widgets/entry_error.h"
#include "app/dialogs/widgets/line_style_combo.h"
#include "model/messages.h"
#include "view/geometry.h"
#include "view/view_texts.h"

namespace pulsor {

namespace {

// Turns the UTF-8 ui:: texts into QString.
QString Text(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// ---- CGridWidthDlg ------------------------------------------------------------------

CGridWidthDlg::CGridWidthDlg(CPlsDoc& doc, QWidget* parent)
    : QDialog(parent), doc_(doc), width_(new QLineEdit(QString::fromStdString(MainGridWidthText(doc)), this)) {
  setObjectName("CGridWidthDlg");
  setWindowTitle(Text(ui::GridWidthCaption));
  width_->setObjectName("width");
  // The field opens holding the current main grid width, all selected, so typing replaces it.
  width_->selectAll();
  auto* form = new QFormLayout(this);
  form->addRow(Text(ui::GridWidthLabel), width_);
  form->addRow(OkCancel(this));
}

void CGridWidthDlg::accept() {
  // SetMainGridWidth both reads and applies the text; when it refuses, the dialog stays open with
  // the field pointed out.
  if (!SetMainGridWidth(doc_, width_->text().toStdString())) {
    ShowEntryError(this, msg::GridWidthEntry, width_);
    return;
  }
  QDialog::accept();
}

// ---- CGridExpertDlg -------------------------------------------------------------------

CGridExpertDlg::CGridExpertDlg(const std::vector<GridLine>& grids, double proposedStep, QWidget* parent)
    : QDialog(parent),
      list_(grids, proposedStep),
      table_(new QTableWidget(0, 3, this)),
      add_(new QPushButton(Text(ui::GridExpertAdd), this)),
      remove_(new QPushButton(Text(ui::GridExpertDelete), this)),
      color_(new QPushButton(this)),
      style_(new QComboBox(this)) {
  setObjectName("CGridExpertDlg");
  setWindowTitle(Text(ui::GridExpertCaption));
  table_->setObjectName("grids");
  add_->setObjectName("add");
  remove_->setObjectName("remove");
  color_->setObjectName("color");
  style_->setObjectName("style");

  table_->setHorizontalHeaderLabels(
      {Text(ui::GridExpertStepColumn), Text(ui::GridExpertShowColumn), Text(ui::GridExpertSnapColumn)});
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->setVisible(false);
  // Only the step column stretches; the show and snap columns keep their width.
  table_->horizontalHeader()->setSectionResizeMode(STEP, QHeaderView::Stretch);
  // Only step cells edit as text, because the check items built in FillRow lack ItemIsEditable and
  // can only be toggled.
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
  FillLineStyleCombo(style_);
  color_->setIconSize(QSize(32, 14));

  auto* listLabel = new QLabel(Text(ui::GridExpertListLabel), this);
  listLabel->setBuddy(table_);
  auto* listButtons = new QVBoxLayout;
  listButtons->addWidget(add_);
  listButtons->addWidget(remove_);
  listButtons->addStretch();
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(table_, 1);
  listRow->addLayout(listButtons);

  auto* look = new QFormLayout;
  look->addRow(Text(ui::GridExpertColorLabel), color_);
  look->addRow(Text(ui::GridExpertStyleLabel), style_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(listLabel);
  layout->addLayout(listRow);
  layout->addLayout(look);
  layout->addWidget(new QLabel(Text(ui::GridExpertNote), this));
  layout->addWidget(OkCancel(this));

  connect(table_, &QTableWidget::itemChanged, this, &CGridExpertDlg::OnItemChanged);
  connect(table_, &QTableWidget::itemSelectionChanged, this, &CGridExpertDlg::OnCurrentRowChanged);
  connect(add_, &QPushButton::clicked, this, &CGridExpertDlg::AddGrid);
  connect(remove_, &QPushButton::clicked, this, &CGridExpertDlg::RemoveGrid);
  connect(color_, &QPushButton::clicked, this, &CGridExpertDlg::ChooseColor);
  // The style combo writes straight into the selected row's grid. It is skipped while filling_ so
  // that showing a row's style is not written back, and index -1 from an empty combo is ignored.
  connect(style_, &QComboBox::currentIndexChanged, this, [this](int index) {
    int row = CurrentRow();
    if (!filling_ && row >= 0 && index >= 0) list_.entry(row).grid.style = index;
  });

  FillTable();
  // Showing the first row puts its colour and style in the look controls; with no rows nothing is
  // selected and they stay disabled.
  table_->selectRow(0);
  resize(420, 320);
}

void CGridExpertDlg::FillTable() {
  // setItem raises itemChanged, and filling_ keeps those signals from writing the shown values
  // back into list_.
  filling_ = true;
  table_->setRowCount(list_.size());
  for (int row = 0; row < list_.size(); ++row) FillRow(row);
  filling_ = false;
  UpdateLookControls();
}

void CGridExpertDlg::FillRow(int row) {
  const GridEntry& entry = list_.entry(row);
  auto* step = new QTableWidgetItem(QString::fromStdString(entry.stepText));
  // show and snap are int flags: any nonzero value shows as checked, and OnItemChanged stores 1 or
  // 0 back.
  auto checkItem = [](int32_t on) {
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return item;
  };
  table_->setItem(row, STEP, step);
  table_->setItem(row, SHOW, checkItem(entry.grid.show));
  table_->setItem(row, SNAP, checkItem(entry.grid.snap));
}

void CGridExpertDlg::OnItemChanged(QTableWidgetItem* item) {
  // Table rows mirror list_ entries one to one, so the item's row indexes list_ directly.
  if (filling_ || !item) return;
  GridEntry& entry = list_.entry(item->row());
  switch (item->column()) {
    case STEP: entry.stepText = item->text().toStdString(); break;
    case SHOW: entry.grid.show = item->checkState() == Qt::Checked ? 1 : 0; break;
    case SNAP: entry.grid.snap = item->checkState() == Qt::Checked ? 1 : 0; break;
    default: break;
  }
}

void CGridExpertDlg::OnCurrentRowChanged() { UpdateLookControls(); }

int CGridExpertDlg::CurrentRow() const {
  const QList<QTableWidgetItem*> selected = table_->selectedItems();
  // Falls back to the current row when nothing is selected; any row outside list_, such as -1,
  // gives -1.
  int row = selected.isEmpty() ? table_->currentRow() : selected.front()->row();
  return row >= 0 && row < list_.size() ? row : -1;
}

void CGridExpertDlg::UpdateLookControls() {
  int row = CurrentRow();
  color_->setEnabled(row >= 0);
  style_->setEnabled(row >= 0);
  // Remove also depends on list_.CanRemove, so the list can refuse to lose a grid.
  remove_->setEnabled(row >= 0 && list_.CanRemove());
  if (row < 0) return;
  const GridLine& grid = list_.entry(row).grid;
  color_->setIcon(ColorSwatch(grid.color));
  // filling_ is saved and restored rather than cleared, so a call made during a fill does not end
  // that fill early.
  const bool wasFilling = filling_;
  filling_ = true;
  // A stored style outside the combo's range shows as the first choice; because filling_ is set,
  // the stored value is not overwritten.
  style_->setCurrentIndex(grid.style >= 0 && grid.style < style_->count() ? grid.style : 0);
  filling_ = wasFilling;
}

void CGridExpertDlg::AddGrid() {
  // list_.Add gives the new entry's row; the header says it starts with the proposed step.
  int row = list_.Add();
  filling_ = true;
  table_->setRowCount(list_.size());
  FillRow(row);
  filling_ = false;
  table_->selectRow(row);
  // Opens the new row's step cell for typing at once.
  table_->editItem(table_->item(row, STEP));
}

void CGridExpertDlg::RemoveGrid() {
  int row = CurrentRow();
  // When Remove refuses, the table is left as it is.
  if (!list_.Remove(row)) return;
  FillTable();
  // Selects the row that took the removed one's place, or the new last row: removing row 2 of rows
  // 0 to 2 leaves two rows and selects row 1.
  table_->selectRow(std::min(row, list_.size() - 1));
}

void CGridExpertDlg::ChooseColor() {
  int row = CurrentRow();
  if (row < 0) return;
  if (AskColor(this, list_.entry(row).grid.color)) UpdateLookControls();
}

void CGridExpertDlg::accept() {
  GridExpertList::Result result = list_.Read();
  if (!result.ok()) {
    // The first bad row is selected, its message shown, and its step cell reopened; the dialog
    // stays open.
    table_->selectRow(result.badIndex);
    ShowEntryError(this, result.message);
    table_->editItem(table_->item(result.badIndex, STEP));
    return;
  }
  // result_ is filled only here, so grids() holds the new list only after a successful OK.
  result_ = std::move(result.grids);
  QDialog::accept();
}

}  // namespace pulsor
