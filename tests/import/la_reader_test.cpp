/*
 * Imports Agilent CSV, Tektronix text and NDS tab-separated logic-analyzer exports through
 * LoadByLA, from test data files and from temporary files built by the tests. The checks cover the
 * rows and change points made, the time axis and its origin, the single question asked once the
 * change-point limit is passed, and that every refusal or cancellation leaves the document as it
 * was, compared by its JSON text.
 */
#include "temp_file.h"
#include "import/la_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/document_json.h"
#include "import/import_messages.h"

namespace pulsor {
namespace {

using testing::TempFile;

// Model times are in ps, so dividing by kNs gives ns.
constexpr double kNs = 1000.0;  // ps
// PULSOR_TEST_DATA is set by the build and points at the test data folder.
const std::string kData = std::string(PULSOR_TEST_DATA) + "/la/";


// Answers every question the same way and counts them.
class CountingPrompt : public YesNoPrompt {
 public:
  explicit CountingPrompt(bool answer) : answer_(answer) {}
  // Every question asked must be the too-many-change-points one, with its own caption.
  bool AskYesNo(std::string_view text, std::string_view caption) override {
    ++asked;
    EXPECT_EQ(text, msg::LaTooManyEdges);
    EXPECT_EQ(caption, msg::LaTooManyEdgesCaption);
    return answer_;
  }
  int asked = 0;

 private:
  bool answer_;
};

class StopAtOnce : public ImportProgress {
 public:
  // Refusing the first report cancels the read.
  bool Report(double) override { return false; }
};

// "value@time" of every change point ("text@time" for bus values), times in ns.
std::string Edges(const CSignal& row) {
  std::string text;
  for (const SEdge& edge : row.edges) {
    if (!text.empty()) text += ' ';
    // Bus change points are shown by their text, others by their numeric level. Times are cut to
    // whole ns.
    text += edge.value() == LV_BUS ? std::string(edge.text.view()) : std::to_string(edge.value());
    text += "@" + std::to_string(static_cast<long long>(edge.time / kNs));
  }
  return text;
}

ImportResult Load(CPlsDoc& doc, int format, const std::string& path, YesNoPrompt* prompt = nullptr,
                  int64_t limit = kDefaultAnalyzerEdgeLimit) {
  AnalyzerImportOptions options;
  options.format = format;
  options.maxEdges = limit;
  // The zoom is fitted to this width; the grid step checked in the Agilent test follows from it.
  options.desktopWidth = 1000;
  options.prompt = prompt;
  return LoadByLA(doc, path, options);
}

struct RowCase {
  const char* name;
  int32_t kind;
  int32_t width;
  const char* edges;
};

void ExpectRows(const CPlsDoc& doc, const std::vector<RowCase>& expected) {
  ASSERT_EQ(doc.signals.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const CSignal& row = doc.signals[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(row.name, expected[i].name);
    EXPECT_EQ(row.kind, expected[i].kind);
    // Width is compared only for buses, since bit rows have width 1.
    if (row.kind == KIND_BUS) {
      EXPECT_EQ(row.busWidth, expected[i].width);
    }
    EXPECT_EQ(Edges(row), expected[i].edges);
    // Analyzer rows and all their change points use a 90-degree edge angle.
    EXPECT_EQ(row.edgeAngle, 90);
    for (const SEdge& edge : row.edges) EXPECT_EQ(edge.edgeAngle(), 90);
  }
}

TEST(AgilentImport, ColumnsBecomeRowsAndTheRulerKeepsTheInstrumentTimes) {
  CPlsDoc doc;
  const ImportResult result = Load(doc, ANALYZER_AGILENT, kData + "agilent.csv");
  // The message is printed with the failure, to show why a read was refused.
  ASSERT_TRUE(result.ok) << result.message;
  // Rows at -20, -10, 0 and 10 ns; the short line and the one without a time
  // are passed over, blanks inside fields dropped; the time column is no row.
  ExpectRows(doc, {{"Sample Number", KIND_BUS, 32, "-2@0 -1@10 0@20 1@30"},
                   {"ADDR 15-0", KIND_BUS, 16, "1234@0 5678@20 5678@30"},
                   {"CLK", KIND_SIGNAL, 1, "0@0 1@10 0@30"},
                   {"DATA[7:0]", KIND_BUS, 8, "FF@0 00@20 00@30"}});
  const TimeAxis& axis = doc.timeAxis;
  // Instrument time -20 ns becomes row time 0, so the ruler's origin sits 20 ns in and keeps the
  // instrument's zero.
  EXPECT_EQ(axis.originTime, 20 * kNs);
  // 30 ns over 1000 pixels; the main grid ten pixels, neither snapping nor shown.
  ASSERT_FALSE(axis.grids.empty());
  // 30 ns over 1000 pixels is 30 ps per pixel, so a ten-pixel grid is 300 ps.
  EXPECT_DOUBLE_EQ(axis.grids.front().step, 300.0);
  EXPECT_EQ(axis.grids.front().snap, 0);
  EXPECT_EQ(axis.grids.front().show, 0);
  EXPECT_EQ(axis.printTickSpacing, axis.tickSpacing);
  EXPECT_EQ(axis.printTickTime, axis.tickTime);
}

TEST(TektronixImport, FirstSampleFixesKindsAndTimesAccumulate) {
  CPlsDoc doc;
  const ImportResult result = Load(doc, ANALYZER_TEKTRONIX, kData + "tek.txt");
  ASSERT_TRUE(result.ok) << result.message;
  // Times 5, 10, 10 and "1,0" ns: rows at 0, 10, 20 and 30 ns after the first.
  // CLK starts as a bit and turns into a 4-bit bus at "A".
  ExpectRows(doc, {{"CLK", KIND_BUS, 4, "1@0 0@20 A@30"},
                   {"ADDR", KIND_BUS, 8, "0F@0 A0@20 A0@30"},
                   {"DATA", KIND_SIGNAL, 1, "0@0 1@10 0@30"}});
  // A bus made from a hex sample is shown in hex.
  EXPECT_EQ(doc.signals[1].radix, RADIX_HEX);
  EXPECT_EQ(doc.timeAxis.originTime, -5 * kNs);
}

TEST(NdsImport, SampleNumbersTimesThePeriodAndOneMorePeriodAtTheEnd) {
  CPlsDoc doc;
  const ImportResult result = Load(doc, ANALYZER_NDS, kData + "nds.txt");
  ASSERT_TRUE(result.ok) << result.message;
  // Samples -1..2 at 20 ns; the line without a leading tab is no table line.
  ExpectRows(doc, {{"CH0", KIND_SIGNAL, 1, "0@0 1@20 0@60 0@80"}, {"CH1", KIND_SIGNAL, 1, "1@0 3@40 3@80"}});
  // Sample -1 is placed at 0, so the instrument's sample 0 lies one 20 ns period in.
  EXPECT_EQ(doc.timeAxis.originTime, 20 * kNs);
}

// One bit column toggling on every line: one change point per line.
std::string TogglingCsv(int lines) {
  std::string text = "CLK,Time\n";
  // Line i holds level i % 2 at time i.
  for (int i = 0; i < lines; ++i) text += std::to_string(i % 2) + "," + std::to_string(i) + "\n";
  return text;
}
std::string TogglingTek(int lines) {
  std::string text = "No CLK Time\n";
  // Each line adds 1 ns to the time before it.
  for (int i = 0; i < lines; ++i) text += std::to_string(i) + " " + std::to_string(i % 2) + " 1 ns\n";
  return text;
}

TEST(AnalyzerImport, TheLimitIsAskedOnceAndNoKeepsTheFirstRows) {
  struct Case {
    int format;
    std::string text;
    bool answer;
    size_t edges;
    double last;
  };
  // A limit of 10 with "No" keeps 11 change points, the last at 10 ns. "Yes" keeps all 20 lines,
  // the last at 19 ns.
  const Case cases[] = {
      {ANALYZER_AGILENT, TogglingCsv(20), false, 11, 10 * kNs},
      {ANALYZER_AGILENT, TogglingCsv(20), true, 20, 19 * kNs},
      {ANALYZER_TEKTRONIX, TogglingTek(20), false, 11, 10 * kNs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format * 10 + c.answer);
    TempFile file(c.text, ".txt");
    CPlsDoc doc;
    CountingPrompt prompt(c.answer);
    const ImportResult result = Load(doc, c.format, file.path(), &prompt, 10);
    ASSERT_TRUE(result.ok) << result.message;
    // The question comes only once, however far past the limit the file goes.
    EXPECT_EQ(prompt.asked, 1);
    ASSERT_EQ(doc.signals.size(), 1u);
    EXPECT_EQ(doc.signals[0].edges.size(), c.edges);
    EXPECT_EQ(doc.signals[0].edges.back().time, c.last);
  }
  // The NDS reader has no limit.
  TempFile nds("Sample Rate:1ns/1GHz\n\tNo\tA\n\t0\t0\n\t1\t1\n\t2\t0\n", ".txt");
  CPlsDoc doc;
  CountingPrompt prompt(false);
  ASSERT_TRUE(Load(doc, ANALYZER_NDS, nds.path(), &prompt, 0).ok);
  // Even with limit 0 the NDS reader asks nothing.
  EXPECT_EQ(prompt.asked, 0);
  EXPECT_EQ(Edges(doc.signals[0]), "0@0 1@1 0@2 0@3");
}

TEST(AnalyzerImport, RefusalsLeaveTheChartAlone) {
  // 20000 commas make 20001 columns.
  const std::string wideHeader = std::string(20000, ',') + "Time\n";
  // One line of 2^24 + 10 bytes with no line break.
  const std::string longLine = std::string((size_t{1} << 24) + 10, 'x');
  // The length is given so that the NUL bytes stay in the string.
  const std::string garbage("\x00\xff\x01\x02\n\x7f\x80\r\x00", 9);
  struct Case {
    int format;
    std::string text;  // the file's bytes; "-" for a file that is not there
    std::string message;
  };
  // Format 3 is none of the three readers.
  const std::string internal0 = InternalErrorMessage("LoadByLA", 0);
  const Case cases[] = {
      {ANALYZER_AGILENT, "-", std::string(msg::ImportFileNotOpened)},
      {ANALYZER_AGILENT, "", std::string(msg::LaHpNoSignal)},
      {ANALYZER_AGILENT, garbage, std::string(msg::LaHpNoSignal)},
      {ANALYZER_AGILENT, "A,B\n0,1\n", std::string(msg::LaHpNoTime)},
      {ANALYZER_AGILENT, "A,Time\n1\n0,x\n", std::string(msg::LaHpNoSignal)},
      {ANALYZER_AGILENT, wideHeader, std::string(msg::LaTooManyColumns)},
      {ANALYZER_AGILENT, longLine, std::string(msg::LaLineTooLong)},
      {ANALYZER_TEKTRONIX, garbage, std::string(msg::LaNoData)},
      {ANALYZER_TEKTRONIX, "No A Time\n0 1 2\n", std::string(msg::LaNoData)},
      {ANALYZER_NDS, "\tNo\tA\n\t0\t1\n", std::string(msg::LaNdsNoSampleRate)},
      {ANALYZER_NDS, "Sample Rate : 0ns / 0Hz\n\tNo\tA\n\t0\t1\n", std::string(msg::LaNdsNoSampleRate)},
      {ANALYZER_NDS, "Sample Rate : 10ns / 100MHz\nNo\tA\n0\t1\n", std::string(msg::LaNoData)},
      {3, "A,Time\n0,0\n", internal0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TempFile file(c.text, ".txt");
    CPlsDoc doc;
    const std::string before = DocumentToJson(doc);
    // The "-" case opens a path with ".none" added, which is never created.
    const ImportResult result = Load(doc, c.format, c.text == "-" ? file.path() + ".none" : file.path());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, c.message);
    // Equal JSON before and after shows that the refused import left the document unchanged.
    EXPECT_EQ(DocumentToJson(doc), before);
  }
  // A desktop without width, and a cancelled read.
  CPlsDoc doc;
  const std::string before = DocumentToJson(doc);
  AnalyzerImportOptions options;
  options.desktopWidth = 0;
  // A desktop width of 0 is refused as step 1 of the Agilent reader.
  EXPECT_EQ(LoadByLA_HP(doc, kData + "agilent.csv", options).message, InternalErrorMessage("LoadByLA_HP", 1));
  options.desktopWidth = 1000;
  StopAtOnce stop;
  // The Tektronix read is stopped at its first progress report and marked cancelled, and the
  // document stays as it was.
  EXPECT_TRUE(LoadByLA_TEK(doc, kData + "tek.txt", options, &stop).cancelled);
  EXPECT_EQ(DocumentToJson(doc), before);
}

}  // namespace
}  // namespace pulsor
