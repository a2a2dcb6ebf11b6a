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

}  // namespace pulsor
