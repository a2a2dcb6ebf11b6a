/*
 * Builds the annotation commands into the main menu's insert menu, the ruler-units item of the
 * View menu, the marks of the jump submenu, and the chart window's context menus. Main-menu
 * actions go through AnnotationMenus::Command. It asks `activeView_` for the window at trigger
 * time, runs the command on it, and then calls Update, which recomputes enabled and checked states
 * from that window's annotation tools and document. Update also runs each time the insert menu or
 * its submenus open. The jump submenu's mark items are deleted and rebuilt each time it opens, so
 * they always follow the active chart's marks. Context-menu items instead bind to the clicked view
 * directly.
 */
#include "app/commands/annotation_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/dialogs/view/annotation_dialogs.h"
#include "app/frame/chart_view.h"
#include "app/commands/edit_texts.h"
#include "app/frame/frame_texts.h"
#include "app/commands/menu_command.h"
#include "app/dialogs/view/time_scale_dialog.h"
#include "view/annotations/annotation_commands.h"
#include "view/annotations/annotation_input.h"
#include "view/annotations/annotation_messages.h"
#include "view/annotations/marks.h"
#include "view/annotations/shapes.h"
#include "view/annotations/time_scale_rows.h"

namespace pulsor {

namespace {

QString Text(const char* text) { return QString::fromUtf8(text); }

// The command ids of the jump submenu's marks: the first nine marks, then
// the dialog for the others.
constexpr int kFirstMarkJumpId = 0xFF80;
constexpr int kOtherMarksId = 0xFF89;

// ---- The commands ------------------------------------------------------------------------

// Arming or disarming a tool drops the view's selection and a pending cursor.
// The pending cursor was never committed, so taking it away brings the chart
// back to what was committed; the other windows of the chart are told.
void ChangeTool(CPlsView& view, const std::function<void(AnnotationTools&, CPlsDoc&, Selection&)>& change) {
  // A view without annotations has no tools to toggle, so nothing happens.
  ChartAnnotations* annotations = view.annotations();
  if (!annotations) return;
  // Counts the cursors beforehand; a change in the count afterwards shows that the toggle dropped
  // the pending cursor.
  const size_t cursors = view.doc().cursors.size();
  view.RunEdit([&](EditCommandContext& ctx) {
    change(annotations->tools(), ctx.doc, ctx.selection);
    // False: arming or disarming a tool is not reported as an edit of the chart.
    return false;
  });
  if (view.doc().cursors.size() != cursors) view.doc().CommitView();
}

void ToggleShapeTool(CPlsView& view, int type) {
  ChangeTool(view, [type](AnnotationTools& tools, CPlsDoc& doc, Selection& selection) {
    tools.ToggleShapeTool(doc, selection, type);
  });
}

void ToggleSelectTool(CPlsView& view) {
  ChangeTool(view, [](AnnotationTools& tools, CPlsDoc& doc, Selection& selection) {
    tools.ToggleSelectTool(doc, selection);
  });
}

void ToggleCursorTool(CPlsView& view, int type) {
  ChangeTool(view, [type](AnnotationTools& tools, CPlsDoc& doc, Selection& selection) {
    tools.ToggleCursorTool(doc, selection, type);
  });
}

void AddMarkCommand(CPlsView& view) {
  // Reads the tracking offset before the dialog opens, so the mark goes where the pointer was when
  // the command was chosen.
  const double offset = view.CommandTrackingOffset();
  bool added = false;
  view.WithTrackingFrozen([&] { added = RunAddMarkDialog(&view, view.doc(), offset); });
  if (!added) return;
  // Only after a mark was actually added are the pointer restored and the selection dropped; a
  // cancelled dialog leaves both as they were.
  view.RestorePointer();
  view.ClearSelection();
}

void DeleteMarkCommand(CPlsView& view) {
  view.WithTrackingFrozen([&view] { RunDeleteMarkDialog(&view, view.doc()); });
}

void JumpToMarkCommand(CPlsView& view, int mark) {
  // `mark` is a zero-based index. The pointer is restored only when JumpToMark reports that it
  // moved the view.
  if (JumpToMark(view.doc(), mark, view.CommandTrackingX())) view.RestorePointer();
}

void OtherMarksCommand(CPlsView& view) {
  std::optional<int> mark;
  view.WithTrackingFrozen([&] { mark = RunMarkJumpDialog(&view, view.doc()); });
  // When the dialog gives no mark, nothing moves.
  if (mark) JumpToMarkCommand(view, *mark);
}

// "時間目盛(&M)" (`insert` off) appends a time-scale row; "時間目盛の挿入(&M)"
// puts it before the row "here".
void TimeScaleCommand(CPlsView& view, bool insert) {
  // The insert position is computed before the dialog opens, from where the command was invoked.
  // -1 asks AddTimeScaleRow to append.
  const int at = insert ? InsertSignalIndex(view.EditContext()) : -1;
  CPlsDoc& doc = view.doc();
  const int pasteMode = view.pasteMode();
  view.WithTrackingFrozen([&] {
    RunTimeScaleDialog(&view, Text(insert ? ui::InsertTimeScaleCaption : ui::AppendTimeScaleCaption),
                       TimeScaleOptionsOfRuler(doc.timeAxis), [&doc, at, pasteMode](const TimeScaleOptions& options) {
                         return AddTimeScaleRow(doc, options, at, pasteMode);
                       });
  });
}

void RulerUnitsCommand(CPlsView& view) {
  view.WithTrackingFrozen([&view] { RunRulerUnitsDialog(&view, view.doc()); });
}

// The marks beyond the jump submenu's nine, after the items a context menu's
// jump submenu already has.
void AddOtherMarksItem(ChartContextMenu& menu, CPlsView& view) {
  if (!HasMoreMarksThanMenu(view.doc())) return;
  // The item extends a jump submenu the context menu already built under this object name; without
  // that submenu nothing is added.
  auto* jump = menu.menu().findChild<QMenu*>("contextJumpMenu");
  if (!jump) return;
  jump->addSeparator();
  menu.Add(jump, ui::MenuOtherMarks, "contextOtherMarks", [&view] { OtherMarksCommand(view); });
}

void AddMarkMenu(ChartContextMenu& menu, CPlsView& view) {
  QMenu* marks = menu.AddMenu(&menu.menu(), ui::MenuMarks, "contextMarkMenu");
  menu.Add(marks, ui::MenuAddMark, "contextAddMark", [&view] { AddMarkCommand(view); });
  menu.Add(marks, ui::MenuDeleteMark, "contextDeleteMark", [&view] { DeleteMarkCommand(view); })
      ->setEnabled(!view.doc().marks.empty());
}

}  // namespace

// ---- The context menus ------------------------------------------------------------------------

void AddWaveformAnnotationItems(ChartContextMenu& menu, CPlsView& view) {
  // Runs first, while the jump submenu added earlier is still the last thing touched, before the
  // separator and the marks submenu.
  AddOtherMarksItem(menu, view);
  menu.menu().addSeparator();
  AddMarkMenu(menu, view);
  menu.Add(&menu.menu(), ui::ContextReverseArrows, "contextReverseArrows", [&view] {
        ReverseSelectedArrows(view.doc());
      })->setEnabled(AnyArrowSelected(view.doc()));
  // Inserts the time-scale row before the row where the menu was opened.
  menu.Add(&menu.menu(), ui::MenuInsertTimeScale, "contextInsertTimeScale",
           [&view] { TimeScaleCommand(view, true); });
}

void AddColumnAnnotationItems(ChartContextMenu& menu, CPlsView& view) {
  menu.menu().addSeparator();
  menu.Add(&menu.menu(), ui::MenuInsertTimeScale, "contextInsertTimeScale",
           [&view] { TimeScaleCommand(view, true); });
}

void AddRulerAnnotationItems(ChartContextMenu& menu, CPlsView& view) {
  AddOtherMarksItem(menu, view);
  menu.menu().addSeparator();
  AddMarkMenu(menu, view);
  menu.Add(&menu.menu(), ui::MenuRulerUnits, "contextRulerUnits", [&view] { RulerUnitsCommand(view); });
}

// ---- The main menu --------------------------------------------------------------------------

AnnotationMenus::AnnotationMenus(QMenuBar* bar, QMenu* viewMenu, QMenu* jumpMenu,
                                 std::function<CPlsView*()> activeView, QObject* parent)
    : QObject(parent), activeView_(std::move(activeView)), jumpMenu_(jumpMenu) {
  // Owned by the menu bar, so it lives as long as the bar.
  auto* insert = new QMenu(Text(ui::MenuInsert), bar);
  insert->setObjectName("menuInsert");
  // Right after the View menu.
  const QList<QAction*> menus = bar->actions();
  const qsizetype viewAt = viewMenu ? menus.indexOf(viewMenu->menuAction()) : -1;
  // Inserts before the action that follows the View menu. When the View menu is missing or is the
  // last menu, the insert menu is appended instead.
  if (viewAt >= 0 && viewAt + 1 < menus.size()) {
    bar->insertMenu(menus[viewAt + 1], insert);
  } else {
    bar->addMenu(insert);
  }

  const char* const shapeTexts[] = {ui::MenuTextBox, ui::MenuRectangle, ui::MenuCircle, ui::MenuLine, ui::MenuArrow};
  const char* const shapeNames[] = {"actionTextBox", "actionRectangle", "actionCircle", "actionLine", "actionArrow"};
  // The text and name arrays are indexed by the shape type value itself, so the types run from
  // SHAPE_TEXT_BOX through SHAPE_ARROW as 0 to 4, matching the five slots of shapeTools_.
  for (int type = SHAPE_TEXT_BOX; type <= SHAPE_ARROW; ++type) {
    // Every tool toggle emits toolChanged after acting, so listeners such as the status bar
    // picture follow the armed tool.
    shapeTools_[type] = Command(insert, shapeTexts[type], shapeNames[type], [this, type](CPlsView& view) {
      ToggleShapeTool(view, type);
      Q_EMIT toolChanged();
    });
  }
  selectTool_ = Command(insert, ui::ShapeSelectPrompt, "actionShapeSelect", [this](CPlsView& view) {
    ToggleSelectTool(view);
    Q_EMIT toolChanged();
  });
  reverseArrows_ = Command(insert, ui::MenuReverseArrows, "actionReverseArrows",
                           [](CPlsView& view) { ReverseSelectedArrows(view.doc()); });
  insert->addSeparator();

  const char* const cursorTexts[] = {ui::MenuWidthCursor, ui::MenuTriggerCursor, ui::MenuTurnaroundMark};
  const char* const cursorNames[] = {"actionWidthCursor", "actionTriggerCursor", "actionTurnaroundMark"};
  // Like the shapes, the cursor types index cursorTexts, cursorNames and cursorTools_ directly, 0
  // to 2.
  for (int type = CURSOR_WIDTH; type <= CURSOR_TURNAROUND; ++type) {
    cursorTools_[type] = Command(insert, cursorTexts[type], cursorNames[type], [this, type](CPlsView& view) {
      ToggleCursorTool(view, type);
      Q_EMIT toolChanged();
    });
  }
  for (QAction* tool : shapeTools_) tool->setCheckable(true);
  for (QAction* tool : cursorTools_) tool->setCheckable(true);
  selectTool_->setCheckable(true);

  QMenu* span = insert->addMenu(Text(ui::MenuKeepCursorSpan));
  span->setObjectName("menuKeepCursorSpan");
  keepWidth_ = Command(span, ui::MenuKeepWidthCursorSpan, "actionKeepWidthCursorSpan",
                       [](CPlsView& view) { ToggleKeepCursorSpan(view.doc(), CursorSpanItem::Width); });
  keepTrigger_ = Command(span, ui::MenuKeepTriggerCursorSpan, "actionKeepTriggerCursorSpan",
                         [](CPlsView& view) { ToggleKeepCursorSpan(view.doc(), CursorSpanItem::Trigger); });
  // "Both" is a one-shot toggle with no check state to show, so its action is not kept.
  Command(span, ui::MenuKeepBothCursorSpans, "actionKeepBothCursorSpans",
          [](CPlsView& view) { ToggleKeepCursorSpan(view.doc(), CursorSpanItem::Both); });
  keepWidth_->setCheckable(true);
  keepTrigger_->setCheckable(true);
  insert->addSeparator();

  QMenu* marks = insert->addMenu(Text(ui::MenuMarks));
  marks->setObjectName("menuMarks");
  // Add is enabled whenever there is an active window; Delete is also kept so that Update can
  // disable it when there are no marks.
  Command(marks, ui::MenuAddMark, "actionAddMark", AddMarkCommand);
  deleteMark_ = Command(marks, ui::MenuDeleteMark, "actionDeleteMark", DeleteMarkCommand);
  insert->addSeparator();
  Command(insert, ui::MenuAppendTimeScale, "actionAppendTimeScale",
          [](CPlsView& view) { TimeScaleCommand(view, false); });
  Command(insert, ui::MenuInsertTimeScale, "actionInsertTimeScale",
          [](CPlsView& view) { TimeScaleCommand(view, true); });

  if (viewMenu) {
    viewMenu->addSeparator();
    Command(viewMenu, ui::MenuRulerUnits, "actionRulerUnits", RulerUnitsCommand);
  }

  // The states are refreshed just before any of these menus shows, so each reflects the window
  // active at that moment.
  for (QMenu* menu : {insert, span, marks}) connect(menu, &QMenu::aboutToShow, this, &AnnotationMenus::Update);
  if (jumpMenu_) connect(jumpMenu_, &QMenu::aboutToShow, this, &AnnotationMenus::RebuildJumpItems);
  // Sets the initial states, which disables everything when there is no active window yet.
  Update();
}

QAction* AnnotationMenus::Command(QMenu* menu, const char* text, const char* name,
                                  std::function<void(CPlsView&)> command) {
  // Every action made here goes into commands_, so Update enables them all together when a window
  // is active.
  QAction* action = AddCommand(menu, text, QString::fromUtf8(name));
  connect(action, &QAction::triggered, this, [this, command = std::move(command)] {
    // The window is looked up at trigger time, not when the action was created. With none, the
    // command is skipped but Update still runs.
    if (CPlsView* view = activeView_()) command(*view);
    Update();
  });
  commands_.push_back(action);
  return action;
}

void AnnotationMenus::Update() {
  CPlsView* view = activeView_();
  // First all commands follow whether a window exists. The tool, reverse-arrow and delete-mark
  // actions are then narrowed below, while the other commands stay enabled.
  for (QAction* action : commands_) action->setEnabled(view != nullptr);
  if (!view) return;
  const CPlsDoc& doc = view->doc();
  const ChartAnnotations* annotations = view->annotations();
  // Without annotations both tools read as none, so no tool action shows a check.
  const int drawTool = annotations ? annotations->tools().drawTool() : DRAW_TOOL_NONE;
  const int cursorTool = annotations ? annotations->tools().cursorTool() : CURSOR_TOOL_NONE;
  for (int type = SHAPE_TEXT_BOX; type <= SHAPE_ARROW; ++type) {
    shapeTools_[type]->setEnabled(annotations != nullptr);
    shapeTools_[type]->setChecked(drawTool == type);
  }
  selectTool_->setEnabled(annotations != nullptr);
  selectTool_->setChecked(drawTool == DRAW_TOOL_SELECT);
  for (int type = CURSOR_WIDTH; type <= CURSOR_TURNAROUND; ++type) {
    cursorTools_[type]->setEnabled(annotations != nullptr);
    cursorTools_[type]->setChecked(cursorTool == type);
  }
  reverseArrows_->setEnabled(AnyArrowSelected(doc));
  keepWidth_->setChecked(KeepCursorSpanChecked(doc, CursorSpanItem::Width));
  keepTrigger_->setChecked(KeepCursorSpanChecked(doc, CursorSpanItem::Trigger));
  deleteMark_->setEnabled(!doc.marks.empty());
}

void AnnotationMenus::RebuildJumpItems() {
  // Only ever while the menu opens, never under one of its items' commands.
  for (QAction* item : jumpItems_) delete item;
  jumpItems_.clear();
  CPlsView* view = activeView_();
  if (!view) return;
  const std::vector<std::string> marks = MarkJumpItems(view->doc());
  if (marks.empty()) return;
  // The separator is kept in jumpItems_ too, so the next rebuild removes it along with the marks.
  jumpItems_.push_back(jumpMenu_->addSeparator());
  auto add = [this](const QString& text, const QString& name, int id, std::function<void(CPlsView&)> command) {
    QAction* item = jumpMenu_->addAction(text);
    item->setObjectName(name);
    // Each mark item carries an id equal to the first mark's id plus its index; the dialog item
    // carries kOtherMarksId.
    item->setData(id);
    connect(item, &QAction::triggered, this, [this, command = std::move(command)] {
      if (CPlsView* view = activeView_()) command(*view);
    });
    jumpItems_.push_back(item);
  };
  // Object names count from 1 (actionJumpToMark1 is index 0), while the command receives the
  // zero-based index `i`.
  for (int i = 0; i < static_cast<int>(marks.size()); ++i) {
    add(QString::fromStdString(marks[static_cast<size_t>(i)]), QStringLiteral("actionJumpToMark%1").arg(i + 1),
        kFirstMarkJumpId + i, [i](CPlsView& view) { JumpToMarkCommand(view, i); });
  }
  // The "other marks" item and its separator appear only when the chart has more marks than the
  // submenu lists.
  if (!HasMoreMarksThanMenu(view->doc())) return;
  jumpItems_.push_back(jumpMenu_->addSeparator());
  add(Text(ui::MenuOtherMarks), QStringLiteral("actionOtherMarks"), kOtherMarksId, OtherMarksCommand);
}

}  // namespace pulsor
