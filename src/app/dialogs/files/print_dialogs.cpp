/*
 * Two option dialogs for printing. CPrintOptionDlg fills its widgets from a PrintOptions record,
 * and Entered() reads them back onto a copy of that record. accept() keeps the copy only when its
 * Validate() message is empty; otherwise it shows the message and the dialog stays open. The text
 * colour lives in color_, apart from the widgets, and changes only through ChooseColor.
 * COleStyleDlg holds three checkboxes, and style() builds a new ItemStyle from them.
 */
#include "app/dialogs/files/print_dialogs.h"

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
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "app/dialogs/widgets/color_swatch.h"
#include "app/dialogs/widgets/dialog_parts.h"
#include "app/dialogs/widgets/entry_error.h"
#include "app/dialogs/widgets/line_style_combo.h"
#include "view/annotations/annotation_messages.h"
#include "view/edit/edit_dialog_records.h"
#include "view/print/print_texts.h"

namespace pulsor {

namespace {

QString Text(const char* text) { return QString::fromUtf8(text); }

// The sizes the font size list offers; any other can be typed.
constexpr std::array<int, 16> kFontSizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The label's mnemonic moves focus to the buddy widget, and the label is parented to the dialog.
QLabel* BuddyLabel(QWidget* parent, const char* text, QWidget* buddy) {
  auto* label = new QLabel(Text(text), parent);
  label->setBuddy(buddy);
  return label;
}

// The list index of a frame width (1, 2 or 4); a width the list does not
// offer shows as the middle one, the default.
int FrameWidthIndex(int width) {
  // Worked example: a stored width of 3 or 0 shows as index 1. Entered() then maps index 1 through
  // kFrameWidths to 2, so such a width comes back as 2 after OK.
  switch (width) {
    case 1: return 0;
    case 4: return 2;
    default: return 1;
  }
}
// This index-to-width table is the inverse of FrameWidthIndex. Entered() indexes it by the
// frame-width combo's current index, which the combo's entries need to match in order.
constexpr std::array<int, 3> kFrameWidths = {1, 2, 4};

}  // namespace

// ---- CPrintOptionDlg --------------------------------------------------------------------

CPrintOptionDlg::CPrintOptionDlg(const PrintOptions& options, QWidget* parent)
    : QDialog(parent),
      options_(options),
      color_(options.textColor),
      title_(Edit(this, options.title, "title")),
      marginTop_(Edit(this, options.marginTop, "marginTop")),
      marginBottom_(Edit(this, options.marginBottom, "marginBottom")),
      marginLeft_(Edit(this, options.marginLeft, "marginLeft")),
      marginRight_(Edit(this, options.marginRight, "marginRight")),
      frameStyle_(new QComboBox(this)),
      frameWidth_(Choices(this, ui::PrintFrameWidths, FrameWidthIndex(options.frameWidth), "frameWidth")),
      fontFace_(EditableCombo(this, "fontFace")),
      fontHeight_(EditableCombo(this, "fontHeight")),
      bold_(Check(this, ui::CursorBold, options.bold, "bold")),
      italic_(Check(this, ui::CursorItalic, options.italic, "italic")),
      colorButton_(new QPushButton(this)),
      fileName_(Check(this, ui::PrintFileNameCheck, options.printFileName, "printFileName")),
      pageNumber_(Check(this, ui::PrintPageNumberCheck, options.printPageNumber, "printPageNumber")),
      date_(Check(this, ui::PrintDateCheck, options.printDate, "printDate")),
      monochrome_(Check(this, ui::PrintMonochromeCheck, options.monochrome, "monochrome")) {
  setObjectName("CPrintOptionDlg");
  setWindowTitle(Text(ui::PrintOptionsCaption));
  frameStyle_->setObjectName("frameStyle");
  FillLineStyleCombo(frameStyle_);
  // A stored style below 0 or past the combo's last entry starts on index 0.
  frameStyle_->setCurrentIndex(options.frameStyle >= 0 && options.frameStyle < frameStyle_->count() ? options.frameStyle
                                                                                                   : 0);
  // The face list holds every family the font database reports; the stored face is then shown as
  // the combo's text.
  fontFace_->addItems(QFontDatabase::families());
  ShowComboText(fontFace_, QString::fromStdString(options.fontFace));
  // The size list offers only the fixed sizes, but the stored height is shown as its decimal text,
  // so it can be a size the list lacks.
  for (int size : kFontSizes) fontHeight_->addItem(QString::number(size));
  ShowComboText(fontHeight_, QString::number(options.fontHeight));
  colorButton_->setObjectName("color");
  // The button shows the colour as a 32 by 14 swatch icon, which ChooseColor redraws after a
  // change.
  colorButton_->setIconSize(QSize(32, 14));
  colorButton_->setIcon(ColorSwatch(color_));

  auto* titleForm = new QFormLayout;
  titleForm->addRow(BuddyLabel(this, ui::PrintTitleLabel, title_), title_);

  auto* margins = new QGroupBox(Text(ui::PrintMarginsGroup), this);
  auto* marginGrid = new QGridLayout(margins);
  marginGrid->addWidget(BuddyLabel(this, ui::MarginTopLabel, marginTop_), 0, 0);
  marginGrid->addWidget(marginTop_, 0, 1);
  marginGrid->addWidget(BuddyLabel(this, ui::MarginBottomLabel, marginBottom_), 0, 2);
  marginGrid->addWidget(marginBottom_, 0, 3);
  marginGrid->addWidget(BuddyLabel(this, ui::MarginLeftLabel, marginLeft_), 1, 0);
  marginGrid->addWidget(marginLeft_, 1, 1);
  marginGrid->addWidget(BuddyLabel(this, ui::MarginRightLabel, marginRight_), 1, 2);
  marginGrid->addWidget(marginRight_, 1, 3);

  auto* frame = new QGroupBox(Text(ui::PrintFrameGroup), this);
  auto* frameRow = new QHBoxLayout(frame);
  // Stretch factor 1 gives the style combo the row's spare width, while the width combo keeps its
  // own size.
  frameRow->addWidget(frameStyle_, 1);
  frameRow->addWidget(frameWidth_);

  auto* font = new QGroupBox(Text(ui::PrintFontGroup), this);
  auto* fontGrid = new QGridLayout(font);
  fontGrid->addWidget(fontFace_, 0, 0, 1, 2);
  fontGrid->addWidget(fontHeight_, 0, 2);
  fontGrid->addWidget(bold_, 1, 0);
  fontGrid->addWidget(italic_, 1, 1);
  auto* colorRow = new QHBoxLayout;
  colorRow->addWidget(BuddyLabel(this, ui::PrintColorLabel, colorButton_));
  colorRow->addWidget(colorButton_);
  colorRow->addStretch();
  // The colour row spans all three columns of the font grid, under the face, size and style boxes.
  fontGrid->addLayout(colorRow, 2, 0, 1, 3);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(titleForm);
  layout->addWidget(margins);
  layout->addWidget(frame);
  layout->addWidget(font);
  for (QCheckBox* check : {fileName_, pageNumber_, date_, monochrome_}) layout->addWidget(check);
  layout->addWidget(OkCancel(this));

  // The colour has no widget of its own; this button is the only way to change color_.
  connect(colorButton_, &QPushButton::clicked, this, &CPrintOptionDlg::ChooseColor);
}

PrintOptions CPrintOptionDlg::Entered() const {
  // The result starts from the stored record, so any field this dialog does not show keeps its
  // value.
  PrintOptions entered = options_;
  entered.title = title_->text().toStdString();
  entered.marginTop = marginTop_->text().toStdString();
  entered.marginBottom = marginBottom_->text().toStdString();
  entered.marginLeft = marginLeft_->text().toStdString();
  entered.marginRight = marginRight_->text().toStdString();
  // A current index of -1 (no entry chosen) leaves the stored value.
  if (frameStyle_->currentIndex() >= 0) entered.frameStyle = frameStyle_->currentIndex();
  if (frameWidth_->currentIndex() >= 0) entered.frameWidth = kFrameWidths[static_cast<size_t>(frameWidth_->currentIndex())];
  // An emptied face is no choice: the face stays as it was.
  const QString face = fontFace_->currentText().trimmed();
  if (!face.isEmpty()) entered.fontFace = face.toStdString();
  const QString size = fontHeight_->currentText().trimmed();
  // The size is converted only when its text differs from the stored height's text. Example:
  // stored 10 with text "10" keeps 10 exactly, while "12" goes through ToolBarFontSize.
  if (size != QString::number(options_.fontHeight)) entered.fontHeight = ToolBarFontSize(size.toStdString());
  entered.bold = bold_->isChecked();
  entered.italic = italic_->isChecked();
  // Takes color_ rather than a widget value, so it holds the last colour AskColor reported, or the
  // stored one.
  entered.textColor = color_;
  entered.printFileName = fileName_->isChecked();
  entered.printPageNumber = pageNumber_->isChecked();
  entered.printDate = date_->isChecked();
  entered.monochrome = monochrome_->isChecked();
  return entered;
}

void CPrintOptionDlg::ChooseColor() {
  // The swatch is redrawn only when AskColor reports a choice.
  if (AskColor(this, color_)) colorButton_->setIcon(ColorSwatch(color_));
}

void CPrintOptionDlg::accept() {
  // options_ changes only on an entry that validates, so a refused OK leaves options() as it was.
  const PrintOptions entered = Entered();
  const std::string message = entered.Validate();
  if (!message.empty()) {
    ShowEntryError(this, message);
    return;
  }
  options_ = entered;
  QDialog::accept();
}

// ---- COleStyleDlg -----------------------------------------------------------------------

COleStyleDlg::COleStyleDlg(const ItemStyle& style, QWidget* parent)
    : QDialog(parent),
      showNames_(Check(this, ui::ItemShowNamesCheck, style.showNames, "showNames")),
      showRuler_(Check(this, ui::ItemShowRulerCheck, style.showRuler, "showRuler")),
      outerFrame_(Check(this, ui::ItemOuterFrameCheck, style.outerFrame, "outerFrame")) {
  setObjectName("COleStyleDlg");
  setWindowTitle(Text(ui::ItemStyleCaption));
  auto* note = new QLabel(Text(ui::ItemStyleNote), this);
  note->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  for (QCheckBox* check : {showNames_, showRuler_, outerFrame_}) layout->addWidget(check);
  layout->addWidget(note);
  layout->addWidget(OkCancel(this));
}

ItemStyle COleStyleDlg::style() const {
  // The ItemStyle is built new rather than from the style passed in, so any fields it has beyond
  // these three keep their defaults.
  ItemStyle style;
  style.showNames = showNames_->isChecked();
  style.showRuler = showRuler_->isChecked();
  style.outerFrame = outerFrame_->isChecked();
  return style;
}

}  // namespace pulsor
