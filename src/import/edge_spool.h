#pragma once
// The change points of an import on their way to their rows.
//
// A reader learns how many change points a row gets only at the end of the
// file. Growing every row as it goes would copy most change points more than
// once and leave each row with room it never fills, in memory the process
// has never used (on a virtual machine the first write to each fresh page
// costs more than the parsing that fills it). So the reader lays them into
// the chunks of a spool instead: each is written once, into memory made ready
// on another core, and once the file is read each row moves into a block of
// exactly its size (model/page_memory.h, PackedBlocks).

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "model/page_memory.h"
#include "model/signal.h"

namespace pulsor {

class PageFeeder;

class EdgeSpool {
 public:
  // `feeder`, when given, makes the spool's next slab ready while the
  // current one fills; it must outlive the spool.
  explicit EdgeSpool(PageFeeder* feeder = nullptr);
  // The change points still held are destroyed.
  ~EdgeSpool() { Clear(); }
  EdgeSpool(const EdgeSpool&) = delete;
  EdgeSpool& operator=(const EdgeSpool&) = delete;

  // Adds a change point behind every one added to `row` before.
  void Add(size_t row, SEdge&& edge) {
    if (row >= rows_.size()) rows_.resize(row + 1);
    Row& r = rows_[row];
    if (r.next == r.end) NextChunk(r);
    // Rows are written in turns, each far apart from the others: the cache
    // line after this one is asked for now, long before the row's next turn.
    __builtin_prefetch(r.next + 4, 1);
    std::construct_at(r.next++, std::move(edge));
  }

  // How many change points `row` holds.
  size_t Count(size_t row) const {
    if (row >= rows_.size() || !rows_[row].last) return 0;
    const Row& r = rows_[row];
    return r.sealed + static_cast<size_t>(r.next - r.last->Edges());
  }
  // How many change points the spool holds at least (those in full chunks);
  // unlike a sum of Count over the rows, this costs nothing.
  size_t CountAtLeast() const { return sealed_; }
  // The first and the last change point of `row`; nullptr when it has none.
  const SEdge* Front(size_t row) const { return Count(row) ? rows_[row].first->Edges() : nullptr; }
  const SEdge* Back(size_t row) const { return Count(row) ? rows_[row].next - 1 : nullptr; }

  // Moves the change points of `row` behind those of `edges`, which has the
  // room for them; the row is empty afterwards.
  void MoveTo(size_t row, EdgeList& edges);

  // Destroys every change point still held and gives all memory back.
  void Clear();

 private:
  // A chunk's header; its change points follow it.
  struct Chunk {
    Chunk* next = nullptr;
    size_t capacity = 0;
    SEdge* Edges() { return reinterpret_cast<SEdge*>(this + 1); }
  };
  static_assert(sizeof(Chunk) == sizeof(SEdge), "chunks are counted in change points");

  struct Row {
    SEdge* next = nullptr;  // where the next change point goes
    SEdge* end = nullptr;   // the end of the last chunk
    Chunk* first = nullptr;
    Chunk* last = nullptr;
    size_t sealed = 0;  // change points in the chunks before the last
  };

  void NextChunk(Row& row);
  // Room for a chunk of `units` change points (its header included).
  Chunk* Cut(size_t units);
  char* NewSlab();
  char* TakeSlab();

  PageFeeder* feeder_;
  // The spool's slabs come from a stretch of address space of its own:
  // taking one changes no mapping of the process, so it never waits for a
  // feeder at work (while pages are made ready, the process's mappings
  // cannot change). Slabs are mapped one by one only when the system would
  // not let the stretch be reserved.
  SlabSpace space_;
  std::vector<char*> mapped_;
  std::vector<Row> rows_;
  std::vector<char*> slabs_;  // the slabs cut from, the current one last
  char* free_ = nullptr;      // the current slab's first free byte
  char* slabEnd_ = nullptr;
  char* spare_ = nullptr;     // the next slab, made ready in advance
  size_t sealed_ = 0;         // change points in full chunks
};

}  // namespace pulsor
