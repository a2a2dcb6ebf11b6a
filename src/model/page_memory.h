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

#include <cstddef>
#include <new>
#include <string>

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
    if (bytes < kMappedBlockFrom) return static_cast<T*>(::operator new(bytes));
    void* block = MapBlock(bytes);
    if (!block) throw std::bad_alloc();
    return static_cast<T*>(block);
  }

  void deallocate(T* block, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kMappedBlockFrom) {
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
