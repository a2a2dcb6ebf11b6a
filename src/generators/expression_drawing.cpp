/*
 * Draws waveforms computed from logic expressions, truth tables and bus expressions into chart
 * rows, and runs the dialogs and the CSV file that feed them. BeginExpressionCommand builds the
 * dialog's state from a one-row selection. AcceptExpressionDialog draws through
 * DrawLogicExpression, DrawTruthTable or DrawBusExpression, which parse with CLogicCalc, compute
 * change points with ComputeWaveform and hand them to PlaceWaveform; only then is the text stored
 * on the row. The draw functions never commit: AcceptExpressionDialog, RunQuickUpdate and
 * ApplyExpressionCsv each call CommitChange once, after all their drawing. TruthTableEdit holds
 * the dialog's table, where bit k of an output's index is the level of input k.
 */
#include "generators/expression_drawing.h"

#include <algorithm>

#include "document/atomic_file.h"
#include "document/chart_ops.h"
#include "document/encoding.h"
#include "generators/generator_texts.h"
#include "generators/logic_calc.h"
#include "model/time_value.h"
#include "model/waveform_ops.h"
#include "view/edit/edit_commands.h"

namespace pulsor {
namespace {

// Rejects negatives before the cast, so -1 cannot wrap to a huge size_t and pass the bound.
bool IsRowIndex(const CPlsDoc& doc, int row) { return row >= 0 && static_cast<size_t>(row) < doc.signals.size(); }

// The row name is appended directly after the message; with no host the message is dropped
// silently.
void Show(ExpressionDrawContext& ctx, std::string_view message, std::string_view name) {
  if (ctx.host) ctx.host->ShowMessage(std::string(message) + std::string(name));
}

// With no host there is nobody to ask, so the answer counts as OK and the action goes ahead.
bool Ask(ExpressionDrawContext& ctx, std::string_view question) { return !ctx.host || ctx.host->AskOkCancel(question); }

// Without a copy area of its own in the context, the shared one is used, and PlaceWaveform clears
// it before and after pasting.
CopyArea& AreaOf(ExpressionDrawContext& ctx) { return ctx.copyArea ? *ctx.copyArea : TheCopyArea(); }

// The operands must be rows of the chart other than the target: an
// expression drawn from its own row would read the waveform it replaces.
bool OperandsUsable(const CPlsDoc& doc, const std::vector<int>& operands, int target) {
  // An empty operand list is refused too, so an expression that names no row draws nothing.
  return !operands.empty() &&
         std::all_of(operands.begin(), operands.end(), [&](int row) { return IsRowIndex(doc, row) && row != target; });
}

}  // namespace

// ---- drawing -----------------------------------------------------------------------------

// Puts the computed change points into the target at start + delay through
// the copy area, overwriting what was there.
void PlaceWaveform(ExpressionDrawContext& ctx, int target, double start, double delay, std::vector<SEdge> edges,
                   const Placement& how) {
  CPlsDoc& doc = ctx.doc;
  const double origin = doc.timeAxis.originTime;
  // The last edge is the end marker, and its time (relative to start) is the fragment's length, so
  // callers must pass a non-empty list.
  const double length = edges.back().time;
  const SEdge endMarker = edges.back();
  CopyArea& area = AreaOf(ctx);
  // The area is emptied first so that only the computed fragment is pasted.
  area.Clear();
  area.content = CopyContent::TimeRange;
  area.length = length;
  CSignal fragment;
  fragment.kind = doc.signals[static_cast<size_t>(target)].kind;
  fragment.edges.assign(edges.begin(), edges.end());
  area.rows.push_back(std::move(fragment));

  // Room is made at start for the fragment's length before the paste, so later parts of the row
  // move along instead of being overwritten.
  if (how.follow) MakeRoomForFragments(doc, target, start, {length});
  // Edge times are stored relative to the time origin, while start is absolute; delay shifts the
  // drawing later. Example: origin 100, start 300, delay 20 pastes at 220.
  PasteFragments(doc, target, start + delay - origin, PASTE_OVERWRITE, area.rows);
  if (how.cutAtEnd) {
    CSignal& row = doc.signals.Mutable(static_cast<size_t>(target));
    // The end of the pasted fragment in the same absolute time; edges strictly after it are
    // removed, but one exactly at it is kept.
    const double last = start + length + delay;
    auto after = std::upper_bound(row.edges.begin(), row.edges.end(), last,
                                  [](double t, const SEdge& edge) { return t < edge.time; });
    row.edges.erase(after, row.edges.end());
    // The paste resumed the old waveform at the end; the row now ends there,
    // so its end takes the drawn value rather than an edge back to the old.
    if (!row.edges.empty() && row.edges.back().time == last) {
      // Gives that kept end edge the look and text of the computed end marker.
      row.edges.back().SetLookId(endMarker.LookId());
      row.edges.back().text = endMarker.text;
    }
  }
  area.Clear();
  // Only done when the row has edges; fills absolute time 0 up to delay with X, both shifted by
  // the origin like the paste.
  if (how.fillDelay && delay > 0 && !doc.signals[static_cast<size_t>(target)].edges.empty()) {
    CSignal& row = doc.signals.Mutable(static_cast<size_t>(target));
    SetValue(row, MakeEditContext(doc), -origin, delay - origin, LV_X);
  }
}

namespace {

// The target of a logic expression or truth table: a logic signal, or the
// message that it is not.
const CSignal* LogicTarget(ExpressionDrawContext& ctx, int target) {
  // An invalid index returns null without a message; only a row of the wrong kind, clocks
  // included, gets one.
  if (!IsRowIndex(ctx.doc, target)) return nullptr;
  const CSignal& row = ctx.doc.signals[static_cast<size_t>(target)];
  if (row.kind == KIND_SIGNAL) return &row;
  Show(ctx, msg::LogicExpressionOnBus, row.name);
  return nullptr;
}

// An expression that cannot be evaluated even at the first time point
// (an operator without a right operand, an operator the mode has no
// meaning for) is a faulty expression, not an empty waveform.
bool CannotEvaluate(ExpressionDrawContext& ctx, const std::vector<SEdge>& edges, ComputeStop stop,
                    std::string_view message, const CSignal& row) {
  // Empty edges with any other stop are not a fault: the caller then returns true and draws
  // nothing.
  if (!edges.empty() || stop != ComputeStop::EvaluationFailed) return false;
  Show(ctx, message, row.name);
  return true;
}

// Computes a parsed logic expression or table and places it; with fitMode
// the row ends with the drawn waveform and shows X before the delay.
bool DrawLogic(ExpressionDrawContext& ctx, int target, double start, double end, CLogicCalc& calc,
               CalcEvaluation evaluation, double delay, int fitMode, int noFollow, std::string_view message) {
  ComputeStop stop;
  // The target index is passed so the computation knows which row it writes; no bus format is
  // given for logic.
  std::vector<SEdge> edges = ComputeWaveform(ctx.doc, target, start, end, calc, evaluation, nullptr, &stop);
  if (CannotEvaluate(ctx, edges, stop, message, ctx.doc.signals[static_cast<size_t>(target)])) return false;
  if (!edges.empty()) {
    // fitMode 1 sets both the cut at the end and the X fill before the delay; noFollow 1 stops
    // later parts of the row from moving along.
    PlaceWaveform(ctx, target, start, delay, std::move(edges), {fitMode == 1, fitMode == 1, noFollow != 1});
  }
  return true;
}

}  // namespace

bool DrawLogicExpression(ExpressionDrawContext& ctx, int target, double start, double end, std::string_view text,
                         double delay, int fitMode, int noFollow) {
  const CSignal* row = LogicTarget(ctx, target);
  if (!row) return false;
  CLogicCalc calc;
  // The parse uses the row's kind; a parse failure and unusable operands show the same message.
  if (!calc.Parse(text, ctx.doc, row->kind) || !OperandsUsable(ctx.doc, calc.GetOperandSignals(), target)) {
    Show(ctx, msg::LogicExpressionError, row->name);
    return false;
  }
  return DrawLogic(ctx, target, start, end, calc, CalcEvaluation::Logic, delay, fitMode, noFollow,
                   msg::LogicExpressionError);
}

bool DrawTruthTable(ExpressionDrawContext& ctx, int target, double start, double end, std::string_view text,
                    double delay, int fitMode, int noFollow) {
  const CSignal* row = LogicTarget(ctx, target);
  if (!row) return false;
  CLogicCalc calc;
  std::string_view refusal;
  // Each of the three refusals has its own message: a table that does not parse, one without
  // inputs, and inputs that are not other rows.
  if (!calc.ParseTruthTable(text, ctx.doc)) {
    refusal = msg::TruthTableError0;
  } else if (const std::vector<int> inputs = calc.GetTruthTableInputs(ctx.doc); inputs.empty()) {
    refusal = msg::TruthTableError1;
  } else if (!OperandsUsable(ctx.doc, inputs, target)) {
    refusal = msg::TruthTableError2;
  }
  if (!refusal.empty()) {
    Show(ctx, refusal, row->name);
    return false;
  }
  return DrawLogic(ctx, target, start, end, calc, CalcEvaluation::TruthTable, delay, fitMode, noFollow,
                   msg::TruthTableError0);
}

bool DrawBusExpression(ExpressionDrawContext& ctx, int target, double start, double end, std::string_view text,
                       double delay, int fitMode, int noFollow) {
  CPlsDoc& doc = ctx.doc;
  if (!IsRowIndex(doc, target)) return false;
  const CSignal& row = doc.signals[static_cast<size_t>(target)];
  CLogicCalc calc;
  // A failed parse leaves the operand list empty, which OperandsUsable refuses, so both faults
  // share one message.
  const std::vector<int> operands = calc.Parse(text, doc, row.kind) ? calc.GetOperandSignals() : std::vector<int>{};
  if (!OperandsUsable(doc, operands, target)) {
    Show(ctx, msg::BusExpressionError, row.name);
    return false;
  }
  // Every operand has the target's width; with fitMode the target may first
  // take the width (and radix) of the first operand that differs.
  BusFormat format = BusFormat::Of(row);
  // At most one width change is allowed. Example: target 8 bits, operands 4 and 4: the first 4 is
  // adopted and the second then matches; operands 4 and 16 fail on the 16.
  bool adopted = false;
  for (int operand : operands) {
    const CSignal& source = doc.signals[static_cast<size_t>(operand)];
    if (source.busWidth == format.busWidth) continue;
    // Without fitMode 1 any differing width is refused.
    if (fitMode != 1 || adopted) {
      Show(ctx, msg::BusWidthMismatch, row.name);
      return false;
    }
    format.busWidth = source.busWidth;
    format.radix = source.radix;
    adopted = true;
  }
  ComputeStop stop;
  std::vector<SEdge> edges = ComputeWaveform(doc, target, start, end, calc, CalcEvaluation::Bus, &format, &stop);
  if (CannotEvaluate(ctx, edges, stop, msg::BusExpressionError, row)) return false;
  // The width is written to the row only after evaluation succeeds, even when the result turns out
  // empty and nothing is placed.
  if (adopted) {
    CSignal& changed = doc.signals.Mutable(static_cast<size_t>(target));
    changed.busWidth = format.busWidth;
    changed.radix = format.radix;
  }
  // The delay is filled with X when the whole row was selected; the
  // selection goes, so ask before clearing it.
  const bool wholeRow = ctx.selection && ctx.selection->IsWholeRows();
  // Whether the selection covered whole rows is read before the clear, which would lose it.
  if (ctx.selection) ctx.selection->Clear();
  if (!edges.empty()) PlaceWaveform(ctx, target, start, delay, std::move(edges), {false, wholeRow, noFollow != 1});
  return true;
}

bool RunQuickUpdate(ExpressionDrawContext& ctx) {
  CPlsDoc& doc = ctx.doc;
  int counted = 0;
  for (size_t i = 0; i < doc.signals.size(); ++i) {
    const CSignal& row = doc.signals[i];
    // Only rows with a stored expression and quick update set are redrawn; each redraw covers the
    // whole chart.
    if (row.expression.empty() || row.quickUpdate != 1) continue;
    ++counted;
    // Copies: drawing may replace the row.
    const std::string expression = row.expression;
    const double delay = row.expressionDelay;
    const int index = static_cast<int>(i);
    // Clock rows with an expression match neither branch and are skipped, though they still count.
    if (row.kind == KIND_SIGNAL) {
      if (row.isTruthTable == 1) {
        // Logic and truth tables are redrawn with fitMode 1; bus rows use fitMode 0, so a bus
        // keeps its width and a width mismatch is refused. Failures are not reported here beyond
        // the draw's own message.
        DrawTruthTable(ctx, index, 0, doc.ChartEndTime(), expression, delay, 1, 1);
      } else {
        DrawLogicExpression(ctx, index, 0, doc.ChartEndTime(), expression, delay, 1, 1);
      }
    } else if (row.kind == KIND_BUS) {
      DrawBusExpression(ctx, index, 0, doc.ChartEndTime(), expression, delay, 0, 1);
    }
  }
  // The count is of rows tried, not rows drawn, so failed redraws still lead to a commit.
  if (counted == 0) {
    Show(ctx, msg::NothingToQuickUpdate, {});
    return false;
  }
  doc.CommitChange();
  return true;
}

// ---- the dialog commands -------------------------------------------------------------------

namespace {

// The one row a selection covers, or -1.
int SingleRowOf(const CPlsDoc& doc, const Selection& selection) {
  const int count = static_cast<int>(doc.signals.size());
  if (selection.Empty() || count == 0) return -1;
  // A selection across all rows names a single row only when the chart has exactly one.
  if (selection.kind == SelectionKind::TimeOverAllRows || selection.allRows) return count == 1 ? 0 : -1;
  // Row bounds are ordered and clamped into the chart. Example: rows 5 and 2 in a 4-row chart give
  // first 2, last 3, so -1.
  const int first = std::max(std::min(selection.row1, selection.row2), 0);
  const int last = std::min(std::max(selection.row1, selection.row2), count - 1);
  return first == last ? first : -1;
}

bool ToolTakes(ExpressionTool tool, int32_t kind) {
  // The bus tool draws into bus rows; the logic and truth-table tools draw into signal rows only.
  return tool == ExpressionTool::Bus ? kind == KIND_BUS : kind == KIND_SIGNAL;
}

bool CandidateKind(ExpressionTool tool, int32_t kind) {
  // Operands offered for logic and truth tables include clocks, though clocks cannot be targets.
  return tool == ExpressionTool::Bus ? kind == KIND_BUS : kind == KIND_SIGNAL || kind == KIND_CLOCK;
}

}  // namespace

bool CanDrawExpression(const CPlsDoc& doc, const Selection& selection, ExpressionTool tool) {
  const int row = SingleRowOf(doc, selection);
  return row >= 0 && ToolTakes(tool, doc.signals[static_cast<size_t>(row)].kind);
}

std::optional<ExpressionCommand> BeginExpressionCommand(const CPlsDoc& doc, const Selection& selection,
                                                        ExpressionTool tool) {
  if (!CanDrawExpression(doc, selection, tool)) return std::nullopt;
  ExpressionCommand command;
  command.tool = tool;
  command.target = SingleRowOf(doc, selection);
  const CSignal& row = doc.signals[static_cast<size_t>(command.target)];
  // A whole-row selection draws over the full chart, with fitMode 1 except for buses.
  if (selection.IsWholeRows()) {
    command.start = 0;
    command.end = doc.ChartEndTime();
    command.fitMode = tool == ExpressionTool::Bus ? 0 : 1;
  } else {
    // Selection times are relative to the origin; the command's are absolute.
    const double origin = doc.timeAxis.originTime;
    command.start = std::min(selection.time1, selection.time2) + origin;
    command.end = std::max(selection.time1, selection.time2) + origin;
  }
  switch (tool) {
    case ExpressionTool::Logic:
      command.caption = ui::LogicExpressionCaption;
      // The logic and truth-table dialogs share the row's one expression field, so each shows it
      // only when isTruthTable says it is theirs.
      command.expression = row.isTruthTable == 1 ? std::string() : row.expression;
      break;
    case ExpressionTool::Bus:
      command.caption = ui::BusExpressionCaption;
      command.expression = row.expression;
      break;
    case ExpressionTool::TruthTable:
      command.caption = ui::TruthTableCaption;
      command.expression = row.isTruthTable == 1 ? row.expression : std::string();
      break;
  }
  command.delayText = FormatTime(row.expressionDelay);
  // Lists the first line of every other row's name that could be an operand; empty names are
  // skipped.
  for (size_t i = 0; i < doc.signals.size(); ++i) {
    const CSignal& other = doc.signals[i];
    if (static_cast<int>(i) == command.target || !CandidateKind(tool, other.kind)) continue;
    const std::string name(NameFirstLine(other.name));
    if (name.empty()) continue;
    auto& seen = command.candidates;
    // A name met again goes once into duplicates; it stays in candidates as well.
    if (std::find(seen.begin(), seen.end(), name) == seen.end()) {
      seen.push_back(name);
    } else if (std::find(command.duplicates.begin(), command.duplicates.end(), name) == command.duplicates.end()) {
      command.duplicates.push_back(name);
    }
  }
  return command;
}

std::string DuplicateNamesMessage(const ExpressionCommand& command) {
  // An empty string means there is nothing to warn about.
  if (command.duplicates.empty()) return {};
  std::string text(msg::DuplicateNames);
  for (size_t i = 0; i < command.duplicates.size(); ++i) {
    // The names are joined with CRLF; nothing is put between the message and the first name.
    if (i > 0) text += "\r\n";
    text += command.duplicates[i];
  }
  return text;
}

ExpressionDialogOutcome AcceptExpressionDialog(ExpressionDrawContext& ctx, const ExpressionCommand& command,
                                               std::string_view expression, std::string_view delayText) {
  CPlsDoc& doc = ctx.doc;
  // A target that is no longer a row reopens the dialog without a message.
  if (!IsRowIndex(doc, command.target)) return ExpressionDialogOutcome::Reopen;
  const size_t target = static_cast<size_t>(command.target);
  double delay = 0;
  // The delay must parse and be zero or more; a bad one reopens the dialog with the row named.
  if (!ParseTime(delayText, delay) || delay < 0) {
    Show(ctx, msg::DelayEntry, doc.signals[target].name);
    return ExpressionDialogOutcome::Reopen;
  }
  // An empty expression, once confirmed, clears the stored text and quick update but leaves the
  // drawn waveform.
  if (expression.empty()) {
    const std::string_view question = command.tool == ExpressionTool::Logic ? msg::ClearLogicExpression
                                      : command.tool == ExpressionTool::Bus ? msg::ClearBusExpression
                                                                            : msg::ClearTruthTable;
    if (!Ask(ctx, question)) return ExpressionDialogOutcome::Reopen;
    CSignal& row = doc.signals.Mutable(target);
    // The truth-table flag is left as it was.
    row.expression.clear();
    row.quickUpdate = 0;
    doc.CommitChange();
    return ExpressionDialogOutcome::Cleared;
  }
  bool drawn = false;
  switch (command.tool) {
    case ExpressionTool::Logic:
      drawn =
          DrawLogicExpression(ctx, command.target, command.start, command.end, expression, delay, command.fitMode, 0);
      break;
    case ExpressionTool::Bus:
      drawn = DrawBusExpression(ctx, command.target, command.start, command.end, expression, delay, command.fitMode, 0);
      break;
    case ExpressionTool::TruthTable:
      drawn = DrawTruthTable(ctx, command.target, command.start, command.end, expression, delay, command.fitMode, 0);
      break;
  }
  // A failed draw has already shown its message and changed nothing, so the stored expression
  // stays as before.
  if (!drawn) return ExpressionDialogOutcome::Reopen;
  CSignal& row = doc.signals.Mutable(target);
  row.expression = std::string(expression);
  row.expressionDelay = delay;
  // The bus tool leaves isTruthTable untouched.
  if (command.tool == ExpressionTool::Logic) row.isTruthTable = 0;
  if (command.tool == ExpressionTool::TruthTable) row.isTruthTable = 1;
  doc.CommitChange();
  return ExpressionDialogOutcome::Drawn;
}

// ---- the truth-table dialog's table ------------------------------------------------------

namespace {

// More inputs than this make a table nobody can fill in by hand (2^16 rows).
constexpr size_t kMaxTableInputs = 16;

}  // namespace

TruthTableEdit TruthTableEdit::FromText(std::string_view text) {
  TruthTableEdit table;
  // Without the separator the text holds no table, and an empty one is returned.
  const size_t mother = text.find(kTruthTableMother);
  if (mother == std::string_view::npos) return table;
  // Empty names are dropped, and names past the sixteenth are ignored.
  for (std::string& name : SplitText(text.substr(0, mother), kTruthTableSignal)) {
    if (!name.empty() && table.inputs.size() < kMaxTableInputs) table.inputs.push_back(std::move(name));
  }
  std::string_view results = text.substr(mother + kTruthTableMother.size());
  const size_t next = results.find(kTruthTableMother);
  if (next != std::string_view::npos) results = results.substr(0, next);
  // Results stop at a second separator if one exists; empty ones read as L. Example: two inputs
  // and three results give four outputs, the fourth L.
  for (std::string& output : SplitText(results, kTruthTableResult))
    table.outputs.push_back(output.empty() ? "L" : output);
  // One output per row of the table, however the text was written.
  table.outputs.resize(table.inputs.empty() ? 0 : size_t{1} << table.inputs.size(), "L");
  return table;
}

std::string TruthTableEdit::ToText() const { return BuildTruthTableText(inputs, outputs); }

const char* TruthTableEdit::InputCell(int row, int input) {
  // Input k is bit k of the row index; inputs outside 0 to 30 read as L so the shift stays within
  // int. Example: row 5 (binary 101) gives H, L, H for inputs 0, 1, 2.
  return input >= 0 && input < 31 && ((row >> input) & 1) ? "H" : "L";
}

bool TruthTableEdit::AddInput(const std::string& name) {
  // A repeated name or a seventeenth input is refused.
  if (std::find(inputs.begin(), inputs.end(), name) != inputs.end() || inputs.size() >= kMaxTableInputs) return false;
  inputs.push_back(name);
  const size_t rows = size_t{1} << inputs.size();
  outputs.resize(rows, "L");
  // The new input is the highest bit, so the new upper half copies the lower half and the outputs
  // do not depend on it yet. Example: [L,H] becomes [L,H,L,H].
  std::copy(outputs.begin(), outputs.begin() + static_cast<std::ptrdiff_t>(rows / 2),
            outputs.begin() + static_cast<std::ptrdiff_t>(rows / 2));
  return true;
}

void TruthTableEdit::ToggleOutput(int row) {
  if (row < 0 || row >= RowCount()) return;
  std::string& output = outputs[static_cast<size_t>(row)];
  // An empty output counts as L, so it toggles to H; anything other than L or empty toggles to L.
  output = output == "L" || output.empty() ? "H" : "L";
}

void TruthTableEdit::RemoveInput(int k) {
  if (k < 0 || static_cast<size_t>(k) >= inputs.size()) return;
  inputs.erase(inputs.begin() + k);
  if (inputs.empty()) {
    outputs.clear();
    return;
  }
  // Keeps the rows where the removed input was L; their order matches the remaining inputs, each
  // above k moving down one bit. Example: outputs [a,b,c,d], remove input 0, giving [a,c].
  std::vector<std::string> kept;
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (((i >> k) & 1) == 0) kept.push_back(outputs[i]);
  }
  outputs = std::move(kept);
}

void TruthTableEdit::RenameInput(int k, const std::string& name) {
  // An out-of-range index is ignored, and the name is not checked against the other inputs.
  if (k >= 0 && static_cast<size_t>(k) < inputs.size()) inputs[static_cast<size_t>(k)] = name;
}

void TruthTableEdit::Clear() {
  inputs.clear();
  outputs.clear();
}

std::vector<std::string> TruthTableEdit::ReplacementNames(int k, const std::vector<std::string>& candidates) const {
  std::vector<std::string> names;
  for (const std::string& name : candidates) {
    // Every current input is excluded, the one being replaced included.
    if (std::find(inputs.begin(), inputs.end(), name) == inputs.end()) names.push_back(name);
  }
  return names;
}

std::string TruthTableEdit::RemoveQuestion(int k) const {
  const std::string name = k >= 0 && static_cast<size_t>(k) < inputs.size() ? inputs[static_cast<size_t>(k)] : "";
  // For an index out of range the name put in is empty.
  return ReplaceAll(msg::RemoveInputQuestion, "%s", name);
}

// ---- the CSV file ------------------------------------------------------------------------------

bool HasStoredExpressions(const CPlsDoc& doc) {
  // True when any row, of any kind, holds an expression.
  return std::any_of(doc.signals.begin(), doc.signals.end(),
                     [](const CSignal& row) { return !row.expression.empty(); });
}

std::string ExpressionCsvText(const CPlsDoc& doc) {
  std::string text;
  std::vector<std::string> written;
  for (const CSignal& row : doc.signals) {
    if (row.expression.empty()) continue;
    const std::string name(NameFirstLine(row.name));
    // The first row with a given name wins; later rows with that name are left out, whatever their
    // kind.
    if (std::find(written.begin(), written.end(), name) != written.end()) continue;
    // Logic signals and buses are written; truth tables and other kinds are skipped and do not
    // claim their name.
    if (row.kind == KIND_SIGNAL && row.isTruthTable != 1) {
      text += "SIGNAL, ";
    } else if (row.kind == KIND_BUS) {
      text += "BUS, ";
    } else {
      continue;
    }
    // Line format: kind, name, expression, delay, separated by comma and blank, ending in CRLF.
    text += name + ", " + row.expression + ", " + FormatTime(row.expressionDelay) + "\r\n";
    written.push_back(name);
  }
  return text;
}

CsvWriteResult WriteExpressionCsv(const CPlsDoc& doc, const std::string& path) {
  CsvWriteResult result;
  const std::string text = ExpressionCsvText(doc);
  // The file is written in the code page when every character fits; the warning names the first
  // character that did not.
  const Cp932Text encoded = EncodeCp932(text);
  // A name the code page cannot hold is kept whole: the file is written in
  // UTF-8, which reading accepts as well.
  if (!encoded.lossless) result.warning = std::string(msg::ExpressionCsvUtf8) + encoded.firstLost;
  // Writing goes through a temporary file so a failure does not leave half a file.
  if (!WriteFileAtomically(path, encoded.lossless ? std::string_view(encoded.bytes) : std::string_view(text))) {
    // On failure only the failure message is returned, not the encoding warning.
    result.warning.clear();
    result.message = msg::ExpressionSaveFailed;
    return result;
  }
  result.ok = true;
  return result;
}

namespace {

// One line of the file, applied: the row named (created when missing) takes
// the expression and is drawn. False for a line that is skipped.
bool ApplyCsvLine(ExpressionDrawContext& ctx, std::string_view line) {
  std::vector<std::string> fields;
  // Splits at every comma and trims each field; a line without commas gives one field.
  for (size_t from = 0;;) {
    const size_t comma = line.find(',', from);
    fields.push_back(
        TrimBlanks(line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from)));
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  // Fields past the fourth are ignored.
  if (fields.size() < 4) return false;
  int32_t kind = -1;
  // Only these exact spellings name a kind; any other first field skips the line.
  if (fields[0] == "SIGNAL" || fields[0] == "signal") kind = KIND_SIGNAL;
  if (fields[0] == "BUS" || fields[0] == "bus") kind = KIND_BUS;
  if (kind < 0) return false;
  const std::string& name = fields[1];
  const std::string& expression = fields[2];
  // A delay is 0 or more; what does not read as one counts as 0.
  double delay = ParseTimeOrZero(fields[3]);
  // Also turns a negative delay, or one that is not a number, into 0.
  if (!(delay > 0)) delay = 0;

  CPlsDoc& doc = ctx.doc;
  int target = -1;
  // Takes the first row of the same kind whose first name line matches.
  for (size_t i = 0; i < doc.signals.size() && target < 0; ++i) {
    if (doc.signals[i].kind == kind && NameFirstLine(doc.signals[i].name) == name) target = static_cast<int>(i);
  }
  const bool created = target < 0;
  // A missing row is appended at the end, so its index is the last.
  if (created) {
    SignalParams params;
    params.kind = kind;
    params.name = name;
    doc.AppendSignal(MakeSignal(params));
    target = static_cast<int>(doc.signals.size()) - 1;
  }
  // The text is stored before drawing, so it stays even when drawing fails.
  CSignal& row = doc.signals.Mutable(static_cast<size_t>(target));
  row.expression = expression;
  row.expressionDelay = delay;
  // A logic line replaces a truth table the row may have held.
  if (kind == KIND_SIGNAL) row.isTruthTable = 0;
  if (kind == KIND_SIGNAL) {
    DrawLogicExpression(ctx, target, 0, doc.ChartEndTime(), expression, delay, 1, 0);
  } else {
    // Only a newly made bus may adopt an operand's width; an existing one must match.
    DrawBusExpression(ctx, target, 0, doc.ChartEndTime(), expression, delay, created ? 1 : 0, 0);
  }
  // True whenever the row was set, whether or not the drawing succeeded.
  return true;
}

}  // namespace

void ApplyExpressionCsv(ExpressionDrawContext& ctx, std::string_view bytes) {
  const std::string text = DecodeOutsideText(bytes);
  bool changed = false;
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t feed = rest.find('\n');
    std::string_view line = rest.substr(0, feed);
    rest = feed == std::string_view::npos ? std::string_view() : rest.substr(feed + 1);
    // Takes CRLF and LF line ends alike; blank lines are skipped.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    // The call comes first so it runs for every line, even after one has already changed the
    // document.
    changed = ApplyCsvLine(ctx, line) || changed;
  }
  // One commit covers every line applied.
  if (changed) ctx.doc.CommitChange();
}

bool ReadExpressionCsv(ExpressionDrawContext& ctx, const std::string& path) {
  std::string bytes;
  // A file that cannot be read shows a message and changes nothing.
  if (!ReadWholeFile(path, bytes)) {
    Show(ctx, msg::ExpressionOpenFailed, {});
    return false;
  }
  // Returns true once the file was read, even if no line in it applied.
  ApplyExpressionCsv(ctx, bytes);
  return true;
}

}  // namespace pulsor
