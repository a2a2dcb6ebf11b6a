/*
 * Converts between a chart document's fields and the window: the region under a point, row
 * positions, times and x positions with hidden time ranges left out, zoom steps, scrolling, hidden
 * ranges, the time origin, grids, and column and row sizes. Most functions change the document's
 * time axis or layout fields in place and return whether anything changed. Reading an x as a time
 * adds hidden ranges back in whole pixels, and the walks over hidden ranges rely on them being
 * sorted by start, as AddHiddenRange keeps them. A row height of 0 marks a hidden row, and height
 * edits come back as RowHeightChange lists for MoveAnnotationsWithRows.
 */
#include "view/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "model/pixel_limits.h"
#include "model/time_value.h"

namespace pulsor {

namespace {

const std::vector<HiddenRange>& Ranges(const CPlsDoc& doc) { return doc.timeAxis.hiddenRanges; }

int RowCount(const CPlsDoc& doc) { return static_cast<int>(doc.signals.size()); }

// firstRow as a place to start walking from, even if a damaged file left it
// outside the list.
int WalkStart(const CPlsDoc& doc) { return std::max(doc.firstRow, 0); }

// Whole pixels a duration covers at the current zoom, rounded down: the unit in
// which a hidden range is added back when reading a pixel as a time.
double WholePixels(const TimeAxis& axis, double duration) {
  // With tickSpacing 50 and tickTime 1e-6, a duration of 3.3e-8 spans 1.65 pixels and counts as 1.
  return std::floor(duration * axis.tickSpacing / axis.tickTime);
}

// Pixel correction for x right of the origin's x `a`: the hidden time between
// the origin and x.
double HiddenPixelsRight(const CPlsDoc& doc, double x, int originRange) {
  const TimeAxis& axis = doc.timeAxis;
  const std::vector<HiddenRange>& ranges = axis.hiddenRanges;
  double correction = 0.0;
  // The origin sits inside this range, so the range's part after the origin lies between the
  // origin and x and counts first; the loop then skips the range.
  if (originRange >= 0) correction = WholePixels(axis, ranges[originRange].end - axis.originTime);
  for (int j = 0; j < static_cast<int>(ranges.size()); ++j) {
    if (j == originRange) continue;
    // Ranges before the origin hide nothing between it and x. Told apart by
    // time, not by pixel: a range ending right at the origin collapses onto
    // the origin's x and would otherwise be counted on the wrong side.
    if (ranges[j].end <= axis.originTime) continue;
    double e = TimeToX(doc, ranges[j].start);
    // Stops at the first range that starts at or right of x, since later ranges start later still
    // when the list is sorted by start.
    if (x <= e) break;
    correction += WholePixels(axis, ranges[j].end - ranges[j].start);
  }
  return correction;
}

// The same for x left of the origin's x: negative.
double HiddenPixelsLeft(const CPlsDoc& doc, double x, int originRange) {
  const TimeAxis& axis = doc.timeAxis;
  const std::vector<HiddenRange>& ranges = axis.hiddenRanges;
  double correction = 0.0;
  // With the origin inside a range, the range's part before the origin lies between x and the
  // origin and counts first, as a negative.
  if (originRange >= 0) correction = -WholePixels(axis, axis.originTime - ranges[originRange].start);
  for (int j = 0; j < static_cast<int>(ranges.size()); ++j) {
    if (j == originRange) continue;
    // Ranges starting at or after the origin are on its right and end the walk.
    if (ranges[j].start >= axis.originTime) break;
    double e = TimeToX(doc, ranges[j].start);
    // Only ranges that start at or right of x lie between x and the origin; ranges further left
    // hide nothing there.
    if (e >= x) correction -= WholePixels(axis, ranges[j].end - ranges[j].start);
  }
  return correction;
}

// Pixels to add to x - OffsetToX(0) so that it counts the hidden time between
// the origin and x as well.
double HiddenPixels(const CPlsDoc& doc, double x, double a) {
  // x is the origin's own x, so no hidden time lies between them.
  if (x == a) return 0.0;
  // Containment is strict, so an origin exactly on a range's edge lies outside it and that range
  // is counted by the general loop on one side.
  int originRange = HiddenRangeStrictlyContaining(doc.timeAxis, doc.timeAxis.originTime);
  return x > a ? HiddenPixelsRight(doc, x, originRange) : HiddenPixelsLeft(doc, x, originRange);
}

bool UsableZoom(double tickSpacing, double tickTime) {
  // False for NaN, infinite, zero or negative values, so the zoom limit checks never divide by
  // them or compare with a NaN.
  return std::isfinite(tickSpacing) && std::isfinite(tickTime) && tickSpacing > 0.0 && tickTime > 0.0;
}

// Moves `left` out of hidden ranges in the scroll direction, a whole number of
// steps at a time. Counted in closed form, so a long range at a fine zoom does
// not cost one loop turn per step.
void StepOverHiddenRanges(const TimeAxis& axis, double& left, int direction, double step) {
  // Example: range [10, 25], step 4, left 12. Going forward, 13 remain, which is 4 steps, so left
  // becomes 28. Going backward, 2 remain, which is 1 step, so left becomes 8. Landing inside
  // another range starts another turn.
  for (;;) {
    int i = HiddenRangeStrictlyContaining(axis, left);
    if (i < 0) return;
    const HiddenRange& range = axis.hiddenRanges[i];
    double distance = direction > 0 ? range.end - left : left - range.start;
    double steps = std::max(1.0, std::ceil(distance / step));
    double moved = left + direction * steps * step;
    if (moved == left) return;  // the step is lost in the time's precision
    left = moved;
  }
}

bool ValidColumn(int column) { return column >= 0 && column < kColumnCount; }

int32_t& ColumnField(CPlsDoc& doc, int column) {
  switch (column) {
    case COLUMN_NUMBER: return doc.numberColumnWidth;
    case COLUMN_NAME: return doc.nameColumnWidth;
    case COLUMN_IO: return doc.ioColumnWidth;
    // Any column other than the first three maps to the log width, so both callers here either
    // check ValidColumn first or loop only below kColumnCount.
    default: return doc.logColumnWidth;
  }
}

// Calls fn for every line of a name ("\r\n" between lines).
template <class Fn>
void ForEachLine(std::string_view text, Fn fn) {
  // "A\r\nB" gives "A" and then "B". Text without a break gives one call, even when it is empty,
  // and a trailing break gives a final empty line.
  for (;;) {
    size_t end = text.find("\r\n");
    if (end == std::string_view::npos) {
      fn(text);
      return;
    }
    fn(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
}

FontSpec RowFont(const CSignal& row) {
  // The height is clamped as it is laid out, and any nonzero italic value reads as italic.
  return FontSpec{row.fontFace, ClampFontHeight(row.fontHeight), row.fontWeight, row.italic != 0};
}

// A row's height as it is laid out: a file may hold any value.
int LaidOutHeight(const CSignal& row) { return ClampLength(row.rowHeight); }

// Orders the pair and clips it to the row list. With no rows, b becomes -1, and a range wholly
// past the end leaves a above b, so loops over a..b do nothing.
void SortedRowRange(const CPlsDoc& doc, int& a, int& b) {
  if (a > b) std::swap(a, b);
  a = std::max(a, 0);
  b = std::min(b, RowCount(doc) - 1);
}

// Gives row i its automatic height and records the change.
void ApplyAutoHeight(CPlsDoc& doc, int i, TextMeasure& measure, std::vector<RowHeightChange>& changes) {
  // Only a height that differs is written and recorded, so the change list never holds no-op
  // entries.
  int height = AutoRowHeight(doc, i, measure);
  int old = doc.signals[i].rowHeight;
  if (height == old) return;
  doc.signals.Mutable(i).rowHeight = height;
  changes.push_back({i, old, height});
}

bool IsHidden(const CPlsDoc& doc, int i) { return doc.signals[i].rowHeight == 0; }

}  // namespace

// ---- Regions ------------------------------------------------------------------

int WaveLeft(const CPlsDoc& doc) { return ColumnLeft(doc, kColumnCount); }

// The header band runs across the top and the columns run down the left. Their overlap is the
// corner, and everything right of the columns and below the band is the waveform.
int ChartRegion(const CPlsDoc& doc, int x, int y) {
  bool inBand = y < HeaderHeight(doc);
  bool inColumns = x < WaveLeft(doc);
  if (inBand && inColumns) return kRegionCorner;
  if (inBand) return kRegionRuler;
  if (inColumns) return kRegionColumns;
  return kRegionWaveform;
}

int RowTop(const CPlsDoc& doc, int row) {
  // Gives -1 for a row outside the list or for one scrolled above the first shown row.
  if (row < 0 || row >= RowCount(doc) || row < doc.firstRow) return -1;
  long long y = HeaderHeight(doc);
  // Sums laid-out heights from the first shown row down to row, in long long, and stops adding
  // once past kMaxPosition before clamping. Example: header 30, firstRow 2, and rows 2 and 3 of
  // height 20 and 25 give RowTop(4) = 75.
  for (int i = WalkStart(doc); i < row && y < kMaxPosition; ++i) y += LaidOutHeight(doc.signals[i]);
  return ClampPosition(y);
}

int RowAt(const CPlsDoc& doc, int y) {
  // Counted from the header's bottom, and a row owns its bottom edge. With header 30 and rows 20
  // and 25 high, y = 50 is in the first row, y = 51 is in the second, and a y past the last row's
  // bottom gives -1.
  const long long below = static_cast<long long>(y) - HeaderHeight(doc);
  long long sum = 0;
  for (int i = WalkStart(doc); i < RowCount(doc); ++i) {
    sum += LaidOutHeight(doc.signals[i]);
    if (sum >= below) return i;
  }
  return -1;
}

// ---- Time and pixels --------------------------------------------------------

double HiddenBefore(const CPlsDoc& doc, double t) {
  // Walks ranges sorted by start; a t inside a range counts only the part of that range before t.
  // With [10, 20] and [30, 40], t = 35 gives 10 + 5 = 15, so VisibleTime(35) is 20.
  double hidden = 0.0;
  for (const HiddenRange& range : Ranges(doc)) {
    if (range.start >= t) break;
    if (range.end > t) return hidden + (t - range.start);
    hidden += range.end - range.start;
  }
  return hidden;
}

double VisibleTime(const CPlsDoc& doc, double t) { return t - HiddenBefore(doc, t); }

double TimePerPixel(const CPlsDoc& doc) { return doc.timeAxis.tickTime / doc.timeAxis.tickSpacing; }

// Caches what each conversion needs: whether any range is hidden, the waveform's left x, the left
// edge's visible time and the zoom.
TimeToXMap::TimeToXMap(const CPlsDoc& doc)
    : doc_(doc), hidden_(!doc.timeAxis.hiddenRanges.empty()), waveLeft_(WaveLeft(doc)),
      leftVisible_(VisibleTime(doc, doc.timeAxis.leftTime)), tickSpacing_(doc.timeAxis.tickSpacing),
      tickTime_(doc.timeAxis.tickTime) {}

double TimeToX(const CPlsDoc& doc, double t) { return TimeToXMap(doc)(t); }

double OffsetToX(const CPlsDoc& doc, double r) { return TimeToX(doc, doc.timeAxis.originTime + r); }

double XToOffset(const CPlsDoc& doc, double x) {
  const TimeAxis& axis = doc.timeAxis;
  double a = OffsetToX(doc, 0.0);
  // The pixels from the origin's x, plus the hidden pixels, scaled by time per pixel, give the
  // offset from the origin.
  return (x - a + HiddenPixels(doc, x, a)) * axis.tickTime / axis.tickSpacing;
}

double XToTime(const CPlsDoc& doc, double x) { return XToOffset(doc, x) + doc.timeAxis.originTime; }

// Moves x onto the nearest multiple of any snapping grid's step, or onto the edge snap time, and
// returns the offset snapped to. When nothing snaps, x stays where it is and the plain offset
// comes back.
double SnapX(const CPlsDoc& doc, double& x) {
  const TimeAxis& axis = doc.timeAxis;
  double d = XToOffset(doc, x);
  double result = d;
  bool snapped = false;
  double best = 0.0;
  for (const GridLine& grid : axis.grids) {
    // A step of 0 has no multiples to snap to.
    if (!grid.snap || !(grid.step > 0.0)) continue;
    // Rounds half up: with step 10, d = 14.9 gives 10 and d = 15 gives 20.
    double candidate = std::floor((grid.step / 2 + d) / grid.step) * grid.step;
    double distance = std::fabs(d - candidate);
    // The closest grid wins; on an equal distance, the earlier grid keeps it.
    if (!snapped || distance < best) {
      snapped = true;
      best = distance;
      result = candidate;
      x = OffsetToX(doc, candidate);
    }
  }
  // Edge snap wins a tie, and when no grid snapped it applies at any distance.
  if (axis.edgeSnap == 1 && (!snapped || std::fabs(d - axis.edgeSnapTime) <= best)) {
    result = axis.edgeSnapTime;
    x = OffsetToX(doc, axis.edgeSnapTime);
  }
  return result;
}

// ---- Zoom -----------------------------------------------------------------------

ZoomFields DisplayZoom(TimeAxis& axis) { return {axis.tickSpacing, axis.tickTime, axis.tickStep}; }
// The print scale's three fields, which the same ZoomIn and ZoomOut step as they do the display's.
ZoomFields PrintZoom(TimeAxis& axis) { return {axis.printTickSpacing, axis.printTickTime, axis.printTickStep}; }

// The limits are read as a time per pixel, so a scale that a file brought in
// off the regular steps still stops at them instead of stepping on forever.
bool CanZoomIn(double tickSpacing, double tickTime) {
  // An unusable scale, such as a zero tick spacing read from a file, can neither zoom in nor out.
  return UsableZoom(tickSpacing, tickTime) && tickTime / tickSpacing > kFinestTickTime / kMinTickSpacing;
}

bool CanZoomOut(double tickSpacing, double tickTime) {
  return UsableZoom(tickSpacing, tickTime) && tickTime / tickSpacing < kCoarsestTickTime / kMinTickSpacing;
}

bool CanZoomIn(const CPlsDoc& doc) { return CanZoomIn(doc.timeAxis.tickSpacing, doc.timeAxis.tickTime); }
bool CanZoomOut(const CPlsDoc& doc) { return CanZoomOut(doc.timeAxis.tickSpacing, doc.timeAxis.tickTime); }

bool ZoomIn(ZoomFields zoom) {
  if (!CanZoomIn(zoom.tickSpacing, zoom.tickTime)) return false;
  // Widens the tick spacing by 10 pixels a step up to kMaxTickSpacing; only past that does the
  // tick time change.
  if (zoom.tickSpacing < kMaxTickSpacing) {
    zoom.tickSpacing += 10;
    return true;
  }
  // The spacing wraps to its minimum while the tick time drops to the next value in 1, 0.5, 0.25,
  // 0.1. For example, tickTime 1 with tickStep 0 goes to 0.5 (step 1), then 0.25 (step 2), then
  // 0.1 (step 0). A tickStep outside 0 to 2 counts as 0.
  zoom.tickSpacing = kMinTickSpacing;
  if (zoom.tickStep == 2) {  // 2.5 x 10^n -> 10^n
    zoom.tickTime /= 2.5;
    zoom.tickStep = 0;
  } else if (zoom.tickStep == 1) {  // 5 x 10^n -> 2.5 x 10^n
    zoom.tickTime /= 2;
    zoom.tickStep = 2;
  } else {  // 10^n -> 5 x 10^(n-1)
    zoom.tickTime /= 2;
    zoom.tickStep = 1;
  }
  return true;
}

bool ZoomOut(ZoomFields zoom) {
  if (!CanZoomOut(zoom.tickSpacing, zoom.tickTime)) return false;
  if (zoom.tickSpacing > kMinTickSpacing) {
    zoom.tickSpacing -= 10;
    return true;
  }
  // The reverse of ZoomIn: 0.1 (step 0) goes to 0.25 (step 2), then 0.5 (step 1), then 1 (step 0),
  // with the spacing wrapping to its maximum.
  zoom.tickSpacing = kMaxTickSpacing;
  if (zoom.tickStep == 1) {  // 5 x 10^n -> 10^(n+1)
    zoom.tickTime *= 2;
    zoom.tickStep = 0;
  } else if (zoom.tickStep == 2) {  // 2.5 x 10^n -> 5 x 10^n
    zoom.tickTime *= 2;
    zoom.tickStep = 1;
  } else {  // 10^n -> 2.5 x 10^n
    zoom.tickTime *= 2.5;
    zoom.tickStep = 2;
  }
  return true;
}

bool ZoomIn(CPlsDoc& doc) { return ZoomIn(DisplayZoom(doc.timeAxis)); }
bool ZoomOut(CPlsDoc& doc) { return ZoomOut(DisplayZoom(doc.timeAxis)); }

// Steps the display zoom toward w time per pixel and returns the steps taken, positive for in and
// negative for out. A w that is not above 0, NaN included, changes nothing.
int ZoomToPixelTime(CPlsDoc& doc, double w) {
  if (!(w > 0.0)) return 0;
  ZoomFields zoom = DisplayZoom(doc.timeAxis);
  int steps = 0;
  // Zooming in stops at the finest scale whose time per pixel is still at least w, stepping back
  // out after it overshoots.
  if (w < TimePerPixel(doc)) {
    while (ZoomIn(zoom)) {
      ++steps;
      if (TimePerPixel(doc) < w) {
        ZoomOut(zoom);
        --steps;
        break;
      }
    }
  } else {
    // Zooming out stops at the coarsest scale whose time per pixel is at most w, so a fit reached
    // from this side can leave some of the range past the right edge.
    while (ZoomOut(zoom)) {
      --steps;
      if (TimePerPixel(doc) > w) {
        ZoomIn(zoom);
        ++steps;
        break;
      }
    }
  }
  return steps;
}

bool FitRange(CPlsDoc& doc, double a, double b) {
  int waveLeft = WaveLeft(doc);
  if (a == b || waveLeft >= doc.viewWidth) return false;
  // Hidden time inside the range takes no pixels, so only its visible time is spread over the
  // waveform's width. Example: a = 0 and b = 1e-3 with 1e-4 hidden between, viewWidth 1000 and
  // waveLeft 200 ask for 9e-4 / 800 time per pixel.
  double visible = VisibleTime(doc, b) - VisibleTime(doc, a);
  // A range that is all hidden has no width to fit, just as a = b.
  if (!(visible > 0.0)) return false;
  ZoomToPixelTime(doc, visible / (doc.viewWidth - waveLeft));
  // The left edge moves to a, rounded down to a tenth of the new tick time.
  QuantizeLeft(doc, a);
  return true;
}

bool FitChart(CPlsDoc& doc) {
  double end = doc.ChartEndTime();
  if (!(end > 0.0)) return false;
  return FitRange(doc, 0.0, end);
}

bool FitWholeChart(CPlsDoc& doc) {
  if (!FitChart(doc)) return false;
  // ZoomToPixelTime and the rounded-down left edge can leave the chart's end past the right edge,
  // so zooming out continues until the time at the view's right x reaches the end or no coarser
  // scale is left.
  while (XToTime(doc, doc.viewWidth) < doc.ChartEndTime() && ZoomOut(doc)) {
  }
  return true;
}

bool FitSelection(CPlsDoc& doc, double relA, double relB) {
  double origin = doc.timeAxis.originTime;
  return FitRange(doc, std::min(relA, relB) + origin, std::max(relA, relB) + origin);
}

// Rounds down to a tenth of a tick and never goes below 0. With tickTime 1e-6, t = 3.27e-6 gives
// 3.2e-6.
double QuantizedLeft(const CPlsDoc& doc, double t) {
  double tenth = doc.timeAxis.tickTime / 10;
  double left = std::floor(t / tenth) * tenth;
  return left < 0.0 ? 0.0 : left;
}

void QuantizeLeft(CPlsDoc& doc, double t) { doc.timeAxis.leftTime = QuantizedLeft(doc, t); }

bool ZoomAbout(CPlsDoc& doc, double anchorX, bool in) {
  double pixels = anchorX - WaveLeft(doc);
  // Keeps the time under anchorX in place. d1 and d2 are its distance from the left edge before
  // and after the step, counted as plain time per pixel. Example: an anchor 100 pixels in, with
  // time per pixel 2 and then 1, gives d1 200 and d2 100, so the left edge moves 100 later.
  double d1 = TimePerPixel(doc) * pixels;
  bool stepped = in ? ZoomIn(doc) : ZoomOut(doc);
  double d2 = TimePerPixel(doc) * pixels;
  // Rounding the new left edge down can shift the anchored time by up to a tenth of a tick.
  // Without a step, d1 equals d2 and only the rounding applies.
  QuantizeLeft(doc, doc.timeAxis.leftTime + d1 - d2);
  return stepped;
}

bool WheelZoom(CPlsDoc& doc, int delta) {
  if (delta == 0) return false;
  return delta < 0 ? ZoomOut(doc) : ZoomIn(doc);
}

// ---- Horizontal scrolling -------------------------------------------------------

bool ScrollSteps(CPlsDoc& doc, int n) {
  TimeAxis& axis = doc.timeAxis;
  double tenth = axis.tickTime / 10;
  // A step is a tenth of a tick. A tick time that is NaN, infinite, zero or negative gives no
  // step.
  if (n == 0 || !std::isfinite(tenth) || !(tenth > 0.0)) return false;
  double old = axis.leftTime;
  int direction = n < 0 ? -1 : 1;
  long long count = std::llabs(static_cast<long long>(n));
  double left = axis.leftTime;
  for (long long k = 0; k < count; ++k) {
    left += direction * tenth;
    // Each step that lands inside a hidden range is carried on past it. Example: with tenth 0.1,
    // left 0.95 and a range [1.0, 1.5], one step right reaches 1.05, and then 5 more steps reach
    // 1.55.
    StepOverHiddenRanges(axis, left, direction, tenth);
  }
  // Clamped only after all steps, so scrolling left past 0 ends at 0.
  if (left < 0.0) left = 0.0;
  axis.leftTime = left;
  return axis.leftTime != old;
}

bool ScrollToPixel(CPlsDoc& doc, int position) {
  const TimeAxis& axis = doc.timeAxis;
  double old = axis.leftTime;
  // position is in visible pixels, as HorizontalScrollState gives it. Each hidden range that
  // starts before the time found so far is added back, in order. Example: time per pixel 1,
  // position 50 and ranges [20, 30] and [55, 58] turn 50 into 60 and then 63.
  double c = position * axis.tickTime / axis.tickSpacing;
  for (const HiddenRange& range : axis.hiddenRanges) {
    if (c > range.start) c += range.end - range.start;
  }
  QuantizeLeft(doc, c);
  return doc.timeAxis.leftTime != old;
}

bool ScrollHorizontally(CPlsDoc& doc, HorizontalScroll action, int position) {
  double old = doc.timeAxis.leftTime;
  switch (action) {
    // A line is a tenth of a tick, and a page is ten tenths, one whole tick.
    case HorizontalScroll::LineLeft: ScrollSteps(doc, -1); break;
    case HorizontalScroll::LineRight: ScrollSteps(doc, 1); break;
    case HorizontalScroll::PageLeft: ScrollSteps(doc, -10); break;
    case HorizontalScroll::PageRight: ScrollSteps(doc, 10); break;
    case HorizontalScroll::LeftEnd: QuantizeLeft(doc, 0.0); break;
    case HorizontalScroll::RightEnd:
      // One major tick short of the end, so the last change point is on
      // screen.
      QuantizeLeft(doc, doc.ChartEndTime());
      ScrollSteps(doc, -10);
      break;
    // The thumb position is in HorizontalScrollState's visible pixels.
    case HorizontalScroll::Thumb: ScrollToPixel(doc, position); break;
  }
  return doc.timeAxis.leftTime != old;
}

bool WheelScrollTime(CPlsDoc& doc, int delta) {
  if (delta == 0) return false;
  // A negative delta scrolls one step later in time, and a positive one scrolls one step earlier.
  return ScrollSteps(doc, delta < 0 ? 1 : -1);
}

ScrollBarState HorizontalScrollState(const CPlsDoc& doc) {
  double perPixel = TimePerPixel(doc);
  ScrollBarState state;
  state.minimum = 0;
  // The bar counts visible pixels with hidden time left out. The maximum is the chart end's
  // position and the position is the left edge's, both at the current zoom; the page is half the
  // view width.
  state.maximum = ClampToInt(std::floor(VisibleTime(doc, doc.ChartEndTime()) / perPixel));
  state.page = doc.viewWidth / 2;
  state.position = ClampToInt(std::floor(VisibleTime(doc, doc.timeAxis.leftTime) / perPixel));
  return state;
}

// ---- Vertical scrolling ---------------------------------------------------------

int ClampFirstRow(const CPlsDoc& doc, int row) {
  // An empty list gives 0; otherwise the row is clamped into the list.
  int count = RowCount(doc);
  if (count == 0) return 0;
  return std::clamp(row, 0, count - 1);
}

bool SetFirstRow(CPlsDoc& doc, int row) {
  int clamped = ClampFirstRow(doc, row);
  if (clamped == doc.firstRow) return false;
  doc.firstRow = clamped;
  return true;
}

int VerticalScrollTarget(const CPlsDoc& doc, VerticalScroll action, int position) {
  // Worked in long long so that first plus a page cannot overflow. The result is clamped to int,
  // and SetFirstRow then clamps it into the list, so Bottom on an empty list (-1) ends at 0.
  long long first = doc.firstRow;
  long long count = RowCount(doc);
  long long target = first;
  switch (action) {
    case VerticalScroll::LineUp: target = first - kRowsPerLine; break;
    case VerticalScroll::LineDown: target = first + kRowsPerLine; break;
    case VerticalScroll::PageUp: target = first - kRowsPerPage; break;
    case VerticalScroll::PageDown: target = first + kRowsPerPage; break;
    case VerticalScroll::Top: target = 0; break;
    case VerticalScroll::Bottom: target = count - 1; break;
    // Maps 0 to 100 onto the rows: with 51 rows, position 50 gives row 25.
    case VerticalScroll::Thumb: target = static_cast<long long>(position) * (count - 1) / 100; break;
  }
  return static_cast<int>(std::clamp<long long>(target, INT32_MIN, INT32_MAX));
}

bool ScrollVertically(CPlsDoc& doc, VerticalScroll action, int position) {
  return SetFirstRow(doc, VerticalScrollTarget(doc, action, position));
}

int WheelRowStep(int delta) {
  if (delta == 0) return 0;
  // A negative delta moves down the list, and a positive one moves up.
  return delta < 0 ? kRowsPerWheelNotch : -kRowsPerWheelNotch;
}

bool WheelScrollRows(CPlsDoc& doc, int delta) {
  int step = WheelRowStep(delta);
  if (step == 0) return false;
  // Added in long long so that a first row near INT32_MAX cannot overflow.
  return SetFirstRow(doc, static_cast<int>(std::clamp<long long>(
                              static_cast<long long>(doc.firstRow) + step, INT32_MIN, INT32_MAX)));
}

ScrollBarState VerticalScrollState(const CPlsDoc& doc) {
  long long count = RowCount(doc);
  long long heights = 0;
  for (const CSignal& row : doc.signals) heights += row.rowHeight;
  ScrollBarState state;
  state.minimum = 0;
  state.maximum = 100;
  // The position is the percentage of rows above the first shown one. The page is the view's
  // share, in percent, of all stored row heights plus one view height, kept within 1 to 100.
  // Example: rows 300 high and a view 100 high give a page of 25.
  state.position = count == 0 ? 0 : static_cast<int>(static_cast<long long>(doc.firstRow) * 100 / count);
  long long total = heights + doc.viewHeight;
  long long page = total > 0 ? static_cast<long long>(doc.viewHeight) * 100 / total : 100;
  state.page = static_cast<int>(std::clamp<long long>(page, 1, 100));
  return state;
}

// ---- Hidden time ranges ---------------------------------------------------------

bool AddHiddenRange(TimeAxis& axis, double relA, double relB) {
  // relA and relB are offsets from the origin and become absolute times. The range is clipped to
  // start at 0, and one that is empty or lies wholly at or before 0 is refused.
  double a = relA + axis.originTime;
  double b = relB + axis.originTime;
  if (a == b) return false;
  if (a > b) std::swap(a, b);
  if (a < 0.0) a = 0.0;
  if (b <= 0.0) return false;

  std::vector<HiddenRange>& ranges = axis.hiddenRanges;
  for (const HiddenRange& range : ranges) {
    // A span already inside one range changes nothing.
    if (range.start <= a && b <= range.end) return false;
  }
  // Ranges inside the new span are dropped; any remaining range that overlaps it must contain a or
  // b.
  std::erase_if(ranges, [&](const HiddenRange& range) { return a <= range.start && range.end <= b; });

  // Containment here is inclusive, so a range that only touches the new one merges with it.
  // Example: with [10, 20] and [30, 40], adding [15, 35] gives [10, 40], and adding [20, 25] gives
  // [10, 25].
  int atA = HiddenRangeContaining(axis, a);
  int atB = HiddenRangeContaining(axis, b);
  if (atA < 0 && atB < 0) {
    // A span that meets neither end is inserted before the first range starting later, which keeps
    // the list sorted by start.
    auto after = std::find_if(ranges.begin(), ranges.end(),
                              [&](const HiddenRange& range) { return range.start > a; });
    ranges.insert(after, HiddenRange{a, b});
  } else if (atB < 0) {
    ranges[atA].end = b;
  } else if (atA < 0) {
    ranges[atB].start = a;
  } else {
    ranges[atA].end = ranges[atB].end;
    ranges.erase(ranges.begin() + atB);
  }
  return true;
}

bool ChangeHiddenRange(TimeAxis& axis, int index, double relA, double relB) {
  if (index < 0 || index >= static_cast<int>(axis.hiddenRanges.size())) return false;
  // The range is taken out and its new span added afresh, which merges it with neighbours as
  // needed; if the new span is refused, the range stays removed. The result compares the whole
  // list with this copy.
  std::vector<HiddenRange> before = axis.hiddenRanges;
  axis.hiddenRanges.erase(axis.hiddenRanges.begin() + index);
  AddHiddenRange(axis, relA, relB);
  return axis.hiddenRanges != before;
}

bool RemoveHiddenRange(TimeAxis& axis, int index) {
  if (index < 0 || index >= static_cast<int>(axis.hiddenRanges.size())) return false;
  axis.hiddenRanges.erase(axis.hiddenRanges.begin() + index);
  return true;
}

bool ClearHiddenRanges(TimeAxis& axis) {
  if (axis.hiddenRanges.empty()) return false;
  axis.hiddenRanges.clear();
  return true;
}

int HiddenRangeStrictlyContaining(const TimeAxis& axis, double t) {
  // Open range: a t on either edge is outside. With [10, 20], t = 10 gives -1 here but 0 from
  // HiddenRangeContaining. The walk stops at the first range starting at or after t, relying on
  // sorted starts.
  const std::vector<HiddenRange>& ranges = axis.hiddenRanges;
  for (int i = 0; i < static_cast<int>(ranges.size()); ++i) {
    if (ranges[i].start >= t) break;
    if (t < ranges[i].end) return i;
  }
  return -1;
}

int HiddenRangeStrictlyContainingOffset(const TimeAxis& axis, double r) {
  return HiddenRangeStrictlyContaining(axis, r + axis.originTime);
}

int HiddenRangeContaining(const TimeAxis& axis, double t) {
  const std::vector<HiddenRange>& ranges = axis.hiddenRanges;
  for (int i = 0; i < static_cast<int>(ranges.size()); ++i) {
    // Closed range: both edges count, so spans that only touch are found.
    if (ranges[i].start > t) break;
    if (t <= ranges[i].end) return i;
  }
  return -1;
}

// ---- Time origin and jumps ------------------------------------------------------

bool SetOriginHere(TimeAxis& axis, double trackingOffset) {
  if (trackingOffset == 0.0) return false;
  // trackingOffset is measured from the current origin, so adding it moves the origin onto that
  // point.
  axis.originTime += trackingOffset;
  return true;
}

bool ResetOrigin(TimeAxis& axis) {
  if (axis.originTime == 0.0) return false;
  axis.originTime = 0.0;
  return true;
}

double JumpLeftTime(const CPlsDoc& doc, double targetX, double trackingX) {
  // Gives the left time that brings the point now at targetX under trackingX. The time found
  // (trackingX minus WaveLeft) pixels left of targetX becomes the left edge, rounded down to a
  // tenth of a tick.
  return QuantizedLeft(doc, XToTime(doc, targetX + WaveLeft(doc) - trackingX));
}

double RelativeJumpTarget(const CPlsDoc& doc, double trackingOffset, double amount) {
  // The absolute time amount past the tracked point, never before 0.
  double target = doc.timeAxis.originTime + trackingOffset + amount;
  return target < 0.0 ? 0.0 : target;
}

// ---- Grids ------------------------------------------------------------------------

std::string MainGridWidthText(const CPlsDoc& doc) { return FormatTime(doc.timeAxis.MainGridStep()); }

bool ReadGridStep(std::string_view text, double current, double& step) {
  // Text that still shows the current step returns that step exactly, so a field left unchanged
  // does not alter the step through a format-and-parse round trip.
  if (current > 0.0 && text == FormatTime(current)) {
    step = current;
    return true;
  }
  double period = 0.0;
  if (!ParsePeriod(text, period)) return false;
  // A negative period is taken as its size; zero, NaN and infinite values are refused.
  period = std::fabs(period);
  if (!(period > 0.0) || !std::isfinite(period)) return false;
  step = period;
  return true;
}

bool SetMainGridWidth(CPlsDoc& doc, std::string_view text) {
  double step = 0.0;
  if (!ReadGridStep(text, doc.timeAxis.MainGridStep(), step)) return false;
  std::vector<GridLine>& grids = doc.timeAxis.grids;
  // With no grids, a default one is made first to hold the main step; both toggles below do the
  // same.
  if (grids.empty()) grids.emplace_back();
  grids.front().step = step;
  return true;
}

void ToggleMainGridShow(TimeAxis& axis) {
  if (axis.grids.empty()) axis.grids.emplace_back();
  // Any nonzero show or snap value counts as on and turns off.
  axis.grids.front().show = axis.grids.front().show ? 0 : 1;
}

void ToggleMainGridSnap(TimeAxis& axis) {
  if (axis.grids.empty()) axis.grids.emplace_back();
  axis.grids.front().snap = axis.grids.front().snap ? 0 : 1;
}

// Only 1 counts as on, as SnapX reads it; any other value becomes 1.
void ToggleEdgeSnap(TimeAxis& axis) { axis.edgeSnap = axis.edgeSnap == 1 ? 0 : 1; }

// ---- Window size, columns and rows ----------------------------------------------

bool SetViewSize(CPlsDoc& doc, int width, int height) {
  // Sizes are raised to the minimums before comparing, so a request under the minimum that matches
  // the stored size reports no change.
  width = std::max(width, kMinViewWidth);
  height = std::max(height, kMinViewHeight);
  if (width == doc.viewWidth && height == doc.viewHeight) return false;
  doc.viewWidth = width;
  doc.viewHeight = height;
  return true;
}

int ColumnWidth(const CPlsDoc& doc, int column) {
  switch (column) {
    case COLUMN_NUMBER: return doc.numberColumnWidth;
    case COLUMN_NAME: return doc.nameColumnWidth;
    case COLUMN_IO: return doc.ioColumnWidth;
    case COLUMN_LOG: return doc.logColumnWidth;
    default: return 0;
  }
}

void SetColumnWidth(CPlsDoc& doc, int column, int width) {
  // Invalid columns are ignored, and negative widths become 0.
  if (ValidColumn(column)) ColumnField(doc, column) = std::max(width, 0);
}

int LaidOutColumnWidth(const CPlsDoc& doc, int column) { return ClampLength(ColumnWidth(doc, column)); }

int ColumnLeft(const CPlsDoc& doc, int column) {
  int left = 0;
  // Sums the laid-out widths of the columns before column. Any column from kColumnCount up gives
  // the total, which is WaveLeft.
  for (int c = 0; c < std::min(column, kColumnCount); ++c) left += LaidOutColumnWidth(doc, c);
  return left;
}

int ColumnBoundaryAt(const CPlsDoc& doc, int x) {
  int best = -1;
  int bestDistance = kBoundaryReach + 1;
  for (int column = 0; column < kColumnCount; ++column) {
    int distance = std::abs(x - ColumnLeft(doc, column + 1));
    // Keeps the column whose right edge lies within kBoundaryReach of x, nearest first. On a tie
    // the later column wins, as when a zero-width column's edge shares an x with the one before
    // it.
    if (distance <= kBoundaryReach && distance <= bestDistance) {
      best = column;
      bestDistance = distance;
    }
  }
  return best;
}

bool DragColumnBoundary(CPlsDoc& doc, int column, int x) {
  if (!ValidColumn(column)) return false;
  int old = ColumnWidth(doc, column);
  // The new width is x minus the column's left edge; dragging left of that edge gives 0.
  SetColumnWidth(doc, column, x - ColumnLeft(doc, column));
  return ColumnWidth(doc, column) != old;
}

int RowBoundaryAt(const CPlsDoc& doc, int y) {
  int found = -1;
  long long top = HeaderHeight(doc);
  for (int i = WalkStart(doc); i < RowCount(doc); ++i) {
    const int height = LaidOutHeight(doc.signals[i]);
    const long long bottom = top + height;
    // Hidden rows have no boundary of their own; among rows within reach, the last one found wins.
    if (height > 0 && std::llabs(y - bottom) <= kBoundaryReach) found = i;
    // Rows further down only get lower.
    if (bottom - kBoundaryReach > y) break;
    top = bottom;
  }
  return found;
}

RowHeightChange DragRowBoundary(CPlsDoc& doc, int row, int y) {
  int top = RowTop(doc, row);
  // A row that is not laid out, either outside the list or above the first shown row, is left
  // alone and reported as 0 to 0.
  if (top < 0) return {row, 0, 0};
  int old = doc.signals[row].rowHeight;
  // The height is y minus the row's top, clamped as lengths are; for example, top 75 and y 100
  // give 25.
  int height = ClampLength(static_cast<long long>(y) - top);
  if (height != old) doc.signals.Mutable(row).rowHeight = height;
  return {row, old, height};
}

void MoveAnnotationsWithRows(CPlsDoc& doc, const std::vector<RowHeightChange>& changes) {
  if (changes.empty()) return;
  // Where each changed row ended before the changes, in content y.
  std::vector<std::pair<long long, long long>> bottoms;  // old bottom, shift
  // Sorted by row so that one walk from the top finds each changed row's old bottom.
  std::vector<RowHeightChange> sorted = changes;
  std::sort(sorted.begin(), sorted.end(),
            [](const RowHeightChange& a, const RowHeightChange& b) { return a.row < b.row; });
  long long top = HeaderHeight(doc);
  size_t next = 0;
  // Heights as laid out, as RowTopContentY counts them.
  for (int i = 0; i < RowCount(doc) && next < sorted.size(); ++i) {
    long long height = LaidOutHeight(doc.signals[i]);
    while (next < sorted.size() && sorted[next].row == i) {
      // The document already holds the new height, so a changed row's old bottom is rebuilt from
      // its old height. Example: header 30, rows 0 and 1 20 high, and row 2 shrunk from 20 to 0
      // give an old bottom of 90 and a shift of -20.
      height = ClampLength(sorted[next].oldHeight);
      bottoms.emplace_back(top + height, static_cast<long long>(ClampLength(sorted[next].newHeight)) - height);
      ++next;
    }
    top += height;
  }
  auto move = [&](int32_t& y) {
    long long shift = 0;
    for (const auto& [bottom, delta] : bottoms) {
      // Each y at or below an old bottom takes that row's shift: in the example, y 95 becomes 75
      // and y 85 stays.
      if (y >= bottom) shift += delta;
    }
    if (shift != 0) y = ClampToInt(static_cast<double>(y + shift));
  };
  for (SComment& comment : doc.comments) {
    move(comment.y1);
    move(comment.y2);
  }
  for (SCursor& cursor : doc.cursors) {
    // Only the label y of cursors whose type is 0 or 1 moves.
    if (cursor.type == 0 || cursor.type == 1) move(cursor.labelY);
  }
}

int RowNumber(const CPlsDoc& doc, int row) {
  // Counts rows with a waveform from the top, starting at 1; rows without one, or outside the
  // list, get 0. Rows with waveform, without, with are numbered 1, 0, 2.
  if (row < 0 || row >= RowCount(doc) || !doc.signals[row].HasWaveform()) return 0;
  int number = 0;
  for (int i = 0; i <= row; ++i) {
    if (doc.signals[i].HasWaveform()) ++number;
  }
  return number;
}

int AutoRowHeight(const CPlsDoc& doc, int row, TextMeasure& measure) {
  if (row < 0 || row >= RowCount(doc)) return 0;
  const CSignal& signal = doc.signals[row];
  // The time scale row takes the chart font's height plus 24.
  if (signal.IsTimeScaleRow()) return ClampFontHeight(doc.chartFont.height) + 24;
  FontSpec font = RowFont(signal);
  long long nameHeight = 0;
  ForEachLine(signal.name, [&](std::string_view line) { nameHeight += measure.TextHeight(line, font); });
  return ClampLength(std::max<long long>(nameHeight, font.height) + 12);
}

std::vector<RowHeightChange> HideRows(CPlsDoc& doc, int rowA, int rowB) {
  std::vector<RowHeightChange> changes;
  SortedRowRange(doc, rowA, rowB);
  for (int i = rowA; i <= rowB; ++i) {
    int old = doc.signals[i].rowHeight;
    if (old == 0) continue;
    doc.signals.Mutable(i).rowHeight = 0;
    changes.push_back({i, old, 0});
  }
  return changes;
}

std::vector<RowHeightChange> ShowAllHiddenRows(CPlsDoc& doc, TextMeasure& measure) {
  std::vector<RowHeightChange> changes;
  for (int i = 0; i < RowCount(doc); ++i) {
    if (IsHidden(doc, i)) ApplyAutoHeight(doc, i, measure, changes);
  }
  return changes;
}

std::vector<RowHeightChange> SetAutoRowHeights(CPlsDoc& doc, int rowA, int rowB, TextMeasure& measure) {
  std::vector<RowHeightChange> changes;
  SortedRowRange(doc, rowA, rowB);
  for (int i = rowA; i <= rowB; ++i) {
    bool wasHidden = IsHidden(doc, i);
    ApplyAutoHeight(doc, i, measure, changes);
    if (!wasHidden) continue;
    // A row in the range that was hidden brings back the whole run of hidden rows on either side
    // of it, even rows outside the range.
    for (int j = i - 1; j >= 0 && IsHidden(doc, j); --j) ApplyAutoHeight(doc, j, measure, changes);
    for (int j = i + 1; j < RowCount(doc) && IsHidden(doc, j); ++j) ApplyAutoHeight(doc, j, measure, changes);
  }
  // Neighbours are added out of order, so the list is sorted by row at the end.
  std::sort(changes.begin(), changes.end(),
            [](const RowHeightChange& x, const RowHeightChange& y) { return x.row < y.row; });
  return changes;
}

int AutoColumnWidth(const CPlsDoc& doc, int column, TextMeasure& measure) {
  int widest = -1;
  int number = 0;
  auto consider = [&](std::string_view text, const FontSpec& font) {
    widest = std::max(widest, measure.TextWidth(text, font));
  };
  for (const CSignal& row : doc.signals) {
    // Only rows with a waveform are measured or numbered, matching RowNumber.
    if (!row.HasWaveform()) continue;
    ++number;
    FontSpec font = RowFont(row);
    switch (column) {
      case COLUMN_NUMBER: {
        char text[16];
        std::snprintf(text, sizeof text, "%d", number);
        consider(text, font);
        break;
      }
      case COLUMN_NAME:
        if (!row.name.empty()) ForEachLine(row.name, [&](std::string_view line) { consider(line, font); });
        break;
      case COLUMN_IO:
        if (!row.ioLabel.empty()) consider(row.ioLabel, font);
        break;
      case COLUMN_LOG:
        if (!row.logText.empty()) consider(row.logText, font);
        break;
      default: break;
    }
  }
  // When nothing was measured, such as with no waveform rows or only empty texts, the column gets
  // its default width, or 0 for an unknown column. Otherwise 12 is added as padding.
  if (widest < 0) return ValidColumn(column) ? kDefaultColumnWidths[column] : 0;
  return ClampLength(static_cast<long long>(widest) + 12);
}

std::array<int, kColumnCount> AutoColumnWidths(const CPlsDoc& doc, TextMeasure& measure) {
  std::array<int, kColumnCount> widths{};
  for (int column = 0; column < kColumnCount; ++column) widths[column] = AutoColumnWidth(doc, column, measure);
  return widths;
}

void SetAutoColumnWidths(CPlsDoc& doc, TextMeasure& measure) {
  const std::array<int, kColumnCount> widths = AutoColumnWidths(doc, measure);
  // Loops only over valid columns, so ColumnField never falls through to its log default for a
  // wrong index.
  for (int column = 0; column < kColumnCount; ++column) ColumnField(doc, column) = widths[column];
}

}  // namespace pulsor
