// The config.txt reader (undo depth and the initial-setting sets) on
// arbitrary bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "document/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)pulsor::ParseConfig(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
