#pragma once
// The annotations' part in the chart window's mouse handling: cursors,
// turnaround marks, shapes, text boxes, marks and the armed tools, tried by
// ChartInput at their places in the order of tries.
//
// The window owns one ChartAnnotations next to its ChartInput and hands it
// over with ChartInput::SetAnnotations. The dialogs the annotations open go
// through AnnotationDialogs; the window answers them with its Qt dialogs,
// which fill the records of shapes.h, cursors.h and marks.h. Its tool
// commands go to tools() with the ChartInput's selection, and its paint
// passes RubberBand() on in DrawOptions::shapeRubberBand.

#include <optional>

#include "view/annotations/annotation_tools.h"
#include "view/input/chart_input.h"
#include "view/annotations/shapes.h"

namespace pulsor {

class AnnotationDialogs {
 public:
  virtual ~AnnotationDialogs() = default;
  // The text box's text dialog ("CTextBoxDlg", TextBoxEntry), over the box.
  // Gives whether the dialog committed (its OK commits the box with its
  // text); a cancelled dialog leaves the new box to the press's own commit.
  virtual bool OpenTextBox(int comment) = 0;
  // "CConfigCursorDlg" (CursorSettings), near (x, y): the middle of the
  // cursor's label line.
  virtual void OpenCursorSettings(int cursor, int x, int y) = 0;
  // "CConfigTurnAroundDlg" (TurnaroundSettings), near the mark at (x, y).
  virtual void OpenTurnaroundSettings(int cursor, int x, int y) = 0;
  // The mark's settings (MarkSettings).
  virtual void OpenMarkSettings(int mark) = 0;
};

class ChartAnnotations : public AnnotationInput {
 public:
  // `shared` is the program's shape-selection state (may be none); `measure`
  // measures texts in the screen's fonts; `dialogs` may be none (nothing
  // opens then).
  ChartAnnotations(TextMeasure& measure, SharedShapeTool* shared, AnnotationDialogs* dialogs);

  AnnotationTools& tools() { return tools_; }
  const AnnotationTools& tools() const { return tools_; }
  // The rubber band while the shape selection drags one, for
  // DrawOptions::shapeRubberBand.
  std::optional<Rect> RubberBand() const;

  PressResult TryPress(ChartInput& input, int region, AnnotationStage stage, const PointerEvent& e) override;
  bool MarkAt(const CPlsDoc& doc, int x, int y) const override;
  bool Drag(ChartInput& input, const PointerEvent& e) override;
  void AbandonDrag(ChartInput& input) override;
  void ContentChanged(ChartInput& input) override;
  AnnotationRelease Release(ChartInput& input, const PointerEvent& e) override;
  bool Hover(ChartInput& input, const PointerEvent& e) override;
  bool DoubleClick(ChartInput& input, int region, const PointerEvent& e) override;
  bool RightUp(ChartInput& input, const PointerEvent& e) override;
  int PointerShape(const ChartInput& input, int region, bool beforeChangePoints, int x, int y) const override;
  void LinkChangePoints(const CPlsDoc& doc, std::vector<EdgeRef>& moved) const override;

 private:
  enum class Grab { None, CursorLabel, CursorEnd1, CursorEnd2, Turnaround, ShapeSide, ShapeMove, NewShape, RubberBand, Mark };

  PressResult PressObjects(ChartInput& input, const PointerEvent& e);
  PressResult PressDrawTool(ChartInput& input, const PointerEvent& e);
  PressResult PressMark(ChartInput& input, int region, const PointerEvent& e);
  PressResult StartGrab(ChartInput& input, Grab grab, int index, int pointerShape);

  TextMeasure& measure_;
  AnnotationDialogs* dialogs_;
  AnnotationTools tools_;
  Grab grab_ = Grab::None;
  int index_ = -1;
  ShapeGrip shapeGrip_;
  ShapeMoveGrip moveGrip_;
  ShapeRubberBand band_;
};

}  // namespace pulsor
