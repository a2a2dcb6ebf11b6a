#pragma once

#include <functional>

#include "import/wlf_reader.h"

namespace pulsor {

// Runs outside programs with QProcess: by path with an argument list, never
// through a shell.
class QProcessRunner : public ProcessRunner {
 public:
  Outcome Run(const std::string& program, const std::vector<std::string>& arguments,
              const std::string& workingDirectory, double maxSeconds) override;

  // Asked while the program runs; true ends it (killed), and Run gives
  // Failed. The editor's cancel button reaches a running converter this way.
  std::function<bool()> stopRequested;
};

}  // namespace pulsor
