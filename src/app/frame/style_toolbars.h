#pragma once
// The two attribute tool bars: "[色]" (colour, font face, size, bold,
// italic) and "[線]" (line style, width, edge arrows, slope). Each shows a
// style record (the chart's current style) and reports every attribute the
// user changes, one signal each time, with the value already held to its
// range. The caller applies it (ApplyStyleAttribute) and shows the new
// current style with ShowStyle.

#include <QToolBar>

#include "model/signal.h"
#include "view/edit/edit_commands.h"

class QComboBox;
class QLineEdit;
class QToolButton;

namespace pulsor {

class CColorToolBar : public QToolBar {
  Q_OBJECT

 public:
  explicit CColorToolBar(QWidget* parent = nullptr);

  // Shows `style`. The notifications the boxes give while they are being
  // refreshed are not changes of the user's and are not reported.
  void ShowStyle(const RowStyle& style);
  const RowStyle& currentStyle() const { return style_; }

  // The colour button's choice (the button opens the colour dialog).
  void ChooseColor(int32_t color);

 Q_SIGNALS:
  // Color, FontFace (with `face`), FontSize, Bold (weight 700 or 400) or
  // Italic (1 or 0).
  void attributeChanged(const pulsor::StyleChange& change);

 private:
  void Report(StyleAttribute attribute, int32_t value, const std::string& face = {});
  void OpenColorDialog();
  void FaceChosen();
  void SizeTyped();

  RowStyle style_;
  bool refreshing_ = false;
  QToolButton* color_;
  QComboBox* face_;
  QLineEdit* size_;
  QAction* bold_;
  QAction* italic_;
};

class CLineToolBar : public QToolBar {
  Q_OBJECT

 public:
  explicit CLineToolBar(QWidget* parent = nullptr);

  void ShowStyle(const RowStyle& style);
  const RowStyle& currentStyle() const { return style_; }
  // The alert picture at the bar's end: shown while the cursor list of the
  // active chart reports a width outside its limits.
  void ShowAlert(bool on);
  bool alertShown() const;

 Q_SIGNALS:
  // LineStyle, LineWidth, Arrow or Slope.
  void attributeChanged(const pulsor::StyleChange& change);

 private:
  void Report(StyleAttribute attribute, int32_t value);
  void WidthChosen(const QString& text);
  void SlopeChosen(const QString& text);
  void ShowWidth();
  void ShowSlope();

  RowStyle style_;
  bool refreshing_ = false;
  QComboBox* lineStyle_;
  QComboBox* width_;
  QComboBox* arrow_;
  QComboBox* slope_;
  QAction* alert_ = nullptr;
};

}  // namespace pulsor
