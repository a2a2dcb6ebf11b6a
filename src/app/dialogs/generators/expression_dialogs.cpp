/*
 * Builds the Qt side of expression-driven drawing and the command loop that runs it.
 * RunExpressionCommand gets a command from BeginExpressionCommand, reports duplicate names, then
 * AskExpression opens either CTrueTableDlg or CCalcLogicDlg next to the target row; each accepted
 * entry goes to AcceptExpressionDialog, and a Reopen outcome shows a fresh dialog holding what was
 * typed. CCalcLogicDlg remembers its expression's caret and selection, so a double-clicked name
 * lands where the user last was even after the list took the focus. CTrueTableDlg edits its own
 * TruthTableEdit and pushes each change to CTTListCtrl, whose model keeps a copy that
 * TruthCellDelegate paints cell by cell.
 */
#include "app/dialogs/generators/expression_dialogs.h"

#include <QAbstractScrollArea>
#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "app/dialogs/widgets/dialog_parts.h"
#include "app/dialogs/widgets/entry_error.h"
#include "app/frame/app_texts.h"
#include "generators/generator_texts.h"
#include "view/geometry.h"

namespace pulsor {

namespace {

QString Text(const char* text) { return QString::fromUtf8(text); }
// Uses the view's explicit length, so the text need not end in a null; CR LF pairs become a single
// newline so multi-line texts break once per line.
QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).replace("\r\n", "\n");
}
// Back to UTF-8 bytes for the generator code, which works on std::string.
std::string Std(const QString& text) { return text.toUtf8().toStdString(); }

// The names of the other rows: one column, a whole line selected at a time.
QTableWidget* NameList(QWidget* parent, const std::vector<std::string>& names) {
  // The row count is fixed up front and row i holds names[i], so a row number from
  // cellDoubleClicked indexes the same vector the dialogs keep as names_.
  auto* list = new QTableWidget(static_cast<int>(names.size()), 1, parent);
  list->setObjectName("signalNames");
  list->setHorizontalHeaderLabels({Text(ui::SignalNameColumn)});
  list->horizontalHeader()->setStretchLastSection(true);
  list->verticalHeader()->hide();
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setShowGrid(false);
  for (size_t i = 0; i < names.size(); ++i) {
    auto* item = new QTableWidgetItem(QString::fromStdString(names[i]));
    // No ItemIsEditable and no edit triggers: a double-click only reaches the cellDoubleClicked
    // handlers and never opens an editor.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    list->setItem(static_cast<int>(i), 0, item);
  }
  return list;
}

// Paints the truth table's cells: the row's colour across the whole row,
// the text on one line 4 pixels from the cell's left, the output twice one
// pixel apart.
class TruthCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The base paint is not called, so the fill colour alone marks the selected row; column 0, the
  // output, is drawn twice with a one-pixel offset to look bold.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect, selected ? QColor(255, 210, 210) : QColor(192, 192, 192));
    painter->setPen(Qt::black);
    painter->setFont(option.font);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect room = option.rect.adjusted(4, 0, 0, 0);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->drawText(room, flags, text);
    if (index.column() == 0) painter->drawText(room.translated(1, 0), flags, text);
    painter->restore();
  }
};

}  // namespace

// ---- Shared by the generator dialogs ---------------------------------------------------------

QLabel* BuddyLabel(QWidget* parent, const char* text, QWidget* buddy) {
  auto* label = new QLabel(Text(text), parent);
  label->setBuddy(buddy);
  return label;
}

QDialogButtonBox* GeneratorButtons(QDialog* dialog) {
  QDialogButtonBox* buttons = OkCancel(dialog);
  buttons->button(QDialogButtonBox::Cancel)->setText(Text(ui::CancelButton));
  return buttons;
}

void PlaceNextToRow(QDialog& dialog, QWidget* parent, const CPlsDoc& doc, int row) {
  if (!parent) return;
  // Lays the dialog out first so the width() and height() used below are its real size.
  dialog.adjustSize();
  QWidget* surface = parent;
  // For a scroll area, coordinates are mapped from its viewport rather than from the frame around
  // it.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(parent)) surface = area->viewport();
  const int top = RowTop(doc, row);
  QPoint below = surface->mapToGlobal(QPoint(WaveLeft(doc), 0));
  QPoint above = below;
  // A negative RowTop leaves both candidates at the surface's top edge at the waveform's left.
  if (top >= 0) {
    below.ry() += top + doc.signals[static_cast<size_t>(row)].rowHeight;
    above.ry() += top - dialog.height();
  }
  QPoint at = below;
  if (const QScreen* screen = parent->screen()) {
    const QRect area = screen->availableGeometry();
    // Example: available area 0..1079, dialog 200 high, row top at 930 global, row 20 high: below
    // is 950, and 950 + 200 > 1080, so above (930 - 200 = 730) is used because it starts on
    // screen. The clamps then keep the whole dialog inside; std::max pins a dialog larger than the
    // screen to its top left corner.
    if (at.y() + dialog.height() > area.bottom() + 1 && above.y() >= area.top()) at = above;
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - dialog.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - dialog.height())));
  }
  dialog.move(at);
}

// ---- Messages ------------------------------------------------------------------------------

void QtGeneratorHost::ShowMessage(std::string_view text) { ShowEntryError(parent_, text); }

// Ok is the default button; any other answer, Cancel or Escape, gives false.
bool QtGeneratorHost::AskOkCancel(std::string_view text) {
  return QMessageBox::question(parent_, Text(ui::AppTitle), Text(text), QMessageBox::Ok | QMessageBox::Cancel,
                               QMessageBox::Ok) == QMessageBox::Ok;
}

// ---- CCalcLogicDlg ---------------------------------------------------------------------------

CCalcLogicDlg::CCalcLogicDlg(const ExpressionCommand& command, QWidget* parent)
    : QDialog(parent),
      names_(command.candidates),
      expression_(Edit(this, command.expression, "expression")),
      delay_(Edit(this, command.delayText, "delay")),
      list_(NameList(this, command.candidates)) {
  setObjectName("CCalcLogicDlg");
  setWindowTitle(QString::fromStdString(command.caption));
  auto* form = new QFormLayout;
  form->addRow(BuddyLabel(this, ui::ExpressionLabel, expression_), expression_);
  form->addRow(BuddyLabel(this, ui::DelayLabel, delay_), delay_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(BuddyLabel(this, ui::SignalNameListLabel, list_));
  layout->addWidget(list_, 1);
  layout->addWidget(new QLabel(Text(ui::InsertIntoExpressionHint), this));
  layout->addWidget(GeneratorButtons(this));
  // Every caret move is recorded while the edit has the focus, so InsertName can restore it after
  // the list has taken the focus.
  connect(expression_, &QLineEdit::cursorPositionChanged, this, &CCalcLogicDlg::KeepCaret);
  // Losing the focus drops the selection without moving the caret; that
  // one is not kept.
  connect(expression_, &QLineEdit::selectionChanged, this, [this] {
    if (expression_->hasSelectedText()) KeepCaret();
  });
  connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { InsertName(row); });
  // Starts with the caret after the last character and nothing selected, recorded at once, so a
  // name inserted before any typing is appended.
  expression_->end(false);
  KeepCaret();
  expression_->setFocus();
}

ExpressionEntry CCalcLogicDlg::entry() const { return {Std(expression_->text()), Std(delay_->text())}; }

void CCalcLogicDlg::KeepCaret() {
  caret_ = expression_->cursorPosition();
  selectionStart_ = expression_->selectionStart();
  // No selection leaves selectionStart() at -1 and a length of 0, which InsertName takes as
  // "restore the caret only".
  selectionLength_ = static_cast<int>(expression_->selectedText().size());
}

// Out-of-range rows are ignored. Example: text "A & " with the caret at 4 and the list focused;
// double-clicking "CLK" restores the caret, inserts, and leaves "A & CLK" with the caret at 7.
void CCalcLogicDlg::InsertName(int index) {
  if (index < 0 || static_cast<size_t>(index) >= names_.size()) return;
  // While the edit still has the focus its live caret and selection are already right, so nothing
  // is restored.
  if (!expression_->hasFocus()) {
    if (selectionStart_ >= 0 && selectionLength_ > 0) {
      expression_->setSelection(selectionStart_, selectionLength_);
    } else {
      expression_->setCursorPosition(caret_);
    }
  }
  // Replaces the selected part and leaves the caret after the name.
  expression_->insert(QString::fromStdString(names_[static_cast<size_t>(index)]));
  expression_->setFocus();
}

// ---- CTTListCtrl -----------------------------------------------------------------------------

class TruthTableModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // A full reset makes the view drop its old row and column counts, which change whenever inputs
  // come or go.
  void Reset(const TruthTableEdit& table) {
    beginResetModel();
    table_ = table;
    endResetModel();
  }
  // Copies only the outputs, so the inputs must be the same as at the last Reset; only the one
  // output cell is repainted.
  void OutputChanged(const TruthTableEdit& table, int row) {
    table_.outputs = table.outputs;
    Q_EMIT dataChanged(index(row, 0), index(row, 0));
  }

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : table_.RowCount(); }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : 1 + static_cast<int>(table_.inputs.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    // Outputs are stored per row; input cells are computed by InputCell from the row and the
    // input's index, so no cell is stored.
    if (index.column() == 0) return QString::fromStdString(table_.outputs[static_cast<size_t>(index.row())]);
    return Text(TruthTableEdit::InputCell(index.row(), index.column() - 1));
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    if (section == 0) return Text(ui::OutputColumn);
    // Section 0 is the output column, so input k has section k + 1.
    return QString::fromStdString(table_.inputs[static_cast<size_t>(section - 1)]);
  }
  Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }

 private:
  TruthTableEdit table_;
};

CTTListCtrl::CTTListCtrl(QWidget* parent) : QTableView(parent), model_(new TruthTableModel(this)) {
  setObjectName("truthTable");
  setModel(model_);
  setItemDelegate(new TruthCellDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // A clickable header is what sends sectionClicked to the input menu.
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
}

// Widths are set after the reset because a reset can change how many columns there are.
void CTTListCtrl::Show(const TruthTableEdit& table) {
  model_->Reset(table);
  setColumnWidth(0, kOutputWidth);
  for (int column = 1; column < model_->columnCount(); ++column) setColumnWidth(column, kInputWidth);
}

void CTTListCtrl::ShowOutput(const TruthTableEdit& table, int row) { model_->OutputChanged(table, row); }

// ---- CTrueTableDlg ---------------------------------------------------------------------------

CTrueTableDlg::CTrueTableDlg(const ExpressionCommand& command, QWidget* parent)
    : QDialog(parent),
      names_(command.candidates),
      table_(TruthTableEdit::FromText(command.expression)),
      host_(this),
      list_(NameList(this, command.candidates)),
      grid_(new CTTListCtrl(this)),
      delay_(Edit(this, command.delayText, "delay")),
      clear_(new QPushButton(Text(ui::ClearTableButton), this)) {
  setObjectName("CTrueTableDlg");
  setWindowTitle(QString::fromStdString(command.caption));
  clear_->setObjectName("clearTable");
  // Without auto-default the clear button never becomes the button Enter presses.
  clear_->setAutoDefault(false);
  auto* names = new QVBoxLayout;
  names->addWidget(BuddyLabel(this, ui::SignalNameListLabel, list_));
  names->addWidget(list_, 1);
  names->addWidget(new QLabel(Text(std::string_view(ui::AddToTableHint)), this));
  auto* table = new QVBoxLayout;
  table->addWidget(BuddyLabel(this, ui::TruthTableLabel, grid_));
  table->addWidget(grid_, 1);
  auto* columns = new QHBoxLayout;
  columns->addLayout(names, 1);
  columns->addLayout(table, 2);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(BuddyLabel(this, ui::DelayLabel, delay_));
  bottom->addWidget(delay_, 1);
  bottom->addWidget(clear_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addLayout(bottom);
  layout->addWidget(GeneratorButtons(this));
  resize(480, 360);
  grid_->Show(table_);
  connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { AddInput(row); });
  // A double-click anywhere in a row toggles that row's output.
  connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { ToggleOutput(index.row()); });
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &CTrueTableDlg::InputMenu);
  connect(clear_, &QPushButton::clicked, this, &CTrueTableDlg::ClearTable);
}

// The expression given back is the table written as text, not anything typed.
ExpressionEntry CTrueTableDlg::entry() const { return {table_.ToText(), Std(delay_->text())}; }

void CTrueTableDlg::AddInput(int index) {
  if (index < 0 || static_cast<size_t>(index) >= names_.size()) return;
  // The grid is refreshed only when AddInput reports that it changed the table.
  if (table_.AddInput(names_[static_cast<size_t>(index)])) grid_->Show(table_);
}

void CTrueTableDlg::ToggleOutput(int row) {
  if (row < 0 || row >= table_.RowCount()) return;
  table_.ToggleOutput(row);
  // Only the output changed, so the model updates that one row instead of resetting.
  grid_->ShowOutput(table_, row);
}

void CTrueTableDlg::InputMenu(int column) {
  // Column 0 is the output, so its header gives k = -1 and opens no menu.
  const int k = column - 1;
  if (k < 0 || static_cast<size_t>(k) >= table_.inputs.size()) return;
  // The chosen item runs once the popup has closed, so its question never
  // opens above the popup.
  std::function<void()> chosen;
  QMenu menu(this);
  QAction* remove = menu.addAction(Text(ui::RemoveInputItem));
  remove->setObjectName("removeInput");
  // Captures chosen by reference: exec() below blocks until the popup closes, so the local still
  // exists when an action fires.
  connect(remove, &QAction::triggered, &menu, [&chosen, this, k] { chosen = [this, k] { RemoveInput(k); }; });
  QMenu* replace = menu.addMenu(Text(ui::ReplaceInputMenu));
  replace->setObjectName("replaceInput");
  const std::vector<std::string> replacements = table_.ReplacementNames(k, names_);
  // With no names to offer, the submenu stays but is disabled.
  replace->setEnabled(!replacements.empty());
  for (const std::string& name : replacements) {
    QAction* item = replace->addAction(QString::fromStdString(name));
    item->setObjectName(QStringLiteral("replaceWith_") + QString::fromStdString(name));
    connect(item, &QAction::triggered, &menu, [&chosen, this, k, name] {
      chosen = [this, k, name] {
        table_.RenameInput(k, name);
        grid_->Show(table_);
      };
    });
  }
  QHeaderView* header = grid_->horizontalHeader();
  // The popup opens under the clicked section's left edge, at the header's bottom.
  menu.exec(header->mapToGlobal(QPoint(header->sectionViewportPosition(column), header->height())));
  // Runs the chosen action only after exec() has returned and the popup is gone.
  if (chosen) chosen();
}

void CTrueTableDlg::RemoveInput(int k) {
  // A Cancel on the question leaves the table untouched.
  if (!host_.AskOkCancel(table_.RemoveQuestion(k))) return;
  table_.RemoveInput(k);
  grid_->Show(table_);
}

void CTrueTableDlg::ClearTable() {
  if (!host_.AskOkCancel(msg::ClearTableQuestion)) return;
  table_.Clear();
  grid_->Show(table_);
}

// ---- The command -----------------------------------------------------------------------------

namespace {

// Runs the tool's dialog once; none when it was cancelled.
std::optional<ExpressionEntry> AskExpression(QWidget* parent, const CPlsDoc& doc, const ExpressionCommand& command) {
  // One generic lambda serves both dialog types: place next to the target row, run modally, and
  // read the entry only on Accept.
  auto run = [&](auto& dialog) -> std::optional<ExpressionEntry> {
    PlaceNextToRow(dialog, parent, doc, command.target);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.entry();
  };
  if (command.tool == ExpressionTool::TruthTable) {
    CTrueTableDlg dialog(command, parent);
    return run(dialog);
  }
  CCalcLogicDlg dialog(command, parent);
  return run(dialog);
}

}  // namespace

bool RunExpressionCommand(QWidget* parent, CPlsDoc& doc, Selection& selection, ExpressionTool tool) {
  const std::optional<ExpressionCommand> command = BeginExpressionCommand(doc, selection, tool);
  if (!command) return false;
  QtGeneratorHost host(parent);
  const std::string duplicates = DuplicateNamesMessage(*command);
  if (!duplicates.empty()) host.ShowMessage(duplicates);
  // No copy area is given here, unlike the generator commands' DrawContext.
  ExpressionDrawContext ctx{doc, &selection, &host, nullptr};
  // Opened again after a refusal with what was typed.
  ExpressionCommand shown = *command;
  for (;;) {
    const std::optional<ExpressionEntry> entry = AskExpression(parent, doc, shown);
    if (!entry) return false;
    // Drawn and Cleared both end the command with a changed chart; Reopen loops with a fresh
    // dialog.
    switch (AcceptExpressionDialog(ctx, *command, entry->expression, entry->delayText)) {
      case ExpressionDialogOutcome::Drawn:
      case ExpressionDialogOutcome::Cleared:
        return true;
      case ExpressionDialogOutcome::Reopen:
        shown.expression = entry->expression;
        shown.delayText = entry->delayText;
        break;
    }
  }
}

}  // namespace pulsor
