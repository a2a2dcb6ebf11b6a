#pragma once
// Helpers the chart painters share between their files (draw.cpp,
// draw_ruler.cpp, draw_rows.cpp). Not for use outside the painters.

#include <algorithm>
#include <cmath>
#include <string_view>

#include "document/document.h"
#include "model/pixel_limits.h"
#include "view/draw/draw_surface.h"

namespace pulsor::draw_parts {

// Pixel positions are doubles until they are drawn. They are held well
// inside int so that adding a slant or a hatching step cannot overflow; no
// surface shows anything that far out anyway.
inline constexpr double kPixelLimit = 1 << 28;

inline int Px(double x) {
  if (std::isnan(x)) return 0;
  return static_cast<int>(std::clamp(x, -kPixelLimit, kPixelLimit));
}

// Fonts at sizes a surface can draw, whatever size the file holds.
inline FontSpec ChartFontSpec(const CPlsDoc& doc) {
  return FontSpec{doc.chartFont.face, ClampFontHeight(doc.chartFont.height), doc.chartFont.weight,
                  doc.chartFont.italic != 0};
}

inline FontSpec RowFontSpec(const CSignal& row, int height) {
  return FontSpec{row.fontFace, ClampFontHeight(height), row.fontWeight, row.italic != 0};
}

inline Rect ClientRect(const CPlsDoc& doc) { return Rect{0, 0, doc.viewWidth, doc.viewHeight}; }

// How a ruler counts: the time ruler (unitWidth 0), a custom unit (above 0,
// the width of one unit) or degrees (below 0, minus the time of one degree).
struct RulerUnits {
  double unitWidth = 0;
  std::string_view unitText;
  int unitMode = 0;
};

// A ruler with its base line at y = `baseline`, across the waveform area,
// clipped to `clip`. `inBand` tells the ruler band (labels only in ruler mode
// 3, no label at 0) from a time-scale row (always labelled).
void DrawRuler(DrawSurface& surface, const CPlsDoc& doc, int baseline, const Rect& clip, const RulerUnits& units,
               bool inBand);

}  // namespace pulsor::draw_parts
