/*
 * Tests the pure helpers behind the edit dialogs. They cover parsing bus names, combining logic
 * rows into a bus and splitting a bus back into bits, reading edit options and typed tool-bar
 * values, and adding or changing rows in a document. Each test builds a CPlsDoc or an options
 * struct from the small factories Edge, Logic and Bus, then calls the function under test and
 * checks row names, edges and the positions of comments and cursors. LineMeasure fixes text
 * metrics, so row heights derived from the number of lines in a name are deterministic. Most tests
 * are table-driven and use SCOPED_TRACE, so a failure names its case.
 */
#include "view/edit/edit_dialog_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/messages.h"
#include "model/time_value.h"
#include "view/edit/edit_dialog_texts.h"

namespace pulsor {
namespace {

// Every line of text is 20 pixels high, whatever the font.
class LineMeasure : public TextMeasure {
 public:
  // Width is six pixels per byte of text and ignores the font, so measured widths depend only on
  // length.
  int TextWidth(std::string_view text, const FontSpec&) override { return static_cast<int>(text.size()) * 6; }
  // A fixed height makes a name of n lines measure 20 * n, so "clk\r\nmain" measures 40 in the
  // row-flow tests.
  int TextHeight(std::string_view, const FontSpec&) override { return 20; }
};

// Text is given for bus edges such as "6" and left empty for logic levels.
SEdge Edge(double time, int value, std::string text = {}) {
  SEdge edge;
  edge.time = time;
  edge.SetValue(value);
  edge.text = text;
  return edge;
}

// The default edges go low at 0 and high at 100, so each row has at least one level change.
CSignal Logic(const std::string& name, EdgeList edges = {Edge(0, LV_L), Edge(100, LV_H)}) {
  CSignal row;
  row.kind = KIND_SIGNAL;
  row.name = name;
  row.edges = std::move(edges);
  return row;
}

CSignal Bus(const std::string& name, int width, EdgeList edges) {
  CSignal row;
  row.kind = KIND_BUS;
  row.name = name;
  row.busWidth = width;
  // The radix is fixed to hex, so bus edge texts such as "ff" and "6" are read as hexadecimal.
  row.radix = RADIX_HEX;
  row.edges = std::move(edges);
  return row;
}

// Collects row names in order, so a test can compare the whole row list after an insert, combine
// or split.
std::vector<std::string> Names(const CPlsDoc& doc) {
  std::vector<std::string> names;
  for (const CSignal& row : doc.signals) names.push_back(row.name);
  return names;
}

// ---- Bus names -----------------------------------------------------------------------

TEST(SplitBusNameTest, Forms) {
  // A bound that is not read is expected as -1.
  const struct {
    const char* name;
    const char* base;
    int first;
    int last;
  } cases[] = {
      {"data", "data", -1, -1},
      {"data[7..0]", "data", 7, 0},
      {"data[0..15]", "data", 0, 15},
      {"data[3]", "data", 3, -1},
      {"data[7..]", "data", 7, -1},
      {"data[7:0]", "data", 7, -1},
      {"data[ 7..0 ]", "data", 7, 0},
      {"data[]", "data", -1, -1},
      {"data[x..3]", "data", -1, -1},
      {"data[-1..3]", "data", -1, -1},
      {"data[1234567890]", "data", -1, -1},
      {"data[999999999..0]", "data", 999999999, 0},
      {"a[1]b[2]", "a", 1, -1},
      {"[4..5]", "", 4, 5},
      {"", "", -1, -1},
  };
  // Per the table, only ".." separates a range, and ":" stops after the first number. Spaces
  // inside the bracket are allowed. A malformed or negative number reads as -1, nine digits are
  // accepted but ten are refused, and only the first bracket counts.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitBusName(c.name), (BusNameParts{c.base, c.first, c.last}));
  }
}

// ---- Combining ------------------------------------------------------------------------

TEST(BusCombineTest, ProposalFromTheNamesOfTheFirstAndLastRow) {
  // Each case gives the names of the first and last selected rows, the row count, and the expected
  // name in both bit orders.
  const struct {
    const char* first;
    const char* last;
    int count;
    const char* proposal;
    const char* reversed;
  } cases[] = {
      {"a", "b", 4, "a[0..3]", "a[3..0]"},
      {"d[7]", "d[4]", 4, "d[7..4]", "d[4..7]"},   // the numbers span the rows: kept
      {"d[7]", "d[5]", 4, "d[7..4]", "d[4..7]"},   // counting down, corrected
      {"d[0]", "d[5]", 4, "d[0..3]", "d[3..0]"},   // counting up, corrected
      {"d[2]", "x", 4, "d[2..5]", "d[5..2]"},      // only the first has a number
      {"x", "d[5]", 4, "x[0..3]", "x[3..0]"},      // the last's number alone does not count
      {"q[8..15]", "q[1]", 2, "q[8..7]", "q[7..8]"},  // a bracket's first number is the row's
      {"d[2]", "d[0]", 4, "d[2..-1]", "d[-1..2]"},  // counting down below 0 as the rule has it
      {"100%[1]", "x[2]", 2, "100%[1..2]", "100%[2..1]"},
  };
  // Example: from "d[7]" down to "d[5]" over 4 rows counts 7, 6, 5, 4, so the proposal becomes
  // d[7..4], not d[7..5]. From "d[2]" to "d[0]" the same count reaches -1, and the proposal keeps
  // it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    const BusCombineProposal proposal = BusCombineProposal::For(c.first, c.last, c.count);
    EXPECT_EQ(proposal.Name(), c.proposal);
    // Name(true) gives the same two bounds swapped.
    EXPECT_EQ(proposal.Name(true), c.reversed);
  }
}

TEST(BusCombineTest, WhichRowsCanBeCombined) {
  CPlsDoc doc;
  // 66 rows let the cases reach both the 64-row limit and an index past the end.
  for (int i = 0; i < 66; ++i) doc.AppendSignal(Logic("s" + std::to_string(i)));
  // A clock row inside the range makes the combine refused.
  doc.signals.Mutable(0).kind = KIND_CLOCK;
  const struct {
    int a, b;
    bool can;
  } cases[] = {
      {1, 2, true},  {2, 1, true},   {1, 1, false}, {0, 1, false},  // row 0 is a clock
      {1, 64, true},                                                 // 64 rows
      {1, 65, false},                                                // 65 rows
      {64, 66, false}, {-1, 2, false},                               // outside the list
  };
  // A range is accepted in either order, while a single row is refused.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
    EXPECT_EQ(CanCombineRows(doc, c.a, c.b), c.can);
  }
}

TEST(BusCombineTest, OptionsOpenWithTheProposalAndCombineTheRows) {
  CPlsDoc doc;
  doc.AppendSignal(Logic("top"));
  doc.AppendSignal(Logic("b0", {Edge(0, LV_H), Edge(100, LV_L)}));
  doc.AppendSignal(Logic("b1", {Edge(0, LV_L), Edge(100, LV_H)}));
  doc.AppendSignal(Logic("b2", {Edge(0, LV_H), Edge(100, LV_L)}));
  doc.AppendSignal(Logic("bottom"));

  // Although the rows are given as 3 then 1, the proposal is built from b0, the upper row, with
  // bits numbered 0..2.
  BusCombineOptions options = BusCombineOptions::ForRows(doc, 3, 1);  // either order
  EXPECT_EQ(options.name, "b0[0..2]");
  EXPECT_FALSE(options.bigEndian);
  EXPECT_EQ(options.radix, RADIX_BIN);
  // Reverse swaps the bracket bounds in the name, and a second call restores the original.
  options.Reverse();
  EXPECT_EQ(options.name, "b0[2..0]");
  options.Reverse();
  EXPECT_EQ(options.name, "b0[0..2]");

  options.name = "bus[2..0]";
  // The radix is changed before Apply, which shows that Apply uses the options' radix rather than
  // the proposed binary.
  options.radix = RADIX_HEX;
  // Rows 1..3 become a single bus at index 1, with the rows above and below kept.
  ASSERT_TRUE(options.Apply(doc, 1, 3));
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"top", "bus[2..0]", "bottom"}));
  const CSignal& bus = doc.signals[1];
  EXPECT_EQ(bus.kind, KIND_BUS);
  EXPECT_EQ(bus.busWidth, 3);
  EXPECT_EQ(bus.radix, RADIX_HEX);
  ASSERT_FALSE(bus.edges.empty());
  // At time 0, b0 and b2 are high and b1 is low; with b0 as bit 0 the value is binary 101, which
  // is 5.
  EXPECT_EQ(bus.edges.front().text.view(), "5");  // b0 and b2 high, little endian

  // The bus itself cannot be combined again with a logic row.
  EXPECT_FALSE(options.Apply(doc, 0, 1));
  // The refused Apply left all three rows in place.
  EXPECT_EQ(doc.signals.size(), 3u);
}

// ---- Splitting ---------------------------------------------------------------------------

TEST(BusSplitTest, BitNumbersFromTheBusName) {
  // Each case gives a bus name, the chosen order, the expected first bit number, and the step
  // between consecutive new rows.
  const struct {
    const char* name;
    bool descending;
    int first;
    int step;
  } cases[] = {
      {"d[0..7]", false, 0, 1}, {"d[0..7]", true, 7, -1},
      {"d[7..0]", false, 7, -1}, {"d[7..0]", true, 0, 1},   // the bracket's order, or turned round
      {"d[4..11]", false, 4, 1}, {"d[4..11]", true, 11, -1},
      {"d", false, 0, 1}, {"d", true, 7, -1},                // counted from the width
      {"d[3]", false, 0, 1}, {"d[3]", true, 7, -1},          // no complete bracket
  };
  // A complete bracket supplies the range and descending turns it round. Without one, numbering
  // runs over the width of 8 from 0 up, or from 7 down when descending.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << (c.descending ? " descending" : " ascending"));
    BusSplitOptions options = BusSplitOptions::ForBus(Bus(c.name, 8, {}));
    EXPECT_EQ(options.baseName, "d");
    options.descending = c.descending;
    // The argument is the number of bits to number.
    const BitNumbering numbering = options.Numbering(8);
    EXPECT_EQ(numbering.first, c.first);
    EXPECT_EQ(numbering.step, c.step);
  }
}

TEST(BusSplitTest, ReplacesTheBusByItsBitsUnderTheTypedName) {
  CPlsDoc doc;
  doc.AppendSignal(Logic("x"));
  doc.AppendSignal(Bus("data[3..1]", 3, {Edge(0, LV_BUS, "6"), Edge(100, LV_BUS, "1")}));
  // Row 0 is logic and row 2 lies past the end, so only the bus row can be split.
  EXPECT_FALSE(CanSplitRow(doc, 0));
  EXPECT_FALSE(CanSplitRow(doc, 2));
  ASSERT_TRUE(CanSplitRow(doc, 1));

  BusSplitOptions options = BusSplitOptions::ForBus(doc.signals[1]);
  // The typed base replaces "data", while the bit numbers 3..1 still come from the original
  // bracket.
  options.baseName = "q";
  options.bigEndian = true;
  // Apply refuses the logic row and changes nothing, as the later name list confirms.
  EXPECT_FALSE(options.Apply(doc, 0));
  ASSERT_TRUE(options.Apply(doc, 1));
  // Three rows replace the bus at its index, numbered from 3 down as its bracket has them.
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"x", "q[3]", "q[2]", "q[1]"}));
  // Big endian: the first new row is the most significant bit of 6 = 110.
  EXPECT_EQ(doc.signals[1].edges.front().value(), LV_H);
  EXPECT_EQ(doc.signals[2].edges.front().value(), LV_H);
  // 6 is binary 110, so q[3] and q[2] start high and q[1] starts low.
  EXPECT_EQ(doc.signals[3].edges.front().value(), LV_L);
}

// ---- Editing options, increment, double-click values --------------------------------------

TEST(EditOptionsTest, ModesOutsideTheirRangeReadAsDefaults) {
  // Erase modes 0..4 and paste modes 0..1 are kept; any other value reads as 0 for erase and 1 for
  // paste.
  const struct {
    int erase, paste, wantErase, wantPaste;
  } cases[] = {{0, 0, 0, 0}, {4, 1, 4, 1}, {5, 2, 0, 1}, {-1, -1, 0, 1}, {3, 7, 3, 1}};
  for (const auto& c : cases) {
    // A fresh IniSettings per case keeps one case from affecting the next.
    IniSettings ini;
    ini.eraseWaveMode = c.erase;
    ini.pasteMode = c.paste;
    const EditOptions options = EditOptions::FromIni(ini);
    EXPECT_EQ(options.eraseMode, c.wantErase);
    EXPECT_EQ(options.pasteMode, c.wantPaste);
  }
  IniSettings ini;
  // StoreDefaults writes both modes back exactly as given.
  EditOptions{2, 0}.StoreDefaults(ini);
  EXPECT_EQ(ini.eraseWaveMode, 2);
  EXPECT_EQ(ini.pasteMode, 0);
}

TEST(BusIncrementTest, ReadsADecimalInteger) {
  const struct {
    const char* text;
    bool ok;
    // Surrounding whitespace and a single sign are accepted, and the full int64 range is read. One
    // past the maximum, fractions, hex, trailing letters and an embedded space are refused.
    int64_t value;
  } cases[] = {
      {"1", true, 1},
      {" -5\t", true, -5},
      {"+7", true, 7},
      {"0", true, 0},
      {"9223372036854775807", true, INT64_MAX},
      {"-9223372036854775808", true, INT64_MIN},
      {"9223372036854775808", false, 0},
      {"", false, 0},
      {"+", false, 0},
      {"--1", false, 0},
      {"1.5", false, 0},
      {"0x10", false, 0},
      {"12abc", false, 0},
      {"1 2", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The value starts at 42 and is checked to be unchanged on failure, so a refused text never
    // overwrites the output.
    int64_t value = 42;
    const std::string message = ReadBusIncrement(c.text, value);
    if (c.ok) {
      EXPECT_EQ(message, "");
      EXPECT_EQ(value, c.value);
    } else {
      EXPECT_EQ(message, msg::BusIncrementEntry);
      EXPECT_EQ(value, 42);
    }
  }
  int64_t value = 0;
  // Round trip: the formatted text reads back to the same value.
  EXPECT_EQ(ReadBusIncrement(FormatBusIncrement(-123), value), "");
  EXPECT_EQ(value, -123);
}

TEST(DoubleClickValuesTest, RowsMapToTheValueCodes) {
  IniSettings ini;  // L to slow fall on, bus and quad values off
  ini.doubleClickValues[LV_BUS] = 1;
  // The dialog has kDoubleClickRowCount rows, while the settings hold kDoubleClickValueCount
  // codes, so row numbers and array positions differ.
  DoubleClickValues values = DoubleClickValues::FromIni(ini);
  // L, 4値1, 4値2, H, Z, X, L/H, L…H, H…L, L→H, H→L
  EXPECT_EQ(values.checked, (std::array<bool, kDoubleClickRowCount>{true, false, false, true, true, true, true,
                                                                    true, true, true, true}));
  ASSERT_EQ(std::string(ui::DoubleClickValueNames[1]), "4値1");
  values.Toggle(1);   // 4値1 on
  values.Toggle(3);   // H off
  values.Toggle(10);  // H→L off
  values.Toggle(11);  // no such row
  values.StoreInto(ini);
  EXPECT_EQ(ini.doubleClickValues,
            (std::array<int32_t, kDoubleClickValueCount>{1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0}));
  // The enabled-value flags match the stored array position by position, with nonzero meaning
  // enabled.
  EXPECT_EQ(DoubleClickEnabledValues(ini), (std::array<bool, LOGIC_VALUE_COUNT>{true, false, true, true, true, true,
                                                                                true, true, false, true, false,
                                                                                true, false}));
}

// StoreInto returns true only when something changes: first the LV_Z entry, then the apply flag.
// Storing the same options again returns false.
TEST(ValueLineStyleOptionsTest, StoresTableAndFlagOnlyWhenChanged) {
  CPlsDoc doc;
  ValueLineStyleOptions options = ValueLineStyleOptions::FromDocument(doc);
  EXPECT_FALSE(options.StoreInto(doc));
  options.styles[LV_Z] = LineStyleEntry{0x0000FF, 8, 2};
  EXPECT_TRUE(options.StoreInto(doc));
  EXPECT_EQ(doc.ValueLineStyles[LV_Z], (LineStyleEntry{0x0000FF, 8, 2}));
  options.apply = true;
  EXPECT_TRUE(options.StoreInto(doc));
  EXPECT_EQ(doc.applyValueLineStyles, 1);
  EXPECT_FALSE(options.StoreInto(doc));
}

// ---- Tool-bar values ----------------------------------------------------------------------

TEST(ToolBarValuesTest, TypedValuesAreClamped) {
  // Columns are the typed text, then the expected font size, line width and slope.
  const struct {
    const char* typed;
    int fontSize, lineWidth, slope;
  } cases[] = {
      {"300", 256, 256, 90}, {"256", 256, 256, 90}, {"257", 256, 256, 90}, {"16", 16, 16, 45},
      {"0", 12, 1, 45},      {"-4", 12, 1, 45},     {"abc", 12, 1, 45},    {"", 12, 1, 45},
      {"80", 80, 80, 80},    {" 60", 60, 60, 60},   {"2", 2, 2, 45},       {"99999999999", 256, 256, 90},
  };
  // Font size and line width clamp to at most 256, and slope to 45..90. Text that is unreadable or
  // not positive gives 12 for font size, 1 for line width and 45 for slope. A leading space is
  // accepted, and an oversized number clamps rather than failing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(ToolBarFontSize(c.typed), c.fontSize);
    EXPECT_EQ(ToolBarLineWidth(c.typed), c.lineWidth);
    EXPECT_EQ(ToolBarSlope(c.typed), c.slope);
  }
}

TEST(ToolBarValuesTest, SlopeChoices) {
  const struct {
    const char* name;
    int angle;
  } cases[] = {{"垂直", 90}, {"傾斜1", 75}, {"傾斜2", 60}, {"傾斜3", 45}};
  // Each choice name is checked by position, reads back to its angle, and its angle maps back to
  // its index.
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(std::string(ui::SlopeChoices[i]), cases[i].name);
    EXPECT_EQ(ToolBarSlope(cases[i].name), cases[i].angle);
    EXPECT_EQ(SlopeChoiceIndex(cases[i].angle), static_cast<int>(i));
  }
  // An angle with no matching choice gives -1.
  EXPECT_EQ(SlopeChoiceIndex(80), -1);
}

// ---- Adding and changing rows -------------------------------------------------------------

TEST(RowFlowTest, NewClockIsInsertedAndGeneratedToTheRightEdge) {
  CPlsDoc doc;
  doc.AppendSignal(Logic("a"));
  doc.AppendSignal(Logic("b"));
  // With 10000 time units per 10 ns, half a clock period is 5000 units.
  doc.timeAxis.grids.front().step = 10000;  // 10 ns: the clock proposes 100MHz
  SComment shape;  // in row b
  // The shape sits three pixels into row b's content, so it should move down when a row is
  // inserted above b.
  shape.y1 = shape.y2 = RowTopContentY(doc, 1) + 3;
  doc.comments.push_back(shape);
  SCursor cursor;
  // The cursor spans rows 0..1, so an insert at 1 must shift its lower end only.
  cursor.row1 = 0;
  cursor.row2 = 1;
  doc.cursors.push_back(cursor);
  LineMeasure measure;

  AddRowOptions options = AddRowOptions::Preset(doc.timeAxis.MainGridStep(), doc.CountWaveRows());
  options.kind = KIND_CLOCK;
  options.name = "clk\r\nmain";  // two lines of 20 pixels
  // 100000 is the right-edge time up to which the clock is generated.
  const AddRowResult result = ValidateNewRow(doc, options, 100000, measure);
  ASSERT_TRUE(result.ok()) << result.message;
  // Two name lines at 20 pixels each.
  EXPECT_EQ(result.params.nameHeight, 40);

  const AddedRow added = InsertNewRow(doc, result, 1, 100000);
  EXPECT_EQ(added.index, 1);
  EXPECT_EQ(added.formula, FormulaTool::None);
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"a", "clk\r\nmain", "b"}));
  const CSignal& clock = doc.signals[1];
  // The row is 12 pixels taller than its 40-pixel name; the bus change test reaches the same 52.
  EXPECT_EQ(clock.rowHeight, 52);
  // 5 ns halves up to the right edge and one period beyond.
  ASSERT_GE(clock.edges.size(), 20u);
  EXPECT_EQ(clock.edges[1].time, 5000);
  EXPECT_GE(clock.edges.back().time, 100000);
  EXPECT_EQ(clock.truncated, 0);
  // What was beside row b still is.
  EXPECT_EQ(doc.comments[0].y1, shape.y1 + 52);
  EXPECT_EQ(doc.cursors[0].row1, 0);
  EXPECT_EQ(doc.cursors[0].row2, 2);
}

TEST(RowFlowTest, FormulaChoiceIsReportedAndRowsOutsideTheListAppend) {
  CPlsDoc doc;
  doc.AppendSignal(Logic("a"));
  LineMeasure measure;
  // Preset is told there is one wave row, and the appended row is named signal2.
  AddRowOptions options = AddRowOptions::Preset(doc.timeAxis.MainGridStep(), doc.CountWaveRows());
  options.kind = KIND_BUS;
  options.startChoice = START_BUS_EXPRESSION;
  // Index -1 lies outside the list, so the row is appended as index 1.
  const AddedRow added = InsertNewRow(doc, ValidateNewRow(doc, options, 1000, measure), -1, 1000);
  EXPECT_EQ(added.index, 1);
  // The start choice is reported back so the caller can open the bus-expression tool.
  EXPECT_EQ(added.formula, FormulaTool::BusExpression);
  EXPECT_EQ(doc.signals[1].name, "signal2");
  EXPECT_EQ(doc.signals[1].edges.front().text.view(), "0");  // all zeros (decimal is never padded)
}

TEST(RowFlowTest, ChangingABusRewritesItsTextsAndRaisesTheRow) {
  CPlsDoc doc;
  // Hex texts ff and 0f, then an X edge that carries no text.
  doc.AppendSignal(Bus("data", 8, {Edge(0, LV_BUS, "ff"), Edge(100, LV_BUS, "0f"), Edge(200, LV_X)}));
  doc.AppendSignal(Logic("below"));
  SComment shape;
  shape.y1 = RowTopContentY(doc, 1) + 5;
  shape.y2 = shape.y1 + 10;
  doc.comments.push_back(shape);
  LineMeasure measure;

  ChangeRowOptions options = ChangeRowOptions::FromSignal(doc.signals[0]);
  options.name = "data\r\nbus";  // 40 pixels: the row of 24 grows to 52
  options.busWidthText = "4";
  options.radix = RADIX_BIN;
  options.zeroPad = true;
  // Width 4 keeps the low four bits, which are f in both ff and 0f, giving 1111 in binary with
  // padding.
  const ChangeRowResult result = ApplyRowChange(doc, 0, options, 1000, measure);
  ASSERT_TRUE(result.ok()) << result.message;
  const CSignal& bus = doc.signals[0];
  EXPECT_EQ(bus.busWidth, 4);
  EXPECT_EQ(bus.edges[0].text.view(), "1111");
  EXPECT_EQ(bus.edges[1].text.view(), "1111");
  EXPECT_EQ(bus.edges[2].value(), LV_X);
  EXPECT_EQ(bus.rowHeight, 52);
  // The row grew from 24 to 52 pixels, so the shape below moves down by 28.
  EXPECT_EQ(doc.comments[0].y1, shape.y1 + 28);
  EXPECT_EQ(doc.comments[0].y2, shape.y2 + 28);

  // A refused width keeps the name just stored and nothing of the page.
  options.name = "renamed";
  // 65 exceeds the 64-bit limit, so the width is refused.
  options.busWidthText = "65";
  const ChangeRowResult refused = ApplyRowChange(doc, 0, options, 1000, measure);
  EXPECT_EQ(refused.message, msg::BusWidthEntry);
  EXPECT_EQ(doc.signals[0].name, "renamed");
  EXPECT_EQ(doc.signals[0].busWidth, 4);
  EXPECT_EQ(doc.signals[0].rowHeight, 52);  // never lowered
}

TEST(RowFlowTest, ChangingAClockRegeneratesIt) {
  CPlsDoc doc;
  // Grid step 10000 and no existing wave rows, inserted into an empty document.
  AddRowOptions add = AddRowOptions::Preset(10000, 0);
  add.kind = KIND_CLOCK;
  LineMeasure measure;
  InsertNewRow(doc, ValidateNewRow(doc, add, 100000, measure), 0, 100000);
  ASSERT_EQ(doc.signals[0].edges[1].time, 5000);

  ChangeRowOptions options = ChangeRowOptions::FromSignal(doc.signals[0]);
  // The clock is shown as a frequency, but a typed period such as "20ns" is also read.
  EXPECT_EQ(options.frequencyText, "100MHz");
  options.frequencyText = "20ns";
  ASSERT_TRUE(ApplyRowChange(doc, 0, options, 100000, measure).ok());
  const CSignal& clock = doc.signals[0];
  // 20 ns is 20000 units, so the half period is 10000; the old period text is cleared.
  EXPECT_EQ(clock.period, 20000);
  EXPECT_EQ(clock.periodText, "");
  EXPECT_EQ(clock.edges[1].time, 10000);
  EXPECT_GE(clock.edges.back().time, 100000);
}

TEST(RowFlowTest, TimeScaleChangeIsStoredOnlyWhenItReads) {
  CPlsDoc doc;
  SignalParams params;
  params.kind = KIND_ROW;
  params.name = TimeScaleRowName;
  doc.AppendSignal(MakeSignal(params));
  // Identity returns the stored row's address, which shows whether the row was copied.
  const CSignal* before = doc.signals.Identity(0);

  TimeScaleOptions options;
  options.kind = TimeScaleOptions::Kind::Custom;
  options.widthText = "0ns";
  EXPECT_EQ(ApplyTimeScaleChange(doc, 0, options), msg::ZeroWidth);
  EXPECT_EQ(doc.signals.Identity(0), before);  // refused: not even copied

  options.widthText = "-4ns";
  // A negative width is accepted, and its magnitude of 4 ns is stored as 4000.
  options.unitName = "clk";
  options.unitPosition = TimeScaleOptions::UNIT_RIGHT;
  EXPECT_EQ(ApplyTimeScaleChange(doc, 0, options), "");
  EXPECT_EQ(doc.signals[0].period, 4000);
  // The unit name is stored in ioLabel and the unit position in lengthMode.
  EXPECT_EQ(doc.signals[0].ioLabel, "clk");
  EXPECT_EQ(doc.signals[0].lengthMode, TimeScaleOptions::UNIT_RIGHT);
}

}  // namespace
}  // namespace pulsor
