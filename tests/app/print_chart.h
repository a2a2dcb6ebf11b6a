#pragma once
// A chart for print tests, about 2.5 pages wide and 1.2 pages high on A4
// portrait with the default margins, so it prints on 3 x 2 = 6 pages.
//
// On A4 (826 x 1169 chart pixels) the margins of 10 mm (39 pixels; the right
// one is 20 mm wider, 118 pixels) and the columns without the Log column
// (152 pixels) leave a strip of 517 pixels of waveform; at the print zoom of
// ten pixels per nanosecond the 130 ns of the chart are 1300 pixels, 2.5
// strips. The title and footer lines and the ruler band leave a band of about
// 1000 pixels for rows; the 50 rows of 24 pixels are 1200, 1.2 bands. Printer
// margins of up to 20 mm a side still give 3 x 2 pages.
//
// Row 0 is red, every change point of it too. The origin marker is black:
// monochrome print keeps the marker's own colour, and the tests look at the
// colours of the rows.

#include <QImage>
#include <string>

#include "../view/view_chart.h"
#include "document/document.h"

namespace pulsor::testing {

inline constexpr int kPrintChartPages = 6;
inline constexpr int32_t kRed = 0x0000FF;

inline void MakePrintChart(CPlsDoc& doc) {
  doc.ResetDocument();
  for (int i = 0; i < 50; ++i) {
    CSignal row = ToggleRow(("S" + std::to_string(i)).c_str(), 130);
    if (i == 0) {
      row.color = kRed;
      for (SEdge& edge : row.edges) edge.SetColor(kRed);
    }
    doc.AppendSignal(row);
  }
  UseTenPixelsPerNs(doc.timeAxis);
  TimeAxis& axis = doc.timeAxis;
  axis.printTickSpacing = axis.tickSpacing;
  axis.printTickTime = axis.tickTime;
  axis.printTickStep = axis.tickStep;
  axis.originColor = 0;
  doc.printSettings.devEnable = 1;
  doc.printSettings.devPaperSize = 9;  // A4
  doc.printSettings.devOrientation = 1;
  doc.printSettings.monochrome = 0;
}

// Pixels of some colour (not a grey): red, green and blue more than a
// quarter apart, which the grey edges of smoothed black text never are.
inline int ColouredPixels(const QImage& image) {
  int coloured = 0;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y) {
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb p = rgb.pixel(x, y);
      const int hi = std::max({qRed(p), qGreen(p), qBlue(p)}), lo = std::min({qRed(p), qGreen(p), qBlue(p)});
      coloured += hi - lo > 64;
    }
  }
  return coloured;
}

}  // namespace pulsor::testing
