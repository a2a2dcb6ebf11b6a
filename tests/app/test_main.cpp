// The editor's tests run real widgets offscreen; GoogleTest drives them.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/frame/application.h"

int main(int argc, char** argv) {
  // Settings the editor keeps (recent files) go to a folder of the test run.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  pulsor::SetUpApplication(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
