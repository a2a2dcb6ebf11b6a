#pragma once
// The chart the annotation and cursor tests start from, and text sizes
// that agree with the recording surface.
//
// The geometry of view_chart.h in a view 800 pixels wide. Rows A, B and C
// are logic signals 24 pixels high (tops 54, 78, 102; base lines 74, 98, 122),
// toggling every 10 ns from L at 0 up to 100 ns.

#include <string_view>

#include "document/document.h"
#include "document/undo.h"
#include "view/geometry.h"
#include "view/draw/recording_surface.h"
#include "view_chart.h"

namespace pulsor::testing {

inline int BaseY(int row) { return RowTopY(row) + kRowHeight - 4; }
// A point in the lower half of a row, where cursor ends are grabbed.
inline int LowY(int row) { return RowTopY(row) + 18; }

inline void MakeAnnotationChart(CPlsDoc& doc) {
  MakeToggleChart(doc, 800);
  doc.ResetHistory();
}

// The shape or text box of `type` from (t1, y1) to (t2, y2).
inline SComment Shape(int type, double t1, int y1, double t2, int y2) {
  SComment c;
  c.type = type;
  c.time1 = t1;
  c.time2 = t2;
  c.y1 = y1;
  c.y2 = y2;
  return c;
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
