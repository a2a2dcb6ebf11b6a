/*
 * Checks the main frame through Qt Test and GoogleTest on a shown window: its title and empty MDI
 * area at start, the exit action hiding it, and the Edit menu's undo and redo actions following
 * the active chart's document. It also checks that the chart font's family name resolves to an
 * installed face. Each test builds its own frame and waits for it to be exposed before reading any
 * of its state.
 */
#include "app/frame/main_window.h"

#include "app/frame/chart_view.h"
#include "document/document.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace pulsor {
namespace {

TEST(MainWindow, OpensTitledWithAnEmptyChartArea) {
  CMainFrame frame;
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  EXPECT_EQ(frame.windowTitle(), QString::fromUtf8("Korvane Pulsara Vessa"));
  ASSERT_NE(frame.mdiArea(), nullptr);
  EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
}

TEST(MainWindow, FileExitClosesTheWindow) {
  CMainFrame frame;
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  auto* file = frame.menuBar()->findChild<QMenu*>("menuFile");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->title(), QString::fromUtf8("ﾌｧｲﾙ(&F)"));
  auto* exit = frame.findChild<QAction*>("actionExit");
  ASSERT_NE(exit, nullptr);
  exit->trigger();
  EXPECT_FALSE(frame.isVisible());
}

TEST(MainWindow, EditMenuUndoesAndRedoesTheActiveChart) {
  CMainFrame frame;
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  // NewChart adds a chart window. ActiveView then gives that window's view, whose document is the
  // one the Edit actions undo and redo.
  ASSERT_NE(frame.NewChart(false), nullptr);
  CPlsView* view = frame.ActiveView();
  ASSERT_NE(view, nullptr);
  auto* undo = frame.findChild<QAction*>("actionUndo");
  auto* redo = frame.findChild<QAction*>("actionRedo");
  ASSERT_NE(undo, nullptr);
  ASSERT_NE(redo, nullptr);
  EXPECT_EQ(undo->shortcut(), QKeySequence("Ctrl+Z"));
  EXPECT_EQ(redo->shortcut(), QKeySequence("Ctrl+Y"));

  CPlsDoc& doc = view->doc();
  const size_t rows = doc.signals.size();
  doc.AppendSignal(CSignal{});
  doc.CommitChange();
  // The Edit actions are greyed or enabled only when the menu opens. The signal is raised by hand
  // here so the actions' state is current before it is read.
  frame.findChild<QMenu*>("menuEdit")->aboutToShow();
  ASSERT_TRUE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());

  // Undo takes the document back to `rows` rows and leaves only redo enabled, without the menu
  // being reopened. Redo then brings the appended row back.
  undo->trigger();
  EXPECT_EQ(doc.signals.size(), rows);
  EXPECT_FALSE(undo->isEnabled());
  ASSERT_TRUE(redo->isEnabled());
  redo->trigger();
  EXPECT_EQ(doc.signals.size(), rows + 1);
}

TEST(MainWindow, ChartFontMapsToAnInstalledGothicFace) {
  // The family is resolved by the system's font matching, so this expectation depends on the fonts
  // installed where the test runs.
  QFont font(QString::fromUtf8("ＭＳ Ｐゴシック"));
  EXPECT_EQ(QFontInfo(font).family(), "IPAPGothic");
}

}  // namespace
}  // namespace pulsor
