/*
 * Expands H/L pattern expressions in three stages. Normalize maps the accepted spellings onto H,
 * L, digits and operators. Tokenize splits the text at operators and parentheses into operands and
 * operators, each with a priority. Expand then keeps applying the strongest operator, the leftmost
 * on ties, and replaces it and its two operands by the joined text until one token remains. The
 * result and the too-long flag are reset at the start of each Expand.
 */
#include "generators/pattern_expr.h"

#include <algorithm>
#include <vector>

namespace pulsor {
namespace {

struct PatternToken {
  std::string text;
  bool isPattern = false;  // holds anything but decimal digits
  // Operators get 1 for "+" and 2 for "*", plus 4 per open parenthesis; operands carry only the
  // level, and their priority is never compared.
  int priority = 0;
  bool isOperator = false;
};

PatternToken Operand(std::string text, int priority) {
  const bool digits = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  return {std::move(text), !digits, priority, false};
}

// The characters a pattern may hold, written the one way the expansion reads
// them; false for any other character.
bool Normalize(std::string_view text, std::string& out) {
  out.clear();
  for (char c : text) {
    if (c == '_' || c == 'l') {
      out += 'L';
    } else if (c == 'h' || c == '~') {
      out += 'H';
    } else if (c == '(' || c == ')' || c == '*' || c == '+' || c == 'H' || c == 'L' || (c >= '0' && c <= '9')) {
      out += c;
    } else {
      return false;
    }
  }
  return true;
}

bool Tokenize(std::string_view text, std::vector<PatternToken>& tokens) {
  int level = 0;
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '(' && c != ')' && c != '*' && c != '+') continue;
    if (i > from) tokens.push_back(Operand(std::string(text.substr(from, i - from)), level));
    from = i + 1;
    if (c == '(') {
      // A step of four keeps every operator inside parentheses above both operators outside, since
      // 1 + 4 is more than 2.
      level += 4;
    } else if (c == ')') {
      level -= 4;
      // A ")" without a matching "(" fails at once; a "(" left open fails at the end.
      if (level < 0) return false;
    } else {
      tokens.push_back({std::string(1, c), true, (c == '*' ? 2 : 1) + level, true});
    }
  }
  if (from < text.size()) tokens.push_back(Operand(std::string(text.substr(from)), level));
  return level == 0;
}

// A decimal count, held at a value past any length we build.
size_t CountOf(const std::string& digits) {
  size_t n = 0;
  for (char c : digits) {
    // Saturating at kMaxLength + 1 keeps a long digit string from wrapping size_t and still trips
    // the length check in Expand.
    n = std::min<size_t>(n * 10 + static_cast<size_t>(c - '0'), CPatternExpr::kMaxLength + 1);
  }
  return n;
}

}  // namespace

bool CPatternExpr::Expand(std::string_view text) {
  result_.clear();
  tooLong_ = false;
  std::string normal;
  if (text.empty() || !Normalize(text, normal)) return false;
  std::vector<PatternToken> tokens;
  if (!Tokenize(normal, tokens) || tokens.empty()) return false;
  if (tokens.size() == 1) {
    // A lone operand is returned as it stands, even if it holds only digits; callers check its
    // characters.
    result_ = tokens[0].text;
    return true;
  }
  // A valid sequence alternates operand, operator, operand, so its length is odd.
  if (tokens.size() % 2 == 0) return false;
  while (tokens.size() > 1) {
    size_t op = 1;
    // Strict > keeps the leftmost of equal priorities, so "+" chains join left to right; for
    // "3*(HL)+LLH", "*" (2) applies first to give HLHLHL, then "+" (1) gives HLHLHLLLH.
    for (size_t i = 3; i < tokens.size(); i += 2) {
      if (tokens[i].priority > tokens[op].priority) op = i;
    }
    PatternToken& left = tokens[op - 1];
    PatternToken& right = tokens[op + 1];
    if (!tokens[op].isOperator || left.isOperator || right.isOperator) return false;
    std::string joined;
    if (tokens[op].text == "*") {
      // Exactly one side must be a pattern, so both "2*3" and "H*L" fail.
      if (left.isPattern == right.isPattern) return false;
      const std::string& pattern = left.isPattern ? left.text : right.text;
      const size_t count = CountOf(left.isPattern ? right.text : left.text);
      // Dividing instead of multiplying avoids overflow; an operand of only digits is never a
      // pattern.
      if (!pattern.empty() && count > kMaxLength / pattern.size()) {
        tooLong_ = true;
        return false;
      }
      joined.reserve(pattern.size() * count);
      for (size_t k = 0; k < count; ++k) joined += pattern;
    } else {
      if (!left.isPattern || !right.isPattern) return false;
      if (left.text.size() + right.text.size() > kMaxLength) {
        tooLong_ = true;
        return false;
      }
      joined = left.text + right.text;
    }
    // The joined text becomes a pattern operand in the operator's slot; erasing the right
    // neighbour before the left keeps op a valid index.
    tokens[op] = {std::move(joined), true, 0, false};
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(op) + 1);
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(op) - 1);
  }
  result_ = std::move(tokens[0].text);
  return true;
}

}  // namespace pulsor
