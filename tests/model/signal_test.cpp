/*
 * Exercises the signal model through its public functions: change points (SEdge) whose style lives
 * in the static EdgeLooks table of interned looks, the shared-block EdgeText handle, bus value
 * parsing and formatting, the per-value tables, the time queries on a CSignal row and the
 * MakeSignal factory. MakeRow builds rows straight from lists of time, value and text points with
 * default styles, so most query tests set only the fields they need. Expected levels are worked by
 * hand from the wave height, which is the font height plus 4 unless the row fits its height, and
 * from floor rounding. Because EdgeLooks is static, the look tests check only that equal looks get
 * equal numbers; the sole fixed number is the default look's 0.
 */
#include "model/signal.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "model/pixel_limits.h"

namespace pulsor {
namespace {

// ---- helpers ---------------------------------------------------------------------

struct EdgePoint {
  double time;
  int value;
  // Empty unless given, so logic points carry no bus text; MakeRow copies it into each change
  // point's text.
  const char* text = "";
};

// Appends one change point per point in the given order, without sorting or merging. Callers
// therefore list times in ascending order, and repeated times stay as separate change points,
// which the duplicate cases below rely on. Each point keeps the default style.
CSignal MakeRow(int kind, std::initializer_list<EdgePoint> points) {
  CSignal row;
  row.kind = kind;
  for (const EdgePoint& point : points) {
    SEdge edge;
    edge.time = point.time;
    // Sets the value through the look, so only the value part of the default look changes.
    edge.SetValue(point.value);
    edge.text = point.text;
    row.edges.push_back(edge);
  }
  return row;
}

// Turns the first count slots into letters by indexing "LHZX", so each slot must hold 0 to 3. For
// example, slots {1, 0, 0, 1} with count 4 give "HLLH", with bit 0 first.
std::string BitsText(const std::array<int, 64>& bits, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += "LHZX"[bits[i]];
  return text;
}

// ---- Change points and their looks -------------------------------------------------

TEST(EdgeLooksTest, EqualLooksShareOneNumberFromAnyThread) {
  // Breaks the build if a field is added to SEdge, which keeps every change point at 16 bytes.
  static_assert(sizeof(SEdge) == 16);
  // A default change point has look 0 without anything interned.
  EXPECT_EQ(SEdge().LookId(), 0u);
  EXPECT_EQ(SEdge().Look(), EdgeLook{});
  // Interning the default look gives 0 without any earlier call, so that look is registered before
  // first use.
  EXPECT_EQ(EdgeLooks::Intern(EdgeLook{LV_L, EdgeStyle{}}), 0u);

  // Four threads intern overlapping looks in different orders: each look
  // gets one number, and the number gives back the look.
  std::vector<EdgeLook> looks;
  // Builds 5000 looks that all differ, because the colours i * 7919 are distinct and stay inside
  // int32. For example, i = 14 gives value 1 and style {110866, 4, 2, 0, 74}.
  for (int32_t i = 0; i < 5000; ++i) looks.push_back(EdgeLook{i % 13, EdgeStyle{i * 7919, i % 5, i % 3, i % 2, 60 + i % 31}});
  // One result vector per thread, sized up front, so each thread writes only its own slots and
  // needs no lock.
  std::vector<std::vector<uint32_t>> ids(4, std::vector<uint32_t>(looks.size()));
  std::vector<std::thread> threads;
  for (size_t t = 0; t < ids.size(); ++t) {
    // t is captured by value because the loop variable moves on before the thread runs.
    threads.emplace_back([&, t] {
      for (size_t k = 0; k < looks.size(); ++k) {
        // Odd threads walk the list backwards, so forward and backward threads meet on looks that
        // are not yet interned and race to add them.
        const size_t i = t % 2 ? looks.size() - 1 - k : k;
        ids[t][i] = EdgeLooks::Intern(looks[i]);
      }
    });
  }
  // Every thread must finish writing before ids is read.
  for (std::thread& thread : threads) thread.join();
  std::set<uint32_t> distinct;
  for (size_t i = 0; i < looks.size(); ++i) {
    // Every thread must have received the number that thread 0 got for the same look.
    for (size_t t = 1; t < ids.size(); ++t) ASSERT_EQ(ids[t][i], ids[0][i]) << i;
    ASSERT_EQ(EdgeLooks::Get(ids[0][i]), looks[i]) << i;
    distinct.insert(ids[0][i]);
  }
  // 5000 distinct numbers for 5000 distinct looks shows that no two looks were merged under one
  // number.
  EXPECT_EQ(distinct.size(), looks.size());
}

TEST(EdgeLooksTest, SettingOneFieldKeepsTheOthers) {
  SEdge edge(5.0, LV_H, EdgeStyle{0x123456, 3, 2, 1, 60}, "A5");
  // The third style field is the line style, so only its 2 becomes 1 in the expected look below.
  edge.SetLineStyle(1);
  // Changing the value must keep the style just set and the text.
  edge.SetValue(LV_BUS);
  EXPECT_EQ(edge.Look(), (EdgeLook{LV_BUS, EdgeStyle{0x123456, 3, 1, 1, 60}}));
  EXPECT_EQ(edge.text, "A5");
  SEdge same(5.0, LV_BUS, EdgeStyle{0x123456, 3, 1, 1, 60}, "A5");
  // Equality covers time, look and text, so an edge reached through setters equals one built
  // directly.
  EXPECT_EQ(edge, same);
  // Equal looks give the same interned number however they were reached.
  EXPECT_EQ(edge.LookId(), same.LookId());
  // Clearing the colour gives a different look, so the two edges now differ.
  same.SetColor(0);
  EXPECT_NE(edge, same);
}

// ---- EdgeText ----------------------------------------------------------------------

TEST(EdgeTextTest, EmptyTextIsAHandleWithoutBlock) {
  // Breaks the build if the handle grows beyond four bytes.
  static_assert(sizeof(EdgeText) == 4);
  // A null char pointer must read as empty text rather than be dereferenced.
  const EdgeText empties[] = {EdgeText(), EdgeText(""), EdgeText(std::string()), EdgeText(std::string_view()),
                              EdgeText(static_cast<const char*>(nullptr))};
  for (const EdgeText& text : empties) {
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(text.size(), 0u);
    EXPECT_EQ(text.view().size(), 0u);
    EXPECT_EQ(text.str(), "");
    // Every empty text shares the null block with a default one: no heap.
    EXPECT_TRUE(text.SharesWith(EdgeText()));
  }
}

// A literal, a std::string and a string_view holding the same characters must give equal texts.
TEST(EdgeTextTest, HoldsTextFromEverySource) {
  const std::string owned = "1010";
  const EdgeText texts[] = {EdgeText("1010"), EdgeText(owned), EdgeText(std::string_view(owned))};
  for (const EdgeText& text : texts) {
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.size(), 4u);
    EXPECT_EQ(text.view(), "1010");
    EXPECT_EQ(text.str(), owned);
    // Comparison works against literals and against std::string, with the std::string on either
    // side.
    EXPECT_EQ(text, "1010");
    EXPECT_EQ(text, owned);
    EXPECT_EQ(owned, text);
    EXPECT_NE(text, "1011");
  }
  // Characters after an embedded zero belong to the text.
  const EdgeText withZero(std::string_view("a\0b", 3));
  EXPECT_EQ(withZero.size(), 3u);
  // The sizes 3 and 1 differ, so the texts are unequal.
  EXPECT_NE(withZero, "a");
}

// Copies share one block, and the block lives as long as any handle still refers to it.
TEST(EdgeTextTest, CopiesShareTheBlockAndOutliveTheOriginal) {
  EdgeText copy;
  {
    EdgeText original("ff_00");
    // Copy assignment into a default handle shares the block instead of copying the characters.
    copy = original;
    EXPECT_TRUE(copy.SharesWith(original));
    EdgeText second(original);
    EXPECT_TRUE(second.SharesWith(original));
  }
  // original and second are gone by now, yet copy still holds the block.
  EXPECT_EQ(copy, "ff_00");

  EdgeText moved(std::move(copy));
  EXPECT_EQ(moved, "ff_00");
  EXPECT_TRUE(copy.empty());  // NOLINT: moved-from state is part of the contract

  const EdgeText& alias = moved;
  moved = alias;  // self-assignment keeps the text
  EXPECT_EQ(moved, "ff_00");
}

TEST(EdgeTextTest, AssignmentAndOrdering) {
  EdgeText text;
  text = "12";
  EXPECT_EQ(text, "12");
  text = std::string("345");
  EXPECT_EQ(text, "345");
  text = std::string_view("6");
  EXPECT_EQ(text, "6");
  // Assigning an empty literal leaves an empty handle.
  text = "";
  EXPECT_TRUE(text.empty());

  // Ordering compares characters, and an empty text sorts before any other.
  EXPECT_LT(EdgeText("abc"), EdgeText("abd"));
  EXPECT_LT(EdgeText(), EdgeText("a"));
  EXPECT_GT(EdgeText("b"), "a");
  EXPECT_EQ(EdgeText("same"), EdgeText("same"));  // equal without sharing
}

// ---- change points ------------------------------------------------------------------

TEST(SEdgeTest, StyleRoundTripAndDefaults) {
  // A default change point carries the default style.
  const SEdge edge;
  EXPECT_EQ(edge.Style(), EdgeStyle{});
  SEdge styled;
  // The field order is colour, line width, line style, arrow and edge angle, as the accessors
  // below read back.
  const EdgeStyle style{0x00FF8040, 4, 2, 3, 45};
  styled.SetStyle(style);
  EXPECT_EQ(styled.Style(), style);
  EXPECT_EQ(styled.color(), 0x00FF8040);
  EXPECT_EQ(styled.lineWidth(), 4);
  EXPECT_EQ(styled.lineStyle(), 2);
  EXPECT_EQ(styled.arrow(), 3);
  EXPECT_EQ(styled.edgeAngle(), 45);
}

// Pins the field defaults of a new row, so changing any default shows up here.
TEST(CSignalTest, DefaultsOfANewRow) {
  const CSignal row;
  EXPECT_EQ(row.kind, KIND_SIGNAL);
  EXPECT_EQ(row.fontFace, "ＭＳ Ｐゴシック");
  EXPECT_EQ(row.rowHeight, 24);
  EXPECT_EQ(row.duty, 100.0);
  EXPECT_EQ(row.lengthMode, 2);
  EXPECT_EQ(row.edgeAngle, 75);
  EXPECT_EQ(row.busWidth, 1);
  EXPECT_EQ(row.radix, 2);
  // Many expected levels in this file rest on this default, because font height 12 gives a wave
  // height of 16.
  EXPECT_EQ(row.fontHeight, 12);
  EXPECT_EQ(row.fontWeight, 400);
  EXPECT_EQ(row.lineWidth, 1);
  EXPECT_EQ(row.startLogic, 0);
  // A new row has no change points, so queries on it find nothing.
  EXPECT_TRUE(row.edges.empty());
  EXPECT_TRUE(row.masks.empty());
}

// ---- bus value text ------------------------------------------------------------------

struct ParseBusCase {
  const char* text;
  int radix;
  // The expected return of ParseBusValue.
  bool ok;
  uint64_t value;     // checked when ok
  const char* bits;   // the lowest bits, bit 0 first; the rest must be X
};

TEST(BusValueTest, ParseBusValue) {
  // Binary text takes 0, 1, L and H in either case and skips underscores. Z and X make the parse
  // fail but still set their own letter in the bit slot, and any other character fails and leaves
  // X. For example, "1_0LH" reads 1, 0, 0, 1, which is 9, and bit 0 comes from the last character.
  // Other radices leave every bit X, and the radix codes 4 and -1 fail.
  const ParseBusCase cases[] = {
      {"1_0LH", RADIX_BIN, true, 9, "HLLH"},
      {"10ZX", RADIX_BIN, false, 0, "XZLH"},
      {"hHlL", RADIX_BIN, true, 12, "LLHH"},
      {"10zx", RADIX_BIN, false, 0, "XZLH"},
      {"1a", RADIX_BIN, false, 0, "XH"},
      {"", RADIX_BIN, true, 0, ""},
      {"ff", RADIX_HEX, true, 255, ""},
      {"FF_ff", RADIX_HEX, true, 0xFFFF, ""},
      {"fg", RADIX_HEX, false, 0, ""},
      {"777", RADIX_OCT, true, 511, ""},
      {"8", RADIX_OCT, false, 0, ""},
      {"LH", RADIX_OCT, false, 0, ""},
      {"1_000", RADIX_DEC, true, 1000, ""},
      {"12a", RADIX_DEC, false, 0, ""},
      {"", RADIX_HEX, true, 0, ""},
      // No overflow check: values wrap modulo 2^64.
      {"18446744073709551616", RADIX_DEC, true, 0, ""},
      {"1ffffffffffffffff", RADIX_HEX, true, ~uint64_t{0}, ""},
      {"101", 4, false, 0, ""},
      {"101", -1, false, 0, ""},
  };
  // In the wrap rows, 18446744073709551616 is 2^64 and leaves 0. The hex row has 17 digits, and
  // its leading 1 is shifted out, leaving all 64 ones.
  for (const ParseBusCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " radix " + std::to_string(c.radix));
    // Starts non-zero so that a successful empty parse must write 0 rather than leave the value
    // alone; on failure the value is not checked.
    uint64_t value = 12345;
    // Slots start at 0, which BitsText reads as L, so any X seen later was written by the parser.
    std::array<int, 64> bits{};
    EXPECT_EQ(ParseBusValue(c.text, c.radix, value, &bits), c.ok);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
    }
    const size_t known = std::string_view(c.bits).size();
    EXPECT_EQ(BitsText(bits, known), c.bits);
    // Every slot beyond the listed ones must be X.
    for (size_t i = known; i < bits.size(); ++i) EXPECT_EQ(bits[i], LV_X) << "bit " << i;
    // Without the per-bit array the answer is the same.
    uint64_t plain = 0;
    // The same call without the bit array must give the same answer.
    EXPECT_EQ(ParseBusValue(c.text, c.radix, plain), c.ok);
    if (c.ok) {
      EXPECT_EQ(plain, c.value);
    }
  }
}

TEST(BusValueTest, ParseBusValueKeepsBitsInsideTheArray) {
  // 70 characters: the six leftmost ones have no bit to go to.
  const std::string text = "ZZZZZZ" + std::string(63, '0') + "1";
  uint64_t value = 0;
  std::array<int, 64> bits{};
  // The six Z's would be bits 64 to 69. They are dropped from the array but still make the parse
  // fail, while the last character fills bit 0.
  EXPECT_FALSE(ParseBusValue(text, RADIX_BIN, value, &bits));
  EXPECT_EQ(bits[0], LV_H);
  for (size_t i = 1; i < 64; ++i) EXPECT_EQ(bits[i], LV_L) << "bit " << i;

  // Seventy ones: the extra six shift out of both the value and the array, leaving all 64 bits H.
  EXPECT_TRUE(ParseBusValue(std::string(70, '1'), RADIX_BIN, value, &bits));
  EXPECT_EQ(value, ~uint64_t{0});
  EXPECT_EQ(BitsText(bits, 64), std::string(64, 'H'));
}

struct FormatBusCase {
  uint64_t value;
  int width;
  int radix;
  bool zeroPad;
  bool underscore;
  const char* expected;
};

// The width is in bits. Zero padding gives as many digits as the width needs in that radix, so 8
// bits give 2 hex and 3 octal digits, while decimal is never padded. Underscores split the digits
// into groups of four from the right, so 20 bits in hex give "1_2345". Hex digits are lower case,
// and a zero with width 4 in hex pads to one digit.
TEST(BusValueTest, FormatBusValue) {
  const FormatBusCase cases[] = {
      {255, 8, RADIX_BIN, true, true, "1111_1111"},
      {5, 8, RADIX_HEX, true, false, "05"},
      {5, 8, RADIX_DEC, true, false, "5"},
      {5, 8, RADIX_BIN, true, false, "00000101"},
      {5, 8, RADIX_OCT, true, false, "005"},
      {5, 8, RADIX_BIN, false, false, "101"},
      {0, 8, RADIX_DEC, false, false, "0"},
      {0, 4, RADIX_HEX, true, false, "0"},
      {0xABCDEF, 24, RADIX_HEX, false, false, "abcdef"},
      {~uint64_t{0}, 64, RADIX_HEX, false, false, "ffffffffffffffff"},
      {~uint64_t{0}, 64, RADIX_DEC, false, false, "18446744073709551615"},
      {12345678, 32, RADIX_DEC, false, true, "1234_5678"},
      {0x1234, 16, RADIX_HEX, false, true, "1234"},
      {0x12345, 20, RADIX_HEX, true, true, "1_2345"},
      {0x5, 10, RADIX_BIN, true, true, "00_0000_0101"},
      // A width read from a file never pads past 64 bits.
      {1, 1000, RADIX_BIN, true, false, "0000000000000000000000000000000000000000000000000000000000000001"},
      {1, -5, RADIX_BIN, true, false, "1"},
      // An unknown radix writes decimal.
      {255, 8, 9, true, false, "255"},
  };
  for (const FormatBusCase& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FormatBusValue(c.value, c.width, c.radix, c.zeroPad, c.underscore), c.expected);
  }
}

// Loops over each radix code from RADIX_BIN to RADIX_HEX. Text written with full width, padding
// and underscores must parse back to the same value, so the parser accepts everything the
// formatter writes.
TEST(BusValueTest, FormatThenParseGivesTheValueBack) {
  const uint64_t values[] = {0, 1, 7, 0x8000000000000000ull, 0x123456789ABCDEFull, ~uint64_t{0}};
  for (int radix = RADIX_BIN; radix <= RADIX_HEX; ++radix) {
    for (uint64_t value : values) {
      const std::string text = FormatBusValue(value, 64, radix, true, true);
      uint64_t back = 0;
      EXPECT_TRUE(ParseBusValue(text, radix, back)) << text;
      EXPECT_EQ(back, value) << text;
    }
  }
}

struct RadixIntCase {
  const char* text;
  int radix;
  bool ok;
  int32_t value;
};

// An empty text fails, but a lone sign gives 0. One sign is allowed and hex takes either case,
// while a space or a second sign fails, and radix 7 is rejected. Sums wrap in 32 bits, so
// "ffffffff" gives -1 and "100000000" in hex gives 0.
TEST(BusValueTest, ParseRadixInt) {
  const RadixIntCase cases[] = {
      {"", RADIX_DEC, false, 0},
      {"-", RADIX_DEC, true, 0},
      {"+", RADIX_HEX, true, 0},
      {"-12", RADIX_DEC, true, -12},
      {"+7f", RADIX_HEX, true, 127},
      {"7F", RADIX_HEX, true, 127},
      {"101", RADIX_BIN, true, 5},
      {"102", RADIX_BIN, false, 0},
      {"777", RADIX_OCT, true, 511},
      {"8", RADIX_OCT, false, 0},
      {"1 2", RADIX_DEC, false, 0},
      {"--1", RADIX_DEC, false, 0},
      {"2147483647", RADIX_DEC, true, INT32_MAX},
      {"-2147483648", RADIX_DEC, true, INT32_MIN},
      // Accumulated in 32 bits: larger numbers wrap.
      {"2147483648", RADIX_DEC, true, INT32_MIN},
      {"ffffffff", RADIX_HEX, true, -1},
      {"100000000", RADIX_HEX, true, 0},
      {"12", 7, false, 0},
  };
  for (const RadixIntCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " radix " + std::to_string(c.radix));
    // Preset to 99 so that a successful parse must overwrite it.
    int32_t value = 99;
    EXPECT_EQ(ParseRadixInt(c.text, c.radix, value), c.ok);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
    }
  }
}

// Widths of 0 or less give an empty mask, widths of 64 or more give all ones, and any other width
// gives the low n bits, so 8 gives 0xFF. INT_MIN and INT_MAX cover the extremes of int.
TEST(BusValueTest, BusMask) {
  const struct {
    int n;
    uint64_t mask;
  } cases[] = {
      {INT_MIN, 0}, {-1, 0}, {0, 0}, {1, 1}, {8, 0xFF}, {63, 0x7FFFFFFFFFFFFFFFull}, {64, ~uint64_t{0}},
      {65, ~uint64_t{0}}, {INT_MAX, ~uint64_t{0}},
  };
  for (const auto& c : cases) EXPECT_EQ(BusMask(c.n), c.mask) << c.n;
}

// ---- value tables ------------------------------------------------------------------------

TEST(ValueTableTest, EveryEntry) {
  // Column v holds the expected results for value code v, and start and end are fractions of the
  // wave height. Code 7 therefore rises from 0 to 1 and code 8 falls from 1 to 0. The two
  // successor columns differ only at codes 0, 1, 5 and 11; for example, a capacitor's code 0 is
  // followed by 7. Codes 9 and 10 are their own successors.
  const double start[] = {0.0, 1.0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.0, 1.0, 0.5, 0.5, 0.33, 0.66};
  const double end[] = {0.0, 1.0, 0.5, 0.5, 0.5, 0.5, 0.5, 1.0, 0.0, 0.5, 0.5, 0.33, 0.66};
  const int next[] = {1, 0, 0, 0, 0, 1, 0, 1, 0, 9, 10, 12, 1};
  const int nextCapacitor[] = {7, 8, 0, 0, 0, 0, 0, 1, 0, 9, 10, 0, 1};
  for (int v = 0; v < LOGIC_VALUE_COUNT; ++v) {
    SCOPED_TRACE(v);
    EXPECT_EQ(StartFraction(v), start[v]);
    EXPECT_EQ(EndFraction(v), end[v]);
    EXPECT_EQ(NextValue(v), next[v]);
    EXPECT_EQ(NextCapacitorValue(v), nextCapacitor[v]);
  }
}

TEST(ValueTableTest, ValuesOutsideTheTableReadAsUnknown) {
  // Codes outside the table read as the middle level and are their own successors, so any int is a
  // valid argument.
  for (int v : {-1, 13, 100, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(StartFraction(v), 0.5);
    EXPECT_EQ(EndFraction(v), 0.5);
    EXPECT_EQ(NextValue(v), v);
    EXPECT_EQ(NextCapacitorValue(v), v);
  }
}

// Marks only the listed codes. Each code must lie in 0 to LOGIC_VALUE_COUNT - 1, because it
// indexes the array unchecked.
std::array<bool, LOGIC_VALUE_COUNT> EnableOnly(std::initializer_list<int> values) {
  std::array<bool, LOGIC_VALUE_COUNT> enabled{};
  for (int v : values) enabled[static_cast<size_t>(v)] = true;
  return enabled;
}

TEST(ValueTableTest, CycleValueFollowsTheOrder) {
  std::array<bool, LOGIC_VALUE_COUNT> all;
  all.fill(true);
  // With every code enabled, the cycle visits these eleven codes and returns to L; LV_BUS is not
  // among them, as the next test shows.
  const int order[] = {LV_L, LV_Q1, LV_Q2, LV_H, LV_Z, LV_X, LV_HL, LV_DLH, LV_DHL, LV_ALH, LV_AHL, LV_L};
  for (size_t i = 0; i + 1 < std::size(order); ++i) EXPECT_EQ(CycleValue(order[i], all), order[i + 1]) << i;
}

// A disabled code is skipped, and the search wraps past the end of the order, so from LV_AHL the
// next enabled code is LV_Q2 near the start.
TEST(ValueTableTest, CycleValueSkipsDisabledValues) {
  const struct {
    int from;
    std::array<bool, LOGIC_VALUE_COUNT> enabled;
    int to;
  } cases[] = {
      {LV_L, EnableOnly({LV_L, LV_H, LV_Z}), LV_H},
      {LV_H, EnableOnly({LV_L, LV_H, LV_Z}), LV_Z},
      {LV_Z, EnableOnly({LV_L, LV_H, LV_Z}), LV_L},
      {LV_AHL, EnableOnly({LV_Q2}), LV_Q2},
      // Nothing else enabled: after a full round the value comes back to itself.
      {LV_X, EnableOnly({LV_X}), LV_X},
      // Nothing enabled at all: the value stays.
      {LV_HL, EnableOnly({}), LV_HL},
      // Bus values and unknown codes never change.
      {LV_BUS, EnableOnly({LV_L, LV_H}), LV_BUS},
      {LV_RESERVED, EnableOnly({LV_L, LV_H}), LV_RESERVED},
      {13, EnableOnly({LV_L, LV_H}), 13},
      {-1, EnableOnly({LV_L, LV_H}), -1},
  };
  for (const auto& c : cases) EXPECT_EQ(CycleValue(c.from, c.enabled), c.to) << c.from;
}

// ---- queries ----------------------------------------------------------------------------------

TEST(SegmentAtTest, Table) {
  // SegmentAt gives the index i with edges[i].time <= t < edges[i+1].time. The last change point
  // counts only at its own time, so 30 gives 3 and 30.1 gives -1. With equal times the later
  // change point wins. Times before the first point, NaN, empty rows and KIND_ROW rows give -1.
  const CSignal row = MakeRow(KIND_SIGNAL, {{0, LV_L}, {10, LV_H}, {20, LV_L}, {30, LV_H}});
  const CSignal duplicates = MakeRow(KIND_SIGNAL, {{0, LV_L}, {10, LV_H}, {10, LV_Z}, {20, LV_L}});
  const CSignal single = MakeRow(KIND_SIGNAL, {{0, LV_L}});
  const CSignal empty = MakeRow(KIND_SIGNAL, {});
  const CSignal noWave = MakeRow(KIND_ROW, {{0, LV_L}, {10, LV_H}});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const CSignal* row;
    double t;
    int expected;
  } cases[] = {
      {&row, -1, -1},   {&row, 0, 0},      {&row, 5, 0},          {&row, 10, 1},   {&row, 29.9, 2},
      {&row, 30, 3},    {&row, 30.1, -1},  {&row, nan, -1},       {&duplicates, 10, 2},
      {&duplicates, 9.99, 0}, {&single, 0, 0}, {&single, 1, -1}, {&empty, 0, -1}, {&noWave, 5, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.row->SegmentAt(c.t), c.expected) << "t=" << c.t;
}

TEST(ValueAtTest, GivesValueAndText) {
  // ValueAt returns the SegmentAt index and writes that change point's value and text. The Z point
  // at 10 has no text, so the old text is cleared.
  const CSignal row = MakeRow(KIND_BUS, {{0, LV_BUS, "12"}, {10, LV_Z}, {20, LV_BUS, "ff"}, {30, LV_X}});
  int value = 0;
  std::string text = "stale";
  EXPECT_EQ(row.ValueAt(25, value, text), 2);
  EXPECT_EQ(value, LV_BUS);
  EXPECT_EQ(text, "ff");
  EXPECT_EQ(row.ValueAt(10, value, text), 1);
  EXPECT_EQ(value, LV_Z);
  EXPECT_EQ(text, "");
  text = "stale";
  // Past the last change point the value becomes -1 and the text is emptied, not left stale.
  EXPECT_EQ(row.ValueAt(31, value, text), -1);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(text, "");
}

// FindEdge looks at the absolute time origin + relTime and returns the last change point at or
// before it, up to the last point's own time, setting exact when the times match. With only one or
// two change points it returns 0 from the first time through the last and never reports exact.
TEST(FindEdgeTest, Table) {
  const CSignal row = MakeRow(KIND_SIGNAL, {{0, LV_L}, {10, LV_H}, {20, LV_L}, {30, LV_H}});
  const CSignal duplicates = MakeRow(KIND_SIGNAL, {{0, LV_L}, {10, LV_H}, {10, LV_Z}, {20, LV_L}});
  const CSignal two = MakeRow(KIND_SIGNAL, {{0, LV_L}, {10, LV_H}});
  const CSignal one = MakeRow(KIND_SIGNAL, {{0, LV_L}});
  const CSignal late = MakeRow(KIND_SIGNAL, {{5, LV_L}, {10, LV_H}, {20, LV_L}});
  const CSignal noWave = MakeRow(KIND_ROW, {{0, LV_L}, {10, LV_H}, {20, LV_L}});
  const CSignal empty = MakeRow(KIND_SIGNAL, {});
  const struct {
    const CSignal* row;
    double relTime;
    double origin;
    int expected;
    bool exact;
  } cases[] = {
      {&row, 5, 0, 0, false},
      {&row, 0, 0, 0, true},
      {&row, 10, 0, 1, true},
      {&row, 25, 0, 2, false},
      {&row, 30, 0, 3, true},
      {&row, 31, 0, -1, false},
      {&row, -1, 0, -1, false},
      // Relative to an origin at 10.
      {&row, 0, 10, 1, true},
      {&row, -5, 10, 0, false},
      {&row, -11, 10, -1, false},
      // Equal times: the last of them.
      {&duplicates, 10, 0, 2, true},
      // One or two change points: always the first, never an exact hit.
      {&two, 0, 0, 0, false},
      {&two, 10, 0, 0, false},
      {&two, 11, 0, -1, false},
      {&one, 0, 0, 0, false},
      {&one, 1, 0, -1, false},
      {&late, 2, 0, -1, false},
      {&noWave, 5, 0, -1, false},
      {&empty, 0, 0, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("t=" + std::to_string(c.relTime) + " origin=" + std::to_string(c.origin));
    // Preset to the opposite of the expected flag, so each case proves that FindEdge writes it.
    bool exact = !c.exact;
    EXPECT_EQ(c.row->FindEdge(c.relTime, c.origin, &exact), c.expected);
    EXPECT_EQ(exact, c.exact);
    // Without the flag pointer the index is the same.
    EXPECT_EQ(c.row->FindEdge(c.relTime, c.origin), c.expected);
  }
}

TEST(EdgeStyleAtTest, GivesTheGoverningChangePointsStyle) {
  CSignal row = MakeRow(KIND_SIGNAL, {{0, LV_L}, {10, LV_H}, {20, LV_L}, {30, LV_H}});
  // Only the second and third change points get styles; the others keep the default.
  row.edges[1].SetStyle({0x0000FF, 2, 1, 1, 60});
  row.edges[2].SetStyle({0x00FF00, 4, 2, 2, 45});
  // EdgeStyleAt takes a relative time and an origin and copies the style of the change point that
  // governs their sum.
  EdgeStyle style;
  ASSERT_TRUE(row.EdgeStyleAt(5, 10, style));  // absolute 15
  EXPECT_EQ(style, (EdgeStyle{0x0000FF, 2, 1, 1, 60}));
  ASSERT_TRUE(row.EdgeStyleAt(20, 0, style));
  EXPECT_EQ(style, (EdgeStyle{0x00FF00, 4, 2, 2, 45}));

  const EdgeStyle untouched{1, 2, 3, 3, 90};
  style = untouched;
  // Past the last change point the call fails and leaves style as it was.
  EXPECT_FALSE(row.EdgeStyleAt(40, 0, style));
  EXPECT_EQ(style, untouched);
}

// Without fit height, the wave is the font height plus 4 (12 gives 16) and the row height is
// ignored. With fit height, it is the row height minus 8 but at least 1 (40 gives 32, 9 gives 1).
// The font height is held to 0 to kMaxFontHeight, and the row height to kMaxLength, before these
// sums.
TEST(WaveHeightTest, Table) {
  const struct {
    int fitHeight;
    int rowHeight;
    int fontHeight;
    int expected;
  } cases[] = {
      {0, 24, 12, 16}, {0, 100, 20, 24}, {1, 40, 12, 32}, {1, 9, 12, 1}, {1, 5, 12, 1},
      {1, INT_MIN, 12, 1},
      // Heights a file may bring are held to what a screen can show.
      {0, 24, INT_MAX, kMaxFontHeight + 4}, {0, 24, INT_MIN, 4}, {1, INT_MAX, 12, kMaxLength - 8},
  };
  for (const auto& c : cases) {
    CSignal row;
    row.fitHeight = c.fitHeight;
    row.rowHeight = c.rowHeight;
    row.fontHeight = c.fontHeight;
    EXPECT_EQ(row.WaveHeight(), c.expected) << c.fitHeight << " " << c.rowHeight << " " << c.fontHeight;
  }
}

// The mean of the change points' angles is snapped: below 50 gives 45, 50 to 69 gives 60, 70 to 79
// gives 75, and 80 and up gives 90, while no change points gives 60. For example, {45, 90}
// averages 67.5 and gives 60, and {49, 50} averages 49.5 and gives 45. Two INT_MAX angles still
// give 90, so the sum does not wrap.
TEST(MeanEdgeAngleTest, Table) {
  const struct {
    std::vector<int> angles;
    int expected;
  } cases[] = {
      {{}, 60},        {{45, 90}, 60},  {{45}, 45},  {{49, 50}, 45}, {{50}, 60}, {{69}, 60},
      {{70}, 75},      {{79}, 75},      {{80}, 90},  {{90, 90, 75}, 90}, {{-30}, 45},
      {{INT_MAX, INT_MAX}, 90},
  };
  for (const auto& c : cases) {
    CSignal row;
    for (int angle : c.angles) {
      SEdge edge;
      edge.SetEdgeAngle(angle);
      row.edges.push_back(edge);
    }
    EXPECT_EQ(row.MeanEdgeAngle(), c.expected) << ::testing::PrintToString(c.angles);
  }
}

TEST(LevelAtTest, LogicSignal) {
  // Wave height 16 (font height 12 + 4).
  const CSignal row = MakeRow(KIND_SIGNAL, {{0, LV_L},
                                            {10, LV_H},
                                            {20, LV_Z},
                                            {30, LV_ALH},
                                            {40, LV_AHL},
                                            {50, LV_Q1},
                                            {60, LV_L}});
  // Levels are pixels above the bottom of the wave, floored. Inside a segment the level runs from
  // its value's start fraction to its end fraction. On a change point it is the mean of the
  // previous segment's end and the new segment's start, so at 10 it is (0 + 16) / 2 = 8, and at 50
  // it is (0 + 0.33 * 16) / 2 = 2.64, floored to 2. The first point has no predecessor, so 0 gives
  // 0.
  const struct {
    double t;
    int level;
  } cases[] = {
      {0, 0},    {5, 0},     {10, 8},  {15, 16},   {20, 12},  {25, 8},  {30, 4},  {35, 8},
      {37.5, 12}, {40, 16},  {45, 8},  {47.5, 4},  {50, 2},   {55, 5},  {60, 2},  {61, -1},
      {-1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(row.LevelAt(c.t, 0), c.level) << "t=" << c.t;
    // The time is absolute: the origin changes nothing for these rows.
    EXPECT_EQ(row.LevelAt(c.t, 1000), c.level) << "t=" << c.t;
  }
}

TEST(LevelAtTest, FitHeightAndFewChangePoints) {
  CSignal row = MakeRow(KIND_SIGNAL, {{0, LV_H}, {10, LV_L}});
  // A row height of 40 minus 8 gives a wave of 32, so H reads 32.
  row.fitHeight = 1;
  row.rowHeight = 40;
  // Two change points: one segment, and its end is no change point of its own.
  EXPECT_EQ(row.LevelAt(0, 0), 32);
  EXPECT_EQ(row.LevelAt(10, 0), 32);
  EXPECT_EQ(row.LevelAt(11, 0), -1);

  // A rising ramp over 0 to 10 at the default font reads 8 halfway and the full 16 at its closing
  // point, which only ends the ramp.
  const CSignal ramp = MakeRow(KIND_SIGNAL, {{0, LV_ALH}, {10, LV_H}});
  EXPECT_EQ(ramp.LevelAt(5, 0), 8);
  EXPECT_EQ(ramp.LevelAt(10, 0), 16);
}

// For these kinds the slow rising and falling codes have no level inside their segments, while
// plain levels still read normally.
TEST(LevelAtTest, SlowChangesOnlyForSignalsAndCapacitors) {
  for (int kind : {KIND_CLOCK, KIND_BUS, KIND_PATTERN}) {
    const CSignal row = MakeRow(kind, {{0, LV_L}, {10, LV_ALH}, {20, LV_AHL}, {30, LV_L}});
    EXPECT_EQ(row.LevelAt(15, 0), -1) << kind;
    EXPECT_EQ(row.LevelAt(25, 0), -1) << kind;
    EXPECT_EQ(row.LevelAt(5, 0), 0) << kind;
  }
}

TEST(LevelAtTest, CapacitorChargeCurves) {
  // Slow segments last 100 time units, so the time since a segment's start is the percent used in
  // the log curve. The rising curve is height * log10(percent) / 2 and the falling one is height *
  // (2 - log10(percent)) / 2; for example, 199 gives 16 * 1.9956 / 2 = 15.96, floored to 15.
  const CSignal row = MakeRow(KIND_CAPACITOR, {{0, LV_L}, {100, LV_ALH}, {200, LV_AHL}, {300, LV_L}});
  const struct {
    double t;
    int level;
  } cases[] = {
      {50, 0},
      {100.5, 0},   // below 1 percent counts as 1 percent: log10(1) = 0
      {101, 0},
      {110, 8},     // log10(10) = 1: half the height
      {150, 13},    // 16 * log10(50) / 2 = 13.59
      {199, 15},
      {200, 16},    // on the change point: (1 + 1) / 2
      {210, 8},
      {250, 2},     // 16 * (2 - log10(50)) / 2 = 2.41
      {299, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(row.LevelAt(c.t, 0), c.level) << "t=" << c.t;
}

// For sine rows, duty holds the start angle in degrees and endTime ends the wave. Each change
// point's text holds its period, and its value holds the attenuation percent, so 50 halves the
// amplitude.
CSignal SineRow(double startAngle, std::initializer_list<EdgePoint> points, double endTime) {
  CSignal row = MakeRow(KIND_SINE, points);
  row.duty = startAngle;
  row.endTime = endTime;
  return row;
}

TEST(SinePhaseAtTest, AddsThePhaseOfEverySegment) {
  // Phases add up segment by segment and are taken modulo 360. For example, at 150 the first
  // segment has run 1.5 periods of 100, adding 540 to the start angle 30, which is 210 modulo 360.
  // The second segment has value 50, so its amplitude is 0.5.
  const CSignal row =
      SineRow(30, {{0, 0, "100"}, {150, 50, "200"}, {350, 0, "0"}, {500, 0, "100"}}, 1000);
  const struct {
    double t;
    double phase;
    double period;
    double amplitude;
  } cases[] = {
      {0, 30, 100, 1.0},
      {25, 120, 100, 1.0},
      {150, 210, 200, 0.5},   // 150 mod 100 adds 180
      {200, 300, 200, 0.5},
      {400, 210, 0, 1.0},     // a segment without period keeps the phase so far
      {600, 210, 100, 1.0},   // after the last change point: the last one's period
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("t=" + std::to_string(c.t));
    const SinePhase sine = row.SinePhaseAt(c.t);
    EXPECT_DOUBLE_EQ(sine.phase, c.phase);
    EXPECT_EQ(sine.period, c.period);
    EXPECT_EQ(sine.amplitude, c.amplitude);
  }
}

TEST(SinePhaseAtTest, RowsWithoutUsablePeriods) {
  // Without change points the start angle stands and the period is 0.
  const CSignal none = SineRow(45, {}, 100);
  EXPECT_EQ(none.SinePhaseAt(10).phase, 45);
  EXPECT_EQ(none.SinePhaseAt(10).period, 0);
  // Period texts that are not numbers, or that read as NaN, count as period 0, so the phase never
  // moves.
  const CSignal garbage = SineRow(45, {{0, 0, "abc"}, {100, 0, "nan"}}, 200);
  for (double t : {0.0, 50.0, 150.0}) {
    EXPECT_EQ(garbage.SinePhaseAt(t).phase, 45) << t;
    EXPECT_EQ(garbage.SinePhaseAt(t).period, 0) << t;
  }
}

TEST(LevelAtTest, Sine) {
  // A period of 360 ps turns one degree per picosecond; wave height 16.
  const CSignal full = SineRow(0, {{0, 0, "360"}, {1000, 0, "360"}}, 1000);
  // Each copy changes one field of full, so each case tests one rule.
  CSignal half = full;
  half.edges[0].SetValue(50);
  CSignal anchored = full;
  // basePosition 1 counts the phase from the origin instead of from time 0.
  anchored.basePosition = 1;
  CSignal anchored90 = anchored;
  anchored90.duty = 90;
  CSignal odd = full;
  odd.fontHeight = 13;  // wave height 17
  CSignal ended = full;
  ended.endTime = 0;
  // The level is floor(h / 2 + h / 2 * amplitude * sin(phase)). For example, full at 100 with
  // origin 100 gives floor(8 + 8 * 0.985) = 15, and full at 225 gives floor(8 - 5.66) = 2.
  const struct {
    const CSignal* row;
    double t;
    double origin;
    int level;
  } cases[] = {
      {&full, 0, 0, 8},
      {&full, 90, 0, 16},
      {&full, 45, 0, 13},    // floor(8 * 0.707) = 5
      {&full, 225, 0, 2},    // floor(-5.66) = -6
      {&full, 270, 0, 0},
      {&full, 765, 0, 13},   // two whole turns later
      {&full, 1000, 0, -1},  // at the end time
      {&full, 100, 100, 15}, // left-anchored: the origin does not matter
      {&half, 90, 0, 12},    // 50 percent attenuation
      {&half, 270, 0, 4},
      {&anchored, 100, 100, 8},
      {&anchored, 190, 100, 16},
      {&anchored90, 100, 100, 16},  // starts its start angle at the origin
      {&odd, 0, 0, 8},       // floor(0 + 8.5)
      {&odd, 90, 0, 16},     // floor(8 + 8.5)
      {&ended, 10, 0, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.row->LevelAt(c.t, c.origin), c.level) << "t=" << c.t << " origin=" << c.origin;
  }
  // A sine row with no change points has no level.
  const CSignal empty = SineRow(0, {}, 1000);
  EXPECT_EQ(empty.LevelAt(10, 0), -1);
}

// Eight rows, two of them KIND_ROW, so the other six count as wave rows.
TEST(CountWaveRowsTest, ByValueAndByPointer) {
  std::vector<CSignal> rows;
  for (int kind : {KIND_ROW, KIND_SIGNAL, KIND_CLOCK, KIND_ROW, KIND_SINE, KIND_BUS, KIND_CAPACITOR, KIND_PATTERN}) {
    CSignal row;
    row.kind = kind;
    rows.push_back(row);
  }
  EXPECT_EQ(CountWaveRows(rows), 6);
  std::vector<std::shared_ptr<const CSignal>> shared;
  std::vector<const CSignal*> raw;
  for (const CSignal& row : rows) {
    shared.push_back(std::make_shared<const CSignal>(row));
    // These pointers into rows stay valid because rows is not changed after this loop.
    raw.push_back(&row);
  }
  // Shared and raw pointers must give the same count as the rows themselves.
  EXPECT_EQ(CountWaveRows(shared), 6);
  EXPECT_EQ(CountWaveRows(raw), 6);
  EXPECT_EQ(CountWaveRows(std::vector<CSignal>{}), 0);
}

// ---- construction ----------------------------------------------------------------------------

SignalParams StyledParams(int kind) {
  // Sets every style field away from its default so the MakeSignal tests can see each one copied;
  // font height 14 leads to a row height of 26.
  SignalParams params;
  params.kind = kind;
  params.name = "row";
  params.ioLabel = "OUT";
  params.negativeLogic = 1;
  RowStyle style;
  style.fontFace = "IPAPGothic";
  style.fontHeight = 14;
  style.fontWeight = 700;
  style.italic = 1;
  style.color = 0x000000FF;
  style.edgeAngle = 60;
  style.lineWidth = 2;
  style.lineStyle = 1;
  style.arrow = 3;
  style.fitHeight = 1;
  style.smoothSlow = 1;
  // The RowStyle reaches the params only through SetStyle.
  params.SetStyle(style);
  params.endTime = 5000;
  return params;
}

// Start values 0 to 3 pick L, H, Z or X. A bus turns 0 and 1 into an all-zero or all-one value of
// its width, formatted with its radix and padding, while 2 and 3 stay Z and X without text. A sine
// row's first point has value 0 and the period as its shortest text. Only a clock that starts high
// sets startLogic to 1, and a capacitor with start value 1 still starts at L.
TEST(MakeSignalTest, FirstChangePointByKind) {
  const struct {
    int kind;
    int startValue;
    int busWidth;
    int radix;
    bool zeroPad;
    bool underscore;
    double period;
    int value;
    const char* text;
    int startLogic;
  } cases[] = {
      {KIND_SIGNAL, 0, 1, 2, false, false, 0, LV_L, "", 0},
      {KIND_SIGNAL, 1, 1, 2, false, false, 0, LV_H, "", 0},
      {KIND_SIGNAL, 2, 1, 2, false, false, 0, LV_Z, "", 0},
      {KIND_SIGNAL, 3, 1, 2, false, false, 0, LV_X, "", 0},
      {KIND_PATTERN, 1, 1, 2, false, false, 0, LV_H, "", 0},
      {KIND_CLOCK, 0, 1, 2, false, false, 10000, LV_L, "", 0},
      {KIND_CLOCK, 1, 1, 2, false, false, 10000, LV_H, "", 1},
      {KIND_BUS, 0, 8, RADIX_HEX, true, false, 0, LV_BUS, "00", 0},
      {KIND_BUS, 1, 8, RADIX_HEX, true, false, 0, LV_BUS, "ff", 0},
      {KIND_BUS, 1, 8, RADIX_BIN, true, true, 0, LV_BUS, "1111_1111", 0},
      {KIND_BUS, 0, 8, RADIX_DEC, true, false, 0, LV_BUS, "0", 0},
      {KIND_BUS, 1, 64, RADIX_DEC, false, false, 0, LV_BUS, "18446744073709551615", 0},
      {KIND_BUS, 2, 8, RADIX_HEX, true, false, 0, LV_Z, "", 0},
      {KIND_BUS, 3, 8, RADIX_HEX, true, false, 0, LV_X, "", 0},
      {KIND_SINE, 0, 1, 2, false, false, 12500, 0, "12500", 0},
      {KIND_SINE, 0, 1, 2, false, false, 0.5, 0, "0.5", 0},
      {KIND_CAPACITOR, 1, 1, 2, false, false, 0, LV_L, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " start " + std::to_string(c.startValue));
    SignalParams params = StyledParams(c.kind);
    params.startValue = c.startValue;
    params.busWidth = c.busWidth;
    params.radix = c.radix;
    params.zeroPad = c.zeroPad;
    params.underscore = c.underscore;
    params.period = c.period;
    const CSignal row = MakeSignal(params);
    EXPECT_EQ(row.kind, c.kind);
    EXPECT_EQ(row.name, "row");
    EXPECT_EQ(row.ioLabel, "OUT");
    EXPECT_EQ(row.negativeLogic, 1);
    EXPECT_EQ(row.startLogic, c.startLogic);
    // A 14-pixel font plus 12 gives 26 for a one-line name.
    EXPECT_EQ(row.rowHeight, 26);
    EXPECT_EQ(row.fontFace, "IPAPGothic");
    EXPECT_EQ(row.fontWeight, 700);
    EXPECT_EQ(row.smoothSlow, 1);
    EXPECT_EQ(row.fitHeight, 1);
    EXPECT_EQ(row.endTime, 5000);
    ASSERT_EQ(row.edges.size(), 1u);
    const SEdge& edge = row.edges[0];
    EXPECT_EQ(edge.time, 0.0);
    EXPECT_EQ(edge.value(), c.value);
    EXPECT_EQ(edge.text, c.text);
    // The change point's style is built from RowStyle's colour, line width, line style, arrow and
    // angle, and equals the row's own edge style.
    EXPECT_EQ(edge.Style(), (EdgeStyle{0x000000FF, 2, 1, 3, 60}));
    EXPECT_EQ(edge.Style(), row.RowEdgeStyle());
  }
}

// A KIND_ROW with an ordinary name is a blank row, with no change points and startLogic -1.
TEST(MakeSignalTest, RowsWithoutWaveform) {
  SignalParams blank = StyledParams(KIND_ROW);
  blank.period = 1000;
  const CSignal blankRow = MakeSignal(blank);
  EXPECT_TRUE(blankRow.edges.empty());
  EXPECT_EQ(blankRow.startLogic, -1);
  EXPECT_TRUE(blankRow.IsBlankRow());
  EXPECT_EQ(blankRow.rowHeight, 26);

  SignalParams scale = StyledParams(KIND_ROW);
  // Giving a KIND_ROW the TimeScaleRowName makes it a time scale row, with startLogic 0 and a
  // taller row.
  scale.name = std::string(TimeScaleRowName);
  EXPECT_EQ(scale.name, "plscmd print measure");
  scale.ioLabel = "cyc";
  scale.period = 2500;
  scale.lengthMode = 1;
  const CSignal scaleRow = MakeSignal(scale);
  EXPECT_TRUE(scaleRow.edges.empty());
  EXPECT_EQ(scaleRow.startLogic, 0);
  EXPECT_TRUE(scaleRow.IsTimeScaleRow());
  EXPECT_EQ(scaleRow.rowHeight, 38);  // font height + 24
  EXPECT_EQ(scaleRow.ioLabel, "cyc");
  EXPECT_EQ(scaleRow.period, 2500);
  EXPECT_EQ(scaleRow.lengthMode, 1);
}

// The row height is the font height plus 12. A name height of 30 on a two-line name gives 42
// instead, and the time scale row adds 24 to it, giving 54. A font height of INT_MAX gives INT_MAX
// instead of wrapping, and negative or NaN end times are stored as 0.
TEST(MakeSignalTest, RowHeightAndEndTime) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    int kind;
    const char* name;
    int fontHeight;
    int nameHeight;
    double endTime;
    int rowHeight;
    double storedEnd;
  } cases[] = {
      {KIND_SIGNAL, "a", 12, 0, 100, 24, 100},
      {KIND_SIGNAL, "a", 12, 10, 100, 24, 100},
      {KIND_SIGNAL, "a\r\nb", 12, 30, 100, 42, 100},
      {KIND_ROW, "plscmd print measure", 12, 30, 100, 54, 100},
      {KIND_CLOCK, "c", 12, 0, 0, 24, 0},
      {KIND_CLOCK, "c", 12, 0, -5, 24, 0},
      {KIND_SINE, "s", 12, 0, nan, 24, 0},
      {KIND_SIGNAL, "a", INT_MAX, 0, 1, INT_MAX, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SignalParams params;
    params.kind = c.kind;
    params.name = c.name;
    params.fontHeight = c.fontHeight;
    params.nameHeight = c.nameHeight;
    params.endTime = c.endTime;
    const CSignal row = MakeSignal(params);
    EXPECT_EQ(row.rowHeight, c.rowHeight);
    EXPECT_EQ(row.endTime, c.storedEnd);
  }
}

// Clock timing and bus formatting fields are copied exactly as given.
TEST(MakeSignalTest, ClockAndBusFieldsComeFromTheParameters) {
  SignalParams clock = StyledParams(KIND_CLOCK);
  clock.period = 40000;
  clock.duty = 25;
  clock.phase = 1000;
  clock.periodText = "25MHz";
  clock.lengthMode = 0;
  clock.basePosition = 1;
  const CSignal clockRow = MakeSignal(clock);
  EXPECT_EQ(clockRow.period, 40000);
  EXPECT_EQ(clockRow.duty, 25);
  EXPECT_EQ(clockRow.phase, 1000);
  EXPECT_EQ(clockRow.periodText, "25MHz");
  EXPECT_EQ(clockRow.lengthMode, 0);
  EXPECT_EQ(clockRow.basePosition, 1);

  SignalParams bus = StyledParams(KIND_BUS);
  bus.busWidth = 12;
  bus.radix = RADIX_OCT;
  bus.prefix = "0o";
  bus.suffix = "!";
  bus.zeroPad = 1;
  bus.underscore = 1;
  const CSignal busRow = MakeSignal(bus);
  EXPECT_EQ(busRow.busWidth, 12);
  EXPECT_EQ(busRow.radix, RADIX_OCT);
  EXPECT_EQ(busRow.prefix, "0o");
  EXPECT_EQ(busRow.suffix, "!");
  EXPECT_EQ(busRow.zeroPad, 1);
  EXPECT_EQ(busRow.underscore, 1);
  // 12 bits at radix 8 pad to four digits, so start value 0 gives "0000". Four digits get no
  // underscore, and the prefix and suffix are not part of the text.
  EXPECT_EQ(busRow.edges[0].text, "0000");
}

}  // namespace
}  // namespace pulsor
