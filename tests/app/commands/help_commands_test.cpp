#include "app/commands/help_commands.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <sstream>

#include "app/cli/command_line.h"
#include "app/frame/main_window.h"
#include "modal_script.h"

namespace pulsor {
namespace {

using modal::ExpectMessage;
using modal::ModalScript;

constexpr char kNotOpened[] = "ﾍﾙﾌﾟﾌｧｲﾙを開けませんでした。";

// The editor's help command with the manual looked for in `locations` and
// every URL it opens recorded instead of shown; the process's way comes back
// at the end.
class HelpCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = CurrentHelpOpening();
    frame_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame_));
  }
  void TearDown() override { CurrentHelpOpening() = saved_; }

  // Triggers ﾍﾙﾌﾟ(&H) with the manual looked for in `locations`; the
  // desktop answers `opens`.
  void Run(const QStringList& locations, bool opens) {
    CurrentHelpOpening() = {locations, [this, opens](const QUrl& url) {
                              opened_ << url;
                              return opens;
                            }};
    auto* help = frame_.findChild<QAction*>("actionHelp");
    ASSERT_NE(help, nullptr);
    help->trigger();
  }

  CMainFrame frame_;
  QList<QUrl> opened_;
  HelpOpening saved_;
};

TEST_F(HelpCommand, IsTheLastMenuWithTheManualAndTheAboutBox) {
  const QList<QAction*> menus = frame_.menuBar()->actions();
  ASSERT_FALSE(menus.isEmpty());
  QMenu* help = menus.last()->menu();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->objectName(), "menuHelp");
  EXPECT_EQ(help->title(), QString::fromUtf8("ﾍﾙﾌﾟ(&H)"));
  QStringList items;
  for (QAction* action : help->actions()) {
    if (!action->isSeparator()) items << action->objectName() + " " + action->text();
  }
  EXPECT_EQ(items, (QStringList{QString::fromUtf8("actionHelp ﾍﾙﾌﾟ(&H)"),
                                QString::fromUtf8("actionAbout ﾊﾞｰｼﾞｮﾝ情報(&A)...")}));
}

TEST_F(HelpCommand, OpensTheFirstManualThatExistsAsAFileUrl) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString manual = dir.filePath("index.html");
  QFile file(manual);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<html></html>");
  file.close();
  ModalScript none({});
  Run({dir.filePath("missing/index.html"), manual, QString::fromUtf8(PULSOR_SOURCE_DIR "/doc/manual/index.html")},
      true);
  ASSERT_EQ(opened_.size(), 1);
  EXPECT_EQ(opened_[0], QUrl::fromLocalFile(manual));
  EXPECT_TRUE(opened_[0].isLocalFile());
  QTest::qWait(50);
  EXPECT_EQ(none.unexpected(), 0);
}

// Whether the manual is missing or the desktop cannot show it, the user
// hears the same.
TEST_F(HelpCommand, SaysSoWhenTheManualIsMissingOrCannotBeOpened) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString present = dir.filePath("index.html");
  QFile file(present);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  struct Case {
    QStringList locations;
    bool opens;
    int tries;  // how often the desktop was asked
  };
  const Case cases[] = {
      {{dir.filePath("nowhere/index.html"), dir.filePath("nor/here.html")}, true, 0},
      {{}, true, 0},
      {{dir.path()}, true, 0},  // a folder is no manual
      {{present}, false, 1},
  };
  for (const Case& c : cases) {
    opened_.clear();
    ModalScript script({ExpectMessage(kNotOpened)});
    Run(c.locations, c.opens);
    EXPECT_EQ(opened_.size(), c.tries) << c.locations.join(", ").toStdString();
    EXPECT_EQ(script.stepsLeft(), 0u) << c.locations.join(", ").toStdString();
    EXPECT_EQ(script.unexpected(), 0);
  }
}

TEST_F(HelpCommand, AboutBoxNamesTheProductAndItsVersion) {
  QString shown, caption;
  ModalScript script({[&](QWidget* widget) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    ASSERT_NE(box, nullptr);
    shown = box->text();
    caption = box->windowTitle();
    box->accept();
  }});
  frame_.findChild<QAction*>("actionAbout")->trigger();
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(caption, QString::fromUtf8("Korvane Pulsara Vessa"));
  EXPECT_TRUE(shown.startsWith(QString::fromUtf8("Korvane Pulsara Vessa\nﾊﾞｰｼﾞｮﾝ "))) << shown.toStdString();
  // The same version as `pulsor --version` prints.
  std::ostringstream out, err;
  ASSERT_EQ(RunCommandLine({"--version"}, out, err), kExitOk);
  const QString version = QString::fromStdString(out.str()).remove("pulsor ").trimmed();
  ASSERT_FALSE(version.isEmpty());
  EXPECT_TRUE(shown.endsWith(version)) << shown.toStdString();
}

// Installed, the manual sits under the program's prefix; the source tree's
// copy serves a program run from its build tree.
TEST(ManualLocations, InstalledBesideTheProgramThenTheSourceTree) {
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/bin", "/usr/share/doc/pulsor/manual/index.html"},
      {"/opt/pulsor/bin", "/opt/pulsor/share/doc/pulsor/manual/index.html"},
      {"/tmp/root/usr/bin/", "/tmp/root/usr/share/doc/pulsor/manual/index.html"},
  };
  for (const auto& [programDir, manual] : cases) {
    const QStringList locations = ManualLocations(programDir);
    ASSERT_EQ(locations.size(), 2) << programDir;
    EXPECT_EQ(locations[0], manual) << programDir;
    EXPECT_EQ(QDir::cleanPath(locations[1]), QDir::cleanPath(PULSOR_SOURCE_DIR "/doc/manual/index.html"));
  }
  EXPECT_TRUE(QFile::exists(ManualLocations("/nowhere/bin")[1]));
}

}  // namespace
}  // namespace pulsor
