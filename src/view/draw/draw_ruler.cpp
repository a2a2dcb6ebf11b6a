// Rulers (the band across the top and time-scale rows), grids and the
// origin marker.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "model/time_value.h"
#include "view/draw/draw.h"
#include "view/draw/draw_parts.h"
#include "view/geometry.h"

namespace pulsor {

using draw_parts::ChartFontSpec;
using draw_parts::Px;
using draw_parts::RulerUnits;

namespace {

constexpr int kMajorTick = 12;
constexpr int kMinorTick = 5;
constexpr int kMiddleTick = 8;

// One stretch of the ruler between two hidden ranges: the x range it covers
// and the absolute time at which it starts counting.
struct RulerPiece {
  int left = 0;
  int right = 0;
  double start = 0;
};

// Whether a tick at time t (relative to the origin) belongs to the piece. A
// tick before the piece's start lies in the hidden range before it and
// would only pile up on the range's collapsed x.
bool Shows(const CPlsDoc& doc, const RulerPiece& piece, double t, int x) {
  return x >= piece.left && t >= piece.start - doc.timeAxis.originTime;
}

// What every tick of one ruler shares.
struct RulerPen {
  DrawSurface& surface;
  const CPlsDoc& doc;
  int baseline;
  const Rect& clip;
  bool labels;
  bool inBand;
  FontSpec font;
};

void Tick(const RulerPen& pen, int x, int length) {
  DrawStyledLine(pen.surface, x, pen.baseline, x, pen.baseline - length, pen.clip, pen.doc.frameStyle, 1,
                 pen.doc.frameColor);
}

// A label centred on x with its top a tick and a line of text above the base
// line.
void Label(const RulerPen& pen, int x, const std::string& text) {
  const int width = pen.surface.MeasureText(text, pen.font).width;
  const int top = pen.baseline - pen.font.height - kMajorTick;
  pen.surface.Text(x - width / 2, top, text, pen.font, pen.doc.frameColor, pen.clip);
}

// A safety net against a ruler that cannot advance (times so large that a
// step is lost in their precision): no piece needs more ticks than it has
// pixels, bar a few.
long long TickBudget(const RulerPiece& piece) { return 4LL * (piece.right - piece.left) + 64; }

void DrawTimeTicks(const RulerPen& pen, const RulerPiece& piece) {
  const TimeAxis& axis = pen.doc.timeAxis;
  const double step = axis.tickTime;
  if (!(step > 0.0) || !std::isfinite(step)) return;
  double m = std::floor((piece.start - axis.originTime) / step);
  for (long long budget = TickBudget(piece); budget > 0; --budget, m += 1.0) {
    const double t = m * step;
    const int x = Px(OffsetToX(pen.doc, t));
    if (x >= piece.right) return;
    if (Shows(pen.doc, piece, t, x)) {
      Tick(pen, x, kMajorTick);
      // The band leaves 0 to the origin marker's own label.
      if (pen.labels && !(pen.inBand && m == 0.0)) Label(pen, x, FormatTime(t));
    }
    for (int k = 1; k <= 9; ++k) {
      const double tk = t + k * (step / 10.0);
      const int xk = Px(OffsetToX(pen.doc, tk));
      if (xk >= piece.right) return;
      if (Shows(pen.doc, piece, tk, xk)) Tick(pen, xk, k == 5 ? kMiddleTick : kMinorTick);
    }
    if (m + 1.0 == m) return;
  }
}

// The first index at or after n whose tick is drawn after the one at x: when
// units are narrower than a pixel the walk jumps to the next pixel instead
// of visiting every unit in between.
double NextTickIndex(const CPlsDoc& doc, double n, int x, double unit) {
  const double jump = std::floor(XToOffset(doc, x) / unit);
  return std::max(n + 1.0, std::isfinite(jump) ? jump : n + 1.0);
}

std::string WithUnitText(const std::string& number, std::string_view unitText, int unitMode) {
  switch (unitMode) {
    case 1: return std::string(unitText) + number;
    case 2: return number + std::string(unitText);
    default: return number;
  }
}

std::string IntegerText(double n) {
  char text[32];
  // + 0.0 turns a negative zero (ceil of -0.5) into 0, never "-0".
  std::snprintf(text, sizeof text, "%.0f", n + 0.0);
  return text;
}

void DrawUnitTicks(const RulerPen& pen, const RulerPiece& piece, const RulerUnits& units) {
  const double unit = units.unitWidth;
  const double origin = pen.doc.timeAxis.originTime;
  double k = std::floor((piece.start - origin) / unit);
  for (long long budget = TickBudget(piece); budget > 0 && std::isfinite(k); --budget) {
    const int x = Px(OffsetToX(pen.doc, k * unit));
    if (x >= piece.right) return;
    if (Shows(pen.doc, piece, k * unit, x)) {
      Tick(pen, x, kMajorTick);
      if (pen.labels && !(pen.inBand && k == 0.0)) {
        Label(pen, x, WithUnitText(IntegerText(k), units.unitText, units.unitMode));
      }
    }
    k = NextTickIndex(pen.doc, k, x, unit);
  }
}

double Modulo360(double n) {
  const double r = std::fmod(n, 360.0);
  return r < 0 ? r + 360.0 : r;
}

// The first degree count at or after n that gets a tick: a multiple of the
// interval, counted within each turn when the ruler loops at 360.
double NextLabelledDegree(double n, double interval, bool loop) {
  if (!loop) return std::ceil(n / interval) * interval;
  const double turn = n - Modulo360(n);
  const double inTurn = std::ceil(Modulo360(n) / interval) * interval;
  return inTurn >= 360.0 ? turn + 360.0 : turn + inTurn;
}

void DrawDegreeTicks(const RulerPen& pen, const RulerPiece& piece, const RulerUnits& units) {
  const double degree = -units.unitWidth;
  const double origin = pen.doc.timeAxis.originTime;
  // The interval is typed as a whole number of degrees; a file without one
  // ticks every degree.
  double interval = std::abs(static_cast<double>(AtoI(units.unitText)));
  if (interval < 1.0) interval = 1.0;
  const bool loop = units.unitMode == 1;
  double n = NextLabelledDegree(std::floor((piece.start - origin) / degree), interval, loop);
  for (long long budget = TickBudget(piece); budget > 0 && std::isfinite(n); --budget) {
    const int x = Px(OffsetToX(pen.doc, n * degree));
    if (x >= piece.right) return;
    if (Shows(pen.doc, piece, n * degree, x)) {
      Tick(pen, x, kMajorTick);
      if (pen.labels && !(pen.inBand && n == 0.0)) {
        Label(pen, x, IntegerText(loop ? Modulo360(n) : n) + "\xC2\xB0");
      }
    }
    n = NextLabelledDegree(NextTickIndex(pen.doc, n, x, degree), interval, loop);
  }
}

void DrawRulerPiece(const RulerPen& pen, const RulerPiece& piece, const RulerUnits& units) {
  if (units.unitWidth > 0.0 && std::isfinite(units.unitWidth)) {
    DrawUnitTicks(pen, piece, units);
  } else if (units.unitWidth < 0.0 && std::isfinite(units.unitWidth)) {
    DrawDegreeTicks(pen, piece, units);
  } else {
    DrawTimeTicks(pen, piece);
  }
  DrawStyledLine(pen.surface, piece.left, pen.baseline, piece.right, pen.baseline, pen.clip, pen.doc.frameStyle, 1,
                 pen.doc.frameColor);
}

// Grid lines of one grid over `area`: every multiple of the step from the
// left edge on, leaving out those hidden inside a collapsed range.
void DrawGridLines(DrawSurface& surface, const CPlsDoc& doc, const GridLine& grid, const Rect& area) {
  const TimeAxis& axis = doc.timeAxis;
  const double step = grid.step;
  double startTime = axis.leftTime;
  if (area.left > WaveLeft(doc)) startTime = std::max(startTime, XToTime(doc, area.left));
  // One step earlier than the pixel's time, so a line on the area's first
  // pixel is not lost to rounding.
  double m = std::floor((startTime - axis.originTime) / step) - (area.left > WaveLeft(doc) ? 1.0 : 0.0);
  for (long long budget = 4LL * area.Width() + 64; budget > 0 && std::isfinite(m); --budget) {
    const double t = axis.originTime + m * step;
    const int hidden = HiddenRangeStrictlyContaining(axis, t);
    if (hidden >= 0) {
      const double after = std::ceil((axis.hiddenRanges[hidden].end - axis.originTime) / step);
      m = std::max(m + 1.0, after);
      continue;
    }
    const int x = Px(TimeToX(doc, t));
    if (x > area.right) return;
    DrawStyledLine(surface, x, area.top, x, area.bottom, area, grid.style, 0, grid.color);
    m += 1.0;
  }
}

}  // namespace

namespace draw_parts {

void DrawRuler(DrawSurface& surface, const CPlsDoc& doc, int baseline, const Rect& clip, const RulerUnits& units,
               bool inBand) {
  const int waveLeft = WaveLeft(doc);
  const int viewRight = doc.viewWidth;
  if (waveLeft >= viewRight) return;
  const TimeAxis& axis = doc.timeAxis;
  const RulerPen pen{surface, doc, baseline, clip, !inBand || axis.rulerMode == 3, inBand, ChartFontSpec(doc)};
  const auto& ranges = axis.hiddenRanges;
  // Pieces between the hidden ranges, so the labels go on after a range with
  // the time at which it ends.
  for (size_t i = 0; i <= ranges.size(); ++i) {
    RulerPiece piece;
    piece.left = i == 0 ? waveLeft : std::max(waveLeft, Px(TimeToX(doc, ranges[i - 1].start)));
    piece.right = i < ranges.size() ? std::min(viewRight, Px(TimeToX(doc, ranges[i].start))) : viewRight;
    piece.start = i == 0 ? axis.leftTime : std::max(axis.leftTime, ranges[i - 1].end);
    if (piece.left >= viewRight) return;
    if (piece.right > piece.left) DrawRulerPiece(pen, piece, units);
  }
}

}  // namespace draw_parts

void DrawBandRuler(DrawSurface& surface, const CPlsDoc& doc) {
  const TimeAxis& axis = doc.timeAxis;
  if (axis.rulerMode < 2) return;
  const int header = HeaderHeight(doc);
  // The band's base line lies on its bottom edge; the clip takes it in.
  const Rect clip{WaveLeft(doc), 0, doc.viewWidth, header + 1};
  draw_parts::DrawRuler(surface, doc, header, clip, {axis.scaleUnitWidth, axis.scaleUnitText, axis.scaleUnitMode},
                        true);
}

void DrawGrids(DrawSurface& surface, const CPlsDoc& doc, const Rect& wanted) {
  // Grid lines run the height of the area; only the part inside the window
  // is drawn, so a dotted grid down a mask of a very tall row costs what shows.
  const Rect area{std::max(wanted.left, 0), std::max(wanted.top, 0), std::min(wanted.right, doc.viewWidth),
                  std::min(wanted.bottom, doc.viewHeight)};
  if (area.Empty()) return;
  const double timePerPixel = TimePerPixel(doc);
  for (const GridLine& grid : doc.timeAxis.grids) {
    // A grid finer than a pixel would only paint the area over.
    if (!grid.show || !(grid.step > timePerPixel) || !std::isfinite(grid.step)) continue;
    DrawGridLines(surface, doc, grid, area);
  }
}

void DrawOriginMarker(DrawSurface& surface, const CPlsDoc& doc) {
  const TimeAxis& axis = doc.timeAxis;
  if (HiddenRangeStrictlyContaining(axis, axis.originTime) >= 0) return;
  const int x = Px(TimeToX(doc, axis.originTime));
  if (x < WaveLeft(doc) || x > doc.viewWidth) return;
  const int header = HeaderHeight(doc);
  DrawStyledLine(surface, x, header - kMajorTick, x, doc.viewHeight, draw_parts::ClientRect(doc), axis.originStyle,
                 axis.originWidth, axis.originColor);
  const FontSpec font = ChartFontSpec(doc);
  const int width = surface.MeasureText(axis.originLabel, font).width;
  const Rect band{WaveLeft(doc), 0, doc.viewWidth, header};
  surface.Text(x - width / 2, header - font.height - kMajorTick, axis.originLabel, font, axis.originColor, band);
}

}  // namespace pulsor
