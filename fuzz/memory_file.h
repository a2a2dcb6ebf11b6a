#pragma once
// The readers stream from a path, so a fuzz input goes into an in-memory
// file that they open through /proc/self/fd: no disk traffic, and the
// file-reading loops are covered too.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace pulsor::fuzz {

// The path of an in-memory file that holds exactly `data`. A reader that
// takes several files gets one per `slot` (0 to 3).
inline std::string MemoryFile(const uint8_t* data, size_t size, int slot = 0) {
  static int fds[4] = {-1, -1, -1, -1};
  int& fd = fds[slot & 3];
  if (fd < 0) {
    fd = memfd_create("fuzz-input", 0);
    if (fd < 0) std::abort();
  }
  if (ftruncate(fd, 0) != 0) std::abort();
  size_t written = 0;
  while (written < size) {
    const ssize_t n = pwrite(fd, data + written, size - written, static_cast<off_t>(written));
    if (n <= 0) std::abort();
    written += static_cast<size_t>(n);
  }
  return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace pulsor::fuzz
