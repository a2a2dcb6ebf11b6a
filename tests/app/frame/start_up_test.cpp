// Start-up: the charts of the command line, files dropped on the window, and
// the desktop's new-document template.

#include "app/frame/start_up.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "app/frame/child_frame.h"
#include "app/frame/main_window.h"
#include "chart_fixture.h"
#include "document/document_file.h"
#include "modal_script.h"

namespace pulsor {
namespace {

namespace fs = std::filesystem;
using modal::ModalScript;

// Gives each test a shown main frame and a scratch directory named with the process id, so
// separate runs of the test binary do not write into each other's files.
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pulsor-start-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    frame_ = std::make_unique<CMainFrame>();
    frame_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
  }
  // Charts are closed without saving, then the frame is destroyed, and only after that is the
  // directory removed with everything the test wrote in it.
  void TearDown() override {
    testing::CloseWithoutSaving(*frame_);
    frame_.reset();
    fs::remove_all(dir_);
  }

  // A chart file of one row called `row`.
  std::string Chart(const char* name, const char* row) {
    // ResetDocument puts the document in its starting state before the one named row is appended.
    // A failed save is reported with the save's own message, but the path is still returned.
    CPlsDoc doc;
    doc.ResetDocument();
    CSignal signal;
    signal.name = row;
    doc.AppendSignal(signal);
    const std::string path = (dir_ / name).string();
    std::string message;
    EXPECT_TRUE(SaveDocumentFile(doc, path, &message)) << message;
    return path;
  }
  QList<QMdiSubWindow*> Windows() const { return frame_->mdiArea()->subWindowList(); }
  // Runs the event loop for up to 3000 ms until the script has answered every dialog it expects.
  // It returns false if time runs out.
  static bool Finished(const ModalScript& script) {
    return QTest::qWaitFor([&script] { return script.stepsLeft() == 0; }, 3000);
  }

  fs::path dir_;
  std::unique_ptr<CMainFrame> frame_;
};

TEST_F(StartUp, WithoutFilesANewChartAsksForItsSettings) {
  // The single step answers the new-chart settings dialog with OK. The test then expects exactly
  // one chart window, and that window has no path.
  ModalScript script({[](QWidget* dialog) {
    EXPECT_EQ(dialog->objectName(), "CNewChartDlg");
    modal::ClickOk(dialog);
  }});
  OpenStartFiles(*frame_, {});
  ASSERT_TRUE(Finished(script));
  // Lets events queued as the dialog closed run before the windows are counted.
  QTest::qWait(20);
  ASSERT_EQ(Windows().size(), 1);
  EXPECT_TRUE(frame_->ActiveChild()->path().isEmpty());
  EXPECT_EQ(script.unexpected(), 0);
}

TEST_F(StartUp, EachNamedFileOpensInItsWindowAndAMissingOneIsReported) {
  const std::string first = Chart("first.pzt", "A");
  const std::string second = Chart("second.pzt", "B");
  const std::string missing = (dir_ / "missing.pzt").string();
  // Only the missing file may raise a box, and the script accepts it. The two readable files still
  // open in command-line order, unmodified, and the last one opened is the active one.
  ModalScript script({[](QWidget* box) {
    ASSERT_NE(qobject_cast<QMessageBox*>(box), nullptr);
    static_cast<QMessageBox*>(box)->accept();
  }});
  OpenStartFiles(*frame_, {first, missing, second});
  ASSERT_TRUE(Finished(script));
  ASSERT_EQ(Windows().size(), 2);
  std::vector<std::string> rows;
  for (QMdiSubWindow* window : Windows()) {
    auto* child = qobject_cast<CChildFrame*>(window);
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->doc().IsModified());
    rows.push_back(child->doc().signals[0].name);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(frame_->ActiveChild()->path(), QString::fromStdString(second));
  EXPECT_EQ(script.unexpected(), 0);
}

TEST_F(StartUp, ADroppedChartOpensAndNothingButLocalFilesIsTaken) {
  const std::string path = Chart("dropped.pzt", "D");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame_.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame_.get(), &drop);
  ASSERT_EQ(Windows().size(), 1);
  EXPECT_EQ(frame_->ActiveChild()->path(), QString::fromStdString(path));
  EXPECT_EQ(frame_->ActiveChild()->doc().signals[0].name, "D");

  QMimeData web;
  web.setUrls({QUrl("https://example.org/chart.pzt")});
  QDragEnterEvent refused(QPoint(20, 20), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
  // Acceptance is cleared first, so it could only come from the frame. A URL that is not a local
  // file must leave the event refused.
  refused.setAccepted(false);
  QApplication::sendEvent(frame_.get(), &refused);
  EXPECT_FALSE(refused.isAccepted());
}

// ---- The new-document template -------------------------------------------------------

QByteArray Contents(const QString& path) {
  // A file that cannot be opened reads as a marker instead of an empty array, so it can never
  // compare equal to expected contents.
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// An ASSERT inside a void helper returns only from the helper. A failed open therefore skips the
// write but does not stop the calling test.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

TEST(NewFileTemplate, IsCopiedOnceAndASecondStartKeepsTheCopy) {
  const QString root =
      QString::fromStdString((fs::temp_directory_path() / ("pulsor-template-" + std::to_string(::getpid()))).string());
  QDir(root).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(root + "/program") && QDir().mkpath(root + "/templates"));
  const QString source = root + "/program/Chart.pzt";
  Write(source, "first");
  // The first source does not exist, so the copy can only come from the second one.
  const QStringList sources = {root + "/nowhere/Chart.pzt", source};
  const QString copy = root + "/templates/Chart.pzt";

  // Returns true when it makes a copy. On the second call it returns false and keeps the user's
  // edited copy, even though the source has changed since.
  EXPECT_TRUE(EnsureNewFileTemplate(sources, root + "/templates"));
  EXPECT_EQ(Contents(copy), "first");
  // The user changed the copy; the program's file changed with an update.
  Write(copy, "the user's own");
  Write(source, "second");
  EXPECT_FALSE(EnsureNewFileTemplate(sources, root + "/templates"));
  EXPECT_EQ(Contents(copy), "the user's own");

  // No folder, or nothing to copy: nothing happens, and nothing is said.
  EXPECT_FALSE(EnsureNewFileTemplate(sources, QString()));
  ASSERT_TRUE(QDir().mkpath(root + "/other"));
  EXPECT_FALSE(EnsureNewFileTemplate({root + "/nowhere/Chart.pzt"}, root + "/other"));
  EXPECT_FALSE(QFileInfo::exists(root + "/other/Chart.pzt"));
  QDir(root).removeRecursively();
}

TEST(NewFileTemplate, ThePackagedTemplateIsFoundFromTheProgramsFolder) {
  // The file beside the executable comes first, then the shared data folder reached from the
  // program folder's parent.
  EXPECT_EQ(NewFileTemplateSources("/usr/bin"),
            (QStringList{"/usr/bin/Chart.pzt", "/usr/share/pulsor/Chart.pzt"}));
}

// The desktop names its templates folder in the user's user-dirs.dirs; a
// folder set to the home folder means the user wants none.
TEST(NewFileTemplate, TheDesktopFolderIsTheUsersOwnOrNone) {
  // HOME and XDG_CONFIG_HOME are saved here and restored at the end, so later tests see the
  // environment they started with.
  const QByteArray oldHome = qgetenv("HOME");
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  const QString home =
      QString::fromStdString((fs::temp_directory_path() / ("pulsor-home-" + std::to_string(::getpid()))).string());
  QDir(home).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(home + "/.config"));
  qputenv("HOME", home.toUtf8());
  qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
  const struct {
    const char* line;
    bool made;
    QString expected;
  } cases[] = {
      {"XDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"\n", true, home + "/Vorlagen"},
      {"XDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"\n", false, QString()},  // not there
      {"XDG_TEMPLATES_DIR=\"$HOME/\"\n", false, QString()},
  };
  // Each case rewrites user-dirs.dirs with one line. A folder that exists is returned. A folder
  // that is missing gives an empty string, and so does a templates folder set to $HOME itself.
  for (const auto& c : cases) {
    QDir(home + "/Vorlagen").removeRecursively();
    if (c.made) ASSERT_TRUE(QDir().mkpath(home + "/Vorlagen"));
    Write(home + "/.config/user-dirs.dirs", c.line);
    EXPECT_EQ(DesktopTemplatesFolder(), c.expected) << c.line;
  }
  qputenv("HOME", oldHome);
  // isNull tells an unset variable from one set to an empty value, so an unset XDG_CONFIG_HOME is
  // unset again instead of being left set to empty.
  if (oldConfig.isNull()) {
    qunsetenv("XDG_CONFIG_HOME");
  } else {
    qputenv("XDG_CONFIG_HOME", oldConfig);
  }
  QDir(home).removeRecursively();
}

}  // namespace
}  // namespace pulsor
