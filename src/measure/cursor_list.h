#pragma once
// The cursor list: one row per cursor with its name, limits, display unit and
// remarks, the measured width and the timing alert; the row and column
// operations of its window; and its CSV and SYLK files.
//
// Rows are addressed by their index among the shown rows
// (`cursorList.rows`). Nothing here commits: the caller ends an accepted
// change with CommitChange.

#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"

namespace pulsor {

// Column types, in the order of the column titles.
enum CursorColumn : int {
  kColumnName = 0,
  kColumnLabel = 1,
  kColumnMin = 2,
  kColumnMax = 3,
  kColumnUnit = 4,
  kColumnWidth = 5,
  kColumnAlert = 6,
  kColumnRemark1 = 7,
  kColumnRemark4 = 10,
};

inline constexpr int32_t kMinSet = 1;
inline constexpr int32_t kMaxSet = 2;

enum class CursorAlert { None, BelowMin, AboveMax };

// The row's cursor, or null when its index does not name one.
const SCursor* CursorOfRow(const CPlsDoc& doc, const SCursorRow& row);
// Second time minus first time of the row's cursor (0 without a cursor).
double MeasuredWidth(const CPlsDoc& doc, const SCursorRow& row);

// The measured width against the limits; equality is no alert.
CursorAlert AlertOf(const SCursorRow& row, const CPlsDoc& doc);
std::string_view AlertText(CursorAlert alert);
// With the alert flag on, whether any shown row has an alert.
bool AnyShownRowAlerts(const CPlsDoc& doc);

// What a cell of `column` type shows.
std::string CellText(const CPlsDoc& doc, const SCursorRow& row, int column);
// Number cells (written without quotes in SYLK): a set limit and a width.
bool IsNumberCell(const CPlsDoc& doc, const SCursorRow& row, int column);
bool IsEditableColumn(int column);

// The unit index a typed unit stands for, by its first letter; -1 rejects.
int ParseUnitLetter(std::string_view text);

// The end of an in-place edit of shown row `rowIndex`. False when the edit is
// rejected (nothing changed).
bool EditCell(CPlsDoc& doc, int rowIndex, int column, std::string_view text);

// "↑" / "↓": the selected rows (shown-row indices) each swap with their
// neighbour. Gives the new selection; nothing moves (and the selection is
// given back sorted) when the first (last) selected row is already at the top
// (bottom).
std::vector<int> MoveRowsUp(CursorList& list, std::vector<int> selected);
std::vector<int> MoveRowsDown(CursorList& list, std::vector<int> selected);

// "隠す" and "すべての隠した行を表示".
void HideRows(CursorList& list, std::vector<int> selected);
void ShowAllRows(CursorList& list);

// "符号の反転": the cursors of the selected rows exchange their end points
// with the paired attributes; both limits change sign.
void InvertRows(CPlsDoc& doc, const std::vector<int>& selected);

// "このｶｰｿﾙへｼﾞｬﾝﾌﾟ": the left-edge time that puts the middle of the row's
// cursor in the middle of a waveform area `waveWidth` pixels wide. False
// without a cursor.
bool JumpLeftTime(const CPlsDoc& doc, int rowIndex, double timePerPixel, int waveWidth, double& leftTime);

// The column choice of "ｶﾗﾑの並び替え": positions are indices into
// `available` or `shown`; the selection that follows each step is given back.
struct ColumnOrderEdit {
  std::vector<int> available;  // column types not displayed, in type order
  std::vector<int> shown;      // displayed column types, left to right

  static ColumnOrderEdit From(const std::vector<int32_t>& order);
  std::vector<int> Add(const std::vector<int>& availableSelection);  // selection in `shown`
  std::vector<int> Back(const std::vector<int>& shownSelection);     // selection in `available`
  std::vector<int> Up(const std::vector<int>& shownSelection);
  std::vector<int> Down(const std::vector<int>& shownSelection);
};

// The files. Lines end in "\n" here; the file turns them into CR LF.
std::string CursorListCsvText(const CPlsDoc& doc);
// The column widths count the bytes a cell takes in the file: code page 932,
// or UTF-8 when the file has to be written in UTF-8.
std::string CursorListSylkText(const CPlsDoc& doc, bool utf8 = false);

struct CursorListSaveResult {
  bool ok = false;
  std::string message;  // the failure to show
  std::string warning;  // shown after a save that went through
};
enum class CursorListFormat { Csv, Sylk };
// Nothing to save (no column displayed or no shown row) is checked before
// any file dialog: true when there is something.
bool HasCursorListContent(const CPlsDoc& doc);
CursorListSaveResult SaveCursorList(const CPlsDoc& doc, CursorListFormat format, const std::string& path);

}  // namespace pulsor
