#pragma once
// The printer a chart keeps in its print settings, and Qt's printer.
//
// The chart file keeps the printer in the members a Windows print set-up
// fills, so a chart keeps its printer wherever it is opened. They are read
// and written with the same meanings:
//   devName         the printer's name (Qt's printer name)
//   devOrientation  1 portrait, 2 landscape
//   devPaperSize    the Windows paper code (QPageSize::windowsId(): 9 A4,
//                   1 Letter, 8 A3, 13 B5 (JIS), ...); 256 a size of its own,
//                   then given by
//   devPaperWidth,  the paper's width and length in tenths of a millimetre
//   devPaperLength  (portrait; kept for every paper)
//   devCopies       the number of copies
//   devColor        1 monochrome, 2 colour
//   devDuplex       1 one-sided, 2 two-sided along the long edge, 3 along the
//                   short edge
//   devQuality      the resolution in dots per inch (a negative Windows
//                   quality code is kept and left alone)
//   devScale        100; Qt's printer has no scale of its own, so it is kept
//                   and not applied

#include <QPageLayout>
#include <QPageSize>

#include "document/document.h"

class QPrinter;

namespace pulsor {

// The paper the settings name: devPaperSize when the printer settings are
// enabled and the code (or the size of its own) reads, else A4.
QPageSize StoredPageSize(const PrintSettings& settings);
QPageLayout::Orientation StoredOrientation(const PrintSettings& settings);

// Sets `printer` up from the settings (when devEnable is 1; otherwise the
// printer stays Qt's default). A printer name that is not installed leaves
// the default printer. Without any printer the output goes to a PDF file,
// so the preview still has pages to show. False when no page can be set up
// at all.
bool SetUpPrinter(const PrintSettings& settings, QPrinter& printer);

// Keeps `printer` in the settings: devEnable becomes 1 and every dev member
// takes the printer's value.
void StorePrinter(const QPrinter& printer, PrintSettings& settings);

}  // namespace pulsor
