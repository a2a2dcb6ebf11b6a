/*
 * Tests the raw-data importers: plain binary files, text files with one number per line, and Intel
 * HEX files, each read into one bus row or one row per bit. Options builds the settings with a
 * fixed 10 ns period, so each sample spans 10 ns, and Rows with WaveText prints every row as text
 * for comparison. Successful reads end each row with a point one period after the last sample.
 * Refused, failed and cancelled reads are checked to leave the document without signals.
 */
#include "temp_file.h"
#include "import/raw_readers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../model/wave_text.h"
#include "import/import_messages.h"
#include "view/geometry.h"

namespace pulsor {
namespace {

using testing::TempFile;

using testing::WaveText;

// PULSOR_TEST_DATA is a build definition, so the HEX samples are read from the source tree.
const std::string kHex = std::string(PULSOR_TEST_DATA) + "/hex/";


// Options: bytes per sample, bus or bits, and the rest.
RawImportOptions Options(int bytes, bool bus, bool bigEndian = false, bool reverseBits = false,
                         bool removeDuplicates = true, int radixIndex = 0) {
  RawImportOptions options;
  // 1, 2 and 4 bytes map to indices 0, 1 and 2; any other count falls to 4 bytes.
  options.dataSizeIndex = bytes == 1 ? 0 : bytes == 2 ? 1 : 2;
  options.conversionIndex = bus ? 1 : 0;
  options.endianIndex = bigEndian ? 1 : 0;
  options.bitOrderIndex = reverseBits ? 1 : 0;
  options.removeDuplicateEdges = removeDuplicates;
  options.radixIndex = radixIndex;
  // Tests that need another period overwrite this entry.
  options.periodEntry = "10ns";
  return options;
}

// Every row's waveform, one per line.
std::string Rows(const CPlsDoc& doc) {
  std::string out;
  for (const CSignal& row : doc.signals) out += row.name + ": " + WaveText(row) + "\n";
  return out;
}

TEST(BinaryImport, SamplesOfOneTwoAndFourBytes) {
  struct Case {
    const char* what;
    std::string bytes;
    RawImportOptions options;
    const char* rows;
  };
  const Case cases[] = {
      // The fifth byte makes no sample of two.
      {"2 bytes little endian", "\x12\x34\x56\x78\x9A", Options(2, true), "signal: 0 =3412, 10 =7856, 20 =7856\n"},
      {"2 bytes big endian", "\x12\x34\x56\x78\x9A", Options(2, true, true), "signal: 0 =1234, 10 =5678, 20 =5678\n"},
      {"4 bytes", "\x01\x02\x03\x04", Options(4, true), "signal: 0 =04030201, 10 =04030201\n"},
      {"bit order", "\x01", Options(1, true, false, true), "signal: 0 =80, 10 =80\n"},
  };
  for (const Case& c : cases) {
    TempFile file(c.bytes);
    CPlsDoc doc;
    const ImportResult result = LoadByBin(doc, file.path(), c.options);
    ASSERT_TRUE(result.ok) << c.what << ": " << result.message;
    EXPECT_EQ(Rows(doc), c.rows) << c.what;
    // Bus width is 8 bits per byte of sample, so 16 or 32.
    EXPECT_EQ(doc.signals[0].busWidth, 8 * c.options.BytesPerSample()) << c.what;
    EXPECT_EQ(doc.signals[0].radix, RADIX_HEX) << c.what;
  }
}

TEST(BinaryImport, OneRowPerBitWithTheEndMark) {
  const std::string bytes = "\x05\x05\x04";
  TempFile file(bytes);
  CPlsDoc doc;
  ASSERT_TRUE(LoadByBin(doc, file.path(), Options(1, false)).ok);
  ASSERT_EQ(doc.signals.size(), 8u);
  // One row per bit of the byte, named with its bit index.
  EXPECT_EQ(doc.signals[0].name, "signal[0]");
  // Duplicates removed; the end mark turns to the other level.
  EXPECT_EQ(WaveText(doc.signals[0]), "0 H, 20 L, 30 H");
  // Bit 0 of 05, 05, 04 is 1, 1, 0, bit 1 is always 0, and bit 2 is always 1; each row closes at
  // 30 ns on the level opposite its last.
  EXPECT_EQ(WaveText(doc.signals[1]), "0 L, 30 H");
  EXPECT_EQ(WaveText(doc.signals[2]), "0 H, 30 L");
  // 32 pixels per period; the main grid is the period.
  EXPECT_LE(TimePerPixel(doc), 10000.0 / 32 * 1.0001);
  // 10000 ps, one period; the check above lets TimePerPixel exceed 10000 / 32 = 312.5 ps by 0.01 %
  // at most.
  EXPECT_EQ(doc.timeAxis.grids.front().step, 10000);
  EXPECT_EQ(doc.timeAxis.printTickSpacing, doc.timeAxis.tickSpacing);

  CPlsDoc kept;
  ASSERT_TRUE(LoadByBin(kept, file.path(), Options(1, false, false, false, false)).ok);
  // With duplicates kept, the repeated high at 10 ns stays.
  EXPECT_EQ(WaveText(kept.signals[0]), "0 H, 10 H, 20 L, 30 H");
}

TEST(TextImport, LinesGiveBytesByTheirLengthAndRadix) {
  struct Case {
    const char* what;
    std::string text;
    int bytes;
    int radixIndex;
    const char* rows;
  };
  const Case cases[] = {
      {"binary 1010", "1010\n", 1, 0, "signal: 0 =0A, 10 =0A\n"},
      // Sixteen binary digits give 01 then 02.
      {"sixteen binary digits", "0000000100000010\r\n", 2, 0, "signal: 0 =0201, 10 =0201\n"},
      {"hex lines 12 and 34", "12\n\n34\n", 2, 3, "signal: 0 =3412, 10 =3412\n"},
      // Six hexadecimal digits give four bytes: 00 12 34 56.
      {"six hex digits", "123456\n", 1, 3, "signal: 0 =00, 10 =12, 20 =34, 30 =56, 40 =56\n"},
      {"decimal", "200\n7\n", 1, 2, "signal: 0 =C8, 10 =07, 20 =07\n"},
      // A line that is no number ends the data, quietly.
      {"not a number", "01\nzz\n02\n", 1, 3, "signal: 0 =01, 10 =01\n"},
  };
  for (const Case& c : cases) {
    TempFile file(c.text);
    CPlsDoc doc;
    const ImportResult result = LoadByTxt(doc, file.path(), Options(c.bytes, true, false, false, false, c.radixIndex));
    ASSERT_TRUE(result.ok) << c.what << ": " << result.message;
    EXPECT_EQ(Rows(doc), c.rows) << c.what;
  }
}

TEST(IntelHexImport, PlacesBytesByAddressFromRealFiles) {
  struct Case {
    const char* file;
    int bytes;
    const char* rows;
  };
  const Case cases[] = {
      // X until the data at 0x10 starts, at 160 ns.
      {"at10.hex", 1, "signal: 0 X, 160 =01, 170 =02, 180 =03, 190 =04, 200 =04\n"},
      // One byte without data in the gap: X from 40 ns until the data at 0x08.
      {"gap.hex", 1, "signal: 0 =01, 10 =02, 20 =03, 30 =04, 40 X, 80 =08, 90 =09, 100 =0A, 110 =0B, 120 =0B\n"},
      // The byte without data pairs with the next one, and the last byte
      // makes no sample of two.
      {"gap.hex", 2, "signal: 0 =0201, 10 =0403, 20 X, 45 =0A09, 55 =0A09\n"},
      // Extended linear and segment addresses place the bytes above 64 KiB.
      {"linear.hex", 1, "signal: 0 =01, 10 =02, 20 =03, 30 =04, 40 X, 655360 =AA, 655370 =BB, 655380 =BB\n"},
      {"segment.hex", 1, "signal: 0 X, 745600 =AA, 745610 =BB, 745620 =BB\n"},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    const ImportResult result = LoadByIntelHEX(doc, kHex + c.file, Options(c.bytes, true));
    ASSERT_TRUE(result.ok) << c.file << ": " << result.message;
    EXPECT_TRUE(result.warnings.empty()) << c.file;
    EXPECT_EQ(Rows(doc), c.rows) << c.file << " " << c.bytes;
  }
}

TEST(IntelHexImport, BitsStartAtXAndBadChecksumsDrawRed) {
  CPlsDoc doc;
  ImportResult result = LoadByIntelHEX(doc, kHex + "at10.hex", Options(1, false));
  ASSERT_TRUE(result.ok);
  // Bit 0 of 01, 02, 03, 04 is 1, 0, 1, 0; the row is X until the data starts at 160 ns and closes
  // high at 200 ns.
  EXPECT_EQ(WaveText(doc.signals[0]), "0 X, 160 H, 170 L, 180 H, 190 L, 200 H");

  CPlsDoc bad;
  result = LoadByIntelHEX(bad, kHex + "badsum.hex", Options(1, true));
  ASSERT_TRUE(result.ok);
  // A bad checksum still imports the data and adds exactly one warning.
  EXPECT_EQ(result.warnings, std::vector<std::string>{std::string(msg::HexChecksumError)});
  EXPECT_EQ(WaveText(bad.signals[0]), "0 =01, 10 =02, 20 =03, 30 =04, 40 =04");
  // Each point of the row, including the closing one, is drawn in colour 0x0000FF.
  for (const SEdge& edge : bad.signals[0].edges) EXPECT_EQ(edge.color(), 0x0000FF);
}

TEST(RawImport, RefusalsLeaveTheChartAlone) {
  TempFile endOnly(":00000001FF\n");
  TempFile empty("");
  TempFile invalidFirst(":04000000010203\n");
  struct Case {
    const char* what;
    ImportResult (*read)(CPlsDoc&, const std::string&, RawImportOptions, ImportProgress*);
    std::string path;
    std::string period;
    std::string message;
  };
  const Case cases[] = {
      {"hex without data", LoadByIntelHEX, endOnly.path(), "10ns", std::string(msg::HexNoData)},
      {"empty hex", LoadByIntelHEX, empty.path(), "10ns", std::string(msg::HexNoData)},
      {"invalid first record", LoadByIntelHEX, invalidFirst.path(), "10ns", std::string(msg::HexNoData)},
      {"no period", LoadByBin, empty.path(), "", std::string(msg::ImportPeriodNotReadable)},
      {"zero period", LoadByTxt, empty.path(), "0", std::string(msg::ImportPeriodNotReadable)},
      {"missing file", LoadByBin, "/nonexistent/data.bin", "10ns", std::string(msg::ImportFileNotOpened)},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    RawImportOptions options = Options(1, true);
    options.periodEntry = c.period;
    // Progress is passed as null explicitly, because a function pointer does not carry default
    // arguments.
    const ImportResult result = c.read(doc, c.path, options, nullptr);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_EQ(result.message, c.message) << c.what;
    EXPECT_TRUE(doc.signals.empty()) << c.what;
  }
  // Index 3 is past the three sizes, so the read fails with an internal error of its own.
  RawImportOptions outOfRange = Options(1, true);
  outOfRange.dataSizeIndex = 3;
  CPlsDoc doc;
  EXPECT_EQ(LoadByBin(doc, empty.path(), outOfRange).message, "内部ｴﾗｰが発生しました。(LoadByBin0)");
}

// Stops at the first report.
class Stop : public ImportProgress {
 public:
  // Cancels at the first progress report.
  bool Report(double) override { return false; }
};

TEST(RawImport, ACancelledReadLeavesTheChartAlone) {
  // 65536 bytes of 0x55 split into bit rows, so reading takes long enough to report progress.
  TempFile file(std::string(1 << 16, '\x55'));
  CPlsDoc doc;
  Stop stop;
  const ImportResult result = LoadByBin(doc, file.path(), Options(1, false), &stop);
  EXPECT_TRUE(result.cancelled);
  EXPECT_TRUE(doc.signals.empty());
}

}  // namespace
}  // namespace pulsor
