/*
 * Tests for the chart model and the new-chart helpers, each building a small CPlsDoc and checking
 * the values its methods return or leave behind. The time tests show which rows count towards the
 * chart's end and its wave rows. The insert test shows that an index must fall inside the list,
 * and the reset test shows which values a fresh chart brings back. The preset and speed tests
 * check how an initial setting set and a speed choice map onto layout and time-axis fields.
 */
#include "document/document.h"

#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "document/new_chart.h"

namespace pulsor {
namespace {

using testing::Edge;

// Builds a row from its kind, its change points and an end time, so each case states only what it
// tests.
CSignal RowOfKind(int kind, EdgeList edges, double endTime = 0) {
  CSignal row;
  row.kind = kind;
  row.edges = std::move(edges);
  row.endTime = endTime;
  return row;
}

TEST(Document, ChartEndTime) {
  CPlsDoc doc;
  EXPECT_EQ(doc.ChartEndTime(), 0);
  // A blank row (startLogic -1) and a time-scale row of KIND_ROW add nothing to the end time or to
  // CountWaveRows.
  CSignal blank = RowOfKind(KIND_ROW, {});
  blank.startLogic = -1;
  doc.AppendSignal(blank);
  doc.AppendSignal(RowOfKind(KIND_ROW, {}));  // time-scale row
  EXPECT_EQ(doc.ChartEndTime(), 0);

  doc.AppendSignal(RowOfKind(KIND_SIGNAL, {Edge(0, LV_L), Edge(300, LV_H)}));
  EXPECT_EQ(doc.ChartEndTime(), 300);
  // A sine ends at its end time, even past its last change point.
  doc.AppendSignal(RowOfKind(KIND_SINE, {Edge(0, 0, "100")}, 500));
  EXPECT_EQ(doc.ChartEndTime(), 500);
  // A bus with no change points leaves the end at 500 but still counts, so the signal, sine and
  // bus make three wave rows.
  doc.AppendSignal(RowOfKind(KIND_BUS, {}));
  EXPECT_EQ(doc.ChartEndTime(), 500);
  EXPECT_EQ(doc.CountWaveRows(), 3);
}

// An index is used only when it lies in [0, count): 0 on an empty list, the count itself and -1
// all change nothing.
TEST(Document, InsertSignalInsideTheListOnly) {
  CPlsDoc doc;
  doc.InsertSignal(0, CSignal{});  // empty list: nothing to insert before
  EXPECT_TRUE(doc.signals.empty());
  CSignal a, b, c;
  a.name = "a";
  b.name = "b";
  c.name = "c";
  doc.AppendSignal(a);
  doc.AppendSignal(b);
  doc.InsertSignal(1, c);
  doc.InsertSignal(3, c);  // at the count: nothing
  doc.InsertSignal(-1, c);
  ASSERT_EQ(doc.signals.size(), 3u);
  EXPECT_EQ(doc.signals[0].name, "a");
  EXPECT_EQ(doc.signals[1].name, "c");
  EXPECT_EQ(doc.signals[2].name, "b");
}

TEST(Document, ResetBringsBackNewChartValues) {
  CPlsDoc doc;
  testing::FillRichChart(doc);
  // openFailed is set to 2 to show that ResetDocument puts it back to 0 along with the layout
  // values.
  doc.openFailed = 2;
  PrintSettings print;
  print.title = "default title";
  doc.ResetDocument(print);
  EXPECT_TRUE(doc.signals.empty());
  EXPECT_TRUE(doc.marks.empty());
  EXPECT_TRUE(doc.comments.empty());
  EXPECT_TRUE(doc.cursors.empty());
  EXPECT_TRUE(doc.itemViews.empty());
  EXPECT_EQ(doc.cursorList, CursorList{});
  EXPECT_EQ(doc.printSettings, print);
  EXPECT_EQ(doc.ValueLineStyles, ValueLineStyleTable{});
  EXPECT_EQ(doc.viewWidth, 256);
  EXPECT_EQ(doc.nameColumnWidth, 96);
  EXPECT_EQ(doc.backgroundColor, 0xFFFFFF);
  EXPECT_EQ(doc.timeAxis.rulerMode, 3);
  EXPECT_EQ(doc.openFailed, 0);
  EXPECT_EQ(doc.currentStyle, RowStyle{});
}

TEST(NewChart, PresetHidesWhatItsFlagsSwitchOff) {
  CPlsDoc doc;
  InitialSettingSet set;
  set.showIoColumn = false;
  set.showRuler = false;
  set.showMainGrid = false;
  set.showRowLines = false;
  // A hidden row-line switch wins over the set's style: the test expects rowLineStyle 3, not the 1
  // given here.
  set.rowLineStyle = 1;  // hidden lines stay hidden whatever style the set gives
  set.columnLineStyle = 2;
  set.backgroundColor = 0x0000FF;
  set.gridColor = 0x123456;
  set.defaultColor = 0x00FF00;
  set.applyValueLineStyles = true;
  set.valueLineStyles[LV_X] = {0xFF0000, 2, 1};
  ApplyInitialSettingSet(doc, set);
  EXPECT_EQ(doc.ioColumnWidth, 0);
  EXPECT_EQ(doc.numberColumnWidth, 24);
  EXPECT_EQ(doc.timeAxis.rulerMode, 0);
  // The main grid is hidden but still takes the set's colour.
  EXPECT_EQ(doc.timeAxis.grids[0].show, 0);
  EXPECT_EQ(doc.timeAxis.grids[0].color, 0x123456);
  EXPECT_EQ(doc.rowLineStyle, 3);
  EXPECT_EQ(doc.columnLineStyle, 2);
  EXPECT_EQ(doc.frameStyle, 0);
  EXPECT_EQ(doc.backgroundColor, 0x0000FF);
  EXPECT_EQ(doc.defaultRowStyle.color, 0x00FF00);
  EXPECT_EQ(doc.currentStyle.color, 0x00FF00);
  EXPECT_EQ(doc.applyValueLineStyles, 1);
  EXPECT_EQ(doc.ValueLineStyles[LV_X], (LineStyleEntry{0xFF0000, 2, 1}));
}

// Choice 3 sets a 5e5 tick with a grid step of one fifth (1e5), and print copies the screen tick,
// spacing and step.
TEST(NewChart, SpeedSetsZoomGridAndPrintZoom) {
  CPlsDoc doc;
  ApplySpeedChoice(doc, SpeedChoices[3]);
  EXPECT_EQ(SpeedChoices[3].text, "100ナノ秒 / 10MHzｵｰﾀﾞｰ");
  EXPECT_EQ(doc.timeAxis.tickTime, 5e5);
  EXPECT_EQ(doc.timeAxis.grids[0].step, 1e5);
  EXPECT_EQ(doc.timeAxis.tickSpacing, 150);
  EXPECT_EQ(doc.timeAxis.tickStep, 1);
  EXPECT_EQ(doc.timeAxis.printTickTime, 5e5);
  EXPECT_EQ(doc.timeAxis.printTickSpacing, 150);
  EXPECT_EQ(doc.timeAxis.printTickStep, 1);
}

}  // namespace
}  // namespace pulsor

namespace pulsor {
namespace {

TEST(Document, ExtendClocksReachesTheViewOrTheChartEnd) {
  CPlsDoc doc;
  CSignal clock;
  clock.kind = KIND_CLOCK;
  clock.period = 10000;
  clock.duty = 50;
  clock.edges = {testing::Edge(0, LV_L)};
  doc.AppendSignal(clock);
  doc.AppendSignal(RowOfKind(KIND_SIGNAL, {testing::Edge(0, LV_L), testing::Edge(95000, LV_H)}));

  // The clock runs past the larger of the view and the chart end. Here the signal's edge at 95000
  // gives a last edge at 105000, and a 200000 view gives 210000, one 10000 period past in both
  // cases.
  doc.ExtendClocks(20000);  // the chart ends later than the view
  EXPECT_EQ(doc.signals[0].edges.back().time, 105000);
  doc.ExtendClocks(200000);
  EXPECT_EQ(doc.signals[0].edges.back().time, 210000);

  // A clock that already reaches far enough stays the same object.
  doc.ResetHistory();
  // The test expects the same row object afterwards, so no new row is made when no edge is added.
  const CSignal* before = doc.signals.Identity(0);
  doc.ExtendClocks(200000);
  EXPECT_EQ(doc.signals.Identity(0), before);
}

}  // namespace
}  // namespace pulsor
