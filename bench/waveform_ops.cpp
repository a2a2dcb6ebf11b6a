// SetValue on rows of 10^3, 10^5 and 10^6 change points: a binary search
// finds the place, so the cost is the search plus moving the change points
// behind the edit (one memmove), not a walk over the row.

#include <benchmark/benchmark.h>

#include "model/waveform_ops.h"

namespace {

using namespace pulsor;

CSignal Square(int64_t edges) {
  CSignal row;
  row.edges.reserve(static_cast<size_t>(edges) + 4);
  for (int64_t i = 0; i < edges; ++i) {
    SEdge edge;
    edge.time = static_cast<double>(i) * 1000.0;
    edge.SetValue(static_cast<int>(i % 2));
    row.edges.push_back(edge);
  }
  return row;
}

// Sets a value over a range that already has change points at both ends:
// nothing is inserted or removed, so only the searches remain.
void BM_SetValueInPlace(benchmark::State& state) {
  CSignal row = Square(state.range(0));
  EditContext ctx;
  double middle = static_cast<double>(state.range(0) / 2) * 1000.0;
  int value = 0;
  for (auto _ : state) {
    SetValue(row, ctx, middle, middle + 1000.0, value);
    value ^= 1;
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SetValueInPlace)->Arg(1000)->Arg(100000)->Arg(1000000)->Complexity(benchmark::oLogN);

// Sets a value inside one segment and takes it out again: two change points
// in, two out, in the middle of the row.
void BM_SetValueSplitAndJoin(benchmark::State& state) {
  CSignal row = Square(state.range(0));
  EditContext ctx;
  double middle = static_cast<double>(state.range(0) / 2) * 1000.0;
  int value = static_cast<int>((state.range(0) / 2) % 2);
  for (auto _ : state) {
    SetValue(row, ctx, middle + 200.0, middle + 400.0, value ^ 1);
    SetValue(row, ctx, middle, middle + 1000.0, value);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SetValueSplitAndJoin)->Arg(1000)->Arg(100000)->Arg(1000000)->Complexity();

}  // namespace
