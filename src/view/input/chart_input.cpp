#include "view/input/chart_input.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "document/chart_ops.h"
#include "model/time_value.h"
#include "view/annotations/annotation_moves.h"
#include "view/view_texts.h"

namespace pulsor {

namespace {

bool Has(unsigned modifiers, unsigned flag) { return (modifiers & flag) != 0; }

int LastRow(const CPlsDoc& doc) { return static_cast<int>(doc.signals.size()) - 1; }

// Rows whose change points a press in move mode can grab.
bool HasGrabbableChangePoints(int kind) {
  return kind == KIND_SIGNAL || kind == KIND_BUS || kind == KIND_SINE || kind == KIND_CAPACITOR ||
         kind == KIND_PATTERN;
}

// Rows a click after their end extends (clocks and sines have ends of their
// own to drag instead).
bool ExtendsByClick(int kind) {
  return kind == KIND_SIGNAL || kind == KIND_BUS || kind == KIND_CAPACITOR || kind == KIND_PATTERN;
}

// The pointer's distance beyond an edge in steps of 32 pixels, rounded towards
// minus infinity (an arithmetic shift, as the scrolling rule counts it).
int Steps32(int distance) { return distance >> 5; }

bool ValidEdge(const CPlsDoc& doc, const EdgeRef& ref) {
  if (ref.row < 0 || static_cast<size_t>(ref.row) >= doc.signals.size()) return false;
  return ref.index >= 0 && static_cast<size_t>(ref.index) < doc.signals[static_cast<size_t>(ref.row)].edges.size();
}

// Index of the last change point at or before absolute time t, -1 before the
// first.
int LastAtOrBefore(const CSignal& row, double t) {
  auto after = std::upper_bound(row.edges.begin(), row.edges.end(), t,
                                [](double time, const SEdge& edge) { return time < edge.time; });
  return static_cast<int>(after - row.edges.begin()) - 1;
}

// Cursor ends follow a change point of `row` that moved from t0 to t: the
// ends it swept over (t0 and t included) land on it; with followMode the
// later ends move along by the same amount. Detached cursors stay.
void MoveCursorEnds(CPlsDoc& doc, int row, double t0, double t, bool followMode) {
  const double lo = std::min(t0, t);
  const double hi = std::max(t0, t);
  auto follow = [&](int32_t endRow, double& time) {
    if (endRow != row) return;
    if (time >= lo && time <= hi) {
      time = t;
    } else if (followMode && time > t0) {
      time += t - t0;
    }
  };
  for (SCursor& cursor : doc.cursors) {
    if (cursor.detached) continue;
    follow(cursor.row1, cursor.time1);
    follow(cursor.row2, cursor.time2);
  }
}

}  // namespace

// ---- Texts and small rules ----------------------------------------------------------------

std::string EditModeReadOut(int eraseMode, int pasteMode) {
  std::string text = ui::EditModeErase;
  if (eraseMode >= 0 && eraseMode < static_cast<int>(std::size(ui::EraseModeNames))) {
    text += ui::EraseModeNames[eraseMode];
  }
  text += ui::EditModePaste;
  if (pasteMode >= 0 && pasteMode < static_cast<int>(std::size(ui::PasteModeNames))) {
    text += ui::PasteModeNames[pasteMode];
  }
  return text;
}

bool LogicMenuOffersValue(int value, bool quadValues) {
  return quadValues || (value != LV_Q1 && value != LV_Q2);
}

bool ExtendWaveform(CSignal& row, double t) {
  if (row.edges.empty() || !(t > row.edges.back().time)) return false;
  if (row.edges.size() == 1) {
    SEdge end = row.edges.back();
    end.time = t;
    row.edges.push_back(std::move(end));
  } else {
    row.edges.back().time = t;
  }
  return true;
}

int GrabbableChangePoint(const CPlsDoc& doc, const CSignal& row, int x) {
  const int count = static_cast<int>(row.edges.size());
  if (count == 0) return -1;
  const int left = LastAtOrBefore(row, XToTime(doc, x));
  auto distance = [&](int i) { return std::fabs(TimeToX(doc, row.edges[static_cast<size_t>(i)].time) - x); };
  int nearest = -1;
  if (left >= 0 && left + 1 < count) {
    nearest = distance(left + 1) <= distance(left) ? left + 1 : left;
  } else {
    nearest = left >= 0 ? left : 0;
  }
  return distance(nearest) < kGrabReach ? nearest : -1;
}

double MoveChangePoints(CPlsDoc& doc, const std::vector<EdgeRef>& moved, double d, bool followMode) {
  if (moved.empty() || d == 0) return 0;
  // A set that names a change point the chart does not have was made for
  // another chart: nothing of it moves.
  if (!std::all_of(moved.begin(), moved.end(), [&](const EdgeRef& m) { return ValidEdge(doc, m); })) return 0;
  auto isMoved = [&](int row, int index) {
    return std::any_of(moved.begin(), moved.end(), [&](const EdgeRef& m) {
      return m.row == row && (followMode ? m.index <= index : m.index == index);
    });
  };

  // No moved change point may come nearer than one pixel's time to one that
  // stays; with followMode everything after it moves too, so only the
  // earlier neighbour holds it back. Nothing goes before time 0.
  const double pixel = TimePerPixel(doc);
  double lo = -std::numeric_limits<double>::infinity();
  double hi = std::numeric_limits<double>::infinity();
  for (const EdgeRef& m : moved) {
    const EdgeList& edges = doc.signals[static_cast<size_t>(m.row)].edges;
    const double tm = edges[static_cast<size_t>(m.index)].time;
    if (m.index == 0) {
      lo = std::max(lo, -tm);
    } else if (!isMoved(m.row, m.index - 1)) {
      lo = std::max(lo, edges[static_cast<size_t>(m.index) - 1].time + pixel - tm);
    }
    const size_t next = static_cast<size_t>(m.index) + 1;
    if (!followMode && next < edges.size() && !isMoved(m.row, m.index + 1)) {
      hi = std::min(hi, edges[next].time - pixel - tm);
    }
  }
  // Squeezed between two neighbours already: any move would break the order.
  if (lo > hi) return 0;
  d = std::clamp(d, lo, hi);
  if (d == 0) return 0;

  // The change points that lead: with followMode the first moved one of
  // each row (the rest move with it), else every one. Cursor ends are swept
  // in the direction of the move, so an end taken by one change point is
  // not taken again by the next.
  std::vector<EdgeRef> leaders;
  for (const EdgeRef& m : moved) {
    if (followMode && isMoved(m.row, m.index - 1)) continue;
    leaders.push_back(m);
  }
  auto timeOf = [&](const EdgeRef& m) {
    return doc.signals[static_cast<size_t>(m.row)].edges[static_cast<size_t>(m.index)].time;
  };
  std::sort(leaders.begin(), leaders.end(),
            [&](const EdgeRef& a, const EdgeRef& b) { return d > 0 ? timeOf(a) > timeOf(b) : timeOf(a) < timeOf(b); });
  for (const EdgeRef& m : leaders) {
    const double t0 = timeOf(m);
    MoveCursorEnds(doc, m.row, t0, t0 + d, followMode);
  }
  for (const EdgeRef& m : leaders) {
    EdgeList& edges = doc.signals.Mutable(static_cast<size_t>(m.row)).edges;
    const size_t end = followMode ? edges.size() : static_cast<size_t>(m.index) + 1;
    for (size_t i = static_cast<size_t>(m.index); i < end; ++i) edges[i].time += d;
  }
  return d;
}

// ---- The controller ----------------------------------------------------------------------

ChartInput::ChartInput(CPlsDoc& doc, ChartInputHost& host)
    : doc_(&doc), host_(host), seenRevision_(doc.ContentRevision()) {
  doc_->AddObserver(this);
}

ChartInput::~ChartInput() { doc_->RemoveObserver(this); }

void ChartInput::SetDocument(CPlsDoc& doc) {
  doc_->RemoveObserver(this);
  doc_ = &doc;
  doc_->AddObserver(this);
  seenRevision_ = doc_->ContentRevision();
  selection_.Clear();
  drag_ = DragState{};
  releaseEndsDoubleClick_ = false;
  buttonKeyDown_ = false;
  lastKeyUpMs_.reset();
}

double ChartInput::RightEdgeTime() const { return XToTime(*doc_, doc_->viewWidth); }

int ChartInput::RegionAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= doc_->viewWidth || y >= doc_->viewHeight) return -1;
  return ChartRegion(*doc_, x, y);
}

double ChartInput::SnappedTimeAt(int x) const {
  double snapped = x;
  return TrackingTimeAt(*doc_, snapped) + doc_->timeAxis.originTime;
}

void ChartInput::SelectionChanged() {
  host_.SelectionChanged();
  host_.StatusMessage(kStatusSelection, selection_.Width());
}

bool ChartInput::ClearSelection() {
  if (selection_.Empty()) return false;
  selection_.Clear();
  SelectionChanged();
  return true;
}

void ChartInput::SetMoveMode(bool on) {
  modes_.moveMode = on;
  ClearSelection();
  host_.StatusMessage(kStatusMoveMode, on ? 1 : 0);
  if (!ButtonDown()) host_.SetPointerShape(PointerShapeAt(tracking_.clientX, tracking_.clientY));
  host_.Redraw();
}

// ---- Tracking pointer -------------------------------------------------------------------

void ChartInput::Track(int x, int y) {
  // Frozen, the pointer keeps the point a dialog or a menu acts at.
  if (tracking_.frozen) return;
  tracking_.clientX = x;
  tracking_.clientY = y;
  RefreshEdgeSnap(x, y);
  double snappedX = x;
  const double offset = TrackingTimeAt(*doc_, snappedX);
  if (tracking_.x && *tracking_.x == snappedX && tracking_.offset == offset) return;
  tracking_.x = snappedX;
  tracking_.offset = offset;
  host_.Redraw();
}

// With edge snapping on, the pointer snaps to the change point of the row
// under it that lies nearest in time. A change point being dragged does not
// attract itself (nor, with followMode, the ones it drags along).
void ChartInput::RefreshEdgeSnap(int x, int y) {
  TimeAxis& axis = doc_->timeAxis;
  if (axis.edgeSnap != 1) return;
  const int row = RowAt(*doc_, y);
  if (row < 0) return;
  const CSignal& signal = doc_->signals[static_cast<size_t>(row)];
  const int count = static_cast<int>(signal.edges.size());
  if (!signal.HasWaveform() || count == 0) return;
  auto excluded = [&](int i) {
    if (drag_.kind != DragKind::ChangePoint || drag_.index != row) return false;
    return modes_.followMode ? i >= drag_.edge : i == drag_.edge;
  };
  const double t = XToTime(*doc_, std::clamp<double>(x, WaveLeft(*doc_), doc_->viewWidth));
  const int at = LastAtOrBefore(signal, t);
  int left = std::min(at, count - 1);
  while (left >= 0 && excluded(left)) --left;
  int right = std::max(at + 1, 0);
  while (right < count && excluded(right)) ++right;
  int nearest = -1;
  if (left >= 0 && right < count) {
    nearest = t - signal.edges[static_cast<size_t>(left)].time <= signal.edges[static_cast<size_t>(right)].time - t
                  ? left
                  : right;
  } else if (left >= 0) {
    nearest = left;
  } else if (right < count) {
    nearest = right;
  }
  if (nearest >= 0) axis.edgeSnapTime = signal.edges[static_cast<size_t>(nearest)].time - axis.originTime;
}

// ---- Pointer shapes ---------------------------------------------------------------------

int ChartInput::ChangePointShape() const {
  const bool keep = doc_->keepWidthCursorSpan != 0 || doc_->keepTriggerCursorSpan != 0;
  if (keep) return modes_.followMode ? kPointerKeepWidthFollowEdge : kPointerKeepWidthEdge;
  return modes_.followMode ? kPointerFollowEdge : kPointerResizeColumn;
}

int ChartInput::PointerShapeAt(int x, int y) const {
  const int region = RegionAt(x, y);
  if (region < 0) return kPointerIdle;
  const int idle = modes_.moveMode ? kPointerMoveMode : kPointerIdle;
  auto annotationShape = [&](bool before) {
    return annotations_ ? annotations_->PointerShape(*this, region, before, x, y) : -1;
  };
  if (int shape = annotationShape(true); shape >= 0) return shape;
  switch (region) {
    case kRegionCorner:
    case kRegionColumns:
      if (ColumnBoundaryAt(*doc_, x) >= 0) return kPointerResizeColumn;
      if (region == kRegionColumns && RowBoundaryAt(*doc_, y) >= 0) return kPointerResizeRow;
      if (region == kRegionColumns && modes_.moveMode && RowAt(*doc_, y) >= 0) return kPointerMoveRow;
      return idle;
    case kRegionWaveform:
      if (modes_.moveMode && !(annotations_ && annotations_->MarkAt(*doc_, x, y)) && ChangePointAt(x, y)) {
        return ChangePointShape();
      }
      break;
    default: break;
  }
  if (int shape = annotationShape(false); shape >= 0) return shape;
  return idle;
}

// ---- The chart changing under a drag ------------------------------------------------------

void ChartInput::DocumentChanged() {
  const uint64_t revision = doc_->ContentRevision();
  // Only the view moved (CommitView): every index still names the same thing.
  if (revision == seenRevision_) return;
  seenRevision_ = revision;
  if (annotations_) annotations_->ContentChanged(*this);
  // A drag's own commit comes after it has ended, so a drag still going on
  // was overtaken by another change; the chart is at a commit now.
  EndChartDrag(false);
}

bool ChartInput::CancelDrag() { return EndChartDrag(true); }

bool ChartInput::EndChartDrag(bool revert) {
  if (!DraggingChart()) return false;
  const bool changed = drag_.changed;
  const DragKind kind = drag_.kind;
  // The press is spent: its release finds no button down and commits nothing.
  drag_ = DragState{};
  releaseEndsDoubleClick_ = false;
  if (kind == DragKind::Annotation && annotations_) annotations_->AbandonDrag(*this);
  if (revert && changed) doc_->RevertToLastCommit();
  host_.SetPointerShape(PointerShapeAt(tracking_.clientX, tracking_.clientY));
  host_.Redraw();
  return true;
}

bool ChartInput::DraggedRowValid() const {
  return drag_.index >= 0 && static_cast<size_t>(drag_.index) < doc_->signals.size();
}

bool ChartInput::DraggedChangePointValid() const { return ValidEdge(*doc_, EdgeRef{drag_.index, drag_.edge}); }

// ---- Left button down ---------------------------------------------------------------------

void ChartInput::LeftDown(const PointerEvent& e) {
  if (ButtonDown()) {
    // The mouse and a button key at once: the first press holds.
    if (buttonKeyDown_) return;
    LeftUp(e);
  }
  const int region = RegionAt(e.x, e.y);
  drag_ = DragState{};
  drag_.region = region;
  drag_.lastValidX = e.x;
  switch (region) {
    case kRegionCorner:
    case kRegionColumns: PressColumns(e, region); break;
    case kRegionRuler: PressRuler(e); break;
    case kRegionWaveform: PressWaveform(e); break;
    default: return;
  }
  host_.Redraw();
}

void ChartInput::StartSelectionAt(int region, const PointerEvent& e) {
  const bool had = !selection_.Empty();
  if (StartSelection(selection_, *doc_, region, e.x, e.y)) {
    drag_.kind = DragKind::Selection;
    SelectionChanged();
  } else if (had) {
    SelectionChanged();
  }
}

// Column boundaries can be grabbed in the captions too; row boundaries and
// rows only below them.
void ChartInput::PressColumns(const PointerEvent& e, int region) {
  if (int column = ColumnBoundaryAt(*doc_, e.x); column >= 0) {
    drag_.kind = DragKind::ColumnBoundary;
    drag_.index = column;
    host_.SetPointerShape(kPointerResizeColumn);
    return;
  }
  if (region == kRegionColumns) {
    if (int row = RowBoundaryAt(*doc_, e.y); row >= 0) {
      drag_.kind = DragKind::RowBoundary;
      drag_.index = row;
      host_.SetPointerShape(kPointerResizeRow);
      return;
    }
    if (modes_.moveMode) {
      if (int row = RowAt(*doc_, e.y); row >= 0) {
        drag_.kind = DragKind::RowMove;
        drag_.index = row;
        host_.SetPointerShape(kPointerMoveRow);
        return;
      }
    }
  }
  StartSelectionAt(region, e);
}

void ChartInput::PressRuler(const PointerEvent& e) {
  if (TryAnnotations(AnnotationStage::Mark, kRegionRuler, e)) return;
  StartSelectionAt(kRegionRuler, e);
}

bool ChartInput::TryAnnotations(AnnotationStage stage, int region, const PointerEvent& e) {
  if (!annotations_) return false;
  switch (annotations_->TryPress(*this, region, stage, e)) {
    case PressResult::NotHandled: return false;
    case PressResult::Consumed: return true;
    case PressResult::Drag:
      drag_.kind = DragKind::Annotation;
      return true;
  }
  return false;
}

// The order of tries of a press in the waveform area; the first that applies
// wins.
void ChartInput::PressWaveform(const PointerEvent& e) {
  if (modes_.moveMode && !(annotations_ && annotations_->MarkAt(*doc_, e.x, e.y))) {
    if (std::optional<EdgeRef> grabbed = ChangePointAt(e.x, e.y)) {
      drag_.kind = DragKind::ChangePoint;
      drag_.index = grabbed->row;
      drag_.edge = grabbed->index;
      host_.SetPointerShape(ChangePointShape());
      return;
    }
  }
  if (TryAnnotations(AnnotationStage::Objects, kRegionWaveform, e)) return;
  if (TryAnnotations(AnnotationStage::DrawTool, kRegionWaveform, e)) return;
  if (TryAnnotations(AnnotationStage::Mark, kRegionWaveform, e)) return;
  if (ExtendWaveformAt(e)) return;
  if (GrabWaveformEnd(e)) return;
  StartSelectionAt(kRegionWaveform, e);
}

std::optional<EdgeRef> ChartInput::ChangePointAt(int x, int y) const {
  const int row = RowAt(*doc_, y);
  if (row < 0) return std::nullopt;
  const CSignal& signal = doc_->signals[static_cast<size_t>(row)];
  if (!HasGrabbableChangePoints(signal.kind)) return std::nullopt;
  // Unless the wave fills the row, only the band of one font height above
  // the base line reaches the change points; the name's room above does not.
  if (!signal.fitHeight && y < static_cast<long long>(RowTop(*doc_, row)) + ClampLength(signal.rowHeight) -
                                   ClampFontHeight(signal.fontHeight) - 4) {
    return std::nullopt;
  }
  const int index = GrabbableChangePoint(*doc_, signal, x);
  if (index < 0) return std::nullopt;
  return EdgeRef{row, index};
}

bool ChartInput::ExtendWaveformAt(const PointerEvent& e) {
  const int row = RowAt(*doc_, e.y);
  if (row < 0) return false;
  const CSignal& signal = doc_->signals[static_cast<size_t>(row)];
  if (!ExtendsByClick(signal.kind) || signal.edges.empty()) return false;
  const double t = SnappedTimeAt(e.x);
  if (!(t > signal.edges.back().time)) return false;
  ExtendWaveform(doc_->signals.Mutable(static_cast<size_t>(row)), t);
  doc_->ExtendClocks(RightEdgeTime());
  host_.CommitChange();
  Retrack();
  return true;
}

bool ChartInput::GrabWaveformEnd(const PointerEvent& e) {
  const int row = RowAt(*doc_, e.y);
  if (row < 0) return false;
  const CSignal& signal = doc_->signals[static_cast<size_t>(row)];
  double end = 0;
  if (signal.kind == KIND_CLOCK && !signal.edges.empty()) {
    end = signal.edges.back().time;
  } else if (signal.kind == KIND_SINE) {
    end = signal.endTime;
  } else {
    return false;
  }
  if (!(std::fabs(TimeToX(*doc_, end) - e.x) < kGrabReach)) return false;
  drag_.kind = signal.kind == KIND_CLOCK ? DragKind::ClockEnd : DragKind::SineEnd;
  drag_.index = row;
  host_.SetPointerShape(kPointerResizeColumn);
  return true;
}

// ---- Moves and drags ------------------------------------------------------------------------

void ChartInput::Move(const PointerEvent& e) {
  Track(e.x, e.y);
  if (ButtonDown()) {
    DragTo(e);
    return;
  }
  if (annotations_ && annotations_->Hover(*this, e)) return;
  host_.SetPointerShape(PointerShapeAt(e.x, e.y));
}

void ChartInput::DragTo(const PointerEvent& e) {
  // The chart changed without telling: what the drag holds names nothing now.
  const bool holdsRow = drag_.kind == DragKind::RowBoundary || drag_.kind == DragKind::RowMove ||
                        drag_.kind == DragKind::ClockEnd || drag_.kind == DragKind::SineEnd;
  if ((holdsRow && !DraggedRowValid()) || (drag_.kind == DragKind::ChangePoint && !DraggedChangePointValid())) {
    EndChartDrag(false);
    return;
  }
  switch (drag_.kind) {
    case DragKind::None: break;
    case DragKind::Selection: DragSelection(e); break;
    case DragKind::ColumnBoundary:
      if (DragColumnBoundary(*doc_, drag_.index, e.x)) {
        drag_.changed = true;
        host_.Redraw();
      }
      break;
    case DragKind::RowBoundary: {
      const RowHeightChange change = DragRowBoundary(*doc_, drag_.index, e.y);
      if (change.newHeight != change.oldHeight) {
        MoveAnnotationsWithRows(*doc_, {change});
        drag_.changed = true;
        host_.Redraw();
      }
      break;
    }
    case DragKind::RowMove: {
      const int target = RowAt(*doc_, e.y);
      if (target >= 0 && target != drag_.index && MoveRowWithAnnotations(*doc_, drag_.index, target)) {
        drag_.index = target;
        drag_.changed = true;
        host_.Redraw();
      }
      break;
    }
    case DragKind::ChangePoint: DragChangePoint(e); break;
    case DragKind::ClockEnd:
    case DragKind::SineEnd: DragWaveformEnd(e); break;
    case DragKind::Annotation:
      if (annotations_ && annotations_->Drag(*this, e)) {
        drag_.changed = true;
        host_.Redraw();
      }
      break;
  }
}

void ChartInput::DragSelection(const PointerEvent& e) {
  if (ScrollBeyondEdges(e)) {
    drag_.viewScrolled = true;
    host_.ViewScrolled();
    host_.Redraw();
  }
  if (FollowSelection(selection_, *doc_, e.x, e.y)) SelectionChanged();
}

// A selection dragged beyond an edge of the window scrolls it: one step more
// for every 32 pixels beyond. Time scrolls left only for a press in the
// waveform area or the ruler band, rows only for one in the waveform area or
// the columns.
bool ChartInput::ScrollBeyondEdges(const PointerEvent& e) {
  CPlsDoc& doc = *doc_;
  const int region = drag_.region;
  const int waveLeft = WaveLeft(doc);
  bool timeMoved = false;
  if ((region == kRegionWaveform || region == kRegionRuler) && e.x < waveLeft) {
    timeMoved = ScrollSteps(doc, Steps32(e.x - waveLeft) - 1);
  } else if (e.x > doc.viewWidth) {
    timeMoved = ScrollSteps(doc, Steps32(e.x - doc.viewWidth) + 1);
  }
  if (timeMoved) doc.ExtendClocks(RightEdgeTime());

  bool rowsMoved = false;
  const int header = HeaderHeight(doc);
  if ((region == kRegionWaveform || region == kRegionColumns) && e.y < header) {
    rowsMoved = SetFirstRow(
        doc, static_cast<int>(std::max<long long>(0, static_cast<long long>(doc.firstRow) + Steps32(e.y - header) - 1)));
  } else if (e.y > doc.viewHeight) {
    rowsMoved = SetFirstRow(doc, static_cast<int>(std::min<long long>(
                                     std::max(LastRow(doc), 0),
                                     static_cast<long long>(doc.firstRow) + Steps32(e.y - doc.viewHeight) + 1)));
  }
  return timeMoved || rowsMoved;
}

bool ChartInput::WithinChangePointLimits(double t) const {
  if (!DraggedChangePointValid()) return false;
  const EdgeList& edges = doc_->signals[static_cast<size_t>(drag_.index)].edges;
  const size_t i = static_cast<size_t>(drag_.edge);
  if (t < 0) return false;
  if (i > 0 && !(t > edges[i - 1].time)) return false;
  if (!modes_.followMode && i + 1 < edges.size() && !(t < edges[i + 1].time)) return false;
  return true;
}

// Walking back from x towards the pixel the drag last used: the first pixel
// whose snapped time keeps the limits.
int ChartInput::LastValidPixel(int x) const {
  const int toward = drag_.lastValidX;
  const int step = x > toward ? -1 : 1;
  for (int px = x; px != toward; px += step) {
    if (WithinChangePointLimits(SnappedTimeAt(px))) return px;
  }
  return toward;
}

void ChartInput::DragChangePoint(const PointerEvent& e) {
  int x = e.x;
  double t = SnappedTimeAt(x);
  if (!WithinChangePointLimits(t)) {
    // Past a neighbour: the pointer itself goes back to where the order
    // still holds, and the drag uses that pixel.
    x = LastValidPixel(x);
    host_.MovePointer(x, e.y);
    Track(x, e.y);
    t = SnappedTimeAt(x);
  }
  drag_.lastValidX = x;
  std::vector<EdgeRef> moved{{drag_.index, drag_.edge}};
  if (annotations_) annotations_->LinkChangePoints(*doc_, moved);
  const double t0 = doc_->signals[static_cast<size_t>(drag_.index)].edges[static_cast<size_t>(drag_.edge)].time;
  if (MoveChangePoints(*doc_, moved, t - t0, modes_.followMode) != 0) {
    drag_.changed = true;
    host_.Redraw();
  }
}

void ChartInput::DragWaveformEnd(const PointerEvent& e) {
  const double t = std::max(0.0, SnappedTimeAt(e.x));
  const size_t index = static_cast<size_t>(drag_.index);
  const CSignal& signal = doc_->signals[index];
  // Only the end of the clock or sine that was grabbed is dragged.
  if (signal.kind != (drag_.kind == DragKind::ClockEnd ? KIND_CLOCK : KIND_SINE)) return;
  if (drag_.kind == DragKind::ClockEnd) {
    // A dragged end holds the clock there: its length becomes fixed.
    if (signal.endTime == t && signal.lengthMode == 0) return;
    CSignal& clock = doc_->signals.Mutable(index);
    clock.endTime = t;
    clock.lengthMode = 0;
    GenerateClock(clock, RightEdgeTime(), doc_->timeAxis.originTime, doc_->EndTimeWithoutClocks());
  } else {
    if (signal.endTime == t) return;
    CSignal& sine = doc_->signals.Mutable(index);
    sine.endTime = t;
    if (sine.edges.size() > 1) {
      sine.edges.erase(std::remove_if(sine.edges.begin() + 1, sine.edges.end(),
                                      [t](const SEdge& edge) { return edge.time >= t; }),
                       sine.edges.end());
    }
  }
  drag_.changed = true;
  host_.Redraw();
}

// ---- Left button up -----------------------------------------------------------------------

void ChartInput::LeftUp(const PointerEvent& e) {
  if (!ButtonDown()) return;
  const DragState ended = drag_;
  drag_ = DragState{};
  AnnotationRelease annotation;
  if (ended.kind == DragKind::Annotation && annotations_) annotation = annotations_->Release(*this, e);

  // A click without movement selects no time, unless it ended a double-click.
  const bool dropped = !releaseEndsDoubleClick_ && FinishSelection(selection_);
  releaseEndsDoubleClick_ = false;

  // An editor opened on release that committed has recorded the whole
  // action; a second commit would be an undo step that undoes nothing.
  const bool changed = !annotation.committed && (ended.changed || annotation.changed || annotation.drewShape);
  if (changed) {
    // A moved end or column edge changes how far the clocks must reach; they
    // follow before the change is recorded, so undo brings both back.
    doc_->ExtendClocks(RightEdgeTime());
    host_.CommitChange();
  } else if (ended.viewScrolled && !annotation.committed) {
    host_.CommitView();
  }
  if (dropped) SelectionChanged();
  host_.SetPointerShape(PointerShapeAt(e.x, e.y));
  if (changed || dropped || ended.viewScrolled || annotation.committed) host_.Redraw();
}

// ---- Double-click ------------------------------------------------------------------------

void ChartInput::EndPressForDialog() {
  drag_ = DragState{};
  releaseEndsDoubleClick_ = false;
  buttonKeyDown_ = false;
}

void ChartInput::DoubleClick(const PointerEvent& e) {
  const int region = RegionAt(e.x, e.y);
  drag_ = DragState{};
  if (region < 0) return;
  // The button is down again; its release ends the double-click.
  drag_.region = region;
  releaseEndsDoubleClick_ = true;
  switch (region) {
    case kRegionCorner:
    case kRegionColumns: DoubleClickColumns(e, region); break;
    case kRegionRuler:
      if (annotations_ && annotations_->DoubleClick(*this, region, e)) EndPressForDialog();
      break;
    case kRegionWaveform: DoubleClickWaveform(e); break;
    default: break;
  }
}

void ChartInput::DoubleClickColumns(const PointerEvent& e, int region) {
  CPlsDoc& doc = *doc_;
  if (int column = ColumnBoundaryAt(doc, e.x); column >= 0) {
    const int old = ColumnWidth(doc, column);
    SetColumnWidth(doc, column, AutoColumnWidth(doc, column, host_.Measure()));
    if (ColumnWidth(doc, column) != old) {
      doc.ExtendClocks(RightEdgeTime());
      host_.CommitChange();
      host_.Redraw();
    }
    return;
  }
  if (region != kRegionColumns) return;
  if (int row = RowBoundaryAt(doc, e.y); row >= 0) {
    const std::vector<RowHeightChange> changes = SetAutoRowHeights(doc, row, row, host_.Measure());
    if (!changes.empty()) {
      MoveAnnotationsWithRows(doc, changes);
      host_.CommitChange();
      host_.Redraw();
    }
    return;
  }
  const int row = RowAt(doc, e.y);
  if (row >= 0) {
    host_.OpenRowSettings(row);
  } else {
    host_.OpenAddRow(static_cast<int>(doc.signals.size()));
  }
  EndPressForDialog();
}

void ChartInput::DoubleClickWaveform(const PointerEvent& e) {
  if (annotations_ && annotations_->DoubleClick(*this, kRegionWaveform, e)) {
    EndPressForDialog();
    return;
  }
  const int row = RowAt(*doc_, e.y);
  if (row < 0) return;
  const CSignal& signal = doc_->signals[static_cast<size_t>(row)];
  if (!ExtendsByClick(signal.kind)) return;  // the kinds whose values step
  const bool asks = signal.kind == KIND_BUS;
  EditContext ctx = MakeEditContext(*doc_, host_.BusPrompt());
  ctx.valueEnabled = host_.DoubleClickValues();
  // The segment under the pointer itself, not the one a snap would reach.
  const double t = XToOffset(*doc_, e.x);
  const bool stepped = StepValue(doc_->signals.Mutable(static_cast<size_t>(row)), ctx, t, modes_.busIncrement);
  if (asks) EndPressForDialog();
  if (!stepped) return;
  host_.Redraw();
  host_.CommitChange();
}

// ---- Right button up -----------------------------------------------------------------------

bool ChartInput::RightClickInsideSelection(int region, int row, double t) const {
  const Selection& s = selection_;
  if (s.Empty()) return false;
  const bool inRows = s.allRows || s.kind == SelectionKind::TimeOverAllRows ||
                      (row >= std::min(s.row1, s.row2) && row <= std::max(s.row1, s.row2));
  const bool inTime = t >= std::min(s.time1, s.time2) && t <= std::max(s.time1, s.time2);
  if (region == kRegionColumns) return s.kind == SelectionKind::WholeRows && row >= 0 && inRows;
  switch (s.kind) {
    case SelectionKind::WholeRows: return row >= 0 && inRows;
    case SelectionKind::TimeOverRows: return row >= 0 && inRows && inTime;
    case SelectionKind::TimeOverAllRows: return inTime;
    case SelectionKind::None: break;
  }
  return false;
}

void ChartInput::RightUp(const PointerEvent& e) {
  if (annotations_ && annotations_->RightUp(*this, e)) return;
  // The commands of the context menu act here.
  Track(e.x, e.y);
  const int region = RegionAt(e.x, e.y);
  if (region == kRegionColumns || region == kRegionWaveform) {
    const int row = RowAt(*doc_, e.y);
    const double t = std::max(tracking_.offset, -doc_->timeAxis.originTime);
    if (!RightClickInsideSelection(region, row, t)) {
      selection_.Clear();
      if (row >= 0) {
        selection_.kind = region == kRegionColumns ? SelectionKind::WholeRows : SelectionKind::TimeOverRows;
        selection_.row1 = selection_.row2 = row;
        if (region == kRegionWaveform) selection_.time1 = selection_.time2 = t;
      }
      SelectionChanged();
      host_.Redraw();
    }
  }
  if (region < 0) return;
  host_.OpenContextMenu(region, e.x, e.y);
}

// ---- Keys --------------------------------------------------------------------------------

bool ChartInput::KeyDown(const KeyEvent& e) {
  const bool plain = !Has(e.modifiers, kModCtrl) && !Has(e.modifiers, kModAlt);
  switch (e.key) {
    case InputKey::Left:
    case InputKey::Right:
    case InputKey::Up:
    case InputKey::Down:
      if (Has(e.modifiers, kModCtrl)) return false;
      return Has(e.modifiers, kModAlt) ? ScrollKey(e) : MovePointerKey(e);
    case InputKey::X:
      if (!plain) return false;
      RightUp(PointerEvent{e.x, e.y, e.modifiers, e.timeMs});
      return true;
    case InputKey::Z:
    case InputKey::F11:
      if (!plain) return false;
      ButtonKeyDown(e);
      return true;
    case InputKey::Other: break;
  }
  return false;
}

bool ChartInput::KeyUp(const KeyEvent& e) {
  if (e.key != InputKey::Z && e.key != InputKey::F11) return false;
  ButtonKeyUp(e);
  return true;
}

bool ChartInput::MovePointerKey(const KeyEvent& e) {
  const bool shift = Has(e.modifiers, kModShift);
  int x = e.x;
  int y = e.y;
  auto gridStepX = [&](int direction) {
    const double t = XToOffset(*doc_, x) + direction * doc_->timeAxis.MainGridStep();
    return ClampToInt(OffsetToX(*doc_, t));
  };
  switch (e.key) {
    case InputKey::Left: x = shift ? gridStepX(-1) : x - 1; break;
    case InputKey::Right: x = shift ? gridStepX(1) : x + 1; break;
    case InputKey::Up: y -= shift ? 24 : 1; break;
    case InputKey::Down: y += shift ? 24 : 1; break;
    default: return false;
  }
  host_.MovePointer(x, y);
  return true;
}

bool ChartInput::ScrollKey(const KeyEvent& e) {
  const bool shift = Has(e.modifiers, kModShift);
  bool moved = false;
  switch (e.key) {
    case InputKey::Left:
    case InputKey::Right: {
      const int steps = shift ? 10 : 1;
      moved = ScrollSteps(*doc_, e.key == InputKey::Left ? -steps : steps);
      if (moved) doc_->ExtendClocks(RightEdgeTime());
      break;
    }
    case InputKey::Up:
    case InputKey::Down: {
      const int rows = shift ? 5 : 1;
      moved = SetFirstRow(*doc_, doc_->firstRow + (e.key == InputKey::Up ? -rows : rows));
      break;
    }
    default: return false;
  }
  if (moved) host_.ViewScrolled();
  Retrack();
  host_.Redraw();
  return true;
}

void ChartInput::ButtonKeyDown(const KeyEvent& e) {
  // Only the first key down after a key up counts: holding the key is one
  // press.
  if (e.autoRepeat || (buttonKeyDown_ && ButtonDown())) return;
  buttonKeyDown_ = true;
  const PointerEvent p{e.x, e.y, e.modifiers, e.timeMs};
  const bool doubled = lastKeyUpMs_ && e.timeMs - *lastKeyUpMs_ <= kKeyDoubleClickMs && e.x == lastKeyUpX_ &&
                       e.y == lastKeyUpY_;
  lastKeyUpMs_.reset();
  buttonKeyDoubleClicked_ = doubled;
  if (doubled) {
    DoubleClick(p);
  } else {
    LeftDown(p);
  }
}

void ChartInput::ButtonKeyUp(const KeyEvent& e) {
  if (e.autoRepeat || !buttonKeyDown_) return;
  buttonKeyDown_ = false;
  LeftUp(PointerEvent{e.x, e.y, e.modifiers, e.timeMs});
  // A third press starts afresh rather than making another double-click.
  if (buttonKeyDoubleClicked_) {
    lastKeyUpMs_.reset();
  } else {
    lastKeyUpMs_ = e.timeMs;
    lastKeyUpX_ = e.x;
    lastKeyUpY_ = e.y;
  }
}

void ChartInput::ReleaseButtonKey() {
  if (!buttonKeyDown_) return;
  buttonKeyDown_ = false;
  lastKeyUpMs_.reset();
  LeftUp(PointerEvent{tracking_.clientX, tracking_.clientY, 0, 0});
}

}  // namespace pulsor
