#pragma once
// One row of a chart (CSignal), its change points (SEdge) and masked ranges
// (SMask), the logic value tables, the bus value text, and how a new row is
// built from its creation record.

#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/edge_look.h"
#include "model/edge_text.h"
#include "model/page_memory.h"

namespace pulsor {

// Row kinds.
enum SignalKind : int32_t {
  KIND_ROW = 0,        // no waveform: a time-scale row or a blank row
  KIND_SIGNAL = 1,
  KIND_CLOCK = 2,
  KIND_BUS = 3,
  KIND_SINE = 4,
  KIND_CAPACITOR = 5,
  KIND_PATTERN = 6,
};

// Logic values of a segment.
enum LogicValue : int32_t {
  LV_L = 0,
  LV_H = 1,
  LV_Z = 2,
  LV_X = 3,
  LV_HL = 4,   // either L or H
  LV_DLH = 5,  // rise range
  LV_DHL = 6,  // fall range
  LV_ALH = 7,  // slow rise
  LV_AHL = 8,  // slow fall
  LV_BUS = 9,  // the change point's text holds the bus value
  LV_RESERVED = 10,
  LV_Q1 = 11,
  LV_Q2 = 12,
};

inline constexpr int LOGIC_VALUE_COUNT = 13;

// Radixes of bus values.
enum BusRadix : int32_t { RADIX_BIN = 0, RADIX_OCT = 1, RADIX_DEC = 2, RADIX_HEX = 3 };

// A row of kind 0 with this name is a time-scale row.
// (Character arrays, so they initialise std::string members in any form.)
inline constexpr char TimeScaleRowName[] = "plscmd print measure";
inline constexpr char DefaultFontFace[] = "ＭＳ Ｐゴシック";

// One change point: from `time` on the row shows `value()` until the next
// one. The value and the drawing fields are kept as the number of their look
// (model/edge_look.h), so a change point is 16 bytes.
class SEdge {
 public:
  double time = 0.0;
  EdgeText text;  // bus value text, or a sine segment's period; usually empty

  SEdge() = default;
  SEdge(double t, int32_t value, const EdgeStyle& style = {}, EdgeText text = {})
      : time(t), text(std::move(text)), look_(EdgeLooks::Intern(EdgeLook{value, style})) {}

  const EdgeLook& Look() const noexcept { return EdgeLooks::Get(look_); }
  int32_t value() const noexcept { return Look().value; }  // a logic value; for a sine, the attenuation in percent
  const EdgeStyle& Style() const noexcept { return Look().style; }
  int32_t color() const noexcept { return Style().color; }
  int32_t lineWidth() const noexcept { return Style().lineWidth; }
  int32_t lineStyle() const noexcept { return Style().lineStyle; }
  int32_t arrow() const noexcept { return Style().arrow; }
  int32_t edgeAngle() const noexcept { return Style().edgeAngle; }

  void SetLook(const EdgeLook& look) { look_ = EdgeLooks::Intern(look); }
  void SetValue(int32_t value) { SetLook(EdgeLook{value, Style()}); }
  void SetStyle(const EdgeStyle& style) { SetLook(EdgeLook{value(), style}); }
  void SetColor(int32_t color) { Change([&](EdgeStyle& s) { s.color = color; }); }
  void SetLineWidth(int32_t width) { Change([&](EdgeStyle& s) { s.lineWidth = width; }); }
  void SetLineStyle(int32_t style) { Change([&](EdgeStyle& s) { s.lineStyle = style; }); }
  void SetArrow(int32_t arrow) { Change([&](EdgeStyle& s) { s.arrow = arrow; }); }
  void SetEdgeAngle(int32_t angle) { Change([&](EdgeStyle& s) { s.edgeAngle = angle; }); }

  // The look's number: change points with equal numbers look alike, and a
  // number copied from one change point to another copies its whole look.
  uint32_t LookId() const noexcept { return look_; }
  void SetLookId(uint32_t id) noexcept { look_ = id; }

  bool operator==(const SEdge&) const = default;

 private:
  template <class Edit>
  void Change(Edit edit) {
    EdgeLook look = Look();
    edit(look.style);
    SetLook(look);
  }

  uint32_t look_ = 0;
};

static_assert(sizeof(SEdge) <= 16, "change points are the bulk of a chart: the time and 8 bytes");

// The change points of a row. A busy row's block is mapped on its own (see
// model/page_memory.h).
using EdgeList = std::vector<SEdge, LargeBlockAllocator<SEdge>>;

// A range in which the waveform is hidden (absolute times).
struct SMask {
  double start = 0.0;
  double end = 0.0;

  bool operator==(const SMask&) const = default;
};

// The row style new rows take (the document keeps one as its default).
struct RowStyle {
  std::string fontFace{DefaultFontFace};
  int32_t fontHeight = 12;
  int32_t fontWeight = 400;
  int32_t italic = 0;
  int32_t color = 0;
  int32_t edgeAngle = 75;
  int32_t lineWidth = 1;
  int32_t lineStyle = 0;
  int32_t arrow = 0;
  int32_t fitHeight = 0;
  int32_t smoothSlow = 0;

  bool operator==(const RowStyle&) const = default;
};

// Phase, period and amplitude factor of a sine row at a time.
struct SinePhase {
  double phase = 0.0;      // degrees
  double period = 0.0;     // ps, 0 when the segment has none
  double amplitude = 1.0;  // 1 = full height
};

// One row of the chart. A plain value: the document shares rows between undo
// states, so a row never points back into the document.
struct CSignal {
  int32_t kind = KIND_SIGNAL;
  std::string name;  // lines separated by "\r\n"
  std::string ioLabel;
  std::string logText;  // not saved: the view's value at the tracking pointer
  int32_t negativeLogic = 0;
  EdgeList edges;
  std::vector<SMask> masks;
  std::string expression;
  double expressionDelay = 0.0;
  int32_t quickUpdate = 0;
  int32_t isTruthTable = 0;
  double period = 0.0;   // time-scale row: tick width, negated in angle mode
  double duty = 100.0;   // sine: start angle in degrees
  double phase = 0.0;
  int32_t lengthMode = 2;  // clock: 0 fixed, 1 automatic, 2 unlimited
  double endTime = 0.0;
  int32_t startLogic = 0;  // kind 0: 0 time-scale row, -1 blank row
  int32_t basePosition = 0;
  int32_t edgeAngle = 75;
  int32_t truncated = 0;
  std::string periodText;
  int32_t busWidth = 1;
  int32_t radix = RADIX_DEC;
  std::string prefix;
  std::string suffix;
  int32_t zeroPad = 0;
  int32_t underscore = 0;
  int32_t rowHeight = 24;
  std::string fontFace{DefaultFontFace};
  int32_t fontHeight = 12;
  int32_t fontWeight = 400;
  int32_t italic = 0;
  int32_t color = 0;
  int32_t arrow = 0;
  int32_t fitHeight = 0;
  int32_t lineWidth = 1;
  int32_t lineStyle = 0;
  int32_t smoothSlow = 0;

  bool HasWaveform() const { return kind != KIND_ROW; }
  bool IsTimeScaleRow() const { return kind == KIND_ROW && startLogic != -1; }
  bool IsBlankRow() const { return kind == KIND_ROW && startLogic == -1; }

  // The style new change points of this row take.
  EdgeStyle RowEdgeStyle() const { return {color, lineWidth, lineStyle, arrow, edgeAngle}; }

  // Index of the change point whose segment holds absolute time t, or -1.
  int SegmentAt(double t) const;
  // SegmentAt, then that change point's value and text. Gives the index, or
  // -1 (value -1, text emptied) when there is none.
  int ValueAt(double t, int& value, std::string& text) const;
  // The last change point at or before relTime + originTime, or -1. `exact`
  // tells whether its time equals that time.
  int FindEdge(double relTime, double originTime, bool* exact = nullptr) const;
  // The style fields of the change point FindEdge gives; false when none.
  bool EdgeStyleAt(double relTime, double originTime, EdgeStyle& style) const;
  // Height of the waveform above the base line at absolute time t in pixels,
  // or -1.
  int LevelAt(double t, double originTime) const;
  SinePhase SinePhaseAt(double t) const;
  int WaveHeight() const;
  int MeanEdgeAngle() const;

  // Field by field, logText included.
  bool operator==(const CSignal&) const = default;
};

// Level fractions of the waveform height at the start and the end of a
// segment of value v. Values outside the table read as X (mid level).
double StartFraction(int v);
double EndFraction(int v);
// The value a new segment takes when a change point splits a segment of
// value v. Values outside the table are kept.
int NextValue(int v);
int NextCapacitorValue(int v);
// The next value in the user's cycling order whose entry in `enabled` is on.
// Bus values (9, 10) and values outside the table are never changed.
int CycleValue(int v, const std::array<bool, LOGIC_VALUE_COUNT>& enabled);

// Bus value text.
bool ParseBusValue(std::string_view text, int radix, uint64_t& value,
                   std::array<int, 64>* bits = nullptr);  // bits[0] is bit 0
std::string FormatBusValue(uint64_t value, int width, int radix, bool zeroPad, bool underscore);
bool ParseRadixInt(std::string_view text, int radix, int32_t& value);
uint64_t BusMask(int n);

// The creation record every new row is built from (add-row command,
// importers, generators).
struct SignalParams {
  int32_t kind = KIND_SIGNAL;
  std::string name;
  std::string ioLabel;
  int32_t negativeLogic = 0;
  // Signal/pattern/clock: 0 L, 1 H, 2 Z, 3 X. Bus: 0 zeros, 1 ones, 2 Z, 3 X.
  int32_t startValue = 0;
  double period = 0.0;
  double duty = 100.0;  // duty in percent, or a sine's start angle
  double phase = 0.0;
  std::string periodText;
  int32_t lengthMode = 2;
  int32_t basePosition = 0;
  int32_t busWidth = 1;
  int32_t radix = RADIX_DEC;
  std::string prefix;
  std::string suffix;
  int32_t zeroPad = 0;
  int32_t underscore = 0;
  std::string fontFace{DefaultFontFace};
  int32_t fontHeight = 12;
  int32_t fontWeight = 400;
  int32_t italic = 0;
  int32_t color = 0;
  int32_t edgeAngle = 75;
  int32_t arrow = 0;
  int32_t fitHeight = 0;
  int32_t smoothSlow = 0;
  int32_t lineWidth = 1;
  int32_t lineStyle = 0;
  double endTime = 0.0;
  // Pixel height of the name as measured in the row's font; 0 when not
  // measured.
  int32_t nameHeight = 0;

  void SetStyle(const RowStyle& style);
};

CSignal MakeSignal(const SignalParams& params);

namespace detail {
inline const CSignal& AsSignal(const CSignal& row) { return row; }
template <class P>
  requires requires(const P& p) {
    { *p } -> std::convertible_to<const CSignal&>;
  }
const CSignal& AsSignal(const P& row) {
  return *row;
}
}  // namespace detail

// Number of rows with a waveform, over rows held by value or by pointer.
template <class Rows>
int CountWaveRows(const Rows& rows) {
  int count = 0;
  for (const auto& row : rows) {
    if (detail::AsSignal(row).HasWaveform()) ++count;
  }
  return count;
}

}  // namespace pulsor
