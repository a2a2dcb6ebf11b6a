/*
 * Saves and restores the chart's editable state for undo: DocSnapshot copies a fixed set of
 * document and time-axis fields out (Capture) and writes the same set back (RestoreInto), and
 * UndoHistory keeps a vector of these snapshots with current_ as the index of the one matching the
 * document. ResetHistory has to run before the first PushState so that there is a base snapshot to
 * undo to. After each commit, PushState drops any redo tail, appends the new snapshot and trims
 * the oldest when over capacity. Undo and Redo move current_ by one and restore the snapshot found
 * there.
 */
#include "document/undo.h"

namespace pulsor {

// Capture and RestoreInto must name the same fields; a field copied by only one of them would not
// survive an undo.
DocSnapshot DocSnapshot::Capture(const CPlsDoc& doc) {
  DocSnapshot s;
  s.numberColumnWidth = doc.numberColumnWidth;
  s.nameColumnWidth = doc.nameColumnWidth;
  s.ioColumnWidth = doc.ioColumnWidth;
  s.logColumnWidth = doc.logColumnWidth;
  s.backgroundColor = doc.backgroundColor;
  s.frameColor = doc.frameColor;
  s.rowLineColor = doc.rowLineColor;
  s.columnLineColor = doc.columnLineColor;
  s.frameStyle = doc.frameStyle;
  s.rowLineStyle = doc.rowLineStyle;
  s.columnLineStyle = doc.columnLineStyle;
  s.hiddenMarkColor = doc.hiddenMarkColor;
  s.hiddenMarkStyle = doc.hiddenMarkStyle;
  s.chartFont = doc.chartFont;
  s.firstRow = doc.firstRow;

  const TimeAxis& axis = doc.timeAxis;
  s.tickSpacing = axis.tickSpacing;
  s.tickTime = axis.tickTime;
  s.tickStep = axis.tickStep;
  s.rulerMode = axis.rulerMode;
  s.leftTime = axis.leftTime;
  s.originTime = axis.originTime;
  s.originColor = axis.originColor;
  s.originWidth = axis.originWidth;
  s.originStyle = axis.originStyle;
  s.originLabel = axis.originLabel;
  s.grids = axis.grids;
  s.hiddenRanges = axis.hiddenRanges;

  s.signals = doc.signals;
  s.marks = doc.marks;
  s.comments = doc.comments;
  s.cursors = doc.cursors;
  s.cursorList = doc.cursorList;
  s.applyValueLineStyles = doc.applyValueLineStyles;
  s.valueLineStyles = doc.ValueLineStyles;
  return s;
}

void DocSnapshot::RestoreInto(CPlsDoc& doc) const {
  doc.numberColumnWidth = numberColumnWidth;
  doc.nameColumnWidth = nameColumnWidth;
  doc.ioColumnWidth = ioColumnWidth;
  doc.logColumnWidth = logColumnWidth;
  doc.backgroundColor = backgroundColor;
  doc.frameColor = frameColor;
  doc.rowLineColor = rowLineColor;
  doc.columnLineColor = columnLineColor;
  doc.frameStyle = frameStyle;
  doc.rowLineStyle = rowLineStyle;
  doc.columnLineStyle = columnLineStyle;
  doc.hiddenMarkColor = hiddenMarkColor;
  doc.hiddenMarkStyle = hiddenMarkStyle;
  doc.chartFont = chartFont;
  doc.firstRow = firstRow;

  TimeAxis& axis = doc.timeAxis;
  axis.tickSpacing = tickSpacing;
  axis.tickTime = tickTime;
  axis.tickStep = tickStep;
  axis.rulerMode = rulerMode;
  axis.leftTime = leftTime;
  axis.originTime = originTime;
  axis.originColor = originColor;
  axis.originWidth = originWidth;
  axis.originStyle = originStyle;
  axis.originLabel = originLabel;
  axis.grids = grids;
  axis.hiddenRanges = hiddenRanges;

  doc.signals = signals;
  doc.marks = marks;
  doc.comments = comments;
  doc.cursors = cursors;
  doc.cursorList = cursorList;
  doc.applyValueLineStyles = applyValueLineStyles;
  doc.ValueLineStyles = valueLineStyles;
}

// The capacity is clamped to at least 2. Trimming stops once current_ reaches 0, so the current
// snapshot is never erased: with 10 states, current_ 3 and a capacity of 5, three are erased,
// current_ becomes 0 and 7 states remain.
void UndoHistory::SetCapacity(int capacity) {
  capacity_ = capacity < 2 ? 2 : capacity;
  while (static_cast<int>(states_.size()) > capacity_ && current_ > 0) {
    states_.erase(states_.begin());
    --current_;
  }
}

void UndoHistory::ResetHistory(const CPlsDoc& doc) {
  states_.clear();
  states_.push_back(DocSnapshot::Capture(doc));
  current_ = 0;
}

void UndoHistory::PushState(const CPlsDoc& doc) {
  // Pushing after some undos discards the redo tail: with states 0..4 and current_ 2, states 3 and
  // 4 go, and after the push there are 4 states with current_ 3.
  if (!states_.empty() && current_ < static_cast<int>(states_.size()) - 1) {
    states_.erase(states_.begin() + current_ + 1, states_.end());
  }
  states_.push_back(DocSnapshot::Capture(doc));
  current_ = static_cast<int>(states_.size()) - 1;
  // Erasing the front shifts every index down by one, so current_ is decremented to keep pointing
  // at the snapshot just pushed.
  if (static_cast<int>(states_.size()) > capacity_) {
    states_.erase(states_.begin());
    --current_;
  }
}

bool UndoHistory::Undo(CPlsDoc& doc) {
  if (!CanUndo()) return false;
  // The snapshot at current_ holds the state after the last commit, so undoing restores the
  // previous one.
  --current_;
  states_[static_cast<size_t>(current_)].RestoreInto(doc);
  return true;
}

bool UndoHistory::Redo(CPlsDoc& doc) {
  if (!CanRedo()) return false;
  ++current_;
  states_[static_cast<size_t>(current_)].RestoreInto(doc);
  return true;
}

// current_ stays where it is; only the document is overwritten.
bool UndoHistory::RestoreCurrent(CPlsDoc& doc) const {
  if (states_.empty()) return false;
  states_[static_cast<size_t>(current_)].RestoreInto(doc);
  return true;
}

}  // namespace pulsor
