#pragma once
// The chart geometry most view and window tests work on: default columns
// (the waveform area starts at x = 184), the ruler band of the 12-pixel chart
// font (54 pixels), rows 24 pixels high and ten pixels per nanosecond
// (x = 184 + 10 t for t in ns) with a main grid of 1 ns that snaps.

#include <string>

#include "document/document.h"
#include "document/undo.h"

namespace pulsor::testing {

inline constexpr double kNs = 1000.0;  // ps
inline constexpr int kHeader = 54;
inline constexpr int kWaveLeft = 184;
inline constexpr int kRowHeight = 24;

inline int XAt(double ns) { return kWaveLeft + static_cast<int>(ns * 10); }
inline int RowTopY(int row) { return kHeader + kRowHeight * row; }
// The middle of a row.
inline int YInRow(int row) { return RowTopY(row) + kRowHeight / 2; }

// A logic row toggling every 10 ns from L at 0 up to `endNs`.
inline CSignal ToggleRow(const char* name, int endNs = 100) {
  CSignal row;
  row.kind = KIND_SIGNAL;
  row.name = name;
  row.rowHeight = kRowHeight;
  for (int i = 0; i <= endNs / 10; ++i) {
    SEdge edge;
    edge.time = i * 10 * kNs;
    edge.SetValue(i % 2 ? LV_H : LV_L);
    row.edges.push_back(edge);
  }
  return row;
}

// Ten pixels per nanosecond from time 0, ruler ticks every 10 ns and a main
// grid of 1 ns that snaps.
inline void UseTenPixelsPerNs(TimeAxis& axis) {
  axis.tickSpacing = 100;
  axis.tickTime = 10 * kNs;
  axis.tickStep = 0;
  axis.leftTime = 0;
  axis.grids.front().step = 1 * kNs;
  axis.grids.front().snap = 1;
}

// Rows A, B and C toggling up to 100 ns in a view `viewWidth` pixels wide and
// 400 high.
inline void MakeToggleChart(CPlsDoc& doc, int viewWidth) {
  for (const char* name : {"A", "B", "C"}) doc.signals.push_back(ToggleRow(name));
  doc.viewWidth = viewWidth;
  doc.viewHeight = 400;
  UseTenPixelsPerNs(doc.timeAxis);
}

// What of the chart differs from the history's current state (the last
// commit, or the state an undo or redo went to), as a list of member names;
// empty when nothing does. The shape selection belongs to the window and is
// not compared.
inline std::string DifferenceFromLastCommit(const CPlsDoc& doc) {
  if (doc.history().size() == 0) return "no history";
  const DocSnapshot& s = doc.history().state(static_cast<size_t>(doc.history().current()));
  auto unselected = [](std::vector<SComment> shapes) {
    for (SComment& shape : shapes) shape.selected = 0;
    return shapes;
  };
  std::string diff;
  auto check = [&](bool same, const char* name) {
    if (!same) diff += std::string(diff.empty() ? "" : ", ") + name;
  };
  check(doc.signals == s.signals, "signals");
  check(doc.marks == s.marks, "marks");
  check(unselected(doc.comments) == unselected(s.comments), "comments");
  check(doc.cursors == s.cursors, "cursors");
  check(doc.cursorList == s.cursorList, "cursor list");
  check(doc.numberColumnWidth == s.numberColumnWidth && doc.nameColumnWidth == s.nameColumnWidth &&
            doc.ioColumnWidth == s.ioColumnWidth && doc.logColumnWidth == s.logColumnWidth,
        "column widths");
  return diff;
}

}  // namespace pulsor::testing
