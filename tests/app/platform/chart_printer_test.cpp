// The page printer on a raster page of one chart pixel per pixel (a
// 100-dpi sheet), and the printer a chart keeps in its print settings.

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <gtest/gtest.h>

#include "../print_chart.h"
#include "app/platform/chart_printer.h"
#include "app/platform/printer_settings.h"

namespace pulsor {
namespace {

using testing::ColouredPixels;
using testing::kPrintChartPages;
using testing::kRed;
using testing::MakePrintChart;

// A4 at 100 dpi: the chart pixels of a sheet without printer margins.
const QSize kA4(826, 1169);
const PageTexts kTexts{"2024/05/06(Mon)  07:08:09", "chart.pzt"};

struct PrintedPages {
  int printed = 0;
  int sheetsStarted = 0;
  QImage last;
};

PrintedPages PrintOnA4(CPlsDoc& doc, PageRange range) {
  PrintedPages result;
  result.last = QImage(kA4, QImage::Format_RGB32);
  result.last.fill(Qt::white);
  QPainter painter(&result.last);
  PageTarget target{&painter, 100, kA4, [&result] {
                      ++result.sheetsStarted;
                      result.last.fill(Qt::white);
                      return true;
                    }};
  result.printed = PrintChartPages(target, doc, kTexts, range);
  return result;
}

TEST(ChartPrinter, PrintsThePagesOfTheRangeOnePerSheet) {
  CPlsDoc doc;
  MakePrintChart(doc);
  const struct {
    PageRange range;
    int pages;
  } cases[] = {{{}, kPrintChartPages}, {{2, 4}, 3}, {{5, 0}, 2}, {{6, 99}, 1}, {{7, 9}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.range.from << ".." << c.range.to);
    const PrintedPages pages = PrintOnA4(doc, c.range);
    EXPECT_EQ(pages.printed, c.pages);
    EXPECT_EQ(pages.sheetsStarted, std::max(c.pages - 1, 0));
  }
}

// A page printed monochrome has no coloured pixel although row 0 is red; in
// colour the red shows. Either way the chart is as it was afterwards.
TEST(ChartPrinter, MonochromePagesAndTheDisplayPutBack) {
  for (const bool monochrome : {true, false}) {
    SCOPED_TRACE(monochrome ? "monochrome" : "colour");
    CPlsDoc doc;
    MakePrintChart(doc);
    doc.printSettings.monochrome = monochrome ? 1 : 0;
    doc.viewWidth = 700;
    doc.viewHeight = 300;
    doc.timeAxis.leftTime = 20 * testing::kNs;
    doc.firstRow = 3;
    const PrintedPages pages = PrintOnA4(doc, {1, 1});
    ASSERT_EQ(pages.printed, 1);
    EXPECT_EQ(ColouredPixels(pages.last) == 0, monochrome);
    EXPECT_EQ(doc.signals[0].color, kRed);
    EXPECT_EQ(doc.signals[0].edges[1].color(), kRed);
    EXPECT_EQ(doc.viewWidth, 700);
    EXPECT_EQ(doc.viewHeight, 300);
    EXPECT_EQ(doc.timeAxis.leftTime, 20 * testing::kNs);
    EXPECT_EQ(doc.firstRow, 3);
    EXPECT_EQ(doc.logColumnWidth, 32);
  }
}

// What the page setup keeps comes back as the same printer: paper by its
// Windows code (or its own size), orientation, copies and colour. (The PDF
// printer of the tests has one side only, so the sides are not compared.)
TEST(PrinterSettings, StoredPrinterComesBackAsTheSamePrinter) {
  const struct {
    int16_t paper, orientation, width, length;
    QPageSize::PageSizeId id;
  } cases[] = {
      {9, 1, 2100, 2970, QPageSize::A4},
      {1, 2, 2159, 2794, QPageSize::Letter},
      {13, 1, 1820, 2570, QPageSize::JisB5},
      {256, 2, 1000, 1500, QPageSize::Custom},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paper);
    PrintSettings settings;
    settings.devEnable = 1;
    settings.devPaperSize = c.paper;
    settings.devOrientation = c.orientation;
    settings.devPaperWidth = c.width;
    settings.devPaperLength = c.length;
    settings.devCopies = 3;
    settings.devColor = 1;
    QPrinter printer(QPrinter::HighResolution);
    ASSERT_TRUE(SetUpPrinter(settings, printer));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), c.id);
    EXPECT_EQ(printer.pageLayout().orientation(), c.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);

    PrintSettings stored;
    StorePrinter(printer, stored);
    EXPECT_EQ(stored.devEnable, 1);
    EXPECT_EQ(stored.devPaperSize, c.paper);
    EXPECT_EQ(stored.devOrientation, c.orientation);
    EXPECT_NEAR(stored.devPaperWidth, c.width, 1);
    EXPECT_NEAR(stored.devPaperLength, c.length, 1);
    EXPECT_EQ(stored.devCopies, 3);
    EXPECT_EQ(stored.devColor, 1);
  }
  // Without stored settings (or with a code that names no paper) the paper
  // is A4 portrait.
  PrintSettings none;
  EXPECT_EQ(StoredPageSize(none).id(), QPageSize::A4);
  none.devPaperSize = 8;  // A3, but the settings are not enabled
  EXPECT_EQ(StoredPageSize(none).id(), QPageSize::A4);
  none.devEnable = 1;
  none.devPaperSize = 9999;
  EXPECT_EQ(StoredPageSize(none).id(), QPageSize::A4);
  EXPECT_EQ(StoredOrientation(none), QPageLayout::Portrait);
}

}  // namespace
}  // namespace pulsor
