#pragma once

#include "import/wlf_reader.h"

namespace pulsor {

// Runs outside programs with QProcess: by path with an argument list, never
// through a shell.
class QProcessRunner : public ProcessRunner {
 public:
  Outcome Run(const std::string& program, const std::vector<std::string>& arguments,
              const std::string& workingDirectory, double maxSeconds) override;
};

}  // namespace pulsor
