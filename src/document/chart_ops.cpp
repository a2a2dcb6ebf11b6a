#include "document/chart_ops.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "model/pixel_limits.h"
#include "model/range_ops.h"

namespace pulsor {

namespace {

bool TimeBefore(double t, const SEdge& edge) { return t < edge.time; }

// The change point in force at t (the last one at or before it), or -1.
long Governing(const EdgeList& edges, double t) {
  return static_cast<long>(std::upper_bound(edges.begin(), edges.end(), t, TimeBefore) - edges.begin()) - 1;
}

int32_t ClampInt(long long value) {
  return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Keeps the annotations with their rows after rows were replaced at `row`
// (whose top is `top`): cursor rows past the replaced block move by
// `rowShift`, cursor rows inside it (first row excepted) land on `row`, and
// every vertical position at or below `top` moves by `yShift`.
void MoveAnnotations(CPlsDoc& doc, int row, int lastReplaced, int top, int rowShift, long long yShift) {
  auto moveRow = [&](int32_t& r) {
    if (r > lastReplaced) {
      r = ClampInt(static_cast<long long>(r) + rowShift);
    } else if (r > row) {
      r = row;  // its row is now part of the new one
    }
  };
  auto moveY = [&](int32_t& y) {
    if (y >= top) y = ClampInt(y + yShift);
  };
  for (SCursor& cursor : doc.cursors) {
    moveRow(cursor.row1);
    moveRow(cursor.row2);
    moveY(cursor.labelY);
  }
  for (SComment& comment : doc.comments) {
    moveY(comment.y1);
    moveY(comment.y2);
  }
}

// ---- combining ---------------------------------------------------------------------

// The bus change point for one time point, from the value every row shows.
SEdge CombinedEdge(const std::vector<const SEdge*>& current, int radix, bool bigEndian) {
  const size_t n = current.size();
  SEdge edge;
  edge.SetStyle(current.front()->Style());
  if (radix == RADIX_BIN) {
    std::string text(n, 'X');
    for (size_t r = 0; r < n; ++r) {
      const int v = current[r]->value();
      const char c = v == LV_L ? '0' : v == LV_H ? '1' : v == LV_Z ? 'Z' : 'X';
      text[bigEndian ? r : n - 1 - r] = c;
    }
    edge.SetValue(LV_BUS);
    edge.text = text;
    return edge;
  }
  bool allLevels = true;
  bool allZ = true;
  uint64_t number = 0;
  for (size_t r = 0; r < n; ++r) {
    const int v = current[r]->value();
    allLevels = allLevels && (v == LV_L || v == LV_H);
    allZ = allZ && v == LV_Z;
    if (v == LV_H) number |= uint64_t{1} << (bigEndian ? n - 1 - r : r);
  }
  if (allLevels) {
    edge.SetValue(LV_BUS);
    edge.text = FormatBusValue(number, static_cast<int>(n), radix, true, false);
  } else {
    edge.SetValue(allZ ? LV_Z : LV_X);
  }
  return edge;
}

// Walks the rows side by side: one bus change point wherever any row
// changes, up to the time where the first row reaches its end marker.
EdgeList CombineWaveforms(const std::vector<CSignal>& rows, int radix, bool bigEndian) {
  const size_t n = rows.size();
  std::vector<size_t> index(n);
  std::vector<const SEdge*> current(n);
  EdgeList bus;
  for (size_t r = 0; r < n; ++r) {
    const long k = Governing(rows[r].edges, 0.0);
    if (k < 0) return bus;  // a row without a value at 0: no bus can start
    index[r] = static_cast<size_t>(k);
  }
  for (double time = 0.0;;) {
    bool someRowEnds = false;
    for (size_t r = 0; r < n; ++r) {
      current[r] = &rows[r].edges[index[r]];
      someRowEnds = someRowEnds || index[r] + 1 == rows[r].edges.size();
    }
    SEdge edge = CombinedEdge(current, radix, bigEndian);
    edge.time = time;
    bus.push_back(std::move(edge));
    // The bus ends where the shortest row ends.
    if (someRowEnds) return bus;

    time = rows[0].edges[index[0] + 1].time;
    for (size_t r = 1; r < n; ++r) time = std::min(time, rows[r].edges[index[r] + 1].time);
    for (size_t r = 0; r < n; ++r) {
      const EdgeList& edges = rows[r].edges;
      while (index[r] + 1 < edges.size() && edges[index[r] + 1].time <= time) ++index[r];
    }
  }
}

CSignal NewBusRow(const CSignal& model, const std::string& name, int width, int radix) {
  SignalParams params;
  params.kind = KIND_BUS;
  params.name = name;
  params.busWidth = width;
  params.radix = radix;
  // The values are written zero-padded; the row says so, so that a later
  // change of radix or width keeps them that way.
  params.zeroPad = 1;
  params.fontFace = model.fontFace;
  params.fontHeight = model.fontHeight;
  params.fontWeight = model.fontWeight;
  params.italic = model.italic;
  params.color = model.color;
  params.startValue = 0;
  return MakeSignal(params);
}

// ---- splitting -----------------------------------------------------------------------

// The level of bit k of a bus change point.
int BitLevel(int radix, int k, const std::array<int, 64>& bits, bool parsed, uint64_t value) {
  if (radix == RADIX_BIN) return bits[static_cast<size_t>(k)];
  if (!parsed) return LV_X;
  return (value >> k) & 1 ? LV_H : LV_L;
}

std::string BitRowName(const std::string& base, int number) { return base + "[" + std::to_string(number) + "]"; }

}  // namespace

int HeaderHeight(const CPlsDoc& doc) {
  if (doc.timeAxis.rulerMode == 0) return 0;
  // Three lines of ruler text with a little leading, and room for the ticks.
  // The font size as drawn: a file's size of any sign gives a band a screen
  // can hold.
  const int font = ClampFontHeight(doc.chartFont.height);
  return static_cast<int>(std::ceil(font * 1.2)) * 3 + 9;
}

int RowTopContentY(const CPlsDoc& doc, int row) {
  long long top = HeaderHeight(doc);
  const size_t above = static_cast<size_t>(std::clamp<long long>(row, 0, static_cast<long long>(doc.signals.size())));
  for (size_t i = 0; i < above; ++i) top += ClampLength(doc.signals[i].rowHeight);
  return ClampPosition(top);
}

EditContext MakeEditContext(const CPlsDoc& doc, BusValuePrompt* prompt) {
  EditContext ctx;
  ctx.originTime = doc.timeAxis.originTime;
  ctx.applyValueLineStyles = doc.applyValueLineStyles != 0;
  ctx.valueLineStyles = doc.ValueLineStyles;
  const RowStyle& style = doc.currentStyle;
  ctx.currentStyle = EdgeStyle{style.color, style.lineWidth, style.lineStyle, style.arrow, style.edgeAngle};
  ctx.prompt = prompt;
  return ctx;
}

bool PasteFragments(CPlsDoc& doc, int firstRow, double t, int mode, const std::vector<CSignal>& fragments) {
  if (firstRow < 0) return false;
  const double at = doc.timeAxis.originTime + t;
  bool changed = false;
  for (size_t k = 0; k < fragments.size() && static_cast<size_t>(firstRow) + k < doc.signals.size(); ++k) {
    const size_t index = static_cast<size_t>(firstRow) + k;
    const CSignal& fragment = fragments[k];
    if (fragment.edges.size() < 2) continue;
    const double length = fragment.edges.back().time;
    // Ask first: a row that will not change must not be cloned out of the
    // undo history.
    if (!CanPasteRange(doc.signals[index], fragment, at, length, mode)) continue;
    // A sine's end follows its pasted waveform inside PasteRange.
    changed = PasteRange(doc.signals.Mutable(index), fragment, at, length, mode) || changed;
  }
  return changed;
}

bool CombineToBus(CPlsDoc& doc, int first, int last, const std::string& name, int radix, bool bigEndian) {
  const int count = static_cast<int>(doc.signals.size());
  if (first < 0 || last >= count || last - first + 1 < 2 || last - first + 1 > 64) return false;
  if (radix < RADIX_BIN || radix > RADIX_HEX) return false;
  for (int r = first; r <= last; ++r) {
    if (doc.signals[static_cast<size_t>(r)].kind != KIND_SIGNAL) return false;
  }
  const int n = last - first + 1;

  // The rows go away: work on copies of them without their repeated values.
  std::vector<CSignal> rows;
  rows.reserve(static_cast<size_t>(n));
  for (int r = first; r <= last; ++r) {
    rows.push_back(doc.signals[static_cast<size_t>(r)]);
    RemoveDuplicateEdges(rows.back());
  }

  CSignal bus = NewBusRow(rows.front(), name, n, radix);
  EdgeList edges = CombineWaveforms(rows, radix, bigEndian);
  if (!edges.empty()) bus.edges = std::move(edges);  // else the new row's own first value stays

  const int top = RowTopContentY(doc, first);
  const long long height = rows.front().rowHeight;
  doc.signals.erase(static_cast<size_t>(first), static_cast<size_t>(last) + 1);
  doc.signals.insert(static_cast<size_t>(first), std::move(bus));
  MoveAnnotations(doc, first, last, top, -(n - 1), -(n - 1) * height);
  return true;
}

BitNumbering SplitBitNumbering(int width, int a, int b) {
  if (a == -1 || b == -1) return {0, 1};
  if (a == -2) return {width - 1, -1};
  if (a < b) return {a, 1};
  if (b < a) return {a, -1};
  return {0, 1};
}

bool SplitBus(CPlsDoc& doc, int busRow, const std::string& baseName, bool bigEndian, int a, int b) {
  if (busRow < 0 || busRow >= static_cast<int>(doc.signals.size())) return false;
  CSignal bus = doc.signals[static_cast<size_t>(busRow)];
  const int n = bus.busWidth;
  if (bus.kind != KIND_BUS || n < 1 || n > 64) return false;
  RemoveDuplicateEdges(bus);

  const BitNumbering numbering = SplitBitNumbering(n, a, b);
  std::vector<CSignal> bitRows;
  bitRows.reserve(static_cast<size_t>(n));
  {
    CSignal pattern = bus;
    pattern.edges.clear();
    pattern.kind = KIND_SIGNAL;
    pattern.prefix.clear();
    pattern.suffix.clear();
    for (int i = 0; i < n; ++i) {
      bitRows.push_back(pattern);
      bitRows.back().name = BitRowName(baseName, numbering.first + i * numbering.step);
      bitRows.back().edges.reserve(bus.edges.size());
    }
  }

  // One pass over the bus, each value parsed once for all bits.
  std::array<int, 64> bits{};
  for (const SEdge& edge : bus.edges) {
    uint64_t value = 0;
    const bool isValue = edge.value() == LV_BUS;
    const bool parsed = isValue && ParseBusValue(edge.text.view(), bus.radix, value, &bits);
    for (int i = 0; i < n; ++i) {
      SEdge bit = edge;
      bit.text = EdgeText();
      if (isValue) bit.SetValue(BitLevel(bus.radix, bigEndian ? n - 1 - i : i, bits, parsed, value));
      bitRows[static_cast<size_t>(i)].edges.push_back(std::move(bit));
    }
  }
  for (CSignal& row : bitRows) {
    EdgeList& edges = row.edges;
    // The end marker shows a change from the last value, as a drawn end does.
    if (edges.size() >= 2) edges.back().SetValue(edges[edges.size() - 2].value() == LV_L ? LV_H : LV_L);
    RemoveDuplicateEdges(row);
  }

  const int top = RowTopContentY(doc, busRow);
  const long long height = bus.rowHeight;
  doc.signals.erase(static_cast<size_t>(busRow));
  for (int i = 0; i < n; ++i) {
    doc.signals.insert(static_cast<size_t>(busRow + i), std::move(bitRows[static_cast<size_t>(i)]));
  }
  MoveAnnotations(doc, busRow, busRow, top, n - 1, static_cast<long long>(n - 1) * height);
  return true;
}

}  // namespace pulsor
