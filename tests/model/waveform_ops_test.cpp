/*
 * Checks the waveform editing operations on a single CSignal row: the kind/value tables, range
 * writes, inversion, change-point insertion, value stepping, duplicate removal, style walks, text
 * clearing, masks, bus reformatting and clock generation. Each test builds a row from compact wave
 * text with Wave, or with the Bus helper for bus rows. It then runs one operation with an
 * EditContext and compares WaveText of the result against the expected text. Times in the tables
 * are written in nanoseconds and scaled by ns. ScriptedPrompt stands in for the bus-value dialog:
 * it records each value offered and replays queued answers.
 */
#include "model/waveform_ops.h"

#include <gtest/gtest.h>

#include <deque>

#include "wave_text.h"

namespace pulsor {
namespace {

using testing::Wave;
using testing::WaveText;

// Scale from the nanosecond numbers in the tables to model time, so 10 ns is passed as 10000.
constexpr double ns = 1000;

// Answers the bus-value dialog from a script; an empty script cancels.
class ScriptedPrompt : public BusValuePrompt {
 public:
  // Each queued answer is used once, front first; a nullopt entry returns nullopt, just as an
  // empty queue does.
  explicit ScriptedPrompt(std::deque<std::optional<std::string>> answers) : answers_(std::move(answers)) {}
  // The current value is recorded before any answer is taken, so a test can check what was offered
  // even when the dialog is cancelled.
  std::optional<std::string> AskBusValue(const CSignal&, std::string_view current) override {
    shown.push_back(std::string(current));
    if (answers_.empty()) return std::nullopt;
    auto answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  // Every value offered, in call order; tests compare it against a one-element vector to prove the
  // prompt was shown exactly once.
  std::vector<std::string> shown;

 private:
  std::deque<std::optional<std::string>> answers_;
};

// Defaults to an 8-bit hex bus with zeroPad set to 1; a test that wants padding off clears it
// after the call.
CSignal Bus(const std::string& waveText, int width = 8, int radix = RADIX_HEX) {
  CSignal row = Wave(KIND_BUS, waveText);
  row.busWidth = width;
  row.radix = radix;
  row.zeroPad = 1;
  return row;
}

// CanSetValue is a table by kind and value: signals take Q2 but not bus text, buses take bus text
// but not HL, capacitors take AHL but not DLH, patterns refuse ALH, and rows, clocks and sines
// refuse even L.
TEST(WaveformOps, ValueTables) {
  EXPECT_TRUE(CanSetValue(KIND_SIGNAL, LV_Q2));
  EXPECT_FALSE(CanSetValue(KIND_SIGNAL, LV_BUS));
  EXPECT_FALSE(CanSetValue(KIND_BUS, LV_HL));
  EXPECT_TRUE(CanSetValue(KIND_BUS, LV_BUS));
  EXPECT_TRUE(CanSetValue(KIND_CAPACITOR, LV_AHL));
  EXPECT_FALSE(CanSetValue(KIND_CAPACITOR, LV_DLH));
  EXPECT_FALSE(CanSetValue(KIND_PATTERN, LV_ALH));
  for (int kind : {KIND_ROW, KIND_CLOCK, KIND_SINE}) EXPECT_FALSE(CanSetValue(kind, LV_L)) << kind;
  // InvertValue swaps the pairs 0/1, 5/6, 7/8 and 11/12 and keeps 2, 3, 4, 9 and 10; a code
  // outside 0..12, such as 77, comes back unchanged.
  const int inverse[] = {1, 0, 2, 3, 4, 6, 5, 8, 7, 9, 10, 12, 11};
  for (int v = 0; v < 13; ++v) EXPECT_EQ(InvertValue(v), inverse[v]);
  EXPECT_EQ(InvertValue(77), 77);
}

// In each case the start of the range gets the value and the end gets the value that held there
// before, unless a change point already sits on that time; change points strictly inside the range
// are removed.
TEST(SetValue, Cases) {
  struct Case {
    const char* before;
    double start, end;
    int value;
    const char* after;
  } cases[] = {
      {"0 L, 100 L", 10, 20, LV_H, "0 L, 10 H, 20 L, 100 L"},
      {"0 L, 100 L", 20, 10, LV_Z, "0 L, 10 Z, 20 L, 100 L"},             // reversed range
      {"0 L, 20 H, 100 L", 10, 20, LV_X, "0 L, 10 X, 20 H, 100 L"},       // end on a change point: no copy
      {"0 L, 10 H, 100 L", 10, 30, LV_Z, "0 L, 10 Z, 30 H, 100 L"},       // start on one: overwritten
      {"0 L, 10 H, 20 L, 30 H, 100 L", 5, 25, LV_H, "0 L, 5 H, 25 L, 30 H, 100 L"},
      // After the end: with three or more change points the old end marker goes.
      {"0 L, 10 H, 50 L", 60, 80, LV_H, "0 L, 10 H, 60 H, 80 L"},
      // With two it stays.
      {"0 L, 50 L", 60, 80, LV_H, "0 L, 50 L, 60 H, 80 L"},
      // A range running past the end extends the waveform to the range's end.
      {"0 L, 100 L", 50, 150, LV_H, "0 L, 50 H, 150 L"},
  };
  // Worked case: 5..25 H over "0 L, 10 H, 20 L, 30 H, 100 L" removes the points at 10 and 20, adds
  // 5 H, and closes at 25 with L, the value in force at 25 from the point at 20.
  for (const Case& c : cases) {
    CSignal row = Wave(KIND_SIGNAL, c.before);
    EXPECT_TRUE(SetValue(row, EditContext{}, c.start * ns, c.end * ns, c.value));
    EXPECT_EQ(WaveText(row), c.after) << c.before << " [" << c.start << "," << c.end << "]";
  }
}

// Each refusal has a different cause: a value the kind does not take (bus text on a signal, HL on
// a bus, ALH on a pattern), an empty range (10..10), or a kind that takes no values at all (clock,
// sine). In every case the row text must stay "0 L, 100 L".
TEST(SetValue, RefusalsLeaveTheRowAlone) {
  struct Case {
    int kind;
    double start, end;
    int value;
  } cases[] = {
      {KIND_SIGNAL, 10, 20, LV_BUS}, {KIND_BUS, 10, 20, LV_HL}, {KIND_SIGNAL, 10, 10, LV_H},
      {KIND_CLOCK, 10, 20, LV_H},    {KIND_SINE, 10, 20, LV_L}, {KIND_PATTERN, 10, 20, LV_ALH},
  };
  for (const Case& c : cases) {
    CSignal row = Wave(c.kind, "0 L, 100 L");
    EXPECT_FALSE(SetValue(row, EditContext{}, c.start * ns, c.end * ns, c.value)) << c.kind << " " << c.value;
    EXPECT_EQ(WaveText(row), "0 L, 100 L");
  }
}

TEST(SetValue, OriginStyleAndCapacitor) {
  EditContext ctx;
  // With the origin at 40 ns, the range 10..20 lands at 50..60, which is where the new change
  // points appear.
  ctx.originTime = 40 * ns;  // times are given relative to the origin
  CSignal row = Wave(KIND_SIGNAL, "0 L, 100 L");
  // Colouring the first change point, which governs the whole row, lets the test see that the new
  // points copy the style before them.
  row.edges[0].SetColor(0xAB);
  ASSERT_TRUE(SetValue(row, ctx, 10 * ns, 20 * ns, LV_H));
  EXPECT_EQ(WaveText(row), "0 L, 50 H, 60 L, 100 L");
  EXPECT_EQ(row.edges[1].color(), 0xAB);  // the new change point keeps the style before it
  EXPECT_EQ(row.edges[2].color(), 0xAB);

  // Extending: both new change points take their value's line style when
  // that is switched on; a capacitor closes a slow rise with H.
  EditContext styled;
  // Only with this switch on are the per-value styles below used; in each entry the first field is
  // the colour and the second the line width, both checked after the edit.
  styled.applyValueLineStyles = true;
  styled.valueLineStyles[LV_ALH] = {0x11, 2, 1};
  styled.valueLineStyles[LV_H] = {0x22, 4, 2};
  CSignal cap = Wave(KIND_CAPACITOR, "0 L, 10 L");
  // The range lies past the end marker at 10, so the row is extended; with only two change points
  // the old marker stays, and a capacitor closes the slow ALH rise with H rather than copying L.
  ASSERT_TRUE(SetValue(cap, styled, 20 * ns, 30 * ns, LV_ALH));
  EXPECT_EQ(WaveText(cap), "0 L, 10 L, 20 ALH, 30 H");
  EXPECT_EQ(cap.edges[2].color(), 0x11);
  EXPECT_EQ(cap.edges[3].lineWidth(), 4);
}

TEST(SetValue, BusTexts) {
  // A given text is used; a missing one is asked for; cancelling cancels.
  CSignal bus = Bus("0 =00, 100 =00");
  // A text passed in is written as given, and no prompt is consulted.
  std::string text = "5a";
  ASSERT_TRUE(SetValue(bus, EditContext{}, 10 * ns, 20 * ns, LV_BUS, &text));
  EXPECT_EQ(WaveText(bus), "0 =00, 10 =5a, 20 =00, 100 =00");

  // An empty script cancels the first request, so SetValue returns false and the row must equal
  // the copy taken before.
  ScriptedPrompt cancel({});
  EditContext asking;
  asking.prompt = &cancel;
  CSignal before = bus;
  EXPECT_FALSE(SetValue(bus, asking, 30 * ns, 40 * ns, LV_BUS));
  EXPECT_EQ(WaveText(bus), WaveText(before));
  // The prompt is offered "00", the text in force at 30 ns, which comes from the change point at
  // 20.
  EXPECT_EQ(cancel.shown, std::vector<std::string>{"00"});

  // The answer "7f" fills 30..40, and 40 gets "00", the value that held there before.
  ScriptedPrompt answer({"7f"});
  asking.prompt = &answer;
  ASSERT_TRUE(SetValue(bus, asking, 30 * ns, 40 * ns, LV_BUS));
  EXPECT_EQ(WaveText(bus), "0 =00, 10 =5a, 20 =00, 30 =7f, 40 =00, 100 =00");

  // L and H write all zeros and all ones, padded.
  CSignal narrow = Bus("0 =0, 100 =0", 12, RADIX_HEX);
  narrow.zeroPad = 0;
  ASSERT_TRUE(SetValue(narrow, EditContext{}, 10 * ns, 20 * ns, LV_H));
  EXPECT_EQ(WaveText(narrow), "0 =0, 10 H=fff, 20 =0, 100 =0");

  // Extending a bus continues counting with the increment, within the width.
  CSignal counting = Bus("0 =fe, 10 =ff, 20 =00");
  // The last argument is the count increment. The old end marker at 20 goes, since there are three
  // change points, and 30 repeats ff, the last value before it. The closing point counts on by 3
  // within 8 bits: 0xff + 3 = 0x102, which becomes 02.
  ASSERT_TRUE(SetValue(counting, EditContext{}, 30 * ns, 40 * ns, LV_BUS, nullptr, 3));
  EXPECT_EQ(WaveText(counting), "0 =fe, 10 =ff, 30 =ff, 40 =02");
}

// SetSegmentValue inserts nothing: it rewrites the change point that governs the time. At 50 ns
// that is the point at 10. A time past the last point (200) and a value the kind refuses both
// return false, and on a bus L is stored in the all-zeros form "L=00".
TEST(SetSegmentValue, SetsTheGoverningChangePoint) {
  CSignal row = Wave(KIND_SIGNAL, "0 L, 10 H, 100 L");
  ASSERT_TRUE(SetSegmentValue(row, EditContext{}, 50 * ns, LV_Z));
  EXPECT_EQ(WaveText(row), "0 L, 10 Z, 100 L");
  EXPECT_FALSE(SetSegmentValue(row, EditContext{}, 200 * ns, LV_H));
  EXPECT_FALSE(SetSegmentValue(row, EditContext{}, 50 * ns, LV_BUS));
  CSignal bus = Bus("0 =00, 10 =12, 100 =00");
  ASSERT_TRUE(SetSegmentValue(bus, EditContext{}, 50 * ns, LV_L));
  EXPECT_EQ(WaveText(bus), "0 =00, 10 L=00, 100 =00");
}

TEST(InvertRange, Cases) {
  struct Case {
    int kind;
    const char* before;
    double start, end;
    const char* after;
  } cases[] = {
      {KIND_SIGNAL, "0 L, 100 L", 10, 20, "0 L, 10 H, 20 L, 100 L"},
      {KIND_SIGNAL, "0 DLH, 10 ALH, 20 Q1, 30 L", 0, 30, "0 DHL, 10 AHL, 20 Q2, 30 L"},
      {KIND_SIGNAL, "0 L, 10 H, 100 L", 5, 200, "0 L, 5 H, 10 L, 100 L"},  // cut at the end
      {KIND_BUS, "0 =0f, 100 =00", 0, 50, "0 =f0, 50 =0f, 100 =00"},
      {KIND_BUS, "0 Z, 10 =zz, 100 =00", 0, 100, "0 Z, 10 =zz, 100 =00"},  // no number: unchanged
  };
  // The cases show the rules. Values inside the range are inverted with InvertValue, and a point
  // is added at the start and at the end when none is there. A range past the last change point is
  // cut there, so 5..200 adds only the point at 5. Bus numbers are inverted bitwise within the
  // width, while the Z state and non-numeric texts such as "zz" stay.
  for (const Case& c : cases) {
    // Bus rows need the width and radix that Bus sets so inversion has a bit count; other kinds
    // come straight from Wave.
    CSignal row = c.kind == KIND_BUS ? Bus(c.before) : Wave(c.kind, c.before);
    InvertRange(row, EditContext{}, c.start * ns, c.end * ns);
    EXPECT_EQ(WaveText(row), c.after) << c.before;
  }
  // Clocks, sines and plain rows refuse inversion and keep their text.
  for (int kind : {KIND_CLOCK, KIND_SINE, KIND_ROW}) {
    CSignal row = Wave(kind, "0 L, 100 L");
    EXPECT_FALSE(InvertRange(row, EditContext{}, 10 * ns, 20 * ns));
    EXPECT_EQ(WaveText(row), "0 L, 100 L");
  }
  CSignal row = Wave(KIND_SIGNAL, "0 L, 100 L");
  // An empty range and a range that starts on the end marker both return false.
  EXPECT_FALSE(InvertRange(row, EditContext{}, 10 * ns, 10 * ns));
  EXPECT_FALSE(InvertRange(row, EditContext{}, 100 * ns, 120 * ns));
  // Hex output is lower case. In binary the underscore in "1_0" is not a digit: 10 padded to 4
  // bits is 0010, inverted 1101.
  EXPECT_EQ(InvertBusText("0F", 8, RADIX_HEX, true, false), "f0");
  EXPECT_EQ(InvertBusText("1_0", 4, RADIX_BIN, true, true), "1101");
}

// The new point copies the value in force (H at 15). It is refused on an existing change point, on
// the end marker and past it. With the last argument true, everything after the point is inverted:
// 5 gets H, 10 H becomes L and 20 L becomes H, while the end marker keeps L.
TEST(AddChangePoint, SplitsAndOptionallyInvertsTheRest) {
  CSignal row = Wave(KIND_SIGNAL, "0 L, 10 H, 20 L, 100 L");
  ASSERT_TRUE(AddChangePoint(row, EditContext{}, 15 * ns, false));
  EXPECT_EQ(WaveText(row), "0 L, 10 H, 15 H, 20 L, 100 L");
  EXPECT_FALSE(AddChangePoint(row, EditContext{}, 15 * ns, false));   // already one there
  EXPECT_FALSE(AddChangePoint(row, EditContext{}, 100 * ns, false));  // the end marker
  EXPECT_FALSE(AddChangePoint(row, EditContext{}, 150 * ns, false));

  CSignal inverted = Wave(KIND_SIGNAL, "0 L, 10 H, 20 L, 100 L");
  ASSERT_TRUE(AddChangePoint(inverted, EditContext{}, 5 * ns, true));
  EXPECT_EQ(WaveText(inverted), "0 L, 5 H, 10 L, 20 H, 100 L");
}

// A step of 1 at 50 ns changes the point governing that time through a cycle that depends on the
// kind: a signal goes L to H to Z and wraps from AHL to L, a capacitor cycles L, ALH, H, AHL, and
// a pattern goes from H to L.
TEST(StepValue, ByKind) {
  EditContext ctx;  // quad values are off in the default table
  struct Case {
    int kind;
    const char* before;
    const char* after;
  } cases[] = {
      {KIND_SIGNAL, "0 L, 100 L", "0 H, 100 L"},
      {KIND_SIGNAL, "0 H, 100 L", "0 Z, 100 L"},
      {KIND_SIGNAL, "0 AHL, 100 L", "0 L, 100 L"},
      {KIND_CAPACITOR, "0 L, 100 L", "0 ALH, 100 L"},
      {KIND_CAPACITOR, "0 ALH, 100 L", "0 H, 100 L"},
      {KIND_CAPACITOR, "0 H, 100 L", "0 AHL, 100 L"},
      {KIND_CAPACITOR, "0 AHL, 100 L", "0 L, 100 L"},
      {KIND_PATTERN, "0 H, 100 L", "0 L, 100 L"},
  };
  for (const Case& c : cases) {
    CSignal row = Wave(c.kind, c.before);
    StepValue(row, ctx, 50 * ns, 1);
    EXPECT_EQ(WaveText(row), c.after) << c.kind << " " << c.before;
  }
  // With Q2 the only enabled value, stepping from L skips every disabled one and lands on Q2,
  // which takes its line style because applyValueLineStyles is on.
  ctx.valueEnabled.fill(false);
  ctx.valueEnabled[LV_Q2] = true;
  ctx.applyValueLineStyles = true;
  ctx.valueLineStyles[LV_Q2] = {0x33, 2, 1};
  CSignal quad = Wave(KIND_SIGNAL, "0 L, 100 L");
  ASSERT_TRUE(StepValue(quad, ctx, 50 * ns, 1));
  EXPECT_EQ(WaveText(quad), "0 Q2, 100 L");
  EXPECT_EQ(quad.edges[0].color(), 0x33);

  // Clocks and sines are generated, so stepping them is refused.
  for (int kind : {KIND_CLOCK, KIND_SINE}) {
    CSignal row = Wave(kind, "0 L, 100 L");
    EXPECT_FALSE(StepValue(row, EditContext{}, 50 * ns, 1));
  }
}

// On a bus every step goes through the prompt, which is shown "04", the text governing 15 ns. The
// answers L, H and Z become states, while any other answer is written as a number.
TEST(StepValue, BusAsksForTheValue) {
  struct Case {
    const char* answer;
    const char* after;
  } cases[] = {
      {"L", "0 =01, 10 L=00, 20 =05"},
      {"H", "0 =01, 10 H=ff, 20 =05"},
      {"Z", "0 =01, 10 Z, 20 =05"},
      {"3c", "0 =01, 10 =3c, 20 =3e"},  // the second-to-last one: the end follows with the increment
  };
  // Worked case for "3c": it is written at the second-to-last change point, so the last one
  // follows with the step of 2: 0x3c + 2 = 0x3e.
  for (const Case& c : cases) {
    CSignal bus = Bus("0 =01, 10 =04, 20 =05");
    ScriptedPrompt prompt({std::string(c.answer)});
    EditContext ctx;
    ctx.prompt = &prompt;
    ASSERT_TRUE(StepValue(bus, ctx, 15 * ns, 2)) << c.answer;
    EXPECT_EQ(WaveText(bus), c.after);
    EXPECT_EQ(prompt.shown, std::vector<std::string>{"04"});
  }
  // On a Z segment the prompt is offered "Z", and cancelling returns false and leaves the row as
  // it was.
  CSignal bus = Bus("0 Z, 20 =05");
  ScriptedPrompt cancel({});
  EditContext ctx;
  ctx.prompt = &cancel;
  EXPECT_FALSE(StepValue(bus, ctx, 5 * ns, 1));
  EXPECT_EQ(cancel.shown, std::vector<std::string>{"Z"});
  EXPECT_EQ(WaveText(bus), "0 Z, 20 =05");
}

// A change point is dropped when it repeats the one before, comparing the value and, for buses and
// sines, the text. In these cases the first and last points stay even when they repeat, slow ALH
// points are not merged, and only points inside the range are considered. A clock's points are
// left as they are.
TEST(RemoveDuplicateEdges, KeepsFirstLastAndSlowChanges) {
  struct Case {
    int kind;
    const char* before;
    double start, end;
    const char* after;
  } cases[] = {
      {KIND_SIGNAL, "0 L, 10 L, 20 H, 30 H, 40 L, 50 L", -1, 1e9, "0 L, 20 H, 40 L, 50 L"},
      {KIND_SIGNAL, "0 ALH, 10 ALH, 20 H, 30 L", -1, 1e9, "0 ALH, 10 ALH, 20 H, 30 L"},
      {KIND_SIGNAL, "0 L, 10 L, 20 L, 30 L, 40 L", 15, 25, "0 L, 10 L, 30 L, 40 L"},  // only inside the range
      {KIND_BUS, "0 =01, 10 =01, 20 =02, 30 Z, 40 Z, 50 =00", -1, 1e9, "0 =01, 20 =02, 30 Z, 50 =00"},
      {KIND_SINE, "0 0=100, 10 0=100, 20 0=50, 30 0=50", -1, 1e9, "0 L=100, 20 L=50, 30 L=50"},
      {KIND_CLOCK, "0 L, 10 L, 20 L", -1, 1e9, "0 L, 10 L, 20 L"},
  };
  for (const Case& c : cases) {
    CSignal row = Wave(c.kind, c.before);
    if (c.kind == KIND_SINE) {  // attenuation 0, the period in the text
      // The values and period texts are set here directly, so duplicates are judged on the period
      // text; the result shows value 0 printed as L.
      for (SEdge& e : row.edges) e.SetValue(0);
      const char* periods[] = {"100", "100", "50", "50"};
      for (size_t i = 0; i < row.edges.size(); ++i) row.edges[i].text = periods[i];
    }
    // The range of -1 ns to 1e9 ns covers every change point in these rows.
    RemoveDuplicateEdges(row, c.start * ns, c.end * ns);
    EXPECT_EQ(WaveText(row), c.after) << c.before;
  }
}

TEST(ApplyStyle, WalksFromTheNearestChangePoint) {
  EditContext ctx;
  // The first field is the colour, 0x123456, and the last is the edge angle, 60; both are checked
  // below.
  ctx.currentStyle = {0x123456, 2, 1, 3, 60};
  CSignal row = Wave(KIND_SIGNAL, "0 L, 10 H, 20 L, 30 H, 40 L");
  // The walk starts at the point at 20 and stops before 30, so only that point gets the style.
  ASSERT_TRUE(ApplyStyle(row, ctx, 16 * ns, 25 * ns));  // 16 is past the middle of 10..20
  std::vector<int> colors;
  for (const SEdge& e : row.edges) colors.push_back(e.color());
  EXPECT_EQ(colors, (std::vector<int>{0, 0, 0x123456, 0, 0}));
  EXPECT_EQ(row.edges[2].edgeAngle(), 60);

  CSignal tail = Wave(KIND_SIGNAL, "0 L, 10 H, 20 L");
  // The walk starts at the point at 10, nearest to 12, and 30 lies past the last point, so it runs
  // through to the end of the row.
  ASSERT_TRUE(ApplyStyleField(tail, ctx, 12 * ns, 30 * ns, StyleField::LineWidth, 4));
  EXPECT_EQ(tail.edges[1].lineWidth(), 4);
  EXPECT_EQ(tail.edges[2].lineWidth(), 4);  // the walk ends on the last one: written too
  EXPECT_EQ(tail.edges[0].lineWidth(), 1);

  CSignal arrows = Wave(KIND_SIGNAL, "0 L, 10 H, 20 L, 30 H");
  // The point at 30 equals the range end and is not the row's last, so its arrow stays 0.
  ASSERT_TRUE(ApplyStyleField(arrows, ctx, 10 * ns, 30 * ns, StyleField::Arrow, 3));
  EXPECT_EQ(arrows.edges[0].arrow(), 0);
  EXPECT_EQ(arrows.edges[1].arrow(), 3);
  EXPECT_EQ(arrows.edges[2].arrow(), 3);
  EXPECT_EQ(arrows.edges[3].arrow(), 0);

  CSignal clock = Wave(KIND_CLOCK, "0 L, 10 H, 20 L");
  // ApplyStyle refuses a clock, but ApplyStyleFieldToRow writes the field into all of its change
  // points.
  EXPECT_FALSE(ApplyStyle(clock, ctx, 0, 20 * ns));
  ASSERT_TRUE(ApplyStyleFieldToRow(clock, StyleField::Color, 0xFF));
  for (const SEdge& e : clock.edges) EXPECT_EQ(e.color(), 0xFF);
}

TEST(ClearTexts, HalfOpenRange) {
  CSignal row = Wave(KIND_CLOCK, "0 L, 10 H, 20 L, 30 H");
  for (SEdge& e : row.edges) e.text = "n";
  // The reversed range becomes 10..20 and is half open: the text at 10 is cleared, while the one
  // on the end time 20 stays.
  ASSERT_TRUE(ClearTexts(row, 20 * ns, 10 * ns));
  EXPECT_EQ(WaveText(row), "0 L=n, 10 H, 20 L=n, 30 H=n");
}

TEST(Masks, AddAndRemove) {
  // Lists the masks in nanoseconds as "[start,end]" so a whole mask list compares as one string.
  auto masksOf = [](const CSignal& row) {
    std::string out;
    for (const SMask& m : row.masks) out += "[" + FormatNumber(m.start / ns) + "," + FormatNumber(m.end / ns) + "]";
    return out;
  };
  struct Case {
    bool add;
    double start, end;
    const char* after;
  } cases[] = {
      {true, 10, 20, "[5,30]"},
      {true, 40, 50, "[5,12][18,30][40,50]"},
      {true, -10, 8, "[0,12][18,30]"},
      {true, 1, 4, "[1,4][5,12][18,30]"},
      {true, 0, 100, "[0,100]"},
      {true, 6, 10, "[5,12][18,30]"},  // already masked: nothing
      {false, 10, 20, "[5,10][18,30]"},
      {false, 20, 25, "[5,12][18,20][25,30]"},
      {false, 0, 15, "[18,30]"},
      {false, 15, 20, "[5,12][20,30]"},
  };
  // Every case starts from the masks [5,12] and [18,30]. Adding merges overlapping masks (10..20
  // joins both into [5,30]), clips at 0 (-10..8 gives [0,12]), keeps the list in time order and
  // changes nothing inside an existing mask.
  for (const Case& c : cases) {
    CSignal row;
    row.masks = {{5 * ns, 12 * ns}, {18 * ns, 30 * ns}};
    if (c.add) {
      AddMask(row, EditContext{}, c.start * ns, c.end * ns);
    } else {
      RemoveMask(row, EditContext{}, c.start * ns, c.end * ns);
    }
    EXPECT_EQ(masksOf(row), c.after) << (c.add ? "add " : "remove ") << c.start << ".." << c.end;
  }
  CSignal whole;
  whole.masks = {{0, 100 * ns}};
  // Removing from inside a single mask splits it in two.
  ASSERT_TRUE(RemoveMask(whole, EditContext{}, 10 * ns, 20 * ns));
  EXPECT_EQ(masksOf(whole), "[0,10][20,100]");
  // A range wholly before 0 and an empty range both add nothing and return false.
  EXPECT_FALSE(AddMask(whole, EditContext{}, -20 * ns, -10 * ns));
  EXPECT_FALSE(AddMask(whole, EditContext{}, 3 * ns, 3 * ns));
  EditContext shifted;
  shifted.originTime = 50 * ns;
  EXPECT_FALSE(AddMask(whole, shifted, 0, 10 * ns));  // relative to the origin: [50, 60], already masked
  // -38 and -35 relative to the origin at 50 give [12, 15], which falls into the gap left by the
  // removal.
  ASSERT_TRUE(AddMask(whole, shifted, -38 * ns, -35 * ns));
  EXPECT_EQ(masksOf(whole), "[0,10][12,15][20,100]");
  ASSERT_TRUE(RemoveAllMasks(whole));
  EXPECT_TRUE(whole.masks.empty());
}

TEST(ReformatBus, RewritesEveryNumber) {
  CSignal bus = Bus("0 =1f, 10 Z, 20 =xx, 30 =00", 8, RADIX_HEX);
  bus.busWidth = 4;
  bus.radix = RADIX_BIN;
  bus.underscore = 0;
  // The old width and radix (8, hex) are passed in, and every numeric text is rewritten for the
  // row's new settings: 0x1f in 4 binary digits is 1111, 00 becomes 0000, and the Z state and the
  // non-numeric "xx" stay.
  ASSERT_TRUE(ReformatBus(bus, 8, RADIX_HEX));
  EXPECT_EQ(WaveText(bus), "0 =1111, 10 Z, 20 =xx, 30 =0000");
}

// A clock with the given settings and nothing generated yet.
CSignal Clock(double period, double duty, double phase, int startLogic = 0, int lengthMode = 2) {
  CSignal clock;
  clock.kind = KIND_CLOCK;
  clock.period = period;
  clock.duty = duty;
  clock.phase = phase;
  clock.startLogic = startLogic;
  clock.lengthMode = lengthMode;
  return clock;
}

// The generated points run past the right edge: with period 10, a right edge of 20 ends at 30, and
// a right edge of 10 ends at 20. A duty of 30 puts the rise at 7, so the high part is 3 of each 10
// ns, with startLogic 0 starting low.
TEST(GenerateClock, PhaseDutyAndStop) {
  struct Case {
    double period, duty, phase;
    int startLogic;
    double rightEdge;
    const char* edges;
  } cases[] = {
      {10, 50, 0, 0, 20, "0 L, 5 H, 10 L, 15 H, 20 L, 25 H, 30 L"},
      {10, 50, 0, 1, 10, "0 H, 5 L, 10 H, 15 L, 20 H"},
      {10, 30, 0, 0, 10, "0 L, 7 H, 10 L, 17 H, 20 L"},
      // A phase of 3 ns starts a period early: L from -7, H from -2, so H
      // covers 0 and the first change is at 3.
      {10, 50, 3, 0, 5, "0 H, 3 L, 8 H, 13 L"},
      // A whole number of periods changes nothing.
      {10, 50, 20, 0, 20, "0 L, 5 H, 10 L, 15 H, 20 L, 25 H, 30 L"},
  };
  for (const Case& c : cases) {
    CSignal clock = Clock(c.period * ns, c.duty, c.phase * ns, c.startLogic);
    // The two zeros are the origin and the length that mode 1 uses; mode 2 ignores neither being
    // zero here, and truncated must stay 0 for these short clocks.
    ASSERT_TRUE(GenerateClock(clock, c.rightEdge * ns, 0, 0));
    EXPECT_EQ(WaveText(clock), c.edges) << c.period << " " << c.duty << " " << c.phase;
    EXPECT_EQ(clock.truncated, 0);
  }
}

// Mode 0 with an end time of 12 ns yields four change points, the last at 15, past the end time.
// Mode 1 takes its length from the fourth argument, 22 ns, and ends with 20 L. With basePosition 1
// the periods are counted from the origin at 3 ns, so the result matches a phase of 3.
TEST(GenerateClock, LengthModesAndOrigin) {
  CSignal fixed = Clock(10 * ns, 50, 0, 0, 0);
  fixed.endTime = 12 * ns;
  GenerateClock(fixed, 100 * ns, 0, 0);
  EXPECT_EQ(WaveText(fixed), "0 L, 5 H, 10 L, 15 H");  // at least four, then past the end time

  CSignal automatic = Clock(10 * ns, 50, 0, 0, 1);
  GenerateClock(automatic, 100 * ns, 0, 22 * ns);
  EXPECT_EQ(WaveText(automatic), "0 L, 5 H, 10 L, 15 H, 20 L");

  CSignal anchored = Clock(10 * ns, 50, 0);
  anchored.basePosition = 1;  // anchored at the origin, 3 ns
  GenerateClock(anchored, 5 * ns, 3 * ns, 0);
  EXPECT_EQ(WaveText(anchored), "0 H, 3 L, 8 H, 13 L");
}

// Regenerating with the same settings keeps the existing points, so their texts survive. Extending
// to 40 appends 35 to 50 without labels, and cutting back to 10 drops everything past 20.
// ClockIsCurrent reports whether the row already matches a generation for the given right edge.
TEST(GenerateClock, KeepsAnUnchangedClockAndOnlyExtendsOrCuts) {
  CSignal clock = Clock(10 * ns, 50, 0);
  GenerateClock(clock, 20 * ns, 0, 0);
  for (SEdge& e : clock.edges) e.text = "k";  // labels survive extending and cutting
  GenerateClock(clock, 40 * ns, 0, 0);
  EXPECT_EQ(WaveText(clock), "0 L=k, 5 H=k, 10 L=k, 15 H=k, 20 L=k, 25 H=k, 30 L=k, 35 H, 40 L, 45 H, 50 L");
  EXPECT_TRUE(ClockIsCurrent(clock, 40 * ns, 0, 0));
  EXPECT_FALSE(ClockIsCurrent(clock, 10 * ns, 0, 0));
  GenerateClock(clock, 10 * ns, 0, 0);
  EXPECT_EQ(WaveText(clock), "0 L=k, 5 H=k, 10 L=k, 15 H=k, 20 L=k");
  EXPECT_TRUE(ClockIsCurrent(clock, 10 * ns, 0, 0));

  // New settings rebuild it; the labels follow, shifted when the first value
  // changed.
  clock.startLogic = 1;
  for (size_t i = 0; i < clock.edges.size(); ++i) clock.edges[i].text = std::to_string(i);
  // The settings change rebuilds the row. Because the first value went from L to H, label i moves
  // one point later, the first point has none, and label 4 is lost.
  GenerateClock(clock, 10 * ns, 0, 0);
  EXPECT_EQ(WaveText(clock), "0 H, 5 L=0, 10 H=1, 15 L=2, 20 H=3");
}

// A 10 ps period up to 1 s would take about 2e11 change points. maxEdges stops generation at
// exactly 1000 and sets truncated. A zero maxSeconds also stops early, but still leaves some
// points.
TEST(GenerateClock, LimitsSetTruncated) {
  CSignal clock = Clock(10, 50, 0);  // 10 ps over 1 s
  ClockLimits count;
  count.maxEdges = 1000;
  GenerateClock(clock, 1e12, 0, 0, count);
  EXPECT_EQ(clock.truncated, 1);
  EXPECT_EQ(clock.edges.size(), 1000u);

  CSignal timed = Clock(10, 50, 0);
  ClockLimits noTime;
  noTime.maxSeconds = 0;
  GenerateClock(timed, 1e12, 0, 0, noTime);
  EXPECT_EQ(timed.truncated, 1);
  EXPECT_FALSE(timed.edges.empty());

  // Back within reach, the next generation clears the flag.
  GenerateClock(clock, 100, 0, 0);
  EXPECT_EQ(clock.truncated, 0);
}

TEST(GenerateClock, RefusesWhatNoClockCanBe) {
  // A zero or negative period is refused, yet the row is still left with a single "0 L" point.
  for (double period : {0.0, -10.0}) {
    CSignal clock = Clock(period, 50, 0);
    EXPECT_FALSE(GenerateClock(clock, 100, 0, 0));
    EXPECT_EQ(WaveText(clock), "0 L");  // never left empty
  }
  // A duty of 150 is refused, and a row that is not a clock is refused with its change points
  // untouched.
  CSignal wrongDuty = Clock(10, 150, 0);
  EXPECT_FALSE(GenerateClock(wrongDuty, 100, 0, 0));
  CSignal signal = Wave(KIND_SIGNAL, "0 L, 10 H");
  EXPECT_FALSE(GenerateClock(signal, 100, 0, 0));
  EXPECT_EQ(WaveText(signal), "0 L, 10 H");
}

}  // namespace
}  // namespace pulsor
