#pragma once
// The annotation commands of the menus that need no dialog of their own: the
// cursor span keeping ("ｶｰｿﾙ端点移動時のｶｰｿﾙ幅の保持(&Q)") and which tool
// picture the status bar shows.

#include "document/document.h"
#include "view/annotations/annotation_tools.h"

namespace pulsor {

// The items of the span-keeping submenu.
enum class CursorSpanItem {
  Width,    // "幅ｶｰｿﾙ": flips keepWidthCursorSpan
  Trigger,  // "ﾄﾘｶﾞｶｰｿﾙ": flips keepTriggerCursorSpan
  Both,     // "両方とも設定": clears both when both are set, else sets both
};

// Runs one item. The two flags are saved with the chart but undo does not
// keep them, so the chart is marked modified and the change ends with
// CommitView.
void ToggleKeepCursorSpan(CPlsDoc& doc, CursorSpanItem item);
bool KeepCursorSpanChecked(const CPlsDoc& doc, CursorSpanItem item);

// The tool picture of the status bar: a cursor tool armed wins over the shape
// selection; the shape tools have no picture of their own.
enum class ToolPicture { None, ShapeSelect, CursorTool };
ToolPicture ToolPictureOf(const AnnotationTools& tools);

}  // namespace pulsor
