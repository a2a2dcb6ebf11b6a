// Change points handed to rows by the collector's thread.

#include "import/row_collector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/page_feeder.h"

namespace pulsor {
namespace {

SEdge Numbered(size_t row, size_t i) {
  SEdge edge;
  edge.time = static_cast<double>(i);
  edge.SetValue(LV_BUS);
  edge.text = std::to_string(row) + ":" + std::to_string(i);
  return edge;
}

void ExpectRow(const CSignal& row, size_t index, size_t count) {
  SCOPED_TRACE(index);
  ASSERT_EQ(row.edges.size(), count);
  for (size_t i = 0; i < count; ++i) {
    ASSERT_EQ(row.edges[i].time, static_cast<double>(i));
    ASSERT_EQ(row.edges[i].text, std::to_string(index) + ":" + std::to_string(i));
  }
}

TEST(RowCollectorTest, RowsGetEveryChangePointInOrder) {
  // Rows of very different pace, room made for one in the middle of its
  // filling, a flush in between, and a row added after it.
  std::vector<CSignal> rows(3);
  PageFeeder feeder;
  RowCollector collector(rows, &feeder);
  const size_t counts[] = {100000, 7, 0, 1500};
  for (size_t i = 0; i < counts[0]; ++i) {
    collector.Add(0, Numbered(0, i));
    if (i % 200 == 0 && i / 200 < counts[1]) collector.Add(1, Numbered(1, i / 200));
    if (i == 5000) collector.Reserve(0, counts[0]);
  }
  EXPECT_EQ(collector.Added(0), counts[0]);
  EXPECT_EQ(collector.Added(1), counts[1]);
  EXPECT_EQ(collector.Added(2), 0u);
  collector.Flush();
  ExpectRow(rows[0], 0, counts[0]);
  ExpectRow(rows[1], 1, counts[1]);
  EXPECT_GE(rows[0].edges.capacity(), counts[0]);

  rows.emplace_back();
  for (size_t i = 0; i < counts[3]; ++i) collector.Add(3, Numbered(3, i));
  collector.Flush();
  for (size_t r = 0; r < rows.size(); ++r) ExpectRow(rows[r], r, counts[r]);
}

TEST(RowCollectorTest, StoppingWithChangePointsOnTheWayLosesNothingElse) {
  std::vector<CSignal> rows(2);
  rows[1].name = "kept";
  {
    RowCollector collector(rows);
    for (size_t i = 0; i < 200000; ++i) collector.Add(i % 2, Numbered(i % 2, i / 2));
  }
  // Whatever reached the rows is whole and in order.
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t i = 0; i < rows[r].edges.size(); ++i) {
      ASSERT_EQ(rows[r].edges[i].text, std::to_string(r) + ":" + std::to_string(i));
    }
  }
  EXPECT_EQ(rows[1].name, "kept");
}

}  // namespace
}  // namespace pulsor
