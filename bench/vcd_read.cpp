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
//
// BM_FreshMemory writes memory the process has never touched, one thread
// and small pages: what filling the chart would cost a reader that wrote its
// change points straight into fresh memory.
//
// Counters: bytes_per_second (file size over import time, or memory written
// per second), change_points, bytes_per_point (memory the chart holds per
// change point: what the process's resident data grew by), and
// text_bytes_per_point (how much of that the bus value texts take).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>

#include "document/document.h"
#include "import/vcd_reader.h"

namespace {

using namespace pulsor;

// Memory the process holds for its data: rows and texts lie in memory mapped
// outside the heap, so the heap's own count would miss them. The pages of
// the program and its libraries (which the first import reads in) are not
// the chart's.
size_t ResidentBytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  unsigned long size = 0, resident = 0, fileBacked = 0;
  const int got = std::fscanf(statm, "%lu %lu %lu", &size, &resident, &fileBacked);
  std::fclose(statm);
  return got == 3 ? (resident - fileBacked) * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// The bytes the texts of the chart's change points take: each distinct text
// once, as its block holds it (a 16-byte header, the characters and a
// closing zero, in steps of 16 bytes).
size_t TextBytes(const CPlsDoc& doc) {
  std::unordered_set<const char*> texts;
  size_t bytes = 0;
  for (const CSignal& row : doc.signals) {
    for (const SEdge& edge : row.edges) {
      if (!edge.text.empty() && texts.insert(edge.text.view().data()).second) {
        bytes += 16 + (edge.text.size() + 1 + 15) / 16 * 16;
      }
    }
  }
  return bytes;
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
  double bytesPerPoint = 0;
  double textBytesPerPoint = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<CPlsDoc>();
    const size_t residentBefore = ResidentBytes();
    state.ResumeTiming();

    ImportResult result = LoadByVCD(*doc, path);

    state.PauseTiming();
    if (!result.ok) {
      state.SkipWithError(("the file was not read: " + result.message).c_str());
      return;
    }
    const size_t residentAfter = ResidentBytes();
    size_t points = 0;
    for (const CSignal& row : doc->signals) points += row.edges.size();
    changePoints = static_cast<double>(points);
    bytesPerPoint = static_cast<double>(residentAfter - residentBefore) / static_cast<double>(points);
    textBytesPerPoint = static_cast<double>(TextBytes(*doc)) / static_cast<double>(points);
    doc.reset();
    malloc_trim(0);  // the next import starts from the same memory, with no
                     // memory of the counting left in the heap for it to reuse
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * fileSize);
  state.counters["change_points"] = changePoints;
  state.counters["bytes_per_point"] = bytesPerPoint;
  state.counters["text_bytes_per_point"] = textBytesPerPoint;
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

}  // namespace
