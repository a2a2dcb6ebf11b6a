// Cursors, turnaround marks, text boxes, shapes and marks on the chart.

#include "view/draw/draw_annotations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "document/chart_ops.h"
#include "model/pixel_limits.h"
#include "model/time_value.h"
#include "view/annotations/annotation_places.h"
#include "view/annotations/annotation_tools.h"
#include "view/annotations/cursors.h"
#include "view/draw/draw.h"
#include "view/geometry.h"
#include "view/annotations/marks.h"

namespace pulsor {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The cyan of the cursors' hot spots.
constexpr int32_t kHotSpotColor = 0xFFFF00;
constexpr int kHotSpotWidth = 2;
// A width cursor narrower than this draws its arrows from outside.
constexpr int kNarrowCursor = 18;
// An arrowhead's strokes reach this far back along its line.
constexpr double kArrowLength = 8.0;

int Floor(double v) { return ClampToInt(std::floor(v)); }

// One pen for all the lines of an annotation.
struct Pen {
  DrawSurface& surface;
  Rect clip;
  int style = LINE_SOLID;
  int width = 1;
  int32_t color = 0;

  void Line(int x1, int y1, int x2, int y2) const {
    DrawStyledLine(surface, x1, y1, x2, y2, clip, style, width, color);
  }
  // The four sides of the box between two corners.
  void Box(int x1, int y1, int x2, int y2) const {
    Line(x1, y1, x2, y1);
    Line(x2, y1, x2, y2);
    Line(x2, y2, x1, y2);
    Line(x1, y2, x1, y1);
  }
};

struct Point {
  int x = 0;
  int y = 0;
};

// A line through several points. Solid lines are drawn chord by chord;
// dashes and dots run on round the corners, so a curve keeps its pattern.
// Only the part of each chord inside the clip is walked.
void Polyline(const Pen& pen, const std::vector<Point>& points) {
  if (pen.style == LINE_NONE || points.size() < 2) return;
  if (pen.style != LINE_DASHED && pen.style != LINE_DOTTED) {
    for (size_t i = 1; i < points.size(); ++i) pen.Line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    return;
  }
  // The pen as DrawStyledLine draws it, so the dash step stays a few pixels.
  const int w = std::max(ClampPenWidth(pen.width), 1);
  const double dash = pen.style == LINE_DASHED ? w + 3 : w;
  const double period = pen.style == LINE_DASHED ? w + 4 : w + 1;
  double start = 0;  // distance along the line at the chord's start
  for (size_t i = 1; i < points.size(); ++i) {
    const Point a = points[i - 1], b = points[i];
    const double length = std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
    if (length == 0) continue;
    double ax = a.x, ay = a.y, bx = b.x, by = b.y;
    if (ClipSegment(ax, ay, bx, by, pen.clip.left, pen.clip.top, pen.clip.right - 1, pen.clip.bottom - 1)) {
      const double first = start + std::hypot(ax - a.x, ay - a.y);
      const double last = start + std::hypot(bx - a.x, by - a.y);
      const auto at = [&](double d, int& x, int& y) {
        const double f = (d - start) / length;
        x = static_cast<int>(std::lround(a.x + f * (b.x - a.x)));
        y = static_cast<int>(std::lround(a.y + f * (b.y - a.y)));
      };
      for (double h = std::floor(first / period) * period; h < last; h += period) {
        const double from = std::max(h, first), to = std::min(h + dash, last);
        if (to <= from) continue;
        int x1, y1, x2, y2;
        at(from, x1, y1);
        at(to, x2, y2);
        DrawStyledLine(pen.surface, x1, y1, x2, y2, pen.clip, LINE_SOLID, pen.width, pen.color);
      }
    }
    start += length;
  }
}

bool Inside(const Rect& r, const Rect& clip) {
  return r.left >= clip.left && r.top >= clip.top && r.right < clip.right && r.bottom < clip.bottom;
}

// An ellipse in the box: the surface's own when it is solid and wholly
// visible, else a polygon that is clipped and styled like every line.
void StyledEllipse(const Pen& pen, const Rect& box) {
  if (pen.style == LINE_NONE) return;
  if (pen.style == LINE_SOLID && Inside(box, pen.clip)) {
    pen.surface.Ellipse(box, ClampPenWidth(pen.width), pen.color);
    return;
  }
  const double cx = (box.left + static_cast<double>(box.right)) / 2.0;
  const double cy = (box.top + static_cast<double>(box.bottom)) / 2.0;
  const double rx = std::fabs(box.right - static_cast<double>(box.left)) / 2.0;
  const double ry = std::fabs(box.bottom - static_cast<double>(box.top)) / 2.0;
  const int sides = static_cast<int>(std::clamp(std::ceil(kPi * (rx + ry) / 3.0), 12.0, 360.0));
  std::vector<Point> points;
  for (int i = 0; i <= sides; ++i) {
    const double angle = 2.0 * kPi * i / sides;
    points.push_back({static_cast<int>(std::lround(cx + rx * std::cos(angle))),
                      static_cast<int>(std::lround(cy + ry * std::sin(angle)))});
  }
  Polyline(pen, points);
}

// An arrowhead with its tip at p, its two strokes reaching back towards q.
// Nothing when the two points are one.
void Arrowhead(const Pen& pen, Point p, Point q) {
  const double dx = q.x - p.x, dy = q.y - p.y;
  const double length = std::hypot(dx, dy);
  if (length == 0) return;
  const double h = kArrowLength * dx / length;
  const double m = kArrowLength * dy / length;
  pen.Line(p.x, p.y, Floor(p.x + h - std::floor(m / 2)), Floor(p.y + m + std::floor(h / 2)));
  pen.Line(p.x, p.y, Floor(p.x + h + std::floor(m / 2)), Floor(p.y + m - std::floor(h / 2)));
}

// The shape at a cursor's end, at p, pointing towards q.
void EndShape(const Pen& pen, int shape, Point p, Point q) {
  if (shape == kEndCircle) {
    StyledEllipse(pen, Rect{p.x - 3, p.y - 3, p.x + 3, p.y + 3});
  } else if (shape == kEndArrow) {
    Arrowhead(pen, p, q);
  }
}

// A cursor's font size as drawn, whatever size the file holds.
int CursorFontHeight(const SCursor& c) { return ClampFontHeight(c.fontHeight); }

FontSpec CursorFont(const SCursor& c, int height) {
  return FontSpec{c.fontFace, ClampFontHeight(height), c.fontWeight, c.italic != 0};
}

int SubscriptHeight(int height) { return static_cast<int>(static_cast<long long>(height) * 5 / 6); }

// A text with the subscript markup. `normal` is the font of the normal
// pieces; the subscript pieces are 5/6 of its height and lowered to share
// its bottom. With `lastNormal` the last piece is never a subscript.
struct MarkedText {
  std::string text;  // the pieces point into it
  std::vector<TextPiece> pieces;
  FontSpec normal;
  FontSpec subscript;

  MarkedText(const MarkedText&) = delete;
  MarkedText& operator=(const MarkedText&) = delete;
  MarkedText(std::string marked, const FontSpec& font, bool lastNormal)
      : text(std::move(marked)), pieces(SplitSubscripts(text)), normal(font), subscript(font) {
    subscript.height = SubscriptHeight(font.height);
    if (lastNormal) pieces.back().subscript = false;
  }

  const FontSpec& FontOf(const TextPiece& piece) const { return piece.subscript ? subscript : normal; }

  int Width(DrawSurface& surface) const {
    long long width = 0;
    for (const TextPiece& piece : pieces) {
      if (!piece.text.empty()) width += surface.MeasureText(piece.text, FontOf(piece)).width;
    }
    return ClampPixel(width);
  }

  // Drawn opaque, the normal pieces' top at `top`.
  void Draw(DrawSurface& surface, int x, int top, int32_t color, int32_t background, const Rect& clip) const {
    for (const TextPiece& piece : pieces) {
      if (piece.text.empty()) continue;
      const FontSpec& font = FontOf(piece);
      const int y = piece.subscript ? top + normal.height - subscript.height : top;
      surface.Text(x, y, piece.text, font, color, clip, true, background);
      x = ClampPixel(static_cast<long long>(x) + surface.MeasureText(piece.text, font).width);
    }
  }
};

Rect Intersection(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// ---- Cursors -------------------------------------------------------------------------------

// What a cursor's drawing needs of its place on the screen.
struct CursorPlace {
  int x1 = 0, x2 = 0;  // the ends' x
  int b1 = 0, b2 = 0;  // their rows' base lines
  int e = 0;           // the label line
  bool hidden1 = false, hidden2 = false;
};

CursorPlace PlaceOf(const CPlsDoc& doc, const SCursor& c) {
  CursorPlace p;
  p.x1 = AnnotationX(doc, c.time1);
  p.x2 = AnnotationX(doc, c.time2);
  p.b1 = RowBaselineY(doc, c.row1);
  p.b2 = RowBaselineY(doc, c.row2);
  p.e = ContentToScreenY(doc, c.labelY);
  p.hidden1 = HiddenRangeStrictlyContaining(doc.timeAxis, c.time1) >= 0;
  p.hidden2 = HiddenRangeStrictlyContaining(doc.timeAxis, c.time2) >= 0;
  return p;
}

bool CursorDrawn(const CPlsDoc& doc, const SCursor& c) {
  if (!ValidRow(doc, c.row1) || !ValidRow(doc, c.row2)) return false;
  const int range = HiddenRangeStrictlyContaining(doc.timeAxis, c.time1);
  return range < 0 || range != HiddenRangeStrictlyContaining(doc.timeAxis, c.time2);
}

const CSignal& Row(const CPlsDoc& doc, int row) { return doc.signals[static_cast<size_t>(row)]; }

std::string CursorText(const SCursor& c) {
  const std::string width = FormatTime(c.time2 - c.time1);
  switch (c.textMode) {
    case kCursorTextWidth: return width;
    case kCursorTextLabel: return c.label;
    case kCursorTextBoth: return c.label + " " + width;
    default: return {};
  }
}

// The text of a width or trigger cursor, its left at x and its bottom at
// `bottom`, opaque on the background, clipped from x to the right.
void LabelText(DrawSurface& surface, const CPlsDoc& doc, const SCursor& c, const MarkedText& text, int x,
               int bottom, const Rect& clip) {
  const int top = ClampPixel(static_cast<long long>(bottom) - CursorFontHeight(c) - 2);
  const Rect box = Intersection(Rect{x, top, clip.right, bottom}, clip);
  if (box.Empty()) return;
  text.Draw(surface, x, top, c.color, doc.backgroundColor, box);
}

void ThresholdMark(DrawSurface& surface, const CPlsDoc& doc, const SCursor& c, const Pen& pen, int end, int x,
                   int b) {
  const int row = end == 1 ? c.row1 : c.row2;
  const Threshold threshold = ThresholdAt(doc, Row(doc, row), end == 1 ? c.time1 : c.time2);
  if (threshold.height < 0) return;
  const int y = ClampPixel(static_cast<long long>(b) - threshold.height);
  pen.Line(x - 3, y, x + 3, y);
  const std::string& label = end == 1 ? c.leftThreshold : c.rightThreshold;
  if (label.empty()) return;
  const int h = SubscriptHeight(CursorFontHeight(c));
  const MarkedText text(label, CursorFont(c, h), false);
  const int left = threshold.left ? x - 2 - text.Width(surface) : x + 2;
  text.Draw(surface, left, y - h / 2, c.color, doc.backgroundColor, pen.clip);
}

void DrawWidthCursor(DrawSurface& surface, const CPlsDoc& doc, const SCursor& c, const Pen& pen) {
  const CursorPlace p = PlaceOf(doc, c);
  const bool narrow = std::abs(p.x2 - p.x1) < kNarrowCursor;
  for (int end : {1, 2}) {
    if (end == 1 ? p.hidden1 : p.hidden2) continue;
    const int x = end == 1 ? p.x1 : p.x2;
    const int b = end == 1 ? p.b1 : p.b2;
    const int other = end == 1 ? p.x2 : p.x1;
    pen.Line(x, b, x, ClampPixel(static_cast<long long>(b) - Row(doc, end == 1 ? c.row1 : c.row2).WaveHeight()));
    pen.Line(x, b, x, p.e < b ? p.e - 6 : p.e + 6);
    if (c.showThreshold) ThresholdMark(surface, doc, c, pen, end, x, b);
    int toward = other;
    if (narrow) {
      // The arrowheads sit outside and point inwards; of two ends at one x
      // the first counts as the left one.
      const bool rightOfOther = x > other || (x == other && end == 2);
      toward = other + (rightOfOther ? kNarrowCursor : -kNarrowCursor);
    }
    EndShape(pen, end == 1 ? c.leftEndShape : c.rightEndShape, {x, p.e}, {toward, p.e});
  }
  const int left = std::min(p.x1, p.x2), right = std::max(p.x1, p.x2);
  if (narrow) {
    pen.Line(right + kNarrowCursor, p.e, left - kNarrowCursor, p.e);
  } else {
    pen.Line(p.x1, p.e, p.x2, p.e);
  }
  const MarkedText text(CursorText(c), CursorFont(c, c.fontHeight), c.textMode == kCursorTextBoth);
  const int w = text.Width(surface);
  int tx = Floor((static_cast<double>(p.x1) + p.x2 - w) / 2.0);
  if (tx < left) tx = c.textOutLeft ? ClampPixel(static_cast<long long>(left) - w) : right;
  LabelText(surface, doc, c, text, tx, p.e, pen.clip);
}

// The y of a trigger cursor's end by its end height: the top or the bottom
// of the wave band, or on the wave (mid-band where the wave has no level).
int TriggerEndY(const CPlsDoc& doc, const SCursor& c, int end, int baseline) {
  const CSignal& row = Row(doc, end == 1 ? c.row1 : c.row2);
  switch (end == 1 ? c.leftEndHeight : c.rightEndHeight) {
    case kEndHeightTop: return ClampPixel(static_cast<long long>(baseline) - row.WaveHeight());
    case kEndHeightBottom: return baseline;
    default: {
      const int level = row.LevelAt(end == 1 ? c.time1 : c.time2, doc.timeAxis.originTime);
      return ClampPixel(static_cast<long long>(baseline) - (level == -1 ? row.WaveHeight() / 2 : level));
    }
  }
}

// A circular arc through (x, top) and (x, top + s) bulging `side` (1 right,
// -1 left) in 18 chords.
void SCurve(const Pen& pen, int x, int ya, int yb, int side) {
  const int top = std::min(ya, yb);
  const double s = std::abs(yb - ya);
  std::vector<Point> points;
  for (int i = 0; i <= 18; ++i) {
    const double theta = (-45.0 + 5.0 * i) * kPi / 180.0;
    const double X = 0.5 * std::sqrt(2.0) * std::cos(theta) - 0.5;
    const double Y = 0.5 * std::sqrt(2.0) * std::sin(theta) + 0.5;
    points.push_back({x + side * static_cast<int>(std::trunc(X * s)), top + static_cast<int>(std::trunc(Y * s))});
  }
  // Chord by chord, as the curve is defined.
  for (size_t i = 1; i < points.size(); ++i) pen.Line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

// A quarter ellipse from the end (x, y), leaving it vertically, to the label
// line at (m, e), arriving horizontally: nine chords.
void QuarterEllipse(const Pen& pen, int x, int y, int m, int e) {
  if (y == e) {
    pen.Line(x, y, m, e);
    return;
  }
  Point from{x, y};
  for (int degrees = 11; degrees <= 91; degrees += 10) {
    const double phi = degrees * kPi / 180.0;
    const Point to{Floor(m + (x - m) * std::cos(phi)), Floor(y + (e - y) * std::sin(phi))};
    pen.Line(from.x, from.y, to.x, to.y);
    from = to;
  }
}

void DrawTriggerCursor(DrawSurface& surface, const CPlsDoc& doc, const SCursor& c, const Pen& pen) {
  const CursorPlace p = PlaceOf(doc, c);
  const int y1 = TriggerEndY(doc, c, 1, p.b1);
  const int y2 = TriggerEndY(doc, c, 2, p.b2);
  const int m = Floor((static_cast<double>(p.x1) + p.x2) / 2.0);
  if (p.x1 == p.x2) {
    SCurve(pen, p.x1, y1, p.e, 1);
    SCurve(pen, p.x1, p.e, y2, -1);
    const int lean = std::abs(y1 - y2) / 6;
    EndShape(pen, c.leftEndShape, {p.x1, y1}, {p.x1 + lean, y2});
    EndShape(pen, c.rightEndShape, {p.x1, y2}, {p.x1 - lean, y1});
  } else {
    QuarterEllipse(pen, p.x1, y1, m, p.e);
    QuarterEllipse(pen, p.x2, y2, m, p.e);
    const auto shape = [&](int end, int x, int y, bool hidden, int other) {
      const Point toward = hidden || std::abs(y - p.e) >= 5 ? Point{(4 * x + m) / 5, p.e} : Point{other, y};
      EndShape(pen, end == 1 ? c.leftEndShape : c.rightEndShape, {x, y}, toward);
    };
    shape(1, p.x1, y1, p.hidden1, p.x2);
    shape(2, p.x2, y2, p.hidden2, p.x1);
  }
  const MarkedText text(CursorText(c), CursorFont(c, c.fontHeight), c.textMode == kCursorTextBoth);
  const int w = text.Width(surface);
  const bool firstIsLeft = p.x1 <= p.x2;
  // The end on the text's side: the left one when the text goes left.
  const int sideY = (c.textOutLeft != 0) == firstIsLeft ? y1 : y2;
  const int bottom = sideY < p.e ? ClampPixel(static_cast<long long>(p.e) + CursorFontHeight(c) + 2) : p.e;
  LabelText(surface, doc, c, text, c.textOutLeft ? ClampPixel(static_cast<long long>(m) - w) : m, bottom, pen.clip);
}

void DrawTurnaroundMark(const CPlsDoc& doc, const SCursor& c, const Pen& pen) {
  const ScreenPoint centre = TurnaroundCentre(doc, c);
  // A font of any size gives a circle that fits the screen's arithmetic.
  const int r = static_cast<int>(std::clamp(Row(doc, c.row1).fontHeight * 3LL / 5, 4LL, 1LL << 20));
  const int g = r / 2;
  const int x = centre.x, cy = centre.y;
  StyledEllipse(pen, Rect{x - r, cy - r, x + r, cy + r});
  pen.Line(x + 1, cy - r, x + 1 - g, cy - r - g);
  pen.Line(x + 1, cy - r, x + 1 - g, cy - r + g);
  pen.Line(x - 1, cy + r - 1, x - 1 + g, cy + r - g - 1);
  pen.Line(x - 1, cy + r - 1, x - 1 + g, cy + r + g - 1);
}

void DrawHotSpots(DrawSurface& surface, const CPlsDoc& doc, const SCursor& c, const Rect& clip) {
  const Pen pen{surface, clip, LINE_SOLID, kHotSpotWidth, kHotSpotColor};
  if (c.type == CURSOR_TURNAROUND) {
    const ScreenPoint centre = TurnaroundCentre(doc, c);
    pen.Box(centre.x - 3, centre.y - 3, centre.x + 3, centre.y + 3);
    return;
  }
  const CursorPlace p = PlaceOf(doc, c);
  pen.Box(std::min(p.x1, p.x2) - 3, p.e - 2, std::max(p.x1, p.x2) + 3, p.e + 3);
  for (int end : {1, 2}) {
    const CSignal& row = Row(doc, end == 1 ? c.row1 : c.row2);
    const int x = end == 1 ? p.x1 : p.x2;
    const int b = end == 1 ? p.b1 : p.b2;
    pen.Box(x - 3, b, x + 3, ClampPixel(static_cast<long long>(b) - (row.fitHeight ? row.rowHeight : row.fontHeight)));
  }
}

// ---- Shapes ----------------------------------------------------------------------------

void DrawTextBox(DrawSurface& surface, const CPlsDoc& doc, const SComment& c, const Pen& pen) {
  SurfaceMeasure measure(surface);
  const Rect box = TextBoxRect(doc, c, measure);
  const Rect inside = Intersection(Rect{box.left, box.top, box.right + 1, box.bottom + 1}, pen.clip);
  if (c.opaque && !inside.Empty()) surface.FillRect(inside, doc.backgroundColor);
  pen.Box(box.left, box.top, box.right, box.bottom);
  if (c.text.empty() || inside.Empty()) return;
  const FontSpec font = CommentFont(c);
  const int lineHeight = surface.MeasureText("calc", font).height;
  int y = box.top;
  for (std::string_view line : TextLines(c.text)) {
    // Lines below the box show nothing (and would count y past int).
    if (y >= inside.bottom) break;
    if (!line.empty()) surface.Text(box.left, y, line, font, c.color, inside);
    y += lineHeight;
  }
}

void DrawShape(DrawSurface& surface, const CPlsDoc& doc, const SComment& c, const Rect& clip) {
  const Pen pen{surface, clip, c.lineStyle, c.lineWidth, c.color};
  const int x1 = AnnotationX(doc, c.time1), x2 = AnnotationX(doc, c.time2);
  const int y1 = ContentToScreenY(doc, c.y1), y2 = ContentToScreenY(doc, c.y2);
  switch (c.type) {
    case SHAPE_TEXT_BOX: DrawTextBox(surface, doc, c, pen); break;
    case SHAPE_RECTANGLE: pen.Box(x1, y1, x2, y2); break;
    case SHAPE_CIRCLE:
      StyledEllipse(pen, Rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
      break;
    case SHAPE_LINE: pen.Line(x1, y1, x2, y2); break;
    case SHAPE_ARROW:
      pen.Line(x1, y1, x2, y2);
      Arrowhead(pen, {x2, y2}, {x1, y1});
      break;
    default: break;
  }
}

}  // namespace

std::vector<TextPiece> SplitSubscripts(std::string_view text) {
  std::vector<TextPiece> pieces;
  bool subscript = false;
  for (;;) {
    const size_t cut = text.find("__");
    pieces.push_back(TextPiece{text.substr(0, cut), subscript});
    if (cut == std::string_view::npos) return pieces;
    text.remove_prefix(cut + 2);
    subscript = !subscript;
  }
}

void DrawCursorLayer(DrawSurface& surface, const CPlsDoc& doc, const DrawOptions& options) {
  const Rect clip = AnnotationClip(doc);
  if (clip.Empty()) return;
  if (!options.printing && doc.markHotSpots) {
    for (const SCursor& c : doc.cursors) {
      if (CursorDrawn(doc, c)) DrawHotSpots(surface, doc, c, clip);
    }
  }
  for (const SCursor& c : doc.cursors) {
    if (!CursorDrawn(doc, c)) continue;
    const Pen pen{surface, clip, c.lineStyle, c.lineWidth, c.color};
    switch (c.type) {
      case CURSOR_WIDTH: DrawWidthCursor(surface, doc, c, pen); break;
      case CURSOR_TRIGGER: DrawTriggerCursor(surface, doc, c, pen); break;
      case CURSOR_TURNAROUND: DrawTurnaroundMark(doc, c, pen); break;
      default: break;
    }
  }
}

void DrawShapeLayer(DrawSurface& surface, const CPlsDoc& doc, const DrawOptions&) {
  const Rect clip = AnnotationClip(doc);
  if (clip.Empty()) return;
  for (const SComment& c : doc.comments) DrawShape(surface, doc, c, clip);
}

void DrawMarkLayer(DrawSurface& surface, const CPlsDoc& doc, const DrawOptions&) {
  const Rect clip{WaveLeft(doc), 0, doc.viewWidth, doc.viewHeight};
  if (clip.Empty()) return;
  const FontSpec font{doc.chartFont.face, ClampFontHeight(doc.chartFont.height), doc.chartFont.weight,
                      doc.chartFont.italic != 0};
  const int header = HeaderHeight(doc);
  SurfaceMeasure measure(surface);
  for (const SMark& mark : doc.marks) {
    if (!MarkShown(doc, mark)) continue;
    const Pen pen{surface, clip, mark.lineStyle, mark.lineWidth, mark.color};
    const int x = AnnotationX(doc, mark.time);
    if (mark.flags & kMarkShowLine) pen.Line(x, header, x, doc.viewHeight);
    const Rect box = MarkLabelBox(doc, mark, measure);
    const bool label = (mark.flags & kMarkShowLabel) != 0;
    if ((mark.flags & kMarkLabelFrame) && !label) {
      const Rect fill = Intersection(Rect{box.left, box.top, box.right + 1, box.bottom + 1}, clip);
      if (!fill.Empty()) surface.FillRect(fill, doc.backgroundColor);
    }
    if (label) {
      surface.Text(box.left, box.top + 1, MarkLabelText(mark), font, mark.color, clip, true, doc.backgroundColor);
    }
    if (mark.flags & kMarkLabelFrame) pen.Box(box.left, box.top, box.right, box.bottom);
  }
}

void DrawShapeSelectionFrames(DrawSurface& surface, const CPlsDoc& doc, const DrawOptions& options) {
  if (options.printing) return;
  const Pen pen{surface, AnnotationClip(doc), LINE_DOTTED, 1, doc.frameColor};
  for (const SComment& c : doc.comments) {
    if (!c.selected) continue;
    const int x1 = AnnotationX(doc, c.time1), x2 = AnnotationX(doc, c.time2);
    const int y1 = ContentToScreenY(doc, c.y1), y2 = ContentToScreenY(doc, c.y2);
    pen.Box(std::min(x1, x2) - 2, std::min(y1, y2) - 2, std::max(x1, x2) + 2, std::max(y1, y2) + 2);
  }
}

void DrawShapeRubberBand(DrawSurface& surface, const CPlsDoc& doc, const DrawOptions& options) {
  if (options.printing || !options.shapeRubberBand) return;
  const Rect& band = *options.shapeRubberBand;
  const Pen pen{surface, AnnotationClip(doc), LINE_DOTTED, 1, doc.frameColor};
  pen.Box(band.left, band.top, band.right, band.bottom);
}

}  // namespace pulsor
