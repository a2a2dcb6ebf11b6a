#pragma once
// Small helpers the export tests share: a temporary folder and rows built
// from waveform text.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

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

}  // namespace pulsor::testing
