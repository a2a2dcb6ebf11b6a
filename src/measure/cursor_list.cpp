/*
 * Backs the cursor list window: each row names a cursor in doc.cursors by index and adds its own
 * name, limits, unit and remarks. CellText gives each cell's text to both file writers, and
 * CursorOfRow decides everywhere whether a row's cursor exists. Row and column moves share
 * MoveSelected, which cleans a selection and returns the new one. Saving builds the text with bare
 * line feeds, converts them to CR LF and tries code page 932. If that loses characters, it
 * rebuilds the text for UTF-8.
 */
#include "measure/cursor_list.h"

#include <algorithm>
#include <utility>

#include "document/atomic_file.h"
#include "document/encoding.h"
#include "measure/cursor_list_texts.h"
#include "model/time_value.h"

namespace pulsor {

namespace {

bool ValidRow(const CursorList& list, int rowIndex) {
  return rowIndex >= 0 && rowIndex < static_cast<int>(list.rows.size());
}

// Drops indices outside the shown rows, then sorts and removes duplicates: with four rows, {3, -1,
// 3, 0} becomes {0, 3}.
std::vector<int> SortedValid(const CursorList& list, std::vector<int> selected) {
  std::erase_if(selected, [&](int i) { return !ValidRow(list, i); });
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  return selected;
}

// A limit with its flag bit set shows as a number in the row's unit; otherwise it shows the
// unparsed text, or nothing after a clear.
std::string LimitText(const SCursorRow& row, int32_t bit, double value, const std::string& typed) {
  if (row.flags & bit) return FormatTimeInUnit(value, row.unit);
  return typed;
}

// A typed limit: empty clears it, a number sets it, anything else is kept as
// text and disables it.
void EditLimit(SCursorRow& row, int32_t bit, double& value, std::string& typed, std::string_view text) {
  if (text.empty()) {
    row.flags &= ~bit;
    typed.clear();
    return;
  }
  double ps = 0;
  if (ParseNumberInUnit(text, row.unit, ps)) {
    value = ps;
    row.flags |= bit;
  } else {
    // Unparseable text keeps the old number but clears the bit, so AlertOf ignores this limit.
    row.flags &= ~bit;
    typed = std::string(text);
  }
}

bool ColumnShown(const std::vector<int>& shown, int type) {
  return std::find(shown.begin(), shown.end(), type) != shown.end();
}

// Swaps each selected entry with its neighbour `step` away, the entries
// nearest the moving side first so that a block moves as one.
template <typename T>
std::vector<int> MoveSelected(std::vector<T>& items, std::vector<int> selected, int step) {
  std::erase_if(selected, [&](int i) { return i < 0 || i >= static_cast<int>(items.size()); });
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  if (selected.empty()) return selected;
  const int edge = step < 0 ? 0 : static_cast<int>(items.size()) - 1;
  // Five items moving up: {1, 2} swaps 1 with 0, then 2 with 1, giving {0, 1}. If the first entry
  // is already 0, nothing moves.
  if ((step < 0 ? selected.front() : selected.back()) == edge) return selected;
  // Going down, {2, 3} is walked as 3 then 2; forward order would first swap the two selected
  // entries with each other.
  if (step > 0) std::reverse(selected.begin(), selected.end());
  for (int& i : selected) {
    std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(i + step)]);
    i += step;
  }
  std::sort(selected.begin(), selected.end());
  return selected;
}

// Keeps the order and any repeats of columnOrder, dropping only types outside [0,
// kCursorListColumns).
std::vector<int> DisplayedColumns(const CPlsDoc& doc) {
  std::vector<int> columns;
  for (int32_t type : doc.cursorList.columnOrder) {
    if (type >= 0 && type < kCursorListColumns) columns.push_back(type);
  }
  return columns;
}

std::string ColumnTitle(const CPlsDoc& doc, int type) {
  const auto& titles = doc.cursorList.columnTitles;
  return type < static_cast<int>(titles.size()) ? titles[static_cast<size_t>(type)] : std::string();
}

// Bytes the text takes in the file: its length as stored for UTF-8, or its length after conversion
// to code page 932.
size_t FileLength(std::string_view text, bool utf8) {
  return utf8 ? text.size() : EncodeCp932(text).bytes.size();
}

// Text mode: every line feed goes to the file as CR LF.
std::string WithCrLf(std::string_view text) { return ReplaceAll(text, "\n", "\r\n"); }

}  // namespace

const SCursor* CursorOfRow(const CPlsDoc& doc, const SCursorRow& row) {
  if (row.cursor < 0 || row.cursor >= static_cast<int>(doc.cursors.size())) return nullptr;
  return &doc.cursors[static_cast<size_t>(row.cursor)];
}

double MeasuredWidth(const CPlsDoc& doc, const SCursorRow& row) {
  const SCursor* cursor = CursorOfRow(doc, row);
  // Negative when time2 lies before time1, as after InvertRows.
  return cursor ? cursor->time2 - cursor->time1 : 0.0;
}

CursorAlert AlertOf(const SCursorRow& row, const CPlsDoc& doc) {
  if (!CursorOfRow(doc, row)) return CursorAlert::None;
  const double d = MeasuredWidth(doc, row);
  // Only limits with their flag bit set count, and the minimum is checked first: with min 10 and
  // max 5 both set, a width of 3 gives BelowMin.
  if ((row.flags & kMinSet) && d < row.minLimit) return CursorAlert::BelowMin;
  if ((row.flags & kMaxSet) && d > row.maxLimit) return CursorAlert::AboveMax;
  return CursorAlert::None;
}

std::string_view AlertText(CursorAlert alert) {
  switch (alert) {
    case CursorAlert::BelowMin: return ui::CursorListBelowMin;
    case CursorAlert::AboveMax: return ui::CursorListAboveMax;
    case CursorAlert::None: break;
  }
  return {};
}

bool AnyShownRowAlerts(const CPlsDoc& doc) {
  if (!doc.cursorList.alert) return false;
  return std::any_of(doc.cursorList.rows.begin(), doc.cursorList.rows.end(),
                     [&](const SCursorRow& row) { return AlertOf(row, doc) != CursorAlert::None; });
}

std::string CellText(const CPlsDoc& doc, const SCursorRow& row, int column) {
  switch (column) {
    case kColumnName: return row.name;
    case kColumnLabel: {
      const SCursor* cursor = CursorOfRow(doc, row);
      return cursor ? cursor->label : std::string();
    }
    case kColumnMin: return LimitText(row, kMinSet, row.minLimit, row.minText);
    case kColumnMax: return LimitText(row, kMaxSet, row.maxLimit, row.maxText);
    case kColumnUnit: return std::string(TimeUnitName(row.unit));
    case kColumnWidth:
      // Empty without a cursor, rather than the 0 that MeasuredWidth gives.
      return CursorOfRow(doc, row) ? FormatTimeInUnit(MeasuredWidth(doc, row), row.unit) : std::string();
    case kColumnAlert: return doc.cursorList.alert ? std::string(AlertText(AlertOf(row, doc))) : std::string();
    default: break;
  }
  // Remark columns 7 to 10 map to remarks[0] to remarks[3]: column 9 reads remarks[2].
  if (column >= kColumnRemark1 && column <= kColumnRemark4) return row.remarks[static_cast<size_t>(column - kColumnRemark1)];
  return {};
}

// A limit that failed to parse and a row without a cursor give text cells.
bool IsNumberCell(const CPlsDoc& doc, const SCursorRow& row, int column) {
  switch (column) {
    case kColumnMin: return (row.flags & kMinSet) != 0;
    case kColumnMax: return (row.flags & kMaxSet) != 0;
    case kColumnWidth: return CursorOfRow(doc, row) != nullptr;
    default: return false;
  }
}

bool IsEditableColumn(int column) {
  return column >= 0 && column <= kColumnRemark4 && column != kColumnWidth && column != kColumnAlert;
}

int ParseUnitLetter(std::string_view text) {
  // Only the first character counts, so "ns" gives 2. Uppercase M is rejected, while S and s both
  // give 5.
  if (text.empty()) return -1;
  switch (text.front()) {
    case 'F': case 'f': return 0;
    case 'P': case 'p': return 1;
    case 'N': case 'n': return 2;
    case 'U': case 'u': return 3;
    case 'm': return 4;
    case 'S': case 's': return 5;
    default: return -1;
  }
}

bool EditCell(CPlsDoc& doc, int rowIndex, int column, std::string_view text) {
  if (!ValidRow(doc.cursorList, rowIndex) || !IsEditableColumn(column)) return false;
  SCursorRow& row = doc.cursorList.rows[static_cast<size_t>(rowIndex)];
  switch (column) {
    case kColumnName: row.name = std::string(text); return true;
    case kColumnLabel: {
      // The label lives on the cursor, not the row, so a row without a cursor cannot take one.
      if (!CursorOfRow(doc, row)) return false;
      doc.cursors[static_cast<size_t>(row.cursor)].label = std::string(text);
      return true;
    }
    case kColumnMin: EditLimit(row, kMinSet, row.minLimit, row.minText, text); return true;
    case kColumnMax: EditLimit(row, kMaxSet, row.maxLimit, row.maxText, text); return true;
    case kColumnUnit: {
      const int unit = ParseUnitLetter(text);
      // A changed unit leaves the stored limits as they are; they are shown again in the new unit.
      if (unit < 0) return false;
      row.unit = unit;
      return true;
    }
    default:
      // Only remark columns 7 to 10 reach here, after IsEditableColumn and the cases above.
      row.remarks[static_cast<size_t>(column - kColumnRemark1)] = std::string(text);
      return true;
  }
}

std::vector<int> MoveRowsUp(CursorList& list, std::vector<int> selected) {
  return MoveSelected(list.rows, std::move(selected), -1);
}

std::vector<int> MoveRowsDown(CursorList& list, std::vector<int> selected) {
  return MoveSelected(list.rows, std::move(selected), +1);
}

void HideRows(CursorList& list, std::vector<int> selected) {
  selected = SortedValid(list, std::move(selected));
  // Each row remembers where it stood among the shown rows, so that showing
  // them again in position order puts every one back in its place.
  for (int i : selected) {
    // Hiding {1, 3} from A B C D stores B at 1 and D at 3, leaving A C.
    SCursorRow row = list.rows[static_cast<size_t>(i)];
    row.position = i;
    list.hiddenRows.push_back(std::move(row));
  }
  // Erased from the highest index down, so the lower indices still name the same rows.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) list.rows.erase(list.rows.begin() + *it);
}

void ShowAllRows(CursorList& list) {
  std::vector<SCursorRow> hidden = std::move(list.hiddenRows);
  // Clearing makes sure the moved-from vector is empty.
  list.hiddenRows.clear();
  // Inserting in position order puts each row back: B at 1 gives A B C, then D at 3 gives A B C D.
  std::stable_sort(hidden.begin(), hidden.end(),
                   [](const SCursorRow& a, const SCursorRow& b) { return a.position < b.position; });
  for (SCursorRow& row : hidden) {
    // A negative position goes to the top, and one past the end is appended.
    const size_t at = std::clamp<size_t>(static_cast<size_t>(std::max(row.position, 0)), 0, list.rows.size());
    list.rows.insert(list.rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
  }
}

void InvertRows(CPlsDoc& doc, const std::vector<int>& selected) {
  // Duplicates are dropped, so a row listed twice is not flipped back.
  for (int i : SortedValid(doc.cursorList, selected)) {
    SCursorRow& row = doc.cursorList.rows[static_cast<size_t>(i)];
    if (CursorOfRow(doc, row)) {
      SCursor& c = doc.cursors[static_cast<size_t>(row.cursor)];
      std::swap(c.time1, c.time2);
      std::swap(c.row1, c.row2);
      std::swap(c.leftEndShape, c.rightEndShape);
      std::swap(c.leftEndHeight, c.rightEndHeight);
      std::swap(c.leftThreshold, c.rightThreshold);
    }
    // Both limits are negated on every selected row, with or without a cursor and whatever their
    // flag bits.
    row.minLimit = -row.minLimit;
    row.maxLimit = -row.maxLimit;
  }
}

bool JumpLeftTime(const CPlsDoc& doc, int rowIndex, double timePerPixel, int waveWidth, double& leftTime) {
  if (!ValidRow(doc.cursorList, rowIndex)) return false;
  const SCursor* cursor = CursorOfRow(doc, doc.cursorList.rows[static_cast<size_t>(rowIndex)]);
  if (!cursor) return false;
  // Cursor ends 100 and 300, 2 per pixel and 400 pixels wide give 200 - 2 * 200 = -200. Dividing
  // by 2.0 keeps the half pixel of an odd width.
  leftTime = (cursor->time1 + cursor->time2) / 2 - timePerPixel * (waveWidth / 2.0);
  return true;
}

ColumnOrderEdit ColumnOrderEdit::From(const std::vector<int32_t>& order) {
  ColumnOrderEdit edit;
  for (int32_t type : order) {
    // Out-of-range and repeated types are dropped, and the first occurrence keeps its place.
    if (type >= 0 && type < kCursorListColumns && !ColumnShown(edit.shown, type)) edit.shown.push_back(type);
  }
  // Leftover types go to available in ascending order, which Back keeps when it inserts.
  for (int type = 0; type < kCursorListColumns; ++type) {
    if (!ColumnShown(edit.shown, type)) edit.available.push_back(type);
  }
  return edit;
}

std::vector<int> ColumnOrderEdit::Add(const std::vector<int>& availableSelection) {
  std::vector<int> picked = availableSelection;
  std::erase_if(picked, [&](int i) { return i < 0 || i >= static_cast<int>(available.size()); });
  std::sort(picked.begin(), picked.end());
  picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
  std::vector<int> selection;
  for (int i : picked) {
    // Available {1, 3, 4}, shown {0}, picking {2, 0}: shown becomes {0, 1, 4}, the selection is
    // {1, 2} and available is {3}.
    selection.push_back(static_cast<int>(shown.size()));
    shown.push_back(available[static_cast<size_t>(i)]);
  }
  for (auto it = picked.rbegin(); it != picked.rend(); ++it) available.erase(available.begin() + *it);
  return selection;
}

std::vector<int> ColumnOrderEdit::Back(const std::vector<int>& shownSelection) {
  std::vector<int> picked = shownSelection;
  std::erase_if(picked, [&](int i) { return i < 0 || i >= static_cast<int>(shown.size()); });
  std::sort(picked.begin(), picked.end());
  picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
  std::vector<int> types;
  for (int i : picked) types.push_back(shown[static_cast<size_t>(i)]);
  for (auto it = picked.rbegin(); it != picked.rend(); ++it) shown.erase(shown.begin() + *it);
  for (int type : types) {
    // Inserted before the first larger type: shown {0, 5, 2} with {1, 2} picked puts 5 and then 2
    // into {1, 3, 4}. That gives {1, 2, 3, 4, 5} and the selection {1, 4}.
    const auto at = std::find_if(available.begin(), available.end(), [type](int t) { return t > type; });
    available.insert(at, type);
  }
  std::vector<int> selection;
  for (int type : types) {
    // Positions are found after all inserts, since each insert shifts the later ones.
    selection.push_back(static_cast<int>(std::find(available.begin(), available.end(), type) - available.begin()));
  }
  std::sort(selection.begin(), selection.end());
  return selection;
}

std::vector<int> ColumnOrderEdit::Up(const std::vector<int>& shownSelection) {
  return MoveSelected(shown, shownSelection, -1);
}

std::vector<int> ColumnOrderEdit::Down(const std::vector<int>& shownSelection) {
  return MoveSelected(shown, shownSelection, +1);
}

std::string CursorListCsvText(const CPlsDoc& doc) {
  const std::vector<int> columns = DisplayedColumns(doc);
  std::string text;
  // Writes one comma-joined line, taking each cell's text from the given function.
  auto line = [&](auto cell) {
    for (size_t c = 0; c < columns.size(); ++c) {
      if (c > 0) text += ',';
      text += cell(columns[c]);
    }
    text += '\n';
  };
  line([&](int type) { return ColumnTitle(doc, type); });
  for (const SCursorRow& row : doc.cursorList.rows) {
    line([&](int type) { return CellText(doc, row, type); });
  }
  return text;
}

std::string CursorListSylkText(const CPlsDoc& doc, bool utf8) {
  const std::vector<int> columns = DisplayedColumns(doc);
  const auto& rows = doc.cursorList.rows;
  std::string text = "ID;PWXL;N;E\nO;L\n";
  for (size_t c = 0; c < columns.size(); ++c) {
    // A 4-byte title over cells of up to 7 bytes gives F;W1 1 9: the widest text plus 2.
    size_t width = FileLength(ColumnTitle(doc, columns[c]), utf8);
    for (const SCursorRow& row : rows) width = std::max(width, FileLength(CellText(doc, row, columns[c]), utf8));
    const std::string n = std::to_string(c + 1);
    text += "F;W" + n + " " + n + " " + std::to_string(width + 2) + "\n";
  }
  // Row 1 holds the titles; shown row r goes to row r + 2.
  text += "F;Y1\n";
  for (size_t c = 0; c < columns.size(); ++c) {
    text += "F;X" + std::to_string(c + 1) + ";SLRTBS;FD0C\n";
    text += "C;K\"" + ColumnTitle(doc, columns[c]) + "\"\n";
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    text += "F;Y" + std::to_string(r + 2) + "\n";
    for (size_t c = 0; c < columns.size(); ++c) {
      text += "F;X" + std::to_string(c + 1) + ";SLRTB;FD0C\n";
      const std::string cell = CellText(doc, rows[r], columns[c]);
      // Number cells go out bare, and all others go in double quotes.
      text += IsNumberCell(doc, rows[r], columns[c]) ? "C;K" + cell + "\n" : "C;K\"" + cell + "\"\n";
    }
  }
  text += "E\n";
  return text;
}

bool HasCursorListContent(const CPlsDoc& doc) {
  return !DisplayedColumns(doc).empty() && !doc.cursorList.rows.empty();
}

CursorListSaveResult SaveCursorList(const CPlsDoc& doc, CursorListFormat format, const std::string& path) {
  CursorListSaveResult result;
  if (!HasCursorListContent(doc)) {
    result.message = msg::CursorListEmpty;
    return result;
  }
  auto textOf = [&](bool utf8) {
    return format == CursorListFormat::Csv ? CursorListCsvText(doc) : CursorListSylkText(doc, utf8);
  };
  const Cp932Text encoded = EncodeCp932(WithCrLf(textOf(false)));
  // A text the code page cannot hold is kept whole: the file goes out in
  // UTF-8 instead, and the user is told.
  std::string bytes = encoded.bytes;
  if (!encoded.lossless) {
    // Rebuilt rather than reused so that the SYLK widths count UTF-8 bytes; the CSV text is the
    // same either way.
    bytes = WithCrLf(textOf(true));
    // The first character the code page lost follows the message's blank line.
    result.warning = std::string(msg::CursorListUtf8) + encoded.firstLost;
  }
  if (!WriteFileAtomically(path, bytes)) {
    // A failed write drops the UTF-8 warning, so only the failure message shows and ok stays
    // false.
    result.warning.clear();
    result.message = msg::CursorListSaveFailed;
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace pulsor
