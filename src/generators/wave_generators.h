#pragma once
// The small generators of the chart window, each behind a dialog: a pattern
// row drawn from a pattern expression, a counter on a bus, the numbering of
// a clock's pulses, the frequency and amplitude of stretches of a sine row,
// and stretching or compressing rows in time.
//
// Each command starts from the view's selection (Begin...), which gives what
// the dialog shows first, or nothing when the command is not offered; the
// dialog's OK goes to Accept..., which checks the entries (showing the
// message and asking for the dialog again), does the work and commits once.
// The dialogs live with the editor.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "generators/expression_drawing.h"
#include "view/edit/edit_commands.h"

namespace pulsor {

// Told how far a long generation has come (0 to 1); false stops it, and the
// chart stays as it was.
class GeneratorProgress {
 public:
  virtual ~GeneratorProgress() = default;
  virtual bool Continue(double fraction) = 0;
};

// The most change points one generation may write: a typo in a period or a
// repetition count is refused before any work starts instead of filling the
// memory (16 bytes each, so this is 256 MB).
inline constexpr uint64_t kMaxGeneratedEdges = uint64_t{1} << 24;

enum class GeneratorOutcome {
  Done,       // the chart changed and was committed
  Unchanged,  // nothing to do (or the generation was cancelled)
  Reopen,     // a message was shown: the dialog opens again with the entries
};

// ---- Pattern drawing ---------------------------------------------------------------

struct PatternCommand {
  int target = -1;
  std::string expression;
  std::string periodText;
};
// One whole row selected, a pattern row.
std::optional<PatternCommand> BeginPatternCommand(const CPlsDoc& doc, const Selection& selection);
// Expands the expression into H and L, one per period, replacing the row's
// waveform; stores the expression and the period.
GeneratorOutcome AcceptPatternDialog(ExpressionDrawContext& ctx, const PatternCommand& command,
                                     std::string_view expression, std::string_view periodText,
                                     GeneratorProgress* progress = nullptr);

// ---- Counter -------------------------------------------------------------------------

struct CounterCommand {
  int target = -1;
  double start = 0;  // absolute
  double end = 0;
  std::string startText = "0";
  int startRadix = RADIX_DEC;  // the row's radix
  std::string incrementText = "1";
  int incrementRadix = RADIX_DEC;
  std::string periodText;
};
// One row (whole or a time range), a bus.
std::optional<CounterCommand> BeginCounterCommand(const CPlsDoc& doc, const Selection& selection);
// Counts from the start value by the increment once per period over the
// range, wrapping at the bus width, written over the row there.
GeneratorOutcome AcceptCounterDialog(ExpressionDrawContext& ctx, const CounterCommand& command,
                                     std::string_view startText, int startRadix, std::string_view incrementText,
                                     int incrementRadix, std::string_view periodText,
                                     GeneratorProgress* progress = nullptr);

// ---- Clock count ---------------------------------------------------------------------

enum ClockCountTarget : int { COUNT_H_PULSES = 0, COUNT_L_PULSES = 1, COUNT_ALL_PULSES = 2 };

struct ClockCountCommand {
  int target = -1;
  double start = 0;  // absolute; change points in [start, end) are numbered
  double end = 0;
  std::string initialText = "0";
  int countTarget = COUNT_H_PULSES;
};
// One row (whole: up to the clock's last change point, or a time range), a
// clock.
std::optional<ClockCountCommand> BeginClockCountCommand(const CPlsDoc& doc, const Selection& selection);
// Numbers the counted change points from the initial value; the row grows
// to fit the numbers.
GeneratorOutcome AcceptClockCount(CPlsDoc& doc, const ClockCountCommand& command, std::string_view initialText,
                                  int countTarget);
// The clear button: the texts of the range go.
GeneratorOutcome ClearClockCount(CPlsDoc& doc, const ClockCountCommand& command);

// ---- Sine rows ---------------------------------------------------------------------------

struct SineHereCommand {
  int target = -1;
  double t0 = 0;  // absolute
  std::string periodText;
  std::string countText = "1";
};
// The sine row under the pointer, at the pointer's time.
std::optional<SineHereCommand> BeginSineHereCommand(const CPlsDoc& doc, const HerePoint& here);
// Draws `count` periods of the new frequency from t0; the old one resumes
// after them.
GeneratorOutcome AcceptSineHereDialog(ExpressionDrawContext& ctx, const SineHereCommand& command,
                                      std::string_view periodText, std::string_view countText);

struct SineRangeCommand {
  int target = -1;
  double t1 = 0;  // absolute
  double t2 = 0;
  std::string periodText;
  std::string amplitudeText;
};
// One row (whole: 0 to its end time, or a time range), a sine.
std::optional<SineRangeCommand> BeginSineRangeCommand(const CPlsDoc& doc, const Selection& selection);
// The range takes the frequency and amplitude (0 to 100 %).
GeneratorOutcome AcceptSineRangeDialog(ExpressionDrawContext& ctx, const SineRangeCommand& command,
                                       std::string_view periodText, std::string_view amplitudeText);

// ---- Compression --------------------------------------------------------------------------

// Whether rows are selected.
bool CanCompress(const CPlsDoc& doc, const Selection& selection);
// Scales the times of the selected rows' waveforms (and masks) from time 0
// by the factor: 2 stretches, 0.5 compresses. A factor of 1 changes nothing.
// On a refusal `factorText` is reset to what the dialog shows again.
GeneratorOutcome AcceptCompressDialog(ExpressionDrawContext& ctx, std::string& factorText, double viewRightTime);

}  // namespace pulsor
