/*
 * Tests the dialog models for adding a row, changing a row and setting the time-scale row. Each
 * test builds options in one of two ways: from a preset (AddRowOptions::Preset with a grid width
 * and a row count) or from an existing CSignal through FromSignal. It then edits the text boxes as
 * a user would and calls Validate or Apply. Validate returns parameters that MakeSignal turns into
 * a new row, while Apply writes into the row it is given and may ask for a follow-up. An empty
 * message always means the input was accepted. Times are in picoseconds throughout: a period of
 * 10000 prints as "10ns".
 */
#include "model/row_options.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "model/messages.h"
#include "model/time_value.h"

namespace pulsor {
namespace {

// Every field is set away from its default, so a test can see each one carried into the row that
// is built.
RowStyle SampleStyle() {
  RowStyle style;
  style.fontFace = "IPAPGothic";
  style.fontHeight = 16;
  style.fontWeight = 700;
  style.italic = 1;
  style.color = 0x00123456;
  style.edgeAngle = 45;
  style.lineWidth = 4;
  style.lineStyle = 2;
  style.arrow = 1;
  style.fitHeight = 1;
  style.smoothSlow = 1;
  return style;
}

// ---- the add-row dialog --------------------------------------------------------------

TEST(AddRowOptionsTest, Preset) {
  // A grid width of 10000 ps is a 10 ns period, hence "100MHz". With 3 rows already present, the
  // suggested name is the next number, "signal4".
  const AddRowOptions options = AddRowOptions::Preset(10000, 3);
  EXPECT_EQ(options.kind, KIND_SIGNAL);
  EXPECT_EQ(options.name, "signal4");
  EXPECT_EQ(options.ioLabel, "IN");
  EXPECT_FALSE(options.negativeLogic);
  EXPECT_EQ(options.dutyText, "50");
  EXPECT_EQ(options.frequencyText, "100MHz");
  EXPECT_EQ(options.phaseText, "0ns");
  EXPECT_EQ(options.angleText, "0");
  EXPECT_EQ(options.busWidthText, "8");
  EXPECT_EQ(options.radix, RADIX_DEC);
  EXPECT_TRUE(options.zeroPad);
  EXPECT_FALSE(options.underscore);
  EXPECT_EQ(options.lengthMode, LENGTH_FIXED);
  EXPECT_EQ(options.basePosition, 0);
  EXPECT_EQ(options.startChoice, START_L);
  EXPECT_TRUE(options.prefix.empty());
  EXPECT_TRUE(options.suffix.empty());
}

// The frequency is the reciprocal of the grid width. For example, 1500 ps gives 1 / 1.5 ns =
// 666.666667MHz, shown with six decimals. The phase text takes the unit that suits the grid, ps
// for 500 and fs for 0.5, and a zero grid gives a frequency text of plain "0".
TEST(AddRowOptionsTest, PresetFollowsTheGridWidthAndRowCount) {
  const struct {
    double grid;
    int rows;
    const char* name;
    const char* frequency;
    const char* phase;
  } cases[] = {
      {10000, 0, "signal1", "100MHz", "0ns"},
      {1500, 12, "signal13", "666.666667MHz", "0ns"},
      {500, 1, "signal2", "2GHz", "0ps"},
      {0.5, 1, "signal2", "2THz", "0fs"},
      {1e9, 1, "signal2", "1KHz", "0ms"},
      {0, 1, "signal2", "0", "0fs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frequency);
    const AddRowOptions options = AddRowOptions::Preset(c.grid, c.rows);
    EXPECT_EQ(options.name, c.name);
    EXPECT_EQ(options.frequencyText, c.frequency);
    EXPECT_EQ(options.phaseText, c.phase);
  }
}

// The message is a string_view so it can be compared directly with the msg constants. An empty
// message marks an accepted case.
struct AddFailureCase {
  int kind;
  const char* frequency;
  const char* duty;
  const char* busWidth;
  std::string_view message;  // empty: accepted
};

// Duties of 0.1 and 99.9 pass while 0 and 100 fail, so both duty bounds are exclusive. Bus widths
// from 2 to 64 pass. Zero or negative periods fail as frequency errors because no clock could be
// drawn from them.
TEST(AddRowOptionsTest, ValidationMessages) {
  const AddFailureCase cases[] = {
      {KIND_CLOCK, "100MHz", "50", "", ""},
      {KIND_CLOCK, "10ns", "0.1", "", ""},
      {KIND_CLOCK, "10ns", "99.9", "", ""},
      {KIND_CLOCK, "abc", "50", "", msg::FrequencyEntry},
      {KIND_CLOCK, "", "50", "", msg::FrequencyEntry},
      {KIND_CLOCK, "10 ns", "50", "", msg::FrequencyEntry},
      // No clock can be generated from these periods.
      {KIND_CLOCK, "0ns", "50", "", msg::FrequencyEntry},
      {KIND_CLOCK, "-10ns", "50", "", msg::FrequencyEntry},
      {KIND_CLOCK, "0Hz", "50", "", msg::FrequencyEntry},
      {KIND_CLOCK, "10ns", "0", "", msg::DutyEntry},
      {KIND_CLOCK, "10ns", "100", "", msg::DutyEntry},
      {KIND_CLOCK, "10ns", "-5", "", msg::DutyEntry},
      {KIND_CLOCK, "10ns", "abc", "", msg::DutyEntry},
      // The frequency is checked before the duty.
      {KIND_CLOCK, "abc", "0", "", msg::FrequencyEntry},
      {KIND_SINE, "1GHz", "", "", ""},
      {KIND_SINE, "x", "", "", msg::FrequencyEntry},
      {KIND_SINE, "0s", "", "", msg::FrequencyEntry},
      {KIND_BUS, "", "", "2", ""},
      {KIND_BUS, "", "", "64", ""},
      {KIND_BUS, "", "", "1", msg::BusWidthEntry},
      {KIND_BUS, "", "", "65", msg::BusWidthEntry},
      {KIND_BUS, "", "", "abc", msg::BusWidthEntry},
      // Pages that take no numbers accept anything in the other boxes.
      {KIND_SIGNAL, "abc", "0", "1", ""},
      {KIND_CAPACITOR, "abc", "0", "1", ""},
      {KIND_PATTERN, "abc", "0", "1", ""},
      {KIND_ROW, "abc", "0", "1", ""},
  };
  // Each case starts from a fresh preset, so only the kind and the three boxes under test differ
  // between cases.
  for (const AddFailureCase& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " '" + c.frequency + "' '" + c.duty + "' '" + c.busWidth + "'");
    AddRowOptions options = AddRowOptions::Preset(10000, 0);
    options.kind = c.kind;
    options.frequencyText = c.frequency;
    options.dutyText = c.duty;
    options.busWidthText = c.busWidth;
    // The second argument becomes the row's end time, as ClockParameters shows. ok() must agree
    // with an empty message in every case.
    const AddRowResult result = options.Validate(RowStyle{}, 1e6);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.ok(), c.message.empty());
  }
}

// A text with a frequency unit, or a bare "M" suffix, is stored as periodText. A time or a bare
// number leaves periodText empty, and a bare "10" is read as 10 ns.
TEST(AddRowOptionsTest, ClockParameters) {
  const struct {
    const char* frequency;
    double period;
    const char* periodText;
  } cases[] = {
      {"100MHz", 10000, "100MHz"},   // a typed frequency is kept as typed
      {"100M", 10000, "100M"},
      {"10ns", 10000, ""},           // a typed time is not
      {"10", 10000, ""},
      {"2.5us", 2.5e6, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frequency);
    AddRowOptions options = AddRowOptions::Preset(10000, 0);
    options.kind = KIND_CLOCK;
    options.frequencyText = c.frequency;
    options.dutyText = "25";
    options.phaseText = "2ns";
    options.lengthMode = LENGTH_AUTOMATIC;
    options.basePosition = 1;
    options.startChoice = START_H;
    // 123456 comes back as params.endTime and 20 as params.nameHeight. The duty, phase ("2ns"
    // becomes 2000), length mode, base position and start choice come through unchanged.
    const AddRowResult result = options.Validate(SampleStyle(), 123456, 20);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.formula, FormulaTool::None);
    const SignalParams& params = result.params;
    EXPECT_EQ(params.kind, KIND_CLOCK);
    EXPECT_DOUBLE_EQ(params.period, c.period);
    EXPECT_EQ(params.periodText, c.periodText);
    EXPECT_EQ(params.duty, 25);
    EXPECT_EQ(params.phase, 2000);
    EXPECT_EQ(params.lengthMode, LENGTH_AUTOMATIC);
    EXPECT_EQ(params.basePosition, 1);
    EXPECT_EQ(params.startValue, START_H);
    EXPECT_EQ(params.endTime, 123456);
    EXPECT_EQ(params.nameHeight, 20);
  }
}

// An unreadable phase does not fail validation; it becomes 0.
TEST(AddRowOptionsTest, UnreadablePhaseIsZero) {
  AddRowOptions options = AddRowOptions::Preset(10000, 0);
  options.kind = KIND_CLOCK;
  options.phaseText = "soon";
  const AddRowResult result = options.Validate(RowStyle{}, 0);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.params.phase, 0);
}

// The row built from the parameters takes the name fields from the dialog and every style field
// from the default RowStyle. Its single first change point carries the colour, width, line style,
// arrow and angle in EdgeStyle order.
TEST(AddRowOptionsTest, ParametersTakeTheDefaultRowStyle) {
  AddRowOptions options = AddRowOptions::Preset(10000, 0);
  options.name = "data";
  options.ioLabel = "I/O";
  options.negativeLogic = true;
  const AddRowResult result = options.Validate(SampleStyle(), 5000);
  ASSERT_TRUE(result.ok());
  const CSignal row = MakeSignal(result.params);
  EXPECT_EQ(row.name, "data");
  EXPECT_EQ(row.ioLabel, "I/O");
  EXPECT_EQ(row.negativeLogic, 1);
  EXPECT_EQ(row.fontFace, "IPAPGothic");
  EXPECT_EQ(row.fontHeight, 16);
  EXPECT_EQ(row.fontWeight, 700);
  EXPECT_EQ(row.italic, 1);
  EXPECT_EQ(row.color, 0x00123456);
  EXPECT_EQ(row.edgeAngle, 45);
  EXPECT_EQ(row.lineWidth, 4);
  EXPECT_EQ(row.lineStyle, 2);
  EXPECT_EQ(row.arrow, 1);
  EXPECT_EQ(row.fitHeight, 1);
  EXPECT_EQ(row.smoothSlow, 1);
  EXPECT_EQ(row.endTime, 5000);
  EXPECT_EQ(row.rowHeight, 28);
  ASSERT_EQ(row.edges.size(), 1u);
  EXPECT_EQ(row.edges[0].Style(), (EdgeStyle{0x00123456, 4, 2, 1, 45}));
}

// For a sine, "1GHz" gives a period of 1000 ps, and the angle is wrapped into one turn: -90 + 360
// = 270 is stored as duty. The first segment's text holds the period. A 12-bit hex bus started as
// all ones gets the text "fff", three hex digits.
TEST(AddRowOptionsTest, SineAndBusParameters) {
  AddRowOptions sine = AddRowOptions::Preset(10000, 0);
  sine.kind = KIND_SINE;
  sine.frequencyText = "1GHz";
  sine.angleText = "-90";
  sine.basePosition = 1;
  const AddRowResult sineResult = sine.Validate(RowStyle{}, 9000);
  ASSERT_TRUE(sineResult.ok());
  EXPECT_EQ(sineResult.params.period, 1000);
  EXPECT_EQ(sineResult.params.duty, 270);
  EXPECT_EQ(sineResult.params.basePosition, 1);
  const CSignal sineRow = MakeSignal(sineResult.params);
  EXPECT_EQ(sineRow.edges[0].text, "1000");
  EXPECT_EQ(sineRow.edges[0].value(), 0);

  AddRowOptions bus = AddRowOptions::Preset(10000, 0);
  bus.kind = KIND_BUS;
  bus.busWidthText = "12";
  bus.radix = RADIX_HEX;
  bus.zeroPad = true;
  bus.underscore = true;
  bus.prefix = "0x";
  bus.suffix = "h";
  bus.startChoice = START_BUS_ONES;
  const AddRowResult busResult = bus.Validate(RowStyle{}, 9000);
  ASSERT_TRUE(busResult.ok());
  EXPECT_EQ(busResult.params.busWidth, 12);
  const CSignal busRow = MakeSignal(busResult.params);
  EXPECT_EQ(busRow.radix, RADIX_HEX);
  EXPECT_EQ(busRow.prefix, "0x");
  EXPECT_EQ(busRow.suffix, "h");
  EXPECT_EQ(busRow.edges[0].value(), LV_BUS);
  EXPECT_EQ(busRow.edges[0].text, "fff");
}

// A start choice that names a formula tool returns that tool and falls back to a plain start
// value: L for signals and patterns, all zeros for a bus. Any other choice passes through with
// FormulaTool::None.
TEST(AddRowOptionsTest, FormulaChoicesStartEmpty) {
  const struct {
    int kind;
    int choice;
    FormulaTool formula;
    int startValue;
  } cases[] = {
      {KIND_SIGNAL, START_SIGNAL_EXPRESSION, FormulaTool::LogicExpression, START_L},
      {KIND_SIGNAL, START_SIGNAL_TRUTH_TABLE, FormulaTool::TruthTable, START_L},
      {KIND_BUS, START_BUS_EXPRESSION, FormulaTool::BusExpression, START_BUS_ZEROS},
      {KIND_PATTERN, START_PATTERN_EXPRESSION, FormulaTool::PatternExpression, START_L},
      {KIND_SIGNAL, START_H, FormulaTool::None, START_H},
      {KIND_SIGNAL, START_X, FormulaTool::None, START_X},
      {KIND_BUS, START_BUS_ONES, FormulaTool::None, START_BUS_ONES},
      {KIND_BUS, START_Z, FormulaTool::None, START_Z},
      {KIND_PATTERN, START_H, FormulaTool::None, START_H},
      {KIND_CLOCK, START_H, FormulaTool::None, START_H},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " choice " + std::to_string(c.choice));
    AddRowOptions options = AddRowOptions::Preset(10000, 0);
    options.kind = c.kind;
    options.startChoice = c.choice;
    const AddRowResult result = options.Validate(RowStyle{}, 1000);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.formula, c.formula);
    EXPECT_EQ(result.params.startValue, c.startValue);
  }
  // A bus drawn from a formula starts at all zeros.
  AddRowOptions bus = AddRowOptions::Preset(10000, 0);
  bus.kind = KIND_BUS;
  bus.radix = RADIX_BIN;
  bus.startChoice = START_BUS_EXPRESSION;
  // The preset's bus width text is "8", so a binary bus started from a formula shows eight zeros.
  const CSignal row = MakeSignal(bus.Validate(RowStyle{}, 1000).params);
  EXPECT_EQ(row.edges[0].value(), LV_BUS);
  EXPECT_EQ(row.edges[0].text, "00000000");
}

// ---- changing a row ---------------------------------------------------------------------

CSignal ClockRow() {
  // A 10 ns clock with a one-third duty and a 2.5 ns phase. The duty has no short decimal form,
  // which tests how the dialog rounds it.
  SignalParams params;
  params.kind = KIND_CLOCK;
  params.name = "clk";
  params.ioLabel = "IN";
  params.period = 10000;
  params.duty = 100.0 / 3.0;
  params.phase = 2500;
  params.lengthMode = LENGTH_AUTOMATIC;
  params.basePosition = 1;
  return MakeSignal(params);
}

// A 16-bit hex bus with a prefix and a suffix. Its first change point reads "0000", four
// zero-padded hex digits.
CSignal BusRow() {
  SignalParams params;
  params.kind = KIND_BUS;
  params.name = "data";
  params.busWidth = 16;
  params.radix = RADIX_HEX;
  params.prefix = "0x";
  params.suffix = "h";
  params.zeroPad = 1;
  params.underscore = 0;
  return MakeSignal(params);
}

// The second segment is a copy of the first, moved to 5000 ps and given the period text "2000".
// Tests can then tell which segment the dialog reads and rewrites.
CSignal SineRowWithSegments() {
  SignalParams params;
  params.kind = KIND_SINE;
  params.name = "wave";
  params.period = 1000;
  params.duty = 45;
  params.basePosition = 1;
  CSignal row = MakeSignal(params);
  SEdge second = row.edges[0];
  second.time = 5000;
  second.text = "2000";
  row.edges.push_back(second);
  return row;
}

// Without a periodText, the clock's period is shown as a time ("10ns"), and the duty is shown with
// six decimals. Once a periodText is set, that text is shown instead.
TEST(ChangeRowOptionsTest, PrefillByKind) {
  CSignal clock = ClockRow();
  ChangeRowOptions options = ChangeRowOptions::FromSignal(clock);
  EXPECT_EQ(options.kind, KIND_CLOCK);
  EXPECT_EQ(options.name, "clk");
  EXPECT_EQ(options.ioLabel, "IN");
  EXPECT_FALSE(options.negativeLogic);
  EXPECT_EQ(options.frequencyText, "10ns");
  EXPECT_EQ(options.dutyText, "33.333333");
  EXPECT_EQ(options.phaseText, "2.5ns");
  EXPECT_EQ(options.lengthMode, LENGTH_AUTOMATIC);
  EXPECT_EQ(options.basePosition, 1);
  clock.periodText = "100MHz";
  EXPECT_EQ(ChangeRowOptions::FromSignal(clock).frequencyText, "100MHz");

  CSignal bus = BusRow();
  bus.negativeLogic = 1;
  options = ChangeRowOptions::FromSignal(bus);
  EXPECT_EQ(options.kind, KIND_BUS);
  EXPECT_TRUE(options.negativeLogic);
  EXPECT_EQ(options.busWidthText, "16");
  EXPECT_EQ(options.radix, RADIX_HEX);
  EXPECT_EQ(options.prefix, "0x");
  EXPECT_EQ(options.suffix, "h");
  EXPECT_TRUE(options.zeroPad);
  EXPECT_FALSE(options.underscore);

  // The sine's frequency comes from its first segment, not from the row.
  CSignal sine = SineRowWithSegments();
  // This row period is changed only to prove that it is not what the dialog shows while segments
  // exist.
  sine.period = 7777;
  options = ChangeRowOptions::FromSignal(sine);
  EXPECT_EQ(options.kind, KIND_SINE);
  EXPECT_EQ(options.frequencyText, "1GHz");
  EXPECT_EQ(options.angleText, "45");
  EXPECT_EQ(options.basePosition, 1);
  sine.edges.clear();
  // With no segments left, the frequency falls back to the row's own period.
  EXPECT_EQ(ChangeRowOptions::FromSignal(sine).frequencyText, FormatFrequency(7777));
}

// Apply on a clock asks for the clock to be generated again. "25MHz" gives a 40000 ps period and
// is kept as periodText, while "40ns" gives the same period but clears the old periodText.
TEST(ChangeRowOptionsTest, ClockApplyKeepsTypedFrequenciesOnly) {
  const struct {
    const char* frequency;
    double period;
    const char* periodText;
  } cases[] = {
      {"25MHz", 40000, "25MHz"},
      {"40ns", 40000, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frequency);
    CSignal row = ClockRow();
    row.periodText = "old";
    ChangeRowOptions options = ChangeRowOptions::FromSignal(row);
    options.name = "clk2";
    options.frequencyText = c.frequency;
    options.dutyText = "40";
    options.phaseText = "1ns";
    options.lengthMode = LENGTH_FIXED;
    options.basePosition = 0;
    const ChangeRowResult result = options.Apply(row);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.followUp, ChangeRowResult::FollowUp::GenerateClock);
    EXPECT_EQ(row.name, "clk2");
    EXPECT_DOUBLE_EQ(row.period, c.period);
    EXPECT_EQ(row.periodText, c.periodText);
    EXPECT_EQ(row.duty, 40);
    EXPECT_EQ(row.phase, 1000);
    EXPECT_EQ(row.lengthMode, LENGTH_FIXED);
    EXPECT_EQ(row.basePosition, 0);
  }
}

// When a number box fails, Apply still stores the name, the I/O label and negative logic. Period,
// duty, length mode, bus width, radix and change points stay as they were, and no follow-up is
// requested.
TEST(ChangeRowOptionsTest, FailureKeepsOnlyTheNameFields) {
  const struct {
    CSignal (*make)();
    const char* frequency;
    const char* duty;
    const char* busWidth;
    std::string_view message;
  } cases[] = {
      {ClockRow, "fast", "50", "", msg::FrequencyEntry},
      {ClockRow, "0ns", "50", "", msg::FrequencyEntry},
      {ClockRow, "25MHz", "100", "", msg::DutyEntry},
      {BusRow, "", "", "65", msg::BusWidthEntry},
      {BusRow, "", "", "1", msg::BusWidthEntry},
      {SineRowWithSegments, "slow", "", "", msg::FrequencyEntry},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.frequency) + "/" + c.duty + "/" + c.busWidth);
    CSignal row = c.make();
    const CSignal before = row;
    ChangeRowOptions options = ChangeRowOptions::FromSignal(row);
    options.name = "renamed";
    options.ioLabel = "OUT";
    options.negativeLogic = true;
    options.frequencyText = c.frequency;
    options.dutyText = c.duty;
    options.busWidthText = c.busWidth;
    options.radix = RADIX_BIN;
    options.lengthMode = LENGTH_FIXED;
    const ChangeRowResult result = options.Apply(row);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.followUp, ChangeRowResult::FollowUp::None);
    EXPECT_EQ(row.name, "renamed");
    EXPECT_EQ(row.ioLabel, "OUT");
    EXPECT_EQ(row.negativeLogic, 1);
    EXPECT_EQ(row.period, before.period);
    EXPECT_EQ(row.periodText, before.periodText);
    EXPECT_EQ(row.duty, before.duty);
    EXPECT_EQ(row.lengthMode, before.lengthMode);
    EXPECT_EQ(row.busWidth, before.busWidth);
    EXPECT_EQ(row.radix, before.radix);
    EXPECT_EQ(row.edges, before.edges);
  }
}

// Apply stores the new bus format and returns the old width and radix, which the ReformatBus
// follow-up needs to rewrite the value texts.
TEST(ChangeRowOptionsTest, BusApplyAsksForReformatting) {
  CSignal row = BusRow();
  ChangeRowOptions options = ChangeRowOptions::FromSignal(row);
  options.busWidthText = "32";
  options.radix = RADIX_BIN;
  options.prefix = "";
  options.suffix = "b";
  options.zeroPad = false;
  options.underscore = true;
  const ChangeRowResult result = options.Apply(row);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.followUp, ChangeRowResult::FollowUp::ReformatBus);
  EXPECT_EQ(result.oldBusWidth, 16);
  EXPECT_EQ(result.oldRadix, RADIX_HEX);
  EXPECT_EQ(row.busWidth, 32);
  EXPECT_EQ(row.radix, RADIX_BIN);
  EXPECT_EQ(row.prefix, "");
  EXPECT_EQ(row.suffix, "b");
  EXPECT_EQ(row.zeroPad, 0);
  EXPECT_EQ(row.underscore, 1);
  // The texts are rewritten by the follow-up, not here.
  EXPECT_EQ(row.edges[0].text, "0000");
}

// "250MHz" gives a period of 4000 ps, written both to the row and to the first segment's text,
// while the second segment keeps "2000". The angle 400 wraps to 40.
TEST(ChangeRowOptionsTest, SineApplyRewritesTheFirstSegmentOnly) {
  CSignal row = SineRowWithSegments();
  ChangeRowOptions options = ChangeRowOptions::FromSignal(row);
  options.frequencyText = "250MHz";
  options.angleText = "400";
  options.basePosition = 0;
  const ChangeRowResult result = options.Apply(row);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.followUp, ChangeRowResult::FollowUp::None);
  EXPECT_EQ(row.period, 4000);
  EXPECT_EQ(row.edges[0].text, "4000");
  EXPECT_EQ(row.edges[1].text, "2000");
  EXPECT_EQ(row.duty, 40);
  EXPECT_EQ(row.basePosition, 0);
}

// Prefilling and applying without edits must give the row back. The duty can only match within
// 1e-6, because 100/3 goes through the six-decimal text "33.333333".
TEST(ChangeRowOptionsTest, UnchangedDialogKeepsTheRow) {
  for (CSignal (*make)() : {ClockRow, BusRow, SineRowWithSegments}) {
    CSignal row = make();
    row.periodText = row.kind == KIND_CLOCK ? "100MHz" : "";
    const CSignal before = row;
    const ChangeRowResult result = ChangeRowOptions::FromSignal(row).Apply(row);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(row.name, before.name);
    EXPECT_DOUBLE_EQ(row.period, before.period);
    EXPECT_EQ(row.periodText, before.periodText);
    EXPECT_NEAR(row.duty, before.duty, 1e-6);  // the dialog shows six decimals
    EXPECT_EQ(row.phase, before.phase);
    EXPECT_EQ(row.busWidth, before.busWidth);
    EXPECT_EQ(row.edges, before.edges);
  }
}

// For these kinds the number boxes are ignored even when they are unreadable, and a name with a
// line break is stored as typed.
TEST(ChangeRowOptionsTest, OtherKindsStoreTheNameFieldsOnly) {
  for (int kind : {KIND_SIGNAL, KIND_CAPACITOR, KIND_PATTERN}) {
    CSignal row;
    row.kind = kind;
    ChangeRowOptions options = ChangeRowOptions::FromSignal(row);
    options.name = "n\r\nsecond line";
    options.ioLabel = "Internal";
    options.negativeLogic = true;
    options.frequencyText = "garbage";
    options.busWidthText = "0";
    const ChangeRowResult result = options.Apply(row);
    EXPECT_TRUE(result.ok()) << kind;
    EXPECT_EQ(result.followUp, ChangeRowResult::FollowUp::None);
    EXPECT_EQ(row.name, "n\r\nsecond line");
    EXPECT_EQ(row.ioLabel, "Internal");
    EXPECT_EQ(row.negativeLogic, 1);
  }
}

// In these cases the row must be at least the name height plus 12. At 13 the row grows by 1 to 25,
// and at 40 it grows by 28 to 52. The call returns how much the row grew; INT_MAX grows it by
// nothing.
TEST(ChangeRowOptionsTest, RaiseRowHeightToName) {
  const struct {
    int rowHeight;
    int nameHeight;
    int grown;
    int rowHeightAfter;
  } cases[] = {
      {24, 0, 0, 24}, {24, 12, 0, 24}, {24, 13, 1, 25}, {24, 40, 28, 52}, {24, INT_MAX, 0, 24},
  };
  for (const auto& c : cases) {
    CSignal row;
    row.rowHeight = c.rowHeight;
    EXPECT_EQ(RaiseRowHeightToName(row, c.nameHeight), c.grown) << c.nameHeight;
    EXPECT_EQ(row.rowHeight, c.rowHeightAfter) << c.nameHeight;
  }
}

// A KIND_ROW row opens the time-scale dialog only when startLogic is 0; with -1 it opens none. The
// loop assumes the kinds from KIND_SIGNAL to KIND_PATTERN are consecutive numbers.
TEST(ChangeRowOptionsTest, DialogForRow) {
  CSignal blank;
  blank.kind = KIND_ROW;
  blank.startLogic = -1;
  CSignal scale;
  scale.kind = KIND_ROW;
  scale.startLogic = 0;
  EXPECT_EQ(DialogForRow(blank), RowDialog::None);
  EXPECT_EQ(DialogForRow(scale), RowDialog::TimeScale);
  for (int kind = KIND_SIGNAL; kind <= KIND_PATTERN; ++kind) {
    CSignal row;
    row.kind = kind;
    EXPECT_EQ(DialogForRow(row), RowDialog::Row) << kind;
  }
}

// ---- the time-scale row --------------------------------------------------------------------

CSignal ScaleRow(double period, const char* ioLabel, int lengthMode) {
  // The time-scale settings live in ordinary row fields: period, ioLabel and lengthMode together
  // encode the scale.
  SignalParams params;
  params.kind = KIND_ROW;
  params.name = std::string(TimeScaleRowName);
  params.period = period;
  params.ioLabel = ioLabel;
  params.lengthMode = lengthMode;
  return MakeSignal(params);
}

TEST(TimeScaleOptionsTest, TextsOfTheDialog) {
  EXPECT_EQ(msg::TimeScaleCaption, "時間目盛の設定");
  EXPECT_EQ(msg::ZeroWidth, "幅に0は設定できません。");
  EXPECT_EQ(msg::ZeroAngleInterval, "目盛付けする角度に0は設定できません。");
}

// Period 0 means a plain time scale with every box blank. A positive period means a custom scale:
// the width comes from the period, the unit name from ioLabel and the unit position from
// lengthMode. A negative period means an angle scale: one degree lasts the period's magnitude, the
// interval comes from ioLabel, and loop is on when lengthMode is 1.
TEST(TimeScaleOptionsTest, Prefill) {
  const struct {
    double period;
    const char* ioLabel;
    int lengthMode;
    TimeScaleOptions::Kind kind;
    const char* width;
    const char* unitName;
    int unitPosition;
    const char* degreeTime;
    const char* interval;
    bool loop;
  } cases[] = {
      {0, "x", 2, TimeScaleOptions::Kind::Time, "", "", 0, "", "", false},
      {5000, "cyc", 2, TimeScaleOptions::Kind::Custom, "5ns", "cyc", 2, "", "", false},
      {1.5e6, "", 0, TimeScaleOptions::Kind::Custom, "1.5us", "", 0, "", "", false},
      {-1000, "30", 1, TimeScaleOptions::Kind::Angle, "", "", 0, "1ns", "30", true},
      {-250, "90", 0, TimeScaleOptions::Kind::Angle, "", "", 0, "250ps", "90", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.period);
    const TimeScaleOptions options = TimeScaleOptions::FromSignal(ScaleRow(c.period, c.ioLabel, c.lengthMode));
    EXPECT_EQ(options.kind, c.kind);
    EXPECT_EQ(options.widthText, c.width);
    EXPECT_EQ(options.unitName, c.unitName);
    EXPECT_EQ(options.unitPosition, c.unitPosition);
    EXPECT_EQ(options.degreeTimeText, c.degreeTime);
    EXPECT_EQ(options.intervalText, c.interval);
    EXPECT_EQ(options.loop, c.loop);
  }
}

// Failed cases leave the row at 777, "old" and 2. A custom width is stored as its magnitude. An
// angle scale stores the negative degree time, the interval's magnitude as text, and lengthMode 1
// for loop or 0 without it. An unreadable interval is reported as a zero interval.
TEST(TimeScaleOptionsTest, Apply) {
  using Kind = TimeScaleOptions::Kind;
  const struct {
    Kind kind;
    const char* width;     // the width, or the time of 1 degree
    const char* interval;
    bool loop;
    std::string_view message;
    double period;
    const char* ioLabel;
    int lengthMode;
  } cases[] = {
      {Kind::Time, "junk", "junk", true, "", 0, "old", 2},
      {Kind::Custom, "10ns", "", false, "", 10000, "cyc", 1},
      {Kind::Custom, "-10ns", "", false, "", 10000, "cyc", 1},
      {Kind::Custom, "abc", "", false, msg::WidthEntry, 777, "old", 2},
      {Kind::Custom, "10 ns", "", false, msg::WidthEntry, 777, "old", 2},
      {Kind::Custom, "", "", false, msg::WidthEntry, 777, "old", 2},
      {Kind::Custom, "0ns", "", false, msg::ZeroWidth, 777, "old", 2},
      {Kind::Angle, "2ns", "-45", true, "", -2000, "45", 1},
      {Kind::Angle, "-2ns", "15", false, "", -2000, "15", 0},
      {Kind::Angle, "1ns", "-2147483648", false, "", -1000, "2147483648", 0},
      {Kind::Angle, "x", "45", true, msg::WidthEntry, 777, "old", 2},
      {Kind::Angle, "0", "45", true, msg::ZeroWidth, 777, "old", 2},
      {Kind::Angle, "2ns", "0", true, msg::ZeroAngleInterval, 777, "old", 2},
      {Kind::Angle, "2ns", "abc", true, msg::ZeroAngleInterval, 777, "old", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.width) + " / " + c.interval);
    CSignal row = ScaleRow(777, "old", 2);
    // The same text fills both widthText and degreeTimeText, so one case column drives either
    // kind. unitName and unitPosition are fixed, which is why every accepted custom case stores
    // "cyc" and 1.
    TimeScaleOptions options;
    options.kind = c.kind;
    options.widthText = c.width;
    options.unitName = "cyc";
    options.unitPosition = TimeScaleOptions::UNIT_LEFT;
    options.degreeTimeText = c.width;
    options.intervalText = c.interval;
    options.loop = c.loop;
    EXPECT_EQ(options.Apply(row), c.message);
    EXPECT_EQ(row.period, c.period);
    EXPECT_EQ(row.ioLabel, c.ioLabel);
    EXPECT_EQ(row.lengthMode, c.lengthMode);
  }
}

// One row of each scale kind, including both loop settings, must come back unchanged after prefill
// and apply.
TEST(TimeScaleOptionsTest, PrefillThenApplyGivesTheRowBack) {
  const CSignal rows[] = {ScaleRow(0, "", 2), ScaleRow(2500, "us", 2), ScaleRow(-1000, "30", 1),
                          ScaleRow(-400, "90", 0)};
  for (const CSignal& original : rows) {
    SCOPED_TRACE(original.period);
    CSignal row = original;
    EXPECT_EQ(TimeScaleOptions::FromSignal(row).Apply(row), "");
    EXPECT_EQ(row.period, original.period);
    EXPECT_EQ(row.ioLabel, original.ioLabel);
    EXPECT_EQ(row.lengthMode, original.lengthMode);
  }
}

}  // namespace
}  // namespace pulsor
