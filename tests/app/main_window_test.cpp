/*
 * Checks the main window: it opens with its title and no chart subwindows, the File menu's exit
 * action hides it, and the chart font's family resolves to an installed face.
 */
#include "app/main_window.h"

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
  // Waits until the window is really shown, so the later checks see the shown state.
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
  // Relies on trigger() running the exit action and closing the window before it returns.
  EXPECT_FALSE(frame.isVisible());
}

TEST(MainWindow, ChartFontMapsToAnInstalledGothicFace) {
  QFont font(QString::fromUtf8("ＭＳ Ｐゴシック"));
  // QFontInfo reports the family actually matched, not the one requested.
  EXPECT_EQ(QFontInfo(font).family(), "IPAPGothic");
}

}  // namespace
}  // namespace pulsor
