// The manuscript reader on arbitrary bytes, texts measured by a fixed rule.

#include "document/document.h"
#include "import/psml_reader.h"
#include "memory_file.h"
#include "view/geometry.h"

namespace {

class FixedMeasure : public pulsor::TextMeasure {
 public:
  // Each character counts as half the font height plus one, so a width depends only on the input:
  // five characters at height 12 measure 5 × (6 + 1) = 35.
  int TextWidth(std::string_view text, const pulsor::FontSpec& font) override {
    return static_cast<int>(text.size()) * (font.height / 2 + 1);
  }
  // The height is the font height whatever the text holds.
  int TextHeight(std::string_view, const pulsor::FontSpec& font) override { return font.height; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pulsor::CPlsDoc doc;
  FixedMeasure measure;
  (void)pulsor::LoadByPSML(doc, pulsor::fuzz::MemoryFile(data, size), 10000, &measure);
  return 0;
}
