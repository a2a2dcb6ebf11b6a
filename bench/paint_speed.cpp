// What a repaint costs on the editor's real surface: the chart painted by
// the QPainter surface onto a 1600 x 1000 raster image, as the window gets it.
//
// BM_Raster_FitAll / BM_Raster_OnePerColumn: 200 rows of 50 000 change points
// each shown whole, against the same rows with one change point per pixel
// column. Painting should follow the pixels, so the two should cost about
// the same; BM_Raster_FitAll's "ratio" counter says by how much they differ.
//
// BM_Raster_DumpFitAll / BM_Raster_DumpFirstScreen: a Value Change Dump named
// by PULSOR_BENCH_VCD (bench/vcd_import.sh writes large ones), imported, then
// painted fitted to the whole chart and at the zoom the import leaves it at;
// BM_Raster_DumpFitAll's "ratio" counter divides the one by the other.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/platform/qpainter_surface.h"
#include "document/document.h"
#include "import/vcd_reader.h"
#include "view/draw/draw.h"
#include "view/geometry.h"

namespace {

using namespace pulsor;

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
constexpr int kRows = 200;
constexpr int kEdges = 50000;
constexpr double kStep = 1000.0;  // 1 ns between change points

void FillChart(CPlsDoc& doc, int edgesPerRow, double step) {
  doc.viewWidth = kWidth;
  doc.viewHeight = kHeight;
  for (int r = 0; r < kRows; ++r) {
    CSignal row;
    row.rowHeight = 5;  // every row on screen
    row.edges.reserve(static_cast<size_t>(edgesPerRow));
    for (int e = 0; e < edgesPerRow; ++e) row.edges.emplace_back(e * step, (e + r) % 2, EdgeStyle{0, 1, 0, 0, 90});
    doc.signals.push_back(std::move(row));
  }
  doc.signals.RefreshSummaries();
  FitChart(doc);
}

class Canvas {
 public:
  Canvas() : image_(kWidth, kHeight, QImage::Format_RGB32) {}
  void Paint(const CPlsDoc& doc) {
    QPainter painter(&image_);
    QPainterSurface surface(painter);
    DrawOptions options;
    options.printing = false;
    Draw(surface, doc, options);
  }

 private:
  QImage image_;
};

double PaintSeconds(const CPlsDoc& doc, int repeats) {
  Canvas canvas;
  canvas.Paint(doc);  // fonts and glyphs cached, as in a window painted before
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) canvas.Paint(doc);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

void PaintLoop(benchmark::State& state, const CPlsDoc& doc) {
  Canvas canvas;
  canvas.Paint(doc);
  for (auto _ : state) canvas.Paint(doc);
}

const CPlsDoc& WideChart() {
  static const std::unique_ptr<CPlsDoc> doc = [] {
    auto d = std::make_unique<CPlsDoc>();
    FillChart(*d, kEdges, kStep);
    return d;
  }();
  return *doc;
}

const CPlsDoc& OnePerColumnChart() {
  static const std::unique_ptr<CPlsDoc> doc = [] {
    auto d = std::make_unique<CPlsDoc>();
    FillChart(*d, kWidth, kStep * kEdges / kWidth);
    return d;
  }();
  return *doc;
}

void BM_Raster_FitAll(benchmark::State& state) {
  PaintLoop(state, WideChart());
  state.counters["ratio"] = PaintSeconds(WideChart(), 5) / PaintSeconds(OnePerColumnChart(), 5);
}
BENCHMARK(BM_Raster_FitAll)->Unit(benchmark::kMillisecond);

void BM_Raster_OnePerColumn(benchmark::State& state) { PaintLoop(state, OnePerColumnChart()); }
BENCHMARK(BM_Raster_OnePerColumn)->Unit(benchmark::kMillisecond);

// The dump as imported (at the zoom the import leaves), or null with the
// reason set on the state.
CPlsDoc* Dump(benchmark::State& state) {
  static std::unique_ptr<CPlsDoc> doc;
  static std::string error;
  if (!doc && error.empty()) {
    const char* path = std::getenv("PULSOR_BENCH_VCD");
    if (!path || !std::filesystem::exists(path)) {
      error = "set PULSOR_BENCH_VCD to a VCD file (bench/vcd_import.sh makes one)";
    } else {
      doc = std::make_unique<CPlsDoc>();
      const ImportResult result = LoadByVCD(*doc, path);
      if (!result.ok) {
        error = "the dump did not import: " + result.message;
        doc.reset();
      } else {
        SetViewSize(*doc, kWidth, kHeight);
        doc->signals.RefreshSummaries();
      }
    }
  }
  if (!doc) state.SkipWithError(error.c_str());
  return doc.get();
}

void BM_Raster_DumpFirstScreen(benchmark::State& state) {
  if (const CPlsDoc* doc = Dump(state)) PaintLoop(state, *doc);
}
BENCHMARK(BM_Raster_DumpFirstScreen)->Unit(benchmark::kMillisecond);

void BM_Raster_DumpFitAll(benchmark::State& state) {
  CPlsDoc* dump = Dump(state);
  if (!dump) return;
  const TimeAxis firstScreen = dump->timeAxis;
  const double firstScreenSeconds = PaintSeconds(*dump, 5);
  FitChart(*dump);
  PaintLoop(state, *dump);
  state.counters["ratio"] = PaintSeconds(*dump, 5) / firstScreenSeconds;
  dump->timeAxis = firstScreen;
}
BENCHMARK(BM_Raster_DumpFitAll)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
