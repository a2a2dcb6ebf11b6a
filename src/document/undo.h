#pragma once
// Undo and redo by whole-document snapshots. Rows are shared with the
// document (see RowList), so a snapshot copies pointers for every row that
// did not change.

#include <cstdint>
#include <string>
#include <vector>

#include "document/document.h"

namespace pulsor {

// What undo gives back. Print settings, item views, the editing styles and
// the view state are deliberately not part of it.
struct DocSnapshot {
  int32_t numberColumnWidth = 0, nameColumnWidth = 0, ioColumnWidth = 0, logColumnWidth = 0;
  int32_t backgroundColor = 0, frameColor = 0, rowLineColor = 0, columnLineColor = 0;
  int32_t frameStyle = 0, rowLineStyle = 0, columnLineStyle = 0;
  int32_t hiddenMarkColor = 0, hiddenMarkStyle = 0;
  ChartFont chartFont;
  int32_t firstRow = 0;

  double tickSpacing = 0, tickTime = 0;
  int32_t tickStep = 0;
  int32_t rulerMode = 0;
  double leftTime = 0, originTime = 0;
  int32_t originColor = 0, originWidth = 0, originStyle = 0;
  std::string originLabel;
  std::vector<GridLine> grids;
  std::vector<HiddenRange> hiddenRanges;

  RowList signals;
  std::vector<SMark> marks;
  std::vector<SComment> comments;
  std::vector<SCursor> cursors;
  CursorList cursorList;
  uint8_t applyValueLineStyles = 0;
  ValueLineStyleTable valueLineStyles{};

  static DocSnapshot Capture(const CPlsDoc& doc);
  void RestoreInto(CPlsDoc& doc) const;
};

// The number of snapshots kept comes from the undo depth setting; see
// UndoCapacity in config.h.
class UndoHistory {
 public:
  explicit UndoHistory(int capacity = 33) : capacity_(capacity < 2 ? 2 : capacity) {}

  void SetCapacity(int capacity);
  int capacity() const { return capacity_; }

  void ResetHistory(const CPlsDoc& doc);
  void PushState(const CPlsDoc& doc);
  bool CanUndo() const { return current_ > 0; }
  bool CanRedo() const { return current_ + 1 < static_cast<int>(states_.size()); }
  // Both give false and change nothing when the step is not possible.
  bool Undo(CPlsDoc& doc);
  bool Redo(CPlsDoc& doc);
  // Copies the current snapshot back: whatever changed since the last
  // commit is gone. False (and nothing changes) before the first snapshot.
  bool RestoreCurrent(CPlsDoc& doc) const;

  int current() const { return current_; }
  size_t size() const { return states_.size(); }
  const DocSnapshot& state(size_t index) const { return states_[index]; }

 private:
  std::vector<DocSnapshot> states_;
  int current_ = 0;
  int capacity_;
};

}  // namespace pulsor
