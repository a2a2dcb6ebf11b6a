#pragma once
// The dialogs of the annotations and cursors: the text box's text
// ("CTextBoxDlg"), adding, deleting and jumping to marks, a mark's settings,
// a cursor's settings ("CConfigCursorDlg"), a turnaround mark's settings
// ("CConfigTurnAroundDlg") and the ruler band's own units ("目盛の拡張設定").
//
// The dialogs fill the records of view/annotations/shapes.h, view/annotations/marks.h,
// view/annotations/cursors.h and view/annotations/time_scale_rows.h; the Run... functions open one,
// keep it open while the record refuses what was typed, and apply the
// record, which ends the change with CommitChange (the ruler units commit
// here). Positions given to them are client pixels of `parent`, the chart
// widget.

#include <QDialog>
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>

#include "document/document.h"
#include "view/annotations/annotation_input.h"
#include "view/annotations/cursors.h"
#include "view/annotations/marks.h"
#include "view/annotations/shapes.h"
#include "view/annotations/time_scale_rows.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace pulsor {

// ---- Text boxes --------------------------------------------------------------------------

// A text box's lines and "背景隠蔽(&T)".
class CTextBoxDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CTextBoxDlg(const TextBoxEntry& entry, QWidget* parent = nullptr);
  TextBoxEntry entry() const;

 private:
  QPlainTextEdit* text_;
  QCheckBox* opaque_;
};

// ---- Marks -------------------------------------------------------------------------------

// "ﾏｰｸ追加": the new mark's label.
class CAddMarkDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAddMarkDlg(QWidget* parent = nullptr);
  std::string label() const;

 private:
  QLineEdit* label_;
};

// "ﾏｰｸ削除": OK removes the mark chosen in the list; "すべて削除" asks
// and, answered yes, removes every mark and closes the dialog.
class CDeleteMarkDlg : public QDialog {
  Q_OBJECT

 public:
  CDeleteMarkDlg(CPlsDoc& doc, QWidget* parent = nullptr);
  // What was removed once the dialog is closed.
  bool removed() const { return removed_; }
  void accept() override;

 private:
  void DeleteAll();

  CPlsDoc& doc_;
  QListWidget* marks_;
  bool removed_ = false;
};

// A mark's settings page; stays open until its position reads as a time.
class CMarkSettingsDlg : public QDialog {
  Q_OBJECT

 public:
  CMarkSettingsDlg(CPlsDoc& doc, int mark, QWidget* parent = nullptr);
  MarkSettings settings() const;
  void accept() override;

 private:
  void ChooseColor();

  CPlsDoc& doc_;
  int mark_;
  MarkSettings settings_;
  QLineEdit* label_;
  QLineEdit* position_;
  QPushButton* color_;
  QComboBox* lineStyle_;
  QComboBox* lineWidth_;
  QCheckBox* showLabel_;
  QCheckBox* labelFrame_;
  QCheckBox* showLine_;
  QCheckBox* setAsDefault_;
};

// "ﾏｰｸ ｼﾞｬﾝﾌﾟ": every mark in "飛び先(&T):"; a double-click chooses too.
class CMarkJumpDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CMarkJumpDlg(const CPlsDoc& doc, QWidget* parent = nullptr);
  // The chosen mark, -1 for none.
  int chosen() const;

 private:
  QListWidget* marks_;
};

// ---- Cursors -----------------------------------------------------------------------------

// "CConfigCursorDlg": every field of a width or trigger cursor. "符号反転"
// turns the width round and exchanges the two ends' shapes and heights;
// "削除" stays pressed and makes OK remove the cursor.
class CConfigCursorDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CConfigCursorDlg(const CursorSettings& settings, QWidget* parent = nullptr);
  CursorSettings settings() const;

 private:
  void InvertSign();
  void ChooseColor();
  void Show(const CursorSettings& settings);

  // The colour, and the style and width while they are none of the
  // choices, stay as they came.
  CursorSettings settings_;
  QLineEdit* width_;
  QCheckBox* showWidth_;
  QCheckBox* showLabel_;
  QCheckBox* moveLeftEnd_;
  QCheckBox* textOutLeft_;
  QCheckBox* detached_;
  QComboBox* type_;
  QComboBox* leftShape_;
  QComboBox* rightShape_;
  QComboBox* leftHeight_;
  QComboBox* rightHeight_;
  QCheckBox* showThreshold_;
  QLineEdit* leftThreshold_;
  QLineEdit* rightThreshold_;
  QLineEdit* label_;
  QPushButton* color_;
  QComboBox* lineStyle_;
  QComboBox* lineWidth_;
  QComboBox* fontFace_;
  QComboBox* fontSize_;
  QCheckBox* bold_;
  QCheckBox* italic_;
  QPushButton* delete_;
  QPushButton* invert_;
};

// "CConfigTurnAroundDlg": colour, line style and width, and "削除".
class CConfigTurnAroundDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CConfigTurnAroundDlg(const TurnaroundSettings& settings, QWidget* parent = nullptr);
  TurnaroundSettings settings() const;

 private:
  void ChooseColor();

  TurnaroundSettings settings_;
  QPushButton* color_;
  QComboBox* lineStyle_;
  QComboBox* lineWidth_;
  QPushButton* delete_;
};

// ---- The ruler band's units ---------------------------------------------------------------------

// "目盛の拡張設定": stores into `axis` on OK; stays open while the width
// does not read or is 0. OK on the fields as they opened changes nothing.
class CRulerUnitsDlg : public QDialog {
  Q_OBJECT

 public:
  CRulerUnitsDlg(TimeAxis& axis, QWidget* parent = nullptr);
  RulerUnitsEntry entry() const;
  void accept() override;

 private:
  void UpdateEnabled();

  TimeAxis& axis_;
  QCheckBox* custom_;
  QLineEdit* width_;
  QLineEdit* unitName_;
  QComboBox* unitPosition_;
};

// ---- The flows ------------------------------------------------------------------------------------

// The text of text box `shapeIndex`, the dialog over the box. True when
// accepted (and committed); false when cancelled or not a text box.
bool RunTextBoxDialog(QWidget* parent, CPlsDoc& doc, int shapeIndex);

// "ここに追加(&A)...": a mark at the tracking pointer's snapped time
// (`trackingOffset`, relative to the origin). True when added (and
// committed). The window then puts the mouse pointer back and clears the
// selection.
bool RunAddMarkDialog(QWidget* parent, CPlsDoc& doc, double trackingOffset);

// "削除(&D)...": true when a mark or all of them went (committed).
bool RunDeleteMarkDialog(QWidget* parent, CPlsDoc& doc);

// Mark `mark`'s settings: true when accepted (and committed).
bool RunMarkSettingsDialog(QWidget* parent, CPlsDoc& doc, int mark);

// "その他のﾏｰｸへｼﾞｬﾝﾌﾟ(&M)...": the chosen mark's index, nothing when
// cancelled or none was chosen. The caller jumps (JumpToMark).
std::optional<int> RunMarkJumpDialog(QWidget* parent, const CPlsDoc& doc);

// Cursor `cursor`'s settings, opened near `where` (the middle of its label
// line when not given). True when accepted (and committed).
bool RunCursorSettingsDialog(QWidget* parent, CPlsDoc& doc, int cursor, bool followMode,
                             std::optional<QPoint> where = std::nullopt);

// Turnaround mark `cursor`'s settings, opened near `where` (the mark when not
// given). True when accepted (and committed).
bool RunTurnaroundDialog(QWidget* parent, CPlsDoc& doc, int cursor, std::optional<QPoint> where = std::nullopt);

// The ruler band's units of a display-style dialog's working copy: true
// when accepted, `axis` then holding them. Commits nothing.
bool AskRulerUnits(QWidget* parent, TimeAxis& axis);
// The same on the chart itself: true when accepted (and committed when the
// units changed).
bool RunRulerUnitsDialog(QWidget* parent, CPlsDoc& doc);

// The dialogs the chart window's annotations open (ChartAnnotations), each
// modal over `parent` on the document `doc` gives at the time; `followMode`
// gives the view's follow mode for the cursor settings.
std::unique_ptr<AnnotationDialogs> MakeAnnotationDialogs(QWidget* parent, std::function<CPlsDoc&()> doc,
                                                         std::function<bool()> followMode);

}  // namespace pulsor
