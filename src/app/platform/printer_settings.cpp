/*
 * Translates between the dev* print settings, which use Windows-style paper, orientation, colour
 * and duplex codes, and a QPrinter. StoredPageSize and StoredOrientation read the page back and
 * fall back to A4 portrait when the settings are off or unusable. SetUpPrinter applies the
 * settings and falls back to PDF output when no printer can be used. StorePrinter writes a
 * printer's setup back into the settings, with each number rounded and clamped to 16 bits.
 */
#include "app/platform/printer_settings.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace pulsor {

namespace {

// Windows' code of a paper of its own size.
constexpr int kUserPaper = 256;
constexpr int kPortrait = 1, kLandscape = 2;
constexpr int kMonochrome = 1, kColor = 2;
constexpr int kSimplex = 1, kDuplexLong = 2, kDuplexShort = 3;

// Rounds, then clamps to the int16_t range: 2969.6 gives 2970 and 40000 gives 32767.
int16_t ToShort(double value) {
  return static_cast<int16_t>(std::clamp(std::lround(value), static_cast<long>(std::numeric_limits<int16_t>::min()),
                                         static_cast<long>(std::numeric_limits<int16_t>::max())));
}

bool Installed(const QString& name) { return QPrinterInfo::availablePrinterNames().contains(name); }

}  // namespace

QPageSize StoredPageSize(const PrintSettings& settings) {
  if (settings.devEnable == 1) {
    // A non-positive code, or one QPageSize does not know, ends up as Custom.
    const QPageSize::PageSizeId id =
        settings.devPaperSize > 0 ? QPageSize::id(settings.devPaperSize) : QPageSize::Custom;
    if (id != QPageSize::Custom) return QPageSize(id);
    // Sizes of the paper's own size are kept in tenths of a millimetre, so 2100 by 2970 gives 210
    // by 297 mm.
    if (settings.devPaperSize == kUserPaper && settings.devPaperWidth > 0 && settings.devPaperLength > 0) {
      return QPageSize(QSizeF(settings.devPaperWidth / 10.0, settings.devPaperLength / 10.0), QPageSize::Millimeter);
    }
  }
  return QPageSize(QPageSize::A4);
}

QPageLayout::Orientation StoredOrientation(const PrintSettings& settings) {
  return settings.devEnable == 1 && settings.devOrientation == kLandscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait;
}

bool SetUpPrinter(const PrintSettings& settings, QPrinter& printer) {
  // Without a printer the pages still go somewhere: a PDF file, which the
  // preview shows and its print button writes.
  if (QPrinterInfo::availablePrinterNames().isEmpty()) printer.setOutputFormat(QPrinter::PdfFormat);
  if (settings.devEnable == 1) {
    const QString name = QString::fromStdString(settings.devName);
    // The stored name is used only for native output and only if that printer is installed.
    if (!name.isEmpty() && printer.outputFormat() == QPrinter::NativeFormat && Installed(name)) {
      printer.setPrinterName(name);
    }
    printer.setPageSize(StoredPageSize(settings));
    printer.setPageOrientation(StoredOrientation(settings));
    // Zero copies, any other colour code, any other duplex code and a zero quality each leave the
    // printer's own setting in place.
    if (settings.devCopies > 0) printer.setCopyCount(settings.devCopies);
    if (settings.devColor == kMonochrome) printer.setColorMode(QPrinter::GrayScale);
    if (settings.devColor == kColor) printer.setColorMode(QPrinter::Color);
    switch (settings.devDuplex) {
      case kSimplex: printer.setDuplex(QPrinter::DuplexNone); break;
      case kDuplexLong: printer.setDuplex(QPrinter::DuplexLongSide); break;
      case kDuplexShort: printer.setDuplex(QPrinter::DuplexShortSide); break;
      default: break;
    }
    if (settings.devQuality > 0) printer.setResolution(settings.devQuality);
  }
  if (!printer.isValid()) printer.setOutputFormat(QPrinter::PdfFormat);
  // Fails when the printer is still invalid or its printable area is empty at its resolution.
  return printer.isValid() && !printer.pageLayout().paintRectPixels(printer.resolution()).isEmpty();
}

void StorePrinter(const QPrinter& printer, PrintSettings& settings) {
  settings.devEnable = 1;
  // PDF output stores an empty printer name.
  settings.devName = printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName().toStdString() : "";
  const QPageLayout layout = printer.pageLayout();
  settings.devOrientation = layout.orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
  const QPageSize size = layout.pageSize();
  // A page size that is not valid is stored as kUserPaper, with its size in tenths of a millimetre
  // below.
  settings.devPaperSize = ToShort(size.isValid() ? size.windowsId() : kUserPaper);
  const QSizeF mm = size.size(QPageSize::Millimeter);
  settings.devPaperWidth = ToShort(mm.width() * 10);
  settings.devPaperLength = ToShort(mm.height() * 10);
  settings.devCopies = ToShort(std::max(1, printer.copyCount()));
  settings.devColor = printer.colorMode() == QPrinter::Color ? kColor : kMonochrome;
  switch (printer.duplex()) {
    case QPrinter::DuplexLongSide: settings.devDuplex = kDuplexLong; break;
    case QPrinter::DuplexShortSide: settings.devDuplex = kDuplexShort; break;
    default: settings.devDuplex = kSimplex; break;
  }
  settings.devQuality = ToShort(printer.resolution());
  // The scale is always stored as 100.
  settings.devScale = 100;
}

}  // namespace pulsor
