#pragma once
// Painting a whole chart on a drawing surface: the window, the printer, the
// embedded item, image and vector files all go through Draw, so they show the
// same picture. The document says what the chart holds and where everything
// sits; DrawOptions brings what only the window knows (the selection, the
// tracking line) and the painters of the annotation layers, which live
// further up.
//
// Drawing costs what is visible: rows below the window end the row loop, a
// row's first visible change point is found by binary search, the walk stops
// at the right edge, and change points crowded into one pixel column are
// drawn as one vertical bar.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "document/document.h"
#include "view/draw/draw_annotations.h"
#include "view/draw/draw_surface.h"

namespace pulsor {

// ---- Line styles -----------------------------------------------------------

enum LineStyleCode : int32_t {
  LINE_SOLID = 0,
  LINE_DASHED = 1,
  LINE_DOTTED = 2,
  LINE_NONE = 3,
};

// The one line primitive of the chart. The line is clipped to `clip` first
// (the pixels FillRect would cover: right and bottom edges excluded); a line
// wholly outside is dropped, a partly visible one cut at the edges. Solid is
// one line, none nothing; dashed and dotted are drawn as short solid lines
// along it: dashes of w + 3 every w + 4 pixels, dots of w every w + 1 pixels,
// w the pen width (at least 1). Unknown styles draw solid.
void DrawStyledLine(DrawSurface& surface, int x1, int y1, int x2, int y2, const Rect& clip, int style, int width,
                    int32_t color);
// Cuts the segment to the closed box [left, right] x [top, bottom]. False
// when nothing of it is inside.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top, double right, double bottom);

// ---- Level tables ----------------------------------------------------------

// A level is a fraction of the wave height above the base line; -1 marks an
// unused second line. Indexed by logic value 0..12.
inline constexpr std::array<int, LOGIC_VALUE_COUNT> LevelCount = {1, 1, 1, 2, 2, 2, 2, 1, 1, 2, 2, 1, 1};
inline constexpr std::array<std::array<double, 2>, LOGIC_VALUE_COUNT> StartLevels = {{
    {0, -1}, {1, -1}, {0.5, -1}, {0, 1}, {0, 1}, {0, 1}, {0, 1},
    {0, -1}, {1, -1}, {0, 1}, {0, 1}, {0.33, -1}, {0.66, -1},
}};
inline constexpr std::array<std::array<double, 2>, LOGIC_VALUE_COUNT> EndLevels = {{
    {0, -1}, {1, -1}, {0.5, -1}, {0, 1}, {0, 1}, {0, 1}, {0, 1},
    {1, -1}, {0, -1}, {0, 1}, {0, 1}, {0.33, -1}, {0.66, -1},
}};
// 0 none, 1 rising diagonals, 2 falling diagonals, 3 both (crossed).
inline constexpr std::array<int, LOGIC_VALUE_COUNT> HatchKind = {0, 0, 0, 3, 0, 1, 2, 0, 0, 0, 0, 0, 0};

// Half the horizontal run of a slanted transition: floor(cos(angle) x wave
// height / sqrt 2), 0 for a vertical one. Angles are held to 45..90.
int SlopeHalfWidth(int edgeAngle, int waveHeight);
// Distance between hatching lines: twice the slant's half-width, or without
// a slant 5 for a wave below 20 pixels and a quarter of the wave otherwise.
int HatchSpacing(int halfWidth, int waveHeight);

// ---- Options ---------------------------------------------------------------

// The part of the selection the window shows inverted; the kind codes are the
// view's selection codes.
enum class SelectionKind : int {
  None = -1,
  TimeOverRows = 0,     // a time range over rows row1..row2
  WholeRows = 1,        // rows row1..row2, full width
  TimeOverAllRows = 3,  // a time range from the ruler band down
};

struct SelectionArea {
  SelectionKind kind = SelectionKind::None;
  int row1 = 0, row2 = 0;          // either order
  double time1 = 0, time2 = 0;     // relative to the time origin, either order
};

// The tracking line: its x and the snapped time it reads (relative to the
// origin).
struct TrackingLine {
  int x = -1;
  double offset = 0;
};

struct DrawOptions;

// Paints one of the annotation layers. It is called at its place in the
// layer order with the same surface and options. Each starts as the
// annotations' own painter (view/draw/draw_annotations.h); a caller may put
// another in its place or leave one empty to leave the layer out.
using LayerPainter = std::function<void(DrawSurface&, const CPlsDoc&, const DrawOptions&)>;

struct LayerHooks {
  LayerPainter cursors = DrawCursorLayer;           // after the rows
  LayerPainter comments = DrawShapeLayer;           // text boxes and shapes, after the hidden-range marks
  LayerPainter marks = DrawMarkLayer;               // time marks
  LayerPainter markOverlay = DrawShapeSelectionFrames;  // screen-only markings: the selected shapes' frames
  LayerPainter shapeRubberBand = DrawShapeRubberBand;   // the shape selection's rubber band (never in print)
};

struct DrawOptions {
  // Print (and embedded-item) drawing leaves out every screen-only layer.
  bool printing = false;
  // The document is shown as an embedded item: the item area is outlined and
  // the print-area outline is left out.
  bool embedded = false;
  SelectionArea selection;
  std::optional<TrackingLine> tracking;
  // The Log column's text of a row; without it the row's own logText shows.
  std::function<std::string(int row)> logText;
  // The shape selection's rubber band while it is dragged (client pixels).
  std::optional<Rect> shapeRubberBand;
  LayerHooks hooks;
};

// ---- Painting --------------------------------------------------------------

// The whole chart, layer by layer.
void Draw(DrawSurface& surface, const CPlsDoc& doc, const DrawOptions& options);

// The layers, for callers that repaint one part (and for Draw itself).
void DrawRowLines(DrawSurface& surface, const CPlsDoc& doc);
// Every shown grid over `area` (the waveform area below the band, or a mask).
void DrawGrids(DrawSurface& surface, const CPlsDoc& doc, const Rect& area);
// The ruler band's ruler (ruler modes 2 and 3).
void DrawBandRuler(DrawSurface& surface, const CPlsDoc& doc);
void DrawOriginMarker(DrawSurface& surface, const CPlsDoc& doc);
void DrawPrintAreaOutline(DrawSurface& surface, const CPlsDoc& doc);
// Rows from firstRow down to the bottom of the window: waveform, texts, masks.
void DrawRows(DrawSurface& surface, const CPlsDoc& doc, const DrawOptions& options);
void DrawHiddenRangeMarks(DrawSurface& surface, const CPlsDoc& doc);
void DrawColumnLines(DrawSurface& surface, const CPlsDoc& doc);
void DrawFrameAndCaptions(DrawSurface& surface, const CPlsDoc& doc);
void DrawItemArea(DrawSurface& surface, const CPlsDoc& doc);
void DrawSelection(DrawSurface& surface, const CPlsDoc& doc, const SelectionArea& selection);
// The tracking line with its time read-out, then the Log column.
void DrawTrackingLayer(DrawSurface& surface, const CPlsDoc& doc, const DrawOptions& options);

// Moves the tracking line without a full repaint: the old line is inverted
// away and its read-out wiped, the new one inverted in, the Log column
// rewritten. `options.tracking` is the new line.
void MoveTrackingLine(DrawSurface& surface, const CPlsDoc& doc, const std::optional<TrackingLine>& old,
                      const DrawOptions& options);

// The rectangle the time read-out of a tracking line covers (empty without a
// ruler band).
Rect TrackingReadoutRect(DrawSurface& surface, const CPlsDoc& doc, const TrackingLine& line);

// The colour of the screen-only markings of change points and masks (cyan).
inline constexpr int32_t kMarkingColor = 0xFFFF00;

}  // namespace pulsor
