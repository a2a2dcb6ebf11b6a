#pragma once
// Comparing two charts row by row: every logic row and bus that both charts
// hold under the same name (and, for a bus, the same width) is copied from
// the first chart into the result, and every stretch of time where the
// second chart shows another value there is turned into X, drawn red and
// dotted, with a red mark naming both values.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"

namespace pulsor {

// The labels of the logic values in the marks, by value code.
inline constexpr std::array<std::string_view, 13> kCompareValueLabels = {"L",   "H",   "Z",   "X", "L/H",  "L…H", "H…L",
                                                                         "L→H", "H→L", "VAL", "",  "4値1", "4値2"};

struct CompareOptions {
  bool alignFirst = false;   // compare the first chart from its time origin
  bool alignSecond = false;  // read the second chart relative to its time origin
};

// One marked stretch, in the result's absolute times.
struct CompareDifference {
  std::string row;  // the first line of the row's name
  double start = 0, end = 0;
  std::string note;  // the mark's text
};

struct CompareSummary {
  int comparedRows = 0;   // rows found in both charts
  int differences = 0;    // marked stretches
  int rowsDiffering = 0;  // compared rows with at least one marked stretch
  std::vector<CompareDifference> list;
};

// Fills `result` (its rows and marks are replaced; its time origin, zoom and
// main grid follow `first`) from the comparison of `first` with `second`.
// The two may be the same chart. Nothing is committed: the caller commits.
CompareSummary CompareCharts(const CPlsDoc& first, const CPlsDoc& second, const CompareOptions& options,
                             CPlsDoc& result);

}  // namespace pulsor
