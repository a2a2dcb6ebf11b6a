// Drawing rows from expressions as the user does it: the generator menu and
// the insert-signal command of the main window, the logic-expression dialog,
// the truth-table dialog with its header popup and the expressions' CSV
// file, driven offscreen.

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "../model/wave_text.h"
#include "app/commands/generator_commands.h"
#include "app/dialogs/generators/expression_dialogs.h"
#include "app/frame/app_texts.h"
#include "chart_fixture.h"
#include "generators/generator_texts.h"
#include "generators/logic_calc.h"
#include "model/row_options.h"
#include "model/time_value.h"
#include "modal_script.h"

namespace pulsor {
namespace {

using namespace modal;
using testing::Wave;
using testing::WaveText;

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

CSignal Logic(const char* name, const char* wave) {
  CSignal row = Wave(KIND_SIGNAL, wave);
  row.name = name;
  row.rowHeight = testing::kRowHeight;
  return row;
}

// A and B are the operands, OUT the row drawn.
constexpr char kWaveA[] = "0 L, 10 H, 30 L, 50 L";
constexpr char kWaveB[] = "0 L, 20 H, 40 L, 50 L";
constexpr char kWaveOut[] = "0 H, 60 L";
std::vector<CSignal> OperandRows() {
  return {Logic("A", kWaveA), Logic("B", kWaveB), Logic("OUT", kWaveOut)};
}

Selection WholeRow(int row) {
  Selection selection;
  selection.kind = SelectionKind::WholeRows;
  selection.row1 = selection.row2 = row;
  return selection;
}

// A double-click as a list sees it: the first click presses the item the
// double-click then finds.
void DoubleClick(QAbstractItemView* view, QPoint at) {
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// Double-clicks the row of the name list that shows `name`.
void DoubleClickName(QWidget* dialog, const char* name) {
  auto* list = Field<QTableWidget>(dialog, "signalNames");
  ASSERT_NE(list, nullptr);
  const QList<QTableWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << name;
  DoubleClick(list, list->visualItemRect(found.front()).center());
}

void DoubleClickRow(QTableView* table, int row) {
  DoubleClick(table, table->visualRect(table->model()->index(row, 0)).center());
}

// The table as shown: the header, then one line per row, cells joined by
// blanks ("出力 A B", "L L L", ...).
std::vector<QString> Shown(QTableView* table) {
  const QAbstractItemModel* model = table->model();
  std::vector<QString> lines;
  QStringList header;
  for (int c = 0; c < model->columnCount(); ++c) header << model->headerData(c, Qt::Horizontal).toString();
  lines.push_back(header.join(' '));
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < model->columnCount(); ++c) cells << model->index(r, c).data().toString();
    lines.push_back(cells.join(' '));
  }
  return lines;
}

// ---- Through the main window ------------------------------------------------------------------

class ExpressionEditor : public testing::ChartWindowTest {
 protected:
  void Trigger(const char* menu, const char* name) {
    frame_->menuBar()->findChild<QMenu*>(menu)->aboutToShow();
    auto* action = frame_->findChild<QAction*>(name);
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }
};

TEST_F(ExpressionEditor, TheGeneratorMenuFollowsEditAndEnablesByTheSelection) {
  auto* menu = frame_->menuBar()->findChild<QMenu*>("menuGenerate");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->title(), Q(ui::MenuGenerate));
  const QList<QAction*> bar = frame_->menuBar()->actions();
  const qsizetype at = bar.indexOf(menu->menuAction());
  ASSERT_GT(at, 0);
  EXPECT_EQ(bar[at - 1]->menu()->objectName(), "menuEdit");
  QStringList items;
  for (QAction* action : menu->actions()) {
    items << (action->isSeparator() ? "-" : action->menu() ? action->menu()->objectName() : action->objectName());
  }
  EXPECT_EQ(items, QStringList({"editLogicExpression", "editBusExpression", "editTruthTable", "editPattern",
                                "editCounter", "editClockCount", "menuSine", "editCompress", "-", "editQuickUpdate",
                                "editQuickUpdateRun", "-", "menuExpressionFile"}));

  // The drawing commands want one row of their kind; the others are always on.
  CPlsView* view = OpenChart(OperandRows());
  const struct {
    Selection selection;
    bool logic;
  } cases[] = {{Selection{}, false}, {WholeRow(2), true}};
  for (const auto& c : cases) {
    view->input().selection() = c.selection;
    menu->aboutToShow();
    auto enabled = [this](const char* name) { return frame_->findChild<QAction*>(name)->isEnabled(); };
    EXPECT_EQ(enabled("editLogicExpression"), c.logic);
    EXPECT_EQ(enabled("editTruthTable"), c.logic);
    EXPECT_FALSE(enabled("editBusExpression"));
    for (const char* name : {"editQuickUpdateRun", "editExpressionExport", "editExpressionImport"}) {
      EXPECT_TRUE(enabled(name)) << name;
    }
  }
}

TEST_F(ExpressionEditor, LogicExpressionFromTheGeneratorMenuDrawsTheRowAndUndoes) {
  CPlsView* view = OpenChart(OperandRows());
  CPlsDoc& doc = view->doc();
  view->input().selection() = WholeRow(2);
  ModalScript script({[](QWidget* dialog) {
    // Typing and clicking move the focus as on a desktop once the dialog is
    // the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    EXPECT_EQ(dialog->objectName(), "CCalcLogicDlg");
    EXPECT_EQ(dialog->windowTitle(), Q(ui::LogicExpressionCaption));
    auto* expression = Field<QLineEdit>(dialog, "expression");
    ASSERT_NE(expression, nullptr);
    QTest::keyClicks(expression, "A*!");
    // The name goes in at the caret.
    DoubleClickName(dialog, "B");
    EXPECT_EQ(expression->text(), "A*!B");
    Field<QLineEdit>(dialog, "delay")->setText("2ns");
    ClickOk(dialog);
  }});
  Trigger("menuGenerate", "editLogicExpression");
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(script.unexpected(), 0);
  // A and not B is H from 10 to 20 ns and ends with the operands at 50;
  // drawn 2 ns late over the whole row, X until the delay.
  EXPECT_EQ(WaveText(doc.signals[2]), "0 X, 2 L, 12 H, 22 L, 52 L");
  EXPECT_EQ(doc.signals[2].expression, "A*!B");
  EXPECT_EQ(doc.signals[2].expressionDelay, 2000);
  doc.Undo();
  EXPECT_EQ(WaveText(doc.signals[2]), kWaveOut);
  EXPECT_EQ(doc.signals[2].expression, "");
  EXPECT_FALSE(doc.CanUndo());
}

TEST_F(ExpressionEditor, ANewRowWithAFormulaStartOpensItsDialog) {
  // The add-row dialog reached by its command, and by a double-click below
  // the last row.
  for (bool byCommand : {true, false}) {
    SCOPED_TRACE(byCommand);
    CPlsView* view = OpenChart(OperandRows());
    CPlsDoc& doc = view->doc();
    ModalScript script({
        [](QWidget* dialog) {
          Field<QPlainTextEdit>(dialog, "name")->setPlainText("NEW");
          Field<QComboBox>(dialog, "signalStart")->setCurrentIndex(START_SIGNAL_EXPRESSION);
          ClickOk(dialog);
        },
        [](QWidget* dialog) {
          EXPECT_EQ(dialog->objectName(), "CCalcLogicDlg");
          Field<QLineEdit>(dialog, "expression")->setText("A+B");
          Field<QLineEdit>(dialog, "delay")->setText("0ns");
          ClickOk(dialog);
        },
    });
    if (byCommand) {
      Trigger("menuEdit", "editInsertSignal");
    } else {
      const QPoint below(60, testing::YInRow(4));
      QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, below);
      QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, below);
      QTest::qWait(50);  // the formula's dialog follows the double-click
    }
    EXPECT_EQ(script.stepsLeft(), 0u);
    EXPECT_EQ(script.unexpected(), 0);
    ASSERT_EQ(doc.signals.size(), 4u);
    const CSignal& added = doc.signals[3];
    EXPECT_EQ(added.name, "NEW");
    EXPECT_EQ(added.expression, "A+B");
    EXPECT_EQ(WaveText(added), "0 L, 10 H, 40 L, 50 L");
    // The new row stays selected as a whole.
    EXPECT_TRUE(view->selection().IsWholeRows());
    EXPECT_EQ(view->selection().row1, 3);
    EXPECT_EQ(view->selection().row2, 3);
  }
}

TEST_F(ExpressionEditor, ExpressionsGoToACsvFileAndComeBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("expressions.csv");
  SetExpressionFileChooser([&path](bool) { return path; });
  CPlsView* view = OpenChart(OperandRows());
  {
    ModalScript script({ExpectMessage(msg::NoExpressions)});
    Trigger("menuGenerate", "editExpressionExport");
    EXPECT_EQ(script.stepsLeft(), 0u);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_FALSE(QFile::exists(path));
  }
  view->doc().signals.Mutable(2).expression = "A+B";
  {
    ModalScript script({ExpectMessage(msg::ExpressionExportInfo)});
    Trigger("menuGenerate", "editExpressionExport");
    EXPECT_EQ(script.stepsLeft(), 0u);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_TRUE(QFile::exists(path));
  }
  // Read into a chart without OUT: the row is made and drawn.
  CPlsView* other = OpenChart({Logic("A", kWaveA), Logic("B", kWaveB)});
  {
    ModalScript script({ExpectMessage(msg::ExpressionImportInfo)});
    Trigger("menuGenerate", "editExpressionImport");
    EXPECT_EQ(script.stepsLeft(), 0u);
    EXPECT_EQ(script.unexpected(), 0);
  }
  SetExpressionFileChooser({});
  const CPlsDoc& doc = other->doc();
  ASSERT_EQ(doc.signals.size(), 3u);
  EXPECT_EQ(doc.signals[2].name, "OUT");
  EXPECT_EQ(doc.signals[2].expression, "A+B");
  EXPECT_EQ(WaveText(doc.signals[2]), "0 L, 10 H, 40 L, 50 L");
  EXPECT_TRUE(doc.CanUndo());
}

// ---- The dialogs on their own -----------------------------------------------------------------

TEST(ExpressionDialogs, TruthTableBuiltByDoubleClicksAndTheHeaderPopup) {
  CPlsDoc doc;
  for (const CSignal& row : OperandRows()) doc.AppendSignal(row);
  doc.ResetHistory();
  Selection selection = WholeRow(2);
  ModalScript script({
      [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), Q(ui::TruthTableCaption));
        auto* table = Field<QTableView>(dialog, "truthTable");
        ASSERT_NE(table, nullptr);
        DoubleClickName(dialog, "A");
        DoubleClickName(dialog, "B");
        DoubleClickName(dialog, "A");  // already an input
        for (int row : {1, 2}) DoubleClickRow(table, row);
        EXPECT_EQ(Shown(table), (std::vector<QString>{"出力 A B", "L L L", "H H L", "H L H", "L H H"}));
        EXPECT_EQ(table->columnWidth(0), CTTListCtrl::kOutputWidth);
        EXPECT_EQ(table->columnWidth(1), CTTListCtrl::kInputWidth);
        // The row clicked last is selected and painted pink, the others grey.
        const QImage painted = table->viewport()->grab().toImage();
        auto colorOfRow = [&](int row) {
          const QPoint corner = table->visualRect(table->model()->index(row, 1)).topLeft() + QPoint(2, 2);
          return painted.pixelColor(corner * painted.devicePixelRatio());
        };
        EXPECT_EQ(colorOfRow(2), QColor(255, 210, 210));
        EXPECT_EQ(colorOfRow(0), QColor(192, 192, 192));
        // A's header: removing A keeps the rows in which A was L.
        testing::OnNextMenu("removeInput", [](QMenu* menu) {
          auto* replace = menu->findChild<QMenu*>("replaceInput");
          ASSERT_NE(replace, nullptr);
          EXPECT_EQ(replace->title(), Q(ui::ReplaceInputMenu));
          EXPECT_TRUE(replace->actions().empty());  // OUT is the target, A and B are inputs
        });
        QHeaderView* header = table->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        EXPECT_EQ(Shown(table), (std::vector<QString>{"出力 B", "L L", "H H"}));
        ClickOk(dialog);
      },
      Answer(ReplaceAll(msg::RemoveInputQuestion, "%s", "A"), QMessageBox::Ok),
  });
  ASSERT_TRUE(RunExpressionCommand(nullptr, doc, selection, ExpressionTool::TruthTable));
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(script.unexpected(), 0);
  const CSignal& out = doc.signals[2];
  EXPECT_EQ(out.expression, BuildTruthTableText({"B"}, {"L", "H"}));
  EXPECT_EQ(out.isTruthTable, 1);
}

TEST(ExpressionDialogs, ARefusedDelayReopensTheDialogWithWhatWasTyped) {
  struct Case {
    ExpressionTool tool;
    std::function<void(QWidget*)> type;   // what the user enters besides the delay
    std::function<void(QWidget*)> check;  // that it is there again
  };
  const Case cases[] = {
      {ExpressionTool::Logic, [](QWidget* d) { Field<QLineEdit>(d, "expression")->setText("A*!B"); },
       [](QWidget* d) { EXPECT_EQ(Field<QLineEdit>(d, "expression")->text(), "A*!B"); }},
      {ExpressionTool::TruthTable, [](QWidget* d) { DoubleClickName(d, "B"); },
       [](QWidget* d) {
         EXPECT_EQ(Shown(Field<QTableView>(d, "truthTable")), (std::vector<QString>{"出力 B", "L L", "L H"}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.tool));
    CPlsDoc doc;
    for (const CSignal& row : OperandRows()) doc.AppendSignal(row);
    doc.ResetHistory();
    Selection selection = WholeRow(2);
    ModalScript script({
        [&c](QWidget* dialog) {
          c.type(dialog);
          Field<QLineEdit>(dialog, "delay")->setText("abc");
          ClickOk(dialog);
        },
        ExpectMessage(std::string(msg::DelayEntry) + "OUT"),
        [&c](QWidget* dialog) {
          c.check(dialog);
          EXPECT_EQ(Field<QLineEdit>(dialog, "delay")->text(), "abc");
          Cancel(dialog);
        },
    });
    EXPECT_FALSE(RunExpressionCommand(nullptr, doc, selection, c.tool));
    EXPECT_EQ(script.stepsLeft(), 0u);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(WaveText(doc.signals[2]), kWaveOut);
    EXPECT_FALSE(doc.CanUndo());
  }
}

}  // namespace
}  // namespace pulsor
