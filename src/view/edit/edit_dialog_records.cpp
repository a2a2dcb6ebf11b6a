/*
 * Turns what the editing dialogs and the attribute tool bars hold into checked values and chart
 * changes. It parses bus names, proposes and performs bus combines and splits, reads typed
 * numbers, maps the double-click list to ini value codes, and adds or changes rows. Row indexes
 * are sorted and bounds-checked before any document access, so callers may pass them in either
 * order or out of range. Row inserts and height growth go with annotation moves, so shapes and
 * cursors stay on their rows. Nothing here commits; the caller does after a true result or an
 * empty message.
 */
#include "view/edit/edit_dialog_records.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "model/time_value.h"
#include "model/waveform_ops.h"
#include "view/annotations/annotation_moves.h"
#include "view/edit/edit_dialog_texts.h"

namespace pulsor {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A bit number at `pos` (blanks before it allowed): an unsigned decimal of
// at most nine digits, so that a bus of 64 bits counted from it still fits
// an int. Moves `pos` past it.
bool ReadBitNumber(std::string_view text, size_t& pos, int& number) {
  // Works on a local cursor, so `pos` and `number` stay as they were on failure. For "[ 12..3]"
  // read from just after "[", the blank is skipped, 12 is read, and `pos` ends on "..".
  size_t i = pos;
  while (i < text.size() && IsBlank(text[i])) ++i;
  int value = 0;
  int digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    // The count is checked before the multiply, so value never exceeds 999999999. A tenth digit
    // fails instead of overflowing.
    if (++digits > 9) return false;
    value = value * 10 + (text[i] - '0');
  }
  // An empty run of digits, as in "[..]" or "[x]", is no number.
  if (digits == 0) return false;
  number = value;
  pos = i;
  return true;
}

// After this, a <= b, which lets callers name a row range from either end.
void SortRows(int& a, int& b) {
  if (a > b) std::swap(a, b);
}

// The sign test comes before the cast, so -1 is rejected rather than wrapping to a huge size_t.
bool RowInList(const CPlsDoc& doc, int row) { return row >= 0 && static_cast<size_t>(row) < doc.signals.size(); }

FontSpec FontOf(const std::string& face, int32_t height, int32_t weight, int32_t italic) {
  return FontSpec{face, height, weight, italic != 0};
}

// Clocks reach the view's right edge, or the chart's end when that is
// later, as every extension of the clocks does.
void GenerateToRightEdge(const CPlsDoc& doc, CSignal& clock, double viewRightTime) {
  // The later of the view's right edge and the chart's end is the target. With the right edge at
  // 500 and the chart ending at 800, the clock is generated to 800.
  const double chartEnd = doc.EndTimeWithoutClocks();
  GenerateClock(clock, std::max(viewRightTime, chartEnd), doc.timeAxis.originTime, chartEnd);
}

}  // namespace

// ---- Bus names ----------------------------------------------------------------------

BusNameParts SplitBusName(std::string_view name) {
  // The base is always set, even when the bracket is malformed. "d[7..0]" gives "d", 7 and 0;
  // "d[3]" gives 3 and -1; "d[x]" gives "d" with both numbers at -1.
  BusNameParts parts;
  const size_t open = name.find('[');
  // With no "[", substr(0, npos) keeps the whole name as the base.
  parts.base = std::string(name.substr(0, open));
  if (open == std::string_view::npos) return parts;
  size_t pos = open + 1;
  int number = 0;
  if (!ReadBitNumber(name, pos, number)) return parts;
  parts.first = number;
  // A single number without ".." leaves `last` at -1.
  if (name.substr(pos, 2) != "..") return parts;
  pos += 2;
  // A bad second number still keeps the first, as in "d[3..x]".
  if (ReadBitNumber(name, pos, number)) parts.last = number;
  return parts;
}

// ---- Combining ------------------------------------------------------------------------

bool CanCombineRows(const CPlsDoc& doc, int rowA, int rowB) {
  // Rows 3 and 7 make a count of 5. One row given twice makes a count of 1 and is refused.
  SortRows(rowA, rowB);
  if (!RowInList(doc, rowA) || !RowInList(doc, rowB)) return false;
  const int count = rowB - rowA + 1;
  if (count < 2 || count > kMaxBusRows) return false;
  for (int r = rowA; r <= rowB; ++r) {
    if (doc.signals[static_cast<size_t>(r)].kind != KIND_SIGNAL) return false;
  }
  return true;
}

// Only the top name gives the base. If the top has no number, the bottom's is ignored: four rows
// give 0..3. A top of 7 with no bottom number gives 7..10 for four rows. Top 7 and bottom 2 over
// eight rows do not span seven steps, so the downward direction is kept and the range becomes
// 7..0.
BusCombineProposal BusCombineProposal::For(std::string_view firstName, std::string_view lastName, int count) {
  const BusNameParts top = SplitBusName(firstName);
  const BusNameParts bottom = SplitBusName(lastName);
  BusCombineProposal proposal;
  proposal.base = top.base;
  const int span = count - 1;
  if (top.first < 0) {
    proposal.first = 0;
    proposal.last = span;
  } else if (bottom.first < 0) {
    proposal.first = top.first;
    proposal.last = top.first + span;
  } else {
    proposal.first = top.first;
    proposal.last = bottom.first;
    // Numbers that do not span the rows keep the first and the direction.
    if (std::abs(proposal.last - proposal.first) != span) {
      proposal.last = proposal.last < proposal.first ? proposal.first - span : proposal.first + span;
    }
  }
  return proposal;
}

// The first snprintf only measures. The buffer gets one extra byte for the terminator, which
// resize then drops. On an encoding error (negative size), the bare base is returned. Base "d"
// with 7 and 0 gives "d[7..0]", or "d[0..7]" when reversed.
std::string BusCombineProposal::Name(bool reversed) const {
  const int a = reversed ? last : first;
  const int b = reversed ? first : last;
  const int size = std::snprintf(nullptr, 0, ui::BusNameFormat, base.c_str(), a, b);
  if (size < 0) return base;
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), ui::BusNameFormat, base.c_str(), a, b);
  text.resize(static_cast<size_t>(size));
  return text;
}

// Rows outside the list leave every field at its default, including an empty name. Whether the
// rows can be combined is checked only by Apply.
BusCombineOptions BusCombineOptions::ForRows(const CPlsDoc& doc, int rowA, int rowB) {
  SortRows(rowA, rowB);
  BusCombineOptions options;
  if (!RowInList(doc, rowA) || !RowInList(doc, rowB)) return options;
  options.proposal = BusCombineProposal::For(doc.signals[static_cast<size_t>(rowA)].name,
                                             doc.signals[static_cast<size_t>(rowB)].name, rowB - rowA + 1);
  options.name = options.proposal.Name();
  return options;
}

// The name is rebuilt from the proposal, so a name typed before the press is replaced.
void BusCombineOptions::Reverse() {
  reversed = !reversed;
  name = proposal.Name(reversed);
}

// The name is used as it stands in the record, typed edits included; it is not rebuilt from the
// proposal.
bool BusCombineOptions::Apply(CPlsDoc& doc, int rowA, int rowB) const {
  SortRows(rowA, rowB);
  if (!CanCombineRows(doc, rowA, rowB)) return false;
  return CombineToBus(doc, rowA, rowB, name, radix, bigEndian);
}

// ---- Splitting --------------------------------------------------------------------------

bool CanSplitRow(const CPlsDoc& doc, int row) {
  return RowInList(doc, row) && doc.signals[static_cast<size_t>(row)].kind == KIND_BUS;
}

// baseName starts as the bus's own base and may be edited. busName keeps the parsed bracket for
// the bit numbers.
BusSplitOptions BusSplitOptions::ForBus(const CSignal& bus) {
  BusSplitOptions options;
  options.busName = SplitBusName(bus.name);
  options.baseName = options.busName.base;
  return options;
}

// HasRange needs both numbers, so "d[3]" takes the no-range path. For "d[7..0]", ascending gives 7
// and 0 and descending gives 0 and 7.
void BusSplitOptions::BitArguments(int& a, int& b) const {
  if (busName.HasRange()) {
    a = descending ? busName.last : busName.first;
    b = descending ? busName.first : busName.last;
    return;
  }
  // Neither number may read as missing (-1) for the count down to apply.
  a = descending ? -2 : -1;
  b = descending ? -2 : -1;
}

// Takes the same arguments as Apply, so the numbering shown matches the rows the split makes.
BitNumbering BusSplitOptions::Numbering(int width) const {
  int a = 0;
  int b = 0;
  BitArguments(a, b);
  return SplitBitNumbering(width, a, b);
}

bool BusSplitOptions::Apply(CPlsDoc& doc, int row) const {
  if (!CanSplitRow(doc, row)) return false;
  int a = 0;
  int b = 0;
  BitArguments(a, b);
  return SplitBus(doc, row, baseName, bigEndian, a, b);
}

// ---- Editing options ----------------------------------------------------------------------

EditOptions EditOptions::Of(int32_t eraseMode, int32_t pasteMode) {
  // Each mode is checked on its own: an erase mode of 7 falls back to 0 while a valid paste mode
  // is kept.
  EditOptions options;
  if (eraseMode >= 0 && eraseMode < kEraseModeCount) options.eraseMode = eraseMode;
  if (pasteMode >= 0 && pasteMode < kPasteModeCount) options.pasteMode = pasteMode;
  return options;
}

void EditOptions::StoreDefaults(IniSettings& ini) const {
  ini.eraseWaveMode = eraseMode;
  ini.pasteMode = pasteMode;
}

// ---- The bus increment ------------------------------------------------------------------------

std::string FormatBusIncrement(int64_t increment) { return std::to_string(increment); }

// " +12 " trims to "+12", loses its "+", and reads as 12. A "+" not followed by a digit stays in
// place and fails, as do "+" alone and "+-5". Trailing text ("12a") leaves stop short of end, and
// a value beyond int64_t gives an error code; both return the message.
std::string ReadBusIncrement(std::string_view text, int64_t& increment) {
  std::string number = TrimBlanks(text);
  // from_chars reads a "-" but not a "+".
  if (number.size() > 1 && number[0] == '+' && IsDigit(number[1])) number.erase(0, 1);
  int64_t value = 0;
  const char* end = number.data() + number.size();
  const auto [stop, error] = std::from_chars(number.data(), end, value, 10);
  if (number.empty() || error != std::errc() || stop != end) return std::string(msg::BusIncrementEntry);
  increment = value;
  return {};
}

// ---- Double-click values ------------------------------------------------------------------------

DoubleClickValues DoubleClickValues::FromIni(const IniSettings& ini) {
  // Row i reads the ini entry at code kDoubleClickValueCodes[i], not at index i. Any nonzero value
  // counts as checked.
  DoubleClickValues values;
  for (int i = 0; i < kDoubleClickRowCount; ++i) {
    values.checked[static_cast<size_t>(i)] = ini.doubleClickValues[static_cast<size_t>(kDoubleClickValueCodes[static_cast<size_t>(i)])] != 0;
  }
  return values;
}

// Only the codes listed in the table are written.
void DoubleClickValues::StoreInto(IniSettings& ini) const {
  for (int i = 0; i < kDoubleClickRowCount; ++i) {
    ini.doubleClickValues[static_cast<size_t>(kDoubleClickValueCodes[static_cast<size_t>(i)])] =
        checked[static_cast<size_t>(i)] ? 1 : 0;
  }
}

void DoubleClickValues::Toggle(int row) {
  // Rows outside the list are ignored.
  if (row < 0 || row >= kDoubleClickRowCount) return;
  checked[static_cast<size_t>(row)] = !checked[static_cast<size_t>(row)];
}

std::array<bool, LOGIC_VALUE_COUNT> DoubleClickEnabledValues(const IniSettings& ini) {
  std::array<bool, LOGIC_VALUE_COUNT> enabled{};
  // Indexed by value code directly, so every code is read, including the ones the list does not
  // show.
  for (size_t v = 0; v < enabled.size(); ++v) enabled[v] = ini.doubleClickValues[v] != 0;
  return enabled;
}

// ---- Line styles per logic value -------------------------------------------------------------------

ValueLineStyleOptions ValueLineStyleOptions::FromDocument(const CPlsDoc& doc) {
  ValueLineStyleOptions options;
  options.styles = doc.ValueLineStyles;
  options.apply = doc.applyValueLineStyles != 0;
  return options;
}

bool ValueLineStyleOptions::StoreInto(CPlsDoc& doc) const {
  const uint8_t flag = apply ? 1 : 0;
  // Returns false when neither the table nor the flag differs, so the caller makes no empty
  // commit.
  if (doc.ValueLineStyles == styles && doc.applyValueLineStyles == flag) return false;
  doc.ValueLineStyles = styles;
  doc.applyValueLineStyles = flag;
  return true;
}

// ---- The attribute tool bars ---------------------------------------------------------------------

int ToolBarFontSize(std::string_view typed) {
  const int size = AtoI(typed);
  // The cap is tested first: "300" gives 256, while "0" and "-5" give the default 12.
  if (size > kMaxFontSize) return kMaxFontSize;
  // A font of no height or of a negative one has no place on a row.
  if (size <= 0) return kDefaultFontSize;
  return size;
}

int ToolBarLineWidth(std::string_view typed) {
  // Wider pens than any row can show are held back too: the dash pattern is
  // counted from the pen width.
  return std::clamp(AtoI(typed), 1, kMaxToolBarLineWidth);
}

// The trimmed text is matched against the choice names first, so the second choice's name gives
// 75. Otherwise it is read as a number: "30" gives 45 and "100" gives 90.
int ToolBarSlope(std::string_view typed) {
  const std::string text = TrimBlanks(typed);
  for (size_t i = 0; i < kSlopeAngles.size(); ++i) {
    if (text == ui::SlopeChoices[i]) return kSlopeAngles[i];
  }
  return std::clamp(AtoI(text), kMinSlope, kMaxSlope);
}

// Only the four listed angles have a choice; 70 gives -1.
int SlopeChoiceIndex(int angle) {
  for (size_t i = 0; i < kSlopeAngles.size(); ++i) {
    if (kSlopeAngles[i] == angle) return static_cast<int>(i);
  }
  return -1;
}

// ---- Adding and changing rows -------------------------------------------------------------------

int NameHeight(std::string_view name, const FontSpec& font, TextMeasure& measure) {
  // Each "\r\n"-separated line is measured and the heights are summed. A lone "\n" does not split,
  // and an empty name is measured once. The sum is kept in long long and capped at INT32_MAX - 12,
  // so that adding the row's 12 still fits an int.
  long long height = 0;
  for (;;) {
    const size_t end = name.find("\r\n");
    height += measure.TextHeight(name.substr(0, end), font);
    if (end == std::string_view::npos) break;
    name.remove_prefix(end + 2);
  }
  return static_cast<int>(std::min<long long>(height, INT32_MAX - 12));
}

AddRowResult ValidateNewRow(const CPlsDoc& doc, const AddRowOptions& options, double viewRightTime,
                            TextMeasure& measure) {
  // A new row has no style of its own yet, so its name is measured in the document's default font.
  const RowStyle& style = doc.defaultRowStyle;
  const int nameHeight =
      NameHeight(options.name, FontOf(style.fontFace, style.fontHeight, style.fontWeight, style.italic), measure);
  return options.Validate(style, viewRightTime, nameHeight);
}

AddedRow InsertNewRow(CPlsDoc& doc, const AddRowResult& accepted, int insertIndex, double viewRightTime) {
  CSignal row = MakeSignal(accepted.params);
  if (row.kind == KIND_CLOCK) GenerateToRightEdge(doc, row, viewRightTime);
  // An index outside the list appends: with five rows, -1 inserts at 5.
  const int at = RowInList(doc, insertIndex) ? insertIndex : static_cast<int>(doc.signals.size());
  // The annotations stay beside their rows: cursor ends are row indexes, and
  // would otherwise measure the row above the one they were put on.
  AddedRow added;
  added.index = InsertRowsWithAnnotations(doc, at, {std::move(row)}, PASTE_INSERT);
  added.formula = accepted.formula;
  return added;
}

bool RaiseRowToName(CPlsDoc& doc, int row, TextMeasure& measure) {
  if (!RowInList(doc, row)) return false;
  const CSignal& signal = doc.signals[static_cast<size_t>(row)];
  const int nameHeight =
      NameHeight(signal.name, FontOf(signal.fontFace, signal.fontHeight, signal.fontWeight, signal.italic), measure);
  // Tested before Mutable, so a row that already fits stays untouched. With a name height of 20, a
  // row of 32 is left as it is and a row of 31 grows.
  if (static_cast<long long>(nameHeight) + 12 <= signal.rowHeight) return false;
  CSignal& target = doc.signals.Mutable(static_cast<size_t>(row));
  // The old height is taken before the raise, so the annotation move gets the growth.
  const int oldHeight = target.rowHeight;
  if (RaiseRowHeightToName(target, nameHeight) == 0) return false;
  MoveAnnotationsWithRows(doc, {RowHeightChange{row, oldHeight, target.rowHeight}});
  return true;
}

ChangeRowResult ApplyRowChange(CPlsDoc& doc, int row, const ChangeRowOptions& options, double viewRightTime,
                               TextMeasure& measure) {
  if (!RowInList(doc, row)) return {};
  CSignal& target = doc.signals.Mutable(static_cast<size_t>(row));
  ChangeRowResult result = options.Apply(target);
  // On failure, whatever options.Apply stored stays in the row, and no follow-up or raise happens.
  if (!result.ok()) return result;
  switch (result.followUp) {
    case ChangeRowResult::FollowUp::GenerateClock:
      GenerateToRightEdge(doc, target, viewRightTime);
      break;
    case ChangeRowResult::FollowUp::ReformatBus:
      ReformatBus(target, result.oldBusWidth, result.oldRadix);
      break;
    case ChangeRowResult::FollowUp::None:
      break;
  }
  // Comes after the follow-up and ignores its result; a row that did not grow is still a success.
  RaiseRowToName(doc, row, measure);
  return result;
}

std::string ApplyTimeScaleChange(CPlsDoc& doc, int row, const TimeScaleOptions& options) {
  if (!RowInList(doc, row)) return {};
  // On a copy: a refused scale must not clone the row out of the history.
  CSignal scale = doc.signals[static_cast<size_t>(row)];
  std::string message = options.Apply(scale);
  if (message.empty()) doc.signals.Mutable(static_cast<size_t>(row)) = std::move(scale);
  return message;
}

}  // namespace pulsor
