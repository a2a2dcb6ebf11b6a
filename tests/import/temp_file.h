#pragma once
// A file under the temporary folder holding given bytes, removed again when
// the test is done with it.

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace pulsor::testing {

class TempFile {
 public:
  // `suffix` is the file name's ending (".vcd", ".txt"), as a reader may look
  // at it.
  explicit TempFile(const std::string& bytes, const std::string& suffix = "") {
    static std::atomic<int> counter{0};
    path_ = (std::filesystem::temp_directory_path() /
             ("pulsor_import_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + suffix))
                .string();
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~TempFile() { std::remove(path_.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace pulsor::testing
