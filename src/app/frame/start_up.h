#pragma once
// What the editor does between creating its main window and showing it: the
// charts of the command line, and the desktop's "new document" template.

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace pulsor {

class CMainFrame;

// Opens each file named on the command line in the frame (an importable
// file through its import), or a new chart when none is named.
void OpenStartFiles(CMainFrame& frame, const std::vector<std::string>& files);

// Where "Chart.pzt" may be found, first choice first: beside the program
// (where the build makes it) and where the package installs it.
QStringList NewFileTemplateSources(const QString& programDir);

// The desktop's folder of templates for new documents; empty when the user
// has none (not there, or set to the home folder, which is how a user says
// "none").
QString DesktopTemplatesFolder();

// Copies the first of `sources` that exists into `folder` as "Chart.pzt",
// unless a file of that name is there already (the user may have changed
// it). True when a copy was made; a failed copy is not reported.
bool EnsureNewFileTemplate(const QStringList& sources, const QString& folder);

}  // namespace pulsor
