/*
 * Keeps each DrawSurface call as a DrawCall appended to calls_, in call order, and paints nothing.
 * MeasureText is the one method that records nothing; it answers with TextWidth and the font's
 * height. Every recorded call starts from Call, so the fields a kind does not use keep their
 * defaults, and comparing recorded calls with == stays exact.
 */
#include "view/draw/recording_surface.h"

#include <algorithm>

namespace pulsor {

namespace {

// Only the kind is set; the caller fills in the fields its kind uses.
DrawCall Call(DrawCallKind kind) {
  DrawCall call;
  call.kind = kind;
  return call;
}

}  // namespace

// Counts in twelfths of the font height. Each ASCII byte adds 7, each UTF-8 lead byte adds 12, and
// continuation bytes (0x80–0xBF) add nothing, so one multibyte character counts once. For example,
// "A" followed by a two-byte character gives 19 twelfths: 19 pixels at height 12, and 19 * 6 / 12
// = 9 at height 6, because the division truncates.
int RecordingSurface::TextWidth(std::string_view text, int fontHeight) {
  long long twelfths = 0;
  for (unsigned char c : text) {
    if (c < 0x80) {
      twelfths += 7;
    } else if (c >= 0xC0) {  // the lead byte of a multibyte character
      twelfths += 12;
    }
  }
  // A negative height gives width 0; the product is taken in long long before it is narrowed.
  return static_cast<int>(twelfths * std::max(fontHeight, 0) / 12);
}

void RecordingSurface::FillRect(const Rect& rect, int32_t color) {
  DrawCall call = Call(DrawCallKind::FillRect);
  call.rect = rect;
  call.color = color;
  calls_.push_back(std::move(call));
}

void RecordingSurface::FillHatched(const Rect& rect, int32_t color) {
  DrawCall call = Call(DrawCallKind::FillHatched);
  call.rect = rect;
  call.color = color;
  calls_.push_back(std::move(call));
}

void RecordingSurface::Line(int x1, int y1, int x2, int y2, int width, int32_t color) {
  DrawCall call = Call(DrawCallKind::Line);
  call.x1 = x1;
  call.y1 = y1;
  call.x2 = x2;
  call.y2 = y2;
  call.width = width;
  call.color = color;
  calls_.push_back(std::move(call));
}

void RecordingSurface::Ellipse(const Rect& bounds, int width, int32_t color) {
  DrawCall call = Call(DrawCallKind::Ellipse);
  call.rect = bounds;
  call.width = width;
  call.color = color;
  calls_.push_back(std::move(call));
}

// The position goes in x1/y1 and the clip in rect; x2/y2 stay 0.
void RecordingSurface::Text(int x, int y, std::string_view text, const FontSpec& font, int32_t color,
                            const Rect& clip, bool opaque, int32_t background) {
  DrawCall call = Call(DrawCallKind::Text);
  call.x1 = x;
  call.y1 = y;
  call.rect = clip;
  call.text = std::string(text);
  call.font = font;
  call.color = color;
  call.opaque = opaque;
  call.background = background;
  calls_.push_back(std::move(call));
}

TextExtent RecordingSurface::MeasureText(std::string_view text, const FontSpec& font) {
  return TextExtent{TextWidth(text, font.height), font.height};
}

void RecordingSurface::QuickUpdateMark(int x, int y) {
  DrawCall call = Call(DrawCallKind::QuickUpdateMark);
  call.x1 = x;
  call.y1 = y;
  calls_.push_back(std::move(call));
}

void RecordingSurface::InvertRect(const Rect& rect) {
  DrawCall call = Call(DrawCallKind::InvertRect);
  call.rect = rect;
  calls_.push_back(std::move(call));
}

void RecordingSurface::InvertLine(int x1, int y1, int x2, int y2) {
  DrawCall call = Call(DrawCallKind::InvertLine);
  call.x1 = x1;
  call.y1 = y1;
  call.x2 = x2;
  call.y2 = y2;
  calls_.push_back(std::move(call));
}

}  // namespace pulsor
