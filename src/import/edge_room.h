#pragma once
// Room for the change points of a row that a reader fills by the million.
//
// Most of a large import's time can go into the first touch of the memory
// the change points land in: the kernel hands it out page by page, and on a
// virtual machine each page costs more than the parsing that fills it. Large
// blocks are therefore asked for in huge pages where the system offers them
// (one fault per 2 MB instead of per 4 KB). Rows that stay small keep the
// vector's own growth.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "model/signal.h"

namespace pulsor {

// Gives `edges` room for at least `capacity` change points, keeping its
// content. A large block is advised to the kernel as huge pages before it is
// first written.
void ReserveEdges(std::vector<SEdge>& edges, size_t capacity);

// Room for `extra` more change points: the capacity at least doubles, so
// appending one at a time stays linear.
inline void MakeRoom(std::vector<SEdge>& edges, size_t extra = 1) {
  if (edges.capacity() - edges.size() >= extra) return;
  ReserveEdges(edges, std::max({edges.size() + extra, 2 * edges.capacity(), size_t{16}}));
}

// Gives back the room a row did not fill, unless it is little (a quarter of
// what it holds).
void FitEdges(std::vector<SEdge>& edges);

// Replaces `to` by a copy of `from`, in room obtained as ReserveEdges does.
void CopyEdges(std::vector<SEdge>& to, const std::vector<SEdge>& from);

}  // namespace pulsor
