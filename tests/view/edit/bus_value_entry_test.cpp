// What the bus-value dialog answers for what was typed.

#include <gtest/gtest.h>

#include "view/edit/bus_value_entry.h"

namespace pulsor {
namespace {

TEST(BusValueEntry, AnswersTheTextWithoutBlanksAndNothingForAnEmptyOne) {
  struct Case {
    const char* typed;
    std::optional<std::string> answer;
  };
  const Case cases[] = {{"1F", "1F"}, {" \t7_FF ", "7_FF"}, {"Z", "Z"}, {"", std::nullopt}, {"  ", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(BusValueEntry{c.typed}.Answer(), c.answer) << c.typed;
  EXPECT_EQ(BusValueEntry::Of("H").text, "H");
}

}  // namespace
}  // namespace pulsor
