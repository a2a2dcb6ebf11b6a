// The ini.txt reader on arbitrary bytes. What it reads is written back the
// way the program does at exit, and a file written without a complaint must
// read back as the same settings, or a run would lose the user's choices.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const pulsor::IniSettings ini = pulsor::ParseIni(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string problem;
  const std::string written = pulsor::EncodeIni(ini, &problem);
  if (problem.empty() && !(pulsor::ParseIni(written) == ini)) {
    std::fprintf(stderr, "a written ini.txt reads back as other settings\n");
    std::abort();
  }
  return 0;
}
