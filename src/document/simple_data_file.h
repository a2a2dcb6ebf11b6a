#pragma once
// The simple data file (.pzd): a line-oriented text form of a chart. A few
// common parameters ("$version", "$timeunit", "$timeperdot", "$edgeangle",
// "$grid") and, per row, one header line ("$signal", "$clock", "$bus")
// followed by data lines of change points. Only bit signals, clocks and buses
// travel through it.

#include <ctime>
#include <string>
#include <string_view>

#include "document/document.h"
#include "document/document_file.h"
#include "model/waveform_ops.h"

namespace pulsor {

// True for a name ending in ".pzd", letters in any case.
bool IsSimpleDataPath(std::string_view path);

struct SimpleDataReadOptions {
  // Absolute time at the right edge of the window the chart opens in; the
  // clocks are generated up to it (or to the chart's end when later). Below
  // 0: the right edge of the document's own view width.
  double viewRightTime = -1.0;
  ClockLimits clockLimits;
  PrintSettings defaultPrint;
};

// Starts a new document (ResetDocument) and reads the text into it, then
// finishes it as an opened file: rows without change points are dropped,
// every waveform starts at 0, clocks are generated, the main grid's snapping
// is switched off. Never fails: whatever cannot be read is skipped, and a
// header field that cannot be read marks its row (name suffix, red).
ReadResult ReadSimpleData(CPlsDoc& doc, std::string_view bytes, const SimpleDataReadOptions& options = {});

// The file's text (UTF-8) with `stamp` as the date line.
std::string SimpleDataText(const CPlsDoc& doc, std::time_t stamp);

// The file's bytes: code page 932, or UTF-8 (which the reader accepts too)
// when a text does not fit code page 932; `utf8` then tells so and `lost`
// names the first character that did not fit.
std::string WriteSimpleData(const CPlsDoc& doc, std::time_t stamp, bool* utf8 = nullptr, std::string* lost = nullptr);

// File level. Loading leaves the document untouched when the file cannot be
// read. Saving is atomic; `warning` receives the note that the file had to be
// written in UTF-8.
ReadResult LoadSimpleDataFile(CPlsDoc& doc, const std::string& path, const SimpleDataReadOptions& options = {});
bool SaveSimpleDataFile(const CPlsDoc& doc, const std::string& path, std::string* message,
                        std::string* warning = nullptr);

}  // namespace pulsor
