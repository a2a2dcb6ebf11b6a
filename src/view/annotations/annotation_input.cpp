/*
 * Routes the chart window's pointer events to cursors, turnaround marks, shapes and marks. A press
 * hit-tests the document in a fixed order and records what it caught in grab_ and index_; Drag
 * then dispatches on that grab until Release or AbandonDrag resets it to None. Hover, double-click
 * and right-button release deal with a pending cursor before anything else, and PointerShape
 * hit-tests much as a press does, so the pointer hints at what a press would catch.
 */
#include "view/annotations/annotation_input.h"

#include "view/annotations/cursors.h"
#include "view/annotations/marks.h"

namespace pulsor {

namespace {

bool Has(unsigned modifiers, InputModifier key) { return (modifiers & key) != 0; }

}  // namespace

ChartAnnotations::ChartAnnotations(TextMeasure& measure, SharedShapeTool* shared, AnnotationDialogs* dialogs)
    : measure_(measure), dialogs_(dialogs), tools_(shared) {}

std::optional<Rect> ChartAnnotations::RubberBand() const {
  if (grab_ != Grab::RubberBand) return std::nullopt;
  return RubberBandRect(band_);
}

// Each successful catch goes through here: it stores the grab kind and the caught object's index
// for Drag, sets the pointer shape, and reports Drag.
PressResult ChartAnnotations::StartGrab(ChartInput& input, Grab grab, int index, int pointerShape) {
  grab_ = grab;
  index_ = index;
  input.host().SetPointerShape(pointerShape);
  return PressResult::Drag;
}

// ---- Presses ----------------------------------------------------------------------------------

PressResult ChartAnnotations::TryPress(ChartInput& input, int region, AnnotationStage stage, const PointerEvent& e) {
  // Clears any grab left by an earlier press, so a press that catches nothing leaves Drag
  // returning false.
  grab_ = Grab::None;
  switch (stage) {
    // Objects and draw tools answer only in the waveform region; marks are tried in any region,
    // and PressMark handles the ruler itself.
    case AnnotationStage::Objects: return region == kRegionWaveform ? PressObjects(input, e) : PressResult::NotHandled;
    case AnnotationStage::DrawTool: return region == kRegionWaveform ? PressDrawTool(input, e) : PressResult::NotHandled;
    case AnnotationStage::Mark: return PressMark(input, region, e);
  }
  return PressResult::NotHandled;
}

// Cursors first (their label lines, ends and turnaround marks, then the
// cursor tool), then the sides and bodies of shapes.
PressResult ChartAnnotations::PressObjects(ChartInput& input, const PointerEvent& e) {
  CPlsDoc& doc = input.doc();
  const bool moveMode = input.modes().moveMode;
  // Cursor parts can be grabbed only in move mode. Labels are tried before end 1, end 1 before end
  // 2, and those before turnaround marks, so where several overlap the earlier one wins.
  if (moveMode) {
    if (const int i = CursorLabelAt(doc, measure_, e.x, e.y); i >= 0) {
      return StartGrab(input, Grab::CursorLabel, i, kPointerResizeRow);
    }
    if (const int i = CursorEndAt(doc, measure_, e.x, e.y, 1); i >= 0) {
      return StartGrab(input, Grab::CursorEnd1, i, kPointerResizeColumn);
    }
    if (const int i = CursorEndAt(doc, measure_, e.x, e.y, 2); i >= 0) {
      return StartGrab(input, Grab::CursorEnd2, i, kPointerResizeColumn);
    }
    if (const int i = TurnaroundAt(doc, measure_, e.x, e.y); i >= 0) {
      return StartGrab(input, Grab::Turnaround, i, kPointerResizeColumn);
    }
  }
  if (tools_.CursorToolArmed()) {
    // With a cursor tool nothing further is tried, placed or not.
    const CursorPlacement placement = PressWithCursorTool(doc, tools_, measure_, e.x, e.y);
    // A nonzero pointerDown moves the pointer that far below the press point.
    if (placement.pointerDown != 0) input.host().MovePointer(e.x, e.y + placement.pointerDown);
    return PressResult::Consumed;
  }
  if (moveMode) {
    // Sides are tried before bodies, so a press on a shape's edge resizes it instead of moving it;
    // the pointer jumps to the side's grip point first.
    if (const std::optional<ShapeSideHit> side = ShapeSideAt(doc, e.x, e.y)) {
      shapeGrip_ = side->grip;
      input.host().MovePointer(side->pointerX, side->pointerY);
      return StartGrab(input, Grab::ShapeSide, side->grip.index, side->pointerShape);
    }
    if (const int i = ShapeAt(doc, measure_, e.x, e.y); i >= 0) {
      moveGrip_ = GrabShape(doc, i, e.x, e.y, Has(e.modifiers, kModShift) || Has(e.modifiers, kModCtrl));
      return StartGrab(input, Grab::ShapeMove, i, kPointerResizeColumn);
    }
  }
  return PressResult::NotHandled;
}

PressResult ChartAnnotations::PressDrawTool(ChartInput& input, const PointerEvent& e) {
  CPlsDoc& doc = input.doc();
  // Shift or Ctrl gives add, passed to both SelectShape and StartRubberBand; BeginShape gets Shift
  // alone.
  const bool add = Has(e.modifiers, kModShift) || Has(e.modifiers, kModCtrl);
  if (tools_.ShapeToolArmed()) {
    const int index = BeginShape(doc, tools_.drawTool(), e.x, e.y, Has(e.modifiers, kModShift));
    // The new shape's second corner is dragged in both directions.
    shapeGrip_ = ShapeGrip{index, 2, 2};
    return StartGrab(input, Grab::NewShape, index, kPointerCursorEnd);
  }
  if (tools_.SelectToolArmed()) {
    if (const int i = ShapeAt(doc, measure_, e.x, e.y); i >= 0) {
      SelectShape(doc, i, add);
      return PressResult::Consumed;
    }
    // A selection press that misses every shape starts a rubber band; its index is -1 because the
    // grab refers to no shape, and RubberBand() returns a rectangle only while this grab lasts.
    band_ = StartRubberBand(doc, e.x, e.y, add);
    return StartGrab(input, Grab::RubberBand, -1, kPointerShapeSelect);
  }
  return PressResult::NotHandled;
}

PressResult ChartAnnotations::PressMark(ChartInput& input, int region, const PointerEvent& e) {
  CPlsDoc& doc = input.doc();
  // A ruler press clears the shape selection before marks are hit-tested, whether or not a mark is
  // then caught.
  if (region == kRegionRuler) ClearShapeSelection(doc);
  if (const int i = pulsor::MarkAt(doc, measure_, e.x, e.y); i >= 0) {
    return StartGrab(input, Grab::Mark, i, kPointerMoveMark);
  }
  return PressResult::NotHandled;
}

// The free function is qualified because this member hides it; the member reduces its index to a
// bool.
bool ChartAnnotations::MarkAt(const CPlsDoc& doc, int x, int y) const { return pulsor::MarkAt(doc, measure_, x, y) >= 0; }

// ---- Drags ------------------------------------------------------------------------------------

bool ChartAnnotations::Drag(ChartInput& input, const PointerEvent& e) {
  CPlsDoc& doc = input.doc();
  // Shift goes to the cursor, turnaround and resize drags; Ctrl only to resizes. Each branch's
  // bool says whether the chart changed, which is why the rubber-band branch returns false after
  // its redraw.
  const bool shift = Has(e.modifiers, kModShift);
  switch (grab_) {
    case Grab::None: return false;
    case Grab::CursorLabel: return DragCursorLabel(doc, index_, e.x, e.y, shift);
    case Grab::CursorEnd1: return DragCursorEnd(doc, index_, 1, e.x, shift, input.modes().followMode);
    case Grab::CursorEnd2: return DragCursorEnd(doc, index_, 2, e.x, shift, input.modes().followMode);
    case Grab::Turnaround: return DragTurnaround(doc, index_, e.x, shift);
    // A new shape is resized through the same grip as a grabbed side, the {index, 2, 2} grip set
    // at its press.
    case Grab::ShapeSide:
    case Grab::NewShape: return ResizeShape(doc, shapeGrip_, e.x, e.y, shift, Has(e.modifiers, kModCtrl));
    case Grab::ShapeMove: return MoveGrabbedShape(doc, moveGrip_, e.x, e.y);
    case Grab::RubberBand:
      // The band itself is no change of the chart; it is redrawn anyway.
      StretchRubberBand(doc, band_, e.x, e.y);
      input.host().Redraw();
      return false;
    case Grab::Mark: return DragMark(doc, index_, e.x, e.y);
  }
  return false;
}

// Only the grab state is reset; nothing is called on the document, and only the rubber band needs
// a redraw to erase it.
void ChartAnnotations::AbandonDrag(ChartInput& input) {
  const Grab ended = grab_;
  grab_ = Grab::None;
  index_ = -1;
  if (ended == Grab::RubberBand) input.host().Redraw();
}

void ChartAnnotations::ContentChanged(ChartInput&) {
  // A pending cursor is never committed: after undo or redo it is not in the
  // chart any more, and a commit by another door has made it a cursor like
  // any other, which must stop following the pointer.
  tools_.ClearPendingCursor();
}

// The grab is reset before the document is touched; cursor, mark, move and resize endings leave
// both release fields at their defaults.
AnnotationRelease ChartAnnotations::Release(ChartInput& input, const PointerEvent&) {
  AnnotationRelease release;
  const Grab ended = grab_;
  grab_ = Grab::None;
  CPlsDoc& doc = input.doc();
  if (ended == Grab::NewShape) {
    // shapeGrip_.index is the new shape's index stored when the press began it.
    const NewShapeEnd end = FinishNewShape(doc, shapeGrip_.index);
    release.drewShape = end != NewShapeEnd::Discarded;
    // The text dialog's OK commits the new box with its text: one undo step,
    // so the release adds none of its own.
    if (end == NewShapeEnd::TextBox && dialogs_ && dialogs_->OpenTextBox(shapeGrip_.index)) {
      release.drewShape = false;
      release.committed = true;
    }
  }
  if (ended == Grab::RubberBand) input.host().Redraw();
  return release;
}

// ---- Other events ------------------------------------------------------------------------------

bool ChartAnnotations::Hover(ChartInput& input, const PointerEvent& e) {
  // Acts only while a cursor is pending and the pointer is over the waveform; it returns true even
  // when the cursor did not move, redrawing only when FollowPendingCursor reports a change.
  if (tools_.PendingCursor(input.doc()) < 0 || input.RegionAt(e.x, e.y) != kRegionWaveform) return false;
  input.host().SetPointerShape(kPointerCursorEnd);
  if (FollowPendingCursor(input.doc(), tools_, e.x, e.y)) input.host().Redraw();
  return true;
}

bool ChartAnnotations::DoubleClick(ChartInput& input, int region, const PointerEvent& e) {
  CPlsDoc& doc = input.doc();
  // Dropping a pending cursor takes the double-click; only when none was pending are dialogs
  // tried.
  if (DropPendingCursor(doc, tools_)) {
    input.host().Redraw();
    return true;
  }
  if (!dialogs_) return false;
  if (region == kRegionWaveform) {
    if (const int i = CursorLabelAt(doc, measure_, e.x, e.y); i >= 0) {
      // The dialog opens at the middle of the cursor's label line, not at the click point.
      const ScreenPoint at = CursorLabelMiddle(doc, doc.cursors[static_cast<size_t>(i)]);
      dialogs_->OpenCursorSettings(i, at.x, at.y);
      return true;
    }
    if (const int i = TurnaroundAt(doc, measure_, e.x, e.y); i >= 0) {
      const ScreenPoint at = TurnaroundCentre(doc, doc.cursors[static_cast<size_t>(i)]);
      dialogs_->OpenTurnaroundSettings(i, at.x, at.y);
      return true;
    }
    // Only a shape ShapeAt finds with SHAPE_TEXT_BOX opens the text dialog; other shapes have no
    // double-click action.
    if (const int i = ShapeAt(doc, measure_, e.x, e.y, SHAPE_TEXT_BOX); i >= 0) {
      dialogs_->OpenTextBox(i);
      return true;
    }
  }
  if (region == kRegionWaveform || region == kRegionRuler) {
    if (const int i = pulsor::MarkAt(doc, measure_, e.x, e.y); i >= 0) {
      dialogs_->OpenMarkSettings(i);
      return true;
    }
  }
  return false;
}

bool ChartAnnotations::RightUp(ChartInput& input, const PointerEvent&) {
  // A right-button release is taken only to drop a pending cursor; false leaves it to other
  // handlers.
  if (!DropPendingCursor(input.doc(), tools_)) return false;
  input.host().Redraw();
  return true;
}

int ChartAnnotations::PointerShape(const ChartInput& input, int region, bool beforeChangePoints, int x,
                                   int y) const {
  const CPlsDoc& doc = input.doc();
  // -1 means the annotations ask for no pointer shape of their own.
  if (region != kRegionWaveform && region != kRegionRuler) return -1;
  if (beforeChangePoints) return pulsor::MarkAt(doc, measure_, x, y) >= 0 ? kPointerMoveMark : -1;
  // What can be grabbed only in move mode shows only then.
  if (region != kRegionWaveform || !input.modes().moveMode) return -1;
  // Cursor ends and turnaround marks show the column pointer and labels the row pointer, tested in
  // that order here.
  if (CursorEndAt(doc, measure_, x, y, 1) >= 0 || CursorEndAt(doc, measure_, x, y, 2) >= 0 ||
      TurnaroundAt(doc, measure_, x, y) >= 0) {
    return kPointerResizeColumn;
  }
  if (CursorLabelAt(doc, measure_, x, y) >= 0) return kPointerResizeRow;
  if (const std::optional<ShapeSideHit> side = ShapeSideAt(doc, x, y)) return side->pointerShape;
  return -1;
}

void ChartAnnotations::LinkChangePoints(const CPlsDoc& doc, std::vector<EdgeRef>& moved) const {
  // Qualified because this member hides the free function it forwards to.
  pulsor::LinkChangePoints(doc, moved);
}

}  // namespace pulsor
