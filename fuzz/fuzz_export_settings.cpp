// The export settings file (.cfg) reader on arbitrary bytes, decoded from
// code page 932 as a restore does. What it reads is saved again; a file saved
// without warnings must restore to settings that save as the same bytes.
// (Times are written with six decimals, as the program always has, so the
// settings themselves may differ in the last digits; the file may not.)

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "document/encoding.h"
#include "export/export_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pulsor::ExportSettings settings;
  pulsor::ParseSettingsFile(pulsor::DecodeCp932(std::string_view(reinterpret_cast<const char*>(data), size)),
                            settings);
  std::vector<std::string> warnings;
  const std::string saved = pulsor::EncodeSettingsFile(settings, &warnings);
  if (!warnings.empty()) return 0;
  pulsor::ExportSettings restored;
  pulsor::ParseSettingsFile(pulsor::DecodeCp932(saved), restored);
  if (pulsor::EncodeSettingsFile(restored) != saved) {
    std::fprintf(stderr, "a saved settings file restores to settings that save differently\n");
    std::abort();
  }
  return 0;
}
