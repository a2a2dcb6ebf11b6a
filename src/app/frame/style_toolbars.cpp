/*
 * Two tool bars that show a chart row's style and turn the user's edits into StyleChange signals.
 * The owner calls ShowStyle with the current style; this copies it into style_ and into the
 * widgets while refreshing_ is set, so nothing is reported. A user edit first updates style_, then
 * Report emits attributeChanged with one attribute and its new value. The line bar also holds an
 * alert picture that is shown or hidden only through ShowAlert.
 */
#include "app/frame/style_toolbars.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolButton>

#include "app/dialogs/widgets/color_swatch.h"
#include "app/dialogs/widgets/dialog_parts.h"
#include "app/dialogs/widgets/line_style_combo.h"
#include "view/edit/edit_dialog_records.h"
#include "view/edit/edit_dialog_texts.h"

namespace pulsor {

namespace {

// The ui:: texts are UTF-8 byte strings, and each one is converted here.
QString Text(const char* text) { return QString::fromUtf8(text); }

// A red disc with a white "!": a width is out of its limits.
QPixmap AlertPicture() {
  constexpr int kSize = 18;
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(220, 0, 0));
  painter.drawEllipse(1, 1, kSize - 2, kSize - 2);
  painter.setPen(QPen(Qt::white, 2));
  // With kSize 18, the stroke runs at x 9 from y 4 to y 10, and the dot at y 13 leaves a gap under
  // it.
  painter.drawLine(kSize / 2, 4, kSize / 2, kSize - 8);
  painter.drawPoint(kSize / 2, kSize - 5);
  return pixmap;
}

}  // namespace

// ---- CColorToolBar ----------------------------------------------------------------------

CColorToolBar::CColorToolBar(QWidget* parent)
    : QToolBar(Text(ui::ColorBarTitle), parent),
      color_(new QToolButton(this)),
      face_(EditableCombo(this, "fontFace")),
      size_(new QLineEdit(this)) {
  setObjectName("colorToolBar");
  color_->setObjectName("color");
  color_->setText(Text(ui::ColorBarColor));
  color_->setToolTip(Text(ui::ColorBarColor));
  color_->setIconSize(QSize(16, 16));
  // The font list is read once, when the bar is built; faces installed later do not appear in it.
  face_->addItems(QFontDatabase::families());
  face_->setMinimumContentsLength(14);
  face_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  size_->setObjectName("fontSize");
  // The width fits four digits plus 12 pixels of frame and margin.
  size_->setMaximumWidth(size_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);

  addWidget(color_);
  addWidget(new QLabel(Text(ui::ColorBarFont), this));
  addWidget(face_);
  addWidget(size_);
  bold_ = addAction(Text(ui::ColorBarBold));
  bold_->setObjectName("bold");
  bold_->setCheckable(true);
  italic_ = addAction(Text(ui::ColorBarItalic));
  italic_->setObjectName("italic");
  italic_->setCheckable(true);

  connect(color_, &QToolButton::clicked, this, &CColorToolBar::OpenColorDialog);
  // activated fires only on a user's pick, not on setCurrentIndex. A face typed into the editable
  // box arrives through returnPressed instead.
  connect(face_, &QComboBox::activated, this, &CColorToolBar::FaceChosen);
  connect(face_->lineEdit(), &QLineEdit::returnPressed, this, &CColorToolBar::FaceChosen);
  connect(size_, &QLineEdit::returnPressed, this, &CColorToolBar::SizeTyped);
  // triggered, not toggled: only the user's clicks, never a refresh.
  connect(bold_, &QAction::triggered, this, [this](bool on) {
    // style_ changes before Report, so the bar's copy already holds the new weight when the owner
    // reacts.
    style_.fontWeight = WeightOf(on);
    Report(StyleAttribute::Bold, style_.fontWeight);
  });
  connect(italic_, &QAction::triggered, this, [this](bool on) {
    style_.italic = on ? 1 : 0;
    Report(StyleAttribute::Italic, style_.italic);
  });
  // Shows the default-built style_, so the widgets match it from the start; refreshing_ keeps this
  // from being reported.
  ShowStyle(style_);
}

void CColorToolBar::ShowStyle(const RowStyle& style) {
  // Any handler that reaches Report while the widgets are being set emits nothing until this flag
  // drops again.
  refreshing_ = true;
  style_ = style;
  color_->setIcon(ColorSwatch(style.color, QSize(16, 16)));
  ShowComboText(face_, QString::fromStdString(style.fontFace));
  size_->setText(QString::number(style.fontHeight));
  bold_->setChecked(IsBold(style.fontWeight));
  italic_->setChecked(style.italic != 0);
  refreshing_ = false;
}

// face is filled only for FontFace; the other attributes carry their value alone.
void CColorToolBar::Report(StyleAttribute attribute, int32_t value, const std::string& face) {
  if (refreshing_) return;
  StyleChange change;
  change.attribute = attribute;
  change.value = value;
  change.face = face;
  Q_EMIT attributeChanged(change);
}

void CColorToolBar::OpenColorDialog() {
  // getColor returns an invalid color on cancel, so a cancelled dialog changes nothing.
  const QColor chosen = QColorDialog::getColor(ToQColor(style_.color), this);
  if (chosen.isValid()) ChooseColor(BgrOf(chosen));
}

void CColorToolBar::ChooseColor(int32_t color) {
  style_.color = color;
  color_->setIcon(ColorSwatch(color, QSize(16, 16)));
  Report(StyleAttribute::Color, color);
}

void CColorToolBar::FaceChosen() {
  const QString face = face_->currentText().trimmed();
  if (face.isEmpty()) {
    // No face is no choice: the box shows the face in use again.
    ShowComboText(face_, QString::fromStdString(style_.fontFace));
    return;
  }
  // The trimmed text is stored and shown, so " Sans " becomes "Sans" in both the box and the
  // report.
  style_.fontFace = face.toStdString();
  ShowComboText(face_, face);
  Report(StyleAttribute::FontFace, 0, style_.fontFace);
}

void CColorToolBar::SizeTyped() {
  // Whatever ToolBarFontSize makes of the text is stored and written back, so the box shows the
  // size in use. The size is reported even when it is unchanged.
  const int size = ToolBarFontSize(size_->text().toStdString());
  style_.fontHeight = size;
  size_->setText(QString::number(size));
  Report(StyleAttribute::FontSize, size);
}

// ---- CLineToolBar -------------------------------------------------------------------------

CLineToolBar::CLineToolBar(QWidget* parent)
    : QToolBar(Text(ui::LineBarTitle), parent),
      lineStyle_(new QComboBox(this)),
      width_(EditableCombo(this, "lineWidth")),
      arrow_(new QComboBox(this)),
      slope_(EditableCombo(this, "slope")) {
  setObjectName("lineToolBar");
  lineStyle_->setObjectName("lineStyle");
  arrow_->setObjectName("arrow");
  FillLineStyleCombo(lineStyle_);
  // The drawn styles tell themselves apart well before the dotted entry's
  // text ends; the bar stays short.
  lineStyle_->setMaximumWidth(lineStyle_->iconSize().width() + 40);
  for (const char* width : ui::LineWidthChoices) width_->addItem(Text(width));
  width_->setMinimumContentsLength(3);
  for (const char* arrow : ui::ArrowChoices) arrow_->addItem(Text(arrow));
  for (const char* slope : ui::SlopeChoices) slope_->addItem(Text(slope));
  slope_->setMinimumContentsLength(5);

  addWidget(new QLabel(Text(ui::LineBarStyle), this));
  addWidget(lineStyle_);
  addWidget(width_);
  addWidget(new QLabel(Text(ui::LineBarEdge), this));
  addWidget(arrow_);
  addWidget(slope_);
  auto* alert = new QLabel(this);
  alert->setObjectName("alertLabel");
  alert->setPixmap(AlertPicture());
  // A widget on a tool bar is shown and hidden through the action addWidget returns, so alert_
  // keeps that action.
  alert_ = addWidget(alert);
  alert_->setVisible(false);

  // The entry index is stored as the value itself, so the order of the entries must match the
  // numbering of lineStyle and arrow.
  connect(lineStyle_, &QComboBox::activated, this, [this](int index) {
    style_.lineStyle = index;
    Report(StyleAttribute::LineStyle, index);
  });
  connect(arrow_, &QComboBox::activated, this, [this](int index) {
    style_.arrow = index;
    Report(StyleAttribute::Arrow, index);
  });
  // A picked entry is read back as text, so it goes through the same parsing as typed text.
  connect(width_, &QComboBox::activated, this, [this](int index) { WidthChosen(width_->itemText(index)); });
  connect(width_->lineEdit(), &QLineEdit::returnPressed, this, [this] { WidthChosen(width_->currentText()); });
  connect(slope_, &QComboBox::activated, this, [this](int index) { SlopeChosen(slope_->itemText(index)); });
  connect(slope_->lineEdit(), &QLineEdit::returnPressed, this, [this] { SlopeChosen(slope_->currentText()); });
  ShowStyle(style_);
}

void CLineToolBar::ShowStyle(const RowStyle& style) {
  refreshing_ = true;
  style_ = style;
  {
    const QSignalBlocker styleBlocker(lineStyle_);
    const QSignalBlocker arrowBlocker(arrow_);
    // A value outside the list leaves the box blank (index -1). For example, lineStyle 7 with 5
    // entries shows nothing.
    lineStyle_->setCurrentIndex(style.lineStyle >= 0 && style.lineStyle < lineStyle_->count() ? style.lineStyle : -1);
    // The blockers end at the closing brace, before the width and slope boxes are set.
    arrow_->setCurrentIndex(style.arrow >= 0 && style.arrow < arrow_->count() ? style.arrow : -1);
  }
  ShowWidth();
  ShowSlope();
  refreshing_ = false;
}

void CLineToolBar::Report(StyleAttribute attribute, int32_t value) {
  if (refreshing_) return;
  StyleChange change;
  change.attribute = attribute;
  change.value = value;
  Q_EMIT attributeChanged(change);
}

void CLineToolBar::WidthChosen(const QString& text) {
  // The box is rewritten with the stored width, so it shows the number kept rather than the text
  // typed.
  style_.lineWidth = ToolBarLineWidth(text.toStdString());
  ShowWidth();
  Report(StyleAttribute::LineWidth, style_.lineWidth);
}

void CLineToolBar::SlopeChosen(const QString& text) {
  style_.edgeAngle = ToolBarSlope(text.toStdString());
  ShowSlope();
  Report(StyleAttribute::Slope, style_.edgeAngle);
}

void CLineToolBar::ShowWidth() { ShowComboText(width_, QString::number(style_.lineWidth)); }

void CLineToolBar::ShowSlope() {
  // An angle that matches a listed choice shows that choice's text; any other angle shows as its
  // number.
  const int choice = SlopeChoiceIndex(style_.edgeAngle);
  ShowComboText(slope_, choice >= 0 ? Text(ui::SlopeChoices[choice]) : QString::number(style_.edgeAngle));
}

void CLineToolBar::ShowAlert(bool on) { alert_->setVisible(on); }

// Reads the action's visible flag, which is the value ShowAlert last set, even while the bar
// itself is hidden.
bool CLineToolBar::alertShown() const { return alert_->isVisible(); }

}  // namespace pulsor
