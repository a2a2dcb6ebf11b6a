#pragma once
// The chart window's own mouse-pointer pictures, numbered 130 to 139 as the
// kPointer... shapes of view/input/chart_input.h: resizing, grabbed change points
// (plain, dragging the later ones along, keeping cursor widths), the move-mode
// arrow, row, mark and cursor-end moves and the shape selection. Each is a
// small picture painted in code, black lines with a white rim so it shows on
// any waveform.

#include <QCursor>
#include <QPixmap>

namespace pulsor {

// The picture of one shape, 32 x 32 pixels; a null pixmap for a number that
// is not one of the chart's shapes.
QPixmap PointerPicture(int shape);

// The pointer for a shape: the chart's own pictures for 130 .. 139, the plain
// arrow for kPointerIdle and the text pointer for kPointerEdit.
QCursor PointerCursor(int shape);

}  // namespace pulsor
