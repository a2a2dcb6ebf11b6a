/*
 * Builds the modal dialogs for a chart's annotations (text boxes, marks, cursor and turnaround
 * settings, ruler units) and the Run functions that check the target index, place and run each
 * dialog, and hand its result to the document. Each settings dialog keeps a copy of the values
 * read from the document, shows them in widgets, and its settings() or entry() lays the widgets
 * back over that copy, so values no widget can show pass through unchanged. The mark settings and
 * ruler units dialogs apply inside accept(), so a returned message keeps the dialog open with the
 * field to correct. WindowAnnotationDialogs binds these flows to one parent widget and a document
 * getter for the chart window.
 */
#include "app/dialogs/view/annotation_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "app/frame/app_texts.h"
#include "app/dialogs/widgets/color_swatch.h"
#include "app/dialogs/widgets/dialog_parts.h"
#include "app/dialogs/widgets/entry_error.h"
#include "app/dialogs/widgets/line_style_combo.h"
#include "view/annotations/annotation_messages.h"
#include "view/annotations/annotation_places.h"
#include "view/edit/edit_dialog_records.h"

namespace pulsor {

namespace {

// One conversion per string kind; the string_view overload passes the size explicitly because a
// view need not end in a null character.
QString Text(const char* text) { return QString::fromUtf8(text); }
QString Text(const std::string& text) { return QString::fromStdString(text); }
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The line widths of ui::AnnotationLineWidths.
constexpr std::array<int32_t, 3> kLineWidths = {1, 2, 4};
// The sizes the cursor's font size list offers; any other can be typed.
constexpr std::array<int, 16> kFontSizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// A button whose icon is a swatch of `color`; autoDefault is off so that Enter in the dialog goes
// to OK rather than to this button.
QPushButton* ColorButton(QWidget* parent, int32_t color) {
  auto* button = new QPushButton(parent);
  button->setObjectName("color");
  button->setAutoDefault(false);
  button->setIconSize(QSize(32, 14));
  button->setIcon(ColorSwatch(color));
  return button;
}

// "削除" of the settings dialogs: it stays pressed, and OK then removes.
QPushButton* DeleteButton(QWidget* parent) {
  // Checkable, so a click only toggles a state that settings() reads into `remove`; Cancel
  // discards that state with the rest of the dialog.
  auto* button = new QPushButton(Text(ui::CursorDelete), parent);
  button->setObjectName("delete");
  button->setCheckable(true);
  button->setAutoDefault(false);
  return button;
}

// A choice for a stored code: the code's item, or none (blank) for a code
// the list does not offer, which then stays as it is.
void ShowChoice(QComboBox* combo, int index) {
  // Any index outside 0..count-1 becomes -1, a blank combo; for example a stored code 7 in a
  // five-item list shows blank, and ChoiceOf then returns the stored 7 on OK.
  combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// Selects the item whose width matches; for example width 0 is shown as 1, at index 0, while width
// 3 is not in kLineWidths and leaves the combo blank.
void ShowLineWidth(QComboBox* combo, int32_t width) {
  // A width of 0 is drawn and stored as 1.
  const int32_t shown = width == 0 ? 1 : width;
  // std::find gives end() for an unlisted width, which is turned into -1 rather than an
  // out-of-range index.
  const auto at = std::find(kLineWidths.begin(), kLineWidths.end(), shown);
  ShowChoice(combo, at == kLineWidths.end() ? -1 : static_cast<int>(at - kLineWidths.begin()));
}

// Maps the combo's index back through kLineWidths, so index 2 gives 4; a blank combo (-1) returns
// `kept`, so an unlisted stored width survives an OK untouched.
int32_t LineWidthOf(const QComboBox* combo, int32_t kept) {
  const int index = combo->currentIndex();
  return index >= 0 && index < static_cast<int>(kLineWidths.size()) ? kLineWidths[static_cast<size_t>(index)] : kept;
}

QComboBox* LineWidthCombo(QWidget* parent, int32_t width) {
  // The items come from ui::AnnotationLineWidths and the index is the only link to kLineWidths, so
  // both lists must keep the same length and order.
  QComboBox* combo = Choices(parent, ui::AnnotationLineWidths, "lineWidth");
  ShowLineWidth(combo, width);
  return combo;
}

QComboBox* LineStyleCombo(QWidget* parent, int32_t style) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName("lineStyle");
  // The style code is used directly as an item index, so the items FillLineStyleCombo adds must be
  // in code order.
  FillLineStyleCombo(combo);
  ShowChoice(combo, style);
  return combo;
}

// The item index is the stored code; a blank combo keeps the code the dialog opened with.
int32_t ChoiceOf(const QComboBox* combo, int32_t kept) {
  return combo->currentIndex() >= 0 ? combo->currentIndex() : kept;
}

// Puts the dialog's corner at `at` (client pixels of `parent`), kept on the
// screen.
void PlaceAt(QDialog& dialog, QWidget* parent, QPoint at) {
  // Without a parent there is no frame to map `at` from, and the dialog keeps the place Qt gives
  // it.
  if (!parent) return;
  QPoint global = parent->mapToGlobal(at);
  // Sized first so that width() and height() used in the clamping below are those of the laid-out
  // dialog.
  dialog.adjustSize();
  if (const QScreen* screen = parent->screen()) {
    const QRect area = screen->availableGeometry();
    // Example: an area from x 0 to 1919 and a dialog 400 wide allow x from 0 to 1520, so x 1700
    // becomes 1520; the std::max keeps the upper bound from dropping below the lower one for a
    // dialog wider than the screen, which pins it to the left edge.
    global.setX(std::clamp(global.x(), area.left(), std::max(area.left(), area.right() + 1 - dialog.width())));
    global.setY(std::clamp(global.y(), area.top(), std::max(area.top(), area.bottom() + 1 - dialog.height())));
  }
  dialog.move(global);
}

// Rejects negative indices before the cast, so -1 from an empty list never turns into a huge
// size_t.
bool ValidIndex(size_t size, int index) { return index >= 0 && static_cast<size_t>(index) < size; }

// The marks, as the mark lists show them.
QListWidget* MarkList(QWidget* parent, const CPlsDoc& doc) {
  auto* list = new QListWidget(parent);
  list->setObjectName("marks");
  // Row i shows mark i, so currentRow() is a mark index as it stands.
  for (int i = 0; i < static_cast<int>(doc.marks.size()); ++i) list->addItem(Text(MarkListText(doc, i)));
  // The first mark starts selected; with no marks the current row is -1.
  list->setCurrentRow(doc.marks.empty() ? -1 : 0);
  return list;
}

// The buddy lets the label's shortcut move focus to `buddy`.
QLabel* BuddyLabel(QWidget* parent, const char* text, QWidget* buddy) {
  auto* label = new QLabel(Text(text), parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

// ---- CTextBoxDlg -------------------------------------------------------------------------

CTextBoxDlg::CTextBoxDlg(const TextBoxEntry& entry, QWidget* parent)
    : QDialog(parent),
      text_(new QPlainTextEdit(this)),
      opaque_(Check(this, ui::TextBoxOpaque, entry.opaque, "opaque")) {
  // Each dialog and field gets an object name so it can be found by name.
  setObjectName("CTextBoxDlg");
  setWindowTitle(Text(ui::TextBoxCaption));
  text_->setObjectName("text");
  // Stored text with CR LF line ends is shown with plain line feeds, which is what the editor
  // uses.
  text_->setPlainText(Text(entry.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // Tab moves focus to the next field instead of typing a tab into the text.
  text_->setTabChangesFocus(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(opaque_);
  layout->addWidget(OkCancel(this));
  text_->setFocus();
  resize(320, 200);
}

// Reads the text and the opaque check as they stand; nothing is checked here, and the Run flow
// hands the record to Apply.
TextBoxEntry CTextBoxDlg::entry() const {
  // The record takes lone line feeds as line ends.
  return TextBoxEntry{text_->toPlainText().toStdString(), opaque_->isChecked()};
}

// ---- CAddMarkDlg -------------------------------------------------------------------------

CAddMarkDlg::CAddMarkDlg(QWidget* parent) : QDialog(parent), label_(Edit(this, {}, "label")) {
  setObjectName("CAddMarkDlg");
  setWindowTitle(Text(ui::AddMarkCaption));
  auto* form = new QFormLayout(this);
  form->addRow(BuddyLabel(this, ui::MarkLabelLabel, label_), label_);
  form->addRow(OkCancel(this));
}

// The label as typed, possibly empty; the dialog does not check it.
std::string CAddMarkDlg::label() const { return label_->text().toStdString(); }

// ---- CDeleteMarkDlg ------------------------------------------------------------------------

CDeleteMarkDlg::CDeleteMarkDlg(CPlsDoc& doc, QWidget* parent)
    : QDialog(parent), doc_(doc), marks_(MarkList(this, doc)) {
  setObjectName("CDeleteMarkDlg");
  setWindowTitle(Text(ui::DeleteMarkCaption));
  auto* all = new QPushButton(Text(ui::DeleteAllMarks), this);
  all->setObjectName("deleteAll");
  all->setAutoDefault(false);
  // Delete-all is disabled when the chart has no marks.
  all->setEnabled(!doc.marks.empty());
  auto* buttons = OkCancel(this);
  buttons->addButton(all, QDialogButtonBox::ActionRole);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuddyLabel(this, ui::DeleteMarkListLabel, marks_));
  layout->addWidget(marks_);
  layout->addWidget(buttons);
  // Delete-all has its own path to closing the dialog, separate from OK's accept().
  connect(all, &QPushButton::clicked, this, &CDeleteMarkDlg::DeleteAll);
}

// After a Yes, removes every mark and closes through QDialog::accept, so the overridden accept()
// below does not also delete the current row.
void CDeleteMarkDlg::DeleteAll() {
  const auto answer = QMessageBox::question(this, Text(ui::AppTitle), Text(msg::DeleteAllMarksQuestion),
                                            QMessageBox::Yes | QMessageBox::No);
  if (answer != QMessageBox::Yes) return;
  removed_ = DeleteAllMarks(doc_);
  QDialog::accept();
}

void CDeleteMarkDlg::accept() {
  // Deletes the mark of the selected row; removed_ keeps what DeleteMark returned, which
  // RunDeleteMarkDialog reports.
  removed_ = DeleteMark(doc_, marks_->currentRow());
  QDialog::accept();
}

// ---- CMarkSettingsDlg ------------------------------------------------------------------------

CMarkSettingsDlg::CMarkSettingsDlg(CPlsDoc& doc, int mark, QWidget* parent)
    : QDialog(parent),
      doc_(doc),
      mark_(mark),
      settings_(MarkSettings::Of(doc, mark)),
      label_(Edit(this, settings_.label, "label")),
      position_(Edit(this, settings_.positionText, "position")),
      color_(ColorButton(this, settings_.color)),
      lineStyle_(LineStyleCombo(this, settings_.lineStyle)),
      lineWidth_(LineWidthCombo(this, settings_.lineWidth)),
      showLabel_(Check(this, ui::MarkShowLabel, settings_.showLabel, "showLabel")),
      labelFrame_(Check(this, ui::MarkLabelFrame, settings_.labelFrame, "labelFrame")),
      showLine_(Check(this, ui::MarkShowLine, settings_.showLine, "showLine")),
      setAsDefault_(Check(this, ui::MarkSetAsDefault, false, "setAsDefault")) {
  // The initializers above read settings_, so settings_ must stay declared before the widget
  // members; set-as-default always starts unchecked.
  setObjectName("CMarkSettingsDlg");
  setWindowTitle(Text(ui::MarkSettingsCaption));
  auto* form = new QFormLayout;
  form->addRow(BuddyLabel(this, ui::MarkLabelLabel, label_), label_);
  form->addRow(BuddyLabel(this, ui::MarkPositionLabel, position_), position_);
  form->addRow(BuddyLabel(this, ui::MarkColorLabel, color_), color_);
  form->addRow(BuddyLabel(this, ui::MarkLineStyleLabel, lineStyle_), lineStyle_);
  form->addRow(BuddyLabel(this, ui::MarkLineWidthLabel, lineWidth_), lineWidth_);
  auto* flags = new QHBoxLayout;
  for (QCheckBox* flag : {showLabel_, labelFrame_, showLine_}) flags->addWidget(flag);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(flags);
  layout->addWidget(setAsDefault_);
  layout->addWidget(OkCancel(this));
  connect(color_, &QPushButton::clicked, this, &CMarkSettingsDlg::ChooseColor);
}

void CMarkSettingsDlg::ChooseColor() {
  // The chosen color lives in settings_, not in a widget; the swatch is redrawn only when AskColor
  // reports a choice.
  if (AskColor(this, settings_.color)) color_->setIcon(ColorSwatch(settings_.color));
}

// Starts from the copy so the color and any field without a widget pass through; blank combos keep
// their stored codes.
MarkSettings CMarkSettingsDlg::settings() const {
  MarkSettings s = settings_;
  s.label = label_->text().toStdString();
  s.positionText = position_->text().toStdString();
  s.lineStyle = ChoiceOf(lineStyle_, settings_.lineStyle);
  s.lineWidth = LineWidthOf(lineWidth_, settings_.lineWidth);
  s.showLabel = showLabel_->isChecked();
  s.labelFrame = labelFrame_->isChecked();
  s.showLine = showLine_->isChecked();
  s.setAsDefault = setAsDefault_->isChecked();
  return s;
}

void CMarkSettingsDlg::accept() {
  // A non-empty message rejects the entry: it is shown against the position field and the dialog
  // stays open for a correction.
  const std::string message = settings().Apply(doc_, mark_);
  if (!message.empty()) {
    ShowEntryError(this, message, position_);
    return;
  }
  QDialog::accept();
}

// ---- CMarkJumpDlg ------------------------------------------------------------------------------

CMarkJumpDlg::CMarkJumpDlg(const CPlsDoc& doc, QWidget* parent) : QDialog(parent), marks_(MarkList(this, doc)) {
  setObjectName("CMarkJumpDlg");
  setWindowTitle(Text(ui::MarkJumpCaption));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuddyLabel(this, ui::MarkJumpListLabel, marks_));
  layout->addWidget(marks_);
  layout->addWidget(OkCancel(this));
  // A double-click accepts at once, with the clicked item as the current row.
  connect(marks_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

// -1 when no mark is selected; RunMarkJumpDialog checks the index before using it.
int CMarkJumpDlg::chosen() const { return marks_->currentRow(); }

// ---- CConfigCursorDlg ------------------------------------------------------------------------

CConfigCursorDlg::CConfigCursorDlg(const CursorSettings& settings, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      width_(Edit(this, {}, "width")),
      showWidth_(Check(this, ui::CursorShowWidth, false, "showWidth")),
      showLabel_(Check(this, ui::CursorShowLabel, false, "showLabel")),
      moveLeftEnd_(Check(this, ui::CursorMoveLeftEnd, false, "moveLeftEnd")),
      textOutLeft_(Check(this, ui::CursorTextOutLeft, false, "textOutLeft")),
      detached_(Check(this, ui::CursorDetached, false, "detached")),
      type_(Choices(this, ui::CursorTypes, "type")),
      leftShape_(Choices(this, ui::CursorEndShapes, "leftShape")),
      rightShape_(Choices(this, ui::CursorEndShapes, "rightShape")),
      leftHeight_(Choices(this, ui::CursorEndHeights, "leftHeight")),
      rightHeight_(Choices(this, ui::CursorEndHeights, "rightHeight")),
      showThreshold_(Check(this, ui::CursorShowThreshold, false, "showThreshold")),
      leftThreshold_(Edit(this, {}, "leftThreshold")),
      rightThreshold_(Edit(this, {}, "rightThreshold")),
      label_(Edit(this, {}, "label")),
      color_(ColorButton(this, settings.color)),
      lineStyle_(LineStyleCombo(this, settings.lineStyle)),
      lineWidth_(LineWidthCombo(this, settings.lineWidth)),
      fontFace_(EditableCombo(this, "fontFace")),
      fontSize_(EditableCombo(this, "fontSize")),
      bold_(Check(this, ui::CursorBold, false, "bold")),
      italic_(Check(this, ui::CursorItalic, false, "italic")),
      delete_(DeleteButton(this)),
      invert_(new QPushButton(Text(ui::CursorInvertSign), this)) {
  // Show(settings) runs at the end of the constructor, after the font lists are filled and the
  // widgets laid out, so every choice is set against complete lists.
  setObjectName("CConfigCursorDlg");
  setWindowTitle(Text(ui::CursorSettingsCaption));
  invert_->setObjectName("invertSign");
  invert_->setAutoDefault(false);
  // The face list offers the families installed on the system.
  fontFace_->addItems(QFontDatabase::families());
  for (int size : kFontSizes) fontSize_->addItem(QString::number(size));

  // The width and the texts of the label line.
  auto* widthRow = new QHBoxLayout;
  // Stretch factor 1 gives the width field the spare width next to the invert button.
  widthRow->addWidget(width_, 1);
  widthRow->addWidget(invert_);
  auto* text = new QVBoxLayout;
  text->addLayout(widthRow);
  text->addWidget(showWidth_);
  text->addWidget(showLabel_);
  text->addWidget(label_);
  auto* note = new QLabel(Text(ui::CursorSubscriptNote), this);
  note->setWordWrap(true);
  text->addWidget(note);
  text->addWidget(moveLeftEnd_);
  text->addWidget(textOutLeft_);
  text->addWidget(detached_);
  // The stretch keeps the fields at the top when the column is taller than its content.
  text->addStretch();

  // The ends.
  auto* typeForm = new QFormLayout;
  typeForm->addRow(BuddyLabel(this, ui::CursorTypeLabel, type_), type_);
  auto* shapes = new QGroupBox(Text(ui::CursorEndShapeGroup), this);
  auto* shapesForm = new QFormLayout(shapes);
  shapesForm->addRow(BuddyLabel(this, ui::CursorLeftShapeLabel, leftShape_), leftShape_);
  shapesForm->addRow(BuddyLabel(this, ui::CursorRightShapeLabel, rightShape_), rightShape_);
  auto* heights = new QGroupBox(Text(ui::CursorEndHeightGroup), this);
  auto* heightsForm = new QFormLayout(heights);
  heightsForm->addRow(BuddyLabel(this, ui::CursorLeftHeightLabel, leftHeight_), leftHeight_);
  heightsForm->addRow(BuddyLabel(this, ui::CursorRightHeightLabel, rightHeight_), rightHeight_);
  auto* thresholdForm = new QFormLayout;
  thresholdForm->addRow(showThreshold_);
  thresholdForm->addRow(BuddyLabel(this, ui::CursorLeftThresholdLabel, leftThreshold_), leftThreshold_);
  thresholdForm->addRow(BuddyLabel(this, ui::CursorRightThresholdLabel, rightThreshold_), rightThreshold_);
  auto* ends = new QVBoxLayout;
  ends->addLayout(typeForm);
  ends->addWidget(shapes);
  ends->addWidget(heights);
  ends->addLayout(thresholdForm);
  ends->addStretch();

  // The look.
  auto* look = new QFormLayout;
  look->addRow(BuddyLabel(this, ui::CursorColorLabel, color_), color_);
  look->addRow(BuddyLabel(this, ui::CursorLineStyleLabel, lineStyle_), lineStyle_);
  look->addRow(BuddyLabel(this, ui::CursorLineWidthLabel, lineWidth_), lineWidth_);
  look->addRow(BuddyLabel(this, ui::CursorFontFaceLabel, fontFace_), fontFace_);
  look->addRow(BuddyLabel(this, ui::CursorFontSizeLabel, fontSize_), fontSize_);
  auto* fontFlags = new QHBoxLayout;
  fontFlags->addWidget(bold_);
  fontFlags->addWidget(italic_);
  look->addRow(fontFlags);

  auto* columns = new QHBoxLayout;
  columns->addLayout(text);
  columns->addLayout(ends);
  columns->addLayout(look);
  auto* buttons = OkCancel(this);
  // Delete sits beside OK and Cancel and only marks the cursor for removal until OK.
  buttons->addButton(delete_, QDialogButtonBox::ActionRole);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(buttons);

  connect(invert_, &QPushButton::clicked, this, &CConfigCursorDlg::InvertSign);
  connect(color_, &QPushButton::clicked, this, &CConfigCursorDlg::ChooseColor);
  // Fills the widgets from the settings the dialog was opened with.
  Show(settings);
}

// Shapes go through ShapeListIndex because their codes are not list positions; a code without an
// item leaves its combo blank, and settings() then keeps it.
void CConfigCursorDlg::Show(const CursorSettings& s) {
  width_->setText(Text(s.widthText));
  showWidth_->setChecked(s.showWidth);
  showLabel_->setChecked(s.showLabel);
  moveLeftEnd_->setChecked(s.moveLeftEnd);
  textOutLeft_->setChecked(s.textOutLeft);
  detached_->setChecked(s.detached);
  ShowChoice(type_, s.type);
  ShowChoice(leftShape_, CursorSettings::ShapeListIndex(s.leftShape));
  ShowChoice(rightShape_, CursorSettings::ShapeListIndex(s.rightShape));
  ShowChoice(leftHeight_, s.leftHeight);
  ShowChoice(rightHeight_, s.rightHeight);
  showThreshold_->setChecked(s.showThreshold);
  leftThreshold_->setText(Text(s.leftThreshold));
  rightThreshold_->setText(Text(s.rightThreshold));
  label_->setText(Text(s.label));
  ShowComboText(fontFace_, Text(s.fontFace));
  // The size is shown as the number text of fontHeight, the same text settings() compares with to
  // see whether it was changed.
  ShowComboText(fontSize_, QString::number(s.fontHeight));
  bold_->setChecked(s.bold);
  italic_->setChecked(s.italic);
  // The delete button opens pressed if the settings already ask for removal.
  delete_->setChecked(s.remove);
}

// Blank combos keep the opening codes; a shape is converted back from its list position only when
// an item is selected.
CursorSettings CConfigCursorDlg::settings() const {
  CursorSettings s = settings_;
  s.widthText = width_->text().toStdString();
  s.showWidth = showWidth_->isChecked();
  s.showLabel = showLabel_->isChecked();
  s.moveLeftEnd = moveLeftEnd_->isChecked();
  s.textOutLeft = textOutLeft_->isChecked();
  s.detached = detached_->isChecked();
  s.type = ChoiceOf(type_, settings_.type);
  if (leftShape_->currentIndex() >= 0) s.leftShape = CursorSettings::ShapeOfListIndex(leftShape_->currentIndex());
  if (rightShape_->currentIndex() >= 0) s.rightShape = CursorSettings::ShapeOfListIndex(rightShape_->currentIndex());
  s.leftHeight = ChoiceOf(leftHeight_, settings_.leftHeight);
  s.rightHeight = ChoiceOf(rightHeight_, settings_.rightHeight);
  s.showThreshold = showThreshold_->isChecked();
  s.leftThreshold = leftThreshold_->text().toStdString();
  s.rightThreshold = rightThreshold_->text().toStdString();
  s.label = label_->text().toStdString();
  s.lineStyle = ChoiceOf(lineStyle_, settings_.lineStyle);
  s.lineWidth = LineWidthOf(lineWidth_, settings_.lineWidth);
  // An emptied face is no choice: the cursor keeps its own.
  const QString face = fontFace_->currentText().trimmed();
  if (!face.isEmpty()) s.fontFace = face.toStdString();
  // A size typed is held to what a font can have; the size as it was shown
  // stays exactly as the cursor has it.
  const QString size = fontSize_->currentText().trimmed();
  // Example: a height of 13 shown as "13" and left alone stays 13; any other text, even "13.0", is
  // passed to ToolBarFontSize.
  if (size != QString::number(settings_.fontHeight)) s.fontHeight = ToolBarFontSize(size.toStdString());
  s.bold = bold_->isChecked();
  s.italic = italic_->isChecked();
  s.remove = delete_->isChecked();
  return s;
}

// Starts from settings(), so edits not yet confirmed (such as a retyped width) are inverted too;
// only the width text and the four end combos are rewritten, and the other widgets keep what the
// user set.
void CConfigCursorDlg::InvertSign() {
  CursorSettings s = settings();
  s.InvertSign();
  // Codes no list shows change places too.
  settings_.leftShape = s.leftShape;
  settings_.rightShape = s.rightShape;
  settings_.leftHeight = s.leftHeight;
  settings_.rightHeight = s.rightHeight;
  width_->setText(Text(s.widthText));
  ShowChoice(leftShape_, CursorSettings::ShapeListIndex(s.leftShape));
  ShowChoice(rightShape_, CursorSettings::ShapeListIndex(s.rightShape));
  ShowChoice(leftHeight_, s.leftHeight);
  ShowChoice(rightHeight_, s.rightHeight);
}

void CConfigCursorDlg::ChooseColor() {
  // The chosen color is kept in settings_; the swatch is redrawn only when AskColor reports a
  // choice.
  if (AskColor(this, settings_.color)) color_->setIcon(ColorSwatch(settings_.color));
}

// ---- CConfigTurnAroundDlg ---------------------------------------------------------------------

CConfigTurnAroundDlg::CConfigTurnAroundDlg(const TurnaroundSettings& settings, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      color_(ColorButton(this, settings.color)),
      lineStyle_(LineStyleCombo(this, settings.lineStyle)),
      lineWidth_(LineWidthCombo(this, settings.lineWidth)),
      delete_(DeleteButton(this)) {
  setObjectName("CConfigTurnAroundDlg");
  setWindowTitle(Text(ui::TurnaroundCaption));
  // The delete button opens pressed if the settings already ask for removal.
  delete_->setChecked(settings.remove);
  auto* form = new QFormLayout;
  form->addRow(BuddyLabel(this, ui::CursorColorLabel, color_), color_);
  form->addRow(BuddyLabel(this, ui::CursorLineStyleLabel, lineStyle_), lineStyle_);
  form->addRow(BuddyLabel(this, ui::CursorLineWidthLabel, lineWidth_), lineWidth_);
  auto* buttons = OkCancel(this);
  buttons->addButton(delete_, QDialogButtonBox::ActionRole);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  connect(color_, &QPushButton::clicked, this, &CConfigTurnAroundDlg::ChooseColor);
}

// Color comes from settings_, where ChooseColor keeps it; blank combos keep the opening codes.
TurnaroundSettings CConfigTurnAroundDlg::settings() const {
  TurnaroundSettings s = settings_;
  s.lineStyle = ChoiceOf(lineStyle_, settings_.lineStyle);
  s.lineWidth = LineWidthOf(lineWidth_, settings_.lineWidth);
  s.remove = delete_->isChecked();
  return s;
}

void CConfigTurnAroundDlg::ChooseColor() {
  // The chosen color is kept in settings_; the swatch is redrawn only when AskColor reports a
  // choice.
  if (AskColor(this, settings_.color)) color_->setIcon(ColorSwatch(settings_.color));
}

// ---- CRulerUnitsDlg ------------------------------------------------------------------------------

CRulerUnitsDlg::CRulerUnitsDlg(TimeAxis& axis, QWidget* parent)
    : QDialog(parent),
      axis_(axis),
      custom_(Check(this, ui::RulerUnitsCustom, false, "custom")),
      width_(Edit(this, {}, "width")),
      unitName_(Edit(this, {}, "unitName")),
      unitPosition_(Choices(this, ui::ScaleUnitPositions, "unitPosition")) {
  setObjectName("CRulerUnitsDlg");
  setWindowTitle(Text(ui::RulerUnitsCaption));
  // The fields are filled from the axis as it stands; accept() builds this entry again to see
  // whether anything was changed.
  const RulerUnitsEntry entry = RulerUnitsEntry::Of(axis);
  custom_->setChecked(entry.custom);
  width_->setText(Text(entry.widthText));
  unitName_->setText(Text(entry.unitName));
  ShowChoice(unitPosition_, entry.unitPosition);
  // Unlike the other dialogs, an unlisted position is not left blank but falls back to the first
  // item.
  if (unitPosition_->currentIndex() < 0) unitPosition_->setCurrentIndex(0);

  auto* form = new QFormLayout;
  form->addRow(BuddyLabel(this, ui::ScaleWidthLabel, width_), width_);
  form->addRow(BuddyLabel(this, ui::ScaleUnitNameLabel, unitName_), unitName_);
  form->addRow(BuddyLabel(this, ui::ScaleUnitPositionLabel, unitPosition_), unitPosition_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(custom_);
  layout->addLayout(form);
  layout->addWidget(new QLabel(Text(ui::RulerUnitsNote), this));
  layout->addWidget(OkCancel(this));
  // Re-enables the fields on each toggle; the call after it sets the state the dialog opens with.
  connect(custom_, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
  UpdateEnabled();
}

// The width, unit name and position fields are editable only in custom mode; entry() still reads
// their text when they are disabled.
void CRulerUnitsDlg::UpdateEnabled() {
  for (QWidget* field : std::initializer_list<QWidget*>{width_, unitName_, unitPosition_}) {
    field->setEnabled(custom_->isChecked());
  }
}

// Reads every field directly, with no kept values, so a blank position would come through as -1.
RulerUnitsEntry CRulerUnitsDlg::entry() const {
  RulerUnitsEntry entry;
  entry.custom = custom_->isChecked();
  entry.widthText = width_->text().toStdString();
  entry.unitName = unitName_->text().toStdString();
  entry.unitPosition = unitPosition_->currentIndex();
  return entry;
}

void CRulerUnitsDlg::accept() {
  // The fields as they opened leave the units alone: a degree ruler, which
  // this dialog cannot show, stays one, and a custom width is not rounded to
  // its text.
  const RulerUnitsEntry typed = entry();
  // Built fresh from the axis so the comparison is against exactly what the fields showed on
  // opening.
  const RulerUnitsEntry shown = RulerUnitsEntry::Of(axis_);
  if (typed.custom == shown.custom && typed.widthText == shown.widthText && typed.unitName == shown.unitName &&
      typed.unitPosition == shown.unitPosition) {
    QDialog::accept();
    return;
  }
  // A non-empty message rejects the entry: it is shown against the width field and the dialog
  // stays open.
  const std::string message = typed.Apply(axis_);
  if (!message.empty()) {
    ShowEntryError(this, message, width_);
    return;
  }
  QDialog::accept();
}

// ---- The flows ------------------------------------------------------------------------------------

bool RunTextBoxDialog(QWidget* parent, CPlsDoc& doc, int shapeIndex) {
  // A bad index or a shape that is not a text box returns false without opening a dialog.
  if (!ValidIndex(doc.comments.size(), shapeIndex)) return false;
  const SComment& box = doc.comments[static_cast<size_t>(shapeIndex)];
  if (box.type != SHAPE_TEXT_BOX) return false;
  CTextBoxDlg dialog(TextBoxEntry::Of(box), parent);
  // Opens at the box's top-left corner: the smaller x of its two times and the smaller y, so a box
  // drawn from x 300 back to x 120 opens at x 120.
  PlaceAt(dialog, parent,
          QPoint(std::min(AnnotationX(doc, box.time1), AnnotationX(doc, box.time2)),
                 ContentToScreenY(doc, std::min(box.y1, box.y2))));
  if (dialog.exec() != QDialog::Accepted) return false;
  // The flow's result is whatever Apply returns for the accepted entry.
  return dialog.entry().Apply(doc, shapeIndex);
}

bool RunAddMarkDialog(QWidget* parent, CPlsDoc& doc, double trackingOffset) {
  CAddMarkDlg dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // An accepted dialog always adds a mark, even with an empty label, at the position given by
  // trackingOffset.
  AddMarkHere(doc, dialog.label(), trackingOffset);
  return true;
}

bool RunDeleteMarkDialog(QWidget* parent, CPlsDoc& doc) {
  CDeleteMarkDlg dialog(doc, parent);
  // Whether the dialog closes by OK, delete-all or Cancel, the result is read from removed();
  // Cancel runs neither removing path.
  dialog.exec();
  return dialog.removed();
}

bool RunMarkSettingsDialog(QWidget* parent, CPlsDoc& doc, int mark) {
  if (!ValidIndex(doc.marks.size(), mark)) return false;
  CMarkSettingsDlg dialog(doc, mark, parent);
  // The dialog applies inside accept(), so Accepted means the settings were taken.
  return dialog.exec() == QDialog::Accepted;
}

std::optional<int> RunMarkJumpDialog(QWidget* parent, const CPlsDoc& doc) {
  CMarkJumpDlg dialog(doc, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const int chosen = dialog.chosen();
  // A chosen row of -1, from an empty list, gives nullopt like a Cancel.
  if (!ValidIndex(doc.marks.size(), chosen)) return std::nullopt;
  return chosen;
}

bool RunCursorSettingsDialog(QWidget* parent, CPlsDoc& doc, int cursor, bool followMode, std::optional<QPoint> where) {
  if (!ValidIndex(doc.cursors.size(), cursor)) return false;
  const SCursor& c = doc.cursors[static_cast<size_t>(cursor)];
  // Only a cursor with a label line has these settings; any other returns false without a dialog.
  if (!HasLabelLine(c)) return false;
  CConfigCursorDlg dialog(CursorSettings::Of(c), parent);
  // Without a given point the dialog opens at the middle of the cursor's label.
  if (!where) {
    const ScreenPoint middle = CursorLabelMiddle(doc, c);
    where = QPoint(middle.x, middle.y);
  }
  PlaceAt(dialog, parent, *where);
  if (dialog.exec() != QDialog::Accepted) return false;
  // followMode is passed on to Apply with the accepted settings.
  return dialog.settings().Apply(doc, cursor, followMode);
}

bool RunTurnaroundDialog(QWidget* parent, CPlsDoc& doc, int cursor, std::optional<QPoint> where) {
  if (!ValidIndex(doc.cursors.size(), cursor)) return false;
  const SCursor& c = doc.cursors[static_cast<size_t>(cursor)];
  // Only a turnaround cursor opens this dialog; any other returns false.
  if (c.type != CURSOR_TURNAROUND) return false;
  CConfigTurnAroundDlg dialog(TurnaroundSettings::Of(c), parent);
  if (!where) {
    const ScreenPoint centre = TurnaroundCentre(doc, c);
    where = QPoint(centre.x, centre.y);
  }
  PlaceAt(dialog, parent, *where);
  if (dialog.exec() != QDialog::Accepted) return false;
  return dialog.settings().Apply(doc, cursor);
}

bool AskRulerUnits(QWidget* parent, TimeAxis& axis) {
  // The dialog writes to `axis` itself in accept(), so Accepted means any change is already in
  // `axis`.
  CRulerUnitsDlg dialog(axis, parent);
  return dialog.exec() == QDialog::Accepted;
}

bool RunRulerUnitsDialog(QWidget* parent, CPlsDoc& doc) {
  // Edits a copy so that Cancel leaves the document untouched.
  TimeAxis axis = doc.timeAxis;
  if (!AskRulerUnits(parent, axis)) return false;
  // The document is changed and CommitChange is called only when the axis really differs, so an OK
  // with nothing changed commits nothing.
  if (axis != doc.timeAxis) {
    doc.timeAxis = std::move(axis);
    doc.CommitChange();
  }
  // True for any OK, whether or not the axis changed.
  return true;
}

// ---- The chart window's dialogs -------------------------------------------------------------

namespace {

// Opens the dialogs above for the chart window, fetching the document on each call so every dialog
// works on the current one.
class WindowAnnotationDialogs : public AnnotationDialogs {
 public:
  WindowAnnotationDialogs(QWidget* parent, std::function<CPlsDoc&()> doc, std::function<bool()> followMode)
      : parent_(parent), doc_(std::move(doc)), followMode_(std::move(followMode)) {}

  bool OpenTextBox(int comment) override { return RunTextBoxDialog(parent_, doc_(), comment); }
  void OpenCursorSettings(int cursor, int x, int y) override {
    // followMode_ may be an empty function; it is tested before the call, and an empty one counts
    // as false.
    RunCursorSettingsDialog(parent_, doc_(), cursor, followMode_ && followMode_(), QPoint(x, y));
  }
  void OpenTurnaroundSettings(int cursor, int x, int y) override {
    // The given point is used as the dialog's corner instead of the turnaround's centre.
    RunTurnaroundDialog(parent_, doc_(), cursor, QPoint(x, y));
  }
  void OpenMarkSettings(int mark) override { RunMarkSettingsDialog(parent_, doc_(), mark); }

 private:
  QWidget* parent_;
  std::function<CPlsDoc&()> doc_;
  std::function<bool()> followMode_;
};

}  // namespace

// The window keeps the returned object; the parent, document getter and follow-mode test are moved
// into it unchanged.
std::unique_ptr<AnnotationDialogs> MakeAnnotationDialogs(QWidget* parent, std::function<CPlsDoc&()> doc,
                                                         std::function<bool()> followMode) {
  return std::make_unique<WindowAnnotationDialogs>(parent, std::move(doc), std::move(followMode));
}

}  // namespace pulsor
