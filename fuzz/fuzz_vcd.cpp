// The Value Change Dump reader on arbitrary bytes. The reader streams from a
// path, so the bytes go into an in-memory file that it opens through
// /proc/self/fd: no disk traffic, and the file-reading loop is covered too.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/document.h"
#include "import/vcd_reader.h"

namespace {

int InputFile() {
  static const int fd = [] {
    const int made = memfd_create("fuzz.vcd", 0);
    if (made < 0) std::abort();
    return made;
  }();
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = InputFile();
  if (ftruncate(fd, 0) != 0) std::abort();
  size_t written = 0;
  while (written < size) {
    const ssize_t n = pwrite(fd, data + written, size - written, static_cast<off_t>(written));
    if (n <= 0) std::abort();
    written += static_cast<size_t>(n);
  }
  pulsor::CPlsDoc doc;
  (void)pulsor::LoadByVCD(doc, "/proc/self/fd/" + std::to_string(fd));
  return 0;
}
