#pragma once
// The generators' messages recorded and their questions answered from a
// list (OK once it runs out), as a test scripts a user.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "generators/expression_drawing.h"

namespace pulsor::testing {

class ScriptedHost : public GeneratorHost {
 public:
  void ShowMessage(std::string_view text) override { shown.emplace_back(text); }
  bool AskOkCancel(std::string_view text) override {
    asked.emplace_back(text);
    if (answers.empty()) return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::vector<std::string> shown;
  std::vector<std::string> asked;
  std::deque<bool> answers;
};

}  // namespace pulsor::testing
