// The editor driven as a user would: real windows offscreen, real menus,
// keys and the wheel.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMdiArea>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/frame/application.h"
#include "app/frame/chart_view.h"
#include "app/frame/child_frame.h"
#include "app/frame/main_window.h"
#include "app/frame/style_toolbars.h"
#include "document/atomic_file.h"
#include "document/document_file.h"
#include "view/geometry.h"
#include "chart_fixture.h"

namespace pulsor {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh main window, shown and waited on until exposed, plus a scratch directory
// under the system's temporary directory. TearDown closes the charts through the frame before
// destroying it, and only then removes the files the test wrote.
class Editor : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the directory name keeps test processes running at once from writing into
    // the same files.
    dir_ = fs::temp_directory_path() / ("pulsor-editor-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    frame_ = std::make_unique<CMainFrame>(&app_);
    frame_->show();
    // If the window is never exposed, the test stops here rather than failing later on widget
    // sizes or events.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
  }
  void TearDown() override {
    testing::CloseWithoutSaving(*frame_);
    frame_.reset();
    fs::remove_all(dir_);
  }
  // Builds a path inside the test's scratch directory, as the QString that the frame's open and
  // save calls take.
  QString Path(const char* name) const { return QString::fromStdString((dir_ / name).string()); }
  QAction* Action(const char* name) const { return frame_->findChild<QAction*>(name); }

  // Runs `answer` on the next modal dialog that opens. It looks from a timer,
  // so it also finds a dialog that runs its own event loop.
  static void OnNextDialog(std::function<void(QDialog*)> answer) {
    // The timer has no parent and deletes itself with deleteLater once it stops. It therefore
    // outlives this call and keeps polling while the test is blocked inside the dialog's exec or
    // the command that opened it.
    auto* timer = new QTimer;
    // The slot captures by value and is not mutable, so the try count lives behind a shared
    // pointer that the copy inside the connection can still increment.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, answer] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // It polls every 10 ms and gives up after 200 ticks, about two seconds, so a dialog that
      // never opens leaves no timer running. The answer runs only when a modal dialog was actually
      // found.
      if (dialog || ++*tries > 200) {
        timer->stop();
        timer->deleteLater();
        if (dialog) answer(dialog);
      }
    });
    // The timer is started only after the connection, so the first timeout already reaches the
    // slot.
    timer->start(10);
  }

  fs::path dir_;
  // Declared before frame_, so it is constructed first; SetUp builds the frame from its address.
  CPlsApp app_{fs::temp_directory_path().string()};
  std::unique_ptr<CMainFrame> frame_;
};

TEST_F(Editor, NewChartAsksForPresetAndSpeed) {
  // The configuration defines a preset with its own background colour, which the new chart is
  // expected to take.
  app_.settings().config = ParseConfig("$new.initset,\n$initset.name,Dark\n$initset.bgcolor,202020\n");
  bool asked = false;
  OnNextDialog([&asked](QDialog* dialog) {
    asked = true;
    EXPECT_EQ(dialog->objectName(), "CNewChartDlg");
    dialog->findChild<QComboBox*>("speeds")->setCurrentIndex(3);  // 100 ns
    dialog->accept();
  });
  Action("actionNew")->trigger();
  // trigger returns only after the dialog has been answered from the timer. The wait then lets the
  // new child window settle before it is read.
  QTest::qWait(400);
  EXPECT_TRUE(asked);
  CChildFrame* child = frame_->ActiveChild();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->windowTitle(), "Chart1");
  EXPECT_EQ(child->doc().backgroundColor, 0x202020);
  EXPECT_EQ(child->doc().timeAxis.tickTime, 5e5);
}

TEST_F(Editor, APresetsColourShowsInTheColourBar) {
  app_.settings().config = ParseConfig("$new.initset,\n$initset.name,Red\n$initset.defaultcolor,0000FF\n");
  OnNextDialog([](QDialog* dialog) { dialog->accept(); });
  Action("actionNew")->trigger();
  QTest::qWait(400);
  CChildFrame* child = frame_->ActiveChild();
  ASSERT_NE(child, nullptr);
  const int32_t color = child->doc().currentStyle.color;
  // This guards against a vacuous pass: the preset must really have changed the current colour
  // before the bar is compared with it.
  ASSERT_NE(color, RowStyle{}.color);
  auto* bar = frame_->findChild<CColorToolBar*>("colorToolBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->currentStyle().color, color);
}

// Rejecting the dialog must leave no sub-window behind, not even an empty chart.
TEST_F(Editor, CancellingTheNewChartDialogClosesTheChart) {
  OnNextDialog([](QDialog* dialog) { dialog->reject(); });
  frame_->NewChart();
  QTest::qWait(400);
  EXPECT_TRUE(frame_->mdiArea()->subWindowList().isEmpty());
}

TEST_F(Editor, ZoomScrollHideSaveCloseReopen) {
  CPlsDoc chart;
  CSignal row;
  // The loop runs for i from 0 to 100 inclusive, giving 101 edges, the count checked after
  // reopening. Values alternate 0 and 1 because of i % 2.
  for (int i = 0; i <= 100; ++i) {
    SEdge edge;
    edge.time = i * 1e6;  // every microsecond, 100 us long
    edge.SetValue(i % 2);
    row.edges.push_back(edge);
  }
  row.name = "DATA";
  chart.AppendSignal(row);
  ASSERT_TRUE(SaveDocumentFile(chart, Path("start.pzt").toStdString(), nullptr));

  CChildFrame* child = frame_->OpenFile(Path("start.pzt"));
  ASSERT_NE(child, nullptr);
  CPlsView* view = child->view();
  CPlsDoc& doc = view->doc();
  EXPECT_FALSE(doc.IsModified());
  QTest::qWait(50);
  // After the short wait, the document's view width has followed the viewport's real width.
  EXPECT_EQ(doc.viewWidth, view->viewport()->width());

  // The whole chart, then one step in with the menu.
  Action("actionFitChart")->trigger();
  double fitted = TimePerPixel(doc);
  // After fitting, the 100e6-long chart divided by the time per pixel must fit inside the wave
  // area, which is viewWidth minus WaveLeft, with one pixel of slack for rounding.
  EXPECT_LE((100e6) / fitted, doc.viewWidth - WaveLeft(doc) + 1);
  Action("actionZoomIn")->trigger();
  EXPECT_LT(TimePerPixel(doc), fitted);
  // Zooming counts as a document change: the chart becomes modified and the zoom can be undone.
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(doc.CanUndo());

  // Shift + wheel scrolls the time axis; the scroll bar follows.
  double left = doc.timeAxis.leftTime;
  // An angle delta of -120 is one wheel notch. With Shift held, it scrolls the time axis so that
  // leftTime grows.
  QWheelEvent wheel(QPointF(300, 50), view->viewport()->mapToGlobal(QPoint(300, 50)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view->viewport(), &wheel);
  EXPECT_GT(doc.timeAxis.leftTime, left);
  // The scroll bar is synced after events are processed, so the wait comes before comparing it
  // with HorizontalScrollState.
  QTest::qWait(20);
  EXPECT_EQ(view->horizontalScrollBar()->value(), HorizontalScrollState(doc).position);

  // Hide a range, save under a new name, close and open again.
  ASSERT_TRUE(AddHiddenRange(doc.timeAxis, 10e6, 20e6));
  // The hidden range is a direct edit of the time axis, so CommitChange records it as a change
  // before saving.
  doc.CommitChange();
  ASSERT_TRUE(frame_->SaveActiveAs(Path("saved.pzt")));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(child->windowTitle(), "saved.pzt");
  // The tick time is kept so that it can be compared after the file is reopened.
  double savedTick = doc.timeAxis.tickTime;
  child->close();
  QTest::qWait(20);
  EXPECT_TRUE(frame_->mdiArea()->subWindowList().isEmpty());

  CChildFrame* again = frame_->OpenFile(Path("saved.pzt"));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->doc().timeAxis.hiddenRanges.size(), 1u);
  EXPECT_EQ(again->doc().timeAxis.tickTime, savedTick);
  EXPECT_EQ(again->doc().signals[0].edges.size(), 101u);
  // The file just reopened heads the recent-files list.
  EXPECT_EQ(frame_->recentFiles().front(), Path("saved.pzt"));
}

TEST_F(Editor, OpeningSomethingElseSaysSoAndOpensNothing) {
  ASSERT_TRUE(WriteFileAtomically(Path("notes.txt").toStdString(), "not a chart"));
  QString shown;
  OnNextDialog([&shown](QDialog* dialog) {
    // Only a message box contributes its text; any other dialog is simply accepted.
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) shown = box->text();
    dialog->accept();
  });
  EXPECT_EQ(frame_->OpenFile(Path("notes.txt")), nullptr);
  EXPECT_EQ(shown, QString::fromUtf8("指定されたﾌｧｲﾙを開くことができませんでした。"));
  EXPECT_TRUE(frame_->mdiArea()->subWindowList().isEmpty());

  ASSERT_TRUE(WriteFileAtomically(Path("empty.pzt").toStdString(), ""));
  // The one-shot dialog watcher has already stopped, so this call must return with no dialog to
  // answer.
  EXPECT_EQ(frame_->OpenFile(Path("empty.pzt")), nullptr);  // not opened, nothing said
}

TEST_F(Editor, OpensAndSavesASimpleDataFile) {
  ASSERT_TRUE(WriteFileAtomically(Path("wave.pzd").toStdString(),
                                  "$timeunit, ns\n$timeperdot, 1\n$grid, 5\n$edgeangle, 45\n"
                                  "$signal, A, in, 60\nH=10, L=20, H\n$signal, unused\n$clock, CLK, , 100MHz\n"));
  CChildFrame* child = frame_->OpenFile(Path("wave.pzd"));
  ASSERT_NE(child, nullptr);
  CPlsDoc& doc = child->doc();
  EXPECT_FALSE(doc.IsModified());
  // Only two rows result: A and the clock. The signal line that has no data line after it does not
  // become a row.
  ASSERT_EQ(doc.signals.size(), 2u);
  EXPECT_EQ(doc.signals[0].name, "A");
  ASSERT_EQ(doc.signals[0].edges.size(), 3u);
  EXPECT_EQ(doc.signals[0].edges[0].time, 0);
  EXPECT_EQ(doc.signals[0].edges[2].time, 25000);
  // The clock reaches the window's right edge.
  EXPECT_EQ(doc.signals[1].kind, KIND_CLOCK);
  // The clock's last edge plus one period lies at or beyond the time at the view's right edge.
  EXPECT_GE(doc.signals[1].edges.back().time + doc.signals[1].period, child->view()->RightEdgeTime());
  // The chart's edge angle reaches the line bar.
  EXPECT_EQ(doc.currentStyle.edgeAngle, 45);
  auto* lineBar = frame_->findChild<CLineToolBar*>("lineToolBar");
  ASSERT_NE(lineBar, nullptr);
  EXPECT_EQ(lineBar->currentStyle().edgeAngle, 45);

  // Saving under a .pzd name writes the simple data file.
  doc.signals.Mutable(0).name = "B";
  doc.CommitChange();
  ASSERT_TRUE(frame_->SaveActiveAs(Path("copy.pzd")));
  EXPECT_FALSE(doc.IsModified());
  std::string saved;
  ASSERT_TRUE(ReadWholeFile(Path("copy.pzd").toStdString(), saved));
  // rfind with a start position of 0 only matches at the very beginning, so this checks that the
  // file starts with the header line.
  EXPECT_EQ(saved.rfind("#### Korvane Pulsara Simple Data File (PZD)\n", 0), 0u);
  EXPECT_NE(saved.find("$signal, B, in, 60\n"), std::string::npos);
}

TEST_F(Editor, ClosingAskesAboutUnsavedChanges) {
  CChildFrame* child = frame_->NewChart(false);
  // Appending a row and committing it makes the chart modified, so closing it must ask about the
  // changes.
  child->doc().AppendSignal(CSignal{});
  child->doc().CommitChange();
  OnNextDialog([](QDialog* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr);
    // Cancel in the question keeps the chart open, so one sub-window must remain.
    box->button(QMessageBox::Cancel)->click();
  });
  child->close();
  QTest::qWait(50);
  EXPECT_EQ(frame_->mdiArea()->subWindowList().size(), 1);
}

}  // namespace
}  // namespace pulsor

namespace pulsor {
namespace {

TEST_F(Editor, UndoDepthComesFromConfigTxt) {
  // The configured undo depth is 3. Six committed changes are made, but only the last three can be
  // undone, so the loop stops after three.
  app_.settings().config = ParseConfig("$undo.depth,3\n");
  CChildFrame* child = frame_->NewChart(false);
  for (int i = 0; i < 6; ++i) {
    child->doc().AppendSignal(CSignal{});
    child->doc().CommitChange();
  }
  int undone = 0;
  while (child->doc().CanUndo()) {
    child->doc().Undo();
    ++undone;
  }
  EXPECT_EQ(undone, 3);
}

}  // namespace
}  // namespace pulsor
