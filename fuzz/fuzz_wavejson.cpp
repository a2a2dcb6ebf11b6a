// The WaveJSON reader on arbitrary bytes, at the default period.

#include "document/document.h"
#include "import/wavejson_reader.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pulsor::CPlsDoc doc;
  (void)pulsor::LoadByWaveJson(doc, pulsor::fuzz::MemoryFile(data, size), pulsor::WaveJsonImportOptions{});
  return 0;
}
