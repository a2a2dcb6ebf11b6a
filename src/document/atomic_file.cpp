#include "document/atomic_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pulsor {

namespace {

void SetError(std::string* error, const std::string& what, const std::string& path, int code) {
  if (!error) return;
  *error = what + " \"" + path + "\": " + std::strerror(code);
}

// The file a save must replace: a symbolic link is followed, so the link
// stays a link and the file it names receives the new content.
std::string ReplacementTarget(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return path;  // a dangling link: the link itself is replaced
  std::string target(resolved);
  std::free(resolved);
  return target;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Opens a new file beside `target` under a name nobody else uses. Mode 0666
// lets the umask decide the permissions, as for any new file; O_EXCL makes a
// clash with another writer impossible rather than unlikely.
int CreateTemporaryBeside(const std::string& target, std::string& tempPath) {
  static std::atomic<unsigned> counter{0};
  std::string base = BaseNameOf(target);
  if (base.size() > 200) base.resize(200);  // room for the suffix within NAME_MAX
  std::string directory = DirectoryOf(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld.%u.tmp", static_cast<long>(getpid()),
                  counter.fetch_add(1));
    tempPath = directory + "/." + base + suffix;
    int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A regular file that takes nothing would keep this loop going for ever;
    // it has no room for us.
    if (written == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// After the rename the directory entry itself must reach the disk, or a crash
// could bring back the old file. Best effort: not every file system allows it.
void SyncDirectory(const std::string& directory) {
  int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  if (path.empty()) {
    SetError(error, "cannot write", path, ENOENT);
    return false;
  }
  const std::string target = ReplacementTarget(path);
  struct stat existing {};
  const bool targetExists = stat(target.c_str(), &existing) == 0;
  if (targetExists && S_ISDIR(existing.st_mode)) {
    SetError(error, "cannot write", target, EISDIR);
    return false;
  }

  std::string tempPath;
  int fd = CreateTemporaryBeside(target, tempPath);
  if (fd < 0) {
    SetError(error, "cannot create a temporary file beside", target, errno);
    return false;
  }

  auto fail = [&](const char* what) {
    int code = errno;
    if (fd >= 0) close(fd);
    unlink(tempPath.c_str());
    SetError(error, what, target, code);
    return false;
  };

  if (targetExists && fchmod(fd, existing.st_mode & 07777) != 0) return fail("cannot set the permissions for");
  if (!WriteAll(fd, bytes)) return fail("cannot write");
  if (fsync(fd) != 0) return fail("cannot flush");
  int closed = close(fd);
  fd = -1;
  if (closed != 0) return fail("cannot write");
  if (rename(tempPath.c_str(), target.c_str()) != 0) return fail("cannot replace");
  SyncDirectory(DirectoryOf(target));
  return true;
}

namespace {

// Reads straight into the buffer, sized by the file's own size first.
template <class Bytes>
bool ReadInto(const std::string& path, Bytes& bytes) {
  bytes.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  struct stat info {};
  size_t expected = 0;
  if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    expected = static_cast<size_t>(info.st_size);
  }
  size_t held = 0;
  bytes.resize(std::max<size_t>(expected, 65536));
  for (;;) {
    if (held == bytes.size()) bytes.resize(bytes.size() * 2);  // the file grew meanwhile
    const size_t got = std::fread(bytes.data() + held, 1, bytes.size() - held, file);
    if (got == 0) break;
    held += got;
  }
  const bool ok = !std::ferror(file);
  std::fclose(file);
  bytes.resize(ok ? held : 0);
  return ok;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes) { return ReadInto(path, bytes); }
bool ReadWholeFile(const std::string& path, LargeBytes& bytes) { return ReadInto(path, bytes); }

// ---- Writing piece by piece ------------------------------------------------------

namespace {
constexpr size_t kWriterBuffer = size_t{1} << 20;
}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string path) {
  if (path.empty()) {
    SetError(&error_, "cannot write", path, ENOENT);
    return;
  }
  target_ = ReplacementTarget(path);
  struct stat existing {};
  const bool targetExists = stat(target_.c_str(), &existing) == 0;
  if (targetExists && S_ISDIR(existing.st_mode)) {
    SetError(&error_, "cannot write", target_, EISDIR);
    return;
  }
  fd_ = CreateTemporaryBeside(target_, tempPath_);
  if (fd_ < 0) {
    SetError(&error_, "cannot create a temporary file beside", target_, errno);
    return;
  }
  if (targetExists && fchmod(fd_, existing.st_mode & 07777) != 0) {
    Fail("cannot set the permissions for");
    return;
  }
  buffer_.reserve(kWriterBuffer);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) {
    close(fd_);
    unlink(tempPath_.c_str());
  }
}

void AtomicFileWriter::Fail(const char* what) {
  const int code = errno;
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  unlink(tempPath_.c_str());
  SetError(&error_, what, target_, code);
}

void AtomicFileWriter::Flush() {
  if (fd_ >= 0 && !WriteAll(fd_, buffer_)) Fail("cannot write");
  buffer_.clear();
}

void AtomicFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0) return;
  if (buffer_.size() + bytes.size() > kWriterBuffer) {
    Flush();
    if (bytes.size() >= kWriterBuffer) {
      if (fd_ >= 0 && !WriteAll(fd_, bytes)) Fail("cannot write");
      return;
    }
  }
  buffer_.append(bytes);
}

bool AtomicFileWriter::Commit(std::string* error) {
  Flush();
  if (fd_ >= 0 && fsync(fd_) != 0) Fail("cannot flush");
  if (fd_ >= 0) {
    const int closed = close(fd_);
    fd_ = -1;
    if (closed != 0) {
      Fail("cannot write");
    } else if (rename(tempPath_.c_str(), target_.c_str()) != 0) {
      Fail("cannot replace");
    } else {
      SyncDirectory(DirectoryOf(target_));
      return true;
    }
  }
  if (error) *error = error_;
  return false;
}

}  // namespace pulsor
