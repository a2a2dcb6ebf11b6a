#include "model/signal.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/pixel_limits.h"
#include "model/time_value.h"

namespace pulsor {

namespace {

// Level fractions of the waveform height, indexed by logic value.
constexpr std::array<double, LOGIC_VALUE_COUNT> kStartFraction = {
    0.0, 1.0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.0, 1.0, 0.5, 0.5, 0.33, 0.66};
constexpr std::array<double, LOGIC_VALUE_COUNT> kEndFraction = {
    0.0, 1.0, 0.5, 0.5, 0.5, 0.5, 0.5, 1.0, 0.0, 0.5, 0.5, 0.33, 0.66};
constexpr std::array<int, LOGIC_VALUE_COUNT> kNextValue = {1, 0, 0, 0, 0, 1, 0, 1, 0, 9, 10, 12, 1};
constexpr std::array<int, LOGIC_VALUE_COUNT> kNextCapacitorValue = {7, 8, 0, 0, 0, 0, 0, 1, 0, 9, 10, 0, 1};

// The order in which the user steps through values; bus values take no part.
constexpr std::array<int, 11> kCycleOrder = {LV_L,   LV_Q1,  LV_Q2,  LV_H,   LV_Z,  LV_X,
                                             LV_HL,  LV_DLH, LV_DHL, LV_ALH, LV_AHL};

bool InTable(int v) { return v >= 0 && v < LOGIC_VALUE_COUNT; }

int32_t ClampToInt32(long long value) {
  return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Orders change points by time for the binary searches.
bool TimeBeforeEdge(double t, const SEdge& edge) { return t < edge.time; }

// Index of the last change point at or before absolute time t, or -1, with
// the rules a row's change point lookup follows at the ends.
int FindEdgeAbsolute(const CSignal& row, double t, bool* exact) {
  if (exact) *exact = false;
  const auto& edges = row.edges;
  if (row.kind == KIND_ROW || edges.empty() || !(t >= 0.0) || t > edges.back().time) return -1;
  // A row with one or two change points has a single segment; callers get it
  // without an exact hit.
  if (edges.size() <= 2) return 0;
  auto after = std::upper_bound(edges.begin(), edges.end(), t, TimeBeforeEdge);
  if (after == edges.begin()) return -1;
  const int k = static_cast<int>(after - edges.begin()) - 1;
  if (exact) *exact = edges[static_cast<size_t>(k)].time == t;
  return k;
}

// The period a sine segment carries in its text; 0 when it has none that can
// be used (a broken text would otherwise spread NaN through the phase).
double SegmentPeriod(const SEdge& edge) {
  const double period = AtoF(edge.text.view());
  return std::isfinite(period) ? period : 0.0;
}

// The phase a segment of this length adds.
double PhaseAdvance(double length, double period) {
  return std::fmod(length, period) * 360.0 / period;
}

// The level inside a slow rise or fall from change point k to k + 1.
int SlowChangeLevel(const CSignal& row, size_t k, double t, int height) {
  if (k + 1 >= row.edges.size()) return -1;
  const double t0 = row.edges[k].time;
  const double t1 = row.edges[k + 1].time;
  if (!(t1 > t0)) return -1;
  const bool rise = row.edges[k].value() == LV_ALH;
  double level = 0.0;
  if (row.kind == KIND_SIGNAL) {
    level = rise ? height * (t - t0) / (t1 - t0) : height * (t1 - t) / (t1 - t0);
  } else if (row.kind == KIND_CAPACITOR) {
    // A charge curve: log10 of the percentage elapsed, 0 to 2.
    const double percent = std::clamp(100.0 * (t - t0) / (t1 - t0), 1.0, 100.0);
    const double charge = std::log10(percent);
    level = rise ? height * charge / 2.0 : height * (2.0 - charge) / 2.0;
  } else {
    return -1;
  }
  return ClampToInt(std::floor(level));
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 2, 8, 10 or 16 for the radix codes 0..3; 0 for anything else.
int RadixBase(int radix) {
  switch (radix) {
    case RADIX_BIN: return 2;
    case RADIX_OCT: return 8;
    case RADIX_DEC: return 10;
    case RADIX_HEX: return 16;
    default: return 0;
  }
}

// Binary bus text with the level letters read as digits.
std::string MapBinaryLetters(std::string_view text) {
  std::string mapped(text);
  for (char& c : mapped) {
    switch (c) {
      case 'L': case 'l': c = '0'; break;
      case 'H': case 'h': c = '1'; break;
      case 'z': c = 'Z'; break;
      case 'x': c = 'X'; break;
      default: break;
    }
  }
  return mapped;
}

int BitValueOf(char c) {
  switch (c) {
    case '0': return LV_L;
    case '1': return LV_H;
    case 'Z': return LV_Z;
    default: return LV_X;
  }
}

std::string GroupByFour(const std::string& digits) {
  if (digits.size() <= 4) return digits;
  std::string grouped;
  grouped.reserve(digits.size() + digits.size() / 4);
  const size_t head = digits.size() % 4 == 0 ? 4 : digits.size() % 4;
  grouped.append(digits, 0, head);
  for (size_t i = head; i < digits.size(); i += 4) {
    grouped.push_back('_');
    grouped.append(digits, i, 4);
  }
  return grouped;
}

// The first change point of a new row, in the row's own style.
SEdge FirstEdge(const CSignal& row, const SignalParams& params) {
  SEdge edge;
  edge.time = 0.0;
  edge.SetStyle(row.RowEdgeStyle());
  switch (row.kind) {
    case KIND_BUS:
      if (params.startValue == 2) {
        edge.SetValue(LV_Z);
      } else if (params.startValue == 3) {
        edge.SetValue(LV_X);
      } else {
        const uint64_t bits = params.startValue == 1 ? BusMask(row.busWidth) : 0;
        edge.SetValue(LV_BUS);
        edge.text = FormatBusValue(bits, row.busWidth, row.radix, row.zeroPad != 0, row.underscore != 0);
      }
      break;
    case KIND_SINE:
      edge.SetValue(0);  // no attenuation
      edge.text = FormatNumber(row.period);
      break;
    case KIND_CAPACITOR:
      edge.SetValue(LV_L);
      break;
    case KIND_CLOCK:
      edge.SetValue(row.startLogic);
      break;
    default:
      edge.SetValue(params.startValue >= LV_L && params.startValue <= LV_X ? params.startValue : LV_L);
      break;
  }
  return edge;
}

}  // namespace

// ---- queries ----------------------------------------------------------------

int CSignal::SegmentAt(double t) const {
  if (kind == KIND_ROW || edges.empty() || !(t >= 0.0) || t > edges.back().time) return -1;
  auto after = std::upper_bound(edges.begin() + 1, edges.end(), t, TimeBeforeEdge);
  return static_cast<int>(after - edges.begin()) - 1;
}

int CSignal::ValueAt(double t, int& value, std::string& text) const {
  const int k = SegmentAt(t);
  if (k < 0) {
    value = -1;
    text.clear();
    return -1;
  }
  const SEdge& edge = edges[static_cast<size_t>(k)];
  value = edge.value();
  text.assign(edge.text.view());
  return k;
}

int CSignal::FindEdge(double relTime, double originTime, bool* exact) const {
  return FindEdgeAbsolute(*this, relTime + originTime, exact);
}

bool CSignal::EdgeStyleAt(double relTime, double originTime, EdgeStyle& style) const {
  const int k = FindEdge(relTime, originTime);
  if (k < 0) return false;
  style = edges[static_cast<size_t>(k)].Style();
  return true;
}

int CSignal::LevelAt(double t, double originTime) const {
  const int height = WaveHeight();
  if (kind == KIND_SINE) {
    if (!(t < endTime) || edges.empty()) return -1;
    // Anchored at the origin, the wave passes its start angle there.
    const double offset = basePosition == 1 ? duty - SinePhaseAt(originTime).phase : 0.0;
    const SinePhase sine = SinePhaseAt(t);
    const double y = std::floor(std::sin((sine.phase + offset) * 0.01745329251993278) * height / 2.0 *
                                sine.amplitude);
    const double level = std::floor(y + height / 2.0);
    if (std::isnan(level)) return -1;
    return level < 0.0 ? 0 : ClampToInt(level);
  }

  // Search on the absolute time itself: going through t - origin and back
  // could miss a change point by a rounding step.
  const int found = FindEdgeAbsolute(*this, t, nullptr);
  if (found < 0) return -1;
  const size_t k = static_cast<size_t>(found);
  const int value = edges[k].value();
  if (t == edges[k].time) {
    if (k == 0) return ClampToInt(std::floor(height * StartFraction(value)));
    // On a change point: half-way between the two segments' levels.
    return ClampToInt(std::floor(height * (EndFraction(edges[k - 1].value()) + StartFraction(value)) / 2.0));
  }
  if (value != LV_ALH && value != LV_AHL) return ClampToInt(std::floor(height * StartFraction(value)));
  return SlowChangeLevel(*this, k, t, height);
}

SinePhase CSignal::SinePhaseAt(double t) const {
  SinePhase result;
  result.phase = duty;
  if (edges.empty()) return result;
  size_t k = 0;
  // Whole segments before t each add the phase their length covers.
  while (k + 1 < edges.size() && edges[k + 1].time <= t) {
    const double period = SegmentPeriod(edges[k]);
    if (period != 0.0) result.phase += PhaseAdvance(edges[k + 1].time - edges[k].time, period);
    ++k;
  }
  const double period = SegmentPeriod(edges[k]);
  result.period = period;
  if (period == 0.0) return result;
  result.amplitude = 1.0 - edges[k].value() / 100.0;
  result.phase += PhaseAdvance(t - edges[k].time, period);
  return result;
}

int CSignal::WaveHeight() const {
  // Held to what a screen can show: a file may bring any height, and the
  // painters and hit tests add and subtract wave heights in int.
  if (fitHeight) return std::max(1, ClampLength(rowHeight) - 8);
  return ClampFontHeight(fontHeight) + 4;
}

int CSignal::MeanEdgeAngle() const {
  if (edges.empty()) return 60;
  long long sum = 0;
  for (const SEdge& edge : edges) sum += edge.edgeAngle();
  const long long mean = sum / static_cast<long long>(edges.size());
  if (mean < 50) return 45;
  if (mean < 70) return 60;
  if (mean < 80) return 75;
  return 90;
}

// ---- value tables -------------------------------------------------------------

double StartFraction(int v) { return InTable(v) ? kStartFraction[static_cast<size_t>(v)] : 0.5; }

double EndFraction(int v) { return InTable(v) ? kEndFraction[static_cast<size_t>(v)] : 0.5; }

int NextValue(int v) { return InTable(v) ? kNextValue[static_cast<size_t>(v)] : v; }

int NextCapacitorValue(int v) { return InTable(v) ? kNextCapacitorValue[static_cast<size_t>(v)] : v; }

int CycleValue(int v, const std::array<bool, LOGIC_VALUE_COUNT>& enabled) {
  auto at = std::find(kCycleOrder.begin(), kCycleOrder.end(), v);
  if (at == kCycleOrder.end()) return v;  // bus values and unknown codes stay
  size_t position = static_cast<size_t>(at - kCycleOrder.begin());
  for (int step = 0; step < 13; ++step) {
    position = (position + 1) % kCycleOrder.size();
    const int candidate = kCycleOrder[position];
    if (enabled[static_cast<size_t>(candidate)]) return candidate;
  }
  return v;
}

// ---- bus value text -------------------------------------------------------------

bool ParseBusValue(std::string_view text, int radix, uint64_t& value, std::array<int, 64>* bits) {
  std::string digits;
  digits.reserve(text.size());
  for (char c : text) {
    if (c != '_') digits.push_back(c);
  }
  value = 0;
  if (bits) bits->fill(LV_X);

  if (radix == RADIX_BIN) {
    const std::string mapped = MapBinaryLetters(digits);
    bool ok = true;
    for (char c : mapped) {
      if (c == '0' || c == '1') {
        if (ok) value = value * 2 + static_cast<uint64_t>(c - '0');
      } else {
        ok = false;
      }
    }
    // The per-bit levels are wanted even for texts with Z or X in them.
    if (bits) {
      const size_t count = std::min<size_t>(mapped.size(), bits->size());
      for (size_t i = 0; i < count; ++i) (*bits)[i] = BitValueOf(mapped[mapped.size() - 1 - i]);
    }
    return ok;
  }

  const int base = RadixBase(radix);
  if (base == 0) return false;
  for (char c : digits) {
    const int digit = DigitValue(c);
    if (digit < 0 || digit >= base) return false;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);  // wraps modulo 2^64
  }
  return true;
}

std::string FormatBusValue(uint64_t value, int width, int radix, bool zeroPad, bool underscore) {
  int base = RadixBase(radix);
  if (base == 0) base = 10;
  std::string digits;
  do {
    digits.push_back("0123456789abcdef"[value % static_cast<uint64_t>(base)]);
    value /= static_cast<uint64_t>(base);
  } while (value != 0);
  std::reverse(digits.begin(), digits.end());

  if (zeroPad) {
    // A bus holds at most 64 bits; a wider width read from a file pads no further.
    const int bitsWide = std::clamp(width, 0, 64);
    size_t wanted = 0;
    if (base == 2) wanted = static_cast<size_t>(bitsWide);
    if (base == 8) wanted = static_cast<size_t>((bitsWide - 1) / 3 + 1);
    if (base == 16) wanted = static_cast<size_t>((bitsWide - 1) / 4 + 1);
    if (digits.size() < wanted) digits.insert(0, wanted - digits.size(), '0');
  }
  return underscore ? GroupByFour(digits) : digits;
}

bool ParseRadixInt(std::string_view text, int radix, int32_t& value) {
  if (text.empty()) return false;
  const int base = RadixBase(radix);
  if (base == 0) return false;
  size_t i = 0;
  bool negative = false;
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    i = 1;
  }
  uint32_t accumulated = 0;  // unsigned, so an oversized number wraps instead of overflowing
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i]);
    if (digit < 0 || digit >= base) return false;
    accumulated = accumulated * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
  }
  if (negative) accumulated = 0u - accumulated;
  value = static_cast<int32_t>(accumulated);
  return true;
}

uint64_t BusMask(int n) {
  if (n <= 0) return 0;
  if (n >= 64) return ~uint64_t{0};
  return (uint64_t{1} << n) - 1;
}

// ---- construction -----------------------------------------------------------------

void SignalParams::SetStyle(const RowStyle& style) {
  fontFace = style.fontFace;
  fontHeight = style.fontHeight;
  fontWeight = style.fontWeight;
  italic = style.italic;
  color = style.color;
  edgeAngle = style.edgeAngle;
  lineWidth = style.lineWidth;
  lineStyle = style.lineStyle;
  arrow = style.arrow;
  fitHeight = style.fitHeight;
  smoothSlow = style.smoothSlow;
}

CSignal MakeSignal(const SignalParams& params) {
  CSignal row;
  row.kind = params.kind;
  row.name = params.name;
  row.ioLabel = params.ioLabel;
  row.negativeLogic = params.negativeLogic;
  row.period = params.period;
  row.duty = params.duty;
  row.phase = params.phase;
  row.periodText = params.periodText;
  row.lengthMode = params.lengthMode;
  row.basePosition = params.basePosition;
  row.busWidth = params.busWidth;
  row.radix = params.radix;
  row.prefix = params.prefix;
  row.suffix = params.suffix;
  row.zeroPad = params.zeroPad;
  row.underscore = params.underscore;
  row.fontFace = params.fontFace;
  row.fontHeight = params.fontHeight;
  row.fontWeight = params.fontWeight;
  row.italic = params.italic;
  row.color = params.color;
  row.edgeAngle = params.edgeAngle;
  row.arrow = params.arrow;
  row.fitHeight = params.fitHeight;
  row.smoothSlow = params.smoothSlow;
  row.lineWidth = params.lineWidth;
  row.lineStyle = params.lineStyle;
  row.endTime = params.endTime > 0.0 ? params.endTime : 0.0;
  // Room for the name: the font height, or the measured name when taller.
  row.rowHeight = ClampToInt32(std::max<long long>(static_cast<long long>(params.fontHeight) + 12,
                                                   static_cast<long long>(params.nameHeight) + 12));

  if (row.kind == KIND_ROW) {
    if (row.name == TimeScaleRowName) {
      row.startLogic = 0;
      row.rowHeight = ClampToInt32(static_cast<long long>(row.rowHeight) + 12);  // room for the tick labels
    } else {
      row.startLogic = -1;
    }
    return row;
  }
  if (row.kind == KIND_CLOCK) row.startLogic = params.startValue == LV_H ? LV_H : LV_L;
  row.edges.push_back(FirstEdge(row, params));
  return row;
}

}  // namespace pulsor
