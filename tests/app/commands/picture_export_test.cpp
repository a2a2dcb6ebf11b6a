// The picture exports of the export popup driven as a user would: the range
// dialog answered by a script, the save dialog by the file dialog hook; the
// pictures checked as files another program opens, and against what
// `pulsor render` draws of the same chart and range.

#include <QImage>
#include <QProcess>
#include <QRadioButton>
#include <QXmlStreamReader>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

#include "chart_fixture.h"
#include "app/cli/command_line.h"
#include "app/commands/export_commands.h"
#include "app/commands/picture_commands.h"
#include "app/commands/picture_texts.h"
#include "app/frame/app_texts.h"
#include "modal_script.h"
#include "document/atomic_file.h"
#include "document/chart_ops.h"
#include "document/document_file.h"
#include "export/export_messages.h"
#include "view/geometry.h"

namespace pulsor {
namespace {

namespace fs = std::filesystem;
using modal::Field;
using modal::ModalScript;
using testing::kNs;

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A step answering the range dialog: `choice` ("rangeVisible" or
// "rangeChart") checked, then OK; `shown` gets the choice it opened with.
ModalScript::Step ChooseRange(const char* choice, QString* shown = nullptr) {
  return [choice, shown](QWidget* dialog) {
    ASSERT_EQ(dialog->objectName(), "CPictureExportDlg");
    if (shown) {
      for (const char* name : {"rangeVisible", "rangeChart"}) {
        if (Field<QRadioButton>(dialog, name)->isChecked()) *shown = name;
      }
    }
    Field<QRadioButton>(dialog, choice)->setChecked(true);
    Field<QPushButton>(dialog, "ok")->click();
  };
}

// The text of a message box, then OK.
ModalScript::Step ReadMessage(QString* text) {
  return [text](QWidget* widget) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    ASSERT_NE(box, nullptr);
    *text = box->text();
    box->button(QMessageBox::Ok)->click();
  };
}

// What pdfinfo says of a file; the test fails when the tool is missing
// (scripts/install-deps installs it).
std::string PdfInfo(const std::string& path) {
  QProcess process;
  process.start("pdfinfo", {QString::fromStdString(path)});
  EXPECT_TRUE(process.waitForStarted()) << "pdfinfo is missing: scripts/install-deps installs poppler-utils";
  EXPECT_TRUE(process.waitForFinished());
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput().toStdString();
}

// The value of a "Name:   value" line of pdfinfo's report.
std::string InfoField(const std::string& info, const std::string& name) {
  std::istringstream lines(info);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(name + ":")) continue;
    const size_t value = line.find_first_not_of(' ', name.size() + 1);
    return value == std::string::npos ? std::string() : line.substr(value);
  }
  return {};
}

class PictureExport : public testing::ChartWindowTest {
 protected:
  void SetUp() override {
    ChartWindowTest::SetUp();
    dir_ = fs::temp_directory_path() / ("pulsor-pictures-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    SetExportFileDialogHook([this](const ExportFileRequest& request) {
      requests_.push_back(request);
      if (answers_.empty()) return QString();
      QString path = answers_.front();
      answers_.pop_front();
      return path;
    });
    // Rows A to C over 1 us at ten pixels per nanosecond: far wider than
    // the window, which shows 200 ns on.
    view_ = OpenChart();
    doc().timeAxis.leftTime = 200 * kNs;
    doc().CommitView();
    QTest::qWait(20);
  }
  void TearDown() override {
    SetExportFileDialogHook({});
    fs::remove_all(dir_);
    ChartWindowTest::TearDown();
  }

  CPlsDoc& doc() { return view_->doc(); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Runs a picture command as the export popup would: its enabling pass
  // first; the range dialog and any message answered by `steps`.
  void Run(int id, std::vector<ModalScript::Step> steps) {
    auto* menu = frame_->findChild<QMenu*>("menuExport");
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->aboutToShow();
    QAction* action = nullptr;
    for (QAction* item : menu->actions()) {
      if (item->data().toInt() == id) action = item;
    }
    ASSERT_NE(action, nullptr) << id;
    ASSERT_TRUE(action->isEnabled()) << id;
    const size_t count = steps.size();
    ModalScript script(std::move(steps));
    action->trigger();
    EXPECT_EQ(script.stepsLeft(), 0u) << "of " << count;
    EXPECT_EQ(script.unexpected(), 0);
  }

  // `pulsor render` of the chart as saved now, with `arguments` after the
  // output's name.
  std::string RenderSaved(const std::string& output, std::vector<std::string> arguments) {
    const std::string chart = Path("saved.pzt");
    EXPECT_TRUE(SaveDocumentFile(doc(), chart, nullptr));
    std::vector<std::string> command{"render", chart, output};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine(command, out, err), kExitOk) << err.str();
    return output;
  }

  fs::path dir_;
  CPlsView* view_ = nullptr;
  std::vector<ExportFileRequest> requests_;
  std::deque<QString> answers_;
};

TEST_F(PictureExport, EachFormatIsWrittenAsAFileItsReadersOpen) {
  struct Case {
    int id;
    const char* extension;
    const char* filter;
  };
  const Case cases[] = {
      {ID_EXPORT_PNG, "png", ui::FilterExportPng},
      {ID_EXPORT_SVG, "svg", ui::FilterExportSvg},
      {ID_EXPORT_PDF, "pdf", ui::FilterExportPdf},
  };
  const TimeAxis axis = doc().timeAxis;
  const int width = doc().viewWidth, height = doc().viewHeight;
  // The header band, the three rows and the frame's bottom line.
  const int chartHeight = HeaderHeight(doc()) + 3 * testing::kRowHeight + 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    requests_.clear();
    // Typed without an extension: the format's is added.
    answers_.push_back(Q(Path("picture")));
    Run(c.id, {ChooseRange("rangeVisible")});
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_TRUE(requests_[0].save);
    EXPECT_EQ(requests_[0].caption, Q(ui::ExportSaveCaption));
    EXPECT_EQ(requests_[0].filter, Q(c.filter));
    EXPECT_EQ(requests_[0].extension, c.extension);

    const std::string path = Path(std::string("picture.") + c.extension);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    if (c.id == ID_EXPORT_PNG) {
      EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
      const QImage image(QString::fromStdString(path));
      EXPECT_EQ(image.size(), QSize(width, chartHeight));
    } else if (c.id == ID_EXPORT_SVG) {
      QXmlStreamReader xml(QByteArray::fromStdString(bytes));
      ASSERT_TRUE(xml.readNextStartElement()) << xml.errorString().toStdString();
      EXPECT_EQ(xml.name().toString(), "svg");
      while (!xml.atEnd()) xml.readNext();
      EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    } else {
      EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
      const std::string info = PdfInfo(path);
      EXPECT_EQ(InfoField(info, "Pages"), "1") << info;
      // One chart pixel is one point.
      EXPECT_EQ(InfoField(info, "Page size"),
                std::to_string(width) + " x " + std::to_string(chartHeight) + " pts") << info;
    }
  }
  // The window still shows what it showed.
  EXPECT_EQ(doc().timeAxis, axis);
  EXPECT_EQ(doc().viewWidth, width);
  EXPECT_EQ(doc().viewHeight, height);
  EXPECT_FALSE(doc().IsModified());
}

// The visible range is the window's time range at its zoom: the same
// picture as `pulsor render --range` of the times at the wave area's edges,
// and not the whole chart. The whole chart is what `--fit` draws.
TEST_F(PictureExport, RangesAreTheWindowsAndTheWholeChart) {
  const double left = doc().timeAxis.leftTime - doc().timeAxis.originTime;
  const double right = XToOffset(doc(), doc().viewWidth);
  ASSERT_EQ(left, 200 * kNs);
  ASSERT_LT(right, 1000 * kNs);  // the window does not reach the chart's end
  const std::string range = std::to_string(static_cast<long long>(left)) + "ps:" +
                            std::to_string(static_cast<long long>(right)) + "ps";
  const std::string width = std::to_string(doc().viewWidth);
  const QImage visibleByCommandLine(
      QString::fromStdString(RenderSaved(Path("range.png"), {"--width", width, "--range", range})));
  const QImage chartByCommandLine(QString::fromStdString(RenderSaved(Path("fit.png"), {"--width", width, "--fit"})));

  answers_.push_back(Q(Path("visible.png")));
  Run(ID_EXPORT_PNG, {ChooseRange("rangeVisible")});
  answers_.push_back(Q(Path("chart.png")));
  Run(ID_EXPORT_PNG, {ChooseRange("rangeChart")});
  const QImage visible(Q(Path("visible.png")));
  const QImage chart(Q(Path("chart.png")));
  ASSERT_FALSE(visible.isNull());
  ASSERT_FALSE(chart.isNull());
  EXPECT_EQ(visible.width(), doc().viewWidth);
  EXPECT_EQ(visible.width() - WaveLeft(doc()), static_cast<int>((right - left) / TimePerPixel(doc())));
  EXPECT_TRUE(visible == visibleByCommandLine.convertToFormat(visible.format()));
  EXPECT_TRUE(chart == chartByCommandLine.convertToFormat(chart.format()));
  EXPECT_FALSE(visible == chart);
}

TEST_F(PictureExport, TheRangeChosenIsOfferedNextTimeAndCancelWritesNothing) {
  QString second, third;
  answers_.push_back(Q(Path("one.svg")));
  Run(ID_EXPORT_SVG, {ChooseRange("rangeChart")});
  answers_.push_back(Q(Path("two.pdf")));
  Run(ID_EXPORT_PDF, {ChooseRange("rangeVisible", &second)});
  // Cancel in the range dialog asks for no file; an empty answer of the
  // save dialog writes none.
  Run(ID_EXPORT_PNG, {modal::Cancel});
  Run(ID_EXPORT_PNG, {ChooseRange("rangeVisible", &third)});
  EXPECT_EQ(second, "rangeChart");
  EXPECT_EQ(third, "rangeVisible");
  EXPECT_EQ(requests_.size(), 3u);
  EXPECT_TRUE(fs::exists(Path("one.svg")));
  EXPECT_TRUE(fs::exists(Path("two.pdf")));
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 2u);
}

// A folder that cannot be written: the writer's message is shown and no
// file is left, neither the picture nor a temporary one beside it.
TEST_F(PictureExport, AFailedWriteShowsWhyAndLeavesNoFile) {
  ASSERT_TRUE(WriteFileAtomically(Path("plain"), "a file, not a folder"));
  const std::string cases[] = {
      Path("missing/out.png"),  // a folder that is not there
      Path("plain/out.svg"),    // a file where the folder should be
      "/proc/pulsor-picture.pdf",  // a folder nobody writes, root neither
  };
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    const int id = path.ends_with(".png") ? ID_EXPORT_PNG : path.ends_with(".svg") ? ID_EXPORT_SVG : ID_EXPORT_PDF;
    std::string expected;
    ASSERT_FALSE(WriteFileAtomically(path, "x", &expected));
    QString shown;
    answers_.push_back(QString::fromStdString(path));
    Run(id, {ChooseRange("rangeVisible"), ReadMessage(&shown)});
    EXPECT_EQ(shown, Q(expected));
    EXPECT_FALSE(fs::exists(path));
  }
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 1u);  // "plain" alone
}

}  // namespace
}  // namespace pulsor
