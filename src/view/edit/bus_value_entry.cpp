/*
 * Trims the typed text; all-blank text yields no answer.
 */
#include "view/edit/bus_value_entry.h"

#include "model/time_value.h"

namespace pulsor {

std::optional<std::string> BusValueEntry::Answer() const {
  std::string value = TrimBlanks(text);
  if (value.empty()) return std::nullopt;
  return value;
}

}  // namespace pulsor
