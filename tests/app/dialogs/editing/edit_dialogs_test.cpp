// The editing dialogs and the attribute tool bars, driven as a user drives
// them: fields typed, buttons clicked, message boxes answered, offscreen.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

#include "app/dialogs/editing/bus_dialogs.h"
#include "app/dialogs/editing/edit_option_dialogs.h"
#include "app/dialogs/editing/signal_dialog.h"
#include "app/frame/style_toolbars.h"
#include "document/undo.h"
#include "model/messages.h"
#include "view/edit/edit_dialog_texts.h"
#include "modal_script.h"

namespace pulsor {
namespace {

using namespace modal;

// Finds the tab of a row kind by a linear search of CSignalDlg::kPageKinds and returns -1 when no
// page shows that kind.
int PageOf(int32_t kind) {
  for (size_t i = 0; i < CSignalDlg::kPageKinds.size(); ++i) {
    if (CSignalDlg::kPageKinds[i] == kind) return static_cast<int>(i);
  }
  return -1;
}

// Builds a logic row with two edges: a default SEdge, then H at time 1000, which is 1 ns on the
// picosecond scale that TwoRows' 10 ns grid of 10000 implies.
CSignal Logic(const char* name) {
  CSignal row;
  row.kind = KIND_SIGNAL;
  row.name = name;
  SEdge low;
  SEdge high;
  high.time = 1000;
  high.SetValue(LV_H);
  row.edges = {low, high};
  return row;
}

// Two logic rows, a main grid of 10 ns (clocks propose 100MHz), committed
// as the chart's first state.
void TwoRows(CPlsDoc& doc) {
  doc.AppendSignal(Logic("a"));
  doc.AppendSignal(Logic("b"));
  // A step of 10000 is 10 ns. The add-row presets derive their values from it: 100MHz for a clock
  // and a 10000 period in AddRowInsertsAGeneratedClock.
  doc.timeAxis.grids.front().step = 10000;
  // Clears the history so CanUndo stays false until a dialog commits something. The tests read
  // that as proof of whether anything was committed.
  doc.ResetHistory();
}

// ---- Adding a row ------------------------------------------------------------------------

TEST(EditDialogs, AddRowRefusesAPageAndOpensAgainWithThePresets) {
  // Each case types a value that the chosen page refuses, names the message that refusal raises,
  // and gives the preset that the reopened dialog must show instead. Duty 0 and 100 are both
  // refused, and bus widths 1 and 65 are both refused.
  const struct {
    int32_t kind;
    const char* field;
    const char* typed;
    std::string_view message;
    const char* preset;
  } cases[] = {
      {KIND_CLOCK, "duty", "0", msg::DutyEntry, "50"},
      {KIND_CLOCK, "duty", "100", msg::DutyEntry, "50"},
      {KIND_BUS, "busWidth", "1", msg::BusWidthEntry, "8"},
      {KIND_BUS, "busWidth", "65", msg::BusWidthEntry, "8"},
  };
  // A fresh chart per case, so nothing a refused attempt left behind can carry into the next case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    CPlsDoc doc;
    TwoRows(doc);
    // The steps run in order, one per modal window: the dialog, then the message box, then the
    // dialog opened again. A modal with no step left is counted by unexpected().
    ModalScript script({
        [&c](QWidget* dialog) {
          EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(ui::AddSignalCaption));
          Field<QPlainTextEdit>(dialog, "name")->setPlainText("typed");
          Field<QTabWidget>(dialog, "pages")->setCurrentIndex(PageOf(c.kind));
          // c.field lives on the page just selected, so the refused entry is read from the page of
          // c.kind.
          Field<QLineEdit>(dialog, c.field)->setText(c.typed);
          ClickOk(dialog);
        },
        ExpectMessage(c.message),
        [&c](QWidget* dialog) {
          // Built afresh: the presets, not what was typed.
          EXPECT_EQ(Field<QPlainTextEdit>(dialog, "name")->toPlainText(), "signal3");
          // The reopened dialog is back on the logic-signal page, not on the page chosen before
          // the refusal.
          EXPECT_EQ(Field<QTabWidget>(dialog, "pages")->currentIndex(), PageOf(KIND_SIGNAL));
          EXPECT_EQ(Field<QLineEdit>(dialog, c.field)->text(), c.preset);
          Cancel(dialog);
        },
    });
    // Cancel makes the call return false. The 1 is the insert index (added.index in the next
    // test), and 100000 is the view's right edge, 100 ns.
    EXPECT_FALSE(RunAddRowDialog(nullptr, doc, 1, 100000));
    EXPECT_EQ(script.stepsLeft(), 0u);
    EXPECT_EQ(script.unexpected(), 0);
    // Neither the refused OK nor the cancel added a row or an undo step.
    EXPECT_EQ(doc.signals.size(), 2u);
    EXPECT_FALSE(doc.CanUndo());
  }
}

TEST(EditDialogs, AddRowInsertsAGeneratedClock) {
  CPlsDoc doc;
  TwoRows(doc);
  ModalScript script({[](QWidget* dialog) {
    // With a 10 ns grid, a 10 ns clock is proposed as 100MHz, with phase 0ns and I/O label IN.
    EXPECT_EQ(Field<QLineEdit>(dialog, "clockFrequency")->text(), "100MHz");
    EXPECT_EQ(Field<QLineEdit>(dialog, "phase")->text(), "0ns");
    EXPECT_EQ(Field<QComboBox>(dialog, "ioLabel")->currentText(), "IN");
    Field<QTabWidget>(dialog, "pages")->setCurrentIndex(PageOf(KIND_CLOCK));
    Field<QComboBox>(dialog, "clockStart")->setCurrentIndex(1);  // H first
    ClickOk(dialog);
  }});
  AddedRow added;
  // Index 1 places the clock between rows a and b. The optional AddedRow reports where it went and
  // that no formula dialog follows.
  ASSERT_TRUE(RunAddRowDialog(nullptr, doc, 1, 100000, &added));
  EXPECT_EQ(added.index, 1);
  EXPECT_EQ(added.formula, FormulaTool::None);
  ASSERT_EQ(doc.signals.size(), 3u);
  const CSignal& clock = doc.signals[1];
  EXPECT_EQ(clock.kind, KIND_CLOCK);
  // signal3 is the generated name here, with two rows already in the chart.
  EXPECT_EQ(clock.name, "signal3");
  EXPECT_EQ(clock.ioLabel, "IN");
  // Period 10000 is 10 ns, the reciprocal of 100MHz. Each level lasts half of it, so the first L
  // edge falls at 5000.
  EXPECT_EQ(clock.period, 10000);
  EXPECT_EQ(clock.periodText, "100MHz");
  // H for 5 ns, L for 5 ns, ... up to the view's right edge.
  ASSERT_GE(clock.edges.size(), 20u);
  EXPECT_EQ(clock.edges[0].value(), LV_H);
  EXPECT_EQ(clock.edges[1].time, 5000);
  EXPECT_EQ(clock.edges[1].value(), LV_L);
  EXPECT_GE(clock.edges.back().time, 100000);
  EXPECT_TRUE(doc.CanUndo());
  EXPECT_TRUE(doc.IsModified());
  // A single undo removes the whole generated row.
  doc.Undo();
  EXPECT_EQ(doc.signals.size(), 2u);
}

// ---- Changing a row ------------------------------------------------------------------------

TEST(EditDialogs, ChangeRowChangesABusWidthAndRewritesItsTexts) {
  CPlsDoc doc;
  CSignal bus;
  bus.kind = KIND_BUS;
  bus.name = "data";
  bus.busWidth = 8;
  bus.radix = RADIX_HEX;
  for (const char* text : {"ff", "0f", "a5"}) {
    SEdge edge;
    // Each pushed edge lands 1000 (1 ns) after the previous one: ff at 0, 0f at 1 ns, a5 at 2 ns.
    edge.time = static_cast<double>(bus.edges.size()) * 1000;
    edge.SetValue(LV_BUS);
    edge.text = text;
    bus.edges.push_back(edge);
  }
  doc.AppendSignal(bus);
  doc.ResetHistory();

  ModalScript script({
      [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(ui::SignalSettingsCaption));
        auto* pages = Field<QTabWidget>(dialog, "pages");
        EXPECT_EQ(pages->currentIndex(), PageOf(KIND_BUS));
        // Changing an existing bus leaves the clock page disabled, so the kind cannot be switched
        // to a clock here.
        EXPECT_FALSE(pages->isTabEnabled(PageOf(KIND_CLOCK)));
        EXPECT_EQ(Field<QLineEdit>(dialog, "busWidth")->text(), "8");
        EXPECT_EQ(Field<QComboBox>(dialog, "radix")->currentIndex(), RADIX_HEX);
        Field<QPlainTextEdit>(dialog, "name")->setPlainText("nibble");
        // Width 65 is refused while the name edit is accepted. The reopened dialog shows that
        // split.
        Field<QLineEdit>(dialog, "busWidth")->setText("65");
        ClickOk(dialog);
      },
      ExpectMessage(msg::BusWidthEntry),
      [](QWidget* dialog) {
        // Opened again from the row: the name stored, the width not.
        EXPECT_EQ(Field<QPlainTextEdit>(dialog, "name")->toPlainText(), "nibble");
        EXPECT_EQ(Field<QLineEdit>(dialog, "busWidth")->text(), "8");
        Field<QLineEdit>(dialog, "busWidth")->setText("4");
        // Binary radix with zero padding at width 4 rewrites each edge's text from its low four
        // bits. ff gives 1111, 0f gives 1111, and a5 gives 0101.
        Field<QComboBox>(dialog, "radix")->setCurrentIndex(RADIX_BIN);
        Field<QCheckBox>(dialog, "zeroPad")->setChecked(true);
        ClickOk(dialog);
      },
  });
  // True because the second OK committed. A script with a step left over would still fail the
  // unexpected() check only if a modal went unanswered.
  ASSERT_TRUE(RunChangeRowDialog(nullptr, doc, 0, 100000));
  EXPECT_EQ(script.unexpected(), 0);
  const CSignal& changed = doc.signals[0];
  EXPECT_EQ(changed.name, "nibble");
  EXPECT_EQ(changed.busWidth, 4);
  EXPECT_EQ(changed.radix, RADIX_BIN);
  EXPECT_EQ(changed.edges[0].text.view(), "1111");
  EXPECT_EQ(changed.edges[1].text.view(), "1111");
  EXPECT_EQ(changed.edges[2].text.view(), "0101");
  // One step undoes it all.
  doc.Undo();
  // The undo restores the name too, so the name stored at the refusal and the later change merged
  // into one undo step.
  EXPECT_EQ(doc.signals[0].name, "data");
  EXPECT_EQ(doc.signals[0].edges[2].text.view(), "a5");
  EXPECT_FALSE(doc.CanUndo());
}

TEST(EditDialogs, ChangeRowCancelledAfterARefusalCommitsTheStoredName) {
  CPlsDoc doc;
  TwoRows(doc);
  // Builds the clock from a 10 ns preset, validated against a default RowStyle and the 100 ns
  // right edge, as the third row (index 2).
  AddRowOptions add = AddRowOptions::Preset(10000, 0);
  add.kind = KIND_CLOCK;
  add.name = "clk";
  doc.AppendSignal(MakeSignal(add.Validate(RowStyle{}, 100000).params));
  // Clears the history so that only the dialog's own commit can be undone.
  doc.ResetHistory();
  ModalScript script({
      [](QWidget* dialog) {
        Field<QPlainTextEdit>(dialog, "name")->setPlainText("clock");
        // fast is no frequency, so OK is refused with FrequencyEntry.
        Field<QLineEdit>(dialog, "clockFrequency")->setText("fast");
        ClickOk(dialog);
      },
      ExpectMessage(msg::FrequencyEntry),
      [](QWidget* dialog) { Cancel(dialog); },
  });
  // Cancel returns false, yet the name typed before the refusal stays committed as an undoable,
  // modifying step. The period stays at 10000.
  EXPECT_FALSE(RunChangeRowDialog(nullptr, doc, 2, 100000));
  EXPECT_EQ(doc.signals[2].name, "clock");
  EXPECT_EQ(doc.signals[2].period, 10000);
  ASSERT_TRUE(doc.CanUndo());
  EXPECT_TRUE(doc.IsModified());
  doc.Undo();
  EXPECT_EQ(doc.signals[2].name, "clk");
}

TEST(EditDialogs, ChangeRowOpensTheTimeScaleDialogForAScaleRowAndNothingForABlankRow) {
  CPlsDoc doc;
  SignalParams scale;
  scale.kind = KIND_ROW;
  scale.name = TimeScaleRowName;
  // Both rows are KIND_ROW. Only the TimeScaleRowName name makes the first one open the time-scale
  // dialog.
  doc.AppendSignal(MakeSignal(scale));
  SignalParams blank;
  blank.kind = KIND_ROW;
  doc.AppendSignal(MakeSignal(blank));
  doc.ResetHistory();

  ModalScript script({
      [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), Shown(msg::TimeScaleCaption));
        EXPECT_TRUE(Field<QRadioButton>(dialog, "kindTime")->isChecked());
        Field<QRadioButton>(dialog, "kindCustom")->setChecked(true);
        // A custom width of 0ns is refused with ZeroWidth.
        Field<QLineEdit>(dialog, "width")->setText("0ns");
        ClickOk(dialog);
      },
      // The dialog stayed open behind the message: type on.
      AfterMessage(msg::ZeroWidth,
                   [](QWidget* dialog) {
                     Field<QLineEdit>(dialog, "width")->setText("5ns");
                     Field<QLineEdit>(dialog, "unitName")->setText("T");
                     ClickOk(dialog);
                   }),
  });
  ASSERT_TRUE(RunChangeRowDialog(nullptr, doc, 0, 100000));
  // The custom width 5ns becomes period 5000, and the unit name is stored in ioLabel.
  EXPECT_EQ(doc.signals[0].period, 5000);
  EXPECT_EQ(doc.signals[0].ioLabel, "T");
  EXPECT_TRUE(doc.CanUndo());

  // The blank row (1) and an index past the last row (2) both return false without any modal,
  // which unexpected() confirms.
  EXPECT_FALSE(RunChangeRowDialog(nullptr, doc, 1, 100000));
  EXPECT_FALSE(RunChangeRowDialog(nullptr, doc, 2, 100000));
  EXPECT_EQ(script.unexpected(), 0);
}

// ---- Buses --------------------------------------------------------------------------------

TEST(EditDialogs, BusCombineProposesTheNameAndSplitTakesItApart) {
  CPlsDoc doc;
  for (const char* name : {"a", "b", "c", "d"}) doc.AppendSignal(Logic(name));
  doc.ResetHistory();

  {
    ModalScript combine({[](QWidget* dialog) {
      EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(ui::BusCombineCaption));
      auto* name = Field<QLineEdit>(dialog, "name");
      // The proposed name is the first row's name with the bit range 0..3. The reverse button
      // turns it to 3..0 in place.
      EXPECT_EQ(name->text(), "a[0..3]");
      Field<QPushButton>(dialog, "reverse")->click();
      EXPECT_EQ(name->text(), "a[3..0]");
      Field<QComboBox>(dialog, "radix")->setCurrentIndex(RADIX_HEX);
      ClickOk(dialog);
    }});
    // The four rows from 3 down to 0 are replaced by one bus, so a single row remains.
    ASSERT_TRUE(RunBusCombineDialog(nullptr, doc, 3, 0));
    EXPECT_EQ(combine.unexpected(), 0);
  }
  ASSERT_EQ(doc.signals.size(), 1u);
  EXPECT_EQ(doc.signals[0].name, "a[3..0]");
  EXPECT_EQ(doc.signals[0].busWidth, 4);
  EXPECT_EQ(doc.signals[0].radix, RADIX_HEX);
  // At the second edge every source row is H, so the four bits make 1111, shown in hex as f.
  EXPECT_EQ(doc.signals[0].edges[1].text.view(), "f");

  ModalScript split({[](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(ui::BusSplitCaption));
    // The split proposes the bare base name, without the bracket that the combine added.
    EXPECT_EQ(Field<QLineEdit>(dialog, "name")->text(), "a");
    Field<QComboBox>(dialog, "numbering")->setCurrentIndex(1);  // descending: the bracket turned round
    ClickOk(dialog);
  }});
  ASSERT_TRUE(RunBusSplitDialog(nullptr, doc, 0));
  std::vector<std::string> names;
  for (const CSignal& row : doc.signals) names.push_back(row.name);
  // One logic row per bit, in row order, named from the base name and the numbering chosen.
  EXPECT_EQ(names, (std::vector<std::string>{"a[0]", "a[1]", "a[2]", "a[3]"}));

  // A row that is no bus opens nothing, and rows that are no logic signals neither.
  EXPECT_FALSE(RunBusSplitDialog(nullptr, doc, 0));
  // Turning row 1 into a clock puts a non-logic row into the range 0..3, so the combine refuses to
  // open.
  doc.signals.Mutable(1).kind = KIND_CLOCK;
  EXPECT_FALSE(RunBusCombineDialog(nullptr, doc, 0, 3));
  // The split script had a single step, and the refused calls opened no modal.
  EXPECT_EQ(split.unexpected(), 0);
  EXPECT_EQ(split.stepsLeft(), 0u);
}

// ---- Option dialogs --------------------------------------------------------------------------

TEST(EditDialogs, OptionDialogsKeepWhatWasChosen) {
  IniSettings ini;
  // EditOptions starts from the defaults of a fresh IniSettings. The first dialog writes its
  // choices to both modes and ini.
  EditOptions modes = EditOptions::FromIni(ini);
  // One script spans three dialogs opened by three separate Run calls, in the order those calls
  // are made below.
  ModalScript script({
      [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(ui::EditOptionsCaption));
        EXPECT_EQ(Field<QComboBox>(dialog, "pasteMode")->currentText(), "挿入");
        Field<QComboBox>(dialog, "eraseMode")->setCurrentIndex(2);
        Field<QComboBox>(dialog, "pasteMode")->setCurrentIndex(0);
        ClickOk(dialog);
      },
      [](QWidget* dialog) {
        auto* table = Field<QTableWidget>(dialog, "values");
        EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QString::fromUtf8(ui::DoubleClickCheckColumn));
        // Row 0 (L) starts checked, per the line's own comment. Row 1 starts with an empty check
        // column.
        EXPECT_EQ(table->item(0, 0)->text(), "○");   // L
        EXPECT_EQ(table->item(1, 1)->text(), "4値1");
        EXPECT_EQ(table->item(1, 0)->text(), "");
        // Clicking the check cell of row 1 marks it. The assertion below shows that row 1 is
        // LV_Q1.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(1, 0)).center());
        EXPECT_EQ(table->item(1, 0)->text(), "○");
        ClickOk(dialog);
      },
      [](QWidget* dialog) {
        // A non-numeric increment is refused. AfterMessage then types into the same dialog, which
        // stayed open.
        Field<QLineEdit>(dialog, "increment")->setText("five");
        ClickOk(dialog);
      },
      AfterMessage(msg::BusIncrementEntry,
                   [](QWidget* dialog) {
                     Field<QLineEdit>(dialog, "increment")->setText("-5");
                     ClickOk(dialog);
                   }),
  });
  ASSERT_TRUE(RunEditOptionsDialog(nullptr, modes, ini));
  EXPECT_EQ(modes.eraseMode, 2);
  EXPECT_EQ(modes.pasteMode, 0);
  EXPECT_EQ(ini.eraseWaveMode, 2);
  EXPECT_EQ(ini.pasteMode, 0);

  ASSERT_TRUE(RunDoubleClickValuesDialog(nullptr, ini));
  EXPECT_EQ(ini.doubleClickValues[LV_Q1], 1);
  EXPECT_EQ(ini.doubleClickValues[LV_L], 1);

  // Starts at 1 and becomes -5, so a negative increment is accepted.
  int64_t increment = 1;
  ASSERT_TRUE(RunBusIncrementDialog(nullptr, increment));
  EXPECT_EQ(increment, -5);
  EXPECT_EQ(script.unexpected(), 0);
}

TEST(EditDialogs, ValueLineStylesEditTheChartsTable) {
  CPlsDoc doc;
  doc.ResetHistory();
  ModalScript script({[](QWidget* dialog) {
    auto* values = Field<QListWidget>(dialog, "values");
    // The list holds 13 entries, one per value, and is indexed directly by the LV_ constants.
    ASSERT_EQ(values->count(), 13);
    EXPECT_EQ(values->item(LV_Q2)->text(), "四値2");
    values->setCurrentRow(LV_Z);
    // Index 7 is width 8 and index 2 is the dotted style, per the line comments. Together they
    // give the {0, 8, 2} checked below.
    Field<QComboBox>(dialog, "width")->setCurrentIndex(7);  // 8
    Field<QComboBox>(dialog, "style")->setCurrentIndex(2);  // dotted
    Field<QCheckBox>(dialog, "apply")->setChecked(true);
    ClickOk(dialog);
  }});
  ASSERT_TRUE(RunValueLineStylesDialog(nullptr, doc));
  EXPECT_EQ(doc.ValueLineStyles[LV_Z], (LineStyleEntry{0, 8, 2}));
  // Values not edited keep {0, 1, 0}. The apply box sets applyValueLineStyles, and the edit is an
  // undoable step.
  EXPECT_EQ(doc.ValueLineStyles[LV_X], (LineStyleEntry{0, 1, 0}));
  EXPECT_EQ(doc.applyValueLineStyles, 1);
  EXPECT_TRUE(doc.CanUndo());
}

// ---- Tool bars ------------------------------------------------------------------------------

// What a tool bar reported.
struct Reports {
  // Collects every attributeChanged report in order. The lambda holds this, so a Reports must not
  // move while the bar can still emit.
  template <class Bar>
  explicit Reports(Bar& bar) {
    QObject::connect(&bar, &Bar::attributeChanged, [this](const StyleChange& change) { list.push_back(change); });
  }
  // The one change reported since the last call.
  StyleChange Only() {
    // Expects exactly one report and clears the list for the next case. It returns a default
    // StyleChange when nothing was reported, so the case fails on its fields instead of crashing.
    EXPECT_EQ(list.size(), 1u);
    const StyleChange change = list.empty() ? StyleChange{} : list.front();
    list.clear();
    return change;
  }
  std::vector<StyleChange> list;
};

// Types over the box's text and presses Enter. An editable combo box gets
// the keys itself, as it does with the focus, and hands them to its edit.
void TypeAndEnter(QWidget* box, const char* text) {
  auto* combo = qobject_cast<QComboBox*>(box);
  QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(box);
  ASSERT_NE(edit, nullptr);
  // Selecting all first makes the keystrokes replace the old text instead of appending to it.
  edit->selectAll();
  QTest::keyClicks(box, QString::fromUtf8(text));
  QTest::keyClick(box, Qt::Key_Return);
}

TEST(EditDialogs, ColorBarClampsTheTypedFontSize) {
  CColorToolBar bar;
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  Reports reports(bar);
  RowStyle style;
  style.fontHeight = 20;
  style.fontWeight = 700;
  // A refresh from a row's style sets the fields without emitting anything. Weight 700 checks
  // bold.
  bar.ShowStyle(style);
  EXPECT_TRUE(reports.list.empty());  // a refresh is no change of the user's
  auto* size = bar.findChild<QLineEdit*>("fontSize");
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->text(), "20");
  EXPECT_TRUE(bar.findChild<QAction*>("bold")->isChecked());

  const struct {
    const char* typed;
    int size;
  } cases[] = {{"300", 256}, {"0", 12}, {"abc", 12}, {"16", 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TypeAndEnter(size, c.typed);
    const StyleChange change = reports.Only();
    EXPECT_EQ(change.attribute, StyleAttribute::FontSize);
    EXPECT_EQ(change.value, c.size);
    // The clamped value is written back into the field and into currentStyle.
    EXPECT_EQ(size->text(), QString::number(c.size));
    EXPECT_EQ(bar.currentStyle().fontHeight, c.size);
  }

  // Bold was checked by weight 700, so triggering it unchecks it and reports weight 400.
  bar.findChild<QAction*>("bold")->trigger();
  const StyleChange bold = reports.Only();
  EXPECT_EQ(bold.attribute, StyleAttribute::Bold);
  EXPECT_EQ(bold.value, 400);
}

TEST(EditDialogs, LineBarClampsWidthAndSlope) {
  CLineToolBar bar;
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  Reports reports(bar);
  RowStyle style;
  style.edgeAngle = 80;
  style.lineWidth = 4;
  bar.ShowStyle(style);
  EXPECT_TRUE(reports.list.empty());
  auto* width = bar.findChild<QComboBox*>("lineWidth");
  auto* slope = bar.findChild<QComboBox*>("slope");
  ASSERT_NE(width, nullptr);
  ASSERT_NE(slope, nullptr);
  EXPECT_EQ(width->currentText(), "4");
  EXPECT_EQ(slope->currentText(), "80");

  const struct {
    QComboBox* box;
    const char* typed;
    StyleAttribute attribute;
    int value;
    const char* shown;
  } cases[] = {
      {width, "0", StyleAttribute::LineWidth, 1, "1"},
      {width, "2", StyleAttribute::LineWidth, 2, "2"},  // an item's text typed: still reported once
      {width, "3", StyleAttribute::LineWidth, 3, "3"},
      {slope, "30", StyleAttribute::Slope, 45, "傾斜3"},
      {slope, "100", StyleAttribute::Slope, 90, "垂直"},
      {slope, "70", StyleAttribute::Slope, 70, "70"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TypeAndEnter(c.box, c.typed);
    const StyleChange change = reports.Only();
    EXPECT_EQ(change.attribute, c.attribute);
    EXPECT_EQ(change.value, c.value);
    EXPECT_EQ(c.box->currentText(), QString::fromUtf8(c.shown));
  }

  // Emitting activated imitates choosing item 2 from the list without typing. It reports slope 60
  // and updates currentStyle.
  Q_EMIT slope->activated(2);  // "傾斜2" chosen from the list
  const StyleChange chosen = reports.Only();
  EXPECT_EQ(chosen.attribute, StyleAttribute::Slope);
  EXPECT_EQ(chosen.value, 60);
  EXPECT_EQ(bar.currentStyle().edgeAngle, 60);
}

}  // namespace
}  // namespace pulsor
