/*
 * Drives the `render` command in process and checks the files it writes. One test renders an
 * example chart to PNG, SVG and PDF, checks each with its own reader, then checks two calls that
 * must be refused. A parameterised test renders each crafted chart found in the test data
 * directory at the size the command chooses, and requires the picture to load and to stay within
 * 32767 pixels each way.
 */
#include <QImage>
#include <QSvgRenderer>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "document/atomic_file.h"

namespace pulsor {
namespace {

namespace fs = std::filesystem;

TEST(Render, WritesPngSvgAndPdfOfAChart) {
  fs::path dir = fs::temp_directory_path() / ("pulsor-render-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string chart = std::string(PULSOR_SOURCE_DIR) + "/examples/example.pzt";
  // Each format goes to a file of its own in the same directory, with the same options; the kind
  // of file follows from the name's extension.
  for (const char* name : {"chart.png", "chart.svg", "chart.pdf"}) {
    std::ostringstream out, err;
    std::string path = (dir / name).string();
    ASSERT_EQ(RunCommandLine({"render", chart, path, "--width", "900", "--fit"}, out, err), kExitOk) << err.str();
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes)) << name;
    ASSERT_FALSE(bytes.empty()) << name;
  }
  QImage png(QString::fromStdString((dir / "chart.png").string()));
  // With --width 900 the PNG must come out exactly 900 pixels wide.
  ASSERT_EQ(png.width(), 900);
  int dark = 0;
  for (int y = 0; y < png.height(); ++y) {
    for (int x = 0; x < png.width(); ++x) dark += qGray(png.pixel(x, y)) < 128;
  }
  // Pixels with a grey level below 128 count as dark; at 900 pixels wide the chart needs more than
  // 4500 of them to pass.
  EXPECT_GT(dark, png.width() * 5);  // waveforms, texts and lines, not an empty page
  QSvgRenderer svg(QString::fromStdString((dir / "chart.svg").string()));
  EXPECT_TRUE(svg.isValid());
  std::string pdf;
  ASSERT_TRUE(ReadWholeFile((dir / "chart.pdf").string(), pdf));
  // rfind starting at position 0 only tests whether the bytes begin with the "%PDF" header.
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);

  std::ostringstream out, err;
  // A .bmp output name and the --range 5ns call must both end with kExitUsage instead of writing a
  // file.
  EXPECT_EQ(RunCommandLine({"render", chart, (dir / "chart.bmp").string()}, out, err), kExitUsage);
  EXPECT_EQ(RunCommandLine({"render", chart, (dir / "x.png").string(), "--range", "5ns"}, out, err), kExitUsage);
  fs::remove_all(dir);
}

// The crafted charts of tests/data/crafted (one absurd width, height, font,
// pen or position each; see tests/view/draw/crafted_charts_test.cpp) render at
// the size the command picks by itself, which stays a picture that can be
// held: no overflow, no endless dash loop, no image of billions of pixels.
std::vector<std::string> CraftedCharts() {
  // Runs when the tests are registered; only .pzt files are kept, and sorting fixes the order and
  // names of the instances whatever order the directory lists them in.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(std::string(PULSOR_TEST_DATA) + "/crafted")) {
    if (entry.path().extension() == ".pzt") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class RenderCrafted : public ::testing::TestWithParam<std::string> {};

TEST_P(RenderCrafted, FinishesWithAPictureOfBoundedSize) {
  const std::string chart = std::string(PULSOR_TEST_DATA) + "/crafted/" + GetParam();
  const fs::path png = fs::temp_directory_path() / ("pulsor-crafted-" + std::to_string(::getpid()) + ".png");
  std::ostringstream out, err;
  // No --width or --height is passed, so the command picks the size by itself.
  ASSERT_EQ(RunCommandLine({"render", chart, png.string()}, out, err), kExitOk) << err.str();
  QImage image(QString::fromStdString(png.string()));
  // The file is removed before the assertions, so a failing check still leaves no PNG behind.
  fs::remove(png);
  ASSERT_FALSE(image.isNull());
  EXPECT_LE(image.width(), 32767);
  EXPECT_LE(image.height(), 32767);
}

// Each instance is named by its file name up to the first dot, so "x.pzt" becomes "x".
INSTANTIATE_TEST_SUITE_P(Charts, RenderCrafted, ::testing::ValuesIn(CraftedCharts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param.substr(0, info.param.find('.'));
                         });

}  // namespace
}  // namespace pulsor
