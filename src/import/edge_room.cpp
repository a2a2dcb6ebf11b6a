#include "import/edge_room.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace pulsor {
namespace {

// Below this a block is left to the heap as it is.
constexpr size_t kOwnRoomFrom = size_t{256} << 10;
// Huge pages only pay off for blocks that can hold one.
constexpr size_t kHugeFrom = size_t{2} << 20;
constexpr uintptr_t kPage = 4096;
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

// Advises the whole huge pages inside [data, data + bytes). Only memory not
// written yet gains; the advice is a hint, so a refusal changes nothing.
void AdviseHugePages([[maybe_unused]] void* data, [[maybe_unused]] size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  const auto begin = reinterpret_cast<uintptr_t>(data);
  const uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

// A vector holding nothing yet with room for `capacity` change points.
std::vector<SEdge> EmptyRoom(size_t capacity) {
  std::vector<SEdge> room;
  room.reserve(capacity);
  if (capacity * sizeof(SEdge) < kOwnRoomFrom) return room;
  if (capacity * sizeof(SEdge) >= kHugeFrom) AdviseHugePages(room.data(), capacity * sizeof(SEdge));
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  // The pages are mapped in one call rather than one fault at a time, which
  // costs half as much where faults are dear. The room is about to be filled.
  const auto begin = (reinterpret_cast<uintptr_t>(room.data()) + kPage - 1) & ~(kPage - 1);
  const auto end = reinterpret_cast<uintptr_t>(room.data() + capacity) & ~(kPage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
  return room;
}

}  // namespace

void ReserveEdges(std::vector<SEdge>& edges, size_t capacity) {
  if (capacity <= edges.capacity()) return;
  if (capacity * sizeof(SEdge) < kOwnRoomFrom) {
    edges.reserve(capacity);
    return;
  }
  std::vector<SEdge> room = EmptyRoom(capacity);
  room.insert(room.end(), std::make_move_iterator(edges.begin()), std::make_move_iterator(edges.end()));
  edges.swap(room);
}

void FitEdges(std::vector<SEdge>& edges) {
  if (edges.capacity() <= edges.size() + edges.size() / 4) return;
  if (edges.size() * sizeof(SEdge) < kOwnRoomFrom) {
    edges.shrink_to_fit();
    return;
  }
  std::vector<SEdge> room = EmptyRoom(edges.size());
  room.insert(room.end(), std::make_move_iterator(edges.begin()), std::make_move_iterator(edges.end()));
  edges.swap(room);
}

void CopyEdges(std::vector<SEdge>& to, const std::vector<SEdge>& from) {
  std::vector<SEdge> room = EmptyRoom(from.size());
  room.insert(room.end(), from.begin(), from.end());
  to.swap(room);
}

}  // namespace pulsor
