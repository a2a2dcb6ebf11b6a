// Comparing two charts: the result holds the first chart's rows with every
// differing stretch turned into red dotted X and a red mark naming both
// values.

#include "measure/chart_compare.h"

#include <gtest/gtest.h>

#include "../model/wave_text.h"

namespace pulsor {
namespace {

using testing::Wave;
using testing::WaveText;

// Builds a row from wave text and sets its name and width. Bus rows get hex radix, so their values
// read as hex unless a test changes it.
CSignal Named(const char* name, int kind, const std::string& wave, int width = 1) {
  CSignal row = Wave(kind, wave);
  row.name = name;
  row.busWidth = width;
  if (kind == KIND_BUS) row.radix = RADIX_HEX;
  return row;
}

// A chart holding `rows` (charts are not copied, so they are filled in place).
struct Chart : CPlsDoc {
  // ResetDocument runs first so the chart starts from document defaults, including the grid list
  // that ResultTakesTheFirstChartsZoomAndMainGrid edits through grids.front().
  explicit Chart(std::initializer_list<CSignal> rows) {
    ResetDocument();
    for (const CSignal& row : rows) signals.push_back(row);
  }
};

std::vector<std::string> MarkTexts(const CPlsDoc& doc) {
  std::vector<std::string> texts;
  // Times are held at 1000 per ns, so the division gives ns; a mark at 10000 reads as 10.
  for (const SMark& mark : doc.marks) texts.push_back(FormatNumber(mark.time / 1000) + " " + mark.label);
  return texts;
}

TEST(ChartCompare, IdenticalChartsGiveTheFirstChartWithoutMarks) {
  const Chart a({Named("CLK", KIND_SIGNAL, "0 L, 10 H, 20 L, 40 L"),
                 Named("DATA", KIND_BUS, "0 =1F, 20 =20, 40 =20", 8)});
  CPlsDoc result;
  // Comparing a chart with itself must copy both rows unchanged and count both as compared.
  const CompareSummary summary = CompareCharts(a, a, {}, result);
  EXPECT_EQ(summary.comparedRows, 2);
  EXPECT_EQ(summary.differences, 0);
  ASSERT_EQ(result.signals.size(), 2u);
  EXPECT_EQ(result.signals[0], a.signals[0]);
  EXPECT_EQ(result.signals[1], a.signals[1]);
  EXPECT_TRUE(result.marks.empty());
}

TEST(ChartCompare, ALaterEdgeBecomesARedDottedXWithBothValues) {
  const Chart a({Named("S", KIND_SIGNAL, "0 L, 10 H, 20 L, 30 L")});
  const Chart b({Named("S", KIND_SIGNAL, "0 L, 12 H, 20 L, 30 L")});
  CPlsDoc result;
  const CompareSummary summary = CompareCharts(a, b, {}, result);
  EXPECT_EQ(summary.differences, 1);
  EXPECT_EQ(summary.rowsDiffering, 1);
  const CSignal& row = result.signals[0];
  // b rises at 12 instead of 10, so the stretch 10 to 12 becomes X and the rise follows at 12 as
  // in b.
  EXPECT_EQ(WaveText(row), "0 L, 10 X, 12 H, 20 L, 30 L");
  EXPECT_EQ(row.edges[1].color(), 0x0000FF);
  EXPECT_EQ(row.edges[1].lineStyle(), 2);
  EXPECT_EQ(row.edges[1].lineWidth(), 1);
  EXPECT_EQ(row.edges[2].color(), a.signals[0].edges[1].color());  // the rest keeps its look
  // The mark sits at the start of the differing stretch and names the first chart's value as [1]
  // and the second's as [2].
  EXPECT_EQ(MarkTexts(result), std::vector<std::string>{"10 [1]H [2]L"});
  EXPECT_EQ(result.marks[0].color, 0x0000FF);
  EXPECT_EQ(result.marks[0].flags, 7);
}

TEST(ChartCompare, BusValuesCompareAsNumbersAndMarksShowTheirTexts) {
  CSignal decimal = Named("D", KIND_BUS, "0 =31, 10 =0032, 30 =32", 8);
  decimal.radix = RADIX_DEC;
  const Chart a({Named("D", KIND_BUS, "0 =1F, 10 =20, 20 =21, 30 =21", 8)});
  const Chart b({decimal});
  CPlsDoc result;
  CompareCharts(a, b, {}, result);
  // 1F = 31 and 20 = 0032; 21 against 32 differs.
  EXPECT_EQ(WaveText(result.signals[0]), "0 =1F, 10 =20, 20 X, 30 =21");
  // The mark shows each chart's value as written, 21 from a and 0032 from b, not a converted
  // number.
  EXPECT_EQ(MarkTexts(result), std::vector<std::string>{"20 [1]21 [2]0032"});
}

TEST(ChartCompare, OnlyRowsOfTheSameNameKindAndWidthAreCompared) {
  const Chart a({Named("ONLY_A", KIND_SIGNAL, "0 L, 10 L"), Named("W", KIND_BUS, "0 =1, 10 =1", 8),
                           Named("K", KIND_SIGNAL, "0 L, 10 L"), Named("", KIND_SIGNAL, "0 L, 10 L"),
                           Named("CLK\r\nsecond line", KIND_SIGNAL, "0 H, 10 H")});
  const Chart b({Named("W", KIND_BUS, "0 =1, 10 =1", 4), Named("K", KIND_BUS, "0 =0, 10 =0", 1),
                           Named("", KIND_SIGNAL, "0 L, 10 L"), Named("CLK", KIND_SIGNAL, "0 H, 10 H")});
  CPlsDoc result;
  const CompareSummary summary = CompareCharts(a, b, {}, result);
  // Only CLK pairs up: W differs in width, K in kind, the unnamed rows are skipped, and ONLY_A has
  // no partner. a's CLK still matches b's CLK despite the text after its line break.
  EXPECT_EQ(summary.comparedRows, 1);
  ASSERT_EQ(result.signals.size(), 1u);
  // The result keeps the first chart's full name, second line included.
  EXPECT_EQ(result.signals[0].name, "CLK\r\nsecond line");
}

TEST(ChartCompare, ShorterSecondWaveformIsMarkedNotAvailable) {
  const Chart a({Named("S", KIND_SIGNAL, "0 L, 10 H, 30 H")});
  const Chart b({Named("S", KIND_SIGNAL, "0 L, 10 H, 20 H")});
  CPlsDoc result;
  CompareCharts(a, b, {}, result);
  // b ends at 20, so from 20 to a's last time 30 there is nothing to compare, and the stretch
  // becomes X with N/A as b's value.
  EXPECT_EQ(WaveText(result.signals[0]), "0 L, 10 H, 20 X, 30 H");
  EXPECT_EQ(MarkTexts(result), std::vector<std::string>{"20 [1]H [2]N/A"});
}

TEST(ChartCompare, OriginAlignmentShiftsTheSecondChart) {
  // The second chart is the first delayed by 100 ns; aligned at its origin
  // there is no difference, compared absolutely there is.
  Chart a({Named("S", KIND_SIGNAL, "0 L, 10 H, 20 L, 50 L")});
  Chart b({Named("S", KIND_SIGNAL, "0 L, 110 H, 120 L, 150 L")});
  // 100000 on the origin equals the 100 ns delay, since times count 1000 per ns.
  b.timeAxis.originTime = 100000;
  CPlsDoc aligned;
  // The options align only the second chart at its origin, which shifts b's edges back by 100 ns
  // onto a's.
  EXPECT_EQ(CompareCharts(a, b, {false, true}, aligned).differences, 0);
  EXPECT_EQ(WaveText(aligned.signals[0]), "0 L, 10 H, 20 L, 50 L");
  CPlsDoc absolute;
  // Compared absolutely, a is H from 10 to 20 while b stays L until 110, which is the single
  // difference.
  EXPECT_EQ(CompareCharts(a, b, {}, absolute).differences, 1);
  EXPECT_EQ(MarkTexts(absolute), std::vector<std::string>{"10 [1]H [2]L"});

  // Both aligned: the comparison starts at the first chart's origin.
  a.timeAxis.originTime = 10000;
  b.timeAxis.originTime = 110000;
  CPlsDoc both;
  // With both charts aligned, a's origin at 10 ns and b's at 110 ns line up, and the result keeps
  // a's origin.
  EXPECT_EQ(CompareCharts(a, b, {true, true}, both).differences, 0);
  EXPECT_EQ(both.timeAxis.originTime, 10000);
}

TEST(ChartCompare, ResultTakesTheFirstChartsZoomAndMainGrid) {
  Chart a({Named("S", KIND_SIGNAL, "0 L, 10 L")});
  a.timeAxis.tickTime = 123000;
  a.timeAxis.tickSpacing = 77;
  // The first grid is given step 2500 and snap 0, which the result must copy.
  a.timeAxis.grids.front() = GridLine{2500, 0, 1};
  CPlsDoc result;
  // result is reset first so its axis holds defaults that CompareCharts must overwrite with a's
  // values.
  result.ResetDocument();
  CompareCharts(a, a, {}, result);
  EXPECT_EQ(result.timeAxis.tickTime, 123000);
  EXPECT_EQ(result.timeAxis.tickSpacing, 77);
  EXPECT_EQ(result.timeAxis.grids.front().step, 2500);
  EXPECT_EQ(result.timeAxis.grids.front().snap, 0);
}

}  // namespace
}  // namespace pulsor
