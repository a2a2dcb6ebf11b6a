// Cutting, erasing, copying and pasting time ranges of one row.

#include "model/range_ops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/waveform_ops.h"
#include "wave_text.h"

namespace pulsor {
namespace {

using testing::Wave;
using testing::WaveText;

constexpr double ns = 1000;

CSignal Bus(const std::string& wave, int width = 8, int radix = RADIX_HEX) {
  CSignal row = Wave(KIND_BUS, wave);
  row.busWidth = width;
  row.radix = radix;
  row.zeroPad = 1;
  return row;
}

// A sine segment: its start (ns), attenuation in percent and period (ps).
struct SineSegment {
  double time;
  int attenuation;
  const char* period;
};

CSignal Sine(std::initializer_list<SineSegment> segments, double endNs) {
  CSignal row;
  row.kind = KIND_SINE;
  row.endTime = endNs * ns;
  for (const SineSegment& s : segments) {
    SEdge edge;
    edge.time = s.time * ns;
    edge.SetValue(s.attenuation);
    edge.text = s.period;
    row.edges.push_back(edge);
  }
  return row;
}

// "time attenuation/period, ..." in ns, for comparing sine rows.
std::string SineText(const CSignal& row) {
  std::string out;
  for (const SEdge& edge : row.edges) {
    if (!out.empty()) out += ", ";
    out += FormatNumber(edge.time / ns) + " " + std::to_string(edge.value()) + "/" + edge.text.str();
  }
  return out + " end " + FormatNumber(row.endTime / ns);
}

EditContext AtOrigin(double originNs) {
  EditContext ctx;
  ctx.originTime = originNs * ns;
  return ctx;
}

// ---- RemoveRange -----------------------------------------------------------------

TEST(RangeOpsRemove, ClosesTheGap) {
  struct Case {
    int kind;
    const char* before;
    double origin, start, end;
    const char* after;
  } cases[] = {
      {KIND_SIGNAL, "0 L, 15 H, 30 L, 100 H", 0, 10, 20, "0 L, 10 H, 20 L, 90 H"},
      {KIND_SIGNAL, "0 L, 15 H, 30 L, 100 H", 0, 20, 10, "0 L, 10 H, 20 L, 90 H"},   // reversed
      {KIND_SIGNAL, "0 L, 15 H, 30 L, 100 H", 5, 5, 15, "0 L, 10 H, 20 L, 90 H"},    // relative to the origin
      // End on a change point: nothing is copied, that point moves to start.
      {KIND_SIGNAL, "0 L, 15 H, 30 L, 100 H", 0, 10, 30, "0 L, 10 L, 80 H"},
      // Start on a change point: it goes, the value at end takes its place.
      {KIND_SIGNAL, "0 L, 15 H, 30 L, 100 H", 0, 15, 20, "0 L, 15 H, 25 L, 95 H"},
      // Past the end: the end marker comes along and the waveform ends at start.
      {KIND_SIGNAL, "0 L, 15 H, 30 L, 100 H", 0, 50, 150, "0 L, 15 H, 30 L, 50 H"},
      // Nothing lies before time 0: a range reaching left of it is cut there.
      {KIND_SIGNAL, "0 L, 15 H, 30 L, 100 H", 0, -10, 20, "0 H, 10 L, 80 H"},
      {KIND_BUS, "0 =00, 15 =01, 30 Z, 100 X", 0, 10, 20, "0 =00, 10 =01, 20 Z, 90 X"},
      {KIND_CAPACITOR, "0 L, 10 ALH, 40 H, 100 AHL", 0, 20, 30, "0 L, 10 ALH, 20 ALH, 30 H, 90 AHL"},
      {KIND_PATTERN, "0 H, 50 L, 100 H", 0, 0, 50, "0 L, 50 H"},
  };
  for (const Case& c : cases) {
    CSignal row = Wave(c.kind, c.before);
    EXPECT_TRUE(RemoveRange(row, AtOrigin(c.origin), c.start * ns, c.end * ns));
    EXPECT_EQ(WaveText(row), c.after) << c.before << " [" << c.start << "," << c.end << "]";
  }
}

TEST(RangeOpsRemove, KeepsTheStyleOfTheCopiedChangePoint) {
  CSignal row = Wave(KIND_SIGNAL, "0 L, 15 H, 30 L, 100 H");
  row.edges[1].SetColor(0x123456);
  row.edges[1].SetArrow(3);
  row.edges[1].SetEdgeAngle(45);
  ASSERT_TRUE(RemoveRange(row, EditContext{}, 10 * ns, 20 * ns));
  EXPECT_EQ(row.edges[1].Style(), (EdgeStyle{0x123456, 1, 0, 3, 45}));
}

TEST(RangeOpsRemove, RefusesAndLeavesTheRow) {
  struct Case {
    int kind;
    const char* before;
    double start, end;
  } cases[] = {
      {KIND_SIGNAL, "0 L, 15 H, 100 L", 20, 20},     // empty range
      {KIND_SIGNAL, "0 L, 15 H, 100 L", 100, 120},   // at the end
      {KIND_SIGNAL, "0 L, 15 H, 100 L", 120, 150},   // after it
      {KIND_SIGNAL, "0 L", 0, 10},                   // a lone change point ends the waveform at once
      {KIND_SIGNAL, "", 0, 10},
      {KIND_SIGNAL, "0 L, 100 H", -20, -10},         // wholly before time 0
      {KIND_CLOCK, "0 H, 5 L, 10 H, 15 L", 2, 6},
      {KIND_ROW, "", 0, 10},
  };
  for (const Case& c : cases) {
    CSignal row = c.before[0] ? Wave(c.kind, c.before) : CSignal{};
    row.kind = c.kind;
    const CSignal before = row;
    EXPECT_FALSE(RemoveRange(row, EditContext{}, c.start * ns, c.end * ns)) << c.before;
    EXPECT_EQ(row, before) << c.before;
  }
}

TEST(RangeOpsRemove, SineShortensItsEnd) {
  struct Case {
    double start, end;
    const char* after;
  } cases[] = {
      {10, 20, "0 0/20000, 10 0/20000, 30 50/10000 end 110"},
      {30, 60, "0 0/20000, 30 50/10000 end 90"},
      {40, 120, "0 0/20000 end 40"},
      // A range running past the end: the sine ends where the range starts
      // (not before it, which would leave change points behind the end).
      {50, 200, "0 0/20000, 40 50/10000 end 50"},
  };
  for (const Case& c : cases) {
    CSignal row = Sine({{0, 0, "20000"}, {40, 50, "10000"}}, 120);
    EXPECT_TRUE(RemoveRange(row, EditContext{}, c.start * ns, c.end * ns));
    EXPECT_EQ(SineText(row), c.after) << c.start << ".." << c.end;
  }
  CSignal row = Sine({{0, 0, "20000"}, {40, 50, "10000"}}, 120);
  const CSignal before = row;
  EXPECT_FALSE(RemoveRange(row, EditContext{}, 120 * ns, 130 * ns));
  EXPECT_EQ(row, before);
}

// ---- EraseRange --------------------------------------------------------------------

TEST(RangeOpsErase, FillsByKindAndMode) {
  struct Case {
    CSignal row;
    int mode;
    const char* after;  // nullptr: refused
  } cases[] = {
      {Wave(KIND_SIGNAL, "0 L, 100 H"), 0, "0 L, 10 L, 90 H"},
      {Wave(KIND_SIGNAL, "0 H, 100 L"), 1, "0 H, 10 L, 20 H, 100 L"},
      {Wave(KIND_SIGNAL, "0 L, 100 H"), 2, "0 L, 10 H, 20 L, 100 H"},
      {Wave(KIND_SIGNAL, "0 L, 100 H"), 3, "0 L, 10 Z, 20 L, 100 H"},
      {Wave(KIND_SIGNAL, "0 L, 100 H"), 4, "0 L, 10 X, 20 L, 100 H"},
      {Bus("0 =5a, 100 =00"), 0, "0 =5a, 10 =5a, 90 =00"},
      {Bus("0 =5a, 100 =00"), 1, "0 =5a, 10 =00, 20 =5a, 100 =00"},
      {Bus("0 =5a, 100 =00"), 2, "0 =5a, 10 =ff, 20 =5a, 100 =00"},
      {Bus("0 =5a, 100 =00"), 3, "0 =5a, 10 Z, 20 =5a, 100 =00"},
      {Bus("0 =5a, 100 =00"), 4, "0 =5a, 10 X, 20 =5a, 100 =00"},
      {Wave(KIND_CAPACITOR, "0 L, 100 H"), 1, "0 L, 10 L, 20 L, 100 H"},
      {Wave(KIND_CAPACITOR, "0 L, 100 H"), 2, "0 L, 10 H, 20 L, 100 H"},
      {Wave(KIND_CAPACITOR, "0 L, 100 H"), 3, nullptr},
      {Wave(KIND_CAPACITOR, "0 L, 100 H"), 4, nullptr},
      {Wave(KIND_PATTERN, "0 L, 100 H"), 2, "0 L, 10 H, 20 L, 100 H"},
      {Wave(KIND_PATTERN, "0 L, 100 H"), 3, nullptr},
      {Wave(KIND_SIGNAL, "0 L, 100 H"), 5, nullptr},
      {Wave(KIND_SIGNAL, "0 L, 100 H"), -1, nullptr},
      {Wave(KIND_CLOCK, "0 H, 5 L, 10 H, 15 L, 100 H"), 0, nullptr},
      {Wave(KIND_CLOCK, "0 H, 5 L, 10 H, 15 L, 100 H"), 1, nullptr},
  };
  for (Case& c : cases) {
    const CSignal before = c.row;
    const bool done = EraseRange(c.row, EditContext{}, 10 * ns, 20 * ns, c.mode, 1);
    if (c.after) {
      EXPECT_TRUE(done) << WaveText(before) << " mode " << c.mode;
      EXPECT_EQ(WaveText(c.row), c.after) << WaveText(before) << " mode " << c.mode;
    } else {
      EXPECT_FALSE(done) << WaveText(before) << " mode " << c.mode;
      EXPECT_EQ(c.row, before) << WaveText(before) << " mode " << c.mode;
    }
  }
}

TEST(RangeOpsErase, BusFillTextsFollowTheRowsFormat) {
  CSignal row = Bus("0 =0000_0101, 100 =0000_0000", 8, RADIX_BIN);
  row.underscore = 1;
  ASSERT_TRUE(EraseRange(row, EditContext{}, 10 * ns, 20 * ns, 2, 1));
  EXPECT_EQ(WaveText(row), "0 =0000_0101, 10 =1111_1111, 20 =0000_0101, 100 =0000_0000");
}

TEST(RangeOpsErase, SineTakesOnlyTheCut) {
  for (int mode = 1; mode <= 4; ++mode) {
    CSignal row = Sine({{0, 0, "20000"}}, 100);
    const CSignal before = row;
    EXPECT_FALSE(EraseRange(row, EditContext{}, 10 * ns, 20 * ns, mode, 1)) << mode;
    EXPECT_EQ(row, before);
  }
  CSignal row = Sine({{0, 0, "20000"}}, 100);
  EXPECT_TRUE(EraseRange(row, EditContext{}, 10 * ns, 20 * ns, 0, 1));
  EXPECT_EQ(SineText(row), "0 0/20000, 10 0/20000 end 90");
}

// ---- CopyRange ---------------------------------------------------------------------

TEST(RangeOpsCopy, Fragments) {
  struct Case {
    CSignal row;
    double origin, start, end;
    int64_t increment;
    const char* fragment;
  } cases[] = {
      // The end marker follows the last copied value.
      {Wave(KIND_SIGNAL, "0 L, 15 H, 30 L, 100 H"), 0, 10, 40, 1, "0 L, 5 H, 20 L, 30 H"},
      {Wave(KIND_SIGNAL, "0 L, 15 H, 30 L, 100 H"), 0, 40, 10, 1, "0 L, 5 H, 20 L, 30 H"},
      {Wave(KIND_SIGNAL, "0 L, 15 H, 30 L, 100 H"), 5, 5, 35, 1, "0 L, 5 H, 20 L, 30 H"},
      // Starting on a change point, ending on one.
      {Wave(KIND_SIGNAL, "0 L, 15 H, 30 Z, 100 H"), 0, 15, 30, 1, "0 H, 15 L"},
      // Past the end: the row's own end closes the fragment.
      {Wave(KIND_SIGNAL, "0 L, 15 H, 30 L, 100 H"), 0, 50, 150, 1, "0 L, 50 H"},
      // A clock gives a logic signal.
      {Wave(KIND_CLOCK, "0 H, 5 L, 10 H, 15 L, 20 H"), 0, 3, 12, 1, "0 H, 2 L, 7 H, 9 L"},
      {Wave(KIND_CAPACITOR, "0 L, 10 ALH, 100 H"), 0, 0, 5, 1, "0 L, 5 ALH"},
      // A bus counts on from its last copied value, within its width.
      {Bus("0 =3, 10 =e, 100 =0", 4), 0, 5, 20, 1, "0 =3, 5 =e, 15 =f"},
      {Bus("0 =3, 10 =e, 100 =0", 4), 0, 5, 20, 3, "0 =3, 5 =e, 15 =1"},
      {Bus("0 =03, 10 =fe, 100 =00", 8), 0, 5, 20, 2, "0 =03, 5 =fe, 15 =00"},
      {Bus("0 =03, 10 =zz, 100 =00", 8), 0, 5, 20, 1, "0 =03, 5 =zz, 15 =0"},
  };
  for (Case& c : cases) {
    const CSignal before = c.row;
    const CSignal fragment = CopyRange(c.row, AtOrigin(c.origin), c.start * ns, c.end * ns, c.increment);
    EXPECT_EQ(fragment.kind, before.kind == KIND_CLOCK ? KIND_SIGNAL : before.kind);
    EXPECT_EQ(WaveText(fragment), c.fragment) << WaveText(before) << " [" << c.start << "," << c.end << "]";
    EXPECT_EQ(c.row, before);
  }
}

TEST(RangeOpsCopy, NothingToCopyGivesAnEmptyFragment) {
  struct Case {
    CSignal row;
    double start, end;
  } cases[] = {
      {Wave(KIND_SIGNAL, "0 L, 100 H"), 100, 120},
      {Wave(KIND_SIGNAL, "0 L, 100 H"), 150, 200},
      {Wave(KIND_SIGNAL, "0 L, 100 H"), -20, 10},  // before time 0
      {CSignal{}, 0, 10},
  };
  for (Case& c : cases) {
    const CSignal fragment = CopyRange(c.row, EditContext{}, c.start * ns, c.end * ns, 1);
    EXPECT_EQ(fragment.kind, KIND_ROW) << c.start;
    EXPECT_TRUE(fragment.edges.empty()) << c.start;
  }
}

TEST(RangeOpsCopy, FragmentTakesTheRowsFormatAndStyles) {
  CSignal row = Bus("0 =03, 10 =fe, 100 =00", 8);
  row.underscore = 1;
  row.fontFace = "IPAPGothic";
  row.fontHeight = 16;
  row.fontWeight = 700;
  row.italic = 1;
  row.edges[1].SetColor(0x00FF00);
  row.edges[1].SetLineWidth(2);
  const CSignal plain = CopyRange(row, EditContext{}, 5 * ns, 20 * ns, 1);
  EXPECT_EQ(plain.busWidth, 8);
  EXPECT_EQ(plain.radix, RADIX_HEX);
  EXPECT_EQ(plain.zeroPad, 1);
  EXPECT_EQ(plain.underscore, 1);
  EXPECT_EQ(plain.fontFace, "IPAPGothic");
  EXPECT_EQ(plain.fontHeight, 16);
  EXPECT_EQ(plain.fontWeight, 700);
  EXPECT_EQ(plain.italic, 1);
  ASSERT_EQ(plain.edges.size(), 3u);
  // The end marker is drawn like the value it closes...
  EXPECT_EQ(plain.edges[2].Style(), row.edges[1].Style());

  // ...or like its own value when values carry their line styles.
  CSignal logic = Wave(KIND_SIGNAL, "0 L, 15 H, 100 L");
  EditContext ctx;
  ctx.applyValueLineStyles = true;
  ctx.valueLineStyles[LV_L] = {0x0000FF, 4, 2};
  const CSignal styled = CopyRange(logic, ctx, 0, 20 * ns, 1);
  ASSERT_EQ(WaveText(styled), "0 L, 15 H, 20 L");
  EXPECT_EQ(styled.edges[2].color(), 0x0000FF);
  EXPECT_EQ(styled.edges[2].lineWidth(), 4);
  EXPECT_EQ(styled.edges[2].lineStyle(), 2);
  EXPECT_EQ(styled.edges[1].Style(), logic.edges[1].Style());
}

TEST(RangeOpsCopy, SineReadsUpToItsEnd) {
  const CSignal row = Sine({{0, 0, "20000"}, {40, 50, "10000"}}, 120);
  struct Case {
    double start, end;
    const char* fragment;
  } cases[] = {
      // The last segment runs to endTime; the fragment ends there.
      {30, 200, "0 0/20000, 10 50/10000, 90 50/10000 end 0"},
      // Inside the last segment.
      {60, 80, "0 50/10000, 20 50/10000 end 0"},
      // The end marker is made like any other: the value that follows.
      {10, 20, "0 0/20000, 10 1/20000 end 0"},
  };
  for (const Case& c : cases) {
    const CSignal fragment = CopyRange(row, EditContext{}, c.start * ns, c.end * ns, 1);
    EXPECT_EQ(fragment.kind, KIND_SINE);
    EXPECT_EQ(SineText(fragment), c.fragment) << c.start;
  }
  EXPECT_EQ(CopyRange(row, EditContext{}, 120 * ns, 130 * ns, 1).kind, KIND_ROW);
  EXPECT_EQ(SineText(row), "0 0/20000, 40 50/10000 end 120");
}

// ---- PasteRange --------------------------------------------------------------------

TEST(RangeOpsPaste, InsertAndOverwrite) {
  struct Case {
    const char* row;
    const char* fragment;
    double at;
    const char* inserted;
    const char* overwritten;
  } cases[] = {
      // Inside a segment: the segment resumes after the fragment.
      {"0 L, 100 L", "0 H, 10 L", 50, "0 L, 50 H, 60 L, 110 L", "0 L, 50 H, 60 L, 100 L"},
      {"0 L, 100 H", "0 H, 3 L, 6 Z, 10 X", 20, "0 L, 20 H, 23 L, 26 Z, 30 L, 110 H",
       "0 L, 20 H, 23 L, 26 Z, 30 L, 100 H"},
      // On a change point: it moves on behind the fragment, nothing resumes.
      {"0 L, 50 H, 100 L", "0 X, 10 Z", 50, "0 L, 50 X, 60 H, 110 L", "0 L, 50 X, 60 H, 100 L"},
      // At time 0 the first change point moves on like any other.
      {"0 L, 100 H", "0 H, 10 L", 0, "0 H, 10 L, 110 H", "0 H, 10 L, 100 H"},
      // The same value as before the position: the fragment's first change
      // point would add nothing.
      {"0 H, 100 L", "0 H, 5 L, 10 H", 50, "0 H, 55 L, 60 H, 110 L", "0 H, 55 L, 60 H, 100 L"},
      // After the end: the fragment, end marker included, continues the row.
      {"0 L, 100 H", "0 H, 10 L", 150, "0 L, 150 H, 160 L", "0 L, 150 H, 160 L"},
      {"0 L", "0 H, 10 L", 150, "0 L, 150 H, 160 L", "0 L, 150 H, 160 L"},
      // On the end marker: it moves on.
      {"0 L, 100 H", "0 H, 10 L", 100, "0 L, 100 H, 110 H", "0 L, 100 H, 110 H"},
      // Running past the end while overwriting: the end moves with it.
      {"0 L, 100 H", "0 H, 10 L", 95, "0 L, 95 H, 105 L, 110 H", "0 L, 95 H, 105 H"},
  };
  for (const Case& c : cases) {
    const CSignal fragment = Wave(KIND_SIGNAL, c.fragment);
    const double length = fragment.edges.back().time;
    CSignal inserted = Wave(KIND_SIGNAL, c.row);
    EXPECT_TRUE(PasteRange(inserted, fragment, c.at * ns, length, 1));
    EXPECT_EQ(WaveText(inserted), c.inserted) << c.row << " <- " << c.fragment << " at " << c.at;
    CSignal overwritten = Wave(KIND_SIGNAL, c.row);
    EXPECT_TRUE(PasteRange(overwritten, fragment, c.at * ns, length, 0));
    EXPECT_EQ(WaveText(overwritten), c.overwritten) << c.row << " <- " << c.fragment << " at " << c.at;
  }
}

TEST(RangeOpsPaste, BusValuesCompareTheirTexts) {
  const CSignal same = Bus("0 =0a, 10 =0b");
  const CSignal other = Bus("0 =0c, 10 =0b");
  CSignal row = Bus("0 =0a, 100 =00");
  ASSERT_TRUE(PasteRange(row, same, 50 * ns, 10 * ns, 1));
  EXPECT_EQ(WaveText(row), "0 =0a, 60 =0a, 110 =00");
  row = Bus("0 =0a, 100 =00");
  ASSERT_TRUE(PasteRange(row, other, 50 * ns, 10 * ns, 1));
  EXPECT_EQ(WaveText(row), "0 =0a, 50 =0c, 60 =0a, 110 =00");
}

TEST(RangeOpsPaste, CopyThenPasteMovesAPiece) {
  CSignal row = Wave(KIND_SIGNAL, "0 L, 10 H, 20 L, 30 Z, 100 L");
  const CSignal fragment = CopyRange(row, EditContext{}, 10 * ns, 30 * ns, 1);
  ASSERT_EQ(WaveText(fragment), "0 H, 10 L, 20 H");
  ASSERT_TRUE(PasteRange(row, fragment, 50 * ns, 20 * ns, 1));
  EXPECT_EQ(WaveText(row), "0 L, 10 H, 20 L, 30 Z, 50 H, 60 L, 70 Z, 120 L");
}

TEST(RangeOpsPaste, RefusesAndLeavesTheRow) {
  const CSignal logic = Wave(KIND_SIGNAL, "0 H, 10 L");
  struct Case {
    CSignal row;
    CSignal fragment;
    double at, length;
    int mode;
  } cases[] = {
      {Bus("0 =00, 100 =01"), logic, 10, 10, 1},                   // kinds differ
      {Wave(KIND_SIGNAL, "0 L, 100 H"), Wave(KIND_SIGNAL, "0 H"), 10, 10, 1},  // no end marker
      {Wave(KIND_SIGNAL, "0 L, 100 H"), logic, 10, 0, 1},          // no length
      {Wave(KIND_SIGNAL, "0 L, 100 H"), logic, -5, 10, 1},         // before time 0
      {Wave(KIND_SIGNAL, "0 L, 100 H"), logic, 10, 10, 2},         // no such mode
      {CSignal{}, logic, 10, 10, 1},                               // no waveform to paste into
      {Wave(KIND_CLOCK, "0 H, 5 L, 10 H, 15 L"), Wave(KIND_CLOCK, "0 H, 5 L"), 2, 5, 1},
  };
  for (Case& c : cases) {
    const CSignal before = c.row;
    EXPECT_FALSE(CanPasteRange(c.row, c.fragment, c.at * ns, c.length * ns, c.mode)) << WaveText(before);
    EXPECT_FALSE(PasteRange(c.row, c.fragment, c.at * ns, c.length * ns, c.mode)) << WaveText(before);
    EXPECT_EQ(c.row, before);
  }
}

TEST(RangeOpsPaste, SineEndFollowsThePaste) {
  const CSignal fragment = Sine({{0, 50, "10000"}, {10, 51, "10000"}}, 0);
  struct Case {
    double at;
    int mode;
    const char* after;
  } cases[] = {
      {40, 1, "0 0/20000, 40 50/10000, 50 0/20000 end 110"},
      {40, 0, "0 0/20000, 40 50/10000, 50 0/20000 end 100"},
      // Overwriting across the end: the sine now ends after the fragment.
      {95, 0, "0 0/20000, 95 50/10000 end 105"},
      {95, 1, "0 0/20000, 95 50/10000, 105 0/20000 end 110"},
      // After the end: the last segment runs on to the fragment.
      {150, 1, "0 0/20000, 150 50/10000 end 160"},
      {150, 0, "0 0/20000, 150 50/10000 end 160"},
  };
  for (const Case& c : cases) {
    CSignal row = Sine({{0, 0, "20000"}}, 100);
    EXPECT_TRUE(PasteRange(row, fragment, c.at * ns, 10 * ns, c.mode));
    EXPECT_EQ(SineText(row), c.after) << c.at << " mode " << c.mode;
  }
  // The same period after the position: the text is compared too.
  CSignal row = Sine({{0, 50, "10000"}}, 100);
  ASSERT_TRUE(PasteRange(row, fragment, 40 * ns, 10 * ns, 1));
  EXPECT_EQ(SineText(row), "0 50/10000, 50 50/10000 end 110");
}

TEST(RangeOpsPaste, FindsItsPlaceInALongRow) {
  // Many change points: the piece goes exactly between the two around it
  // and everything after moves on by its length.
  CSignal row;
  row.kind = KIND_SIGNAL;
  const int count = 200000;
  for (int i = 0; i <= count; ++i) {
    SEdge edge;
    edge.time = i * 10.0;
    edge.SetValue(i % 2);
    row.edges.push_back(edge);
  }
  const CSignal fragment = Wave(KIND_SIGNAL, "0 Z, 0.005 X");  // 5 ps long
  ASSERT_TRUE(PasteRange(row, fragment, 100002.0, 5.0, 1));
  ASSERT_EQ(row.edges.size(), static_cast<size_t>(count) + 3);
  EXPECT_EQ(row.edges[10001].time, 100002.0);
  EXPECT_EQ(row.edges[10001].value(), LV_Z);
  EXPECT_EQ(row.edges[10002].time, 100007.0);
  EXPECT_EQ(row.edges[10002].value(), 0);  // the interrupted segment resumes
  EXPECT_EQ(row.edges[10003].time, 100015.0);
  EXPECT_EQ(row.edges.back().time, count * 10.0 + 5.0);
}

}  // namespace
}  // namespace pulsor
