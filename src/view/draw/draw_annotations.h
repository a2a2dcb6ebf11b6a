#pragma once
// The painters of what lies on top of the rows: cursors and turnaround
// marks, text boxes and shapes, marks, the frames of the selected shapes and
// the shape selection's rubber band. Draw calls them at their places in the
// layer order (LayerHooks in view/draw/draw.h holds them), so the window, the
// printer, the image files and EPS show the same annotations.
//
// Everything here is clipped to the waveform area below the ruler band,
// except the marks, whose labels hang into the band.

#include <string_view>
#include <vector>

#include "document/document.h"
#include "view/draw/draw_surface.h"

namespace pulsor {

struct DrawOptions;

// Cursors and turnaround marks, after the rows; on screen with the hot spots
// marked when the document asks for them.
void DrawCursorLayer(DrawSurface& surface, const CPlsDoc& doc, const DrawOptions& options);
// Text boxes and shapes, in list order.
void DrawShapeLayer(DrawSurface& surface, const CPlsDoc& doc, const DrawOptions& options);
// Marks: their lines, labels and label frames.
void DrawMarkLayer(DrawSurface& surface, const CPlsDoc& doc, const DrawOptions& options);
// Screen only: a dotted frame 2 pixels outside each selected shape's corners.
void DrawShapeSelectionFrames(DrawSurface& surface, const CPlsDoc& doc, const DrawOptions& options);
// Screen only: the rubber band of the shape selection (DrawOptions::shapeRubberBand).
void DrawShapeRubberBand(DrawSurface& surface, const CPlsDoc& doc, const DrawOptions& options);

// A cursor text cut at every "__" (which is not shown): the pieces
// alternate between the normal font and the subscript font, starting with
// the normal one.
struct TextPiece {
  std::string_view text;
  bool subscript = false;
};
std::vector<TextPiece> SplitSubscripts(std::string_view text);

}  // namespace pulsor
