/*
 * Tests the chart edit commands on a fixed three-row chart: logic and bus values, change points,
 * invert, delete, insert time, masks, duplicate removal, copy, cut and paste, bus combine and
 * split, style attributes and toggles. Each test builds a Chart, sets a selection or a "here"
 * point, gets an EditCommandContext from Ctx(), runs one command and checks the wave text,
 * cursors, shapes, cursor list and undo history. Chart resets the history after setup, so Steps()
 * starts at 1 and each command that changes the chart should add exactly one step. ChartState
 * snapshots compare the parts that undo must give back. ScriptedPrompt and FixedMeasure give the
 * bus dialog and text measuring scripted, predictable answers.
 */
#include "view/edit/edit_commands.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../model/wave_text.h"
#include "document/undo.h"

namespace pulsor {
namespace {

using testing::Wave;
using testing::WaveText;

// Test times are written in ns and scaled by this factor into document time units, so 20 in a wave
// string or helper call is 20 * ns here.
constexpr double ns = 1000;

// The rows of every test, 24 pixels each below the 54-pixel ruler band, so
// row r covers content y 54 + 24 r .. 78 + 24 r:
//   0 A   logic  L, H from 20, L from 40, end at 100
//   1 B   logic  H, L from 50, end at 100
//   2 D   bus    8 bits hexadecimal: 0a, ff from 30, end at 100
CSignal Row(int kind, const std::string& name, const std::string& wave) {
  // Every test row is 24 pixels high, which RowY and the label and shape heights in the tests
  // depend on.
  CSignal row = Wave(kind, wave);
  row.name = name;
  row.rowHeight = 24;
  return row;
}

// An 8-bit hexadecimal bus with zero padding, so values show as two digits such as 0a and ff in
// the wave text and in the prompt.
CSignal BusRow(const std::string& name, const std::string& wave) {
  CSignal row = Row(KIND_BUS, name, wave);
  row.busWidth = 8;
  row.radix = RADIX_HEX;
  row.zeroPad = 1;
  return row;
}

// Top content y of row r under a 54-pixel band with 24-pixel rows: row 0 starts at 54, row 1 at
// 78, row 2 at 102.
int RowY(int row) { return 54 + 24 * row; }

// Times are given in ns and scaled here; row1 and row2 may be in either order, as the delete tests
// use a cursor from row 2 to row 0.
SCursor Cursor(int row1, int row2, double t1, double t2, int labelY = 0) {
  SCursor cursor;
  cursor.row1 = row1;
  cursor.row2 = row2;
  cursor.time1 = t1 * ns;
  cursor.time2 = t2 * ns;
  cursor.labelY = labelY;
  return cursor;
}

// Builds an unselected or selected shape of type 1 with its times scaled to ns and its y values
// taken as content pixels.
SComment Shape(double t1, double t2, int y1, int y2, bool selected = false) {
  SComment shape;
  shape.type = 1;
  shape.time1 = t1 * ns;
  shape.time2 = t2 * ns;
  shape.y1 = y1;
  shape.y2 = y2;
  shape.selected = selected ? 1 : 0;
  return shape;
}

// One cursor-list entry naming the cursor at the given index; tests render it as "name->index" to
// follow renumbering.
SCursorRow Entry(int cursor, const std::string& name) {
  SCursorRow row;
  row.cursor = cursor;
  row.name = name;
  return row;
}

// Everything undo gives back that the commands touch.
struct ChartState {
  // Copies the signals, cursors, comments and cursor list; marks and the current and default
  // styles are not compared.
  explicit ChartState(const CPlsDoc& doc)
      : signals(doc.signals), cursors(doc.cursors), comments(doc.comments), cursorList(doc.cursorList) {}
  // The defaulted comparison lets a test assert that undo, or a cancelled command, left these four
  // parts exactly as they were.
  bool operator==(const ChartState&) const = default;
  RowList signals;
  std::vector<SCursor> cursors;
  std::vector<SComment> comments;
  CursorList cursorList;
};

// Bus values answered from a script; an empty answer cancels.
class ScriptedPrompt : public BusValuePrompt {
 public:
  // Answers are used in order, one per question.
  explicit ScriptedPrompt(std::deque<std::string> answers) : answers_(std::move(answers)) {}
  // Records each current value shown so tests can check which segment value the dialog was opened
  // with.
  std::optional<std::string> AskBusValue(const CSignal&, std::string_view current) override {
    shown.emplace_back(current);
    // An empty answer is not popped, so once it is reached this and every later question cancels.
    if (answers_.empty() || answers_.front().empty()) return std::nullopt;
    std::string answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  std::vector<std::string> shown;

 private:
  std::deque<std::string> answers_;
};

// Text sizes a test can follow: a line is as high as the font size plus 3.
class FixedMeasure : public TextMeasure {
 public:
  // Each character is 6 pixels wide and a line is font.height + 3 pixels high, so a 20-point line
  // is 23 pixels.
  int TextWidth(std::string_view text, const FontSpec&) override { return static_cast<int>(text.size()) * 6; }
  int TextHeight(std::string_view, const FontSpec& font) override { return font.height + 3; }
};

// Holds a document with the selection, copy area, here point, modes, prompt and measure that the
// commands read through the context.
struct Chart {
  CPlsDoc doc;
  Selection selection;
  CopyArea area;
  std::optional<HerePoint> here;
  int eraseMode = ERASE_REMOVE;
  int pasteMode = PASTE_OVERWRITE;
  BusValuePrompt* prompt = nullptr;
  TextMeasure* measure = nullptr;

  Chart() {
    doc.signals.push_back(Row(KIND_SIGNAL, "A", "0 L, 20 H, 40 L, 100 H"));
    doc.signals.push_back(Row(KIND_SIGNAL, "B", "0 H, 50 L, 100 H"));
    doc.signals.push_back(BusRow("D", "0 =0a, 30 =ff, 100 =00"));
    // Resetting after setup makes the three rows the baseline: history size is 1, and undo cannot
    // go back before them.
    doc.ResetHistory();
  }

  // The context sees doc and selection themselves (later tests change chart.selection and reuse
  // ctx), while here, the modes, prompt and measure are copied now, so set them before calling
  // Ctx().
  EditCommandContext Ctx() {
    // The copy area points at this chart's own area; a null copyArea is used in the process-wide
    // copy area test instead.
    EditCommandContext ctx{doc, selection};
    ctx.here = here;
    ctx.eraseMode = eraseMode;
    ctx.pasteMode = pasteMode;
    ctx.prompt = prompt;
    ctx.measure = measure;
    ctx.copyArea = &area;
    return ctx;
  }

  // Rows added here also count as baseline: after the reset Steps() is again 1.
  void Add(CSignal row) {
    doc.signals.push_back(std::move(row));
    doc.ResetHistory();
  }
  void SelectTime(int row1, int row2, double t1, double t2) {
    // Row and time ends are stored as given; several tests pass them reversed, for example 30 then
    // 10.
    selection = Selection{SelectionKind::TimeOverRows, false, t1 * ns, t2 * ns, row1, row2};
  }
  void SelectRows(int row1, int row2) { selection = Selection{SelectionKind::WholeRows, false, 0, 0, row1, row2}; }
  void SelectAllTime(double t1, double t2) {
    selection = Selection{SelectionKind::TimeOverAllRows, false, t1 * ns, t2 * ns, 0, 0};
  }
  // The y is 5 pixels into the row; for row -1 the y of row 0 is used while the row index still
  // says there is no row.
  void Here(int row, double t) { here = HerePoint{row, t * ns, RowY(std::max(row, 0)) + 5}; }

  std::vector<std::string> Waves() const {
    std::vector<std::string> waves;
    for (const CSignal& row : doc.signals) waves.push_back(WaveText(row));
    return waves;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const CSignal& row : doc.signals) names.push_back(row.name);
    return names;
  }
  // 1 means nothing changed since setup; each command that changes the chart should add one step.
  size_t Steps() const { return doc.history().size(); }
};

using Waves = std::vector<std::string>;

// ---- Logic values ------------------------------------------------------------------------

TEST(EditCommands, LogicValueOnEachSelectionShapeAndHere) {
  // changed is both the expected return value and whether one history step is expected.
  struct Case {
    const char* what;
    std::function<void(Chart&)> select;
    int value;
    bool changed;
    Waves waves;
  };
  // Traced first case: rows 1 and 0 over 30..10 become Z from 10, and at 30 each row takes back
  // its old value, H for A and H for B; the bus row outside the rows is untouched.
  const Case cases[] = {
      {"time over rows", [](Chart& c) { c.SelectTime(1, 0, 30, 10); }, LV_Z, true,
       {"0 L, 10 Z, 30 H, 40 L, 100 H", "0 H, 10 Z, 30 H, 50 L, 100 H", "0 =0a, 30 =ff, 100 =00"}},
      {"whole row", [](Chart& c) { c.SelectRows(1, 1); }, LV_L, true,
       {"0 L, 20 H, 40 L, 100 H", "0 L, 100 H", "0 =0a, 30 =ff, 100 =00"}},
      {"range over all rows", [](Chart& c) { c.SelectAllTime(60, 70); }, LV_X, true,
       {"0 L, 20 H, 40 L, 60 X, 70 L, 100 H", "0 H, 50 L, 60 X, 70 L, 100 H", "0 =0a, 30 =ff, 60 X, 70 =ff, 100 =00"}},
      {"here", [](Chart& c) { c.Here(0, 25); }, LV_Z, true,
       {"0 L, 20 Z, 40 L, 100 H", "0 H, 50 L, 100 H", "0 =0a, 30 =ff, 100 =00"}},
      {"a value the row refuses", [](Chart& c) { c.SelectRows(2, 2); }, LV_HL, false,
       {"0 L, 20 H, 40 L, 100 H", "0 H, 50 L, 100 H", "0 =0a, 30 =ff, 100 =00"}},
      {"no row here", [](Chart& c) { c.Here(-1, 25); }, LV_L, false,
       {"0 L, 20 H, 40 L, 100 H", "0 H, 50 L, 100 H", "0 =0a, 30 =ff, 100 =00"}},
      {"no selection, no here", [](Chart&) {}, LV_L, false,
       {"0 L, 20 H, 40 L, 100 H", "0 H, 50 L, 100 H", "0 =0a, 30 =ff, 100 =00"}},
  };
  // Each case gets a fresh chart so one case's change cannot leak into the next.
  for (const Case& c : cases) {
    Chart chart;
    c.select(chart);
    EditCommandContext ctx = chart.Ctx();
    EXPECT_EQ(SetLogicValue(ctx, c.value), c.changed) << c.what;
    EXPECT_EQ(chart.Waves(), c.waves) << c.what;
    // A refused value, a here point in no row and an empty selection with no here must all leave
    // the history at 1.
    EXPECT_EQ(chart.Steps(), c.changed ? 2u : 1u) << c.what;
  }
}

// Bus values go through the prompt; the first block sets 55 over 10..20 in row 2, and the prompt
// shows 0a, the value at 10.
TEST(EditCommands, BusValueAsksAndACancelTakesBackEveryRow) {
  {
    Chart chart;
    ScriptedPrompt prompt({"55"});
    chart.prompt = &prompt;
    chart.SelectTime(2, 2, 10, 20);
    EditCommandContext ctx = chart.Ctx();
    EXPECT_TRUE(SetLogicValue(ctx, LV_BUS));
    // The value shown is the one in force at the start of the range.
    EXPECT_EQ(prompt.shown, (std::vector<std::string>{"0a"}));
    EXPECT_EQ(WaveText(chart.doc.signals[2]), "0 =0a, 10 =55, 20 =0a, 30 =ff, 100 =00");
  }
  {
    // "Here" a bus value steps the segment; the end marker counts on.
    Chart chart;
    ScriptedPrompt prompt({"12"});
    chart.prompt = &prompt;
    chart.Here(2, 40);
    EditCommandContext ctx = chart.Ctx();
    EXPECT_TRUE(SetLogicValue(ctx, LV_BUS));
    EXPECT_EQ(prompt.shown, (std::vector<std::string>{"ff"}));
    // The end marker is the new value plus one: 12 gives 13, just as ff was followed by 00 before.
    EXPECT_EQ(WaveText(chart.doc.signals[2]), "0 =0a, 30 =12, 100 =13");
  }
  {
    Chart chart;
    chart.Add(BusRow("E", "0 =01, 100 =02"));
    // Two bus rows get one question each; the second answer is empty, so the second question
    // cancels.
    ScriptedPrompt prompt({"55", ""});
    chart.prompt = &prompt;
    chart.SelectTime(2, 3, 10, 20);
    const ChartState before(chart.doc);
    EditCommandContext ctx = chart.Ctx();
    // The cancel makes the whole command fail even though the first row was already answered.
    EXPECT_FALSE(SetLogicValue(ctx, LV_BUS));
    EXPECT_EQ(prompt.shown.size(), 2u);
    // The first row's new value is taken back too, and no history step remains.
    EXPECT_TRUE(ChartState(chart.doc) == before);
    EXPECT_EQ(chart.Steps(), 1u);
  }
}

// Rows 3, 4 and 5 are capacitor, pattern and clock; rows 0 and 2 are the logic and bus rows from
// the constructor.
TEST(EditCommands, TheDecisiveRowEnablesTheValuesOfItsKind) {
  Chart chart;
  CSignal capacitor = Row(KIND_CAPACITOR, "C", "0 L, 100 H");
  CSignal pattern = Row(KIND_PATTERN, "P", "0 L, 100 H");
  CSignal clock = Row(KIND_CLOCK, "K", "0 L, 10 H");
  chart.Add(capacitor);  // 3
  chart.Add(pattern);    // 4
  chart.Add(clock);      // 5
  // Value 10 is not among the values tried.
  const std::vector<int> values = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12};
  auto enabled = [&](const EditCommandContext& ctx) {
    std::vector<int> on;
    for (int v : values) {
      if (CanSetLogicValue(ctx, v)) on.push_back(v);
    }
    return on;
  };
  struct Case {
    int row;
    std::vector<int> on;
  };
  // Expected per row kind: the logic row enables all listed values but 9, the bus row 0 to 3 and
  // 9, the capacitor 0, 1, 7 and 8, the pattern 0 and 1, the clock none.
  const Case cases[] = {
      {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12}}, {2, {0, 1, 2, 3, 9}}, {3, {0, 1, 7, 8}}, {4, {0, 1}}, {5, {}},
  };
  for (const Case& c : cases) {
    chart.selection.Clear();
    chart.Here(c.row, 50);
    EXPECT_EQ(enabled(chart.Ctx()), c.on) << "here in row " << c.row;
    // A single selected row decides over "here".
    chart.Here(0, 50);
    // Here is set in row 0 first, so a matching result shows the selected row decides and not the
    // here row.
    chart.SelectRows(c.row, c.row);
    EXPECT_EQ(enabled(chart.Ctx()), c.on) << "row " << c.row << " selected";
  }
  // Several rows enable everything; a range over all rows leaves it to "here".
  chart.SelectTime(0, 3, 10, 20);
  // Rows 0 to 3 cover several kinds, and every listed value is enabled.
  EXPECT_EQ(enabled(chart.Ctx()).size(), values.size());
  // Over all rows the here row decides; here in the pattern row gives 0 and 1 only.
  chart.SelectAllTime(10, 20);
  chart.Here(4, 50);
  EXPECT_EQ(enabled(chart.Ctx()), (std::vector<int>{0, 1}));
  chart.here.reset();
  EXPECT_TRUE(enabled(chart.Ctx()).empty());
}

// Runs once without and once with inverting; the row is selected, but the change point goes into
// the here row 0.
TEST(EditCommands, ChangePointHereAndInverting) {
  for (bool invert : {false, true}) {
    Chart chart;
    chart.SelectRows(1, 1);
    // Row 1 is selected while here is in row 0, so the result shows the here row is used and the
    // selection is cleared.
    chart.Here(0, 30);
    EditCommandContext ctx = chart.Ctx();
    ASSERT_TRUE(CanAddChangePointHere(ctx));
    EXPECT_TRUE(AddChangePointHere(ctx, invert));
    EXPECT_TRUE(chart.selection.Empty());
    // At 30 inside the H segment: without inverting a point with the same value H is added; with
    // inverting 30 becomes L and 40 becomes H, while the end marker at 100 keeps H.
    EXPECT_EQ(WaveText(chart.doc.signals[0]), invert ? "0 L, 20 H, 30 L, 40 H, 100 H" : "0 L, 20 H, 30 H, 40 L, 100 H");
    EXPECT_EQ(chart.Steps(), 2u);
  }
  Chart chart;
  chart.Add(Row(KIND_CAPACITOR, "C", "0 L, 100 H"));
  // The capacitor row refuses a change point here, while the bus row 2 allows one.
  chart.Here(3, 30);
  EXPECT_FALSE(CanAddChangePointHere(chart.Ctx()));
  chart.Here(2, 30);
  EXPECT_TRUE(CanAddChangePointHere(chart.Ctx()));
}

// Both calls reuse one ctx; the second sees the new whole-row selection because the context reads
// the chart's selection.
TEST(EditCommands, InvertRangeAndWholeRows) {
  Chart chart;
  chart.SelectTime(0, 0, 10, 30);
  EditCommandContext ctx = chart.Ctx();
  // Row 0 over 10..30: 10 H, 20 L, and at 30 the old value H comes back.
  EXPECT_TRUE(InvertSelection(ctx));
  chart.SelectRows(1, 1);
  EXPECT_TRUE(InvertSelection(ctx));
  // Whole row 1 inverts every value but keeps the end marker at 100 as H; the bus row is
  // untouched.
  EXPECT_EQ(chart.Waves(), (Waves{"0 L, 10 H, 20 L, 30 H, 40 L, 100 H", "0 L, 50 H, 100 H", "0 =0a, 30 =ff, 100 =00"}));
  EXPECT_EQ(chart.Steps(), 3u);
  chart.selection.Clear();
  // With nothing selected invert returns false and adds no step.
  EXPECT_FALSE(InvertSelection(ctx));
  EXPECT_EQ(chart.Steps(), 3u);
}

// ---- Delete ---------------------------------------------------------------------------------

// Cursors and shapes for the delete tests: index and list name in comments.
void AddAnnotations(Chart& chart) {
  // Cursor rows and label heights follow RowY: label 60 lies in row 0, 80 in row 1, 104 in row 2.
  chart.doc.cursors = {
      Cursor(0, 0, 5, 35, 60),   // c0: end after the range
      Cursor(1, 1, 20, 60, 80),  // c1: end inside the range
      Cursor(2, 2, 35, 45, 104), // c2: rows not selected
      Cursor(2, 0, 40, 50, 100), // c3: one end in a selected row
  };
  // Entry i points at cursor i, so removing a cursor must drop its entry and renumber those after
  // it.
  chart.doc.cursorList.rows = {Entry(0, "c0"), Entry(1, "c1"), Entry(2, "c2"), Entry(3, "c3")};
  // Shape heights place them: 60..70 in row 0, 80..90 in row 1, 110..120 and 112..118 in row 2.
  chart.doc.comments = {
      Shape(32, 40, 60, 70),                 // row 0, after the range
      Shape(15, 60, 80, 90),                 // row 1, a corner inside
      Shape(40, 50, 110, 120),               // row 2
      Shape(80, 90, 112, 118, true),         // selected
  };
  // The annotations become part of the baseline, so undo returns to them.
  chart.doc.ResetHistory();
}

// Renders each list entry as "name->cursor index" so a test can check both removal and
// renumbering.
std::vector<std::string> ListNames(const CPlsDoc& doc) {
  std::vector<std::string> names;
  for (const SCursorRow& row : doc.cursorList.rows) names.push_back(row.name + "->" + std::to_string(row.cursor));
  return names;
}

// Deleting 10..30 in rows 0 and 1 removes 20 ns and pulls everything after it 20 ns earlier in
// those rows.
TEST(EditCommands, DeletingARangeClosesTheGapAndPullsTheAnnotationsAlong) {
  Chart chart;
  AddAnnotations(chart);
  const ChartState before(chart.doc);
  // Rows and times are given reversed and are still read as rows 0..1 over 10..30.
  chart.SelectTime(0, 1, 30, 10);
  EditCommandContext ctx = chart.Ctx();
  ASSERT_TRUE(DeleteSelection(ctx));
  EXPECT_TRUE(chart.selection.Empty());
  // A: 0 L, then the value at 30 (H) at 10, 40 L moves to 20, end 100 to 80; B likewise gets 10 H
  // and 50 L moves to 30.
  EXPECT_EQ(chart.Waves(), (Waves{"0 L, 10 H, 20 L, 80 H", "0 H, 10 H, 30 L, 80 H", "0 =0a, 30 =ff, 100 =00"}));

  const std::vector<SCursor>& cursors = chart.doc.cursors;
  // c1 begins inside the deleted range and is removed, leaving c0, c2 and c3.
  ASSERT_EQ(cursors.size(), 3u);
  EXPECT_EQ(cursors[0].time1, 5 * ns);
  EXPECT_EQ(cursors[0].time2, 15 * ns);
  EXPECT_EQ(cursors[1].time1, 35 * ns);  // c2 stays
  EXPECT_EQ(cursors[2].time1, 20 * ns);  // c3 moves with its selected row
  EXPECT_EQ(cursors[2].time2, 30 * ns);
  // c1's entry goes and c2 and c3 take the indices 1 and 2.
  EXPECT_EQ(ListNames(chart.doc), (std::vector<std::string>{"c0->0", "c2->1", "c3->2"}));
  const std::vector<SComment>& shapes = chart.doc.comments;
  ASSERT_EQ(shapes.size(), 2u);
  // The row 0 shape moves from 32..40 to 12..20; the row 1 shape with a corner inside the range is
  // removed.
  EXPECT_EQ(shapes[0].time1, 12 * ns);
  EXPECT_EQ(shapes[0].time2, 20 * ns);
  EXPECT_EQ(shapes[1].time1, 40 * ns);  // the row 2 shape stays; the selected one went

  EXPECT_EQ(chart.Steps(), 2u);
  chart.doc.Undo();
  // One undo gives back waves, cursors, shapes and list entries together.
  EXPECT_TRUE(ChartState(chart.doc) == before);
}

// With a fill mode the range is overwritten instead of removed, so nothing after it moves.
TEST(EditCommands, DeletingWithAFillModeKeepsTheLength) {
  struct Case {
    int mode;
    Waves waves;
  };
  const Case cases[] = {
      {ERASE_FILL_L, {"0 L, 10 L, 30 H, 40 L, 100 H", "0 =0a, 10 =00, 30 =ff, 100 =00"}},
      {ERASE_FILL_H, {"0 L, 10 H, 30 H, 40 L, 100 H", "0 =0a, 10 =ff, 30 =ff, 100 =00"}},
      {ERASE_FILL_Z, {"0 L, 10 Z, 30 H, 40 L, 100 H", "0 =0a, 10 Z, 30 =ff, 100 =00"}},
  };
  for (const Case& c : cases) {
    Chart chart;
    AddAnnotations(chart);
    chart.eraseMode = c.mode;
    // Over all rows 10..30, each row is filled and takes back its own value at 30: H for A, ff for
    // the bus.
    chart.SelectAllTime(10, 30);
    EditCommandContext ctx = chart.Ctx();
    ASSERT_TRUE(DeleteSelection(ctx));
    EXPECT_EQ(WaveText(chart.doc.signals[0]), c.waves[0]) << c.mode;
    EXPECT_EQ(WaveText(chart.doc.signals[2]), c.waves[1]) << c.mode;
    // Cursors and shapes stay where they were; the selected shape goes.
    EXPECT_EQ(chart.doc.cursors.size(), 4u);
    // c0 keeps its end at 35, unlike the removing delete where it became 15.
    EXPECT_EQ(chart.doc.cursors[0].time2, 35 * ns);
    EXPECT_EQ(chart.doc.comments.size(), 3u);
  }
}

// Deleting rows 0 and 1 removes the cursors and shapes in them and moves those below up by two
// rows, 48 pixels.
TEST(EditCommands, DeletingRowsTakesTheirAnnotations) {
  Chart chart;
  AddAnnotations(chart);
  // c3 has one end in row 0, so it goes with the deleted rows.
  chart.SelectRows(0, 1);
  EditCommandContext ctx = chart.Ctx();
  ASSERT_TRUE(DeleteSelection(ctx));
  EXPECT_EQ(chart.Names(), (std::vector<std::string>{"D"}));
  ASSERT_EQ(chart.doc.cursors.size(), 1u);
  // c2 was in row 2 and is now row 0.
  EXPECT_EQ(chart.doc.cursors[0].row1, 0);
  // Its label y drops by the 48 pixels of the two deleted rows, 104 to 56.
  EXPECT_EQ(chart.doc.cursors[0].labelY, 104 - 48);
  EXPECT_EQ(ListNames(chart.doc), (std::vector<std::string>{"c2->0"}));
  ASSERT_EQ(chart.doc.comments.size(), 1u);
  EXPECT_EQ(chart.doc.comments[0].y1, 110 - 48);
  EXPECT_EQ(chart.Steps(), 2u);

  // Nothing selected but a shape: only the shape goes.
  Chart shapes;
  // With no selection, only the selected shape is deleted: 4 shapes become 3 and the 4 cursors
  // stay.
  AddAnnotations(shapes);
  EditCommandContext shapesCtx = shapes.Ctx();
  ASSERT_TRUE(CanDelete(shapesCtx));
  EXPECT_TRUE(DeleteSelection(shapesCtx));
  EXPECT_EQ(shapes.doc.comments.size(), 3u);
  EXPECT_EQ(shapes.doc.cursors.size(), 4u);
}

// ---- Insert time ---------------------------------------------------------------------------

TEST(EditCommands, InsertTimeMovesWaveformsSineEndsAndAnnotationsButRegeneratesClocks) {
  // The sine row has an end time apart from its change points; the end should move with inserted
  // time.
  Chart chart;
  CSignal sine = Row(KIND_SINE, "S", "0 L, 30 L");
  sine.endTime = 80 * ns;
  CSignal clock = Row(KIND_CLOCK, "K", "");
  clock.period = 20 * ns;
  clock.duty = 50;
  // lengthMode 1 makes this clock follow the chart's end; the copy F below uses 0 and keeps its
  // own end.
  clock.lengthMode = 1;  // follows the chart's end
  clock.endTime = 50 * ns;
  CSignal fixed = clock;
  fixed.name = "F";
  fixed.lengthMode = 0;
  fixed.endTime = 60 * ns;
  chart.Add(sine);   // 3
  chart.Add(clock);  // 4
  chart.Add(fixed);  // 5
  // Generates clock edges out to 100 ns; F's edges are saved to prove inserting time leaves them
  // alone.
  chart.doc.ExtendClocks(100 * ns);
  const EdgeList fixedEdges = chart.doc.signals[5].edges;
  chart.doc.cursors = {Cursor(0, 1, 10, 25)};
  chart.doc.comments = {Shape(20, 5, 60, 70)};
  chart.doc.marks = {SMark{"M", 50 * ns}};
  chart.doc.ResetHistory();

  // A range over some rows cannot take inserted time; only a range over all rows can.
  chart.SelectTime(0, 1, 20, 30);
  EXPECT_FALSE(CanInsertTime(chart.Ctx()));
  // Reversed 30..20 is read as 20..30, inserting 10 ns at 20.
  chart.SelectAllTime(30, 20);
  EditCommandContext ctx = chart.Ctx();
  // The view's right edge is set so the context knows how far the chart is visible.
  ctx.viewRightTime = 100 * ns;
  ASSERT_TRUE(CanInsertTime(ctx));
  ASSERT_TRUE(InsertTime(ctx));

  const CPlsDoc& doc = chart.doc;
  // Every point at or after 20 moves 10 ns: 20 to 30, 40 to 50, end 100 to 110.
  EXPECT_EQ(WaveText(doc.signals[0]), "0 L, 30 H, 50 L, 110 H");
  EXPECT_EQ(WaveText(doc.signals[1]), "0 H, 60 L, 110 H");
  EXPECT_EQ(WaveText(doc.signals[2]), "0 =0a, 40 =ff, 110 =00");
  EXPECT_EQ(WaveText(doc.signals[3]), "0 L, 40 L");
  EXPECT_EQ(doc.signals[3].endTime, 90 * ns);
  // The clock keeps its edges on its own period and reaches the new end.
  const CSignal& k = doc.signals[4];
  EXPECT_EQ(k.endTime, 60 * ns);
  ASSERT_GE(k.edges.size(), 6u);
  // Period 20 at duty 50 gives an edge every 10 ns, from 0 up to at least 110.
  for (size_t i = 0; i < k.edges.size(); ++i) EXPECT_EQ(k.edges[i].time, i * 10 * ns) << i;
  EXPECT_GE(k.edges.back().time, 110 * ns);
  EXPECT_EQ(doc.signals[5].endTime, 60 * ns);
  // F has lengthMode 0, so its end stays at 60 and its edges stay as they were.
  EXPECT_EQ(doc.signals[5].edges, fixedEdges);
  EXPECT_EQ(doc.cursors[0].time1, 10 * ns);
  EXPECT_EQ(doc.cursors[0].time2, 35 * ns);
  // Only shape times at or after 20 move: time1 20 becomes 30 while time2 5 stays.
  EXPECT_EQ(doc.comments[0].time1, 30 * ns);
  EXPECT_EQ(doc.comments[0].time2, 5 * ns);
  // Marks are expected at 50 ns before and after, so inserting time leaves them in place.
  EXPECT_EQ(doc.marks[0].time, 50 * ns);
  EXPECT_EQ(chart.Steps(), 2u);
}

// ---- Masks and duplicates ---------------------------------------------------------------------

TEST(EditCommands, MasksFollowTheSelectionShape) {
  // One range over all rows masks 10..20 in every row, including the bus.
  Chart chart;
  chart.SelectAllTime(10, 20);
  EditCommandContext ctx = chart.Ctx();
  EXPECT_TRUE(MaskSelection(ctx));
  for (const CSignal& row : chart.doc.signals) EXPECT_EQ(row.masks, (std::vector<SMask>{{10 * ns, 20 * ns}}));

  // Unmasking 12..15 in row 1 cuts the hole out of its mask and leaves two parts.
  chart.SelectTime(1, 1, 12, 15);
  EXPECT_TRUE(UnmaskSelection(ctx));
  // Row 1 now holds 10..12 and 15..20; rows 0 and 2 keep 10..20.
  EXPECT_EQ(chart.doc.signals[1].masks, (std::vector<SMask>{{10 * ns, 12 * ns}, {15 * ns, 20 * ns}}));

  // A whole-row selection cannot be masked, but unmasking it clears every mask in the row.
  chart.SelectRows(0, 0);
  EXPECT_FALSE(CanMask(ctx));
  EXPECT_FALSE(MaskSelection(ctx));
  EXPECT_TRUE(UnmaskSelection(ctx));
  EXPECT_TRUE(chart.doc.signals[0].masks.empty());
  EXPECT_EQ(chart.Steps(), 4u);
  // Nothing more to unmask: no step.
  EXPECT_FALSE(UnmaskSelection(ctx));
  // Mask, unmask and unmask each added one step; the failed unmask adds none.
  EXPECT_EQ(chart.Steps(), 4u);
}

// Row 3 repeats L at 10 and H at 30; a duplicate is a change point with the same value as the one
// before.
TEST(EditCommands, DuplicateChangePointsGoInTheSelection) {
  Chart chart;
  chart.Add(Row(KIND_SIGNAL, "R", "0 L, 10 L, 20 H, 30 H, 100 L"));
  const RowList before = chart.doc.signals;
  // Only 30 lies in 25..35, so only the H at 30 goes and the L at 10 stays.
  chart.SelectTime(3, 3, 25, 35);
  EditCommandContext ctx = chart.Ctx();
  EXPECT_TRUE(RemoveDuplicateEdgesInSelection(ctx));
  EXPECT_EQ(WaveText(chart.doc.signals[3]), "0 L, 10 L, 20 H, 100 L");
  chart.SelectRows(0, 3);
  // The rows 0 to 3 now take the remaining duplicate L at 10.
  EXPECT_TRUE(RemoveDuplicateEdgesInSelection(ctx));
  EXPECT_EQ(WaveText(chart.doc.signals[3]), "0 L, 20 H, 100 L");
  // Rows without duplicates are not copied out of the undo history.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(chart.doc.signals.Identity(i), before.Identity(i)) << i;
}

// ---- Copy, cut, paste ------------------------------------------------------------------------

TEST(EditCommands, CopiedRowsPasteInBothModesWithTheirAnnotations) {
  // Runs in both paste modes; copying whole rows and pasting them adds rows in both modes.
  for (int mode : {PASTE_INSERT, PASTE_OVERWRITE}) {
    Chart chart;
    chart.doc.cursors = {Cursor(1, 1, 10, 20, 85)};
    chart.doc.cursorList.rows = {Entry(0, "m")};
    chart.doc.comments = {Shape(10, 20, 80, 90)};
    chart.doc.ResetHistory();
    chart.pasteMode = mode;
    chart.SelectRows(1, 1);
    EditCommandContext ctx = chart.Ctx();
    ASSERT_TRUE(CopySelection(ctx));
    EXPECT_EQ(chart.area.content, CopyContent::WholeRows);
    // Copying fills the copy area and leaves the history at 1.
    EXPECT_EQ(chart.Steps(), 1u);  // copying changes no chart

    // The point lies in row 0, so the copy of B goes in before A.
    ASSERT_TRUE(Paste(ctx, HerePoint{0, 0, 60}));
    EXPECT_TRUE(chart.selection.Empty());
    // Pasted rows are inserted, not written over, in overwrite mode too.
    EXPECT_EQ(chart.Names(), (std::vector<std::string>{"B", "A", "B", "D"}));
    const std::vector<SCursor>& cursors = chart.doc.cursors;
    ASSERT_EQ(cursors.size(), 2u);
    // The pasted cursor sits in the pasted row at the same height in it.
    EXPECT_EQ(cursors[1].row1, 0);
    // The source label was 7 below row 1's top (85 - 78), so it lands 7 below row 0's top, 61.
    EXPECT_EQ(cursors[1].labelY, RowY(0) + 7);
    EXPECT_EQ(cursors[1].time1, 10 * ns);
    // The pasted cursor gets its own list entry with the same name pointing at index 1.
    EXPECT_EQ(ListNames(chart.doc), (std::vector<std::string>{"m->0", "m->1"}));
    EXPECT_EQ(chart.doc.comments.back().y1, RowY(0) + 2);
    // The old ones make room in insert mode and stay put in overwrite mode.
    const bool insert = mode == PASTE_INSERT;
    // In insert mode the old cursor moves down one row to row 2 and 24 pixels lower; in overwrite
    // mode it keeps row 1 and label 85.
    EXPECT_EQ(cursors[0].row1, insert ? 2 : 1);
    EXPECT_EQ(cursors[0].labelY, insert ? 85 + 24 : 85);
    EXPECT_EQ(chart.doc.comments[0].y1, insert ? 80 + 24 : 80);
    EXPECT_EQ(chart.Steps(), 2u);

    // Without a row under the point the rows are appended.
    ASSERT_TRUE(Paste(ctx, HerePoint{-1, 0, 500}));
    EXPECT_EQ(chart.Names(), (std::vector<std::string>{"B", "A", "B", "D", "B"}));
  }
}

// Cut removes row A and puts it in the copy area, and pasting puts it back before the row under
// the point.
TEST(EditCommands, CutRowsPasteBackBeforeTheRowUnderThePoint) {
  Chart chart;
  const ChartState original(chart.doc);
  chart.SelectRows(0, 0);
  EditCommandContext ctx = chart.Ctx();
  ASSERT_TRUE(CutSelection(ctx));
  EXPECT_EQ(chart.Names(), (std::vector<std::string>{"B", "D"}));
  EXPECT_TRUE(chart.selection.Empty());
  // The point is in row 1, D after the cut, so A is inserted before D.
  ASSERT_TRUE(Paste(ctx, HerePoint{1, 0, RowY(1)}));
  EXPECT_EQ(chart.Names(), (std::vector<std::string>{"B", "A", "D"}));
  EXPECT_EQ(WaveText(chart.doc.signals[1]), "0 L, 20 H, 40 L, 100 H");
  // Cut and paste are one step each; two undos return to the start.
  EXPECT_EQ(chart.Steps(), 3u);
  chart.doc.Undo();
  chart.doc.Undo();
  EXPECT_TRUE(ChartState(chart.doc) == original);
}

// Copies rows 0..1 over 20..40 and pastes at 60 in row 0, in both modes.
TEST(EditCommands, CopiedRangesPasteInBothModesAndMakeRoomWhenInserting) {
  struct Case {
    int mode;
    Waves waves;
    double oldCursorEnd;  // the old cursor end at 90 ns in row 0
    double oldShapeTime;  // the old shape at 70 ns in row 0
  };
  const Case cases[] = {
      {PASTE_INSERT, {"0 L, 20 H, 40 L, 60 H, 80 L, 120 H", "0 H, 50 L, 60 H, 80 L, 120 H"}, 110, 90},
      {PASTE_OVERWRITE, {"0 L, 20 H, 40 L, 60 H, 80 L, 100 H", "0 H, 50 L, 60 H, 80 L, 100 H"}, 90, 70},
  };
  for (const Case& c : cases) {
    Chart chart;
    // Only cursor 0 lies fully inside rows 0..1 over 20..40; cursor 1 reaches 90 and cursor 2 is
    // in row 2.
    chart.doc.cursors = {Cursor(0, 1, 25, 35, 80), Cursor(0, 0, 10, 90, 60), Cursor(2, 2, 90, 95, 110)};
    chart.doc.cursorList.rows = {Entry(0, "w"), Entry(1, "x"), Entry(2, "y")};
    chart.doc.comments = {Shape(22, 38, 60, 90), Shape(70, 75, 60, 62)};
    chart.doc.ResetHistory();
    chart.pasteMode = c.mode;
    chart.SelectTime(0, 1, 20, 40);
    EditCommandContext ctx = chart.Ctx();
    ASSERT_TRUE(CopySelection(ctx));
    ASSERT_EQ(chart.area.content, CopyContent::TimeRange);
    // The area's length is the copied range, 40 - 20 = 20 ns.
    EXPECT_EQ(chart.area.length, 20 * ns);
    ASSERT_EQ(chart.area.cursors.size(), 1u);  // only the first lies inside
    ASSERT_EQ(chart.area.shapes.size(), 1u);

    // The point's row and time choose the target: rows 0 and 1, starting at 60 ns.
    ASSERT_TRUE(Paste(ctx, HerePoint{0, 60 * ns, 0}));
    // A's 20..40 is H, so 60 H and at 80 the old L comes back; inserting also pushes the end from
    // 100 to 120, overwriting keeps 100.
    EXPECT_EQ(WaveText(chart.doc.signals[0]), c.waves[0]) << c.mode;
    EXPECT_EQ(WaveText(chart.doc.signals[1]), c.waves[1]) << c.mode;
    EXPECT_EQ(WaveText(chart.doc.signals[2]), "0 =0a, 30 =ff, 100 =00") << c.mode;

    const std::vector<SCursor>& cursors = chart.doc.cursors;
    ASSERT_EQ(cursors.size(), 4u);
    // The old cursor end at 90 lies after the paste point in a target row: 110 when inserting, 90
    // when overwriting.
    EXPECT_EQ(cursors[1].time2, c.oldCursorEnd * ns) << c.mode;
    EXPECT_EQ(cursors[2].time1, 90 * ns) << c.mode;  // not a target row
    // The copied cursor keeps its offset from the range start: 25 - 20 + 60 = 65 and 35 - 20 + 60
    // = 75.
    EXPECT_EQ(cursors[3].time1, 65 * ns);
    EXPECT_EQ(cursors[3].time2, 75 * ns);
    EXPECT_EQ(cursors[3].row2, 1);
    EXPECT_EQ(cursors[3].labelY, 80);
    // The pasted cursor reuses the name w of the list entry pointing at its source.
    EXPECT_EQ(ListNames(chart.doc), (std::vector<std::string>{"w->0", "x->1", "y->2", "w->3"}));
    EXPECT_EQ(chart.doc.comments[1].time1, c.oldShapeTime * ns) << c.mode;
    EXPECT_EQ(chart.doc.comments[2].time1, 62 * ns);
    EXPECT_EQ(chart.doc.comments[2].y2, 90);
    EXPECT_EQ(chart.Steps(), 2u);
  }

  // A range needs a row under the point.
  Chart chart;
  // The range copy works, but a range paste with no row under the point fails and adds no step.
  chart.SelectTime(0, 0, 20, 40);
  EditCommandContext ctx = chart.Ctx();
  ASSERT_TRUE(CopySelection(ctx));
  EXPECT_FALSE(Paste(ctx, HerePoint{-1, 60 * ns, 0}));
  EXPECT_EQ(chart.Steps(), 1u);
}

// Two selected shapes and one unselected; the copy holds only the selected ones.
TEST(EditCommands, SelectedShapesAloneCopyRelativeToTheirFirstRow) {
  Chart chart;
  // Shape a runs from 4 below row 1's top to 4 below row 2's top; b lies 10 to 12 below row 1's
  // top.
  chart.doc.comments = {Shape(30, 40, RowY(1) + 4, RowY(2) + 4, true), Shape(20, 25, RowY(1) + 10, RowY(1) + 12, true),
                        Shape(0, 5, 0, 5)};
  chart.doc.ResetHistory();
  EditCommandContext ctx = chart.Ctx();
  ASSERT_TRUE(CopySelection(ctx));
  ASSERT_EQ(chart.area.content, CopyContent::Shapes);
  // The earliest copied time, 20, lands at 50 and row 1's top lands at y 300.
  ASSERT_TRUE(Paste(ctx, HerePoint{0, 50 * ns, 300}));
  ASSERT_EQ(chart.doc.comments.size(), 5u);
  const SComment& a = chart.doc.comments[3];
  const SComment& b = chart.doc.comments[4];
  // a's 30..40 is 10 ns after the earliest start, so it lands at 60..70.
  EXPECT_EQ(a.time1, 60 * ns);
  EXPECT_EQ(a.time2, 70 * ns);
  // a keeps its height above row 1's top: 300 + 4 = 304 and 300 + 28 = 328.
  EXPECT_EQ(a.y1, 304);
  EXPECT_EQ(a.y2, 328);
  EXPECT_EQ(b.time1, 50 * ns);
  EXPECT_EQ(b.y1, 310);
  EXPECT_EQ(a.selected, 0);

  // Nothing selected at all: the area empties.
  for (SComment& shape : chart.doc.comments) shape.selected = 0;
  // Copying with nothing selected fails and clears the area, so paste is no longer offered.
  EXPECT_FALSE(CopySelection(ctx));
  EXPECT_FALSE(CanPaste(ctx));
}

// A null copyArea makes the commands use the process-wide area, which keeps its content after the
// source chart is gone.
TEST(EditCommands, TheProcessCopyAreaOutlivesTheChart) {
  // Cleared first and last so no other test sees its content.
  TheCopyArea().Clear();
  {
    auto source = std::make_unique<Chart>();
    source->SelectRows(1, 2);
    EditCommandContext ctx = source->Ctx();
    // Without this line the copy would go into the chart's own area and be lost with the chart.
    ctx.copyArea = nullptr;
    ASSERT_TRUE(CopySelection(ctx));
  }
  Chart target;
  EditCommandContext ctx = target.Ctx();
  ctx.copyArea = nullptr;
  ASSERT_TRUE(CanPaste(ctx));
  ASSERT_TRUE(Paste(ctx, HerePoint{0, 0, RowY(0)}));
  // Rows B and D from the source chart are inserted before row 0 of a new chart.
  EXPECT_EQ(target.Names(), (std::vector<std::string>{"B", "D", "A", "B", "D"}));
  TheCopyArea().Clear();
}

// ---- Buses ---------------------------------------------------------------------------------

TEST(EditCommands, CombineAndSplitTheSelectedRows) {
  // Combining needs at least two selected whole rows that are all logic signals.
  Chart chart;
  chart.SelectRows(0, 2);
  // The range includes the bus row D, so it is refused.
  EXPECT_FALSE(CanCombineToBus(chart.Ctx()));  // the bus is no logic signal
  chart.SelectRows(0, 0);
  EXPECT_FALSE(CanCombineToBus(chart.Ctx()));
  chart.SelectTime(0, 1, 0, 10);
  EXPECT_FALSE(CanCombineToBus(chart.Ctx()));
  // Rows given as 1 then 0 are combined once; the name, radix and flag are passed in.
  chart.SelectRows(1, 0);
  EditCommandContext ctx = chart.Ctx();
  ASSERT_TRUE(CanCombineToBus(ctx));
  // The two rows are replaced by one bus row in their place, and the selection is cleared.
  ASSERT_TRUE(CombineSelectionToBus(ctx, "V[1..0]", RADIX_BIN, false));
  EXPECT_TRUE(chart.selection.Empty());
  EXPECT_EQ(chart.Names(), (std::vector<std::string>{"V[1..0]", "D"}));
  // At 0 A is L and B is H, giving 10, so B's value is the left digit; at 50 both are L and give
  // 00.
  EXPECT_EQ(WaveText(chart.doc.signals[0]), "0 =10, 20 =11, 40 =10, 50 =00, 100 =11");
  EXPECT_EQ(chart.Steps(), 2u);

  chart.SelectRows(0, 1);
  EXPECT_FALSE(CanSplitBus(chart.Ctx()));
  chart.SelectRows(1, 1);
  ASSERT_TRUE(CanSplitBus(ctx));
  // Splitting D from bit 7 down to 0 replaces it with 8 rows, so 2 rows become 9.
  ASSERT_TRUE(SplitSelectedBus(ctx, "D", true, 7, 0));
  EXPECT_EQ(chart.doc.signals.size(), 9u);
  EXPECT_EQ(chart.doc.signals[1].name, "D[7]");
  EXPECT_EQ(chart.doc.signals[8].name, "D[0]");
  // 0a has bit 0 clear, ff has it set and the end value 00 clears it again.
  EXPECT_EQ(WaveText(chart.doc.signals[8]), "0 L, 30 H, 100 L");  // bit 0 of 0a, ff
  EXPECT_EQ(chart.Steps(), 3u);
}

// ---- Attributes ----------------------------------------------------------------------------

TEST(EditCommands, ToolBarChangesWithoutASelectionSetBothStyles) {
  // With no selection a style change sets the current and default row style, changes no chart and
  // returns false.
  Chart chart;
  EditCommandContext ctx = chart.Ctx();
  // The colour goes into both styles, yet no history step is added.
  EXPECT_FALSE(ApplyStyleAttribute(ctx, {StyleAttribute::Color, 0xFF, {}}));
  EXPECT_EQ(chart.doc.currentStyle.color, 0xFF);
  EXPECT_EQ(chart.doc.defaultRowStyle.color, 0xFF);
  EXPECT_EQ(chart.Steps(), 1u);  // the styles are no part of the chart

  // A selected shape keeps the face out of the row default, and takes it.
  chart.doc.comments = {Shape(0, 10, 60, 70, true)};
  // A selected shape takes the face and the current style changes, but the default row style keeps
  // its face.
  EXPECT_TRUE(ApplyStyleAttribute(ctx, {StyleAttribute::FontFace, 0, "IPAGothic"}));
  EXPECT_EQ(chart.doc.currentStyle.fontFace, "IPAGothic");
  EXPECT_EQ(chart.doc.defaultRowStyle.fontFace, DefaultFontFace);
  EXPECT_EQ(chart.doc.comments[0].fontFace, "IPAGothic");
  // Slope and arrows are nothing a shape has.
  EXPECT_FALSE(ApplyStyleAttribute(ctx, {StyleAttribute::Slope, 60, {}}));
  // Slope is not applied to the shape, so the call returns false, yet the default row style still
  // takes the angle.
  EXPECT_EQ(chart.doc.defaultRowStyle.edgeAngle, 60);
  EXPECT_EQ(chart.Steps(), 2u);
}

// A time range styles the change points whose segments overlap it, and whole rows style the row
// and all its points.
TEST(EditCommands, ToolBarChangesOnARangeAndOnWholeRows) {
  Chart chart;
  chart.SelectTime(0, 0, 10, 30);
  EditCommandContext ctx = chart.Ctx();
  // Over 10..30 in row 0, the points at 0 and 20 start segments that overlap the range and take
  // width 3.
  EXPECT_TRUE(ApplyStyleAttribute(ctx, {StyleAttribute::LineWidth, 3, {}}));
  std::vector<int> widths;
  for (const SEdge& edge : chart.doc.signals[0].edges) widths.push_back(edge.lineWidth());
  // The points at 40 and 100 lie after the range and keep width 1.
  EXPECT_EQ(widths, (std::vector<int>{3, 3, 1, 1}));
  EXPECT_EQ(chart.doc.defaultRowStyle.lineWidth, 1);  // something was selected
  EXPECT_EQ(chart.doc.currentStyle.lineWidth, 3);
  // Fonts are no attribute of change points.
  EXPECT_FALSE(ApplyStyleAttribute(ctx, {StyleAttribute::Bold, 700, {}}));

  // Colour and arrow are set on rows 1 and 2 and on every change point in them; row 0 keeps colour
  // 0.
  chart.SelectRows(1, 2);
  EXPECT_TRUE(ApplyStyleAttribute(ctx, {StyleAttribute::Color, 0xFF, {}}));
  EXPECT_TRUE(ApplyStyleAttribute(ctx, {StyleAttribute::Arrow, 2, {}}));
  for (int r : {1, 2}) {
    const CSignal& row = chart.doc.signals[static_cast<size_t>(r)];
    EXPECT_EQ(row.color, 0xFF);
    EXPECT_EQ(row.arrow, 2);
    for (const SEdge& edge : row.edges) {
      EXPECT_EQ(edge.color(), 0xFF);
      EXPECT_EQ(edge.arrow(), 2);
    }
  }
  EXPECT_EQ(chart.doc.signals[0].color, 0);
  // Line width, colour and arrow are one step each; the refused bold adds none.
  EXPECT_EQ(chart.Steps(), 4u);
}

// With FixedMeasure a 20-point line is 23 pixels, and a row needs its name's lines plus 12.
TEST(EditCommands, FontSizeKeepsAutomaticHeightsAndRoomForTheName) {
  Chart chart;
  FixedMeasure measure;  // 12 + 3 per line: automatic height 27 at size 12
  chart.measure = &measure;
  // 27 is the automatic height at size 12 (15 + 12), so it follows the new size.
  chart.doc.signals.Mutable(0).rowHeight = 27;            // automatic
  chart.doc.signals.Mutable(1).rowHeight = 60;            // tall enough
  chart.doc.signals.Mutable(1).name = "B\r\nsecond";
  chart.Add(Row(KIND_SIGNAL, "E", "0 L, 100 H"));         // 24: lower than a 20 point name
  chart.Add(Row(KIND_SIGNAL, "H", "0 L, 100 H"));
  chart.doc.signals.Mutable(4).rowHeight = 0;             // hidden
  chart.doc.comments = {Shape(0, 10, 300, 300)};
  chart.doc.ResetHistory();

  // Rows 0 to 4, all rows, are selected, with the hidden row included.
  chart.selection = Selection{SelectionKind::WholeRows, true, 0, 0, 0, 4};
  EditCommandContext ctx = chart.Ctx();
  ASSERT_TRUE(ApplyStyleAttribute(ctx, {StyleAttribute::FontSize, 20, {}}));
  std::vector<int> heights;
  for (const CSignal& row : chart.doc.signals) heights.push_back(row.rowHeight);
  // Automatic 27 -> 35; 60 holds two 23-pixel lines + 12; the bus row (24,
  // not automatic) and E rise to the name + 12 = 35; hidden stays hidden.
  EXPECT_EQ(heights, (std::vector<int>{35, 60, 35, 35, 0}));
  // The shape lies below every row, so it moves down by their growth: 8 for A, 11 for D and 11 for
  // E.
  EXPECT_EQ(chart.doc.comments[0].y1, 300 + 8 + 11 + 11);
  EXPECT_EQ(chart.Steps(), 2u);
}

// The toggles flip one flag on the selected row and in the current style, and each call is one
// change.
TEST(EditCommands, TogglesAndPerValueLineStyles) {
  Chart chart;
  chart.SelectRows(0, 0);
  EditCommandContext ctx = chart.Ctx();
  // Turns fitHeight on for row 0 and in the current style.
  EXPECT_TRUE(ToggleFitHeight(ctx));
  EXPECT_EQ(chart.doc.currentStyle.fitHeight, 1);
  EXPECT_EQ(chart.doc.signals[0].fitHeight, 1);
  EXPECT_TRUE(ToggleSmoothSlow(ctx));
  EXPECT_TRUE(ToggleFitHeight(ctx));
  EXPECT_EQ(chart.doc.signals[0].fitHeight, 0);
  EXPECT_EQ(chart.doc.signals[0].smoothSlow, 1);

  // Sets the style used for value H; the tests check its colour and line style on the change
  // points.
  chart.doc.ValueLineStyles[LV_H] = {0xFF, 2, 1};
  chart.SelectTime(0, 1, 0, 45);
  ASSERT_TRUE(CanApplyValueLineStyles(ctx));
  EXPECT_TRUE(ApplyValueLineStyles(ctx));
  auto styled = [&](int r) {
    std::vector<int> colors;
    for (const SEdge& edge : chart.doc.signals[static_cast<size_t>(r)].edges) colors.push_back(edge.color());
    return colors;
  };
  // Row 0: only the H at 20 is both H and inside 0..45.
  EXPECT_EQ(styled(0), (std::vector<int>{0, 0xFF, 0, 0}));  // 100 H lies after the range
  EXPECT_EQ(styled(1), (std::vector<int>{0xFF, 0, 0}));
  EXPECT_EQ(chart.doc.signals[1].edges[0].lineStyle(), 1);
  // A second apply over the same range finds every point already styled and returns false.
  EXPECT_FALSE(ApplyValueLineStyles(ctx));  // nothing left to change
}

// ---- Other commands --------------------------------------------------------------------------

TEST(EditCommands, SelectAllDefaultsAndQuickUpdate) {
  // SelectAll selects whole rows up to the last row, here 2.
  Chart chart;
  EditCommandContext ctx = chart.Ctx();
  // -1 when no single row is selected.
  EXPECT_EQ(SingleSelectedRow(ctx), -1);
  ASSERT_TRUE(SelectAll(ctx));
  EXPECT_EQ(chart.selection.kind, SelectionKind::WholeRows);
  EXPECT_TRUE(chart.selection.allRows);
  EXPECT_EQ(chart.selection.row2, 2);

  chart.doc.signals.Mutable(1).fontHeight = 16;
  chart.doc.signals.Mutable(1).color = 5;
  chart.doc.signals.Mutable(1).smoothSlow = 1;
  // Rows 2 and 1 are selected; the values set on row 1 become the default row style.
  chart.SelectTime(2, 1, 0, 10);
  ASSERT_TRUE(CanSetRowStyleAsDefault(ctx));
  EXPECT_TRUE(SetRowStyleAsDefault(ctx));
  EXPECT_EQ(chart.doc.defaultRowStyle.fontHeight, 16);
  EXPECT_EQ(chart.doc.defaultRowStyle.color, 5);
  EXPECT_EQ(chart.doc.defaultRowStyle.smoothSlow, 1);
  // The default row style is not part of the chart, so no history step is added.
  EXPECT_EQ(chart.Steps(), 1u);

  chart.doc.signals.Mutable(0).expression = "B & C";
  chart.SelectRows(0, 1);
  // Quick update needs exactly one selected row, and that row must have a formula.
  EXPECT_FALSE(CanToggleQuickUpdate(chart.Ctx()));
  chart.SelectRows(1, 1);
  EXPECT_FALSE(CanToggleQuickUpdate(chart.Ctx()));  // no formula
  chart.SelectRows(0, 0);
  ASSERT_TRUE(CanToggleQuickUpdate(ctx));
  EXPECT_TRUE(ToggleQuickUpdate(ctx));
  EXPECT_TRUE(IsQuickUpdateChecked(ctx));
  EXPECT_EQ(chart.Steps(), 2u);

  // With here in row 1 new signals go at index 1; without here, after the last row, at 3.
  chart.Here(1, 0);
  EXPECT_EQ(InsertSignalIndex(chart.Ctx()), 1);
  chart.here.reset();
  EXPECT_EQ(InsertSignalIndex(chart.Ctx()), 3);
}

// Every command that changes the chart is one undo step, and undo gives the
// chart back.
TEST(EditCommands, EachCommandIsOneUndoStep) {
  // select runs before ctx is built, run is the command, and each case must return true.
  struct Case {
    const char* what;
    std::function<void(Chart&)> select;
    std::function<bool(EditCommandContext&)> run;
  };
  // The paste case copies row 0 into the chart's own area during select, which adds no step, so
  // run has content to paste.
  const Case cases[] = {
      {"value", [](Chart& c) { c.SelectTime(0, 2, 10, 30); }, [](EditCommandContext& x) { return SetLogicValue(x, LV_X); }},
      {"add here", [](Chart& c) { c.Here(1, 30); }, [](EditCommandContext& x) { return AddChangePointHere(x, true); }},
      {"invert", [](Chart& c) { c.SelectAllTime(10, 30); }, [](EditCommandContext& x) { return InvertSelection(x); }},
      {"delete", [](Chart& c) { c.SelectAllTime(10, 30); }, [](EditCommandContext& x) { return DeleteSelection(x); }},
      {"delete rows", [](Chart& c) { c.SelectRows(1, 2); }, [](EditCommandContext& x) { return DeleteSelection(x); }},
      {"insert time", [](Chart& c) { c.SelectAllTime(10, 30); }, [](EditCommandContext& x) { return InsertTime(x); }},
      {"mask", [](Chart& c) { c.SelectAllTime(10, 30); }, [](EditCommandContext& x) { return MaskSelection(x); }},
      {"cut", [](Chart& c) { c.SelectTime(0, 1, 10, 30); }, [](EditCommandContext& x) { return CutSelection(x); }},
      {"paste", [](Chart& c) { c.SelectRows(0, 0); EditCommandContext x = c.Ctx(); CopySelection(x); },
       [](EditCommandContext& x) { return Paste(x, HerePoint{2, 0, 0}); }},
      {"combine", [](Chart& c) { c.SelectRows(0, 1); },
       [](EditCommandContext& x) { return CombineSelectionToBus(x, "V", RADIX_HEX, true); }},
      {"split", [](Chart& c) { c.SelectRows(2, 2); },
       [](EditCommandContext& x) { return SplitSelectedBus(x, "D", false, -1, -1); }},
      {"style", [](Chart& c) { c.SelectRows(0, 2); },
       [](EditCommandContext& x) { return ApplyStyleAttribute(x, {StyleAttribute::LineStyle, 2, {}}); }},
  };
  // Each case starts from a chart with a cursor over rows 0..2, a list entry and a shape, so every
  // command also has annotations to move or keep.
  for (const Case& c : cases) {
    Chart chart;
    chart.doc.cursors = {Cursor(0, 2, 15, 60, 70)};
    chart.doc.cursorList.rows = {Entry(0, "k")};
    chart.doc.comments = {Shape(12, 50, 60, 110)};
    chart.doc.ResetHistory();
    // Taken before select, so it is the state undo must give back.
    const ChartState before(chart.doc);
    c.select(chart);
    EditCommandContext ctx = chart.Ctx();
    ASSERT_TRUE(c.run(ctx)) << c.what;
    EXPECT_EQ(chart.Steps(), 2u) << c.what;
    // The chart must have changed, or the undo check below would prove nothing.
    EXPECT_FALSE(ChartState(chart.doc) == before) << c.what;
    chart.doc.Undo();
    EXPECT_TRUE(ChartState(chart.doc) == before) << c.what;
  }
}

}  // namespace
}  // namespace pulsor
