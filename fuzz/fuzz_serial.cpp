// The serial-bus command list reader (its keywords and the three
// generators) on arbitrary bytes.

#include "document/document.h"
#include "import/serial_pattern_reader.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pulsor::CPlsDoc doc;
  (void)pulsor::LoadBySerialPattern(doc, pulsor::fuzz::MemoryFile(data, size), 1920);
  return 0;
}
