// The tester pattern reader on arbitrary bytes: the input is cut at NUL
// bytes into the pin-name, pin-group and signal-condition files and the
// pattern (missing pieces are empty files).

#include <algorithm>

#include "document/document.h"
#include "import/vt800_reader.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string paths[4];
  const uint8_t* end = data + size;
  for (int slot = 0; slot < 4; ++slot) {
    // The pattern takes everything after the third cut.
    const uint8_t* cut = slot < 3 ? std::find(data, end, 0) : end;
    paths[slot] = pulsor::fuzz::MemoryFile(data, static_cast<size_t>(cut - data), slot);
    data = cut == end ? end : cut + 1;
  }
  pulsor::CPlsDoc doc;
  (void)pulsor::LoadByVT800(doc, paths[3], pulsor::Vt800Files{paths[0], paths[1], paths[2]});
  return 0;
}
