// The logic-analyzer readers on arbitrary bytes. The first byte picks the
// instrument family, the change-point limit and the answer to the question
// asked when the limit is passed; the rest is the file.

#include <string_view>

#include "document/document.h"
#include "import/la_reader.h"
#include "memory_file.h"

namespace {

class FixedAnswer : public pulsor::YesNoPrompt {
 public:
  explicit FixedAnswer(bool yes) : yes_(yes) {}
  bool AskYesNo(std::string_view, std::string_view) override { return yes_; }

 private:
  bool yes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  FixedAnswer answer((choice & 0x80) != 0);
  pulsor::AnalyzerImportOptions options;
  options.format = choice % 3;
  options.maxEdges = (choice / 3) % 2 ? 8 : pulsor::kDefaultAnalyzerEdgeLimit;
  options.prompt = &answer;
  pulsor::CPlsDoc doc;
  (void)pulsor::LoadByLA(doc, pulsor::fuzz::MemoryFile(data + 1, size - 1), options);
  return 0;
}
