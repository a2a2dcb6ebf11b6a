/*
 * Creates, hit-tests, drags and edits the three cursor kinds in the document's cursor list. A
 * press with a cursor tool either finishes the pending cursor that AnnotationTools holds or adds a
 * new one. FollowPendingCursor moves the pending cursor's second end with the pointer until the
 * next press or DropPendingCursor, and only then is the change committed; a turnaround is
 * committed at once. Width-keeping cursors tie change points together: LinkChangePoints gathers
 * every point linked through them, so dragging one end moves the linked points and cursors as one.
 * The settings structs copy a cursor into dialog form, with left and right in time order, and
 * write it back with a commit.
 */
#include "view/annotations/cursors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "document/chart_ops.h"
#include "model/time_value.h"
#include "view/annotations/annotation_moves.h"
#include "view/annotations/annotation_places.h"

namespace pulsor {

namespace {

// Hit reach in pixels. A label line is hit within 5 pixels above or below and up to 3 past either
// end; a cursor end is hit within 2.
constexpr int kLabelReachY = 5;
constexpr int kLabelReachX = 3;
constexpr int kEndReach = 2;
// The label line of a new cursor lies this far above its row's top.
constexpr int kLabelAboveRow = 7;

bool ValidCursor(const CPlsDoc& doc, int index) { return index >= 0 && index < static_cast<int>(doc.cursors.size()); }

const CSignal& RowOf(const CPlsDoc& doc, int row) { return doc.signals[static_cast<size_t>(row)]; }

// The index of the change point of `row` exactly at absolute time t, or -1.
int ChangePointAt(const CPlsDoc& doc, int row, double t) {
  // Blank rows and indexes outside the list have no change points.
  if (!ValidRow(doc, row)) return -1;
  const CSignal& signal = RowOf(doc, row);
  if (signal.kind == KIND_ROW) return -1;
  const auto& edges = signal.edges;
  // The binary search relies on edges sorted by time; only an exact time match counts.
  const auto at = std::lower_bound(edges.begin(), edges.end(), t,
                                   [](const SEdge& edge, double time) { return edge.time < time; });
  if (at == edges.end() || at->time != t) return -1;
  return static_cast<int>(at - edges.begin());
}

bool KeepsWidth(const CPlsDoc& doc, const SCursor& c) {
  // Whether a cursor keeps its span depends on the document setting for its type; turnarounds
  // never do.
  return (c.type == CURSOR_WIDTH && doc.keepWidthCursorSpan) || (c.type == CURSOR_TRIGGER && doc.keepTriggerCursorSpan);
}

bool Contains(const std::vector<EdgeRef>& set, const EdgeRef& ref) {
  return std::find(set.begin(), set.end(), ref) != set.end();
}

// The blank row that carries a width cursor's label line: no waveform, in
// the default row font, as high as that font's size + 12.
CSignal MakeBlankRow(const CPlsDoc& doc) {
  SignalParams params;
  params.kind = KIND_ROW;
  params.SetStyle(doc.defaultRowStyle);
  return MakeSignal(params);
}

// Gives a width cursor in `row` a blank row above it for its label line.
// Gives the row the cursor goes to (it moves down when a row went in) and
// how far the rows below moved down.
int MakeRoomForLabel(CPlsDoc& doc, int row, int& movedDown) {
  // Example: a default font height of 10 needs a blank row 22 high.
  const int needed = doc.defaultRowStyle.fontHeight + 12;
  // A new blank row goes in unless the row above already is one; row 0 has none above. Inserting
  // at `row` pushes the cursor's row down by one.
  if (row == 0 || RowOf(doc, row - 1).kind != KIND_ROW) {
    const CSignal blank = MakeBlankRow(doc);
    movedDown = blank.rowHeight;
    // The rows and annotations below make room whatever the paste mode:
    // the blank row comes in addition, nothing is written over.
    InsertRowsWithAnnotations(doc, row, {blank}, PASTE_INSERT);
    return row + 1;
  }
  const int old = RowOf(doc, row - 1).rowHeight;
  // An existing blank row only grows; 15 grows to 22 with movedDown 7. One already high enough is
  // left alone, and movedDown keeps the caller's value.
  if (old < needed) {
    doc.signals.Mutable(static_cast<size_t>(row - 1)).rowHeight = needed;
    MoveAnnotationsWithRows(doc, {RowHeightChange{row - 1, old, needed}});
    movedDown = needed - old;
  }
  return row;
}

// Floor of the mean, computed in double, so negative sums round down: FloorHalf(3, 6) is 4 and
// FloorHalf(-3, 0) is -2.
int FloorHalf(long long a, long long b) { return static_cast<int>(std::floor((static_cast<double>(a) + b) / 2.0)); }

// Moves a width-keeping cursor whole by d: the change points its first end
// holds, and those linked to them through other width-keeping cursors, move
// as a change-point drag moves them (so they are held by their neighbours),
// and every linked cursor moves by the shift they made.
bool MoveCursorWhole(CPlsDoc& doc, int index, double d, bool followMode) {
  const SCursor& cursor = doc.cursors[static_cast<size_t>(index)];
  std::vector<EdgeRef> points;
  // A detached cursor holds no change point, so it moves by d unhindered.
  if (!cursor.detached) {
    const int first = ChangePointAt(doc, cursor.row1, cursor.time1);
    if (first >= 0) points.push_back(EdgeRef{cursor.row1, first});
  }
  LinkChangePoints(doc, points);

  // The cursors that move whole: this one and those linked to the set.
  std::vector<std::pair<int, std::pair<double, double>>> linked;
  // Times are recorded and links matched before MoveChangePoints runs, because the match compares
  // against change-point times that the move changes.
  for (size_t i = 0; i < doc.cursors.size(); ++i) {
    const SCursor& c = doc.cursors[i];
    bool moves = static_cast<int>(i) == index;
    if (!moves && KeepsWidth(doc, c) && !c.detached) {
      for (const EdgeRef& p : points) {
        const double t = RowOf(doc, p.row).edges[static_cast<size_t>(p.index)].time;
        if ((c.row1 == p.row && c.time1 == t) || (c.row2 == p.row && c.time2 == t)) moves = true;
      }
    }
    if (moves) linked.push_back({static_cast<int>(i), {c.time1, c.time2}});
  }

  // MoveChangePoints gives the shift it actually made, which can be smaller than d when neighbours
  // hold the points. That shift, not d, moves each linked cursor.
  const double shift = points.empty() ? d : MoveChangePoints(doc, points, d, followMode);
  // No shift means nothing changed, and the caller is told so.
  if (shift == 0) return false;
  for (const auto& [i, times] : linked) {
    SCursor& c = doc.cursors[static_cast<size_t>(i)];
    c.time1 = times.first + shift;
    c.time2 = times.second + shift;
  }
  return true;
}

// The typed width is applied by moving one end of the cursor by `shift`.
void MoveCursorEndBy(CPlsDoc& doc, int index, bool second, double shift, bool followMode) {
  SCursor& cursor = doc.cursors[static_cast<size_t>(index)];
  double& end = second ? cursor.time2 : cursor.time1;
  const int row = second ? cursor.row2 : cursor.row1;
  const double t = end;
  // An end in no row has no change point to carry, so only the time moves.
  if (!ValidRow(doc, row)) {
    end += shift;
    return;
  }
  const int kind = RowOf(doc, row).kind;
  const int k = ChangePointAt(doc, row, t);
  // Only a change point after the first one, on a signal, bus or pattern row, is moved this way.
  if (k >= 1 && (kind == KIND_SIGNAL || kind == KIND_BUS || kind == KIND_PATTERN)) {
    const double moved = MoveChangePoints(doc, {EdgeRef{row, k}}, shift, followMode);
    // The edited cursor's own end goes along even when its ends do not hold
    // on to change points; otherwise the width typed would be lost.
    end = t + moved;
    return;
  }
  // Otherwise every cursor end on the same row and time moves by the shift, this end included, so
  // ends sharing the spot stay together.
  for (SCursor& c : doc.cursors) {
    if (c.row1 == row && c.time1 == t) c.time1 += shift;
    if (c.row2 == row && c.time2 == t) c.time2 += shift;
  }
}

}  // namespace

bool HasLabelLine(const SCursor& cursor) { return cursor.type == CURSOR_WIDTH || cursor.type == CURSOR_TRIGGER; }

SCursor NewCursor(const CPlsDoc& doc, int type, double t, int row) {
  SCursor c;
  c.type = type;
  c.time1 = c.time2 = t;
  c.row1 = c.row2 = row;
  // Content y 7 above the row's top, so a width cursor's label lies in the blank row made above
  // it.
  c.labelY = RowTopContentY(doc, row) - kLabelAboveRow;
  c.textMode = kCursorTextWidth;
  switch (type) {
    case CURSOR_WIDTH: c.leftEndShape = c.rightEndShape = kEndArrow; break;
    case CURSOR_TRIGGER:
      c.leftEndShape = kEndCircle;
      c.rightEndShape = kEndArrow;
      break;
    // Turnarounds get no end shapes.
    default: c.leftEndShape = c.rightEndShape = kEndNone; break;
  }
  // Colour, line and font come from the document's current style.
  const RowStyle& style = doc.currentStyle;
  c.color = style.color;
  c.lineWidth = style.lineWidth;
  c.lineStyle = style.lineStyle;
  c.fontFace = style.fontFace;
  c.fontHeight = style.fontHeight;
  c.fontWeight = style.fontWeight;
  c.italic = style.italic;
  return c;
}

int AddCursor(CPlsDoc& doc, SCursor cursor) {
  doc.cursors.push_back(std::move(cursor));
  const int index = static_cast<int>(doc.cursors.size()) - 1;
  // Each new cursor gets one shown cursor-list row naming its index.
  SCursorRow row;
  row.cursor = index;
  doc.cursorList.rows.push_back(std::move(row));
  return index;
}

// ---- Placing ------------------------------------------------------------------------------

CursorPlacement PressWithCursorTool(CPlsDoc& doc, AnnotationTools& tools, TextMeasure& measure, int x, int y) {
  CursorPlacement result;
  const int type = tools.cursorTool();
  if (type == CURSOR_TOOL_NONE) return result;
  int row = RowAt(doc, y);
  // A press outside the rows or on a blank row places nothing.
  if (row < 0 || RowOf(doc, row).kind == KIND_ROW) return result;
  // A press on a label line, a turnaround or an opaque text box is ignored by the cursor tool.
  if (CursorLabelAt(doc, measure, x, y) >= 0 || TurnaroundAt(doc, measure, x, y) >= 0 ||
      OverOpaqueTextBox(doc, measure, x, y)) {
    return result;
  }

  // A pending cursor is finished by this press, before any new one is placed.
  if (const int pending = tools.PendingCursor(doc); pending >= 0) {
    tools.ClearPendingCursor();
    result.finished = true;
    SCursor& cursor = doc.cursors[static_cast<size_t>(pending)];
    if (cursor.type == CURSOR_WIDTH) {
      // A width cursor ends here: the press only finishes it.
      doc.CommitChange();
      return result;
    }
    // A trigger cursor hands over to the next one of the chain here.
    cursor.rightEndShape = kEndCircle;
    doc.CommitChange();
  }

  const CSignal& signal = RowOf(doc, row);
  // Unless the row fits its height, the press must lie in the row's lower band. A row top of 100,
  // height 40 and font 12 start the band at y 116.
  if (!signal.fitHeight && y < static_cast<long long>(RowTop(doc, row)) + ClampLength(signal.rowHeight) -
                                   ClampFontHeight(signal.fontHeight) - 12) {
    return result;
  }
  // The time is read from x before a blank row goes in; x does not depend on the rows.
  const double t = SnappedTimeAtX(doc, x);
  // The width cursor goes to the row MakeRoomForLabel gives back, and result.pointerDown learns
  // how far the rows below moved.
  if (type == CURSOR_WIDTH) row = MakeRoomForLabel(doc, row, result.pointerDown);

  result.placed = AddCursor(doc, NewCursor(doc, type, t, row));
  // A turnaround needs no second end and is committed at once; the others stay pending and
  // uncommitted.
  if (type == CURSOR_TURNAROUND) {
    doc.CommitChange();
  } else {
    tools.SetPendingCursor(result.placed);
  }
  return result;
}

bool FollowPendingCursor(CPlsDoc& doc, const AnnotationTools& tools, int x, int y) {
  const int index = tools.PendingCursor(doc);
  // With no pending cursor or an empty chart, nothing follows the pointer.
  if (index < 0 || doc.signals.empty()) return false;
  SCursor& c = doc.cursors[static_cast<size_t>(index)];
  const SCursor before = c;
  c.time2 = SnappedTimeAtX(doc, x);
  const int row = RowAt(doc, y);
  // Below the last row, the second end is held in the last row.
  c.row2 = row >= 0 ? row : static_cast<int>(doc.signals.size()) - 1;
  if (c.type == CURSOR_TRIGGER && ValidRow(doc, c.row1)) {
    c.labelY = FloorHalf(RowBaselineContentY(doc, c.row1), RowBaselineContentY(doc, c.row2));
  }
  // Compared with a copy taken before the edit, so true means the cursor actually changed.
  return !(c == before);
}

bool DropPendingCursor(CPlsDoc& doc, AnnotationTools& tools) {
  if (!tools.RemovePendingCursor(doc)) return false;
  // A trigger cursor left last with a circled right end, as a finished link of a chain has, gets
  // its arrow back before the commit.
  if (!doc.cursors.empty()) {
    SCursor& last = doc.cursors.back();
    if (last.type == CURSOR_TRIGGER && last.rightEndShape == kEndCircle) last.rightEndShape = kEndArrow;
  }
  doc.CommitChange();
  return true;
}

// ---- Hit tests ----------------------------------------------------------------------------

int CursorLabelAt(const CPlsDoc& doc, TextMeasure& measure, int x, int y) {
  // An opaque text box over the point hides every label.
  if (OverOpaqueTextBox(doc, measure, x, y)) return -1;
  int best = -1;
  long long bestDistance = std::numeric_limits<long long>::max();
  for (size_t i = 0; i < doc.cursors.size(); ++i) {
    const SCursor& c = doc.cursors[i];
    if (!HasLabelLine(c)) continue;
    // The label line must be within 5 pixels of y, and x within 3 pixels past either end.
    if (std::llabs(static_cast<long long>(y) - ContentToScreenY(doc, c.labelY)) > kLabelReachY) continue;
    const int x1 = AnnotationX(doc, c.time1);
    const int x2 = AnnotationX(doc, c.time2);
    if (x < std::min(x1, x2) - kLabelReachX || x > std::max(x1, x2) + kLabelReachX) continue;
    // Among the candidates, the label whose middle is nearest in x wins; on a tie, the earlier
    // cursor stays.
    const long long distance = std::llabs(static_cast<long long>(x) - FloorHalf(x1, x2));
    if (distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best;
}

int CursorEndAt(const CPlsDoc& doc, TextMeasure& measure, int x, int y, int end) {
  const int row = RowAt(doc, y);
  if (row < 0) return -1;
  const CSignal& signal = RowOf(doc, row);
  // The same lower-band rule as placing, but with 4 instead of 12, so the band is 8 pixels taller.
  if (!signal.fitHeight && y < static_cast<long long>(RowTop(doc, row)) + ClampLength(signal.rowHeight) -
                                   ClampFontHeight(signal.fontHeight) - 4) {
    return -1;
  }
  if (OverOpaqueTextBox(doc, measure, x, y)) return -1;
  int best = -1;
  // Starting at kEndReach + 1 keeps only ends at most 2 pixels away.
  long long bestDistance = kEndReach + 1;
  for (size_t i = 0; i < doc.cursors.size(); ++i) {
    const SCursor& c = doc.cursors[i];
    // end 1 tests first ends and any other value tests second ends; only ends in the row under y
    // count.
    if (!HasLabelLine(c) || (end == 1 ? c.row1 : c.row2) != row) continue;
    const long long distance = std::llabs(static_cast<long long>(x) - AnnotationX(doc, end == 1 ? c.time1 : c.time2));
    if (distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best;
}

ScreenPoint TurnaroundCentre(const CPlsDoc& doc, const SCursor& cursor) {
  ScreenPoint centre{AnnotationX(doc, cursor.time1), 0};
  // Outside the rows, the centre's y stays 0.
  if (!ValidRow(doc, cursor.row1)) return centre;
  const CSignal& row = RowOf(doc, cursor.row1);
  int level = row.LevelAt(cursor.time1, doc.timeAxis.originTime);
  // A level of -1 puts the mark half the row height above the base line.
  if (level == -1) level = row.rowHeight / 2;
  centre.y = ClampPixel(static_cast<long long>(RowBaselineY(doc, cursor.row1)) - level);
  return centre;
}

int TurnaroundAt(const CPlsDoc& doc, TextMeasure& measure, int x, int y) {
  if (OverOpaqueTextBox(doc, measure, x, y)) return -1;
  int best = -1;
  long long bestDistance = std::numeric_limits<long long>::max();
  for (size_t i = 0; i < doc.cursors.size(); ++i) {
    const SCursor& c = doc.cursors[i];
    if (c.type != CURSOR_TURNAROUND || !ValidRow(doc, c.row1)) continue;
    const ScreenPoint centre = TurnaroundCentre(doc, c);
    // The hit area is a square reaching half the row font height each way; font 12 gives 6 pixels.
    // The centre nearest by squared distance wins.
    const long long g = RowOf(doc, c.row1).fontHeight / 2;
    const long long dx = static_cast<long long>(x) - centre.x;
    const long long dy = static_cast<long long>(y) - centre.y;
    if (std::llabs(dx) > g || std::llabs(dy) > g) continue;
    if (dx * dx + dy * dy < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = dx * dx + dy * dy;
    }
  }
  return best;
}

ScreenPoint CursorLabelMiddle(const CPlsDoc& doc, const SCursor& cursor) {
  return {FloorHalf(AnnotationX(doc, cursor.time1), AnnotationX(doc, cursor.time2)),
          ContentToScreenY(doc, cursor.labelY)};
}

// ---- Drags ---------------------------------------------------------------------------------

bool DragCursorLabel(CPlsDoc& doc, int index, int x, int y, bool shift) {
  if (!ValidCursor(doc, index)) return false;
  // The label is held no higher than the top of the waveform area, which is the header height.
  const int held = std::max(y, HeaderHeight(doc));
  // With Shift, the label snaps to the bottom of the row under the pointer.
  const int32_t labelY = shift ? SnappedContentY(doc, held) : ContentYAt(doc, held);
  SCursor& c = doc.cursors[static_cast<size_t>(index)];
  if (c.labelY == labelY) return false;
  c.labelY = labelY;
  return true;
}

bool DragCursorEnd(CPlsDoc& doc, int index, int end, int x, bool shift, bool followMode) {
  if (!ValidCursor(doc, index)) return false;
  const double t = shift ? SnappedTimeAtX(doc, x) : XToTime(doc, x);
  SCursor& c = doc.cursors[static_cast<size_t>(index)];
  double& time = end == 1 ? c.time1 : c.time2;
  if (t == time) return false;
  // A width-keeping cursor is not stretched: the whole cursor and its linked change points move by
  // the difference.
  if (KeepsWidth(doc, c)) return MoveCursorWhole(doc, index, t - time, followMode);
  time = t;
  return true;
}

bool DragTurnaround(CPlsDoc& doc, int index, int x, bool shift) {
  if (!ValidCursor(doc, index)) return false;
  const double t = shift ? SnappedTimeAtX(doc, x) : XToTime(doc, x);
  SCursor& c = doc.cursors[static_cast<size_t>(index)];
  if (c.time1 == t && c.time2 == t) return false;
  // Both times are set, so the mark stays at a single time.
  c.time1 = c.time2 = t;
  return true;
}

void LinkChangePoints(const CPlsDoc& doc, std::vector<EdgeRef>& moved) {
  // With neither keep setting on, no cursor links anything.
  if (!doc.keepWidthCursorSpan && !doc.keepTriggerCursorSpan) return;
  // Repeats passes until one adds nothing. Each pass adds the other end's change point of any
  // linking cursor with exactly one end in the set. Only points not yet in the set are added, so
  // the loop ends. Example: cursor A joins p1 and p2 and B joins p2 and p3; from {p1}, the set
  // grows to {p1, p2, p3}.
  for (bool grew = true; grew;) {
    grew = false;
    for (const SCursor& c : doc.cursors) {
      if (!KeepsWidth(doc, c) || c.detached) continue;
      const EdgeRef a{c.row1, ChangePointAt(doc, c.row1, c.time1)};
      const EdgeRef b{c.row2, ChangePointAt(doc, c.row2, c.time2)};
      // Both ends must sit exactly on change points for the cursor to link them.
      if (a.index < 0 || b.index < 0) continue;
      const bool hasA = Contains(moved, a);
      const bool hasB = Contains(moved, b);
      if (hasA != hasB) {
        moved.push_back(hasA ? b : a);
        grew = true;
      }
    }
  }
}

// ---- Thresholds ----------------------------------------------------------------------------

Threshold ThresholdAt(const CPlsDoc& doc, const CSignal& row, double t) {
  const double origin = doc.timeAxis.originTime;
  // For a sine row: the level at t, and whether floor(phase / 90) is even. Phase 100 gives quarter
  // 1 (false); phase 200 gives 2 (true).
  if (row.kind == KIND_SINE) {
    const int level = row.LevelAt(t, origin);
    if (level < 0) return {};
    const double quarter = std::floor(row.SinePhaseAt(t).phase / 90.0);
    return {level, std::fmod(std::fabs(quarter), 2.0) == 0.0};
  }
  const int k = row.FindEdge(t - origin, origin);
  const auto& edges = row.edges;
  // Both cases below need a change point after k.
  if (k < 0 || static_cast<size_t>(k) + 1 >= edges.size()) return {};
  const size_t i = static_cast<size_t>(k);
  // Exactly on a change point, the height is the wave height times the mean of the end fraction
  // before and the start fraction after, rounded down. The flag says whether the next change point
  // is no farther than the previous one.
  if (k >= 1 && t == edges[i].time) {
    const int before = edges[i - 1].value();
    const int after = edges[i].value();
    if (before == LV_RESERVED || after == LV_RESERVED) return {};
    const int height = ClampToInt(std::floor(row.WaveHeight() * (EndFraction(before) + StartFraction(after)) / 2.0));
    return {height, edges[i + 1].time - t <= t - edges[i - 1].time};
  }
  // Between change points, only LV_ALH and LV_AHL segments give a threshold; the flag says whether
  // t is at or past the segment's midpoint.
  if (edges[i].value() != LV_ALH && edges[i].value() != LV_AHL) return {};
  const int level = row.LevelAt(t, origin);
  if (level < 0) return {};
  return {level, t - edges[i].time >= edges[i + 1].time - t};
}

// ---- Settings --------------------------------------------------------------------------------

CursorSettings CursorSettings::Of(const SCursor& c) {
  CursorSettings s;
  // Left and right in the dialog are the earlier and later ends in time, so a cursor with time2 <
  // time1 has its end fields swapped.
  const bool reversed = c.time2 < c.time1;
  // The width keeps its sign, so a reversed cursor shows a negative width.
  s.widthText = FormatTime(c.time2 - c.time1);
  s.showWidth = c.textMode == kCursorTextWidth || c.textMode == kCursorTextBoth;
  s.showLabel = c.textMode == kCursorTextLabel || c.textMode == kCursorTextBoth;
  s.moveLeftEnd = c.moveLeftEnd != 0;
  s.textOutLeft = c.textOutLeft != 0;
  s.detached = c.detached != 0;
  s.type = c.type;
  s.leftShape = reversed ? c.rightEndShape : c.leftEndShape;
  s.rightShape = reversed ? c.leftEndShape : c.rightEndShape;
  s.leftHeight = reversed ? c.rightEndHeight : c.leftEndHeight;
  s.rightHeight = reversed ? c.leftEndHeight : c.rightEndHeight;
  s.showThreshold = c.showThreshold != 0;
  s.leftThreshold = reversed ? c.rightThreshold : c.leftThreshold;
  s.rightThreshold = reversed ? c.leftThreshold : c.rightThreshold;
  s.label = c.label;
  s.color = c.color;
  s.lineStyle = c.lineStyle;
  s.lineWidth = c.lineWidth;
  s.fontFace = c.fontFace;
  s.fontHeight = c.fontHeight;
  // A weight of 700 or more reads as bold.
  s.bold = c.fontWeight >= 700;
  s.italic = c.italic != 0;
  return s;
}

void CursorSettings::InvertSign() {
  // Toggles a leading minus; an empty text and "0" stay as they are. For example, 2.5 becomes -2.5
  // and back.
  if (!widthText.empty() && widthText.front() == '-') {
    widthText.erase(0, 1);
  } else if (!widthText.empty() && widthText != "0") {
    widthText.insert(0, "-");
  }
  // The shapes and heights of the two ends swap; the thresholds stay.
  std::swap(leftShape, rightShape);
  std::swap(leftHeight, rightHeight);
}

bool CursorSettings::Apply(CPlsDoc& doc, int index, bool followMode) const {
  // Only width and trigger cursors take these settings.
  if (!ValidCursor(doc, index) || !HasLabelLine(doc.cursors[static_cast<size_t>(index)])) return false;
  // Removing commits at once and ignores every other field.
  if (remove) {
    RemoveCursor(doc, index);
    doc.CommitChange();
    return true;
  }
  SCursor& c = doc.cursors[static_cast<size_t>(index)];
  // reversed and the shown width are taken before any field changes, so left and right map back to
  // the same ends Of used.
  const bool reversed = c.time2 < c.time1;
  const std::string shownWidth = FormatTime(c.time2 - c.time1);
  c.textMode = showWidth ? (showLabel ? kCursorTextBoth : kCursorTextWidth)
                         : (showLabel ? kCursorTextLabel : kCursorTextNone);
  c.moveLeftEnd = moveLeftEnd ? 1 : 0;
  c.textOutLeft = textOutLeft ? 1 : 0;
  c.detached = detached ? 1 : 0;
  // The type only switches between width and trigger.
  if (type == CURSOR_WIDTH || type == CURSOR_TRIGGER) c.type = type;
  (reversed ? c.rightEndShape : c.leftEndShape) = leftShape;
  (reversed ? c.leftEndShape : c.rightEndShape) = rightShape;
  (reversed ? c.rightEndHeight : c.leftEndHeight) = leftHeight;
  (reversed ? c.leftEndHeight : c.rightEndHeight) = rightHeight;
  (reversed ? c.rightThreshold : c.leftThreshold) = leftThreshold;
  (reversed ? c.leftThreshold : c.rightThreshold) = rightThreshold;
  c.showThreshold = showThreshold ? 1 : 0;
  c.label = label;
  c.color = color;
  c.lineStyle = lineStyle;
  // A zero line width becomes 1, and a zero font height becomes 12.
  c.lineWidth = lineWidth == 0 ? 1 : lineWidth;
  c.fontFace = fontFace;
  c.fontHeight = fontHeight == 0 ? 12 : fontHeight;
  c.fontWeight = bold ? 700 : 400;
  c.italic = italic ? 1 : 0;

  // A width text left as it was shown keeps the ends exactly where they are
  // (the text is rounded).
  double width = 0;
  // Only a changed text that parses to a finite time moves an end.
  if (widthText != shownWidth && ParseTime(widthText, width) && std::isfinite(width)) {
    const double delta = width - (c.time2 - c.time1);
    if (delta != 0) {
      // The later end moves unless moveLeftEnd is set, and reversed flips which stored end that
      // is. Example: times 10 and 30 with 25 typed give delta 5. The second end moves to 35, or
      // with moveLeftEnd the first end moves by -5 to 5; either way the width becomes 25.
      bool second = !c.moveLeftEnd;
      if (reversed) second = !second;
      MoveCursorEndBy(doc, index, second, second ? delta : -delta, followMode);
    }
  }
  doc.CommitChange();
  return true;
}

TurnaroundSettings TurnaroundSettings::Of(const SCursor& cursor) {
  // remove starts false.
  return TurnaroundSettings{cursor.color, cursor.lineStyle, cursor.lineWidth, false};
}

bool TurnaroundSettings::Apply(CPlsDoc& doc, int index) const {
  // Only turnaround cursors take these settings.
  if (!ValidCursor(doc, index) || doc.cursors[static_cast<size_t>(index)].type != CURSOR_TURNAROUND) return false;
  if (remove) {
    RemoveCursor(doc, index);
  } else {
    SCursor& c = doc.cursors[static_cast<size_t>(index)];
    c.color = color;
    c.lineStyle = lineStyle;
    c.lineWidth = lineWidth == 0 ? 1 : lineWidth;
  }
  // Commits after the removal or after the edit.
  doc.CommitChange();
  return true;
}

}  // namespace pulsor
