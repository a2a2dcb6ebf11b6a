#pragma once
// Faults of the disk, made on demand: while an IoFault lives, one kind of
// system call on files inside one folder fails as a full or broken disk
// makes it fail. The test program itself provides write, fsync and close,
// which pass every other call on to the C library, so the code under test
// runs unchanged.

#include <string>

namespace pulsor::testing {

enum class IoCall {
  Write,  // write() fails; with `acceptBytes`, the first write is short instead
  Fsync,  // fsync() and fdatasync() fail
  Close,  // close() releases the descriptor, then reports the error (as NFS does)
  NoProgress,  // write() returns 0 without writing, as no regular file should
};

class IoFault {
 public:
  IoFault(std::string folder, IoCall call, int error, size_t acceptBytes = 0);
  ~IoFault();
  IoFault(const IoFault&) = delete;
  IoFault& operator=(const IoFault&) = delete;

  // How many calls the fault has answered.
  int hits() const;
};

}  // namespace pulsor::testing
