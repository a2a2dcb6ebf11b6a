/*
 * Runs the startup steps that come after the main window is built and before it is shown. Files
 * from the command line open in order, or a new chart opens when there are none. The desktop's
 * templates folder gets a copy of the chart template if it has none yet.
 */
#include "app/frame/start_up.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/frame/main_window.h"

namespace pulsor {

namespace {

constexpr char kTemplateName[] = "Chart.pzt";

}  // namespace

void OpenStartFiles(CMainFrame& frame, const std::vector<std::string>& files) {
  if (files.empty()) {
    // NewChart's default asks for settings, so an empty command line starts with the new-chart
    // dialog.
    frame.NewChart();
    return;
  }
  for (const std::string& file : files) frame.OpenFile(QString::fromStdString(file));
}

QStringList NewFileTemplateSources(const QString& programDir) {
  // The second path climbs out of the program's folder and cleanPath folds the "..", so a program
  // in "/a/bin" looks in "/a/" plus the install directory.
  return {QDir(programDir).filePath(kTemplateName),
          QDir::cleanPath(programDir + "/../" PULSOR_TEMPLATE_INSTALL_DIR "/" + kTemplateName)};
}

QString DesktopTemplatesFolder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::TemplatesLocation);
  if (folder.isEmpty()) return {};
  const QFileInfo info(folder);
  // Comparing QDir objects compares the paths they name, so a templates location that resolves to
  // the home folder counts as none.
  if (!info.isDir() || QDir(folder) == QDir::home()) return {};
  return info.absoluteFilePath();
}

bool EnsureNewFileTemplate(const QStringList& sources, const QString& folder) {
  if (folder.isEmpty()) return false;
  const QString target = QDir(folder).filePath(kTemplateName);
  // Not even a broken link of that name is replaced.
  if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) return false;
  for (const QString& source : sources) {
    if (!QFileInfo(source).isFile()) continue;
    // Only the first source that exists is tried; its copy result is returned and later sources
    // are not attempted.
    return QFile::copy(source, target);
  }
  return false;
}

}  // namespace pulsor
