#pragma once
// What chart drawing needs of a surface. The same drawing code paints the
// window, images, SVG and PDF files, the printer, EPS files and the
// recording surface of the tests; each implements this interface.
//
// Coordinates are pixels of the chart, x to the right and y downwards from
// the top left of the chart window. Colours are 0x00BBGGRR.

#include <cstdint>
#include <string>
#include <string_view>

namespace pulsor {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  bool operator==(const Rect&) const = default;
};

// A font as the chart stores it: the face, the cell height in pixels, the
// weight (400 normal, 700 bold) and the italic flag.
struct FontSpec {
  std::string face;
  int height = 12;
  int weight = 400;
  bool italic = false;
  bool operator==(const FontSpec&) const = default;
};

struct TextExtent {
  int width = 0;
  int height = 0;
};

class DrawSurface {
 public:
  virtual ~DrawSurface() = default;

  // A rectangle filled with one colour (right and bottom edges excluded).
  virtual void FillRect(const Rect& rect, int32_t color) = 0;
  // A rectangle hatched with diagonals running down from left to right,
  // 8 pixels apart, in a colour; what lies between stays.
  virtual void FillHatched(const Rect& rect, int32_t color) = 0;
  // One solid line. Width 0 is the thinnest line the surface has.
  virtual void Line(int x1, int y1, int x2, int y2, int width, int32_t color) = 0;
  // An ellipse outline inside the rectangle.
  virtual void Ellipse(const Rect& bounds, int width, int32_t color) = 0;
  // Text with the top left of its cell at (x, y), clipped to `clip`. Opaque
  // text first fills its cell with `background`.
  virtual void Text(int x, int y, std::string_view text, const FontSpec& font, int32_t color, const Rect& clip,
                    bool opaque = false, int32_t background = 0xFFFFFF) = 0;
  virtual TextExtent MeasureText(std::string_view text, const FontSpec& font) = 0;
  // The small mark of a row that is redrawn from its formula (8 x 8 pixels).
  virtual void QuickUpdateMark(int x, int y) = 0;

  // Screen-only operations: inverting what is there. Surfaces that cannot
  // invert (files, printers) never get these calls from the chart drawing.
  virtual void InvertRect(const Rect& rect) = 0;
  virtual void InvertLine(int x1, int y1, int x2, int y2) = 0;
};

}  // namespace pulsor
