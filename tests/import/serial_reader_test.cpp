#include "temp_file.h"
#include "import/serial_pattern_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/chart_ops.h"
#include "document/document_json.h"
#include "import/import_messages.h"

namespace pulsor {
namespace {

using testing::TempFile;

constexpr double P = 100000.0;  // CLOCK 10MHz, in ps
constexpr int kDesktop = 1000;


// The value a row shows at time t.
int32_t At(const CSignal& row, double t) {
  int32_t value = -1;
  for (const SEdge& edge : row.edges) {
    if (edge.time > t) break;
    value = edge.value();
  }
  return value;
}

const CSignal& Row(const CPlsDoc& doc, std::string_view name) {
  for (const CSignal& row : doc.signals) {
    if (row.name == name) return row;
  }
  ADD_FAILURE() << "no row " << name;
  return doc.signals[0];
}

class SerialReaderTest : public ::testing::Test {
 protected:
  ImportResult Load(const std::string& text, ImportProgress* progress = nullptr) {
    TempFile file(text, ".txt");
    return LoadBySerialPattern(doc, file.path(), kDesktop, progress);
  }
  // Every bit k of the first access as the row shows it at the bit's start
  // plus `offset`.
  std::vector<int32_t> Bits(std::string_view name, int count, double offset = P / 4, double first = P) {
    std::vector<int32_t> values;
    for (int k = 0; k < count; ++k) values.push_back(At(Row(doc, name), first + k * P + offset));
    return values;
  }
  CPlsDoc doc;
};

std::vector<int32_t> Levels(std::string_view bits) {
  std::vector<int32_t> values;
  for (char c : bits) values.push_back(c == '0' ? LV_L : c == '1' ? LV_H : LV_X);
  return values;
}

// ---- SPI ---------------------------------------------------------------------------

struct SpiModeCase {
  int mode;
  int32_t idle, firstHalf, secondHalf;  // SCK
};

class SpiModeTest : public SerialReaderTest, public ::testing::WithParamInterface<SpiModeCase> {};

// Modes 0 and 1 idle the clock low, 2 and 3 high; modes 0 and 3 sample on
// the rising edge in the middle of the bit, 1 and 2 on the falling one.
TEST_P(SpiModeTest, ClockPolarityAndSamplingEdge) {
  const SpiModeCase c = GetParam();
  ASSERT_TRUE(Load("MODE 1\nCLOCK 10MHz\nSPIMODE " + std::to_string(c.mode) +
                   "\nOPCODE WREN W 10 0 0\nWREN\nWREN\n")
                  .ok);
  const CSignal& sck = Row(doc, "SCK");
  EXPECT_EQ(At(sck, 0), c.idle);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(At(sck, P + k * P), c.firstHalf) << k;
    EXPECT_EQ(At(sck, P + k * P + P / 2), c.secondHalf) << k;
  }
  // The last bit's levels hold one more period, then the end mark idles.
  EXPECT_EQ(At(sck, 5 * P), c.secondHalf);
  EXPECT_EQ(sck.edges.back().time, 6 * P);
  EXPECT_EQ(sck.edges.back().value(), c.idle);
  // The select is low during the bits (negative logic), high outside them.
  const CSignal& cs = Row(doc, "CS");
  EXPECT_EQ(cs.negativeLogic, 1);
  EXPECT_EQ(At(cs, 0), LV_H);
  EXPECT_EQ(At(cs, P), LV_L);
  EXPECT_EQ(At(cs, 5 * P), LV_L);
  EXPECT_EQ(At(cs, 6 * P), LV_H);
  EXPECT_EQ(Bits("SI", 4), Levels("1010"));
}

INSTANTIATE_TEST_SUITE_P(Modes, SpiModeTest,
                         ::testing::Values(SpiModeCase{0, LV_L, LV_L, LV_H}, SpiModeCase{1, LV_L, LV_H, LV_L},
                                           SpiModeCase{2, LV_H, LV_H, LV_L}, SpiModeCase{3, LV_H, LV_L, LV_H}));

// A list without MODE is SPI in mode 0; CLOCK 10MHz is a 100000 ps period,
// the first access starts one period in, and the grid steps by half a period.
TEST_F(SerialReaderTest, DefaultsToSpiModeZeroAndSetsTheView) {
  ASSERT_TRUE(Load("CLOCK 10MHz\r\nOPCODE WRITE W 00000010 8 0 // a comment\r\nWRITE 10100101 extra\r\n").ok);
  ASSERT_EQ(doc.signals.size(), 5u);
  const std::vector<std::string> names = {"CS", "SCK", "SI", "SO", ""};
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(doc.signals[i].name, names[i]);
  EXPECT_EQ(doc.signals[4].kind, KIND_ROW);
  EXPECT_EQ(At(Row(doc, "SCK"), 0), LV_L);
  EXPECT_EQ(At(Row(doc, "SCK"), P + P / 2), LV_H);

  // 16 bits write on SI; SO stays high impedance.
  EXPECT_EQ(Bits("SI", 16), Levels("0000001010100101"));
  for (const SEdge& edge : Row(doc, "SO").edges) EXPECT_EQ(edge.value(), LV_Z);
  EXPECT_EQ(At(Row(doc, "SI"), 18 * P), LV_HL);
  EXPECT_EQ(doc.ChartEndTime(), 18 * P);
  for (const CSignal& row : doc.signals) {
    for (const SEdge& edge : row.edges) EXPECT_EQ(edge.Style().edgeAngle, 90);
  }

  // The label: the first three tokens, at the access's start, on the blank row.
  ASSERT_EQ(doc.comments.size(), 1u);
  const SComment& label = doc.comments[0];
  EXPECT_EQ(label.text, "WRITE 10100101 extra");
  EXPECT_EQ(label.time1, P);
  EXPECT_EQ(label.time2, P);
  EXPECT_EQ(label.y1, RowTopContentY(doc, 4) + 4);
  EXPECT_EQ(label.y2, RowTopContentY(doc, 4) + 16);
  EXPECT_EQ(label.color, 0xFF0000);
  EXPECT_EQ(label.lineStyle, 3);

  ASSERT_FALSE(doc.timeAxis.grids.empty());
  EXPECT_EQ(doc.timeAxis.grids.front().step, P / 2);
  EXPECT_EQ(doc.timeAxis.grids.front().snap, 0);
  EXPECT_EQ(doc.timeAxis.printTickTime, doc.timeAxis.tickTime);
}

// A read opcode drives SI for its opcode and address bits and SO carries
// the data after them, SI at either level meanwhile.
TEST_F(SerialReaderTest, SpiReadHandsTheDataToSo) {
  ASSERT_TRUE(Load("CLOCK 10MHz\nOPCODE READ R 00000011 8 8\nREAD 10100101 1x0x0011\n").ok);
  const std::vector<int32_t> si = Bits("SI", 24);
  const std::vector<int32_t> so = Bits("SO", 24);
  EXPECT_EQ(std::vector<int32_t>(si.begin(), si.begin() + 16), Levels("0000001110100101"));
  EXPECT_EQ(std::vector<int32_t>(si.begin() + 16, si.end()), std::vector<int32_t>(8, LV_HL));
  EXPECT_EQ(std::vector<int32_t>(so.begin(), so.begin() + 16), std::vector<int32_t>(16, LV_Z));
  EXPECT_EQ(std::vector<int32_t>(so.begin() + 16, so.end()), Levels("1x0x0011"));
  EXPECT_EQ(doc.comments.at(0).text, "READ 10100101 1x0x0011");
}

// With a wait the select goes high between accesses for that many periods;
// without one it stays low from one access into the next.
TEST_F(SerialReaderTest, AccessWaitSeparatesAccesses) {
  const std::string list = "CLOCK 10MHz\nOPCODE A W 1x0 0 0\nA\nA\n";
  ASSERT_TRUE(Load("ACCWAIT 2\n" + list).ok);
  const CSignal& cs = Row(doc, "CS");
  EXPECT_EQ(At(cs, 3.5 * P), LV_L);
  EXPECT_EQ(At(cs, 4 * P), LV_H);
  EXPECT_EQ(At(cs, 5.5 * P), LV_H);
  EXPECT_EQ(At(cs, 6 * P), LV_L);
  EXPECT_EQ(Bits("SI", 3), Levels("1x0"));
  EXPECT_EQ(Bits("SI", 3, P / 4, 6 * P), Levels("1x0"));
  EXPECT_EQ(doc.comments.at(1).time1, 6 * P);

  CPlsDoc tight;
  TempFile file("ACCWAIT 0\n" + list, ".txt");
  ASSERT_TRUE(LoadBySerialPattern(tight, file.path(), kDesktop).ok);
  // Duplicates removed (the removal keeps a row's last change point, the
  // last bit's): high, low through both accesses and the period after them,
  // high at the end.
  const CSignal& cs0 = Row(tight, "CS");
  std::vector<std::pair<double, int32_t>> edges;
  for (const SEdge& edge : cs0.edges) edges.emplace_back(edge.time, edge.value());
  EXPECT_EQ(edges, (std::vector<std::pair<double, int32_t>>{{0, LV_H}, {P, LV_L}, {6 * P, LV_L}, {8 * P, LV_H}}));
}

TEST_F(SerialReaderTest, MicrowireSelectsHighAndClocksLowFirst) {
  ASSERT_TRUE(Load("MODE 0\nCLOCK 10MHz\nOPCODE EWEN w 10011 0 0\nEWEN\n").ok);
  std::vector<std::string> names;
  for (const CSignal& row : doc.signals) names.push_back(row.name);
  EXPECT_EQ(names, (std::vector<std::string>{"CS", "SK", "DI", "DO", ""}));
  EXPECT_EQ(Row(doc, "CS").negativeLogic, 0);
  EXPECT_EQ(At(Row(doc, "CS"), 0), LV_L);
  EXPECT_EQ(Bits("CS", 5), std::vector<int32_t>(5, LV_H));
  EXPECT_EQ(Bits("SK", 5), std::vector<int32_t>(5, LV_L));
  EXPECT_EQ(Bits("SK", 5, 3 * P / 4), std::vector<int32_t>(5, LV_H));
  EXPECT_EQ(Bits("DI", 5), Levels("10011"));
  EXPECT_EQ(At(Row(doc, "CS"), 7 * P), LV_L);
  EXPECT_EQ(At(Row(doc, "DO"), 3 * P), LV_Z);
}

// ---- I2C ---------------------------------------------------------------------------

// What SDA shows a quarter into each period: a start/stop bracket is low
// there (it rises at three quarters), bits are themselves.
TEST_F(SerialReaderTest, I2cWriteDrawsBracketsControlByteAndThreeAcknowledges) {
  ASSERT_TRUE(Load("MODE 2\nCLOCK 10MHz\nW 1010 001 00000001 11110000\n").ok);
  ASSERT_EQ(doc.signals.size(), 3u);
  EXPECT_EQ(doc.signals[0].name, "SDA");
  EXPECT_EQ(doc.signals[1].name, "SCL");
  EXPECT_EQ(At(doc.signals[0], 0), LV_H);
  EXPECT_EQ(At(doc.signals[1], 0), LV_L);
  //                        [ control   ack word     ack data     ack ]
  const std::string expected = "0" "10100010" "0" "00000001" "0" "11110000" "0" "0";
  EXPECT_EQ(Bits("SDA", 29), Levels(expected));
  EXPECT_EQ(At(Row(doc, "SDA"), P + 3 * P / 4), LV_H);        // start bracket rises
  EXPECT_EQ(At(Row(doc, "SDA"), 29 * P + 3 * P / 4), LV_H);   // stop bracket rises
  EXPECT_EQ(Bits("SCL", 29), std::vector<int32_t>(29, LV_L));
  EXPECT_EQ(Bits("SCL", 29, 3 * P / 4), std::vector<int32_t>(29, LV_H));
  EXPECT_EQ(doc.ChartEndTime(), 31 * P);
  EXPECT_EQ(doc.comments.at(0).text, "W 1010 001 00000001 11110000");
}

TEST_F(SerialReaderTest, I2cReadWritesTheAddressThenReadsWithAFinalHighAcknowledge) {
  ASSERT_TRUE(Load("MODE 2\nCLOCK 10MHz\nACCWAIT 3\nR 1010 001 00000001 11110000\nR 1010 001 00000010 00001111\n")
                  .ok);
  const std::string expected =
      "0" "10100010" "0" "00000001" "0" "0" "10100011" "0" "11110000" "1" "0";
  EXPECT_EQ(Bits("SDA", 39), Levels(expected));
  EXPECT_EQ(doc.comments.at(0).text, "R 1010 001 00000001 11110000");
  // The wait draws nothing; the second access starts 3 periods after the first ends.
  EXPECT_EQ(doc.comments.at(1).time1, (1 + 39 + 3) * P);
  EXPECT_EQ(At(Row(doc, "SDA"), (1 + 39 + 3) * P + 3 * P / 4), LV_H);
  EXPECT_EQ(doc.ChartEndTime(), (1 + 39 + 3 + 39 + 3 + 1) * P);
}

// ---- Malformed lists --------------------------------------------------------------------

struct BadCase {
  std::string text;
  std::string message;
};

class SerialFailureTest : public SerialReaderTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SerialFailureTest, EndsWithItsMessageAndLeavesTheChart) {
  const std::string before = DocumentToJson(doc);
  const ImportResult result = Load(GetParam().text);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.cancelled);
  EXPECT_EQ(result.message, GetParam().message);
  EXPECT_EQ(DocumentToJson(doc), before);
}

const std::string kSpi = "CLOCK 1MHz\nOPCODE RD R 011 4 2\n";
const std::string kGarbage = std::string("\x01\xff\0\x80", 4);
const std::string kI2c = "MODE 2\nCLOCK 1MHz\n";

std::string RepeatedLongOpcode() {
  std::string text = "CLOCK 1MHz\nOPCODE L W " + std::string(8192, '1') + " 0 0\n";
  for (int i = 0; i < 200; ++i) text += "L\n";
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SerialFailureTest,
    ::testing::Values(
        BadCase{"MODE 3\nCLOCK 1MHz\n", std::string(msg::SerialModeError)},
        BadCase{"MODE\nCLOCK 1MHz\n", std::string(msg::SerialModeError)},
        BadCase{"MODE one\nCLOCK 1MHz\n", std::string(msg::SerialModeError)},
        BadCase{"CLOCK fast\n", std::string(msg::SerialClockError)},
        BadCase{"CLOCK 0ns\n", std::string(msg::SerialClockError)},
        BadCase{"CLOCK\n", std::string(msg::SerialClockError)},
        BadCase{"OPCODE A W 1 0 0\nA\n", std::string(msg::SerialClockError)},  // no CLOCK at all
        BadCase{"CLOCK 1MHz\nSPIMODE 4\n", std::string(msg::SerialSpiModeError)},
        BadCase{"CLOCK 1MHz\nACCWAIT -1\n", std::string(msg::SerialAccessWaitError)},
        BadCase{"CLOCK 1MHz\nOPCODE A W 1 0\n", std::string(msg::SerialOpcodeTooFew)},
        BadCase{"CLOCK 1MHz\nOPCODE A W 102 0 0\n", std::string(msg::SerialOpcodeBitsError)},
        BadCase{"CLOCK 1MHz\nOPCODE A W 1 -2 0\n", std::string(msg::SerialOpcodeLengthError)},
        BadCase{kSpi + "rd 0101 11\n", "ｺﾏﾝﾄﾞ rd は未定義です。\r\n\r\n正しいｺﾏﾝﾄﾞを指定してください。"},
        BadCase{kSpi + "RD 010 11\n",
                "ｺﾏﾝﾄﾞ RD のｱﾄﾞﾚｽ長が不正です。\r\n\r\n正しい長さのｱﾄﾞﾚｽ値を指定してください。"},
        BadCase{kSpi + "RD 0101\n",
                "ｺﾏﾝﾄﾞ RD のﾃﾞｰﾀ長が不正です。\r\n\r\n正しい長さのﾃﾞｰﾀ値を指定してください。"},
        BadCase{"MODE 0\n" + kSpi + "RD 0101 11\nXX\n", "ｺﾏﾝﾄﾞ XX は未定義です。\r\n\r\n正しいｺﾏﾝﾄﾞを指定してください。"},
        // I2C checks run in a fixed order: the device type before the direction.
        BadCase{kI2c + "Q 101 001 00000001 11110000\n", std::string(msg::SerialI2cDeviceTypeError)},
        BadCase{kI2c + "Q 1010 01 00000001 11110000\n", std::string(msg::SerialI2cChipAddressError)},
        BadCase{kI2c + "w 1010 001 00000001 11110000\n", std::string(msg::SerialI2cDirectionError)},
        BadCase{kI2c + "W 1010 001 0000001 11110000\n", std::string(msg::SerialI2cWordAddressError)},
        BadCase{kI2c + "R 1010 001 00000001\n", std::string(msg::SerialI2cDataError)},
        BadCase{"CLOCK 1MHz\n" + kGarbage + " garbage\n",
                "ｺﾏﾝﾄﾞ " + kGarbage + " は未定義です。\r\n\r\n正しいｺﾏﾝﾄﾞを指定してください。"},
        BadCase{RepeatedLongOpcode(), std::string(msg::SerialTooLarge)}));

TEST_F(SerialReaderTest, MissingFileAndCancelLeaveTheChart) {
  const std::string before = DocumentToJson(doc);
  EXPECT_EQ(LoadBySerialPattern(doc, "/nonexistent/serial.txt", kDesktop).message, msg::ImportFileNotOpened);
  EXPECT_EQ(LoadBySerialPattern(doc, "", kDesktop).message, msg::ImportFileNotOpened);

  struct Stop : ImportProgress {
    bool Report(double) override { return false; }
  } stop;
  const ImportResult result = Load("CLOCK 1MHz\nOPCODE A W 1 0 0\nA\n", &stop);
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(DocumentToJson(doc), before);
}

// A huge wait draws nothing, so it costs nothing but time on the axis.
TEST_F(SerialReaderTest, HugeWaitOnlyMovesTime) {
  ASSERT_TRUE(Load("CLOCK 1MHz\nACCWAIT 2147483647\nOPCODE A W 1 0 0\nA\nA\n").ok);
  EXPECT_EQ(doc.comments.at(1).time1, (2 + 2147483647.0) * 1e6);
  EXPECT_LE(Row(doc, "CS").edges.size(), 6u);
}

}  // namespace
}  // namespace pulsor
