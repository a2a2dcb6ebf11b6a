/*
 * Builds the help menu, whose manual entry opens the manual through CurrentHelpOpening and whose
 * about entry shows the title and version. CurrentHelpOpening is created once, on first use, from
 * the program's directory and QDesktopServices; because the menu reads it each time the command
 * runs, a test can replace its contents first. OpenManual tries only the first manual location
 * that exists.
 */
#include "app/commands/help_commands.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrl>

#include "app/commands/menu_command.h"
#include "app/commands/help_texts.h"
#include "app/frame/app_texts.h"

namespace pulsor {

namespace {

QString Text(const char* text) { return QString::fromUtf8(text); }

void ShowAbout(QWidget* parent) {
  QMessageBox::about(parent, Text(ui::AppTitle),
                     Text(ui::AppTitle) + "\n" + Text(ui::AboutVersion).arg(QStringLiteral(PULSOR_VERSION)));
}

}  // namespace

QStringList ManualLocations(const QString& programDir) {
  // cleanPath folds the "/../", so a program in "/opt/p/bin" looks for its manual under "/opt/p/"
  // rather than under "bin/..".
  return {QDir::cleanPath(programDir + "/../" PULSOR_MANUAL_INSTALL_DIR "/index.html"),
          QStringLiteral(PULSOR_MANUAL_SOURCE_DIR "/index.html")};
}

HelpOpening& CurrentHelpOpening() {
  // applicationDirPath needs the application object, so the first call must come after
  // QCoreApplication is created.
  static HelpOpening how{ManualLocations(QCoreApplication::applicationDirPath()),
                         [](const QUrl& url) { return QDesktopServices::openUrl(url); }};
  return how;
}

bool OpenManual(QWidget* parent, const HelpOpening& how) {
  for (const QString& location : how.manualLocations) {
    if (!QFileInfo(location).isFile()) continue;
    // An unset openUrl counts as a failure, and so does a failed open; the break stops the search
    // at the first existing file instead of trying the next one.
    if (how.openUrl && how.openUrl(QUrl::fromLocalFile(QFileInfo(location).absoluteFilePath()))) return true;
    break;
  }
  QMessageBox::warning(parent, Text(ui::AppTitle), Text(ui::HelpFileNotOpened));
  return false;
}

void AddHelpMenu(QWidget& frame, QMenuBar& bar) {
  QMenu* help = bar.addMenu(Text(ui::MenuHelp));
  help->setObjectName("menuHelp");
  QAction* manual = AddCommand(help, ui::MenuHelpContents, "actionHelp");
  manual->setShortcut(QKeySequence::HelpContents);
  // The frame is the connection's context, so the connection ends with the frame and the captured
  // reference is never used after it is gone.
  QObject::connect(manual, &QAction::triggered, &frame, [&frame] { OpenManual(&frame, CurrentHelpOpening()); });
  help->addSeparator();
  QAction* about = AddCommand(help, ui::MenuAbout, "actionAbout");
  QObject::connect(about, &QAction::triggered, &frame, [&frame] { ShowAbout(&frame); });
}

}  // namespace pulsor
