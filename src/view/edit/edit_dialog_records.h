#pragma once
// What the editing dialogs and the two attribute tool bars do, without the
// dialogs: the proposals they open with, the rules for what was typed, and
// the changes they make to the chart. The Qt dialogs fill these records, show
// the message they give and open again; the caller commits.
//
// The row pages themselves (adding and changing a row, time-scale rows) are
// model/row_options.h; here is what they do to a whole chart.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/chart_ops.h"
#include "document/config.h"
#include "document/document.h"
#include "model/row_options.h"
#include "view/geometry.h"

namespace pulsor {

// ---- Bus names ------------------------------------------------------------------

// A bus or bit name cut at its first "[": the base before it, and the
// numbers of the bracket ("name[7..0]" gives 7 and 0, "name[3]" gives 3).
// A missing number is -1. Numbers are unsigned decimals of at most nine
// digits; anything else in their place reads as no number.
struct BusNameParts {
  std::string base;
  int first = -1;
  int last = -1;

  bool HasRange() const { return first >= 0 && last >= 0; }
  bool operator==(const BusNameParts&) const = default;
};
BusNameParts SplitBusName(std::string_view name);

// ---- Combining logic signals into a bus -------------------------------------------

inline constexpr int kMaxBusRows = 64;

// Rows rowA .. rowB (either order) can become one bus: 2 to 64 rows, all
// logic signals.
bool CanCombineRows(const CPlsDoc& doc, int rowA, int rowB);

// The bus name the combine dialog proposes for `count` rows from the names
// of the first and the last of them: the first row's base with the bit
// numbers of the two names, completed or corrected so that they span
// `count` bits.
struct BusCombineProposal {
  std::string base;
  int first = 0;
  int last = 0;

  static BusCombineProposal For(std::string_view firstName, std::string_view lastName, int count);
  // "base[first..last]", or "base[last..first]" when reversed.
  std::string Name(bool reversed = false) const;
};

struct BusCombineOptions {
  BusCombineProposal proposal;
  bool reversed = false;  // the proposal shows its bit numbers swapped
  std::string name;
  bool bigEndian = false;  // the first row becomes the most significant bit
  int32_t radix = RADIX_BIN;

  // The dialog's fields as it opens over rows rowA .. rowB (either order).
  static BusCombineOptions ForRows(const CPlsDoc& doc, int rowA, int rowB);
  // The bit-order button: the name becomes the proposal with its bit
  // numbers the other way round (again on a second press).
  void Reverse();
  // Replaces the rows by the bus. False (nothing changed) when they cannot
  // be combined.
  bool Apply(CPlsDoc& doc, int rowA, int rowB) const;
};

// ---- Splitting a bus into its bits ---------------------------------------------------

// The row is a bus that can be split.
bool CanSplitRow(const CPlsDoc& doc, int row);

struct BusSplitOptions {
  std::string baseName;    // the names of the new rows, before "[number]"
  BusNameParts busName;    // the bracket of the bus's own name
  bool bigEndian = false;  // the first new row is the most significant bit
  bool descending = false;

  static BusSplitOptions ForBus(const CSignal& bus);
  // The bit numbers SplitBus takes: the bracket's numbers in their order
  // for ascending numbering and swapped for descending; without a complete
  // bracket, counting up from 0, or down from the width for descending.
  void BitArguments(int& a, int& b) const;
  // The number of the first new row and the step to the next.
  BitNumbering Numbering(int width) const;
  // Replaces the bus by its bits. False (nothing changed) for a row that is
  // no bus.
  bool Apply(CPlsDoc& doc, int row) const;
};

// ---- Editing options ----------------------------------------------------------------

inline constexpr int kEraseModeCount = 5;  // 0 remove and close the gap; 1..4 fill with L, H, Z, X
inline constexpr int kPasteModeCount = 2;  // 0 overwrite, 1 insert

struct EditOptions {
  int32_t eraseMode = 0;
  int32_t pasteMode = 1;

  // The modes as the dialog shows them; a mode outside its range (a hand
  // edit of ini.txt) reads as its default.
  static EditOptions Of(int32_t eraseMode, int32_t pasteMode);
  static EditOptions FromIni(const IniSettings& ini) { return Of(ini.eraseWaveMode, ini.pasteMode); }
  // The defaults views created later start with.
  void StoreDefaults(IniSettings& ini) const;
};

// ---- The bus increment -----------------------------------------------------------------

// The increment as the box shows it.
std::string FormatBusIncrement(int64_t increment);
// Reads the box: a decimal integer, optionally signed, blanks around it
// allowed. Gives an empty text, or the message to show (and leaves
// `increment` as it was).
std::string ReadBusIncrement(std::string_view text, int64_t& increment);

// ---- Double-click values -------------------------------------------------------------

inline constexpr int kDoubleClickRowCount = 11;
// The value code of each row of the list, top to bottom (the names are
// ui::DoubleClickValueNames).
inline constexpr std::array<int, kDoubleClickRowCount> kDoubleClickValueCodes = {
    LV_L, LV_Q1, LV_Q2, LV_H, LV_Z, LV_X, LV_HL, LV_DLH, LV_DHL, LV_ALH, LV_AHL};

struct DoubleClickValues {
  std::array<bool, kDoubleClickRowCount> checked{};

  static DoubleClickValues FromIni(const IniSettings& ini);
  // Writes the rows' values; the bus values (codes 9 and 10), which the list
  // does not show, keep what they had.
  void StoreInto(IniSettings& ini) const;
  void Toggle(int row);
};

// The values a double-click may step to, as EditContext::valueEnabled takes them.
std::array<bool, LOGIC_VALUE_COUNT> DoubleClickEnabledValues(const IniSettings& ini);

// ---- Line styles per logic value ---------------------------------------------------------

inline constexpr int kMaxValueLineWidth = 8;  // the dialog offers 1 to 8

struct ValueLineStyleOptions {
  ValueLineStyleTable styles{};
  bool apply = false;

  static ValueLineStyleOptions FromDocument(const CPlsDoc& doc);
  // Stores the table and the flag. False when the document already held
  // them (nothing to commit).
  bool StoreInto(CPlsDoc& doc) const;
};

// ---- The attribute tool bars -----------------------------------------------------------

inline constexpr int kDefaultFontSize = 12;
inline constexpr int kMaxFontSize = 256;
inline constexpr int kMaxToolBarLineWidth = 256;
inline constexpr int kBoldWeight = 700;
inline constexpr int kNormalWeight = 400;
// The angles of ui::SlopeChoices.
inline constexpr std::array<int, 4> kSlopeAngles = {90, 75, 60, 45};
inline constexpr int kMinSlope = 45;
inline constexpr int kMaxSlope = 90;

// A typed font size: above 256 gives 256; 0, a negative size or a text that
// is no number gives 12.
int ToolBarFontSize(std::string_view typed);
// A typed line width: below 1 (or no number) gives 1; above 256 gives 256.
int ToolBarLineWidth(std::string_view typed);
// A chosen or typed slope: a choice's name gives its angle, a number is held
// to 45..90.
int ToolBarSlope(std::string_view typed);
// The choice showing `angle`, or -1 when none does.
int SlopeChoiceIndex(int angle);
inline int WeightOf(bool bold) { return bold ? kBoldWeight : kNormalWeight; }
inline bool IsBold(int weight) { return weight >= kBoldWeight; }

// ---- Adding and changing rows in the chart ------------------------------------------------

// The height of a name, all its lines ("\r\n" between them) in `font`.
int NameHeight(std::string_view name, const FontSpec& font, TextMeasure& measure);

// The add-row dialog's check, with the name measured in the document's
// default row style and the new row ending at the view's right edge.
AddRowResult ValidateNewRow(const CPlsDoc& doc, const AddRowOptions& options, double viewRightTime,
                            TextMeasure& measure);

struct AddedRow {
  int index = -1;
  FormulaTool formula = FormulaTool::None;  // the generator to open on the new row
};
// Builds the row the dialog accepted and inserts it before `insertIndex`, or
// appends it when the index is outside the list; a clock is generated up to
// the view's right edge (absolute). Shapes and cursors below the new row move
// down with their rows. The caller commits.
AddedRow InsertNewRow(CPlsDoc& doc, const AddRowResult& accepted, int insertIndex, double viewRightTime);

// Raises row `row` to its name's height + 12 when it is lower, and moves the
// annotations below by the growth. Gives whether it grew.
bool RaiseRowToName(CPlsDoc& doc, int row, TextMeasure& measure);

// The change-row dialog's OK on row `row` (not a blank or time-scale row):
// stores the pages, then regenerates a clock or rewrites a bus's texts, and
// raises the row to its name. On failure the name, I/O label and negative
// logic stay stored, as the row dialog keeps them. The caller commits.
ChangeRowResult ApplyRowChange(CPlsDoc& doc, int row, const ChangeRowOptions& options, double viewRightTime,
                               TextMeasure& measure);

// The time-scale dialog's OK on time-scale row `row`: the message to show,
// or an empty text once the row holds the scale. The caller commits.
std::string ApplyTimeScaleChange(CPlsDoc& doc, int row, const TimeScaleOptions& options);

}  // namespace pulsor
