#include <QImage>
#include <QSvgRenderer>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

#include "app/cli/command_line.h"
#include "document/atomic_file.h"

namespace pulsor {
namespace {

namespace fs = std::filesystem;

TEST(Render, WritesPngSvgAndPdfOfAChart) {
  fs::path dir = fs::temp_directory_path() / ("pulsor-render-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string chart = std::string(PULSOR_SOURCE_DIR) + "/examples/example.pzt";
  for (const char* name : {"chart.png", "chart.svg", "chart.pdf"}) {
    std::ostringstream out, err;
    std::string path = (dir / name).string();
    ASSERT_EQ(RunCommandLine({"render", chart, path, "--width", "900", "--fit"}, out, err), kExitOk) << err.str();
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes)) << name;
    ASSERT_FALSE(bytes.empty()) << name;
  }
  QImage png(QString::fromStdString((dir / "chart.png").string()));
  ASSERT_EQ(png.width(), 900);
  int dark = 0;
  for (int y = 0; y < png.height(); ++y) {
    for (int x = 0; x < png.width(); ++x) dark += qGray(png.pixel(x, y)) < 128;
  }
  EXPECT_GT(dark, png.width() * 5);  // waveforms, texts and lines, not an empty page
  QSvgRenderer svg(QString::fromStdString((dir / "chart.svg").string()));
  EXPECT_TRUE(svg.isValid());
  std::string pdf;
  ASSERT_TRUE(ReadWholeFile((dir / "chart.pdf").string(), pdf));
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);

  std::ostringstream out, err;
  EXPECT_EQ(RunCommandLine({"render", chart, (dir / "chart.bmp").string()}, out, err), kExitUsage);
  EXPECT_EQ(RunCommandLine({"render", chart, (dir / "x.png").string(), "--range", "5ns"}, out, err), kExitUsage);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pulsor
