#include "generators/logic_calc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../model/wave_text.h"

namespace pulsor {
namespace {

using testing::ValueNamed;
using testing::Wave;
using testing::WaveText;

constexpr double ns = 1000;

CSignal Named(CSignal row, const std::string& name) {
  row.name = name;
  return row;
}

CSignal Bus(const std::string& name, const std::string& wave, int width = 8, int radix = RADIX_DEC) {
  CSignal row = Named(Wave(KIND_BUS, wave), name);
  row.busWidth = width;
  row.radix = radix;
  return row;
}

// Rows: 0 A, 1 B, 2 C (logic), 3 a blank row, 4 CK (clock), 5 P and 6 Q
// (8-bit buses, Q hexadecimal), 7 "DATA IN" (logic, a two-line name).
void MakeOperandChart(CPlsDoc& doc) {
  doc.signals.push_back(Named(Wave(KIND_SIGNAL, "0 L, 100 L"), "A"));
  doc.signals.push_back(Named(Wave(KIND_SIGNAL, "0 L, 100 L"), "B"));
  doc.signals.push_back(Named(Wave(KIND_SIGNAL, "0 L, 100 L"), "C"));
  CSignal blank;
  blank.kind = KIND_ROW;
  blank.startLogic = -1;
  doc.signals.push_back(blank);
  doc.signals.push_back(Named(Wave(KIND_CLOCK, "0 L, 100 L"), "CK"));
  doc.signals.push_back(Bus("P", "0 =0, 100 =0"));
  doc.signals.push_back(Bus("Q", "0 =0, 100 =0", 8, RADIX_HEX));
  doc.signals.push_back(Named(Wave(KIND_SIGNAL, "0 L, 100 L"), "DATA IN\r\nsecond line"));
}

// Values of rows 0..7 for one time point: logic values by name for A, B, C,
// CK and DATA IN; bus texts for P and Q.
std::vector<CalcValue> Values(const std::string& a, const std::string& b, const std::string& c = "L",
                              const std::string& p = "0", const std::string& q = "0") {
  std::vector<CalcValue> values(8);
  auto logic = [](const std::string& name) { return CalcValue{true, ValueNamed(name), {}, RADIX_DEC}; };
  values[0] = logic(a);
  values[1] = logic(b);
  values[2] = logic(c);
  values[4] = logic("H");
  values[5] = {true, LV_BUS, p, RADIX_DEC};
  values[6] = {true, LV_BUS, q, RADIX_HEX};
  values[7] = logic("H");
  return values;
}

// "fail" when parsing or evaluating fails, else the value's name.
std::string EvaluateLogicText(const CPlsDoc& doc, const std::string& expression, const std::vector<CalcValue>& values) {
  CLogicCalc calc;
  if (!calc.Parse(expression, doc, KIND_SIGNAL)) return "parse fails";
  int32_t result = -1;
  if (!calc.EvaluateLogic(values, result)) return "fail";
  return result >= 0 && result < 13 ? testing::kValueNames[result] : std::to_string(result);
}

TEST(CalcExpression, LogicModeValues) {
  CPlsDoc doc;
  MakeOperandChart(doc);
  struct Case {
    const char* expression;
    const char* a;
    const char* b;
    const char* c;
    const char* expected;
  };
  const Case cases[] = {
      {"A+B", "L", "H", "L", "H"},
      {"A+B", "L", "Z", "L", "X"},
      {"A*B", "H", "DLH", "L", "DLH"},
      {"A*B", "Z", "L", "L", "L"},
      {"A^B", "H", "H", "L", "L"},
      {"A^B", "DHL", "AHL", "L", "DHL"},
      {"!A", "H", "L", "L", "L"},
      {"!A", "DLH", "L", "L", "DHL"},
      {"A!B", "H", "L", "L", "H"},  // exclusive OR between two operands
      {"A>B", "DLH", "L", "L", "DLH"},
      {"A>B", "DLH", "H", "L", "Z"},
      {"A>B", "DHL", "AHL", "L", "DHL"},
      {"A>B", "DLH", "AHL", "L", "Z"},
      // Not symmetric: the left operand picks the row of the table.
      {"A+B", "Q1", "L", "L", "Q1"},
      {"A+B", "L", "Q1", "L", "X"},
      // Equal strength, left to right; "!" binds tighter; parentheses add 2.
      {"A+B*C", "H", "L", "L", "L"},
      {"A+(B*C)", "H", "L", "L", "H"},
      {"!A+B", "H", "H", "L", "H"},
      {"!(A+B)", "H", "L", "L", "L"},
      {"A*!B", "H", "L", "L", "H"},
      {"A*!B", "H", "H", "L", "L"},
      {"(A)", "HL", "L", "L", "HL"},
      {"(A)(B)", "L", "H", "L", "L"},  // no operator: the leftmost operand
      {"  A  +  B ", "L", "H", "L", "H"},
      {"A + CK", "L", "L", "L", "H"},  // clocks are operands too
      {"DATA IN*A", "H", "L", "L", "H"},
      {"3+A", "L", "L", "H", "H"},  // 3 = the third row with a waveform
      {"4*A", "H", "L", "L", "H"},  // 4 = CK: the blank row is not counted
      // Evaluation failures.
      {"A%B", "L", "L", "L", "fail"},
      {"A+", "L", "L", "L", "fail"},
      {"!", "L", "L", "L", "fail"},
      {"!!A", "L", "L", "L", "fail"},
      {"A-B", "L", "L", "L", "parse fails"},
      {"A+D", "L", "L", "L", "parse fails"},
      {"A+P", "L", "L", "L", "parse fails"},  // a bus is no logic operand
      {"0+A", "L", "L", "L", "parse fails"},
      {"9+A", "L", "L", "L", "parse fails"},
      {"DATA IN\r\nsecond line", "L", "L", "L", "parse fails"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EvaluateLogicText(doc, c.expression, Values(c.a, c.b, c.c)), c.expected)
        << c.expression << " with A=" << c.a << " B=" << c.b << " C=" << c.c;
  }
}

TEST(CalcExpression, BusOperandsNeverPassForLogicOnes) {
  CPlsDoc doc;
  MakeOperandChart(doc);
  // A bus named A first: the later logic A is not looked at.
  doc.signals.insert(0, Bus("A", "0 =1, 10 =1"));
  CLogicCalc calc;
  EXPECT_FALSE(calc.Parse("A", doc, KIND_SIGNAL));
  EXPECT_TRUE(calc.Parse("A", doc, KIND_BUS));
  EXPECT_EQ(calc.GetOperandSignals(), std::vector<int>{0});
  EXPECT_TRUE(calc.Parse("B*B+!B", doc, KIND_SIGNAL));
  EXPECT_EQ(calc.GetOperandSignals(), (std::vector<int>{2, 2, 2}));  // repeats kept
}

TEST(CalcExpression, TableValuesWithBusCodesAreErrors) {
  for (int op : {CALC_OR, CALC_AND, CALC_XOR, CALC_GATE}) {
    for (int32_t other = 0; other < LOGIC_VALUE_COUNT; ++other) {
      EXPECT_EQ(LogicTableValue(op, LV_BUS, other), -1);
      EXPECT_EQ(LogicTableValue(op, other, LV_RESERVED), -1);
    }
  }
  EXPECT_EQ(LogicTableValue(CALC_OR, LV_ALH, LV_L), LV_DLH);
  EXPECT_EQ(LogicTableValue(CALC_AND, LV_AHL, LV_H), LV_DHL);
}

// Bus mode: the result's text, "X" for an unknown result, "fail" and
// "parse fails".
std::string EvaluateBusText(const CPlsDoc& doc, const std::string& expression, const std::vector<CalcValue>& values,
                            const BusFormat& format) {
  CLogicCalc calc;
  if (!calc.Parse(expression, doc, KIND_BUS)) return "parse fails";
  int32_t result = -1;
  std::string text;
  if (!calc.EvaluateBus(values, format, result, text)) return "fail";
  if (result == LV_X) return text.empty() ? "X" : "X with text";
  return result == LV_BUS ? text : "value " + std::to_string(result);
}

TEST(CalcExpression, BusModeArithmetic) {
  CPlsDoc doc;
  MakeOperandChart(doc);
  struct Case {
    const char* expression;
    const char* p;
    const char* q;  // hexadecimal
    int width;
    int radix;
    const char* expected;
  };
  const Case cases[] = {
      {"P+Q", "250", "0a", 8, RADIX_DEC, "4"},
      // (3 - 5) AND 0xFF; wraps below zero.
      {"P-Q", "3", "5", 8, RADIX_DEC, "254"},
      {"P/Q", "7", "0", 8, RADIX_DEC, "0"},
      {"P%Q", "7", "0", 8, RADIX_DEC, "0"},
      {"P%Q", "17", "5", 8, RADIX_DEC, "2"},
      {"P/Q", "17", "5", 8, RADIX_DEC, "3"},
      {"P*Q", "16", "10", 8, RADIX_DEC, "0"},  // 256 masked to 8 bits
      // "*", "/" and "%" before "+" and "-"; parentheses first.
      {"P+P*Q", "2", "3", 8, RADIX_DEC, "8"},
      {"(P+P)*Q", "2", "3", 8, RADIX_DEC, "12"},
      {"P-Q-P", "9", "2", 8, RADIX_DEC, "254"},
      {"P", "17", "0", 8, RADIX_DEC, "17"},  // a lone operand keeps its text
      // Widths 1 to 64.
      {"P+Q", "1", "1", 1, RADIX_BIN, "0"},
      {"P+Q", "1", "0", 1, RADIX_BIN, "1"},
      {"P-Q", "0", "1", 16, RADIX_HEX, "ffff"},
      {"P-Q", "0", "1", 32, RADIX_HEX, "ffffffff"},
      {"P-Q", "0", "1", 63, RADIX_HEX, "7fffffffffffffff"},
      {"P-Q", "0", "1", 64, RADIX_DEC, "18446744073709551615"},
      {"P+Q", "18446744073709551615", "1", 64, RADIX_DEC, "0"},
      {"P*Q", "4294967296", "100000000", 64, RADIX_DEC, "0"},
      // An operand that is no number makes the result unknown.
      {"P+Q", "1", "z", 8, RADIX_DEC, "X"},
      {"P+Q", "1x", "1", 8, RADIX_DEC, "X"},
      // Operators without meaning in bus mode.
      {"!P", "1", "1", 8, RADIX_DEC, "fail"},
      {"P!Q", "1", "1", 8, RADIX_DEC, "fail"},
      {"P^Q", "1", "1", 8, RADIX_DEC, "parse fails"},
      {"P>Q", "1", "1", 8, RADIX_DEC, "parse fails"},
      {"P+A", "1", "1", 8, RADIX_DEC, "parse fails"},
      {"-P", "1", "1", 8, RADIX_DEC, "fail"},
  };
  for (const Case& c : cases) {
    const BusFormat format{c.width, c.radix, false, false};
    EXPECT_EQ(EvaluateBusText(doc, c.expression, Values("L", "L", "L", c.p, c.q), format), c.expected)
        << c.expression << " with P=" << c.p << " Q=" << c.q << " at width " << c.width;
  }
}

TEST(CalcExpression, BusResultIsWrittenInTheTargetsFormat) {
  CPlsDoc doc;
  MakeOperandChart(doc);
  const std::vector<CalcValue> values = Values("L", "L", "L", "5", "ff");
  EXPECT_EQ(EvaluateBusText(doc, "P+Q", values, {16, RADIX_HEX, true, false}), "0104");
  EXPECT_EQ(EvaluateBusText(doc, "P+Q", values, {16, RADIX_BIN, true, true}), "0000_0001_0000_0100");
  // A result feeds the next operator in the target's radix.
  EXPECT_EQ(EvaluateBusText(doc, "P+Q-P", values, {12, RADIX_OCT, true, true}), "0377");
}

TEST(CalcExpression, UnbalancedParenthesesOnlyShiftStrength) {
  CPlsDoc doc;
  MakeOperandChart(doc);
  // "((A" raises what follows, and a surplus ")" lowers an operator below
  // every other: it is never applied and is no operand either.
  EXPECT_EQ(EvaluateLogicText(doc, "((A+B", Values("H", "L")), "H");
  EXPECT_EQ(EvaluateLogicText(doc, "A)+B", Values("H", "L")), "H");
  EXPECT_EQ(EvaluateLogicText(doc, "))A+B", Values("L", "H")), "L");
}

// ---- truth tables ---------------------------------------------------------------------------

TEST(TruthTable, ParsesAndLooksUp) {
  CPlsDoc doc;
  MakeOperandChart(doc);
  CLogicCalc calc;
  const std::string xorTable = "A__SiGnAl__B__MoThEr__L__ReSuLt__H__ReSuLt__H__ReSuLt__L";
  ASSERT_TRUE(calc.ParseTruthTable(xorTable, doc));
  EXPECT_EQ(calc.inputNames, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(calc.GetTruthTableInputs(doc), (std::vector<int>{0, 1}));
  struct Case {
    const char* a;
    const char* b;
    int32_t expected;
  };
  for (const Case& c : {Case{"L", "L", LV_L}, Case{"H", "L", LV_H}, Case{"L", "H", LV_H}, Case{"H", "H", LV_L},
                        Case{"Z", "L", LV_X}, Case{"H", "DLH", LV_X}}) {
    int32_t result = -1;
    ASSERT_TRUE(calc.EvaluateTruthTable(Values(c.a, c.b), result));
    EXPECT_EQ(result, c.expected) << c.a << " " << c.b;
  }
  EXPECT_EQ(BuildTruthTableText({"A", "B"}, {"L", "H", "H", "L"}), xorTable);
  EXPECT_EQ(BuildTruthTableText({}, {"L"}), "");
}

TEST(TruthTable, RefusesMalformedTexts) {
  CPlsDoc doc;
  MakeOperandChart(doc);
  for (const char* text : {
           "A__SiGnAl__B__MoThEr__L__ReSuLt__H__ReSuLt__H",  // three outputs for two inputs
           "A__SiGnAl__B",                                   // no outputs part
           "__MoThEr__L",                                    // no inputs
           "A__SiGnAl__NOSUCH__MoThEr__L__ReSuLt__H__ReSuLt__H__ReSuLt__L",
           "DATA IN__MoThEr__L__ReSuLt__H",  // a first line is not the whole name
           "",
       }) {
    CLogicCalc calc;
    EXPECT_FALSE(calc.ParseTruthTable(text, doc)) << text;
  }
}

TEST(TruthTable, OnlyAnUpperCaseHStoresH) {
  CPlsDoc doc;
  MakeOperandChart(doc);
  CLogicCalc calc;
  ASSERT_TRUE(calc.ParseTruthTable("A__MoThEr__h__ReSuLt__H", doc));
  EXPECT_EQ(calc.outputs.at("L"), 0);
  EXPECT_EQ(calc.outputs.at("H"), 1);
}

TEST(TruthTable, InputsThatDoNotResolveReadAsL) {
  CPlsDoc doc;
  MakeOperandChart(doc);
  CLogicCalc calc;
  // P names a row (so the text parses) but is no logic operand: only A
  // resolves, the keys are too short, and every lookup gives L.
  ASSERT_TRUE(calc.ParseTruthTable("A__SiGnAl__P__MoThEr__H__ReSuLt__H__ReSuLt__H__ReSuLt__H", doc));
  EXPECT_EQ(calc.GetTruthTableInputs(doc), std::vector<int>{0});
  int32_t result = -1;
  ASSERT_TRUE(calc.EvaluateTruthTable(Values("H", "L"), result));
  EXPECT_EQ(result, LV_L);
}

// ---- evaluation over time ---------------------------------------------------------------------

std::string Computed(const CPlsDoc& doc, int target, double startNs, double endNs, const std::string& expression,
                     CalcEvaluation evaluation = CalcEvaluation::Logic) {
  CLogicCalc calc;
  const CSignal& row = doc.signals[static_cast<size_t>(target)];
  const bool parsed = evaluation == CalcEvaluation::TruthTable ? calc.ParseTruthTable(expression, doc)
                                                               : calc.Parse(expression, doc, row.kind);
  if (!parsed) return "parse fails";
  const BusFormat format = BusFormat::Of(row);
  CSignal out;
  const std::vector<SEdge> edges = ComputeWaveform(doc, target, startNs * ns, endNs * ns, calc, evaluation, &format);
  out.edges.assign(edges.begin(), edges.end());
  return WaveText(out);
}

TEST(ComputeWaveform, EvaluatesAtEveryChangeOfItsOperands) {
  CPlsDoc doc;
  doc.signals.push_back(Named(Wave(KIND_SIGNAL, "0 L, 10 H, 30 L, 50 H, 80 L"), "A"));
  doc.signals.push_back(Named(Wave(KIND_SIGNAL, "0 H, 20 L, 40 H, 90 H"), "B"));
  doc.signals.push_back(Named(Wave(KIND_SIGNAL, "0 Z, 120 Z"), "OUT"));
  // A AND NOT B is H from 20 to 30 only; A ends at 80 and B at 90, so the
  // run ends at 80 with the end marker.
  EXPECT_EQ(Computed(doc, 2, 0, 1000, "A*!B"), "0 L, 20 H, 30 L, 80 L");
  EXPECT_EQ(Computed(doc, 2, 0, 1000, "A+B"), "0 H, 30 L, 40 H, 80 H");
  // A range: times relative to its start, the end marker at its end.
  EXPECT_EQ(Computed(doc, 2, 15, 45, "A*!B"), "0 L, 5 H, 15 L, 30 L");
  // Operands that end before the start leave nothing.
  EXPECT_EQ(Computed(doc, 2, 85, 100, "A"), "");
  // A first evaluation that fails draws nothing.
  EXPECT_EQ(Computed(doc, 2, 0, 100, "A%B"), "");
}

TEST(ComputeWaveform, FlipFlopTakesTheDataJustBeforeEachRisingClock) {
  CPlsDoc doc;
  doc.signals.push_back(Named(Wave(KIND_SIGNAL, "0 H, 15 L, 20 H, 32 L, 60 H, 100 H"), "D"));
  // Rising at 10, 30 and 50; 40 is X to H and 70 is H to H: no edges.
  doc.signals.push_back(
      Named(Wave(KIND_CLOCK, "0 L, 10 H, 20 L, 30 H, 35 X, 40 H, 45 L, 50 H, 70 H, 80 L, 100 L"), "C"));
  doc.signals.push_back(Named(Wave(KIND_SIGNAL, "0 L, 100 L"), "Q"));
  // X until 10, then H (D before 10), H at 30 (D just before 30, although D
  // falls at 32), L at 50 (D just before 50).
  EXPECT_EQ(Computed(doc, 2, 0, 100, "D/C"), "0 X, 10 H, 50 L, 100 L");
  // Each application has its own memory: two flip-flops on one clock.
  EXPECT_EQ(Computed(doc, 2, 0, 100, "(D/C)*(!D/C)"), "0 X, 10 L, 100 L");
}

TEST(ComputeWaveform, BusResultsTakeTheTargetsLook) {
  CPlsDoc doc;
  doc.signals.push_back(Bus("P", "0 =1, 10 =2, 20 Z, 30 =3, 50 =3"));
  doc.signals.push_back(Bus("Q", "0 =10, 25 =20, 60 =20"));
  CSignal target = Bus("OUT", "0 =0, 100 =0", 8, RADIX_HEX);
  target.zeroPad = 1;
  target.edges[0].SetColor(0x0000FF);
  doc.signals.push_back(target);
  EXPECT_EQ(Computed(doc, 2, 0, 100, "P+Q", CalcEvaluation::Bus), "0 =0b, 10 =0c, 20 X, 30 =17, 50 =17");
  CLogicCalc calc;
  ASSERT_TRUE(calc.Parse("P+Q", doc, KIND_BUS));
  const BusFormat format = BusFormat::Of(doc.signals[2]);
  for (const SEdge& edge : ComputeWaveform(doc, 2, 0, 100 * ns, calc, CalcEvaluation::Bus, &format)) {
    EXPECT_EQ(edge.color(), 0x0000FF);
  }
}

TEST(ComputeWaveform, TruthTablesOverTime) {
  CPlsDoc doc;
  doc.signals.push_back(Named(Wave(KIND_SIGNAL, "0 L, 10 H, 30 L, 40 Z, 50 L"), "A"));
  doc.signals.push_back(Named(Wave(KIND_SIGNAL, "0 L, 20 H, 50 H"), "B"));
  doc.signals.push_back(Named(Wave(KIND_SIGNAL, "0 L, 50 L"), "OUT"));
  EXPECT_EQ(
      Computed(doc, 2, 0, 100, "A__SiGnAl__B__MoThEr__L__ReSuLt__H__ReSuLt__H__ReSuLt__L", CalcEvaluation::TruthTable),
      "0 L, 10 H, 20 L, 30 H, 40 X, 50 H");
}

}  // namespace
}  // namespace pulsor
