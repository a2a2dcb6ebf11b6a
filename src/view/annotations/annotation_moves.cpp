/*
 * Keeps shapes, text boxes and cursors with the rows beside them when rows are inserted, removed
 * or moved. Shapes and label lines hold content y positions, shifted or pulled in by the pixel
 * heights RowSpan measures. Cursors also hold row indexes, which are shifted by row counts. Every
 * cursor removal goes through one compaction routine that also renumbers the shown and hidden
 * cursor-list rows, so list rows follow their cursors. The insertion adjuster expects the rows to
 * be in the list already; the removal routine measures and moves the annotations first and erases
 * the rows last.
 */
#include "view/annotations/annotation_moves.h"

#include <algorithm>
#include <utility>

#include "document/chart_ops.h"
#include "model/pixel_limits.h"
#include "model/time_value.h"

namespace pulsor {

namespace {

int RowCount(const CPlsDoc& doc) { return static_cast<int>(doc.signals.size()); }

// Only width and trigger cursors draw a label line.
bool HasLabelLine(const SCursor& cursor) { return cursor.type == 0 || cursor.type == 1; }

// Adds in long long, so value + by cannot overflow int before ClampToInt brings the sum back to an
// int.
int32_t Shifted(int32_t value, long long by) { return ClampToInt(static_cast<double>(value + by)); }

// Cursor-list rows of removed cursors go; the others follow their cursor's
// new index (`newIndex[i]` is -1 for a removed cursor).
void RenumberCursorRows(std::vector<SCursorRow>& rows, const std::vector<int>& newIndex) {
  // Rows whose cursor index lies outside newIndex are neither erased nor renumbered.
  std::erase_if(rows, [&](const SCursorRow& row) {
    return row.cursor >= 0 && row.cursor < static_cast<int>(newIndex.size()) && newIndex[row.cursor] < 0;
  });
  for (SCursorRow& row : rows) {
    // With newIndex {0, -1, 1}, a row for cursor 1 was erased above, and a row for cursor 2 now
    // reads 1.
    if (row.cursor >= 0 && row.cursor < static_cast<int>(newIndex.size())) row.cursor = newIndex[row.cursor];
  }
}

// Removes the cursors whose index `remove` picks, with their list rows.
template <class Pick>
int RemoveCursorsAt(CPlsDoc& doc, Pick remove) {
  // newIndex stays -1 for a picked cursor; kept cursors get consecutive new indexes in their old
  // order.
  std::vector<int> newIndex(doc.cursors.size(), -1);
  int kept = 0;
  for (size_t i = 0; i < doc.cursors.size(); ++i) {
    if (!remove(i)) newIndex[i] = kept++;
  }
  const int removed = static_cast<int>(doc.cursors.size()) - kept;
  // When nothing was picked, the cursors and the cursor list are left untouched.
  if (removed == 0) return 0;
  // Compacts in place. A kept cursor's new index is never above its old one, so moving from the
  // front never overwrites a cursor not yet moved. Removing cursor 1 of four gives newIndex {0,
  // -1, 1, 2}: cursors 2 and 3 move to 1 and 2, and the vector shrinks to 3.
  for (size_t i = 0; i < doc.cursors.size(); ++i) {
    if (newIndex[i] >= 0 && newIndex[i] != static_cast<int>(i)) doc.cursors[newIndex[i]] = std::move(doc.cursors[i]);
  }
  doc.cursors.resize(static_cast<size_t>(kept));
  RenumberCursorRows(doc.cursorList.rows, newIndex);
  RenumberCursorRows(doc.cursorList.hiddenRows, newIndex);
  return removed;
}

}  // namespace

int ContentYAt(const CPlsDoc& doc, int screenY) {
  // A negative firstRow reads as row 0. With a header 20 high and firstRow's top at content y 100,
  // 80 pixels are scrolled away, so screen y 30 is content y 110.
  const int scrolled = RowTopContentY(doc, std::max(doc.firstRow, 0)) - HeaderHeight(doc);
  return Shifted(screenY, scrolled);
}

ContentSpan RowSpan(const CPlsDoc& doc, int first, int last) {
  if (first > last) std::swap(first, last);
  // The bottom is the top of the row after last, so the span is half-open and its height is the
  // rows' total laid-out height.
  return ContentSpan{RowTopContentY(doc, first), RowTopContentY(doc, last + 1)};
}

int RemoveCursorsIf(CPlsDoc& doc, const std::function<bool(const SCursor&)>& remove) {
  return RemoveCursorsAt(doc, [&](size_t i) { return remove(doc.cursors[i]); });
}

void RemoveCursor(CPlsDoc& doc, int index) {
  // An index outside the list removes nothing.
  if (index < 0 || index >= static_cast<int>(doc.cursors.size())) return;
  RemoveCursorsAt(doc, [index](size_t i) { return i == static_cast<size_t>(index); });
}

void MoveAnnotationsForInsertedRows(CPlsDoc& doc, int at, int count, int pasteMode) {
  // The rows must be in the list already; a start or count that does not fit the current list
  // leaves every annotation as it is.
  if (count <= 0 || at < 0 || at + count > RowCount(doc)) return;
  const ContentSpan inserted = RowSpan(doc, at, at + count - 1);

  if (pasteMode == PASTE_INSERT) {
    const int height = inserted.Height();
    auto moveY = [&](int32_t& y) {
      // Example: inserted rows covering [200, 260) give a height of 60. A corner at 250 moves to
      // 310; one at 199 stays.
      if (y >= inserted.top) y = Shifted(y, height);
    };
    for (SComment& comment : doc.comments) {
      moveY(comment.y1);
      moveY(comment.y2);
    }
    for (SCursor& cursor : doc.cursors) {
      // Only width and trigger cursors have their labelY moved; row ends at or after `at` move
      // past the inserted rows.
      if (HasLabelLine(cursor)) moveY(cursor.labelY);
      if (cursor.row1 >= at) cursor.row1 = Shifted(cursor.row1, count);
      if (cursor.row2 >= at) cursor.row2 = Shifted(cursor.row2, count);
    }
    return;
  }

  // Overwrite: the annotations stay where they are, so what stood in row `at`
  // (the row that moved down to at + count) now meets the new rows; cursors
  // there go.
  const bool hadRowAt = at + count < RowCount(doc);
  if (!hadRowAt) return;
  // Its height, read at its new index, gives the content span it covered before the insert,
  // starting at the same top as the inserted rows.
  const int oldHeight = ClampLength(doc.signals[static_cast<size_t>(at + count)].rowHeight);
  const ContentSpan oldRow{inserted.top, inserted.top + oldHeight};
  RemoveCursorsIf(doc, [&](const SCursor& cursor) {
    // These cursor ends still hold index `at`, which now names the first inserted row, so the
    // cursors are removed rather than shifted.
    return cursor.row1 == at || cursor.row2 == at || (HasLabelLine(cursor) && oldRow.Contains(cursor.labelY));
  });
}

int InsertRowsWithAnnotations(CPlsDoc& doc, int at, const std::vector<CSignal>& rows, int pasteMode) {
  // Any index outside 0..RowCount, negatives included, appends.
  if (at < 0 || at > RowCount(doc)) at = RowCount(doc);
  if (rows.empty()) return at;
  // Inserting at at + i keeps the given rows in their order.
  for (size_t i = 0; i < rows.size(); ++i) doc.signals.insert(static_cast<size_t>(at) + i, rows[i]);
  // Runs after the insertion, as MoveAnnotationsForInsertedRows requires.
  MoveAnnotationsForInsertedRows(doc, at, static_cast<int>(rows.size()), pasteMode);
  return at;
}

bool RemoveRowsWithAnnotations(CPlsDoc& doc, int first, int last) {
  if (RowCount(doc) == 0) return false;
  // Swaps first, then clamps to the list. A range wholly outside the list ends with first > last
  // and returns false.
  if (first > last) std::swap(first, last);
  first = std::max(first, 0);
  last = std::min(last, RowCount(doc) - 1);
  if (first > last) return false;
  const int count = last - first + 1;
  // Measured before the rows are erased, because RowSpan reads the heights of rows still in the
  // list.
  const ContentSpan gone = RowSpan(doc, first, last);
  const int height = gone.Height();

  // Removing these cursors before the shift below means only surviving cursors have their row
  // indexes lowered.
  RemoveCursorsIf(doc, [&](const SCursor& cursor) {
    return (cursor.row1 >= first && cursor.row1 <= last) || (cursor.row2 >= first && cursor.row2 <= last);
  });
  // A shape needs a corner outside the rows to stay.
  std::erase_if(doc.comments, [&](const SComment& comment) {
    // A shape with one corner outside is kept, and its inside corner is pulled to the span top
    // below.
    return gone.Contains(comment.y1) && gone.Contains(comment.y2);
  });

  auto moveY = [&](int32_t& y) {
    // Example: for a removed span [100, 160), y 170 becomes 110 and y 130 becomes 100, the top of
    // where the rows were.
    if (y >= gone.bottom) {
      y = Shifted(y, -height);
    } else if (y >= gone.top) {
      y = gone.top;
    }
  };
  for (SComment& comment : doc.comments) {
    moveY(comment.y1);
    moveY(comment.y2);
  }
  for (SCursor& cursor : doc.cursors) {
    if (HasLabelLine(cursor)) moveY(cursor.labelY);
    // Ends inside first..last went with their cursors above, so only ends below the range shift,
    // by the row count.
    if (cursor.row1 > last) cursor.row1 -= count;
    if (cursor.row2 > last) cursor.row2 -= count;
  }

  doc.signals.erase(static_cast<size_t>(first), static_cast<size_t>(last) + 1);
  // Keeps firstRow a valid index, or 0 when the list is now empty.
  doc.firstRow = std::clamp(doc.firstRow, 0, std::max(RowCount(doc) - 1, 0));
  return true;
}

bool MoveRowWithAnnotations(CPlsDoc& doc, int from, int to) {
  const int count = RowCount(doc);
  if (from < 0 || from >= count || to < 0 || to >= count || from == to) return false;
  doc.signals.move(static_cast<size_t>(from), static_cast<size_t>(to));
  auto follow = [&](int32_t& row) {
    // Example, from 2 to 5: an end in row 2 goes to 5, ends in rows 3..5 move up to 2..4, and the
    // others stay. From 5 to 2, ends in rows 2..4 move down to 3..5.
    if (row == from) {
      row = to;
    } else if (from < to && row > from && row <= to) {
      --row;
    } else if (to < from && row >= to && row < from) {
      ++row;
    }
  };
  for (SCursor& cursor : doc.cursors) {
    follow(cursor.row1);
    follow(cursor.row2);
  }
  return true;
}

}  // namespace pulsor
