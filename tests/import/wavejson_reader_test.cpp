/*
 * Tests the WaveJSON importer at three levels: ParseWaveJsonWave turns one wave string into
 * changes, NormalizeJson5 rewrites JSON5 text as plain JSON, and LoadByWaveJson reads a whole file
 * into a CPlsDoc as rows, clock rows, comments and warnings. The fixture writes each text to a
 * temporary .json file and loads it into its own doc, or into a fresh chart through the static
 * LoadInto. Changes and Edges print results as short strings so whole waves compare in one
 * expectation. Refusals and cancels are checked to leave the chart without new rows or comments.
 */
#include "import/wavejson_reader.h"

#include <gtest/gtest.h>

#include <set>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "document/chart_ops.h"
#include "import/import_common.h"
#include "import/import_messages.h"
#include "temp_file.h"
#include "view/geometry.h"

namespace pulsor {
namespace {

using testing::TempFile;

// The chart keeps times in picoseconds, so dividing by this gives the nanoseconds used in every
// expected edge string.
constexpr double kNs = 1000.0;  // ps
// One wave character lasts this long unless a test passes its own period, so '01.' ends at 30 ns.
constexpr double kPeriod = 10 * kNs;

// "value@time" of every change, times in periods, then "^arrow", "#colour"
// (hexadecimal) and "'text'" where they are set.
std::string Changes(const WaveJsonWave& wave) {
  // The stream starts empty, so tellp is positive only after the first change; this puts one space
  // between entries and none in front.
  std::ostringstream out;
  for (const WaveJsonWave::Change& c : wave.changes) {
    if (out.tellp() > 0) out << ' ';
    out << c.value << '@' << c.time;
    if (c.arrow != 0) out << '^' << c.arrow;
    // The stream is switched back to decimal right after the colour, otherwise the next change's
    // value and time would print in hexadecimal; for example 0x606060 prints as "606060".
    if (c.color != 0) out << '#' << std::hex << std::uppercase << c.color << std::dec;
    if (!c.text.empty()) out << '\'' << c.text << '\'';
  }
  return out.str();
}

// The same for a row's change points, times in ns.
std::string Edges(const CSignal& row) {
  std::ostringstream out;
  for (const SEdge& e : row.edges) {
    if (out.tellp() > 0) out << ' ';
    // Converts the stored picoseconds to nanoseconds, so an edge at 10000 ps prints as "@10".
    out << e.value() << '@' << e.time / kNs;
    if (e.arrow() != 0) out << '^' << e.arrow();
    if (e.color() != 0) out << '#' << std::hex << std::uppercase << e.color() << std::dec;
    if (!e.text.empty()) out << '\'' << std::string(e.text.view()) << '\'';
  }
  return out.str();
}

class WaveJsonReaderTest : public ::testing::Test {
 protected:
  // Loads into the fixture's doc; the default period is kPeriod and no progress callback is used.
  ImportResult Load(const std::string& text, double period = kPeriod, ImportProgress* progress = nullptr) {
    return LoadInto(doc, text, period, progress);
  }
  static ImportResult LoadInto(CPlsDoc& chart, const std::string& text, double period = kPeriod,
                               ImportProgress* progress = nullptr) {
    // The file lives until LoadInto returns, which covers the whole LoadByWaveJson call.
    TempFile file(text, ".json");
    return LoadByWaveJson(chart, file.path(), WaveJsonImportOptions{period}, progress);
  }
  // Returns the first row whose name matches exactly, or nullptr; callers dereference the result,
  // so the row must exist.
  const CSignal* Row(const std::string& name) const {
    for (const CSignal& row : doc.signals) {
      if (row.name == name) return &row;
    }
    return nullptr;
  }

  CPlsDoc doc;
};

// ---- Waves, character by character ---------------------------------------------------------

TEST(WaveJsonWaveTest, CharactersGiveChanges) {
  // period and phase are in units of the wave's own characters; length is the number of
  // characters, with a multi-byte character counted once.
  struct Case {
    const char* wave;
    double period;
    double phase;
    std::vector<std::string> data;
    int32_t kind;
    const char* changes;
    int64_t length;
  };
  const Case cases[] = {
      // Levels, high impedance, unknown; dots and bars keep the value.
      {"01.zx", 1, 0, {}, KIND_SIGNAL, "0@0 1@1 2@3 3@4", 5},
      {"1..0|1", 1, 0, {}, KIND_SIGNAL, "1@0 0@3 1@5", 6},
      // Capitals carry the arrow of the edge into them.
      {"lhLH", 1, 0, {}, KIND_SIGNAL, "0@0 1@1 0@2^2 1@3^1", 4},
      // Pulled up and pulled down.
      {"ud", 1, 0, {}, KIND_SIGNAL, "7@0 8@1", 2},
      // A wave that starts with a dot is unknown until set; a repeated
      // level is no change.
      {".1", 1, 0, {}, KIND_SIGNAL, "3@0 1@1", 2},
      {"0.0", 1, 0, {}, KIND_SIGNAL, "0@0", 3},
      // Bus values from data, each "=" a new value even when equal; digits
      // colour theirs.
      {"=.=2", 1, 0, {"a", "a", "c"}, KIND_BUS, "9@0'a' 9@2'a' 9@3#606060'c'", 4},
      {"x=9", 1, 0, {"v", "w"}, KIND_BUS, "3@0 9@1'v' 9@2#C0'w'", 3},
      // Data used up: unknown in the digit's colour.
      {"==3", 1, 0, {"a"}, KIND_BUS, "9@0'a' 3@1 3@2#8C8C", 3},
      // Clock characters among others are change points; dots after them go
      // on ticking.
      {"0p.1", 1, 0, {}, KIND_SIGNAL, "0@0 1@1 0@1.5 1@2 0@2.5 1@3", 4},
      {"1P", 1, 0, {}, KIND_SIGNAL, "1@0 1@1^1 0@1.5", 2},
      {"nN", 1, 0, {}, KIND_SIGNAL, "0@0 1@0.5 0@1^2 1@1.5", 2},
      // The row's own period stretches, its phase shifts left.
      {"01", 2, 0, {}, KIND_SIGNAL, "0@0 1@2", 2},
      {"01", 2, 0.5, {}, KIND_SIGNAL, "0@-0.5 1@1.5", 2},
      {"0p", 2, 0, {}, KIND_SIGNAL, "0@0 1@2 0@3", 2},
      // One clock character and dots only: a clock row, no change points.
      {"p...", 1, 0, {}, KIND_CLOCK, "", 4},
      {"N", 1, 0, {}, KIND_CLOCK, "", 1},
      {"p.1", 1, 0, {}, KIND_SIGNAL, "1@0 0@0.5 1@1 0@1.5 1@2", 3},
      // Unknown characters keep the value (a multi-byte one counts once).
      {"0a1a#", 1, 0, {}, KIND_SIGNAL, "0@0 1@2", 5},
      {"0\xC3\xA9" "1", 1, 0, {}, KIND_SIGNAL, "0@0 1@2", 3},
      {"", 1, 0, {}, KIND_SIGNAL, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    // The arguments are the wave, the row's period, its phase and the data labels that "=" and the
    // digits take in order.
    const WaveJsonWave wave = ParseWaveJsonWave(c.wave, c.period, c.phase, c.data);
    EXPECT_EQ(wave.kind, c.kind);
    EXPECT_EQ(Changes(wave), c.changes);
    EXPECT_EQ(wave.length, c.length);
  }
}

TEST(WaveJsonWaveTest, EveryDigitTakesItsColourAndDataRunsInOrder) {
  const std::vector<std::string> data = {"d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9"};
  // Digits 2 to 9 map in order onto kWaveJsonDigitColors[0] to [7], and each takes the next data
  // entry.
  const WaveJsonWave wave = ParseWaveJsonWave("23456789", 1, 0, data);
  ASSERT_EQ(wave.changes.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(wave.changes[i].value, LV_BUS);
    EXPECT_EQ(wave.changes[i].color, kWaveJsonDigitColors[i]);
    EXPECT_EQ(wave.changes[i].text, data[i]);
  }
  EXPECT_EQ(wave.dataUsed, 8u);
  EXPECT_FALSE(wave.dataShort);
  // The chart draws a bus value's text and lines in its change point's
  // colour: every digit's ink must read on the white chart, differ from the
  // others and from "=" (colour 0).
  std::set<int32_t> seen = {0};
  for (const int32_t color : kWaveJsonDigitColors) {
    // Red is read from the lowest byte, green from the next and blue from the third, weighted as
    // Rec. 601 luma; below 150 of 255 the ink stays dark enough on white.
    const double luma = 0.299 * (color & 0xFF) + 0.587 * ((color >> 8) & 0xFF) + 0.114 * ((color >> 16) & 0xFF);
    EXPECT_LT(luma, 150) << std::hex << color;
    // insert reports false on a repeat, and since seen starts with 0, a digit colour equal to that
    // of "=" fails as well.
    EXPECT_TRUE(seen.insert(color).second) << std::hex << color;
  }
}

TEST(WaveJsonWaveTest, UnknownCharactersAndShortDataAreCounted) {
  // Here "a" stands at indices 1 and 3 and "#" once at index 4, which the two Unknown records
  // reflect; the final "=" finds no data, so dataShort is set and nothing is used.
  const WaveJsonWave wave = ParseWaveJsonWave("0a1a#=", 1, 0, {});
  ASSERT_EQ(wave.unknown.size(), 2u);
  EXPECT_EQ(wave.unknown[0], (WaveJsonWave::Unknown{"a", 1, 2}));
  EXPECT_EQ(wave.unknown[1], (WaveJsonWave::Unknown{"#", 4, 1}));
  EXPECT_TRUE(wave.dataShort);
  EXPECT_EQ(wave.dataUsed, 0u);
}

// ---- JSON5 ------------------------------------------------------------------------------

TEST(WaveJsonNormalizeTest, Json5FormsBecomeJson) {
  struct Case {
    const char* json5;
    const char* json;
  };
  // Comments turn into the newlines they held, so line numbers in the output still match the
  // input; trailing commas go, keys and single-quoted strings get double quotes, numbers become
  // plain JSON, Infinity becomes a string, a leading byte order mark is dropped and UTF-8 passes
  // through unchanged.
  const Case cases[] = {
      {"{a:1,}", "{\"a\":1}"},
      {"{ $b_2 : 'x' }", "{\"$b_2\":\"x\"}"},
      {"['x', \"y\",]", "[\"x\",\"y\"]"},
      {"[1,\n]", "[1\n]"},
      {"// line\n{a:/* one\ntwo */2}", "\n{\"a\":\n2}"},
      {"{a:'it\\'s \"q\"'}", "{\"a\":\"it's \\\"q\\\"\"}"},
      {"\"tab\\there\"", "\"tab\\there\""},
      {"'a\\\nb'", "\"ab\""},
      {"'\\x41\\u0042\\0'", "\"\\u0041\\u0042\\u0000\""},
      {"[+1, .5, 5., 0x1F, -0x10, 1e3, 2.5E-1, 007]", "[1,0.5,5,31,-16,1e3,2.5E-1,7]"},
      {"[true,false,null,Infinity]", "[true,false,null,\"Infinity\"]"},
      {"\xEF\xBB\xBF{}", "{}"},
      {"{'na\xC3\xAFve':'\xE6\x97\xA5'}", "{\"na\xC3\xAFve\":\"\xE6\x97\xA5\"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json5);
    std::string json;
    // line and reason start with wrong values so the test proves that success resets them to 0 and
    // to an empty string.
    int64_t line = -1;
    std::string reason = "stale";
    ASSERT_TRUE(NormalizeJson5(c.json5, json, line, reason)) << reason;
    EXPECT_EQ(json, c.json);
    EXPECT_EQ(line, 0);
    EXPECT_TRUE(reason.empty());
  }
}

TEST(WaveJsonNormalizeTest, BrokenTextIsRefusedWithItsLine) {
  struct Case {
    std::string json5;
    int64_t line;
    const char* reason;
  };
  const Case cases[] = {
      {"{a:'x", 1, "string not closed"},
      {"\n\n/* x", 3, "comment not closed"},
      {"{a:\n#}", 2, "unexpected character '#'"},
      {"['a\nb']", 1, "line end inside a string"},
      {"[-]", 1, "bad number"},
      {"[1e]", 1, "bad number"},
      {"[0x]", 1, "bad hexadecimal number"},
      {"['\\u12']", 1, "bad \\u escape"},
      {std::string(600, '['), 1, "nested too deeply"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json5.substr(0, 20));
    std::string json;
    int64_t line = 0;
    std::string reason;
    EXPECT_FALSE(NormalizeJson5(c.json5, json, line, reason));
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(reason, c.reason);
  }
}

// ---- Rows -------------------------------------------------------------------------------

TEST_F(WaveJsonReaderTest, RowsEndWhereTheirCharactersEnd) {
  // Each row ends after its last character: 'a' has three characters of 10 ns and so gets its end
  // copy at 30 ns, and 'slow' has two characters of 30 ns and ends at 60.
  const ImportResult result = Load(R"({signal: [
    {name: 'a', wave: '01.'},
    {name: 'b', wave: '=.=', data: 'x y'},
    {name: 'cut', wave: '01.', phase: 0.5},
    {name: 'late', wave: '01.', phase: -1},
    {name: 'slow', wave: '10', period: 3},
    {name: 'e', wave: ''},
  ]})");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_TRUE(result.warnings.empty());
  ASSERT_EQ(doc.signals.size(), 6u);
  struct Expect {
    const char* name;
    int32_t kind;
    const char* edges;
  };
  const Expect expected[] = {
      {"a", KIND_SIGNAL, "0@0 1@10 1@30"},
      {"b", KIND_BUS, "9@0'x' 9@20'y' 9@30'y'"},
      // Cut at 0: the value set before 0 holds from 0.
      {"cut", KIND_SIGNAL, "0@0 1@5 1@30"},
      // Shifted right: unknown until the first character, and the end moves.
      {"late", KIND_SIGNAL, "3@0 0@10 1@20 1@40"},
      {"slow", KIND_SIGNAL, "1@0 0@30 0@60"},
      {"e", KIND_SIGNAL, "3@0"},
  };
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(expected[i].name);
    const CSignal& row = doc.signals[i];
    EXPECT_EQ(row.name, expected[i].name);
    EXPECT_EQ(row.kind, expected[i].kind);
    EXPECT_EQ(Edges(row), expected[i].edges);
    // Every imported row takes the importer's common font height and edge angle.
    EXPECT_EQ(row.fontHeight, kImportFontHeight);
    EXPECT_EQ(row.edgeAngle, kImportEdgeAngle);
  }
  // A bus row made from WaveJSON gets a bus width of 32.
  EXPECT_EQ(doc.signals[1].busWidth, 32);
}

TEST_F(WaveJsonReaderTest, ClockWavesBecomeClockRows) {
  struct Case {
    const char* wave;
    const char* extra;
    double period;
    int32_t startLogic;
    int32_t arrow;
    double phase;
    double endTime;
    const char* firstEdges;
  };
  // The period column is in ns (wave period times 10 ns), and endTime is the character count times
  // that period, so "P.." with period 2 ends at 3 * 20 = 60. Capital P and N set arrow 1 and 2; a
  // phase of 0.5 on a 20 ns clock is stored as -5 ns.
  const Case cases[] = {
      {"p...", "", 10, LV_H, 0, 0, 40, "1@0 0@5 1@10"},
      {"n.", "", 10, LV_L, 0, 0, 20, "0@0 1@5 0@10"},
      {"P..", ", period: 2", 20, LV_H, 1, 0, 60, "1@0^1 0@10^1 1@20^1"},
      {"N...", "", 10, LV_L, 2, 0, 40, "0@0^2 1@5^2 0@10^2"},
      // Shifted left by a quarter of its period.
      {"P...", ", period: 2, phase: 0.5", 20, LV_H, 1, -5, 80, "1@0^1 0@5^1 1@15^1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    CPlsDoc fresh;
    // extra is inserted right after the wave's closing quote, inside the one signal object.
    const ImportResult result = LoadInto(fresh, std::string("{signal: [{name: 'clk', wave: '") + c.wave + "'" + c.extra + "}]}");
    ASSERT_TRUE(result.ok) << result.message;
    ASSERT_EQ(fresh.signals.size(), 1u);
    const CSignal& clk = fresh.signals[0];
    EXPECT_EQ(clk.kind, KIND_CLOCK);
    EXPECT_DOUBLE_EQ(clk.period, c.period * kNs);
    EXPECT_DOUBLE_EQ(clk.duty, 50.0);
    EXPECT_EQ(clk.startLogic, c.startLogic);
    EXPECT_EQ(clk.arrow, c.arrow);
    EXPECT_DOUBLE_EQ(clk.phase, c.phase * kNs);
    EXPECT_EQ(clk.lengthMode, 0);
    EXPECT_DOUBLE_EQ(clk.endTime, c.endTime * kNs);
    ASSERT_GE(clk.edges.size(), 3u);
    // Cutting a copy to its first three edges lets Edges compare only the start of a clock that
    // runs to endTime.
    CSignal first = clk;
    first.edges.resize(3);
    EXPECT_EQ(Edges(first), c.firstEdges);
    // The clock stops at its wave's end.
    EXPECT_LE(clk.edges.back().time, c.endTime * kNs);
  }
}

TEST_F(WaveJsonReaderTest, GroupsPrefixNamesAndEmptyObjectsAreBlankRows) {
  // An array whose first element is a string is a group and prefixes its members' names with that
  // string and a dot, and nested groups chain; an array without a leading string adds no prefix;
  // an empty object or one without a wave becomes a blank row, and a numeric name is kept as its
  // text.
  const ImportResult result = Load(R"({signal: [
    ['Outer', {name: 'a', wave: '0'}, ['Inner', {name: 'b', wave: '1'}], {}],
    [{name: 'plain', wave: 'x'}],
    {},
    {name: 'gap'},
    {name: 7, wave: '1'},
  ]})");
  ASSERT_TRUE(result.ok) << result.message;
  struct Expect {
    const char* name;
    int32_t kind;
  };
  const Expect expected[] = {{"Outer.a", KIND_SIGNAL}, {"Outer.Inner.b", KIND_SIGNAL}, {"Outer.", KIND_ROW},
                             {"plain", KIND_SIGNAL},   {"", KIND_ROW},                  {"gap", KIND_ROW},
                             {"7", KIND_SIGNAL}};
  ASSERT_EQ(doc.signals.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(doc.signals[i].name, expected[i].name);
    EXPECT_EQ(doc.signals[i].kind, expected[i].kind);
    if (expected[i].kind == KIND_ROW) {
      EXPECT_TRUE(doc.signals[i].IsBlankRow());
    }
  }
}

TEST_F(WaveJsonReaderTest, RowsAreAppendedAfterTheChartsOwn) {
  // A row already in the chart must stay first, ahead of the imported ones.
  doc.signals.push_back(MakeSignal(ImportSignalParams(KIND_SIGNAL, "mine")));
  ASSERT_TRUE(Load("{signal: [{name: 'a', wave: '0'}]}").ok);
  ASSERT_EQ(doc.signals.size(), 2u);
  EXPECT_EQ(doc.signals[0].name, "mine");
  EXPECT_EQ(doc.signals[1].name, "a");
}

TEST_F(WaveJsonReaderTest, GridAndZoomFollowThePeriodAndHscale) {
  struct Case {
    const char* config;
    double hscale;
  };
  // An hscale of 0 is treated like 1.
  const Case cases[] = {{"", 1}, {", config: {hscale: 3}", 3}, {", config: {hscale: 0}", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    CPlsDoc fresh;
    // The config member follows the signal list inside the top-level object; the period here is 4
    // ns.
    ASSERT_TRUE(LoadInto(fresh, std::string("{signal: [{wave: '01'}]") + c.config + "}", 4 * kNs).ok);
    ASSERT_FALSE(fresh.timeAxis.grids.empty());
    EXPECT_DOUBLE_EQ(fresh.timeAxis.grids.front().step, 4 * kNs);
    // The zoom steps, so one period is about 20 * hscale pixels.
    const double pixels = 4 * kNs / TimePerPixel(fresh);
    // The bounds allow a factor of two either way because the zoom moves in steps and cannot hit
    // 20 * hscale pixels exactly.
    EXPECT_GE(pixels, 20 * c.hscale * 0.5);
    EXPECT_LE(pixels, 20 * c.hscale * 2.0);
  }
}

TEST_F(WaveJsonReaderTest, Cp932NamesAreDecoded) {
  // The name is given as CP932 bytes and must arrive in the row as their UTF-8 form.
  ASSERT_TRUE(Load("{signal: [{name: '\x83\x65\x83\x58\x83\x67', wave: '0'}]}").ok);
  ASSERT_EQ(doc.signals.size(), 1u);
  EXPECT_EQ(doc.signals[0].name, "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88");  // テスト
}

// ---- Head, foot and edges ------------------------------------------------------------------

TEST_F(WaveJsonReaderTest, HeadAndFootAreTextsAboveAndBelowTheRows) {
  struct Case {
    const char* head;
    const char* foot;
    const char* headText;
    const char* footText;
  };
  // Nested tspan arrays flatten into their strings in order, the attribute object adds nothing,
  // and a number becomes its decimal text.
  const Case cases[] = {
      {"{text: 'Title'}", "{text: 'end'}", "Title", "end"},
      {"{text: ['tspan', {class: 'h1'}, 'big ', ['tspan', 'one']]}", "{text: 12}", "big one", "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    CPlsDoc fresh;
    const std::string text = std::string("{signal: [{wave: '0'}, {wave: '1'}], head: ") + c.head +
                             ", foot: " + c.foot + "}";
    ASSERT_TRUE(LoadInto(fresh, text).ok);
    ASSERT_EQ(fresh.comments.size(), 2u);
    const SComment& head = fresh.comments[0];
    const SComment& foot = fresh.comments[1];
    EXPECT_EQ(head.type, 0);
    EXPECT_EQ(head.text, c.headText);
    EXPECT_EQ(foot.type, 0);
    EXPECT_EQ(foot.text, c.footText);
    // The head lies between the chart top and the first row's content; with two rows,
    // RowTopContentY of index 2 is where the foot must start.
    EXPECT_LE(head.y2, RowTopContentY(fresh, 0));
    EXPECT_GE(head.y1, 0);
    EXPECT_GE(foot.y1, RowTopContentY(fresh, 2));
    EXPECT_GT(head.time2, head.time1);
    EXPECT_EQ(head.lineStyle, 3);
  }
}

TEST_F(WaveJsonReaderTest, EdgesBetweenNodesAreDrawnOrReported) {
  // Node letters sit at the character positions of their row's node string, scaled by that row's
  // period; the last item is a number, not text.
  const ImportResult result = Load(R"({signal: [
    {name: 'a', wave: '0101', node: '.a.b'},
    {name: 'c', wave: '1010', node: '..c', period: 2},
  ], edge: ['a->c go', 'b-c', 'c<-a', 'a~>b', 'a-|>c', 'a<->c', 'a->q', 'a=>b', 'ab', 5]})");
  ASSERT_TRUE(result.ok) << result.message;
  // Row middles as content y.
  const int ya = RowTopContentY(doc, 0) + doc.signals[0].rowHeight / 2;
  const int yc = RowTopContentY(doc, 1) + doc.signals[1].rowHeight / 2;
  struct Shape {
    int32_t type;
    double time1;
    int y1;
    double time2;
    int y2;
  };
  // Nodes: a at 10 ns, b at 30 ns, c at position 2 of a period-2 row: 40 ns.
  const Shape shapes[] = {
      {4, 10, ya, 40, yc},  // a->c
      {3, 30, ya, 40, yc},  // b-c
      {4, 10, ya, 40, yc},  // c<-a: the head at c
      {4, 10, ya, 30, ya},  // a~>b, straight
      {4, 10, ya, 40, yc},  // a-|>c, straight
  };
  std::vector<const SComment*> drawn;
  std::vector<const SComment*> labels;
  // Type 0 comments are text labels; the others are drawn shapes, type 4 an arrow and type 3 a
  // plain line.
  for (const SComment& c : doc.comments) (c.type == 0 ? labels : drawn).push_back(&c);
  ASSERT_EQ(drawn.size(), std::size(shapes));
  for (size_t i = 0; i < std::size(shapes); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(drawn[i]->type, shapes[i].type);
    EXPECT_DOUBLE_EQ(drawn[i]->time1, shapes[i].time1 * kNs);
    EXPECT_EQ(drawn[i]->y1, shapes[i].y1);
    EXPECT_DOUBLE_EQ(drawn[i]->time2, shapes[i].time2 * kNs);
    EXPECT_EQ(drawn[i]->y2, shapes[i].y2);
  }
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->text, "go");
  // The label "go" sits midway between its ends: (10 + 40) / 2 = 25 ns.
  EXPECT_DOUBLE_EQ(labels[0]->time1, 25 * kNs);

  // Replaces each "%s" in the message format, in order, with the next argument.
  auto fill = [](std::string format, std::vector<std::string> args) {
    for (const std::string& arg : args) format.replace(format.find("%s"), 2, arg);
    return format;
  };
  // Warnings follow the order of the edge list: the two straightened shapes are still drawn, the
  // three unknown shapes and the edge to the missing node q are not, and the number 5 is reported
  // by its 1-based place in the list, 10.
  const std::vector<std::string> warnings = {
      fill(std::string(msg::WaveJsonEdgeStraight), {"a~>b"}),
      fill(std::string(msg::WaveJsonEdgeStraight), {"a-|>c"}),
      fill(std::string(msg::WaveJsonEdgeShape), {"a<->c"}),
      fill(std::string(msg::WaveJsonEdgeNoNode), {"a->q", "q"}),
      fill(std::string(msg::WaveJsonEdgeShape), {"a=>b"}),
      fill(std::string(msg::WaveJsonEdgeShape), {"ab"}),
      fill(std::string(msg::WaveJsonEdgeNotText), {"10"}),
  };
  EXPECT_EQ(result.warnings, warnings);
}

// ---- Warnings -------------------------------------------------------------------------------

TEST_F(WaveJsonReaderTest, ProblemsInsideAFileAreWarnings) {
  // Two '?' in 's', two '=' against one datum in 'd', a bad period and phase in 'k', and a bare
  // string as the fourth item each give one warning while the file still loads.
  const ImportResult result = Load(R"({signal: [
    {name: 's', wave: '0?1?'},
    {name: 'd', wave: '==', data: ['only']},
    {name: 'k', wave: '01', period: -1, phase: 'x'},
    'text',
  ]})");
  ASSERT_TRUE(result.ok) << result.message;
  auto fill = [](std::string format, std::vector<std::string> args) {
    for (const std::string& arg : args) format.replace(format.find("%s"), 2, arg);
    return format;
  };
  const std::vector<std::string> warnings = {
      fill(std::string(msg::WaveJsonUnknownCharacter), {"s", "?", "2", "2"}),
      fill(std::string(msg::WaveJsonDataShort), {"d"}),
      fill(std::string(msg::WaveJsonBadPeriod), {"k"}),
      fill(std::string(msg::WaveJsonBadItem), {"4"}),
  };
  EXPECT_EQ(result.warnings, warnings);
  // The second "=" finds no data, so from 10 ns the row is unknown.
  EXPECT_EQ(Edges(*Row("d")), "9@0'only' 3@10 3@20");
  // The bad period and phase are dropped, so 'k' is drawn with the 10 ns default and no shift.
  EXPECT_EQ(Edges(*Row("k")), "0@0 1@10 1@20");
}

TEST_F(WaveJsonReaderTest, WarningsBeyondAThousandAreCounted) {
  std::string text = "{signal: [";
  // 1005 rows, one unknown character each, give 1005 warnings; the first 1000 are kept and one
  // more line counts the 5 left over, which makes 1001.
  for (int i = 0; i < 1005; ++i) text += "{name: 'r" + std::to_string(i) + "', wave: '0?'},";
  text += "]}";
  const ImportResult result = Load(text);
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(result.warnings.size(), 1001u);
  std::string more(msg::WaveJsonMoreWarnings);
  more.replace(more.find("%s"), 2, "5");
  EXPECT_EQ(result.warnings.back(), more);
}

// ---- Refusals ---------------------------------------------------------------------------------

TEST_F(WaveJsonReaderTest, RefusalsLeaveTheChartAlone) {
  // Fills the not-JSON format with the normalizer's reason.
  auto notJson = [](const char* reason) {
    std::string text(msg::WaveJsonNotJson);
    return text.replace(text.find("%s"), 2, reason);
  };
  struct Case {
    std::string text;
    std::string message;
    int64_t line;
  };
  std::string deep = "{signal: ";
  // Seventy nested groups go past the depth the importer accepts.
  for (int i = 0; i < 70; ++i) deep += "['g', ";
  deep += "{wave: '0'}";
  for (int i = 0; i < 70; ++i) deep += "]";
  deep += "}";
  // Two waves of 2^19 and 2^19 + 1 characters together make a file refused as too long.
  const std::string longWave(size_t{1} << 19, '0');
  const Case cases[] = {
      {"{signal: [\n{wave: '0'}\n{wave: '1'}]}", "", 3},
      {"{signal: ['a\n']}", notJson("line end inside a string"), 1},
      {"[1, 2]", std::string(msg::WaveJsonNotObject), 0},
      {"{a: 1}", std::string(msg::WaveJsonNoSignalList), 0},
      {"{signal: 3}", std::string(msg::WaveJsonNoSignalList), 0},
      {"{signal: []}", std::string(msg::WaveJsonNoSignalList), 0},
      {"", "", 1},
      {deep, std::string(msg::WaveJsonTooDeep), 0},
      {"{signal: [{wave: '" + longWave + "'}, {wave: '" + longWave + "0'}]}", std::string(msg::WaveJsonTooLong), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    CPlsDoc fresh;
    const ImportResult result = LoadInto(fresh, c.text);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.cancelled);
    if (c.message.empty()) {
      // The parser's own reason follows our heading.
      const std::string head(msg::WaveJsonNotJson.substr(0, msg::WaveJsonNotJson.find("%s")));
      EXPECT_EQ(result.message.substr(0, head.size()), head);
      // At least a few characters must follow the heading, so some reason was filled in.
      EXPECT_GT(result.message.size(), head.size() + 2);
    } else {
      EXPECT_EQ(result.message, c.message);
    }
    EXPECT_EQ(result.line, c.line);
    // A refusal adds neither rows nor comments to the chart.
    EXPECT_TRUE(fresh.signals.empty());
    EXPECT_TRUE(fresh.comments.empty());
  }
}

TEST_F(WaveJsonReaderTest, FilesAndPeriodsThatCannotBeRead) {
  const ImportResult missing =
      LoadByWaveJson(doc, "/nonexistent/pulsor/x.json", WaveJsonImportOptions{kPeriod});
  EXPECT_EQ(missing.message, msg::ImportFileNotOpened);
  // An empty path is refused the same way as a path that does not exist.
  EXPECT_EQ(LoadByWaveJson(doc, "", WaveJsonImportOptions{kPeriod}).message, msg::ImportFileNotOpened);
  // Zero, negative and NaN periods are all refused before any row is made.
  for (double period : {0.0, -1.0, std::nan("")}) {
    EXPECT_EQ(Load("{signal: [{wave: '0'}]}", period).message, msg::ImportPeriodNotReadable);
  }
  // Larger than 64 MB: refused by its size, before anything is read.
  TempFile big("", ".json");
  // truncate extends the empty file to one byte past the limit without writing data, so the size
  // check is tested cheaply.
  ASSERT_EQ(truncate(big.path().c_str(), kWaveJsonMaxFileBytes + 1), 0);
  EXPECT_EQ(LoadByWaveJson(doc, big.path(), WaveJsonImportOptions{kPeriod}).message, msg::WaveJsonTooLarge);
  EXPECT_TRUE(doc.signals.empty());
}

TEST_F(WaveJsonReaderTest, CancelLeavesTheChartAlone) {
  class StopAt : public ImportProgress {
   public:
    explicit StopAt(double at) : at_(at) {}
    // Report returns true to go on only below at, so at 1.0 even the last report stops the import
    // before the chart changes.
    bool Report(double fraction) override { return fraction < at_; }

   private:
    double at_;
  };
  for (double at : {0.3, 0.5, 0.8, 1.0}) {
    SCOPED_TRACE(at);
    StopAt stop(at);
    const ImportResult result = Load("{signal: [{wave: '0'}], head: {text: 'h'}}", kPeriod, &stop);
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(doc.signals.empty());
    EXPECT_TRUE(doc.comments.empty());
  }
}

// ---- A file written by hand ------------------------------------------------------------------

TEST_F(WaveJsonReaderTest, ReadCycleFile) {
  const ImportResult result =
      LoadByWaveJson(doc, PULSOR_TEST_DATA "/wavejson/bus_cycle.json", WaveJsonImportOptions{kPeriod});
  // The only warning the file raises is the one for its straightened edge labelled "late".
  ASSERT_TRUE(result.ok) << result.message;
  std::string straight(msg::WaveJsonEdgeStraight);
  straight.replace(straight.find("%s"), 2, "c~>d late");
  EXPECT_EQ(result.warnings, std::vector<std::string>{straight});

  struct Expect {
    const char* name;
    int32_t kind;
    const char* edges;  // empty for the clock and the blank row
  };
  // Every row ends at 80 ns, eight periods of 10 ns.
  const Expect expected[] = {
      {"clk", KIND_CLOCK, ""},
      {"req", KIND_SIGNAL, "0@0 1@20 0@50 0@80"},
      {"ack", KIND_SIGNAL, "0@0 1@30 0@60 0@80"},
      {"bus.addr", KIND_BUS, "3@0 9@20'A0' 3@50 3@80"},
      {"bus.data", KIND_BUS, "3@0 9@30#8C8C'D0' 3@50 3@80"},
      {"", KIND_ROW, ""},
      {"irq", KIND_SIGNAL, "0@0 1@30^1 0@50^2 0@80^2"},
  };
  ASSERT_EQ(doc.signals.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(doc.signals[i].name, expected[i].name);
    EXPECT_EQ(doc.signals[i].kind, expected[i].kind);
    if (*expected[i].edges) {
      EXPECT_EQ(Edges(doc.signals[i]), expected[i].edges);
    }
  }
  const CSignal& clk = doc.signals[0];
  EXPECT_DOUBLE_EQ(clk.period, kPeriod);
  // The clock stops with the other rows at eight periods.
  EXPECT_DOUBLE_EQ(clk.endTime, 8 * kPeriod);

  // Head, foot, three shapes and two edge labels.
  std::vector<std::string> texts;
  int arrows = 0;
  int lines = 0;
  for (const SComment& c : doc.comments) {
    if (c.type == 0) texts.push_back(c.text);
    arrows += c.type == 4;
    lines += c.type == 3;
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Read cycle", "cycle one", "request", "late"}));
  EXPECT_EQ(arrows, 2);
  EXPECT_EQ(lines, 1);
  // hscale 2: a period is about 40 pixels.
  const double pixels = kPeriod / TimePerPixel(doc);
  EXPECT_GE(pixels, 20.0);
  EXPECT_LE(pixels, 80.0);
}

}  // namespace
}  // namespace pulsor
