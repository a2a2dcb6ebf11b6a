#include "app/platform/chart_printer.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

#include "app/platform/qpainter_surface.h"
#include "measure/cursor_list_table.h"
#include "view/draw/draw.h"

namespace pulsor {

namespace {

// One chart pixel is a hundredth of an inch on paper.
constexpr double kChartPixelsPerInch = 100;

// The chart of one page: Draw paints from (0, 0) up to the page's view
// size, so it is moved to the chart's place on the page and kept inside it.
void DrawPageChart(QPainter& painter, DrawSurface& surface, const CPlsDoc& doc, const PageView& page) {
  painter.translate(page.chart.left, page.chart.top);
  painter.setClipRect(QRect(0, 0, page.chart.Width(), page.chart.Height()));
  DrawOptions options;
  options.printing = true;
  Draw(surface, doc, options);
  // Undone by hand rather than by save and restore: the surface keeps the
  // pen it set last, and a restore would take it away behind its back.
  painter.setClipping(false);
  painter.translate(-page.chart.left, -page.chart.top);
}

}  // namespace

int PrintChartPages(const PageTarget& target, CPlsDoc& doc, const PageTexts& texts, PageRange range) {
  QPainter& painter = *target.painter;
  PrintSession session(doc);
  painter.save();
  const double scale = target.dotsPerInch / kChartPixelsPerInch;
  painter.scale(scale, scale);
  int printed = 0;
  {
    QPainterSurface surface(painter, true);
    const int lineHeight = surface.MeasureText("calc", PrintTitleFont(doc)).height;
    const PrintLayout layout = Paginate(doc, target.pageSize.width(), target.pageSize.height(), lineHeight);
    const int last = range.to > 0 ? std::min(range.to, layout.PageCount()) : layout.PageCount();
    for (int number = std::max(range.from, 1); number <= last; ++number) {
      if (printed > 0 && target.newPage && !target.newPage()) break;
      const PageView page = ShowPage(doc, layout, number);
      DrawPageChart(painter, surface, doc, page);
      DrawPageFrame(surface, doc, layout, page, texts);
      ++printed;
    }
  }
  painter.restore();
  return printed;
}

QSize PrintablePageSize(const QPagedPaintDevice& device) {
  // Printers and PDF writers have one resolution for both directions.
  const int dpi = std::max(1, device.logicalDpiX());
  const QRect paint = device.pageLayout().paintRectPixels(dpi);
  return QSize(static_cast<int>(paint.width() * kChartPixelsPerInch / dpi),
               static_cast<int>(paint.height() * kChartPixelsPerInch / dpi));
}

int PrintChartOn(QPainter& painter, QPagedPaintDevice& device, CPlsDoc& doc, const PageTexts& texts,
                 PageRange range) {
  PageTarget target;
  target.painter = &painter;
  target.dotsPerInch = device.logicalDpiX();
  target.pageSize = PrintablePageSize(device);
  target.newPage = [&device] { return device.newPage(); };
  return PrintChartPages(target, doc, texts, range);
}

int PrintCursorListOn(QPainter& painter, QPagedPaintDevice& device, const CPlsDoc& doc) {
  painter.save();
  const double scale = device.logicalDpiX() / kChartPixelsPerInch;
  painter.scale(scale, scale);
  int pages = 0;
  {
    QPainterSurface surface(painter, true);
    const CursorTableStyle style = PrintTableStyle(doc.cursorList);
    const CursorTableLayout layout = LayoutCursorTable(surface, doc, style);
    const QSize page = PrintablePageSize(device);
    // At least one row a page, however large the fonts.
    const size_t perPage =
        static_cast<size_t>(std::max(1, (page.height() - layout.headerHeight - 1) / std::max(1, layout.rowHeight)));
    size_t first = 0;
    do {
      if (pages > 0 && !device.newPage()) break;
      DrawCursorTable(surface, doc, style, layout, 0, 0, first, first + perPage);
      ++pages;
      first += perPage;
    } while (first < layout.rows);
  }
  painter.restore();
  return pages;
}

}  // namespace pulsor
