/*
 * Three small dialogs of the cursor list window. The rename dialog edits one column title. The
 * column-order dialog keeps its state in a ColumnOrderEdit and, after every button, rebuilds both
 * list widgets from it with Fill, selecting the rows the edit returned; order() reads the
 * displayed side. The style dialog builds the same four font widgets twice through AddFont and
 * reads them back with Read, while the background colour lives in a field that only the colour
 * button changes.
 */
#include "app/dialogs/measure/cursor_list_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/dialogs/widgets/color_swatch.h"
#include "app/dialogs/widgets/dialog_parts.h"
#include "measure/cursor_list_texts.h"

namespace pulsor {

namespace {

// UTF-8 C strings and std::string both become QString here.
QString Text(const char* text) { return QString::fromUtf8(text); }
QString Text(const std::string& text) { return QString::fromStdString(text); }

// Weights on the 400/700 scale: any stored weight of 700 or more checks the bold box, and reading
// back gives only these two values, so a stored 600 comes back as 400 once the dialog is accepted.
constexpr int kBold = 700;
constexpr int kNormal = 400;

}  // namespace

// ---- ｶﾗﾑ名の変更 -----------------------------------------------------------------------------

CCcListLabelDlg::CCcListLabelDlg(const std::string& title, QWidget* parent) : QDialog(parent) {
  setWindowTitle(Text(ui::CursorListRenameCaption));
  edit_ = Edit(this, title, "label");
  // The whole title starts selected, so typing replaces it.
  edit_->selectAll();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edit_);
  layout->addWidget(OkCancel(this));
}

std::string CCcListLabelDlg::title() const { return edit_->text().toStdString(); }

// ---- ｶﾗﾑの並び替え ---------------------------------------------------------------------------

CCcSortColumnDlg::CCcSortColumnDlg(const CursorList& list, QWidget* parent)
    : QDialog(parent), titles_(list.columnTitles), edit_(ColumnOrderEdit::From(list.columnOrder)) {
  setWindowTitle(Text(ui::CursorListSortCaption));
  available_ = new QListWidget(this);
  available_->setObjectName("available");
  shown_ = new QListWidget(this);
  shown_->setObjectName("shown");
  // Both lists take multiple selections because every move button acts on all selected rows.
  for (QListWidget* box : {available_, shown_}) box->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The move buttons are not auto-default, so pressing Enter does not press them.
  auto button = [this](const char* text, const char* name) {
    auto* b = new QPushButton(Text(text), this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
  };
  QPushButton* add = button(ui::CursorListAdd, "add");
  QPushButton* back = button(ui::CursorListBack, "back");
  QPushButton* up = button(ui::CursorListColumnUp, "up");
  QPushButton* down = button(ui::CursorListColumnDown, "down");
  // Add takes the selected row positions of the left list and returns positions in the right list;
  // Fill rebuilds both lists and selects those, so the moved columns stay selected.
  connect(add, &QPushButton::clicked, this, [this] {
    std::vector<int> shown = edit_.Add(Selected(available_));
    Fill({}, shown);
  });
  connect(back, &QPushButton::clicked, this, [this] {
    std::vector<int> available = edit_.Back(Selected(shown_));
    Fill(available, {});
  });
  // Up and Down return the moved columns' new positions, so repeated clicks keep moving the same
  // columns.
  connect(up, &QPushButton::clicked, this, [this] { Fill({}, edit_.Up(Selected(shown_))); });
  connect(down, &QPushButton::clicked, this, [this] { Fill({}, edit_.Down(Selected(shown_))); });

  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel(Text(ui::CursorListAvailable), this), 0, 0);
  lists->addWidget(new QLabel(Text(ui::CursorListDisplayed), this), 0, 2);
  lists->addWidget(available_, 1, 0);
  auto* moves = new QVBoxLayout;
  moves->addStretch();
  moves->addWidget(add);
  moves->addWidget(back);
  moves->addStretch();
  lists->addLayout(moves, 1, 1);
  lists->addWidget(shown_, 1, 2);
  auto* order = new QVBoxLayout;
  order->addStretch();
  order->addWidget(up);
  order->addWidget(down);
  order->addStretch();
  lists->addLayout(order, 1, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists);
  layout->addWidget(OkCancel(this));
  // The lists first show the stored order with nothing selected.
  Fill({}, {});
}

void CCcSortColumnDlg::Fill(const std::vector<int>& availableSelection, const std::vector<int>& shownSelection) {
  // Both lists are cleared and refilled from the edit's available and shown vectors; each item
  // shows the column title and carries the column type under Qt::UserRole.
  const std::pair<QListWidget*, const std::vector<int>*> boxes[] = {{available_, &edit_.available},
                                                                     {shown_, &edit_.shown}};
  for (const auto& [box, types] : boxes) {
    box->clear();
    for (int type : *types) {
      auto* item = new QListWidgetItem(Text(titles_[static_cast<size_t>(type)]), box);
      item->setData(Qt::UserRole, type);
    }
  }
  // Selection indices are row positions in the refilled lists, not column types.
  for (int i : availableSelection) available_->item(i)->setSelected(true);
  for (int i : shownSelection) shown_->item(i)->setSelected(true);
}

// Gives row positions in ascending order.
std::vector<int> CCcSortColumnDlg::Selected(const QListWidget* list) {
  std::vector<int> rows;
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->isSelected()) rows.push_back(i);
  }
  return rows;
}

// Columns left on the available side are absent from the order and so are not displayed.
std::vector<int32_t> CCcSortColumnDlg::order() const { return {edit_.shown.begin(), edit_.shown.end()}; }

// ---- 表示ｽﾀｲﾙ ------------------------------------------------------------------------------------

CCcOleStyleDlg::CCcOleStyleDlg(const char* caption, const ListFont& header, const ListFont& value,
                               int32_t background, QWidget* parent)
    : QDialog(parent), background_(background) {
  setWindowTitle(Text(caption));
  auto* headerBox = new QGroupBox(Text(ui::CursorListColumnFont), this);
  auto* headerGrid = new QGridLayout(headerBox);
  header_ = AddFont(headerGrid, 0, header, "header");
  color_ = new QPushButton(this);
  color_->setObjectName("background");
  color_->setIcon(ColorSwatch(background_));
  // background_ changes only when AskColor reports a choice, so cancelling keeps the earlier
  // colour and swatch.
  connect(color_, &QPushButton::clicked, this, [this] {
    if (AskColor(this, background_)) color_->setIcon(ColorSwatch(background_));
  });
  headerGrid->addWidget(color_, 2, 0);
  auto* valueBox = new QGroupBox(Text(ui::CursorListValueFont), this);
  auto* valueGrid = new QGridLayout(valueBox);
  value_ = AddFont(valueGrid, 0, value, "value");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(headerBox);
  layout->addWidget(valueBox);
  layout->addWidget(OkCancel(this));
}

// Each widget's object name is the prefix plus its role, e.g. headerFace or valueBold. The face
// spans three columns of row; size, bold and italic share the next row.
CCcOleStyleDlg::FontFields CCcOleStyleDlg::AddFont(QGridLayout* grid, int row, const ListFont& font,
                                                   const char* prefix) {
  const QString name = QString::fromUtf8(prefix);
  FontFields fields{};
  fields.face = new QComboBox(this);
  fields.face->setObjectName(name + "Face");
  // Editable, so a face missing from the installed families can still be typed and kept.
  fields.face->setEditable(true);
  fields.face->addItems(QFontDatabase::families());
  ShowComboText(fields.face, Text(font.face));
  fields.size = new QSpinBox(this);
  fields.size->setObjectName(name + "Size");
  // QSpinBox clamps setValue, so a stored height of 0 shows as 1 and is saved as 1 if accepted.
  fields.size->setRange(1, 999);
  fields.size->setValue(font.height);
  fields.bold = new QCheckBox(QStringLiteral("B"), this);
  fields.bold->setObjectName(name + "Bold");
  fields.bold->setChecked(font.weight >= kBold);
  fields.italic = new QCheckBox(QStringLiteral("I"), this);
  fields.italic->setObjectName(name + "Italic");
  fields.italic->setChecked(font.italic != 0);
  grid->addWidget(fields.face, row, 0, 1, 3);
  grid->addWidget(fields.size, row + 1, 0);
  grid->addWidget(fields.bold, row + 1, 1);
  grid->addWidget(fields.italic, row + 1, 2);
  return fields;
}

// Reads the widgets' current state; italic becomes 1 or 0.
ListFont CCcOleStyleDlg::Read(const FontFields& fields) {
  ListFont font;
  font.face = fields.face->currentText().toStdString();
  font.height = fields.size->value();
  font.weight = fields.bold->isChecked() ? kBold : kNormal;
  font.italic = fields.italic->isChecked() ? 1 : 0;
  return font;
}

ListFont CCcOleStyleDlg::header() const { return Read(header_); }
ListFont CCcOleStyleDlg::value() const { return Read(value_); }

}  // namespace pulsor
