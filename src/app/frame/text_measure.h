#pragma once
// Text sizes for the automatic row heights and column widths, measured with
// the same fonts the chart is drawn with.

#include "view/geometry.h"

namespace pulsor {

class QtTextMeasure : public TextMeasure {
 public:
  int TextWidth(std::string_view text, const FontSpec& font) override;
  int TextHeight(std::string_view text, const FontSpec& font) override;
};

}  // namespace pulsor
