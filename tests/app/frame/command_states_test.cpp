// The commands' states follow the chart windows at once: a shortcut pressed
// right after a copy, a click or an undo finds its command enabled, without
// a menu being opened and without waiting for the frame's timer. And a shape
// the user selects shows its style in the "[色]" and "[線]" bars.

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/frame/style_toolbars.h"
#include "chart_fixture.h"
#include "view/annotations/annotation_tools.h"
#include "view/edit/copy_area.h"
#include "view/input/chart_input.h"

namespace pulsor {
namespace {

using namespace pulsor::testing;

// Red in the chart's colour order (0x00BBGGRR).
constexpr int32_t kRed = 0x0000FF;

// A rectangle from 20 to 40 ns over rows 1 and 2, in a style of its own.
SComment StyledRectangle() {
  SComment shape;
  shape.type = SHAPE_RECTANGLE;
  shape.time1 = 20 * kNs;
  shape.time2 = 40 * kNs;
  shape.y1 = RowTopY(1);
  shape.y2 = RowTopY(3) - 1;
  shape.color = kRed;
  shape.lineWidth = 4;
  shape.lineStyle = 2;
  shape.fontHeight = 20;
  shape.fontWeight = 700;
  shape.italic = 1;
  return shape;
}

class CommandStates : public ChartWindowTest {
 protected:
  void SetUp() override {
    ChartWindowTest::SetUp();
    if (HasFatalFailure()) return;
    // The frame's periodic refresh must not be what enables a command here.
    auto* timer = frame_->findChild<QTimer*>("commandStateTimer");
    ASSERT_NE(timer, nullptr);
    timer->stop();
    TheCopyArea() = CopyArea{};
  }

  QAction* Action(const char* name) {
    auto* action = frame_->findChild<QAction*>(name);
    EXPECT_NE(action, nullptr) << name;
    return action;
  }
  // A chart of rows A, B and C up to `endNs`, with `shapes` on it.
  CPlsView* Chart(int endNs, const std::vector<SComment>& shapes = {}) {
    CPlsView* view = OpenChart({ToggleRow("A", endNs), ToggleRow("B", endNs), ToggleRow("C", endNs)});
    for (const SComment& shape : shapes) view->doc().comments.push_back(shape);
    view->doc().CommitView();
    view->doc().ResetHistory();
    return view;
  }
  // The shape-selection tool is the program's, so a new window may have it
  // armed already.
  void ArmShapeSelection(CPlsView* view) {
    if (!view->annotations()->tools().SelectToolArmed()) Action("actionShapeSelect")->trigger();
    ASSERT_TRUE(view->annotations()->tools().SelectToolArmed());
  }
  static void Click(CPlsView* view, QPoint at, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, at);
  }
};

TEST_F(CommandStates, CtrlVRightAfterTheFirstCtrlCPastes) {
  CPlsView* view = Chart(100);
  // Row B selected in the name column, the mouse then over row C.
  Click(view, QPoint(10, YInRow(1)));
  ASSERT_TRUE(view->HasRowSelection());
  QCursor::setPos(view->viewport()->mapToGlobal(QPoint(XAt(50), YInRow(2))));

  QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
  ASSERT_FALSE(TheCopyArea().Empty());
  QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(view->doc().signals.size(), 4u);
  EXPECT_EQ(view->doc().signals[2].name, "B");
  EXPECT_EQ(view->doc().signals[3].name, "C");
}

TEST_F(CommandStates, DelRightAfterSelectingAShapeDeletesIt) {
  CPlsView* view = Chart(100, {StyledRectangle()});
  ArmShapeSelection(view);
  Click(view, QPoint(XAt(35), YInRow(1)));
  ASSERT_EQ(view->doc().comments.at(0).selected, 1);

  QTest::keyClick(view, Qt::Key_Delete);
  EXPECT_TRUE(view->doc().comments.empty());
  ExpectUndoRedo(view->doc(), [view] { return view->doc().comments.size(); }, true);
}

TEST_F(CommandStates, UndoAndRedoOfAChangeByTheMouseAreThereAtOnce) {
  CPlsView* view = Chart(30);
  CPlsDoc& doc = view->doc();
  QAction* undo = Action("actionUndo");
  QAction* redo = Action("actionRedo");
  auto end = [&doc] { return doc.signals[0].edges.back().time; };
  // A press after the end of row A extends it to the press.
  Click(view, QPoint(XAt(50), YInRow(0)));
  ASSERT_EQ(end(), 50 * kNs);
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());

  QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(end(), 30 * kNs);
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_TRUE(redo->isEnabled());

  QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(end(), 50 * kNs);
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
}

// ---- The style bars ------------------------------------------------------------------------

class StyleBars : public CommandStates {
 protected:
  CColorToolBar* ColorBar() { return frame_->findChild<CColorToolBar*>("colorToolBar"); }
  CLineToolBar* LineBar() { return frame_->findChild<CLineToolBar*>("lineToolBar"); }
};

TEST_F(StyleBars, ASelectedShapeShowsItsStyleInTheBarsAtOnce) {
  struct Way {
    const char* what;
    std::function<void(CPlsView*)> select;
  };
  const Way ways[] = {
      {"a click with the shape selection",
       [this](CPlsView* view) {
         ArmShapeSelection(view);
         Click(view, QPoint(XAt(35), YInRow(1)));
       }},
      {"a rubber band round it",
       [this](CPlsView* view) {
         ArmShapeSelection(view);
         QWidget* area = view->viewport();
         QTest::mousePress(area, Qt::LeftButton, {}, QPoint(XAt(10), RowTopY(0) + 2));
         QTest::mouseMove(area, QPoint(XAt(50), RowTopY(3) + 5));
         QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(XAt(50), RowTopY(3) + 5));
       }},
      {"grabbing it in move mode", [](CPlsView* view) {
         view->ToggleMoveModeCommand();
         Click(view, QPoint(XAt(35), YInRow(1)));
       }},
  };
  for (const Way& way : ways) {
    CPlsView* view = Chart(100, {StyledRectangle()});
    const RowStyle rowDefault = view->doc().defaultRowStyle;
    way.select(view);
    ASSERT_EQ(view->doc().comments.at(0).selected, 1) << way.what;

    const RowStyle& shown = ColorBar()->currentStyle();
    EXPECT_EQ(shown.color, kRed) << way.what;
    EXPECT_EQ(shown.fontHeight, 20) << way.what;
    EXPECT_EQ(ColorBar()->findChild<QLineEdit*>("fontSize")->text(), "20") << way.what;
    EXPECT_TRUE(ColorBar()->findChild<QAction*>("bold")->isChecked()) << way.what;
    EXPECT_TRUE(ColorBar()->findChild<QAction*>("italic")->isChecked()) << way.what;
    EXPECT_EQ(LineBar()->findChild<QComboBox*>("lineWidth")->currentText(), "4") << way.what;
    EXPECT_EQ(LineBar()->findChild<QComboBox*>("lineStyle")->currentIndex(), 2) << way.what;
    // The bars show the chart's current style, which the next shape takes;
    // the rows added later keep theirs.
    EXPECT_EQ(view->doc().currentStyle.color, kRed) << way.what;
    EXPECT_EQ(view->doc().currentStyle.lineWidth, 4) << way.what;
    EXPECT_EQ(view->doc().defaultRowStyle, rowDefault) << way.what;
    // Selecting is no change of the chart.
    EXPECT_FALSE(view->doc().CanUndo()) << way.what;
  }
}

TEST_F(StyleBars, CodeZeroRefreshesTheColourBarAndCodeTwoTheLineBar) {
  CPlsView* view = Chart(100);
  RowStyle& style = view->doc().currentStyle;
  style.color = kRed;
  style.fontWeight = 700;
  style.lineWidth = 2;
  style.edgeAngle = 60;

  Q_EMIT view->frameMessage(kStatusColorBar, 0);
  EXPECT_EQ(ColorBar()->currentStyle().color, kRed);
  EXPECT_TRUE(ColorBar()->findChild<QAction*>("bold")->isChecked());
  EXPECT_EQ(LineBar()->currentStyle().lineWidth, 1);
  EXPECT_EQ(LineBar()->findChild<QComboBox*>("slope")->currentText(), QString::fromUtf8("傾斜1"));

  Q_EMIT view->frameMessage(kStatusLineBar, 0);
  EXPECT_EQ(LineBar()->findChild<QComboBox*>("lineWidth")->currentText(), "2");
  EXPECT_EQ(LineBar()->findChild<QComboBox*>("slope")->currentText(), QString::fromUtf8("傾斜2"));
}

TEST_F(StyleBars, CodesOneAndThreeWriteTheReadOutAndFourAndFiveSwitchTheColourBar) {
  CPlsView* other = Chart(100);
  CPlsView* view = Chart(100);
  ASSERT_EQ(frame_->ActiveView(), view);
  view->doc().timeAxis.grids.front().step = 10 * kNs;
  QLabel* readOut = frame_->findChild<QLabel*>("readOut");
  const QString grid = QString::fromUtf8("ﾒｲﾝｸﾞﾘｯﾄﾞ幅:10ns");

  Q_EMIT view->frameMessage(kStatusSelection, 8 * kNs);
  EXPECT_EQ(readOut->text(), QString::fromUtf8("8ns / 125MHz"));
  Q_EMIT view->frameMessage(kStatusRefresh, 0);
  EXPECT_EQ(readOut->text(), grid);
  Q_EMIT view->frameMessage(kStatusSelection, 8 * kNs);
  Q_EMIT view->frameMessage(kStatusSelection, 0);
  EXPECT_EQ(readOut->text(), grid);
  // A window in the background does not speak for the bars.
  Q_EMIT other->frameMessage(kStatusSelection, 8 * kNs);
  EXPECT_EQ(readOut->text(), grid);

  QWidget* fontSize = ColorBar()->findChild<QLineEdit*>("fontSize");
  Q_EMIT view->frameMessage(kStatusFontControlsOff, 0);
  EXPECT_FALSE(fontSize->isEnabled());
  Q_EMIT view->frameMessage(kStatusFontControlsOn, 0);
  EXPECT_TRUE(fontSize->isEnabled());
}

}  // namespace
}  // namespace pulsor
