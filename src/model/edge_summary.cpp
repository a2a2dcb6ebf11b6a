/*
 * Summarizes a row drawn from its change points, with at least kSummaryFrom of them, as one set
 * per kSummaryBlock block of the values DrawnValue gives them.
 */
#include "model/edge_summary.h"

#include <algorithm>

namespace pulsor {

std::shared_ptr<const EdgeSummary> EdgeSummary::Make(const CSignal& row) {
  const bool drawnFromChangePoints = row.kind != KIND_ROW && row.kind != KIND_SINE && row.kind != KIND_CAPACITOR;
  if (!drawnFromChangePoints || row.edges.size() < kSummaryFrom) return nullptr;
  auto summary = std::make_shared<EdgeSummary>();
  const size_t n = row.edges.size();
  // One set per block, rounded up: 1030 change points give 17 blocks, the last holding 6.
  summary->values_.reserve((n + kSummaryBlock - 1) / kSummaryBlock);
  for (size_t first = 0; first < n; first += kSummaryBlock) {
    ValueSet values = 0;
    // Runs of change points share their look, so the value is only looked
    // up again where the look changes.
    uint32_t look = row.edges[first].LookId();
    bool hasText = !row.edges[first].text.empty();
    values |= static_cast<ValueSet>(1u << DrawnValue(row, row.edges[first]));
    for (size_t k = first + 1; k < std::min(n, first + kSummaryBlock); ++k) {
      const SEdge& edge = row.edges[k];
      const bool text = !edge.text.empty();
      // Whether text is present is checked too, since a bus change point set to L or H with text
      // is drawn as a bus value.
      if (edge.LookId() == look && text == hasText) continue;
      look = edge.LookId();
      hasText = text;
      values |= static_cast<ValueSet>(1u << DrawnValue(row, edge));
    }
    summary->values_.push_back(values);
  }
  return summary;
}

}  // namespace pulsor
