// Cutting, erasing, copying and pasting a time range of one row.
//
// A sine keeps no end marker among its change points: its end is `endTime`.
// While one of these operations works on a sine, a copy of its last change
// point stands at `endTime` as a temporary end marker, so the sine is cut and
// pasted exactly like a logic signal; afterwards `endTime` is read back from
// wherever that marker ended up and the marker is dropped again.

#include "model/range_ops.h"

#include "model/edge_rules.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "model/waveform_ops.h"

namespace pulsor {

namespace {

using Edges = EdgeList;

using edges::ApplyValueStyle;
using edges::EndMarkerAfter;
using edges::FirstAtOrAfter;
using edges::Governing;

std::ptrdiff_t At(size_t index) { return static_cast<std::ptrdiff_t>(index); }

// Kinds whose last change point is their end marker.
bool HasEndMarker(int kind) {
  return kind == KIND_SIGNAL || kind == KIND_BUS || kind == KIND_CAPACITOR || kind == KIND_PATTERN;
}

bool TakesPaste(int kind) { return HasEndMarker(kind) || kind == KIND_SINE; }

// Where a sine's temporary end marker stands. A change point lying past
// `endTime` (a damaged file) pushes it out, so the list stays sorted.
double SineEnd(const CSignal& row) { return std::max(row.endTime, row.edges.back().time); }

void AddSineEndMarker(CSignal& row) {
  SEdge marker = row.edges.back();
  marker.time = SineEnd(row);
  row.edges.push_back(std::move(marker));
}

// The sine ends where its temporary end marker ended up.
void DropSineEndMarker(CSignal& row) {
  row.endTime = row.edges.back().time;
  row.edges.pop_back();
}

// ---- cutting -------------------------------------------------------------------

// Cuts [start, end) (absolute, start < end) out of a waveform whose last
// change point is its end marker and closes the gap: what was in force at
// `end` starts at `start`, everything later moves earlier by the length.
bool CutRange(Edges& edges, double start, double end) {
  if (edges.empty() || start >= edges.back().time) return false;
  // A range that reaches past the end takes the end marker along.
  if (edges.size() >= 2 && end > edges.back().time) edges.back().time = end;

  size_t e = FirstAtOrAfter(edges, end);
  if ((e == edges.size() || edges[e].time != end) && e > 0) {
    SEdge resume = edges[e - 1];
    resume.time = end;
    edges.insert(edges.begin() + At(e), std::move(resume));
  }
  const bool pointAtEnd = e < edges.size() && edges[e].time == end;
  const size_t s = FirstAtOrAfter(edges, start);
  edges.erase(edges.begin() + At(s), edges.begin() + At(e));

  const double length = end - start;
  for (size_t i = s; i < edges.size(); ++i) edges[i].time -= length;
  // The point that stood at `end` lands on `start` exactly, whatever the
  // rounding of the subtraction.
  if (pointAtEnd) edges[s].time = start;
  return true;
}

// Absolute times, ordered and clipped to the chart: nothing exists before
// time 0, and cutting there would move change points to negative times.
bool AbsoluteRange(const EditContext& ctx, double& start, double& end) {
  start += ctx.originTime;
  end += ctx.originTime;
  if (!std::isfinite(start) || !std::isfinite(end)) return false;
  if (start > end) std::swap(start, end);
  start = std::max(start, 0.0);
  end = std::max(end, 0.0);
  return start != end;
}

// ---- end markers -----------------------------------------------------------------

// ---- pasting ---------------------------------------------------------------------

// Whether the change point before the paste position already shows what the
// fragment starts with, so the fragment's first change point would add
// nothing.
bool ShowsSame(int kind, const SEdge& before, const SEdge& first) {
  if (before.value() != first.value()) return false;
  if (kind == KIND_SINE || (kind == KIND_BUS && first.value() == LV_BUS)) return before.text == first.text;
  return true;
}

SEdge Shifted(const SEdge& edge, double offset) {
  SEdge copy = edge;
  copy.time += offset;
  return copy;
}

// Writes the fragment into a waveform whose last change point is its end
// marker, shifting what lies at and after `t` later by `length`.
void InsertFragment(Edges& edges, int kind, const Edges& fragment, double t, double length) {
  // After the end: the fragment, end marker included, continues the waveform
  // and the last segment runs on up to it.
  if (t > edges.back().time) {
    if (edges.size() >= 2) edges.pop_back();
    edges.reserve(edges.size() + fragment.size());
    for (const SEdge& edge : fragment) edges.push_back(Shifted(edge, t));
    return;
  }

  // The fragment goes in front of the first change point at or after t. A
  // change point exactly at t simply moves on behind the fragment; inside a
  // segment, the segment's value resumes after the fragment.
  const size_t position = FirstAtOrAfter(edges, t);
  std::optional<SEdge> resume;
  if (edges[position].time > t && position > 0) {
    resume = edges[position - 1];
    resume->time = t + length;
  }

  for (size_t i = position; i < edges.size(); ++i) edges[i].time += length;

  Edges inserted;
  inserted.reserve(fragment.size() + 1);
  if (position == 0 || !ShowsSame(kind, edges[position - 1], fragment.front())) {
    inserted.push_back(Shifted(fragment.front(), t));
  }
  // The fragment's end marker is never written: the row goes on there.
  for (size_t i = 1; i + 1 < fragment.size(); ++i) inserted.push_back(Shifted(fragment[i], t));
  if (resume) inserted.push_back(std::move(*resume));
  edges.insert(edges.begin() + At(position), std::make_move_iterator(inserted.begin()),
               std::make_move_iterator(inserted.end()));
}

// The change points of a row as CopyRange reads them: a sine whose last
// change point lies before its end gets a temporary end marker there,
// without touching the row.
class CopySource {
 public:
  explicit CopySource(const CSignal& row) : edges_(row.edges) {
    if (row.kind == KIND_SINE && !edges_.empty() && edges_.back().time < row.endTime) {
      end_ = edges_.back();
      end_->time = row.endTime;
    }
  }
  size_t size() const { return edges_.size() + (end_ ? 1 : 0); }
  const SEdge& operator[](size_t i) const { return i < edges_.size() ? edges_[i] : *end_; }
  const Edges& edges() const { return edges_; }

 private:
  const Edges& edges_;
  std::optional<SEdge> end_;
};

}  // namespace

bool RemoveRange(CSignal& row, const EditContext& ctx, double start, double end) {
  if (!TakesPaste(row.kind) || row.edges.empty()) return false;
  if (!AbsoluteRange(ctx, start, end)) return false;
  if (row.kind != KIND_SINE) return CutRange(row.edges, start, end);

  if (start >= row.endTime) return false;
  AddSineEndMarker(row);
  CutRange(row.edges, start, end);
  DropSineEndMarker(row);
  return true;
}

bool EraseRange(CSignal& row, const EditContext& ctx, double start, double end, int mode, int64_t increment) {
  if (mode == 0) return RemoveRange(row, ctx, start, end);
  if (mode < 1 || mode > 4) return false;
  static constexpr int kFillValue[] = {LV_L, LV_H, LV_Z, LV_X};
  const int value = kFillValue[mode - 1];
  switch (row.kind) {
    case KIND_SIGNAL:
      return SetValue(row, ctx, start, end, value, nullptr, increment);
    case KIND_BUS: {
      if (value == LV_Z || value == LV_X) return SetValue(row, ctx, start, end, value, nullptr, increment);
      const uint64_t bits = value == LV_H ? BusMask(row.busWidth) : 0;
      const std::string text = FormatBusValue(bits, row.busWidth, row.radix, row.zeroPad != 0, row.underscore != 0);
      return SetValue(row, ctx, start, end, LV_BUS, &text, increment);
    }
    case KIND_CAPACITOR:
    case KIND_PATTERN:
      if (value == LV_Z || value == LV_X) return false;
      return SetValue(row, ctx, start, end, value, nullptr, increment);
    default:
      return false;  // sines, clocks and rows without waveform take no fill
  }
}

CSignal CopyRange(const CSignal& row, const EditContext& ctx, double start, double end, int64_t increment) {
  start += ctx.originTime;
  end += ctx.originTime;
  if (start > end) std::swap(start, end);

  CSignal fragment;
  // A piece of a clock is an ordinary logic waveform.
  fragment.kind = row.kind == KIND_CLOCK ? KIND_SIGNAL : row.kind;
  fragment.busWidth = row.busWidth;
  fragment.radix = row.radix;
  fragment.zeroPad = row.zeroPad;
  fragment.underscore = row.underscore;
  fragment.fontFace = row.fontFace;
  fragment.fontHeight = row.fontHeight;
  fragment.fontWeight = row.fontWeight;
  fragment.italic = row.italic;

  const CopySource source(row);
  const long first = std::isfinite(start) && std::isfinite(end) && start >= 0.0 ? Governing(source.edges(), start) : -1;
  if (row.kind == KIND_ROW || source.size() == 0 || !(start < source[source.size() - 1].time) || first < 0) {
    fragment.kind = KIND_ROW;  // nothing to copy
    return fragment;
  }

  size_t i = static_cast<size_t>(first);
  SEdge head = source[i];
  head.time = 0.0;
  fragment.edges.push_back(std::move(head));
  for (++i; i < source.size() && source[i].time < end; ++i) fragment.edges.push_back(Shifted(source[i], -start));
  // Stopped at a change point at or after `end`: the fragment gets its own
  // end marker there. Otherwise it ends with the row's own end.
  if (i < source.size()) {
    fragment.edges.push_back(EndMarkerAfter(row, ctx, fragment.edges.back(), end - start, increment));
  }
  return fragment;
}

bool CanPasteRange(const CSignal& row, const CSignal& fragment, double t, double length, int mode) {
  if (mode != 0 && mode != 1) return false;
  if (!TakesPaste(row.kind) || row.kind != fragment.kind) return false;
  if (row.edges.empty() || fragment.edges.size() < 2) return false;
  // Nothing can be written before time 0.
  return std::isfinite(t) && t >= 0.0 && std::isfinite(length) && length > 0.0;
}

bool PasteRange(CSignal& row, const CSignal& fragment, double t, double length, int mode) {
  if (!CanPasteRange(row, fragment, t, length, mode)) return false;
  const bool sine = row.kind == KIND_SINE;
  if (sine) AddSineEndMarker(row);
  if (mode == 0) CutRange(row.edges, t, t + length);
  InsertFragment(row.edges, row.kind, fragment.edges, t, length);
  if (sine) DropSineEndMarker(row);
  return true;
}

}  // namespace pulsor
