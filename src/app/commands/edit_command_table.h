#pragma once
// The chart's edit commands as menu items: one table that the Edit menu of
// the main window and the context menus of the chart both draw from, so an
// item reads, enables and runs the same everywhere.

#include <QList>
#include <functional>
#include <string>

class QAction;
class QMenu;
class QMenuBar;

namespace pulsor {

class CPlsView;
class ChartContextMenu;
struct AddedRow;

struct EditMenuCommand {
  const char* text;  // the menu text, "\t" before the shortcut
  std::string name;  // the action's object name
  std::function<void(CPlsView&)> run;
  std::function<bool(CPlsView&)> enabled;  // always enabled when empty
  std::function<bool(CPlsView&)> checked;  // not checkable when empty
};

// Every edit command by its object name ("editCopy", "editValueL", ...).
const EditMenuCommand* FindEditCommand(const char* name);

// The Edit menu of the main window: the commands run on the view
// `activeView` gives (nothing when there is none). The actions are added to
// `actions` so UpdateEditCommands can set their states.
void AddEditMenuCommands(QMenu* menu, const std::function<CPlsView*()>& activeView, QList<QAction*>& actions);
// The menu of waveform generation ("波形生成(&G)"), added to `bar`: the
// three expression dialogs, the pattern, counter and clock-count dialogs,
// the sine submenu, compression, the quick-update mark and run, and the CSV
// file of the expressions. Its actions join `actions` like the Edit menu's.
QMenu* AddGeneratorMenu(QMenuBar* bar, const std::function<CPlsView*()>& activeView, QList<QAction*>& actions);
// A row the add-row dialog made outside the commands (a double-click below
// the last row) whose start value asked for a formula: selects the row and
// opens the formula's dialog on it, as "信号の挿入" does.
void OpenFormulaOnNewRow(CPlsView& view, const AddedRow& added);
void UpdateEditCommands(const QList<QAction*>& actions, CPlsView* view);

// The edit items of the context menus, by region.
void AddWaveformEditItems(ChartContextMenu& menu, CPlsView& view);
void AddColumnEditItems(ChartContextMenu& menu, CPlsView& view);
void AddCornerEditItems(ChartContextMenu& menu, CPlsView& view);
void AddRulerEditItems(ChartContextMenu& menu, CPlsView& view);

}  // namespace pulsor
