#pragma once
// Whole-file reading and writing. A save never leaves a half-written file:
// the bytes go to a temporary file beside the target, which then replaces the
// target in one rename.

#include <string>
#include <string_view>

#include "model/page_memory.h"

namespace pulsor {

// Writes `bytes` to `path` so that the file holds either its old content or
// all of the new one, never a mixture. A symbolic link is followed and the
// file it names is replaced; an existing file keeps its permission bits.
// On failure the previous file is left as it was, no temporary file remains,
// and `error` (when given) says what went wrong.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr);

// Reads the whole file. False when it cannot be opened or read (a directory
// cannot be read either); `bytes` is then empty.
bool ReadWholeFile(const std::string& path, std::string& bytes);
bool ReadWholeFile(const std::string& path, LargeBytes& bytes);

// The same promise for a file written piece by piece, too large to hold in
// memory first: the pieces go to a temporary file beside `path` through a
// buffer, and Commit puts it in place. Dropped without Commit (or after a
// failed write), the temporary file is removed and `path` is left as it was.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::string path);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // False once opening or a write failed; later writes are ignored then.
  bool ok() const { return fd_ >= 0; }
  void Write(std::string_view bytes);
  // Writes what is buffered, flushes and renames; false (with `error` when
  // given) when anything failed on the way.
  bool Commit(std::string* error = nullptr);

 private:
  void Flush();
  void Fail(const char* what);

  std::string target_;
  std::string tempPath_;
  std::string buffer_;
  std::string error_;
  int fd_ = -1;
};

}  // namespace pulsor
