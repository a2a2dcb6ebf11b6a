#include "import/vt800_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "document/document_json.h"
#include "import/import_messages.h"
#include "view/geometry.h"

namespace pulsor {
namespace {

constexpr double kNs = 1000.0;  // ps
const std::string kData = std::string(PULSOR_TEST_DATA) + "/vt800/";

// What a row shows: value, time in ns and text of every change point.
struct Point {
  int value;
  double ns;
  std::string text;
  bool operator==(const Point&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Point& p) {
  return out << "{" << p.value << ", " << p.ns << ", \"" << p.text << "\"}";
}

std::vector<Point> Points(const CSignal& row) {
  std::vector<Point> points;
  for (const SEdge& edge : row.edges) points.push_back({edge.value(), edge.time / kNs, edge.text.str()});
  return points;
}

const CSignal* Row(const CPlsDoc& doc, std::string_view firstLine) {
  for (const CSignal& row : doc.signals) {
    if (std::string_view(row.name).substr(0, row.name.find('\r')) == firstLine) return &row;
  }
  return nullptr;
}

// The four files of a pattern set in a folder of their own, named as the
// export names them.
class PatternSet {
 public:
  PatternSet(const std::string& pins, const std::string& groups, const std::string& conditions,
             const std::string& pattern) {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("pulsor_vt800_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(dir_);
    Write("t_PinNameDefinition.csv", pins);
    Write("t_PinGroupDefinition.csv", groups);
    Write("t_SignalCondition.csv", conditions);
    Write("t.pat", pattern);
  }
  ~PatternSet() { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string pattern() const { return Path("t.pat"); }

 private:
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::filesystem::path dir_;
};

const std::string kPins = "Pin Name,Channel Type,Channel Number\r\nP1,I/O,1\r\nP2,I/O,2\r\n";
const std::string kGroups = "Pin Group Name,Pin Name\r\nBUS,P1,P2\r\n";
const std::string kHeader = "Signal,1\r\nPin Name,Mode,TS,Period(s)\r\n";
// A condition line: the eight columns read and eleven unused ones.
std::string Condition(const std::string& used) { return used + ",0,0,0,0,0,0,OFF,0,0,0,0\r\n"; }
const std::string kConditions = kHeader + Condition("P1,In,1,5.0E-08,ADOWN,AUP,0.0E+00,0.0E+00") +
                                Condition("P2,In,1,5.0E-08,ADOWN,AUP,0.0E+00,0.0E+00") +
                                Condition("P1,In,2,1.0E-07,BDOWN,BUP,0.0E+00,2.0E-08");

TEST(Vt800Reader, CompanionFilesLieBesideThePattern) {
  const Vt800Files files = Vt800CompanionFiles("/a/b/prog.pat");
  EXPECT_EQ(files.pinNames, "/a/b/prog_PinNameDefinition.csv");
  EXPECT_EQ(files.pinGroups, "/a/b/prog_PinGroupDefinition.csv");
  EXPECT_EQ(files.signalConditions, "/a/b/prog_SignalCondition.csv");
}

// The fixture, worked out by hand. P1: 1 with AUP_BDOWN (A 10, B 30), then H
// through the group, then 0 with ADOWN twice (IDXI 1), then x; P2 ADOWN with
// A 0 replaces its first change point, then Z, then AUP twice. EXIT ends the
// reading before the last vector. Period 50 ns throughout, so T = 250 ns.
TEST(Vt800Reader, ReadsTheFixture) {
  CPlsDoc doc;
  const ImportResult result = LoadByVT800(doc, kData + "demo.pat");
  ASSERT_TRUE(result.ok) << result.message;
  ASSERT_EQ(doc.signals.size(), 3u);

  const CSignal& p1 = doc.signals[0];
  EXPECT_EQ(p1.name, "P1");
  EXPECT_EQ(p1.kind, KIND_SIGNAL);
  EXPECT_EQ(p1.ioLabel, "In");  // the Mode column wins over the pin file's "I/O"
  // The L at 110 and its repeat at 160 repeat the L at 80 and go.
  const std::vector<Point> p1Want = {{LV_L, 0, ""},   {LV_H, 10, "1"}, {LV_L, 30, ""}, {LV_H, 60, "H"},
                                     {LV_L, 80, ""},  {LV_X, 200, "X"}, {LV_X, 250, "X"}};
  EXPECT_EQ(Points(p1), p1Want);

  const CSignal& p2 = doc.signals[1];
  EXPECT_EQ(p2.ioLabel, "Out");
  // The repeat at 150 is the row's last change point before the end copy, and
  // the duplicate removal always keeps the last one.
  const std::vector<Point> p2Want = {
      {LV_L, 0, "0"}, {LV_Z, 50, "Z"}, {LV_H, 100, "1"}, {LV_H, 150, "1"}, {LV_H, 250, "1"}};
  EXPECT_EQ(Points(p2), p2Want);

  const CSignal& bus = doc.signals[2];
  EXPECT_EQ(bus.name, "BUS\r\nP1,P2");
  EXPECT_EQ(bus.kind, KIND_BUS);
  EXPECT_EQ(bus.radix, RADIX_BIN);
  EXPECT_EQ(bus.busWidth, 2);
  EXPECT_EQ(bus.rowHeight, 36);
  const std::vector<Point> busWant = {{LV_BUS, 0, "00"},   {LV_BUS, 10, "10"},  {LV_BUS, 30, "00"},
                                      {LV_BUS, 50, "0Z"},  {LV_BUS, 60, "1Z"},  {LV_BUS, 80, "0Z"},
                                      {LV_BUS, 100, "01"}, {LV_BUS, 150, "01"}, {LV_BUS, 200, "X1"},
                                      {LV_BUS, 250, "X1"}};
  EXPECT_EQ(Points(bus), busWant);

  // The grid steps by the period; printing shows ten pixels per period.
  ASSERT_FALSE(doc.timeAxis.grids.empty());
  EXPECT_EQ(doc.timeAxis.grids.front().step, 50 * kNs);
  EXPECT_EQ(doc.timeAxis.grids.front().snap, 0);
  EXPECT_EQ(doc.timeAxis.grids.front().show, 1);
  CPlsDoc tenPerPeriod;
  ZoomToPixelTime(tenPerPeriod, 5 * kNs);
  EXPECT_EQ(doc.timeAxis.printTickSpacing, tenPerPeriod.timeAxis.tickSpacing);
  EXPECT_EQ(doc.timeAxis.printTickTime, tenPerPeriod.timeAxis.tickTime);
}

// How one vector draws P1, for lines that differ in the timing block.
TEST(Vt800Reader, TimingAssignments) {
  struct Case {
    const char* pattern;
    std::vector<Point> p1;
  };
  const std::vector<Case> cases = {
      // The group's set reaches its members, over P1's own on the same line.
      {"NOP { V { P1=1; } W { P1 = TS2; BUS = TS1; }}\n", {{LV_H, 0, "1"}, {LV_H, 50, "1"}}},
      // Without the group P1 keeps TS2: BUP at B 20 ns in a 100 ns period.
      {"NOP { V { P1=1; } W { P1 = TS2; }}\n", {{LV_L, 0, ""}, {LV_H, 20, "1"}, {LV_H, 100, "1"}}},
      // Later lines keep earlier assignments; IDXI 3 draws four periods.
      {"NOP { V { P1=0; } W { P1 = TS2; }}\nIDXI 3 { V { P1=1; } }\n",
       {{LV_L, 0, ""}, {LV_H, 120, "1"}, {LV_H, 420, "1"}, {LV_H, 500, "1"}}},
      // TS-1 switches a pin off and a set without a condition draws nothing;
      // both keep the period of the line before.
      {"NOP { V { P2=1; } W { P1 = TS1; P2 = TS1; }}\nNOP { V { P1=1; } W { P1 = TS-1; }}\n"
       "NOP { V { P1=1; } W { P1 = TS3; }}\n",
       {{LV_L, 0, ""}, {LV_L, 150, ""}}},
      // Lines without a complete vector are passed over, EXIT among them.
      {"EXIT { V { P1=1; \nNOP { V { P1=1; } W { P1 = TS1; }\nNOP { V { P1=z; } W { P1 = TS1; }}\n",
       {{LV_Z, 0, "Z"}, {LV_Z, 50, "Z"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    PatternSet set(kPins, kGroups, kConditions, c.pattern);
    CPlsDoc doc;
    const ImportResult result = LoadByVT800(doc, set.pattern());
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(Points(*Row(doc, "P1")), c.p1);
  }
}

TEST(Vt800Reader, ExplicitPathsReplaceTheCompanions) {
  PatternSet set("", "", "", "");
  Vt800Files files{kData + "demo_PinNameDefinition.csv", kData + "demo_PinGroupDefinition.csv",
                   kData + "demo_SignalCondition.csv"};
  std::filesystem::copy_file(kData + "demo.pat", set.Path("other.pat"));
  CPlsDoc doc;
  const ImportResult result = LoadByVT800(doc, set.Path("other.pat"), files);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(doc.signals.size(), 3u);
}

std::string Heading(const std::string& head, const std::string& path) {
  return head + path + "\r\nの記述にｴﾗｰがあります。\r\n\r\nｲﾝﾎﾟｰﾄ処理を中止しました。\r\n\r\n";
}

TEST(Vt800Reader, FailuresLeaveTheDocumentUntouched) {
  const std::string good = "NOP { V { P1=1; } W { P1 = TS1; }}\n";
  const std::string conditionErrors =
      kHeader + Condition("P1,In,0,5.0E-08,NOPE,AUP,0,0") + "P2,too,few,fields\r\n" +
      Condition("P2,In,1,0.00000001,ADOWN,AUP,0,0") + Condition("P9,In,0,x,y,z,0,0") +
      Condition("P2,In,1,5.0E-08,ADOWN,aup,0,0") + Condition("P2,In,1,5.0E-08,adown,AUP,0,0");
  struct Case {
    std::string pins, groups, conditions, pattern;
    std::string missing;  // a file to delete
    std::function<std::string(const PatternSet&)> message;
  };
  const std::vector<Case> cases = {
      {kPins, kGroups, kConditions, good, "t_PinNameDefinition.csv",
       [](const PatternSet&) { return std::string(msg::Vt800PinNameNotOpened); }},
      {kPins, kGroups, kConditions, good, "t_PinGroupDefinition.csv",
       [](const PatternSet&) { return std::string(msg::Vt800PinGroupNotOpened); }},
      {kPins, kGroups, kConditions, good, "t_SignalCondition.csv",
       [](const PatternSet&) { return std::string(msg::Vt800ConditionNotOpened); }},
      {kPins, kGroups, kConditions, good, "t.pat",
       [](const PatternSet&) { return std::string(msg::Vt800PatternNotOpened); }},
      // Every bad line, counted with the two header lines; TS 0 hides the bad
      // WFC0 of the same line; unknown names are not looked at.
      {kPins, kGroups, conditionErrors, good, "",
       [](const PatternSet& set) {
         return Heading("信号条件ﾌｧｲﾙ\r\n", set.Path("t_SignalCondition.csv")) +
                "line 3 : Illegal Value : TS No.\r\nline 5 : Illegal Value : period.\r\n"
                "line 7 : Illegal Name : WFC1.\r\nline 8 : Illegal Name : WFC0.\r\n";
       }},
      {kPins, kGroups, kConditions, "MainPattern\n{\nNOP { V { P1=1; } }\n" + good, "",
       [](const PatternSet& set) {
         return Heading("ﾊﾟﾀｰﾝﾌｧｲﾙ\r\n", set.pattern()) + "line 3 : Wｷｰﾜｰﾄﾞがありません。";
       }},
      {kPins, kGroups, kConditions, good + "NOP { V { P1=1; Q7=0; } W { Q7 = TS1; }}\n", "",
       [](const PatternSet& set) {
         return Heading("ﾊﾟﾀｰﾝﾌｧｲﾙ\r\n", set.pattern()) + "line 2 : \"Q7\"という名前の信号が見つかりません。";
       }},
      // Repeats past what a chart can hold.
      {kPins, kGroups, kConditions, good + "IDXI 2000000000 { V { P1=0; } }\n", "",
       [](const PatternSet&) { return std::string(msg::Vt800TooManyChangePoints); }},
  };
  for (const Case& c : cases) {
    PatternSet set(c.pins, c.groups, c.conditions, c.pattern);
    if (!c.missing.empty()) std::filesystem::remove(set.Path(c.missing));
    CPlsDoc doc;
    const std::string before = DocumentToJson(doc);
    const ImportResult result = LoadByVT800(doc, set.pattern());
    SCOPED_TRACE(c.pattern + c.missing);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.message, c.message(set));
    EXPECT_EQ(DocumentToJson(doc), before);
  }
}

// Garbage in any of the files is read as lines that say nothing: the pins
// are made, nothing is drawn, and nothing breaks.
TEST(Vt800Reader, SurvivesGarbage) {
  std::string garbage;
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
  const std::string vector = "NOP { V { P1=1; } W { P1 = TS1; }}\n";
  PatternSet set(kPins + garbage, kGroups + garbage, kConditions + garbage, garbage + "\n" + vector + garbage);
  CPlsDoc doc;
  const ImportResult result = LoadByVT800(doc, set.pattern());
  ASSERT_TRUE(result.ok) << result.message;
  const CSignal* p1 = Row(doc, "P1");
  ASSERT_NE(p1, nullptr);
  const std::vector<Point> p1Want = {{LV_H, 0, "1"}, {LV_H, 50, "1"}};
  EXPECT_EQ(Points(*p1), p1Want);
  for (const CSignal& row : doc.signals) {
    for (size_t i = 1; i < row.edges.size(); ++i) EXPECT_LE(row.edges[i - 1].time, row.edges[i].time);
  }
}

class StopAtOnce : public ImportProgress {
 public:
  bool Report(double) override { return false; }
};

TEST(Vt800Reader, CancelLeavesTheDocumentUntouched) {
  std::string pattern;
  for (int i = 0; i < 10000; ++i) pattern += "NOP { V { P1=1; } W { P1 = TS1; }}\n";
  PatternSet set(kPins, kGroups, kConditions, pattern);
  CPlsDoc doc;
  const std::string before = DocumentToJson(doc);
  StopAtOnce stop;
  const ImportResult result = LoadByVT800(doc, set.pattern(), {}, &stop);
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(DocumentToJson(doc), before);
}

}  // namespace
}  // namespace pulsor
