/*
 * Converts annotation positions between their stored form and the window. Content y becomes screen
 * y through the scroll offset of firstRow, absolute time becomes x through TimeToX, and row
 * indexes become base lines and bottoms. Results pass through ClampPixel, so later pixel
 * arithmetic stays within int. The Shift-snapping helpers and the text-box geometry build on these
 * conversions. OverOpaqueTextBox gives the hit tests one shared check for an opaque text box over
 * the pointer.
 */
#include "view/annotations/annotation_places.h"

#include <algorithm>
#include <cmath>

#include "document/chart_ops.h"
#include "model/pixel_limits.h"
#include "model/time_value.h"
#include "view/annotations/annotation_moves.h"
#include "view/input/selection.h"

namespace pulsor {

int ClampPixel(long long v) { return static_cast<int>(std::clamp(v, -kPixelReach, kPixelReach)); }

int ClampPixel(double v) {
  // NaN reads as pixel 0; infinities clamp to the reach.
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, static_cast<double>(-kPixelReach), static_cast<double>(kPixelReach)));
}

int ContentToScreenY(const CPlsDoc& doc, int contentY) {
  // Computed in long long, so the subtraction cannot overflow int before the clamp; this is the
  // inverse of ContentYAt.
  const long long scrolled =
      static_cast<long long>(RowTopContentY(doc, std::max(doc.firstRow, 0))) - HeaderHeight(doc);
  return ClampPixel(contentY - scrolled);
}

int AnnotationX(const CPlsDoc& doc, double t) { return ClampPixel(std::floor(TimeToX(doc, t))); }

Rect AnnotationClip(const CPlsDoc& doc) {
  return Rect{WaveLeft(doc), HeaderHeight(doc), doc.viewWidth, doc.viewHeight};
}

bool ValidRow(const CPlsDoc& doc, int row) { return row >= 0 && row < static_cast<int>(doc.signals.size()); }

int RowBaselineContentY(const CPlsDoc& doc, int row) {
  const long long top = RowTopContentY(doc, row);
  // For an index outside the list, only the top that RowTopContentY gives for it is used, with no
  // row height added.
  if (!ValidRow(doc, row)) return ClampToInt(static_cast<double>(top));
  // The row's height as laid out, as the painters place its wave.
  return ClampToInt(static_cast<double>(top + ClampLength(doc.signals[static_cast<size_t>(row)].rowHeight) - 4));
}

int RowBaselineY(const CPlsDoc& doc, int row) { return ContentToScreenY(doc, RowBaselineContentY(doc, row)); }

bool RowBottomUnder(const CPlsDoc& doc, int y, int& contentBottom) {
  // The ruler band lies above every row, though RowAt reads it as the first.
  if (y < HeaderHeight(doc)) return false;
  const int row = RowAt(doc, y);
  if (row < 0) return false;
  // The next row's top minus 1 is the last pixel inside this row.
  contentBottom = RowTopContentY(doc, row + 1) - 1;
  return true;
}

double SnappedTimeAtX(const CPlsDoc& doc, int x) {
  double snappedX = x;
  // TrackingTimeAt's result is relative to the axis origin; adding originTime makes it absolute,
  // as annotation times are.
  return TrackingTimeAt(doc, snappedX) + doc.timeAxis.originTime;
}

int SnappedContentY(const CPlsDoc& doc, int y) {
  int bottom = 0;
  // Over a row this gives the row bottom; over the ruler band or below the rows, it gives the
  // plain content y.
  return RowBottomUnder(doc, y, bottom) ? bottom : ContentYAt(doc, y);
}

std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (;;) {
    // Always yields at least one line. Empty text gives one empty line, a trailing \r\n adds an
    // empty last line, and a lone \n does not split. Example: "a\r\nb" gives "a" and "b".
    const size_t end = text.find("\r\n");
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 2);
  }
}

FontSpec CommentFont(const SComment& comment) {
  // At a size a surface can draw, whatever size the file holds.
  return FontSpec{comment.fontFace, ClampFontHeight(comment.fontHeight), comment.fontWeight, comment.italic != 0};
}

Rect TextBoxRect(const CPlsDoc& doc, const SComment& comment, TextMeasure& measure) {
  const FontSpec font = CommentFont(comment);
  int widest = 0;
  for (std::string_view line : TextLines(comment.text)) {
    // Empty lines are not measured, so a box whose lines are all empty gets width 0.
    if (!line.empty()) widest = std::max(widest, measure.TextWidth(line, font));
  }
  // Left is the earlier of the two time corners; the width comes from the text alone, not from the
  // second time.
  const int left = std::min(AnnotationX(doc, comment.time1), AnnotationX(doc, comment.time2));
  const int ya = ContentToScreenY(doc, comment.y1);
  const int yb = ContentToScreenY(doc, comment.y2);
  // Top and bottom are the smaller and larger screen y, so the corners may be stored in either
  // order.
  return Rect{left, std::min(ya, yb), ClampPixel(static_cast<long long>(left) + widest), std::max(ya, yb)};
}

bool OverOpaqueTextBox(const CPlsDoc& doc, TextMeasure& measure, int x, int y) {
  for (const SComment& comment : doc.comments) {
    // Only opaque text boxes (type 0) count; other shapes never block the pointer.
    if (comment.type != 0 || !comment.opaque) continue;
    const Rect box = TextBoxRect(doc, comment, measure);
    // The edges are inclusive, matching TextBoxRect's right and bottom; the first covering box
    // answers.
    if (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom) return true;
  }
  return false;
}

}  // namespace pulsor
