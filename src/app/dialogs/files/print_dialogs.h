#pragma once
// The dialogs of printing and of the embedded items: the print options
// ("印刷ｵﾌﾟｼｮﾝ") and the item style ("OLEｱｲﾃﾑの表示ｽﾀｲﾙ").

#include <QDialog>

#include "view/print/embedded_items.h"
#include "view/print/print_layout.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace pulsor {

// Edits the print options; options() is what was entered once accepted.
// OK stays in the dialog while an entry does not read.
class CPrintOptionDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CPrintOptionDlg(const PrintOptions& options, QWidget* parent = nullptr);

  const PrintOptions& options() const { return options_; }
  void accept() override;

 private:
  PrintOptions Entered() const;
  void ChooseColor();

  PrintOptions options_;
  int32_t color_;
  QLineEdit* title_;
  QLineEdit* marginTop_;
  QLineEdit* marginBottom_;
  QLineEdit* marginLeft_;
  QLineEdit* marginRight_;
  QComboBox* frameStyle_;
  QComboBox* frameWidth_;
  QComboBox* fontFace_;
  QComboBox* fontHeight_;
  QCheckBox* bold_;
  QCheckBox* italic_;
  QPushButton* colorButton_;
  QCheckBox* fileName_;
  QCheckBox* pageNumber_;
  QCheckBox* date_;
  QCheckBox* monochrome_;
};

// Edits the item style; style() is the choice once accepted.
class COleStyleDlg : public QDialog {
  Q_OBJECT

 public:
  explicit COleStyleDlg(const ItemStyle& style, QWidget* parent = nullptr);

  ItemStyle style() const;

 private:
  QCheckBox* showNames_;
  QCheckBox* showRuler_;
  QCheckBox* outerFrame_;
};

}  // namespace pulsor
