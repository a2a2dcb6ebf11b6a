#include <QApplication>
#include <iostream>
#include <string>
#include <vector>

#include "app/frame/application.h"
#include "app/cli/command_line.h"
#include "app/frame/main_window.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (pulsor::IsCommandLineRun(args)) {
    return pulsor::RunCommandLine(args, std::cout, std::cerr);
  }

  QApplication app(argc, argv);
  pulsor::SetUpApplication(app);
  pulsor::CPlsApp pls(QCoreApplication::applicationDirPath().toStdString());
  pls.LoadSettings();

  pulsor::CMainFrame frame(&pls);
  frame.show();
  const std::vector<std::string> files = pulsor::EditorFiles(args);
  if (files.empty()) {
    frame.NewChart();
  } else {
    for (const std::string& file : files) frame.OpenFile(QString::fromStdString(file));
  }
  int status = app.exec();

  std::string message;
  if (!pls.SaveSettings(&message) || !message.empty()) std::cerr << "pulsor: " << message << "\n";
  return status;
}
