/*
 * Turns the texts of the row dialogs into row fields, and row fields back into those texts. Preset
 * gives the defaults for a new row, and Validate reads them into SignalParams. FromSignal fills
 * the change dialog from an existing row, and Apply writes it back; both steps return a message
 * for the first field that will not read. The private readers fill small page structs first, so a
 * page's fields are stored only once all of them have read. The time-scale row is handled
 * separately: the sign of its period chooses the scale kind, and ioLabel and lengthMode take on
 * different meanings for each kind.
 */
#include "model/row_options.h"

#include <cmath>
#include <cstdlib>

#include "model/messages.h"
#include "model/time_value.h"

namespace pulsor {

namespace {

// A clock or sine period from the frequency box. Besides texts that are
// neither time nor frequency, a period that is not a positive finite number
// is refused too: a clock of period 0 or below could never be generated.
bool ReadPeriod(const std::string& text, double& period, std::string& periodText) {
  const int form = ClassifyTimeText(text);
  if (form == 0) return false;
  const double value = ParsePeriodOrFail(text);
  // Written as !(value > 0.0) so that a NaN period fails as well; isfinite then refuses infinity.
  if (!(value > 0.0) || !std::isfinite(value)) return false;
  period = value;
  // A typed frequency is shown again as typed; a typed time is reformatted.
  periodText = form == 2 ? text : std::string();
  return true;
}

// Holds a clock page once it has been read, so no row or params field changes until the frequency
// and duty have both passed.
struct ClockPage {
  double period = 0.0;
  std::string periodText;
  double duty = 0.0;
  double phase = 0.0;
};

// A read clock page into a new row's parameters or an existing row: both
// hold the clock fields under the same names.
template <class Target>
void StoreClockPage(Target& target, const ClockPage& page, const RowPageFields& fields) {
  target.period = page.period;
  target.periodText = page.periodText;
  target.duty = page.duty;
  target.phase = page.phase;
  target.lengthMode = fields.lengthMode;
  target.basePosition = fields.basePosition;
}

// Reads the frequency, then the duty, then the phase, and returns the message for the first field
// that fails, or an empty string when all of them read. A duty of -1.0 means the duty text was
// refused; the phase itself can never fail.
std::string ReadClockPage(const RowPageFields& fields, ClockPage& page) {
  if (!ReadPeriod(fields.frequencyText, page.period, page.periodText)) return std::string(msg::FrequencyEntry);
  page.duty = ParseDutyPercent(fields.dutyText);
  if (page.duty == -1.0) return std::string(msg::DutyEntry);
  page.phase = ParseTimeOrZero(fields.phaseText);
  return {};
}

struct SinePage {
  double period = 0.0;
  double startAngle = 0.0;
};

// The period text is thrown away because a sine keeps its period as a number in its first change
// point's text, not as typed text.
std::string ReadSinePage(const RowPageFields& fields, SinePage& page) {
  std::string ignored;
  if (!ReadPeriod(fields.frequencyText, page.period, ignored)) return std::string(msg::FrequencyEntry);
  page.startAngle = NormalizeAngle(fields.angleText);
  return {};
}

// ParseBusWidth returns -1 for a refused width, and that value is what selects the message.
std::string ReadBusWidth(const RowPageFields& fields, int& width) {
  width = ParseBusWidth(fields.busWidthText);
  return width == -1 ? std::string(msg::BusWidthEntry) : std::string();
}

// The formula a start choice asks for on the page of `kind`.
FormulaTool FormulaOf(int32_t kind, int32_t startChoice) {
  switch (kind) {
    case KIND_SIGNAL:
      if (startChoice == START_SIGNAL_EXPRESSION) return FormulaTool::LogicExpression;
      if (startChoice == START_SIGNAL_TRUTH_TABLE) return FormulaTool::TruthTable;
      return FormulaTool::None;
    case KIND_BUS:
      return startChoice == START_BUS_EXPRESSION ? FormulaTool::BusExpression : FormulaTool::None;
    case KIND_PATTERN:
      return startChoice == START_PATTERN_EXPRESSION ? FormulaTool::PatternExpression : FormulaTool::None;
    default:
      return FormulaTool::None;
  }
}

// A time from a time-scale box: the message for a text that is no time or a
// time of 0.
std::string ReadScaleTime(const std::string& text, double& time) {
  // Serves both the custom unit width and the time per degree; anything that is not a finite time
  // gets the same message.
  if (!ParseTime(text, time) || !std::isfinite(time)) return std::string(msg::WidthEntry);
  if (time == 0.0) return std::string(msg::ZeroWidth);
  // A negative entry is accepted and kept as its magnitude.
  time = std::fabs(time);
  return {};
}

}  // namespace

// ---- adding a row ---------------------------------------------------------------

AddRowOptions AddRowOptions::Preset(double mainGridWidth, int waveRowCount) {
  AddRowOptions options;
  options.kind = KIND_SIGNAL;
  // The counter is widened before adding 1, so that it cannot overflow; with 3 wave rows the name
  // becomes "signal4".
  options.name = "signal" + std::to_string(static_cast<long long>(waveRowCount) + 1);
  options.ioLabel = "IN";
  options.negativeLogic = false;
  options.dutyText = "50";
  options.frequencyText = FormatFrequency(mainGridWidth);
  options.phaseText = TimeUnitOf(mainGridWidth, true);
  options.angleText = "0";
  options.busWidthText = "8";
  options.radix = RADIX_DEC;
  options.zeroPad = true;
  options.underscore = false;
  options.lengthMode = LENGTH_FIXED;
  options.basePosition = 0;
  options.startChoice = START_L;
  return options;
}

// The common fields are filled first, then the fields of the page for the kind. On a refused field
// the result goes back early, with params only partly filled and the message set.
AddRowResult AddRowOptions::Validate(const RowStyle& style, double rightEdgeTime, int nameHeight) const {
  AddRowResult result;
  SignalParams& params = result.params;
  params.kind = kind;
  params.name = name;
  params.ioLabel = ioLabel;
  params.negativeLogic = negativeLogic ? 1 : 0;
  params.startValue = startChoice;
  params.SetStyle(style);
  params.endTime = rightEdgeTime;
  params.nameHeight = nameHeight;

  switch (kind) {
    case KIND_CLOCK: {
      ClockPage page;
      result.message = ReadClockPage(*this, page);
      if (!result.ok()) return result;
      StoreClockPage(params, page, *this);
      break;
    }
    case KIND_SINE: {
      SinePage page;
      result.message = ReadSinePage(*this, page);
      if (!result.ok()) return result;
      params.period = page.period;
      // A sine's start angle is stored in the duty field, and FromSignal reads it back from there.
      params.duty = page.startAngle;
      params.basePosition = basePosition;
      break;
    }
    case KIND_BUS: {
      int width = 0;
      result.message = ReadBusWidth(*this, width);
      if (!result.ok()) return result;
      params.busWidth = width;
      params.radix = radix;
      params.prefix = prefix;
      params.suffix = suffix;
      params.zeroPad = zeroPad ? 1 : 0;
      params.underscore = underscore ? 1 : 0;
      break;
    }
    default:
      break;
  }

  // A row drawn from a formula starts empty (L, or all zeros for a bus); the
  // caller opens the generator once the row is in the chart.
  result.formula = FormulaOf(kind, startChoice);
  // With a formula chosen, the start value the user picked is replaced by the empty start,
  // whatever it was.
  if (result.formula != FormulaTool::None) params.startValue = kind == KIND_BUS ? START_BUS_ZEROS : START_L;
  return result;
}

// ---- changing a row ---------------------------------------------------------------

ChangeRowOptions ChangeRowOptions::FromSignal(const CSignal& row) {
  ChangeRowOptions options;
  options.kind = row.kind;
  options.name = row.name;
  options.ioLabel = row.ioLabel;
  options.negativeLogic = row.negativeLogic != 0;
  switch (row.kind) {
    case KIND_CLOCK:
      // A period typed as a frequency comes back exactly as typed; a period typed as a time was
      // stored with an empty periodText and is formatted again here.
      options.frequencyText = row.periodText.empty() ? FormatTime(row.period) : row.periodText;
      options.dutyText = FormatNumber(row.duty);
      options.phaseText = FormatTime(row.phase);
      options.lengthMode = row.lengthMode;
      options.basePosition = row.basePosition;
      break;
    case KIND_BUS:
      options.busWidthText = std::to_string(row.busWidth);
      options.radix = row.radix;
      options.prefix = row.prefix;
      options.suffix = row.suffix;
      options.zeroPad = row.zeroPad != 0;
      options.underscore = row.underscore != 0;
      break;
    case KIND_SINE: {
      // The period lives in the first segment's text; a row without change
      // points falls back on the row's own period.
      const double period = row.edges.empty() ? row.period : AtoF(row.edges.front().text.view());
      options.frequencyText = FormatFrequency(period);
      options.angleText = FormatNumber(row.duty);
      options.basePosition = row.basePosition;
      break;
    }
    default:
      break;
  }
  return options;
}

// The name, the I/O label and negative logic are written before any page is read, so they stay
// changed even when a message is returned.
ChangeRowResult ChangeRowOptions::Apply(CSignal& row) const {
  ChangeRowResult result;
  row.name = name;
  row.ioLabel = ioLabel;
  row.negativeLogic = negativeLogic ? 1 : 0;

  switch (row.kind) {
    case KIND_CLOCK: {
      ClockPage page;
      result.message = ReadClockPage(*this, page);
      if (!result.ok()) return result;
      StoreClockPage(row, page, *this);
      // Only the clock's parameters change here; the follow-up tells the caller to rebuild the
      // change points from them.
      result.followUp = ChangeRowResult::FollowUp::GenerateClock;
      break;
    }
    case KIND_BUS: {
      int width = 0;
      result.message = ReadBusWidth(*this, width);
      if (!result.ok()) return result;
      // The old width and radix go back to the caller with the ReformatBus follow-up, so the
      // values already written can be converted.
      result.oldBusWidth = row.busWidth;
      result.oldRadix = row.radix;
      row.busWidth = width;
      row.radix = radix;
      row.prefix = prefix;
      row.suffix = suffix;
      row.zeroPad = zeroPad ? 1 : 0;
      row.underscore = underscore ? 1 : 0;
      result.followUp = ChangeRowResult::FollowUp::ReformatBus;
      break;
    }
    case KIND_SINE: {
      SinePage page;
      result.message = ReadSinePage(*this, page);
      if (!result.ok()) return result;
      row.period = page.period;
      // Keeps the first change point's text in step with the period, because FromSignal reads the
      // period from that text.
      if (!row.edges.empty()) row.edges.front().text = FormatNumber(page.period);
      row.duty = page.startAngle;
      row.basePosition = basePosition;
      break;
    }
    default:
      break;
  }
  return result;
}

int RaiseRowHeightToName(CSignal& row, int nameHeight) {
  // Computed in long long so that a name height near INT32_MAX cannot overflow. For example, with
  // nameHeight 20 and rowHeight 24, wanted is 32, the row grows to 32, and 8 is returned; a row
  // already at least that tall returns 0.
  const long long wanted = static_cast<long long>(nameHeight) + 12;
  if (wanted <= row.rowHeight || wanted > INT32_MAX) return 0;
  const int grown = static_cast<int>(wanted - row.rowHeight);
  row.rowHeight = static_cast<int32_t>(wanted);
  return grown;
}

RowDialog DialogForRow(const CSignal& row) {
  // The blank-row test comes first, so a row that passes it opens no dialog whatever else it is.
  if (row.IsBlankRow()) return RowDialog::None;
  if (row.IsTimeScaleRow()) return RowDialog::TimeScale;
  return RowDialog::Row;
}

// ---- the time-scale row -------------------------------------------------------------

TimeScaleOptions TimeScaleOptions::FromSignal(const CSignal& row) {
  TimeScaleOptions options;
  // A positive period is a custom unit's width, with ioLabel as the unit name and lengthMode as
  // its position. A negative period holds the time per degree, with ioLabel as the angle interval
  // and lengthMode as the loop flag. A period of zero is a plain time scale.
  if (row.period > 0.0) {
    options.kind = Kind::Custom;
    options.widthText = FormatTime(row.period);
    options.unitName = row.ioLabel;
    options.unitPosition = row.lengthMode;
  } else if (row.period < 0.0) {
    options.kind = Kind::Angle;
    options.degreeTimeText = FormatTime(std::fabs(row.period));
    options.intervalText = row.ioLabel;
    options.loop = row.lengthMode > 0;
  } else {
    options.kind = Kind::Time;
  }
  return options;
}

std::string TimeScaleOptions::Apply(CSignal& row) const {
  switch (kind) {
    case Kind::Time:
      row.period = 0.0;
      return {};
    case Kind::Custom: {
      double width = 0.0;
      std::string message = ReadScaleTime(widthText, width);
      if (!message.empty()) return message;
      row.period = width;
      row.ioLabel = unitName;
      row.lengthMode = unitPosition;
      return {};
    }
    case Kind::Angle: {
      double degreeTime = 0.0;
      std::string message = ReadScaleTime(degreeTimeText, degreeTime);
      if (!message.empty()) return message;
      // The interval's sign does not matter; long long holds |INT_MIN|.
      const long long interval = std::llabs(static_cast<long long>(AtoI(intervalText)));
      if (interval == 0) return std::string(msg::ZeroAngleInterval);
      row.period = -degreeTime;  // negative: the scale counts degrees
      row.ioLabel = std::to_string(interval);
      row.lengthMode = loop ? 1 : 0;
      return {};
    }
  }
  // Reached only when kind holds a value outside the three cases; the row is then left unchanged.
  return {};
}

}  // namespace pulsor
