// Saving a chart from the editor when the disk says no.

#include <QAction>
#include <QMessageBox>
#include <QTest>
#include <cstring>
#include <gtest/gtest.h>

#include "../document/scratch_mount.h"
#include "app/frame/app_texts.h"
#include "app/frame/child_frame.h"
#include "app/frame/main_window.h"
#include "chart_fixture.h"
#include "document/atomic_file.h"
#include "document/document_file.h"
#include "document/document_messages.h"
#include "modal_script.h"

namespace pulsor {
namespace {

// Save on a full or read-only disk: the editor shows why in a message box
// with the product's caption, the chart stays modified so the work is not
// taken for saved, and the file on disk is the one saved before, byte for
// byte, with nothing beside it.
TEST(EditorSave, AFullOrReadOnlyDiskShowsTheMessageAndKeepsTheOldFile) {
  const struct {
    bool full;
    int error;
  } cases[] = {{true, ENOSPC}, {false, EROFS}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::strerror(c.error));
    testing::ScratchMount disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    const std::string path = disk / "chart.pzt";
    CPlsDoc saved;
    saved.AppendSignal(testing::ToggleRow("A", 50));
    ASSERT_TRUE(SaveDocumentFile(saved, path, nullptr));
    std::string before;
    ASSERT_TRUE(ReadWholeFile(path, before));

    CMainFrame frame;
    frame.show();
    CChildFrame* child = frame.OpenFile(QString::fromStdString(path));
    ASSERT_NE(child, nullptr);
    // A change too large for what is left on the disk.
    for (int i = 0; i < 20; ++i) child->doc().AppendSignal(testing::ToggleRow("B", 1000));
    child->doc().CommitChange();
    ASSERT_TRUE(c.full ? disk.Fill() : disk.MakeReadOnly());

    QString shown, caption;
    modal::ModalScript script({[&](QWidget* widget) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      ASSERT_NE(box, nullptr);
      shown = box->text();
      caption = box->windowTitle();
      box->button(QMessageBox::Ok)->click();
    }});
    frame.findChild<QAction*>("actionSave")->trigger();
    QTest::qWait(50);

    EXPECT_EQ(script.stepsLeft(), 0u);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(caption, QString::fromUtf8(ui::AppTitle));
    // The message's line breaks are shown as such, never as stray CRs.
    const std::string opening = std::string(msg::FileNotWritten) + "\r\n\r\n" + path + "\r\n";
    EXPECT_TRUE(shown.startsWith(modal::Shown(opening))) << shown.toStdString();
    EXPECT_FALSE(shown.contains('\r'));
    EXPECT_TRUE(shown.contains(QString::fromUtf8(std::strerror(c.error)))) << shown.toStdString();
    EXPECT_TRUE(child->doc().IsModified());
    EXPECT_TRUE(child->windowTitle().endsWith(" *"));
    std::string after;
    ASSERT_TRUE(ReadWholeFile(path, after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(disk.Entries(), std::vector<std::string>{"chart.pzt"});
    testing::CloseWithoutSaving(frame);
  }
}

}  // namespace
}  // namespace pulsor
