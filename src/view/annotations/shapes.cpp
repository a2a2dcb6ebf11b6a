/*
 * Hit tests, creation, resizing, selection, moving and the commands for the shapes in
 * doc.comments, each an SComment whose two corners are stored as times and content y's. Each
 * screen test first turns a shape's corners into client pixels through ScreenCorners, so hits
 * follow the current view. A new shape starts in BeginShape, which gives the index that
 * ResizeShape and FinishNewShape then work on. FinishNewShape may erase that shape again.
 * Selection lives in each shape's selected flag, which SelectShape, the rubber band and GrabShape
 * set and MoveGrabbedShape reads to move the other shapes along. In this file only the arrow
 * reversal and the text box entry call CommitChange.
 */
#include "view/annotations/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "document/chart_ops.h"
#include "model/time_value.h"
#include "view/annotations/annotation_moves.h"
#include "view/annotations/annotation_places.h"

namespace pulsor {

namespace {

// A shape's corners on the screen.
struct Corners {
  // Client-pixel x and y of the first corner (time1, y1) and of the second (time2, y2), in no
  // particular order: x1 may lie right of x2.
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

Corners ScreenCorners(const CPlsDoc& doc, const SComment& c) {
  return {AnnotationX(doc, c.time1), ContentToScreenY(doc, c.y1), AnnotationX(doc, c.time2),
          ContentToScreenY(doc, c.y2)};
}

// Lines and arrows are hit and resized by their end points; every other type by the axis-aligned
// box its corners span.
bool IsLineLike(int type) { return type == SHAPE_LINE || type == SHAPE_ARROW; }

// Every access by index goes through this check first, so a grip or index left over after a
// deletion yields false, -1 or Discarded instead of an out-of-range access.
bool ValidShape(const CPlsDoc& doc, int index) {
  return index >= 0 && index < static_cast<int>(doc.comments.size());
}

// Which of the two sides at a and b lies within reach of p: 0 none, else
// the nearer one, the second on a tie (a shape of no width is grabbed where
// a new one is drawn).
int SideNear(int p, int a, int b) {
  const int da = std::abs(p - a);
  const int db = std::abs(p - b);
  // Side 2 is tested first and wins ties. For example, p 10, a 8, b 11 gives da 2 and db 1, so
  // side 2 is chosen. With a and b both 10, da and db are both 0, and side 2 again wins.
  if (db < kShapeSideReach && db <= da) return 2;
  if (da < kShapeSideReach) return 1;
  return 0;
}

// Inclusive range test with the ends in either order, widened by reach on both sides: a 5, b 1,
// reach 3 accepts p from -2 to 8.
bool Within(int p, int a, int b, int reach) { return p >= std::min(a, b) - reach && p <= std::max(a, b) + reach; }

double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double length2 = dx * dx + dy * dy;
  // t is the fraction along a-b of the point nearest p. Clamping it to [0,1] measures points
  // beyond an end to that end, and a segment of no length keeps t at 0 and measures to a. For
  // example, a (0,0), b (10,0), p (15,4) gives t 1.5, clamped to 1, and a distance of hypot(5,4),
  // about 6.4.
  double t = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A carriage return goes before each newline that lacks one, so "a\nb" becomes "a\r\nb" while
    // "a\r\nb" is left as it is.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace

// ---- Hit tests ----------------------------------------------------------------------------

std::optional<ShapeSideHit> ShapeSideAt(const CPlsDoc& doc, int x, int y) {
  // Scans in list order and stops at the first match, whereas ShapeAt scans from the end.
  for (size_t i = 0; i < doc.comments.size(); ++i) {
    const SComment& c = doc.comments[i];
    const Corners k = ScreenCorners(doc, c);
    int xSide = 0, ySide = 0;
    if (IsLineLike(c.type)) {
      // Only the two end points count, each in both directions.
      const bool end1 = std::abs(x - k.x1) < kShapeSideReach && std::abs(y - k.y1) < kShapeSideReach;
      const bool end2 = std::abs(x - k.x2) < kShapeSideReach && std::abs(y - k.y2) < kShapeSideReach;
      // When both ends are in reach, as on a line of no length, end 2 wins, like SideNear's tie
      // rule.
      if (end2) {
        xSide = ySide = 2;
      } else if (end1) {
        xSide = ySide = 1;
      }
    } else {
      // On a box, an x side counts only while y lies within the box's height widened by the reach,
      // and the reverse for a y side. A pointer near one side of each kind gives a corner.
      if (Within(y, k.y1, k.y2, kShapeSideReach)) xSide = SideNear(x, k.x1, k.x2);
      if (Within(x, k.x1, k.x2, kShapeSideReach)) ySide = SideNear(y, k.y1, k.y2);
    }
    if (xSide == 0 && ySide == 0) continue;
    ShapeSideHit hit;
    hit.grip = ShapeGrip{static_cast<int>(i), xSide, ySide};
    // The pointer is moved onto the grabbed side's coordinate; an axis not grabbed keeps the
    // pointer's own value.
    hit.pointerX = xSide == 0 ? x : (xSide == 1 ? k.x1 : k.x2);
    hit.pointerY = ySide == 0 ? y : (ySide == 1 ? k.y1 : k.y2);
    hit.pointerShape = xSide && ySide ? 136 : (xSide ? 130 : 131);
    return hit;
  }
  return std::nullopt;
}

int ShapeAt(const CPlsDoc& doc, TextMeasure& measure, int x, int y, int type) {
  // Boxes are hit within 2 pixels of their area, lines within kShapeSideReach of the segment.
  constexpr int kReach = 2;
  // Walks backwards so that the shape drawn last, on top, is found first.
  for (int i = static_cast<int>(doc.comments.size()) - 1; i >= 0; --i) {
    const SComment& c = doc.comments[static_cast<size_t>(i)];
    if (type >= 0 && c.type != type) continue;
    const Corners k = ScreenCorners(doc, c);
    if (IsLineLike(c.type)) {
      if (DistanceToSegment(x, y, k.x1, k.y1, k.x2, k.y2) <= kShapeSideReach) return i;
      continue;
    }
    // A rectangle, circle or text box is hit anywhere inside its corner box, not only on its
    // outline.
    if (Within(x, k.x1, k.x2, kReach) && Within(y, k.y1, k.y2, kReach)) return i;
    if (c.type == SHAPE_TEXT_BOX) {
      // A text box's drawn box comes from TextBoxRect with the measured text and is tested as a
      // second area besides its corners.
      const Rect box = TextBoxRect(doc, c, measure);
      if (Within(x, box.left, box.right, kReach) && Within(y, box.top, box.bottom, kReach)) return i;
    }
  }
  return -1;
}

// ---- Drawing a new shape -------------------------------------------------------------------

int BeginShape(CPlsDoc& doc, int type, int x, int y, bool shift) {
  SComment shape;
  shape.type = type;
  // Both corners start at the same point, and with Shift both take the snapped values.
  shape.time1 = shape.time2 = shift ? SnappedTimeAtX(doc, x) : XToTime(doc, x);
  shape.y1 = shape.y2 = shift ? SnappedContentY(doc, y) : ContentYAt(doc, y);
  const RowStyle& style = doc.currentStyle;
  shape.color = style.color;
  shape.lineWidth = style.lineWidth;
  shape.lineStyle = style.lineStyle;
  shape.fontFace = style.fontFace;
  shape.fontHeight = style.fontHeight;
  shape.fontWeight = style.fontWeight;
  shape.italic = style.italic;
  // Clearing the selection before the push leaves the new shape as the only selected one.
  ClearShapeSelection(doc);
  shape.selected = 1;
  doc.comments.push_back(std::move(shape));
  // The new shape is always last, so its index is size - 1, and ShapeAt finds it before older
  // shapes.
  return static_cast<int>(doc.comments.size()) - 1;
}

NewShapeEnd FinishNewShape(CPlsDoc& doc, int index) {
  // An index that no longer exists reports Discarded without touching the list.
  if (!ValidShape(doc, index)) return NewShapeEnd::Discarded;
  SComment& c = doc.comments[static_cast<size_t>(index)];
  if (c.type != SHAPE_TEXT_BOX) {
    const Corners k = ScreenCorners(doc, c);
    // Only a shape under kMinShapeSize in both directions is erased; a long line one pixel high is
    // kept.
    if (std::abs(k.x2 - k.x1) < kMinShapeSize && std::abs(k.y2 - k.y1) < kMinShapeSize) {
      doc.comments.erase(doc.comments.begin() + index);
      return NewShapeEnd::Discarded;
    }
    return NewShapeEnd::Kept;
  }

  // a is four font heights. For example, fontHeight 12 gives 48, so corners at y1 100 and y2 120
  // (20 apart) become 100 and 148.
  const long long a = 4LL * c.fontHeight;
  if (std::llabs(static_cast<long long>(c.y2) - c.y1) < a) {
    // The lower corner goes down; the first one when they are level.
    int32_t& lower = c.y2 > c.y1 ? c.y2 : c.y1;
    lower = ClampToInt(static_cast<double>(std::min(c.y1, c.y2)) + static_cast<double>(a));
  }
  const double timePerPixel = TimePerPixel(doc);
  // The minimum width in pixels is the larger of a and kMinTextBoxWidth; fontHeight 30 gives 120,
  // fontHeight 12 gives 92.
  const double minWidth = static_cast<double>(std::max<long long>(a, kMinTextBoxWidth));
  // Pixel width from the visible times of both corners, rounded up.
  const double width = std::ceil(std::fabs(VisibleTime(doc, c.time2) - VisibleTime(doc, c.time1)) / timePerPixel);
  // With no positive time per pixel the width is left alone. Otherwise the later corner moves, so
  // the box grows from the earlier one: a minWidth of 92 at 0.5 time per pixel puts the later
  // corner 46 after the earlier time.
  if (timePerPixel > 0 && width < minWidth) {
    double& later = c.time2 > c.time1 ? c.time2 : c.time1;
    later = std::min(c.time1, c.time2) + minWidth * timePerPixel;
  }
  return NewShapeEnd::TextBox;
}

// ---- Resizing ---------------------------------------------------------------------------

bool ResizeShape(CPlsDoc& doc, const ShapeGrip& grip, int x, int y, bool shift, bool ctrl) {
  if (!ValidShape(doc, grip.index)) return false;
  SComment& c = doc.comments[static_cast<size_t>(grip.index)];
  // A copy to compare against, so a move that lands on the same values reports no change.
  const SComment before = c;
  if (grip.xSide != 0) {
    (grip.xSide == 1 ? c.time1 : c.time2) = shift ? SnappedTimeAtX(doc, x) : XToTime(doc, x);
  }
  if (grip.ySide != 0) {
    (grip.ySide == 1 ? c.y1 : c.y2) = shift ? SnappedContentY(doc, y) : ContentYAt(doc, y);
  }
  // Straightening applies only while an end point is dragged, and on a line ShapeSideAt always
  // sets both sides for one.
  if (ctrl && IsLineLike(c.type) && grip.xSide != 0 && grip.ySide != 0) {
    const Corners k = ScreenCorners(doc, c);
    const bool first = grip.xSide == 1;
    // Compared in screen pixels. When the line is wider than high, the dragged end takes the other
    // end's y and the line turns horizontal; otherwise it takes the other end's time and turns
    // vertical. An exact 45-degree drag therefore becomes vertical.
    if (std::abs(k.y2 - k.y1) < std::abs(k.x2 - k.x1)) {
      (first ? c.y1 : c.y2) = first ? c.y2 : c.y1;
    } else {
      (first ? c.time1 : c.time2) = first ? c.time2 : c.time1;
    }
  }
  return !(c == before);
}

// ---- Selection -------------------------------------------------------------------------------

bool ClearShapeSelection(CPlsDoc& doc) {
  bool any = false;
  for (SComment& c : doc.comments) {
    // Every flag is cleared either way; the result only reports whether one was set before.
    any = any || c.selected != 0;
    c.selected = 0;
  }
  return any;
}

void SelectShape(CPlsDoc& doc, int index, bool add) {
  if (!ValidShape(doc, index)) return;
  if (!add) ClearShapeSelection(doc);
  doc.comments[static_cast<size_t>(index)].selected = 1;
}

ShapeRubberBand StartRubberBand(CPlsDoc& doc, int x, int y, bool keep) {
  if (!keep) ClearShapeSelection(doc);
  // The band starts as a point at the press. kept records, per index, which shapes were selected
  // after the optional clear, so StretchRubberBand can keep them selected.
  ShapeRubberBand band{x, y, x, y, {}};
  band.kept.reserve(doc.comments.size());
  for (const SComment& c : doc.comments) band.kept.push_back(c.selected ? 1 : 0);
  return band;
}

bool StretchRubberBand(CPlsDoc& doc, ShapeRubberBand& band, int x, int y) {
  // Only the moving corner follows the pointer; x0 and y0 stay at the press.
  band.x1 = x;
  band.y1 = y;
  const Rect r = RubberBandRect(band);
  bool changed = false;
  for (size_t i = 0; i < doc.comments.size(); ++i) {
    SComment& c = doc.comments[i];
    const Corners k = ScreenCorners(doc, c);
    // A shape counts as inside only when its whole corner box is, edges included; a shape partly
    // inside is not selected.
    const bool inside = std::min(k.x1, k.x2) >= r.left && std::max(k.x1, k.x2) <= r.right &&
                        std::min(k.y1, k.y2) >= r.top && std::max(k.y1, k.y2) <= r.bottom;
    // Shapes past the end of kept, such as ones added after the band started, count as not kept.
    const bool kept = i < band.kept.size() && band.kept[i];
    // A shape that leaves the band is deselected again unless it was selected before the band
    // started.
    const int32_t selected = inside || kept ? 1 : 0;
    changed = changed || c.selected != selected;
    c.selected = selected;
  }
  return changed;
}

// Normalised so that left <= right and top <= bottom, whichever way the band was dragged.
Rect RubberBandRect(const ShapeRubberBand& band) {
  return Rect{std::min(band.x0, band.x1), std::min(band.y0, band.y1), std::max(band.x0, band.x1),
              std::max(band.y0, band.y1)};
}

// ---- Moving ------------------------------------------------------------------------------------

ShapeMoveGrip GrabShape(CPlsDoc& doc, int index, int x, int y, bool add) {
  // An invalid index gives a default grip with index -1, which MoveGrabbedShape rejects.
  if (!ValidShape(doc, index)) return {};
  // A shape already selected keeps the whole selection, so pressing one of several selected shapes
  // moves them all.
  if (!doc.comments[static_cast<size_t>(index)].selected) SelectShape(doc, index, add);
  const Corners k = ScreenCorners(doc, doc.comments[static_cast<size_t>(index)]);
  // Offsets from each corner to the pointer: a press at (50,40) on corners (30,20) and (70,60)
  // gives (20,20) and (-20,-20).
  return ShapeMoveGrip{index, x - k.x1, y - k.y1, x - k.x2, y - k.y2};
}

bool MoveGrabbedShape(CPlsDoc& doc, const ShapeMoveGrip& grip, int x, int y) {
  if (!ValidShape(doc, grip.index)) return false;
  const int waveLeft = WaveLeft(doc);
  const int header = HeaderHeight(doc);
  SComment& grabbed = doc.comments[static_cast<size_t>(grip.index)];
  const double oldTime = grabbed.time1;
  const int32_t oldY = grabbed.y1;
  const SComment before = grabbed;
  // Each corner goes to the pointer minus its offset, held at or right of WaveLeft and at or below
  // the header in pixels, then turned back into time and content y. Each corner is held
  // separately.
  grabbed.time1 = XToTime(doc, std::max(x - grip.dx1, waveLeft));
  grabbed.y1 = ContentYAt(doc, std::max(y - grip.dy1, header));
  grabbed.time2 = XToTime(doc, std::max(x - grip.dx2, waveLeft));
  grabbed.y2 = ContentYAt(doc, std::max(y - grip.dy2, header));
  if (grabbed == before) return false;
  // The other selected shapes move by the change of the grabbed shape's first corner, in time and
  // content y rather than in pixels.
  const double dt = grabbed.time1 - oldTime;
  const long long dy = static_cast<long long>(grabbed.y1) - oldY;
  for (size_t i = 0; i < doc.comments.size(); ++i) {
    SComment& c = doc.comments[i];
    if (static_cast<int>(i) == grip.index || !c.selected) continue;
    c.time1 += dt;
    c.time2 += dt;
    // The sum is formed in long long and then clamped into int range.
    c.y1 = ClampToInt(static_cast<double>(c.y1 + dy));
    c.y2 = ClampToInt(static_cast<double>(c.y2 + dy));
  }
  return true;
}

// ---- Commands --------------------------------------------------------------------------------

bool AnyArrowSelected(const CPlsDoc& doc) {
  return std::any_of(doc.comments.begin(), doc.comments.end(),
                     [](const SComment& c) { return c.selected && c.type == SHAPE_ARROW; });
}

bool ReverseSelectedArrows(CPlsDoc& doc) {
  bool changed = false;
  for (SComment& c : doc.comments) {
    if (!c.selected || c.type != SHAPE_ARROW) continue;
    // Swapping both corners turns the arrow around while its line stays where it was.
    std::swap(c.time1, c.time2);
    std::swap(c.y1, c.y2);
    changed = true;
  }
  // One commit covers all arrows; with no selected arrow nothing is committed.
  if (changed) doc.CommitChange();
  return changed;
}

TextBoxEntry TextBoxEntry::Of(const SComment& comment) { return TextBoxEntry{comment.text, comment.opaque != 0}; }

bool TextBoxEntry::Apply(CPlsDoc& doc, int index) const {
  // An index that is not a text box returns false before anything is changed or committed.
  if (!ValidShape(doc, index) || doc.comments[static_cast<size_t>(index)].type != SHAPE_TEXT_BOX) return false;
  SComment& c = doc.comments[static_cast<size_t>(index)];
  c.text = WithCrLf(text);
  c.opaque = opaque ? 1 : 0;
  doc.CommitChange();
  return true;
}

}  // namespace pulsor
