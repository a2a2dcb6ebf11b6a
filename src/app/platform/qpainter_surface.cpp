/*
 * Carries out the DrawSurface calls on a QPainter the caller owns, turning the chart's BGR
 * integers into QColors and its font specs into QFonts kept in a cache. Line remembers the pen it
 * last set, so a run of lines with the same width and colour skips setPen. Ellipse, Text and
 * InvertLine set other pens and mark that memory stale. Text, QuickUpdateMark and the invert calls
 * wrap their changes in save/restore, so clip, brush and composition mode do not leak into later
 * calls.
 */
#include "app/platform/qpainter_surface.h"

#include <QFontMetrics>
#include <algorithm>
#include <QPainter>

namespace pulsor {

// The low byte is red, the next green and the third blue, so 0x0000FF gives red and 0xFF0000 gives
// blue; the top byte is ignored.
QColor ToQColor(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

QFont ToQFont(const FontSpec& fontSpec) {
  QFont font(QString::fromStdString(fontSpec.face));
  // A zero or negative height is drawn one pixel high.
  font.setPixelSize(std::max(1, fontSpec.height));
  // Only weights of 700 and above draw bold; 600, for example, draws normal.
  font.setWeight(fontSpec.weight >= 700 ? QFont::Bold : QFont::Normal);
  font.setItalic(fontSpec.italic);
  font.setStyleStrategy(QFont::PreferMatch);
  return font;
}

QPainterSurface::QPainterSurface(QPainter& painter, bool vector) : painter_(painter), vector_(vector) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  if (vector_) painter_.setRenderHint(QPainter::NonCosmeticBrushPatterns, true);
}

const QFont& QPainterSurface::FontFor(const FontSpec& fontSpec) {
  // The key joins face, height, weight and italic, so each distinct spec builds its QFont once.
  QString key = QString::fromStdString(fontSpec.face) + QChar('/') + QString::number(fontSpec.height) + QChar('/') +
                QString::number(fontSpec.weight) + QChar('/') + QString::number(fontSpec.italic);
  auto it = fonts_.find(key);
  if (it == fonts_.end()) it = fonts_.insert(key, ToQFont(fontSpec));
  return it.value();
}

void QPainterSurface::FillRect(const Rect& rect, int32_t color) {
  if (rect.Empty()) return;
  painter_.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(color));
}

void QPainterSurface::FillHatched(const Rect& rect, int32_t color) {
  if (rect.Empty()) return;
  painter_.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), QBrush(ToQColor(color), Qt::FDiagPattern));
}

void QPainterSurface::Line(int x1, int y1, int x2, int y2, int width, int32_t color) {
  width = std::max(width, 1);  // 0 and 1 draw alike
  if (!linePenSet_ || width != linePenWidth_ || color != linePenColor_) {
    QPen pen(ToQColor(color));
    // Width 0 gives Qt's cosmetic pen, one device pixel wide whatever the transform.
    pen.setWidth(width <= 1 ? 0 : width);
    // A thin line leaves out its last pixel, so dots and dashes drawn as
    // short lines stay apart.
    pen.setCapStyle(width <= 1 ? Qt::FlatCap : Qt::RoundCap);
    painter_.setPen(pen);
    linePenSet_ = true;
    linePenWidth_ = width;
    linePenColor_ = color;
  }
  painter_.drawLine(x1, y1, x2, y2);
}

void QPainterSurface::Ellipse(const Rect& bounds, int width, int32_t color) {
  // This sets a pen of its own, so the pen Line remembers no longer holds.
  linePenSet_ = false;
  QPen pen(ToQColor(color));
  pen.setWidth(width <= 1 ? 0 : width);
  painter_.setPen(pen);
  painter_.setBrush(Qt::NoBrush);
  painter_.drawEllipse(QRect(bounds.left, bounds.top, bounds.Width(), bounds.Height()));
}

void QPainterSurface::Text(int x, int y, std::string_view text, const FontSpec& fontSpec, int32_t color, const Rect& clip,
                           bool opaque, int32_t background) {
  if (text.empty() || clip.Empty()) return;
  // The pen set below replaces Line's pen, so its memory is dropped.
  linePenSet_ = false;
  const QFont& font = FontFor(fontSpec);
  QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  QFontMetrics metrics(font);
  painter_.save();
  painter_.setClipRect(QRect(clip.left, clip.top, clip.Width(), clip.Height()), Qt::IntersectClip);
  if (opaque) {
    // The background box starts at (x, y) and spans the string's advance and the font's line
    // height, inside the same clip as the text.
    painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(string), metrics.height()), ToQColor(background));
  }
  painter_.setFont(font);
  painter_.setPen(ToQColor(color));
  // y is the top of the text; adding the ascent gives the baseline drawText expects.
  painter_.drawText(x, y + metrics.ascent(), string);
  painter_.restore();
}

TextExtent QPainterSurface::MeasureText(std::string_view text, const FontSpec& fontSpec) {
  QFontMetrics metrics(FontFor(fontSpec));
  QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return {metrics.horizontalAdvance(string), metrics.height()};
}

void QPainterSurface::QuickUpdateMark(int x, int y) {
  // A small filled triangle in the corner of the name cell.
  painter_.save();
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(QColor(0, 128, 0));
  const QPoint corner[3] = {QPoint(x, y), QPoint(x + 8, y), QPoint(x, y + 8)};
  painter_.drawPolygon(corner, 3);
  painter_.restore();
}

void QPainterSurface::InvertRect(const Rect& rect) {
  // XOR needs raster pixels, so vector output skips it; on a raster, inverting the same rect twice
  // restores it.
  if (vector_ || rect.Empty()) return;
  painter_.save();
  painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter_.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), Qt::white);
  painter_.restore();
}

void QPainterSurface::InvertLine(int x1, int y1, int x2, int y2) {
  // Reset before the vector check, matching the pen change that raster drawing makes.
  linePenSet_ = false;
  if (vector_) return;
  painter_.save();
  painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter_.setPen(QPen(Qt::white, 0));
  painter_.drawLine(x1, y1, x2, y2);
  painter_.restore();
}

}  // namespace pulsor
