#pragma once
// The editor's own clipboard for rows, time ranges and shapes. There is one
// for the whole process: every open chart copies into and pastes from the
// same one, it outlives the chart it was filled from, and it never goes to
// the system clipboard.
//
// What it holds is detached from any chart: row indexes count from the first
// copied row, vertical positions from the top of that row (or, for shapes
// copied alone, of the row the highest of them starts in), and times from the
// start of the copied range (for shapes copied alone, from the earliest of
// their corners). Whole rows keep their annotations' times as they were.

#include <vector>

#include "document/document.h"

namespace pulsor {

enum class CopyContent {
  Empty,
  WholeRows,  // `rows` are whole signals
  TimeRange,  // `rows` are fragments of `length`, one per copied row
  Shapes,     // only `shapes`
};

struct CopyArea {
  CopyContent content = CopyContent::Empty;
  // The copied range's duration (time ranges only).
  double length = 0;
  std::vector<CSignal> rows;
  std::vector<SCursor> cursors;
  // The measurement entries of the copied cursors; `cursor` indexes `cursors`.
  std::vector<SCursorRow> cursorRows;
  std::vector<SComment> shapes;

  bool Empty() const { return content == CopyContent::Empty; }
  void Clear() { *this = CopyArea{}; }
};

// The process's one copy area.
CopyArea& TheCopyArea();

}  // namespace pulsor
