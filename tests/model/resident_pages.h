#pragma once
// How much of a stretch of memory the process holds: for tests of memory
// given back to the system.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pulsor::testing {

// Pages of [data, data + bytes) held in memory (whole pages the range
// touches); SIZE_MAX when the system cannot tell.
inline size_t ResidentPages(const void* data, size_t bytes) {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t first = reinterpret_cast<uintptr_t>(data) / page * page;
  const uintptr_t last = (reinterpret_cast<uintptr_t>(data) + bytes + page - 1) / page * page;
  if (last <= first) return 0;
  std::vector<unsigned char> state((last - first) / page);
  if (mincore(reinterpret_cast<void*>(first), last - first, state.data()) != 0) return SIZE_MAX;
  return static_cast<size_t>(std::count_if(state.begin(), state.end(), [](unsigned char s) { return s & 1; }));
}

}  // namespace pulsor::testing
