#include "model/time_value.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace pulsor {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// White space as the C library's conversions skip it.
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Length of the run of digits and dots starting at `from`.
size_t DigitDotRun(std::string_view text, size_t from) {
  size_t end = from;
  while (end < text.size() && (IsDigit(text[end]) || text[end] == '.')) ++end;
  return end - from;
}

// printf("%lf") of the value, correctly rounded to six decimals. Independent
// of the process locale, which a GUI toolkit may have changed.
std::string FixedSix(double value) {
  char buffer[512];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  if (ec != std::errc()) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  return std::string(buffer, end);
}

// Drops trailing zeros, and the dot when nothing is left after it.
std::string TrimZeros(std::string text) {
  size_t i = text.size();
  while (i > 0 && text[i - 1] == '0') --i;
  if (i == 0) return text;
  if (text[i - 1] == '.') {
    text.resize(i - 1);
  } else {
    text.resize(i);
  }
  return text;
}

// The shared tail of the time formatters: a value that prints as zero is "0"
// without a unit.
std::string FormatWithUnit(double value, std::string_view unit) {
  std::string number = TrimZeros(FixedSix(value));
  if (AtoF(number) == 0.0) return "0";
  number += unit;
  return number;
}

// The unit index FormatTime chooses for a magnitude, and the value scaled to it.
int ChooseTimeUnit(double magnitude, double& scaled) {
  if (magnitude < 1.0) {
    scaled = magnitude * 1000.0;
    return 0;
  }
  int index = 1;
  scaled = magnitude;
  while (scaled >= 1000.0 && index < 5) {
    scaled /= 1000.0;
    ++index;
  }
  return index;
}

}  // namespace

std::string_view TimeUnitName(int unitIndex) {
  if (unitIndex < 0 || unitIndex >= static_cast<int>(TimeUnitNames.size())) return {};
  return TimeUnitNames[static_cast<size_t>(unitIndex)];
}

double AtoF(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  double value = 0.0;
  if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
    auto [ptr, ec] = std::from_chars(first + 2, last, value, std::chars_format::hex);
    if (ec == std::errc::result_out_of_range) value = std::numeric_limits<double>::infinity();
    if (ptr == first + 2) value = 0.0;  // "0x" alone reads as the zero before it
  } else {
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::invalid_argument) value = 0.0;
    if (ec == std::errc::result_out_of_range) {
      // Overflow gives infinity, underflow zero, as the C library does.
      const char* e = first;
      while (e < last && (IsDigit(*e) || *e == '.')) ++e;
      bool tinyExponent = e < last && (*e == 'e' || *e == 'E') && e + 1 < last && e[1] == '-';
      value = tinyExponent ? 0.0 : std::numeric_limits<double>::infinity();
    }
  }
  return negative ? -value : value;
}

int AtoI(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  long long value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 1LL << 40) break;  // far past the int range: saturate below
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

bool ParseTime(std::string_view text, double& ps) {
  if (text.empty()) return false;
  if (!IsDigit(text[0]) && text[0] != '-') return false;
  size_t runStart = text[0] == '-' ? 1 : 0;
  size_t run = DigitDotRun(text, runStart);
  if (run == 0) return false;
  size_t runEnd = runStart + run;
  // A second dot ends the number, as the C conversion does.
  double number = AtoF(text.substr(0, runEnd));
  double multiplier = 1000.0;  // a bare number is nanoseconds
  if (runEnd < text.size()) {
    switch (text[runEnd]) {
      case 'f': case 'F': multiplier = 0.001; break;
      case 'p': case 'P': multiplier = 1.0; break;
      case 'n': case 'N': multiplier = 1000.0; break;
      case 'u': case 'U': multiplier = 1e6; break;
      case 'm': multiplier = 1e9; break;  // upper-case M is mega, never milli
      case 's': case 'S': multiplier = 1e12; break;
      default: return false;
    }
  }
  ps = number * multiplier;
  return true;
}

bool ParseFrequency(std::string_view text, double& periodPs) {
  if (text.empty()) return false;
  size_t runStart = IsDigit(text[0]) ? 0 : 1;
  size_t run = DigitDotRun(text, runStart);
  if (run == 0) return false;
  size_t runEnd = runStart + run;
  if (runEnd >= text.size()) return false;  // a frequency needs its unit
  double multiplier = 0.0;
  switch (text[runEnd]) {
    case 'H': case 'h': multiplier = 1.0; break;
    case 'K': case 'k': multiplier = 1e3; break;
    case 'M': multiplier = 1e6; break;  // lower-case m is milli, never a frequency
    case 'G': case 'g': multiplier = 1e9; break;
    case 'T': case 't': multiplier = 1e12; break;
    default: return false;
  }
  double number = AtoF(text.substr(0, runEnd));
  // A frequency of zero has no period; refusing it keeps infinite periods out
  // of every clock and sine.
  if (number == 0.0 || !std::isfinite(number)) return false;
  periodPs = (1e12 / number) / multiplier;
  return true;
}

bool ParsePeriod(std::string_view text, double& periodPs) {
  return ParseTime(text, periodPs) || ParseFrequency(text, periodPs);
}

int ClassifyTimeText(std::string_view text) {
  double ignored = 0.0;
  if (ParseTime(text, ignored)) return 1;
  if (ParseFrequency(text, ignored)) return 2;
  return 0;
}

double ParsePeriodOrFail(std::string_view text) {
  double period = 0.0;
  return ParsePeriod(text, period) ? period : -1.0;
}

double ParseTimeOrZero(std::string_view text) {
  double time = 0.0;
  return ParseTime(text, time) ? time : 0.0;
}

bool ParseNumberInUnit(std::string_view text, int unitIndex, double& ps) {
  if (text.empty() || unitIndex < 0 || unitIndex > 5) return false;
  for (char c : text) {
    if (!IsDigit(c) && c != '+' && c != '-' && c != '.') return false;
  }
  ps = AtoF(text) * std::pow(1000.0, unitIndex - 1);
  return true;
}

double ParseDutyPercent(std::string_view text) {
  double duty = AtoF(text);
  return (duty > 0.0 && duty < 100.0) ? duty : -1.0;
}

int ParseBusWidth(std::string_view text) {
  int width = AtoI(text);
  return (width >= 2 && width <= 64) ? width : -1;
}

double NormalizeAngle(std::string_view text) {
  double angle = AtoF(text);
  if (!std::isfinite(angle)) return 0.0;
  // fmod instead of repeated steps of 360, so a huge entry cannot hang.
  angle = std::fmod(angle, 360.0);
  if (angle < 0.0) angle += 360.0;
  if (angle >= 360.0) angle -= 360.0;
  return angle;
}

std::string FormatNumber(double value) { return TrimZeros(FixedSix(value)); }

std::string FormatTime(double ps) {
  if (ps == 0.0) return "0";
  double scaled = 0.0;
  int index = ChooseTimeUnit(std::fabs(ps), scaled);
  return FormatWithUnit(ps < 0.0 ? -scaled : scaled, TimeUnitNames[static_cast<size_t>(index)]);
}

std::string FormatFrequency(double periodPs) {
  if (periodPs == 0.0) return "0";
  double hertz = 1e12 / std::fabs(periodPs);
  size_t index = 0;
  while (hertz >= 1000.0 && index < FrequencyUnitNames.size() - 1) {
    hertz /= 1000.0;
    ++index;
  }
  return FormatWithUnit(hertz, FrequencyUnitNames[index]);
}

std::string FormatTimeInUnit(double ps, int unitIndex) {
  return FormatWithUnit(ps * 1000.0 / std::pow(1000.0, unitIndex), "");
}

std::string TimeUnitOf(double ps, bool withZero) {
  int index = 0;
  if (ps != 0.0) {
    double scaled = 0.0;
    index = ChooseTimeUnit(std::fabs(ps), scaled);
  }
  std::string name(TimeUnitNames[static_cast<size_t>(index)]);
  return withZero ? "0" + name : name;
}

std::string TrimBlanks(std::string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
  return std::string(text.substr(first, last - first));
}

long long ParseUnsigned(std::string_view text) {
  long long value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return -1;
    const int digit = c - '0';
    // The digit itself decides: the largest value is still accepted.
    if (value > (std::numeric_limits<long long>::max() - digit) / 10) return -1;  // too large to hold
    value = value * 10 + digit;
  }
  return value;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string result;
  result.reserve(text.size());
  size_t pos = 0;
  for (;;) {
    size_t hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    result.append(text.substr(pos, hit - pos));
    result.append(to);
    pos = hit + from.size();
  }
  result.append(text.substr(pos));
  return result;
}

int FindFrom(std::string_view text, std::string_view what, int start) {
  size_t pos = start < 0 ? 0 : static_cast<size_t>(start);
  while (pos <= text.size()) {
    size_t hit = text.find(what, pos);
    if (hit == std::string_view::npos) return -1;
    // Texts are UTF-8: a hit inside a character (on a continuation byte) is
    // no hit.
    if (hit == text.size() || (static_cast<unsigned char>(text[hit]) & 0xC0) != 0x80) {
      return static_cast<int>(hit);
    }
    pos = hit + 1;
  }
  return -1;
}

std::string StripLastChar(std::string_view text, char c) {
  if (!text.empty() && text.back() == c) text.remove_suffix(1);
  return std::string(text);
}

int32_t ClampToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

long long ReadLine(std::FILE* file, std::string& line) {
  line.clear();
  int c = 0;
  while ((c = std::fgetc(file)) != EOF) {
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  if (line.empty() && c == EOF) return -1;
  return static_cast<long long>(line.size());
}

}  // namespace pulsor
