// The binary, text and Intel HEX readers on arbitrary bytes. The first byte
// picks the reader and the dialog's options; the rest is the file.

#include "document/document.h"
#include "import/raw_readers.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  pulsor::RawImportOptions options;
  options.dataSizeIndex = choice % 3;
  options.radixIndex = (choice / 3) % 4;
  options.bitOrderIndex = (choice / 12) % 2;
  options.endianIndex = (choice / 24) % 2;
  options.conversionIndex = (choice / 48) % 2;
  options.removeDuplicateEdges = (choice & 0x80) == 0;
  options.periodEntry = "10ns";
  const std::string path = pulsor::fuzz::MemoryFile(data + 1, size - 1);
  pulsor::CPlsDoc doc;
  switch ((choice / 96) % 3) {
    case 0: (void)pulsor::LoadByBin(doc, path, options); break;
    case 1: (void)pulsor::LoadByTxt(doc, path, options); break;
    default: (void)pulsor::LoadByIntelHEX(doc, path, options); break;
  }
  return 0;
}
