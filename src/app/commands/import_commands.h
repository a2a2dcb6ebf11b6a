#pragma once
// The open-as-waveform commands of the file menu: each asks for a file (the
// tester pattern asks for its four in its own dialog), opens a new untitled
// chart window, and once that window is on screen reads the file into a
// document of its own off the user interface thread, with a
// progress dialog whose cancel button stops the reader. A complete chart
// replaces the window's empty one; a failed or cancelled read closes the
// window, so no half-read chart stays open.

#include <QString>
#include <functional>
#include <string_view>

#include "import/import_common.h"

class QMenu;
class QWidget;

namespace pulsor {

class CMainFrame;
class CPlsApp;

// Adds the ten open-as-waveform commands to `menu`. `app` keeps the
// converter path, the analyzer format and the tester pattern files between
// imports; without one they last for this run only.
void AddImportCommands(CMainFrame& frame, QMenu& menu, CPlsApp* app);

// Asks where the file to import is; an empty text means the user cancelled.
// The editor shows an open-file dialog; tests put their own answer here.
using ImportFileChooser = std::function<QString(QWidget* parent, const ImportCommand& command)>;
// Replaces the chooser; an empty function brings back the dialog.
void SetImportFileChooser(ImportFileChooser chooser);

// The import that reads `path`: by its extension (vcd, wlf, tdml, hex, bin,
// psml, pat), else by its first bytes (a VCD, a TDML file); nullptr for a
// chart or anything else.
const ImportCommand* ImportCommandForFile(const QString& path);
// Starts the import of `path` as its menu command does once the file is
// chosen; false when no import reads it.
bool ImportFile(CMainFrame& frame, CPlsApp* app, const QString& path);

// An open-file dialog for an existing file, with our filter notation
// ("Name(*.x)|*.x|All(*.*)|*.*||") and a default extension (may be empty).
QString AskOpenFileName(QWidget* parent, const QString& caption, std::string_view filter,
                        std::string_view defaultExtension);

}  // namespace pulsor
