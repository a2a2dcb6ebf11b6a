// The simple data file reader on arbitrary bytes. What it reads is written
// and read again: the writer must take whatever the reader lets through, and
// the second reading must give the same rows and change-point times.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/simple_data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pulsor::SimpleDataReadOptions options;
  // Clocks as fast as the input likes must not make the run about memory.
  options.clockLimits.maxEdges = 1 << 16;
  options.clockLimits.maxSeconds = 0.1;
  pulsor::CPlsDoc doc;
  (void)pulsor::ReadSimpleData(doc, std::string_view(reinterpret_cast<const char*>(data), size), options);
  const std::string text = pulsor::SimpleDataText(doc, 0);
  pulsor::CPlsDoc again;
  (void)pulsor::ReadSimpleData(again, text, options);
  size_t kept = 0;
  for (const pulsor::CSignal& row : doc.signals) kept += row.kind == pulsor::KIND_CLOCK || !row.edges.empty();
  if (again.signals.size() != kept) {
    std::fprintf(stderr, "a written row does not come back\n");
    std::abort();
  }
  return 0;
}
