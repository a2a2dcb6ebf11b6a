#pragma once
// Memory for the large blocks of a chart: the change points of busy rows and
// the texts an import writes by the million.
//
// The first write to a fresh page of memory is by far the dearest part of
// building a large chart: the kernel hands memory out page by page, and on a
// virtual machine every 4 KB page costs a trip to the host as well. Large
// blocks are therefore mapped directly, in huge pages (2 MB) where the system
// offers them; a builder that knows it is about to fill a block can have its
// pages made ready on another core (model/page_feeder.h).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace pulsor {

// Blocks from this size on are mapped on their own; smaller ones come from the
// heap.
inline constexpr std::size_t kMappedBlockFrom = std::size_t{1} << 20;

// A block of `bytes` (at least kMappedBlockFrom) in memory of its own, its
// whole 2 MB stretches advised as huge pages; nullptr when the system has no
// memory left.
void* MapBlock(std::size_t bytes) noexcept;
// Gives back a block MapBlock returned for `bytes`.
void UnmapBlock(void* block, std::size_t bytes) noexcept;
// Returns to the system the whole pages of a mapped block behind its first
// `used` bytes; they read as zeros when touched again. A block below
// kMappedBlockFrom is left alone.
void ReleaseUnusedPages(void* block, std::size_t used, std::size_t bytes) noexcept;

// Gives the heap's free memory back to the system. Building a large chart
// grows many blocks by copying and drops batches along the way, on more
// than one thread; what they leave behind would otherwise stay with the
// process, as much again as the chart itself.
void TrimHeap() noexcept;

template <class T>
struct LargeBlockAllocator;

// A large stretch of address space handed out in runs of 2 MB slabs. The
// stretch is only reserved: pages are taken as they are written, and a run
// given back returns its pages to the system at once. Runs start on a slab
// boundary and are advised as huge pages where the system offers them.
// Neighbouring free runs join, so a run of any length can be taken again.
// Safe to use from any thread.
class SlabSpace {
 public:
  static constexpr std::size_t kSlabBytes = std::size_t{2} << 20;

  // Room for up to `slabs` slabs, or as many as the system lets us reserve
  // (none at all: Take always fails). The slabs below `firstSlab` are never
  // handed out.
  SlabSpace(std::size_t slabs, std::size_t firstSlab);
  // Gives the whole stretch back; no run taken may be used afterwards.
  ~SlabSpace();
  SlabSpace(const SlabSpace&) = delete;
  SlabSpace& operator=(const SlabSpace&) = delete;

  // `count` adjoining slabs; nullptr when no free run is that long.
  char* Take(std::size_t count);
  // Gives back a run Take returned.
  void Give(char* first, std::size_t count);

  char* Base() const { return base_; }
  std::size_t Bytes() const { return slabs_ * kSlabBytes; }

 private:
  bool Reserve(std::size_t slabs);

  void* reserved_ = nullptr;  // what was reserved, from the system's first byte
  std::size_t reservedBytes_ = 0;
  char* base_ = nullptr;
  std::size_t slabs_ = 0;
  std::mutex mutex_;
  std::map<std::size_t, std::size_t> free_;  // first slab -> length of the free run
};

class PageFeeder;

// Blocks laid side by side into one stretch of memory. A chart built at once
// (an import) keeps its rows there, each exactly as long as it is, so they
// share pages instead of each ending in a partly used page of its own: with
// a few hundred busy rows that would be 2 KB a row.
//
// To everyone else a block from a stretch is an ordinary block of its
// LargeBlockAllocator, which knows it by its address: when the block goes,
// the whole pages inside it go back to the system at once, and the stretch
// itself when its last block is gone.
class PackedBlocks {
 public:
  // A stretch with room for blocks of `room` bytes in all (only address
  // space until its pages are written or prepared). With a feeder, prepared
  // pages are made ready on the feeder's thread.
  explicit PackedBlocks(std::size_t room, PageFeeder* feeder = nullptr);
  // The part never handed out goes back to the system; the blocks stay.
  ~PackedBlocks();
  PackedBlocks(const PackedBlocks&) = delete;
  PackedBlocks& operator=(const PackedBlocks&) = delete;

  // The room of the stretch: 0 when the system had none.
  std::size_t Room() const { return static_cast<std::size_t>(end_ - begin_); }
  // Has the pages of the stretch's first `bytes` made ready for writing
  // (ahead of use, when there is a feeder).
  void Prepare(std::size_t bytes);

  // Gives `list` room for exactly `n` elements (keeping its content), cut
  // from the stretch behind the block cut before; from the ordinary
  // allocator when the stretch has no room left.
  template <class T>
  void Reserve(std::vector<T, LargeBlockAllocator<T>>& list, std::size_t n) {
    if (list.capacity() >= n) return;
    placed_ = Placed{Cut(n * sizeof(T)), n * sizeof(T)};
    // A cut the list did not take (it failed, or asked for another size) is
    // given up again.
    struct Unplaced {
      ~Unplaced() { DropPlaced(); }
    } unplaced;
    list.reserve(n);
  }

  // True for a block cut from any stretch.
  static bool Holds(const void* block) noexcept {
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    return at - spaceBegin_.load(std::memory_order_relaxed) < spaceBytes_.load(std::memory_order_relaxed);
  }
  // Gives back a block of `bytes` that Holds.
  static void Free(void* block, std::size_t bytes) noexcept;
  // The block Reserve is placing on this thread, when it is `bytes` long;
  // afterwards it is placed.
  static void* TakePlaced(std::size_t bytes) noexcept {
    if (!placed_.at || placed_.bytes != bytes) return nullptr;
    void* at = placed_.at;
    placed_ = Placed{nullptr, 0};
    return at;
  }

 private:
  struct Placed {
    void* at;
    std::size_t bytes;
  };
  struct Stretch;
  friend struct PackedSpace;

  // The next `bytes` of the stretch, or nullptr when they do not fit.
  void* Cut(std::size_t bytes) noexcept;
  // Gives up the block Reserve placed and no allocation took.
  static void DropPlaced() noexcept;

  static inline thread_local Placed placed_{nullptr, 0};
  // Where the stretches lie: set once, before the first stretch is made.
  static inline std::atomic<std::uintptr_t> spaceBegin_{0};
  static inline std::atomic<std::uintptr_t> spaceBytes_{0};

  PageFeeder* feeder_;
  char* begin_ = nullptr;  // the stretch; nullptr when the space had no room
  char* next_ = nullptr;
  char* end_ = nullptr;
  char* prepared_ = nullptr;  // the pages before it are prepared
};

// The heap for small blocks, mapped memory for large ones. Stateless: any
// two compare equal, so vectors swap and move their blocks freely.
template <class T>
struct LargeBlockAllocator {
  using value_type = T;

  LargeBlockAllocator() noexcept = default;
  template <class U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}  // NOLINT: rebinding

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(T);
    if (void* placed = PackedBlocks::TakePlaced(bytes)) return static_cast<T*>(placed);
    if (bytes < kMappedBlockFrom) return static_cast<T*>(::operator new(bytes));
    void* block = MapBlock(bytes);
    if (!block) throw std::bad_alloc();
    return static_cast<T*>(block);
  }

  void deallocate(T* block, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (PackedBlocks::Holds(block)) {
      PackedBlocks::Free(block, bytes);
    } else if (bytes < kMappedBlockFrom) {
      ::operator delete(block, bytes);
    } else {
      UnmapBlock(block, bytes);
    }
  }

  template <class U>
  bool operator==(const LargeBlockAllocator<U>&) const noexcept {
    return true;
  }
};

// The bytes of a whole file, which for a large chart are a large block too.
using LargeBytes = std::basic_string<char, std::char_traits<char>, LargeBlockAllocator<char>>;

}  // namespace pulsor
