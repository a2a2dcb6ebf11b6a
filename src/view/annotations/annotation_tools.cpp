/*
 * Holds a chart window's armed shape or cursor tool and its pending cursor index. It mirrors
 * whether the shape selection tool is armed into the program-wide SharedShapeTool. Each toggle
 * first runs BeforeToolChange, which clears the selection and reverts an uncommitted pending
 * cursor. It then arms or disarms, so a shape tool and a cursor tool are never armed together.
 * PendingCursor checks the stored index against the document each time it is read.
 */
#include "view/annotations/annotation_tools.h"

#include "view/annotations/annotation_moves.h"

namespace pulsor {

AnnotationTools::AnnotationTools(SharedShapeTool* shared) : shared_(shared) {
  // Only the selection tool is inherited; shape tools start disarmed.
  if (shared_ && shared_->SelectArmed()) drawTool_ = DRAW_TOOL_SELECT;
}

void AnnotationTools::SetDrawTool(int tool) {
  drawTool_ = tool;
  // Any draw tool other than selection is written to the shared state as none.
  if (shared_) shared_->commentMode = tool == DRAW_TOOL_SELECT ? DRAW_TOOL_SELECT : DRAW_TOOL_NONE;
}

void AnnotationTools::BeforeToolChange(CPlsDoc& doc, Selection& selection) {
  selection.Clear();
  // The pending cursor, and the blank row a width cursor made above its row
  // for the label line, were never committed: going back to the last commit
  // takes both away and leaves nothing uncommitted behind.
  const bool pending = PendingCursor(doc) >= 0;
  pending_ = -1;
  if (pending) doc.RevertToLastCommit();
}

void AnnotationTools::ToggleShapeTool(CPlsDoc& doc, Selection& selection, int type) {
  // An unknown type returns before the selection is cleared or anything is reverted.
  if (type < SHAPE_TEXT_BOX || type > SHAPE_ARROW) return;
  BeforeToolChange(doc, selection);
  cursorTool_ = CURSOR_TOOL_NONE;
  SetDrawTool(drawTool_ == type ? DRAW_TOOL_NONE : type);
}

void AnnotationTools::ToggleSelectTool(CPlsDoc& doc, Selection& selection) {
  BeforeToolChange(doc, selection);
  cursorTool_ = CURSOR_TOOL_NONE;
  SetDrawTool(drawTool_ == DRAW_TOOL_SELECT ? DRAW_TOOL_NONE : DRAW_TOOL_SELECT);
}

void AnnotationTools::ToggleCursorTool(CPlsDoc& doc, Selection& selection, int type) {
  if (type < CURSOR_WIDTH || type > CURSOR_TURNAROUND) return;
  BeforeToolChange(doc, selection);
  // Goes through SetDrawTool so the shared selection state sees the disarm too.
  if (drawTool_ != DRAW_TOOL_NONE) SetDrawTool(DRAW_TOOL_NONE);
  cursorTool_ = cursorTool_ == type ? CURSOR_TOOL_NONE : type;
}

int AnnotationTools::PendingCursor(const CPlsDoc& doc) const {
  if (pending_ < 0 || pending_ >= static_cast<int>(doc.cursors.size())) return -1;
  const int type = doc.cursors[static_cast<size_t>(pending_)].type;
  // Turnaround cursors are never pending; an index that now holds one reads as none.
  return type == CURSOR_WIDTH || type == CURSOR_TRIGGER ? pending_ : -1;
}

bool AnnotationTools::RemovePendingCursor(CPlsDoc& doc) {
  const int index = PendingCursor(doc);
  // Cleared even when the index no longer names a pending cursor. The removal is not committed.
  pending_ = -1;
  if (index < 0) return false;
  RemoveCursor(doc, index);
  return true;
}

}  // namespace pulsor
