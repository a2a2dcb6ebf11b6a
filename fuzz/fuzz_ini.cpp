// The ini.txt reader on arbitrary bytes. What it reads is written back the
// way the program does at exit, so read values also reach the writer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const pulsor::IniSettings ini = pulsor::ParseIni(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string problem;
  (void)pulsor::EncodeIni(ini, &problem);
  return 0;
}
