/*
 * Evaluates expressions over the rows of a chart and turns the results into waveforms. Parse turns
 * expression text into one flat list of tokens. Each operator carries a strength, and Evaluate
 * repeatedly applies the strongest operator that is left. Logic operators read lookup tables built
 * from the text rows below. Bus operators do unsigned arithmetic masked to the target's width, and
 * a truth table looks up an H/L key. ComputeWaveform steps through time over the operand rows'
 * change points, evaluates at each one and writes an edge wherever the result changes. Parse or
 * ParseTruthTable must come first, and one CLogicCalc must serve a whole pass, because the "/"
 * latch keeps state between time points.
 */
#include "generators/logic_calc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>

#include "model/time_value.h"

namespace pulsor {
namespace {

// ---- the logic tables ----------------------------------------------------------------

// Rows and columns of the tables, in the order they are written below.
constexpr std::array<int32_t, 11> kTableCodes = {LV_L,   LV_H,   LV_Z,   LV_X,  LV_HL, LV_DLH,
                                                 LV_DHL, LV_ALH, LV_AHL, LV_Q1, LV_Q2};

// Rows: left operand; columns: right operand.
constexpr const char* kOrTable[11] = {
    "L   H X X HL  DLH DHL DLH DHL X X", "H   H H H H   H   H   H   H   H H", "X   H X X X   X   X   X   X   X X",
    "X   H X X X   X   X   X   X   X X", "HL  H X X HL  X   X   X   X   X X", "DLH H X X X   DLH X   DLH X   X X",
    "DHL H X X X   X   DHL X   DHL X X", "DLH H X X X   DLH X   DLH X   X X", "DHL H X X X   X   DHL X   DHL X X",
    "Q1  H X X HL  DLH DHL DLH DHL X X", "Q2  H X X HL  DLH DHL DLH DHL X X",
};
constexpr const char* kAndTable[11] = {
    "L L   L L L  L   L   L   L   L L", "L H   X X HL DLH DHL DLH DHL X X", "L X   X X X  X   X   X   X   X X",
    "L X   X X X  X   X   X   X   X X", "L HL  X X HL X   X   X   X   X X", "L DLH X X X  DLH X   DLH X   X X",
    "L DHL X X X  X   DHL X   DHL X X", "L DLH X X X  DLH X   DLH X   X X", "L DHL X X X  X   DHL X   DHL X X",
    "L H   X X HL DLH DHL DLH DHL X X", "L H   X X HL DLH DHL DLH DHL X X",
};
// This table also serves "!": ApplyLogic gives a missing left operand the value H, so !x reads row
// H of this table. For example, !L gives H and !DLH gives DHL.
constexpr const char* kXorTable[11] = {
    "L   H   X X X DLH DHL DLH DHL X X", "H   L   X X X DHL DLH DHL DLH X X", "X   X   X X X X   X   X   X   X X",
    "X   X   X X X X   X   X   X   X X", "X   X   X X X X   X   X   X   X X", "DLH DHL X X X X   X   X   X   X X",
    "DHL DLH X X X X   X   X   DHL X X", "DLH DHL X X X X   X   X   X   X X", "DHL DLH X X X X   X   X   DHL X X",
    "X   X   X X X X   X   X   X   X X", "X   X   X X X X   X   X   X   X X",
};

// Called only while the tables are built. A label that is not in the list gives -1, which then
// marks that cell as an error.
int32_t CodeOfLabel(const std::string& label) {
  static const std::pair<const char*, int32_t> kLabels[] = {
      {"L", LV_L},     {"H", LV_H},     {"Z", LV_Z},     {"X", LV_X},   {"HL", LV_HL}, {"DLH", LV_DLH},
      {"DHL", LV_DHL}, {"ALH", LV_ALH}, {"AHL", LV_AHL}, {"Q1", LV_Q1}, {"Q2", LV_Q2}};
  for (const auto& [text, code] : kLabels) {
    if (label == text) return code;
  }
  return -1;
}

using LogicTable = std::array<std::array<int32_t, LOGIC_VALUE_COUNT>, LOGIC_VALUE_COUNT>;

// A table by value code; the bus codes 9 and 10 are errors (-1).
LogicTable BuildTable(const char* const (&rows)[11]) {
  // Every cell starts at -1. Codes missing from kTableCodes, and cells that a short row string
  // does not reach, stay -1, so LogicTableValue reports them as errors.
  LogicTable table;
  for (auto& row : table) row.fill(-1);
  for (size_t r = 0; r < kTableCodes.size(); ++r) {
    std::istringstream cells(rows[r]);
    std::string label;
    // Cells are separated by whitespace. Cell c of row r lands at
    // [kTableCodes[r]][kTableCodes[c]], so the table is indexed by value code, not by the order in
    // which the codes are written.
    for (size_t c = 0; c < kTableCodes.size() && cells >> label; ++c) {
      table[static_cast<size_t>(kTableCodes[r])][static_cast<size_t>(kTableCodes[c])] = CodeOfLabel(label);
    }
  }
  return table;
}

LogicTable BuildGateTable() {
  LogicTable table;
  for (auto& row : table) row.fill(-1);
  for (int32_t left : kTableCodes) {
    for (int32_t right : kTableCodes) {
      // ">" passes the left value only while the right is L; otherwise the result is Z. For
      // example, a>b with b at H gives Z. The one exception is DHL gated by AHL, which stays DHL.
      int32_t value = right == LV_L ? left : LV_Z;
      if (left == LV_DHL && right == LV_AHL) value = LV_DHL;
      table[static_cast<size_t>(left)][static_cast<size_t>(right)] = value;
    }
  }
  return table;
}

bool IsLogicCode(int32_t v) { return v >= 0 && v < LOGIC_VALUE_COUNT && v != LV_BUS && v != LV_RESERVED; }

// ---- tokens ----------------------------------------------------------------------------

constexpr std::string_view kOperatorChars = "+-*^/>!()%";

int32_t OperatorCode(char c) {
  switch (c) {
    case '+': return CALC_OR;
    case '-': return CALC_MINUS;
    case '*': return CALC_AND;
    case '^': return CALC_XOR;
    case '/': return CALC_DIVIDE;
    case '>': return CALC_GATE;
    case '!': return CALC_NOT;
    case '(': return CALC_OPEN;
    case ')': return CALC_CLOSE;
    default: return CALC_REMAINDER;
  }
}

int32_t BasePriority(int mode, char c) {
  // In bus mode, *, / and % bind tighter than + and -. In logic mode only "!" binds tighter, so +,
  // *, ^, / and > are equal and apply left to right: a+b*c is (a+b)*c. Each level of parentheses
  // adds 2 on top of this strength.
  if (mode == KIND_BUS) return c == '*' || c == '/' || c == '%' ? 1 : 0;
  return c == '!' ? 1 : 0;
}

bool KindFitsMode(int32_t kind, int mode) {
  // Logic expressions may use signal and clock rows, and bus expressions only bus rows. Any other
  // mode accepts no row at all.
  if (mode == KIND_SIGNAL) return kind == KIND_SIGNAL || kind == KIND_CLOCK;
  if (mode == KIND_BUS) return kind == KIND_BUS;
  return false;
}

// The key of truth-table row i over n inputs: H or L per input, first input
// first.
std::string RowKey(size_t row, size_t inputs) {
  std::string key;
  // Bit j of the row number gives character j of the key. For example, row 2 over two inputs gives
  // "LH".
  for (size_t j = 0; j < inputs; ++j) key += (row >> j) & 1 ? 'H' : 'L';
  return key;
}

bool IsBusOperator(int op) {
  return op == CALC_OR || op == CALC_MINUS || op == CALC_AND || op == CALC_DIVIDE || op == CALC_REMAINDER;
}

// Unsigned arithmetic at the target's width; dividing by 0 gives 0.
uint64_t ApplyBus(int op, uint64_t a, uint64_t b, uint64_t mask) {
  switch (op) {
    // The operator codes are shared with logic mode: OR stands for "+", AND for "*", MINUS for
    // "-". The mask wraps the result, so at width 4, 3-5 gives 14.
    case CALC_OR: return (a + b) & mask;
    case CALC_MINUS: return (a - b) & mask;
    case CALC_AND: return (a * b) & mask;
    case CALC_DIVIDE: return b == 0 ? 0 : a / b;
    default: return b == 0 ? 0 : a % b;
  }
}

bool BusOperandValue(const SCalcToken& token, uint64_t& value) {
  // Only L, H and bus values are read as numbers. Evaluate turns any other operand, such as X,
  // into an X result.
  if (token.value != LV_L && token.value != LV_H && token.value != LV_BUS) return false;
  return ParseBusValue(token.text, token.radix, value);
}

}  // namespace

std::string_view NameFirstLine(std::string_view name) {
  const size_t end = name.find("\r\n");
  return end == std::string_view::npos ? name : name.substr(0, end);
}

// An empty text gives no pieces at all, not one empty piece. A trailing separator gives a trailing
// empty piece: "a,b," splits into "a", "b" and "".
std::vector<std::string> SplitText(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  for (;;) {
    const size_t at = text.find(separator);
    pieces.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) return pieces;
    text.remove_prefix(at + separator.size());
  }
}

int32_t LogicTableValue(int op, int32_t left, int32_t right) {
  // The four tables are built once, on the first call. NOT shares the XOR table, and codes out of
  // range or unknown operators give -1.
  static const LogicTable kOr = BuildTable(kOrTable);
  static const LogicTable kAnd = BuildTable(kAndTable);
  static const LogicTable kXor = BuildTable(kXorTable);
  static const LogicTable kGate = BuildGateTable();
  if (left < 0 || left >= LOGIC_VALUE_COUNT || right < 0 || right >= LOGIC_VALUE_COUNT) return -1;
  const LogicTable* table = nullptr;
  switch (op) {
    case CALC_OR: table = &kOr; break;
    case CALC_AND: table = &kAnd; break;
    case CALC_XOR:
    case CALC_NOT: table = &kXor; break;
    case CALC_GATE: table = &kGate; break;
    default: return -1;
  }
  return (*table)[static_cast<size_t>(left)][static_cast<size_t>(right)];
}

std::string BuildTruthTableText(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs) {
  // This is the inverse of the split in ParseTruthTable. Input names are joined by
  // kTruthTableSignal, then kTruthTableMother follows, then the outputs are joined by
  // kTruthTableResult. Without inputs the text is empty.
  if (inputs.empty()) return {};
  std::string text;
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (i > 0) text += kTruthTableSignal;
    text += inputs[i];
  }
  text += kTruthTableMother;
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (i > 0) text += kTruthTableResult;
    text += outputs[i];
  }
  return text;
}

int FindOperandSignal(const CPlsDoc& doc, std::string_view text, int mode) {
  const RowList& rows = doc.signals;
  // Only the first row whose first name line matches counts. If that row has the wrong kind, the
  // result is -1 even when a later row of the same name would fit.
  for (size_t i = 0; i < rows.size(); ++i) {
    if (NameFirstLine(rows[i].name) == text) return KindFitsMode(rows[i].kind, mode) ? static_cast<int>(i) : -1;
  }
  // A name that matches no row may be a number of up to 9 digits. It is a 1-based position among
  // the rows that have a waveform, so "3" means the third such row, and "0" is rejected.
  if (text.empty() || text.size() > 9 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return -1;
  }
  long long n = ParseUnsigned(text);
  if (n <= 0) return -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].HasWaveform()) continue;
    if (--n == 0) return KindFitsMode(rows[i].kind, mode) ? static_cast<int>(i) : -1;
  }
  return -1;
}

// ---- CLogicCalc ------------------------------------------------------------------------

void CLogicCalc::Clear() {
  tokens.clear();
  inputNames.clear();
  outputs.clear();
  previousOperands.clear();
  heldOutputs.clear();
  truthInputs_.clear();
}

bool CLogicCalc::Parse(std::string_view text, const CPlsDoc& doc, int targetMode) {
  Clear();
  mode = targetMode;
  source = std::string(text);
  long long offset = 0;
  // The priority field holds an operator's strength when it is 0 or more. Operands and inert
  // tokens carry marker values, and the evaluator's test for 0 or more passes over them.
  auto addOperand = [&](std::string_view operand) {
    const int row = FindOperandSignal(doc, operand, mode);
    if (row < 0) return false;
    tokens.push_back({row, {}, CALC_OPERAND});
    return true;
  };
  // Operator characters are ASCII, and in UTF-8 no byte of a multibyte
  // character is, so a plain byte search never splits a character.
  std::string_view rest = text;
  for (size_t at; (at = rest.find_first_of(kOperatorChars)) != std::string_view::npos; rest.remove_prefix(at + 1)) {
    const char op = rest[at];
    const std::string before = TrimBlanks(rest.substr(0, at));
    if (!before.empty()) {
      if (!addOperand(before)) return false;
    } else if (op == '!') {
      // A "!" with nothing before it gets a placeholder operand, so the binary reduction still
      // finds a left operand. ApplyLogic later reads the placeholder as H.
      tokens.push_back({CALC_PLACEHOLDER, {}, CALC_OPERAND});
    }
    // Bus mode rejects "^" and ">" here, and logic mode rejects "-". A "!" is accepted in bus mode
    // at this point but fails when evaluated.
    if (mode == KIND_BUS ? (op == '^' || op == '>') : op == '-') return false;
    if (op == '(' || op == ')') {
      tokens.push_back({OperatorCode(op), {}, CALC_INERT});
      // Parentheses only shift the strength of the operators inside them. For example, in bus mode
      // (a+b)*c gives "+" strength 2 and "*" strength 1, so the sum is taken first.
      offset += op == '(' ? 2 : -2;
      continue;
    }
    // More closing than opening parentheses push an operator below 0: it is
    // never applied, and it must not pass for an operand either.
    const long long priority = BasePriority(mode, op) + offset;
    tokens.push_back({OperatorCode(op),
                      {},
                      priority < 0 ? CALC_INERT : static_cast<int32_t>(std::min<long long>(priority, INT32_MAX))});
  }
  const std::string tail = TrimBlanks(rest);
  // An empty tail is accepted, so "a+" parses. Evaluate then fails, because "+" has no right
  // operand.
  return tail.empty() || addOperand(tail);
}

std::vector<int> CLogicCalc::GetOperandSignals() const {
  std::vector<int> rows;
  for (const SCalcToken& token : tokens) {
    // Row numbers come in expression order, and a row used twice appears twice. The placeholder is
    // left out.
    if (token.priority == CALC_OPERAND && token.value != CALC_PLACEHOLDER) rows.push_back(token.value);
  }
  return rows;
}

// Slot k is the k-th operator applied. Operators are chosen by strength alone, never by value, so
// slot k is the same operator on every call, and its two saved operands and held output belong to
// it. The held output starts as X.
bool CLogicCalc::ApplyLogic(int op, size_t slot, int32_t left, int32_t right, int32_t& result) {
  if (previousOperands.size() < 2 * slot + 2) {
    previousOperands.resize(2 * slot + 2, -1);
    heldOutputs.resize(2 * slot + 2, LV_X);
  }
  int32_t& previousLeft = previousOperands[2 * slot];
  int32_t& previousRight = previousOperands[2 * slot + 1];
  int32_t& held = heldOutputs[2 * slot];
  if (op == CALC_DIVIDE) {
    if (!IsLogicCode(left) || !IsLogicCode(right)) return false;
    // On a rising clock the output takes the data as it was just before.
    if (previousRight == LV_L && right == LV_H) held = previousLeft;
    result = held;
  } else {
    if (op == CALC_NOT && left == CALC_PLACEHOLDER) left = LV_H;
    result = LogicTableValue(op, left, right);
    if (result < 0) return false;
  }
  previousLeft = left;
  previousRight = right;
  return true;
}

bool CLogicCalc::Evaluate(const std::vector<CalcValue>& values, const BusFormat* bus, int32_t& result,
                          std::string& text) {
  // Operand tokens hold row numbers until this loop replaces each one with that row's value, text
  // and radix. The parsed tokens stay unchanged for the next time point.
  std::vector<SCalcToken> work = tokens;
  for (SCalcToken& token : work) {
    if (token.priority != CALC_OPERAND || token.value == CALC_PLACEHOLDER) continue;
    if (token.value < 0 || static_cast<size_t>(token.value) >= values.size()) return false;
    const CalcValue& value = values[static_cast<size_t>(token.value)];
    if (!value.has) return false;
    token.value = value.value;
    token.text = value.text;
    token.radix = value.radix;
  }
  if (work.size() == 1 && work[0].priority == CALC_OPERAND) {
    result = work[0].value;
    text = work[0].text;
    return result != CALC_PLACEHOLDER;
  }
  const uint64_t mask = bus ? BusMask(bus->busWidth) : 0;
  for (size_t slot = 0;; ++slot) {
    // The strongest operator left, the leftmost of equals.
    size_t op = work.size();
    for (size_t i = 0; i < work.size(); ++i) {
      // The comparison is strict, so among operators of equal strength the leftmost one wins.
      if (work[i].priority >= 0 && (op == work.size() || work[i].priority > work[op].priority)) op = i;
    }
    if (op == work.size()) break;
    // The nearest live operands on each side are found by skipping the inert tokens that earlier
    // steps left behind. The result is written into the operator's token, which becomes the new
    // operand. For example, in a+b*c (bus mode) the "*" token holds b*c, and "+" then finds it on
    // its right.
    size_t left = op, right = op + 1;
    while (left > 0 && work[left - 1].priority != CALC_OPERAND) --left;
    while (right < work.size() && work[right].priority != CALC_OPERAND) ++right;
    if (left == 0 || right == work.size()) return false;
    SCalcToken& a = work[left - 1];
    SCalcToken& b = work[right];
    SCalcToken& applied = work[op];
    if (!bus) {
      if (!ApplyLogic(applied.value, slot, a.value, b.value, applied.value)) return false;
    } else {
      // An operator without meaning in bus mode fails even on unknown
      // operands ("!" has a placeholder, which is never a number).
      if (!IsBusOperator(applied.value)) return false;
      uint64_t x = 0, y = 0;
      if (BusOperandValue(a, x) && BusOperandValue(b, y)) {
        const uint64_t r = ApplyBus(applied.value, x, y, mask);
        applied.value = LV_BUS;
        applied.text = FormatBusValue(r, bus->busWidth, bus->radix, bus->zeroPad, bus->underscore);
      } else {
        // An operand that is not a number makes the result X with no text, rather than failing the
        // whole expression.
        applied.value = LV_X;
        applied.text.clear();
      }
      applied.radix = bus->radix;
    }
    applied.priority = CALC_OPERAND;
    a.priority = CALC_INERT;
    b.priority = CALC_INERT;
  }
  // After reduction the first live operand is the result. A leftover placeholder means an
  // expression such as "!" with nothing to negate, and it fails.
  for (const SCalcToken& token : work) {
    if (token.priority != CALC_OPERAND) continue;
    if (token.value == CALC_PLACEHOLDER) return false;
    result = token.value;
    text = token.text;
    return true;
  }
  return false;
}

bool CLogicCalc::EvaluateLogic(const std::vector<CalcValue>& values, int32_t& result) {
  std::string text;
  return Evaluate(values, nullptr, result, text);
}

bool CLogicCalc::EvaluateBus(const std::vector<CalcValue>& values, const BusFormat& target, int32_t& result,
                             std::string& text) {
  return Evaluate(values, &target, result, text);
}

bool CLogicCalc::ParseTruthTable(std::string_view text, const CPlsDoc& doc) {
  Clear();
  source = std::string(text);
  // The text before kTruthTableMother holds the input names and the text after it holds the
  // outputs; any further parts are ignored. There must be exactly 2^n outputs. Only "H" reads as
  // 1, and every other output reads as 0.
  const std::vector<std::string> parts = SplitText(text, kTruthTableMother);
  if (parts.size() < 2) return false;
  std::vector<std::string> names = SplitText(parts[0], kTruthTableSignal);
  const std::vector<std::string> results = SplitText(parts[1], kTruthTableResult);
  // A table of 2^n outputs cannot be written in fewer than 2^n bytes, so a
  // count this large never matches.
  if (names.empty() || names.size() > 30 || results.size() != size_t{1} << names.size()) return false;
  for (size_t i = 0; i < results.size(); ++i) outputs[RowKey(i, names.size())] = results[i] == "H" ? 1 : 0;
  for (const std::string& name : names) {
    // Input names are compared with each row's whole name here. GetTruthTableInputs later resolves
    // them by first line through FindOperandSignal.
    const bool named =
        std::any_of(doc.signals.begin(), doc.signals.end(), [&](const CSignal& row) { return row.name == name; });
    if (!named) return false;
  }
  inputNames = std::move(names);
  mode = KIND_SIGNAL;
  return true;
}

std::vector<int> CLogicCalc::GetTruthTableInputs(const CPlsDoc& doc) {
  // Resolution stops at the first name that no longer resolves, which drops the inputs after it.
  // EvaluateTruthTable then builds its keys from the list stored here.
  truthInputs_.clear();
  for (const std::string& name : inputNames) {
    const int row = FindOperandSignal(doc, name, KIND_SIGNAL);
    if (row < 0) break;
    truthInputs_.push_back(row);
  }
  return truthInputs_;
}

bool CLogicCalc::EvaluateTruthTable(const std::vector<CalcValue>& values, int32_t& result) {
  std::string key;
  for (int row : truthInputs_) {
    if (row < 0 || static_cast<size_t>(row) >= values.size() || !values[static_cast<size_t>(row)].has) return false;
    const int32_t v = values[static_cast<size_t>(row)].value;
    // Any input that is not L or H makes the output X.
    if (v != LV_L && v != LV_H) {
      result = LV_X;
      return true;
    }
    key += v == LV_H ? 'H' : 'L';
  }
  // A key the table lacks (inputs that did not all resolve) reads as L from
  // then on.
  result = outputs.try_emplace(key, 0).first->second != 0 ? LV_H : LV_L;
  return true;
}

// ---- evaluation over time ----------------------------------------------------------------

namespace {

// The first change point of `row` later than t, or +infinity.
double NextChangeAfter(const CSignal& row, double t) {
  // upper_bound finds the first change point strictly after t, so a change exactly at t is not
  // returned again.
  auto after = std::upper_bound(row.edges.begin(), row.edges.end(), t,
                                [](double time, const SEdge& edge) { return time < edge.time; });
  return after == row.edges.end() ? std::numeric_limits<double>::infinity() : after->time;
}

bool HasValues(int32_t kind) { return kind != KIND_ROW && kind != KIND_SINE && kind != KIND_CAPACITOR; }

}  // namespace

std::vector<SEdge> ComputeWaveform(const CPlsDoc& doc, int target, double start, double end, CLogicCalc& calc,
                                   CalcEvaluation evaluation, const BusFormat* bus) {
  std::vector<SEdge> out;
  const RowList& rows = doc.signals;
  if (target < 0 || static_cast<size_t>(target) >= rows.size()) return out;
  if (evaluation == CalcEvaluation::Bus && !bus) return out;
  const std::vector<int> listed =
      evaluation == CalcEvaluation::TruthTable ? calc.GetTruthTableInputs(doc) : calc.GetOperandSignals();
  // Each operand row once; the result can only change where one of them
  // does, so only their change points are time points (any other row's
  // change points would repeat the value before them).
  std::vector<int> operands(listed.begin(), listed.end());
  std::sort(operands.begin(), operands.end());
  operands.erase(std::unique(operands.begin(), operands.end()), operands.end());
  for (int row : operands) {
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) return out;
    const CSignal& signal = rows[static_cast<size_t>(row)];
    // The end is clipped to the earliest last change point among the operands. For example,
    // operands ending at 100 and 80 limit the end to 80, and a row without edges leaves nothing to
    // draw.
    end = std::min(end, signal.edges.empty() ? -std::numeric_limits<double>::infinity() : signal.edges.back().time);
  }
  // Operands that end before the start leave nothing to draw.
  if (!(start <= end)) return out;

  const CSignal& targetRow = rows[static_cast<size_t>(target)];
  // The new edges take the style of the target's segment at the start, or of its first edge when
  // the start comes before it.
  EdgeStyle style = targetRow.RowEdgeStyle();
  if (!targetRow.edges.empty()) {
    const int k = targetRow.SegmentAt(start);
    style = targetRow.edges[static_cast<size_t>(std::max(k, 0))].Style();
  }

  std::vector<CalcValue> values(rows.size());
  bool hasPrevious = false;
  int32_t previousValue = 0;
  std::string previousText;
  for (double t = start;;) {
    for (int row : operands) {
      const CSignal& signal = rows[static_cast<size_t>(row)];
      CalcValue& value = values[static_cast<size_t>(row)];
      value.has = HasValues(signal.kind) && signal.ValueAt(t, value.value, value.text) >= 0;
      value.radix = signal.radix;
      // If an operand cannot be read, or the evaluation below fails, the edges collected so far
      // are returned as they are.
      if (!value.has) return out;
    }
    int32_t result = 0;
    std::string text;
    bool evaluated = false;
    switch (evaluation) {
      case CalcEvaluation::Logic: evaluated = calc.EvaluateLogic(values, result); break;
      case CalcEvaluation::Bus: evaluated = calc.EvaluateBus(values, *bus, result, text); break;
      case CalcEvaluation::TruthTable: evaluated = calc.EvaluateTruthTable(values, result); break;
    }
    if (!evaluated) return out;
    if (evaluation != CalcEvaluation::Bus) text.clear();
    // An edge is written only where the value or the bus text changes. The end always gets one, so
    // the last edge marks where the waveform ends. Edge times are relative to the start.
    if (!hasPrevious || result != previousValue || text != previousText || t == end) {
      out.emplace_back(t - start, result, style, EdgeText(text));
      hasPrevious = true;
      previousValue = result;
      previousText = text;
    }
    if (t == end) return out;
    double next = std::numeric_limits<double>::infinity();
    for (int row : operands) next = std::min(next, NextChangeAfter(rows[static_cast<size_t>(row)], t));
    // The next time point is the earliest operand change after t, capped at the end so that the
    // final evaluation happens exactly at the end.
    if (std::isinf(next)) return out;
    t = std::min(next, end);
  }
}

}  // namespace pulsor
