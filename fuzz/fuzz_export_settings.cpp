// The export settings file (.cfg) reader on arbitrary bytes, decoded from
// code page 932 as a restore does. What it reads is written back as a save
// does, so read values also reach the writer.

#include <cstddef>
#include <cstdint>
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
  (void)pulsor::EncodeSettingsFile(settings, &warnings);
  return 0;
}
