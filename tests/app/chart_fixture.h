#pragma once
// A main window on screen and the charts a test opens in it, in the geometry
// of view_chart.h: rows 24 pixels high under the 54-pixel ruler band, ten
// pixels per nanosecond from x = 184 and a main grid of 1 ns that snaps.
// Closing the window at the end asks nothing about saving.

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

#include "../view/view_chart.h"
#include "app/frame/chart_view.h"
#include "app/frame/child_frame.h"
#include "app/frame/main_window.h"

namespace pulsor::testing {

// Rows A, B and C toggling every 10 ns from L at 0 up to 1 us.
inline std::vector<CSignal> LongToggleRows() {
  return {ToggleRow("A", 1000), ToggleRow("B", 1000), ToggleRow("C", 1000)};
}

// Closes the main window without asking to save any chart it shows.
inline void CloseWithoutSaving(CMainFrame& frame) {
  for (QMdiSubWindow* window : frame.mdiArea()->subWindowList()) {
    if (auto* child = qobject_cast<CChildFrame*>(window)) child->doc().SetModified(false);
  }
  frame.close();
}

// Undo gives back the chart before the last change, redo the one after it,
// each judged by `probe`; with `onlyStep` the change must also be the only
// one to undo.
template <class Probe>
void ExpectUndoRedo(CPlsDoc& doc, Probe probe, bool onlyStep = false) {
  const auto after = probe();
  ASSERT_TRUE(doc.CanUndo());
  doc.Undo();
  const auto before = probe();
  EXPECT_NE(before, after);
  if (onlyStep) {
    EXPECT_FALSE(doc.CanUndo());
  }
  doc.Redo();
  EXPECT_EQ(probe(), after);
}

// Chooses item `name` (in the menu or one of its submenus; none when empty)
// of the next context menu, after `inspect` has seen the menu.
inline void OnNextMenu(const char* name, std::function<void(QMenu*)> inspect = {}) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  const QString item = QString::fromUtf8(name);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, inspect, item] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu && ++*tries < 200) return;
    timer->stop();
    timer->deleteLater();
    if (!menu) return;
    if (inspect) inspect(menu);
    QAction* action = item.isEmpty() ? nullptr : menu->findChild<QAction*>(item);
    menu->close();
    if (action && action->isEnabled()) action->trigger();
  });
  timer->start(10);
}

class ChartWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = std::make_unique<CMainFrame>();
    frame_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
  }
  void TearDown() override {
    CloseWithoutSaving(*frame_);
    frame_.reset();
  }

  // A new chart of `rows` at ten pixels per nanosecond, unmodified and with
  // nothing to undo.
  CPlsView* OpenChart(const std::vector<CSignal>& rows = LongToggleRows()) {
    CChildFrame* child = frame_->NewChart(false);
    CPlsDoc& doc = child->doc();
    for (const CSignal& row : rows) doc.AppendSignal(row);
    UseTenPixelsPerNs(doc.timeAxis);
    doc.CommitView();
    doc.ResetHistory();
    doc.SetModified(false);
    QTest::qWait(20);
    return child->view();
  }

  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace pulsor::testing
