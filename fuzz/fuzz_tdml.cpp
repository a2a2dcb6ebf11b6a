// The TDML reader (its XML layer and the walk) on arbitrary bytes.

#include "document/document.h"
#include "import/tdml_reader.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pulsor::CPlsDoc doc;
  (void)pulsor::LoadByTDML(doc, pulsor::fuzz::MemoryFile(data, size));
  return 0;
}
