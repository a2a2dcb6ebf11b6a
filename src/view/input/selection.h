#pragma once
// The view's selection: what the edit commands work on and what the window
// shows inverted. Three shapes: a time range over a run of rows (pressed in
// the waveform area), whole rows (pressed on the row numbers or the corner)
// and a time range over all rows (pressed in the ruler band).
//
// The selection belongs to one window, never to the document: the file and
// undo do not see it. These functions only take pointer positions and the
// document's layout, so the window feeds the mouse in and draws the result.

#include "document/document.h"
#include "view/draw/draw.h"

namespace pulsor {

struct Selection {
  SelectionKind kind = SelectionKind::None;
  // Set when the corner selected every row; such a selection does not follow
  // the pointer.
  bool allRows = false;
  // The anchor and the moving end, relative to the time origin, unsorted:
  // the end follows the pointer while the anchor stays where it was pressed.
  double time1 = 0, time2 = 0;
  int row1 = 0, row2 = 0;

  bool Empty() const { return kind == SelectionKind::None; }
  bool IsTimeRange() const { return kind == SelectionKind::TimeOverRows || kind == SelectionKind::TimeOverAllRows; }
  bool IsWholeRows() const { return kind == SelectionKind::WholeRows; }
  // The selected duration; 0 for a selection that is not a time range.
  double Width() const;
  void Clear() { *this = Selection{}; }
  // What Draw shows inverted.
  SelectionArea Area() const;
};

// The time the tracking pointer reads at x: x is held to the waveform area
// (left of it reads as its left edge, right of the window as the right
// edge), then snapped. Relative to the origin; x becomes the snapped x.
double TrackingTimeAt(const CPlsDoc& doc, double& x);

// A press with the left button at (x, y) in `region` (ChartRegion) that grabbed
// nothing else: starts the selection that region makes, or clears it where the
// press selects nothing. Gives whether a selection was started.
// - corner: every row (nothing without rows);
// - ruler band: a time range over all rows at the snapped time;
// - columns: the row under the pointer;
// - waveform area: a time range over the row under the pointer, unless the
//   time lies after the row's last change point (a press there extends a
//   waveform instead; time-scale rows and sines are selectable anywhere).
bool StartSelection(Selection& selection, const CPlsDoc& doc, int region, int x, int y);

// A pointer move while the button is down: the moving end follows. A time
// range takes the snapped time (never before absolute time 0), one over rows
// also the row under the pointer (held to the list); a row selection takes
// the row unless the corner selected all rows. Gives whether anything moved.
bool FollowSelection(Selection& selection, const CPlsDoc& doc, int x, int y);

// The button came up: a time range of no width (a click without movement)
// is dropped. Gives whether it was.
bool FinishSelection(Selection& selection);

// Rows may have gone (undo, another window): the row indexes are held to the
// list, and a selection of rows on a chart without rows is dropped.
void KeepSelectionInRows(Selection& selection, const CPlsDoc& doc);

}  // namespace pulsor
