// Large blocks mapped on their own, pages made ready on another thread, and
// texts laid into shared slabs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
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

TEST(SlabSpaceTest, FreeRunsJoinSoLongRunsComeBack) {
  constexpr size_t kSlab = SlabSpace::kSlabBytes;
  SlabSpace space(64, 1);
  ASSERT_NE(space.Base(), nullptr);
  char* a = space.Take(3);
  char* b = space.Take(2);
  char* c = space.Take(1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(a, space.Base() + kSlab);  // slab 0 is never handed out
  EXPECT_EQ(b, a + 3 * kSlab);
  EXPECT_EQ(c, b + 2 * kSlab);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % kSlab, 0u);
  for (char* slab = a; slab != c + kSlab; slab += kSlab) *slab = 1;  // every slab is memory
  // Given back out of order, runs join with their neighbours on both sides.
  space.Give(b, 2);
  space.Give(a, 3);
  EXPECT_EQ(space.Take(5), a);
  EXPECT_EQ(*a, 0);  // a run given back reads as zeros
  space.Give(a, 5);
  space.Give(c, 1);
  EXPECT_EQ(space.Take(63), a);  // everything behind slab 0 is one run again
  EXPECT_EQ(space.Take(1), nullptr);
  space.Give(a, 63);
}

// Pages held of the whole pages inside [begin, end).
size_t ResidentPagesWithin(const void* begin, const void* end) {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + page - 1) / page * page;
  const uintptr_t last = reinterpret_cast<uintptr_t>(end) / page * page;
  return last > first ? ResidentPages(reinterpret_cast<const void*>(first), last - first) : 0;
}

TEST(PackedBlocksTest, BlocksLieSideBySideAndGoBackPageByPage) {
  // Lengths that end anywhere within a page.
  const size_t sizes[] = {1000, 3, 70000, 1, 4097};
  size_t total = 0;
  for (size_t size : sizes) total += size;
  std::vector<EdgeList> rows(std::size(sizes));
  {
    PackedBlocks blocks(total * sizeof(SEdge));
    blocks.Prepare(total * sizeof(SEdge));
    size_t first = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
      blocks.Reserve(rows[r], sizes[r]);
      for (size_t i = 0; i < sizes[r]; ++i) rows[r].push_back(Numbered(first + i));
      first += sizes[r];
      ASSERT_EQ(rows[r].capacity(), sizes[r]);
      ASSERT_TRUE(PackedBlocks::Holds(rows[r].data()));
      if (r > 0) {
        ASSERT_EQ(rows[r].data(), rows[r - 1].data() + rows[r - 1].size());
      }
    }
    // A block longer than the room left comes from the ordinary allocator.
    EdgeList more;
    const size_t tooMany = blocks.Room() / sizeof(SEdge) - total + 1;
    blocks.Reserve(more, tooMany);
    EXPECT_EQ(more.capacity(), tooMany);
    EXPECT_FALSE(PackedBlocks::Holds(more.data()));
    EXPECT_FALSE(PackedBlocks::Holds(&total));
  }
  const SEdge* const begin = rows.front().data();
  const SEdge* const end = rows.back().data() + rows.back().size();
  // The prepared room behind the last block went back with the PackedBlocks.
  const auto stretchEnd = reinterpret_cast<const char*>(
      (reinterpret_cast<uintptr_t>(end) + SlabSpace::kSlabBytes - 1) / SlabSpace::kSlabBytes * SlabSpace::kSlabBytes);
  EXPECT_EQ(ResidentPagesWithin(end, stretchEnd), 0u);

  // A block that goes gives back the whole pages inside it; its neighbours
  // keep their content and their pages.
  const SEdge* const middle = rows[2].data();
  rows[2] = EdgeList();
  EXPECT_EQ(ResidentPagesWithin(middle, middle + sizes[2]), 0u);
  size_t first = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t i = 0; i < rows[r].size(); ++i) ASSERT_EQ(rows[r][i], Numbered(first + i)) << r << " " << i;
    first += sizes[r];
  }
  // Copies and growth take ordinary blocks and leave the stretch alone.
  EdgeList copy = rows[4];
  EXPECT_FALSE(PackedBlocks::Holds(copy.data()));
  rows[0].push_back(Numbered(0));
  EXPECT_FALSE(PackedBlocks::Holds(rows[0].data()));

  // With the last block the stretch goes, the pages blocks shared included.
  rows.clear();
  EXPECT_EQ(ResidentPagesWithin(begin, end), 0u);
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

TEST(EdgeTextArenaTest, TextsAreWrittenInPlaceAndTheLastSlabKeepsOnlyWhatTheyUse) {
  std::vector<EdgeText> texts;
  {
    EdgeTextArena arena;
    for (size_t length : {size_t{1}, size_t{15}, size_t{16}, size_t{100}}) {
      texts.push_back(arena.Make(length, [&](char* chars) {
        for (size_t i = 0; i < length; ++i) chars[i] = static_cast<char>('a' + i % 26);
      }));
    }
    EXPECT_TRUE(arena.Make(0, [](char*) { ADD_FAILURE() << "nothing to write"; }).empty());
  }
  for (const EdgeText& text : texts) {
    SCOPED_TRACE(text.size());
    for (size_t i = 0; i < text.size(); ++i) ASSERT_EQ(text.view()[i], static_cast<char>('a' + i % 26));
    EXPECT_EQ(text.view().data()[text.size()], '\0');
  }
  // Behind the last text the pages of its slab went back with the arena.
  const char* const last = texts.back().view().data() + texts.back().size() + 1;
  const auto slabEnd = reinterpret_cast<const char*>(
      (reinterpret_cast<uintptr_t>(last) / EdgeTextArena::kSlabBytes + 1) * EdgeTextArena::kSlabBytes);
  EXPECT_EQ(ResidentPagesWithin(last, slabEnd), 0u);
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
