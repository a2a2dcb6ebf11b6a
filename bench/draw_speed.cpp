// What a repaint costs: a chart of 200 rows of 50 000 change points each,
// shown whole, against the same chart reduced to one change point per pixel
// column. When drawing follows the visible pixels, the two cost about the
// same; the "ratio" counter of the first says by how much they differ.

#include <benchmark/benchmark.h>

#include <chrono>

#include "document/document.h"
#include "view/draw/draw.h"
#include "view/geometry.h"

namespace {

using namespace pulsor;

// A surface that only counts: the cost measured is the chart's own drawing
// logic, not a particular painter.
class CountingSurface : public DrawSurface {
 public:
  void FillRect(const Rect&, int32_t) override { ++calls; }
  void FillHatched(const Rect&, int32_t) override { ++calls; }
  void Line(int, int, int, int, int, int32_t) override { ++calls; }
  void Ellipse(const Rect&, int, int32_t) override { ++calls; }
  void Text(int, int, std::string_view, const FontSpec&, int32_t, const Rect&, bool, int32_t) override { ++calls; }
  TextExtent MeasureText(std::string_view text, const FontSpec& font) override {
    return {static_cast<int>(text.size()) * 7, font.height};
  }
  void QuickUpdateMark(int, int) override { ++calls; }
  void InvertRect(const Rect&) override { ++calls; }
  void InvertLine(int, int, int, int) override { ++calls; }
  long calls = 0;
};

constexpr int kRows = 200;
constexpr int kEdges = 50000;
constexpr double kStep = 1000.0;  // 1 ns between change points

void FillChart(CPlsDoc& doc, int edgesPerRow, double step) {
  doc.viewWidth = 1600;
  doc.viewHeight = 1200;
  for (int r = 0; r < kRows; ++r) {
    CSignal row;
    row.rowHeight = 6;  // every row on screen
    row.edges.reserve(static_cast<size_t>(edgesPerRow));
    for (int e = 0; e < edgesPerRow; ++e) {
      SEdge edge;
      edge.time = e * step;
      edge.SetValue((e + r) % 2);
      edge.SetEdgeAngle(90);
      row.edges.push_back(edge);
    }
    doc.signals.push_back(std::move(row));
  }
  FitChart(doc);
}

double PaintSeconds(const CPlsDoc& doc, int repeats) {
  CountingSurface surface;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) Draw(surface, doc, DrawOptions{});
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

void BM_PaintWholeChart(benchmark::State& state) {
  CPlsDoc doc;
  FillChart(doc, kEdges, kStep);
  CPlsDoc reduced;
  const int columns = reduced.viewWidth = 1600;
  FillChart(reduced, columns, kStep * kEdges / columns);
  CountingSurface surface;
  for (auto _ : state) Draw(surface, doc, DrawOptions{});
  state.counters["surface_calls"] = static_cast<double>(surface.calls) / static_cast<double>(state.iterations());
  state.counters["ratio_to_one_per_column"] = PaintSeconds(doc, 3) / PaintSeconds(reduced, 3);
}
BENCHMARK(BM_PaintWholeChart)->Unit(benchmark::kMillisecond);

void BM_PaintOnePerColumn(benchmark::State& state) {
  CPlsDoc doc;
  FillChart(doc, 1600, kStep * kEdges / 1600);
  CountingSurface surface;
  for (auto _ : state) Draw(surface, doc, DrawOptions{});
  state.counters["surface_calls"] = static_cast<double>(surface.calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PaintOnePerColumn)->Unit(benchmark::kMillisecond);

}  // namespace
