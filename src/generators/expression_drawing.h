#pragma once
// Drawing rows from expressions: a logic signal from a logic expression or a
// truth table, a bus from arithmetic over other buses of its width. The row
// keeps its expression and delay, so it can be drawn again through its
// dialog, by quick update (every marked row at once) or from a CSV file.
//
// This file holds what the commands do; the dialogs that ask for the
// expression live with the editor and call in here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "view/edit/copy_area.h"
#include "view/input/selection.h"

namespace pulsor {

// Messages and questions in the middle of a generator command: the editor
// answers with message boxes, the command line and the tests by script.
class GeneratorHost {
 public:
  virtual ~GeneratorHost() = default;
  // A message box with an OK button and the product caption.
  virtual void ShowMessage(std::string_view text) = 0;
  // OK and Cancel; true for OK.
  virtual bool AskOkCancel(std::string_view text) = 0;
};

// What the drawing operations work with.
struct ExpressionDrawContext {
  CPlsDoc& doc;
  // The view's selection: the bus drawing clears it, and a whole-row
  // selection there decides whether it fills the delay with X. None for
  // callers without a view.
  Selection* selection = nullptr;
  GeneratorHost* host = nullptr;  // without one, messages go nowhere and questions are answered OK
  CopyArea* copyArea = nullptr;   // the process's own copy area when none
};

// The drawing operations. `start` and `end` are absolute chart times; the
// computed waveform goes into row `target` at start + delay. With fitMode
// (logic and truth table) the row ends where the drawn waveform ends and
// shows X before the delay; for a bus, fitMode lets the target take the
// width of the first operand of another width. Unless noFollow, the
// cursors and shapes of the row at or after the start make room for the
// drawn length, as for an inserted waveform. A failure shows its message
// and leaves the chart as it was. They do not commit.
bool DrawLogicExpression(ExpressionDrawContext& ctx, int target, double start, double end, std::string_view text,
                         double delay, int fitMode, int noFollow);
bool DrawTruthTable(ExpressionDrawContext& ctx, int target, double start, double end, std::string_view text,
                    double delay, int fitMode, int noFollow);
bool DrawBusExpression(ExpressionDrawContext& ctx, int target, double start, double end, std::string_view text,
                       double delay, int fitMode, int noFollow);

// How a computed waveform goes into its row.
struct Placement {
  bool cutAtEnd = false;   // the row ends where the drawn waveform ends
  bool fillDelay = false;  // X from 0 to the delay
  bool follow = true;      // cursors and shapes of the row make room
};
// Puts `edges` (times relative to their start, the last one marking the
// end) into row `target` at absolute time start + delay through the copy
// area, overwriting what was there. `edges` must not be empty. Does not
// commit.
void PlaceWaveform(ExpressionDrawContext& ctx, int target, double start, double delay, std::vector<SEdge> edges,
                   const Placement& how);

// Draws every row marked for quick update from its stored expression over
// the whole chart, then commits. Gives false (after the message) when no row
// is marked.
bool RunQuickUpdate(ExpressionDrawContext& ctx);

// ---- The three dialog commands ---------------------------------------------------

enum class ExpressionTool { Logic, Bus, TruthTable };

// Whether the command is offered: exactly one row selected (a time range on
// it or the whole row), a logic signal (logic, truth table) or a bus.
bool CanDrawExpression(const CPlsDoc& doc, const Selection& selection, ExpressionTool tool);

// The dialog command as it starts: the target, the range to draw, and what
// the dialog shows first.
struct ExpressionCommand {
  ExpressionTool tool = ExpressionTool::Logic;
  int target = -1;
  double start = 0;  // absolute
  double end = 0;
  int fitMode = 0;
  std::string caption;
  std::string expression;  // the expression, or the stored table's text
  std::string delayText;
  // Names of the other rows the expression may use, first lines, in list
  // order, each once; and the names that appeared more than once.
  std::vector<std::string> candidates;
  std::vector<std::string> duplicates;
};

// None when the command is not offered for this selection.
std::optional<ExpressionCommand> BeginExpressionCommand(const CPlsDoc& doc, const Selection& selection,
                                                        ExpressionTool tool);
// The warning shown before the dialog opens; empty when no name is repeated.
std::string DuplicateNamesMessage(const ExpressionCommand& command);

enum class ExpressionDialogOutcome {
  Drawn,    // drawn and stored; committed
  Cleared,  // the stored expression was cleared; committed
  Reopen,   // a message was shown or the clearing was not confirmed: the dialog opens again
};

// The dialog's OK: reads the delay, draws with the entered expression (a
// truth table's text for that tool) and stores it, or, for an empty
// expression, asks and clears the stored one.
ExpressionDialogOutcome AcceptExpressionDialog(ExpressionDrawContext& ctx, const ExpressionCommand& command,
                                               std::string_view expression, std::string_view delayText);

// ---- The truth-table dialog's table ----------------------------------------------

// Inputs and one output text ("L" or "H") per row; row i has input j at H
// when bit j of i is 1.
struct TruthTableEdit {
  std::vector<std::string> inputs;
  std::vector<std::string> outputs;

  // A stored table: an empty input name is left out, an empty output reads
  // as "L"; a text without the outputs part gives an empty table.
  static TruthTableEdit FromText(std::string_view text);
  std::string ToText() const;

  int RowCount() const { return static_cast<int>(outputs.size()); }
  // "H" or "L": input `input` (0-based) in row `row`.
  static const char* InputCell(int row, int input);

  // Adds `name` as the last input, keeping the outputs for both values of
  // the new input; false when it already is an input.
  bool AddInput(const std::string& name);
  // "L" or an empty text becomes "H", anything else "L".
  void ToggleOutput(int row);
  // Keeps the rows in which input k was L.
  void RemoveInput(int k);
  void RenameInput(int k, const std::string& name);
  void Clear();
  // The names input k may be replaced by: candidates that are not inputs.
  std::vector<std::string> ReplacementNames(int k, const std::vector<std::string>& candidates) const;
  // The removal question for input k.
  std::string RemoveQuestion(int k) const;
};

// ---- The CSV file of a chart's expressions ----------------------------------------

bool HasStoredExpressions(const CPlsDoc& doc);
// The file's text (UTF-8): one line per logic expression and bus expression,
// the first of each name only; truth tables are not written.
std::string ExpressionCsvText(const CPlsDoc& doc);

struct CsvWriteResult {
  bool ok = false;
  std::string message;  // what to show when not ok
  std::string warning;  // written, but not in code page 932 (a text needed UTF-8)
};
// Writes the file in code page 932 (UTF-8 when some text has no code there).
CsvWriteResult WriteExpressionCsv(const CPlsDoc& doc, const std::string& path);

// Reads the lines of a CSV file into the chart: each names a row (created
// when missing), sets its expression and delay and draws it. Ends with a
// commit. False (after the message) when the file cannot be read.
bool ReadExpressionCsv(ExpressionDrawContext& ctx, const std::string& path);
// The same from text already read (UTF-8 or code page 932).
void ApplyExpressionCsv(ExpressionDrawContext& ctx, std::string_view bytes);

}  // namespace pulsor
