// The Value Change Dump reader on arbitrary bytes.

#include "document/document.h"
#include "import/vcd_reader.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pulsor::CPlsDoc doc;
  (void)pulsor::LoadByVCD(doc, pulsor::fuzz::MemoryFile(data, size));
  return 0;
}
