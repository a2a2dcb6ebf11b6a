#pragma once
// The chart's drawing surface on a QPainter: the window, images, SVG and PDF
// files and the printer all draw through it.

#include <QFont>
#include <QHash>

#include "view/draw/draw_surface.h"

class QPainter;

namespace pulsor {

QColor ToQColor(int32_t bgr);
QFont ToQFont(const FontSpec& font);

class QPainterSurface : public DrawSurface {
 public:
  // `vector` is set for PDF, SVG and printers: they cannot invert and draw
  // hatching that scales with the page.
  explicit QPainterSurface(QPainter& painter, bool vector = false);
  QPainterSurface(const QPainterSurface&) = delete;
  QPainterSurface& operator=(const QPainterSurface&) = delete;

  void FillRect(const Rect& rect, int32_t color) override;
  void FillHatched(const Rect& rect, int32_t color) override;
  void Line(int x1, int y1, int x2, int y2, int width, int32_t color) override;
  void Ellipse(const Rect& bounds, int width, int32_t color) override;
  void Text(int x, int y, std::string_view text, const FontSpec& font, int32_t color, const Rect& clip, bool opaque,
            int32_t background) override;
  TextExtent MeasureText(std::string_view text, const FontSpec& font) override;
  void QuickUpdateMark(int x, int y) override;
  void InvertRect(const Rect& rect) override;
  void InvertLine(int x1, int y1, int x2, int y2) override;

 private:
  const QFont& FontFor(const FontSpec& font);

  QPainter& painter_;
  bool vector_;
  QHash<QString, QFont> fonts_;
  // The pen Line last set, while the painter still has it: a waveform's
  // lines mostly share one pen, and on a raster painter setting a pen costs
  // as much as drawing a short line. (Lines are still handed over one at a
  // time: the painter's line arrays and paths join neighbouring lines and so
  // would paint other pixels.) Whoever shares the painter with the surface
  // leaves its pen alone while the surface draws.
  bool linePenSet_ = false;
  int linePenWidth_ = 0;
  int32_t linePenColor_ = 0;
};

}  // namespace pulsor
