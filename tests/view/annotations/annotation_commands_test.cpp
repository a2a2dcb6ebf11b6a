// The span-keeping submenu and the status bar's tool picture.

#include <gtest/gtest.h>

#include "document/document.h"
#include "view/annotations/annotation_commands.h"
#include "view/annotations/annotation_tools.h"
#include "view/input/selection.h"

namespace pulsor {
namespace {

// Counts DocumentChanged calls so the test can require exactly one notification per toggle.
struct CountingObserver : DocumentObserver {
  void DocumentChanged() override { ++changes; }
  int changes = 0;
};

// Width and Trigger each flip only their own flag. Both switches both flags on unless both are
// already on, in which case it clears both.
TEST(KeepCursorSpan, EachItemSetsTheFlagsItsWay) {
  struct Case {
    uint8_t width, trigger;
    CursorSpanItem item;
    uint8_t widthAfter, triggerAfter;
  };
  const Case cases[] = {
      {0, 0, CursorSpanItem::Width, 1, 0},   {1, 1, CursorSpanItem::Width, 0, 1},
      {0, 0, CursorSpanItem::Trigger, 0, 1}, {1, 1, CursorSpanItem::Trigger, 1, 0},
      {0, 0, CursorSpanItem::Both, 1, 1},    {1, 0, CursorSpanItem::Both, 1, 1},
      {0, 1, CursorSpanItem::Both, 1, 1},    {1, 1, CursorSpanItem::Both, 0, 0},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    doc.ResetDocument();
    doc.keepWidthCursorSpan = c.width;
    doc.keepTriggerCursorSpan = c.trigger;
    // The history is reset after the starting flags are set, so the later CanUndo check proves the
    // toggle added no undo step.
    doc.ResetHistory();
    CountingObserver observer;
    doc.AddObserver(&observer);
    ToggleKeepCursorSpan(doc, c.item);
    EXPECT_EQ(doc.keepWidthCursorSpan, c.widthAfter) << int(c.width) << int(c.trigger) << int(c.item);
    EXPECT_EQ(doc.keepTriggerCursorSpan, c.triggerAfter) << int(c.width) << int(c.trigger) << int(c.item);
    EXPECT_EQ(KeepCursorSpanChecked(doc, CursorSpanItem::Width), c.widthAfter != 0);
    EXPECT_EQ(KeepCursorSpanChecked(doc, CursorSpanItem::Trigger), c.triggerAfter != 0);
    // Saved with the chart, not kept by undo: modified, told, no undo step.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(observer.changes, 1);
    EXPECT_FALSE(doc.CanUndo());
    doc.RemoveObserver(&observer);
  }
}

// ToolPictureOf gives ShapeSelect while selection is armed and CursorTool once a cursor tool is
// armed. A drawing tool such as the rectangle shows None, and re-arming selection brings
// ShapeSelect back.
TEST(ToolPicture, ACursorToolWinsOverTheShapeSelection) {
  CPlsDoc doc;
  doc.ResetDocument();
  Selection selection;
  SharedShapeTool shared;
  // The selection mode is set on the shared state before AnnotationTools is built on it, which is
  // what the first check reads.
  shared.commentMode = DRAW_TOOL_SELECT;
  AnnotationTools tools(&shared);
  EXPECT_EQ(ToolPictureOf(tools), ToolPicture::ShapeSelect);
  tools.ToggleCursorTool(doc, selection, CURSOR_TRIGGER);
  EXPECT_EQ(ToolPictureOf(tools), ToolPicture::CursorTool);
  tools.ToggleShapeTool(doc, selection, SHAPE_RECTANGLE);
  EXPECT_EQ(ToolPictureOf(tools), ToolPicture::None);
  tools.ToggleSelectTool(doc, selection);
  EXPECT_EQ(ToolPictureOf(tools), ToolPicture::ShapeSelect);
}

}  // namespace
}  // namespace pulsor
