#pragma once
// What the row dialogs do, without the dialogs: the fields as the user types
// them, their presets, their validation and what happens on OK. The Qt dialogs
// fill these records, show the message they give and stay open on failure.

#include <cstdint>
#include <string>

#include "model/signal.h"

namespace pulsor {

// The generator a new row's start choice asks for, once the row exists.
enum class FormulaTool { None, LogicExpression, TruthTable, BusExpression, PatternExpression };

// Start choices of the row pages. The formula choices draw the row from a
// formula; the row itself starts at L or all zeros.
inline constexpr int32_t START_L = 0;
inline constexpr int32_t START_H = 1;
inline constexpr int32_t START_Z = 2;
inline constexpr int32_t START_X = 3;
inline constexpr int32_t START_BUS_ZEROS = 0;
inline constexpr int32_t START_BUS_ONES = 1;
inline constexpr int32_t START_SIGNAL_EXPRESSION = 4;
inline constexpr int32_t START_SIGNAL_TRUTH_TABLE = 5;
inline constexpr int32_t START_BUS_EXPRESSION = 4;
inline constexpr int32_t START_PATTERN_EXPRESSION = 2;

// Clock length modes.
inline constexpr int32_t LENGTH_FIXED = 0;
inline constexpr int32_t LENGTH_AUTOMATIC = 1;
inline constexpr int32_t LENGTH_UNLIMITED = 2;

// The fields of the row pages, shared by the add-row and change-row dialogs.
struct RowPageFields {
  int32_t kind = KIND_SIGNAL;  // the page shown
  std::string name;
  std::string ioLabel;
  bool negativeLogic = false;
  // Clock and sine.
  std::string frequencyText;  // a frequency or a period
  std::string dutyText;
  std::string phaseText;
  std::string angleText;  // sine start angle in degrees
  int32_t lengthMode = LENGTH_FIXED;
  int32_t basePosition = 0;
  // Bus.
  std::string busWidthText;
  int32_t radix = RADIX_DEC;
  bool zeroPad = false;
  bool underscore = false;
  std::string prefix;
  std::string suffix;
};

struct AddRowResult {
  std::string message;  // what to show; empty when the row can be made
  SignalParams params;
  FormulaTool formula = FormulaTool::None;

  bool ok() const { return message.empty(); }
};

struct AddRowOptions : RowPageFields {
  int32_t startChoice = START_L;

  // The fields as the dialog opens: mainGridWidth is the width of the
  // document's first grid, waveRowCount the number of rows with a waveform.
  static AddRowOptions Preset(double mainGridWidth, int waveRowCount);

  // Checks the page of `kind` and gives the creation record of the new row,
  // in `style` (the document's default row style) and ending at
  // rightEdgeTime (the view's right edge). nameHeight is the measured height
  // of the name in pixels, 0 when not measured.
  AddRowResult Validate(const RowStyle& style, double rightEdgeTime, int nameHeight = 0) const;
};

struct ChangeRowResult {
  // What the caller does next to the changed row.
  enum class FollowUp { None, GenerateClock, ReformatBus };

  std::string message;  // what to show; empty when the row was changed
  FollowUp followUp = FollowUp::None;
  int32_t oldBusWidth = 0;  // for ReformatBus
  int32_t oldRadix = 0;

  bool ok() const { return message.empty(); }
};

struct ChangeRowOptions : RowPageFields {
  static ChangeRowOptions FromSignal(const CSignal& row);

  // Stores name, I/O label and negative logic, then the page of the row's
  // kind. On failure the row keeps the name etc. just stored and nothing of
  // the page.
  ChangeRowResult Apply(CSignal& row) const;
};

// Raises the row to its name's measured height + 12 when it is lower. Gives
// how many pixels the row grew, so the annotations below can follow.
int RaiseRowHeightToName(CSignal& row, int nameHeight);

// Which dialog changes a row: none for a blank row.
enum class RowDialog { None, TimeScale, Row };
RowDialog DialogForRow(const CSignal& row);

// The time-scale row dialog.
struct TimeScaleOptions {
  enum class Kind { Time, Custom, Angle };
  // Where a custom unit name is shown.
  enum UnitPosition : int32_t { UNIT_HIDDEN = 0, UNIT_LEFT = 1, UNIT_RIGHT = 2 };

  Kind kind = Kind::Time;
  // Custom scale.
  std::string widthText;
  std::string unitName;
  int32_t unitPosition = UNIT_HIDDEN;
  // Angle scale.
  std::string degreeTimeText;  // the time of 1 degree
  std::string intervalText;    // a tick every this many degrees
  bool loop = false;           // restart at 360 degrees

  static TimeScaleOptions FromSignal(const CSignal& row);

  // Stores the scale into the row and gives an empty text, or gives the
  // message to show and leaves the row as it was.
  std::string Apply(CSignal& row) const;
};

}  // namespace pulsor
