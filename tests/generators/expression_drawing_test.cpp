/*
 * Tests the expression-drawing commands on a small fixed chart: a command is begun from a
 * selection, the dialog is accepted with an expression and a delay text, and the resulting
 * waveform text, stored expression, undo history, cursors and host messages are checked. Each test
 * builds its own Fixture, so the chart, the scripted host and the copy area start fresh. Quick
 * update redraws rows marked for it. The truth-table editing model is tested on its own.
 * Expression CSV files are written to and read from temporary paths, and read text is passed in as
 * CP932 bytes.
 */
#include "scripted_host.h"
#include "generators/expression_drawing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../model/wave_text.h"
#include "document/encoding.h"
#include "document/undo.h"
#include "generators/generator_texts.h"
#include "model/time_value.h"

namespace pulsor {
namespace {

using testing::ScriptedHost;
using testing::Wave;
using testing::WaveText;

// Scale from nanoseconds to the document's time units; selections and delays are multiplied by it,
// while the wave texts are compared in the same plain ns numbers.
constexpr double ns = 1000;


// Only a bus takes the given width (8 by default); any other kind gets width 1, so a call for a
// logic row can ignore the parameter.
CSignal Row(int kind, const std::string& name, const std::string& wave, int width = 8) {
  CSignal row = Wave(kind, wave);
  row.name = name;
  row.busWidth = kind == KIND_BUS ? width : 1;
  return row;
}

// Rows: 0 A, 1 B (logic operands), 2 OUT (the logic target), 3 P (8-bit
// bus), 4 Q (4-bit bus), 5 R (8-bit bus target).
void MakeChart(CPlsDoc& doc) {
  doc.signals.push_back(Row(KIND_SIGNAL, "A", "0 L, 20 H, 60 L, 100 L"));
  doc.signals.push_back(Row(KIND_SIGNAL, "B", "0 H, 40 L, 100 L"));
  doc.signals.push_back(Row(KIND_SIGNAL, "OUT", "0 Z, 30 H, 80 L, 120 L"));
  doc.signals.push_back(Row(KIND_BUS, "P", "0 =1, 50 =2, 100 =2"));
  doc.signals.push_back(Row(KIND_BUS, "Q", "0 =3, 100 =3", 4));
  doc.signals.push_back(Row(KIND_BUS, "R", "0 =5, 120 =5"));
  // Leaves the history with a single entry, which the tests use as their baseline: a refused draw
  // keeps the size at 1, a successful one raises it to 2.
  doc.ResetHistory();
}

// A single whole-row selection; BeginExpressionCommand answers it with fitMode 1, while a time
// range gives fitMode 0.
Selection WholeRow(int row) {
  Selection selection;
  selection.kind = SelectionKind::WholeRows;
  selection.row1 = selection.row2 = row;
  return selection;
}

// Because the times are stored reversed, the first test also shows that the command sorts them:
// start 10 ns and end 50 ns.
Selection TimeRange(int row, double fromNs, double toNs) {
  Selection selection;
  selection.kind = SelectionKind::TimeOverRows;
  selection.row1 = selection.row2 = row;
  selection.time1 = toNs * ns;  // unsorted, as a drag leaves it
  selection.time2 = fromNs * ns;
  return selection;
}

// Context holds pointers to this fixture's members, so a context must not outlive the Fixture it
// came from.
struct Fixture {
  Fixture() { MakeChart(doc); }
  // Quick update and CSV reading are called with a null selection here; the dialog tests pass
  // theirs so the command can act on it.
  ExpressionDrawContext Context(Selection* selection = nullptr) { return {doc, selection, &host, &area}; }
  std::string WaveOf(int row) const { return WaveText(doc.signals[static_cast<size_t>(row)]); }

  CPlsDoc doc;
  ScriptedHost host;
  CopyArea area;
};

TEST(ExpressionCommand, ATimeRangeChangesOnlyTheRangeShiftedByTheDelay) {
  Fixture f;
  Selection selection = TimeRange(2, 10, 50);
  const auto command = BeginExpressionCommand(f.doc, selection, ExpressionTool::Logic);
  ASSERT_TRUE(command);
  EXPECT_EQ(command->start, 10 * ns);
  EXPECT_EQ(command->end, 50 * ns);
  EXPECT_EQ(command->fitMode, 0);
  EXPECT_EQ(command->caption, ui::LogicExpressionCaption);
  EXPECT_EQ(command->candidates, (std::vector<std::string>{"A", "B"}));
  ExpressionDrawContext ctx = f.Context(&selection);
  const size_t before = f.doc.history().size();
  // Trace: A is L before 20, and B is H until 40, so A*!B is L from 10 and H from 40. The 5 ns
  // delay moves that to 15 and 45, the range end becomes the point at 55, the old point at 30
  // inside the range is dropped, and 80 and 120 are kept.
  EXPECT_EQ(AcceptExpressionDialog(ctx, *command, "A*!B", "5ns"), ExpressionDialogOutcome::Drawn);
  // A AND NOT B over 10..50 is L, then H from 40; drawn at 15..55, the rest
  // keeps its times.
  EXPECT_EQ(f.WaveOf(2), "0 Z, 15 L, 45 H, 55 H, 80 L, 120 L");
  const CSignal& out = f.doc.signals[2];
  EXPECT_EQ(out.expression, "A*!B");
  EXPECT_EQ(out.expressionDelay, 5 * ns);
  // The drawing and the stored expression form one history step, so the single Undo below restores
  // both.
  EXPECT_EQ(f.doc.history().size(), before + 1);
  EXPECT_TRUE(f.area.Empty());
  EXPECT_TRUE(f.host.shown.empty());
  f.doc.Undo();
  EXPECT_EQ(f.WaveOf(2), "0 Z, 30 H, 80 L, 120 L");
  EXPECT_EQ(f.doc.signals[2].expression, "");
}

TEST(ExpressionCommand, AWholeRowIsDrawnFromZeroAndEndsWithTheDrawnWaveform) {
  Fixture f;
  Selection selection = WholeRow(2);
  const auto command = BeginExpressionCommand(f.doc, selection, ExpressionTool::Logic);
  ASSERT_TRUE(command);
  EXPECT_EQ(command->fitMode, 1);
  ExpressionDrawContext ctx = f.Context(&selection);
  // A whole row starts at 0, so the delay span 0..5 is filled with X. Drawing ends where the
  // operands end (100 + 5), and later points of the old row are removed.
  EXPECT_EQ(AcceptExpressionDialog(ctx, *command, "A*!B", "5ns"), ExpressionDialogOutcome::Drawn);
  // Computed "0 L, 40 H, 60 L, 100 L" at 5 ns; X before the delay; the old
  // change point at 120 is gone.
  EXPECT_EQ(f.WaveOf(2), "0 X, 5 L, 45 H, 65 L, 105 L");
  // The row ends with the drawn value, not with an edge back to the value
  // the row had there.
  f.doc.signals.replace(2, Row(KIND_SIGNAL, "OUT", "0 H, 200 H"));
  // A+B is H until A falls at 60 (B is already L from 40), then L to 100, where A ends; the old
  // point at 200 is gone.
  EXPECT_EQ(AcceptExpressionDialog(ctx, *command, "A+B", "0"), ExpressionDialogOutcome::Drawn);
  EXPECT_EQ(f.WaveOf(2), "0 H, 60 L, 100 L");
}

TEST(ExpressionCommand, CursorsOfTheRowMakeRoomUnlessQuickUpdate) {
  // Both paths run on the same setup: a cursor on row 2 spanning 5..70 ns and the row marked for
  // quick update with the same expression.
  for (bool quick : {false, true}) {
    Fixture f;
    SCursor cursor;
    cursor.row1 = cursor.row2 = 2;
    cursor.time1 = 5 * ns;
    cursor.time2 = 70 * ns;
    f.doc.cursors.push_back(cursor);
    f.doc.signals.Mutable(2).expression = "A*!B";
    f.doc.signals.Mutable(2).quickUpdate = 1;
    if (quick) {
      ExpressionDrawContext ctx = f.Context();
      ASSERT_TRUE(RunQuickUpdate(ctx));
    } else {
      Selection selection = TimeRange(2, 10, 50);
      ExpressionDrawContext ctx = f.Context(&selection);
      const auto command = BeginExpressionCommand(f.doc, selection, ExpressionTool::Logic);
      // With delay 0 the range 10..50 is redrawn from A*!B, which ends at 100; that adds 40 ns, so
      // the cursor end at 70 moves to 110. A quick update of the whole row leaves it at 70.
      ASSERT_EQ(AcceptExpressionDialog(ctx, *command, "A*!B", "0"), ExpressionDialogOutcome::Drawn);
    }
    // The drawn length (40 ns from 10 ns) moves the end at 70 ns, not the one
    // before the start.
    EXPECT_EQ(f.doc.cursors[0].time1, 5 * ns) << quick;
    EXPECT_EQ(f.doc.cursors[0].time2, (quick ? 70 : 110) * ns) << quick;
  }
}

TEST(ExpressionCommand, RefusalsShowTheirMessageAndChangeNothing) {
  struct Case {
    ExpressionTool tool;
    int target;
    const char* expression;
    const char* delay;
    std::string message;
  };
  // Each expected message is the error constant followed by the target row's name. The three
  // truth-table cases hit three different errors: a text with no result part, a bus row (P) as an
  // input, and the target row itself as an input.
  const Case cases[] = {
      {ExpressionTool::Logic, 2, "A*B", "abc", std::string(msg::DelayEntry) + "OUT"},
      {ExpressionTool::Logic, 2, "A*B", "-5ns", std::string(msg::DelayEntry) + "OUT"},
      {ExpressionTool::Logic, 2, "A-B", "0", std::string(msg::LogicExpressionError) + "OUT"},
      {ExpressionTool::Logic, 2, "A*NOSUCH", "0", std::string(msg::LogicExpressionError) + "OUT"},
      {ExpressionTool::Logic, 2, "()", "0", std::string(msg::LogicExpressionError) + "OUT"},
      // Parsed, but not even the first time point can be evaluated.
      {ExpressionTool::Logic, 2, "A*!", "0", std::string(msg::LogicExpressionError) + "OUT"},
      {ExpressionTool::Logic, 2, "A%B", "0", std::string(msg::LogicExpressionError) + "OUT"},
      {ExpressionTool::Bus, 5, "!P", "0", std::string(msg::BusExpressionError) + "R"},
      {ExpressionTool::Bus, 5, "P+", "0", std::string(msg::BusExpressionError) + "R"},
      // The row's own waveform is what the drawing replaces.
      {ExpressionTool::Logic, 2, "OUT*A", "0", std::string(msg::LogicExpressionError) + "OUT"},
      {ExpressionTool::Bus, 5, "P+Q", "0", std::string(msg::BusWidthMismatch) + "R"},
      {ExpressionTool::Bus, 5, "P+A", "0", std::string(msg::BusExpressionError) + "R"},
      {ExpressionTool::Bus, 5, "R+P", "0", std::string(msg::BusExpressionError) + "R"},
      {ExpressionTool::TruthTable, 2, "A__SiGnAl__B__MoThEr__L", "0", std::string(msg::TruthTableError0) + "OUT"},
      {ExpressionTool::TruthTable, 2, "P__MoThEr__L__ReSuLt__H", "0", std::string(msg::TruthTableError1) + "OUT"},
      {ExpressionTool::TruthTable, 2, "OUT__MoThEr__L__ReSuLt__H", "0", std::string(msg::TruthTableError2) + "OUT"},
  };
  for (const Case& c : cases) {
    Fixture f;
    Selection selection = WholeRow(c.target);
    const auto command = BeginExpressionCommand(f.doc, selection, c.tool);
    ASSERT_TRUE(command);
    ExpressionDrawContext ctx = f.Context(&selection);
    const std::string before = f.WaveOf(c.target);
    // Every refusal reopens the dialog, shows exactly one message, and leaves the waveform, the
    // stored expression and the history as they were.
    EXPECT_EQ(AcceptExpressionDialog(ctx, *command, c.expression, c.delay), ExpressionDialogOutcome::Reopen)
        << c.expression;
    EXPECT_EQ(f.host.shown, std::vector<std::string>{c.message}) << c.expression;
    EXPECT_EQ(f.WaveOf(c.target), before) << c.expression;
    EXPECT_EQ(f.doc.signals[static_cast<size_t>(c.target)].expression, "") << c.expression;
    EXPECT_EQ(f.doc.history().size(), 1u) << c.expression;
  }
}

TEST(ExpressionCommand, AnEmptyExpressionClearsTheStoredOneWhenConfirmed) {
  Fixture f;
  f.doc.signals.Mutable(5).expression = "P+P";
  f.doc.signals.Mutable(5).quickUpdate = 1;
  Selection selection = WholeRow(5);
  const auto command = BeginExpressionCommand(f.doc, selection, ExpressionTool::Bus);
  ASSERT_TRUE(command);
  // The dialog is prefilled from the row: its stored expression and its delay shown as "0".
  EXPECT_EQ(command->expression, "P+P");
  EXPECT_EQ(command->delayText, "0");
  ExpressionDrawContext ctx = f.Context(&selection);
  // Answers are consumed in order: the first clear confirmation is declined, so the dialog reopens
  // and the expression stays; the second is accepted.
  f.host.answers = {false, true};
  EXPECT_EQ(AcceptExpressionDialog(ctx, *command, "", "0"), ExpressionDialogOutcome::Reopen);
  EXPECT_EQ(f.doc.signals[5].expression, "P+P");
  EXPECT_EQ(AcceptExpressionDialog(ctx, *command, "", "0"), ExpressionDialogOutcome::Cleared);
  EXPECT_EQ(f.host.asked, (std::vector<std::string>(2, std::string(msg::ClearBusExpression))));
  EXPECT_EQ(f.doc.signals[5].expression, "");
  EXPECT_EQ(f.doc.signals[5].quickUpdate, 0);
  // Clearing resets quickUpdate as well and counts as one history step.
  EXPECT_EQ(f.doc.history().size(), 2u);
}

// A logic row is offered to Logic and TruthTable and a bus row only to Bus. Two rows, an empty
// default Selection, or a row turned into a clock are all refused.
TEST(ExpressionCommand, OfferedForOneRowOfTheRightKind) {
  Fixture f;
  EXPECT_TRUE(CanDrawExpression(f.doc, WholeRow(2), ExpressionTool::Logic));
  EXPECT_TRUE(CanDrawExpression(f.doc, TimeRange(2, 0, 10), ExpressionTool::TruthTable));
  EXPECT_FALSE(CanDrawExpression(f.doc, WholeRow(2), ExpressionTool::Bus));
  EXPECT_TRUE(CanDrawExpression(f.doc, WholeRow(5), ExpressionTool::Bus));
  EXPECT_FALSE(CanDrawExpression(f.doc, WholeRow(5), ExpressionTool::Logic));
  Selection two = WholeRow(1);
  two.row2 = 2;
  EXPECT_FALSE(CanDrawExpression(f.doc, two, ExpressionTool::Logic));
  EXPECT_FALSE(CanDrawExpression(f.doc, Selection{}, ExpressionTool::Logic));
  f.doc.signals.Mutable(0).kind = KIND_CLOCK;
  EXPECT_FALSE(CanDrawExpression(f.doc, WholeRow(0), ExpressionTool::Logic));
}

// Three rows share the name CLK; the third only through the first line of its two-line name.
TEST(ExpressionCommand, RepeatedNamesAreListedOnceAndTheFirstRowIsUsed) {
  CPlsDoc doc;
  doc.signals.push_back(Row(KIND_CLOCK, "CLK", "0 L, 10 H, 20 L, 30 H, 40 L"));
  doc.signals.push_back(Row(KIND_SIGNAL, "CLK", "0 H, 40 H"));
  doc.signals.push_back(Row(KIND_SIGNAL, "CLK\r\nsecond line", "0 H, 40 H"));
  doc.signals.push_back(Row(KIND_SIGNAL, "OUT", "0 L, 40 L"));
  doc.ResetHistory();
  Selection selection = WholeRow(3);
  const auto command = BeginExpressionCommand(doc, selection, ExpressionTool::Logic);
  ASSERT_TRUE(command);
  // The candidate list holds the name once, and DuplicateNamesMessage reports it after the
  // DuplicateNames text.
  EXPECT_EQ(command->candidates, std::vector<std::string>{"CLK"});
  EXPECT_EQ(DuplicateNamesMessage(*command), std::string(msg::DuplicateNames) + "CLK");
  ScriptedHost host;
  // A null copy area is accepted for drawing.
  ExpressionDrawContext ctx{doc, &selection, &host, nullptr};
  EXPECT_EQ(AcceptExpressionDialog(ctx, *command, "CLK", "0"), ExpressionDialogOutcome::Drawn);
  // The operand resolves to the first row named CLK, the clock, so OUT copies its waveform
  // exactly.
  EXPECT_EQ(WaveText(doc.signals[3]), "0 L, 10 H, 20 L, 30 H, 40 L");
}

TEST(BusExpression, AWholeRowFillsTheDelayWithXAndAWidthIsTakenOnlyWhenAsked) {
  Fixture f;
  Selection selection = WholeRow(5);
  const auto command = BeginExpressionCommand(f.doc, selection, ExpressionTool::Bus);
  ASSERT_TRUE(command);
  ExpressionDrawContext ctx = f.Context(&selection);
  EXPECT_EQ(AcceptExpressionDialog(ctx, *command, "P+P*P", "10ns"), ExpressionDialogOutcome::Drawn);
  // 1+1 = 2 until 50, then 2+4 = 6; the bus keeps its change point at 120.
  EXPECT_EQ(f.WaveOf(5), "0 X, 10 =2, 60 =6, 110 =5, 120 =5");
  // A successful draw clears the selection it was given.
  EXPECT_TRUE(selection.Empty());
  // fitMode lets the target take the width of the first operand that differs.
  ExpressionDrawContext quiet = f.Context();
  // Q is 4 bits wide and 3+3 = 6; R takes Q's width only because the fit argument asks for it.
  EXPECT_TRUE(DrawBusExpression(quiet, 5, 0, 100 * ns, "Q+Q", 0, 1, 1));
  EXPECT_EQ(f.doc.signals[5].busWidth, 4);
  EXPECT_EQ(f.WaveOf(5).substr(0, 6), "0 =6, ");
}

TEST(QuickUpdate, RedrawsEveryMarkedRowOverTheWholeChart) {
  Fixture f;
  ExpressionDrawContext ctx = f.Context();
  // With no row marked, nothing is drawn, the NothingToQuickUpdate message is shown and no history
  // step is added.
  EXPECT_FALSE(RunQuickUpdate(ctx));
  EXPECT_EQ(f.host.shown, std::vector<std::string>{std::string(msg::NothingToQuickUpdate)});
  EXPECT_EQ(f.doc.history().size(), 1u);

  CSignal& out = f.doc.signals.Mutable(2);
  out.expression = "A+B";
  out.quickUpdate = 1;
  CSignal& bus = f.doc.signals.Mutable(5);
  bus.expression = "P*P";
  bus.expressionDelay = 20 * ns;
  bus.quickUpdate = 1;
  // An expression without the quickUpdate mark is skipped, as row 4's unchanged waveform shows.
  f.doc.signals.Mutable(4).expression = "Q";  // not marked
  f.host.shown.clear();
  EXPECT_TRUE(RunQuickUpdate(ctx));
  EXPECT_TRUE(f.host.shown.empty());
  EXPECT_EQ(f.WaveOf(2), "0 H, 60 L, 100 L");
  // Unlike the dialog, quick update leaves the delay span with the row's old value 5 rather than
  // X. After it, P*P gives 1 and then 4 from 20 and 70, and the old point at 120 stays.
  EXPECT_EQ(f.WaveOf(5), "0 =5, 20 =1, 70 =4, 120 =5");
  EXPECT_EQ(f.WaveOf(4), "0 =3, 100 =3");
  // Both marked rows are redrawn in a single history step.
  EXPECT_EQ(f.doc.history().size(), 2u);
}

TEST(TruthTableEdit, KeepsOutputsWhenInputsComeAndGo) {
  TruthTableEdit table = TruthTableEdit::FromText("A__SiGnAl__B__MoThEr__L__ReSuLt__H__ReSuLt__H__ReSuLt__");
  EXPECT_EQ(table.inputs, (std::vector<std::string>{"A", "B"}));
  // An empty output after the last marker reads as L, giving the four rows L, H, H, L.
  EXPECT_EQ(table.outputs, (std::vector<std::string>{"L", "H", "H", "L"}));  // an empty output reads as L
  EXPECT_FALSE(table.AddInput("A"));
  ASSERT_TRUE(table.AddInput("C"));
  // A new input doubles the table by repeating the old outputs: in rows 4..7 the new input C is H,
  // and they copy rows 0..3.
  EXPECT_EQ(table.outputs, (std::vector<std::string>{"L", "H", "H", "L", "L", "H", "H", "L"}));
  EXPECT_STREQ(TruthTableEdit::InputCell(5, 0), "H");
  EXPECT_STREQ(TruthTableEdit::InputCell(5, 1), "L");
  // Row index bits give the input cells, input i being bit i: row 5 is binary 101, so A is H, B is
  // L and C is H.
  EXPECT_STREQ(TruthTableEdit::InputCell(5, 2), "H");
  table.ToggleOutput(7);
  table.ToggleOutput(0);
  EXPECT_EQ(table.outputs, (std::vector<std::string>{"H", "H", "H", "L", "L", "H", "H", "H"}));
  // Removing the first input keeps the rows in which it was L.
  EXPECT_EQ(table.RemoveQuestion(0), "信号\"A\"を入力から削除しますか?");
  table.RemoveInput(0);
  EXPECT_EQ(table.inputs, (std::vector<std::string>{"B", "C"}));
  // Of rows 0..7, the ones where A is L are 0, 2, 4 and 6, holding H, H, L and H.
  EXPECT_EQ(table.outputs, (std::vector<std::string>{"H", "H", "L", "H"}));
  // The names offered for renaming input 0 are the candidates that are not already inputs (B and C
  // are), so A and D.
  EXPECT_EQ(table.ReplacementNames(0, {"A", "B", "C", "D"}), (std::vector<std::string>{"A", "D"}));
  table.RenameInput(0, "D");
  EXPECT_EQ(table.ToText(), "D__SiGnAl__C__MoThEr__H__ReSuLt__H__ReSuLt__L__ReSuLt__H");
  table.RemoveInput(1);
  table.RemoveInput(0);
  EXPECT_TRUE(table.outputs.empty());
  // Removing every input empties the outputs, and the text for an empty table is empty.
  EXPECT_EQ(table.ToText(), "");
  // A text without a result part yields no inputs at all.
  EXPECT_TRUE(TruthTableEdit::FromText("A__SiGnAl__B").inputs.empty());
}

// ---- the CSV file -------------------------------------------------------------------------------

std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("pulsor_expr_") + name)).string();
}

std::string ReadBytes(const std::string& path) {
  // Binary mode keeps the "\r\n" line ends, so the comparisons see the exact bytes written.
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(ExpressionCsv, WritesLogicAndBusExpressionsOncePerName) {
  Fixture f;
  f.doc.signals.Mutable(2).expression = "A*!B";
  f.doc.signals.Mutable(2).expressionDelay = 5 * ns;
  f.doc.signals.Mutable(5).expression = "P+P";
  CSignal table = Row(KIND_SIGNAL, "TT", "0 L, 10 L");
  table.expression = "A__MoThEr__L__ReSuLt__H";
  table.isTruthTable = 1;
  f.doc.signals.push_back(table);
  CSignal later = Row(KIND_SIGNAL, "OUT\r\nsecond", "0 L, 10 L");
  later.expression = "A";
  f.doc.signals.push_back(later);
  CSignal named = Row(KIND_BUS, "カウンタ", "0 =0, 10 =0");
  named.expression = "P";
  f.doc.signals.push_back(named);
  EXPECT_TRUE(HasStoredExpressions(f.doc));
  const std::string path = TempPath("write.csv");
  const CsvWriteResult written = WriteExpressionCsv(f.doc, path);
  ASSERT_TRUE(written.ok);
  EXPECT_EQ(written.warning, "");
  EXPECT_EQ(ReadBytes(path),
            "SIGNAL, OUT, A*!B, 5ns\r\nBUS, R, P+P, 0\r\nBUS, " + EncodeCp932("カウンタ").bytes + ", P, 0\r\n");
  std::remove(path.c_str());

  // A truth table alone: nothing to write, but a file all the same.
  CPlsDoc onlyTable;
  onlyTable.signals.push_back(table);
  EXPECT_TRUE(HasStoredExpressions(onlyTable));
  EXPECT_EQ(ExpressionCsvText(onlyTable), "");
  EXPECT_FALSE(HasStoredExpressions(CPlsDoc{}));

  // A path in a folder that does not exist makes the write fail with the ExpressionSaveFailed
  // message.
  const CsvWriteResult failed = WriteExpressionCsv(f.doc, "/nonexistent-folder/x.csv");
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.message, msg::ExpressionSaveFailed);
}

TEST(ExpressionCsv, AWriteThatNeedsUtf8SaysSoAndReadsBack) {
  Fixture f;
  f.doc.signals.Mutable(2).name = "OUT😀";
  f.doc.signals.Mutable(2).expression = "A";
  const std::string path = TempPath("utf8.csv");
  const CsvWriteResult written = WriteExpressionCsv(f.doc, path);
  ASSERT_TRUE(written.ok);
  // A name that CP932 cannot hold makes the file UTF-8, and the warning names the character that
  // forced it.
  EXPECT_EQ(written.warning, std::string(msg::ExpressionCsvUtf8) + "😀");
  EXPECT_EQ(ReadBytes(path), "SIGNAL, OUT😀, A, 0\r\n");
  std::remove(path.c_str());
}

TEST(ExpressionCsv, ReadingDrawsNamedRowsAndCreatesMissingOnes) {
  Fixture f;
  ExpressionDrawContext ctx = f.Context();
  const std::string text =
      "signal, OUT2, A*B, 10ns\r\n"
      "Signal, IGNORED, A, 0\r\n"
      "BUS, R, P+P, 0, extra field\r\n"
      "bus, NEWBUS, Q+Q, -5ns\r\n"
      "SIGNAL, TOO FEW\r\n"
      "\r\n"
      "SIGNAL , OUT , A+NOSUCH , 0\n";
  // Seen from the results: "signal", "bus" and "SIGNAL " are taken, but the mixed-case "Signal"
  // line creates no row. An extra field is ignored, lines with too few fields and empty lines are
  // skipped, spaces around fields are trimmed, and a bare "\n" also ends a line.
  ApplyExpressionCsv(ctx, EncodeCp932(text).bytes);
  // The six chart rows plus the created OUT2 and NEWBUS.
  ASSERT_EQ(f.doc.signals.size(), 8u);
  const CSignal& out2 = f.doc.signals[6];
  EXPECT_EQ(out2.name, "OUT2");
  EXPECT_EQ(out2.kind, KIND_SIGNAL);
  EXPECT_EQ(out2.expression, "A*B");
  EXPECT_EQ(out2.expressionDelay, 10 * ns);
  EXPECT_EQ(out2.fontFace, "ＭＳ Ｐゴシック");
  // A AND B is H from 20 to 40; drawn at 10 ns over X, ending with the
  // drawn waveform.
  EXPECT_EQ(WaveText(out2), "0 X, 10 L, 30 H, 50 L, 110 L");
  // An existing bus keeps what follows the drawn part.
  EXPECT_EQ(f.WaveOf(5), "0 =2, 50 =4, 100 =5, 120 =5");
  const CSignal& created = f.doc.signals[7];
  EXPECT_EQ(created.name, "NEWBUS");
  EXPECT_EQ(created.busWidth, 4);  // the first operand's width
  // The negative delay on the NEWBUS line is stored as 0 instead of being refused.
  EXPECT_EQ(created.expressionDelay, 0);
  // Drawn from 0 to 100; the end marker keeps the value the new row had.
  EXPECT_EQ(WaveText(created), "0 =6, 100 =0");
  // The failing line stored its expression and said so; the others went on.
  EXPECT_EQ(f.doc.signals[2].expression, "A+NOSUCH");
  EXPECT_EQ(f.host.shown, std::vector<std::string>{std::string(msg::LogicExpressionError) + "OUT"});
  // Reading the whole file adds a single history step, errors included.
  EXPECT_EQ(f.doc.history().size(), 2u);

  // A file that cannot be opened returns false and shows ExpressionOpenFailed.
  EXPECT_FALSE(ReadExpressionCsv(ctx, TempPath("missing.csv")));
  EXPECT_EQ(f.host.shown.back(), msg::ExpressionOpenFailed);
}

TEST(ExpressionCsv, CarriesExpressionsToAnotherChart) {
  Fixture from;
  from.doc.signals.Mutable(2).expression = "A*!B";
  from.doc.signals.Mutable(2).expressionDelay = 5 * ns;
  from.doc.signals.Mutable(5).expression = "P-P*P";
  const std::string path = TempPath("carry.csv");
  ASSERT_TRUE(WriteExpressionCsv(from.doc, path).ok);
  Fixture to;
  ExpressionDrawContext ctx = to.Context();
  ASSERT_TRUE(ReadExpressionCsv(ctx, path));
  std::remove(path.c_str());
  EXPECT_EQ(to.WaveOf(2), "0 X, 5 L, 45 H, 65 L, 105 L");
  EXPECT_EQ(to.doc.signals[2].expression, "A*!B");
  // P-P*P binds the product first: 1-1 = 0, then 2-4 wraps to 254 at 8 bits; R's old 5 resumes at
  // 100.
  EXPECT_EQ(to.WaveOf(5), "0 =0, 50 =254, 100 =5, 120 =5");
  EXPECT_TRUE(to.host.shown.empty());
}

}  // namespace
}  // namespace pulsor
