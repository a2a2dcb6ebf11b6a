#pragma once
// Where the annotations sit on the window. Shapes and cursor label lines
// keep content y positions (pixels from the top of the chart content as if
// no row were scrolled away) and absolute times, so they stay with the rows
// when the chart scrolls vertically and with their times when it zooms or
// scrolls in time. The painters, the hit tests and the drags all place them
// through these few functions.

#include <string_view>
#include <vector>

#include "document/document.h"
#include "view/draw/draw_surface.h"
#include "view/geometry.h"

namespace pulsor {

// Pixel positions of annotations are held well inside int, so that the
// few pixels the painters and hit tests add to them cannot overflow; nothing
// that far out is on a screen anyway.
inline constexpr long long kPixelReach = 1LL << 28;
int ClampPixel(long long v);
int ClampPixel(double v);

// The screen y of a content y.
int ContentToScreenY(const CPlsDoc& doc, int contentY);

// The x of an absolute time as annotations use it: TimeToX rounded down.
int AnnotationX(const CPlsDoc& doc, double t);

// What annotations are clipped to: the waveform area below the ruler band.
Rect AnnotationClip(const CPlsDoc& doc);

// Content y of a row's base line (row top + rowHeight - 4), for an index of
// the list.
int RowBaselineContentY(const CPlsDoc& doc, int row);
// The same on the screen.
int RowBaselineY(const CPlsDoc& doc, int row);
// Content y of the last pixel of the row under screen y (its bottom - 1);
// false when no row is there.
bool RowBottomUnder(const CPlsDoc& doc, int y, int& contentBottom);

bool ValidRow(const CPlsDoc& doc, int row);

// What a pointer held with Shift gives: the tracking pointer's snapped time
// at x (made absolute), and the bottom of the row under y as a content y (y
// itself as a content y below the rows).
double SnappedTimeAtX(const CPlsDoc& doc, int x);
int SnappedContentY(const CPlsDoc& doc, int y);

// The lines of a text, split at "\r\n".
std::vector<std::string_view> TextLines(std::string_view text);

// The font of a shape or text box.
FontSpec CommentFont(const SComment& comment);
// The box a text box is drawn in on the screen: from its left corner as
// wide as its widest text line, from its upper to its lower corner (right
// and bottom included).
Rect TextBoxRect(const CPlsDoc& doc, const SComment& comment, TextMeasure& measure);
// Whether an opaque text box covers the screen point: it hides what lies
// under it from the pointer.
bool OverOpaqueTextBox(const CPlsDoc& doc, TextMeasure& measure, int x, int y);

// A drawing surface's own text sizes as a TextMeasure, so the painters and
// the hit tests measure a text box the same way.
class SurfaceMeasure : public TextMeasure {
 public:
  explicit SurfaceMeasure(DrawSurface& surface) : surface_(surface) {}
  int TextWidth(std::string_view text, const FontSpec& font) override {
    return surface_.MeasureText(text, font).width;
  }
  int TextHeight(std::string_view text, const FontSpec& font) override {
    return surface_.MeasureText(text, font).height;
  }

 private:
  DrawSurface& surface_;
};

}  // namespace pulsor
