// The chart file reader on arbitrary bytes. A chart that reads is saved and
// opened again: what the reader lets through must reach the writer safely,
// the saved file must open, and saving that gives the same bytes, or a save
// would lose or damage what was opened.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/document_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pulsor::CPlsDoc doc;
  const pulsor::ReadResult result =
      pulsor::ReadDocument(doc, std::string_view(reinterpret_cast<const char*>(data), size));
  if (!result.ok()) return 0;
  const std::string saved = pulsor::WriteDocument(doc);
  pulsor::CPlsDoc reopened;
  if (!pulsor::ReadDocument(reopened, saved).ok()) {
    std::fprintf(stderr, "a saved chart does not open again\n");
    std::abort();
  }
  if (pulsor::WriteDocument(reopened) != saved) {
    std::fprintf(stderr, "saving a reopened chart gives other bytes\n");
    std::abort();
  }
  return 0;
}
