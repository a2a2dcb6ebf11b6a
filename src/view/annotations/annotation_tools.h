#pragma once
// The annotation tools a chart window has armed: a shape tool (one of the
// four shapes or the text box, or the shape selection) or a cursor tool (a
// width cursor, a trigger cursor or a turnaround mark), never one of each;
// and the pending cursor, a width or trigger cursor whose second end still
// follows the pointer.
//
// This is window state: the file and undo never see it. Only the shape
// selection tool is shared by all windows of the program: a new window
// starts with it armed when the last change anywhere left it armed, and the
// main frame's tool bar shows that state.

#include "document/document.h"
#include "view/input/selection.h"

namespace pulsor {

// What can be drawn: the type codes of SComment.
enum ShapeType : int32_t {
  SHAPE_TEXT_BOX = 0,
  SHAPE_RECTANGLE = 1,
  SHAPE_CIRCLE = 2,
  SHAPE_LINE = 3,
  SHAPE_ARROW = 4,
};

// The armed shape tool: none, a shape type, or the shape selection.
inline constexpr int DRAW_TOOL_NONE = -1;
inline constexpr int DRAW_TOOL_SELECT = 5;

// The cursor types of SCursor, which are also the cursor tools.
enum CursorType : int32_t {
  CURSOR_WIDTH = 0,
  CURSOR_TRIGGER = 1,
  CURSOR_TURNAROUND = 2,
};
inline constexpr int CURSOR_TOOL_NONE = -1;

// The program's one shape-selection state, held by the application and
// handed to every window. It starts from the commentmode option (-1 none)
// and goes back there when the program ends.
struct SharedShapeTool {
  int commentMode = DRAW_TOOL_NONE;
  bool SelectArmed() const { return commentMode == DRAW_TOOL_SELECT; }
};

class AnnotationTools {
 public:
  // A new window inherits the shape selection tool from `shared` (when
  // given) and keeps it informed.
  explicit AnnotationTools(SharedShapeTool* shared = nullptr);

  int drawTool() const { return drawTool_; }
  int cursorTool() const { return cursorTool_; }
  bool ShapeToolArmed() const { return drawTool_ >= SHAPE_TEXT_BOX && drawTool_ <= SHAPE_ARROW; }
  bool SelectToolArmed() const { return drawTool_ == DRAW_TOOL_SELECT; }
  bool CursorToolArmed() const { return cursorTool_ != CURSOR_TOOL_NONE; }

  // The menu commands and tool-bar buttons: arm the tool, or disarm it when
  // it is armed already. Either way the view's selection is cleared, the
  // tool of the other kind disarmed and a pending cursor dropped: the chart
  // goes back to its last commit, which takes away the cursor, its
  // cursor-list row and a blank row made for its label line.
  void ToggleShapeTool(CPlsDoc& doc, Selection& selection, int type);
  void ToggleSelectTool(CPlsDoc& doc, Selection& selection);
  void ToggleCursorTool(CPlsDoc& doc, Selection& selection, int type);

  // The pending cursor's index, or -1. A pending index that no longer names
  // a width or trigger cursor (the chart changed under it) reads as none.
  int PendingCursor(const CPlsDoc& doc) const;
  void SetPendingCursor(int index) { pending_ = index; }
  void ClearPendingCursor() { pending_ = -1; }
  // Removes the pending cursor and its cursor-list row without committing.
  // Gives whether there was one.
  bool RemovePendingCursor(CPlsDoc& doc);

 private:
  void SetDrawTool(int tool);
  void BeforeToolChange(CPlsDoc& doc, Selection& selection);

  SharedShapeTool* shared_;
  int drawTool_ = DRAW_TOOL_NONE;
  int cursorTool_ = CURSOR_TOOL_NONE;
  int pending_ = -1;
};

}  // namespace pulsor
