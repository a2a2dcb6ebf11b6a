/*
 * Drives the pattern, counter, clock-count, sine and compression generators as their dialogs
 * would. A Begin...Command call reads the document and selection into a command whose fields hold
 * the dialog's starting texts, or returns nothing when the row or selection does not fit. The
 * matching Accept... call takes the user's entries and edits the document (Done), shows one
 * message through ScriptedHost and asks for the dialog again (Reopen), or changes nothing
 * (Unchanged). Each Fixture resets its history after setup, so history().size() is one plus the
 * number of accepted edits.
 */
#include "scripted_host.h"
#include "generators/wave_generators.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../model/wave_text.h"
#include "document/undo.h"
#include "generators/generator_texts.h"
#include "model/time_value.h"

namespace pulsor {
namespace {

using testing::ScriptedHost;
using testing::Wave;
using testing::WaveText;

// The model's time unit is a thousandth of a nanosecond; ns and us turn test figures into it.
constexpr double ns = 1000;
constexpr double us = 1000 * ns;


// Stops after `calls` questions.
class StoppingProgress : public GeneratorProgress {
 public:
  // left_ counts the answers still allowed: with 2, the first Continue returns true (1 > 0) and
  // the second false (0 > 0), and each fraction asked about is recorded.
  explicit StoppingProgress(int calls) : left_(calls) {}
  bool Continue(double fraction) override {
    fractions.push_back(fraction);
    return --left_ > 0;
  }
  std::vector<double> fractions;

 private:
  int left_;
};

// A whole-row selection of one row, the only kind the pattern command takes.
Selection WholeRow(int row) {
  Selection selection;
  selection.kind = SelectionKind::WholeRows;
  selection.row1 = selection.row2 = row;
  return selection;
}

// Times are given in ns. time1 may be later than time2; the counter test passes 25 and 10 and the
// command starts at 10.
Selection TimeRange(int row, double fromNs, double toNs) {
  Selection selection;
  selection.kind = SelectionKind::TimeOverRows;
  selection.row1 = selection.row2 = row;
  selection.time1 = fromNs * ns;
  selection.time2 = toNs * ns;
  return selection;
}

struct Fixture {
  // The 5 ns main grid is what the pattern dialog offers when a row has no period. ResetHistory
  // after setup makes setup the single starting history entry, so it cannot be undone.
  explicit Fixture(std::vector<CSignal> rows) {
    for (CSignal& row : rows) doc.signals.push_back(std::move(row));
    doc.timeAxis.grids.front().step = 5 * ns;
    doc.ResetHistory();
  }
  // Generators that take no selection get the default null.
  ExpressionDrawContext Context(Selection* selection = nullptr) { return {doc, selection, &host, &area}; }
  std::string WaveOf(int row) const { return WaveText(doc.signals[static_cast<size_t>(row)]); }

  CPlsDoc doc;
  ScriptedHost host;
  CopyArea area;
};

// Expected bus texts in these tests are lower-case hex with no leading zeros, e.g. "=e" on 4 bits
// and "=ff" on 8 bits.
CSignal Bus(const std::string& wave, int width, int radix) {
  CSignal row = Wave(KIND_BUS, wave);
  row.busWidth = width;
  row.radix = radix;
  row.zeroPad = 0;
  return row;
}

// ---- patterns -----------------------------------------------------------------------------------

TEST(PatternDrawing, ReplacesTheWaveformWithOneLevelPerPeriod) {
  // Only the first change point is coloured; after drawing, every change point carries that
  // colour.
  CSignal pattern = Wave(KIND_PATTERN, "0 Z, 7 H, 300 L");
  pattern.edges[0].SetColor(0xFF0000);
  Fixture f({pattern});
  const auto command = BeginPatternCommand(f.doc, WholeRow(0));
  ASSERT_TRUE(command);
  // "5ns" is the fixture's grid step.
  EXPECT_EQ(command->periodText, "5ns");  // the main grid when the row has no period yet
  ExpressionDrawContext ctx = f.Context();
  // Four periods of 10 ns put levels at 0, 10, 20 and 30 ns, and one more change point follows at
  // 40 ns.
  EXPECT_EQ(AcceptPatternDialog(ctx, *command, "2*(HL)", "10ns"), GeneratorOutcome::Done);
  EXPECT_EQ(f.WaveOf(0), "0 H, 10 L, 20 H, 30 L, 40 H");
  const CSignal& row = f.doc.signals[0];
  EXPECT_EQ(row.expression, "2*(HL)");
  EXPECT_EQ(row.expressionDelay, 10 * ns);
  for (const SEdge& edge : row.edges) EXPECT_EQ(edge.color(), 0xFF0000);
  // The reset entry plus this drawing.
  EXPECT_EQ(f.doc.history().size(), 2u);
  // A final H ends with L; the stored period comes back in the dialog.
  const auto again = BeginPatternCommand(f.doc, WholeRow(0));
  // The 10 ns entered before was stored in expressionDelay and comes back as the offered period.
  EXPECT_EQ(again->periodText, "10ns");
  // 100MHz is read as a 10 ns period. The repeated L at 10 ns is kept as its own change point.
  EXPECT_EQ(AcceptPatternDialog(ctx, *again, "LLH", "100MHz"), GeneratorOutcome::Done);
  EXPECT_EQ(f.WaveOf(0), "0 L, 10 L, 20 H, 30 L");
  // A single undo restores the earlier drawing, so each accept is one history step.
  f.doc.Undo();
  EXPECT_EQ(f.WaveOf(0), "0 H, 10 L, 20 H, 30 L, 40 H");
}

// Every bad entry gives Reopen with exactly one message, and leaves both the waveform and
// expressionDelay as they were.
TEST(PatternDrawing, RefusesBadEntriesAndKeepsTheRow) {
  struct Case {
    const char* expression;
    const char* period;
    std::string message;
  };
  const Case cases[] = {
      {"", "10ns", std::string(msg::PatternError)},
      {"5", "10ns", std::string(msg::PatternError)},
      {"H L", "10ns", std::string(msg::PatternError)},
      {"0*H", "10ns", std::string(msg::PatternError)},  // expands to nothing
      {"HL", "ten", std::string(msg::PeriodEntry)},
      {"HL", "-5ns", std::string(msg::PeriodEntry)},
      {"HL*99999999", "10ns", std::string(msg::PatternTooLong)},
  };
  for (const Case& c : cases) {
    // A fresh fixture per case keeps host.shown down to that case's message.
    Fixture f({Wave(KIND_PATTERN, "0 L, 30 H, 40 H")});
    const auto command = BeginPatternCommand(f.doc, WholeRow(0));
    ExpressionDrawContext ctx = f.Context();
    EXPECT_EQ(AcceptPatternDialog(ctx, *command, c.expression, c.period), GeneratorOutcome::Reopen) << c.expression;
    EXPECT_EQ(f.host.shown, std::vector<std::string>{c.message}) << c.expression;
    EXPECT_EQ(f.WaveOf(0), "0 L, 30 H, 40 H");
    EXPECT_EQ(f.doc.signals[0].expressionDelay, 0);
  }
  Fixture f({Wave(KIND_SIGNAL, "0 L, 10 L"), Wave(KIND_PATTERN, "0 L, 10 L")});
  // A logic row is refused; only pattern rows are drawn.
  EXPECT_FALSE(BeginPatternCommand(f.doc, WholeRow(0)));
  EXPECT_FALSE(BeginPatternCommand(f.doc, TimeRange(1, 0, 5)));  // whole rows only
}

TEST(PatternDrawing, ALongPatternCanBeCancelledAndLeavesTheRow) {
  Fixture f({Wave(KIND_PATTERN, "0 L, 10 H")});
  const auto command = BeginPatternCommand(f.doc, WholeRow(0));
  ExpressionDrawContext ctx = f.Context();
  // "(HL)*100000" at 1 ns reports progress often enough for the second report to stop it.
  StoppingProgress progress(2);
  // A stopped draw gives Unchanged and adds no history entry.
  EXPECT_EQ(AcceptPatternDialog(ctx, *command, "(HL)*100000", "1ns", &progress), GeneratorOutcome::Unchanged);
  EXPECT_EQ(progress.fractions.size(), 2u);
  EXPECT_EQ(f.WaveOf(0), "0 L, 10 H");
  // Still only the reset entry.
  EXPECT_EQ(f.doc.history().size(), 1u);
}

// ---- counters ---------------------------------------------------------------------------------

TEST(Counter, CountsOncePerPeriodAndWraps) {
  // Row 0 is a 4-bit bus holding 0 to F; row 1 is an 8-bit bus. Both end at 100 ns.
  Fixture f({Bus("0 =0, 100 =0", 4, RADIX_HEX), Bus("0 =5, 100 =5", 8, RADIX_HEX)});
  Selection selection = WholeRow(0);
  // The selection is passed by pointer through the context, so the accept can clear it.
  const auto command = BeginCounterCommand(f.doc, selection);
  ASSERT_TRUE(command);
  // The start radix comes from the row's radix, and the end from its last change point.
  EXPECT_EQ(command->startRadix, RADIX_HEX);
  EXPECT_EQ(command->end, 100 * ns);
  ExpressionDrawContext ctx = f.Context(&selection);
  // E at 0 ns, F at 10 ns, then 4 bits wrap to 0 at 20 ns and keep counting by one every 10 ns up
  // to 7 at 90 ns.
  EXPECT_EQ(AcceptCounterDialog(ctx, *command, "E", RADIX_HEX, "1", RADIX_DEC, "10ns"), GeneratorOutcome::Done);
  // The stretch's end marker (8) makes way for the row's own value there.
  EXPECT_EQ(f.WaveOf(0), "0 =e, 10 =f, 20 =0, 30 =1, 40 =2, 50 =3, 60 =4, 70 =5, 80 =6, 90 =7, 100 =0");
  // A successful counter empties the selection it drew into.
  EXPECT_TRUE(selection.Empty());

  // Counting down from 0 on 8 bits, over a range that is no multiple of the
  // period: the last step is shorter, and the row resumes at the end.
  Selection range = TimeRange(1, 25, 10);
  const auto down = BeginCounterCommand(f.doc, range);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->start, 10 * ns);
  ExpressionDrawContext rangeCtx = f.Context(&range);
  // 0 minus 1 on 8 bits wraps to ff. Steps fall at 10, 14, 18 and 22 ns, and the last one lasts
  // only 3 ns, up to 25.
  EXPECT_EQ(AcceptCounterDialog(rangeCtx, *down, "0", RADIX_HEX, "-1", RADIX_DEC, "4ns"), GeneratorOutcome::Done);
  EXPECT_EQ(f.WaveOf(1), "0 =5, 10 =0, 14 =ff, 18 =fe, 22 =fd, 25 =5, 100 =5");
  // The reset entry plus two counters.
  EXPECT_EQ(f.doc.history().size(), 3u);
}

// In order: 1F does not fit 4 bits, G is not hex, 2 is not binary, 1.5 and an empty increment are
// not integers, "fast" and 0 are no usable period, and 0.001 ps makes too many change points.
TEST(Counter, RefusesBadEntries) {
  struct Case {
    const char* start;
    int startRadix;
    const char* increment;
    int incrementRadix;
    const char* period;
    std::string message;
  };
  const Case cases[] = {
      {"1F", RADIX_HEX, "1", RADIX_DEC, "10ns", std::string(msg::CounterStartEntry)},
      {"G", RADIX_HEX, "1", RADIX_DEC, "10ns", std::string(msg::CounterStartEntry)},
      {"2", RADIX_BIN, "1", RADIX_DEC, "10ns", std::string(msg::CounterStartEntry)},
      {"1", RADIX_HEX, "1.5", RADIX_DEC, "10ns", std::string(msg::CounterIncrementEntry)},
      {"1", RADIX_HEX, "", RADIX_DEC, "10ns", std::string(msg::CounterIncrementEntry)},
      {"1", RADIX_HEX, "1", RADIX_DEC, "fast", std::string(msg::PeriodEntry)},
      {"1", RADIX_HEX, "1", RADIX_DEC, "0", std::string(msg::PeriodEntry)},
      // 100 ns at 1 fs would be 100 million change points.
      {"1", RADIX_HEX, "1", RADIX_DEC, "0.001ps",
       ReplaceAll(ReplaceAll(msg::TooManyEdges, "%s 個、上限", "100000002 個、上限"), "%s", "16777216")},
  };
  for (const Case& c : cases) {
    Fixture f({Bus("0 =0, 100 =0", 4, RADIX_HEX)});
    Selection selection = WholeRow(0);
    const auto command = BeginCounterCommand(f.doc, selection);
    ExpressionDrawContext ctx = f.Context(&selection);
    // A refusal leaves the row's two change points untouched.
    EXPECT_EQ(AcceptCounterDialog(ctx, *command, c.start, c.startRadix, c.increment, c.incrementRadix, c.period),
              GeneratorOutcome::Reopen)
        << c.start << " " << c.increment << " " << c.period;
    EXPECT_EQ(f.host.shown, std::vector<std::string>{c.message}) << c.start << " " << c.increment << " " << c.period;
    EXPECT_EQ(f.WaveOf(0), "0 =0, 100 =0");
  }
}

// ---- clock count -------------------------------------------------------------------------------

TEST(ClockCount, NumbersTheCountedPulsesAndClears) {
  // Pulses alternate every 10 ns, and the last change point at 80 ns sets the row's end.
  CSignal clock = Wave(KIND_CLOCK, "0 L, 10 H, 20 L, 30 H, 40 L, 50 H, 60 L, 70 H, 80 L");
  clock.fontHeight = 12;
  clock.rowHeight = 24;
  Fixture f({clock});
  const auto whole = BeginClockCountCommand(f.doc, WholeRow(0));
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->end, 80 * ns);
  // Counting H pulses from 1 labels the H change points at 10, 30, 50 and 70 ns with 1 to 4.
  EXPECT_EQ(AcceptClockCount(f.doc, *whole, "1", COUNT_H_PULSES), GeneratorOutcome::Done);
  EXPECT_EQ(f.WaveOf(0), "0 L, 10 H=1, 20 L, 30 H=2, 40 L, 50 H=3, 60 L, 70 H=4, 80 L");
  // The row grows to 42, i.e. 2 × 12 + 18, to hold the numbers under a 12-high font.
  EXPECT_EQ(f.doc.signals[0].rowHeight, 2 * 12 + 18);

  // Both levels over [20, 60): the end of the range is not counted; texts
  // outside the range stay.
  const auto range = BeginClockCountCommand(f.doc, TimeRange(0, 20, 60));
  ASSERT_TRUE(range);
  // Counting both levels from 7 labels the points at 20 to 50 ns; the one at 60 ns is outside the
  // range.
  EXPECT_EQ(AcceptClockCount(f.doc, *range, "7", COUNT_ALL_PULSES), GeneratorOutcome::Done);
  EXPECT_EQ(f.WaveOf(0), "0 L, 10 H=1, 20 L=7, 30 H=8, 40 L=9, 50 H=10, 60 L, 70 H=4, 80 L");
  EXPECT_EQ(ClearClockCount(f.doc, *range), GeneratorOutcome::Done);
  EXPECT_EQ(f.WaveOf(0), "0 L, 10 H=1, 20 L, 30 H, 40 L, 50 H, 60 L, 70 H=4, 80 L");
  // A second clear finds no text in the range, so nothing changes.
  EXPECT_EQ(ClearClockCount(f.doc, *range), GeneratorOutcome::Unchanged);
  // L pulses from 0 over the whole row label 0, 20, 40 and 60 ns. The L at 80 ns sits on the row's
  // end and is not counted.
  EXPECT_EQ(AcceptClockCount(f.doc, *whole, "0", COUNT_L_PULSES), GeneratorOutcome::Done);
  EXPECT_EQ(f.WaveOf(0), "0 L=0, 10 H, 20 L=1, 30 H, 40 L=2, 50 H, 60 L=3, 70 H, 80 L");
  // An empty selection gives no command.
  EXPECT_FALSE(BeginClockCountCommand(f.doc, Selection{}));
}

// ---- sine rows ---------------------------------------------------------------------------------

CSignal Sine(const std::string& wave, double endTime) {
  // Sine rows end at endTime rather than at their last change point.
  CSignal row = Wave(KIND_SINE, wave);
  row.endTime = endTime;
  return row;
}

// A sine change point as text: time, attenuation and period.
std::string SineText(const CSignal& row) {
  std::string out;
  for (const SEdge& edge : row.edges) {
    if (!out.empty()) out += ", ";
    // Attenuation is the change point's value and the period its text, kept in model units:
    // "100000" is 100 ns.
    out += FormatNumber(edge.time / ns) + " " + std::to_string(edge.value()) + "%/" + edge.text.str();
  }
  return out + " end " + FormatNumber(row.endTime / ns);
}

CSignal SineWith(std::initializer_list<std::tuple<double, int, const char*>> points, double endNs) {
  CSignal row;
  row.kind = KIND_SINE;
  // Each point becomes a change point whose value is the attenuation and whose text is the period.
  for (const auto& [t, attenuation, period] : points) row.edges.push_back(SEdge(t * ns, attenuation, {}, period));
  row.endTime = endNs * ns;
  return row;
}

TEST(SineHere, DrawsPeriodsOfTheNewFrequencyAndResumesTheOld) {
  Fixture f({SineWith({{0, 20, "100000"}, {6000, 0, "500000"}, {9000, 0, "100000"}}, 10000)});
  // Row 0 at 5 us.
  HerePoint here{0, 5 * us, 0};
  const auto command = BeginSineHereCommand(f.doc, here);
  ASSERT_TRUE(command);
  // The period in force at 5 us is 100000 units, 100 ns, offered as 10MHz.
  EXPECT_EQ(command->periodText, "10MHz");
  EXPECT_EQ(command->countText, "1");
  ExpressionDrawContext ctx = f.Context();
  // Two 1 us periods cover 5 to 7 us, so a change point inside them goes.
  EXPECT_EQ(AcceptSineHereDialog(ctx, *command, "1MHz", "2"), GeneratorOutcome::Done);
  // The change point at 6 us went; the period in force at 7 us (500000)
  // resumes there with the first change point's attenuation.
  EXPECT_EQ(SineText(f.doc.signals[0]), "0 20%/100000, 5000 20%/1000000, 7000 20%/500000, 9000 0%/100000 end 10000");
  // Past the last change point and the end: the end moves instead.
  const auto late = BeginSineHereCommand(f.doc, HerePoint{0, 9.5 * us, 0});
  // One 2 us period from 9.5 us reaches 11.5 us, so endTime moves from 10000 to 11500.
  EXPECT_EQ(AcceptSineHereDialog(ctx, *late, "2us", "1"), GeneratorOutcome::Done);
  EXPECT_EQ(SineText(f.doc.signals[0]),
            "0 20%/100000, 5000 20%/1000000, 7000 20%/500000, 9000 0%/100000, 9500 20%/2000000 end 11500");
  // The reset entry plus two drawings.
  EXPECT_EQ(f.doc.history().size(), 3u);

  EXPECT_EQ(AcceptSineHereDialog(ctx, *command, "fast", "1"), GeneratorOutcome::Reopen);
  // Zero periods is refused as well; messages are checked in the order shown.
  EXPECT_EQ(AcceptSineHereDialog(ctx, *command, "1MHz", "0"), GeneratorOutcome::Reopen);
  EXPECT_EQ(f.host.shown,
            (std::vector<std::string>{std::string(msg::SineFrequencyEntry), std::string(msg::SineCountEntry)}));
  // Row 1 does not exist in this one-row document.
  EXPECT_FALSE(BeginSineHereCommand(f.doc, HerePoint{1, 0, 0}));
}

TEST(SineRange, SetsFrequencyAndAmplitudeOfTheRange) {
  // 0%/100 ns from 0 and 30%/500 ns from 6 us, ending at 10 us.
  Fixture f({SineWith({{0, 0, "100000"}, {6000, 30, "500000"}}, 10000)});
  Selection range = TimeRange(0, 2000, 8000);
  const auto command = BeginSineRangeCommand(f.doc, range);
  ASSERT_TRUE(command);
  EXPECT_EQ(command->periodText, "10MHz");
  // The amplitude offered is 100, from the 0 % attenuation in force at the range's start.
  EXPECT_EQ(command->amplitudeText, "100");
  ExpressionDrawContext ctx = f.Context(&range);
  // Amplitude 40 is stored as attenuation 60 at 2 us. At 8 us the 30%/500000 in force from 6 us
  // resumes, and the point at 6 us inside the range goes.
  EXPECT_EQ(AcceptSineRangeDialog(ctx, *command, "1us", "40"), GeneratorOutcome::Done);
  EXPECT_EQ(SineText(f.doc.signals[0]), "0 0%/100000, 2000 60%/1000000, 8000 30%/500000 end 10000");
  // Above 100, below 0, unreadable and empty amplitudes are each refused.
  for (const char* amplitude : {"101", "-1", "half", ""}) {
    EXPECT_EQ(AcceptSineRangeDialog(ctx, *command, "1us", amplitude), GeneratorOutcome::Reopen) << amplitude;
  }
  EXPECT_EQ(f.host.shown.back(), msg::SineAmplitudeEntry);
  // The whole row: 0 to its end.
  const auto whole = BeginSineRangeCommand(f.doc, WholeRow(0));
  // A whole-row range runs from 0 to the row's endTime.
  EXPECT_EQ(whole->t2, 10 * us);
  EXPECT_EQ(AcceptSineRangeDialog(ctx, *whole, "2MHz", "100"), GeneratorOutcome::Done);
  // 2MHz is 500000 units, and with amplitude 100 the whole row collapses into one 0 % point.
  EXPECT_EQ(SineText(f.doc.signals[0]), "0 0%/500000 end 10000");
}

// ---- compression -------------------------------------------------------------------------------

TEST(Compression, ScalesTheSelectedRowsFromTimeZero) {
  CSignal logic = Wave(KIND_SIGNAL, "0 L, 10 H, 30 L");
  // The mask, from 5 to 15 ns, must scale along with the change points.
  logic.masks.push_back({5 * ns, 15 * ns});
  CSignal clock = Wave(KIND_CLOCK, "0 L, 5 H, 10 L");
  clock.period = 10 * ns;
  clock.duty = 50;
  clock.phase = 2 * ns;
  clock.endTime = 40 * ns;
  clock.lengthMode = 0;
  clock.periodText = "100MHz";
  CSignal sine = SineWith({{0, 0, "100000"}, {50, 0, "200000"}}, 100);
  CSignal untouched = Wave(KIND_SIGNAL, "0 L, 10 H, 30 L");
  // Row 3 lies outside the selection and must stay as it is.
  Fixture f({logic, clock, sine, untouched});
  Selection rows = WholeRow(0);
  // The selection covers rows 0 to 2.
  rows.row2 = 2;
  ExpressionDrawContext ctx = f.Context(&rows);
  std::string factor = "2";
  // The last argument is the view's edge time, used for clocks that follow the view. A factor of 2
  // doubles every time from zero: change points, masks, clock period, phase and end, the clock's
  // frequency text (100MHz becomes 50MHz), and the sine periods.
  EXPECT_EQ(AcceptCompressDialog(ctx, factor, 0), GeneratorOutcome::Done);
  EXPECT_EQ(f.WaveOf(0), "0 L, 20 H, 60 L");
  EXPECT_EQ(f.doc.signals[0].masks.front().start, 10 * ns);
  EXPECT_EQ(f.doc.signals[0].masks.front().end, 30 * ns);
  const CSignal& scaledClock = f.doc.signals[1];
  EXPECT_EQ(scaledClock.period, 20 * ns);
  EXPECT_EQ(scaledClock.phase, 4 * ns);
  EXPECT_EQ(scaledClock.endTime, 80 * ns);
  EXPECT_EQ(scaledClock.periodText, "50MHz");
  EXPECT_EQ(SineText(f.doc.signals[2]), "0 0%/200000, 100 0%/400000 end 200");
  EXPECT_EQ(f.WaveOf(3), "0 L, 10 H, 30 L");
  EXPECT_EQ(f.doc.history().size(), 2u);

  factor = "1";
  // A factor of 1 changes nothing.
  EXPECT_EQ(AcceptCompressDialog(ctx, factor, 0), GeneratorOutcome::Unchanged);
  for (const char* bad : {"0", "-2", "abc"}) {
    factor = bad;
    EXPECT_EQ(AcceptCompressDialog(ctx, factor, 0), GeneratorOutcome::Reopen) << bad;
    // A refused factor is rewritten to "1" for the reopened dialog.
    EXPECT_EQ(factor, "1");
  }
  // A clock that follows the view would be regenerated at a 20 fs period up
  // to the view's edge.
  f.doc.signals.Mutable(1).lengthMode = 2;
  factor = "0.000001";
  EXPECT_EQ(AcceptCompressDialog(ctx, factor, 1000 * us), GeneratorOutcome::Reopen);
  // Only the message's leading part is compared, leaving out the counts filled into it.
  EXPECT_EQ(f.host.shown.back().substr(0, 30), msg::TooManyEdges.substr(0, 30));
  factor = "1e300";
  // 1e300 is refused with its own message rather than as too many change points.
  EXPECT_EQ(AcceptCompressDialog(ctx, factor, 0), GeneratorOutcome::Reopen);
  EXPECT_EQ(f.host.shown.back(), msg::CompressFactorTooLarge);
  // The refusals leave the earlier compression and history as they were.
  EXPECT_EQ(f.WaveOf(0), "0 L, 20 H, 60 L");
  EXPECT_EQ(f.doc.history().size(), 2u);
}

}  // namespace
}  // namespace pulsor
