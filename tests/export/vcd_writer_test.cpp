/*
 * Tests the VCD export in several ways: exact dump text for small charts worked out by hand, the
 * helper pieces (timescale choice, identifier codes, name escaping, bus digits), refusals that
 * must leave an existing file untouched, and names in code page 932. It also round-trips charts
 * through the program's own VCD reader and through GTKWave's vcd2fst and fst2vcd converters. Text
 * fixes the version line so whole dumps can be compared as strings. Expected and ExpectSameChanges
 * turn a row into the change list its dump should mean. ParseDump flattens any dump into full
 * names, widths and femtosecond-stamped changes, so two dumps compare equal whatever identifier
 * codes or timescale each uses.
 */
#include "export/vcd_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "document/document_file.h"
#include "document/encoding.h"
#include "export/export_messages.h"
#include "export_test_support.h"
#include "import/vcd_reader.h"
#include "model/signal.h"

namespace pulsor {
namespace {

using testing::FileBytes;
using testing::NamedRow;
using testing::OnPath;
using testing::RunTool;
using testing::TempDir;

// A chart whose view ends well before its waveforms, so extending the clocks
// stops at the chart's end.
void NarrowView(CPlsDoc& doc) {
  doc.viewWidth = 256;
  doc.timeAxis.tickTime = 1e4;
  doc.timeAxis.tickSpacing = 150;
}

// Builds a bus row whose width and radix are the values VcdBusDigits reads when it turns the bus
// texts into binary digits.
CSignal Bus(const std::string& name, const std::string& wave, int width, int radix) {
  return NamedRow(KIND_BUS, name, wave, width, radix);
}

// The dump with its version line made fixed.
std::string Text(CPlsDoc& doc, const VcdExportOptions& options, ExportResult* result = nullptr) {
  std::string text;
  // The fixed string "DATE" is passed as the date, so the $date section of every dump reads DATE.
  ExportResult r = MakeVcdText(doc, options, "DATE", text);
  if (result) *result = r;
  // Everything after the tab and "pulsor " up to the line end is replaced by "V", so kHeaderNs can
  // hold a fixed version line; text without that line is returned unchanged.
  const size_t version = text.find("\tpulsor ");
  if (version == std::string::npos) return text;
  const size_t end = text.find('\n', version);
  return text.substr(0, version) + "\tpulsor V" + text.substr(end);
}

// The header Text yields when every time in the chart is a whole number of nanoseconds.
const std::string kHeaderNs = "$date\n\tDATE\n$end\n$version\n\tpulsor V\n$end\n$timescale\n\t1ns\n$end\n";

// ---- The text, worked out by hand --------------------------------------------------

TEST(VcdWriter, SmallChartScopesVectorsAndChanges) {
  CPlsDoc doc;
  NarrowView(doc);
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "top.cpu.clk", "0 L, 10 H, 20 L, 30 H, 40 L"));
  doc.AppendSignal(Bus("top.cpu.data[7:0]", "0 =1f, 20 Z, 30 =a5, 40 =a5", 8, RADIX_HEX));
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "top.en", "0 X, 15 H, 40 H"));
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "rst", "0 H, 5 L, 40 L"));
  ExportResult result;
  // Times in the waveform strings are in ns, so the 1ns timescale writes them as they stand.
  // Identifier codes follow row order (! " # $), and dotted names open nested scopes.
  const std::string text = Text(doc, {}, &result);
  EXPECT_TRUE(result.done());
  EXPECT_TRUE(result.warnings.empty());
  // The last edge of each row only ends the waveform: #40 stands alone with no values. Hex 1f goes
  // out as b11111 with no leading zeros, and Z as bz.
  EXPECT_EQ(text, kHeaderNs +
                      "$scope module top $end\n"
                      "$scope module cpu $end\n"
                      "$var wire 1 ! clk $end\n"
                      "$var wire 8 \" data [7:0] $end\n"
                      "$upscope $end\n"
                      "$var wire 1 # en $end\n"
                      "$upscope $end\n"
                      "$var wire 1 $ rst $end\n"
                      "$enddefinitions $end\n"
                      "#0\n$dumpvars\n0!\nb11111 \"\nx#\n1$\n$end\n"
                      "#5\n0$\n"
                      "#10\n1!\n"
                      "#15\n1#\n"
                      "#20\n0!\nbz \"\n"
                      "#30\n1!\nb10100101 \"\n"
                      "#40\n");
}

// A range: the values at its start, the changes after it up to its end
// (one exactly at the end too), and the end as the last time.
TEST(VcdWriter, RangeStartsWithTheValuesInForce) {
  CPlsDoc doc;
  NarrowView(doc);
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "a", "0 L, 10 H, 20 L, 30 H, 50 L"));
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "b", "5 H, 50 H"));  // nothing before 5 ns
  VcdExportOptions options;
  options.area.mode = AREA_RANGE;
  // The range is set in ps, 12000 to 30000, which gives #12 to #30 at 1ns. At 12 ns, a is H from
  // its 10 ns edge and b is H from its 5 ns edge, so both go into $dumpvars.
  options.area.from = 12000;
  options.area.to = 30000;
  EXPECT_EQ(Text(doc, options), kHeaderNs +
                                    "$var wire 1 ! a $end\n$var wire 1 \" b $end\n$enddefinitions $end\n"
                                    "#12\n$dumpvars\n1!\n1\"\n$end\n#20\n0!\n#30\n1!\n");
  // At time 0 row b has no edge yet, so its start value is x. No change falls inside 0..4 ns, so
  // only the end time #4 follows.
  options.area.from = 0;
  options.area.to = 4000;
  EXPECT_EQ(Text(doc, options), kHeaderNs +
                                    "$var wire 1 ! a $end\n$var wire 1 \" b $end\n$enddefinitions $end\n"
                                    "#0\n$dumpvars\n0!\nx\"\n$end\n#4\n");
  // A chosen row list keeps its own order.
  options.area.mode = AREA_ALL;
  // Extra spaces in the list are ignored, and b takes the first code because codes follow the
  // written order. The whole chart runs to 50 ns, the last edge time.
  options.signalText = " b  a ";
  EXPECT_EQ(Text(doc, options), kHeaderNs +
                                    "$var wire 1 ! b $end\n$var wire 1 \" a $end\n$enddefinitions $end\n"
                                    "#0\n$dumpvars\nx!\n0\"\n$end\n#5\n1!\n#10\n1\"\n#20\n0\"\n#30\n1\"\n#50\n");
}

// Rows a dump cannot hold, values it has no letter for and bus texts that
// are no numbers: written as x or left out, each with one warning that
// names the rows.
TEST(VcdWriter, WarningsNameTheRows) {
  CPlsDoc doc;
  NarrowView(doc);
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "s", "0 L, 10 HL, 20 DLH, 30 L"));
  CSignal sine = NamedRow(KIND_SINE, "wave", "0 L, 30 L");
  sine.endTime = 30000;
  doc.AppendSignal(sine);
  doc.AppendSignal(NamedRow(KIND_PATTERN, "pat", "0 L, 30 L"));
  doc.AppendSignal(NamedRow(KIND_ROW, "", "0 L"));  // a blank row: no waveform, no warning
  doc.signals.Mutable(3).startLogic = -1;
  // Decimal 12 in four bits is b1100. The text "1g" is no decimal number, so it is written as x
  // and counted under VcdBusTextsAsX. "Q1" is a value with no VCD letter, so it goes under
  // VcdValuesAsX along with s.
  doc.AppendSignal(Bus("d", "0 =12, 10 =1g, 20 =7, 25 Q1, 30 =7", 4, RADIX_DEC));
  ExportResult result;
  const std::string text = Text(doc, {}, &result);
  EXPECT_TRUE(result.done());
  // The warnings come in this order: rows left out, then values as x, then bus texts as x. The row
  // names in each are joined with ", " in row order.
  EXPECT_EQ(result.warnings, (std::vector<std::string>{FillText(msg::VcdRowsLeftOut, "wave, pat"),
                                                        FillText(msg::VcdValuesAsX, "s, d"),
                                                        FillText(msg::VcdBusTextsAsX, "d")}));
  EXPECT_EQ(text, kHeaderNs +
                      "$var wire 1 ! s $end\n$var wire 4 \" d $end\n$enddefinitions $end\n"
                      "#0\n$dumpvars\n0!\nb1100 \"\n$end\n"
                      "#10\nx!\nbx \"\n#20\nx!\nb111 \"\n#25\nbx \"\n#30\n");
}

// ---- The pieces ------------------------------------------------------------------------

TEST(VcdWriter, TimescaleIsTheLargestUnitHoldingEveryTime) {
  struct Case {
    std::vector<double> ps;
    std::string unit;
    bool rounded;
  };
  // Times are in ps. The chosen unit is the largest power-of-ten unit of which every time is a
  // whole multiple. For example, 2500 ps is no whole number of ns, so the unit drops to 100ps. A
  // lone zero allows the largest unit, 1s.
  const std::vector<Case> cases = {
      {{0.0}, "1s", false},
      {{0.0, 1e12, 3e12}, "1s", false},
      {{1e11, 2e12}, "100ms", false},
      {{1e3, 2e3, 7e3}, "1ns", false},
      {{1e3, 2500.0}, "100ps", false},
      {{10.0, 20.0}, "10ps", false},
      {{1.5e6}, "100ns", false},
      {{2e4, 4e7}, "10ns", false},
      {{0.5, 1.0}, "100fs", false},
      {{0.1 + 0.2}, "100fs", false},  // 0.30000000000000004
      {{1e-3}, "1fs", false},
      {{1e12 + 1.0}, "1ps", false},
      {{1e-4}, "1fs", true},
      {{1000.1}, "100fs", false},
      {{1000.01}, "10fs", false},
      {{1000.001}, "1fs", false},
      {{1000.0001}, "1fs", true},
  };
  for (const Case& c : cases) {
    VcdTimescale scale;
    for (double t : c.ps) scale.Add(t);
    // Each failure is labelled with the case's last time, so the failing case can be found.
    EXPECT_EQ(VcdUnitText(scale.power()), c.unit) << c.ps.back();
    EXPECT_EQ(scale.rounded(), c.rounded) << c.ps.back();
  }
  VcdTimescale fs;
  fs.Add(0.25);
  // 0.25 ps is 250 fs, which makes the unit 10fs. 1e6 ps is then 1e9 fs, or 1e8 ticks.
  int64_t ticks = 0;
  ASSERT_TRUE(fs.Ticks(1e6, ticks));
  EXPECT_EQ(ticks, 100000000);  // in 10fs
  fs.Add(0.001);
  fs.Add(1e-6);  // rounded to whole femtoseconds
  // The 1 fs time brings the unit down to 1fs. 1.0004 ps is 1000.4 fs, which is rounded to 1000
  // ticks.
  ASSERT_TRUE(fs.Ticks(1.0004, ticks));
  EXPECT_EQ(ticks, 1000);
  EXPECT_FALSE(fs.Ticks(1e16, ticks));  // 10^19 fs do not fit
}

TEST(VcdWriter, IdentifierCodesArePrintableAndDistinct) {
  // Codes use the 94 printable characters from ! to ~. The first character carries i mod 94, and
  // the rest encode i / 94 the same way. So 94 gives "!" followed by code 1.
  EXPECT_EQ(VcdIdentifierCode(0), "!");
  EXPECT_EQ(VcdIdentifierCode(1), "\"");
  EXPECT_EQ(VcdIdentifierCode(93), "~");
  EXPECT_EQ(VcdIdentifierCode(94), "!\"");
  EXPECT_EQ(VcdIdentifierCode(94 * 94), "!!\"");
  std::set<std::string> seen;
  // 20000 codes take three characters, so the loop checks distinctness across code lengths as well
  // as within them.
  for (size_t i = 0; i < 20000; ++i) {
    const std::string code = VcdIdentifierCode(i);
    for (char c : code) ASSERT_TRUE(c >= '!' && c <= '~');
    ASSERT_TRUE(seen.insert(code).second) << i;
  }
}

TEST(VcdWriter, NamesAreEscapedOrMadeSafe) {
  // Plain identifiers pass as they are, and whitespace becomes an underscore. Names that start
  // with a digit or hold other characters get a backslash in front and a space after. An empty
  // name becomes "_".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"clk", "clk"},       {"_a1$b", "_a1$b"}, {"a b", "a_b"},        {"a\tb", "a_b"},
      {"1st", "\\1st "},    {"a+b", "\\a+b "},  {"$end", "\\$end "},   {"", "_"},
      {"x y+z", "\\x_y+z "}, {"信号", "\\信号 "},
  };
  for (const auto& [name, written] : cases) EXPECT_EQ(VcdName(name), written) << name;

  CPlsDoc doc;
  NarrowView(doc);
  // Only the first line of a name is used. Its dots split it into scopes: "u 1" becomes scope u_1,
  // and "a+b" is escaped.
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "u 1.a+b\r\nsecond line", "0 L, 10 L"));
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "u 1..c.", "0 H, 10 H"));
  // In "u 1..c." the empty part between the dots opens no scope, and the empty last part is
  // written as "_". Edges at 0 and 10 ns give a 10ns timescale, so the end is #1.
  EXPECT_EQ(Text(doc, {}), "$date\n\tDATE\n$end\n$version\n\tpulsor V\n$end\n$timescale\n\t10ns\n$end\n"
                           "$scope module u_1 $end\n$var wire 1 ! \\a+b $end\n$scope module c $end\n"
                           "$var wire 1 \" _ $end\n$upscope $end\n$upscope $end\n$enddefinitions $end\n"
                           "#0\n$dumpvars\n0!\n1\"\n$end\n#1\n");
}

TEST(VcdWriter, BusDigitsFollowTheRowsRadix) {
  struct Case {
    int radix;
    int width;
    std::string prefix, suffix, text, digits;
  };
  // The row's prefix and suffix are stripped and underscores ignored, then leading zeros are
  // dropped, though a lone 0 stays. Decimal 300 keeps its low eight bits, 300 - 256 = 44 = 101100.
  // H and L become 1 and 0, and text that is no number in the radix gives an empty result.
  const std::vector<Case> cases = {
      {RADIX_HEX, 8, "", "", "1f", "11111"},
      {RADIX_HEX, 8, "0x", "", "0x1F", "11111"},
      {RADIX_HEX, 8, "", "h", "ffh", "11111111"},
      {RADIX_HEX, 16, "", "", "a_5", "10100101"},
      {RADIX_HEX, 8, "", "", "0", "0"},
      {RADIX_DEC, 8, "", "", "300", "101100"},  // the low eight bits
      {RADIX_OCT, 6, "", "", "17", "1111"},
      {RADIX_BIN, 8, "", "", "0010", "10"},
      {RADIX_BIN, 8, "", "", "0x10", "0x10"},  // the 0 before x stays
      {RADIX_BIN, 4, "", "", "ZZ01", "zz01"},
      {RADIX_BIN, 4, "", "", "HL1_0", "1010"},
      {RADIX_BIN, 2, "", "", "0111", "11"},  // wider than the bus: its low bits
      {RADIX_HEX, 8, "", "", "g1", ""},
      {RADIX_DEC, 8, "", "", "", ""},
      {RADIX_BIN, 8, "", "", "012", ""},
      {RADIX_HEX, 8, "0x", "", "0x", ""},
  };
  for (const Case& c : cases) {
    CSignal row = Bus("b", "0 L", c.width, c.radix);
    row.prefix = c.prefix;
    row.suffix = c.suffix;
    EXPECT_EQ(VcdBusDigits(row, c.text), c.digits) << c.text;
  }
}

// ---- Refusals and the file ---------------------------------------------------------

TEST(VcdWriter, RefusalsLeaveThePreviousFile) {
  TempDir dir;
  const std::string path = dir / "out.vcd";
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  struct Case {
    std::function<void(CPlsDoc&, VcdExportOptions&)> set;
    std::string message;
  };
  const std::vector<Case> cases = {
      {[](CPlsDoc& doc, VcdExportOptions&) {
         CSignal sine = NamedRow(KIND_SINE, "wave", "0 L, 30 L");
         sine.endTime = 30000;
         doc.signals.Mutable(0) = sine;
       },
       std::string(msg::VcdNoRows)},
      {[](CPlsDoc&, VcdExportOptions& o) { o.signalText = "a nothere"; },
       SelectHdlSignals("nothere", RowList{}).message},
      {[](CPlsDoc&, VcdExportOptions& o) {
         // A range whose start is after its end.
         o.area.mode = AREA_RANGE;
         o.area.from = 20000;
         o.area.to = 10000;
       },
       std::string(msg::WrongRange)},
      {[](CPlsDoc&, VcdExportOptions& o) {
         // A range that begins after the last edge at 30 ns.
         o.area.mode = AREA_RANGE;
         o.area.from = 50000;
         o.area.to = 60000;
       },
       std::string(msg::NoWaveInRange)},
      {[](CPlsDoc& doc, VcdExportOptions&) {
         // The 0.0005 ns edge is 500 fs, which forces the 100fs unit. The end time then cannot be
         // held in the tick count.
         doc.signals.Mutable(0) = NamedRow(KIND_SIGNAL, "a", "0 L, 0.0005 H, 30 L");
         doc.signals.Mutable(0).edges.back().time = 1e20;  // 10^21 units of 100fs
       },
       std::string(msg::VcdTooLong)},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    CPlsDoc doc;
    NarrowView(doc);
    doc.AppendSignal(NamedRow(KIND_SIGNAL, "a", "0 L, 10 H, 30 L"));
    VcdExportOptions options;
    cases[i].set(doc, options);
    // Each refusal comes back with status Correct and a non-empty message, and the file at the
    // path keeps the bytes "old".
    const ExportResult result = WriteVcd(doc, options, path);
    EXPECT_EQ(result.status, ExportStatus::Correct) << i;
    EXPECT_EQ(result.message, cases[i].message) << i;
    EXPECT_FALSE(result.message.empty()) << i;
    EXPECT_EQ(FileBytes(path), "old") << i;
  }
  CPlsDoc doc;
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "a", "0 L, 10 H, 30 L"));
  // A path into a missing directory and an empty path each give their own message.
  EXPECT_EQ(WriteVcd(doc, {}, dir / "missing/out.vcd").message, msg::OutputNotCreated);
  EXPECT_EQ(WriteVcd(doc, {}, "").message, msg::NoOutputFile);
  const ExportResult written = WriteVcd(doc, {}, path);
  EXPECT_TRUE(written.done());
  EXPECT_EQ(written.caption, ExportTitle(ExportFormat::Vcd, path));
  EXPECT_NE(FileBytes(path).find("$enddefinitions $end\n#0\n"), std::string::npos);
  // No temporary file stays behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

// Names go out in code page 932, as our reader takes them back.
TEST(VcdWriter, NamesInCodePage932) {
  TempDir dir;
  CPlsDoc doc;
  NarrowView(doc);
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "回路.信号", "0 L, 10 H, 20 H"));
  ASSERT_TRUE(WriteVcd(doc, {}, dir / "j.vcd").done());
  const std::string bytes = FileBytes(dir / "j.vcd");
  // The non-ASCII scope name is escaped with a backslash. Its bytes are the code page 932 encoding
  // of the name.
  EXPECT_NE(bytes.find("$scope module \\" + EncodeCp932("回路").bytes + " $end\n"), std::string::npos);
  CPlsDoc back;
  ASSERT_TRUE(LoadByVCD(back, dir / "j.vcd").ok);
  ASSERT_EQ(back.signals.size(), 1u);
  // The reader turns the bytes back into the same characters and keeps the escape backslashes in
  // the name it builds.
  EXPECT_EQ(back.signals[0].name, "\\回路.\\信号");
}

// ---- Round trip through our reader -------------------------------------------------

// A row's written changes as the dump means them: (time, value) with a bus
// value as binary digits without leading zeros, "x" or "z".
using Changes = std::vector<std::pair<double, std::string>>;

// Turns an edge into the value token the dump holds for it. A bus text VcdBusDigits cannot read
// becomes "x", as the writer treats it.
std::string Token(const CSignal& row, const SEdge& edge) {
  const int v = edge.value();
  if (row.kind == KIND_BUS && v == LV_BUS) {
    const std::string digits = VcdBusDigits(row, edge.text.view());
    return digits.empty() ? "x" : digits;
  }
  switch (v) {
    case LV_L: return "0";
    case LV_H: return "1";
    case LV_Z: return "z";
    default: return "x";
  }
}

Changes Expected(const CSignal& row) {
  Changes changes;
  // The last edge only ends the waveform, so it is no change.
  const size_t n = row.edges.empty() ? 0 : row.edges.size() - 1;
  size_t first = 0;
  while (first < n && row.edges[first].time <= 0.0) ++first;
  changes.emplace_back(0.0, first > 0 ? Token(row, row.edges[first - 1]) : "x");
  for (size_t k = first; k < n; ++k) changes.emplace_back(row.edges[k].time, Token(row, row.edges[k]));
  return changes;
}

void ExpectSameChanges(const CSignal& original, const CSignal& read, const std::string& where) {
  const Changes expected = Expected(original);
  // Every change point read, the reader's copy of the last at the end too.
  Changes got;
  // The reader may add one edge at the end that repeats the last value, so one extra entry is
  // allowed and only its value is checked.
  for (const SEdge& edge : read.edges) got.emplace_back(edge.time, Token(read, edge));
  ASSERT_GE(got.size(), expected.size()) << where;
  ASSERT_LE(got.size(), expected.size() + 1) << where;
  for (size_t k = 0; k < expected.size(); ++k) {
    // Times are compared with a relative tolerance of 1e-9, with at least 1e-9 absolute, because
    // they pass through whole ticks and back.
    EXPECT_NEAR(got[k].first, expected[k].first, 1e-9 * std::max(1.0, expected[k].first)) << where << " #" << k;
    EXPECT_EQ(got[k].second, expected[k].second) << where << " #" << k;
  }
  if (got.size() > expected.size()) {
    EXPECT_EQ(got.back().second, expected.back().second) << where;
  }
}

// Charts built to cover what the examples may not: every radix, Hi-Z and
// unknown, sub-picosecond times, a clock and many change points.
using Charts = std::vector<std::pair<std::string, std::unique_ptr<CPlsDoc>>>;

void AddBuiltCharts(Charts& charts) {
  // The three charts are appended together, so the last three entries are the ones filled below.
  for (int i = 0; i < 3; ++i) charts.emplace_back("built " + std::to_string(i), std::make_unique<CPlsDoc>());
  {
    CPlsDoc& doc = *charts[charts.size() - 3].second;
    NarrowView(doc);
    doc.AppendSignal(NamedRow(KIND_SIGNAL, "chip.a", "0 L, 10 Z, 20 X, 35 H, 90 L"));
    doc.AppendSignal(Bus("chip.bus.hex", "0 =ff, 12 Z, 13 =0, 50 X, 60 =3c, 90 =3c", 8, RADIX_HEX));
    doc.AppendSignal(Bus("chip.bus.bin", "0 =0x1z, 20 =1111, 70 =0000, 90 =0", 4, RADIX_BIN));
    doc.AppendSignal(Bus("oct", "5 =777, 40 =1, 90 =1", 9, RADIX_OCT));
    // The largest 64-bit value checks that a full-width decimal bus converts without loss.
    doc.AppendSignal(Bus("dec64", "0 =18446744073709551615, 30 =0, 90 =0", 64, RADIX_DEC));
    SignalParams clock;
    clock.kind = KIND_CLOCK;
    clock.name = "chip.clk";
    // A clock with a 7000 ps period, running until 90000 ps.
    clock.period = 7000;
    clock.duty = 50;
    clock.lengthMode = 0;
    clock.endTime = 90000;
    doc.AppendSignal(MakeSignal(clock));
  }
  {
    CPlsDoc& doc = *charts[charts.size() - 2].second;
    NarrowView(doc);
    // Changes 0.5 ps and 1 ps apart force a timescale finer than a picosecond.
    doc.AppendSignal(NamedRow(KIND_SIGNAL, "fine", "0 L, 0.0005 H, 0.0015 L, 0.0025 H, 1 L"));
    doc.AppendSignal(NamedRow(KIND_SIGNAL, "coarse", "0 H, 0.5 L, 1 L"));
  }
  {
    CPlsDoc& doc = *charts[charts.size() - 1].second;
    NarrowView(doc);
    CSignal fast = NamedRow(KIND_SIGNAL, "fast", "0 L");
    CSignal slow = Bus("slow", "0 =0", 16, RADIX_HEX);
    // 20000 toggles 2500 ps apart, with a bus change on every seventh step. The edges added after
    // the loop end both rows.
    for (int k = 1; k <= 20000; ++k) {
      fast.edges.emplace_back(k * 2500.0, k % 2 ? LV_H : LV_L);
      if (k % 7 == 0) slow.edges.emplace_back(k * 2500.0, LV_BUS, EdgeStyle{}, std::to_string(k % 4096));
    }
    fast.edges.emplace_back(20001 * 2500.0, LV_L);
    slow.edges.emplace_back(20001 * 2500.0, LV_BUS, EdgeStyle{}, "0");
    doc.AppendSignal(std::move(fast));
    doc.AppendSignal(std::move(slow));
  }
}

std::vector<std::string> ExampleCharts() {
  std::vector<std::string> paths;
  // Collects the .pzt charts from the examples directory, which is found relative to the test data
  // directory. Sorting keeps the run order the same on every system.
  for (const auto& entry : std::filesystem::directory_iterator(std::string(PULSOR_TEST_DATA) + "/../../examples")) {
    if (entry.path().extension() == ".pzt") paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

Charts RoundTripCharts() {
  Charts charts;
  for (const std::string& path : ExampleCharts()) {
    auto doc = std::make_unique<CPlsDoc>();
    EXPECT_TRUE(LoadDocumentFile(*doc, path).ok()) << path;
    charts.emplace_back(path, std::move(doc));
  }
  // Fails if fewer than two example charts were found, since the round trips would then cover
  // little beyond the built charts.
  EXPECT_GE(charts.size(), 2u);
  AddBuiltCharts(charts);
  return charts;
}

TEST(VcdWriter, RoundTripThroughOurReader) {
  TempDir dir;
  for (auto& [name, chart] : RoundTripCharts()) {
    CPlsDoc& doc = *chart;
    const std::string path = dir / "rt.vcd";
    const ExportResult result = WriteVcd(doc, {}, path);
    ASSERT_TRUE(result.done()) << name << ": " << result.message;
    CPlsDoc back;
    const ImportResult read = LoadByVCD(back, path);
    ASSERT_TRUE(read.ok) << name;
    std::vector<const CSignal*> written;
    for (const CSignal& row : doc.signals) {
      // Only signal, clock and bus rows are written, and the reader returns them in chart order,
      // so index i pairs each row with its read-back copy.
      if (row.kind == KIND_SIGNAL || row.kind == KIND_CLOCK || row.kind == KIND_BUS) written.push_back(&row);
    }
    ASSERT_EQ(back.signals.size(), written.size()) << name;
    for (size_t i = 0; i < written.size(); ++i) {
      const std::string first = FirstNameLine(written[i]->name);
      ExpectSameChanges(*written[i], back.signals[i], name + " / " + first);
      EXPECT_EQ(back.signals[i].kind == KIND_BUS, written[i]->kind == KIND_BUS) << name << " / " << first;
      if (written[i]->kind == KIND_BUS) {
        EXPECT_EQ(back.signals[i].busWidth, written[i]->busWidth) << first;
      }
      // Only the built charts are known to use names that come back unchanged.
      if (name.starts_with("built")) {
        EXPECT_EQ(back.signals[i].name, first);
      }
    }
  }
}

// ---- The peer: GTKWave's converters ---------------------------------------------------

// What a dump says: every variable by its full name, with its width and its
// changes (time in fs, value widened to the full width); repeated values
// are dropped, since a converter may leave them out.
struct Variable {
  int width = 0;
  std::vector<std::pair<int64_t, std::string>> changes;
  bool operator==(const Variable&) const = default;
};
using DumpContent = std::map<std::string, Variable>;

// Pads a vector value to the full width by VCD's left-extension rule. After a leading 1 the pad is
// 0; otherwise the leading x, z or 0 is repeated. For example, "11111" at width 8 becomes
// "00011111".
std::string Widened(std::string digits, int width) {
  if (static_cast<int>(digits.size()) >= width) return digits;
  const char pad = digits[0] == '1' ? '0' : digits[0];
  return std::string(static_cast<size_t>(width) - digits.size(), pad) + digits;
}

DumpContent ParseDump(const std::string& text) {
  DumpContent content;
  // One code may be shared by several names, so each change is recorded for every name bound to
  // that code.
  std::map<std::string, std::vector<std::string>> byCode;
  std::vector<std::string> scopes;
  std::istringstream in(text);
  std::string token;
  int64_t unitFs = 0, now = 0;
  auto change = [&](const std::string& code, const std::string& value) {
    for (const std::string& name : byCode[code]) {
      Variable& v = content[name];
      const std::string wide = Widened(value, v.width);
      // A change that repeats the variable's previous widened value is dropped.
      if (v.changes.empty() || v.changes.back().second != wide) v.changes.emplace_back(now, wide);
    }
  };
  while (in >> token) {
    if (token == "$scope") {
      std::string kind, name;
      in >> kind >> name >> token;
      scopes.push_back(name);
    } else if (token == "$upscope") {
      in >> token;
      scopes.pop_back();
    } else if (token == "$var") {
      std::string type, width, code, name;
      in >> type >> width >> code >> name >> token;
      // A fifth token other than $end is a bit range such as [7:0]. It is read past and left out
      // of the full name.
      if (token != "$end") in >> token;
      std::string full;
      for (const std::string& s : scopes) full += s + ".";
      full += name;
      content[full].width = std::stoi(width);
      byCode[code].push_back(full);
    } else if (token == "$timescale") {
      std::string unit;
      in >> unit >> token;
      static const std::map<std::string, int64_t> kUnits = {{"fs", 1}, {"ps", 1000}, {"ns", 1000000},
                                                          {"us", 1000000000}, {"ms", 1000000000000},
                                                          {"s", 1000000000000000}};
      const size_t letters = unit.find_first_not_of("0123456789");
      // The leading digits multiply the unit's size in fs. For example, "10ns" is 10 × 1000000 fs.
      unitFs = std::stoll(unit.substr(0, letters)) * kUnits.at(unit.substr(letters));
    } else if (token == "$date" || token == "$version" || token == "$comment") {
      // The text of these sections is skipped up to their $end.
      while (in >> token && token != "$end") {
      }
    } else if (token[0] == '$') {
      continue;  // $enddefinitions, $dumpvars, $end
    } else if (token[0] == '#') {
      // Time stamps are turned into femtoseconds, so dumps with different timescales compare
      // equal.
      now = std::stoll(token.substr(1)) * unitFs;
    } else if (token[0] == 'b') {
      std::string code;
      in >> code;
      change(code, token.substr(1));
    } else {
      // A scalar change is one value character followed directly by the identifier code.
      change(token.substr(1), token.substr(0, 1));
    }
  }
  return content;
}

TEST(VcdWriter, GtkwaveReadsBackTheSameChanges) {
  // Both converters must be on the PATH. vcd2fst turns our dump into FST, and fst2vcd prints a VCD
  // of it into output.
  ASSERT_TRUE(OnPath("vcd2fst") && OnPath("fst2vcd")) << "GTKWave is missing: run scripts/install-deps";
  TempDir dir;
  for (auto& [name, chart] : RoundTripCharts()) {
    CPlsDoc& doc = *chart;
    ASSERT_TRUE(WriteVcd(doc, {}, dir / "out.vcd").done()) << name;
    std::string output;
    ASSERT_EQ(RunTool(dir.path(), {"vcd2fst", "out.vcd", "out.fst"}, output), 0) << name << output;
    ASSERT_EQ(RunTool(dir.path(), {"fst2vcd", "out.fst"}, output), 0) << name;
    const DumpContent ours = ParseDump(FileBytes(dir / "out.vcd"));
    const DumpContent theirs = ParseDump(output);
    ASSERT_FALSE(ours.empty()) << name;
    EXPECT_EQ(ours.size(), theirs.size()) << name;
    // Variables are compared by full name, width and change list. Identifier codes and the
    // timescale may differ between the two dumps.
    for (const auto& [variable, content] : ours) {
      const auto found = theirs.find(variable);
      ASSERT_NE(found, theirs.end()) << name << " / " << variable;
      EXPECT_EQ(found->second.width, content.width) << name << " / " << variable;
      EXPECT_EQ(found->second.changes, content.changes) << name << " / " << variable;
    }
  }
}

}  // namespace
}  // namespace pulsor
