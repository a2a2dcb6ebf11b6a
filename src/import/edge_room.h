#pragma once
// Room for the change points of a row that a reader fills by the million.
//
// A busy row's block is mapped on its own (model/page_memory.h); while the
// reader fills it, a PageFeeder makes its pages ready on another core, so the
// reader's own thread seldom waits for the kernel. Rows that stay small keep
// the vector's own growth.

#include <algorithm>
#include <cstddef>

#include "model/signal.h"

namespace pulsor {

class PageFeeder;

// Gives `edges` room for at least `capacity` change points, keeping its
// content. The new room's pages are handed to `feeder` (when given); the old
// block is withdrawn from it before it is given back.
void ReserveEdges(EdgeList& edges, size_t capacity, PageFeeder* feeder = nullptr);

// Room for `extra` more change points: the capacity at least doubles, so
// appending one at a time stays linear.
inline void MakeRoom(EdgeList& edges, size_t extra = 1, PageFeeder* feeder = nullptr) {
  if (edges.capacity() - edges.size() >= extra) return;
  ReserveEdges(edges, std::max({edges.size() + extra, 2 * edges.capacity(), size_t{16}}), feeder);
}

// Gives back the room a row did not fill: the pages of a mapped block behind
// its last change point go back to the system; a small block is shrunk when
// more than a quarter of it is unused. `feeder` must no longer be working
// on the block.
void FitEdges(EdgeList& edges);

}  // namespace pulsor
