/*
 * Checks how annotation positions follow row edits: content y that counts rows scrolled away,
 * removing cursors along with their cursor-list rows, and row inserts, removals and moves that
 * shift, clamp or drop shapes, cursors and list entries. Each test builds a CPlsDoc by hand with
 * the helpers below and then inspects it. The helpers only fill fields, so every pixel figure
 * comes from the 24-pixel rows that MakeRows lays out.
 */
#include "view/annotations/annotation_moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pulsor {
namespace {

// Rows R0..R3 of 24 pixels below the 54-pixel ruler band: content y 54, 78,
// 102, 126, bottom 150.
void MakeRows(CPlsDoc& doc, int count = 4) {
  for (int i = 0; i < count; ++i) {
    CSignal row;
    row.name = "R" + std::to_string(i);
    row.rowHeight = 24;
    doc.signals.push_back(row);
  }
}

// Sets only the type, the two end rows and the label y; every other field keeps its default.
SCursor Cursor(int type, int row1, int row2, int labelY) {
  SCursor cursor;
  cursor.type = type;
  cursor.row1 = row1;
  cursor.row2 = row2;
  cursor.labelY = labelY;
  return cursor;
}

SComment Shape(int y1, int y2) {
  SComment shape;
  shape.type = 1;
  shape.y1 = y1;
  shape.y2 = y2;
  return shape;
}

SCursorRow ListRow(int cursor, const std::string& name) {
  SCursorRow row;
  row.cursor = cursor;
  row.name = name;
  return row;
}

std::vector<std::string> ListNames(const std::vector<SCursorRow>& rows) {
  std::vector<std::string> names;
  for (const SCursorRow& row : rows) names.push_back(row.name + "->" + std::to_string(row.cursor));
  return names;
}

std::vector<std::string> Names(const CPlsDoc& doc) {
  std::vector<std::string> names;
  for (const CSignal& row : doc.signals) names.push_back(row.name);
  return names;
}

TEST(AnnotationMoves, ContentYAndRowSpansCountRowsScrolledAway) {
  CPlsDoc doc;
  MakeRows(doc);
  EXPECT_EQ(ContentYAt(doc, 60), 60);
  doc.firstRow = 2;
  // With firstRow 2, the two 24-pixel rows above the view add 48, so window y 60 is content y 108.
  EXPECT_EQ(ContentYAt(doc, 60), 108);
  // The two row numbers may come in either order; rows 1 and 2 span content 78 to 126, and
  // Contains treats the bottom as outside.
  const ContentSpan span = RowSpan(doc, 2, 1);
  EXPECT_EQ(span.top, 78);
  EXPECT_EQ(span.bottom, 126);
  EXPECT_TRUE(span.Contains(78));
  EXPECT_FALSE(span.Contains(126));
  EXPECT_EQ(RowSpan(doc, 4, 9).Height(), 0);  // past the list: the bottom
}

TEST(AnnotationMoves, RemovingCursorsTakesTheirListRowsAndRenumbersTheRest) {
  CPlsDoc doc;
  doc.cursors = {Cursor(0, 0, 0, 0), Cursor(1, 1, 1, 0), Cursor(2, 2, 2, 0)};
  doc.cursorList.rows = {ListRow(2, "c"), ListRow(0, "a")};
  doc.cursorList.hiddenRows = {ListRow(1, "b")};
  // Cursor 1 goes and cursor 2 slides to index 1, so list row c now points at 1; the hidden row b,
  // which named cursor 1, goes with it.
  RemoveCursor(doc, 1);
  ASSERT_EQ(doc.cursors.size(), 2u);
  EXPECT_EQ(doc.cursors[1].type, 2);
  EXPECT_EQ(ListNames(doc.cursorList.rows), (std::vector<std::string>{"c->1", "a->0"}));
  EXPECT_TRUE(doc.cursorList.hiddenRows.empty());

  // Only cursor 0 has type 0, so the count is 1; list row a goes and c drops from 1 to 0.
  EXPECT_EQ(RemoveCursorsIf(doc, [](const SCursor& c) { return c.type == 0; }), 1);
  EXPECT_EQ(ListNames(doc.cursorList.rows), (std::vector<std::string>{"c->0"}));
  RemoveCursor(doc, 5);  // no such cursor
  EXPECT_EQ(doc.cursors.size(), 1u);
}

// Two rows inserted at row 1 (48 pixels): in insert mode everything from the
// old top of row 1 down moves, cursor ends in row 1 or later step over the
// new rows; in overwrite mode shapes stay and the cursors meeting row 1 go.
TEST(AnnotationMoves, InsertedRowsInBothPasteModes) {
  auto fill = [](CPlsDoc& doc) {
    MakeRows(doc);
    doc.comments = {Shape(60, 78), Shape(77, 200)};
    doc.cursors = {Cursor(0, 0, 0, 70),    // above: stays
                   Cursor(0, 1, 2, 90),    // an end in row 1
                   Cursor(1, 0, 3, 80),    // label line in row 1
                   Cursor(0, 2, 3, 110),   // below
                   Cursor(2, 0, 0, 80)};   // a turnaround mark has no label line
    doc.cursorList.rows = {ListRow(0, "a"), ListRow(1, "b"), ListRow(2, "c"), ListRow(3, "d"), ListRow(4, "e")};
  };
  std::vector<CSignal> rows(2);
  rows[0].name = "N0";
  rows[1].name = "N1";

  CPlsDoc insert;
  fill(insert);
  // The return value is the index where the rows went in; the appended case below returns the old
  // row count, 4.
  EXPECT_EQ(InsertRowsWithAnnotations(insert, 1, rows, PASTE_INSERT), 1);
  EXPECT_EQ(Names(insert), (std::vector<std::string>{"R0", "N0", "N1", "R1", "R2", "R3"}));
  EXPECT_EQ(insert.comments[0].y1, 60);
  EXPECT_EQ(insert.comments[0].y2, 78 + 48);
  EXPECT_EQ(insert.comments[1].y1, 77);
  EXPECT_EQ(insert.comments[1].y2, 248);
  ASSERT_EQ(insert.cursors.size(), 5u);
  EXPECT_EQ(insert.cursors[0].labelY, 70);
  // Cursor 1 had ends in rows 1 and 2, both at or below the insert point, so each steps over the
  // two new rows; its label moves from 90 to 90 + 48 = 138.
  EXPECT_EQ(insert.cursors[1].row1, 3);
  EXPECT_EQ(insert.cursors[1].row2, 4);
  EXPECT_EQ(insert.cursors[1].labelY, 138);
  // The end in row 0 lies above the insert and stays, while the end in row 3 becomes 5.
  EXPECT_EQ(insert.cursors[2].row1, 0);
  EXPECT_EQ(insert.cursors[2].row2, 5);
  // Cursor 3 lies wholly below the insert, so its label goes from 110 to 158.
  EXPECT_EQ(insert.cursors[3].labelY, 158);
  EXPECT_EQ(insert.cursors[4].labelY, 80);

  CPlsDoc overwrite;
  fill(overwrite);
  InsertRowsWithAnnotations(overwrite, 1, rows, PASTE_OVERWRITE);
  // Overwrite mode leaves both shape ends alone, including the y2 of 78 that insert mode moved.
  EXPECT_EQ(overwrite.comments[0].y2, 78);
  EXPECT_EQ(overwrite.comments[1].y2, 200);
  // Cursors 1 and 2 meet row 1 and are removed, leaving old cursors 0, 3 and 4; list rows b and c
  // go, and d and e are renumbered to 1 and 2.
  ASSERT_EQ(overwrite.cursors.size(), 3u);
  EXPECT_EQ(overwrite.cursors[0].labelY, 70);
  EXPECT_EQ(overwrite.cursors[1].row1, 2);  // keeps its rows
  EXPECT_EQ(overwrite.cursors[1].labelY, 110);
  EXPECT_EQ(overwrite.cursors[2].type, 2);
  EXPECT_EQ(ListNames(overwrite.cursorList.rows), (std::vector<std::string>{"a->0", "d->1", "e->2"}));

  // Appended rows in overwrite mode meet no row: nothing goes.
  CPlsDoc append;
  fill(append);
  EXPECT_EQ(InsertRowsWithAnnotations(append, -1, rows, PASTE_OVERWRITE), 4);
  EXPECT_EQ(append.cursors.size(), 5u);
}

TEST(AnnotationMoves, RemovedRowsTakeTheirAnnotationsAndLiftTheRest) {
  CPlsDoc doc;
  MakeRows(doc);
  doc.firstRow = 3;
  // One shape lies wholly inside the removed span 78..126, one has its bottom inside it, one lies
  // below it and one spans it.
  doc.comments = {Shape(80, 100), Shape(60, 90), Shape(130, 140), Shape(50, 120)};
  doc.cursors = {Cursor(0, 0, 0, 90), Cursor(0, 0, 2, 60), Cursor(1, 3, 3, 130)};
  doc.cursorList.rows = {ListRow(0, "a"), ListRow(1, "b"), ListRow(2, "c")};

  // Rows 1 and 2 go, with the arguments in either order; everything below 126 rises by 48, and
  // ends inside the span land at 78.
  ASSERT_TRUE(RemoveRowsWithAnnotations(doc, 2, 1));  // rows 1 and 2: content y 78..126
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"R0", "R3"}));
  ASSERT_EQ(doc.comments.size(), 3u);  // the shape wholly inside went
  EXPECT_EQ(doc.comments[0].y1, 60);
  EXPECT_EQ(doc.comments[0].y2, 78);  // a corner inside lands where the rows were
  // 130 - 48 = 82.
  EXPECT_EQ(doc.comments[1].y1, 82);
  EXPECT_EQ(doc.comments[2].y1, 50);
  EXPECT_EQ(doc.comments[2].y2, 78);
  ASSERT_EQ(doc.cursors.size(), 2u);
  // Cursor 0's label at 90 was inside the span and lands at 78; cursor 1 had an end in removed row
  // 2 and is gone.
  EXPECT_EQ(doc.cursors[0].labelY, 78);
  EXPECT_EQ(doc.cursors[1].row1, 1);
  EXPECT_EQ(doc.cursors[1].labelY, 82);
  EXPECT_EQ(ListNames(doc.cursorList.rows), (std::vector<std::string>{"a->0", "c->1"}));
  // firstRow 3 lay below both removed rows, so it drops by two.
  EXPECT_EQ(doc.firstRow, 1);

  // Only two rows remain, so a range that starts at 5 is refused.
  EXPECT_FALSE(RemoveRowsWithAnnotations(doc, 5, 7));
  // A range that reaches past the end removes every remaining row and every cursor, and firstRow
  // goes back to 0.
  EXPECT_TRUE(RemoveRowsWithAnnotations(doc, 0, 9));
  EXPECT_TRUE(doc.signals.empty());
  EXPECT_TRUE(doc.cursors.empty());
  EXPECT_EQ(doc.firstRow, 0);
}

TEST(AnnotationMoves, CursorEndsFollowAMovedRow) {
  struct Case {
    int from, to;
    std::vector<std::string> names;
    int row1, row2;  // of the cursor from row 0 to row 2
  };
  // Each case moves one row and checks that the cursor's ends, at rows 0 and 2, follow their own
  // rows: moving row 0 to 2 carries the first end to 2, while old row 2 shifts up to 1.
  const Case cases[] = {
      {0, 2, {"R1", "R2", "R0", "R3"}, 2, 1},
      {3, 0, {"R3", "R0", "R1", "R2"}, 1, 3},
      {1, 3, {"R0", "R2", "R3", "R1"}, 0, 1},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    MakeRows(doc);
    doc.cursors = {Cursor(0, 0, 2, 0)};
    ASSERT_TRUE(MoveRowWithAnnotations(doc, c.from, c.to));
    EXPECT_EQ(Names(doc), c.names);
    EXPECT_EQ(doc.cursors[0].row1, c.row1) << c.from << "->" << c.to;
    EXPECT_EQ(doc.cursors[0].row2, c.row2) << c.from << "->" << c.to;
  }
  CPlsDoc doc;
  MakeRows(doc);
  // Moving a row onto itself, or to a position past the last row, reports false.
  EXPECT_FALSE(MoveRowWithAnnotations(doc, 1, 1));
  EXPECT_FALSE(MoveRowWithAnnotations(doc, 1, 4));
}

}  // namespace
}  // namespace pulsor
