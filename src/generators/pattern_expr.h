#pragma once
// Pattern expressions: strings of H and L with repetition and concatenation,
// such as 3*(HL)+LLH, expanded into one H/L sequence. "_" and "l" read as L,
// "h" and "~" as H. "*" joins a pattern and a decimal count (either side),
// "+" two patterns; "*" binds tighter, parentheses raise both by one level.

#include <cstddef>
#include <string>
#include <string_view>

namespace pulsor {

class CPatternExpr {
 public:
  // The longest expansion we build: one character becomes one change point,
  // and a row of change points this long is already far more than any chart
  // can draw or export in reasonable time.
  static constexpr size_t kMaxLength = size_t{1} << 24;

  // Expands `text`; false when it is empty, invalid, or would expand past
  // kMaxLength (TooLong() then tells which).
  bool Expand(std::string_view text);
  const std::string& GetResult() const { return result_; }
  bool TooLong() const { return tooLong_; }

 private:
  std::string result_;
  bool tooLong_ = false;
};

}  // namespace pulsor
