// The frame of a paint (the layers in their order), the line primitive and
// the overlays around the rows: row and column lines, the frame, hidden-range
// marks, the print-area outline, the embedded-item area, the selection and
// the tracking line.

#include "view/draw/draw.h"

#include <algorithm>
#include <cmath>

#include "model/pixel_limits.h"
#include "model/time_value.h"
#include "view/draw/draw_parts.h"
#include "view/geometry.h"

namespace pulsor {

using draw_parts::ChartFontSpec;
using draw_parts::ClientRect;
using draw_parts::Px;

namespace {

// Rounds half away from zero, as lround does: 2.5 gives 3 and -2.5 gives -3.
int Round(double v) { return static_cast<int>(std::lround(v)); }

// The eight-step wave of a hidden-range mark.
constexpr int kWaveOffsets[10] = {2, 1, 0, -1, -2, -2, -1, 0, 1, 2};
// Offsets shift x and lengths advance y per step; one turn of ten steps moves 60 pixels down and
// ends at the x offset it started from.
constexpr int kWaveLengths[10] = {7, 6, 5, 6, 6, 7, 6, 5, 6, 6};
// Width of the background stroke that erases under the mark, and the distance of each thin line
// from the wave's centre.
constexpr int kMarkEraseWidth = 6;
constexpr int kMarkLineDistance = 3;
// Depth of the hatched strips along the embedded item's right and bottom edges.
constexpr int kItemBorder = 8;
// Gap from a column's left edge to its caption or log text.
constexpr int kCaptionIndent = 6;

void DrawHiddenRangeMark(DrawSurface& surface, const CPlsDoc& doc, int x, const Rect& clip) {
  const int bottom = doc.viewHeight;
  // Starts 12 pixels above the header's bottom, so the mark reaches into the ruler band, and steps
  // until it passes the view's bottom.
  int y = HeaderHeight(doc) - 12;
  // The path starts where the last step of a turn ends, so it runs on
  // smoothly from turn to turn.
  int cx = x + kWaveOffsets[9];
  for (int step = 0; y <= bottom; step = (step + 1) % 10) {
    const int nx = x + kWaveOffsets[step];
    const int ny = y + kWaveLengths[step];
    // The wide background-coloured stroke erases what lies under the wave; then the two thin lines
    // are drawn 3 pixels to either side of it.
    DrawStyledLine(surface, cx, y, nx, ny, clip, LINE_SOLID, kMarkEraseWidth, doc.backgroundColor);
    DrawStyledLine(surface, cx - kMarkLineDistance, y, nx - kMarkLineDistance, ny, clip, doc.hiddenMarkStyle, 1,
                   doc.hiddenMarkColor);
    DrawStyledLine(surface, cx + kMarkLineDistance, y, nx + kMarkLineDistance, ny, clip, doc.hiddenMarkStyle, 1,
                   doc.hiddenMarkColor);
    cx = nx;
    y = ny;
  }
}

// y of a row's top as if nothing above firstRow were scrolled away; rows
// above firstRow come out above the band.
int ScreenRowTop(const CPlsDoc& doc, int row) {
  return RowTopContentY(doc, row) - RowTopContentY(doc, doc.firstRow) + HeaderHeight(doc);
}

int LastRow(const CPlsDoc& doc) { return static_cast<int>(doc.signals.size()) - 1; }

// Top and bottom (excluded) of rows first..last as shown; false when the
// rows lie wholly above firstRow.
bool RowSpan(const CPlsDoc& doc, int a, int b, int& top, int& bottom) {
  if (doc.signals.empty()) return false;
  // Both ends are clamped into the row range, so an out-of-range row stands for the first or last
  // row.
  int first = std::clamp(std::min(a, b), 0, LastRow(doc));
  int last = std::clamp(std::max(a, b), 0, LastRow(doc));
  if (last < doc.firstRow) return false;
  // A span that starts above the first shown row is cut at the band's bottom.
  top = first < doc.firstRow ? HeaderHeight(doc) : RowTop(doc, first);
  bottom = RowTop(doc, last) + ClampLength(doc.signals[static_cast<size_t>(last)].rowHeight);
  return true;
}

// x is held to the waveform area: no further left than WaveLeft and no further right than the view
// width.
int ClampToWave(const CPlsDoc& doc, double x) { return std::clamp(Px(x), WaveLeft(doc), doc.viewWidth); }

void InvertIfAny(DrawSurface& surface, const Rect& rect) {
  if (!rect.Empty()) surface.InvertRect(rect);
}

void DrawLogColumn(DrawSurface& surface, const CPlsDoc& doc, const DrawOptions& options) {
  const int logLeft = ColumnLeft(doc, COLUMN_LOG);
  const int logWidth = LaidOutColumnWidth(doc, COLUMN_LOG);
  // A column under 3 pixels leaves no room inside the cell's one-pixel edge.
  if (logWidth < 3) return;
  int y0 = HeaderHeight(doc);
  for (size_t i = static_cast<size_t>(std::max(doc.firstRow, 0));
       i < doc.signals.size() && y0 < doc.viewHeight && y0 < kMaxPosition; ++i) {
    const CSignal& row = doc.signals[i];
    const int h = ClampLength(row.rowHeight);
    // Rows under 3 pixels high and rows of kind row, sine or capacitor get no cell, but their
    // height still advances y0.
    if (h >= 3 && row.kind != KIND_ROW && row.kind != KIND_SINE && row.kind != KIND_CAPACITOR) {
      const Rect cell{logLeft, y0, logLeft + logWidth, y0 + h};
      // The cell's inside is cleared, keeping a one-pixel edge, so text painted in an earlier pass
      // does not show under the new one.
      surface.FillRect(Rect{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1}, doc.backgroundColor);
      // A logText callback in the options takes precedence over the row's stored text.
      const std::string text = options.logText ? options.logText(static_cast<int>(i)) : row.logText;
      if (!text.empty()) {
        surface.Text(logLeft + kCaptionIndent, y0 + 6, text, draw_parts::RowFontSpec(row, row.fontHeight), row.color,
                     cell);
      }
    }
    y0 += h;
  }
}

void DrawTrackingLine(DrawSurface& surface, const CPlsDoc& doc, const TrackingLine& line) {
  // The line is drawn by inverting, so inverting again at the same x removes it; MoveTrackingLine
  // relies on this.
  surface.InvertLine(line.x, 0, line.x, doc.viewHeight);
  if (doc.timeAxis.rulerMode == 0) return;
  const Rect clip{line.x + 2, 0, doc.viewWidth, HeaderHeight(doc)};
  // XOR with 0xFFFFFF flips every bit of the 24-bit background colour, so the readout takes its
  // complement.
  surface.Text(line.x + 2, 4, FormatTime(line.offset), ChartFontSpec(doc), doc.backgroundColor ^ 0xFFFFFF, clip);
}

}  // namespace

// ---- The line primitive ---------------------------------------------------------

// Liang and Barsky's clipping: the segment's parameter range is narrowed
// edge by edge.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top, double right,
                 double bottom) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  double t0 = 0.0;
  double t1 = 1.0;
  // p and q hold the left, right, top and bottom edges in that order; a point at parameter t lies
  // inside edge i when t * p[i] <= q[i].
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;  // parallel to this edge and outside it
      continue;
    }
    const double r = q[i] / p[i];
    // A negative p means the segment enters through this edge and raises t0, a positive one that
    // it leaves and lowers t1. An empty range means the segment misses the clip. For example,
    // (-10,5)-(10,5) against left 0 gives r 0.5, so the segment starts at (0,5).
    if (p[i] < 0.0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  // The start is saved because x1 and y1 are overwritten before x2 and y2 are computed from it.
  const double sx = x1, sy = y1;
  x1 = sx + t0 * dx;
  y1 = sy + t0 * dy;
  x2 = sx + t1 * dx;
  y2 = sy + t1 * dy;
  return true;
}

void DrawStyledLine(DrawSurface& surface, int x1, int y1, int x2, int y2, const Rect& clip, int style, int width,
                    int32_t color) {
  if (style == LINE_NONE || clip.Empty()) return;
  // Pens come from the file at any width; a wider one would only paint the
  // window over, and its dash step must fit in int.
  width = ClampPenWidth(width);
  double ax = x1, ay = y1, bx = x2, by = y2;
  // The right and bottom edges are passed minus 1 so that the clipped ends fall on the last pixel
  // inside clip.
  if (!ClipSegment(ax, ay, bx, by, clip.left, clip.top, clip.right - 1, clip.bottom - 1)) return;
  const int sx = Round(ax), sy = Round(ay), ex = Round(bx), ey = Round(by);
  // A line of no length paints nothing, as with the platform's lines.
  if (sx == ex && sy == ey) return;
  if (style != LINE_DASHED && style != LINE_DOTTED) {
    surface.Line(sx, sy, ex, ey, width, color);
    return;
  }
  // Here length is at least 1 because the rounded ends differ, so ux and uy form a unit vector.
  const double length = std::hypot(static_cast<double>(ex - sx), static_cast<double>(ey - sy));
  const double whole = std::floor(length);
  // A pen of width 0 is one pixel wide; counting it as 0 would make dots of
  // no length, and a dotted hairline (the default grid) would vanish. The
  // dashes walk the clipped line only, so a line reaching far outside the
  // window costs what is visible.
  const int w = std::max(width, 1);
  // Dashed lines draw w + 3 pixels in a period of w + 4, dotted ones w in a period of w + 1. At
  // width 0 (w 1) that gives dashes of 4 every 5 pixels and dots of 1 every 2.
  const int dash = style == LINE_DASHED ? w + 3 : w;
  const int period = style == LINE_DASHED ? w + 4 : w + 1;
  const double ux = (ex - sx) / length;
  const double uy = (ey - sy) / length;
  // Each piece is cut at whole, so the last one never runs past the end; the fractional tail
  // beyond floor(length) is not drawn.
  for (double h = 0; h < whole; h += period) {
    const double end = std::min(whole, h + dash);
    surface.Line(Round(sx + ux * h), Round(sy + uy * h), Round(sx + ux * end), Round(sy + uy * end), width, color);
  }
}

int SlopeHalfWidth(int edgeAngle, int waveHeight) {
  // Angles are held to 45..90, and 90 gives a half width of 0. For example, 60 degrees at height
  // 20 gives 0.5 * 20 / 1.414, about 7.07, floored to 7.
  const int angle = std::clamp(edgeAngle, 45, 90);
  if (angle == 90) return 0;
  constexpr double kDegree = 3.14159265358979323846 / 180.0;
  return static_cast<int>(std::floor(std::cos(angle * kDegree) * waveHeight / std::sqrt(2.0)));
}

int HatchSpacing(int halfWidth, int waveHeight) {
  // Sloped edges space the hatch at twice the half width. Otherwise the spacing is 5 below height
  // 20, else a quarter of the height (40 gives 10).
  if (halfWidth > 0) return 2 * halfWidth;
  return waveHeight < 20 ? 5 : waveHeight / 4;
}

// ---- Layers around the rows ----------------------------------------------------

void DrawRowLines(DrawSurface& surface, const CPlsDoc& doc) {
  const Rect client = ClientRect(doc);
  int y = HeaderHeight(doc);
  for (size_t i = static_cast<size_t>(std::max(doc.firstRow, 0)); i < doc.signals.size(); ++i) {
    const int h = ClampLength(doc.signals[i].rowHeight);
    // A row of zero height draws no line.
    if (h <= 0) continue;
    y += h;
    // Each line lies on its row's last pixel, y - 1, with a pen of width 0.
    DrawStyledLine(surface, 0, y - 1, doc.viewWidth, y - 1, client, doc.rowLineStyle, 0, doc.rowLineColor);
    // Stops at the first line that reaches the view's bottom or kMaxPosition.
    if (y >= doc.viewHeight || y >= kMaxPosition) return;
  }
}

void DrawPrintAreaOutline(DrawSurface& surface, const CPlsDoc& doc) {
  const PrintSettings& print = doc.printSettings;
  const bool times = print.areaTimeSet != 0;
  // Rows marked as set in an empty document leave nothing to clamp to and count as unset.
  const bool rows = print.areaRowsSet != 0 && !doc.signals.empty();
  if (!times && !rows) return;
  const Rect area{WaveLeft(doc), HeaderHeight(doc), doc.viewWidth, doc.viewHeight};
  int left = area.left, right = area.right;
  int top = area.top, bottom = area.bottom;
  if (times) {
    left = Px(TimeToX(doc, std::min(print.areaStart, print.areaEnd)));
    right = Px(TimeToX(doc, std::max(print.areaStart, print.areaEnd)));
  }
  if (rows) {
    const int first = std::clamp(std::min(print.areaFirstRow, print.areaLastRow), 0, LastRow(doc));
    const int last = std::clamp(std::max(print.areaFirstRow, print.areaLastRow), 0, LastRow(doc));
    top = ScreenRowTop(doc, first);
    // On the last row's own bottom pixel, so the outline encloses what prints.
    bottom = ScreenRowTop(doc, last) + ClampLength(doc.signals[static_cast<size_t>(last)].rowHeight) - 1;
  }
  const auto line = [&](int x1, int y1, int x2, int y2) {
    DrawStyledLine(surface, x1, y1, x2, y2, area, LINE_DOTTED, 1, doc.frameColor);
  };
  // Horizontal edges are drawn only with rows set and vertical ones only with times set; an axis
  // that is unset spans the whole waveform area.
  if (rows) {
    line(left, top, right, top);
    line(left, bottom, right, bottom);
  }
  if (times) {
    line(left, top, left, bottom);
    line(right, top, right, bottom);
  }
}

void DrawHiddenRangeMarks(DrawSurface& surface, const CPlsDoc& doc) {
  const int waveLeft = WaveLeft(doc);
  const Rect clip{waveLeft, 0, doc.viewWidth, doc.viewHeight};
  for (const HiddenRange& range : doc.timeAxis.hiddenRanges) {
    const int x = Px(TimeToX(doc, range.start));
    // Ranges left of the waveform area are skipped, and the loop ends at the first range past the
    // right edge, so ranges after it in the list are not drawn.
    if (x < waveLeft) continue;
    if (x >= doc.viewWidth) break;
    DrawHiddenRangeMark(surface, doc, x, clip);
  }
}

void DrawColumnLines(DrawSurface& surface, const CPlsDoc& doc) {
  const Rect client = ClientRect(doc);
  const int header = HeaderHeight(doc);
  for (int column : {COLUMN_NAME, COLUMN_IO, COLUMN_LOG}) {
    const int x = ColumnLeft(doc, column);
    // A column that starts at x 0 or less gets no line.
    if (x > 0) DrawStyledLine(surface, x, header, x, doc.viewHeight, client, doc.columnLineStyle, 0, doc.columnLineColor);
  }
}

void DrawFrameAndCaptions(DrawSurface& surface, const CPlsDoc& doc) {
  const int waveLeft = WaveLeft(doc);
  const int header = HeaderHeight(doc);
  // With no name columns or no header there is nothing to frame.
  if (waveLeft <= 0 || header <= 0) return;
  const Rect client = ClientRect(doc);
  // A line under the band across the name columns, then vertical lines at waveLeft - 1 and
  // waveLeft, forming a double line between the columns and the waveforms.
  DrawStyledLine(surface, 0, header, waveLeft, header, client, doc.frameStyle, 1, doc.frameColor);
  DrawStyledLine(surface, waveLeft - 1, header, waveLeft - 1, doc.viewHeight, client, doc.frameStyle, 1,
                 doc.frameColor);
  DrawStyledLine(surface, waveLeft, header, waveLeft, doc.viewHeight, client, doc.frameStyle, 1, doc.frameColor);

  const FontSpec font = ChartFontSpec(doc);
  // Captions are placed one font height above the band's bottom, each clipped to its own column
  // within the band.
  const int y = header - font.height;
  const struct {
    const char* text;
    int column;
  } captions[] = {{"NAME", COLUMN_NAME}, {"I/O", COLUMN_IO}, {"Log", COLUMN_LOG}};
  for (const auto& caption : captions) {
    const int left = ColumnLeft(doc, caption.column);
    const Rect clip{left, 0, left + LaidOutColumnWidth(doc, caption.column), header};
    if (!clip.Empty()) surface.Text(left + kCaptionIndent, y, caption.text, font, doc.frameColor, clip);
  }
}

void DrawItemArea(DrawSurface& surface, const CPlsDoc& doc) {
  const int waveLeft = WaveLeft(doc);
  const int header = HeaderHeight(doc);
  // The item's size as a file brought it, held to what a screen can show.
  const int right = ClampLength(doc.itemWidth);
  const int bottom = ClampLength(doc.itemHeight);
  // Nothing is drawn when the item reaches no further than the waveform's left edge or the band's
  // bottom.
  if (right - waveLeft <= 0 || bottom - header <= 0) return;
  // The right strip runs down to bottom + kItemBorder and so also covers the corner the bottom
  // strip leaves out.
  surface.FillHatched(Rect{right, header, right + kItemBorder, bottom + kItemBorder}, doc.frameColor);
  surface.FillHatched(Rect{waveLeft, bottom, right, bottom + kItemBorder}, doc.frameColor);
  const Rect client = ClientRect(doc);
  DrawStyledLine(surface, right, header, right, bottom, client, LINE_SOLID, 1, doc.frameColor);
  DrawStyledLine(surface, waveLeft, bottom, right, bottom, client, LINE_SOLID, 1, doc.frameColor);
}

void DrawSelection(DrawSurface& surface, const CPlsDoc& doc, const SelectionArea& selection) {
  const int header = HeaderHeight(doc);
  switch (selection.kind) {
    case SelectionKind::TimeOverRows: {
      int top = 0, bottom = 0;
      if (!RowSpan(doc, selection.row1, selection.row2, top, bottom)) return;
      // Both times are turned into x and clamped to the waveform area, so a selection partly off
      // screen is cut at its edges.
      const int xa = ClampToWave(doc, OffsetToX(doc, selection.time1));
      const int xb = ClampToWave(doc, OffsetToX(doc, selection.time2));
      InvertIfAny(surface, Rect{std::min(xa, xb), top, std::max(xa, xb), bottom});
      return;
    }
    case SelectionKind::TimeOverAllRows: {
      const int xa = ClampToWave(doc, OffsetToX(doc, selection.time1));
      const int xb = ClampToWave(doc, OffsetToX(doc, selection.time2));
      // This kind starts 12 pixels above the header's bottom, inside the ruler band, and at 0 when
      // the header is shorter than that.
      InvertIfAny(surface, Rect{std::min(xa, xb), std::max(header - 12, 0), std::max(xa, xb), doc.viewHeight});
      return;
    }
    case SelectionKind::WholeRows: {
      int top = 0, bottom = 0;
      if (!RowSpan(doc, selection.row1, selection.row2, top, bottom)) return;
      InvertIfAny(surface, Rect{0, top, doc.viewWidth, bottom});
      return;
    }
    case SelectionKind::None:
      return;
  }
}

// ---- Tracking line ----------------------------------------------------------------

Rect TrackingReadoutRect(DrawSurface& surface, const CPlsDoc& doc, const TrackingLine& line) {
  // With rulerMode 0 there is no readout, so the rectangle is empty.
  if (doc.timeAxis.rulerMode == 0) return Rect{};
  const TextExtent extent = surface.MeasureText(FormatTime(line.offset), ChartFontSpec(doc));
  // Same place as DrawTrackingLine's text, trimmed to the view's right and the band's bottom, so
  // MoveTrackingLine can clear exactly the old readout.
  Rect rect{line.x + 2, 4, line.x + 2 + extent.width, 4 + extent.height};
  rect.right = std::min(rect.right, doc.viewWidth);
  rect.bottom = std::min(rect.bottom, HeaderHeight(doc));
  return rect;
}

void DrawTrackingLayer(DrawSurface& surface, const CPlsDoc& doc, const DrawOptions& options) {
  if (options.tracking && options.tracking->x >= 0) DrawTrackingLine(surface, doc, *options.tracking);
  DrawLogColumn(surface, doc, options);
}

void MoveTrackingLine(DrawSurface& surface, const CPlsDoc& doc, const std::optional<TrackingLine>& old,
                      const DrawOptions& options) {
  if (old && old->x >= 0) {
    // Inverting the old line at the same x restores what lay under it; its readout is then filled
    // with the background before the new layer is drawn.
    surface.InvertLine(old->x, 0, old->x, doc.viewHeight);
    const Rect readout = TrackingReadoutRect(surface, doc, *old);
    if (!readout.Empty()) surface.FillRect(readout, doc.backgroundColor);
  }
  DrawTrackingLayer(surface, doc, options);
}

// ---- The whole chart -----------------------------------------------------------------

void Draw(DrawSurface& surface, const CPlsDoc& doc, const DrawOptions& options) {
  const bool screen = !options.printing;
  // A hook that is not set paints nothing.
  const auto layer = [&](const LayerPainter& painter) {
    if (painter) painter(surface, doc, options);
  };

  // Layers are painted in order, and each later one covers the earlier ones.
  surface.FillRect(ClientRect(doc), doc.backgroundColor);
  DrawRowLines(surface, doc);
  DrawGrids(surface, doc, Rect{WaveLeft(doc), HeaderHeight(doc), doc.viewWidth, doc.viewHeight});
  DrawBandRuler(surface, doc);
  DrawOriginMarker(surface, doc);
  if (screen && !options.embedded) DrawPrintAreaOutline(surface, doc);
  DrawRows(surface, doc, options);
  layer(options.hooks.cursors);
  DrawHiddenRangeMarks(surface, doc);
  layer(options.hooks.comments);
  layer(options.hooks.marks);
  if (screen) layer(options.hooks.markOverlay);
  DrawColumnLines(surface, doc);
  DrawFrameAndCaptions(surface, doc);
  // The embedded item area is drawn only on screen, in embedded mode, and when the bit of value 8
  // in displayFlags is clear.
  if (screen && options.embedded && !(doc.displayFlags & 8)) DrawItemArea(surface, doc);
  // The selection, rubber band and tracking layer come last and only on screen; the selection is
  // inverted, so it shows over whatever lies beneath.
  if (screen) DrawSelection(surface, doc, options.selection);
  if (screen) layer(options.hooks.shapeRubberBand);
  if (screen) DrawTrackingLayer(surface, doc, options);
}

}  // namespace pulsor
