#pragma once
// Annotations move with the rows beside them.
//
// Shapes and text boxes hold content y positions (pixels from the top of the
// chart content as if no row were scrolled away); cursors hold the row
// indexes of their two ends and the content y of their label line. Whenever
// the list of rows changes, the functions here keep them in step:
//
// - rows inserted at a (paste of rows, a new time-scale row, the blank row of
//   a width cursor): in insert paste mode everything at or below the top of
//   row a moves down by the inserted height and cursor ends in row a or later
//   move down by the inserted count; in overwrite mode shapes stay, the
//   cursors with an end in row a and the width and trigger cursors whose label
//   line lies in row a go (with their cursor-list rows) and every other
//   cursor keeps its row indexes;
// - rows removed: the annotations attached to them go with them, those below
//   move up;
// - a row moved to another place in the list: cursor ends follow their rows.
//
// Height changes (a dragged row bottom, hidden and shown rows, automatic
// heights) are MoveAnnotationsWithRows in view/geometry.h.
//
// Like the row operations these change the document only; the caller
// commits.

#include <functional>
#include <vector>

#include "document/document.h"

namespace pulsor {

// The view's paste mode: how pasted rows and time ranges make room.
enum PasteMode : int { PASTE_OVERWRITE = 0, PASTE_INSERT = 1 };

// The content y a screen y stands for (screen y plus the heights of the rows
// scrolled away above firstRow).
int ContentYAt(const CPlsDoc& doc, int screenY);

// The content y range [top, bottom) that rows first..last cover; empty for
// hidden rows. Indexes past the list read as the bottom of the last row.
struct ContentSpan {
  int top = 0;
  int bottom = 0;
  bool Contains(int y) const { return top <= y && y < bottom; }
  int Height() const { return bottom - top; }
};
ContentSpan RowSpan(const CPlsDoc& doc, int first, int last);

// Removes cursor `index` with its rows of the cursor list, shown and hidden;
// list rows of later cursors follow their cursor's new index.
void RemoveCursor(CPlsDoc& doc, int index);
// Every cursor for which `remove` holds, the same way. Gives how many went.
int RemoveCursorsIf(CPlsDoc& doc, const std::function<bool(const SCursor&)>& remove);

// `count` rows were inserted at index `at` (they stand at at .. at+count-1
// now); moves or drops the annotations as the paste mode says. Call it after
// the insertion.
void MoveAnnotationsForInsertedRows(CPlsDoc& doc, int at, int count, int pasteMode);

// Inserts `rows` before row `at`, or appends them when `at` is not a row
// index, and moves the annotations as above. Gives the index of the first
// inserted row.
int InsertRowsWithAnnotations(CPlsDoc& doc, int at, const std::vector<CSignal>& rows, int pasteMode);

// Removes rows first..last (either order, held to the list). Cursors with an
// end in them and shapes lying wholly in them go; shape corners and cursor
// label lines inside them move to where the rows were, those below move up by
// the rows' height; cursor ends below move up by the number of rows. firstRow
// stays a valid row. False when there was nothing to remove.
bool RemoveRowsWithAnnotations(CPlsDoc& doc, int first, int last);

// Moves row `from` to index `to` (the index it has afterwards); the cursor
// ends in the moved row go with it and those in the rows between shift by
// one. False for an index outside the list or from == to.
bool MoveRowWithAnnotations(CPlsDoc& doc, int from, int to);

}  // namespace pulsor
