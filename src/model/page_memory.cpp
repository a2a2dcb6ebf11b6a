#include "model/page_memory.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "model/page_feeder.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <pthread.h>
#include <sys/mman.h>
#endif

namespace pulsor {
namespace {

constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

constexpr std::size_t RoundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

// What a block of `bytes` maps. A block whose last huge page would be mostly
// filled anyway is mapped up to that page's end, so it is a huge page too;
// the rounding costs at most an eighth of the block.
std::size_t MappedLength(std::size_t bytes) {
  const std::size_t pages = RoundUp(bytes, kPage);
  const std::size_t huge = RoundUp(bytes, kHugePage);
  return huge - pages <= pages / 8 ? huge : pages;
}

}  // namespace

#if defined(__linux__)

void* MapBlock(std::size_t bytes) noexcept {
  const std::size_t length = MappedLength(bytes);
  if (length < kHugePage) {
    void* block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
  }
  // Huge pages must start on a 2 MB boundary: map more, keep the aligned part.
  const std::size_t span = length + kHugePage - kPage;
  void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto first = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t start = (first + kHugePage - 1) & ~(kHugePage - 1);
  if (start > first) munmap(raw, start - first);
  const std::uintptr_t end = start + length;
  if (first + span > end) munmap(reinterpret_cast<void*>(end), first + span - end);
#if defined(MADV_HUGEPAGE)
  // A hint: where the system has no huge pages the block works all the same.
  // Advised whole (a tail shorter than a huge page simply gets small ones), so
  // the block stays one mapping.
  madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(start);
}

void UnmapBlock(void* block, std::size_t bytes) noexcept {
  if (block) munmap(block, MappedLength(bytes));
}

void ReleaseUnusedPages(void* block, std::size_t used, std::size_t bytes) noexcept {
  if (!block || bytes < kMappedBlockFrom) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (begin + used + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t end = begin + MappedLength(bytes);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

#else

void* MapBlock(std::size_t bytes) noexcept { return std::malloc(bytes); }
void UnmapBlock(void* block, std::size_t) noexcept { std::free(block); }
void ReleaseUnusedPages(void*, std::size_t, std::size_t) noexcept {}

#endif

void TrimHeap() noexcept {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// ---- SlabSpace -----------------------------------------------------------------

SlabSpace::SlabSpace(std::size_t slabs, std::size_t firstSlab) {
  for (; slabs >= 64; slabs /= 4) {
    if (Reserve(slabs)) break;
  }
  if (base_ && firstSlab < slabs_) free_[firstSlab] = slabs_ - firstSlab;
}

SlabSpace::~SlabSpace() {
#if defined(__linux__)
  if (reserved_) munmap(reserved_, reservedBytes_);
#else
  std::free(reserved_);
#endif
}

bool SlabSpace::Reserve(std::size_t slabs) {
#if defined(__linux__)
  // One slab more than asked for, so the space can start on a slab boundary.
  const std::size_t bytes = (slabs + 1) * kSlabBytes;
  void* raw = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (raw == MAP_FAILED) return false;
  const auto start = (reinterpret_cast<std::uintptr_t>(raw) + kSlabBytes - 1) & ~(kSlabBytes - 1);
#if defined(MADV_HUGEPAGE)
  madvise(reinterpret_cast<void*>(start), slabs * kSlabBytes, MADV_HUGEPAGE);
#endif
  base_ = reinterpret_cast<char*>(start);
#else
  const std::size_t bytes = slabs * kSlabBytes;
  void* raw = std::aligned_alloc(kSlabBytes, bytes);
  if (!raw) return false;
  base_ = static_cast<char*>(raw);
#endif
  reserved_ = raw;
  reservedBytes_ = bytes;
  slabs_ = slabs;
  return true;
}

char* SlabSpace::Take(std::size_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The lowest free run long enough: slabs taken one at a time (texts) come
  // straight from the front, and long runs stay whole at the back.
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    if (it->second < count) continue;
    const std::size_t first = it->first;
    const std::size_t length = it->second;
    free_.erase(it);
    if (length > count) free_.emplace(first + count, length - count);
    return base_ + first * kSlabBytes;
  }
  return nullptr;
}

void SlabSpace::Give(char* first, std::size_t count) {
#if defined(__linux__)
  madvise(first, count * kSlabBytes, MADV_DONTNEED);
#endif
  std::size_t index = static_cast<std::size_t>(first - base_) / kSlabBytes;
  std::lock_guard<std::mutex> lock(mutex_);
  auto next = free_.lower_bound(index);
  if (next != free_.end() && next->first == index + count) {
    count += next->second;
    next = free_.erase(next);
  }
  if (next != free_.begin()) {
    auto before = std::prev(next);
    if (before->first + before->second == index) {
      before->second += count;
      return;
    }
  }
  free_.emplace_hint(next, index, count);
}

// ---- PackedBlocks ----------------------------------------------------------------

namespace {

bool MakeReady(char* begin, char* end);

// Gives the whole pages of [begin, end) back to the system.
void ReleasePages([[maybe_unused]] char* begin, [[maybe_unused]] char* end) noexcept {
#if defined(__linux__)
  const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) & ~(kPage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#endif
}

}  // namespace

// A stretch: its length in slabs, and what still holds it (its blocks, and
// the PackedBlocks that cuts them while it lives).
struct PackedBlocks::Stretch {
  std::size_t slabs = 0;
  std::size_t holds = 0;
};

// The space every stretch lies in (as much address space as text handles
// can count: 64 GB), and the stretches by their first byte. Made on first
// use and never taken down: blocks may be given back by static destructors
// and thread exits in any order.
struct PackedSpace {
  static PackedSpace& Get() {
    static PackedSpace* space = new PackedSpace();
    return *space;
  }

  PackedSpace() : slabs(std::size_t{1} << 15, 0) {
    PackedBlocks::spaceBegin_.store(reinterpret_cast<std::uintptr_t>(slabs.Base()), std::memory_order_relaxed);
    PackedBlocks::spaceBytes_.store(slabs.Bytes(), std::memory_order_relaxed);
  }

  // One hold of the stretch holding `at` less; the stretch goes back with
  // the last.
  void Release(const char* at) {
    std::size_t count = 0;
    char* first = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex);
      auto it = std::prev(stretches.upper_bound(at));
      if (--it->second.holds > 0) return;
      first = const_cast<char*>(it->first);
      count = it->second.slabs;
      stretches.erase(it);
    }
    slabs.Give(first, count);
  }

  SlabSpace slabs;
  std::mutex mutex;
  std::map<const char*, PackedBlocks::Stretch, std::less<>> stretches;
};

PackedBlocks::PackedBlocks(std::size_t room, PageFeeder* feeder) : feeder_(feeder) {
  if (room == 0) return;
  PackedSpace& space = PackedSpace::Get();
  const std::size_t slabs = (room + SlabSpace::kSlabBytes - 1) / SlabSpace::kSlabBytes;
  char* first = space.slabs.Take(slabs);
  if (!first) return;
  {
    std::lock_guard<std::mutex> lock(space.mutex);
    space.stretches[first] = Stretch{slabs, 1};
  }
  begin_ = next_ = prepared_ = first;
  end_ = first + slabs * SlabSpace::kSlabBytes;
}

PackedBlocks::~PackedBlocks() {
  if (!begin_) return;
  if (feeder_) feeder_->Withdraw(begin_, Room());
  ReleasePages(next_, end_);
  PackedSpace::Get().Release(begin_);
}

void PackedBlocks::Prepare(std::size_t bytes) {
  char* const until = begin_ + std::min(bytes, Room());
  if (until <= prepared_) return;
  if (feeder_) {
    feeder_->Feed(prepared_, static_cast<std::size_t>(until - prepared_));
  } else {
    MakeReady(prepared_, until);
  }
  prepared_ = until;
}

void* PackedBlocks::Cut(std::size_t bytes) noexcept {
  if (!begin_) return nullptr;
  // Every block starts on 16 bytes, as the heap's do.
  char* at = begin_ + (static_cast<std::size_t>(next_ - begin_) + 15) / 16 * 16;
  if (at > end_ || static_cast<std::size_t>(end_ - at) < bytes) return nullptr;
  next_ = at + bytes;
  PackedSpace& space = PackedSpace::Get();
  std::lock_guard<std::mutex> lock(space.mutex);
  ++space.stretches[begin_].holds;
  return at;
}

void PackedBlocks::DropPlaced() noexcept {
  if (placed_.at) PackedSpace::Get().Release(static_cast<const char*>(placed_.at));
  placed_ = Placed{nullptr, 0};
}

void PackedBlocks::Free(void* block, std::size_t bytes) noexcept {
  char* const begin = static_cast<char*>(block);
  ReleasePages(begin, begin + bytes);
  PackedSpace::Get().Release(begin);
}

// ---- PageFeeder ----------------------------------------------------------------

namespace {

// The pages are made ready in slices of this size, so a withdrawal never
// waits long.
constexpr std::size_t kFeedSlice = kHugePage;

// Maps the pages of [begin, end) writable; false when the system cannot.
bool MakeReady([[maybe_unused]] char* begin, [[maybe_unused]] char* end) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  const auto first = reinterpret_cast<std::uintptr_t>(begin) & ~(kPage - 1);
  const auto last = (reinterpret_cast<std::uintptr_t>(end) + kPage - 1) & ~(kPage - 1);
  // EINVAL: a kernel without the request. Anything else (a block given back
  // behind our back, no memory) only ends this slice.
  return madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE) == 0 || errno != EINVAL;
#else
  return false;
#endif
}

bool Overlaps(const char* a, const char* b, const char* c, const char* d) { return a < d && c < b; }

}  // namespace

PageFeeder::PageFeeder() = default;

PageFeeder::~PageFeeder() { Stop(); }

void PageFeeder::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void PageFeeder::Feed(void* data, std::size_t bytes, bool urgent) {
  if (!data || bytes == 0) return;
  char* begin = static_cast<char*>(data);
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    if (urgent) {
      queue_.push_front({begin, begin + bytes});
    } else {
      queue_.push_back({begin, begin + bytes});
    }
    if (!thread_.joinable()) thread_ = std::thread(&PageFeeder::Run, this);
  }
  wake_.notify_one();
}

void PageFeeder::Withdraw(const void* data, std::size_t bytes) {
  if (!data || bytes == 0) return;
  const char* begin = static_cast<const char*>(data);
  const char* end = begin + bytes;
  std::unique_lock lock(mutex_);
  std::deque<Range> kept;
  for (const Range& range : queue_) {
    if (!Overlaps(range.begin, range.end, begin, end)) {
      kept.push_back(range);
      continue;
    }
    if (range.begin < begin) kept.push_back({range.begin, const_cast<char*>(begin)});
    if (range.end > end) kept.push_back({const_cast<char*>(end), range.end});
  }
  queue_.swap(kept);
  idle_.wait(lock, [&] { return !Overlaps(busy_.begin, busy_.end, begin, end); });
}

void PageFeeder::Run() {
#if defined(__linux__)
  pthread_setname_np(pthread_self(), "pulsor-pages");
#endif
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Range& next = queue_.front();
    char* sliceEnd = next.begin + std::min<std::size_t>(kFeedSlice, static_cast<std::size_t>(next.end - next.begin));
    busy_ = {next.begin, sliceEnd};
    next.begin = sliceEnd;
    if (next.begin == next.end) queue_.pop_front();
    lock.unlock();
    const bool supported = MakeReady(busy_.begin, busy_.end);
    lock.lock();
    busy_ = {nullptr, nullptr};
    idle_.notify_all();
    if (!supported) {
      queue_.clear();
      stopping_ = true;
      return;
    }
  }
}

}  // namespace pulsor
