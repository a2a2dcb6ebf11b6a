#pragma once
// A small file system of a test's own: a tmpfs of a few pages mounted on a
// fresh folder, which the test can fill to the last byte or make read-only,
// so a save meets a real full or read-only disk. Mounting needs root; a test
// skips when it cannot mount (see `why()`).

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace pulsor::testing {

class ScratchMount {
 public:
  explicit ScratchMount(const char* size = "64k") : options_(std::string("size=") + size + ",mode=0755") {
    std::string pattern = (std::filesystem::temp_directory_path() / "pulsor-mount-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      why_ = std::string("no folder to mount on: ") + std::strerror(errno);
      return;
    }
    path_ = pattern;
    if (geteuid() != 0) {
      why_ = "mounting a file system needs root";
      return;
    }
    if (mount("tmpfs", path_.c_str(), "tmpfs", 0, options_.c_str()) != 0) {
      why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }

  ~ScratchMount() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
    if (!path_.empty()) rmdir(path_.c_str());
  }

  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;

  bool ok() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Takes every free byte with a file of its own; true when the file system
  // then reports that it is full.
  bool Fill() {
    int fd = open((*this / ".filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::vector<char> block(4096, 'f');
    int error = 0;
    for (;;) {
      if (write(fd, block.data(), block.size()) < 0) {
        error = errno;
        break;
      }
    }
    // The last partial page as well, byte by byte.
    while (error == ENOSPC && write(fd, block.data(), 1) == 1) {
    }
    close(fd);
    return error == ENOSPC;
  }

  // Gives the bytes taken by Fill() back.
  void Drain() { unlink((*this / ".filler").c_str()); }

  bool MakeReadOnly() {
    return mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options_.c_str()) == 0;
  }

  // The names in the folder, hidden ones included, less the filler.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      std::string name = entry.path().filename().string();
      if (name != ".filler") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string options_;
  std::string path_;
  std::string why_;
  bool mounted_ = false;
};

}  // namespace pulsor::testing
