#include "measure/chart_compare.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/edge_rules.h"
#include "model/waveform_ops.h"

namespace pulsor {

namespace {

constexpr int32_t kRed = 0x0000FF;  // blue, green, red from the low byte up
constexpr int32_t kDotted = 2;

std::string_view FirstLine(std::string_view name) {
  const size_t end = name.find_first_of("\r\n");
  return end == std::string_view::npos ? name : name.substr(0, end);
}

bool Compared(const CSignal& row) {
  return !FirstLine(row.name).empty() && (row.kind == KIND_SIGNAL || row.kind == KIND_BUS);
}

const CSignal* Partner(const CSignal& row, const CPlsDoc& other) {
  for (const CSignal& candidate : other.signals) {
    if (candidate.kind != row.kind || FirstLine(candidate.name) != FirstLine(row.name)) continue;
    if (row.kind == KIND_BUS && candidate.busWidth != row.busWidth) continue;
    return &candidate;
  }
  return nullptr;
}

// The change point in force at t, unless there is none or it is the row's
// last one (the end of its waveform): then -1.
long PresentAt(const CSignal& row, double t) {
  const long k = edges::Governing(row.edges, t);
  return k >= 0 && static_cast<size_t>(k) + 1 < row.edges.size() ? k : -1;
}

std::string Label(const SEdge& edge) {
  if (edge.value() == LV_BUS) return std::string(edge.text.view());
  const int32_t v = edge.value();
  return v >= 0 && v < static_cast<int32_t>(kCompareValueLabels.size()) ? std::string(kCompareValueLabels[v]) : "?";
}

// Two bus values are equal when they read as the same number in their own
// row's radix, or, when either does not read, when their texts are equal.
bool SameBusValue(const SEdge& a, const CSignal& rowA, const SEdge& b, const CSignal& rowB) {
  uint64_t va = 0, vb = 0;
  if (ParseBusValue(a.text.view(), rowA.radix, va) && ParseBusValue(b.text.view(), rowB.radix, vb)) {
    const uint64_t mask = BusMask(rowA.busWidth);
    return (va & mask) == (vb & mask);
  }
  return a.text.view() == b.text.view();
}

struct Stretch {
  double start = 0, end = 0;
  std::string note;
};

// The stretches of `row` (from the first chart) that differ from `partner`.
std::vector<Stretch> Differences(const CSignal& row, const CSignal& partner, double start, double shift) {
  std::vector<Stretch> found;
  if (row.edges.empty()) return found;
  const double partnerEnd = partner.edges.empty() ? start : partner.edges.back().time - shift;
  const double end = std::max(row.edges.back().time, partnerEnd);
  double t = start;
  while (t < end) {
    const long a = PresentAt(row, t);
    if (a < 0) break;
    const long b = PresentAt(partner, t + shift);
    const SEdge& ea = row.edges[static_cast<size_t>(a)];
    double next = row.edges[static_cast<size_t>(a) + 1].time;
    if (b >= 0) next = std::min(next, partner.edges[static_cast<size_t>(b) + 1].time - shift);
    std::string note;
    if (b < 0) {
      note = "[1]" + Label(ea) + " [2]N/A";
    } else {
      const SEdge& eb = partner.edges[static_cast<size_t>(b)];
      const bool differ = row.kind == KIND_BUS ? ea.value() != eb.value() ||
                                                     (ea.value() == LV_BUS && !SameBusValue(ea, row, eb, partner))
                                               : ea.value() != eb.value();
      if (differ) note = "[1]" + Label(ea) + " [2]" + Label(eb);
    }
    if (!note.empty()) found.push_back({t, next, std::move(note)});
    // A partner change point that does not lie after t (times that only
    // compare equal after the shift) must not stall the walk.
    t = next > t ? next : row.edges[static_cast<size_t>(a) + 1].time;
  }
  return found;
}

}  // namespace

CompareSummary CompareCharts(const CPlsDoc& first, const CPlsDoc& second, const CompareOptions& options,
                             CPlsDoc& result) {
  // The rows are copied before anything changes, so `result` may even be
  // one of the compared charts.
  std::vector<CSignal> rows;
  std::vector<const CSignal*> partners;
  for (const CSignal& row : first.signals) {
    if (!Compared(row)) continue;
    if (const CSignal* partner = Partner(row, second)) {
      rows.push_back(row);
      partners.push_back(partner);
    }
  }
  const double originA = options.alignFirst ? first.timeAxis.originTime : 0.0;
  const double originB = options.alignSecond ? second.timeAxis.originTime : 0.0;
  const double shift = originB - originA;

  CompareSummary summary;
  summary.comparedRows = static_cast<int>(rows.size());
  std::vector<SMark> marks;
  EditContext absolute;  // times as they stand: origin 0
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::vector<Stretch> stretches = Differences(rows[i], *partners[i], originA, shift);
    if (!stretches.empty()) ++summary.rowsDiffering;
    CSignal& row = rows[i];
    for (const Stretch& stretch : stretches) {
      absolute.currentStyle = row.RowEdgeStyle();
      SetValue(row, absolute, stretch.start, stretch.end, LV_X);
      const long k = edges::Governing(row.edges, stretch.start);
      if (k >= 0) {
        SEdge& edge = row.edges[static_cast<size_t>(k)];
        edge.SetColor(kRed);
        edge.SetLineWidth(1);
        edge.SetLineStyle(kDotted);
      }
      SMark mark;
      mark.label = stretch.note;
      mark.time = stretch.start;
      mark.color = kRed;
      mark.lineWidth = 1;
      mark.lineStyle = 0;
      mark.flags = 7;
      mark.labelOffset = 0;
      marks.push_back(std::move(mark));
      summary.list.push_back({std::string(FirstLine(row.name)), stretch.start, stretch.end, stretch.note});
      ++summary.differences;
    }
  }

  result.signals = RowList();
  for (CSignal& row : rows) result.signals.push_back(std::move(row));
  result.marks = std::move(marks);
  TimeAxis& axis = result.timeAxis;
  axis.originTime = first.timeAxis.originTime;
  axis.tickSpacing = first.timeAxis.tickSpacing;
  axis.tickTime = first.timeAxis.tickTime;
  axis.tickStep = first.timeAxis.tickStep;
  if (axis.grids.empty()) axis.grids.emplace_back();
  if (!first.timeAxis.grids.empty()) {
    axis.grids.front().step = first.timeAxis.grids.front().step;
    axis.grids.front().snap = first.timeAxis.grids.front().snap;
    axis.grids.front().show = first.timeAxis.grids.front().show;
  }
  return summary;
}

}  // namespace pulsor
