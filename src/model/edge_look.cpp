#include "model/edge_look.h"

#include <array>
#include <mutex>
#include <new>
#include <unordered_map>

namespace pulsor {
namespace {

struct LookHash {
  size_t operator()(const EdgeLook& look) const noexcept {
    uint64_t h = 0x9E3779B97F4A7C15ULL;
    for (int32_t field : {look.value, look.style.color, look.style.lineWidth, look.style.lineStyle,
                          look.style.arrow, look.style.edgeAngle}) {
      h = (h ^ static_cast<uint32_t>(field)) * 0x100000001B3ULL;
      h ^= h >> 29;
    }
    return static_cast<size_t>(h);
  }
};

}  // namespace

// The first chunk is there from the start, holding look 0, so a change point
// made before anything was interned has its look.
struct EdgeLookTable {
  static inline EdgeLook firstChunk[EdgeLooks::kChunkSize] = {};

  std::mutex mutex;
  std::unordered_map<EdgeLook, uint32_t, LookHash> ids{{EdgeLook{}, 0}};
  uint32_t count = 1;

  static EdgeLookTable& Get() {
    // Never taken down: change points may be released by static destructors.
    static EdgeLookTable* table = new EdgeLookTable();
    return *table;
  }

  uint32_t Add(const EdgeLook& look) {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = ids.find(look);
    if (found != ids.end()) return found->second;
    if (count == UINT32_MAX) throw std::bad_alloc();
    const uint32_t id = count;
    const uint32_t chunk = id >> EdgeLooks::kChunkBits;
    EdgeLook* slots = const_cast<EdgeLook*>(EdgeLooks::chunks_[chunk].load(std::memory_order_relaxed));
    if (!slots) slots = new EdgeLook[EdgeLooks::kChunkSize];
    slots[id & (EdgeLooks::kChunkSize - 1)] = look;
    // Published after the look is written: whoever reads the number reads
    // the look.
    EdgeLooks::chunks_[chunk].store(slots, std::memory_order_release);
    ids.emplace(look, id);
    ++count;
    return id;
  }
};

std::atomic<const EdgeLook*> EdgeLooks::chunks_[EdgeLooks::kChunks] = {EdgeLookTable::firstChunk};

uint32_t EdgeLooks::Intern(const EdgeLook& look) {
  if (look == EdgeLook{}) return 0;
  // Readers and editors intern the same few looks over and over; each thread
  // remembers the last ones it saw.
  struct Remembered {
    EdgeLook look;
    uint32_t id = 0;
  };
  thread_local std::array<Remembered, 64> recent{};
  Remembered& slot = recent[LookHash{}(look) & 63];
  if (slot.id != 0 && slot.look == look) return slot.id;
  const uint32_t id = EdgeLookTable::Get().Add(look);
  slot = Remembered{look, id};
  return id;
}

uint32_t EdgeLooks::Count() {
  EdgeLookTable& table = EdgeLookTable::Get();
  std::lock_guard<std::mutex> lock(table.mutex);
  return table.count;
}

}  // namespace pulsor
