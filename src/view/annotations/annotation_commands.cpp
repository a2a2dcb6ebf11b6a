/*
 * Flips the document's two cursor-span-keeping flags for one submenu item, reports each item's
 * check state from the same two flags, and picks the status bar's tool picture from whichever
 * annotation tool is armed.
 */
#include "view/annotations/annotation_commands.h"

namespace pulsor {

void ToggleKeepCursorSpan(CPlsDoc& doc, CursorSpanItem item) {
  switch (item) {
    case CursorSpanItem::Width: doc.keepWidthCursorSpan = doc.keepWidthCursorSpan ? 0 : 1; break;
    case CursorSpanItem::Trigger: doc.keepTriggerCursorSpan = doc.keepTriggerCursorSpan ? 0 : 1; break;
    case CursorSpanItem::Both: {
      // Both reads as checked only when both flags are set, so toggling it clears both then; with
      // one or neither flag set, both become 1.
      const uint8_t both = doc.keepWidthCursorSpan && doc.keepTriggerCursorSpan ? 0 : 1;
      doc.keepWidthCursorSpan = both;
      doc.keepTriggerCursorSpan = both;
      break;
    }
  }
  doc.SetModified(true);
  doc.CommitView();
}

bool KeepCursorSpanChecked(const CPlsDoc& doc, CursorSpanItem item) {
  switch (item) {
    case CursorSpanItem::Width: return doc.keepWidthCursorSpan != 0;
    case CursorSpanItem::Trigger: return doc.keepTriggerCursorSpan != 0;
    case CursorSpanItem::Both: return doc.keepWidthCursorSpan != 0 && doc.keepTriggerCursorSpan != 0;
  }
  return false;
}

ToolPicture ToolPictureOf(const AnnotationTools& tools) {
  if (tools.CursorToolArmed()) return ToolPicture::CursorTool;
  if (tools.SelectToolArmed()) return ToolPicture::ShapeSelect;
  return ToolPicture::None;
}

}  // namespace pulsor
