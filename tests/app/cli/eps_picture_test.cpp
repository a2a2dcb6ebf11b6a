// The EPS file, drawn by Ghostscript, against the editor's own picture of the
// same chart: the lines of one must lie on the lines of the other.

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/cli/command_line.h"
#include "document/document_file.h"
#include "export/eps_writer.h"

namespace pulsor {
namespace {

namespace fs = std::filesystem;

bool Dark(QRgb pixel) { return qGray(pixel) < 140; }

// Share of the dark pixels of `a` that have a dark pixel of `b` within
// `reach` pixels.
double Covered(const QImage& a, const QImage& b, int reach) {
  long dark = 0, near = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (!Dark(a.pixel(x, y))) continue;
      ++dark;
      bool found = false;
      for (int dy = -reach; dy <= reach && !found; ++dy) {
        for (int dx = -reach; dx <= reach && !found; ++dx) {
          int bx = x + dx, by = y + dy;
          found = bx >= 0 && by >= 0 && bx < b.width() && by < b.height() && Dark(b.pixel(bx, by));
        }
      }
      near += found;
    }
  }
  return dark == 0 ? 0.0 : static_cast<double>(near) / static_cast<double>(dark);
}

TEST(EpsPicture, GhostscriptDrawsWhatTheEditorDraws) {
  if (std::system("gs --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "Ghostscript is not installed";
  fs::path dir = fs::temp_directory_path() / ("pulsor-eps-picture-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string chart = std::string(PULSOR_SOURCE_DIR) + "/examples/bus-cycle.pzt";

  CPlsDoc doc;
  ASSERT_TRUE(LoadDocumentFile(doc, chart).ok());
  EpsExportOptions options = EpsExportOptions::FromSettings(doc.exportSettings);
  std::string eps = (dir / "chart.eps").string();
  ASSERT_TRUE(WriteEps(doc, options, eps).done());
  EpsPageSize page;
  ASSERT_TRUE(MeasureEpsPage(doc, doc.timeAxis.leftTime, doc.ChartEndTime(), page));

  std::string fromGs = (dir / "gs.png").string();
  std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -g" + std::to_string(page.width) + "x" +
                        std::to_string(page.height) + " -sOutputFile=" + fromGs + " " + eps;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::string fromEditor = (dir / "editor.png").string();
  std::ostringstream out, err;
  ASSERT_EQ(RunCommandLine({"render", chart, fromEditor, "--width", std::to_string(page.width), "--height",
                            std::to_string(page.height)},
                           out, err),
            kExitOk)
      << err.str();

  QImage gs(QString::fromStdString(fromGs)), editor(QString::fromStdString(fromEditor));
  ASSERT_FALSE(gs.isNull());
  ASSERT_FALSE(editor.isNull());
  ASSERT_EQ(gs.size(), editor.size());
  // Fonts differ (the file names a PostScript font), lines must not.
  EXPECT_GT(Covered(gs, editor, 2), 0.8);
  EXPECT_GT(Covered(editor, gs, 2), 0.8);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pulsor
