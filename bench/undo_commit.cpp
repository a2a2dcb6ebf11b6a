// What a commit costs: one changed row on a chart of 1000 rows of 10000
// change points each, against copying the whole chart as a plain deep copy
// would. The "deep_copy_ratio" counter says how many commits fit in the time
// of one deep copy.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "document/document.h"
#include "document/undo.h"

namespace {

using namespace pulsor;

void FillChart(CPlsDoc& doc, int rows, int edges) {
  for (int r = 0; r < rows; ++r) {
    CSignal row;
    row.edges.reserve(static_cast<size_t>(edges));
    for (int e = 0; e < edges; ++e) {
      SEdge edge;
      edge.time = e * 1000.0;
      edge.SetValue(e % 2);
      row.edges.push_back(edge);
    }
    doc.signals.push_back(std::move(row));
  }
}

std::vector<CSignal> DeepCopy(const CPlsDoc& doc) {
  std::vector<CSignal> copy;
  copy.reserve(doc.signals.size());
  for (const CSignal& row : doc.signals) copy.push_back(row);
  return copy;
}

void BM_CommitAndUndo(benchmark::State& state) {
  CPlsDoc doc;
  FillChart(doc, 1000, 10000);
  doc.ResetHistory();

  auto deepStart = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(DeepCopy(doc));
  double deepSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - deepStart).count();

  int n = 0;
  auto loopStart = std::chrono::steady_clock::now();
  for (auto _ : state) {
    {
      SEdge& edge = doc.signals.Mutable(static_cast<size_t>(n % 1000)).edges[5];
      edge.SetValue(edge.value() ^ 1);
    }
    doc.CommitChange();
    doc.Undo();
    ++n;
  }
  double perCommit = std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count() / n;
  state.counters["deep_copy_ratio"] = deepSeconds / perCommit;
}
BENCHMARK(BM_CommitAndUndo)->Unit(benchmark::kMicrosecond);

void BM_DeepCopy(benchmark::State& state) {
  CPlsDoc doc;
  FillChart(doc, 1000, 10000);
  for (auto _ : state) benchmark::DoNotOptimize(DeepCopy(doc));
}
BENCHMARK(BM_DeepCopy)->Unit(benchmark::kMillisecond);

}  // namespace
