#pragma once
// Times, frequencies and their text forms, plus the small text helpers that the
// file readers and writers share.
//
// Every time is a double counting picoseconds (a TimeValue). A frequency is
// never stored; a clock or sine keeps its period.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace pulsor {

using TimeValue = double;

// Index i stands for 1000^(i-1) ps: 0 fs, 1 ps, 2 ns, 3 us, 4 ms, 5 s.
inline constexpr std::array<std::string_view, 6> TimeUnitNames = {"fs", "ps", "ns", "us", "ms", "s"};
// Index j stands for 1000^j Hz.
inline constexpr std::array<std::string_view, 5> FrequencyUnitNames = {"Hz", "KHz", "MHz", "GHz", "THz"};

// The unit name for an index, empty outside 0..5.
std::string_view TimeUnitName(int unitIndex);

bool ParseTime(std::string_view text, double& ps);
bool ParseFrequency(std::string_view text, double& periodPs);
bool ParsePeriod(std::string_view text, double& periodPs);
int ClassifyTimeText(std::string_view text);                 // 1 time, 2 frequency, 0 neither
double ParsePeriodOrFail(std::string_view text);             // -1 on failure
double ParseTimeOrZero(std::string_view text);
bool ParseNumberInUnit(std::string_view text, int unitIndex, double& ps);
double ParseDutyPercent(std::string_view text);              // -1 on failure
int ParseBusWidth(std::string_view text);                    // -1 on failure
double NormalizeAngle(std::string_view text);

std::string FormatTime(double ps);
std::string FormatFrequency(double periodPs);
std::string FormatTimeInUnit(double ps, int unitIndex);
std::string FormatNumber(double value);
std::string TimeUnitOf(double ps, bool withZero);

// Shared text helpers.
std::string TrimBlanks(std::string_view text);
long long ParseUnsigned(std::string_view text);              // -1 on failure
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
int FindFrom(std::string_view text, std::string_view what, int start);
std::string StripLastChar(std::string_view text, char c);
int32_t ClampToInt(double value);

// Reads up to and including the next line feed into `line`. Gives the line's
// length, or -1 at end of file when nothing was read.
long long ReadLine(std::FILE* file, std::string& line);

// The decimal conversions the parsers build on, with the C library's
// behaviour (leading white space skipped, conversion stops at the first
// character that cannot continue the number, 0 when there is none).
double AtoF(std::string_view text);
int AtoI(std::string_view text);

}  // namespace pulsor
