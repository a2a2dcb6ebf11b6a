#pragma once
// Printing a chart page by page on a QPainter: the printer of the print
// command and its preview, and the PDF writer of `pulsor render --pages`.
// Each page is drawn by the chart's own Draw on the printer's painter (never
// a picture of the window), so lines, hatching and texts stay vectors and
// scale with the paper.

#include <QSize>
#include <functional>

#include "view/print/print_layout.h"

class QPainter;
class QPagedPaintDevice;

namespace pulsor {

// The pages to print, from 1, both included; 0 for either end means the
// first or the last page.
struct PageRange {
  int from = 0;
  int to = 0;
};

// Where the pages go.
struct PageTarget {
  QPainter* painter = nullptr;  // active, its origin at the printable area's top left
  double dotsPerInch = 100;     // of the device the painter paints on
  QSize pageSize;               // the printable area in chart pixels (hundredths of an inch)
  // Starts the next sheet; false stops the run. Not called before the first
  // page.
  std::function<bool()> newPage;
};

// Prints the pages of `range` within a print session (the display state is
// back when it returns). Gives the number of pages printed.
int PrintChartPages(const PageTarget& target, CPlsDoc& doc, const PageTexts& texts, PageRange range = {});

// The printable area of a printer or PDF writer's page in chart pixels.
QSize PrintablePageSize(const QPagedPaintDevice& device);

// Prints on a paged device; `painter` is active on it.
int PrintChartOn(QPainter& painter, QPagedPaintDevice& device, CPlsDoc& doc, const PageTexts& texts,
                 PageRange range = {});

// Prints the cursor list's table with its print fonts: as many rows on a
// page as fit below the header, which every page repeats. Gives the number
// of pages printed.
int PrintCursorListOn(QPainter& painter, QPagedPaintDevice& device, const CPlsDoc& doc);

}  // namespace pulsor
