#pragma once
// A drawing surface that keeps every call as a value instead of painting, so
// a test can read back what the chart drew, in order. Text sizes are made
// up but fixed: at a 12-pixel font an ASCII character is 7 pixels wide and
// any other character 12, both scaled with the font's height; a text is as
// high as its font.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "view/draw/draw_surface.h"

namespace pulsor {

enum class DrawCallKind {
  FillRect,
  FillHatched,
  Line,
  Ellipse,
  Text,
  QuickUpdateMark,
  InvertRect,
  InvertLine,
};

struct DrawCall {
  DrawCallKind kind = DrawCallKind::Line;
  // Lines: the two end points. Text and the quick-update mark: (x1, y1).
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Fills, ellipses, inverted rectangles: the rectangle. Text: its clip.
  Rect rect;
  int width = 0;
  int32_t color = 0;
  std::string text;
  FontSpec font;
  bool opaque = false;
  int32_t background = 0;

  bool operator==(const DrawCall&) const = default;
};

class RecordingSurface : public DrawSurface {
 public:
  void FillRect(const Rect& rect, int32_t color) override;
  void FillHatched(const Rect& rect, int32_t color) override;
  void Line(int x1, int y1, int x2, int y2, int width, int32_t color) override;
  void Ellipse(const Rect& bounds, int width, int32_t color) override;
  void Text(int x, int y, std::string_view text, const FontSpec& font, int32_t color, const Rect& clip,
            bool opaque = false, int32_t background = 0xFFFFFF) override;
  TextExtent MeasureText(std::string_view text, const FontSpec& font) override;
  void QuickUpdateMark(int x, int y) override;
  void InvertRect(const Rect& rect) override;
  void InvertLine(int x1, int y1, int x2, int y2) override;

  const std::vector<DrawCall>& calls() const { return calls_; }
  void Clear() { calls_.clear(); }

  // The width MeasureText gives: per character, 7 (ASCII) or 12 (other)
  // pixels at height 12, scaled to the font's height.
  static int TextWidth(std::string_view text, int fontHeight);

 private:
  std::vector<DrawCall> calls_;
};

}  // namespace pulsor
