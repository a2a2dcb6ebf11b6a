/*
 * Checks CPatternExpr through Expanded, which returns the expansion, or "too long" or "invalid"
 * after a failed Expand depending on TooLong. The table shows what is accepted: a count on either
 * side of a letter or group, "+" joining terms, "h", "_", "~" and "l" giving H, L, H and L, and a
 * zero count dropping its term. The second test checks the length cap and that one object can
 * expand again after a refusal.
 */
#include "generators/pattern_expr.h"

#include <gtest/gtest.h>

#include <string>

namespace pulsor {
namespace {

std::string Expanded(const std::string& text) {
  CPatternExpr pattern;
  // TooLong is what tells a length refusal from a syntax error, so the two failures give different
  // texts.
  if (!pattern.Expand(text)) return pattern.TooLong() ? "too long" : "invalid";
  return pattern.GetResult();
}

TEST(PatternExpr, Expands) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"HL", "HL"},
      {"3*(HL)", "HLHLHL"},
      {"(HL)*3", "HLHLHL"},
      {"HL+LH*2", "HLLHLH"},
      {"(HL+LH)*2", "HLLHHLLH"},
      {"H*2*3", "HHHHHH"},
      {"h_~l", "HLHL"},
      {"0*H+L", "L"},
      {"5", "5"},  // a lone count is returned as it is; drawing refuses it
      {"2*3*H", "invalid"},
      {"HL*", "invalid"},
      {"H+3", "invalid"},
      {"H L", "invalid"},
      {"", "invalid"},
      {"(HL", "invalid"},
      {"HL)", "invalid"},
      {"()", "invalid"},
      {"H++L", "invalid"},
      {"HLX", "invalid"},
      {"(H)(L)", "invalid"},
  };
  // The pattern is streamed with each mismatch so the failing table row can be found.
  for (const Case& c : cases) EXPECT_EQ(Expanded(c.text), c.expected) << c.text;
}

TEST(PatternExpr, StopsBeforeAnExpansionTooLongToDraw) {
  // A count too large for any integer is still reported as too long, not as invalid.
  EXPECT_EQ(Expanded("HL*99999999999999999999"), "too long");
  // HL*4096 is 8192 letters, and 4096 of those make 33554432, twice the length the next check
  // accepts.
  EXPECT_EQ(Expanded("(HL*4096)*4096"), "too long");
  // Exactly kMaxLength letters is accepted, so the cap includes its own value.
  EXPECT_EQ(Expanded("H*16777216"), std::string(CPatternExpr::kMaxLength, 'H'));
  // A valid pattern after a refused one starts afresh.
  CPatternExpr pattern;
  // The refusal leaves TooLong set until the next Expand.
  EXPECT_FALSE(pattern.Expand("H*99999999"));
  EXPECT_TRUE(pattern.Expand("LH"));
  EXPECT_FALSE(pattern.TooLong());
  EXPECT_EQ(pattern.GetResult(), "LH");
}

}  // namespace
}  // namespace pulsor
