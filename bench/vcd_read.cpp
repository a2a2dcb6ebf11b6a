// Reading a Value Change Dump into a chart: throughput, and the memory each
// change point costs once the chart is built.
//
// The file is named by the environment variable PULSOR_BENCH_VCD;
// bench/vcd_import.sh writes a large one and runs this side by side with
// other tools. Each repetition is one import.
//
// BM_LoadByVCD_Cold is an import as the editor's first one: every byte the
// chart holds is memory the process has not touched before, which on some
// virtual machines costs more than the reading itself.
// BM_LoadByVCD_Warm keeps the memory of earlier imports in the process's
// heap (as an editor session that has imported before does), so it shows
// what the reader itself costs.
//
// BM_FreshMemory writes memory the process has never touched, the floor
// under the first kind: a chart must fill its change points somewhere.
//
// Counters: bytes_per_second (file size over import time, or memory written
// per second), change_points, heap_per_point (heap bytes the chart holds per
// change point).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/mman.h>

#include <climits>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "document/document.h"
#include "import/vcd_reader.h"

namespace {

using namespace pulsor;

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

const char* BenchFile(benchmark::State& state) {
  const char* path = std::getenv("PULSOR_BENCH_VCD");
  if (!path || !std::filesystem::exists(path)) {
    state.SkipWithError("set PULSOR_BENCH_VCD to a VCD file (bench/vcd_import.sh makes one)");
    return nullptr;
  }
  return path;
}

void ImportOnce(benchmark::State& state, const char* path) {
  const auto fileSize = static_cast<int64_t>(std::filesystem::file_size(path));
  double changePoints = 0;
  double heapPerPoint = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<CPlsDoc>();
    const size_t heapBefore = HeapInUse();
    state.ResumeTiming();

    ImportResult result = LoadByVCD(*doc, path);

    state.PauseTiming();
    if (!result.ok) {
      state.SkipWithError(("the file was not read: " + result.message).c_str());
      return;
    }
    size_t points = 0;
    for (const CSignal& row : doc->signals) points += row.edges.size();
    changePoints = static_cast<double>(points);
    heapPerPoint = static_cast<double>(HeapInUse() - heapBefore) / static_cast<double>(points);
    doc.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * fileSize);
  state.counters["change_points"] = changePoints;
  state.counters["heap_per_point"] = heapPerPoint;
}

void BM_LoadByVCD_Cold(benchmark::State& state) {
  if (const char* path = BenchFile(state)) ImportOnce(state, path);
}
BENCHMARK(BM_LoadByVCD_Cold)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

void BM_FreshMemory(benchmark::State& state) {
  const size_t bytes = size_t{512} << 20;
  for (auto _ : state) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
      state.SkipWithError("no memory");
      return;
    }
    std::memset(block, 1, bytes);
    benchmark::DoNotOptimize(block);
    state.PauseTiming();
    munmap(block, bytes);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_FreshMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

void BM_LoadByVCD_Warm(benchmark::State& state) {
  const char* path = BenchFile(state);
  if (!path) return;
  // Freed memory stays in the heap from here on; one untimed import fills it.
  static const bool warmedUp = [path] {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    CPlsDoc doc;
    return LoadByVCD(doc, path).ok;
  }();
  if (!warmedUp) {
    state.SkipWithError("the file was not read");
    return;
  }
  ImportOnce(state, path);
}
// Registered after the cold one, so the heap setting cannot reach it.
BENCHMARK(BM_LoadByVCD_Warm)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

}  // namespace
