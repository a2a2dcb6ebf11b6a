#include "temp_file.h"
#include "import/vcd_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../model/resident_pages.h"
#include "../model/wave_text.h"
#include "import/import_common.h"
#include "import/import_messages.h"
#include "view/geometry.h"

namespace pulsor {
namespace {

using testing::TempFile;

using testing::WaveText;

const std::string kData = PULSOR_TEST_DATA;


class VcdReaderTest : public ::testing::Test {
 protected:
  ImportResult Load(const std::string& text, ImportProgress* progress = nullptr) {
    TempFile file(text, ".vcd");
    return LoadByVCD(doc, file.path(), progress);
  }
  // The same into the chart emptied of its rows, for each case of a table.
  ImportResult LoadAfresh(const std::string& text) {
    doc.signals.clear();
    return Load(text);
  }
  ImportResult LoadFixture(const std::string& name) { return LoadByVCD(doc, kData + "/vcd/" + name); }

  const CSignal* Row(const std::string& name) const {
    for (const CSignal& row : doc.signals) {
      if (row.name == name) return &row;
    }
    return nullptr;
  }
  std::string Wave(const std::string& name) const {
    const CSignal* row = Row(name);
    return row ? WaveText(*row) : "(no row " + name + ")";
  }

  CPlsDoc doc;
};

constexpr double kNs = 1000.0;  // ps

const char kOneBitHeader[] =
    "$timescale 1ns $end\n"
    "$scope module top $end\n"
    "$var wire 1 ! a $end\n"
    "$upscope $end\n"
    "$enddefinitions $end\n";

// ---- Time unit and origin -------------------------------------------------------------

TEST_F(VcdReaderTest, TimescaleFormsGiveTheirUnit) {
  struct Case {
    const char* section;
    double unitPs;
  };
  const Case cases[] = {
      {"$timescale 1 ns $end", 1000.0},
      {"$timescale 1ns $end", 1000.0},
      {"$timescale\n1ns\n$end", 1000.0},
      {"$timescale\n\t1\n\tns\n$end", 1000.0},
      {"$timescale 1 fs $end", 0.001},
      {"$timescale 100ps $end", 100.0},
      {"$timescale 10 us $end", 1e7},
      {"$timescale 1 ms $end", 1e9},
      {"$timescale 1 s $end", 1e12},
      {"$timescale -1 ns $end", 1000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    CPlsDoc fresh;
    TempFile file(std::string(c.section) + "\n$var wire 1 ! a $end\n#0\n0!\n#3\n1!\n", ".vcd");
    ImportResult result = LoadByVCD(fresh, file.path());
    ASSERT_TRUE(result.ok) << result.message;
    ASSERT_EQ(fresh.signals.size(), 1u);
    const EdgeList& edges = fresh.signals[0].edges;
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0].value(), LV_L);
    EXPECT_EQ(edges[0].time, 0.0);
    EXPECT_EQ(edges[1].value(), LV_H);
    EXPECT_DOUBLE_EQ(edges[1].time, 3 * c.unitPs);
    EXPECT_DOUBLE_EQ(fresh.timeAxis.MainGridStep(), c.unitPs);
  }
}

TEST_F(VcdReaderTest, FirstTimestampIsTimeZeroAndTheRulerKeepsFileTimes) {
  ImportResult result = Load(std::string(kOneBitHeader) + "#1000\n1!\n#1050\n0!\n");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(Wave("top.a"), "0 H, 50 L");
  EXPECT_EQ(doc.timeAxis.originTime, -1e6);
  // What the ruler shows at chart time 0.
  EXPECT_EQ(FormatTime(0.0 - doc.timeAxis.originTime), "1us");
}

TEST_F(VcdReaderTest, ViewScaleFollowsTheTimeUnit) {
  ASSERT_TRUE(Load(std::string(kOneBitHeader) + "#0\n1!\n#10\n0!\n").ok);
  const TimeAxis& axis = doc.timeAxis;
  EXPECT_EQ(axis.MainGridStep(), 1000.0);
  EXPECT_NEAR(TimePerPixel(doc) / 125.0, 1.0, 0.1);  // eight pixels per nanosecond
  EXPECT_EQ(axis.printTickTime, axis.tickTime);
  EXPECT_EQ(axis.printTickSpacing, axis.tickSpacing);
  EXPECT_EQ(axis.printTickStep, axis.tickStep);
  EXPECT_EQ(axis.originTime, 0.0);
}

// ---- Declarations ---------------------------------------------------------------------

TEST_F(VcdReaderTest, NamesFollowTheScopesAndBusesAreBinary) {
  ImportResult result = Load(
      "$timescale 1ns $end\n"
      "$scope module top $end\n"
      "$var wire 8 # data [7:0] $end\n"
      "$scope module sub $end $var reg 1 % q $end $upscope $end\n"
      "$var wire 4 & nib[3:0] $end\n"
      "$upscope $end\n"
      "$var wire 1 ' outside $end\n"
      "$upscope $end\n"  // one more than entered: nothing to leave
      "$var wire 1 ( still_outside $end\n"
      "$enddefinitions $end\n#0\n");
  ASSERT_TRUE(result.ok) << result.message;
  ASSERT_EQ(doc.signals.size(), 5u);
  const char* names[] = {"top.data[7:0]", "top.sub.q", "top.nib[3:0]", "outside", "still_outside"};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(doc.signals[i].name, names[i]);

  const CSignal& data = doc.signals[0];
  EXPECT_EQ(data.kind, KIND_BUS);
  EXPECT_EQ(data.busWidth, 8);
  EXPECT_EQ(data.radix, RADIX_BIN);
  EXPECT_EQ(data.edgeAngle, 75);
  EXPECT_EQ(data.fontHeight, 12);
  EXPECT_EQ(doc.signals[1].kind, KIND_SIGNAL);
  EXPECT_EQ(doc.signals[2].busWidth, 4);
  // Rows without changes show X over the whole chart.
  EXPECT_EQ(WaveText(doc.signals[1]), "0 X");
}

TEST_F(VcdReaderTest, NamesFromCodePage932OrUtf8AreKept) {
  // "信号" in code page 932, and "回路" in UTF-8.
  ImportResult result = Load(
      "$timescale 1ns $end\n"
      "$scope module \x89\xf1\x98\x48 $end\n"
      "$var wire 1 ! \x90\x4d\x8d\x86 $end\n"
      "$upscope $end\n"
      "$scope module 回路 $end $var wire 1 \" 信号 $end $upscope $end\n");
  ASSERT_TRUE(result.ok) << result.message;
  ASSERT_EQ(doc.signals.size(), 2u);
  EXPECT_EQ(doc.signals[0].name, "回路.信号");
  EXPECT_EQ(doc.signals[1].name, "回路.信号");
}

TEST_F(VcdReaderTest, AliasesRepeatTheirSignalsWaveform) {
  ImportResult result = Load(
      "$timescale 1ns $end\n"
      "$scope module top $end $var wire 1 ! clk $end\n"
      "$scope module sub $end $var wire 1 ! clk $end $var wire 1 \" own $end $upscope $end\n"
      "$upscope $end\n"
      "#0\n0!\n1\"\n#5\n1!\n#10\n0!\n#12\n0\"\n");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(Wave("top.clk"), "0 L, 5 H, 10 L, 12 L");
  EXPECT_EQ(Wave("top.sub.clk"), Wave("top.clk"));
  EXPECT_EQ(Wave("top.sub.own"), "0 H, 12 L");
}

TEST_F(VcdReaderTest, BusWiderThan64BitsWarnsOnceAndKeepsItsText) {
  const std::string value = "1" + std::string(98, '0') + "1";
  ImportResult result = Load(
      "$timescale 1ns $end\n"
      "$var wire 100 ! wide [99:0] $end\n"
      "$var wire 100 \" wide2 [99:0] $end\n"
      "#0\nb" + value + " !\n");
  ASSERT_TRUE(result.ok) << result.message;
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.warnings[0], msg::VcdBusTooWide);
  EXPECT_EQ(doc.signals[0].busWidth, 64);
  EXPECT_EQ(doc.signals[1].busWidth, 64);
  EXPECT_EQ(doc.signals[0].edges[0].text, value);
}

// ---- Value changes --------------------------------------------------------------------

TEST_F(VcdReaderTest, ScalarChangeTakesTheLongestMatchingIdentifier) {
  ImportResult result = Load(
      "$timescale 1ns $end\n"
      "$var wire 1 ! bang $end\n"
      "$var wire 1 a! a_bang $end\n"
      "$var wire 4 #! bus $end\n"
      "#0\n1!\n1a!\n0#!\n#10\n0!\nza!\n1#!\n#20\nx!\n");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(Wave("bang"), "0 H, 10 L, 20 X");
  EXPECT_EQ(Wave("a_bang"), "0 H, 10 Z, 20 Z");
  // A scalar change on a bus gives the value 0 or 1 at the bus's width.
  EXPECT_EQ(Wave("bus"), "0 =0000, 10 =0001, 20 =0001");
}

TEST_F(VcdReaderTest, ValuesMapToLogicValues) {
  struct Case {
    const char* line;  // a change of the bit "!" or the bus "#"
    const char* wave;
  };
  const Case cases[] = {
      {"0!", "0 L"},       {"1!", "0 H"},       {"z!", "0 Z"},        {"Z!", "0 Z"},      {"x!", "0 X"},
      {"X!", "0 X"},       {"U!", "0 X"},       {"W!", "0 X"},        {"-!", "0 X"},      {"H!", "0 H"},
      {"L!", "0 L"},       {"b1 !", "0 H"},     {"b0 !", "0 L"},      {"bz !", "0 Z"},    {"bX !", "0 X"},
      {"b10 !", "0 X"},    {"bH !", "0 H"},     {"b1010 #", "0 =1010"}, {"bz #", "0 Z"},  {"BX #", "0 X"},
      {"bzz #", "0 =zzzz"}, {"R1.5 #", "0 =1.5"}, {"b #", "0 ="},      {"z#", "0 Z"},      {"1#", "0 =0001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CPlsDoc fresh;
    TempFile file(std::string("$timescale 1ns $end\n$var wire 1 ! bit $end\n$var wire 4 # bus $end\n#0\n") +
                  c.line + "\n", ".vcd");
    ImportResult result = LoadByVCD(fresh, file.path());
    ASSERT_TRUE(result.ok) << result.message;
    const bool bus = std::string(c.line).find('#') != std::string::npos;
    EXPECT_EQ(WaveText(fresh.signals[bus ? 1 : 0]), c.wave);
  }
}

// The initial values are changes at the time the section stands at, however
// the simulator lays them out; the other $dump sections stay unread.
TEST_F(VcdReaderTest, DumpvarsValuesAreTheValuesAtTheirTime) {
  struct Case {
    const char* data;
    const char* bit;
    const char* bus;
  };
  const Case cases[] = {
      {"#0\n$dumpvars\n1!\nb101 #\n$end\n#50\n0!\n#80\n1!\n", "0 H, 50 L, 80 H", "0 =0101, 80 =0101"},
      {"#0\n$dumpvars 1! b101 # $end\n#50\n0!\n", "0 H, 50 L", "0 =0101, 50 =0101"},
      {"#0\n$dumpvars\nx!\nbz #\n$end\n#50\n0!\n", "0 X, 50 L", "0 Z, 50 Z"},
      // Written before the first timestamp, the values stand at time 0.
      {"$dumpvars\n0!\nB1 #\n$end\n#100\n1!\n#130\n0!\n", "0 L, 0 H, 30 L", "0 =0001, 30 =0001"},
      // At a later time, the values begin there; before them nothing is known.
      {"#0\n1!\n#20\n$dumpvars\n0!\nb1 #\n$end\n#40\n1!\n", "0 H, 20 L, 40 H", "0 X, 20 =0001, 40 =0001"},
      // A keyword inside the section is neither a value nor an error.
      {"#0\n$dumpvars\n$comment\n1!\n$end\n#50\n0!\n", "0 H, 50 L", "0 X, 50 X"},
      {"#0\n$dumpall\n1!\nb11 #\n$end\n#50\n0!\n", "0 X, 50 L", "0 X, 50 X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    ImportResult result = LoadAfresh(std::string("$timescale 1ns $end\n$var wire 1 ! bit $end\n$var wire 4 # bus $end\n") + c.data);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(Wave("bit"), c.bit);
    EXPECT_EQ(Wave("bus"), c.bus);
  }
}

// A dump leaves out a vector's leading digits; the chart holds the value at
// the width the variable was declared with.
TEST_F(VcdReaderTest, BusValuesAreWidenedToTheDeclaredWidth) {
  struct Case {
    const char* line;  // a change of the 8-bit bus "!" or the 100-bit bus "#"
    std::string value;
  };
  const Case cases[] = {
      {"b1 !", "00000001"},       {"b0 !", "00000000"},     {"b101 !", "00000101"},   {"bx1 !", "xxxxxxx1"},
      {"bX0z !", "XXXXXX0z"},     {"bz10 !", "zzzzzz10"},   {"bZ !", ""},             {"1!", "00000001"},
      {"b11110000 !", "11110000"}, {"b111100001 !", "111100001"},  // as long or longer: as written
      {"bU1 !", "U1"},            {"r2.5 !", "2.5"},        {"b1 #", std::string(99, '0') + "1"},
      {"bx #", ""},               {"bz01 #", std::string(98, 'z') + "01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ImportResult result =
        LoadAfresh(std::string("$timescale 1ns $end\n$var wire 8 ! byte $end\n$var wire 100 # wide $end\n#0\n") + c.line);
    ASSERT_TRUE(result.ok) << result.message;
    const EdgeText& text = Row(std::string_view(c.line).ends_with('#') ? "wide" : "byte")->edges[0].text;
    EXPECT_EQ(text.str(), c.value);
    if (!text.empty()) {
      EXPECT_EQ(text.view().data()[text.size()], '\0');  // ready for C functions
    }
  }
}

TEST_F(VcdReaderTest, RepeatedValuesOfANarrowBusShareOneTextEach) {
  // 2000 different 8-bit values, with and without x and z among their
  // digits (enough for the table short values are kept in to grow), each
  // given twice.
  std::vector<std::string> values;
  for (int i = 0; i < 2000; ++i) {
    std::string value;
    for (int k = 0, n = i * 37 % 65536; k < 8; ++k, n /= 4) value += "01xz"[n % 4];
    values.push_back(value);
  }
  std::string text = "$timescale 1ns $end\n$var wire 8 ! d $end\n";
  for (size_t t = 0; t < 2 * values.size(); ++t) text += "#" + std::to_string(t) + "\nb" + values[t % values.size()] + " !\n";
  ImportResult result = Load(text);
  ASSERT_TRUE(result.ok) << result.message;
  const EdgeList& edges = Row("d")->edges;
  ASSERT_EQ(edges.size(), 2 * values.size());
  for (size_t k = 0; k < values.size(); ++k) {
    ASSERT_EQ(edges[k].text, values[k]) << k;
    ASSERT_TRUE(edges[values.size() + k].text.SharesWith(edges[k].text)) << k;
  }
}

// Widening "b1" to a vector of a billion bits would take a gigabyte per value:
// past a generous allowance the values are kept as written, with a warning.
TEST_F(VcdReaderTest, WideningThatWouldExhaustMemoryStopsWithAWarning) {
  ImportResult result = Load("$timescale 1ns $end\n$var wire 1000000000 ! huge $end\n$var wire 8 # byte $end\n"
                             "#0\nb1 !\nb1 #\n#5\nb10 !\n");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.warnings, (std::vector<std::string>{std::string(msg::VcdBusTooWide),
                                                       std::string(msg::VcdWideningStopped)}));
  EXPECT_EQ(Wave("huge"), "0 =1, 5 =10");
  EXPECT_EQ(Wave("byte"), "0 =00000001, 5 =00000001");
}

TEST_F(VcdReaderTest, FinishingExtendsEveryRowToTheChartsEnd) {
  ImportResult result = Load(
      "$timescale 1ns $end\n"
      "$var wire 1 ! a $end\n$var wire 8 \" d $end\n$var wire 1 # quiet $end\n"
      "#0\n1!\n#20\nb101 \"\n#70\n0!\n#90\n");
  ASSERT_TRUE(result.ok) << result.message;
  // The end is the latest change (70 ns), not the last timestamp.
  EXPECT_EQ(Wave("a"), "0 H, 70 L");
  EXPECT_EQ(Wave("d"), "0 X, 20 =00000101, 70 =00000101");
  EXPECT_EQ(Wave("quiet"), "0 X, 70 X");
  // The copy at the end is the last change point itself, style and text included.
  const CSignal& d = *Row("d");
  EXPECT_EQ(d.edges[2].Style(), d.edges[1].Style());
  EXPECT_TRUE(d.edges[2].text.SharesWith(d.edges[1].text));
}

TEST_F(VcdReaderTest, ChangesOnOneInstantAreAllKept) {
  ImportResult result = Load(std::string(kOneBitHeader) + "#0\n0!\n#5\n1!\n0!\n#9\n1!\n");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(Wave("top.a"), "0 L, 5 H, 5 L, 9 H");
}

TEST_F(VcdReaderTest, LinesOfThreeTokensOutsideSectionsAreSkippedWithAWarning) {
  ImportResult result = Load(std::string(kOneBitHeader) + "#0\n1!\n#10 0! 1!\n#20\n0!\n0! 1! 0!\n");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(Wave("top.a"), "0 H, 20 L");
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.warnings[0], "ｾｸｼｮﾝの外にある3個以上のﾄｰｸﾝを含む行は読み込まれませんでした。(最初は8行目、全部で2行)");
}

TEST_F(VcdReaderTest, SectionsMayShareLinesWithData) {
  // Keywords on a long line still open and close their sections.
  ImportResult result = Load(
      "$timescale 1ns $end $scope module m $end $var wire 1 ! a $end $upscope $end $enddefinitions $end\n"
      "#0\n$comment a b c $end\n1!\n#5\n$dumpoff 0! $end\n");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(Wave("m.a"), "0 H");
}

TEST_F(VcdReaderTest, BlanksOfEveryKindSeparateLongValues) {
  // Tabs and runs of blanks around values long enough to be scanned eight
  // bytes at a time, a blank right after eight bytes, and a control
  // character, which belongs to its token.
  const std::string ones(40, '1');
  ImportResult result = Load(
      "$timescale 1ns $end\n$var wire 64 # d $end\n$var wire 1 ! a $end\n$enddefinitions $end\n"
      "#0\nb" + ones + "\t#\n1!  \n#5\nb1010101\t \t#\t\n#7\t\nb" + ones + "0   #\nb0000000 #\n"
      "#9\nb1\x01" "1 #\n");
  ASSERT_TRUE(result.ok) << result.message;
  const auto padded = [](const std::string& value) { return std::string(64 - value.size(), '0') + value; };
  EXPECT_EQ(Wave("d"), "0 =" + padded(ones) + ", 5 =" + padded("1010101") + ", 7 =" + padded(ones + "0") + ", 7 =" +
                           padded("0000000") + ", 9 =" + padded("1\x01" "1"));
  EXPECT_EQ(Wave("a"), "0 H, 9 H");
}

TEST_F(VcdReaderTest, WindowsLineEndingsReadAsPlainOnes) {
  std::string text = std::string(kOneBitHeader) + "#0\n1!\n#10\nb0 !\n";
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  ASSERT_TRUE(Load(crlf).ok);
  EXPECT_EQ(Wave("top.a"), "0 H, 10 L");
}

TEST_F(VcdReaderTest, TruncatedFilesOpenWithWhatTheyHold) {
  // Cut inside a declaration: the unfinished one is dropped.
  ASSERT_TRUE(Load("$timescale 1ns $end\n$var wire 1 ! a $end\n$var wire 1 \" b").ok);
  ASSERT_EQ(doc.signals.size(), 1u);
  // Cut after a change, without a final line feed.
  CPlsDoc cut;
  TempFile file(std::string(kOneBitHeader) + "#0\n1!\n#10\n0!", ".vcd");
  ASSERT_TRUE(LoadByVCD(cut, file.path()).ok);
  EXPECT_EQ(WaveText(cut.signals[0]), "0 H, 10 L");
  // Cut inside a change: "0" alone names no signal.
  CPlsDoc cutShorter;
  TempFile shorter(std::string(kOneBitHeader) + "#0\n1!\n#10\n0", ".vcd");
  ImportResult result = LoadByVCD(cutShorter, shorter.path());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, msg::VcdDataError0);
  EXPECT_EQ(result.line, 9);
}

// ---- Failures ----------------------------------------------------------------------------

// Hand-written dumps with one fault each, under tests/data/vcd/malformed.
TEST_F(VcdReaderTest, MalformedFixturesEndWithTheirMessage) {
  struct Case {
    const char* file;
    std::string_view message;
    int64_t line;
  };
  const Case cases[] = {
      {"end_without_section.vcd", "内部ｴﾗｰが発生しました。(LoadByVCD2)", 12},
      {"timescale_not_a_time.vcd", msg::VcdTimescaleError, 9},
      {"scope_without_name.vcd", msg::VcdScopeError, 8},
      {"var_without_reference.vcd", msg::VcdVarError0, 9},
      {"var_of_size_zero.vcd", msg::VcdVarError1, 9},
      {"data_before_timescale.vcd", msg::VcdDataError0, 11},
      {"unknown_identifier.vcd", msg::VcdDataError1, 15},
      {"timestamp_and_change_on_one_line.vcd", msg::VcdDataError1, 14},
      {"time_runs_backwards.vcd", msg::VcdDataError0, 14},
      {"png_image.vcd", msg::VcdDataError0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CPlsDoc fresh;
    ImportResult result = LoadByVCD(fresh, kData + "/vcd/malformed/" + c.file);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.line, c.line);
    EXPECT_TRUE(fresh.signals.empty());
    EXPECT_EQ(fresh.timeAxis, TimeAxis{});
  }
}

TEST_F(VcdReaderTest, MalformedDeclarationsEndWithTheirMessage) {
  struct Case {
    std::string text;
    std::string_view message;
    int64_t line;
  };
  const Case cases[] = {
      {"$comment x $end $end\n", "内部ｴﾗｰが発生しました。(LoadByVCD2)", 1},
      {"$timescale $end\n", msg::VcdTimescaleError, 1},
      {"$timescale 0 ns $end\n", msg::VcdTimescaleError, 1},
      {"$timescale 1" + std::string(400, '0') + " s $end\n", msg::VcdTimescaleError, 1},  // too large to hold
      {"$var wire -3 ! a $end\n", msg::VcdVarError1, 1},
      {"$var wire wide ! a $end\n", msg::VcdVarError1, 1},
      {"\n\n$var wire 1 ! a $end\n1!\n", msg::VcdDataError0, 4},
      {"$var wire 1 ! a $end\nb1 !\n", msg::VcdDataError1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CPlsDoc fresh;
    TempFile file(c.text, ".vcd");
    ImportResult result = LoadByVCD(fresh, file.path());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.line, c.line);
    EXPECT_TRUE(fresh.signals.empty());
  }
}

TEST_F(VcdReaderTest, BadValueChangesEndWithTheDataMessages) {
  struct Case {
    const char* data;
    std::string_view message;
    int64_t line;  // counted from the first data line
  };
  const Case cases[] = {
      {"#0\n1?\n", msg::VcdDataError0, 2},        // no such identifier
      {"#0\n1\n", msg::VcdDataError0, 2},         // a value without identifier
      {"#0\nb1 ?\n", msg::VcdDataError1, 2},
      {"#0\nb1 !!\n", msg::VcdDataError1, 2},     // vector identifiers match whole
      {"#10 1!\n", msg::VcdDataError1, 1},        // a timestamp and a change on one line
      {"#10\n#5\n", msg::VcdDataError0, 2},       // time runs backwards
      {"#10\n#nan\n", msg::VcdDataError0, 2},
      {"#1e999\n", msg::VcdDataError0, 1},
      {"$end b1\n", "内部ｴﾗｰが発生しました。(LoadByVCD2)", 1},
      {"$dumpvars\n$end b1\n", msg::VcdDataError1, 2},  // no identifier after the value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    CPlsDoc fresh;
    TempFile file(std::string(kOneBitHeader) + c.data, ".vcd");
    ImportResult result = LoadByVCD(fresh, file.path());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.line, 5 + c.line);
    EXPECT_TRUE(fresh.signals.empty());
  }
}

TEST_F(VcdReaderTest, TimestampWithChangeWorksWhenSuchAnIdentifierExists) {
  ImportResult result = Load("$timescale 1ns $end\n$var wire 1 1! odd $end\n#10 1!\n");
  ASSERT_TRUE(result.ok) << result.message;
  // The value "#10" loses its first character; "10" is no bit value.
  EXPECT_EQ(Wave("odd"), "0 X");
}

TEST_F(VcdReaderTest, WarningsBeforeAFailureAreKept) {
  ImportResult result = Load("$timescale 1ns $end\n$var wire 80 ! w $end\n#0\nb1 ?\n");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, msg::VcdDataError1);
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.warnings[0], msg::VcdBusTooWide);
}

TEST_F(VcdReaderTest, FilesThatCannotBeReadSayWhy) {
  const std::string missing = (std::filesystem::temp_directory_path() / "pulsor_no_such_file.vcd").string();
  for (const std::string& path : {std::string(), missing, std::filesystem::temp_directory_path().string()}) {
    SCOPED_TRACE(path);
    ImportResult result = LoadByVCD(doc, path);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, msg::ImportFileNotOpened);
  }
  EXPECT_TRUE(doc.signals.empty());
}

TEST_F(VcdReaderTest, OverlongLineIsRefused) {
  // A file of zeros has no line feed at all.
  std::string zeros(17u << 20, '\0');
  ImportResult result = Load(std::string(kOneBitHeader) + zeros);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, msg::VcdLineTooLong);
  EXPECT_EQ(result.line, 6);
}

TEST_F(VcdReaderTest, DeepScopeNestingIsRefusedBeforeNamesExplode) {
  std::string nested = "$timescale 1ns $end\n";
  for (int i = 0; i < 1000; ++i) nested += "$scope module m" + std::to_string(i) + " $end\n";
  ImportResult result = Load(nested);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, msg::VcdScopeError);
  EXPECT_GT(result.line, 100);
}

TEST_F(VcdReaderTest, AliasesOfABusySignalCannotOutgrowTheFileWithoutBound) {
  // Two thousand aliases of a signal with 50 000 changes would be a hundred
  // million change points from a file of half a megabyte.
  std::string text = "$timescale 1ns $end\n";
  for (int i = 0; i < 2000; ++i) text += "$var wire 1 ! a" + std::to_string(i) + " $end\n";
  for (int t = 0; t < 50000; ++t) text += "#" + std::to_string(t) + "\n" + (t % 2 ? "1!\n" : "0!\n");
  ImportResult result = Load(text);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, msg::VcdTooManyChangePoints);
  EXPECT_EQ(result.line, 0);
  EXPECT_TRUE(doc.signals.empty());
}

TEST_F(VcdReaderTest, GarbageNeverCrashesAndEitherOpensOrSaysWhy) {
  std::mt19937 random(20240611);
  const std::string alphabet = "$#!01xzb \t\n\r\"[]:endvarscopetimscale1ns";
  for (int round = 0; round < 200; ++round) {
    std::string text;
    const size_t length = random() % 3000;
    for (size_t i = 0; i < length; ++i) {
      text += round % 2 ? static_cast<char>(random() & 0xFF) : alphabet[random() % alphabet.size()];
    }
    if (round % 4 == 0) text = std::string(kOneBitHeader) + text;
    CPlsDoc fresh;
    TempFile file(text, ".vcd");
    ImportResult result = LoadByVCD(fresh, file.path());
    if (result.ok) {
      for (const CSignal& row : fresh.signals) {
        ASSERT_FALSE(row.edges.empty());
        EXPECT_EQ(row.edges.front().time, 0.0);
        for (size_t i = 1; i < row.edges.size(); ++i) ASSERT_LE(row.edges[i - 1].time, row.edges[i].time);
      }
    } else {
      EXPECT_FALSE(result.message.empty());
      EXPECT_TRUE(fresh.signals.empty());
    }
  }
}

// ---- Progress and cancel -------------------------------------------------------------------

class RecordingProgress : public ImportProgress {
 public:
  explicit RecordingProgress(int cancelAt = -1) : cancelAt_(cancelAt) {}
  bool Report(double fraction) override {
    fractions.push_back(fraction);
    return static_cast<int>(fractions.size()) != cancelAt_;
  }
  std::vector<double> fractions;

 private:
  int cancelAt_;
};

std::string LongDump() {
  std::string text = kOneBitHeader;
  for (int t = 0; t < 400000; ++t) text += "#" + std::to_string(t) + "\n" + (t % 2 ? "1!\n" : "0!\n");
  return text;  // about 4.4 MB, several read blocks
}

TEST_F(VcdReaderTest, ProgressRisesToTheWholeFile) {
  RecordingProgress progress;
  ImportResult result = Load(LongDump(), &progress);
  ASSERT_TRUE(result.ok) << result.message;
  ASSERT_GE(progress.fractions.size(), 4u);
  for (size_t i = 1; i < progress.fractions.size(); ++i) {
    EXPECT_GT(progress.fractions[i], progress.fractions[i - 1]);
  }
  EXPECT_EQ(progress.fractions.back(), 1.0);
  EXPECT_EQ(doc.signals[0].edges.size(), 400000u);
}

TEST_F(VcdReaderTest, CancelLeavesTheDocumentUntouched) {
  RecordingProgress progress(2);
  ImportResult result = Load(LongDump(), &progress);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.cancelled);
  EXPECT_TRUE(result.message.empty());
  EXPECT_EQ(progress.fractions.size(), 2u);
  EXPECT_TRUE(doc.signals.empty());
  EXPECT_EQ(doc.timeAxis, TimeAxis{});
}

// Pages held in memory behind the last change point of a row's block.
size_t ResidentPagesBehind(const EdgeList& edges) {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t first = (reinterpret_cast<uintptr_t>(edges.data() + edges.size()) + page - 1) / page * page;
  const uintptr_t last = reinterpret_cast<uintptr_t>(edges.data() + edges.capacity()) / page * page;
  return last > first ? testing::ResidentPages(reinterpret_cast<const void*>(first), last - first) : 0;
}

TEST_F(VcdReaderTest, LargeFileWithRowsThatChangePaceKeepsEveryChange) {
  // Over 32 MB, so rows get room projected from the first part of the file:
  // "early" changes only in the first eighth, "late" only in the second half,
  // "steady" throughout.
  const int steps = 3000000;
  std::string text = "$timescale 1ns $end\n$var wire 1 ! early $end\n$var wire 1 \" late $end\n"
                     "$var wire 8 # steady $end\n";
  text.reserve(static_cast<size_t>(steps) * 12);
  for (int t = 0; t < steps; ++t) {
    text += '#';
    text += std::to_string(t);
    text += t % 2 ? "\nb1 #\n" : "\nb0 #\n";
    if (t < steps / 8) text += t % 2 ? "1!\n" : "0!\n";
    if (t >= steps / 2) text += t % 2 ? "1\"\n" : "0\"\n";
  }
  ASSERT_GT(text.size(), 32u << 20);
  ImportResult result = Load(text);
  ASSERT_TRUE(result.ok) << result.message;
  const double end = (steps - 1) * kNs;
  struct Expect {
    const char* name;
    size_t edges;
    double firstChange;
  };
  const Expect rows[] = {
      {"early", steps / 8 + 1, 0.0},             // its changes and the copy at the end
      {"late", steps / 2 + 1, steps / 2 * kNs},  // X from 0, then its changes
      {"steady", static_cast<size_t>(steps), 0.0},
  };
  for (const Expect& e : rows) {
    SCOPED_TRACE(e.name);
    const CSignal& row = *Row(e.name);
    EXPECT_EQ(row.edges.size(), e.edges);
    EXPECT_EQ(row.edges.back().time, end);
    EXPECT_EQ(row.edges[row.edges.front().value() == LV_X ? 1 : 0].time, e.firstChange);
    EXPECT_EQ(ResidentPagesBehind(row.edges), 0u);  // the room a row did not fill is given back
    for (size_t i = 1; i < row.edges.size(); ++i) ASSERT_LE(row.edges[i - 1].time, row.edges[i].time);
  }
}

TEST_F(VcdReaderTest, RowsLieSideBySideEachInABlockOfItsSize) {
  // Rows finishing adds to in every way (an unknown start, a copy at the
  // end, a row without changes, an alias), in a chart that has a row already.
  doc.signals.push_back(MakeSignal(ImportSignalParams(KIND_SIGNAL, "before")));
  ImportResult result = Load(
      "$timescale 1ns $end\n"
      "$var wire 1 ! a $end\n$var wire 8 \" d $end\n$var wire 1 # quiet $end\n$var wire 1 ! again $end\n"
      "#0\n1!\n#20\nb101 \"\n#70\n0!\n#90\n");
  ASSERT_TRUE(result.ok) << result.message;
  ASSERT_EQ(doc.signals.size(), 5u);
  EXPECT_EQ(Wave("again"), Wave("a"));
  EXPECT_EQ(Wave("d"), "0 X, 20 =00000101, 70 =00000101");
  EXPECT_EQ(Wave("quiet"), "0 X, 70 X");
  for (size_t r = 1; r < doc.signals.size(); ++r) {
    SCOPED_TRACE(doc.signals[r].name);
    const EdgeList& edges = doc.signals[r].edges;
    EXPECT_EQ(edges.capacity(), edges.size());
    EXPECT_TRUE(PackedBlocks::Holds(edges.data()));
    if (r > 1) {
      EXPECT_EQ(edges.data(), doc.signals[r - 1].edges.data() + doc.signals[r - 1].edges.size());
    }
  }
}

// ---- Files written by real simulators ------------------------------------------------------

// Binary bus text to its number; -1 when it holds anything but 0 and 1.
long long BusNumber(const CSignal& row, double ps) {
  int value = -1;
  std::string text;
  row.ValueAt(ps, value, text);
  uint64_t number = 0;
  if (value != LV_BUS || !ParseBusValue(text, RADIX_BIN, number)) return -1;
  return static_cast<long long>(number);
}

int LevelAt(const CSignal& row, double ps) {
  int value = -1;
  std::string text;
  row.ValueAt(ps, value, text);
  return value;
}


TEST_F(VcdReaderTest, IcarusCounter) {
  ImportResult result = LoadFixture("counter_iverilog.vcd");
  ASSERT_TRUE(result.ok) << result.message;
  // The 72-bit register.
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.warnings[0], msg::VcdBusTooWide);

  const char* names[] = {"tb.count[7:0]", "tb.clk",    "tb.rst",           "tb.wide[71:0]",
                         "tb.dut.clk",    "tb.dut.rst", "tb.dut.count[7:0]"};
  ASSERT_EQ(doc.signals.size(), 7u);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(doc.signals[i].name, names[i]);
  EXPECT_EQ(doc.timeAxis.MainGridStep(), 1.0);  // Icarus writes in the design's 1 ps precision

  // The submodule's ports are the bench's nets.
  EXPECT_EQ(doc.signals[4].edges, doc.signals[1].edges);
  EXPECT_EQ(doc.signals[5].edges, doc.signals[2].edges);

  for (const char* name : {"tb.count[7:0]", "tb.dut.count[7:0]"}) {
    SCOPED_TRACE(name);
    const CSignal& count = *Row(name);
    EXPECT_EQ(count.busWidth, 8);
    // The reset value comes from the initial values, and every value has the
    // bus's eight digits.
    EXPECT_EQ(count.edges[0].time, 0.0);
    EXPECT_EQ(count.edges[0].text.str(), "00000000");
    EXPECT_EQ(BusNumber(count, 24 * kNs), 0);
    int value = -1;
    std::string text;
    count.ValueAt(26 * kNs, value, text);
    EXPECT_EQ(text, "00000001");
    for (int k = 0; k < 14; ++k) EXPECT_EQ(BusNumber(count, (25 + 10 * k + 1) * kNs), k + 1) << k;
  }

  const CSignal& clk = *Row("tb.clk");
  EXPECT_EQ(LevelAt(clk, 1 * kNs), LV_L);
  for (int k = 0; k < 15; ++k) {
    EXPECT_EQ(LevelAt(clk, (5 + 10 * k + 1) * kNs), LV_H) << k;
    EXPECT_EQ(LevelAt(clk, (10 + 10 * k + 1) * kNs), LV_L) << k;
  }
  EXPECT_EQ(WaveText(*Row("tb.rst")), "0 H, 23 L, 160 L");

  const CSignal& wide = *Row("tb.wide[71:0]");
  EXPECT_EQ(wide.busWidth, 64);
  int value = -1;
  std::string text;
  wide.ValueAt(62 * kNs, value, text);
  EXPECT_EQ(text, std::string(72, '0'));
  wide.ValueAt(64 * kNs, value, text);
  EXPECT_EQ(text, "10100101" + std::string(63, '0') + "1");

  // The last change is the clock's fall at 160 ns; every row reaches it.
  for (const CSignal& row : doc.signals) EXPECT_EQ(row.edges.back().time, 160 * kNs) << row.name;
  EXPECT_EQ(doc.timeAxis.originTime, 0.0);
}

TEST_F(VcdReaderTest, GhdlStdLogic) {
  ImportResult result = LoadFixture("stdlogic_ghdl.vcd");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_TRUE(result.warnings.empty());
  ASSERT_EQ(doc.signals.size(), 4u);
  EXPECT_EQ(doc.timeAxis.MainGridStep(), 0.001);  // GHDL writes in femtoseconds

  // No initial-value section: the values at 0 are plain changes.
  EXPECT_EQ(WaveText(*Row("stdlogic_tb.rst")), "0 H, 23 L, 120 L");
  const CSignal& clk = *Row("stdlogic_tb.clk");
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(LevelAt(clk, (10 * k + 1) * kNs), LV_L) << k;
    EXPECT_EQ(LevelAt(clk, (10 * k + 6) * kNs), LV_H) << k;
  }

  const CSignal& count = *Row("stdlogic_tb.count[7:0]");
  EXPECT_EQ(count.busWidth, 8);
  int value = -1;
  std::string text;
  count.ValueAt(1 * kNs, value, text);
  EXPECT_EQ(text, "UUUUUUUU");
  EXPECT_EQ(BusNumber(count, 6 * kNs), 0);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(BusNumber(count, (25 + 10 * k + 1) * kNs), k + 1) << k;

  // U, H, L, W, -, 1, 0, Z, X every 10 ns.
  EXPECT_EQ(WaveText(*Row("stdlogic_tb.line_s")), "0 X, 10 H, 20 L, 30 X, 40 X, 50 H, 60 L, 70 Z, 80 X, 120 X");
}

}  // namespace
}  // namespace pulsor
