#pragma once
// Width cursors, trigger cursors and turnaround marks: placing them with the
// cursor tools, the pending cursor whose second end follows the pointer,
// finding them under the pointer, dragging their label lines and ends, the
// change points their ends hold on to, and their two settings dialogs.
//
// Every cursor has a row of the cursor list; creating a cursor appends one,
// removing it removes it (RemoveCursor, annotation_moves.h).
//
// Positions on the window are client pixels. Placing and dropping cursors
// and the settings end with their own CommitChange; the drags change the
// document only and the window commits when the button comes up.

#include <string>
#include <vector>

#include "document/document.h"
#include "view/annotations/annotation_tools.h"
#include "view/input/chart_input.h"
#include "view/geometry.h"

namespace pulsor {

// End shapes.
inline constexpr int32_t kEndCircle = 1;
inline constexpr int32_t kEndArrow = 0;
inline constexpr int32_t kEndNone = -1;

// Text modes of the label line.
inline constexpr int32_t kCursorTextWidth = 0;
inline constexpr int32_t kCursorTextLabel = 1;
inline constexpr int32_t kCursorTextBoth = 2;
inline constexpr int32_t kCursorTextNone = 3;

// End heights of a trigger cursor.
inline constexpr int32_t kEndHeightAuto = 0;
inline constexpr int32_t kEndHeightTop = 1;
inline constexpr int32_t kEndHeightBottom = 2;

// A width or trigger cursor draws a label line (the two types the cursor
// settings edit); a turnaround mark does not.
bool HasLabelLine(const SCursor& cursor);

// A new cursor of `type` at absolute time t in `row`, in the current style.
SCursor NewCursor(const CPlsDoc& doc, int type, double t, int row);
// Appends a cursor and its row of the cursor list. Gives its index.
int AddCursor(CPlsDoc& doc, SCursor cursor);

// ---- Placing -----------------------------------------------------------------------------

struct CursorPlacement {
  bool finished = false;  // a pending cursor was finished (and committed)
  int placed = -1;        // the cursor made by this press, or -1
  // A blank row went in above (or the one there grew): the window moves the
  // mouse pointer down by this many pixels.
  int pointerDown = 0;
};

// A press in the waveform area with a cursor tool armed (no move mode
// needed). Nothing happens without a row of a waveform under the pointer, on
// a cursor's label line, a turnaround mark or an opaque text box. A pending
// width cursor is finished there; a pending trigger cursor is finished with a
// circle at its second end and a new one starts at the press, chaining them.
// A new cursor needs the press in the lower part of its row (the font's band
// above the base line, or anywhere when the wave fits the row). A width
// cursor needs a blank row above its row for its label line: one is inserted
// (or the one there raised) with the annotations below moving down. A
// turnaround mark is committed at once; a width or trigger cursor becomes the
// pending cursor.
CursorPlacement PressWithCursorTool(CPlsDoc& doc, AnnotationTools& tools, TextMeasure& measure, int x, int y);

// A move while a cursor is pending: its second end goes to the snapped time
// and the row under the pointer (the last row below the rows); a trigger
// cursor's label line stays half-way between its ends' base lines. Gives
// whether it changed.
bool FollowPendingCursor(CPlsDoc& doc, const AnnotationTools& tools, int x, int y);

// A right-button release or a double-click: the pending cursor goes with its
// cursor-list row; when the cursor now last is a trigger cursor with a
// circle at its second end, that end becomes an arrowhead (a chain ends in an
// arrow). Commits; false when nothing was pending.
bool DropPendingCursor(CPlsDoc& doc, AnnotationTools& tools);

// ---- Hit tests ---------------------------------------------------------------------------

// A width or trigger cursor's label line within 5 pixels of y and 3 of its
// ends' x range; the one whose middle is nearest x wins. -1 for none.
int CursorLabelAt(const CPlsDoc& doc, TextMeasure& measure, int x, int y);
// A width or trigger cursor whose end (1 the first, 2 the second) lies in the
// row under the pointer within 2 pixels of x, the nearest winning; the
// pointer must be in the row's wave band unless the wave fits the row.
int CursorEndAt(const CPlsDoc& doc, TextMeasure& measure, int x, int y, int end);
// The turnaround mark within half its row's font height both ways, the
// nearest winning.
int TurnaroundAt(const CPlsDoc& doc, TextMeasure& measure, int x, int y);

// Where a turnaround mark sits on the screen: at its time, on its wave's
// level (half the row when the wave has none there).
struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint&) const = default;
};
ScreenPoint TurnaroundCentre(const CPlsDoc& doc, const SCursor& cursor);
// The middle of a cursor's label line, where its settings dialog opens.
ScreenPoint CursorLabelMiddle(const CPlsDoc& doc, const SCursor& cursor);

// ---- Drags -------------------------------------------------------------------------------

// The label line follows the pointer (held to the waveform area); with Shift
// it goes to the bottom of the row under the pointer.
bool DragCursorLabel(CPlsDoc& doc, int index, int x, int y, bool shift);
// End 1 or 2 goes to the time at x (with Shift the snapped time). With the
// document's width keeping for the cursor's type, the cursor moves whole
// instead, with the change points its ends hold and the cursors linked to
// them, as a change-point drag (`followMode` the view's) moves them.
bool DragCursorEnd(CPlsDoc& doc, int index, int end, int x, bool shift, bool followMode);
// Both times of a turnaround mark, by the rule of an end.
bool DragTurnaround(CPlsDoc& doc, int index, int x, bool shift);

// A change-point drag: adds to `moved` the change points that the other ends
// of width-keeping cursors hold, for every such cursor with one end on a
// change point of the set, until the set no longer grows. Cursors whose
// ends do not hold on to change points (detached) link nothing.
void LinkChangePoints(const CPlsDoc& doc, std::vector<EdgeRef>& moved);

// ---- Thresholds --------------------------------------------------------------------------

// The threshold height of a row at absolute time t, in pixels above the
// base line (-1 for none), and the side its text goes: `left` puts it left
// of the end.
struct Threshold {
  int height = -1;
  bool left = false;
  bool operator==(const Threshold&) const = default;
};
Threshold ThresholdAt(const CPlsDoc& doc, const CSignal& row, double t);

// ---- Settings -----------------------------------------------------------------------------

// The cursor's settings ("CConfigCursorDlg"). "Left" and "right" are the
// earlier and the later end: for a cursor whose second end lies before its
// first, the left fields hold the second end's attributes.
struct CursorSettings {
  std::string widthText;  // FormatTime of the width
  bool showWidth = true;
  bool showLabel = false;
  bool moveLeftEnd = false;
  bool textOutLeft = false;
  bool detached = false;
  int32_t type = CURSOR_WIDTH;
  int32_t leftShape = kEndArrow, rightShape = kEndArrow;  // end shape codes
  int32_t leftHeight = kEndHeightAuto, rightHeight = kEndHeightAuto;
  bool showThreshold = false;
  std::string leftThreshold, rightThreshold;
  std::string label;
  int32_t color = 0;
  int32_t lineStyle = 0;
  int32_t lineWidth = 1;
  std::string fontFace;
  int32_t fontHeight = 12;
  bool bold = false;
  bool italic = false;
  // "削除" was pressed: OK removes the cursor.
  bool remove = false;

  static CursorSettings Of(const SCursor& cursor);
  // The shape lists show ○, ← and (なし): position p is the code 1 - p.
  static int ShapeListIndex(int32_t shape) { return 1 - shape; }
  static int32_t ShapeOfListIndex(int index) { return 1 - index; }

  // "符号反転": the width text changes sign ("-" added or removed; empty
  // and "0" stay) and the left and right end shapes and heights change
  // places.
  void InvertSign();

  // OK: with `remove` the cursor goes with its cursor-list row; otherwise
  // every field is stored, then the width text, when it reads as a time, is
  // applied by moving one end (the later one, or the earlier with
  // moveLeftEnd). An end on a change point (not the first of its row) takes
  // the change point along as a change-point drag with `followMode` would;
  // else every cursor end at that place moves. Commits; false for an index
  // that is not a width or trigger cursor.
  bool Apply(CPlsDoc& doc, int index, bool followMode) const;
};

// The turnaround mark's settings ("CConfigTurnAroundDlg").
struct TurnaroundSettings {
  int32_t color = 0;
  int32_t lineStyle = 0;
  int32_t lineWidth = 1;
  bool remove = false;

  static TurnaroundSettings Of(const SCursor& cursor);
  // OK: removes the mark, or stores the fields (width 0 as 1). Commits;
  // false for an index that is not a turnaround mark.
  bool Apply(CPlsDoc& doc, int index) const;
};

}  // namespace pulsor
