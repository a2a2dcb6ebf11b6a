#pragma once
// The export commands of the file menu and the two commands of the export
// settings file. Each export asks for the output file, then runs its writer
// around the option dialog until the writer is done or the user cancels.

#include <QString>
#include <functional>

class QMenu;
class QWidget;

namespace pulsor {

class CMainFrame;
class CPlsView;

// What a file dialog of these commands is asked: `filter` in the program's
// own "text|pattern|...||" form, `extension` the one added to a name
// typed without one.
struct ExportFileRequest {
  bool save = true;
  QString caption;
  QString filter;
  QString extension;
};

// Answers the file dialogs instead of a window (the tests set it); an empty
// path is Cancel. Unset, the usual file dialog opens.
using ExportFileDialogHook = std::function<QString(const ExportFileRequest&)>;
void SetExportFileDialogHook(ExportFileDialogHook hook);
// Asks for a file as the export commands do (through the hook when set); a
// name typed without an extension gets `request.extension`. Empty: Cancel.
QString AskExportFile(QWidget* parent, const ExportFileRequest& request);

// Fills the export popup and the settings popup of `frame`'s file menu.
void AddExportCommands(CMainFrame* frame, QMenu* exportMenu, QMenu* settingsMenu);
// The enabling pass: the exports need a chart with a row, the settings
// commands a chart.
void UpdateExportCommands(QMenu* exportMenu, QMenu* settingsMenu, CPlsView* view);

}  // namespace pulsor
