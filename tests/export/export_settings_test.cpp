/*
 * Tests the export settings and the helpers around the export commands: defaults and Reset, the
 * command table and titles, the RunExport option-dialog loop, the time-range dialog, signal
 * combinations and HDL signal selections, text helpers, and the settings file. ScriptedHost stands
 * in for the user interface, so RunExport can be driven through Cancel and correction rounds while
 * every dialog opening and message is recorded. ListRows supplies chart rows at fixed indexes,
 * which the list, combination and selection tests look names up in. FilledSettings gives one set
 * of non-default values that the settings-file tests format, write, read back and compare.
 */
#include "export/export_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "document/encoding.h"
#include "export/export_messages.h"
#include "export_test_support.h"

namespace pulsor {
namespace {

using testing::FileBytes;
using testing::NamedRow;
using testing::TempDir;

// ---- Defaults ------------------------------------------------------------------------

TEST(ExportSettings, StartsWithTheNewChartValuesAndResetsToThem) {
  // A default-constructed ExportSettings must hold these values; the Reset check below compares
  // against a copy of this state.
  ExportSettings s;
  EXPECT_EQ(s.area.mode, AREA_ALL);
  EXPECT_EQ(s.area.from, 0.0);
  EXPECT_EQ(s.area.to, 0.0);
  EXPECT_EQ(s.periodMode, 1);
  EXPECT_EQ(s.periodClock, -1);
  EXPECT_EQ(s.periodScale, -1);
  EXPECT_EQ(s.testerIdxi, 1);
  EXPECT_EQ(s.vhdlUnit, 0);
  EXPECT_EQ(s.verilogTimeScale, 0);
  EXPECT_TRUE(s.voltageProfiles.empty());
  EXPECT_TRUE(s.testerPins.empty());

  // The copy is taken before any edits, so it is the reference that Reset must restore, including
  // the emptied vector and map.
  const ExportSettings fresh = s;
  // TimeRangeSetting is brace-initialised as mode, from, to, fromText, toText, the order the
  // time-range tests also use.
  s.area = {AREA_RANGE, 5, 9, "a", "b"};
  s.data = "A+B";
  s.periodMode = 0;
  s.voltageProfiles.push_back({});
  s.testerPins["P"] = "1";
  s.testerIdxi = 0;
  // Comparing the whole struct with operator== checks at once that the area, data, period mode,
  // profiles, pins and tester index all went back.
  s.Reset();
  EXPECT_EQ(s, fresh);

  // A default VoltageProfile; the settings-file tests show that LEVEL1 and LEVEL2 are also written
  // as -999999 when nothing sets them.
  const VoltageProfile profile;
  EXPECT_EQ(profile.id, 0);
  EXPECT_EQ(profile.level0, -999999.0);
  EXPECT_EQ(profile.level3, -999999.0);
  EXPECT_EQ(profile.riseWidth, -1.0);
  EXPECT_EQ(profile.fallWidth, -1.0);
  EXPECT_EQ(profile.risePercent, 50.0);
  EXPECT_EQ(profile.fallPercent, 50.0);
}

// ---- The export commands ---------------------------------------------------------------

TEST(ExportCommands, NameTheirFiltersExtensionsAndTitles) {
  // ExportCommandFor returns a reference to a per-format entry holding the command id, the
  // extension without a dot and the file-dialog filter.
  const ExportCommand& vhdl = ExportCommandFor(ExportFormat::Vhdl);
  EXPECT_EQ(vhdl.id, 32974);
  EXPECT_EQ(vhdl.extension, "vhd");
  EXPECT_EQ(vhdl.filter, "VHDLｿｰｽﾌｧｲﾙ(*.vhd)|*.vhd|全て(*.*)|*.*||");
  EXPECT_EQ(ExportCommandFor(ExportFormat::Verilog).id, 32975);
  EXPECT_EQ(ExportCommandFor(ExportFormat::Verilog).extension, "v");
  EXPECT_EQ(ExportCommandFor(ExportFormat::Vt800).id, 32993);
  // The title is the format's caption, then " - ", then the path exactly as given; the "b%s.v"
  // case shows the path is not treated as a format string.
  EXPECT_EQ(ExportTitle(ExportFormat::Vhdl, "/home/u/a.vhd"), "VHDLｿｰｽﾌｧｲﾙに保存 - /home/u/a.vhd");
  EXPECT_EQ(ExportTitle(ExportFormat::Verilog, "b%s.v"), "Verilog HDLｿｰｽﾌｧｲﾙに保存 - b%s.v");

  // An empty document gives false, and a single appended row, even an unnamed one, gives true.
  CPlsDoc doc;
  EXPECT_FALSE(ExportEnabled(doc));
  doc.AppendSignal(NamedRow(KIND_ROW, "", "0 L"));
  EXPECT_TRUE(ExportEnabled(doc));
}

// ---- The loop around the option dialog ----------------------------------------------------

// Options of a made-up writer that keeps its one field in `data`.
struct LoopOptions {
  // The only option field; FromSettings and Store map it to and from ExportSettings::data, which
  // lets the tests see when RunExport loads and saves options.
  std::string text;
  // Called by RunExport to fill the dialog from the kept settings, as the first dialogOpenedWith
  // entry "OLD" shows.
  static LoopOptions FromSettings(const ExportSettings& s) { return {s.data}; }
  // Writes the dialog's value back; the correction test shows this runs on each OK before the
  // writer is called.
  void Store(ExportSettings& s) const { s.data = text; }
};

// Answers the option dialog from a script and records what it was shown.
class ScriptedHost : public ExportHost<LoopOptions> {
 public:
  // Each entry edits the dialog's fields; false stands for Cancel.
  std::vector<std::function<bool(LoopOptions&)>> answers;
  // The options' text at the start of each dialog opening, in order, so a test can check what a
  // reopened dialog was prefilled with.
  std::vector<std::string> dialogOpenedWith;
  // Every message RunExport sent, as (text, caption) pairs in the order they were sent.
  std::vector<std::pair<std::string, std::string>> shown;

  // Records the prefill, then plays the answer for this turn; once the script runs out it returns
  // false, so an unscripted reopening acts as Cancel and ends the loop.
  bool EditOptions(LoopOptions& options) override {
    dialogOpenedWith.push_back(options.text);
    // Zero-based index of this opening, taken from the count of recorded openings, which already
    // includes this one.
    const size_t turn = dialogOpenedWith.size() - 1;
    return turn < answers.size() && answers[turn](options);
  }
  void ShowMessage(std::string_view text, std::string_view caption) override {
    shown.emplace_back(std::string(text), std::string(caption));
  }
};

// Cancel on the first dialog: the edit made before Cancel must not reach the settings, the writer
// must not run, and no message may be shown.
TEST(ExportLoop, CancelLeavesTheSettingsAndWritesNothing) {
  ExportSettings settings;
  settings.data = "OLD";
  ScriptedHost host;
  host.answers = {[](LoopOptions& o) {
    o.text = "TYPED";
    return false;
  }};
  int writes = 0;
  // The writer gets the edited options and returns an ExportResult; here it only counts how often
  // it was called.
  const ExportStatus status = RunExport(settings, host, [&](const LoopOptions&) {
    ++writes;
    return ExportResult::Completed("t");
  });
  EXPECT_EQ(status, ExportStatus::Cancelled);
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(settings.data, "OLD");
  EXPECT_TRUE(host.shown.empty());
}

// The first OK gives a value the writer rejects with MustCorrect, so RunExport shows that message
// and reopens the dialog with the rejected value instead of the kept one; the second OK succeeds.
TEST(ExportLoop, ACorrectionReopensTheDialogWithTheEnteredValues) {
  ExportSettings settings;
  settings.data = "OLD";
  ScriptedHost host;
  host.answers = {[](LoopOptions& o) {
                    o.text = "WRONG";
                    return true;
                  },
                  [](LoopOptions& o) {
                    o.text = "RIGHT";
                    return true;
                  }};
  std::vector<std::string> settingsSeenByWriter;
  const ExportStatus status = RunExport(settings, host, [&](const LoopOptions& o) {
    // Reads the shared settings rather than o, to observe whether RunExport stored the options
    // before calling the writer.
    settingsSeenByWriter.push_back(settings.data);
    if (o.text == "WRONG") return ExportResult::MustCorrect("fix it");
    ExportResult done = ExportResult::Completed("title - out.x");
    // Warnings on a completed result are shown before the completion message.
    done.warnings.push_back("note");
    return done;
  });
  EXPECT_EQ(status, ExportStatus::Done);
  EXPECT_EQ(host.dialogOpenedWith, (std::vector<std::string>{"OLD", "WRONG"}));
  // The values are remembered before the writer checks them.
  EXPECT_EQ(settingsSeenByWriter, (std::vector<std::string>{"WRONG", "RIGHT"}));
  EXPECT_EQ(settings.data, "RIGHT");
  // Expected order: the correction text with an empty caption, each warning with an empty caption,
  // then the fixed completion message captioned with the result's title.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"fix it", ""}, {"note", ""}, {std::string(msg::SaveCompleted), "title - out.x"}};
  EXPECT_EQ(host.shown, expected);
}

// ---- The time-range dialog ---------------------------------------------------------------

TEST(TimeAreaDialog, PrefillsKeptTextsOrTheKeptTimes) {
  // In whole-chart mode Prefill shows the kept texts as typed, even though the numeric times are
  // zero.
  TimeRangeSetting kept{AREA_ALL, 0, 0, "1us", "2us"};
  TimeAreaOptions shown = TimeAreaOptions::Prefill(kept);
  EXPECT_EQ(shown.mode, AREA_ALL);
  EXPECT_EQ(shown.fromText, "1us");
  EXPECT_EQ(shown.toText, "2us");

  // With empty kept texts Prefill formats the numeric times, which are in picoseconds: 100000
  // shows as "100ns" and 20000000 as "20us".
  kept = {AREA_RANGE, 100000, 20000000, "", ""};
  shown = TimeAreaOptions::Prefill(kept);
  EXPECT_EQ(shown.mode, AREA_RANGE);
  EXPECT_EQ(shown.fromText, "100ns");
  EXPECT_EQ(shown.toText, "20us");
}

TEST(TimeAreaDialog, ChecksARangeAndStoresWhatOkGives) {
  // One row per dialog submission: the mode, the two typed texts, the message Apply must return
  // and the range it must leave.
  struct Case {
    int mode;
    const char* from;
    const char* to;
    std::string_view message;
    TimeRangeSetting after;  // from {AREA_RANGE, 7, 8, "x", "y"}
  };
  // Every case starts from this range, so a case that expects `before` shows Apply left the range
  // untouched on that fault.
  const TimeRangeSetting before{AREA_RANGE, 7, 8, "x", "y"};
  // In range mode a valid pair is stored in picoseconds with both texts cleared; equal or reversed
  // times and unreadable texts return a message and change nothing, and the start is reported even
  // when the end is bad too. Whole-chart mode keeps the texts unchecked and zeroes the times;
  // AREA_NONE sets only the mode.
  const Case cases[] = {
      {AREA_RANGE, "10ns", "20ns", "", {AREA_RANGE, 10000, 20000, "", ""}},
      {AREA_RANGE, "100", "1us", "", {AREA_RANGE, 100000, 1000000, "", ""}},  // a bare number is ns
      {AREA_RANGE, "-5ns", "0", "", {AREA_RANGE, -5000, 0, "", ""}},
      {AREA_RANGE, "10ns", "10ns", msg::AreaEqual, before},
      {AREA_RANGE, "20ns", "10ns", msg::AreaReversed, before},
      {AREA_RANGE, "abc", "10ns", msg::AreaStartEntry, before},
      {AREA_RANGE, "", "zz", msg::AreaStartEntry, before},
      {AREA_RANGE, "10ns", "1q", msg::AreaEndEntry, before},
      {AREA_ALL, "1us", "2us", "", {AREA_ALL, 0, 0, "1us", "2us"}},
      {AREA_ALL, "garbage", "", "", {AREA_ALL, 0, 0, "garbage", ""}},
      {AREA_NONE, "1us", "2us", "", {AREA_NONE, 7, 8, "x", "y"}},
  };
  for (const Case& c : cases) {
    // The trace names the texts and mode, so a failing iteration can be identified.
    SCOPED_TRACE(std::string(c.from) + " .. " + c.to + " mode " + std::to_string(c.mode));
    TimeRangeSetting range = before;
    // Aggregate-initialised as mode, fromText, toText.
    const TimeAreaOptions dialog{c.mode, c.from, c.to};
    EXPECT_EQ(dialog.Apply(range), c.message);
    EXPECT_EQ(range, c.after);
  }
  // One message constant is pinned verbatim, including the \r\n\r\n between its two sentences.
  EXPECT_EQ(msg::AreaStartEntry,
            "開始時間の入力を時間値として認識できません。\r\n\r\n単位付きの有効な値を正しく入力してください。");
}

// Whole-chart mode keeps the typed texts only in the STR keys, so they must survive
// FormatSettingsFile and ParseSettingsFile for Prefill to show them again.
TEST(TimeAreaDialog, WholeChartKeepsTheTypedTextsThroughTheSettingsFile) {
  ExportSettings settings;
  // The extra parentheses keep the braced initializer's commas from splitting the ASSERT_EQ macro
  // arguments.
  ASSERT_EQ((TimeAreaOptions{AREA_ALL, "1us", "2us"}.Apply(settings.area)), "");
  const std::string text = FormatSettingsFile(settings);
  // The area lines end in a bare \n, unlike the HDL and tester lines further down the file.
  EXPECT_NE(text.find("AREA.MODE=0\nAREA.FROM=0.000000\nAREA.TO=0.000000\nAREA.FROM.STR=1us\nAREA.TO.STR=2us\n"),
            std::string::npos);

  ExportSettings restored;
  ParseSettingsFile(text, restored);
  const TimeAreaOptions shown = TimeAreaOptions::Prefill(restored.area);
  EXPECT_EQ(shown.fromText, "1us");
  EXPECT_EQ(shown.toText, "2us");
}

// ---- Signal lists and signal syntaxes --------------------------------------------------------

// DATA 8-bit bus, CLK clock, A logic, ADDR[0..3] 4-bit bus, SIN sine, a logic
// row with a two-line name, a time-scale row, W 16-bit bus.
RowList ListRows() {
  // The row indexes 0 to 7 matter, because the list, combination and selection tests refer to rows
  // by position.
  RowList rows;
  // Bus rows pass a width and radix; the other rows keep the helper's width of 1.
  rows.push_back(NamedRow(KIND_BUS, "DATA", "0 =00, 10 =a5, 20 =00", 8, RADIX_HEX));
  rows.push_back(NamedRow(KIND_CLOCK, "CLK", "0 L, 5 H, 10 L"));
  rows.push_back(NamedRow(KIND_SIGNAL, "A", "0 L, 10 H"));
  rows.push_back(NamedRow(KIND_BUS, "ADDR[0..3]", "0 =0, 10 =3", 4, RADIX_DEC));
  rows.push_back(NamedRow(KIND_SINE, "SIN", "0 L, 10 L"));
  // Only the first line of a name is used for listing and matching, so this row is found as "Q"
  // and "second line" is not a name.
  rows.push_back(NamedRow(KIND_SIGNAL, "Q\r\nsecond line", "0 H, 10 L"));
  // The time-scale row is left out of the signal list.
  rows.push_back(NamedRow(KIND_ROW, TimeScaleRowName, "0 L"));
  // It is listed as "W[x][0..15]": the bit range is appended even when the name already holds
  // brackets.
  rows.push_back(NamedRow(KIND_BUS, "W[x]", "0 =0, 10 =1", 16, RADIX_HEX));
  return rows;
}

TEST(SignalList, ListsLogicClockAndBusRowsWithBusRanges) {
  // Entries keep their row index, so skipped rows (the sine at 4 and the time-scale row at 6)
  // leave gaps instead of renumbering.
  const std::vector<SignalListEntry> list = ExportSignalList(ListRows());
  std::vector<std::pair<int, std::string>> got;
  for (const SignalListEntry& e : list) got.emplace_back(e.index, e.text);
  const std::vector<std::pair<int, std::string>> expected = {
      {0, "DATA[0..7]"}, {1, "CLK"}, {2, "A"}, {3, "ADDR[0..3]"}, {5, "Q"}, {7, "W[x][0..15]"}};
  EXPECT_EQ(got, expected);

  // Combination text joins entries with "+" and adds no separator to empty text; HdlSelection
  // joins with a space.
  std::string combination;
  AppendListedSignal(combination, "DATA[0..7]", SignalTextKind::Combination);
  AppendListedSignal(combination, "CLK", SignalTextKind::Combination);
  EXPECT_EQ(combination, "DATA[0..7]+CLK");
  std::string selection = "A";
  AppendListedSignal(selection, "CLK", SignalTextKind::HdlSelection);
  EXPECT_EQ(selection, "A CLK");
}

// A constant bit carries its value and row -1; a signal bit carries only its row.
DataBit Const(int v) { return {DataBit::Kind::Constant, v, -1, 0, 0, 0}; }
DataBit Sig(int row) { return {DataBit::Kind::Signal, 0, row, 0, 0, 0}; }
std::vector<DataBit> BusBits(int row, int first, int second) {
  std::vector<DataBit> bits;
  // The inclusive span in either direction: 7..0 and 0..7 both give 8, and 5..5 gives 1.
  const int count = (first > second ? first - second : second - first) + 1;
  for (int k = 0; k < count; ++k) bits.push_back({DataBit::Kind::BusBit, 0, row, first, second, k});
  return bits;
}
// Concatenates the expected parts in term order, left to right as the combination's terms are
// written.
std::vector<DataBit> Join(std::vector<std::vector<DataBit>> parts) {
  std::vector<DataBit> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Each text must parse with no message into exactly these bits.
TEST(SignalCombination, ReadsTermsIntoDataBits) {
  const RowList rows = ListRows();
  struct Case {
    const char* text;
    std::vector<DataBit> bits;
  };
  // A bare bus name expands low to high (DATA is 0..7), a written range keeps its direction, a
  // digit string gives one constant per digit, spaces around "+" are ignored, and a sine row
  // parses but adds no bits.
  const Case cases[] = {
      {"DATA[7..0]+1+CLK", Join({BusBits(0, 7, 0), {Const(1)}, {Sig(1)}})},
      {"DATA", BusBits(0, 0, 7)},
      {"DATA[5]", BusBits(0, 5, 5)},
      {"DATA[8..15]", BusBits(0, 8, 15)},  // only the number of bits is limited
      {"ADDR", BusBits(3, 0, 3)},          // matches the name cut before "["
      {"ADDR[0..3][2..1]", BusBits(3, 0, 3)},
      {"0110", {Const(0), Const(1), Const(1), Const(0)}},
      {"A + 01", {Sig(2), Const(0), Const(1)}},
      {"Q", {Sig(5)}},
      {"SIN", {}},  // found, but a sine gives no bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CombinationResult result = ParseSignalCombination(c.text, rows);
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(result.bits, c.bits);
  }
  // BitNumber walks from the first end toward the second, so index 3 of 2..5 is bit 5.
  EXPECT_EQ(BusBits(0, 7, 0)[0].BitNumber(), 7);
  EXPECT_EQ(BusBits(0, 7, 0)[7].BitNumber(), 0);
  EXPECT_EQ(BusBits(0, 2, 5)[3].BitNumber(), 5);
}

// Every fault gives a message naming the offending term as written, and no bits.
TEST(SignalCombination, NamesTheTermOfEveryFault) {
  const RowList rows = ListRows();
  struct Case {
    const char* text;
    std::string message;
  };
  // "1+NOPE" names only the failing term, not the whole text; "second line" fails because only a
  // name's first line can be searched; an empty text and one made only of separators are both
  // refused.
  const Case cases[] = {
      {"DATA[7..]", "信号\"DATA[7..]\"のﾋﾞｯﾄ範囲指定の記述に誤りがあります。\r\n\r\n記述が正しいか確認してください。(1)"},
      {"DATA[1..3", FillText(msg::CombinationRangeSyntax, "DATA[1..3")},
      {"DATA[..3]", FillText(msg::CombinationRangeSyntax, "DATA[..3]")},
      {"DATA[3", "信号\"DATA[3\"のﾋﾞｯﾄ範囲指定の記述に誤りがあります。\r\n\r\n記述が正しいか確認してください。(0)"},
      {"A+DATA[]", FillText(msg::CombinationBitSyntax, "DATA[]")},
      {"CLK[0]",
       "ﾊﾞｽ信号ではない信号\"CLK[0]\"に対して、ﾋﾞｯﾄ範囲が指定されています。\r\n\r\n記述が正しいか確認してください。"},
      {"SIN[0..1]", FillText(msg::CombinationNotBus, "SIN[0..1]")},
      {"1+NOPE", "信号\"NOPE\"が見つかりませんでした。\r\n\r\n信号名が正しいか確認してください。"},
      {"second line", FillText(msg::CombinationNotFound, "second line")},
      {"DATA[0..8]",
       "ﾊﾞｽ信号\"DATA[0..8]\"に対して、ﾊﾞｽの幅を超えるﾋﾞｯﾄ範囲が指定されています。\r\n\r\n記述が正しいか確認してください。"},
      {"DATA[-1..2]", FillText(msg::CombinationTooWide, "DATA[-1..2]")},
      {"", "変換対象の信号の組み合わせを指定してください。"},
      {" + +", std::string(msg::CombinationEmpty)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CombinationResult result = ParseSignalCombination(c.text, rows);
    EXPECT_EQ(result.message, c.message);
    EXPECT_TRUE(result.bits.empty());
  }
}

TEST(HdlSignalSelection, FindsListedRowsByNameCutBeforeTheBitRange) {
  const RowList rows = ListRows();
  // Names are separated by any run of spaces or tabs, a bit range after a name is dropped for the
  // lookup, and a repeated name is listed again rather than merged.
  const HdlSignalSelection ok = SelectHdlSignals(" A\tCLK  DATA[7..0] ADDR[1..2] Q A", rows);
  ASSERT_EQ(ok.message, "");
  // Each item is the name without its bit range, plus the row index it matched.
  const std::vector<HdlSignalItem> expected = {{"A", 2}, {"CLK", 1}, {"DATA", 0}, {"ADDR", 3}, {"Q", 5}, {"A", 2}};
  EXPECT_EQ(ok.items, expected);

  struct Case {
    const char* text;
    std::string message;
  };
  // Only rows in the signal list can be selected, so the sine is not found; "[0..3]" cuts to an
  // empty name, reported as not found; and a fault discards the items found before it, as "A X"
  // shows.
  const Case faults[] = {
      {"", std::string(msg::HdlNoSignals)},
      {" \t ", std::string(msg::HdlNoSignals)},
      {"A X", "信号名\"X\"が見つかりませんでした。\r\n\r\n記述が正しいか確認してください。"},
      {"SIN", FillText(msg::HdlSignalNotFound, "SIN")},  // a sine is not listed
      {"A [0..3]", FillText(msg::HdlSignalNotFound, "")},
  };
  for (const Case& c : faults) {
    SCOPED_TRACE(c.text);
    const HdlSignalSelection result = SelectHdlSignals(c.text, rows);
    EXPECT_EQ(result.message, c.message);
    EXPECT_TRUE(result.items.empty());
  }
  EXPECT_EQ(msg::HdlNoSignals, "変換対象の信号を指定してください。");
}

// ---- Text helpers ---------------------------------------------------------------------------

TEST(ExportText, TrimZerosAndFixedNumbers) {
  // TrimZeros drops trailing zeros after a decimal point and then a bare point; text without a
  // point, such as "100", and empty text come back unchanged.
  const std::pair<const char*, const char*> trims[] = {
      {"1.50000000", "1.5"}, {"10.00000000", "10"}, {"0.00000000", "0"}, {"2500.00000000", "2500"},
      {"0.33333333", "0.33333333"}, {"100", "100"}, {"", ""},
  };
  for (const auto& [in, out] : trims) EXPECT_EQ(TrimZeros(in), out) << in;
  // FormatFixed rounds to the given decimals without an exponent, so 4.9e-9 at 8 decimals becomes
  // all zeros.
  EXPECT_EQ(FormatFixed(1.0 / 3.0, 8), "0.33333333");
  EXPECT_EQ(FormatFixed(2.5, 6), "2.500000");
  EXPECT_EQ(FormatFixed(-999999.0, 6), "-999999.000000");
  EXPECT_EQ(FormatFixed(0.0000000049, 8), "0.00000000");
  // FillText fills each %s in turn and does not rescan what it inserted, so a "%s" argument stays
  // literal.
  EXPECT_EQ(FillText("a %s b %s c", "1", "%s"), "a 1 b %s c");
  EXPECT_EQ(FillText("a %s b %s c", "%s", "2"), "a %s b 2 c");
}

// ---- The settings file ------------------------------------------------------------------------

TEST(SettingsFile, DefaultSettingsWriteTheirExactLines) {
  // A \r\n line follows the area, data and period blocks, whose own lines end in \n; the VHDL,
  // Verilog and tester lines end in \r\n. With no profiles or pins, their blocks write nothing.
  const std::string expected =
      "AREA.MODE=0\nAREA.FROM=0.000000\nAREA.TO=0.000000\nAREA.FROM.STR=\nAREA.TO.STR=\n\r\n"
      "DATA=\nENDIAN=0\nWIDTH=0\n\r\n"
      "PERIOD.MODE=1\nPERIOD.EDGE=0\nPERIOD.CLK=-1\nPERIOD.BASEONS0=0\nPERIOD.SCALE=-1\nPERIOD.T=\n\r\n"
      "VHDL.DATA=\r\nVHDL.BASEONS0=0\r\nVHDL.UNIT=0\r\n"
      "VERILOG.DATA=\r\nVERILOG.BASEONS0=0\r\nVERILOG.TIMESCALE=0\r\n"
      "VT800.VOL=0.000000\r\nVT800.VOH=0.000000\r\nVT800.VIL=0.000000\r\nVT800.VIH=0.000000\r\nVT800.IDXI=1\r\n"
      "\r\n";
  EXPECT_EQ(FormatSettingsFile(ExportSettings{}), expected);
}

// Non-default values in every stored field, shared by the format, round-trip and failure tests;
// the area's end lies before its start, and the file writes it as given.
ExportSettings FilledSettings() {
  ExportSettings s;
  s.area = {AREA_RANGE, 1500000.0, -2.25, "", ""};
  s.data = "DATA[7..0]+1+CLK";
  s.endian = 1;
  s.width = 3;
  s.periodMode = 2;
  s.periodEdge = 2;
  s.periodClock = 4;
  s.periodFromOrigin = 1;
  s.periodScale = 0;
  s.periodText = "10MHz";
  VoltageProfile p1;
  // A name outside ASCII, used to check the code-page-932 bytes on disk.
  p1.name = "信号";
  p1.id = 3;
  p1.level0 = 0.0;
  p1.level3 = 3.3;
  p1.riseWidth = 250.5;
  p1.fallWidth = 1000;
  p1.risePercent = 20;
  p1.fallPercent = 80;
  p1.from = -5;
  p1.to = 7000;
  // Left at its defaults, so its block shows every default value as written.
  VoltageProfile p2;
  p2.name = "B";
  s.voltageProfiles = {p1, p2};
  s.vhdlSignals = "A B DATA";
  s.vhdlFromOrigin = 1;
  s.vhdlUnit = 2;
  s.verilogSignals = "CLK";
  s.verilogFromOrigin = 0;
  s.verilogTimeScale = 10;
  // Z1 goes in first yet A0 is written first, because the pins are kept in a sorted map.
  s.testerPins = {{"Z1", "12"}, {"A0", ""}};
  s.testerVol = 0.4;
  s.testerVoh = 2.4;
  s.testerVil = 0.8;
  s.testerVih = 2.0;
  s.testerIdxi = 0;
  return s;
}

TEST(SettingsFile, ProfilesAndPinsWriteTheirBlocksWithCrLf) {
  const std::string text = FormatSettingsFile(FilledSettings());
  // Each profile is a 12-line block followed by an empty \r\n line, with numbers at six decimals;
  // LEVEL1 and LEVEL2 come out as -999999 in both blocks. Each pin is a name and channel pair
  // followed by an empty line.
  const std::string expected =
      "AREA.MODE=1\nAREA.FROM=1500000.000000\nAREA.TO=-2.250000\nAREA.FROM.STR=\nAREA.TO.STR=\n\r\n"
      "DATA=DATA[7..0]+1+CLK\nENDIAN=1\nWIDTH=3\n\r\n"
      "PERIOD.MODE=2\nPERIOD.EDGE=2\nPERIOD.CLK=4\nPERIOD.BASEONS0=1\nPERIOD.SCALE=0\nPERIOD.T=10MHz\n\r\n"
      "VEPROFILE.NAME=信号\r\nVEPROFILE.ID=3\r\nVEPROFILE.LEVEL0=0.000000\r\nVEPROFILE.LEVEL1=-999999.000000\r\n"
      "VEPROFILE.LEVEL2=-999999.000000\r\nVEPROFILE.LEVEL3=3.300000\r\nVEPROFILE.RWIDTH=250.500000\r\n"
      "VEPROFILE.FWIDTH=1000.000000\r\nVEPROFILE.RPER=20.000000\r\nVEPROFILE.FPER=80.000000\r\n"
      "VEPROFILE.FROM=-5.000000\r\nVEPROFILE.TO=7000.000000\r\n\r\n"
      "VEPROFILE.NAME=B\r\nVEPROFILE.ID=0\r\nVEPROFILE.LEVEL0=-999999.000000\r\nVEPROFILE.LEVEL1=-999999.000000\r\n"
      "VEPROFILE.LEVEL2=-999999.000000\r\nVEPROFILE.LEVEL3=-999999.000000\r\nVEPROFILE.RWIDTH=-1.000000\r\n"
      "VEPROFILE.FWIDTH=-1.000000\r\nVEPROFILE.RPER=50.000000\r\nVEPROFILE.FPER=50.000000\r\n"
      "VEPROFILE.FROM=0.000000\r\nVEPROFILE.TO=0.000000\r\n\r\n"
      "VHDL.DATA=A B DATA\r\nVHDL.BASEONS0=1\r\nVHDL.UNIT=2\r\n"
      "VERILOG.DATA=CLK\r\nVERILOG.BASEONS0=0\r\nVERILOG.TIMESCALE=10\r\n"
      "VT800.SIG_NAME=A0\r\nVT800.SIG_CN=\r\n\r\n"
      "VT800.SIG_NAME=Z1\r\nVT800.SIG_CN=12\r\n\r\n"
      "VT800.VOL=0.400000\r\nVT800.VOH=2.400000\r\nVT800.VIL=0.800000\r\nVT800.VIH=2.000000\r\nVT800.IDXI=0\r\n"
      "\r\n";
  EXPECT_EQ(text, expected);
}

TEST(SettingsFile, RoundTripsThroughAFileInCodePage932) {
  TempDir dir;
  // TempDir's operator/ joins with a slash and returns a plain string path.
  const std::string path = dir / "export.cfg";
  const ExportSettings written = FilledSettings();
  // The save succeeds with a fixed message and no warnings, because every value here can be
  // encoded in code page 932.
  const SettingsFileResult saved = WriteSettingsFile(path, written);
  EXPECT_TRUE(saved.ok);
  EXPECT_EQ(saved.message, "設定を保存しました。");
  EXPECT_TRUE(saved.warnings.empty());
  const std::string bytes = FileBytes(path);
  // The file holds exactly the formatted text as EncodeCp932 converts it, with nothing added.
  EXPECT_EQ(bytes, EncodeCp932(FormatSettingsFile(written)).bytes);
  EXPECT_NE(bytes.find("VEPROFILE.NAME=\x90\x4D\x8D\x86\r\n"), std::string::npos);  // 信号 in code page 932

  ExportSettings restored;  // other values everywhere, and a profile and pin to be emptied
  restored.area = {AREA_ALL, 1, 2, "x", "y"};
  restored.voltageProfiles.push_back({});
  restored.testerPins["OLD"] = "9";
  // FormatSettingsFile does not write periodClockName, so the read must leave it as set here.
  restored.periodClockName = "CLK";
  // The read replaces the profiles and pins instead of merging, which is why the extra entries set
  // above must be gone.
  const SettingsFileResult read = ReadSettingsFile(path, restored);
  EXPECT_TRUE(read.ok);
  EXPECT_EQ(read.message, "設定を復元しました。");
  ExportSettings expected = written;
  expected.periodClockName = "CLK";  // never stored, so never touched
  EXPECT_EQ(restored, expected);
}

// ParseSettingsFile accepts \n, \r\n and a final lone \r; it ignores unknown keys, lines without
// "=" and lines with more than one "=", and it matches keys exactly, including case and
// surrounding spaces.
TEST(SettingsFile, ReadsMixedLineEndsAndSkipsWhatItCannotUse) {
  // The pre-set values show which fields the file leaves alone, which it overwrites and which
  // lists it clears.
  ExportSettings s;
  s.area.mode = AREA_RANGE;
  s.endian = 1;
  s.vhdlSignals = "KEEP";
  s.vhdlUnit = 1;
  s.verilogTimeScale = 4;
  s.voltageProfiles.push_back({});
  s.testerPins["OLD"] = "9";
  // Reading empties the profile and pin lists, and each NAME line starts a new entry with default
  // values, so profile and pin keys before the first NAME have nowhere to go.
  const std::string file =
      "# comment line\r\n"
      "AREA.MODE=0\n"
      "AREA.FROM.STR=1us\n"
      "\n"
      "VEPROFILE.ID=7\r\n"       // no profile yet: ignored
      "VT800.SIG_CN=5\r\n"       // no pin name yet: ignored
      "VEPROFILE.NAME=P1\r\n"
      "VEPROFILE.LEVEL3=3.3\n"
      "VEPROFILE.NAME=P2\r\n"
      "VEPROFILE.ID=9\r\n"
      "VHDL.DATA=A=B\r\n"        // three parts: lost
      "vhdl.unit=3\r\n"          // keys match exactly
      " VHDL.UNIT=3\r\n"
      "VHDL.UNIT =3\r\n"
      "VHDL.BASEONS0=5\r\n"      // any non-zero number is 1
      "PERIOD.BASEONS0=-2\n"
      "VERILOG.TIMESCALE=7xyz\r\n"  // read as atoi does
      "NO.SUCH.KEY=1\r\n"
      "no equals sign\r\n"
      "DATA=\r\n"                // an empty value is a value
      "VT800.SIG_NAME=P\r\n"
      "VT800.SIG_CN=3\r\n"
      "VT800.SIG_NAME=P\r\n"     // the same name again keeps its channel
      "VT800.SIG_NAME=N\r\n"
      "VT800.VIH=1.5\r"          // a lone carriage return at the end
      ;
  // Set just before parsing, to show that "DATA=" with an empty value overwrites it.
  s.data = "will be emptied";
  ParseSettingsFile(file, s);

  // AREA.MODE=0 gives AREA_ALL; all the VHDL lines except BASEONS0 were rejected, so the signals
  // and unit keep their pre-set values; BASEONS0=5 and -2 both become 1; and "7xyz" reads as 7.
  EXPECT_EQ(s.area.mode, AREA_ALL);
  EXPECT_EQ(s.area.fromText, "1us");
  EXPECT_EQ(s.endian, 1);
  EXPECT_EQ(s.data, "");
  EXPECT_EQ(s.vhdlSignals, "KEEP");
  EXPECT_EQ(s.vhdlUnit, 1);
  EXPECT_EQ(s.vhdlFromOrigin, 1);
  EXPECT_EQ(s.periodFromOrigin, 1);
  EXPECT_EQ(s.verilogTimeScale, 7);
  EXPECT_EQ(s.testerVih, 1.5);
  ASSERT_EQ(s.voltageProfiles.size(), 2u);
  EXPECT_EQ(s.voltageProfiles[0].name, "P1");
  // P1's ID line came before any NAME, so the ID stays at the default 0, and LEVEL0 stays at its
  // default as well.
  EXPECT_EQ(s.voltageProfiles[0].id, 0);
  EXPECT_EQ(s.voltageProfiles[0].level3, 3.3);
  EXPECT_EQ(s.voltageProfiles[0].level0, -999999.0);
  EXPECT_EQ(s.voltageProfiles[1].name, "P2");
  EXPECT_EQ(s.voltageProfiles[1].id, 9);
  const std::map<std::string, std::string> pins = {{"N", ""}, {"P", "3"}};
  EXPECT_EQ(s.testerPins, pins);
}

// A failed write or read returns ok false with a fixed message and leaves the settings untouched;
// a successful write still reports each key whose value cannot be kept.
TEST(SettingsFile, ReportsFilesItCannotWriteOrReadAndValuesItCannotKeep) {
  TempDir dir;
  ExportSettings s = FilledSettings();
  const ExportSettings unchanged = s;

  // The folders do not exist and are not created, so opening the file fails.
  const SettingsFileResult notWritten = WriteSettingsFile(dir / "missing/dir/a.cfg", s);
  EXPECT_FALSE(notWritten.ok);
  EXPECT_EQ(notWritten.message,
            "出力できませんでした。\r\n\r\n正しいﾌｧｲﾙﾊﾟｽが指定されているかを確認してください。");

  const SettingsFileResult notRead = ReadSettingsFile(dir / "none.cfg", s);
  EXPECT_FALSE(notRead.ok);
  EXPECT_EQ(notRead.message,
            "入力ﾌｧｲﾙを処理できませんでした。\r\n\r\n正しいﾌｧｲﾙが指定されているかを確認してください。");
  EXPECT_EQ(s, unchanged);

  // A value holding "=" would read back as three parts and be lost, as the mixed-line test shows,
  // and code page 932 cannot encode this character; the write still succeeds but warns about both.
  s.data = "A=B";
  s.vhdlSignals = "한";  // no code page 932 code
  const SettingsFileResult saved = WriteSettingsFile(dir / "b.cfg", s);
  EXPECT_TRUE(saved.ok);
  // The warnings name the keys in file order, DATA before VHDL.DATA, each through the
  // SettingNotKept template.
  EXPECT_EQ(saved.warnings,
            (std::vector<std::string>{FillText(msg::SettingNotKept, "DATA"), FillText(msg::SettingNotKept, "VHDL.DATA")}));
}

}  // namespace
}  // namespace pulsor
