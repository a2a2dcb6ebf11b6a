#include "import/edge_spool.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "model/page_feeder.h"
#include "model/page_memory.h"

namespace pulsor {
namespace {

constexpr size_t kSlabBytes = SlabSpace::kSlabBytes;
// As many slabs as the spool's stretch may have: 64 GB of address space,
// 4 billion change points.
constexpr size_t kMostSlabs = size_t{1} << 15;
// Chunk sizes in change points, the header included: a row's first chunk is
// small (a dump may declare a million quiet variables), and each next one
// twice as large, up to 64 KB.
constexpr size_t kFirstUnits = 4;
constexpr size_t kMostUnits = 4096;

}  // namespace

EdgeSpool::EdgeSpool(PageFeeder* feeder) : feeder_(feeder), space_(kMostSlabs, 0) {}

char* EdgeSpool::TakeSlab() {
  if (char* slab = space_.Take(1)) return slab;
  void* slab = MapBlock(kSlabBytes);
  if (!slab) throw std::bad_alloc();
  mapped_.push_back(static_cast<char*>(slab));
  return static_cast<char*>(slab);
}

void EdgeSpool::NextChunk(Row& row) {
  const size_t units = row.last ? std::min(2 * (row.last->capacity + 1), kMostUnits) : kFirstUnits;
  Chunk* chunk = Cut(units);  // may throw: nothing has changed yet
  chunk->capacity = units - 1;
  if (row.last) {
    row.sealed += row.last->capacity;
    sealed_ += row.last->capacity;
    row.last->next = chunk;
  } else {
    row.first = chunk;
  }
  row.last = chunk;
  row.next = chunk->Edges();
  row.end = row.next + chunk->capacity;
}

EdgeSpool::Chunk* EdgeSpool::Cut(size_t units) {
  const size_t bytes = units * sizeof(SEdge);
  if (static_cast<size_t>(slabEnd_ - free_) < bytes) {
    free_ = NewSlab();
    slabEnd_ = free_ + kSlabBytes;
  }
  Chunk* chunk = std::construct_at(reinterpret_cast<Chunk*>(free_));
  free_ += bytes;
  return chunk;
}

char* EdgeSpool::NewSlab() {
  char* slab = spare_ ? spare_ : TakeSlab();
  spare_ = nullptr;
  slabs_.push_back(slab);
  // A spool that outgrows its first slab holds a large file: from then on
  // the next slab gets ready on the feeder's thread while this one fills.
  if (feeder_ && slabs_.size() > 1) {
    spare_ = TakeSlab();
    feeder_->Feed(spare_, kSlabBytes, true);
  }
  return slab;
}

void EdgeSpool::MoveTo(size_t row, EdgeList& edges) {
  if (row >= rows_.size()) return;
  Row& r = rows_[row];
  for (Chunk* chunk = r.first; chunk; chunk = chunk->next) {
    SEdge* const begin = chunk->Edges();
    SEdge* const end = chunk == r.last ? r.next : begin + chunk->capacity;
    edges.insert(edges.end(), std::make_move_iterator(begin), std::make_move_iterator(end));
  }
  // What is left in the chunks holds no text: it is only memory now.
  r = Row{};
}

void EdgeSpool::Clear() {
  for (Row& row : rows_) {
    for (Chunk* chunk = row.first; chunk; chunk = chunk->next) {
      SEdge* const begin = chunk->Edges();
      std::destroy(begin, chunk == row.last ? row.next : begin + chunk->capacity);
    }
  }
  rows_ = {};
  sealed_ = 0;
  if (spare_) slabs_.push_back(spare_);
  spare_ = nullptr;
  for (char* slab : slabs_) {
    if (feeder_) feeder_->Withdraw(slab, kSlabBytes);
    if (std::find(mapped_.begin(), mapped_.end(), slab) == mapped_.end()) {
      space_.Give(slab, 1);
    } else {
      UnmapBlock(slab, kSlabBytes);
    }
  }
  slabs_ = {};
  mapped_ = {};
  free_ = slabEnd_ = nullptr;
}

}  // namespace pulsor
