#include "io_faults.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <string_view>
#include <unistd.h>

namespace pulsor::testing {

namespace {

struct Armed {
  std::string folder;  // with a trailing '/'
  IoCall call;
  int error;
  size_t acceptBytes;
  int hits = 0;
};

std::mutex mutex;
std::atomic<Armed*> armed{nullptr};

// A writer that makes no progress is told to stop after this many tries, so
// a caller that loops on it fails the test instead of hanging it.
constexpr int kMaxNoProgress = 1000;

template <class Function>
Function* Next(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

// The fault that applies to `fd` for `call`, or null. The descriptor's path
// comes from /proc, so only files inside the armed folder are touched, never
// the test's own output.
Armed* FaultFor(int fd, IoCall call) {
  Armed* fault = armed.load();
  if (!fault || fault->call != call) return nullptr;
  char link[64];
  char path[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t length = readlink(link, path, sizeof path - 1);
  if (length <= 0) return nullptr;
  const std::string_view target(path, static_cast<size_t>(length));
  return target.rfind(fault->folder, 0) == 0 ? fault : nullptr;
}

}  // namespace

IoFault::IoFault(std::string folder, IoCall call, int error, size_t acceptBytes) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  std::lock_guard lock(mutex);
  delete armed.exchange(new Armed{std::move(folder), call, error, acceptBytes});
}

IoFault::~IoFault() {
  std::lock_guard lock(mutex);
  delete armed.exchange(nullptr);
}

int IoFault::hits() const {
  Armed* fault = armed.load();
  return fault ? fault->hits : 0;
}

}  // namespace pulsor::testing

using pulsor::testing::FaultFor;
using pulsor::testing::IoCall;

extern "C" {

ssize_t write(int fd, const void* bytes, size_t count) {
  static auto* next = pulsor::testing::Next<ssize_t(int, const void*, size_t)>("write");
  if (auto* fault = FaultFor(fd, IoCall::NoProgress)) {
    if (++fault->hits > pulsor::testing::kMaxNoProgress) {
      errno = fault->error;
      return -1;
    }
    return 0;
  }
  if (auto* fault = FaultFor(fd, IoCall::Write)) {
    ++fault->hits;
    if (fault->acceptBytes > 0 && count > 0) {
      // A short write: part of the bytes reach the file, the next call fails.
      const size_t part = std::min(count, fault->acceptBytes);
      fault->acceptBytes = 0;
      return next(fd, bytes, part == count ? count - 1 : part);
    }
    errno = fault->error;
    return -1;
  }
  return next(fd, bytes, count);
}

int fsync(int fd) {
  static auto* next = pulsor::testing::Next<int(int)>("fsync");
  if (auto* fault = FaultFor(fd, IoCall::Fsync)) {
    ++fault->hits;
    errno = fault->error;
    return -1;
  }
  return next(fd);
}

int fdatasync(int fd) {
  static auto* next = pulsor::testing::Next<int(int)>("fdatasync");
  if (auto* fault = FaultFor(fd, IoCall::Fsync)) {
    ++fault->hits;
    errno = fault->error;
    return -1;
  }
  return next(fd);
}

int close(int fd) {
  static auto* next = pulsor::testing::Next<int(int)>("close");
  if (auto* fault = FaultFor(fd, IoCall::Close)) {
    ++fault->hits;
    next(fd);
    errno = fault->error;
    return -1;
  }
  return next(fd);
}

}  // extern "C"
