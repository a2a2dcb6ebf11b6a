/*
 * Tests the data export, which samples a combination of rows and constant bits at fixed,
 * time-scale or clock instants and writes the words as binary, text or Intel HEX. Each test builds
 * a CPlsDoc from NamedRow rows, narrows its view with NarrowView, picks options through Fixed and
 * Ranged, and compares the bytes from MakeDataBytes as uppercase hex made by Hex. Bytes requires
 * that the export succeeds without warnings, so the warning and refusal tests call MakeDataBytes
 * themselves. CheckIntelHex hands Intel HEX text to srec_cat and reads it back through
 * LoadByIntelHEX. The last tests cover how WriteDataExport treats the file and how the options
 * round-trip through ExportSettings.
 */
#include "export/data_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/export_messages.h"
#include "export_test_support.h"
#include "import/raw_readers.h"
#include "model/signal.h"

namespace pulsor {
namespace {

using testing::FileBytes;
using testing::NamedRow;
using testing::RunTool;
using testing::TempDir;

// A chart whose view ends before its waveforms, so the chart's own end
// bounds the sampling.
void NarrowView(CPlsDoc& doc) {
  // Times are in thousandths of a ns, as the factor of 1000 in Ranged shows, so a tick of 1e3 is
  // 1ns across 150 pixels.
  doc.viewWidth = 16;
  doc.timeAxis.tickTime = 1e3;
  doc.timeAxis.tickSpacing = 150;
}

// Width 0 gives one-byte words, 1 two-byte words and 2 four-byte words, as the hex lengths in
// DataWords show. Terms joined by '+' fill the word from its top bit down, so "A+1+0+0+0+0+0+A"
// with A high gives 0xC1.
DataExportOptions Fixed(const std::string& combination, const std::string& period, int width = 0) {
  DataExportOptions options;
  options.combination = combination;
  options.periodMode = DATA_PERIOD_FIXED;
  options.periodText = period;
  options.width = width;
  return options;
}

// Multiplies ns by 1000 into the document's unit, so 5ns is 5000. With aligned set, instants fall
// on the period's grid instead of starting at the range's start.
DataExportOptions Ranged(DataExportOptions options, double fromNs, double toNs, bool aligned) {
  options.area.mode = AREA_RANGE;
  options.area.from = fromNs * 1000;
  options.area.to = toNs * 1000;
  options.fromOrigin = aligned;
  return options;
}

// Any message or warning fails the test, so only exports that are meant to succeed go through
// here.
std::string Bytes(CPlsDoc& doc, ExportFormat format, const DataExportOptions& options) {
  const DataBytes result = MakeDataBytes(doc, format, options);
  EXPECT_EQ(result.message, "");
  EXPECT_TRUE(result.warnings.empty());
  return result.bytes;
}

// Two uppercase digits per byte, high nibble first: 0xA1 gives "A1". The cast to unsigned char
// keeps bytes above 0x7F from carrying sign bits into the shift.
std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const char c : bytes) {
    text += kDigits[(static_cast<unsigned char>(c) >> 4) & 0xF];
    text += kDigits[static_cast<unsigned char>(c) & 0xF];
  }
  return text;
}

// A bus whose value is the time in ns, every 5ns up to 40ns: a word shows
// when it was sampled.
CSignal TimeBus() {
  // The last edge at 40ns is the chart's end. The whole-chart case samples 0 to 30ns, so no word
  // is taken at the end itself.
  return NamedRow(KIND_BUS, "T", "0 =00, 5 =05, 10 =0A, 15 =0F, 20 =14, 25 =19, 30 =1E, 35 =23, 40 =28", 8, RADIX_HEX);
}

// The peer check of every Intel HEX file: srec_cat reads it without
// complaint, and our own reader gives back the bytes as 8-bit samples.
void CheckIntelHex(const TempDir& dir, const std::string& text, const std::string& expectedBytes) {
  // Writes the text to a file so that both the outside tool and the importer read the same bytes.
  const std::string path = dir / "peer.hex";
  ASSERT_TRUE(WriteFileAtomically(path, text));
  std::string output;
  const int status = RunTool(dir.path(), {"srec_cat", path, "-intel", "-o", "/dev/null"}, output);
  // 127 is the usual status for a command that could not be found, so a missing tool is told apart
  // from a rejected file.
  ASSERT_NE(status, 127) << "srec_cat is missing (scripts/install-deps installs srecord)";
  EXPECT_EQ(status, 0) << output;

  // dataSizeIndex 0 reads 8-bit samples. removeDuplicateEdges false keeps one edge per byte even
  // when neighbours are equal, such as the 31 repeated 0x34 bytes below. With a 10ns period, byte
  // i sits at i × 10000.
  RawImportOptions options;
  options.dataSizeIndex = 0;
  options.conversionIndex = 1;
  options.removeDuplicateEdges = false;
  options.periodEntry = "10ns";
  CPlsDoc back;
  const ImportResult read = LoadByIntelHEX(back, path, options);
  ASSERT_TRUE(read.ok) << read.message;
  EXPECT_TRUE(read.warnings.empty());
  ASSERT_EQ(back.signals.size(), 1u);
  const auto& edges = back.signals[0].edges;
  // One edge per byte, plus a closing edge after the last sample.
  ASSERT_EQ(edges.size(), expectedBytes.size() + 1);
  std::string bytes;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    ASSERT_EQ(edges[i].time, static_cast<double>(i) * 10000.0);
    // Each edge's text is its byte in hex, parsed back with base 16.
    bytes += static_cast<char>(std::stoi(edges[i].text.str(), nullptr, 16));
  }
  EXPECT_EQ(Hex(bytes), Hex(expectedBytes));
}

// ---- Words ------------------------------------------------------------------------------

TEST(DataWords, CombinationWidthAndByteOrder) {
  struct Case {
    const char* what;
    std::string combination;
    int width;
    int endian;
    std::string binaryHex;  // the whole binary file
  };
  // DATA is 0x12AB and BYTE 0xA5 until 20ns, so sampling every 10ns gives two words. The 32-bit
  // case packs DATA, BYTE and the constant 0xA1 into 0x12ABA5A1, which little endian writes as
  // A1A5AB12. The nibble case takes the low 4 bits of 0xA5 twice, giving 0x55.
  const Case cases[] = {
      {"constants", "1+0+1+0+0+0+0+1", 0, 0, "A1A1"},
      {"16-bit bus little endian", "DATA", 1, 0, "AB12AB12"},
      {"16-bit bus big endian", "DATA", 1, 1, "12AB12AB"},
      // A term takes the low bits of the value whatever its bounds say.
      {"reversed bounds", "DATA[15..0]", 1, 1, "12AB12AB"},
      {"high and low nibble ranges", "BYTE[4..7]+BYTE[0..3]", 0, 0, "5555"},
      {"byte down", "BYTE[7..0]", 0, 0, "A5A5"},
      {"32 bits little endian", "DATA+BYTE+1+0+1+0+0+0+0+1", 2, 0, "A1A5AB12A1A5AB12"},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    NarrowView(doc);
    doc.AppendSignal(NamedRow(KIND_BUS, "DATA", "0 =12AB, 20 =0", 16, RADIX_HEX));
    doc.AppendSignal(NamedRow(KIND_BUS, "BYTE", "0 =A5, 20 =0", 8, RADIX_HEX));
    DataExportOptions options = Fixed(c.combination, "10ns", c.width);
    options.endian = c.endian;
    // The same options produce both files, so the binary and text checks cannot drift apart.
    EXPECT_EQ(Hex(Bytes(doc, ExportFormat::Binary, options)), c.binaryHex) << c.what;
    // The text file: one line per word, the same bytes in the same order.
    std::string lines;
    // DataWordBytes turns the width index into bytes per word, and each text line holds that many
    // bytes as hex. Width 1 turns "AB12AB12" into two lines, each "AB12".
    const size_t digits = static_cast<size_t>(DataWordBytes(c.width)) * 2;
    for (size_t i = 0; i < c.binaryHex.size(); i += digits) lines += c.binaryHex.substr(i, digits) + "\r\n";
    EXPECT_EQ(Bytes(doc, ExportFormat::Text, options), lines) << c.what;
  }
}

TEST(DataWords, SignalsAndClocksGiveTheirLevel) {
  CPlsDoc doc;
  NarrowView(doc);
  // A ends at 30ns, so words are taken at 0, 10 and 20ns. High gives 1,1,0,0,0,0,0,1 = 0xC1 and
  // low gives 0,1,0,0,0,0,0,0 = 0x40.
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 10 H, 20 L, 30 L"));
  EXPECT_EQ(Hex(Bytes(doc, ExportFormat::Binary, Fixed("A+1+0+0+0+0+0+A", "10ns"))), "40C140");
}

// ---- Sampling instants ------------------------------------------------------------------

TEST(DataSampling, RangesAlignedAndNot) {
  struct Case {
    const char* what;
    DataExportOptions options;
    std::string instants;  // the words, each the time in ns it was taken at
  };
  // Unaligned, 5 to 35ns samples 5, 15 and 25. Aligned, the expected words are 10 and 20 only, and
  // a start of exactly 10 gives only 20. 200MHz is a 5ns step. A range past 40ns stops at the
  // chart's end, which leaves 25 and 35.
  const Case cases[] = {
      {"whole chart", Fixed("T", "10ns"), "000A141E"},
      {"aligned 5ns to 35ns", Ranged(Fixed("T", "10ns"), 5, 35, true), "0A14"},
      {"not aligned 5ns to 35ns", Ranged(Fixed("T", "10ns"), 5, 35, false), "050F19"},
      {"aligned from exactly 10ns", Ranged(Fixed("T", "10ns"), 10, 35, true), "14"},
      {"frequency", Ranged(Fixed("T", "200MHz"), 0, 20, false), "00050A0F"},
      {"past the chart's end", Ranged(Fixed("T", "10ns"), 25, 100, false), "1923"},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    NarrowView(doc);
    doc.AppendSignal(TimeBus());
    // Each word is the bus value at its instant, so the hex reads as the list of sampling times in
    // ns.
    EXPECT_EQ(Hex(Bytes(doc, ExportFormat::Binary, c.options)), c.instants) << c.what;
  }
}

TEST(DataSampling, TimeScaleStepIsAlignedToTheOrigin) {
  CPlsDoc doc;
  NarrowView(doc);
  doc.timeAxis.originTime = 3000;
  doc.AppendSignal(TimeBus());
  // A bare row with a period acts as a time scale, and DataTimeScaleList offers it as "10ns" for
  // the period -10000.
  CSignal scale;
  scale.kind = KIND_ROW;
  scale.period = -10000;  // negated in angle mode
  doc.AppendSignal(scale);
  ASSERT_EQ(DataTimeScaleList(doc), std::vector<std::string>{"10ns"});
  DataExportOptions options = Fixed("T", "");
  // The scale mode needs both the list index and its text. The refusal tests show that an index
  // with an empty or unreadable text is an internal error.
  options.periodMode = DATA_PERIOD_SCALE;
  options.periodScale = 0;
  options.periodScaleText = "10ns";
  // Relative instants 0, 10, 20, 30ns are the absolute 3, 13, 23, 33ns.
  EXPECT_EQ(Hex(Bytes(doc, ExportFormat::Binary, options)), "000A141E");
}

class ClockSampling : public ::testing::Test {
 protected:
  void SetUp() override {
    NarrowView(doc);
    doc.AppendSignal(NamedRow(KIND_BUS, "T", "0 =00, 5 =05, 10 =0A, 15 =0F, 20 =14, 25 =19", 8, RADIX_HEX));
    // The name's second line does not appear in the list DataClockList offers, so the options
    // match the clock by "CLK" alone.
    CSignal clock = NamedRow(KIND_CLOCK, "CLK\r\nsecond line", "0 L, 5 H, 10 L, 15 H, 20 L, 25 L");
    clock.period = 10000;
    clock.duty = 50;
    clock.lengthMode = 0;  // a clock of fixed length
    clock.endTime = 25000;
    doc.AppendSignal(clock);
    // After ExtendClocks the wave must still be the one given, or the expected words below would
    // not hold.
    doc.ExtendClocks(0);
    // The clock as the export sees it.
    EXPECT_EQ(testing::WaveText(doc.signals[1]), "0 L, 5 H, 10 L, 15 H, 20 L, 25 L");
  }
  // Samples T at the chosen edges of the first clock in the list, CLK.
  DataExportOptions Clock(int edge) {
    DataExportOptions options = Fixed("T", "");
    options.periodMode = DATA_PERIOD_CLOCK;
    options.periodClock = 0;
    options.periodClockName = "CLK";
    options.periodEdge = edge;
    return options;
  }
  CPlsDoc doc;
};

TEST_F(ClockSampling, EdgesOfTheChosenKind) {
  EXPECT_EQ(DataClockList(doc.signals), std::vector<std::string>{"CLK"});
  // Rising edges lie at 5 and 15ns and falling edges at 10 and 20ns. Neither the start at 0 nor
  // 25, which stays low, counts as an edge.
  EXPECT_EQ(Hex(Bytes(doc, ExportFormat::Binary, Clock(DATA_EDGE_RISE))), "050F");
  EXPECT_EQ(Hex(Bytes(doc, ExportFormat::Binary, Clock(DATA_EDGE_FALL))), "0A14");
  EXPECT_EQ(Hex(Bytes(doc, ExportFormat::Binary, Clock(DATA_EDGE_BOTH))), "050A0F14");
  // A range starting on an edge takes it; one starting between edges the next.
  EXPECT_EQ(Hex(Bytes(doc, ExportFormat::Binary, Ranged(Clock(DATA_EDGE_RISE), 15, 25, false))), "0F");
  EXPECT_EQ(Hex(Bytes(doc, ExportFormat::Binary, Ranged(Clock(DATA_EDGE_BOTH), 11, 25, false))), "0F14");
}

// ---- Intel HEX ----------------------------------------------------------------------------

TEST(IntelHexRecords, ChecksumsAsTheFormatDefines) {
  // The checksum is the two's complement of the byte sum. 02+00+00+02+00+00 = 04 gives FC,
  // 02+02+10 = 14 gives EC, the empty record at 0x20 sums to 20 and gives E0, and end of file 01
  // gives FF.
  EXPECT_EQ(IntelHexRecord(2, 0, std::string("\0\0", 2)), ":020000020000FC\r\n");
  EXPECT_EQ(IntelHexRecord(2, 0, std::string("\x10\0", 2)), ":020000021000EC\r\n");
  EXPECT_EQ(IntelHexRecord(0, 0x20, ""), ":00002000E0\r\n");
  EXPECT_EQ(IntelHexRecord(1, 0, ""), ":00000001FF\r\n");
}

TEST(IntelHexExport, TwoWordsThirtyTwoBytesAndTheSegmentAfter64KiB) {
  TempDir dir;
  {
    CPlsDoc doc;
    NarrowView(doc);
    doc.AppendSignal(NamedRow(KIND_BUS, "D", "0 =12, 10 =34, 20 =34", 8, RADIX_HEX));
    const std::string text = Bytes(doc, ExportFormat::IntelHex, Fixed("D", "10ns"));
    // A segment record for 0, one data record 12 34 at address 0 (sum 48, checksum B8), then end
    // of file.
    EXPECT_EQ(text, ":020000020000FC\r\n:020000001234B8\r\n:00000001FF\r\n");
    CheckIntelHex(dir, text, "\x12\x34");
  }
  {
    CPlsDoc doc;
    NarrowView(doc);
    // 0x34 lasts from 10 to 320ns, so there are 32 bytes, one full 32-byte record. The expected
    // text then holds an empty data record at the next address, 0x20, before end of file.
    doc.AppendSignal(NamedRow(KIND_BUS, "D", "0 =12, 10 =34, 320 =34", 8, RADIX_HEX));
    const std::string text = Bytes(doc, ExportFormat::IntelHex, Fixed("D", "10ns"));
    std::string data = "\x12" + std::string(31, '\x34');
    EXPECT_EQ(text, ":020000020000FC\r\n" + IntelHexRecord(0, 0, data) + ":00002000E0\r\n:00000001FF\r\n");
    CheckIntelHex(dir, text, data);
  }
  {
    // 65536 + 4 bytes, the 16-bit words of a counting bus.
    CPlsDoc doc;
    NarrowView(doc);
    std::string wave;
    std::string data;
    // Bus value i lies at i ns. Endian 1 writes the high byte first, so 32770 two-byte words make
    // 65540 bytes.
    for (int i = 0; i < 32770; ++i) {
      wave += std::to_string(i) + " =" + std::to_string(i) + ", ";
      data += static_cast<char>((i >> 8) & 0xFF);
      data += static_cast<char>(i & 0xFF);
    }
    wave += "32770 =0";
    doc.AppendSignal(NamedRow(KIND_BUS, "C", wave, 16, RADIX_DEC));
    DataExportOptions options = Fixed("C", "1ns", 1);
    options.endian = 1;
    const std::string text = Bytes(doc, ExportFormat::IntelHex, options);
    // The record at 0xFFE0 holds bytes 65504 to 65535, the last of the first 64KiB. The next byte
    // needs segment 0x1000 (0x1000 × 16 = 65536), after which the address starts again at 0 for
    // the four bytes left.
    const std::string lastFull = IntelHexRecord(0, 0xFFE0, data.substr(65504, 32));
    const size_t at = text.find(lastFull);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.substr(at + lastFull.size()),
              ":020000021000EC\r\n" + IntelHexRecord(0, 0, data.substr(65536)) + ":00000001FF\r\n");
    CheckIntelHex(dir, text, data);
  }
}

// ---- Problems that do not stop the export ----------------------------------------------

TEST(DataWarnings, EachKindOnceAndItsBitsZero) {
  CPlsDoc doc;
  NarrowView(doc);
  // Words are taken at 0, 10 and 20ns. Z with zz gives 0, H with the 7-bit 0x7F gives eight ones
  // (0xFF), and X with GG gives 0. Z and X both occur yet raise one warning, and the same holds
  // for the two bad bus texts.
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 Z, 10 H, 20 X, 30 X"));
  doc.AppendSignal(NamedRow(KIND_BUS, "B", "0 =zz, 10 =7F, 20 =GG, 30 =0", 7, RADIX_HEX));
  const DataBytes result = MakeDataBytes(doc, ExportFormat::Binary, Fixed("A+B", "10ns"));
  EXPECT_EQ(result.message, "");
  EXPECT_EQ(Hex(result.bytes), "00FF00");
  EXPECT_EQ(result.warnings,
            (std::vector<std::string>{std::string(msg::DataNotLowHigh), std::string(msg::DataBusNotBinary)}));
}

// ---- Refusals ---------------------------------------------------------------------------

TEST(DataRefusals, EveryOptionMessage) {
  // Each case starts from valid fixed options and makes one change, so the message comes from that
  // change alone.
  const auto with = [](auto change) {
    DataExportOptions options = Fixed("1+0+1+0+0+0+0+1", "10ns");
    change(options);
    return options;
  };
  // The internal-error message, numbered by the check that raised it.
  const auto internal = [](int step) { return "内部ｴﾗｰが発生しました。(SaveAsOther" + std::to_string(step) + ")"; };
  struct Case {
    const char* what;
    DataExportOptions options;
    std::string message;
  };
  // Clock mode is 0 and scale mode 2 here. Without a chosen index each refuses with its own
  // message, while a chosen index whose name is empty or matches nothing is an internal error. The
  // base combination has 8 bits for one-byte words, so the bit-count case drops one.
  const Case cases[] = {
      {"period", with([](auto& o) { o.periodText = "fast"; }), std::string(msg::DataPeriodUnreadable)},
      {"zero period", with([](auto& o) { o.periodText = "0ns"; }), std::string(msg::DataZeroStep)},
      {"no time scale", with([](auto& o) { o.periodMode = 2; }), std::string(msg::DataNoTimeScale)},
      {"scale text empty", with([](auto& o) { o.periodMode = 2; o.periodScale = 0; }), internal(2)},
      {"scale text bad", with([](auto& o) { o.periodMode = 2; o.periodScale = 0; o.periodScaleText = "x"; }),
       internal(3)},
      {"no clock", with([](auto& o) { o.periodMode = 0; }), std::string(msg::DataNoClock)},
      {"clock name empty", with([](auto& o) { o.periodMode = 0; o.periodClock = 0; }), internal(0)},
      {"clock not found", with([](auto& o) { o.periodMode = 0; o.periodClock = 0; o.periodClockName = "A"; }),
       internal(1)},
      {"clock without period",
       with([](auto& o) { o.periodMode = 0; o.periodClock = 0; o.periodClockName = "STILL"; }),
       std::string(msg::DataZeroStep)},
      {"edge", with([](auto& o) { o.periodMode = 0; o.periodClock = 0; o.periodClockName = "CLK"; o.periodEdge = 3; }),
       internal(9)},
      {"mode", with([](auto& o) { o.periodMode = 3; }), internal(4)},
      {"width", with([](auto& o) { o.width = 6; }), internal(5)},
      {"combination", with([](auto& o) { o.combination = "NONE"; }),
       FillText(msg::CombinationNotFound, "NONE")},
      {"empty combination", with([](auto& o) { o.combination = ""; }), std::string(msg::CombinationEmpty)},
      {"range after the chart", with([](auto& o) { o = Ranged(o, 200000, 300000, false); }), std::string(msg::WrongRange)},
      {"aligned range without an instant", with([](auto& o) { o = Ranged(o, 1, 9, true); }),
       std::string(msg::WrongRange)},
      {"bit count", with([](auto& o) { o.combination = "1+0+1+0+0+0+0"; }), std::string(msg::DataBitCount)},
      // 100us sampled every 1ps.
      {"too much data", with([](auto& o) { o.periodText = "1ps"; }),
       FillText(msg::DataTooLarge, std::to_string(100000000))},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    NarrowView(doc);
    // A runs to 100000ns, which sets the chart's end for the range and size cases. STILL, a clock
    // with period 0, gives the zero-step case.
    doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 100000 L"));
    CSignal clock = NamedRow(KIND_CLOCK, "CLK", "0 L, 5 H, 10 L, 15 H, 20 L, 25 L");
    clock.period = 10000;
    clock.duty = 50;
    clock.lengthMode = 0;  // a clock of fixed length
    clock.endTime = 25000;
    doc.AppendSignal(clock);
    CSignal still = NamedRow(KIND_CLOCK, "STILL", "0 L, 40 L");
    still.period = 0;
    doc.AppendSignal(still);
    EXPECT_EQ(MakeDataBytes(doc, ExportFormat::Binary, c.options).message, c.message) << c.what;
  }
}

TEST(DataRefusals, IntelHexStopsAtOneMebibyte) {
  CPlsDoc doc;
  NarrowView(doc);
  // A runs to 1048577ns, so sampling every 1ns gives 1048577 one-byte words, one more than 1MiB.
  // Intel HEX refuses that, while binary writes every word.
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 1048577 L"));
  const DataExportOptions options = Fixed("1+0+1+0+0+0+0+1", "1ns");
  EXPECT_EQ(MakeDataBytes(doc, ExportFormat::IntelHex, options).message, msg::DataHexTooLarge);
  EXPECT_EQ(MakeDataBytes(doc, ExportFormat::Binary, options).bytes.size(), 1048577u);
}

// ---- The file --------------------------------------------------------------------------

TEST(DataFile, WrittenAtomicallyAndKeptOnRefusal) {
  TempDir dir;
  const std::string path = dir / "out.bin";
  CPlsDoc doc;
  NarrowView(doc);
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 20 L"));
  DataExportOptions options = Fixed("1+0+1+0+0+0+0+1", "10ns");

  // A ends at 20ns, so two 10ns words, each the constant 0xA1.
  ExportResult result = WriteDataExport(doc, ExportFormat::Binary, options, path);
  EXPECT_TRUE(result.done());
  EXPECT_EQ(result.caption, ExportTitle(ExportFormat::Binary, path));
  EXPECT_EQ(FileBytes(path), "\xA1\xA1");

  // Seven bits for a width of eight: refused, and the previous file stays.
  options.combination = "1+0+1+0+0+0+0";
  result = WriteDataExport(doc, ExportFormat::Binary, options, path);
  // A refusal gets Correct rather than Done, and the file on disk is left as it was.
  EXPECT_EQ(result.status, ExportStatus::Correct);
  EXPECT_EQ(result.message, msg::DataBitCount);
  EXPECT_EQ(FileBytes(path), "\xA1\xA1");
  // Nothing is created where no file was.
  EXPECT_EQ(WriteDataExport(doc, ExportFormat::Text, options, dir / "new.txt").message, msg::DataBitCount);
  EXPECT_FALSE(std::filesystem::exists(dir / "new.txt"));

  // The combination still has seven bits here, yet the message is about the path, so the path is
  // checked before the bits.
  EXPECT_EQ(WriteDataExport(doc, ExportFormat::Binary, options, "").message, msg::NoOutputFile);
  // Back to eight bits, so the missing folder is what fails.
  options.combination = "1+0+1+0+0+0+0+1";
  EXPECT_EQ(WriteDataExport(doc, ExportFormat::Binary, options, dir / "no/such/dir.bin").message,
            msg::OutputNotCreated);
}

TEST(DataOptions, SettingsRoundTripIncludingTheChosenEntries) {
  ExportSettings settings;
  // Width 3 and the clock and scale indexes are stored as they are. fromOrigin true is stored as
  // periodFromOrigin 1.
  DataExportOptions options = Ranged(Fixed("A+B", "5ns", 3), 1, 2, true);
  options.endian = 1;
  options.periodMode = 0;
  options.periodEdge = 2;
  options.periodClock = 1;
  options.periodScale = 2;
  options.periodClockName = "CLK";
  options.periodScaleText = "10ns";
  options.Store(settings);
  EXPECT_EQ(settings.periodClockName, "CLK");
  EXPECT_EQ(settings.periodScaleText, "10ns");
  EXPECT_EQ(settings.periodFromOrigin, 1);
  ExportSettings again;
  // Reading the settings back and storing them again must give equal settings, so no field is lost
  // or altered on the way.
  DataExportOptions::FromSettings(settings).Store(again);
  EXPECT_EQ(again, settings);
}

}  // namespace
}  // namespace pulsor
