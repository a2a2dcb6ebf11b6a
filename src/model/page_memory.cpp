#include "model/page_memory.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstdlib>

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
