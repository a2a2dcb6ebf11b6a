#pragma once
// Text boxes and the four shapes (rectangle, circle, line, arrow): drawing a
// new one with the armed tool, the shape selection (a press, or a rubber
// band), moving and resizing by a side or a corner, reversing arrows and the
// text box's text.
//
// Positions on the window are client pixels; the shapes keep absolute times
// and content y's. The drags change the document only: the window commits
// once when the button comes up. The commands (reversing arrows, the text
// box's dialog) end with their own CommitChange. Deleting the selected
// shapes is part of the delete command (DeleteSelection, edit_commands.h).

#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "view/annotations/annotation_tools.h"
#include "view/draw/draw_surface.h"
#include "view/geometry.h"

namespace pulsor {

// A text box is made at least this wide (in pixels) when it is drawn, and
// at least 4 times its font size high and wide.
inline constexpr int kMinTextBoxWidth = 92;
// A shape other than a text box smaller than this both ways is discarded.
inline constexpr int kMinShapeSize = 2;
// How near the pointer must come to a side to grab it.
inline constexpr int kShapeSideReach = 3;

// Which sides of a shape are being dragged: 0 none, 1 the side of
// time1 (x) or y1 (y), 2 that of time2 or y2.
struct ShapeGrip {
  int index = -1;
  int xSide = 0;
  int ySide = 0;
  bool operator==(const ShapeGrip&) const = default;
};

// A side or corner under the pointer, where the pointer is put (exactly on
// the grabbed side or corner) and the pointer's shape: 130 a left or right
// side, 131 a top or bottom side, 136 a corner.
struct ShapeSideHit {
  ShapeGrip grip;
  int pointerX = 0;
  int pointerY = 0;
  int pointerShape = 0;
};

// The first shape in list order with a side or corner under (x, y). A line or
// an arrow only counts at its two end points.
std::optional<ShapeSideHit> ShapeSideAt(const CPlsDoc& doc, int x, int y);
// The shape under (x, y), the one drawn last winning: a text box by its
// corners and its drawn box, a rectangle or circle by its corners, a line or
// arrow near its line. With `type` only shapes of that type count. -1 for
// none.
int ShapeAt(const CPlsDoc& doc, TextMeasure& measure, int x, int y, int type = -1);

// ---- Drawing a new shape ---------------------------------------------------------------

// A press with a shape tool: a shape of `type` in the current style with
// both corners at the pointer (with Shift at the snapped time and the
// bottom of the row under the pointer), made the only selected shape. Gives
// its index; its second corner is then dragged with ResizeShape.
int BeginShape(CPlsDoc& doc, int type, int x, int y, bool shift);

enum class NewShapeEnd {
  Discarded,  // too small to keep
  Kept,
  TextBox,  // kept; its text dialog opens now
};
// The release of a new shape: a shape other than a text box smaller than 2
// pixels both ways is removed; a text box is made at least 4 font sizes high
// and wide, and at least kMinTextBoxWidth pixels wide.
NewShapeEnd FinishNewShape(CPlsDoc& doc, int index);

// ---- Resizing ------------------------------------------------------------------------------

// A move while a side, a corner or a new shape's second corner is dragged:
// the grabbed x side takes the time at x and the grabbed y side the content
// y at y; with Shift the snapped time and the bottom of the row under the
// pointer. With Ctrl a line or an arrow is straightened: horizontal when it
// is wider than high, else vertical. Gives whether the shape changed.
bool ResizeShape(CPlsDoc& doc, const ShapeGrip& grip, int x, int y, bool shift, bool ctrl);

// ---- Selection ---------------------------------------------------------------------------

// Drops the shape selection; gives whether a shape was selected.
bool ClearShapeSelection(CPlsDoc& doc);
// A press on a shape with the selection tool: the shape alone is selected,
// or, with `add`, it joins the selection.
void SelectShape(CPlsDoc& doc, int index, bool add);

// The rubber band of the shape selection, in client pixels from where it was
// pressed to the pointer. Every shape whose corners lie inside it is
// selected, besides the ones kept from before.
struct ShapeRubberBand {
  int x0 = 0, y0 = 0;
  int x1 = 0, y1 = 0;
  std::vector<char> kept;  // per shape: selected before the band started
};
// Starts a band at (x, y); without `keep` the selection is dropped first.
ShapeRubberBand StartRubberBand(CPlsDoc& doc, int x, int y, bool keep);
// The band's corner follows the pointer; the shapes inside are selected at
// once. Gives whether the selection changed.
bool StretchRubberBand(CPlsDoc& doc, ShapeRubberBand& band, int x, int y);
// The band as Draw shows it (DrawOptions::shapeRubberBand).
Rect RubberBandRect(const ShapeRubberBand& band);

// ---- Moving ---------------------------------------------------------------------------------

// A shape grabbed to be moved: its two corners' offsets from the pointer.
struct ShapeMoveGrip {
  int index = -1;
  int dx1 = 0, dy1 = 0;
  int dx2 = 0, dy2 = 0;
};
// A press on a shape in move mode: it joins the selection (a shape not yet
// selected replaces it unless `add`), and is grabbed where it was pressed.
ShapeMoveGrip GrabShape(CPlsDoc& doc, int index, int x, int y, bool add);
// The grabbed shape's corners follow the pointer (not left of the waveform
// area, not above the ruler band's bottom); every other selected shape
// moves by the same time and height. Gives whether anything moved.
bool MoveGrabbedShape(CPlsDoc& doc, const ShapeMoveGrip& grip, int x, int y);

// ---- Commands -----------------------------------------------------------------------------

bool AnyArrowSelected(const CPlsDoc& doc);
// "ｺﾒﾝﾄ矢印の向きを反転": every selected arrow swaps its two corners. Ends
// with CommitChange when an arrow turned.
bool ReverseSelectedArrows(CPlsDoc& doc);

// The text box dialog ("CTextBoxDlg"): the text and "背景隠蔽(&T)".
struct TextBoxEntry {
  // Lines separated by "\r\n" (a lone "\n" is taken as a line end too).
  std::string text;
  bool opaque = false;

  static TextBoxEntry Of(const SComment& comment);
  // OK: stores the text and the flag into text box `index` and commits.
  // False (nothing changed) for an index that is not a text box.
  bool Apply(CPlsDoc& doc, int index) const;
};

}  // namespace pulsor
