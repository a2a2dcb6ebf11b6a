// Change points gathered per row in a spool and moved into their rows.

#include "import/edge_spool.h"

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

void ExpectNumbered(const EdgeList& edges, size_t row, size_t count) {
  SCOPED_TRACE(row);
  ASSERT_EQ(edges.size(), count);
  for (size_t i = 0; i < count; ++i) {
    ASSERT_EQ(edges[i].time, static_cast<double>(i));
    ASSERT_EQ(edges[i].text, std::to_string(row) + ":" + std::to_string(i));
  }
}

TEST(EdgeSpoolTest, RowsGetEveryChangePointInOrder) {
  // Rows of very different pace written in turns, as a dump's lines come:
  // a busy row fills many slabs and chunks of every size, a quiet one a
  // part of its first chunk, one gets nothing, and one is only mentioned
  // past the others.
  const size_t counts[] = {300000, 7, 0, 4096, 1};
  const size_t every[] = {1, 50, 0, 60, 0};  // of the busy row's changes
  PageFeeder feeder;
  EdgeSpool spool(&feeder);
  size_t added[5] = {};
  for (size_t i = 0; i < counts[0]; ++i) {
    for (size_t row : {size_t{0}, size_t{1}, size_t{3}}) {
      if (added[row] < counts[row] && i % every[row] == 0) {
        spool.Add(row, Numbered(row, added[row]));
        ++added[row];
      }
    }
  }
  spool.Add(4, Numbered(4, 0));
  EXPECT_GE(spool.CountAtLeast(), counts[0] - 4096);
  EXPECT_LE(spool.CountAtLeast(), counts[0] + counts[1] + counts[3] + counts[4]);
  EdgeList rows[6];
  for (size_t row = 0; row < 6; ++row) {
    SCOPED_TRACE(row);
    const size_t count = row < 5 ? counts[row] : 0;
    ASSERT_EQ(spool.Count(row), count);
    ASSERT_EQ(spool.Front(row) == nullptr, count == 0);
    ASSERT_EQ(spool.Back(row) == nullptr, count == 0);
    if (count > 0) {
      EXPECT_EQ(spool.Front(row)->text, std::to_string(row) + ":0");
      EXPECT_EQ(spool.Back(row)->time, static_cast<double>(count - 1));
    }
    rows[row].reserve(count);
    spool.MoveTo(row, rows[row]);
    EXPECT_EQ(spool.Count(row), 0u);
    ExpectNumbered(rows[row], row, count);
  }
  // The rows keep their change points, texts included, once the spool is
  // gone.
  spool.Clear();
  for (size_t row = 0; row < 5; ++row) ExpectNumbered(rows[row], row, counts[row]);
}

TEST(EdgeSpoolTest, ChangePointsStillHeldGoWithTheSpool) {
  // Some rows moved out, some not: the texts the spool still holds are let
  // go exactly once (a text let go twice would be used after it is gone).
  EdgeText shared("shared");
  EdgeList moved;
  {
    EdgeSpool spool;
    for (size_t i = 0; i < 5000; ++i) {
      SEdge edge = Numbered(i % 3, i);
      if (i % 7 == 0) edge.text = shared;
      spool.Add(i % 3, std::move(edge));
    }
    moved.reserve(spool.Count(1));
    spool.MoveTo(1, moved);
  }
  ASSERT_EQ(moved.size(), 1667u);
  for (size_t k = 0; k < moved.size(); ++k) {
    const size_t i = 3 * k + 1;
    ASSERT_EQ(moved[k].text, i % 7 == 0 ? std::string("shared") : "1:" + std::to_string(i)) << k;
  }
  EXPECT_EQ(shared, "shared");
}

}  // namespace
}  // namespace pulsor
