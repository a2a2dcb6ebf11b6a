#pragma once
// Where everything sits on the chart window: the ruler band, the four text
// columns and the waveform area; rows and the first visible row; the time axis
// with its stepped zoom, scroll position, origin, hidden time ranges and
// grids; and the conversions between a pixel and a time.
//
// Everything here is a plain function of the document. All layout state lives
// in the document, so two views, the printed page and an embedded item agree
// on it. The conversions are called for every change point drawn, so they
// walk the short sorted list of hidden ranges and allocate nothing.
//
// The height of the ruler band is `HeaderHeight` from document/chart_ops.h.
//
// Functions that change the document leave the ending of the change to the
// caller: clocks are extended to the new right edge after a zoom, scroll,
// resize or origin change, and the change is committed (zoom steps, origin,
// grid, row and column changes with CommitChange; scrolling, jumps and
// firstRow with CommitView).

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/chart_ops.h"
#include "document/document.h"
#include "model/pixel_limits.h"
#include "view/draw/draw_surface.h"

namespace pulsor {

// ---- Regions of the window ------------------------------------------------

// What ChartRegion answers.
inline constexpr int kRegionColumns = 0;    // the text columns below the ruler band
inline constexpr int kRegionWaveform = 8;   // the waveform area
inline constexpr int kRegionCorner = 16;    // above the columns, left of the ruler
inline constexpr int kRegionRuler = 32;     // the ruler band above the waveform area

// The x at which the waveform area starts: the four column widths together.
int WaveLeft(const CPlsDoc& doc);
int ChartRegion(const CPlsDoc& doc, int x, int y);

// Top y of a row, or -1 for an index outside the list or above firstRow.
int RowTop(const CPlsDoc& doc, int row);
// The first row from firstRow on whose bottom reaches y - HeaderHeight, or -1
// below the last row. The top pixel of a row reads as the row above it, and
// any y above the rows (the ruler band) reads as firstRow.
int RowAt(const CPlsDoc& doc, int y);

// ---- Time and pixels --------------------------------------------------------

// Hidden duration before absolute time t (part of a range when t lies in it).
double HiddenBefore(const CPlsDoc& doc, double t);
// t with the hidden time before it taken out: the time as the screen sees it.
double VisibleTime(const CPlsDoc& doc, double t);
// tickTime / tickSpacing.
double TimePerPixel(const CPlsDoc& doc);

// x of an absolute time; a time between two pixels goes to the right-hand one.
double TimeToX(const CPlsDoc& doc, double t);
// TimeToX for many times on one view, with what does not depend on the time
// worked out once; gives exactly what TimeToX gives.
class TimeToXMap {
 public:
  explicit TimeToXMap(const CPlsDoc& doc);
  double operator()(double t) const {
    // Without hidden ranges the visible time is the time itself.
    const double visible = (hidden_ ? VisibleTime(doc_, t) : t) - leftVisible_;
    return waveLeft_ + std::ceil(visible * tickSpacing_ / tickTime_);
  }
  // About the last time whose x is `x` (off by rounding at most), for
  // skipping over the times of a pixel column without mapping each; NaN
  // where hidden ranges make the map uneven.
  double ColumnEnd(int x) const {
    if (hidden_) return std::nan("");
    return leftVisible_ + (x - waveLeft_) * tickTime_ / tickSpacing_;
  }

 private:
  const CPlsDoc& doc_;
  bool hidden_;
  double waveLeft_;
  double leftVisible_;
  double tickSpacing_;
  double tickTime_;
};
// x of a time relative to the origin.
double OffsetToX(const CPlsDoc& doc, double r);
// Time relative to the origin at x. An x on a collapsed hidden range reads as
// the time at which the range starts.
double XToOffset(const CPlsDoc& doc, double x);
// Absolute time at x.
double XToTime(const CPlsDoc& doc, double x);

// Snaps x to the nearest snapping grid line, or to the change point near the
// mouse (edgeSnapTime, relative to the origin) when edge snapping is on, and
// moves x onto it. Gives the snapped time
// relative to the origin; with nothing to snap to, the time at x and x as it
// was.
double SnapX(const CPlsDoc& doc, double& x);

// ---- Zoom ---------------------------------------------------------------------

// The three fields one zoom consists of. The display and the print scale step
// the same way.
struct ZoomFields {
  double& tickSpacing;
  double& tickTime;
  int32_t& tickStep;
};
ZoomFields DisplayZoom(TimeAxis& axis);
ZoomFields PrintZoom(TimeAxis& axis);

// The zoom runs from 1 ps per 100 pixels to 1e15 ps per 100 pixels.
inline constexpr double kFinestTickTime = 1.0;
inline constexpr double kCoarsestTickTime = 1e15;
inline constexpr double kMinTickSpacing = 100.0;
inline constexpr double kMaxTickSpacing = 190.0;

bool CanZoomIn(double tickSpacing, double tickTime);
bool CanZoomOut(double tickSpacing, double tickTime);
bool CanZoomIn(const CPlsDoc& doc);
bool CanZoomOut(const CPlsDoc& doc);

// One step; false (and no change) at the limit.
bool ZoomIn(ZoomFields zoom);
bool ZoomOut(ZoomFields zoom);
bool ZoomIn(CPlsDoc& doc);
bool ZoomOut(CPlsDoc& doc);

// Steps the display zoom to the time per pixel w: coming from a coarser zoom,
// the finest step whose time per pixel is still at least w; coming from a
// finer one, the coarsest step whose time per pixel is at most w. Gives the
// zoom-in steps taken minus the zoom-out steps. A w that is not above 0 changes
// nothing.
int ZoomToPixelTime(CPlsDoc& doc, double w);

// Zooms so the absolute range [a, b] fills the waveform area and puts a at the
// left edge. False when nothing changed: a = b, no waveform area, or a range
// that has no visible width (b before a, or both inside one hidden range).
bool FitRange(CPlsDoc& doc, double a, double b);
// The whole chart, from 0 to its end; false for a chart without change points.
bool FitChart(CPlsDoc& doc);
// FitChart, then coarser zoom steps until the chart's end is inside the
// waveform area (the fit's nearest step may leave up to a step outside): for
// pictures that must show the whole chart.
bool FitWholeChart(CPlsDoc& doc);
// A selected time range, its two times relative to the origin in any order.
bool FitSelection(CPlsDoc& doc, double relA, double relB);

// t rounded down to a minor ruler tick (a tenth of tickTime), never below 0.
double QuantizedLeft(const CPlsDoc& doc, double t);
void QuantizeLeft(CPlsDoc& doc, double t);

// One zoom step about the x anchorX, so the time under it stays put (hidden
// ranges aside). Gives whether the zoom stepped; leftTime is quantised either
// way.
bool ZoomAbout(CPlsDoc& doc, double anchorX, bool in);
// Ctrl + wheel: a negative delta zooms out, a positive one in, leftTime kept.
bool WheelZoom(CPlsDoc& doc, int delta);

// ---- Horizontal scrolling -------------------------------------------------------

// |n| minor ticks left (n < 0) or right, jumping over hidden ranges; never
// left of 0. Gives whether leftTime changed.
bool ScrollSteps(CPlsDoc& doc, int n);
// Sets leftTime from a scroll-bar position, which counts visible pixels.
bool ScrollToPixel(CPlsDoc& doc, int position);

enum class HorizontalScroll { LineLeft, LineRight, PageLeft, PageRight, LeftEnd, RightEnd, Thumb };
// One scroll-bar action; `position` is the thumb's position for Thumb.
bool ScrollHorizontally(CPlsDoc& doc, HorizontalScroll action, int position = 0);
// Shift + wheel: a negative delta scrolls right, a positive one left.
bool WheelScrollTime(CPlsDoc& doc, int delta);

struct ScrollBarState {
  int minimum = 0;
  int maximum = 0;
  int page = 0;
  int position = 0;
  bool operator==(const ScrollBarState&) const = default;
};
// In visible pixels: range up to the chart's end, half a view per page.
ScrollBarState HorizontalScrollState(const CPlsDoc& doc);

// ---- Vertical scrolling ---------------------------------------------------------

// A valid first row: 0 without rows, else within 0 .. last index.
int ClampFirstRow(const CPlsDoc& doc, int row);
// Sets firstRow clamped; gives whether it changed.
bool SetFirstRow(CPlsDoc& doc, int row);

inline constexpr int kRowsPerLine = 1;
inline constexpr int kRowsPerPage = 5;
inline constexpr int kRowsPerWheelNotch = 2;

enum class VerticalScroll { LineUp, LineDown, PageUp, PageDown, Top, Bottom, Thumb };
// The firstRow an action asks for, before clamping; `position` is the
// thumb's position in percent for Thumb.
int VerticalScrollTarget(const CPlsDoc& doc, VerticalScroll action, int position = 0);
bool ScrollVertically(CPlsDoc& doc, VerticalScroll action, int position = 0);
// Rows the plain wheel moves firstRow by: down for a negative delta.
int WheelRowStep(int delta);
bool WheelScrollRows(CPlsDoc& doc, int delta);

// In percent: range 0 .. 100.
ScrollBarState VerticalScrollState(const CPlsDoc& doc);

// ---- Hidden time ranges ---------------------------------------------------------

// Hides [relA, relB] (relative to the origin, either order), merging it with
// the ranges it overlaps or touches; the part before absolute time 0 is cut.
// Gives whether the list changed.
bool AddHiddenRange(TimeAxis& axis, double relA, double relB);
// Replaces one range by [relA, relB], merged as AddHiddenRange does.
bool ChangeHiddenRange(TimeAxis& axis, int index, double relA, double relB);
bool RemoveHiddenRange(TimeAxis& axis, int index);
bool ClearHiddenRanges(TimeAxis& axis);

// Index of the hidden range with start < t < end for an absolute time, or -1.
int HiddenRangeStrictlyContaining(const TimeAxis& axis, double t);
// The same for a time relative to the origin.
int HiddenRangeStrictlyContainingOffset(const TimeAxis& axis, double r);
// Index of the hidden range with start <= t <= end for an absolute time, or -1.
int HiddenRangeContaining(const TimeAxis& axis, double t);

// ---- Time origin and jumps ------------------------------------------------------

// Moves the origin by the tracking pointer's snapped time (relative to the
// old origin). Gives whether it moved.
bool SetOriginHere(TimeAxis& axis, double trackingOffset);
// Origin back to absolute 0; false when it already is.
bool ResetOrigin(TimeAxis& axis);

// The leftTime that brings what is now at targetX under the tracking
// pointer's x.
double JumpLeftTime(const CPlsDoc& doc, double targetX, double trackingX);
// Absolute target of a relative jump: the tracking pointer's time plus the
// typed amount, not before absolute 0.
double RelativeJumpTarget(const CPlsDoc& doc, double trackingOffset, double amount);

// ---- Grids ------------------------------------------------------------------------

// The main grid's step as the width dialog shows it.
std::string MainGridWidthText(const CPlsDoc& doc);
// Reads a grid step typed as a time or a frequency (its period): the absolute
// value. False for zero or a text that is neither. A text that still reads as
// `current` was (as FormatTime wrote it) gives `current` itself, so opening a
// dialog and pressing OK never rounds a step.
bool ReadGridStep(std::string_view text, double current, double& step);
// Reads a main-grid width typed as a time or a frequency (its period); the
// absolute value becomes the step. False, and nothing changed, for zero or a
// text that is neither; the dialog then shows msg::GridWidthEntry.
bool SetMainGridWidth(CPlsDoc& doc, std::string_view text);
void ToggleMainGridShow(TimeAxis& axis);
void ToggleMainGridSnap(TimeAxis& axis);
void ToggleEdgeSnap(TimeAxis& axis);

// ---- Window size, columns and rows ----------------------------------------------

inline constexpr int kMinViewWidth = 256;
inline constexpr int kMinViewHeight = 64;
// Takes the client size, not below the minimum. Gives whether it changed.
bool SetViewSize(CPlsDoc& doc, int width, int height);

enum ChartColumn : int { COLUMN_NUMBER = 0, COLUMN_NAME = 1, COLUMN_IO = 2, COLUMN_LOG = 3 };
inline constexpr int kColumnCount = 4;
inline constexpr int kDefaultColumnWidths[kColumnCount] = {24, 96, 32, 32};

// The stored width.
int ColumnWidth(const CPlsDoc& doc, int column);
// The width as drawn and hit-tested: the stored one held to 0 .. kMaxLength
// (model/pixel_limits.h), whatever a file brought.
int LaidOutColumnWidth(const CPlsDoc& doc, int column);
// A dragged width; never below 0.
void SetColumnWidth(CPlsDoc& doc, int column, int width);
// The x at which a column starts: the laid-out widths of the columns left of
// it (ColumnLeft(doc, kColumnCount) is WaveLeft).
int ColumnLeft(const CPlsDoc& doc, int column);

// How near the pointer must come to a column or row boundary to grab it.
inline constexpr int kBoundaryReach = 2;
// The column whose right boundary lies within reach of x, or -1. Of two
// boundaries in reach the nearer wins, and where they coincide (a column
// dragged to width 0) the right-hand one, so a closed column can be pulled
// open again.
int ColumnBoundaryAt(const CPlsDoc& doc, int x);
// Drags a column's right boundary to x: the column's width becomes x minus
// the widths left of it, not below 0. Gives whether the width changed.
bool DragColumnBoundary(CPlsDoc& doc, int column, int x);

// Text sizes in pixels of one line of text, supplied by whoever owns the
// fonts (the editor measures with the screen's fonts, tests with fixed
// numbers).
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual int TextWidth(std::string_view text, const FontSpec& font) = 0;
  virtual int TextHeight(std::string_view text, const FontSpec& font) = 0;
};

// The number the number column shows for a row: the 1-based count of rows
// with a waveform up to it; 0 for a row without waveform.
int RowNumber(const CPlsDoc& doc, int row);

// A time-scale row: chartFont size + 24; any other row: the larger of its
// name's height (all lines, in its own font) and its font size, + 12.
int AutoRowHeight(const CPlsDoc& doc, int row, TextMeasure& measure);

// One row whose height changed, so a caller can move what lies below it.
struct RowHeightChange {
  int row = 0;
  int oldHeight = 0;
  int newHeight = 0;
  bool operator==(const RowHeightChange&) const = default;
};

// The row whose bottom lies within reach of y, the lowest one when several
// do; only rows on screen (from firstRow on) that are shown count. -1 for
// none.
int RowBoundaryAt(const CPlsDoc& doc, int y);
// Drags a row's bottom to y: its height becomes the distance from its top
// to y, not below 0. The change ({row, h, h} when nothing changed) lets the
// caller move the annotations below.
RowHeightChange DragRowBoundary(CPlsDoc& doc, int row, int y);

// Annotations stay beside their rows when row heights change: every shape
// corner and the label line of every width and trigger cursor that lies in a
// later row than a changed one, or below the last row, moves by that row's
// change; those inside the changed row stay. The changes are those the
// height functions here report, all made to the document already.
void MoveAnnotationsWithRows(CPlsDoc& doc, const std::vector<RowHeightChange>& changes);

// Rows rowA .. rowB (either order) get height 0. Gives the rows that were
// shown, with their former heights.
std::vector<RowHeightChange> HideRows(CPlsDoc& doc, int rowA, int rowB);
// Every row of height 0 gets its automatic height.
std::vector<RowHeightChange> ShowAllHiddenRows(CPlsDoc& doc, TextMeasure& measure);
// Rows rowA .. rowB (either order) get their automatic height. A hidden row
// brings the hidden rows directly above and below it along, up to the next
// shown row on each side: they have no pixels of their own to be picked by.
std::vector<RowHeightChange> SetAutoRowHeights(CPlsDoc& doc, int rowA, int rowB,
                                               TextMeasure& measure);

// The widest text of a column over all rows, each in its row's font, + 12; the
// column's default width when no row has a text for it. Rows without waveform
// show no number, name, I/O or Log text, so they give none.
int AutoColumnWidth(const CPlsDoc& doc, int column, TextMeasure& measure);
// All four, indexed by ChartColumn.
std::array<int, kColumnCount> AutoColumnWidths(const CPlsDoc& doc, TextMeasure& measure);
void SetAutoColumnWidths(CPlsDoc& doc, TextMeasure& measure);

}  // namespace pulsor
