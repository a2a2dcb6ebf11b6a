/*
 * ReserveEdges grows a row's change-point vector by moving its content into a fresh one of the
 * asked capacity, keeping the feeder told which block's pages to prepare; FitEdges gives back what
 * a row left unused.
 */
#include "import/edge_room.h"

#include <iterator>

#include "model/page_feeder.h"

namespace pulsor {

void ReserveEdges(EdgeList& edges, size_t capacity, PageFeeder* feeder) {
  if (capacity <= edges.capacity()) return;
  const bool wasMapped = edges.capacity() * sizeof(SEdge) >= kMappedBlockFrom;
  EdgeList room;
  room.reserve(capacity);
  room.insert(room.end(), std::make_move_iterator(edges.begin()), std::make_move_iterator(edges.end()));
  // The old block is withdrawn while `edges` still owns it, so the feeder is done with it before
  // it is freed along with `room`.
  if (feeder && wasMapped) feeder->Withdraw(edges.data(), edges.capacity() * sizeof(SEdge));
  edges.swap(room);
  if (feeder && capacity * sizeof(SEdge) >= kMappedBlockFrom) {
    feeder->Feed(edges.data() + edges.size(), (edges.capacity() - edges.size()) * sizeof(SEdge));
  }
}

void FitEdges(EdgeList& edges) {
  const size_t used = edges.size() * sizeof(SEdge);
  const size_t allocated = edges.capacity() * sizeof(SEdge);
  if (allocated >= kMappedBlockFrom) {
    ReleaseUnusedPages(edges.data(), used, allocated);
  } else if (edges.capacity() > edges.size() + edges.size() / 4) {
    edges.shrink_to_fit();
  }
}

}  // namespace pulsor
