/*
 * Tests the HDL writer, which turns the chart rows named in a signal text into a VHDL process or a
 * Verilog initial block that assigns each row's values and waits out the gaps between change
 * points. Fixture fragments and single-assignment cases pin the exact text; range cases check how
 * a time range, optionally counted from the chart's origin, chooses the starting values and the
 * delays; file cases check code-page-932 output, correction messages and how RunExport keeps
 * options. The simulator round trips wrap the fragment in a test bench, run ghdl or Icarus Verilog
 * through RunTool when they are on PATH, and compare the VCD, read by the small Vcd class, with
 * values that ChartBits derives from the chart on its own.
 */
#include "export/hdl_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "document/encoding.h"
#include "export/export_messages.h"
#include "export_test_support.h"
#include "import/vcd_reader.h"
#include "model/signal.h"

namespace pulsor {
namespace {

using testing::FileBytes;
using testing::OnPath;
using testing::RunTool;
using testing::NamedRow;
using testing::TempDir;

// A chart whose view ends well before its waveforms, so extending the clocks
// stops at the chart's end.
void NarrowView(CPlsDoc& doc) {
  doc.viewWidth = 256;
  doc.timeAxis.tickTime = 1e4;
  doc.timeAxis.tickSpacing = 150;
}

// Whole-chart options with the rows to write and a unit index, which means a VHDL unit or a
// Verilog time scale depending on the language used.
HdlExportOptions Options(const std::string& signals, int unit) {
  HdlExportOptions options;
  options.signalText = signals;
  options.unit = unit;
  return options;
}

// The area stores picoseconds, hence the factor 1000: 100 ns becomes 100000.
HdlExportOptions RangeOptions(const std::string& signals, int unit, double fromNs, double toNs, bool fromOrigin) {
  HdlExportOptions options = Options(signals, unit);
  options.area.mode = AREA_RANGE;
  options.area.from = fromNs * 1000;
  options.area.to = toNs * 1000;
  options.fromOrigin = fromOrigin;
  return options;
}

// Fails the calling test if the writer returned a message, but still returns whatever text came
// back.
std::string Text(CPlsDoc& doc, HdlLanguage language, const HdlExportOptions& options) {
  const HdlText result = MakeHdlText(doc, language, options);
  EXPECT_EQ(result.message, "");
  return result.text;
}

// ---- Whole fragments ------------------------------------------------------------------

class HdlFragment : public ::testing::Test {
 protected:
  // A changes at 10 ns and B at 25 ns, and each row's entry at 50 ns ends its waveform.
  void SetUp() override {
    NarrowView(doc);
    doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 10 H, 50 L"));
    doc.AppendSignal(NamedRow(KIND_SIGNAL, "B", "0 L, 25 H, 50 L"));
  }
  CPlsDoc doc;
};

// Initial values come first with no delay; each wait is the gap to the next change (10, then
// 25-10=15, then 50-25=25), and a plain wait stops the process.
TEST_F(HdlFragment, VhdlWaitsBetweenChangesAndStopsAfterTheLastOne) {
  EXPECT_EQ(Text(doc, HdlLanguage::Vhdl, Options("A B", 1)),
            "process begin\r\n"
            "\tA <= '0';\r\n"
            "\tB <= '0';\r\n"
            "  wait for 10 ns;\r\n"
            "\tA <= '1';\r\n"
            "  wait for 15 ns;\r\n"
            "\tB <= '1';\r\n"
            "  wait for 25 ns;\r\n"  // the end markers write nothing
            "  wait;\r\n"
            "end process;\r\n");
}

// Unit 4 is a 10 ns time scale, so the 10, 15 and 25 ns gaps become #1, #1.5 and #2.5; the last
// delay ends in ";" as an empty statement because no assignment follows it.
TEST_F(HdlFragment, VerilogGivesTheLastDelayItsEmptyStatement) {
  EXPECT_EQ(Text(doc, HdlLanguage::Verilog, Options("A B", 4)),
            "`timescale 10ns/1fs\r\n"
            "\r\n"
            "initial begin\r\n"
            "\tA <= 1'b0;\r\n"
            "\tB <= 1'b0;\r\n"
            "  #1\r\n"
            "\tA <= 1'b1;\r\n"
            "  #1.5\r\n"
            "\tB <= 1'b1;\r\n"
            "  #2.5;\r\n"
            "end\r\n");
}

TEST_F(HdlFragment, SimultaneousChangesShareOneDelay) {
  // B now changes to Z at 10 ns together with A, so both assignments share one #10; rows are
  // written in the signal text's order, B before A, not in the chart's order.
  doc.signals.Mutable(1) = NamedRow(KIND_SIGNAL, "B", "0 L, 10 Z, 20 L, 50 L");
  EXPECT_EQ(Text(doc, HdlLanguage::Verilog, Options("B A", 3)),
            "`timescale 1ns/1fs\r\n\r\ninitial begin\r\n"
            "\tB <= 1'b0;\r\n"
            "\tA <= 1'b0;\r\n"
            "  #10\r\n"
            "\tB <= 1'bz;\r\n"
            "\tA <= 1'b1;\r\n"
            "  #10\r\n"
            "\tB <= 1'b0;\r\n"
            "  #30;\r\n"
            "end\r\n");
}

// The row goes high at changePs and ends at twice that, so every delay written equals changePs in
// the chosen unit, with eight decimals and trailing zeros trimmed; for example, 1000/3 ps at ns
// gives 0.33333333.
TEST_F(HdlFragment, DelaysInEveryUnitWithEightDecimalsTrimmed) {
  struct Case {
    HdlLanguage language;
    int unit;
    double changePs;
    const char* delayLine;
  };
  const Case cases[] = {
      {HdlLanguage::Vhdl, 0, 2500, "  wait for 2500 ps;\r\n"},
      {HdlLanguage::Vhdl, 1, 1000.0 / 3.0, "  wait for 0.33333333 ns;\r\n"},
      {HdlLanguage::Vhdl, 2, 1.5e6, "  wait for 1.5 us;\r\n"},
      {HdlLanguage::Vhdl, 3, 2e9, "  wait for 2 ms;\r\n"},
      {HdlLanguage::Vhdl, 7, 1e6, "  wait for 0.001 ms;\r\n"},
      {HdlLanguage::Vhdl, 1, 0.000001, "  wait for 0 ns;\r\n"},  // below the eighth decimal
      {HdlLanguage::Verilog, 0, 2500, "  #2500\r\n"},
      {HdlLanguage::Verilog, 2, 250, "  #2.5\r\n"},
      {HdlLanguage::Verilog, 5, 25e4, "  #2.5\r\n"},
      {HdlLanguage::Verilog, 8, 5e8, "  #5\r\n"},
      {HdlLanguage::Verilog, 9, 1e9, "  #1\r\n"},
      {HdlLanguage::Verilog, 10, 1e9, "  #1\r\n"},  // the empty item is 1ms
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.unit) + " " + c.delayLine);
    CPlsDoc one;
    NarrowView(one);
    CSignal row = NamedRow(KIND_SIGNAL, "S", "0 L");
    // Copies the first edge to keep its other fields, then moves the copy to changePs and sets it
    // high.
    row.edges.push_back(row.edges[0]);
    row.edges.back().time = c.changePs;
    row.edges.back().SetValue(LV_H);
    // A third edge at twice the change time ends the waveform, so the high level lasts exactly
    // changePs.
    row.edges.push_back(row.edges.back());
    row.edges.back().time = c.changePs * 2;
    one.AppendSignal(row);
    const std::string text = Text(one, c.language, Options("S", c.unit));
    EXPECT_NE(text.find(c.delayLine), std::string::npos) << text;
  }
  // Each unit index has a divisor from picoseconds and a text: VHDL index 1 divides by 1e3 for ns,
  // and Verilog index 4 divides by 1e4 for 10ns; VHDL index 7 and -1 give ms, and Verilog 10 and
  // -1 give 1ms.
  EXPECT_EQ(VhdlTimeUnit(1).divisor, 1e3);
  EXPECT_EQ(VhdlTimeUnit(-1).text, "ms");
  EXPECT_EQ(VerilogTimeUnit(4).divisor, 1e4);
  EXPECT_EQ(VerilogTimeUnit(4).text, "10ns");
  EXPECT_EQ(VerilogTimeUnit(-1).text, "1ms");
}

// ---- Assignment lines ----------------------------------------------------------------

TEST(HdlAssignmentLine, EveryWidthValueAndRadix) {
  struct Case {
    int width;
    int radix;
    int value;
    const char* text;
    const char* vhdl;
    const char* verilog;
  };
  // A single bit writes any level other than L, H and Z as X. A bus value is read in its radix
  // with underscores skipped and cut to its low bits, and a bad digit makes every bit X. Binary
  // text may hold Z, X, H and L and is padded with X when short. A Z level fills every bit with Z,
  // and any other non-bus level fills them with X.
  const Case cases[] = {
      {1, RADIX_DEC, LV_L, "", "\tS <= '0';\r\n", "\tS <= 1'b0;\r\n"},
      {1, RADIX_DEC, LV_H, "", "\tS <= '1';\r\n", "\tS <= 1'b1;\r\n"},
      {1, RADIX_DEC, LV_Z, "", "\tS <= 'Z';\r\n", "\tS <= 1'bz;\r\n"},
      {1, RADIX_DEC, LV_X, "", "\tS <= 'X';\r\n", "\tS <= 1'bx;\r\n"},
      {1, RADIX_DEC, LV_DLH, "", "\tS <= 'X';\r\n", "\tS <= 1'bx;\r\n"},
      {1, RADIX_DEC, LV_Q1, "", "\tS <= 'X';\r\n", "\tS <= 1'bx;\r\n"},
      {8, RADIX_HEX, LV_BUS, "1F", "\tS <= \"00011111\";\r\n", "\tS <= 8'b00011111;\r\n"},
      {8, RADIX_HEX, LV_BUS, "1_f", "\tS <= \"00011111\";\r\n", "\tS <= 8'b00011111;\r\n"},
      {8, RADIX_HEX, LV_BUS, "1FF", "\tS <= \"11111111\";\r\n", "\tS <= 8'b11111111;\r\n"},  // low bits kept
      {8, RADIX_HEX, LV_BUS, "G1", "\tS <= \"XXXXXXXX\";\r\n", "\tS <= 8'bxxxxxxxx;\r\n"},
      {6, RADIX_OCT, LV_BUS, "17", "\tS <= \"001111\";\r\n", "\tS <= 6'b001111;\r\n"},
      {6, RADIX_DEC, LV_BUS, "45", "\tS <= \"101101\";\r\n", "\tS <= 6'b101101;\r\n"},
      {64, RADIX_HEX, LV_BUS, "8000000000000001",
       "\tS <= \"1000000000000000000000000000000000000000000000000000000000000001\";\r\n",
       "\tS <= 64'b1000000000000000000000000000000000000000000000000000000000000001;\r\n"},
      {8, RADIX_BIN, LV_BUS, "101", "\tS <= \"XXXXX101\";\r\n", "\tS <= 8'bxxxxx101;\r\n"},
      {4, RADIX_BIN, LV_BUS, "1z0X", "\tS <= \"1Z0X\";\r\n", "\tS <= 4'b1z0x;\r\n"},
      {4, RADIX_BIN, LV_BUS, "HL_10", "\tS <= \"1010\";\r\n", "\tS <= 4'b1010;\r\n"},
      {4, RADIX_BIN, LV_BUS, "110011", "\tS <= \"0011\";\r\n", "\tS <= 4'b0011;\r\n"},
      {4, RADIX_HEX, LV_Z, "", "\tS <= \"ZZZZ\";\r\n", "\tS <= 4'bzzzz;\r\n"},
      {4, RADIX_HEX, LV_X, "", "\tS <= \"XXXX\";\r\n", "\tS <= 4'bxxxx;\r\n"},
      {4, RADIX_HEX, LV_L, "", "\tS <= \"XXXX\";\r\n", "\tS <= 4'bxxxx;\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.value) + " " + c.text);
    // Both languages take the same arguments; VHDL writes quoted bits with upper-case Z and X, and
    // Verilog writes a sized binary literal with lower-case z and x.
    EXPECT_EQ(HdlAssignment(HdlLanguage::Vhdl, "S", c.width, c.radix, c.value, c.text), c.vhdl);
    EXPECT_EQ(HdlAssignment(HdlLanguage::Verilog, "S", c.width, c.radix, c.value, c.text), c.verilog);
  }
}

// Both the full range DATA[7..0] and the bare name select the whole bus, and the assignment uses
// the row name without the range.
TEST(HdlBus, AnEightBitHexadecimalBusIsWrittenWholeUnderItsName) {
  CPlsDoc doc;
  NarrowView(doc);
  doc.AppendSignal(NamedRow(KIND_BUS, "DATA", "0 =1F, 10 Z, 20 =1F", 8, RADIX_HEX));
  EXPECT_EQ(Text(doc, HdlLanguage::Vhdl, Options("DATA[7..0]", 1)),
            "process begin\r\n\tDATA <= \"00011111\";\r\n  wait for 10 ns;\r\n\tDATA <= \"ZZZZZZZZ\";\r\n"
            "  wait for 10 ns;\r\n  wait;\r\nend process;\r\n");
  EXPECT_EQ(Text(doc, HdlLanguage::Verilog, Options("DATA", 3)),
            "`timescale 1ns/1fs\r\n\r\ninitial begin\r\n\tDATA <= 8'b00011111;\r\n  #10\r\n\tDATA <= 8'bzzzzzzzz;\r\n"
            "  #10;\r\nend\r\n");
}

// ---- The range ---------------------------------------------------------------------------

class HdlRangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NarrowView(doc);
    // The origin at 50 ns is added to the range's ends when fromOrigin is set.
    doc.timeAxis.originTime = 50000;
    // A is high from 120 to 180 ns and from 240 to 260 ns; the entry at 300 ns ends the waveform.
    doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 120 H, 180 L, 240 H, 260 L, 300 L"));
  }
  CPlsDoc doc;
};

TEST_F(HdlRangeTest, CountsFromTheOriginOnlyWhenAsked) {
  // 100ns to 200ns from the origin at 50ns is 150ns to 250ns.
  EXPECT_EQ(Text(doc, HdlLanguage::Vhdl, RangeOptions("A", 1, 100, 200, true)),
            "process begin\r\n\tA <= '1';\r\n  wait for 30 ns;\r\n\tA <= '0';\r\n  wait for 60 ns;\r\n\tA <= '1';\r\n"
            "  wait;\r\nend process;\r\n");
  // Without the origin, 100 to 200 ns starts low and changes at 120 and 180 ns, giving waits of 20
  // and 60 ns, followed by the plain wait.
  EXPECT_EQ(Text(doc, HdlLanguage::Vhdl, RangeOptions("A", 1, 100, 200, false)),
            "process begin\r\n\tA <= '0';\r\n  wait for 20 ns;\r\n\tA <= '1';\r\n  wait for 60 ns;\r\n\tA <= '0';\r\n"
            "  wait;\r\nend process;\r\n");
  // A change exactly at the end is written; the end may pass the chart's end.
  EXPECT_EQ(Text(doc, HdlLanguage::Verilog, RangeOptions("A", 3, 200, 240, false)),
            "`timescale 1ns/1fs\r\n\r\ninitial begin\r\n\tA <= 1'b0;\r\n  #40\r\n\tA <= 1'b1;\r\nend\r\n");
  // The range is cut at the waveform's end: 250 starts high, the fall at 260 gives #10, and the
  // last delay #40 runs to the end at 300 ns, not to 900 ns; in the 200 to 240 case above, no
  // delay follows the final change.
  EXPECT_EQ(Text(doc, HdlLanguage::Verilog, RangeOptions("A", 3, 250, 900, false)),
            "`timescale 1ns/1fs\r\n\r\ninitial begin\r\n\tA <= 1'b1;\r\n  #10\r\n\tA <= 1'b0;\r\n  #40;\r\nend\r\n");
}

TEST_F(HdlRangeTest, RefusesRangesWithoutWaveforms) {
  struct Case {
    HdlExportOptions options;
    std::string_view message;
  };
  HdlExportOptions none = Options("A", 1);
  none.area.mode = AREA_NONE;  // neither radio button: the whole chart
  // A start before 0 is refused, whether typed or reached with the origin added (-60 + 50 = -10
  // ns), and so is an end that does not come after the start; a start at or past the waveform's
  // end at 300 ns (260 + 50 with the origin) finds no waveform.
  const Case cases[] = {
      {RangeOptions("A", 1, -10, 100, false), msg::WrongRangeStart},
      {RangeOptions("A", 1, -60, 100, true), msg::WrongRangeStart},
      {RangeOptions("A", 1, 20, 10, false), msg::WrongRange},
      {RangeOptions("A", 1, 20, 20, false), msg::WrongRange},
      {RangeOptions("A", 1, 300, 400, false), msg::NoWaveInRange},
      {RangeOptions("A", 1, 260, 400, true), msg::NoWaveInRange},
      {RangeOptions("A", 1, 0, 100, true), ""},
      {none, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.message));
    EXPECT_EQ(ResolveHdlRange(doc, c.options).message, c.message);
    // MakeHdlText runs the same range check and returns the same message.
    EXPECT_EQ(MakeHdlText(doc, HdlLanguage::Vhdl, c.options).message, c.message);
  }
  // The whole chart runs from 0 to the last edge at 300 ns, given in picoseconds.
  const HdlRange whole = ResolveHdlRange(doc, none);
  EXPECT_EQ(whole.start, 0.0);
  EXPECT_EQ(whole.end, 300000.0);
  EXPECT_EQ(msg::WrongRangeStart,
            "処理対象の時間範囲の開始値に誤った範囲が入力されています。\r\n\r\n内容を見直してください。");

  // A row holding only its end entry spans no time, so even the whole chart is refused as an empty
  // range.
  CPlsDoc empty;
  empty.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L"));
  EXPECT_EQ(ResolveHdlRange(empty, Options("A", 1)).message, msg::WrongRange);
}

// ---- Writing the file -------------------------------------------------------------------

TEST(HdlFile, WritesCodePage932AtomicallyAndReportsCompletion) {
  TempDir dir;
  CPlsDoc doc;
  NarrowView(doc);
  // Only the first line of the row name is written, encoded in code page 932, as the expected
  // bytes show.
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "信号\r\n(active low)", "0 L, 10 H, 20 L"));
  VhdlExportOptions options;
  options.signalText = "信号";
  options.unit = 1;
  const std::string path = dir / "out.vhd";
  const ExportResult result = WriteVhdl(doc, options, path);
  EXPECT_EQ(result.status, ExportStatus::Done);
  EXPECT_EQ(result.message, "保存を完了しました。");
  // The caption is the export title for the format and path.
  EXPECT_EQ(result.caption, "VHDLｿｰｽﾌｧｲﾙに保存 - " + path);
  EXPECT_EQ(FileBytes(path),
            "process begin\r\n\t\x90\x4D\x8D\x86 <= '0';\r\n  wait for 10 ns;\r\n\t\x90\x4D\x8D\x86 <= '1';\r\n"
            "  wait for 10 ns;\r\n  wait;\r\nend process;\r\n");

  // With the unit left at its default, the time scale comes out as 1ps.
  VerilogExportOptions verilog;
  verilog.signalText = "信号";
  const ExportResult written = WriteVerilog(doc, verilog, dir / "out.v");
  EXPECT_EQ(written.caption, "Verilog HDLｿｰｽﾌｧｲﾙに保存 - " + (dir / "out.v"));
  // DecodeCp932 turns the bytes back into text; 22 characters cover the time-scale line and the
  // empty line after it.
  EXPECT_EQ(DecodeCp932(FileBytes(dir / "out.v")).substr(0, 22), "`timescale 1ps/1fs\r\n\r\n");
}

TEST(HdlFile, AsksForCorrectionsBeforeWritingAnything) {
  TempDir dir;
  CPlsDoc doc;
  NarrowView(doc);
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 10 H, 20 L"));
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "한", "0 L, 10 H, 20 L"));
  struct Case {
    std::string signals;
    std::string path;
    HdlExportOptions range;
    std::string message;
  };
  const HdlExportOptions whole;
  // Each fault returns Correct with its message and an empty caption; the signal is named without
  // its bit range, and a bad range is reported ahead of a missing path.
  const Case cases[] = {
      {"", dir / "a.vhd", whole, std::string(msg::HdlNoSignals)},
      {"A NOPE[3]", dir / "a.vhd", whole, FillText(msg::HdlSignalNotFound, "NOPE")},
      {"A 한", dir / "a.vhd", whole,
       "信号名\"한\"には、ﾌｧｲﾙに出力できない文字\"한\"が含まれています。\r\n\r\n信号名を確認してください。"},
      {"A", dir / "a.vhd", RangeOptions("", 1, -10, 5, false), std::string(msg::WrongRangeStart)},
      {"A", "", RangeOptions("", 1, -10, 5, false), std::string(msg::WrongRangeStart)},
      {"A", "", whole, "出力ﾌｧｲﾙを指定してください。"},
      {"A", dir / "no/such/dir/a.vhd", whole,
       "出力ﾌｧｲﾙを作成することができませんでした。\r\n\r\n正しいﾌｧｲﾙﾊﾟｽが指定されているかを確認してください。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signals + " -> " + c.path);
    VhdlExportOptions options;
    // Assigns only the base part, so the range fields come from the case while VhdlExportOptions
    // keeps its own fields.
    static_cast<HdlExportOptions&>(options) = c.range;
    options.signalText = c.signals;
    const ExportResult result = WriteVhdl(doc, options, c.path);
    EXPECT_EQ(result.status, ExportStatus::Correct);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.caption, "");
  }
  // No fault may leave a file behind.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(HdlFile, TheExportCommandKeepsTheOptionsOnlyAfterOk) {
  TempDir dir;
  CPlsDoc doc;
  NarrowView(doc);
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 10 H, 20 L"));
  ExportSettings settings;
  settings.vhdlSignals = "A";
  settings.vhdlUnit = 2;

  // Keeps only the message texts and advances its own turn; an unscripted opening returns false
  // and so acts as Cancel.
  class Host : public ExportHost<VhdlExportOptions> {
   public:
    std::vector<std::function<bool(VhdlExportOptions&)>> answers;
    std::vector<std::string> shown;
    size_t turn = 0;
    bool EditOptions(VhdlExportOptions& options) override { return turn < answers.size() && answers[turn++](options); }
    void ShowMessage(std::string_view text, std::string_view) override { shown.emplace_back(text); }
  };
  const std::string path = dir / "a.vhd";
  // The writer that RunExport calls each time the dialog returns OK.
  const auto write = [&](const VhdlExportOptions& o) { return WriteVhdl(doc, o, path); };

  Host cancel;
  cancel.answers = {[](VhdlExportOptions& o) {
    o.signalText = "B";
    o.unit = 0;
    return false;
  }};
  // Cancel must keep both the stored signals and the stored unit, and no file is written.
  EXPECT_EQ(RunExport(settings, cancel, write), ExportStatus::Cancelled);
  EXPECT_EQ(settings.vhdlSignals, "A");
  EXPECT_EQ(settings.vhdlUnit, 2);
  EXPECT_FALSE(std::filesystem::exists(path));

  Host correct;
  std::string reopenedWith;
  // B is not a row, so the first OK is rejected and the dialog reopens with B and unit 1; the
  // second answer changes only the signals, so unit 1 is the unit that gets stored.
  correct.answers = {[](VhdlExportOptions& o) {
                       o.signalText = "B";
                       o.unit = 1;
                       return true;
                     },
                     [&](VhdlExportOptions& o) {
                       reopenedWith = o.signalText + " " + std::to_string(o.unit);
                       o.signalText = "A";
                       return true;
                     }};
  EXPECT_EQ(RunExport(settings, correct, write), ExportStatus::Done);
  EXPECT_EQ(reopenedWith, "B 1");
  EXPECT_EQ(correct.shown, (std::vector<std::string>{FillText(msg::HdlSignalNotFound, "B"), "保存を完了しました。"}));
  EXPECT_EQ(settings.vhdlSignals, "A");
  EXPECT_EQ(settings.vhdlUnit, 1);
  // Unit 1 is ns, so the 10 ns step is written as 10 ns.
  EXPECT_NE(FileBytes(path).find("  wait for 10 ns;\r\n"), std::string::npos);
}

// ---- Through real simulators -------------------------------------------------------------


std::string Lower(std::string text) {
  // Casting to unsigned char first keeps tolower's argument in its defined range for bytes above
  // 0x7F.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The value changes of a small VCD, by lower-case signal name, in ps.
class Vcd {
 public:
  // Reads whitespace-separated tokens: $timescale sets the factor to picoseconds, each $var maps
  // an identifier code to a lower-case name cut before "[", "#" sets the current time, and scalar
  // and vector changes are recorded under that name. Other sections are skipped to their $end, and
  // real values are read and dropped.
  explicit Vcd(const std::string& text) {
    std::istringstream in(text);
    std::string token;
    double unitPs = 1.0;
    double now = 0.0;
    std::map<std::string, std::string> nameOfId;
    while (in >> token) {
      if (token == "$timescale") {
        std::string joined, part;
        while (in >> part && part != "$end") joined += part;
        unitPs = UnitPs(joined);
      } else if (token == "$var") {
        std::string type, size, id, name, rest;
        in >> type >> size >> id >> name;
        while (in >> rest && rest != "$end") {}
        name = Lower(name.substr(0, name.find('[')));
        nameOfId[id] = name;
        widths_[name] = std::stoi(size);
      } else if (token == "$dumpvars" || token == "$dumpall" || token == "$end") {
        // These keywords only surround value changes, which are then read as usual, so the keyword
        // itself is passed over.
        continue;
      } else if (token[0] == '$') {
        std::string skipped;
        while (in >> skipped && skipped != "$end") {}
      } else if (token[0] == '#') {
        // Times in the file are in its unit; multiplying gives ps, so #5 at 1ns is 5000.
        now = std::stod(token.substr(1)) * unitPs;
      } else if (token[0] == 'b' || token[0] == 'B') {
        std::string id;
        in >> id;
        Record(nameOfId[id], now, Lower(token.substr(1)));
      } else if (token[0] == 'r' || token[0] == 'R') {
        in >> token;
      } else {
        // A scalar change is one value character followed by the identifier code.
        Record(nameOfId[token.substr(1)], now, Lower(token.substr(0, 1)));
      }
    }
  }

  bool Has(const std::string& name) const { return widths_.count(Lower(name)) != 0; }

  // The value at t (ps), widened to the signal's width as VCD shortens it.
  std::string ValueAt(const std::string& name, double t) const {
    const std::string key = Lower(name);
    std::string value = "?";
    const auto found = changes_.find(key);
    if (found == changes_.end()) return value;
    for (const auto& [time, v] : found->second) {
      // Changes are kept in file order, so the last one at or before t wins; the small tolerance
      // absorbs rounding from the unit multiplication.
      if (time <= t + 1e-6) value = v;
    }
    const size_t width = static_cast<size_t>(widths_.at(key));
    // A vector value in VCD may lose its leading digits; a leading x or z is repeated and
    // otherwise zeros are added, so "1" of an 8-bit signal reads "00000001" and "z" reads
    // "zzzzzzzz".
    if (value != "?" && value.size() < width) {
      const char pad = (value[0] == 'x' || value[0] == 'z') ? value[0] : '0';
      value.insert(0, width - value.size(), pad);
    }
    return value;
  }

 private:
  static double UnitPs(const std::string& text) {
    // Splits a number prefix from the unit; a missing number counts as 1, and an unknown unit
    // throws from at().
    size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    const double number = digits ? std::stod(text.substr(0, digits)) : 1.0;
    const std::map<std::string, double> units = {{"fs", 1e-3}, {"ps", 1.0}, {"ns", 1e3},
                                                 {"us", 1e6},  {"ms", 1e9}, {"s", 1e12}};
    return number * units.at(text.substr(digits));
  }
  // Appends without sorting, so the file's time order is what ValueAt relies on.
  void Record(const std::string& name, double t, const std::string& value) { changes_[name].emplace_back(t, value); }

  // Width in bits of each declared name; Has also looks names up here.
  std::map<std::string, int> widths_;
  std::map<std::string, std::vector<std::pair<double, std::string>>> changes_;
};

// What a simulation must show for a row at chart time t: the value of the
// last change point at or before t, the end marker aside, worked out here
// without the writer's help.
std::string ChartBits(const CSignal& row, double t) {
  // The loop stops one short of the last edge, which is the end entry and never a value.
  int k = -1;
  for (size_t i = 0; i + 1 < row.edges.size(); ++i) {
    if (row.edges[i].time <= t) k = static_cast<int>(i);
  }
  // "?" matches what Vcd::ValueAt gives before any change.
  if (k < 0) return "?";
  const SEdge& edge = row.edges[static_cast<size_t>(k)];
  // Rows other than buses are one bit wide.
  const size_t n = row.kind == KIND_BUS ? static_cast<size_t>(row.busWidth) : 1;
  // Any level other than L, H and Z counts as x, matching the X the writer uses for such levels.
  const auto level = [](int v) { return v == LV_L ? '0' : v == LV_H ? '1' : v == LV_Z ? 'z' : 'x'; };
  if (n == 1) return std::string(1, level(edge.value()));
  if (edge.value() == LV_Z) return std::string(n, 'z');
  // On a bus, Z fills every bit with z, and any other non-bus level fills them with x.
  if (edge.value() != LV_BUS) return std::string(n, 'x');
  std::string text = edge.text.str();
  text.erase(std::remove(text.begin(), text.end(), '_'), text.end());
  if (row.radix == RADIX_BIN) {
    std::string bits = Lower(text);
    // Binary text keeps its low n characters or is padded with x on the left, as the writer does.
    return bits.size() >= n ? bits.substr(bits.size() - n) : std::string(n - bits.size(), 'x') + bits;
  }
  const int base = row.radix == RADIX_HEX ? 16 : row.radix == RADIX_OCT ? 8 : 10;
  // Other radixes are read as one number and its low n bits are written most significant first, so
  // A5 hex at 8 bits gives 10100101.
  unsigned long long value = std::stoull(text, nullptr, base);
  std::string bits(n, '0');
  for (size_t i = 0; i < n; ++i, value >>= 1) bits[n - 1 - i] = (value & 1) ? '1' : '0';
  return bits;
}

// Logic rows with every level, a clock, and buses in three radixes with Z
// and X, all ending at 100ns.
void FillSimulationChart(CPlsDoc& doc) {
  // A covers L, H, Z and X; B includes DLH and AHL, which ChartBits expects as x.
  NarrowView(doc);
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 10 H, 25 Z, 40 X, 55 L, 70 H, 100 L"));
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "B", "0 H, 10 L, 30 DLH, 45 H, 85 AHL, 100 H"));
  // The clock comes from MakeSignal with a 20 ns period and 50 duty, not from wave text.
  SignalParams clock;
  clock.kind = KIND_CLOCK;
  clock.name = "CLK";
  clock.period = 20000;
  clock.duty = 50;
  doc.AppendSignal(MakeSignal(clock));
  // DATA has Z, X, an underscored value and a change at 77 ns; NIB has binary values with z and x
  // bits and a short "11".
  doc.AppendSignal(NamedRow(KIND_BUS, "DATA", "0 =1f, 15 Z, 35 =A5, 50 X, 60 =ff, 77 =1_0, 100 =00", 8, RADIX_HEX));
  doc.AppendSignal(NamedRow(KIND_BUS, "NIB", "0 =1z0x, 20 =0101, 33 =11, 47 Z, 80 =1111, 100 =0000", 4, RADIX_BIN));
  doc.AppendSignal(NamedRow(KIND_BUS, "CNT", "0 =0, 22 =63, 65 =17, 90 =45, 100 =0", 6, RADIX_DEC));
}

// DATA is given with its full range and the other rows bare, so both ways of naming a bus are
// used.
const char* const kSimulatedRows = "A B CLK DATA[7..0] NIB CNT";

// Per case: the label, the VHDL unit and Verilog time-scale indexes, the area mode and range in
// ns, whether the range counts from the origin, and the origin in ns.
struct SimulationCase {
  const char* label;
  int vhdlUnit;
  int verilogTimeScale;
  int areaMode;
  double fromNs;
  double toNs;
  bool fromOrigin;
  double originNs;
};

// Lets gtest print a parameter by its label instead of its bytes.
void PrintTo(const SimulationCase& c, std::ostream* os) { *os << c.label; }

class SimulatorRoundTrip : public ::testing::TestWithParam<SimulationCase> {
 protected:
  void SetUp() override {
    FillSimulationChart(doc);
    // The origin is converted from ns to the chart's picoseconds.
    doc.timeAxis.originTime = GetParam().originNs * 1000;
  }

  // Picks the unit index for the language and converts the case's range from ns to ps.
  HdlExportOptions ExportOptions(HdlLanguage language) const {
    const SimulationCase& c = GetParam();
    HdlExportOptions options = Options(kSimulatedRows, language == HdlLanguage::Vhdl ? c.vhdlUnit : c.verilogTimeScale);
    options.area.mode = c.areaMode;
    options.area.from = c.fromNs * 1000;
    options.area.to = c.toNs * 1000;
    options.fromOrigin = c.fromOrigin;
    return options;
  }

  // Every change point of the exported range, the points half-way between
  // them, and a point after the range: the simulation (which starts at the
  // range's start) must show the chart's value at each.
  void ExpectSimulationMatchesChart(const Vcd& vcd, const HdlRange& range) const {
    // The range's start, then every edge after it up to and including the range's end.
    std::set<double> changes = {range.start};
    for (const CSignal& row : doc.signals) {
      for (const SEdge& edge : row.edges) {
        if (edge.time > range.start && edge.time <= range.end) changes.insert(edge.time);
      }
    }
    std::vector<double> probes(changes.begin(), changes.end());
    // Midpoints probe between changes, where a wrong delay would show a stale or early value.
    for (auto it = changes.begin(); std::next(it) != changes.end(); ++it) probes.push_back((*it + *std::next(it)) / 2);
    // A probe 7 ns past the last change checks that the final values hold.
    probes.push_back(*changes.rbegin() + 7000);
    // Guards against a case so narrow that the comparison would prove little.
    ASSERT_GT(probes.size(), 20u);

    for (const CSignal& row : doc.signals) {
      ASSERT_TRUE(vcd.Has(row.name)) << row.name;
      for (double t : probes) {
        // After the range's end the simulation keeps the last written values, so the chart is read
        // at the end.
        const double chartTime = std::min(t, range.end);
        // The simulation starts at the range's start, so chart time t is simulation time t -
        // start.
        EXPECT_EQ(vcd.ValueAt(row.name, t - range.start), ChartBits(row, chartTime))
            << row.name << " at " << t / 1000 << "ns of the chart";
      }
    }
  }

  CPlsDoc doc;
  TempDir dir;
};

TEST_P(SimulatorRoundTrip, GhdlSimulatesTheVhdlToTheChartsValues) {
  if (!OnPath("ghdl")) GTEST_SKIP() << "ghdl is not installed";
  const HdlExportOptions options = ExportOptions(HdlLanguage::Vhdl);
  const HdlText fragment = MakeHdlText(doc, HdlLanguage::Vhdl, options);
  ASSERT_EQ(fragment.message, "");
  const HdlRange range = ResolveHdlRange(doc, options);

  // The bench declares one std_logic or std_logic_vector(width-1 downto 0) signal per row and
  // places the fragment's process in the architecture body.
  std::string bench =
      "library ieee;\nuse ieee.std_logic_1164.all;\nentity tb is\nend tb;\narchitecture sim of tb is\n";
  for (const CSignal& row : doc.signals) {
    bench += "  signal " + row.name + " : " +
             (row.kind == KIND_BUS ? "std_logic_vector(" + std::to_string(row.busWidth - 1) + " downto 0)"
                                   : std::string("std_logic")) +
             ";\n";
  }
  bench += "begin\n" + fragment.text + "end sim;\n";
  ASSERT_TRUE(WriteFileAtomically(dir / "tb.vhd", bench));

  std::string output;
  // Analysis, elaboration and the run are separate ghdl steps run in the temp folder, and each
  // must exit with 0.
  ASSERT_EQ(RunTool(dir.path(), {"ghdl", "-a", "tb.vhd"}, output), 0) << output << "\n" << bench;
  ASSERT_EQ(RunTool(dir.path(), {"ghdl", "-e", "tb"}, output), 0) << output;
  // The stop time only guards the test: the process ends with "wait;".
  ASSERT_EQ(RunTool(dir.path(), {"ghdl", "-r", "tb", "--vcd=out.vcd", "--stop-time=10us"}, output), 0) << output;
  ExpectSimulationMatchesChart(Vcd(FileBytes(dir / "out.vcd")), range);
}

TEST_P(SimulatorRoundTrip, IcarusSimulatesTheVerilogToTheChartsValues) {
  if (!OnPath("iverilog") || !OnPath("vvp")) GTEST_SKIP() << "Icarus Verilog is not installed";
  const HdlExportOptions options = ExportOptions(HdlLanguage::Verilog);
  const HdlText fragment = MakeHdlText(doc, HdlLanguage::Verilog, options);
  ASSERT_EQ(fragment.message, "");
  const HdlRange range = ResolveHdlRange(doc, options);

  // The `timescale line stands before the module, the block inside it.
  const size_t block = fragment.text.find("initial begin");
  ASSERT_NE(block, std::string::npos);
  // Declares each row as a reg of its width inside the module.
  std::string bench = fragment.text.substr(0, block) + "module tb;\n";
  for (const CSignal& row : doc.signals) {
    bench += row.kind == KIND_BUS ? "  reg [" + std::to_string(row.busWidth - 1) + ":0] " + row.name + ";\n"
                                  : "  reg " + row.name + ";\n";
  }
  bench += fragment.text.substr(block);
  // A second initial block dumps every variable of tb to out.vcd for the comparison.
  bench += "  initial begin\n    $dumpfile(\"out.vcd\");\n    $dumpvars(0, tb);\n  end\nendmodule\n";
  ASSERT_TRUE(WriteFileAtomically(dir / "tb.v", bench));

  std::string output;
  ASSERT_EQ(RunTool(dir.path(), {"iverilog", "-o", "tb.vvp", "tb.v"}, output), 0) << output << "\n" << bench;
  ASSERT_EQ(RunTool(dir.path(), {"vvp", "-n", "tb.vvp"}, output), 0) << output;
  ExpectSimulationMatchesChart(Vcd(FileBytes(dir / "out.vcd")), range);
}

// RangeFromTheOrigin's 7 to 61 ns becomes 12 to 66 ns of the chart with the origin at 5 ns, the
// same span as RangeInPicoseconds in other units.
INSTANTIATE_TEST_SUITE_P(
    Charts, SimulatorRoundTrip,
    ::testing::Values(SimulationCase{"WholeChartInNanoseconds", 1, 3, AREA_ALL, 0, 0, false, 0},
                      SimulationCase{"RangeInPicoseconds", 0, 0, AREA_RANGE, 12, 66, false, 0},
                      SimulationCase{"RangeFromTheOrigin", 2, 2, AREA_RANGE, 7, 61, true, 5},
                      // A time scale coarser than the changes: delays with fractions.
                      SimulationCase{"CoarseTimeScale", 1, 4, AREA_ALL, 0, 0, false, 0}),
    [](const ::testing::TestParamInfo<SimulationCase>& info) { return std::string(info.param.label); });

// A dump written by Icarus Verilog, opened as a chart and written back as
// stimulus, as a user turns a recorded run into a test bench: the stimulus
// drives the recorded values from time 0 on, at every bus's full width.
class HdlFromADump : public ::testing::Test {
 protected:
  void SetUp() override {
    // LoadByVCD builds the rows from the dump, and a failed load stops the test in SetUp.
    ASSERT_TRUE(LoadByVCD(doc, kDump).ok);
    // The hierarchy's dots are no part of a name in a test bench.
    for (size_t i = 0; i < doc.signals.size(); ++i) {
      CSignal& row = doc.signals.Mutable(i);
      // rfind gives npos when there is no dot, and npos + 1 wraps to 0, so such names stay whole.
      row.name = row.name.substr(row.name.rfind('.') + 1);
    }
  }

  // The adjacent string literals are joined into one path at compile time.
  static constexpr const char* kDump = PULSOR_TEST_DATA "/vcd/counter_iverilog.vcd";
  CPlsDoc doc;
  TempDir dir;
};

TEST_F(HdlFromADump, VhdlStartsFromTheDumpsInitialValues) {
  // The first values are the dump's initial ones, so no row starts as X, and count is written at
  // its full 8 bits.
  const std::string text = Text(doc, HdlLanguage::Vhdl, Options("count clk rst", 1));
  EXPECT_TRUE(text.starts_with("process begin\r\n\tcount <= \"00000000\";\r\n\tclk <= '0';\r\n\trst <= '1';\r\n"))
      << text;
  // At 2 ns count and clk change together after a single wait.
  EXPECT_NE(text.find("  wait for 2 ns;\r\n\tcount <= \"00000001\";\r\n\tclk <= '1';\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find('X'), std::string::npos) << text;
}

TEST_F(HdlFromADump, IcarusSimulatesTheStimulusBackToTheDump) {
  if (!OnPath("iverilog") || !OnPath("vvp")) GTEST_SKIP() << "Icarus Verilog is not installed";
  // Unit 3 is a 1 ns time scale.
  const HdlText fragment = MakeHdlText(doc, HdlLanguage::Verilog, Options("count clk rst", 3));
  ASSERT_EQ(fragment.message, "");
  const size_t block = fragment.text.find("initial begin");
  ASSERT_NE(block, std::string::npos);
  // Declares count 8 bits wide to match the dump, then adds the fragment's block and a dump block.
  const std::string bench = fragment.text.substr(0, block) + "module tb;\n  reg [7:0] count;\n  reg clk;\n  reg rst;\n" +
                            fragment.text.substr(block) +
                            "  initial begin\n    $dumpfile(\"out.vcd\");\n    $dumpvars(0, tb);\n  end\nendmodule\n";
  ASSERT_TRUE(WriteFileAtomically(dir / "tb.v", bench));
  std::string output;
  ASSERT_EQ(RunTool(dir.path(), {"iverilog", "-o", "tb.vvp", "tb.v"}, output), 0) << output << "\n" << bench;
  ASSERT_EQ(RunTool(dir.path(), {"vvp", "-n", "tb.vvp"}, output), 0) << output;

  const Vcd recorded(FileBytes(kDump));
  const Vcd simulated(FileBytes(dir / "out.vcd"));
  // Every half nanosecond up to the chart's end, whose last change point
  // (the clock's fall at 160 ns) marks where the waveform ends.
  for (const char* name : {"count", "clk", "rst"}) {
    // 320 half-nanosecond steps cover 0 to 159.5 ns.
    for (int halfNs = 0; halfNs < 320; ++halfNs) {
      const double t = halfNs * 500.0;
      // Both dumps go through Vcd, so any difference in how each one shortens vector values does
      // not matter.
      ASSERT_EQ(simulated.ValueAt(name, t), recorded.ValueAt(name, t)) << name << " at " << t / 1000 << "ns";
    }
  }
}

}  // namespace
}  // namespace pulsor
