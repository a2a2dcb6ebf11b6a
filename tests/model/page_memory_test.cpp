// Large blocks mapped on their own, pages made ready on another thread, and
// texts laid into shared slabs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/edge_text.h"
#include "model/page_feeder.h"
#include "model/page_memory.h"
#include "model/signal.h"
#include "resident_pages.h"

namespace pulsor {
namespace {

using testing::ResidentPages;

constexpr size_t kHuge = size_t{2} << 20;

SEdge Numbered(size_t i) {
  SEdge edge;
  edge.time = static_cast<double>(i);
  edge.SetValue(static_cast<int32_t>(i % 13));
  edge.SetColor(static_cast<int32_t>(i));
  return edge;
}

TEST(PageMemoryTest, RowsGrowAcrossEveryBlockKindKeepingTheirChangePoints) {
  // From the heap through a mapped block of small pages to huge-page blocks,
  // by single appends and by a copy.
  EdgeList edges;
  const size_t count = 6 * kHuge / sizeof(SEdge);
  for (size_t i = 0; i < count; ++i) edges.push_back(Numbered(i));
  EdgeList copy = edges;
  for (const EdgeList* list : {&edges, &copy}) {
    ASSERT_EQ(list->size(), count);
    for (size_t i = 0; i < count; i += 997) ASSERT_EQ((*list)[i], Numbered(i)) << i;
    EXPECT_EQ(list->back(), Numbered(count - 1));
  }
  copy.resize(10);  // shrinking below the mapped size keeps the block
  copy.shrink_to_fit();
  EXPECT_EQ(copy.back(), Numbered(9));
}

TEST(PageMemoryTest, MappedBlocksOfHugePagesStartOnTheirBoundary) {
  for (size_t bytes : {kMappedBlockFrom, kHuge, kHuge + 1, 5 * kHuge - 3}) {
    SCOPED_TRACE(bytes);
    void* block = MapBlock(bytes);
    ASSERT_NE(block, nullptr);
    if (bytes >= kHuge) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kHuge, 0u);
    }
    std::memset(block, 0x5A, bytes);  // every byte asked for is there
    UnmapBlock(block, bytes);
  }
}

TEST(PageMemoryTest, UnusedPagesGoBackAndTheUsedOnesKeepTheirContent) {
  const size_t bytes = 3 * kHuge;
  auto* block = static_cast<unsigned char*>(MapBlock(bytes));
  ASSERT_NE(block, nullptr);
  std::memset(block, 0xA5, bytes);
  const size_t used = kHuge + 12345;
  ReleaseUnusedPages(block, used, bytes);
  for (size_t i = 0; i < used; i += 511) ASSERT_EQ(block[i], 0xA5) << i;
  EXPECT_EQ(block[used - 1], 0xA5);
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t keptFrom = (used + page - 1) / page * page;
  EXPECT_EQ(ResidentPages(block + keptFrom, bytes - keptFrom), 0u);
  EXPECT_EQ(block[bytes - 1], 0);  // given back: reads as zero, may be written again
  block[bytes - 1] = 7;
  EXPECT_EQ(block[bytes - 1], 7);
  UnmapBlock(block, bytes);
}

TEST(PageFeederTest, FedPagesAreMappedAndKeepTheirContent) {
  const size_t bytes = 4 * kHuge;
  auto* block = static_cast<unsigned char*>(MapBlock(bytes));
  ASSERT_NE(block, nullptr);
  for (size_t i = 0; i < kHuge; ++i) block[i] = static_cast<unsigned char>(i * 7);
  {
    PageFeeder feeder;
    feeder.Feed(block, bytes);
    // Work still queued or under way is withdrawn before the block would go.
    feeder.Withdraw(block + 3 * kHuge, kHuge);
    feeder.Stop();
    feeder.Feed(block, bytes);  // ignored after Stop
  }
  for (size_t i = 0; i < kHuge; ++i) ASSERT_EQ(block[i], static_cast<unsigned char>(i * 7)) << i;
  EXPECT_EQ(block[2 * kHuge], 0);
  UnmapBlock(block, bytes);
}

TEST(PageFeederTest, BlocksWithdrawnWhileQueuedCanBeGivenBackAtOnce) {
  PageFeeder feeder;
  for (int round = 0; round < 20; ++round) {
    void* block = MapBlock(8 * kHuge);
    ASSERT_NE(block, nullptr);
    feeder.Feed(block, 8 * kHuge);
    feeder.Withdraw(block, 8 * kHuge);
    UnmapBlock(block, 8 * kHuge);
  }
}

TEST(EdgeTextArenaTest, TextsFillSeveralSlabsAndOutliveTheArena) {
  std::vector<EdgeText> texts;
  std::vector<std::string> expected;
  PageFeeder feeder;
  {
    EdgeTextArena arena(&feeder);
    // About 5 MB of texts, so several slabs fill; one longer than a slab
    // takes its own block.
    for (int i = 0; i < 60000; ++i) {
      expected.push_back(std::to_string(i) + std::string(static_cast<size_t>(i % 97), 'x'));
      texts.push_back(arena.Make(expected.back()));
    }
    expected.push_back(std::string(EdgeTextArena::kSlabBytes, 'L'));
    texts.push_back(arena.Make(expected.back()));
    EXPECT_TRUE(arena.Make("").empty());
  }
  ASSERT_EQ(texts.size(), expected.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    ASSERT_EQ(texts[i], expected[i]) << i;
    ASSERT_EQ(texts[i].size(), expected[i].size());
    ASSERT_EQ(texts[i].view().data()[expected[i].size()], '\0');
  }
  // Copies share blocks; released in any order, on another thread too: every
  // slab goes exactly once (a slab given back early would fault below).
  std::vector<EdgeText> copies(texts.begin(), texts.begin() + 30000);
  EXPECT_TRUE(copies[123].SharesWith(texts[123]));
  std::vector<size_t> order(texts.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  std::vector<std::pair<size_t, EdgeText>> held;
  for (size_t i : order) held.emplace_back(i, texts[i]);
  texts.clear();
  std::thread other([&] { held.resize(held.size() / 2); });
  other.join();
  for (size_t i = 0; i < copies.size(); ++i) ASSERT_EQ(copies[i], expected[i]) << i;
  copies.clear();
  for (const auto& [i, text] : held) ASSERT_EQ(text, expected[i]) << i;
}

}  // namespace
}  // namespace pulsor
