#pragma once
// The operations that change one row's waveform. They change the row only;
// the caller commits the change afterwards.
//
// Unless a function says "absolute", the times it takes are relative to the
// chart's time origin (EditContext::originTime) and are made absolute first.
// Every operation that can refuse gives false and leaves the row untouched.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/signal.h"
#include "model/value_line_style.h"

namespace pulsor {

// The bus-value dialog: a question asked in the middle of an operation.
class BusValuePrompt {
 public:
  virtual ~BusValuePrompt() = default;
  // The value the user gives for `row`, shown `current` first; no value when
  // the user cancels.
  virtual std::optional<std::string> AskBusValue(const CSignal& row, std::string_view current) = 0;
};

// What the operations need of the chart they work in.
struct EditContext {
  double originTime = 0;
  bool applyValueLineStyles = false;
  ValueLineStyleTable valueLineStyles{};
  EdgeStyle currentStyle;
  // Which values stepping a segment may give (the double-click value table):
  // L to slow fall on, bus values and quad values off.
  std::array<bool, LOGIC_VALUE_COUNT> valueEnabled{true, true, true, true, true, true, true,
                                                   true, true, false, false, false, false};
  // Asked when an operation needs a bus value; without one such an
  // operation is cancelled.
  BusValuePrompt* prompt = nullptr;
};

// Which values the value-setting operations accept for a row kind.
bool CanSetValue(int kind, int value);
// L<->H, rise range<->fall range, slow rise<->slow fall, Q1<->Q2; the rest
// (and values outside the table) map to themselves.
int InvertValue(int value);

bool SetValue(CSignal& row, const EditContext& ctx, double start, double end, int value,
              const std::string* busText = nullptr, int64_t increment = 1);
bool SetSegmentValue(CSignal& row, const EditContext& ctx, double t, int value, const std::string* busText = nullptr);
bool InvertRange(CSignal& row, const EditContext& ctx, double start, double end);
std::string InvertBusText(std::string_view text, int width, int radix, bool zeroPad, bool underscore);
bool AddChangePoint(CSignal& row, const EditContext& ctx, double t, bool invertFollowing);
bool StepValue(CSignal& row, const EditContext& ctx, double t, int64_t increment);
// Absolute times.
bool RemoveDuplicateEdges(CSignal& row, double start, double end);
// Over the whole row.
bool RemoveDuplicateEdges(CSignal& row);

enum class StyleField { Color, LineWidth, LineStyle, EdgeAngle, Arrow };
// All five style fields from ctx.currentStyle.
bool ApplyStyle(CSignal& row, const EditContext& ctx, double start, double end);
bool ApplyStyleField(CSignal& row, const EditContext& ctx, double start, double end, StyleField field, int32_t value);
// One field into every change point of the row.
bool ApplyStyleFieldToRow(CSignal& row, StyleField field, int32_t value);
// Absolute times.
bool ClearTexts(CSignal& row, double start, double end);

bool AddMask(CSignal& row, const EditContext& ctx, double start, double end);
bool RemoveMask(CSignal& row, const EditContext& ctx, double start, double end);
bool RemoveAllMasks(CSignal& row);

bool ReformatBus(CSignal& row, int oldWidth, int oldRadix);

// Bounds of one clock generation, so a tiny period over a long chart cannot
// hang the editor.
struct ClockLimits {
  double maxSeconds = 1.0;
  uint64_t maxEdges = 0x3FFFFFFF;
};
// (Re)builds a clock's waveform up to the right edge of the view (absolute).
bool GenerateClock(CSignal& row, double rightEdge, double originTime, double chartEndTime,
                   const ClockLimits& limits = {});
// True when GenerateClock would leave the clock as it is (so a caller can
// skip copying a shared row).
bool ClockIsCurrent(const CSignal& row, double rightEdge, double originTime, double chartEndTime);

// Range editing.
bool RemoveRange(CSignal& row, const EditContext& ctx, double start, double end);
// Mode 0 removes the range and closes the gap; 1 to 4 fill it with L, H, Z, X.
bool EraseRange(CSignal& row, const EditContext& ctx, double start, double end, int mode, int64_t increment);
// A fragment: a detached row holding the range, its times relative to start.
// An empty fragment has kind 0.
CSignal CopyRange(const CSignal& row, const EditContext& ctx, double start, double end, int64_t increment);
// `t` is absolute; `length` is the fragment's length (the time of its last
// change point). Mode 0 overwrites, mode 1 inserts.
bool PasteRange(CSignal& row, const CSignal& fragment, double t, double length, int mode);

}  // namespace pulsor
