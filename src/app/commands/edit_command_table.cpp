/*
 * Defines every edit command once, in a static table of EditMenuCommand built on the first call of
 * Commands(). Each entry holds its menu text, object name, run function, and optional enabling and
 * check rules. The main menus, the generator menu and the context menus of the chart window's
 * regions pick their entries by name through FindEditCommand. Main-menu actions run on whatever
 * view `activeView` gives at trigger time. UpdateEditCommands later maps each action back to its
 * entry by object name to refresh its enabled and checked states. Context-menu items bind to the
 * clicked view and take their states once, when the menu is built.
 */
#include "app/commands/edit_command_table.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <string>
#include <vector>

#include "app/dialogs/editing/bus_dialogs.h"
#include "app/frame/app_texts.h"
#include "app/frame/chart_view.h"
#include "app/dialogs/editing/edit_option_dialogs.h"
#include "app/dialogs/generators/expression_dialogs.h"
#include "app/dialogs/generators/generator_dialogs.h"
#include "app/commands/edit_texts.h"
#include "app/commands/generator_commands.h"
#include "app/commands/menu_command.h"
#include "app/dialogs/editing/signal_dialog.h"
#include "generators/generator_texts.h"
#include "view/edit/edit_commands.h"
#include "view/edit/edit_dialog_records.h"
#include "view/view_texts.h"

namespace pulsor {
namespace {

QString Text(const char* text) { return QString::fromUtf8(text); }

using EditFn = std::function<bool(EditCommandContext&)>;
using Rule = std::function<bool(const EditCommandContext&)>;

// The logic-value commands are "editValue0" .. "editValue12" by value.
std::string ValueCommandName(int value) { return "editValue" + std::to_string(value); }

// An edit command and its enabling rule, both on the view's context.
EditMenuCommand Edit(const char* text, const char* name, EditFn command, Rule rule = {}) {
  // The run function goes through view.RunEdit, which gives the command the view's context.
  // Without a rule `enabled` stays empty, and UpdateEditCommands then enables the action whenever
  // a view exists.
  EditMenuCommand item{text, name, [command](CPlsView& view) { view.RunEdit(command); }, {}, {}};
  if (rule) item.enabled = [rule](CPlsView& view) { return view.CanEdit(rule); };
  return item;
}

// A command that opens a dialog: the tracking pointer stays where it was
// while the dialog is up.
EditMenuCommand Dialog(const char* text, const char* name, std::function<bool(CPlsView&, EditCommandContext&)> dialog,
                       Rule rule = {}) {
  // Built as an Edit only to keep the text, name and enabling rule; the empty EditFn is replaced
  // right below.
  EditMenuCommand item = Edit(text, name, EditFn{}, std::move(rule));
  item.run = [dialog](CPlsView& view) {
    view.RunEdit([&view, &dialog](EditCommandContext& ctx) {
      bool changed = false;
      // The dialog runs with tracking frozen inside RunEdit. Its result, whether the chart
      // changed, is what RunEdit receives.
      view.WithTrackingFrozen([&] { changed = dialog(view, ctx); });
      return changed;
    });
  };
  return item;
}

// The settings the option dialogs change: the application's, or a set of
// this process's own for a view that was given none.
IniSettings& Ini(CPlsView& view) {
  // A single function-local set, created on first use and shared by every view that has no
  // application settings. Changes to it last only for this process.
  static IniSettings fallback;
  return view.appSettings() ? view.appSettings()->ini : fallback;
}

bool ChangeSelectedRow(CPlsView& view, EditCommandContext& ctx) {
  // A negative row means the selection is not exactly one row; the dialog is not opened and no
  // change is reported.
  const int row = SingleSelectedRow(ctx);
  return row >= 0 && RunChangeRowDialog(&view, ctx.doc, row, view.RightEdgeTime());
}

// A new row whose start value asked for a formula: the row is selected as a
// whole and the formula's dialog opens on it.
bool OpenFormula(CPlsView& view, EditCommandContext& ctx, const AddedRow& added) {
  // Nothing opens when no formula was asked for or the row has no valid index.
  if (added.formula == FormulaTool::None || added.index < 0) return false;
  // The selection is replaced by the new row as a whole row, so the formula dialog acts on exactly
  // that row.
  ctx.selection = Selection{};
  ctx.selection.kind = SelectionKind::WholeRows;
  ctx.selection.row1 = ctx.selection.row2 = added.index;
  switch (added.formula) {
    case FormulaTool::LogicExpression:
      return RunExpressionCommand(&view, ctx.doc, ctx.selection, ExpressionTool::Logic);
    case FormulaTool::TruthTable:
      return RunExpressionCommand(&view, ctx.doc, ctx.selection, ExpressionTool::TruthTable);
    case FormulaTool::BusExpression:
      return RunExpressionCommand(&view, ctx.doc, ctx.selection, ExpressionTool::Bus);
    case FormulaTool::PatternExpression:
      // The pattern command reads the row from the selection set just above rather than from a
      // separate argument.
      return RunPatternCommand(&view, ctx);
    case FormulaTool::None:
      break;
  }
  return false;
}

bool InsertSignal(CPlsView& view, EditCommandContext& ctx) {
  AddedRow added;
  if (!RunAddRowDialog(&view, ctx.doc, InsertSignalIndex(ctx), view.RightEdgeTime(), &added)) return false;
  // The row was added whatever the formula dialog does, so the edit counts as a change even when
  // that dialog is cancelled.
  OpenFormula(view, ctx, added);
  return true;
}

// The dialog commands of expression-driven drawing on the selected row.
EditMenuCommand DrawExpression(const char* text, const char* name, ExpressionTool tool) {
  return Dialog(
      text, name,
      [tool](CPlsView& view, EditCommandContext& ctx) {
        return RunExpressionCommand(&view, ctx.doc, ctx.selection, tool);
      },
      [tool](const EditCommandContext& ctx) { return CanDrawExpression(ctx.doc, ctx.selection, tool); });
}

// The dialog commands of the small generators; each is offered when its
// start finds a target.
EditMenuCommand Generator(const char* text, const char* name,
                          bool (*run)(QWidget* parent, EditCommandContext& ctx), Rule rule) {
  return Dialog(
      text, name, [run](CPlsView& view, EditCommandContext& ctx) { return run(&view, ctx); }, std::move(rule));
}

const std::vector<EditMenuCommand>& Commands() {
  // Built once, on the first call. Entries never move afterwards, so the references and pointers
  // handed out by FindEditCommand, AddMainAction and AddItem stay valid for the life of the
  // process.
  static const std::vector<EditMenuCommand> commands = [] {
    std::vector<EditMenuCommand> list;
    for (const ui::LogicValueCommand& value : ui::LogicValueCommands) {
      const int v = value.value;
      // One entry per logic value, named by its value (value 3 becomes "editValue3"). The name is
      // copied into the entry before the temporary string is destroyed.
      list.push_back(Edit(value.text, ValueCommandName(v).c_str(),
                          [v](EditCommandContext& ctx) { return SetLogicValue(ctx, v); },
                          [v](const EditCommandContext& ctx) { return CanSetLogicValue(ctx, v); }));
    }
    list.push_back(Edit(ui::MenuAddHere, "editAddHere",
                        [](EditCommandContext& ctx) { return AddChangePointHere(ctx, false); }, CanAddChangePointHere));
    list.push_back(Edit(ui::MenuAddHereInvert, "editAddHereInvert",
                        [](EditCommandContext& ctx) { return AddChangePointHere(ctx, true); }, CanAddChangePointHere));
    list.push_back(Edit(ui::MenuInvert, "editInvert", InvertSelection, CanInvert));
    list.push_back(Edit(ui::MenuDelete, "editDelete", DeleteSelection, CanDelete));
    list.push_back(Edit(ui::MenuInsertTime, "editInsertTime", InsertTime, CanInsertTime));
    list.push_back(Edit(ui::MenuMask, "editMask", MaskSelection, CanMask));
    list.push_back(Edit(ui::MenuUnmask, "editUnmask", UnmaskSelection, CanUnmask));
    list.push_back(
        Edit(ui::MenuRemoveDuplicates, "editRemoveDuplicates", RemoveDuplicateEdgesInSelection, CanRemoveDuplicateEdges));
    list.push_back(Edit(ui::MenuCopy, "editCopy", CopySelection, CanCopy));
    list.push_back(Edit(ui::MenuCut, "editCut", CutSelection, CanCopy));
    // Paste does not go through RunEdit; the view's own paste command runs and the table only
    // supplies its enabling rule.
    list.push_back({ui::MenuPaste, "editPaste", [](CPlsView& view) { view.PasteCommand(); },
                    [](CPlsView& view) { return view.CanEdit(CanPaste); }, {}});
    list.push_back(Dialog(
        ui::MenuCombineBus, "editCombineBus",
        [](CPlsView& view, EditCommandContext& ctx) {
          const bool done = RunBusCombineDialog(&view, ctx.doc, ctx.selection.row1, ctx.selection.row2);
          // The rows were replaced, so the old selection is cleared after a successful combine.
          if (done) ctx.selection.Clear();
          return done;
        },
        CanCombineToBus));
    list.push_back(Dialog(
        ui::MenuSplitBus, "editSplitBus",
        [](CPlsView& view, EditCommandContext& ctx) {
          const bool done = RunBusSplitDialog(&view, ctx.doc, SingleSelectedRow(ctx));
          if (done) ctx.selection.Clear();
          return done;
        },
        CanSplitBus));
    EditMenuCommand fit = Edit(ui::MenuFitHeight, "editFitHeight", ToggleFitHeight);
    // The check mark mirrors the chart's current style flag. With no rule, the command is enabled
    // whenever a view exists.
    fit.checked = [](CPlsView& view) { return view.doc().currentStyle.fitHeight != 0; };
    list.push_back(fit);
    EditMenuCommand smooth = Edit(ui::MenuSmoothSlow, "editSmoothSlow", ToggleSmoothSlow);
    smooth.checked = [](CPlsView& view) { return view.doc().currentStyle.smoothSlow != 0; };
    list.push_back(smooth);
    list.push_back(
        Edit(ui::MenuApplyValueLineStyles, "editApplyValueLineStyles", ApplyValueLineStyles, CanApplyValueLineStyles));
    list.push_back(Dialog(ui::MenuValueLineStyles, "editValueLineStyles",
                          [](CPlsView& view, EditCommandContext& ctx) { return RunValueLineStylesDialog(&view, ctx.doc); }));
    list.push_back(Edit(ui::MenuSelectAll, "editSelectAll", SelectAll));
    // Refresh only repaints the viewport; the chart is not touched and no edit is recorded.
    list.push_back({ui::MenuRefresh, "editRefresh", [](CPlsView& view) { view.viewport()->update(); }, {}, {}});
    const Rule oneRow = [](const EditCommandContext& ctx) { return SingleSelectedRow(ctx) >= 0; };
    list.push_back(Dialog(ui::MenuSettings, "editSettings", ChangeSelectedRow, oneRow));
    // The same dialog under a second name, so the context menu gets its own text and object name;
    // both need exactly one selected row.
    list.push_back(Dialog(ui::ContextSettings, "contextSettings", ChangeSelectedRow, oneRow));
    list.push_back(Dialog(ui::MenuInsertSignal, "editInsertSignal", InsertSignal));
    list.push_back(
        Edit(ui::MenuSetRowStyleDefault, "editSetRowStyleDefault", SetRowStyleAsDefault, CanSetRowStyleAsDefault));
    EditMenuCommand quick = Edit(ui::MenuQuickUpdate, "editQuickUpdate", ToggleQuickUpdate, CanToggleQuickUpdate);
    // The check state is a predicate on the edit context, evaluated through CanEdit like an
    // enabling rule.
    quick.checked = [](CPlsView& view) { return view.CanEdit(IsQuickUpdateChecked); };
    list.push_back(quick);
    list.push_back(DrawExpression(ui::MenuLogicExpression, "editLogicExpression", ExpressionTool::Logic));
    list.push_back(DrawExpression(ui::MenuBusExpression, "editBusExpression", ExpressionTool::Bus));
    list.push_back(DrawExpression(ui::MenuTruthTable, "editTruthTable", ExpressionTool::TruthTable));
    list.push_back(Generator(ui::MenuPattern, "editPattern", RunPatternCommand, [](const EditCommandContext& ctx) {
      return BeginPatternCommand(ctx.doc, ctx.selection).has_value();
    }));
    list.push_back(Generator(ui::MenuCounter, "editCounter", RunCounterCommand, [](const EditCommandContext& ctx) {
      return BeginCounterCommand(ctx.doc, ctx.selection).has_value();
    }));
    list.push_back(
        Generator(ui::MenuClockCount, "editClockCount", RunClockCountCommand, [](const EditCommandContext& ctx) {
          return BeginClockCountCommand(ctx.doc, ctx.selection).has_value();
        }));
    // Only where the context menu was opened on a sine row (or the pointer
    // was last seen over one).
    list.push_back(Generator(ui::MenuSineHere, "editSineHere", RunSineHereCommand, [](const EditCommandContext& ctx) {
      // Without a remembered point (`here` empty) the command is disabled, since there is no time
      // to start the sine from.
      return ctx.here && BeginSineHereCommand(ctx.doc, *ctx.here).has_value();
    }));
    list.push_back(
        Generator(ui::MenuSineRange, "editSineRange", RunSineRangeCommand, [](const EditCommandContext& ctx) {
          return BeginSineRangeCommand(ctx.doc, ctx.selection).has_value();
        }));
    list.push_back(Generator(ui::MenuCompress, "editCompress", RunCompressCommand,
                             [](const EditCommandContext& ctx) { return CanCompress(ctx.doc, ctx.selection); }));
    list.push_back(Dialog(ui::MenuQuickUpdateRun, "editQuickUpdateRun",
                          [](CPlsView& view, EditCommandContext& ctx) { return QuickUpdateCommand(&view, ctx); }));
    list.push_back(
        Dialog(ui::MenuExpressionExport, "editExpressionExport", [](CPlsView& view, EditCommandContext& ctx) {
          ExportExpressionsCommand(&view, ctx);
          return false;  // the chart stays as it was
        }));
    list.push_back(
        Dialog(ui::MenuExpressionImport, "editExpressionImport",
               [](CPlsView& view, EditCommandContext& ctx) { return ImportExpressionsCommand(&view, ctx); }));
    list.push_back(Dialog(ui::MenuEditOptions, "editOptions", [](CPlsView& view, EditCommandContext&) {
      EditOptions options = EditOptions::Of(view.eraseMode(), view.pasteMode());
      if (!RunEditOptionsDialog(&view, options, Ini(view))) return false;
      view.SetEditModes(options.eraseMode, options.pasteMode);
      return false;  // modes of the view, not a change of the chart
    }));
    list.push_back(Dialog(ui::MenuBusIncrement, "editBusIncrement", [](CPlsView& view, EditCommandContext&) {
      // Starts from the view's current increment and stores the new one only when the dialog is
      // accepted.
      int64_t increment = view.busIncrement();
      if (RunBusIncrementDialog(&view, increment)) view.SetBusIncrement(increment);
      return false;
    }));
    list.push_back(Dialog(ui::MenuDoubleClickValues, "editDoubleClickValues", [](CPlsView& view, EditCommandContext&) {
      RunDoubleClickValuesDialog(&view, Ini(view));
      return false;
    }));
    // Move and follow modes are toggled directly on the view. They have no enabling rule, and
    // their check state reads the view's flag.
    EditMenuCommand move{ui::MenuMoveMode, "editMoveMode", [](CPlsView& view) { view.ToggleMoveModeCommand(); }, {},
                         [](CPlsView& view) { return view.moveMode(); }};
    list.push_back(move);
    EditMenuCommand follow{ui::MenuFollowMode, "editFollowMode", [](CPlsView& view) { view.ToggleFollowModeCommand(); },
                           {}, [](CPlsView& view) { return view.followMode(); }};
    list.push_back(follow);
    return list;
  }();
  return commands;
}

const EditMenuCommand& CommandNamed(const char* name) {
  // `name` has to be an entry of the table; the assertion catches a misspelt name in debug builds.
  const EditMenuCommand* command = FindEditCommand(name);
  Q_ASSERT(command);
  return *command;
}

// A main-menu action takes the shortcut after the tab of its text; a
// context-menu item only shows it.
QAction* AddMainAction(QMenu* menu, const EditMenuCommand& command, const std::function<CPlsView*()>& activeView,
                       QList<QAction*>& actions) {
  QAction* action = AddCommand(menu, command.text, QString::fromStdString(command.name));
  // Only entries with a check rule become checkable actions, so UpdateEditCommands has something
  // to tick.
  action->setCheckable(static_cast<bool>(command.checked));
  // The menu is the connection's context, so the handler goes away with the menu. `command` points
  // into the static table, and `activeView` is copied so it outlives the caller's object.
  QObject::connect(action, &QAction::triggered, menu, [&command, activeView] {
    if (CPlsView* view = activeView()) command.run(*view);
  });
  actions << action;
  return action;
}

void AddMain(QMenu* menu, const char* name, const std::function<CPlsView*()>& activeView, QList<QAction*>& actions) {
  AddMainAction(menu, CommandNamed(name), activeView, actions);
}

QAction* AddItem(ChartContextMenu& menu, QMenu* into, CPlsView& view, const char* name) {
  const EditMenuCommand& command = CommandNamed(name);
  // The item holds the clicked view by reference and runs the command on it, not on the active
  // window.
  QAction* action = menu.Add(into, command.text, command.name.c_str(), [&command, &view] { command.run(view); });
  // The enabled and checked states are taken once, at build time. A context menu lives only while
  // it is open, so they are not refreshed.
  if (command.enabled) action->setEnabled(command.enabled(view));
  if (command.checked) {
    action->setCheckable(true);
    action->setChecked(command.checked(view));
  }
  return action;
}

void AddItems(ChartContextMenu& menu, CPlsView& view, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    // A null entry in `names` becomes a separator at that position.
    if (name) {
      AddItem(menu, &menu.menu(), view, name);
    } else {
      menu.menu().addSeparator();
    }
  }
}

// The sine commands of `names` in their own submenu.
void AddSineMenu(ChartContextMenu& menu, CPlsView& view, std::initializer_list<const char*> names) {
  QMenu* sine = menu.AddMenu(&menu.menu(), ui::MenuSine, "contextSineMenu");
  for (const char* name : names) AddItem(menu, sine, view, name);
}

void AddValueMenu(ChartContextMenu& menu, CPlsView& view) {
  QMenu* values = menu.AddMenu(&menu.menu(), ui::MenuLogicValues, "contextValueMenu");
  for (const ui::LogicValueCommand& value : ui::LogicValueCommands) {
    // Each value item carries its logic value as data, which ApplyQuadValueRule uses to show or
    // hide it by the view's quad-value switch.
    AddItem(menu, values, view, ValueCommandName(value.value).c_str())->setData(value.value);
  }
  CPlsView::ApplyQuadValueRule(values, view.quadValues());
}

}  // namespace

const EditMenuCommand* FindEditCommand(const char* name) {
  // A linear scan by name over the whole table; it returns null for a name the table lacks.
  for (const EditMenuCommand& command : Commands()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

void AddEditMenuCommands(QMenu* menu, const std::function<CPlsView*()>& activeView, QList<QAction*>& actions) {
  auto add = [&](const char* name) { AddMain(menu, name, activeView, actions); };
  add("editCut");
  add("editCopy");
  QAction* paste = AddMainAction(menu, CommandNamed("editPaste"), activeView, actions);
  // Paste gets both keys explicitly; setShortcuts replaces whatever single shortcut AddCommand
  // gave it.
  paste->setShortcuts({QKeySequence(QStringLiteral("Ctrl+V")), QKeySequence(QStringLiteral("Shift+Ins"))});
  add("editDelete");
  menu->addSeparator();
  add("editSelectAll");
  menu->addSeparator();
  QMenu* values = menu->addMenu(Text(ui::MenuLogicValues));
  values->setObjectName("menuLogicValues");
  for (const ui::LogicValueCommand& value : ui::LogicValueCommands) {
    AddMain(values, ValueCommandName(value.value).c_str(), activeView, actions);
    // The data on the action just appended is the value that the aboutToShow handler below reads
    // back.
    actions.back()->setData(value.value);
  }
  // The quad values come and go with the active view's switch.
  QObject::connect(values, &QMenu::aboutToShow, values, [values, activeView] {
    CPlsView* view = activeView();
    // With no active window, `quad` is false, so only the values offered without quad values show.
    const bool quad = view && view->quadValues();
    for (QAction* action : values->actions()) {
      action->setVisible(LogicMenuOffersValue(action->data().toInt(), quad));
    }
  });
  for (const char* name : {"editAddHere", "editAddHereInvert", "editInvert"}) add(name);
  menu->addSeparator();
  for (const char* name : {"editMask", "editUnmask", "editRemoveDuplicates", "editInsertTime"}) add(name);
  menu->addSeparator();
  for (const char* name : {"editCombineBus", "editSplitBus"}) add(name);
  menu->addSeparator();
  for (const char* name : {"editInsertSignal", "editSettings", "editSetRowStyleDefault", "editQuickUpdate"}) add(name);
  menu->addSeparator();
  for (const char* name : {"editFitHeight", "editSmoothSlow", "editApplyValueLineStyles", "editValueLineStyles"}) {
    add(name);
  }
  menu->addSeparator();
  for (const char* name : {"editMoveMode", "editFollowMode"}) add(name);
  for (const char* name : {"editOptions", "editBusIncrement", "editDoubleClickValues"}) add(name);
  menu->addSeparator();
  add("editRefresh");
}

void OpenFormulaOnNewRow(CPlsView& view, const AddedRow& added) {
  // Returns before RunEdit when no formula was asked for, so no edit is run at all.
  if (added.formula == FormulaTool::None) return;
  view.RunEdit([&view, &added](EditCommandContext& ctx) {
    bool changed = false;
    view.WithTrackingFrozen([&] { changed = OpenFormula(view, ctx, added); });
    return changed;
  });
}

QMenu* AddGeneratorMenu(QMenuBar* bar, const std::function<CPlsView*()>& activeView, QList<QAction*>& actions) {
  // Appended at the end of the bar; its actions join `actions` so that UpdateEditCommands
  // refreshes them along with the Edit menu's.
  QMenu* menu = bar->addMenu(Text(ui::MenuGenerate));
  menu->setObjectName("menuGenerate");
  auto add = [&](QMenu* into, const char* name) { AddMain(into, name, activeView, actions); };
  for (const char* name : {"editLogicExpression", "editBusExpression", "editTruthTable", "editPattern", "editCounter",
                           "editClockCount"}) {
    add(menu, name);
  }
  QMenu* sine = menu->addMenu(Text(ui::MenuSine));
  sine->setObjectName("menuSine");
  for (const char* name : {"editSineHere", "editSineRange"}) add(sine, name);
  add(menu, "editCompress");
  menu->addSeparator();
  for (const char* name : {"editQuickUpdate", "editQuickUpdateRun"}) add(menu, name);
  menu->addSeparator();
  QMenu* file = menu->addMenu(Text(ui::MenuExpressionFile));
  file->setObjectName("menuExpressionFile");
  for (const char* name : {"editExpressionExport", "editExpressionImport"}) add(file, name);
  return menu;
}

void UpdateEditCommands(const QList<QAction*>& actions, CPlsView* view) {
  for (QAction* action : actions) {
    // The object name is the table name, which is how each action finds its entry again.
    const QByteArray name = action->objectName().toUtf8();
    const EditMenuCommand* command = FindEditCommand(name.constData());
    // Actions whose names are not in the table are left alone.
    if (!command) continue;
    // A null view disables every action. With a view, an entry without a rule is enabled.
    action->setEnabled(view && (!command->enabled || command->enabled(*view)));
    // A null view also clears every check mark.
    if (command->checked) action->setChecked(view && command->checked(*view));
  }
}

void AddWaveformEditItems(ChartContextMenu& menu, CPlsView& view) {
  AddValueMenu(menu, view);
  AddItems(menu, view,
           {"editAddHere", "editAddHereInvert", "editInvert", nullptr, "editCut", "editCopy", "editPaste", "editDelete",
            nullptr, "editInsertTime", "editMask", "editUnmask", "editRemoveDuplicates", nullptr,
            "editApplyValueLineStyles", "editSetRowStyleDefault", nullptr, "editLogicExpression", "editBusExpression",
            "editTruthTable", "editPattern", "editCounter", "editClockCount"});
  AddSineMenu(menu, view, {"editSineHere", "editSineRange"});
  AddItems(menu, view, {"editCompress", "editQuickUpdateRun"});
}

void AddColumnEditItems(ChartContextMenu& menu, CPlsView& view) {
  AddItems(menu, view, {"contextSettings", "editInsertSignal", nullptr, "editCut", "editCopy", "editPaste", "editDelete",
                        nullptr});
  AddValueMenu(menu, view);
  AddItems(menu, view,
           {"editInvert", "editUnmask", "editRemoveDuplicates", nullptr, "editCombineBus", "editSplitBus",
            "editQuickUpdate", "editSetRowStyleDefault", nullptr, "editLogicExpression", "editBusExpression",
            "editTruthTable", "editPattern", "editCounter", "editClockCount"});
  // A point in the names has no time to start a sine from.
  AddSineMenu(menu, view, {"editSineRange"});
  AddItems(menu, view, {"editCompress", "editQuickUpdateRun"});
}

void AddCornerEditItems(ChartContextMenu& menu, CPlsView& view) {
  // The corner of the chart window offers only whole-chart actions: select all, insert a row, and
  // paste.
  AddItems(menu, view, {"editSelectAll", "editInsertSignal", "editPaste"});
}

void AddRulerEditItems(ChartContextMenu& menu, CPlsView& view) {
  // The ruler has no row under the pointer, so only commands that act on a time span are offered.
  AddItems(menu, view, {"editInsertTime", "editCut", "editCopy", "editDelete", "editMask", "editUnmask"});
}

}  // namespace pulsor
