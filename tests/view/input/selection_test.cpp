#include "view/input/selection.h"

#include <gtest/gtest.h>

#include "view/geometry.h"
#include "view_chart.h"

namespace pulsor {
namespace {

using namespace pulsor::testing;

// Rows A, B, C of 24 pixels toggling every 10 ns up to 100 ns, then a
// time-scale row, in a view wide enough for 100 ns.
void MakeChart(CPlsDoc& doc) {
  MakeToggleChart(doc, kWaveLeft + 1000);
  CSignal scale;
  scale.kind = KIND_ROW;
  scale.name = TimeScaleRowName;
  scale.startLogic = 0;
  scale.rowHeight = 36;
  doc.signals.push_back(scale);
}

TEST(Selection, DragInTheWaveformAreaSelectsSnappedTimeOverRows) {
  CPlsDoc doc;
  MakeChart(doc);
  Selection selection;
  ASSERT_TRUE(StartSelection(selection, doc, kRegionWaveform, XAt(5.3), YInRow(1)));
  EXPECT_EQ(selection.kind, SelectionKind::TimeOverRows);
  EXPECT_EQ(selection.row1, 1);
  EXPECT_DOUBLE_EQ(selection.time1, 5 * kNs);
  EXPECT_DOUBLE_EQ(selection.time2, 5 * kNs);

  // The moving end follows up and left of the anchor; the anchor stays.
  EXPECT_TRUE(FollowSelection(selection, doc, XAt(2.8), YInRow(0)));
  EXPECT_EQ(selection.row1, 1);
  EXPECT_EQ(selection.row2, 0);
  EXPECT_DOUBLE_EQ(selection.time1, 5 * kNs);
  EXPECT_DOUBLE_EQ(selection.time2, 3 * kNs);
  EXPECT_DOUBLE_EQ(selection.Width(), 2 * kNs);
  // A move within the same snapped time and row changes nothing.
  EXPECT_FALSE(FollowSelection(selection, doc, XAt(3.1), YInRow(0)));

  // Below the last row the end holds to the last row; right of the window
  // the time is the window's right edge.
  EXPECT_TRUE(FollowSelection(selection, doc, doc.viewWidth + 50, 390));
  EXPECT_EQ(selection.row2, 3);
  EXPECT_DOUBLE_EQ(selection.time2, 100 * kNs);

  EXPECT_FALSE(FinishSelection(selection));
  const SelectionArea area = selection.Area();
  EXPECT_EQ(area.kind, SelectionKind::TimeOverRows);
  EXPECT_EQ(area.row1, 1);
  EXPECT_EQ(area.row2, 3);
  EXPECT_DOUBLE_EQ(area.time1, 5 * kNs);
  EXPECT_DOUBLE_EQ(area.time2, 100 * kNs);
}

TEST(Selection, AClickSelectsNothingAndOnePixelSelectsOnePixelsTime) {
  CPlsDoc doc;
  MakeChart(doc);
  Selection selection;
  ASSERT_TRUE(StartSelection(selection, doc, kRegionWaveform, XAt(20), YInRow(0)));
  EXPECT_TRUE(FinishSelection(selection));
  EXPECT_TRUE(selection.Empty());

  doc.timeAxis.grids.front().snap = 0;
  ASSERT_TRUE(StartSelection(selection, doc, kRegionWaveform, XAt(20), YInRow(0)));
  FollowSelection(selection, doc, XAt(20) + 1, YInRow(0));
  EXPECT_FALSE(FinishSelection(selection));
  EXPECT_DOUBLE_EQ(selection.Width(), TimePerPixel(doc));
}

TEST(Selection, APressAfterAWaveformsEndOrBelowTheRowsSelectsNothing) {
  CPlsDoc doc;
  MakeChart(doc);
  doc.timeAxis.leftTime = 50 * kNs;  // x = 184 + 10 (t - 50 ns)
  Selection selection;
  selection.kind = SelectionKind::WholeRows;
  // At the last change point itself a signal still selects; after it not.
  EXPECT_TRUE(StartSelection(selection, doc, kRegionWaveform, kWaveLeft + 500, YInRow(2)));
  EXPECT_FALSE(StartSelection(selection, doc, kRegionWaveform, kWaveLeft + 520, YInRow(2)));
  EXPECT_TRUE(selection.Empty());
  // A time-scale row has no end to extend.
  ASSERT_TRUE(StartSelection(selection, doc, kRegionWaveform, kWaveLeft + 520, kHeader + 72 + 18));
  EXPECT_EQ(selection.row1, 3);
  EXPECT_DOUBLE_EQ(selection.time1, 102 * kNs);
  EXPECT_FALSE(StartSelection(selection, doc, kRegionWaveform, kWaveLeft + 100, kHeader + 72 + 40));
  EXPECT_TRUE(selection.Empty());
}

TEST(Selection, TheRulerBandSelectsTimeOverAllRowsNotBeforeTimeZero) {
  CPlsDoc doc;
  MakeChart(doc);
  // With the origin at 2 ns a 3 ns grid snaps the left edge to -3 ns, which
  // lies before absolute time 0.
  doc.timeAxis.originTime = 2 * kNs;
  doc.timeAxis.grids.front().step = 3 * kNs;
  Selection selection;
  ASSERT_TRUE(StartSelection(selection, doc, kRegionRuler, XAt(10), 20));
  EXPECT_EQ(selection.kind, SelectionKind::TimeOverAllRows);
  EXPECT_DOUBLE_EQ(selection.time1, 9 * kNs);
  FollowSelection(selection, doc, 40, 300);  // left of the waveform area, far down
  EXPECT_DOUBLE_EQ(selection.time2, -2 * kNs);
  EXPECT_DOUBLE_EQ(selection.Width(), 11 * kNs);
  EXPECT_EQ(selection.Area().kind, SelectionKind::TimeOverAllRows);
}

TEST(Selection, RowNumbersSelectRowsAndTheCornerAllOfThem) {
  CPlsDoc doc;
  MakeChart(doc);
  Selection selection;
  ASSERT_TRUE(StartSelection(selection, doc, kRegionColumns, 10, YInRow(2)));
  EXPECT_TRUE(selection.IsWholeRows());
  EXPECT_DOUBLE_EQ(selection.Width(), 0);
  EXPECT_TRUE(FollowSelection(selection, doc, 500, YInRow(0)));
  EXPECT_EQ(selection.row1, 2);
  EXPECT_EQ(selection.row2, 0);
  EXPECT_FALSE(FinishSelection(selection));
  EXPECT_TRUE(selection.IsWholeRows());

  ASSERT_TRUE(StartSelection(selection, doc, kRegionCorner, 10, 10));
  EXPECT_TRUE(selection.allRows);
  EXPECT_EQ(selection.row1, 0);
  EXPECT_EQ(selection.row2, 3);
  EXPECT_FALSE(FollowSelection(selection, doc, 10, YInRow(1)));

  // Undo took the last two rows away: all rows are still all rows.
  doc.signals.erase(2, 4);
  KeepSelectionInRows(selection, doc);
  EXPECT_EQ(selection.row2, 1);
  doc.signals.erase(0, 2);
  KeepSelectionInRows(selection, doc);
  EXPECT_TRUE(selection.Empty());
  EXPECT_FALSE(StartSelection(selection, doc, kRegionCorner, 10, 10));
}

}  // namespace
}  // namespace pulsor
