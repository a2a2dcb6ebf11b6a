#pragma once
// The drawing attributes given to a change point by its logic value: one
// record per logic value code (0..12). Presets of config.txt carry a table of
// them, and so does every document.

#include <array>
#include <cstddef>
#include <cstdint>

namespace pulsor {

struct LineStyleEntry {
  int32_t color = 0;      // 0x00BBGGRR
  int32_t lineWidth = 1;
  int32_t lineStyle = 0;  // 0 solid, 1 dashed, 2 dotted, 3 none

  friend bool operator==(const LineStyleEntry&, const LineStyleEntry&) = default;
};

inline constexpr size_t kLogicValueCount = 13;

// Indexed by logic value code; a value-initialised table is {0, 1, 0} throughout.
using ValueLineStyleTable = std::array<LineStyleEntry, kLogicValueCount>;

}  // namespace pulsor
