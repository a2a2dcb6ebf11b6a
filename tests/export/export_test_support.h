#pragma once
// Small helpers the export tests share: a temporary folder and rows built
// from waveform text.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "../model/wave_text.h"
#include "document/atomic_file.h"
#include "model/signal.h"

namespace pulsor::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pulsor-export-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A row of `kind` named `name` with the waveform of Wave() ("0 L, 10 H, 50 L",
// times in ns, "=text" a bus value; the last entry ends the waveform).
inline CSignal NamedRow(int kind, const std::string& name, const std::string& wave, int busWidth = 1,
                        int radix = RADIX_DEC) {
  CSignal row = Wave(kind, wave);
  row.name = name;
  row.busWidth = busWidth;
  row.radix = radix;
  return row;
}

inline std::string FileBytes(const std::string& path) {
  std::string bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

// Runs a tool in `dir` with its arguments (no shell); gives its exit status
// and leaves what it printed in `output`.
inline int RunTool(const std::string& dir, const std::vector<std::string>& args, std::string& output) {
  const std::string log = dir + "/tool.log";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  output = FileBytes(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether an executable of that name lies on PATH.
inline bool OnPath(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace pulsor::testing
