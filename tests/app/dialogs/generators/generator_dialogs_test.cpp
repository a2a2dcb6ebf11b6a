// The small generators as the user reaches them: the pattern, counter and
// clock-count dialogs from the generator menu, sine-from-here from the
// waveform's context menu, compression, a new pattern row from the add-row
// dialog, and the progress window of a long generation, driven offscreen.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "../model/wave_text.h"
#include "app/dialogs/generators/generator_dialogs.h"
#include "app/dialogs/editing/signal_dialog.h"
#include "chart_fixture.h"
#include "generators/generator_texts.h"
#include "model/row_options.h"
#include "modal_script.h"

namespace pulsor {
namespace {

using namespace modal;
using testing::Wave;
using testing::WaveText;

QString Q(const char* text) { return QString::fromUtf8(text); }

// Parses the wave text into a row and sets the fixture's standard height. The clock-count test
// compares against that height.
CSignal Row(int kind, const char* name, const char* wave) {
  CSignal row = Wave(kind, wave);
  row.name = name;
  row.rowHeight = testing::kRowHeight;
  return row;
}

// One row of each kind the generators draw on: a pattern row, a 4-bit hex
// bus, a clock, a sine of period 10 ns (no attenuation); all end by 50 ns.
enum { kPattern, kBus, kClock, kSine };
constexpr char kPatternWave[] = "0 L, 50 L";
constexpr char kBusWave[] = "0 =0, 50 =0";
constexpr char kClockWave[] = "0 L, 10 H, 20 L, 30 H, 40 L";
std::vector<CSignal> GeneratorRows() {
  CSignal bus = Row(KIND_BUS, "BUS", kBusWave);
  bus.busWidth = 4;
  bus.radix = RADIX_HEX;
  // The sine's single edge carries its period, 10000 (10 ns), in its text. endTime supplies the 50
  // ns end.
  CSignal sine = Row(KIND_SINE, "SIN", "0 L");
  sine.edges[0].text = "10000";
  sine.endTime = 50 * testing::kNs;
  // The order matches kPattern, kBus, kClock and kSine, which the tests use as row indices.
  return {Row(KIND_PATTERN, "PAT", kPatternWave), bus, Row(KIND_CLOCK, "CLK", kClockWave), sine};
}

Selection WholeRow(int row) {
  Selection selection;
  selection.kind = SelectionKind::WholeRows;
  selection.row1 = selection.row2 = row;
  return selection;
}

// The items of a menu by object name, "-" for a separator.
QStringList Items(const QMenu* menu) {
  QStringList items;
  for (QAction* action : menu->actions()) {
    items << (action->isSeparator() ? "-" : action->menu() ? action->menu()->objectName() : action->objectName());
  }
  return items;
}

class GeneratorEditor : public testing::ChartWindowTest {
 protected:
  // Every test starts with the four generator rows open in the chart window.
  void SetUp() override {
    ChartWindowTest::SetUp();
    view_ = OpenChart(GeneratorRows());
  }
  CPlsDoc& doc() { return view_->doc(); }

  QAction* Action(const char* name) {
    // aboutToShow is emitted before each lookup because the menu refreshes its actions' enabled
    // states there, from the current selection.
    frame_->menuBar()->findChild<QMenu*>("menuGenerate")->aboutToShow();
    return frame_->findChild<QAction*>(name);
  }
  // Runs a command of the generator menu on `selection`.
  void Trigger(const char* name, const Selection& selection) {
    // The selection is set before Action triggers the menu refresh, so the enabled check sees it.
    view_->input().selection() = selection;
    QAction* action = Action(name);
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }

  CPlsView* view_ = nullptr;
};

TEST_F(GeneratorEditor, TheGeneratorMenuOffersEachCommandOnItsKindOfRow) {
  auto* menu = frame_->menuBar()->findChild<QMenu*>("menuGenerate");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Items(menu).mid(0, 8), QStringList({"editLogicExpression", "editBusExpression", "editTruthTable",
                                                "editPattern", "editCounter", "editClockCount", "menuSine",
                                                "editCompress"}));
  auto* sine = menu->findChild<QMenu*>("menuSine");
  ASSERT_NE(sine, nullptr);
  EXPECT_EQ(sine->title(), Q(ui::MenuSine));
  EXPECT_EQ(Items(sine), QStringList({"editSineHere", "editSineRange"}));
  const struct {
    const char* name;
    const char* text;
  } texts[] = {{"editPattern", ui::MenuPattern},   {"editCounter", ui::MenuCounter},
               {"editClockCount", ui::MenuClockCount}, {"editSineHere", ui::MenuSineHere},
               {"editSineRange", ui::MenuSineRange}, {"editCompress", ui::MenuCompress}};
  // Each Action call refreshes the menu, and the texts must match the shared ui strings.
  for (const auto& t : texts) EXPECT_EQ(Action(t.name)->text(), Q(t.text)) << t.name;

  // Each wants one row of its kind; compression any selected row; sine from
  // here a point on a sine, which the main menu does not have.
  const struct {
    Selection selection;
    std::vector<const char*> enabled;
  } cases[] = {
      {Selection{}, {}},
      {WholeRow(kPattern), {"editPattern", "editCompress"}},
      {WholeRow(kBus), {"editCounter", "editCompress"}},
      {WholeRow(kClock), {"editClockCount", "editCompress"}},
      {WholeRow(kSine), {"editSineRange", "editCompress"}},
  };
  for (const auto& c : cases) {
    view_->input().selection() = c.selection;
    for (const auto& t : texts) {
      // A command is expected enabled exactly when its name appears in the case's list.
      // editSineHere is in no list, so it stays disabled everywhere.
      const bool expected = std::find_if(c.enabled.begin(), c.enabled.end(), [&](const char* name) {
                              return std::string(name) == t.name;
                            }) != c.enabled.end();
      EXPECT_EQ(Action(t.name)->isEnabled(), expected) << t.name << " on row " << c.selection.row1;
    }
  }
}

TEST_F(GeneratorEditor, PatternDrawsOneLevelPerPeriodAndUndoes) {
  ModalScript script({[](QWidget* dialog) {
    EXPECT_EQ(dialog->objectName(), "CStructPatDlg");
    EXPECT_EQ(dialog->windowTitle(), Q(ui::PatternCaption));
    // 2*(HL) gives H, L, H, L, one level per 10 ns period, covering 0 to 40 ns.
    Field<QLineEdit>(dialog, "expression")->setText("2*(HL)");
    Field<QLineEdit>(dialog, "period")->setText("10ns");
    ClickOk(dialog);
  }});
  Trigger("editPattern", WholeRow(kPattern));
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(script.unexpected(), 0);
  // The end marker takes the level opposite to the last one.
  EXPECT_EQ(WaveText(doc().signals[kPattern]), "0 H, 10 L, 20 H, 30 L, 40 H");
  EXPECT_EQ(doc().signals[kPattern].expression, "2*(HL)");
  doc().Undo();
  EXPECT_EQ(WaveText(doc().signals[kPattern]), kPatternWave);
  EXPECT_FALSE(doc().CanUndo());
}

TEST_F(GeneratorEditor, CounterRefusesAStartBeyondTheBusWidthThenCounts) {
  ModalScript script({
      [](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "CDrawCounterDlg");
        EXPECT_EQ(dialog->windowTitle(), Q(ui::CounterCaption));
        // The start is read in the row's radix unless told otherwise.
        EXPECT_EQ(Field<QComboBox>(dialog, "startRadix")->currentText(), Q(ui::CounterRadixChoices[RADIX_HEX]));
        // 1F does not fit the 4-bit bus, whose largest value is f, so the start is refused with
        // CounterStartEntry.
        Field<QLineEdit>(dialog, "start")->setText("1F");
        Field<QLineEdit>(dialog, "increment")->setText("1");
        Field<QLineEdit>(dialog, "period")->setText("10ns");
        ClickOk(dialog);
      },
      ExpectMessage(msg::CounterStartEntry),
      [](QWidget* dialog) {
        // The reopened dialog keeps the typed start, radix and period. Only the start is
        // corrected.
        auto* start = Field<QLineEdit>(dialog, "start");
        EXPECT_EQ(start->text(), "1F");
        EXPECT_EQ(Field<QComboBox>(dialog, "startRadix")->currentIndex(), RADIX_HEX);
        EXPECT_EQ(Field<QLineEdit>(dialog, "period")->text(), "10ns");
        start->setText("E");
        ClickOk(dialog);
      },
  });
  Trigger("editCounter", WholeRow(kBus));
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(script.unexpected(), 0);
  // Up to the chart's end, where the row's own value stays.
  EXPECT_EQ(WaveText(doc().signals[kBus]), "0 =e, 10 =f, 20 =0, 30 =1, 40 =2, 50 =0");
  doc().Undo();
  EXPECT_EQ(WaveText(doc().signals[kBus]), kBusWave);
  EXPECT_FALSE(doc().CanUndo());
}

TEST_F(GeneratorEditor, ClockCountNumbersThePulsesAndItsClearButtonRemovesTheNumbers) {
  // H pulses are numbered from the initial value 1: the pulse at 10 ns gets 1 and the one at 30 ns
  // gets 2.
  constexpr char kNumbered[] = "0 L, 10 H=1, 20 L, 30 H=2, 40 L";
  {
    ModalScript number({[](QWidget* dialog) {
      EXPECT_EQ(dialog->objectName(), "CClockCountDlg");
      EXPECT_EQ(dialog->windowTitle(), Q(ui::ClockCountCaption));
      Field<QLineEdit>(dialog, "initial")->setText("1");
      Field<QComboBox>(dialog, "countTarget")->setCurrentIndex(COUNT_H_PULSES);
      ClickOk(dialog);
    }});
    Trigger("editClockCount", WholeRow(kClock));
    EXPECT_EQ(number.stepsLeft(), 0u);
    EXPECT_EQ(number.unexpected(), 0);
  }
  EXPECT_EQ(WaveText(doc().signals[kClock]), kNumbered);
  // The row grows to show the numbers under the pulses.
  EXPECT_GT(doc().signals[kClock].rowHeight, testing::kRowHeight);

  {
    ModalScript clear({[](QWidget* dialog) {
      auto* button = Field<QPushButton>(dialog, "clear");
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->text(), Q(ui::ClockCountClear));
      // The clear button closes the dialog and commits the removal itself, so the script needs no
      // OK.
      button->click();
    }});
    Trigger("editClockCount", WholeRow(kClock));
    EXPECT_EQ(clear.stepsLeft(), 0u);
    EXPECT_EQ(clear.unexpected(), 0);
  }
  EXPECT_EQ(WaveText(doc().signals[kClock]), kClockWave);
  // Numbering and clearing are a step each.
  doc().Undo();
  EXPECT_EQ(WaveText(doc().signals[kClock]), kNumbered);
  doc().Undo();
  EXPECT_EQ(WaveText(doc().signals[kClock]), kClockWave);
  EXPECT_FALSE(doc().CanUndo());
}

TEST_F(GeneratorEditor, ACompressionFactorOfZeroIsRefusedAndTheDialogStartsAgainFromOne) {
  ModalScript script({
      [](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "CWaveCompressDlg");
        EXPECT_EQ(dialog->windowTitle(), Q(ui::CompressCaption));
        EXPECT_EQ(Field<QLabel>(dialog, "explanation")->text(), Shown(ui::CompressExplanation));
        auto* factor = Field<QLineEdit>(dialog, "factor");
        // The factor field starts at 1, and after the refusal it shows 1 again instead of the
        // refused 0.
        EXPECT_EQ(factor->text(), "1");
        factor->setText("0");
        ClickOk(dialog);
      },
      ExpectMessage(msg::CompressFactorEntry),
      [](QWidget* dialog) {
        auto* factor = Field<QLineEdit>(dialog, "factor");
        EXPECT_EQ(factor->text(), "1");
        factor->setText("2");
        ClickOk(dialog);
      },
  });
  Trigger("editCompress", WholeRow(kPattern));
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(script.unexpected(), 0);
  // Factor 2 doubles the times of the selected row, moving its end from 50 to 100 ns.
  EXPECT_EQ(WaveText(doc().signals[kPattern]), "0 L, 100 L");
  EXPECT_EQ(WaveText(doc().signals[kBus]), kBusWave);  // not selected
}

TEST_F(GeneratorEditor, SineFromHereStartsAtThePointOfTheWaveformContextMenu) {
  bool enabledThere = false;
  // Inspects the next context menu that holds editSineHere and records whether that command is
  // enabled at the clicked point.
  testing::OnNextMenu("editSineHere", [&](QMenu* menu) {
    auto* sine = menu->findChild<QMenu*>("contextSineMenu");
    ASSERT_NE(sine, nullptr);
    EXPECT_EQ(Items(sine), QStringList({"editSineHere", "editSineRange"}));
    enabledThere = menu->findChild<QAction*>("editSineHere")->isEnabled();
  });
  ModalScript script({[](QWidget* dialog) {
    EXPECT_EQ(dialog->objectName(), "CSinChghereDlg");
    EXPECT_EQ(dialog->windowTitle(), Q(ui::SineHereCaption));
    Field<QLineEdit>(dialog, "period")->setText("5ns");
    Field<QLineEdit>(dialog, "count")->setText("2");
    ClickOk(dialog);
  }});
  // A right-click on the sine row at 20 ns opens the context menu, whose sine-from-here command
  // then runs the scripted dialog.
  QTest::mouseClick(view_->viewport(), Qt::RightButton, {}, QPoint(testing::XAt(20), testing::YInRow(kSine)));
  EXPECT_TRUE(enabledThere);
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(script.unexpected(), 0);
  // Two periods of 5 ns from 20 ns, then the 10 ns period again.
  EXPECT_EQ(WaveText(doc().signals[kSine]), "0 L=10000, 20 L=5000, 30 L=10000");
  testing::ExpectUndoRedo(doc(), [&] { return WaveText(doc().signals[kSine]); }, true);
}

TEST_F(GeneratorEditor, SineRangeSetsFrequencyAndAmplitude) {
  ModalScript script({[](QWidget* dialog) {
    EXPECT_EQ(dialog->objectName(), "CSinChgfreqDlg");
    EXPECT_EQ(dialog->windowTitle(), Q(ui::SineRangeCaption));
    auto* amplitude = Field<QLineEdit>(dialog, "amplitude");
    // The amplitude starts at 100 for a sine without attenuation. Typing 40 leaves an attenuation
    // of 60.
    EXPECT_EQ(amplitude->text(), "100");
    Field<QLineEdit>(dialog, "period")->setText("20ns");
    amplitude->setText("40");
    ClickOk(dialog);
  }});
  Trigger("editSineRange", WholeRow(kSine));
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(script.unexpected(), 0);
  // The attenuation is what the amplitude leaves out of 100 %.
  ASSERT_EQ(doc().signals[kSine].edges.size(), 1u);
  EXPECT_EQ(doc().signals[kSine].edges[0].value(), 60);
  // Period 20ns is stored as 20000 in the single edge's text, with no edge added.
  EXPECT_EQ(doc().signals[kSine].edges[0].text.str(), "20000");
}

TEST_F(GeneratorEditor, ANewRowWithAPatternStartOpensThePatternDialog) {
  ModalScript script({
      [](QWidget* dialog) {
        Field<QPlainTextEdit>(dialog, "name")->setPlainText("NEW");
        const auto& kinds = CSignalDlg::kPageKinds;
        // Looks up the pattern page's tab index in kPageKinds.
        Field<QTabWidget>(dialog, "pages")
            ->setCurrentIndex(static_cast<int>(std::find(kinds.begin(), kinds.end(), KIND_PATTERN) - kinds.begin()));
        // Choosing a pattern start makes the pattern dialog follow the add-row dialog. Both are
        // answered by one script.
        Field<QComboBox>(dialog, "patternStart")->setCurrentIndex(START_PATTERN_EXPRESSION);
        ClickOk(dialog);
      },
      [](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "CStructPatDlg");
        Field<QLineEdit>(dialog, "expression")->setText("HHL");
        Field<QLineEdit>(dialog, "period")->setText("5ns");
        ClickOk(dialog);
      },
  });
  Trigger("editInsertSignal", Selection{});
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(script.unexpected(), 0);
  // With no selection the new row is appended, as the fifth row at index 4.
  ASSERT_EQ(doc().signals.size(), 5u);
  const CSignal& added = doc().signals[4];
  EXPECT_EQ(added.name, "NEW");
  EXPECT_EQ(added.expression, "HHL");
  // HHL at 5 ns gives H at 0, H at 5 and L at 10. Each period gets its own edge even when the
  // level repeats. The end marker at 15 takes the level opposite to the final L.
  EXPECT_EQ(WaveText(added), "0 H, 5 H, 10 L, 15 H");
}

// ---- The progress window ------------------------------------------------------------------------

TEST(GeneratorProgressWindow, ItsCancelButtonStopsTheGeneration) {
  QWidget parent;
  QtGeneratorProgress progress(&parent, ui::CounterCaption);
  // Continue takes the fraction done and returns true until the window is cancelled.
  EXPECT_TRUE(progress.Continue(0));
  EXPECT_TRUE(progress.Continue(0.25));
  auto* window = parent.findChild<QProgressDialog*>("generatorProgress");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), Q(ui::CounterCaption));
  // The window waits kShowAfterMs before it appears, so a short generation shows nothing.
  EXPECT_EQ(window->minimumDuration(), QtGeneratorProgress::kShowAfterMs);
  window->cancel();
  // Once cancelled, every later Continue returns false, whatever fraction it is given.
  EXPECT_FALSE(progress.Continue(0.5));
  EXPECT_FALSE(progress.Continue(0.75));
}

}  // namespace
}  // namespace pulsor
