/*
 * Starts the program in one of two ways. Arguments that ask for a command-line run go to that run,
 * and its status is returned without any Qt application being built. Otherwise it checks that a
 * display can be reached, loads the settings, shows the main frame with the files named in the
 * arguments, and saves the settings after the event loop ends.
 */
#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/frame/application.h"
#include "app/cli/command_line.h"
#include "app/frame/main_window.h"
#include "app/frame/start_up.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (pulsor::IsCommandLineRun(args)) {
    return pulsor::RunCommandLine(args, std::cout, std::cerr);
  }

  // Without a display Qt would abort; say what is wrong instead.
  const auto unset = [](const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr || *value == '\0';
  };
  // Any one of the three variables being non-empty is enough to go on; QT_QPA_PLATFORM counts
  // because it can name a platform that needs no display.
  if (unset("QT_QPA_PLATFORM") && unset("DISPLAY") && unset("WAYLAND_DISPLAY")) {
    std::cerr << "pulsor: no display to open the editor on (DISPLAY is not set); the commands work without one "
                 "(pulsor --help)\n";
    return 1;
  }

  QApplication app(argc, argv);
  pulsor::SetUpApplication(app);
  pulsor::CPlsApp pls(QCoreApplication::applicationDirPath().toStdString());
  pls.LoadSettings();

  pulsor::CMainFrame frame(&pls);
  frame.show();
  pulsor::OpenStartFiles(frame, pulsor::EditorFiles(args));
  pulsor::EnsureNewFileTemplate(pulsor::NewFileTemplateSources(QCoreApplication::applicationDirPath()),
                                pulsor::DesktopTemplatesFolder());
  int status = app.exec();

  std::string message;
  // The message is printed when saving fails, and also when saving succeeds but still gives a
  // message.
  if (!pls.SaveSettings(&message) || !message.empty()) std::cerr << "pulsor: " << message << "\n";
  return status;
}
