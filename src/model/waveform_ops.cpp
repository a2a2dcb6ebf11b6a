/*
 * Edits a row's sorted list of change points and its masks, and builds clock waveforms. Each
 * editing entry point takes times relative to `ctx.originTime` and adds it before comparing
 * against the absolute change point times; `ClearTexts` and the whole-row calls take none. Range
 * edits first split the affected segments at the range bounds by copying the change point
 * governing them. Then they rewrite or erase the points in between, and the last point acts as the
 * end marker that closes the waveform. Clock generation plans half periods from period, duty and
 * phase and compares the first four points with a fresh candidate. It then either extends or trims
 * the list in place, or regenerates it and carries the old texts across.
 */
#include "model/waveform_ops.h"

#include "model/edge_rules.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace pulsor {

namespace {

using Edges = EdgeList;
using edges::ApplyValueStyle;
using edges::EndMarkerAfter;
using edges::FirstAfter;
using edges::FirstAtOrAfter;
using edges::Governing;

// True for a logic value code from 0 up to but not including LOGIC_VALUE_COUNT; checked before any
// table is indexed by a value.
bool InRange(int v) { return v >= 0 && v < LOGIC_VALUE_COUNT; }

// A new change point in the row's own style.
SEdge RowEdge(const CSignal& row, double time, int value) {
  SEdge edge;
  edge.time = time;
  edge.SetValue(value);
  edge.SetStyle(row.RowEdgeStyle());
  return edge;
}

std::string BusText(const CSignal& row, uint64_t value, bool zeroPad) {
  // The value is masked with `BusMask` of the row's width before formatting, so it is always
  // formatted at that width.
  return FormatBusValue(value & BusMask(row.busWidth), row.busWidth, row.radix, zeroPad, row.underscore != 0);
}

// All zeros or all ones, padded to the full width.
std::string AllBitsText(const CSignal& row, bool ones) { return BusText(row, ones ? BusMask(row.busWidth) : 0, true); }

// The text that follows a bus value when a bus is extended: the value plus
// the increment, within the width; "0" when the value is no number.
std::string IncrementedBusText(const CSignal& row, std::string_view text, int64_t increment) {
  uint64_t value = 0;
  // Text that does not parse in the row's radix gives a literal "0", not a padded one.
  if (!ParseBusValue(text, row.radix, value)) return "0";
  // A negative increment cast to unsigned wraps modulo 2^64, so the addition acts as a subtraction
  // before the width mask is applied.
  return BusText(row, value + static_cast<uint64_t>(increment), row.zeroPad != 0);
}

int FollowingValue(const CSignal& row, int value) {
  return row.kind == KIND_CAPACITOR ? NextCapacitorValue(value) : NextValue(value);
}

// Setting a value after the end of the waveform: the last value runs on to
// `start`, the new value from there to `end`.
void ExtendWaveform(CSignal& row, const EditContext& ctx, double start, double end, int value,
                    const std::string* busText, int64_t increment) {
  Edges& edges = row.edges;
  // With three or more points the old end marker is dropped and the point before it is copied.
  // With one or two points nothing is dropped and the last point itself is copied. The new points
  // then follow it.
  if (edges.size() >= 3) edges.pop_back();
  SEdge at = edges.empty() ? RowEdge(row, start, value) : edges.back();
  at.time = start;
  at.SetValue(value);
  // Without `busText`, or for any other value, `at` keeps whatever text it copied.
  if (busText && row.kind == KIND_BUS && value == LV_BUS) at.text = *busText;
  ApplyValueStyle(at, ctx);
  // The marker is built from `at` by reference, so this must run before `at` is moved into the
  // list.
  SEdge marker = EndMarkerAfter(row, ctx, at, end, increment);
  edges.push_back(std::move(at));
  edges.push_back(std::move(marker));
}

// The text a bus change point takes for a value, or nothing when the user
// cancelled the question.
std::optional<std::string> SettleBusText(const CSignal& row, const EditContext& ctx, double start, int value,
                                         const std::string* busText) {
  // Rows other than buses carry no text on their change points.
  if (row.kind != KIND_BUS) return std::string();
  if (value == LV_BUS) {
    if (busText) return *busText;
    // Without a prompt there is no way to ask, and this is treated the same as a cancel.
    if (!ctx.prompt) return std::nullopt;
    // `Governing` is negative when `start` lies before every point; the dialog then opens with
    // empty text.
    long k = Governing(row.edges, start);
    std::string current = k >= 0 ? row.edges[static_cast<size_t>(k)].text.str() : std::string();
    return ctx.prompt->AskBusValue(row, current);
  }
  // L and H on a bus are stored as all-zeros or all-ones text, padded to the width.
  if (value == LV_L || value == LV_H) return AllBitsText(row, value == LV_H);
  return std::string();
}

// The segment's value as the bus-value dialog shows it.
std::string BusValueShown(const SEdge& edge) {
  // The four plain values are shown as letters; any other value shows the stored number text.
  switch (edge.value()) {
    case LV_L: return "L";
    case LV_H: return "H";
    case LV_Z: return "Z";
    case LV_X: return "X";
    default: return edge.text.str();
  }
}

bool TakesRangeEdits(int kind) { return kind != KIND_ROW && kind != KIND_CLOCK && kind != KIND_SINE; }

void SetStyleField(SEdge& edge, StyleField field, int32_t value) {
  switch (field) {
    case StyleField::Color: edge.SetColor(value); break;
    case StyleField::LineWidth: edge.SetLineWidth(value); break;
    case StyleField::LineStyle: edge.SetLineStyle(value); break;
    case StyleField::EdgeAngle: edge.SetEdgeAngle(value); break;
    case StyleField::Arrow: edge.SetArrow(value); break;
  }
}

// Writes a style into the change points a style edit over [start, end)
// touches: from the one governing start (or the next one when start lies
// past the middle of its segment) up to end; the last change point too when
// the walk ends on it.
template <class Write>
bool WalkStyleRange(CSignal& row, double start, double end, Write write) {
  Edges& edges = row.edges;
  if (edges.empty()) return false;
  // `Governing` is -1 for a start before the first point; the walk then begins at the first point.
  long k = std::max(0L, Governing(edges, start));
  size_t i = static_cast<size_t>(k);
  // Past-the-middle rule: with points at 0 and 10, a start of 6 begins at the point at 10 (6 > 5),
  // while a start of 5 begins at 0.
  if (i + 1 < edges.size() && start - edges[i].time > (edges[i + 1].time - edges[i].time) / 2) ++i;
  bool changed = false;
  for (; i < edges.size() && edges[i].time < end; ++i) {
    write(edges[i]);
    changed = true;
  }
  // Reached when the loop stopped on the final point because its time is at or past `end`.
  // Example: points 0, 10, 20 and range [5, 15) write 0 and 10, then also 20.
  if (i == edges.size() - 1) {
    write(edges[i]);
    changed = true;
  }
  return changed;
}

}  // namespace

namespace edges {

void ApplyValueStyle(SEdge& edge, const EditContext& ctx) {
  // Only when the context enables value line styles; otherwise the edge keeps its style.
  if (ctx.applyValueLineStyles) TakeValueStyle(edge, ctx.valueLineStyles);
}

void TakeValueStyle(SEdge& edge, const ValueLineStyleTable& styles) {
  if (!InRange(edge.value())) return;
  const LineStyleEntry& style = styles[static_cast<size_t>(edge.value())];
  // Starting from the edge's current style keeps its angle and arrow; only colour, width and line
  // style come from the table.
  EdgeStyle look = edge.Style();
  look.color = style.color;
  look.lineWidth = style.lineWidth;
  look.lineStyle = style.lineStyle;
  edge.SetStyle(look);
}

SEdge EndMarkerAfter(const CSignal& row, const EditContext& ctx, const SEdge& from, double time, int64_t increment) {
  // The marker copies the style and text of `from`, then overrides time and value.
  SEdge marker = from;
  marker.time = time;
  if (row.kind == KIND_BUS) {
    marker.SetValue(LV_BUS);
    // A bus marker is always a number value, one increment past the value before it; other rows
    // step to the following value.
    marker.text = IncrementedBusText(row, from.text.view(), increment);
  } else {
    marker.SetValue(FollowingValue(row, from.value()));
  }
  ApplyValueStyle(marker, ctx);
  return marker;
}

}  // namespace edges

bool CanSetValue(int kind, int value) {
  // Any kind not listed (rows, clocks, sines and any others) accepts no values at all.
  switch (kind) {
    case KIND_SIGNAL: return InRange(value) && value != LV_BUS;
    case KIND_BUS: return value == LV_L || value == LV_H || value == LV_Z || value == LV_X || value == LV_BUS ||
                          value == LV_RESERVED;
    case KIND_CAPACITOR: return value == LV_L || value == LV_H || value == LV_Z || value == LV_X ||
                                value == LV_ALH || value == LV_AHL || value == LV_RESERVED;
    case KIND_PATTERN: return value == LV_L || value == LV_H || value == LV_Z || value == LV_X || value == LV_RESERVED;
    default: return false;
  }
}

int InvertValue(int value) {
  // The table swaps codes in pairs (0 and 1, 5 and 6, 7 and 8, 11 and 12) and maps the others to
  // themselves; out-of-range codes pass through unchanged.
  static constexpr std::array<int, LOGIC_VALUE_COUNT> kInverse = {1, 0, 2, 3, 4, 6, 5, 8, 7, 9, 10, 12, 11};
  return InRange(value) ? kInverse[static_cast<size_t>(value)] : value;
}

bool SetValue(CSignal& row, const EditContext& ctx, double start, double end, int value, const std::string* busText,
              int64_t increment) {
  if (!CanSetValue(row.kind, value)) return false;
  start += ctx.originTime;
  end += ctx.originTime;
  // An empty range changes nothing; a reversed one is swapped.
  if (start == end) return false;
  if (start > end) std::swap(start, end);
  Edges& edges = row.edges;
  // A range starting after the last point only appends. No bus question is asked on this path.
  if (edges.empty() || start > edges.back().time) {
    ExtendWaveform(row, ctx, start, end, value, busText, increment);
    return true;
  }

  // The text is settled before anything is modified, so a cancelled question leaves the points
  // untouched.
  std::optional<std::string> text = SettleBusText(row, ctx, start, value, busText);
  if (!text) return false;

  // A range that runs past the end of the waveform extends it: the value
  // reaches `end`, where a new end marker closes it.
  const bool pastEnd = end > edges.back().time;
  if (!pastEnd) {
    size_t k = FirstAtOrAfter(edges, end);
    // When `end` falls strictly inside a segment, a copy of the point governing it is inserted at
    // `end` so the old value resumes there. Example: points 0 L, 10 H, 20; setting [3, 7) to H
    // inserts L at 7, giving 0 L, 3 H, 7 L, 10 H, 20.
    if (edges[k].time > end && k > 0) {
      SEdge copy = edges[k - 1];
      copy.time = end;
      edges.insert(edges.begin() + static_cast<long>(k), std::move(copy));
    }
  }

  // Searched after the split at `end`, so the index already accounts for that insertion.
  size_t s = FirstAtOrAfter(edges, start);
  // An exact hit reuses the point and its style; otherwise the new point copies the style of the
  // point before it, or the row's style when `start` precedes every point.
  if (edges[s].time == start) {
    edges[s].SetValue(value);
    edges[s].text = *text;
  } else {
    SEdge fresh = s > 0 ? edges[s - 1] : RowEdge(row, start, value);
    fresh.time = start;
    fresh.SetValue(value);
    fresh.text = *text;
    edges.insert(edges.begin() + static_cast<long>(s), std::move(fresh));
  }

  size_t last = pastEnd ? edges.size() : FirstAtOrAfter(edges, end);
  // Every point strictly between the new point and `end` is dropped. When past the end, the old
  // end marker goes as well and a new one is pushed at `end`.
  edges.erase(edges.begin() + static_cast<long>(s + 1), edges.begin() + static_cast<long>(last));
  if (pastEnd) edges.push_back(EndMarkerAfter(row, ctx, edges[s], end, increment));
  return true;
}

bool SetSegmentValue(CSignal& row, const EditContext& ctx, double t, int value, const std::string* busText) {
  if (!CanSetValue(row.kind, value)) return false;
  // Changes only the value of the point that `FindEdge` finds; no segment is split or merged.
  int k = row.FindEdge(t, ctx.originTime);
  if (k < 0) return false;
  SEdge& edge = row.edges[static_cast<size_t>(k)];
  edge.SetValue(value);
  if (row.kind == KIND_BUS) {
    if (value == LV_BUS && busText) edge.text = *busText;
    // Z and X, or a number value with no text given, keep the point's old text.
    if (value == LV_L || value == LV_H) edge.text = AllBitsText(row, value == LV_H);
  }
  return true;
}

std::string InvertBusText(std::string_view text, int width, int radix, bool zeroPad, bool underscore) {
  uint64_t value = 0;
  // Text that does not parse is returned as it is.
  if (!ParseBusValue(text, radix, value)) return std::string(text);
  // XOR with the width mask flips every bit within the width; bits above it are then cleared.
  return FormatBusValue((BusMask(width) ^ value) & BusMask(width), width, radix, zeroPad, underscore);
}

bool InvertRange(CSignal& row, const EditContext& ctx, double start, double end) {
  if (!TakesRangeEdits(row.kind)) return false;
  start += ctx.originTime;
  end += ctx.originTime;
  if (start == end) return false;
  if (start > end) std::swap(start, end);
  Edges& edges = row.edges;
  // Only the waveform itself can be inverted: the range is cut to it.
  if (edges.empty() || start >= edges.back().time || end <= edges.front().time) return false;
  // The range is clipped to the first and last point so nothing outside the waveform is created.
  start = std::max(start, edges.front().time);
  end = std::min(end, edges.back().time);

  size_t s = FirstAtOrAfter(edges, start);
  if (edges[s].time != start) {
    // `s` is at least 1 here, because the first point lies at or before `start`; the copy keeps
    // the outer part of the segment unchanged.
    SEdge copy = edges[s - 1];
    copy.time = start;
    edges.insert(edges.begin() + static_cast<long>(s), std::move(copy));
  }
  size_t e = FirstAtOrAfter(edges, end);
  if (edges[e].time != end) {
    SEdge copy = edges[e - 1];
    copy.time = end;
    edges.insert(edges.begin() + static_cast<long>(e), std::move(copy));
  }
  // Inverts the segments from `start` up to `end`; the point at `end` keeps its value so the
  // waveform resumes after the range.
  for (size_t i = s; i < e; ++i) {
    SEdge& edge = edges[i];
    if (row.kind == KIND_BUS && edge.value() == LV_BUS) {
      edge.text = InvertBusText(edge.text.view(), row.busWidth, row.radix, row.zeroPad != 0, row.underscore != 0);
    } else {
      // A bus point with a letter value is inverted as a value; its text is left as it was.
      edge.SetValue(InvertValue(edge.value()));
    }
  }
  return true;
}

bool AddChangePoint(CSignal& row, const EditContext& ctx, double t, bool invertFollowing) {
  int k = row.FindEdge(t, ctx.originTime);
  if (k < 0) return false;
  Edges& edges = row.edges;
  const double at = t + ctx.originTime;
  // Only strictly inside the waveform: a change point at an existing time or
  // on the end marker would add nothing.
  if (at == edges[static_cast<size_t>(k)].time || at >= edges.back().time) return false;
  SEdge copy = edges[static_cast<size_t>(k)];
  copy.time = at;
  // The copy has the same value as the point it follows, so the waveform looks the same until the
  // optional inversion.
  edges.insert(edges.begin() + k + 1, std::move(copy));
  // `InvertRange` expects relative times, hence the origin is taken back off the end marker's
  // time.
  if (invertFollowing) InvertRange(row, ctx, t, edges.back().time - ctx.originTime);
  return true;
}

bool StepValue(CSignal& row, const EditContext& ctx, double t, int64_t increment) {
  if (row.kind == KIND_ROW || row.kind == KIND_CLOCK || row.kind == KIND_SINE) return false;
  int k = row.FindEdge(t, ctx.originTime);
  if (k < 0) return false;
  Edges& edges = row.edges;
  SEdge& edge = edges[static_cast<size_t>(k)];
  const int v = edge.value();

  switch (row.kind) {
    case KIND_BUS: {
      if (!ctx.prompt) return false;
      std::optional<std::string> answer = ctx.prompt->AskBusValue(row, BusValueShown(edge));
      if (!answer) return false;
      if (*answer == "L" || *answer == "H") {
        edge.SetValue(*answer == "L" ? LV_L : LV_H);
        edge.text = AllBitsText(row, edge.value() == LV_H);
      } else if (*answer == "Z" || *answer == "X") {
        edge.SetValue(*answer == "Z" ? LV_Z : LV_X);
        edge.text = EdgeText();
      } else {
        edge.SetValue(LV_BUS);
        edge.text = *answer;
        uint64_t parsed = 0;
        // When the edited point is the one just before the end marker, the marker's text is set to
        // the answer plus the increment.
        if (static_cast<size_t>(k) + 2 == edges.size() && ParseBusValue(*answer, row.radix, parsed)) {
          edges.back().text = BusText(row, parsed + static_cast<uint64_t>(increment), row.zeroPad != 0);
        }
      }
      return true;
    }
    case KIND_CAPACITOR:
      // Capacitor values cycle L, ALH, H, AHL and back to L; any other value stays put and reports
      // no change.
      if (v == LV_L) edge.SetValue(LV_ALH);
      else if (v == LV_H) edge.SetValue(LV_AHL);
      else if (v == LV_ALH) edge.SetValue(LV_H);
      else if (v == LV_AHL) edge.SetValue(LV_L);
      return edge.value() != v;
    case KIND_PATTERN:
      if (v == LV_L) edge.SetValue(LV_H);
      else if (v == LV_H) edge.SetValue(LV_L);
      return edge.value() != v;
    default:
      // The cycle depends on which values the context enables; the value style is reapplied to
      // match the new value.
      edge.SetValue(CycleValue(v, ctx.valueEnabled));
      ApplyValueStyle(edge, ctx);
      return edge.value() != v;
  }
}

bool RemoveDuplicateEdges(CSignal& row, double start, double end) {
  const bool compareText = row.kind == KIND_BUS || row.kind == KIND_SINE;
  if (!(row.kind == KIND_SIGNAL || row.kind == KIND_CAPACITOR || row.kind == KIND_PATTERN || compareText)) {
    return false;
  }
  Edges& edges = row.edges;
  if (edges.size() < 3) return false;
  // In-place compaction: `kept` is the next slot to fill and `previous` is the last point kept.
  // The loop stops before the end marker, which is never removed.
  size_t kept = 1;  // the first change point always stays
  size_t previous = 0;
  const size_t last = edges.size() - 1;
  size_t i = 1;
  for (; i < last && edges[i].time <= end; ++i) {
    const SEdge& edge = edges[i];
    // Points before `start` are never dropped but still become `previous`. ALH and AHL are never
    // counted as duplicates.
    bool duplicate = edges[i].time >= start && edge.value() == edges[previous].value() && edge.value() != LV_ALH &&
                     edge.value() != LV_AHL;
    // A sine's text is its period: a change of period is a real change.
    if (duplicate && compareText && (edge.value() == LV_BUS || row.kind == KIND_SINE)) {
      duplicate = edge.text == edges[previous].text;
    }
    if (duplicate) continue;
    // Example: values L, L, H, H and an end marker compact to L, H and the end marker.
    if (kept != i) edges[kept] = std::move(edges[i]);
    previous = kept++;
  }
  // Nothing was dropped; points from `i` on, including those past `end`, were not touched.
  if (kept == i) return false;
  edges.erase(edges.begin() + static_cast<long>(kept), edges.begin() + static_cast<long>(i));
  return true;
}

bool RemoveDuplicateEdges(CSignal& row) {
  return RemoveDuplicateEdges(row, -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
}

bool ApplyStyle(CSignal& row, const EditContext& ctx, double start, double end) {
  if (row.kind == KIND_CLOCK) return false;
  start += ctx.originTime;
  end += ctx.originTime;
  if (start > end) std::swap(start, end);
  // Unlike `SetValue`, an empty range is not rejected; the walk decides what it touches.
  return WalkStyleRange(row, start, end, [&ctx](SEdge& edge) { edge.SetStyle(ctx.currentStyle); });
}

bool ApplyStyleField(CSignal& row, const EditContext& ctx, double start, double end, StyleField field, int32_t value) {
  if (row.kind == KIND_CLOCK) return false;
  start += ctx.originTime;
  end += ctx.originTime;
  if (start > end) std::swap(start, end);
  if (field != StyleField::Arrow) {
    return WalkStyleRange(row, start, end, [field, value](SEdge& edge) { SetStyleField(edge, field, value); });
  }
  // Arrows sit on transitions: only those inside the range.
  bool changed = false;
  // Arrows use neither the middle rule nor the final-point rule: only points with start ≤ time <
  // end.
  for (size_t i = FirstAtOrAfter(row.edges, start); i < row.edges.size() && row.edges[i].time < end; ++i) {
    row.edges[i].SetArrow(value);
    changed = true;
  }
  return changed;
}

bool ApplyStyleFieldToRow(CSignal& row, StyleField field, int32_t value) {
  for (SEdge& edge : row.edges) SetStyleField(edge, field, value);
  // Reports a change whenever the row has any points, even if the values were already set.
  return !row.edges.empty();
}

bool ClearTexts(CSignal& row, double start, double end) {
  if (start > end) std::swap(start, end);
  bool changed = false;
  // The times are used as given, with no origin shift.
  for (size_t i = FirstAtOrAfter(row.edges, start); i < row.edges.size() && row.edges[i].time < end; ++i) {
    // The flag is read before the text is cleared, so it tells whether any text was removed.
    changed = changed || !row.edges[i].text.empty();
    row.edges[i].text = EdgeText();
  }
  return changed;
}

namespace {

// Both ends are inclusive, so a mask holds its own start and end times.
bool InMask(const SMask& mask, double t) { return mask.start <= t && t <= mask.end; }

long MaskHolding(const std::vector<SMask>& masks, double t) {
  for (size_t i = 0; i < masks.size(); ++i) {
    if (InMask(masks[i], t)) return static_cast<long>(i);
  }
  return -1;
}

void RemoveMasksInside(std::vector<SMask>& masks, double a, double b) {
  masks.erase(std::remove_if(masks.begin(), masks.end(),
                             [a, b](const SMask& m) { return m.start >= a && m.end <= b; }),
              masks.end());
}

}  // namespace

// Returns false when nothing changed: an empty range, a range ending at or before 0, or one
// already inside a single mask.
bool AddMask(CSignal& row, const EditContext& ctx, double start, double end) {
  double a = start + ctx.originTime;
  double b = end + ctx.originTime;
  if (a == b) return false;
  if (a > b) std::swap(a, b);
  // Masks never reach below time 0.
  if (a < 0) a = 0;
  if (b <= 0) return false;
  std::vector<SMask>& masks = row.masks;
  for (const SMask& mask : masks) {
    if (InMask(mask, a) && InMask(mask, b)) return false;
  }
  // Masks wholly inside the new range are absorbed first, so the holders found next only overlap
  // it partly.
  RemoveMasksInside(masks, a, b);
  long ia = MaskHolding(masks, a);
  long ib = MaskHolding(masks, b);
  if (ia >= 0 && ib >= 0) {
    // The masks holding each end merge into one. Example: masks [0, 5] and [8, 12] plus a new [3,
    // 10] give [0, 12].
    masks[static_cast<size_t>(ia)].end = masks[static_cast<size_t>(ib)].end;
    masks.erase(masks.begin() + ib);
  } else if (ia >= 0) {
    masks[static_cast<size_t>(ia)].end = b;
  } else if (ib >= 0) {
    masks[static_cast<size_t>(ib)].start = a;
  } else {
    // Insertion before the first mask starting after `a` keeps the list ordered by start.
    auto at = std::find_if(masks.begin(), masks.end(), [a](const SMask& m) { return m.start > a; });
    masks.insert(at, SMask{a, b});
  }
  return true;
}

bool RemoveMask(CSignal& row, const EditContext& ctx, double start, double end) {
  double a = start + ctx.originTime;
  double b = end + ctx.originTime;
  if (a == b) return false;
  if (a > b) std::swap(a, b);
  std::vector<SMask>& masks = row.masks;
  for (size_t i = 0; i < masks.size(); ++i) {
    // A range inside one mask splits it into [mask start, a] and [b, mask end].
    if (InMask(masks[i], a) && InMask(masks[i], b)) {
      SMask tail{b, masks[i].end};
      masks[i].end = a;
      masks.insert(masks.begin() + static_cast<long>(i) + 1, tail);
      return true;
    }
  }
  size_t before = masks.size();
  RemoveMasksInside(masks, a, b);
  bool changed = masks.size() != before;
  // After absorbed masks are removed, at most one partly overlapping mask is trimmed, and the one
  // holding `a` is checked first.
  if (long ia = MaskHolding(masks, a); ia >= 0) {
    masks[static_cast<size_t>(ia)].end = a;
    return true;
  }
  if (long ib = MaskHolding(masks, b); ib >= 0) {
    masks[static_cast<size_t>(ib)].start = b;
    return true;
  }
  return changed;
}

bool RemoveAllMasks(CSignal& row) {
  bool changed = !row.masks.empty();
  row.masks.clear();
  return changed;
}

bool ReformatBus(CSignal& row, int oldWidth, int oldRadix) {
  (void)oldWidth;  // the old width needs no undoing: values are cut to the new one
  bool changed = false;
  for (SEdge& edge : row.edges) {
    uint64_t value = 0;
    // Points with empty text, or text that does not parse in the old radix, are left alone.
    if (edge.text.empty() || !ParseBusValue(edge.text.view(), oldRadix, value)) continue;
    // Re-formatted with the row's current width, radix and padding.
    std::string text = BusText(row, value, row.zeroPad != 0);
    if (edge.text != text) {
      edge.text = text;
      changed = true;
    }
  }
  return changed;
}

// ---------------------------------------------------------------------------
// Clocks

namespace {

// The result of `PlanClock`, shared by `ClockGenerator` and `ClockIsCurrent`; half is indexed by
// the current logic value, 0 for low and 1 for high.
struct ClockPlan {
  std::array<double, 2> half{};  // low and high half periods
  double stop = 0;               // generation goes on up to here
  double firstTime = 0;          // the first generated change point after 0
  int firstValue = 0;
  bool startsAtZero = false;     // a change point at 0 holds the segment covering 0
};

bool CanGenerate(const CSignal& row) {
  // A duty of 0 or 100 is accepted and gives one half period of zero length.
  return row.kind == KIND_CLOCK && std::isfinite(row.period) && row.period > 0 && row.duty >= 0 && row.duty <= 100;
}

ClockPlan PlanClock(const CSignal& row, double rightEdge, double originTime, double chartEndTime) {
  ClockPlan plan;
  // Example: period 10 and duty 30 give half periods of 7 low and 3 high.
  plan.half = {(100.0 - row.duty) * row.period / 100.0, row.duty * row.period / 100.0};
  double p = row.phase + (row.basePosition == 1 ? originTime : 0.0);
  if (p != 0) {
    // Reduces any nonzero phase to [-period, 0): phase 3 with period 10 becomes -7. A phase of
    // exactly 0 stays 0.
    double n = std::floor(p / row.period);
    p = p - n * row.period - row.period;
  }
  switch (row.lengthMode) {
    // Mode 1 stops at the chart end, mode 0 at the row's end time, and any other mode one period
    // past the right edge. Every mode reaches at most one period past the right edge.
    case 1: plan.stop = std::min(rightEdge + row.period, chartEndTime); break;
    case 0: plan.stop = std::min(rightEdge + row.period, row.endTime); break;
    default: plan.stop = rightEdge + row.period; break;
  }
  int v = row.startLogic == 1 ? 1 : 0;
  // Walks half periods up to time 0. Example: halves {5, 5}, p = -7 and start low give -2 (high),
  // then 3 (low): the first point is at 3 and low, with a high point at 0 before it.
  while (p < 0) {
    p += plan.half[static_cast<size_t>(v)];
    v ^= 1;
  }
  plan.startsAtZero = p > 0;
  plan.firstTime = p;
  plan.firstValue = v;
  return plan;
}

// Generates change points: the one at 0 when the plan has it, then one per
// half period, until at least four exist and the next would lie past the
// stop.
class ClockGenerator {
 public:
  ClockGenerator(const CSignal& row, const ClockPlan& plan, const ClockLimits& limits)
      : row_(row), plan_(plan), limits_(limits), started_(std::chrono::steady_clock::now()) {}

  // Builds exactly `count` points, with no limits, in the same order `Generate` starts with; used
  // only to compare the start of an existing list.
  Edges Candidate(size_t count) const {
    Edges out;
    double p = plan_.firstTime;
    int v = plan_.firstValue;
    if (plan_.startsAtZero) out.push_back(RowEdge(row_, 0.0, v ^ 1));
    while (out.size() < count) {
      out.push_back(RowEdge(row_, p, v));
      p += plan_.half[static_cast<size_t>(v)];
      v ^= 1;
    }
    return out;
  }

  // False when a limit stopped it.
  bool Generate(Edges& out) {
    double p = plan_.firstTime;
    int v = plan_.firstValue;
    if (plan_.startsAtZero) out.push_back(RowEdge(row_, 0.0, v ^ 1));
    // At least four points are made even when the stop comes earlier. After that the loop stops
    // once the next time would pass the stop.
    while (out.size() < 4 || p <= plan_.stop) {
      if (!WithinLimits(out.size())) return false;
      out.push_back(RowEdge(row_, p, v));
      p += plan_.half[static_cast<size_t>(v)];
      v ^= 1;
    }
    return true;
  }

  // Appends after the existing end while the next change point is not past
  // the stop.
  bool Extend(Edges& edges) {
    for (;;) {
      const SEdge& last = edges.back();
      // Any value other than 1 counts as low, so the next point comes after the low half and is
      // high.
      int v = last.value() == 1 ? 1 : 0;
      double next = last.time + plan_.half[static_cast<size_t>(v)];
      if (!(next <= plan_.stop)) return true;
      if (!WithinLimits(edges.size())) return false;
      edges.push_back(RowEdge(row_, next, v ^ 1));
    }
  }

 private:
  bool WithinLimits(size_t count) {
    // The point cap is checked on every call. Elapsed time is read on the first call and on every
    // 4096th call after it.
    if (count >= limits_.maxEdges) return false;
    // Looking at the clock costs more than a change point: look now and then.
    if ((++steps_ & 0xFFF) != 1) return true;
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    return elapsed < limits_.maxSeconds;
  }

  const CSignal& row_;
  // Held by reference, so the generator must not outlive the plan or the row; both callers keep
  // all three as locals.
  const ClockPlan& plan_;
  ClockLimits limits_;
  std::chrono::steady_clock::time_point started_;
  uint64_t steps_ = 0;
};

bool SameStart(const Edges& edges, const Edges& candidate) {
  // With fewer than four existing points the start never matches, so a short list is always
  // regenerated.
  if (edges.size() < 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    if (edges[i].time != candidate[i].time || edges[i].value() != candidate[i].value()) return false;
  }
  return true;
}

}  // namespace

bool ClockIsCurrent(const CSignal& row, double rightEdge, double originTime, double chartEndTime) {
  // Rows that are not clocks count as current. A clock with unusable parameters is current only
  // when it has points, matching the single point `GenerateClock` adds.
  if (!CanGenerate(row)) return row.kind != KIND_CLOCK || !row.edges.empty();
  ClockPlan plan = PlanClock(row, rightEdge, originTime, chartEndTime);
  ClockGenerator generator(row, plan, ClockLimits{});
  // A truncated clock is never current. The default limits do not matter here, since `Candidate`
  // ignores them.
  if (row.truncated != 0 || !SameStart(row.edges, generator.Candidate(4))) return false;
  const SEdge& last = row.edges.back();
  // Mirrors `Extend`: current only when the next half period would already lie past the stop.
  if (plan.stop > last.time) {
    double next = last.time + plan.half[last.value() == 1 ? 1 : 0];
    return !(next <= plan.stop);
  }
  // Mirrors the trim in `GenerateClock`: current only when the first point at or past the stop is
  // the last one.
  return FirstAtOrAfter(row.edges, plan.stop) + 1 >= row.edges.size();
}

bool GenerateClock(CSignal& row, double rightEdge, double originTime, double chartEndTime, const ClockLimits& limits) {
  if (row.kind != KIND_CLOCK) return false;
  if (!CanGenerate(row)) {
    // A period or duty no clock can have: leave the waveform, but never
    // empty.
    if (row.edges.empty()) row.edges.push_back(RowEdge(row, 0.0, LV_L));
    return false;
  }
  ClockPlan plan = PlanClock(row, rightEdge, originTime, chartEndTime);
  ClockGenerator generator(row, plan, limits);
  bool complete = true;
  if (SameStart(row.edges, generator.Candidate(4))) {
    if (plan.stop > row.edges.back().time) {
      complete = generator.Extend(row.edges);
    } else {
      // Keeps the first point at or past the stop and drops everything after it.
      size_t keep = FirstAtOrAfter(row.edges, plan.stop) + 1;
      if (keep < row.edges.size()) row.edges.erase(row.edges.begin() + static_cast<long>(keep), row.edges.end());
    }
  } else {
    Edges old = std::move(row.edges);
    row.edges.clear();
    complete = generator.Generate(row.edges);
    // Clock-count labels stay with the edges they counted.
    if (!old.empty() && !row.edges.empty()) {
      // When the first values differ, the lists are one point out of step, so old texts move one
      // place later. Example: old starts low and new starts high, so the text of old point 0 goes
      // to new point 1.
      size_t shift = old.front().value() == row.edges.front().value() ? 0 : 1;
      for (size_t i = 0; i < old.size() && i + shift < row.edges.size(); ++i) {
        row.edges[i + shift].text = old[i].text;
      }
    }
  }
  // A clock stopped by a limit is marked truncated, which `ClockIsCurrent` reports as not current.
  row.truncated = complete ? 0 : 1;
  // Generation can stop before adding any point; a single low point keeps the row from being
  // empty.
  if (row.edges.empty()) row.edges.push_back(RowEdge(row, 0.0, LV_L));
  return true;
}

}  // namespace pulsor
