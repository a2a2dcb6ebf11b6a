#pragma once
// A summary of a busy row's change points for painting it zoomed out.
//
// When thousands of change points fall into one pixel column the painter
// draws the column once, from the lowest to the highest level they reach.
// The summary keeps, for every block of kSummaryBlock change points, the set
// of values they are drawn with, so those levels come from a few blocks
// instead of from every change point. It is made when a commit leaves the
// row changed (see document/row_list.h) and shared, like the row, with the
// undo history.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/signal.h"

namespace pulsor {

inline constexpr size_t kSummaryBlock = 64;
// Rows with fewer change points are cheap to walk and get no summary.
inline constexpr size_t kSummaryFrom = 16 * kSummaryBlock;

// The value change point `edge` of `row` is drawn with: a bus change point
// set to L or H keeps its text and shows like any bus value; a value the
// level tables do not know shows as X.
inline int DrawnValue(const CSignal& row, const SEdge& edge) {
  const int v = edge.value();
  if (row.kind == KIND_BUS && (v == LV_L || v == LV_H) && !edge.text.empty()) return LV_BUS;
  if (v < 0 || v >= LOGIC_VALUE_COUNT) return LV_X;
  return v;
}

class EdgeSummary {
 public:
  using ValueSet = uint16_t;  // bit v: some change point shows value v
  static_assert(LOGIC_VALUE_COUNT <= 16);

  // The summary of a row drawn from its change points with at least
  // kSummaryFrom of them; null for any other row.
  static std::shared_ptr<const EdgeSummary> Make(const CSignal& row);

  size_t Blocks() const { return values_.size(); }
  // The values of change points [b * kSummaryBlock, (b + 1) * kSummaryBlock)
  // (the last block may be shorter).
  ValueSet Values(size_t block) const { return values_[block]; }

 private:
  std::vector<ValueSet> values_;
};

}  // namespace pulsor
