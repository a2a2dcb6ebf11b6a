// The comparison command driven from the file menu: the dialog is answered
// as a user would, and the result is a new chart with the differences
// marked.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "../model/wave_text.h"
#include "app/dialogs/measure/compare_dialog.h"
#include "app/frame/child_frame.h"
#include "app/frame/main_window.h"
#include "measure/compare_texts.h"

namespace pulsor {
namespace {

// The main window is shown, and a timer polls every 10 ms for a modal widget to answer, because
// the compare action opens modal dialogs that would otherwise hold the test.
class CompareCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame_));
    QObject::connect(&watcher_, &QTimer::timeout, [this] { AnswerModal(); });
    watcher_.start(10);
  }
  // Every chart is marked unmodified before the frame is destroyed, so no chart is left with
  // unsaved changes.
  void TearDown() override {
    watcher_.stop();
    for (QMdiSubWindow* window : frame_.mdiArea()->subWindowList()) {
      if (auto* child = qobject_cast<CChildFrame*>(window)) child->doc().SetModified(false);
    }
  }

  // A message box has its text recorded and is accepted. The compare dialog has its first list's
  // entries and both starting selections recorded; it is then rejected if run_ is false, or else
  // set to pick_ and alignSecond_ and accepted.
  void AnswerModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      messages_.push_back(box->text().toStdString());
      box->accept();
    } else if (auto* dialog = qobject_cast<CCompareSigsDlg*>(modal)) {
      auto* first = dialog->findChild<QComboBox*>("first");
      for (int i = 0; i < first->count(); ++i) shownTitles_.push_back(first->itemText(i).toStdString());
      startedOn_ = {first->currentIndex(), dialog->findChild<QComboBox*>("second")->currentIndex()};
      if (!run_) return dialog->reject();
      first->setCurrentIndex(pick_.first);
      dialog->findChild<QComboBox*>("second")->setCurrentIndex(pick_.second);
      dialog->findChild<QCheckBox*>("alignSecond")->setChecked(alignSecond_);
      dialog->accept();
    }
  }

  // Adds a chart with one signal named S, built from the wave text, with the given origin time.
  CChildFrame* Chart(const char* wave, double origin = 0) {
    CChildFrame* child = frame_.NewChart(false);
    CSignal row = testing::Wave(KIND_SIGNAL, wave);
    row.name = "S";
    child->doc().signals.push_back(row);
    child->doc().timeAxis.originTime = origin;
    return child;
  }

  void Compare() { frame_.findChild<QAction*>("actionCompare")->trigger(); }

  CMainFrame frame_;
  QTimer watcher_;
  std::vector<std::string> messages_;
  std::vector<std::string> shownTitles_;
  std::pair<int, int> startedOn_{-1, -1};
  std::pair<int, int> pick_{0, 1};
  bool run_ = true;
  bool alignSecond_ = false;
};

TEST_F(CompareCommandTest, ComparesTwoOpenChartsIntoANewOne) {
  CChildFrame* reference = Chart("0 L, 10 H, 20 L, 30 L");
  Chart("0 L, 112 H, 120 L, 130 L", 100000);
  Compare();
  EXPECT_EQ(shownTitles_.size(), 2u);
  EXPECT_EQ(startedOn_, (std::pair<int, int>{0, 1}));
  CChildFrame* result = frame_.ActiveChild();
  ASSERT_EQ(frame_.mdiArea()->subWindowList().size(), 3);
  ASSERT_EQ(result->doc().signals.size(), 1u);
  // Absolute times: the second chart is L all through the first one's pulse.
  EXPECT_EQ(testing::WaveText(result->doc().signals[0]), "0 L, 10 X, 20 L, 30 L");
  ASSERT_EQ(result->doc().marks.size(), 1u);
  // The single mark tells what each chart holds where they differ: H in the first, L in the
  // second.
  EXPECT_EQ(result->doc().marks[0].label, "[1]H [2]L");
  // The result can be undone.
  EXPECT_TRUE(result->doc().CanUndo());
  // The reference chart keeps its four edges after the comparison.
  EXPECT_EQ(reference->doc().signals[0].edges.size(), 4u);  // the compared charts stay as they were

  // Read relative to its origin, the second chart is late by 2 ns only.
  alignSecond_ = true;
  Compare();
  result = frame_.ActiveChild();
  // Now they differ only from 10 to 12; from 12 both are H, so the result shows H there.
  EXPECT_EQ(testing::WaveText(result->doc().signals[0]), "0 L, 10 X, 12 H, 20 L, 30 L");
  EXPECT_TRUE(messages_.empty());
}

TEST_F(CompareCommandTest, FewerThanTwoChartsOrCancelLeaveTheNewChartEmpty) {
  Chart("0 L, 10 L");
  Compare();
  // With one chart open the command reports too few charts and never shows the dialog, yet a new
  // empty chart still opens, which gives two windows.
  EXPECT_EQ(messages_, std::vector<std::string>{QString::fromUtf8(msg::CompareTooFewCharts.data()).toStdString()});
  EXPECT_TRUE(shownTitles_.empty());
  ASSERT_EQ(frame_.mdiArea()->subWindowList().size(), 2);
  EXPECT_TRUE(frame_.ActiveChild()->doc().signals.empty());

  run_ = false;
  Compare();  // now three charts are open: the dialog shows, and is cancelled
  EXPECT_EQ(shownTitles_.size(), 2u);
  EXPECT_TRUE(frame_.ActiveChild()->doc().signals.empty());
  // Cancelling the dialog adds no message; the one from the first run stays the only one.
  EXPECT_EQ(messages_.size(), 1u);
}

}  // namespace
}  // namespace pulsor
