/*
 * Holds the edit-option, double-click-value and value-line-style dialogs, each with a Run function
 * that opens it and stores the result on OK. Edit options go back to the caller and into the
 * defaults, and double-click values go into the ini settings. Value line styles go into the chart,
 * which is committed only when StoreInto reports a change. The line style dialog edits a copy of
 * the styles as selections change, and its showing_ flag keeps the combos from writing back while
 * they are being filled.
 */
#include "app/dialogs/editing/edit_option_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/dialogs/widgets/color_swatch.h"
#include "app/dialogs/widgets/dialog_parts.h"
#include "app/dialogs/widgets/line_style_combo.h"
#include "view/edit/edit_dialog_texts.h"
#include "view/view_texts.h"

namespace pulsor {

namespace {

QString Text(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// ---- CEditOptionDlg ----------------------------------------------------------------------

CEditOptionDlg::CEditOptionDlg(const EditOptions& options, QWidget* parent)
    : QDialog(parent),
      erase_(Choices(this, ui::EraseModeChoices, options.eraseMode, "eraseMode")),
      paste_(Choices(this, ui::PasteModeChoices, options.pasteMode, "pasteMode")) {
  setObjectName("CEditOptionDlg");
  setWindowTitle(Text(ui::EditOptionsCaption));
  auto* form = new QFormLayout(this);
  form->addRow(Text(ui::EraseModeLabel), erase_);
  form->addRow(Text(ui::PasteModeLabel), paste_);
  form->addRow(OkCancel(this));
}

// The two combo indexes go straight to EditOptions::Of.
EditOptions CEditOptionDlg::options() const { return EditOptions::Of(erase_->currentIndex(), paste_->currentIndex()); }

// ---- CDClickValueDlg -----------------------------------------------------------------------

CDClickValueDlg::CDClickValueDlg(const DoubleClickValues& values, QWidget* parent)
    : QDialog(parent), values_(values), table_(new QTableWidget(kDoubleClickRowCount, 2, this)) {
  setObjectName("CDClickValueDlg");
  setWindowTitle(Text(ui::DoubleClickValuesCaption));
  table_->setObjectName("values");
  table_->setHorizontalHeaderLabels({Text(ui::DoubleClickCheckColumn), Text(ui::DoubleClickNameColumn)});
  table_->verticalHeader()->setVisible(false);
  // Each row is the font height plus 6 pixels.
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->horizontalHeader()->setSectionResizeMode(NAME, QHeaderView::Stretch);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Cells are never edited in place; marks change only through Toggle.
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int row = 0; row < kDoubleClickRowCount; ++row) {
    auto* mark = new QTableWidgetItem;
    mark->setTextAlignment(Qt::AlignCenter);
    table_->setItem(row, CHECK, mark);
    table_->setItem(row, NAME, new QTableWidgetItem(Text(ui::DoubleClickValueNames[row])));
    ShowMark(row);
  }
  table_->selectRow(0);
  connect(table_, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (column == CHECK) Toggle(row);
  });
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    if (column != CHECK) Toggle(row);  // the click before it toggled the check column already
  });
  // WidgetShortcut context means Space fires only while the table has focus. With no current row,
  // Toggle gets -1 and ignores it.
  auto* space = new QShortcut(QKeySequence(Qt::Key_Space), table_);
  space->setContext(Qt::WidgetShortcut);
  connect(space, &QShortcut::activated, this, [this] { Toggle(table_->currentRow()); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  layout->addWidget(OkCancel(this));
  resize(260, 360);
}

void CDClickValueDlg::Toggle(int row) {
  // Rejects -1 and any index past the table's rows.
  if (row < 0 || row >= kDoubleClickRowCount) return;
  values_.Toggle(row);
  ShowMark(row);
}

void CDClickValueDlg::ShowMark(int row) {
  // A checked value shows the mark; an unchecked one shows an empty cell.
  table_->item(row, CHECK)->setText(values_.checked[static_cast<size_t>(row)] ? Text(ui::DoubleClickMark)
                                                                              : QString());
}

// ---- CValueLineStyleDlg ------------------------------------------------------------------------

CValueLineStyleDlg::CValueLineStyleDlg(const ValueLineStyleOptions& options, QWidget* parent)
    : QDialog(parent),
      options_(options),
      values_(new QListWidget(this)),
      color_(new QPushButton(this)),
      style_(new QComboBox(this)),
      width_(new QComboBox(this)),
      apply_(new QCheckBox(Text(ui::ValueLineStylesApply), this)) {
  setObjectName("CValueLineStyleDlg");
  setWindowTitle(Text(ui::ValueLineStylesCaption));
  values_->setObjectName("values");
  color_->setObjectName("color");
  style_->setObjectName("style");
  width_->setObjectName("width");
  apply_->setObjectName("apply");
  for (const char* name : ui::ValueNames) values_->addItem(Text(name));
  color_->setIconSize(QSize(32, 14));
  FillLineStyleCombo(style_);
  for (int width = 1; width <= kMaxValueLineWidth; ++width) width_->addItem(QString::number(width));
  apply_->setChecked(options.apply);

  auto* listLabel = new QLabel(Text(ui::ValueLineStylesListLabel), this);
  listLabel->setBuddy(values_);
  auto* look = new QFormLayout;
  look->addRow(Text(ui::ValueLineStylesColorLabel), color_);
  look->addRow(Text(ui::ValueLineStylesStyleLabel), style_);
  look->addRow(Text(ui::ValueLineStylesWidthLabel), width_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(listLabel);
  layout->addWidget(values_);
  layout->addLayout(look);
  layout->addWidget(apply_);
  layout->addWidget(OkCancel(this));

  // Changing the current value fills the colour, style and width fields from that value's entry.
  connect(values_, &QListWidget::currentRowChanged, this, [this] { ShowEntry(); });
  connect(color_, &QPushButton::clicked, this, &CValueLineStyleDlg::ChooseColor);
  connect(style_, &QComboBox::currentIndexChanged, this, [this](int index) {
    const int value = CurrentValue();
    // showing_ is set while ShowEntry fills the combos, so filling them, including setting a blank
    // index of -1, writes nothing back.
    if (!showing_ && value >= 0 && index >= 0) options_.styles[static_cast<size_t>(value)].lineStyle = index;
  });
  connect(width_, &QComboBox::currentIndexChanged, this, [this](int index) {
    const int value = CurrentValue();
    // The width combo holds 1 to kMaxValueLineWidth, so index 2 stores a width of 3.
    if (!showing_ && value >= 0 && index >= 0) options_.styles[static_cast<size_t>(value)].lineWidth = index + 1;
  });
  // The signal is already connected, so moving from no row to row 0 fills the fields for the first
  // value.
  values_->setCurrentRow(0);
}

int CValueLineStyleDlg::CurrentValue() const {
  const int row = values_->currentRow();
  // Any row outside the logic values gives -1, and the callers treat -1 as no value.
  return row >= 0 && row < static_cast<int>(kLogicValueCount) ? row : -1;
}

void CValueLineStyleDlg::ShowEntry() {
  const int value = CurrentValue();
  // The fields are disabled while no value is current.
  for (QWidget* field : std::initializer_list<QWidget*>{color_, style_, width_}) field->setEnabled(value >= 0);
  if (value < 0) return;
  const LineStyleEntry& entry = options_.styles[static_cast<size_t>(value)];
  showing_ = true;
  color_->setIcon(ColorSwatch(entry.color));
  // A style or width outside the choices (from a chart file) shows blank and
  // stays as it is until one is chosen.
  style_->setCurrentIndex(entry.lineStyle >= 0 && entry.lineStyle < style_->count() ? entry.lineStyle : -1);
  // A width from 1 to kMaxValueLineWidth maps to index width - 1; any other width shows blank.
  width_->setCurrentIndex(entry.lineWidth >= 1 && entry.lineWidth <= kMaxValueLineWidth ? entry.lineWidth - 1 : -1);
  showing_ = false;
}

void CValueLineStyleDlg::ChooseColor() {
  const int value = CurrentValue();
  if (value < 0) return;
  // When AskColor reports a choice, ShowEntry redraws the swatch from the stored entry.
  if (AskColor(this, options_.styles[static_cast<size_t>(value)].color)) ShowEntry();
}

ValueLineStyleOptions CValueLineStyleDlg::options() const {
  // The styles have been edited in options_ all along; only the apply box is read here.
  ValueLineStyleOptions options = options_;
  options.apply = apply_->isChecked();
  return options;
}

// ---- The flows ------------------------------------------------------------------------------------

bool RunEditOptionsDialog(QWidget* parent, EditOptions& options, IniSettings& defaults) {
  CEditOptionDlg dialog(options, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  options = dialog.options();
  // The accepted options also become the stored defaults.
  options.StoreDefaults(defaults);
  return true;
}

bool RunDoubleClickValuesDialog(QWidget* parent, IniSettings& settings) {
  CDClickValueDlg dialog(DoubleClickValues::FromIni(settings), parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.values().StoreInto(settings);
  return true;
}

bool RunValueLineStylesDialog(QWidget* parent, CPlsDoc& doc) {
  CValueLineStyleDlg dialog(ValueLineStyleOptions::FromDocument(doc), parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Returns true on OK even when StoreInto reports no change and nothing is committed.
  if (dialog.options().StoreInto(doc)) doc.CommitChange();
  return true;
}

}  // namespace pulsor
