// The editor with a large import, as a user meets it: the dump named by
// PULSOR_BENCH_VCD is opened through the editor's own import command in a
// 1600 x 1000 window, then the chart is fitted into the window and scrolled.
// Each figure is one synchronous repaint of the chart's window (QWidget::
// repaint, which paints before it returns), so it is the stall a user sees.
//
// Run under a real display server for figures like the user's (bench/
// editor_repaint.sh starts Xvfb); under the offscreen platform it measures
// the same painting onto an offscreen backing store.
//
//   BM_Editor_RepaintAtImportZoom  the window as the import leaves it
//   BM_Editor_RepaintAtFit         after "fit chart"
//   BM_Editor_ScrollAtFit          after zooming in four steps from fit, one
//                                  scroll step and its repaint
//
// Counter import_seconds: from the command to the chart in the window.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/commands/import_commands.h"
#include "app/frame/chart_view.h"
#include "app/frame/child_frame.h"
#include "app/frame/main_window.h"
#include "document/document.h"
#include "view/geometry.h"

namespace {

using namespace pulsor;

struct Editor {
  std::unique_ptr<CMainFrame> frame;
  CChildFrame* child = nullptr;
  double importSeconds = 0;
  std::string error;
};

std::unique_ptr<Editor> theEditor;

// The editor, the chart imported on first use.
Editor& TheEditor() {
  if (theEditor) return *theEditor;
  theEditor = std::make_unique<Editor>();
  Editor& e = *theEditor;
  const char* path = std::getenv("PULSOR_BENCH_VCD");
  if (!path || !std::filesystem::exists(path)) {
    e.error = "set PULSOR_BENCH_VCD to a VCD file (bench/vcd_import.sh makes one)";
    return e;
  }
  e.frame = std::make_unique<CMainFrame>();
  // A chart area of about 1600 x 1000 once menus, bars and columns are
  // taken off.
  e.frame->resize(1616, 1096);
  e.frame->show();
  if (!QTest::qWaitForWindowExposed(e.frame.get())) {
    e.error = "the editor's window did not show";
    return e;
  }
  SetImportFileChooser([path](QWidget*, const ImportCommand&) { return QString::fromUtf8(path); });
  const auto start = std::chrono::steady_clock::now();
  e.frame->findChild<QAction*>("actionImportVcd")->trigger();
  const bool done = QTest::qWaitFor(
      [&] {
        e.child = e.frame->ActiveChild();
        return e.child && !e.child->doc().signals.empty() &&
               e.frame->findChild<QWidget*>("importProgress") == nullptr;
      },
      600'000);
  e.importSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  SetImportFileChooser({});
  if (!done) {
    e.error = "the import did not finish";
    return e;
  }
  e.child->showMaximized();
  QTest::qWait(200);
  return e;
}

// Closes the editor while Qt is still there.
void CloseEditor() {
  if (!theEditor) return;
  if (theEditor->child) theEditor->child->doc().SetModified(false);
  if (theEditor->frame) theEditor->frame->close();
  theEditor.reset();
}

CPlsView* View(benchmark::State& state) {
  Editor& editor = TheEditor();
  if (!editor.error.empty()) {
    state.SkipWithError(editor.error.c_str());
    return nullptr;
  }
  state.counters["import_seconds"] = editor.importSeconds;
  CPlsView* view = editor.child->view();
  state.counters["width"] = view->viewport()->width();
  state.counters["height"] = view->viewport()->height();
  return view;
}

void Repaint(CPlsView* view) {
  view->viewport()->repaint();
  QApplication::processEvents();
}

void BM_Editor_RepaintAtImportZoom(benchmark::State& state) {
  CPlsView* view = View(state);
  if (!view) return;
  for (auto _ : state) Repaint(view);
  state.counters["rows"] = static_cast<double>(view->doc().signals.size());
}
BENCHMARK(BM_Editor_RepaintAtImportZoom)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Editor_RepaintAtFit(benchmark::State& state) {
  CPlsView* view = View(state);
  if (!view) return;
  view->FitChartCommand();
  Repaint(view);
  for (auto _ : state) Repaint(view);
}
BENCHMARK(BM_Editor_RepaintAtFit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Editor_ScrollAtFit(benchmark::State& state) {
  CPlsView* view = View(state);
  if (!view) return;
  view->FitChartCommand();
  for (int i = 0; i < 4; ++i) view->ZoomInCommand();
  Repaint(view);
  int direction = 1;
  int steps = 0;
  for (auto _ : state) {
    if (!ScrollSteps(view->doc(), direction)) direction = -direction;
    if (++steps % 50 == 0) direction = -direction;
    Repaint(view);
  }
}
BENCHMARK(BM_Editor_ScrollAtFit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  CloseEditor();
  benchmark::Shutdown();
  return 0;
}
