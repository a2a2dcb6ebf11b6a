/*
 * Exercises the text conversions in time_value.h from tables of cases. Each parser gets strings
 * and is checked for its success flag and its value in picoseconds; frequencies are checked as the
 * period they give. Formatters are checked the other way, from picosecond values to exact strings,
 * including unit choice, rounding to six decimals and sign near zero. The remaining tests pin down
 * the small string, integer and file-reading helpers, including their results on empty, malformed
 * and out-of-range input.
 */
#include "model/time_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace pulsor {
namespace {

struct ParseCase {
  const char* text;
  bool ok;
  // Expected result in picoseconds; for ParseFrequency it is the period, so 100MHz expects 10000.
  // It is ignored when ok is false.
  double ps;
};

TEST(ParseTime, AcceptsAndRefusesAsDocumented) {
  // A bare number is read as nanoseconds: "10" gives 10000 ps. A leading plus, a leading blank, an
  // exponent and a fraction with no integer part are refused, yet "-.5ns" is accepted; "1Ms" is
  // refused although "1ms" means milliseconds.
  const ParseCase cases[] = {
      {"10ns", true, 10000},      {"10n", true, 10000},        {"10N", true, 10000},
      {"10nsec", true, 10000},    {"10nanoseconds", true, 10000}, {"10", true, 10000},
      {"500", true, 500000},      {"-10ns", true, -10000},     {"1ms", true, 1e9},
      {"0.5us", true, 500000},    {"5.", true, 5000},          {"1.2.3ns", true, 1200},
      {"2fs", true, 0.002},       {"3P", true, 3},             {"4U", true, 4e6},
      {"1s", true, 1e12},         {"1S", true, 1e12},          {"-.5ns", true, -500},
      {"", false, 0},             {"10 ns", false, 0},         {"+10ns", false, 0},
      {"1Ms", false, 0},          {"1e3ns", false, 0},         {".5us", false, 0},
      {"-", false, 0},            {"-ns", false, 0},           {" 10ns", false, 0},
      {"10Hz", false, 0},         {"abc", false, 0},
  };
  for (const ParseCase& c : cases) {
    // A sentinel, so that a call that reports success without writing its output cannot match the
    // expected value.
    double ps = -12345;
    EXPECT_EQ(ParseTime(c.text, ps), c.ok) << c.text;
    if (c.ok) EXPECT_DOUBLE_EQ(ps, c.ps) << c.text;
  }
}

TEST(ParseFrequency, AcceptsAndRefusesAsDocumented) {
  // Unlike ParseTime, a sign and a leading blank are accepted, but a number with no unit is
  // refused. The period is 1e12 divided by the hertz value, so 2.5MHz gives 400000 ps.
  const ParseCase cases[] = {
      {"1MHz", true, 1e6},     {"100MHz", true, 10000},  {"100M", true, 10000},
      {"100Mega", true, 10000}, {"1KHz", true, 1e9},     {"1kHz", true, 1e9},
      {"1Hz", true, 1e12},     {"1hz", true, 1e12},      {"1GHz", true, 1000},
      {"1g", true, 1000},      {"1THz", true, 1},        {"1t", true, 1},
      {"-1MHz", true, -1e6},   {"+1MHz", true, 1e6},     {" 1MHz", true, 1e6},
      {"2.5MHz", true, 400000},
      {"", false, 0},          {"1mHz", false, 0},       {"100", false, 0},
      {"1 MHz", false, 0},     {"MHz", false, 0},        {"--1MHz", false, 0},
      // Zero has no period: refused rather than giving an infinite one.
      {"0Hz", false, 0},       {"0MHz", false, 0},       {"a1MHz", false, 0},
  };
  for (const ParseCase& c : cases) {
    double ps = -12345;
    EXPECT_EQ(ParseFrequency(c.text, ps), c.ok) << c.text;
    if (c.ok) EXPECT_DOUBLE_EQ(ps, c.ps) << c.text;
  }
}

TEST(ParsePeriod, TriesTimeThenFrequency) {
  struct Case {
    const char* text;
    // ClassifyTimeText's code: 1 for time text, 2 for frequency text, 0 for neither; a period of
    // -1 is ParsePeriodOrFail's failure value.
    int kind;
    double period;  // ParsePeriodOrFail
  } cases[] = {
      {"100MHz", 2, 10000}, {"100ms", 1, 1e11}, {"100", 1, 100000},
      {"abc", 0, -1},       {"0Hz", 0, -1},     {"", 0, -1},
  };
  // "100" is classed as time because time is tried first, so a bare number means nanoseconds, not
  // hertz.
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyTimeText(c.text), c.kind) << c.text;
    EXPECT_DOUBLE_EQ(ParsePeriodOrFail(c.text), c.period) << c.text;
  }
  EXPECT_DOUBLE_EQ(ParseTimeOrZero("2us"), 2e6);
  // ParseTimeOrZero reports failure as 0, so a blank before the unit gives 0.
  EXPECT_DOUBLE_EQ(ParseTimeOrZero("2 us"), 0);
}

TEST(ParseNumberInUnit, ScalesByUnitIndex) {
  struct Case {
    const char* text;
    // Unit indexes run fs, ps, ns, us at 0 to 3 and s at 5: "3" in unit 0 is 0.003 ps and "2" in
    // unit 5 is 2e12 ps. Indexes outside 0 to 5 are refused, as is any trailing character.
    int unit;
    bool ok;
    double ps;
  } cases[] = {
      {"1.5", 1, true, 1.5},  {"1.5", 2, true, 1500}, {"2", 5, true, 2e12},
      {"3", 0, true, 0.003},  {"-4", 3, true, -4e6},  {"+4", 3, true, 4e6},
      {"", 2, false, 0},      {"4ns", 2, false, 0},   {"4 ", 2, false, 0},
      {"4", 6, false, 0},     {"4", -1, false, 0},
  };
  for (const Case& c : cases) {
    double ps = 0;
    EXPECT_EQ(ParseNumberInUnit(c.text, c.unit, ps), c.ok) << c.text << " unit " << c.unit;
    if (c.ok) EXPECT_DOUBLE_EQ(ps, c.ps) << c.text;
  }
}

TEST(SmallParsers, DutyWidthAngle) {
  // Duty must lie strictly between 0 and 100 and may end in a percent sign; anything else returns
  // -1.
  EXPECT_DOUBLE_EQ(ParseDutyPercent("50"), 50);
  EXPECT_DOUBLE_EQ(ParseDutyPercent("0.5"), 0.5);
  EXPECT_DOUBLE_EQ(ParseDutyPercent("99.9%"), 99.9);
  for (const char* bad : {"0", "100", "-5", "abc", "", "nan", "inf"}) {
    EXPECT_DOUBLE_EQ(ParseDutyPercent(bad), -1) << bad;
  }
  // Widths from 2 to 64 are accepted, with leading blanks and trailing text tolerated;
  // out-of-range or overflowing numbers return -1.
  EXPECT_EQ(ParseBusWidth("2"), 2);
  EXPECT_EQ(ParseBusWidth("64"), 64);
  EXPECT_EQ(ParseBusWidth(" 8bits"), 8);
  for (const char* bad : {"1", "65", "", "x", "99999999999"}) EXPECT_EQ(ParseBusWidth(bad), -1) << bad;

  // NormalizeAngle folds angles into [0, 360), so -90 becomes 270; unparsable text and infinity
  // give 0.
  struct Case {
    const char* text;
    double degrees;
  } angles[] = {{"-90", 270}, {"720", 0}, {"360", 0}, {"45.5", 45.5}, {"-720", 0},
                {"abc", 0},   {"1e300", std::fmod(1e300, 360.0)}, {"inf", 0}};
  for (const Case& c : angles) EXPECT_DOUBLE_EQ(NormalizeAngle(c.text), c.degrees) << c.text;
}

struct FormatCase {
  double value;
  const char* text;
};

// The unit is picked from the unrounded value, so 999.9999999 ps stays in ps and rounds to
// "1000ps" rather than "1ns". A value whose figure rounds to zero prints as plain "0" with no
// sign, while -0.0004 ps still shows as "-0.4fs".
TEST(FormatTime, PicksUnitBeforeRounding) {
  const FormatCase cases[] = {
      {0, "0"},          {1500, "1.5ns"},      {0.5, "500fs"},     {1e-10, "0"},
      {-2.5e6, "-2.5us"}, {1e15, "1000s"},     {3.6e15, "3600s"},  {999.9999999, "1000ps"},
      {1, "1ps"},        {1000, "1ns"},        {1e12, "1s"},       {123456, "123.456ns"},
      {1.0 / 3.0, "333.333333fs"},             {-4e-10, "0"},      {-0.0004, "-0.4fs"},     {2e9, "2ms"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(FormatTime(c.value), c.text) << c.value;
}

// The argument is a period in picoseconds and its sign is dropped: 40000 ps gives 1e12/40000 =
// 25e6 Hz, "25MHz". A period of 1e19 ps is 1e-7 Hz, which rounds to "0".
TEST(FormatFrequency, FromPeriod) {
  const FormatCase cases[] = {
      {0, "0"},        {40000, "25MHz"},   {-40000, "25MHz"}, {3, "333.333333GHz"},
      {1e12, "1Hz"},   {1e9, "1KHz"},      {1, "1THz"},       {1e-3, "1000THz"},
      {1e16, "0.0001Hz"}, {1e19, "0"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(FormatFrequency(c.value), c.text) << c.value;
}

TEST(FormatTimeInUnit, NumberWithoutUnit) {
  // The value is divided by the unit's scale and printed with no unit: 1500 ps in unit 0 is
  // 1500000 fs, and in unit 5 it is 1.5e-9 s, which rounds to "0".
  EXPECT_EQ(FormatTimeInUnit(1500, 2), "1.5");
  EXPECT_EQ(FormatTimeInUnit(1500, 0), "1500000");
  EXPECT_EQ(FormatTimeInUnit(1500, 5), "0");
  EXPECT_EQ(FormatTimeInUnit(-2500, 1), "-2500");
}

// Values are rounded to six decimals and trailing zeros are removed, so 0.1234567 becomes
// 0.123457; a tiny negative value keeps its sign as "-0".
TEST(FormatNumber, TrimsZerosButKeepsNegativeZero) {
  const FormatCase cases[] = {
      {1.5, "1.5"}, {1000, "1000"}, {0, "0"}, {-1e-10, "-0"}, {0.1234567, "0.123457"},
      {100.05, "100.05"}, {-3, "-3"}, {10, "10"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

TEST(TimeUnitOf, NamesTheUnitFormatTimeWouldUse) {
  // Zero is reported in femtoseconds; with the flag set, the expected text has a "0" before the
  // unit.
  EXPECT_EQ(TimeUnitOf(0, false), "fs");
  EXPECT_EQ(TimeUnitOf(0, true), "0fs");
  EXPECT_EQ(TimeUnitOf(10000, true), "0ns");
  EXPECT_EQ(TimeUnitOf(0.5, false), "fs");
  EXPECT_EQ(TimeUnitOf(-2e6, false), "us");
  EXPECT_EQ(TimeUnitOf(1e18, false), "s");
  EXPECT_EQ(TimeUnitName(3), "us");
  EXPECT_EQ(TimeUnitName(6), "");
  EXPECT_EQ(TimeUnitName(-1), "");
}

TEST(TextHelpers, TrimParseReplaceFind) {
  EXPECT_EQ(TrimBlanks(" \t a b \t"), "a b");
  EXPECT_EQ(TrimBlanks("\na\r"), "\na\r");  // only blanks and tabs go
  // ParseUnsigned returns 0 for empty text and -1 for any sign, non-digit or overflow.
  EXPECT_EQ(ParseUnsigned("0123"), 123);
  EXPECT_EQ(ParseUnsigned(""), 0);
  EXPECT_EQ(ParseUnsigned("-1"), -1);
  EXPECT_EQ(ParseUnsigned("12a"), -1);
  EXPECT_EQ(ParseUnsigned("99999999999999999999"), -1);

  EXPECT_EQ(ReplaceAll("aXbXc", "X", "XX"), "aXXbXXc");  // replacements are not rescanned
  // Matches are taken left to right without overlap, and an empty needle leaves the text
  // unchanged.
  EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(ReplaceAll("abc", "", "z"), "abc");

  // The result is a byte offset; a negative start counts as 0 and a start past the end finds
  // nothing.
  EXPECT_EQ(FindFrom("abcabc", "bc", 0), 1);
  EXPECT_EQ(FindFrom("abcabc", "bc", 2), 4);
  EXPECT_EQ(FindFrom("abcabc", "bc", -5), 1);
  EXPECT_EQ(FindFrom("abcabc", "x", 0), -1);
  EXPECT_EQ(FindFrom("abc", "c", 10), -1);
  // "ア" is E3 82 A2: a needle that starts inside a character never hits.
  EXPECT_EQ(FindFrom("アア", "\x82\xA2", 0), -1);
  // Each of these characters takes three bytes in UTF-8, so the third one starts at byte 6.
  EXPECT_EQ(FindFrom("日本語", "語", 0), 6);

  // Only a last character equal to the given one is removed.
  EXPECT_EQ(StripLastChar("line\n", '\n'), "line");
  EXPECT_EQ(StripLastChar("line", '\n'), "line");
  EXPECT_EQ(StripLastChar("", '\n'), "");
}

// The whole range of the result is usable: the largest value parses, one more
// fails, and only plain decimal digits are accepted.
TEST(TextHelpers, ParseUnsignedAtTheEdgesOfItsRange) {
  // The limit is 2^63-1, and leading zeros do not count against it; the values just above it, up
  // to the unsigned 64-bit maximum, return -1.
  const struct {
    const char* text;
    long long value;
  } cases[] = {
      {"9223372036854775807", 9223372036854775807LL},
      {"9223372036854775806", 9223372036854775806LL},
      {"922337203685477580", 922337203685477580LL},
      {"0009223372036854775807", 9223372036854775807LL},
      {"9223372036854775808", -1},
      {"9223372036854775809", -1},
      {"9223372036854775810", -1},
      {"18446744073709551615", -1},
      {"92233720368547758070", -1},
      {"000", 0},
      {"007", 7},
      {"", 0},
      {"+1", -1},
      {"-0", -1},
      {"-9223372036854775807", -1},
      {" 1", -1},
      {"1 ", -1},
      {"1_000", -1},
      {"\xEF\xBC\x91", -1},  // a full-width digit one
  };
  for (const auto& c : cases) EXPECT_EQ(ParseUnsigned(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextHelpers, ClampToInt) {
  // Values are truncated toward zero and saturate at the int limits; NaN gives 0.
  EXPECT_EQ(ClampToInt(1e20), 2147483647);
  EXPECT_EQ(ClampToInt(-1e20), -2147483647 - 1);
  EXPECT_EQ(ClampToInt(12.9), 12);
  EXPECT_EQ(ClampToInt(-12.9), -12);
  EXPECT_EQ(ClampToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(TextHelpers, ReadLineKeepsLineFeedAndLastLine) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::fputs("one\r\ntwo\n\nlast", file);
  // The position sits after the written text, so the file must be rewound before reading.
  std::rewind(file);
  std::string line;
  // The return value is the byte count of the line, including its ending: "\r\n" is kept, an empty
  // line returns 1, the last line comes back without a line feed, and -1 marks end of file.
  EXPECT_EQ(ReadLine(file, line), 5);
  EXPECT_EQ(line, "one\r\n");
  EXPECT_EQ(ReadLine(file, line), 4);
  EXPECT_EQ(ReadLine(file, line), 1);
  EXPECT_EQ(line, "\n");
  EXPECT_EQ(ReadLine(file, line), 4);
  EXPECT_EQ(line, "last");
  EXPECT_EQ(ReadLine(file, line), -1);
  std::fclose(file);
}

TEST(TextHelpers, AtoFFollowsTheCLibrary) {
  // AtoF accepts hexadecimal, stops at the first character that cannot continue the number,
  // overflows to infinity and underflows to 0; AtoI accepts leading blanks and a plus sign.
  EXPECT_DOUBLE_EQ(AtoF("  -1.5e2xyz"), -150);
  EXPECT_DOUBLE_EQ(AtoF("+.5"), 0.5);
  EXPECT_DOUBLE_EQ(AtoF("0x10"), 16);
  EXPECT_DOUBLE_EQ(AtoF("abc"), 0);
  EXPECT_DOUBLE_EQ(AtoF("1.2.3"), 1.2);
  EXPECT_TRUE(std::isinf(AtoF("1e999")));
  EXPECT_DOUBLE_EQ(AtoF("1e-999"), 0);
  EXPECT_EQ(AtoI(" +42abc"), 42);
  EXPECT_EQ(AtoI("-7"), -7);
  EXPECT_EQ(AtoI("x"), 0);
}

}  // namespace
}  // namespace pulsor
