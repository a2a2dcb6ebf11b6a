// Edits over several rows: pasting fragments, combining rows into a bus and
// splitting a bus, with the annotations that follow the rows.

#include "document/chart_ops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../model/wave_text.h"
#include "model/range_ops.h"

namespace pulsor {
namespace {

using testing::Wave;
using testing::WaveText;

// Converts nanosecond counts into the time unit that origin, end and edge times use. The wave
// strings in these tests read in nanoseconds, so a paste at 40 * ns after an origin of 10 * ns
// shows up at 50.
constexpr double ns = 1000;

// Builds a row from wave text through Wave, then sets its name and height. The default of 24 is
// the row height that the layout arithmetic below assumes for rows made without one.
CSignal Named(int kind, const std::string& name, const std::string& wave, int rowHeight = 24) {
  CSignal row = Wave(kind, wave);
  row.name = name;
  row.rowHeight = rowHeight;
  return row;
}

// Every bus made here has zeroPad set and keeps the height of 24 from Named. Tests that need
// another height change it afterwards through Mutable.
CSignal Bus(const std::string& name, const std::string& wave, int width, int radix) {
  CSignal row = Named(KIND_BUS, name, wave);
  row.busWidth = width;
  row.radix = radix;
  row.zeroPad = 1;
  return row;
}

// Lists the rows' names from top to bottom, so a whole reordering can be checked in one
// comparison.
std::vector<std::string> Names(const CPlsDoc& doc) {
  std::vector<std::string> names;
  for (const CSignal& row : doc.signals) names.push_back(row.name);
  return names;
}

// Renders each row back with WaveText, so expectations are written in the same notation as the
// inputs given to Wave and Named.
std::vector<std::string> Waves(const CPlsDoc& doc) {
  std::vector<std::string> waves;
  for (const CSignal& row : doc.signals) waves.push_back(WaveText(row));
  return waves;
}

// Everything an edit could touch, for the refusals.
struct Snapshot {
  // Copies the three parts of the document that an edit may change. The refusal tests take one
  // snapshot before the call and compare after it, so a refused edit that touched any row, cursor
  // or comment makes the comparison fail.
  explicit Snapshot(const CPlsDoc& doc) : signals(doc.signals), cursors(doc.cursors), comments(doc.comments) {}
  // The defaulted comparison checks the members in declaration order, and each of the three member
  // types must be comparable with ==.
  bool operator==(const Snapshot&) const = default;
  RowList signals;
  std::vector<SCursor> cursors;
  std::vector<SComment> comments;
};

// ---- measures ----------------------------------------------------------------------

TEST(ChartOpsMeasures, HeaderHeight) {
  // Each case gives a ruler mode, a chart font height and the expected band height. Modes 1 and 3
  // at height 12 both give 54, and mode 0 gives no band at all. In mode 2 the band grows with the
  // font, from 45 at height 10 to 69 at height 16.
  struct Case {
    int rulerMode, fontHeight, height;
  } cases[] = {
      {3, 12, 54}, {1, 12, 54}, {0, 12, 0}, {2, 10, 45}, {2, 11, 51}, {2, 15, 63}, {2, 16, 69},
  };
  // A fresh document per case keeps every other setting at its default, so only the two fields set
  // here drive the result.
  for (const Case& c : cases) {
    CPlsDoc doc;
    doc.timeAxis.rulerMode = c.rulerMode;
    doc.chartFont.height = c.fontHeight;
    EXPECT_EQ(HeaderHeight(doc), c.height) << c.rulerMode << " " << c.fontHeight;
  }
}

TEST(ChartOpsMeasures, RowTopCountsEveryRowAbove) {
  CPlsDoc doc;
  doc.firstRow = 2;  // scrolling does not move content positions
  doc.signals.push_back(Named(KIND_SIGNAL, "a", "0 L, 10 H", 24));
  doc.signals.push_back(Named(KIND_SIGNAL, "b", "0 L, 10 H", 40));
  doc.signals.push_back(Named(KIND_SIGNAL, "c", "0 L, 10 H", 30));
  // Pairs of row index and expected top. The header gives 54, then each row adds its height: row 1
  // sits at 54 + 24 = 78, row 2 at 78 + 40 = 118 and row 3 at 118 + 30 = 148. An index below zero
  // clamps to the header, and one past the end stays at the bottom of the last row.
  const int expected[][2] = {{-1, 54}, {0, 54}, {1, 78}, {2, 118}, {3, 148}, {9, 148}};
  for (const auto& e : expected) EXPECT_EQ(RowTopContentY(doc, e[0]), e[1]) << e[0];
  // With ruler mode 0 the band vanishes, leaving only the heights above row 2: 24 + 40 = 64.
  doc.timeAxis.rulerMode = 0;
  EXPECT_EQ(RowTopContentY(doc, 2), 64);
}

TEST(ChartOpsMeasures, EditContextFromTheDocument) {
  CPlsDoc doc;
  doc.timeAxis.originTime = 2500;
  doc.applyValueLineStyles = 1;
  doc.ValueLineStyles[LV_Z] = {0x00FF00, 2, 1};
  doc.currentStyle.color = 0x112233;
  doc.currentStyle.lineWidth = 4;
  doc.currentStyle.lineStyle = 2;
  doc.currentStyle.arrow = 3;
  doc.currentStyle.edgeAngle = 60;
  // A stub that gives the context a non-null prompt to carry; only its address is compared below.
  struct Prompt : BusValuePrompt {
    std::optional<std::string> AskBusValue(const CSignal&, std::string_view) override { return "1"; }
  } prompt;
  // MakeEditContext copies the document's origin, the value line style switch and table, and the
  // current edge style into the context, and passes the prompt pointer through as given.
  const EditContext ctx = MakeEditContext(doc, &prompt);
  EXPECT_EQ(ctx.originTime, 2500);
  EXPECT_TRUE(ctx.applyValueLineStyles);
  EXPECT_EQ(ctx.valueLineStyles, doc.ValueLineStyles);
  // The braces list colour, line width, line style, arrow and edge angle, in the order they were
  // set above.
  EXPECT_EQ(ctx.currentStyle, (EdgeStyle{0x112233, 4, 2, 3, 60}));
  EXPECT_EQ(ctx.prompt, &prompt);
  // Without a prompt argument, the context's prompt is null.
  EXPECT_EQ(MakeEditContext(doc).prompt, nullptr);
}

// ---- PasteFragments ------------------------------------------------------------------

TEST(ChartOpsPaste, PairsFragmentsWithRowsOfTheirKind) {
  CPlsDoc doc;
  doc.timeAxis.originTime = 10 * ns;
  doc.signals.push_back(Named(KIND_SIGNAL, "above", "0 L, 100 L"));
  doc.signals.push_back(Named(KIND_SIGNAL, "s1", "0 L, 100 L"));
  doc.signals.push_back(Bus("b", "0 =00, 100 =00", 8, RADIX_HEX));
  doc.signals.push_back(Named(KIND_SIGNAL, "s2", "0 L, 100 L"));
  doc.signals.push_back(Named(KIND_SIGNAL, "s3", "0 L, 100 L"));
  doc.signals.push_back(Named(KIND_SIGNAL, "s4", "0 L, 100 L"));
  doc.signals.push_back(Named(KIND_SIGNAL, "s5", "0 L, 100 L"));
  // Kept so that row identities can be compared after the paste, not only the wave text.
  const RowList before = doc.signals;

  const std::vector<CSignal> fragments = {
      Wave(KIND_SIGNAL, "0 H, 10 L"),         // -> s1
      Wave(KIND_SIGNAL, "0 Z, 10 L"),         // bus row: skipped, not moved on
      Wave(KIND_SIGNAL, "0 X, 10 L"),         // -> s2
      Wave(KIND_SIGNAL, "0 H"),               // too short: skipped
      Wave(KIND_SIGNAL, "0 H, 0 L"),          // no length: skipped
  };
  // At 40ns after the origin, 50ns into the chart.
  ASSERT_TRUE(PasteFragments(doc, 1, 40 * ns, 1, fragments));
  // The last argument, 1, inserts. s1 gets H from 50 to 60 and L again from 60, and its old edge
  // at 100 moves to 110 because the 10 ns fragment pushes later edges along. s2 gets the same with
  // X. The bus and the rows paired with the two skipped fragments keep their waves, because
  // fragment i goes to row 1 + i whether or not an earlier fragment was dropped.
  EXPECT_EQ(Waves(doc), (std::vector<std::string>{"0 L, 100 L", "0 L, 50 H, 60 L, 110 L", "0 =00, 100 =00",
                                                  "0 L, 50 X, 60 L, 110 L", "0 L, 100 L", "0 L, 100 L",
                                                  "0 L, 100 L"}));
  // Rows that were not pasted into are still the ones the undo history holds.
  for (size_t i : {0u, 2u, 4u, 5u, 6u}) EXPECT_EQ(doc.signals.Identity(i), before.Identity(i)) << i;
}

TEST(ChartOpsPaste, OverwritesAndStopsAtTheLastRow) {
  CPlsDoc doc;
  doc.signals.push_back(Named(KIND_SIGNAL, "s1", "0 L, 100 L"));
  doc.signals.push_back(Named(KIND_SIGNAL, "s2", "0 H, 100 H"));
  const std::vector<CSignal> fragments = {Wave(KIND_SIGNAL, "0 H, 10 L"), Wave(KIND_SIGNAL, "0 L, 10 H"),
                                          Wave(KIND_SIGNAL, "0 Z, 10 H")};
  ASSERT_TRUE(PasteFragments(doc, 0, 50 * ns, 0, fragments));
  // With the last argument 0, each fragment overwrites 50 to 60 in place and the later edge stays
  // at 100. The third fragment has no third row to go to and is dropped without failing the paste.
  EXPECT_EQ(Waves(doc), (std::vector<std::string>{"0 L, 50 H, 60 L, 100 L", "0 H, 50 L, 60 H, 100 H"}));
}

TEST(ChartOpsPaste, SineEndGrowsWithAnInsert) {
  CPlsDoc doc;
  CSignal sine;
  sine.kind = KIND_SINE;
  sine.endTime = 100 * ns;
  sine.edges.push_back(SEdge(0, 0, EdgeStyle{}, "20000"));
  doc.signals.push_back(sine);
  CSignal fragment = sine;
  fragment.edges = {SEdge(0, 50, EdgeStyle{}, "10000"), SEdge(10 * ns, 50, EdgeStyle{}, "10000")};
  // Inserting the 10 ns fragment pushes the sine's end time from 100 ns to 110 ns.
  ASSERT_TRUE(PasteFragments(doc, 0, 40 * ns, 1, {fragment}));
  EXPECT_EQ(doc.signals[0].endTime, 110 * ns);
  // Overwriting the same span does not lengthen the row, so the end time stays at 110 ns.
  ASSERT_TRUE(PasteFragments(doc, 0, 40 * ns, 0, {fragment}));
  EXPECT_EQ(doc.signals[0].endTime, 110 * ns);
  EXPECT_EQ(doc.signals[0].edges.size(), 3u);
}

TEST(ChartOpsPaste, RefusesWithoutATarget) {
  CPlsDoc doc;
  doc.signals.push_back(Named(KIND_SIGNAL, "s1", "0 L, 100 L"));
  doc.signals.push_back(Named(KIND_CLOCK, "clk", "0 H, 5 L, 10 H, 15 L"));
  const Snapshot before(doc);
  const std::vector<CSignal> logic = {Wave(KIND_SIGNAL, "0 H, 10 L")};
  // Each call below must return false. Rows -1 and 2 lie outside the two rows. A clock row takes
  // no fragment, not even one of its own kind. An empty fragment list has nothing to paste, and 10
  // ns before an origin of 0 falls before time 0.
  EXPECT_FALSE(PasteFragments(doc, -1, 0, 1, logic));
  EXPECT_FALSE(PasteFragments(doc, 2, 0, 1, logic));
  EXPECT_FALSE(PasteFragments(doc, 1, 0, 1, logic));                                       // a clock
  EXPECT_FALSE(PasteFragments(doc, 1, 0, 1, {Wave(KIND_CLOCK, "0 H, 5 L")}));              // not even its own
  EXPECT_FALSE(PasteFragments(doc, 0, 0, 1, {}));
  EXPECT_FALSE(PasteFragments(doc, 0, -10 * ns, 1, logic));                                // before time 0
  // None of the refused calls changed rows, cursors or comments.
  EXPECT_TRUE(Snapshot(doc) == before);
}

// ---- CombineToBus --------------------------------------------------------------------

TEST(ChartOpsCombine, ValuesByRadixAndBitOrder) {
  // Rows A and B combine into a 2-bit bus. With bigEndian false, the first row A is bit 0, so at
  // time 0 A = L and B = H read 10 in binary, or 2 in hex and decimal. With bigEndian true, A
  // becomes the top bit and the same levels read 01, that is 1. At 10 both rows are high, giving
  // 3.
  struct Case {
    int radix;
    bool bigEndian;
    const char* bus;
  } cases[] = {
      {RADIX_HEX, false, "0 =2, 10 =3, 100 =0"},
      {RADIX_HEX, true, "0 =1, 10 =3, 100 =0"},
      {RADIX_DEC, false, "0 =2, 10 =3, 100 =0"},
      {RADIX_OCT, true, "0 =1, 10 =3, 100 =0"},
      {RADIX_BIN, false, "0 =10, 10 =11, 100 =00"},
      {RADIX_BIN, true, "0 =01, 10 =11, 100 =00"},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    doc.signals.push_back(Named(KIND_SIGNAL, "A", "0 L, 10 H, 100 L"));
    doc.signals.push_back(Named(KIND_SIGNAL, "B", "0 H, 100 L"));
    // The two rows are replaced by a single bus row whose width is the number of rows combined.
    ASSERT_TRUE(CombineToBus(doc, 0, 1, "AB[1..0]", c.radix, c.bigEndian));
    ASSERT_EQ(doc.signals.size(), 1u);
    const CSignal& bus = doc.signals[0];
    EXPECT_EQ(bus.kind, KIND_BUS);
    EXPECT_EQ(bus.name, "AB[1..0]");
    EXPECT_EQ(bus.busWidth, 2);
    EXPECT_EQ(bus.radix, c.radix);
    EXPECT_EQ(WaveText(bus), c.bus) << c.radix << (c.bigEndian ? " big" : " little");
  }
}

TEST(ChartOpsCombine, UnknownLevelsAndTheShortestRow) {
  // Binary shows each bit with the first row A rightmost. At 20, A and C are Z while B is H,
  // giving Z1Z, which hex cannot show as one digit and turns into X. HL and DLH are not plain
  // levels, so at 30 every bit is X, and at 40 only C's L survives, giving 0XX. B's last edge is
  // at 50, so the bus ends there and A's edge at 100 is gone.
  struct Case {
    int radix;
    const char* bus;
  } cases[] = {
      // All Z gives Z, any other mix that is not all levels gives X.
      {RADIX_HEX, "0 =1, 10 Z, 20 X, 30 X, 40 X, 50 =2"},
      {RADIX_BIN, "0 =001, 10 =ZZZ, 20 =Z1Z, 30 =XXX, 40 =0XX, 50 =010"},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    doc.signals.push_back(Named(KIND_SIGNAL, "A", "0 H, 10 Z, 30 HL, 50 L, 100 H"));
    doc.signals.push_back(Named(KIND_SIGNAL, "B", "0 L, 10 Z, 20 H, 30 X, 50 H"));  // ends first
    doc.signals.push_back(Named(KIND_SIGNAL, "C", "0 L, 10 Z, 30 DLH, 40 L, 100 L"));
    ASSERT_TRUE(CombineToBus(doc, 0, 2, "ABC", c.radix, false));
    EXPECT_EQ(WaveText(doc.signals[0]), c.bus) << c.radix;
  }
}

// A's repeated L at 10 is removed first. The bus then changes at 15 (B rises: 2), at 20 (A rises:
// 3) and at 100 (both fall: 0). Each bus edge takes its style from A's edge in force at that time:
// the edge at 15 comes from B yet carries A's 0x111111, and the edge at 20 carries A's colour and
// angle. Font and row colour come from A, and the bus gets zeroPad set.
TEST(ChartOpsCombine, RepeatedValuesGoFirstAndStylesComeFromTheFirstRow) {
  CPlsDoc doc;
  CSignal a = Named(KIND_SIGNAL, "A", "0 L, 10 L, 20 H, 100 L");
  a.fontFace = "IPAPGothic";
  a.fontHeight = 14;
  a.fontWeight = 700;
  a.italic = 1;
  a.color = 0x0000FF;
  a.edges[0].SetColor(0x111111);
  a.edges[1].SetColor(0x222222);  // a repeat: removed before combining
  a.edges[2].SetColor(0x333333);
  a.edges[2].SetEdgeAngle(45);
  CSignal b = Named(KIND_SIGNAL, "B", "0 L, 15 H, 100 L");
  b.edges[1].SetColor(0x444444);
  doc.signals.push_back(a);
  doc.signals.push_back(b);
  ASSERT_TRUE(CombineToBus(doc, 0, 1, "AB", RADIX_HEX, false));
  const CSignal& bus = doc.signals[0];
  EXPECT_EQ(WaveText(bus), "0 =0, 15 =2, 20 =3, 100 =0");
  const int colors[] = {0x111111, 0x111111, 0x333333, 0};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(bus.edges[i].color(), colors[i]) << i;
  EXPECT_EQ(bus.edges[2].edgeAngle(), 45);
  EXPECT_EQ(bus.fontFace, "IPAPGothic");
  EXPECT_EQ(bus.fontHeight, 14);
  EXPECT_EQ(bus.fontWeight, 700);
  EXPECT_EQ(bus.italic, 1);
  EXPECT_EQ(bus.color, 0x0000FF);
  EXPECT_EQ(bus.zeroPad, 1);
}

TEST(ChartOpsCombine, RowWithoutAValueAtZeroGivesANewBusValue) {
  CPlsDoc doc;
  doc.signals.push_back(Named(KIND_SIGNAL, "A", "0 L, 100 H"));
  doc.signals.push_back(Named(KIND_SIGNAL, "B", ""));
  // Mutable hands out a writable row, so B can be left with no edges at all, not even one at time
  // 0.
  doc.signals.Mutable(1).edges.clear();
  ASSERT_TRUE(CombineToBus(doc, 0, 1, "AB", RADIX_HEX, false));
  // Only a time-zero value remains on the bus; A's rise at 100 is not carried over.
  EXPECT_EQ(WaveText(doc.signals[0]), "0 =0");
}

TEST(ChartOpsCombine, ReplacesTheRowsAndMovesTheAnnotations) {
  CPlsDoc doc;  // ruler band 54
  doc.signals.push_back(Named(KIND_SIGNAL, "top", "0 L, 100 H", 24));
  doc.signals.push_back(Named(KIND_SIGNAL, "A", "0 L, 100 H", 30));
  doc.signals.push_back(Named(KIND_SIGNAL, "B", "0 L, 100 H", 30));
  doc.signals.push_back(Named(KIND_SIGNAL, "C", "0 L, 100 H", 30));
  doc.signals.push_back(Named(KIND_SIGNAL, "below", "0 L, 100 H", 24));
  // The first combined row's top is 54 + 24 = 78.
  SCursor cursor;
  // This cursor spans from above the combined rows to below them, and its label sits one unit
  // above the first combined row's top.
  cursor.row1 = 0;
  cursor.row2 = 4;
  cursor.labelY = 77;
  // This cursor lies wholly within the rows to be combined and is labelled exactly at their top.
  SCursor inside = cursor;
  inside.row1 = 1;
  inside.row2 = 3;
  inside.labelY = 78;
  doc.cursors = {cursor, inside};
  SComment shape;
  // A shape reaching from above the combined rows to well below them.
  shape.y1 = 10;
  shape.y2 = 200;
  doc.comments = {shape};

  // Three rows of height 30 become one, so everything below moves up. Row indices past the range
  // drop by two, and y values from 78 on move up by 60, while y values below 78 stay where they
  // are.
  ASSERT_TRUE(CombineToBus(doc, 1, 3, "ABC", RADIX_BIN, false));
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"top", "ABC", "below"}));
  EXPECT_EQ(doc.cursors[0].row1, 0);
  EXPECT_EQ(doc.cursors[0].row2, 2);
  EXPECT_EQ(doc.cursors[0].labelY, 77);
  // Rows that went into the bus leave their cursors on the bus.
  EXPECT_EQ(doc.cursors[1].row1, 1);
  EXPECT_EQ(doc.cursors[1].row2, 1);
  EXPECT_EQ(doc.cursors[1].labelY, 78 - 2 * 30);
  EXPECT_EQ(doc.comments[0].y1, 10);
  EXPECT_EQ(doc.comments[0].y2, 200 - 2 * 30);
}

TEST(ChartOpsCombine, RefusesAndLeavesTheChart) {
  struct Case {
    int first, last, radix;
  } cases[] = {
      {1, 1, RADIX_HEX},   // one row is no bus
      {2, 1, RADIX_HEX},
      {-1, 1, RADIX_HEX},
      {2, 4, RADIX_HEX},   // past the last row
      {0, 2, RADIX_HEX},   // a bus among the rows
      {2, 3, RADIX_HEX},   // a clock among them
      {0, 1, 4},           // no such radix
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    doc.signals.push_back(Named(KIND_SIGNAL, "A", "0 L, 100 H"));
    doc.signals.push_back(Named(KIND_SIGNAL, "B", "0 L, 100 H"));
    doc.signals.push_back(Bus("D", "0 =00, 100 =00", 8, RADIX_HEX));
    doc.signals.push_back(Named(KIND_CLOCK, "CLK", "0 H, 5 L, 10 H, 15 L"));
    // A cursor is added so that the snapshot would also catch a refused call that renumbered
    // cursor rows.
    doc.cursors = {SCursor{}};
    doc.cursors[0].row1 = 3;
    const Snapshot before(doc);
    EXPECT_FALSE(CombineToBus(doc, c.first, c.last, "X", c.radix, false)) << c.first << ".." << c.last;
    EXPECT_TRUE(Snapshot(doc) == before) << c.first << ".." << c.last;
  }
  CPlsDoc wide;
  for (int i = 0; i < 65; ++i) wide.signals.push_back(Named(KIND_SIGNAL, "s", "0 L, 100 H"));
  // Sixty-five rows are one too many for a bus, and the refused call leaves all of them in place.
  EXPECT_FALSE(CombineToBus(wide, 0, 64, "X", RADIX_HEX, false));
  EXPECT_EQ(wide.signals.size(), 65u);
  EXPECT_TRUE(CombineToBus(wide, 0, 63, "X", RADIX_HEX, false));
  // Sixty-four rows that all rise at 100 give sixteen zero hex digits, then sixteen f digits.
  EXPECT_EQ(WaveText(wide.signals[0]), "0 =0000000000000000, 100 =ffffffffffffffff");
}

// ---- SplitBus ----------------------------------------------------------------------

TEST(ChartOpsSplit, BitNumbering) {
  // SplitBitNumbering takes the bus width and two bracket numbers, and returns the first bit
  // number and the step between rows. For width 8, 2 and 9 count up from 2, and 9 and 2 count down
  // from 9. Equal numbers, or a -1 on either side, fall back to counting up from 0, and -2 with 0
  // counts down from the top bit, 7.
  struct Case {
    int a, b, first, step;
  } cases[] = {
      {-1, 5, 0, 1}, {3, -1, 0, 1}, {-1, -1, 0, 1}, {-2, 0, 7, -1}, {-2, -1, 0, 1},
      {2, 9, 2, 1},  {9, 2, 9, -1}, {4, 4, 0, 1},
  };
  for (const Case& c : cases) {
    const BitNumbering numbering = SplitBitNumbering(8, c.a, c.b);
    EXPECT_EQ(numbering.first, c.first) << c.a << "," << c.b;
    EXPECT_EQ(numbering.step, c.step) << c.a << "," << c.b;
  }
}

TEST(ChartOpsSplit, CombineAndSplitGiveTheRowsBack) {
  const std::vector<std::string> waves = {
      "0 L, 10 H, 30 L, 100 H",
      "0 H, 20 L, 100 H",
      "0 L, 100 H",
      "0 H, 10 L, 20 H, 100 L",
  };
  // Covers each radix from RADIX_BIN to RADIX_HEX and both bit orders. Four rows are combined and
  // then split again with the same bit order and numbering 0..3, which must restore the rows,
  // their names and their order between the untouched first and last rows.
  for (int radix = RADIX_BIN; radix <= RADIX_HEX; ++radix) {
    for (bool bigEndian : {false, true}) {
      CPlsDoc doc;
      doc.signals.push_back(Named(KIND_SIGNAL, "first", "0 L, 100 H"));
      for (size_t i = 0; i < waves.size(); ++i) {
        doc.signals.push_back(Named(KIND_SIGNAL, "D[" + std::to_string(i) + "]", waves[i]));
      }
      doc.signals.push_back(Named(KIND_SIGNAL, "last", "0 L, 100 H"));
      ASSERT_TRUE(CombineToBus(doc, 1, 4, "D[0..3]", radix, bigEndian));
      ASSERT_EQ(doc.signals.size(), 3u);
      ASSERT_TRUE(SplitBus(doc, 1, "D", bigEndian, 0, 3));
      EXPECT_EQ(Names(doc), (std::vector<std::string>{"first", "D[0]", "D[1]", "D[2]", "D[3]", "last"}));
      for (size_t i = 0; i < waves.size(); ++i) {
        const CSignal& row = doc.signals[i + 1];
        EXPECT_EQ(row.kind, KIND_SIGNAL);
        EXPECT_EQ(WaveText(row), waves[i]) << "radix " << radix << (bigEndian ? " big " : " little ") << i;
      }
    }
  }
}

TEST(ChartOpsSplit, BitsOfEachRadix) {
  // The bus is 3 bits wide. With bigEndian false, Q[0] takes the rightmost binary character, so
  // 1Z0 gives Q[0] L, Q[1] Z and Q[2] H. A binary value shorter than the width, like 11, gives X
  // on the missing top bit, and a whole-bus Z gives Z on every row. With bigEndian true, Q[0]
  // takes the leftmost character instead, so decimal 6 splits into H, H, L.
  struct Case {
    int radix;
    bool bigEndian;
    const char* bus;
    std::vector<std::string> rows;
  } cases[] = {
      // Binary reads every character: Z and X stay what they are.
      {RADIX_BIN, false, "0 =1Z0, 10 =X01, 20 Z, 30 =11, 100 =000",
       {"0 L, 10 H, 20 Z, 30 H, 100 L", "0 Z, 10 L, 20 Z, 30 H, 100 L", "0 H, 10 X, 20 Z, 30 X, 100 L"}},
      {RADIX_BIN, true, "0 =1Z0, 10 =X01, 20 Z, 100 =000",
       {"0 H, 10 X, 20 Z, 100 L", "0 Z, 10 L, 20 Z, 100 L", "0 L, 10 H, 20 Z, 100 L"}},
      // Other radixes: a value that does not read gives X on every bit.
      {RADIX_HEX, false, "0 =5, 10 =g, 20 =2, 100 =0", {"0 H, 10 X, 20 L, 100 H", "0 L, 10 X, 20 H, 100 L",
                                                        "0 H, 10 X, 20 L, 100 H"}},
      {RADIX_DEC, true, "0 =6, 10 X, 100 =0", {"0 H, 10 X, 100 L", "0 H, 10 X, 100 L", "0 L, 10 X, 100 L"}},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    CSignal bus = Bus("Q", c.bus, 3, c.radix);
    // The prefix, suffix and value texts belong to the bus display and must not appear on the
    // split rows.
    bus.prefix = "0x";
    bus.suffix = "h";
    doc.signals.push_back(bus);
    ASSERT_TRUE(SplitBus(doc, 0, "Q", c.bigEndian, -1, -1));
    ASSERT_EQ(doc.signals.size(), 3u);
    EXPECT_EQ(Waves(doc), c.rows) << c.bus << (c.bigEndian ? " big" : " little");
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"Q[0]", "Q[1]", "Q[2]"}));
    for (const CSignal& row : doc.signals) {
      EXPECT_EQ(row.kind, KIND_SIGNAL);
      EXPECT_EQ(row.prefix, "");
      EXPECT_EQ(row.suffix, "");
      for (const SEdge& edge : row.edges) EXPECT_TRUE(edge.text.empty());
    }
  }
}

TEST(ChartOpsSplit, NamesFollowTheBracketNumbers) {
  struct Case {
    int a, b;
    std::vector<std::string> names;
  } cases[] = {
      {7, 4, {"S[7]", "S[6]", "S[5]", "S[4]"}},
      {4, 7, {"S[4]", "S[5]", "S[6]", "S[7]"}},
      {-2, -1, {"S[0]", "S[1]", "S[2]", "S[3]"}},
      {-2, 0, {"S[3]", "S[2]", "S[1]", "S[0]"}},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    // The bus is 4 bits wide. Names take their numbers from the two bracket numbers passed in, not
    // from the bus's own name: 7 and 4 count down, 4 and 7 count up, and the -2 cases give 0
    // upward or 3 downward, as SplitBitNumbering does.
    doc.signals.push_back(Bus("S[7:4]", "0 =0, 100 =f", 4, RADIX_HEX));
    ASSERT_TRUE(SplitBus(doc, 0, "S", false, c.a, c.b));
    EXPECT_EQ(Names(doc), c.names) << c.a << "," << c.b;
  }
}

TEST(ChartOpsSplit, MovesTheAnnotationsDown) {
  CPlsDoc doc;  // ruler band 54
  doc.signals.push_back(Named(KIND_SIGNAL, "top", "0 L, 100 H", 24));
  doc.signals.push_back(Bus("D", "0 =0, 100 =7", 3, RADIX_HEX));
  // The bus row is 32 high, so each of its three split rows is 32 high and the two extra rows add
  // 64.
  doc.signals.Mutable(1).rowHeight = 32;
  doc.signals.push_back(Named(KIND_SIGNAL, "below", "0 L, 100 H", 24));
  // The bus row's top is 54 + 24 = 78.
  SCursor cursor;
  // A cursor from the bus row to the row below it, labelled at the bus row's top.
  cursor.row1 = 1;
  cursor.row2 = 2;
  cursor.labelY = 78;
  SCursor above = cursor;
  above.row1 = 0;
  above.row2 = 0;
  above.labelY = 60;
  doc.cursors = {cursor, above};
  SComment shape;
  shape.y1 = 77;
  shape.y2 = 120;
  doc.comments = {shape};

  // One row becomes three. Row indices after the bus move down by two, and y values from 78 on
  // move down by 2 * 32. The cursor above and y values below 78 stay where they are.
  ASSERT_TRUE(SplitBus(doc, 1, "D", false, -1, -1));
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"top", "D[0]", "D[1]", "D[2]", "below"}));
  EXPECT_EQ(doc.signals[2].rowHeight, 32);
  EXPECT_EQ(doc.cursors[0].row1, 1);
  EXPECT_EQ(doc.cursors[0].row2, 4);
  EXPECT_EQ(doc.cursors[0].labelY, 78 + 2 * 32);
  EXPECT_EQ(doc.cursors[1].row1, 0);
  EXPECT_EQ(doc.cursors[1].labelY, 60);
  EXPECT_EQ(doc.comments[0].y1, 77);
  EXPECT_EQ(doc.comments[0].y2, 120 + 2 * 32);
}

TEST(ChartOpsSplit, RefusesAndLeavesTheChart) {
  CPlsDoc doc;
  doc.signals.push_back(Named(KIND_SIGNAL, "A", "0 L, 100 H"));
  doc.signals.push_back(Bus("D", "0 =00, 100 =00", 8, RADIX_HEX));
  doc.signals.push_back(Bus("W", "0 =00, 100 =00", 65, RADIX_HEX));
  const Snapshot before(doc);
  // Row 0 is no bus, rows -1 and 3 lie outside the three rows, and row 2 is a bus 65 bits wide.
  // Each must be refused with nothing changed.
  for (int row : {-1, 0, 2, 3}) {
    EXPECT_FALSE(SplitBus(doc, row, "X", false, -1, -1)) << row;
    EXPECT_TRUE(Snapshot(doc) == before) << row;
  }
}

}  // namespace
}  // namespace pulsor
