// `pulsor render --pages`: the printed pages of a chart as a PDF, counted
// and looked at with poppler's own tools.

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "../print_chart.h"
#include "app/cli/command_line.h"
#include "document/document_file.h"

namespace pulsor {
namespace {

namespace fs = std::filesystem;
using testing::ColouredPixels;
using testing::MakePrintChart;

// A tool's standard output; none when the tool is not installed or fails.
std::optional<QString> RunTool(const char* program, const QStringList& args) {
  // The program is looked up on the search path first, so a missing tool gives no value instead of
  // a failed start.
  const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
  if (path.isEmpty()) return std::nullopt;
  QProcess process;
  process.start(path, args);
  // A run waits at most 60000 ms; a timeout and a nonzero exit code both give no value, which the
  // caller's has_value assertion catches.
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return std::nullopt;
  return QString::fromUtf8(process.readAllStandardOutput());
}

bool Installed(const char* program) { return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty(); }

// Each test gets a fresh directory under the temp directory, named by process id, holding
// chart.pzt saved from MakePrintChart; TearDown removes the directory with every output in it.
class RenderPages : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pulsor-pages-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    CPlsDoc doc;
    MakePrintChart(doc);
    std::string message;
    // On failure the message filled in by SaveDocumentFile is shown.
    ASSERT_TRUE(SaveDocumentFile(doc, Path("chart.pzt"), &message)) << message;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const char* name) const { return (dir_ / name).string(); }

  // Runs `render chart.pzt OUT` with the extra options in process, keeps the error text in errors_
  // so assertions can print it, and returns the exit status.
  int Render(std::vector<std::string> extra, const char* out = "pages.pdf") {
    std::vector<std::string> args = {"render", Path("chart.pzt"), Path(out)};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream stdOut, stdErr;
    const int status = RunCommandLine(args, stdOut, stdErr);
    errors_ = stdErr.str();
    return status;
  }

  fs::path dir_;
  std::string errors_;
};

TEST_F(RenderPages, OnePdfPagePerPrintedPageOnA4) {
  if (!Installed("pdfinfo")) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  ASSERT_EQ(Render({"--pages"}), kExitOk) << errors_;
  const std::optional<QString> info = RunTool("pdfinfo", {QString::fromStdString(Path("pages.pdf"))});
  ASSERT_TRUE(info.has_value());
  // The print chart must give six pages; the pattern requires a newline right after the 6, so a
  // count such as 60 does not match.
  EXPECT_TRUE(info->contains(QRegularExpression("Pages:\\s+6\\n"))) << info->toStdString();
  EXPECT_TRUE(info->contains("(A4)")) << info->toStdString();
}

// The chart prints in colour by its own setting; the option makes this run
// monochrome.
TEST_F(RenderPages, MonochromeOptionPrintsBlackOnWhite) {
  if (!Installed("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  const struct {
    std::vector<std::string> args;
    bool coloured;
  } cases[] = {{{"--pages"}, true}, {{"--pages", "--monochrome"}, false}};
  // Both cases write pages.pdf and page.png at the same paths, so the second run overwrites the
  // first; SCOPED_TRACE labels failures with the last option.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    ASSERT_EQ(Render(c.args), kExitOk) << errors_;
    const QString png = QString::fromStdString(Path("page"));
    // Only page 1 is rasterised, at 50 dpi; with -singlefile pdftoppm adds just ".png" to the
    // given name, which is why the image is read from png + ".png".
    ASSERT_TRUE(RunTool("pdftoppm", {"-r", "50", "-f", "1", "-l", "1", "-singlefile", "-png",
                                     QString::fromStdString(Path("pages.pdf")), png})
                    .has_value());
    const QImage page(png + ".png");
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(ColouredPixels(page) > 0, c.coloured);
  }
}

// --pages with a PNG output, --monochrome without --pages, and --width or --fit together with
// --pages must each end in kExitUsage.
TEST_F(RenderPages, RefusesWhatDoesNotGoWithPages) {
  const struct {
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      {{"--pages"}, "pages.png"},
      {{"--monochrome"}, "pages.pdf"},
      {{"--pages", "--width", "300"}, "pages.pdf"},
      {{"--pages", "--fit"}, "pages.pdf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Render(c.args, c.out), kExitUsage) << c.args.back() << " " << c.out;
    // A refused call must not leave an output file; no earlier case creates one, so the check is
    // meaningful each time.
    EXPECT_FALSE(fs::exists(Path(c.out)));
  }
}

}  // namespace
}  // namespace pulsor
