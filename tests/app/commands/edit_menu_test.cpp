// The edit commands as the user reaches them: the Edit menu of the main
// window and the context menus of the chart, on the real widgets offscreen.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "view/edit/copy_area.h"

namespace pulsor {
namespace {

using namespace pulsor::testing;

int LevelValueAt(const CSignal& row, double t) {
  int value = -1;
  std::string text;
  row.ValueAt(t, value, text);
  return value;
}

// Rows A, B, C: L until 20 ns, H until 40 ns, L to 100 ns.
std::vector<CSignal> PulseRows() {
  std::vector<CSignal> rows;
  for (const char* name : {"A", "B", "C"}) {
    CSignal row;
    row.kind = KIND_SIGNAL;
    row.name = name;
    row.rowHeight = kRowHeight;
    for (auto [t, v] : {std::pair{0.0, LV_L}, {20.0, LV_H}, {40.0, LV_L}, {100.0, LV_L}}) {
      SEdge edge;
      edge.time = t * kNs;
      edge.SetValue(v);
      row.edges.push_back(edge);
    }
    rows.push_back(row);
  }
  return rows;
}

class EditMenu : public ChartWindowTest {
 protected:
  void SetUp() override {
    ChartWindowTest::SetUp();
    if (HasFatalFailure()) return;
    view_ = OpenChart(PulseRows());
    TheCopyArea() = CopyArea{};
  }

  QAction* Action(const char* name) {
    auto* action = frame_->findChild<QAction*>(name);
    EXPECT_NE(action, nullptr) << name;
    return action;
  }
  // Opens the Edit menu's states, as the user sees them, then runs an item.
  void Run(const char* name) {
    frame_->menuBar()->findChild<QMenu*>("menuEdit")->aboutToShow();
    QAction* action = Action(name);
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }
  void SelectRows(int first, int last) {
    Selection& s = view_->input().selection();
    s = Selection{};
    s.kind = SelectionKind::WholeRows;
    s.row1 = first;
    s.row2 = last;
  }
  void SelectTime(int first, int last, double fromNs, double toNs) {
    Selection& s = view_->input().selection();
    s = Selection{};
    s.kind = SelectionKind::TimeOverRows;
    s.row1 = first;
    s.row2 = last;
    s.time1 = fromNs * kNs;
    s.time2 = toNs * kNs;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const CSignal& row : view_->doc().signals) names.push_back(row.name);
    return names;
  }
  // Puts the mouse pointer over the chart at (x, y).
  void PointAt(int x, int y) {
    QTest::mouseMove(view_->viewport(), QPoint(x, y));
    QCursor::setPos(view_->viewport()->mapToGlobal(QPoint(x, y)));
    QTest::qWait(10);
  }

  CPlsView* view_ = nullptr;
};

TEST_F(EditMenu, CopiedRowsPasteBeforeTheRowUnderTheMouseAndUndoRedo) {
  CPlsDoc& doc = view_->doc();
  SelectRows(0, 0);
  Run("editCopy");
  PointAt(XAt(50), YInRow(2));
  Run("editPaste");
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "A", "C"}));
  EXPECT_TRUE(view_->selection().Empty());
  doc.Undo();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
  doc.Redo();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "A", "C"}));

  // Cut takes the rows out; pasted again they come back before the row.
  SelectRows(0, 1);
  Run("editCut");
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
  PointAt(XAt(50), YInRow(1));
  Run("editPaste");
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "A", "B", "C"}));
}

TEST_F(EditMenu, ARangePastesByThePasteMode) {
  CPlsDoc& doc = view_->doc();
  // The H pulse of row A, 20..40 ns, copied.
  SelectTime(0, 0, 15, 45);
  Run("editCopy");

  // Overwrite: row C gets the pulse at 60 ns, its length stays.
  view_->SetEditModes(0, 0);
  PointAt(XAt(60), YInRow(2));
  Run("editPaste");
  const CSignal& over = doc.signals[2];
  EXPECT_EQ(over.edges.back().time, 100 * kNs);
  EXPECT_EQ(LevelValueAt(over, 70 * kNs), LV_H);
  EXPECT_EQ(LevelValueAt(over, 85 * kNs), LV_L);
  doc.Undo();
  EXPECT_EQ(LevelValueAt(doc.signals[2], 70 * kNs), LV_L);

  // Insert: row B gets the 30 ns inserted at 60 ns, so it grows by that.
  view_->SetEditModes(0, 1);
  PointAt(XAt(60), YInRow(1));
  Run("editPaste");
  EXPECT_EQ(doc.signals[1].edges.back().time, 130 * kNs);
  EXPECT_EQ(LevelValueAt(doc.signals[1], 70 * kNs), LV_H);
  doc.Undo();
  EXPECT_EQ(doc.signals[1].edges.back().time, 100 * kNs);
}

TEST_F(EditMenu, ValueItemsFollowTheSelectedRowAndSetTheRange) {
  CPlsDoc& doc = view_->doc();
  SelectTime(1, 1, 50, 60);
  frame_->menuBar()->findChild<QMenu*>("menuEdit")->aboutToShow();
  // A logic signal takes H but not a bus value.
  EXPECT_TRUE(Action("editValue1")->isEnabled());
  EXPECT_FALSE(Action("editValue9")->isEnabled());
  Action("editValue1")->trigger();
  EXPECT_EQ(LevelValueAt(doc.signals[1], 55 * kNs), LV_H);
  EXPECT_EQ(LevelValueAt(doc.signals[1], 65 * kNs), LV_L);
  ASSERT_TRUE(doc.CanUndo());
  doc.Undo();
  EXPECT_EQ(LevelValueAt(doc.signals[1], 55 * kNs), LV_L);
}

TEST_F(EditMenu, TheWaveformMenuActsWhereItWasOpened) {
  CPlsDoc& doc = view_->doc();
  PointAt(XAt(70), YInRow(0));
  // Choose "H" from the "論理値" submenu of the context menu opened there.
  bool chosen = false;
  QTimer::singleShot(50, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    auto* values = menu->findChild<QMenu*>("contextValueMenu");
    ASSERT_NE(values, nullptr);
    // Quad values are off in a new view.
    for (QAction* item : values->actions()) EXPECT_NE(item->objectName(), "editValue11");
    QAction* high = values->findChild<QAction*>("editValue1");
    ASSERT_NE(high, nullptr);
    EXPECT_TRUE(high->isEnabled());
    high->trigger();
    menu->close();
    chosen = true;
  });
  QTest::mouseClick(view_->viewport(), Qt::RightButton, {}, QPoint(XAt(70), YInRow(0)));
  QTest::qWait(100);
  ASSERT_TRUE(chosen);
  // The right click selected a point in row A; the segment 40..100 ns there
  // takes the value.
  EXPECT_EQ(LevelValueAt(doc.signals[0], 70 * kNs), LV_H);
  EXPECT_EQ(LevelValueAt(doc.signals[1], 70 * kNs), LV_L);
  doc.Undo();
  EXPECT_EQ(LevelValueAt(doc.signals[0], 70 * kNs), LV_L);
}

TEST_F(EditMenu, DeleteAndInsertTimeFromTheMenu) {
  CPlsDoc& doc = view_->doc();
  Selection& s = view_->input().selection();
  s.kind = SelectionKind::TimeOverAllRows;
  s.row1 = 0;
  s.row2 = 2;
  s.time1 = 10 * kNs;
  s.time2 = 20 * kNs;
  Run("editInsertTime");
  for (const CSignal& row : doc.signals) EXPECT_EQ(row.edges.back().time, 110 * kNs);
  doc.Undo();
  SelectTime(0, 0, 10, 20);
  view_->SetEditModes(0, 1);
  Run("editDelete");
  EXPECT_EQ(doc.signals[0].edges.back().time, 90 * kNs);
  EXPECT_EQ(doc.signals[1].edges.back().time, 100 * kNs);
}

}  // namespace
}  // namespace pulsor
