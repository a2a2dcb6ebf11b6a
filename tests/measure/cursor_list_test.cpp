// The cursor list: cells, alerts, editing, row and column operations, and the
// CSV and SYLK files.

#include "measure/cursor_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "document/atomic_file.h"
#include "document/encoding.h"
#include "measure/cursor_list_texts.h"
#include "view/annotations/cursors.h"

namespace pulsor {
namespace {

// Cursor times are held at 1000 units per ns, so Add multiplies its ns arguments by this.
constexpr double kNs = 1000;

// A chart whose width cursors run from `from` to `to` ns, one row each.
struct Chart : CPlsDoc {
  Chart() { ResetDocument(); }
  // Each cursor gets different left and right values for rows, end shapes, heights and thresholds,
  // so InvertRows can be seen to swap every pair. AddCursor also appends a list row; the name goes
  // on that last row, and the cursor index is returned.
  int Add(double from, double to, const char* name = "") {
    SCursor c;
    c.time1 = from * kNs;
    c.time2 = to * kNs;
    c.row1 = 1;
    c.row2 = 2;
    c.leftEndShape = kEndCircle;
    c.rightEndShape = kEndArrow;
    c.leftEndHeight = 1;
    c.rightEndHeight = 2;
    c.leftThreshold = "L";
    c.rightThreshold = "R";
    const int index = AddCursor(*this, c);
    cursorList.rows.back().name = name;
    return index;
  }
  std::string Cell(int row, int column) const { return CellText(*this, cursorList.rows[static_cast<size_t>(row)], column); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const SCursorRow& row : cursorList.rows) names.push_back(row.name);
    return names;
  }
};

// Files go under the system temp folder; each test removes the file it wrote.
std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("pulsor_cursor_list_") + name)).string();
}

TEST(CursorList, WidthAndAlertsAgainstLimits) {
  struct Case {
    const char* min;
    const char* max;
    int alertFlag;
    const char* alert;
  };
  // The cursor spans 10 to 25, a width of 15 ns. Limits are inclusive, so 15 equal to MIN or MAX
  // does not alert. With MIN 16 and MAX 14 both broken, < MIN is reported.
  const Case cases[] = {
      {"10", "20", 1, ""},       // inside
      {"10", "14", 1, "> MAX"},  // above
      {"10", "14", 0, ""},       // alerts off
      {"15", "20", 1, ""},       // equal to MIN
      {"10", "15", 1, ""},       // equal to MAX
      {"16", "14", 1, "< MIN"},  // MIN wins over MAX
      {"", "", 1, ""},           // no limits
  };
  for (const Case& c : cases) {
    Chart doc;
    doc.Add(10, 25);
    doc.cursorList.alert = c.alertFlag;
    ASSERT_TRUE(EditCell(doc, 0, kColumnMin, c.min));
    ASSERT_TRUE(EditCell(doc, 0, kColumnMax, c.max));
    EXPECT_EQ(doc.Cell(0, kColumnWidth), "15");
    EXPECT_EQ(doc.Cell(0, kColumnMin), c.min);
    EXPECT_EQ(doc.Cell(0, kColumnMax), c.max);
    EXPECT_EQ(doc.Cell(0, kColumnAlert), c.alert) << c.min << " " << c.max << " " << c.alertFlag;
    // The document-wide check agrees with this single row: it is true exactly when an alert text
    // is shown.
    EXPECT_EQ(AnyShownRowAlerts(doc), *c.alert != '\0');
  }
}

TEST(CursorList, RowWithoutCursorNeverAlerts) {
  Chart doc;
  doc.Add(10, 25);
  doc.cursorList.alert = 1;
  EditCell(doc, 0, kColumnMax, "1");
  // Points the row at a cursor index the chart lacks; the row then has no width and cannot alert,
  // even with MAX at 1.
  doc.cursorList.rows[0].cursor = 7;
  EXPECT_EQ(AlertOf(doc.cursorList.rows[0], doc), CursorAlert::None);
  EXPECT_EQ(doc.Cell(0, kColumnWidth), "");
  EXPECT_FALSE(IsNumberCell(doc, doc.cursorList.rows[0], kColumnWidth));
}

TEST(CursorList, LimitTypedInMicrosecondsShownInNanoseconds) {
  Chart doc;
  doc.Add(0, 1);
  // The unit changes how limits are read and shown, not what is stored: 1.5 us is stored as 1.5e6,
  // which is 1500 ns at 1000 per ns.
  ASSERT_TRUE(EditCell(doc, 0, kColumnUnit, "us"));
  ASSERT_TRUE(EditCell(doc, 0, kColumnMin, "1.5"));
  EXPECT_EQ(doc.cursorList.rows[0].minLimit, 1.5e6);
  // Only the MIN flag is set, because only MIN was edited.
  EXPECT_EQ(doc.cursorList.rows[0].flags, kMinSet);
  EXPECT_EQ(doc.Cell(0, kColumnMin), "1.5");
  ASSERT_TRUE(EditCell(doc, 0, kColumnUnit, "nsec"));
  // Unit text is normalized, so nsec is shown as ns.
  EXPECT_EQ(doc.Cell(0, kColumnUnit), "ns");
  EXPECT_EQ(doc.Cell(0, kColumnMin), "1500");
  EXPECT_EQ(doc.cursorList.rows[0].minLimit, 1.5e6);
}

TEST(CursorList, UnreadableLimitIsKeptAsTextAndNeverAlerts) {
  Chart doc;
  doc.Add(10, 25);
  doc.cursorList.alert = 1;
  ASSERT_TRUE(EditCell(doc, 0, kColumnMax, "5"));
  ASSERT_TRUE(EditCell(doc, 0, kColumnMax, "abc"));
  EXPECT_EQ(doc.Cell(0, kColumnMax), "abc");
  // Text that is not a number clears the MAX flag, so the earlier 5 no longer applies.
  EXPECT_EQ(doc.cursorList.rows[0].flags & kMaxSet, 0);
  EXPECT_EQ(doc.Cell(0, kColumnAlert), "");
  EXPECT_FALSE(IsNumberCell(doc, doc.cursorList.rows[0], kColumnMax));
  // Clearing the cell also empties the kept text.
  ASSERT_TRUE(EditCell(doc, 0, kColumnMax, ""));
  EXPECT_EQ(doc.Cell(0, kColumnMax), "");
  EXPECT_EQ(doc.cursorList.rows[0].maxText, "");
  // A number typed after the text sets the limit; the old text stays behind
  // the number.
  ASSERT_TRUE(EditCell(doc, 0, kColumnMax, "abc"));
  ASSERT_TRUE(EditCell(doc, 0, kColumnMax, "12"));
  EXPECT_EQ(doc.Cell(0, kColumnMax), "12");
  EXPECT_EQ(doc.cursorList.rows[0].maxText, "abc");
  // Width 15 against MAX 12 alerts again.
  EXPECT_EQ(doc.Cell(0, kColumnAlert), "> MAX");
}

TEST(CursorList, UnitLetters) {
  const std::pair<const char*, int> cases[] = {{"F", 0}, {"fs", 0}, {"P", 1}, {"ps", 1}, {"N", 2}, {"n", 2},
                                               {"U", 3}, {"u", 3},  {"m", 4}, {"M", -1}, {"S", 5}, {"sec", 5},
                                               {"", -1}, {"x", -1}, {"µs", -1}};
  // The letters f, p, n, u, m and s map to units 0 to 5, and upper case is accepted except M,
  // which gives -1. A unit word may follow the letter, as in fs, ps and sec.
  for (const auto& [text, unit] : cases) EXPECT_EQ(ParseUnitLetter(text), unit) << text;
  Chart doc;
  doc.Add(0, 1);
  // A refused unit leaves the row's unit as it was: 2, the same value that n gives.
  EXPECT_FALSE(EditCell(doc, 0, kColumnUnit, "x"));
  EXPECT_EQ(doc.cursorList.rows[0].unit, 2);
}

TEST(CursorList, TextCellsAndTheLabelEditTheirFields) {
  Chart doc;
  doc.Add(0, 1);
  // Columns 7 to 10 hold the four remarks. The label column edits the cursor's own label, as the
  // check on cursors[0] shows.
  const std::pair<int, const char*> edits[] = {{kColumnName, "項目A"}, {kColumnLabel, "tSU"}, {7, "r1"},
                                               {8, "r2"},             {9, "r3"},            {10, "r4"}};
  for (const auto& [column, text] : edits) {
    ASSERT_TRUE(EditCell(doc, 0, column, text));
    EXPECT_EQ(doc.Cell(0, column), text);
  }
  EXPECT_EQ(doc.cursors[0].label, "tSU");
  EXPECT_EQ(doc.cursorList.rows[0].remarks[3], "r4");
  // Width and alert are computed, so edits to them are refused; row 1 does not exist, so it is
  // refused too.
  EXPECT_FALSE(EditCell(doc, 0, kColumnWidth, "3"));
  EXPECT_FALSE(EditCell(doc, 0, kColumnAlert, "x"));
  EXPECT_FALSE(EditCell(doc, 1, kColumnName, "x"));
}

TEST(CursorList, MovesKeepTheSelection) {
  Chart doc;
  for (const char* name : {"A", "B", "C", "D", "E"}) doc.Add(0, 1, name);
  // Indices may come in any order. The result lists the moved rows' new positions in ascending
  // order: B goes from 1 to 0 and D from 3 to 2.
  EXPECT_EQ(MoveRowsUp(doc.cursorList, {3, 1}), (std::vector<int>{0, 2}));
  EXPECT_EQ(doc.Names(), (std::vector<std::string>{"B", "A", "D", "C", "E"}));
  EXPECT_EQ(MoveRowsUp(doc.cursorList, {0, 2}), (std::vector<int>{0, 2}));  // top reached: nothing moves
  EXPECT_EQ(doc.Names(), (std::vector<std::string>{"B", "A", "D", "C", "E"}));
  // Rows 2 and 3, D and C, move down past E together.
  EXPECT_EQ(MoveRowsDown(doc.cursorList, {2, 3}), (std::vector<int>{3, 4}));
  EXPECT_EQ(doc.Names(), (std::vector<std::string>{"B", "A", "E", "D", "C"}));
  // Row 4 is already at the bottom, so nothing moves, not even row 0. Likewise, above, row 2
  // stayed because row 0 was at the top.
  EXPECT_EQ(MoveRowsDown(doc.cursorList, {0, 4}), (std::vector<int>{0, 4}));
  EXPECT_EQ(doc.Names(), (std::vector<std::string>{"B", "A", "E", "D", "C"}));
}

TEST(CursorList, HiddenRowsReturnToTheirPlaces) {
  Chart doc;
  for (const char* name : {"A", "B", "C", "D", "E"}) doc.Add(0, 1, name);
  // Hidden rows leave rows and are kept in hiddenRows; ShowAllRows puts each back at its former
  // index.
  HideRows(doc.cursorList, {2, 1});
  EXPECT_EQ(doc.Names(), (std::vector<std::string>{"A", "D", "E"}));
  ASSERT_EQ(doc.cursorList.hiddenRows.size(), 2u);
  ShowAllRows(doc.cursorList);
  EXPECT_EQ(doc.Names(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  EXPECT_TRUE(doc.cursorList.hiddenRows.empty());
  // The last row too.
  HideRows(doc.cursorList, {4, 0});
  EXPECT_EQ(doc.Names(), (std::vector<std::string>{"B", "C", "D"}));
  ShowAllRows(doc.cursorList);
  EXPECT_EQ(doc.Names(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
}

TEST(CursorList, HiddenAlertsAreNotReported) {
  Chart doc;
  doc.Add(10, 25, "A");
  doc.Add(10, 25, "B");
  doc.cursorList.alert = 1;
  EditCell(doc, 1, kColumnMax, "14");
  EXPECT_TRUE(AnyShownRowAlerts(doc));
  HideRows(doc.cursorList, {1});
  // Only shown rows count, and B was the only one alerting.
  EXPECT_FALSE(AnyShownRowAlerts(doc));
}

TEST(CursorList, InversionExchangesEndsAndNegatesLimits) {
  Chart doc;
  doc.Add(10, 25);
  doc.cursorList.alert = 1;
  EditCell(doc, 0, kColumnMin, "10");
  EditCell(doc, 0, kColumnMax, "20");
  // All left/right pairs of the cursor are swapped and both limits negated. The width becomes -15
  // because time1 is now later than time2. -15 is both below MIN -10 and above MAX -20, and MIN
  // wins.
  InvertRows(doc, {0});
  EXPECT_EQ(doc.Cell(0, kColumnMin), "-10");
  EXPECT_EQ(doc.Cell(0, kColumnMax), "-20");
  EXPECT_EQ(doc.Cell(0, kColumnWidth), "-15");
  EXPECT_EQ(doc.Cell(0, kColumnAlert), "< MIN");
  EXPECT_EQ(doc.cursorList.rows[0].flags, kMinSet | kMaxSet);
  const SCursor& c = doc.cursors[0];
  EXPECT_EQ(c.time1, 25 * kNs);
  EXPECT_EQ(c.time2, 10 * kNs);
  EXPECT_EQ(std::make_pair(c.row1, c.row2), std::make_pair(2, 1));
  EXPECT_EQ(std::make_pair(c.leftEndShape, c.rightEndShape), std::make_pair(kEndArrow, kEndCircle));
  EXPECT_EQ(std::make_pair(c.leftEndHeight, c.rightEndHeight), std::make_pair(2, 1));
  EXPECT_EQ(std::make_pair(c.leftThreshold, c.rightThreshold), std::make_pair(std::string("R"), std::string("L")));
}

TEST(CursorList, JumpCentresTheCursor) {
  Chart doc;
  doc.Add(100, 300);
  double left = 0;
  ASSERT_TRUE(JumpLeftTime(doc, 0, 1000, 400, left));
  // The cursor's midpoint is 200 ns. The expected left time is that midpoint minus half of 400
  // times 1000.
  EXPECT_EQ(left, 200 * kNs - 200 * 1000);
  // Row 1 does not exist, so there is no jump and false is returned.
  EXPECT_FALSE(JumpLeftTime(doc, 1, 1000, 400, left));
}

TEST(CursorList, ColumnOrderEditing) {
  // Column types run from 0 to 10; those not shown are available, kept in ascending order.
  ColumnOrderEdit edit = ColumnOrderEdit::From({0, 1, 2, 3, 5, 4, 6, 7});
  EXPECT_EQ(edit.available, (std::vector<int>{8, 9, 10}));
  // Back: each goes before the first available type greater than it.
  EXPECT_EQ(edit.Back({1, 4}), (std::vector<int>{0, 1}));
  EXPECT_EQ(edit.available, (std::vector<int>{1, 5, 8, 9, 10}));
  EXPECT_EQ(edit.shown, (std::vector<int>{0, 2, 3, 4, 6, 7}));
  // Add appends the picked entries to shown in ascending index order and returns their new
  // positions. Index 1 is type 5 and index 4 is type 10, so shown ends with 5 and 10.
  EXPECT_EQ(edit.Add({4, 1}), (std::vector<int>{6, 7}));
  EXPECT_EQ(edit.shown, (std::vector<int>{0, 2, 3, 4, 6, 7, 5, 10}));
  EXPECT_EQ(edit.available, (std::vector<int>{1, 8, 9}));
  // Up moves position 6, type 5, one place above type 7.
  EXPECT_EQ(edit.Up({6}), (std::vector<int>{5}));
  // Down moves the block at positions 0 and 1 together past the type 3 that follows it.
  EXPECT_EQ(edit.Down({0, 1}), (std::vector<int>{1, 2}));
  EXPECT_EQ(edit.shown, (std::vector<int>{3, 0, 2, 4, 6, 5, 7, 10}));
  // Type 10 goes back to the end of available, because no greater type is there.
  EXPECT_EQ(edit.Back({7}), (std::vector<int>{3}));
  EXPECT_EQ(edit.available, (std::vector<int>{1, 8, 9, 10}));
}

TEST(CursorList, CsvOfNameAndWidth) {
  Chart doc;
  doc.Add(10, 25, "A");
  doc.Add(0, 1, "hidden");
  HideRows(doc.cursorList, {1});
  // Only shown rows are written, with columns in columnOrder; columns 0 and 5 give the name and
  // the width.
  doc.cursorList.columnOrder = {0, 5};
  const std::string path = TempPath("a.csv");
  const CursorListSaveResult result = SaveCursorList(doc, CursorListFormat::Csv, path);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.warning, "");
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, "\x8d\x80\x96\xda,\x95\x9d\r\nA,15\r\n");  // 項目,幅 in code page 932
  std::filesystem::remove(path);
}

TEST(CursorList, SylkOfASmallTable) {
  Chart doc;
  doc.Add(10, 25, "A");
  doc.Add(0, 2, "BB");
  // Only column 2 gets its own title. Row 1's MIN of x cannot be read as a number, so it is
  // written quoted as text, while numbers are written bare.
  doc.cursorList.columnOrder = {0, 2, 5};
  doc.cursorList.columnTitles[2] = "MIN";
  EditCell(doc, 0, kColumnMin, "10");
  EditCell(doc, 1, kColumnMin, "x");
  const std::string path = TempPath("a.slk");
  ASSERT_TRUE(SaveCursorList(doc, CursorListFormat::Sylk, path).ok);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  // F;W gives each column's width as its longest cell in bytes plus 2: MIN is 3 bytes, so column 2
  // gets 5. The header row's format carries an extra S that data rows lack.
  EXPECT_EQ(bytes,
            "ID;PWXL;N;E\r\nO;L\r\n"
            "F;W1 1 6\r\nF;W2 2 5\r\nF;W3 3 4\r\n"
            "F;Y1\r\n"
            "F;X1;SLRTBS;FD0C\r\nC;K\"\x8d\x80\x96\xda\"\r\n"
            "F;X2;SLRTBS;FD0C\r\nC;K\"MIN\"\r\n"
            "F;X3;SLRTBS;FD0C\r\nC;K\"\x95\x9d\"\r\n"
            "F;Y2\r\n"
            "F;X1;SLRTB;FD0C\r\nC;K\"A\"\r\n"
            "F;X2;SLRTB;FD0C\r\nC;K10\r\n"
            "F;X3;SLRTB;FD0C\r\nC;K15\r\n"
            "F;Y3\r\n"
            "F;X1;SLRTB;FD0C\r\nC;K\"BB\"\r\n"
            "F;X2;SLRTB;FD0C\r\nC;K\"x\"\r\n"
            "F;X3;SLRTB;FD0C\r\nC;K2\r\n"
            "E\r\n");
  std::filesystem::remove(path);
}

TEST(CursorList, SaveMessages) {
  struct Case {
    const char* what;
    bool noColumns;
    bool noRows;
    const char* name;
    std::string path;
    std::string_view message;
    const char* literal;
  };
  const Case cases[] = {
      {"no column", true, false, "A", TempPath("m1.csv"), msg::CursorListEmpty, "対象となるｶｰｿﾙ情報が存在しません。"},
      {"no row", false, true, "A", TempPath("m2.csv"), msg::CursorListEmpty, "対象となるｶｰｿﾙ情報が存在しません。"},
      {"bad folder", false, false, "A", TempPath("missing/dir/m3.csv"), msg::CursorListSaveFailed,
       "ﾌｧｲﾙの保存に失敗しました。"},
  };
  // Every failure is checked for both formats, and nothing may be left on disk.
  for (const Case& c : cases) {
    for (CursorListFormat format : {CursorListFormat::Csv, CursorListFormat::Sylk}) {
      Chart doc;
      if (!c.noRows) doc.Add(0, 1, c.name);
      if (c.noColumns) doc.cursorList.columnOrder.clear();
      const CursorListSaveResult result = SaveCursorList(doc, format, c.path);
      EXPECT_FALSE(result.ok) << c.what;
      EXPECT_EQ(result.message, c.message) << c.what;
      // The message must also equal the literal text, so a change to the shared constant shows up
      // here.
      EXPECT_EQ(result.message, c.literal) << c.what;
      EXPECT_FALSE(std::filesystem::exists(c.path)) << c.what;
    }
  }
}

TEST(CursorList, NameOutsideTheCodePageIsSavedInUtf8WithAWarning) {
  Chart doc;
  // Ω converts to code page 932 but 😀 does not, so the whole file falls back to UTF-8, and the
  // warning lists only 😀.
  doc.Add(10, 25, "Ω😀");
  doc.cursorList.columnOrder = {0};
  const std::string path = TempPath("u.slk");
  const CursorListSaveResult result = SaveCursorList(doc, CursorListFormat::Sylk, path);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.warning, "ｺｰﾄﾞﾍﾟｰｼﾞ932で表せない文字があるため、ﾌｧｲﾙをUTF-8で保存しました。\r\n\r\n😀");
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_NE(bytes.find("F;W1 1 8\r\n"), std::string::npos);  // "Ω😀" is 6 bytes in UTF-8
  EXPECT_NE(bytes.find("C;K\"Ω😀\"\r\n"), std::string::npos);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace pulsor
