#pragma once
// The chart the annotation and cursor tests start from, and text sizes
// that agree with the recording surface.
//
// Default columns (the waveform area starts at x = 184), the ruler band of
// the 12-pixel chart font (54 pixels), ten pixels per nanosecond
// (x = 184 + 10 t for t in ns) and a main grid of 1 ns that snaps. Rows A, B
// and C are logic signals 24 pixels high (tops 54, 78, 102; base lines 74,
// 98, 122), toggling every 10 ns from L at 0 up to 100 ns.

#include <string_view>

#include "document/document.h"
#include "document/undo.h"
#include "view/geometry.h"
#include "view/recording_surface.h"

namespace pulsor::testing {

inline constexpr double kNs = 1000.0;  // ps
inline constexpr int kHeader = 54;
inline constexpr int kWaveLeft = 184;
inline constexpr int kRowHeight = 24;

inline int XAt(double ns) { return kWaveLeft + static_cast<int>(ns * 10); }
inline int RowTopY(int row) { return kHeader + kRowHeight * row; }
inline int BaseY(int row) { return RowTopY(row) + kRowHeight - 4; }
// A point in the lower half of a row, where cursor ends are grabbed.
inline int LowY(int row) { return RowTopY(row) + 18; }

inline CSignal ToggleRow(const char* name) {
  CSignal row;
  row.kind = KIND_SIGNAL;
  row.name = name;
  row.rowHeight = kRowHeight;
  for (int i = 0; i <= 10; ++i) {
    SEdge edge;
    edge.time = i * 10 * kNs;
    edge.value = i % 2 ? LV_H : LV_L;
    row.edges.push_back(edge);
  }
  return row;
}

inline void MakeAnnotationChart(CPlsDoc& doc) {
  for (const char* name : {"A", "B", "C"}) doc.signals.push_back(ToggleRow(name));
  doc.viewWidth = 800;
  doc.viewHeight = 400;
  doc.timeAxis.tickSpacing = 100;
  doc.timeAxis.tickTime = 10 * kNs;
  doc.timeAxis.tickStep = 0;
  doc.timeAxis.leftTime = 0;
  doc.timeAxis.grids.front().step = 1 * kNs;
  doc.timeAxis.grids.front().snap = 1;
  doc.ResetHistory();
}

// Text widths as the recording surface gives them.
class RecordingMeasure : public TextMeasure {
 public:
  int TextWidth(std::string_view text, const FontSpec& font) override {
    return RecordingSurface::TextWidth(text, font.height);
  }
  int TextHeight(std::string_view, const FontSpec& font) override { return font.height; }
};

// Counts the commits of a document.
class CommitCounter : public DocumentObserver {
 public:
  explicit CommitCounter(CPlsDoc& doc) : doc_(doc) { doc_.AddObserver(this); }
  ~CommitCounter() override { doc_.RemoveObserver(this); }
  void DocumentChanged() override { ++count; }
  int count = 0;

 private:
  CPlsDoc& doc_;
};

}  // namespace pulsor::testing
