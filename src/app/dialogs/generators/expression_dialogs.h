#pragma once
// The dialogs of expression-driven drawing: the logic and bus expression
// dialog ("CCalcLogicDlg"), the truth-table dialog ("CTrueTableDlg") with its
// table ("CTTListCtrl"), the message boxes the generators speak through, and
// the command that runs a dialog until the row is drawn or the user cancels.
//
// The dialogs only hold what is typed; generators/expression_drawing.h reads
// the delay, draws, stores and commits. A refused entry closes the dialog,
// shows its message and opens the dialog again with what was typed.

#include <QDialog>
#include <QTableView>
#include <QTableWidget>
#include <string>
#include <string_view>
#include <vector>

#include "generators/expression_drawing.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pulsor {

// The generators' messages and questions as message boxes with the
// program's caption over `parent`.
class QtGeneratorHost : public GeneratorHost {
 public:
  explicit QtGeneratorHost(QWidget* parent) : parent_(parent) {}
  void ShowMessage(std::string_view text) override;
  bool AskOkCancel(std::string_view text) override;

 private:
  QWidget* parent_;
};

// The parts every generator dialog is built from.
// A label that gives the focus to `buddy` by its mnemonic.
QLabel* BuddyLabel(QWidget* parent, const char* text, QWidget* buddy);
// OK and "ｷｬﾝｾﾙ", accepting and rejecting `dialog`.
QDialogButtonBox* GeneratorButtons(QDialog* dialog);
// Moves `dialog` just below row `row` of the chart `parent` shows, at the
// left of its waveform (above the row when there is no room below), kept on
// the screen. Without a parent the dialog stays where Qt puts it.
void PlaceNextToRow(QDialog& dialog, QWidget* parent, const CPlsDoc& doc, int row);

// What either dialog gives on OK.
struct ExpressionEntry {
  std::string expression;  // the typed expression, or the table's text
  std::string delayText;
};

// "論理式で描画" and "四則演算によるﾊﾞｽ描画": the expression, the delay and the
// names of the other rows; a double-click on a name types it into the
// expression.
class CCalcLogicDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CCalcLogicDlg(const ExpressionCommand& command, QWidget* parent = nullptr);
  ExpressionEntry entry() const;

 private:
  void KeepCaret();
  void InsertName(int index);

  std::vector<std::string> names_;
  QLineEdit* expression_;
  QLineEdit* delay_;
  QTableWidget* list_;
  // Where the caret and the selection of the expression were last: a click
  // on the list takes the focus, and with it the selection, away.
  int caret_ = 0;
  int selectionStart_ = -1;
  int selectionLength_ = 0;
};

class TruthTableModel;

// The truth table: the output column, then one column per input; one row
// per combination of the inputs. Rows are painted in the table's own grey
// (a selected one in pink), the output in a bold look. The cells are read
// from the table as they are painted, so a table of many inputs costs no
// item per cell.
class CTTListCtrl : public QTableView {
  Q_OBJECT

 public:
  static constexpr int kOutputWidth = 48;
  static constexpr int kInputWidth = 56;

  explicit CTTListCtrl(QWidget* parent = nullptr);
  // Shows `table` afresh (inputs may have come or gone).
  void Show(const TruthTableEdit& table);
  // Row `row`'s output changed.
  void ShowOutput(const TruthTableEdit& table, int row);

 private:
  TruthTableModel* model_;
};

// "真理値表で描画": the names of the other rows, the table built from them,
// the delay and the clear button.
class CTrueTableDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CTrueTableDlg(const ExpressionCommand& command, QWidget* parent = nullptr);
  ExpressionEntry entry() const;
  const TruthTableEdit& table() const { return table_; }

 private:
  void AddInput(int index);
  void ToggleOutput(int row);
  // The popup of an input column's header: remove the input or replace it
  // by another name.
  void InputMenu(int column);
  void RemoveInput(int k);
  void ClearTable();

  std::vector<std::string> names_;
  TruthTableEdit table_;
  QtGeneratorHost host_;
  QTableWidget* list_;
  CTTListCtrl* grid_;
  QLineEdit* delay_;
  QPushButton* clear_;
};

// The dialog command on the selected row: the duplicate names are reported
// first, then the tool's dialog opens next to the row until the row is drawn
// (or its expression cleared) or the dialog is cancelled. The drawing
// commits. Gives whether the chart changed.
bool RunExpressionCommand(QWidget* parent, CPlsDoc& doc, Selection& selection, ExpressionTool tool);

}  // namespace pulsor
