#pragma once
// Calculation expressions and truth tables, and their evaluation over the
// time of a chart.
//
// One tokenizer serves two modes, chosen by the kind of the row that takes
// the result: logic mode (a logic signal) combines the values of logic
// signals and clocks through fixed tables; bus mode (a bus) does unsigned
// arithmetic on buses at the target's width. Operators and their codes:
//
//   +  OR / addition          -  (bus) subtraction      *  AND / multiplication
//   ^  (logic) exclusive OR   /  D flip-flop / division  >  (logic) gate
//   !  NOT, or exclusive OR between two operands         %  (bus) remainder
//   ( ) raise and lower the strength of what follows by 2
//
// In logic mode every binary operator is equally strong and they apply left
// to right; "!" is stronger. In bus mode "*", "/" and "%" are stronger than
// "+" and "-". Parentheses are not checked for balance.
//
// An operand is a row's name (its first line), or a number n that counts the
// rows with a waveform from the top.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "model/signal.h"

namespace pulsor {

// Operator codes of SCalcToken::value.
enum CalcOperator : int32_t {
  CALC_OR = -2,          // "+"
  CALC_MINUS = -3,       // "-"
  CALC_AND = -4,         // "*"
  CALC_XOR = -5,         // "^"
  CALC_DIVIDE = -6,      // "/": D flip-flop in logic mode
  CALC_GATE = -7,        // ">"
  CALC_NOT = -8,         // "!"
  CALC_OPEN = -9,        // "("
  CALC_CLOSE = -10,      // ")"
  CALC_REMAINDER = -11,  // "%"
};

// The left operand a "!" gets when nothing stands before it.
inline constexpr int32_t CALC_PLACEHOLDER = -17;

// Token priorities below 0.
inline constexpr int32_t CALC_OPERAND = -2;
inline constexpr int32_t CALC_INERT = -1;  // a parenthesis or a consumed operand

struct SCalcToken {
  // Operand: the row's index (0 = the chart's first row); the placeholder
  // operand: CALC_PLACEHOLDER; operator: its code; after evaluation: a
  // value code.
  int32_t value = 0;
  std::string text;  // bus value text (bus mode evaluation)
  int32_t priority = CALC_OPERAND;
  int32_t radix = RADIX_DEC;  // the radix `text` is written in (bus mode evaluation)

  bool operator==(const SCalcToken&) const = default;
};

// A row's value at one time point. `has` is false for a row without value
// there (no change point in force, or a row kind without values).
struct CalcValue {
  bool has = false;
  int32_t value = -1;
  std::string text;
  int32_t radix = RADIX_DEC;
};

// How a bus result is written: the target bus's format.
struct BusFormat {
  int32_t busWidth = 8;
  int32_t radix = RADIX_DEC;
  bool zeroPad = false;
  bool underscore = false;

  static BusFormat Of(const CSignal& bus) { return {bus.busWidth, bus.radix, bus.zeroPad != 0, bus.underscore != 0}; }
};

enum class CalcEvaluation { Logic, Bus, TruthTable };

// Truth-table text: inputs joined by kTruthTableSignal, then
// kTruthTableMother, then one output per input combination joined by
// kTruthTableResult. Output i belongs to the combination in which input j is
// H when bit j of i is 1 (the first input changes fastest).
inline constexpr std::string_view kTruthTableSignal = "__SiGnAl__";
inline constexpr std::string_view kTruthTableMother = "__MoThEr__";
inline constexpr std::string_view kTruthTableResult = "__ReSuLt__";

// The first line of a row's name (up to its first "\r\n"): what an
// operand and a CSV line name a row by.
std::string_view NameFirstLine(std::string_view name);

// The pieces of `text` between the separators, empty pieces kept; an empty
// text has none.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator);

// The stored text of a table; no inputs give an empty text.
std::string BuildTruthTableText(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs);

// One drawing run: the parsed expression or table and the flip-flop memory,
// which lasts from one time point to the next.
class CLogicCalc {
 public:
  int32_t mode = KIND_SIGNAL;  // KIND_SIGNAL (logic mode) or KIND_BUS (bus mode)
  std::string source;
  std::vector<SCalcToken> tokens;
  std::vector<std::string> inputNames;
  std::map<std::string, int> outputs;  // key: H or L per input; 1 for H, 0 for L
  // Two entries per operator application: its left and right operand at the
  // previous time point.
  std::vector<int32_t> previousOperands;
  // Two entries per operator application; the first is the held output.
  std::vector<int32_t> heldOutputs;

  // Tokenizes `text` for a target of kind `mode`. Fails on an operand that
  // names no row of the mode's kinds, and on an operator the mode does not
  // know ("-" in logic mode, "^" and ">" in bus mode).
  bool Parse(std::string_view text, const CPlsDoc& doc, int mode);
  // The rows of the operand tokens in token order, repeats kept.
  std::vector<int> GetOperandSignals() const;

  // One time point; `values` is indexed by row. Fails on a missing operand,
  // an operator without meaning in the mode, or a value an operator does not
  // take.
  bool EvaluateLogic(const std::vector<CalcValue>& values, int32_t& result);
  bool EvaluateBus(const std::vector<CalcValue>& values, const BusFormat& target, int32_t& result, std::string& text);

  bool ParseTruthTable(std::string_view text, const CPlsDoc& doc);
  // The rows of the inputs in input order, up to the first name that does
  // not name a logic signal or clock.
  std::vector<int> GetTruthTableInputs(const CPlsDoc& doc);
  bool EvaluateTruthTable(const std::vector<CalcValue>& values, int32_t& result);

 private:
  bool Evaluate(const std::vector<CalcValue>& values, const BusFormat* bus, int32_t& result, std::string& text);
  bool ApplyLogic(int op, size_t slot, int32_t left, int32_t right, int32_t& result);
  void Clear();

  std::vector<int> truthInputs_;  // the inputs GetTruthTableInputs resolved
};

// The row an operand text names for `mode`, or -1: the first row whose
// name's first line is the text, if it is of the mode's kinds; else, for a
// text of decimal digits n > 0, the n-th row with a waveform, if it is.
int FindOperandSignal(const CPlsDoc& doc, std::string_view text, int mode);

// The logic tables, by left and right value code; -1 marks an error.
int32_t LogicTableValue(int op, int32_t left, int32_t right);

// The waveform a parsed expression or table gives from `start` to `end`
// (absolute times) for row `target`: one change point per change of the
// result, times relative to the start, drawn with the look of the target's
// change point in force at the start. When the run reaches the end, the
// last change point marks it. A run stops early when an operand has no value
// or an evaluation fails, and keeps what it computed. `bus` is the target's
// format (bus evaluation only).
std::vector<SEdge> ComputeWaveform(const CPlsDoc& doc, int target, double start, double end, CLogicCalc& calc,
                                   CalcEvaluation evaluation, const BusFormat* bus = nullptr);

}  // namespace pulsor
