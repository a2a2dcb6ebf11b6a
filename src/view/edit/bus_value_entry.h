#pragma once
// The bus-value dialog ("CSetBusValueDlg"): the value a bus segment gets when
// a value command or a double-click asks for one (BusValuePrompt,
// model/waveform_ops.h).

#include <optional>
#include <string>
#include <string_view>

namespace pulsor {

struct BusValueEntry {
  // Shown first: the segment's value as "L", "H", "Z", "X" or its bus text.
  std::string text;

  static BusValueEntry Of(std::string_view current) { return BusValueEntry{std::string(current)}; }
  // What OK answers: the text without the blanks around it ("L", "H", "Z"
  // and "X" name those values, anything else is bus text). An empty text is
  // no value, and OK is not offered for it.
  std::optional<std::string> Answer() const;
};

}  // namespace pulsor
