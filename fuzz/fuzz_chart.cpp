// The chart file reader on arbitrary bytes. A chart that reads is written
// again, so values the reader lets through also reach the writer.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "document/document_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pulsor::CPlsDoc doc;
  const pulsor::ReadResult result =
      pulsor::ReadDocument(doc, std::string_view(reinterpret_cast<const char*>(data), size));
  if (result.ok()) (void)pulsor::WriteDocument(doc);
  return 0;
}
