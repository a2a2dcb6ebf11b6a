/*
 * Checks the tester export end to end: MakeTesterPattern turns a chart into pattern text (one
 * vector per main-grid period, framed by kHead and kTail) plus a list of timing sets, and
 * CompressIdxi folds runs of equal vector lines. The CSV builders take the rows from TesterRows
 * and produce the pin-name, pin-group and signal-condition files. WriteTester writes the pattern
 * and those three CSV files beside it, reports a status, a message and a caption, and stores the
 * pin map back into the document. The round trip reads the pattern back with LoadByVT800 and
 * compares waveforms as merged steps.
 */
#include "export/tester_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "export/export_messages.h"
#include "export_test_support.h"
#include "import/vt800_reader.h"
#include "model/signal.h"

namespace pulsor {
namespace {

using testing::FileBytes;
using testing::NamedRow;
using testing::TempDir;

// Chart times use 1000 units per nanosecond, so 10 * kNs is a 10 ns tester period.
constexpr double kNs = 1000.0;

// A chart with the main grid at `gridNs` whose view ends before its
// waveforms, so extending the clocks stops at the chart's end.
void Prepare(CPlsDoc& doc, double gridNs) {
  doc.viewWidth = 64;
  doc.timeAxis.tickTime = 1e3;
  doc.timeAxis.tickSpacing = 150;
  // The main grid step is the period that WriteTester uses; a step of 0 makes it fail with
  // TesterNoPeriod.
  doc.timeAxis.grids.front().step = gridNs * kNs;
}

// Duty is a percentage: a 10 ns clock with duty 50 and phase 2 gets TimingA 2 ns and TimingB 2 + 5
// = 7 ns in the signal-condition file.
CSignal Clock(const std::string& name, double periodNs, double duty, double phaseNs) {
  CSignal row = NamedRow(KIND_CLOCK, name, "0 H");
  row.period = periodNs * kNs;
  row.duty = duty;
  row.phase = phaseNs * kNs;
  row.startLogic = 1;
  row.lengthMode = 1;  // up to the chart's end
  return row;
}

// Every expected pattern is kHead, then the vector lines, then kTail, with each line ended by
// CRLF.
const std::string kHead =
    "Version 1.0;\r\nMainPattern\r\n{\r\n\tCommonSection\r\n\t{\r\n"
    "\t\tTiming         \"VtLabTiming.tim:VtLabTiming\";\r\n"
    "\t\tPinDescription \"VtLabPins.pin\";\r\n\r\n"
    "\t\tDomain _VtLabDPINDomain\r\n\t\t{\r\n";
const std::string kTail = "\t\t}\r\n\t}\r\n}\r\n";

// The items carry their own trailing "; ", so a line reads "{ V { A=0;  }" with two spaces before
// the brace. NOP and EXIT are padded to the same width so the bodies line up.
std::string Nop(const std::string& items, int ts) {
  return "\t\t\tNOP      { V { " + items + " } W  { AllPin = TS" + std::to_string(ts) + "; }}\r\n";
}
std::string Exit(const std::string& items, int ts) {
  return "\t\t\tEXIT     { V { " + items + " } W  { AllPin = TS" + std::to_string(ts) + "; }}\r\n";
}

// ---- The pattern ------------------------------------------------------------------------

TEST(TesterPattern, ThreeVectorsForAGridOf10nsOverA35nsChart) {
  // The number of vectors is the chart end divided by the period and rounded down: 35 / 10 gives
  // three, and the last of them is the EXIT line.
  CPlsDoc doc;
  Prepare(doc, 10);
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 35 L"));
  const TesterPattern pattern = MakeTesterPattern(doc, 10 * kNs);
  ASSERT_TRUE(pattern.ok());
  EXPECT_EQ(pattern.text, kHead + Nop("A=0; ", 1) + Nop("A=0; ", 1) + Exit("A=0; ", 1) + kTail);
  // A timing set holds one offset per row, here the single row A at offset 0.
  EXPECT_EQ(pattern.timingSets, (std::vector<TimingSet>{{0.0}}));
}

TEST(TesterPattern, AChangeWithinAPeriodGivesItsOffsetAndTheNextPeriodKeepsIt) {
  struct Case {
    std::string io;
    std::string first, second;
  };
  // An empty or "in" direction writes 0 and 1, while an "OUT" label writes L and H.
  for (const Case& c : {Case{"", "A=0; ", "A=1; "}, Case{"in", "A=0; ", "A=1; "}, Case{"OUT", "A=L; ", "A=H; "}}) {
    CPlsDoc doc;
    Prepare(doc, 10);
    CSignal row = NamedRow(KIND_SIGNAL, "A", "0 L, 13 H, 30 H");
    row.ioLabel = c.io;
    doc.AppendSignal(row);
    const TesterPattern pattern = MakeTesterPattern(doc, 10 * kNs);
    ASSERT_TRUE(pattern.ok());
    EXPECT_EQ(pattern.text, kHead + Nop(c.first, 1) + Nop(c.second, 2) + Exit(c.second, 2) + kTail) << c.io;
    // The change at 13 ns falls in period 2 at an offset of 3 ns, so period 2 uses a second timing
    // set {3000}. Period 3 has no change of its own and keeps TS2.
    EXPECT_EQ(pattern.timingSets, (std::vector<TimingSet>{{0.0}, {3000.0}}));
  }
}

TEST(TesterPattern, NoVectorsGiveOnlyTheFrame) {
  // A 9 ns chart is shorter than one 10 ns period, so no vector is written and only the frame
  // remains.
  CPlsDoc doc;
  Prepare(doc, 10);
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 9 L"));
  EXPECT_EQ(MakeTesterPattern(doc, 10 * kNs).text, kHead + kTail);
}

TEST(TesterPattern, OnlyTheFirstChangeOfAPeriodCountsAndTheEndMarkerIsNone) {
  CPlsDoc doc;
  Prepare(doc, 10);
  // H at 2, back to L at 4 in the first period; Z at 10 exactly; the row
  // ends at 25, within the third period, and is unknown in the fourth.
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 2 H, 4 L, 10 Z, 25 Z"));
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "B", "0 L, 40 L"));
  // In period 1 the edge at 0 is the first change, so the H at 2 and the L at 4 are dropped.
  // Period 3 keeps Z because the edge at 25 only ends the row. Period 4 lies beyond the row's end
  // and gives X; B stretches the chart to 40 ns, which makes four vectors.
  const TesterPattern pattern = MakeTesterPattern(doc, 10 * kNs);
  EXPECT_EQ(pattern.text, kHead + Nop("A=0; B=0; ", 1) + Nop("A=Z; B=0; ", 1) + Nop("A=Z; B=0; ", 1) +
                              Exit("A=X; B=0; ", 1) + kTail);
}

TEST(TesterPattern, ClockAtTheTesterPeriodIsOneElseZeroWithItsPhaseAsEntry) {
  CPlsDoc doc;
  Prepare(doc, 10);
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 50 L"));
  // CLK's period equals the tester period, so it is written as 1, and its 12 ns phase becomes the
  // offset 2000 in the timing set. SLOW's 20 ns period gives 0 and an entry of 0.
  doc.AppendSignal(Clock("CLK", 10, 50, 12));
  doc.AppendSignal(Clock("SLOW", 20, 50, 0));
  doc.ExtendClocks(0);
  // ExtendClocks stops at the 50 ns end set by row A, which gives five vectors.
  ASSERT_EQ(doc.ChartEndTime(), 50 * kNs);
  const TesterPattern pattern = MakeTesterPattern(doc, 10 * kNs);
  const std::string items = "A=0; CLK=1; SLOW=0; ";
  EXPECT_EQ(pattern.text, kHead + Nop(items, 1) + Nop(items, 1) + Nop(items, 1) + Nop(items, 1) + Exit(items, 1) + kTail);
  EXPECT_EQ(pattern.timingSets, (std::vector<TimingSet>{{0.0, 2000.0, 0.0}}));
}

TEST(TesterPattern, BusCharactersByRadixAndDirection) {
  struct Case {
    int radix;
    std::string io;
    std::string value;  // the bus's text ("" for a Z segment)
    std::string chars;
  };
  // A binary value shorter than the width is padded with X at the top ("=10" gives XX10). Output
  // buses map 1 and 0 to H and L, and a lower-case z or x is accepted. Hex and decimal values are
  // split into bits with the most significant bit first. A Z or X segment fills every bit.
  const std::vector<Case> cases = {
      {RADIX_BIN, "", "=1Z01", "1Z01"},   {RADIX_BIN, "O", "=1z0x", "HZLX"}, {RADIX_BIN, "", "=10", "XX10"},
      {RADIX_HEX, "", "=a", "1010"},      {RADIX_HEX, "Out", "=5", "LHLH"},  {RADIX_DEC, "", "=9", "1001"},
      {RADIX_HEX, "", "Z", "ZZZZ"},       {RADIX_HEX, "O", "X", "XXXX"},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    Prepare(doc, 10);
    // The bus ends at 10 ns, exactly one period, so a single EXIT vector is written.
    CSignal bus = NamedRow(KIND_BUS, "DATA", "0 " + c.value + ", 10 L", 4, c.radix);
    bus.ioLabel = c.io;
    doc.AppendSignal(bus);
    const TesterPattern pattern = MakeTesterPattern(doc, 10 * kNs);
    EXPECT_EQ(pattern.text, kHead + Exit("DATA=" + c.chars + "; ", 1) + kTail) << c.value;
    EXPECT_TRUE(pattern.warnings.empty());
  }
}

TEST(TesterPattern, UnreadableBusValueIsAllXWithOneWarning) {
  CPlsDoc doc;
  Prepare(doc, 10);
  // G is no hex digit, so every bit of every vector is X. Three vectors are written, but only one
  // warning is expected.
  doc.AppendSignal(NamedRow(KIND_BUS, "D", "0 =G1, 30 L", 2, RADIX_HEX));
  const TesterPattern pattern = MakeTesterPattern(doc, 10 * kNs);
  EXPECT_EQ(pattern.text, kHead + Nop("D=XX; ", 1) + Nop("D=XX; ", 1) + Exit("D=XX; ", 1) + kTail);
  EXPECT_EQ(pattern.warnings, (std::vector<std::string>{std::string(msg::TesterBusValueUnreadable)}));
}

TEST(TesterPattern, RefusesNoPeriodAndPatternsBeyondAnyTester) {
  CPlsDoc doc;
  Prepare(doc, 10);
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 1000000000 L"));  // 1 s
  EXPECT_EQ(MakeTesterPattern(doc, 0.0).message, msg::TesterNoPeriod);
  EXPECT_EQ(MakeTesterPattern(doc, -5.0).message, msg::TesterNoPeriod);
  // At 1 ps per vector the 1 s chart needs 10^12 vectors and is refused, while 1 us per vector
  // needs 10^6 and is accepted.
  EXPECT_EQ(MakeTesterPattern(doc, 1.0).message, msg::TesterTooManyVectors);  // 10^12 vectors of 1 ps
  EXPECT_TRUE(MakeTesterPattern(doc, 1e6).ok());                               // 10^6 vectors of 1 us
}

// ---- Compression --------------------------------------------------------------------------

std::string Lines(const std::vector<std::pair<std::string, int>>& runs) {
  std::string text;
  for (const auto& [line, count] : runs) {
    for (int i = 0; i < count; ++i) text += line + "\r\n";
  }
  return text;
}

TEST(TesterCompression, RunsBecomeIdxiLinesAndTheLastLineHasNoEnd) {
  const std::string a = "\t\t\tNOP      { V { A=0; } W  { AllPin = TS1; }}";
  const std::string b = "\t\t\tEXIT     { V { A=1; } W  { AllPin = TS1; }}";
  const std::string body = "{ V { A=0; } W  { AllPin = TS1; }}";
  struct Case {
    int run;
    std::string compressed;
  };
  // A run of n equal lines becomes IDXI n-1, right-aligned in three columns. One IDXI line holds
  // at most 256 lines (IDXI 255), so 300 lines become 255 and 43, that is 256 + 44. A run of one
  // stays unchanged, and the NOP opcode is dropped from the body.
  const std::vector<Case> cases = {
      {1, a},
      {2, "\t\t\tIDXI   1 " + body},
      {5, "\t\t\tIDXI   4 " + body},
      {256, "\t\t\tIDXI 255 " + body},
      {257, "\t\t\tIDXI 255 " + body + "\r\n\t\t\tIDXI   0 " + body},
      {300, "\t\t\tIDXI 255 " + body + "\r\n\t\t\tIDXI  43 " + body},
      {512, "\t\t\tIDXI 255 " + body + "\r\n\t\t\tIDXI 255 " + body},
  };
  for (const Case& c : cases) {
    // The compressed text has no CRLF after its final line, as the expected string ends in "}".
    EXPECT_EQ(CompressIdxi(Lines({{"{", 1}, {a, c.run}, {b, 1}, {"}", 1}})),
              "{\r\n" + c.compressed + "\r\n" + b + "\r\n}")
        << c.run;
  }
  EXPECT_EQ(CompressIdxi(""), "");
}

// ---- The CSV files ----------------------------------------------------------------------

TEST(TesterFiles, ExponentIsPrintfsE) {
  // FormatExponent must match printf's %E for zero, negative zero, extreme exponents and negative
  // values.
  for (double v : {0.0, 1e-8, 5e-9, 3e-9, 1.5, -2.25, 123456789.0, 1e-300, 1e300, -0.0}) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%E", v);
    EXPECT_EQ(FormatExponent(v), expected) << v;
  }
}

TEST(TesterFiles, PinsNumberedFromTheBitRangeAndTheGroupFile) {
  RowList rows;
  // Only the first line of a multi-line name becomes the pin name.
  rows.push_back(NamedRow(KIND_SIGNAL, "A\r\nsecond line", "0 L, 10 L"));
  rows.push_back(NamedRow(KIND_BUS, "DATA", "0 =0, 10 L", 4, RADIX_BIN));
  rows.push_back(NamedRow(KIND_BUS, "ADR[7..4]", "0 =0, 10 L", 4, RADIX_HEX));
  rows.push_back(NamedRow(KIND_BUS, "Q[2..5]", "0 =0, 10 L", 2, RADIX_HEX));
  rows.push_back(NamedRow(KIND_ROW, "scale", "0 L"));
  // TesterPinLines numbers the bits from width-1 down to 0 even when the name holds a range
  // (ADR[7..4] gives ADR[3]..ADR[0]). The KIND_ROW row is left out.
  EXPECT_EQ(TesterPinLines(rows), (std::vector<std::string>{"A", "DATA[3]", "DATA[2]", "DATA[1]", "DATA[0]", "ADR[3]",
                                                            "ADR[2]", "ADR[1]", "ADR[0]", "Q[1]", "Q[0]"}));
  std::map<std::string, std::string> pins = {{"A", "12"}, {"DATA[0]", "3"}, {"ADR[7]", "40"}};
  const std::vector<TesterRow> written = TesterRows(rows);
  // In the pin-name file a bus without a range counts up from 0, and a range names its bits from
  // the first bound (ADR7..ADR4, Q2,Q3). Channels are looked up in the map under the bracketed
  // name, so DATA0 finds "DATA[0]".
  EXPECT_EQ(TesterPinNameFile(written, pins),
            "Pin Name,Channel Type,Channel Number\r\nA,I/O,12\r\n"
            "DATA0,I/O,3\r\nDATA1,I/O,\r\nDATA2,I/O,\r\nDATA3,I/O,\r\n"
            "ADR7,I/O,40\r\nADR6,I/O,\r\nADR5,I/O,\r\nADR4,I/O,\r\nQ2,I/O,\r\nQ3,I/O,\r\n");
  // The 3 given pins plus the 8 missing ones (DATA[1..3], ADR[6..4], Q[2], Q[3]) make 11.
  EXPECT_EQ(pins.size(), 11u);  // the missing names were added, empty
  EXPECT_EQ(pins["DATA[3]"], "");
  // AllPin lists every pin, followed by one group per bus named after the bus without its range.
  EXPECT_EQ(TesterPinGroupFile(written),
            "Pin Group Name,Pin Name\r\n"
            "AllPin,A,DATA0,DATA1,DATA2,DATA3,ADR7,ADR6,ADR5,ADR4,Q2,Q3\r\n"
            "DATA,DATA0,DATA1,DATA2,DATA3\r\nADR,ADR7,ADR6,ADR5,ADR4\r\nQ,Q2,Q3\r\n");
}

TEST(TesterFiles, SignalConditionsPerRowAndTimingSet) {
  RowList rows;
  rows.push_back(NamedRow(KIND_SIGNAL, "A", "0 L, 10 L"));
  CSignal out = NamedRow(KIND_BUS, "D", "0 =0, 10 L", 2);
  out.ioLabel = "OUT";
  rows.push_back(out);
  rows.push_back(Clock("CLK", 10, 50, 2));
  TesterExportOptions options;
  options.vih = 3.3;
  options.vil = 0.5;
  options.voh = 2.4;
  options.vol = 0.4;
  const std::string levels = "5.000000E-09,3.300000E+00,5.000000E-01,2.400000E+00,4.000000E-01,"
                             "0E0,None,0E0,0E0,0E0,0E0\r\n";
  // Timing-set entries are in row order A, D, CLK and in ps; they are written in seconds, so A's
  // 3000 in set 2 becomes 3.000000E-09. An "OUT" label gives mode I/O. The clock uses EDGEOPEN and
  // AUP_BDOWN with the same timing in both sets. The first column of the shared levels,
  // 5.000000E-09, is half the period.
  EXPECT_EQ(TesterSignalConditionFile(TesterRows(rows), 10 * kNs, {{0, 0, 2000}, {3000, 1500, 2000}}, options),
            "Signal,1\r\n"
            "Pin Name,Mode,TS,Period(s),WFC0,WFC1,TimingA(s),TimingB(s),Judge Timing(s),"
            "VIH(V),VIL(V),VOH(V),VOL(V),Fix Level(V),Load Mode,Termination Voltage(V),Threshold(V),"
            "Load in high level(A),Load in low Level(A)\r\n"
            "A,In,1,1.000000E-08,ADOWN,AUP,0.000000E+00,0E-09," + levels +
            "A,In,2,1.000000E-08,ADOWN,AUP,3.000000E-09,0E-09," + levels +
            "D,I/O,1,1.000000E-08,ADOWN,AUP,0.000000E+00,0E-09," + levels +
            "D,I/O,2,1.000000E-08,ADOWN,AUP,1.500000E-09,0E-09," + levels +
            "CLK,In,1,1.000000E-08,EDGEOPEN,AUP_BDOWN,2.000000E-09,7.000000E-09," + levels +
            "CLK,In,2,1.000000E-08,EDGEOPEN,AUP_BDOWN,2.000000E-09,7.000000E-09," + levels);
}

// ---- The writer ---------------------------------------------------------------------------

class TesterWrite : public ::testing::Test {
 protected:
  // Each test gets its own temporary folder and a chart with a 10 ns grid.
  void SetUp() override { Prepare(doc, 10); }
  std::string Path(const std::string& name) const { return dir / name; }
  CPlsDoc doc;
  TempDir dir;
};

TEST_F(TesterWrite, WritesTheFourFilesAndAddsThePinsToTheMap) {
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 13 H, 50 H"));
  doc.AppendSignal(NamedRow(KIND_BUS, "DATA", "0 =1Z01, 50 L", 4, RADIX_BIN));
  TesterExportOptions options;
  options.idxi = false;
  options.pins = {{"A", "7"}};
  const std::string path = Path("p.pat");
  // A changes at 13 ns, so vector 1 uses TS1 and vectors 2 to 5 use TS2. The 50 ns chart gives
  // three equal NOP lines and then the EXIT line.
  const ExportResult result = WriteTester(doc, options, path);
  EXPECT_EQ(result.status, ExportStatus::Done);
  EXPECT_EQ(result.message, msg::SaveCompleted);
  EXPECT_EQ(result.caption, msg::TesterDoneCaption);
  const std::string one = Nop("A=1; DATA=1Z01; ", 2);
  EXPECT_EQ(FileBytes(path),
            kHead + Nop("A=0; DATA=1Z01; ", 1) + one + one + one + Exit("A=1; DATA=1Z01; ", 2) + kTail);
  EXPECT_EQ(FileBytes(Path("p_PinGroupDefinition.csv")),
            "Pin Group Name,Pin Name\r\nAllPin,A,DATA0,DATA1,DATA2,DATA3\r\nDATA,DATA0,DATA1,DATA2,DATA3\r\n");
  // Only the header and A's row with channel 7 are compared; the bus pins come after them.
  EXPECT_EQ(FileBytes(Path("p_PinNameDefinition.csv")).substr(0, 50),
            "Pin Name,Channel Type,Channel Number\r\nA,I/O,7\r\nDAT");
  const std::string conditions = FileBytes(Path("p_SignalCondition.csv"));
  EXPECT_NE(conditions.find("\r\nA,In,2,1.000000E-08,ADOWN,AUP,3.000000E-09,0E-09,"), std::string::npos);
  EXPECT_NE(conditions.find("\r\nDATA,In,2,1.000000E-08,ADOWN,AUP,0.000000E+00,0E-09,"), std::string::npos);
  // The writer adds the bus bits, empty, to the pin map it stores in the document.
  EXPECT_EQ(doc.exportSettings.testerPins,
            (std::map<std::string, std::string>{
                {"A", "7"}, {"DATA[0]", ""}, {"DATA[1]", ""}, {"DATA[2]", ""}, {"DATA[3]", ""}}));

  // With IDXI the three equal vectors become one line.
  options.idxi = true;
  ASSERT_TRUE(WriteTester(doc, options, path).done());
  std::string compressed = kHead + Nop("A=0; DATA=1Z01; ", 1) +
                           "\t\t\tIDXI   2 { V { A=1; DATA=1Z01;  } W  { AllPin = TS2; }}\r\n" +
                           Exit("A=1; DATA=1Z01; ", 2) + kTail;
  // The compressed file has no final CRLF, so the last two bytes are cut from the expected text.
  compressed.resize(compressed.size() - 2);
  EXPECT_EQ(FileBytes(path), compressed);
}

TEST_F(TesterWrite, SeventeenTimingSetsAreWrittenAndReported) {
  // A change at 1, 2, ..., 17 ns into periods 1 to 17.
  std::string wave = "0 L";
  // The k-th change at 10.5k ns falls in period k+1 at an offset of 0.5k ns, giving 17 different
  // offsets. With the zero-offset set of period 1 that makes 18 timing sets, which is what the
  // checks below look for.
  for (int k = 1; k <= 17; ++k) wave += ", " + std::to_string(10.5 * k) + (k % 2 ? " H" : " L");
  wave += ", 190 L";
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", wave));
  const ExportResult result = WriteTester(doc, TesterExportOptions{}, Path("s.pat"));
  EXPECT_EQ(result.status, ExportStatus::Done);
  // Too many sets is only reported: the status stays Done and all 18 sets are still written.
  EXPECT_EQ(result.message, msg::TesterTooManySets);
  EXPECT_EQ(result.caption, msg::TesterDoneCaption);
  EXPECT_TRUE(std::filesystem::exists(Path("s_SignalCondition.csv")));
  const std::string conditions = FileBytes(Path("s_SignalCondition.csv"));
  EXPECT_NE(conditions.find("A,In,18,"), std::string::npos);
  EXPECT_EQ(conditions.find("A,In,19,"), std::string::npos);
}

TEST_F(TesterWrite, EveryFailureHasItsMessageAndKeepsWhatWasWritten) {
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 30 L"));
  // An empty path and a path in a missing folder both fail before any CSV file is written.
  EXPECT_EQ(WriteTester(doc, {}, "").message, msg::NoOutputFile);
  EXPECT_EQ(WriteTester(doc, {}, Path("missing/p.pat")).message, msg::TesterPatternNotCreated);
  struct Case {
    std::string blocked;
    std::string_view message;
  };
  for (const Case& c : {Case{"_PinNameDefinition.csv", msg::TesterPinNameNotCreated},
                        Case{"_PinGroupDefinition.csv", msg::TesterPinGroupNotCreated},
                        Case{"_SignalCondition.csv", msg::TesterConditionNotCreated}}) {
    const std::string name = "f" + std::to_string(c.message.size());
    // A folder at a CSV file's path makes only that file fail. The status is then Correct, not
    // Done, and the pattern file is still there.
    std::filesystem::create_directory(Path(name + c.blocked));  // a folder where the file goes
    const ExportResult result = WriteTester(doc, {}, Path(name + ".pat"));
    EXPECT_EQ(result.status, ExportStatus::Correct);
    EXPECT_EQ(result.message, c.message);
    EXPECT_TRUE(std::filesystem::is_regular_file(Path(name + ".pat")));
  }
  // A zero grid step leaves no tester period, so the writer refuses.
  doc.timeAxis.grids.front().step = 0;
  EXPECT_EQ(WriteTester(doc, {}, Path("g.pat")).message, msg::TesterNoPeriod);
  doc.timeAxis.grids.front().step = 10 * kNs;
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "\xe2\x82\xac", "0 L, 30 L"));  // the euro sign
  // A name that cannot be written is refused, and the name is filled into the message twice.
  EXPECT_EQ(WriteTester(doc, {}, Path("n.pat")).message,
            FillText(msg::TesterNameNotWritable, "\xe2\x82\xac", "\xe2\x82\xac"));
}

TEST(TesterOptions, FromSettingsStoreAndMissingPins) {
  ExportSettings settings;
  settings.testerPins = {{"A", "1"}};
  settings.testerVol = 0.4;
  settings.testerVih = 3.3;
  settings.testerIdxi = 0;
  // FromSettings turns testerIdxi 0 into a false idxi.
  TesterExportOptions options = TesterExportOptions::FromSettings(settings);
  EXPECT_FALSE(options.idxi);
  RowList rows;
  rows.push_back(NamedRow(KIND_SIGNAL, "A", "0 L"));
  rows.push_back(NamedRow(KIND_BUS, "B[1..0]", "0 =0", 2));
  // Missing bus bits are added with an empty channel, and existing entries are kept.
  AddMissingTesterPins(options, rows);
  EXPECT_EQ(options.pins, (std::map<std::string, std::string>{{"A", "1"}, {"B[0]", ""}, {"B[1]", ""}}));
  options.idxi = true;
  options.voh = 2.5;
  ExportSettings stored;
  // Store writes the idxi flag back as 1, the changed VOH, and the levels read from the settings
  // unchanged.
  options.Store(stored);
  EXPECT_EQ(stored.testerPins, options.pins);
  EXPECT_EQ(stored.testerVol, 0.4);
  EXPECT_EQ(stored.testerVoh, 2.5);
  EXPECT_EQ(stored.testerVih, 3.3);
  EXPECT_EQ(stored.testerIdxi, 1);
}

// ---- Round trip through the tester pattern import -----------------------------------------

// A row's waveform as (time, value) steps below `limit`, equal neighbours
// merged; a bus's value is its bit characters ("0", "1", "Z", "X"), most
// significant first.
using Steps = std::vector<std::pair<double, std::string>>;

// A logic row clamps its value into "01ZX". A bus edge with no text repeats its level over the
// whole width. Otherwise a binary bus takes the per-bit levels, so Z and X survive, and other
// radices take bits from the parsed number, or X when it cannot be read. For example, hex a5 on 8
// bits gives "10100101".
std::string BitsOf(const CSignal& row, const SEdge& edge) {
  if (row.kind != KIND_BUS) return std::string(1, "01ZX"[std::min(edge.value(), 3)]);
  const int width = row.busWidth;
  if (edge.text.view().empty()) return std::string(static_cast<size_t>(width), "01ZX"[std::min(edge.value(), 3)]);
  uint64_t number = 0;
  std::array<int, 64> bits{};
  const bool read = ParseBusValue(edge.text.view(), row.radix, number, &bits);
  std::string text;
  for (int bit = width - 1; bit >= 0; --bit) {
    const int level = row.radix == RADIX_BIN ? bits[static_cast<size_t>(bit)] : read ? int((number >> bit) & 1u) : LV_X;
    text += "01ZX"[std::min(level, 3)];
  }
  return text;
}

// Edges at or past limit end the list. An edge with the same value as the last step is dropped, so
// "27 L, 30 L" yields one step.
Steps StepsOf(const CSignal& row, double limit) {
  Steps steps;
  for (const SEdge& edge : row.edges) {
    if (edge.time >= limit) break;
    const std::string value = BitsOf(row, edge);
    if (steps.empty() || steps.back().second != value) steps.emplace_back(edge.time, value);
  }
  return steps;
}

// Matches on the first line of the name, since group rows carry their members on a second line;
// returns the first match or null.
const CSignal* RowNamed(const RowList& rows, const std::string& name) {
  for (const CSignal& row : rows) {
    if (FirstNameLine(row.name) == name) return &row;
  }
  return nullptr;
}

// The chart of the round trips: logic inputs and outputs, a clock at the
// tester period, a binary bus with Z and a hex bus. Every row changes at most
// once per tester period, and takes Z and X only at a period's start.
void RoundTripChart(CPlsDoc& doc) {
  Prepare(doc, 10);
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "IN", "0 L, 13 H, 27 L, 30 L, 43 H, 100 H"));
  CSignal out = NamedRow(KIND_SIGNAL, "OUT", "0 H, 40 L, 55 H, 100 H");
  out.ioLabel = "OUT";
  doc.AppendSignal(out);
  doc.AppendSignal(Clock("CLK", 10, 30, 0));
  doc.AppendSignal(NamedRow(KIND_BUS, "BIN[3..0]", "0 =0000, 20 =1Z01, 30 Z, 50 =1111, 100 =0", 4, RADIX_BIN));
  doc.AppendSignal(NamedRow(KIND_BUS, "HEX", "0 =00, 14 =a5, 36 =3c, 60 =ff, 100 =0", 8, RADIX_HEX));
  // ExtendClocks fills CLK up to the 100 ns chart end.
  doc.ExtendClocks(0);
}

// Writes the chart and reads it back; compares the rows named in `pairs`
// (chart name, name read back) over the ten written periods.
void ExpectRoundTrip(const std::vector<std::pair<std::string, std::string>>& pairs) {
  // Reading back must agree both with and without IDXI compression.
  for (const bool idxi : {false, true}) {
    CPlsDoc doc;
    RoundTripChart(doc);
    // The rows are copied before writing, so the comparison uses the chart as it was built.
    const RowList original = doc.signals;
    TempDir dir;
    TesterExportOptions options;
    options.idxi = idxi;
    ASSERT_TRUE(WriteTester(doc, options, dir / "r.pat").done());
    CPlsDoc back;
    const ImportResult read = LoadByVT800(back, dir / "r.pat");
    ASSERT_TRUE(read.ok) << read.message;

    std::vector<std::string> names;
    for (const CSignal& row : back.signals) names.push_back(FirstNameLine(row.name));
    // Each pin comes back as a logic row. BIN's bits follow its 3..0 range, while HEX has no range
    // and counts up. The groups AllPin, BIN and HEX follow the pins.
    EXPECT_EQ(names, (std::vector<std::string>{"IN", "OUT", "CLK", "BIN3", "BIN2", "BIN1", "BIN0", "HEX0", "HEX1",
                                               "HEX2", "HEX3", "HEX4", "HEX5", "HEX6", "HEX7", "AllPin", "BIN",
                                               "HEX"}));
    // A group row's name holds its member pins on its second line.
    EXPECT_EQ(RowNamed(back.signals, "BIN")->name, "BIN\r\nBIN3,BIN2,BIN1,BIN0");
    EXPECT_EQ(back.timeAxis.MainGridStep(), 10 * kNs);
    // 100 ns at 10 ns per vector gives ten vectors, and steps are compared only below that time.
    const double end = 100 * kNs;  // ten vectors
    for (const auto& [name, backName] : pairs) {
      const CSignal* a = RowNamed(original, name);
      const CSignal* b = RowNamed(back.signals, backName);
      ASSERT_TRUE(a && b) << name;
      EXPECT_EQ(StepsOf(*b, end), StepsOf(*a, end)) << name << (idxi ? " with IDXI" : "");
    }
  }
}

// What the round trip keeps: the same pins (one logic row per pin) and
// groups (one bus per chart bus, members in pin order), and for every row
// the same waveform over the written periods as steps of value and time:
// the value of every period and the offset of its change within the
// period. The clock at the tester period comes back as a logic row that
// rises at its phase and falls after its duty, every period, as the clock
// (starting high) did. Outputs come back with their L and H.
TEST(TesterRoundTrip, ReadBackGivesTheSamePinsGroupsAndPinWaveforms) {
  ExpectRoundTrip({{"IN", "IN"}, {"OUT", "OUT"}, {"CLK", "CLK"}});
}

// The buses' waveforms do not come back yet: the pattern assigns its timing
// set to "AllPin" only, which the reader passes on to the member pins but
// not to the other groups, and the reader skips a value item (here
// "BIN=1Z01") whose name has no timing assignment of its own. Enable once
// the reader draws a group item whose members are assigned.
TEST(TesterRoundTrip, ReadBackGivesTheSameBusWaveforms) {
  ExpectRoundTrip({{"BIN[3..0]", "BIN"}, {"HEX", "HEX"}});
  CPlsDoc doc;
  RoundTripChart(doc);
  TempDir dir;
  ASSERT_TRUE(WriteTester(doc, TesterExportOptions{}, dir / "r.pat").done());
  CPlsDoc back;
  ASSERT_TRUE(LoadByVT800(back, dir / "r.pat").ok);
  // BIN takes "1Z01" at 20 ns, so BIN2, the second bit from the top, turns Z. The Z segment at 30
  // keeps it Z and merges away, and "=1111" at 50 makes it 1.
  EXPECT_EQ(StepsOf(*RowNamed(back.signals, "BIN2"), 100 * kNs), (Steps{{0, "0"}, {20 * kNs, "Z"}, {50 * kNs, "1"}}));
}

}  // namespace
}  // namespace pulsor
