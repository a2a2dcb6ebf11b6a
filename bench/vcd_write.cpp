// Writing a Value Change Dump of a large chart, and reading the same dump
// back with our reader in the same run for comparison.
//
// The chart: eight logic rows and two 16-bit buses, 1 250 000 change points
// each (about 10 million in all), at steps of 2.5 ns. Each repetition writes
// the whole chart to a file beside the temporary folder's others.
//
// Counters: bytes_per_second (the dump's size over the time taken) and
// change_points.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "document/document.h"
#include "export/vcd_writer.h"
#include "import/vcd_reader.h"

namespace {

using namespace pulsor;

constexpr int kLogicRows = 8;
constexpr int kBusRows = 2;
constexpr int kPointsPerRow = 1250000;

void BuildChart(CPlsDoc& doc) {
  for (int r = 0; r < kLogicRows + kBusRows; ++r) {
    CSignal row;
    const bool bus = r >= kLogicRows;
    row.kind = bus ? KIND_BUS : KIND_SIGNAL;
    row.name = "top.unit" + std::to_string(r % 3) + (bus ? ".bus" : ".sig") + std::to_string(r);
    row.busWidth = bus ? 16 : 1;
    row.radix = RADIX_HEX;
    row.edges.reserve(kPointsPerRow + 1);
    for (int k = 0; k <= kPointsPerRow; ++k) {
      const double t = 2500.0 * k + 2500.0 * (r % 2);
      if (bus) {
        row.edges.emplace_back(t, LV_BUS, EdgeStyle{}, std::to_string((k * 7 + r) % 10000));
      } else {
        row.edges.emplace_back(t, k % 2 ? LV_H : LV_L);
      }
    }
    doc.AppendSignal(row);
  }
}

std::string DumpPath() { return (std::filesystem::temp_directory_path() / "pulsor-bench-write.vcd").string(); }

void BM_WriteVcd(benchmark::State& state) {
  CPlsDoc doc;
  BuildChart(doc);
  const std::string path = DumpPath();
  for (auto _ : state) {
    const ExportResult result = WriteVcd(doc, {}, path);
    if (!result.done()) state.SkipWithError(result.message.c_str());
  }
  const auto size = static_cast<double>(std::filesystem::file_size(path));
  state.counters["bytes_per_second"] = benchmark::Counter(size, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["change_points"] = static_cast<double>((kLogicRows + kBusRows) * kPointsPerRow);
}
BENCHMARK(BM_WriteVcd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

// The same dump read back: the reader's time for the file the writer made.
void BM_ReadBackVcd(benchmark::State& state) {
  const std::string path = DumpPath();
  if (!std::filesystem::exists(path)) {
    CPlsDoc doc;
    BuildChart(doc);
    WriteVcd(doc, {}, path);
  }
  for (auto _ : state) {
    CPlsDoc doc;
    if (!LoadByVCD(doc, path).ok) state.SkipWithError("the dump did not read");
  }
  const auto size = static_cast<double>(std::filesystem::file_size(path));
  state.counters["bytes_per_second"] = benchmark::Counter(size, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadBackVcd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

}  // namespace
