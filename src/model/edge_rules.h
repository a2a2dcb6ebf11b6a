#pragma once
// Pieces shared by the waveform operations: finding change points by time and
// the rules that make new change points.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/signal.h"
#include "model/waveform_ops.h"

namespace pulsor::edges {

// First change point at or after t.
inline size_t FirstAtOrAfter(const EdgeList& edges, double t) {
  auto before = [](const SEdge& edge, double time) { return edge.time < time; };
  return static_cast<size_t>(std::lower_bound(edges.begin(), edges.end(), t, before) - edges.begin());
}

// First change point after t.
inline size_t FirstAfter(const EdgeList& edges, double t) {
  auto before = [](double time, const SEdge& edge) { return time < edge.time; };
  return static_cast<size_t>(std::upper_bound(edges.begin(), edges.end(), t, before) - edges.begin());
}

// The change point in force at t (the last one at or before it), or -1.
inline long Governing(const EdgeList& edges, double t) { return static_cast<long>(FirstAfter(edges, t)) - 1; }

// The line style of the change point's value, when the chart applies them.
void ApplyValueStyle(SEdge& edge, const EditContext& ctx);
// The colour, width and style of the change point's value in `styles`; a
// value outside the logic values keeps its own.
void TakeValueStyle(SEdge& edge, const ValueLineStyleTable& styles);

// The end marker that closes a segment started by `from`, at `time`: the value
// that follows it; for a bus the value counted on by `increment`.
SEdge EndMarkerAfter(const CSignal& row, const EditContext& ctx, const SEdge& from, double time, int64_t increment);

}  // namespace pulsor::edges
