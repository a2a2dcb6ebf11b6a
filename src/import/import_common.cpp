/*
 * Holds the shared pieces of the importers. It keeps the table of import commands and finds one by
 * kind, and it reads a file line by line in blocks while reporting progress. It splits lines on
 * blanks, builds internal-error texts, and sets up the parameters and zoom of imported signals.
 * For the raw binary, text and Intel HEX readers, it maps the dialog's list indexes to values and
 * checks the options before a read starts.
 */
#include "import/import_common.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "import/import_messages.h"
#include "model/time_value.h"
#include "view/geometry.h"

namespace pulsor {

// Each entry holds a kind, a number, the menu text, the prompt, the reader's name, the default
// extension and the file filter.
const std::array<ImportCommand, 11> ImportCommands = {{
    {IMPORT_BINARY, 32962, ui::MenuImportBinary, ui::PromptImportBinary, "LoadByBin", "bin", ui::ImportFilterBinary},
    {IMPORT_TEXT, 32961, ui::MenuImportText, ui::PromptImportText, "LoadByTxt", "txt", ui::ImportFilterText},
    {IMPORT_INTEL_HEX, 32963, ui::MenuImportIntelHex, ui::PromptImportIntelHex, "LoadByIntelHEX", "hex",
     ui::ImportFilterIntelHex},
    {IMPORT_VCD, 32964, ui::MenuImportVcd, ui::PromptImportVcd, "LoadByVCD", "vcd", ui::ImportFilterVcd},
    {IMPORT_WLF, 32965, ui::MenuImportWlf, ui::PromptImportWlf, "LoadByWLF", "wlf", ui::ImportFilterWlf},
    {IMPORT_PSML, 32966, ui::MenuImportPsml, ui::PromptImportPsml, "LoadByPSML", "txt", ui::ImportFilterPsml},
    {IMPORT_ANALYZER, 32967, ui::MenuImportAnalyzer, ui::PromptImportAnalyzer, "LoadByLA", "", ui::ImportFilterAll},
    {IMPORT_TDML, 32968, ui::MenuImportTdml, ui::PromptImportTdml, "LoadByTDML", "tdml", ui::ImportFilterTdml},
    // The tester pattern set names its four files in its own dialog.
    {IMPORT_VT800, 32997, ui::MenuImportVt800, ui::PromptImportVt800, "LoadByVT800", "", ""},
    {IMPORT_SERIAL_PATTERN, 32998, ui::MenuImportSerialPattern, "", "LoadBySerialPattern", "txt",
     ui::ImportFilterSerialPattern},
    {IMPORT_WAVEJSON, 33101, ui::MenuImportWaveJson, ui::PromptImportWaveJson, "LoadByWaveJson", "json",
     ui::ImportFilterWaveJson},
}};

// Searches the table in order and returns the first entry of the kind, or nullptr when none has
// it.
const ImportCommand* FindImportCommand(int32_t kind) {
  for (const ImportCommand& command : ImportCommands) {
    if (command.kind == kind) return &command;
  }
  return nullptr;
}

// The file is read in 64 KB blocks, and a line may span blocks. Each line goes to `visit` without
// its newline, and the result tells why reading ended.
LineReadEnd ForEachFileLine(const std::string& path, size_t maxLine, ImportProgress* progress, double from, double to,
                            const std::function<bool(std::string_view)>& visit) {
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  if (path.empty()) return LineReadEnd::NotOpened;
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) return LineReadEnd::NotOpened;
  struct stat info {};
  // Only a regular file gives a size. For a pipe or device the size stays 0, so progress reports
  // stay at `from` until the end.
  const int64_t size = fstat(fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode) ? info.st_size : 0;
  std::vector<char> block(size_t{1} << 16);
  std::string line;
  int64_t read = 0;
  // One trailing '\r' is dropped, so CRLF and LF files give the same lines. The buffer is then
  // cleared for the next line.
  auto hand = [&]() {
    std::string_view text(line);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    const bool go = visit(text);
    line.clear();
    return go;
  };
  for (;;) {
    const size_t got = std::fread(block.data(), 1, block.size(), file.get());
    // A read of zero bytes means either end of file or an error, and ferror tells the two apart.
    if (got == 0) {
      if (std::ferror(file.get())) return LineReadEnd::ReadError;
      break;
    }
    read += static_cast<int64_t>(got);
    const char* p = block.data();
    const char* const end = p + got;
    while (p != end) {
      const void* found = std::memchr(p, '\n', static_cast<size_t>(end - p));
      const char* stop = found ? static_cast<const char*>(found) : end;
      // The length is checked before appending and includes what earlier blocks gave. With maxLine
      // 10 and 8 bytes held, a piece of 3 gives 11 and fails, so an endless line never fills
      // memory.
      if (line.size() + static_cast<size_t>(stop - p) > maxLine) return LineReadEnd::LineTooLong;
      line.append(p, stop);
      // With no newline left in this block, the partial line is kept and joined to the next
      // block's start.
      if (!found) break;
      if (!hand()) return LineReadEnd::Stopped;
      p = stop + 1;
    }
    if (progress) {
      // With a size of 200000, after two blocks (131072 bytes) part is 0.655; with from 0.2 and to
      // 0.8 the report is 0.2 + 0.6 × 0.655 = 0.593.
      const double part = size > 0 ? std::min(1.0, static_cast<double>(read) / static_cast<double>(size)) : 0.0;
      if (!progress->Report(from + (to - from) * part)) return LineReadEnd::Cancelled;
    }
  }
  // A last line with no newline is still visited. A file that ends in '\n' leaves the line empty,
  // so no empty line is visited.
  if (!line.empty() && !hand()) return LineReadEnd::Stopped;
  return LineReadEnd::Done;
}

// Only spaces and tabs split tokens, and runs of them give no empty tokens: " a\t\tb " gives "a"
// and "b". The views point into `line`, so they must not outlive it.
std::vector<std::string_view> SplitBlanks(std::string_view line) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::vector<std::string_view> tokens;
  size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && blank(line[pos])) ++pos;
    const size_t start = pos;
    while (pos < line.size() && !blank(line[pos])) ++pos;
    if (pos > start) tokens.push_back(line.substr(start, pos - start));
  }
  return tokens;
}

// The parts are joined with no separator added, so the head and tail texts carry any spacing.
std::string InternalErrorMessage(std::string_view routine, int step) {
  std::string text(msg::InternalErrorHead);
  text += routine;
  text += std::to_string(step);
  text += msg::InternalErrorTail;
  return text;
}

// Index 3 gives the raw bus name followed by "[3]".
std::string RawBitSignalName(int index) { return std::string(kRawBusName) + "[" + std::to_string(index) + "]"; }

SignalParams ImportSignalParams(int32_t kind, std::string name, int32_t busWidth) {
  SignalParams params;
  params.kind = kind;
  params.name = std::move(name);
  params.busWidth = busWidth;
  params.fontFace = DefaultFontFace;
  params.fontHeight = kImportFontHeight;
  params.fontWeight = kImportFontWeight;
  params.italic = 0;
  params.edgeAngle = kImportEdgeAngle;
  return params;
}

// The print tick settings are copied from the screen's after zooming, so a printout uses the same
// ticks as the view.
void SetImportZoom(CPlsDoc& doc, double pixelTime) {
  ZoomToPixelTime(doc, pixelTime);
  TimeAxis& axis = doc.timeAxis;
  axis.printTickSpacing = axis.tickSpacing;
  axis.printTickTime = axis.tickTime;
  axis.printTickStep = axis.tickStep;
}

// Indexes 0 to 2 give 1, 2 and 4 bytes. Any other index gives 0, which ValidateRawImportOptions
// refuses.
int RawImportOptions::BytesPerSample() const {
  static constexpr std::array<int, 3> sizes = {1, 2, 4};
  return dataSizeIndex >= 0 && dataSizeIndex < 3 ? sizes[static_cast<size_t>(dataSizeIndex)] : 0;
}

// Indexes 0 to 3 give radix 2, 8, 10 and 16, and any other gives 0.
int RawImportOptions::Radix() const {
  static constexpr std::array<int, 4> radixes = {2, 8, 10, 16};
  return radixIndex >= 0 && radixIndex < 4 ? radixes[static_cast<size_t>(radixIndex)] : 0;
}

std::string_view RawImportReader(int32_t mode) {
  switch (mode) {
    case RAW_BINARY: return "LoadByBin";
    case RAW_TEXT: return "LoadByTxt";
    case RAW_INTEL_HEX: return "LoadByIntelHEX";
    default: return {};
  }
}

// Only the mode and its caption are set, and a mode outside the three raw modes gets no caption.
RawImportOptions FreshRawImportOptions(int32_t mode) {
  RawImportOptions options;
  options.mode = mode;
  switch (mode) {
    case RAW_BINARY: options.caption = ui::RawCaptionBinary; break;
    case RAW_TEXT: options.caption = ui::RawCaptionText; break;
    case RAW_INTEL_HEX: options.caption = ui::RawCaptionIntelHex; break;
    default: break;
  }
  return options;
}

// The checks run in order: reader, then list indexes, then period. The first failure sets
// `message` and returns false without writing `periodPs`, and success clears `message`.
bool ValidateRawImportOptions(const RawImportOptions& options, double& periodPs, std::string& message) {
  // The mode is set by the reader, never typed; a mode that names no reader
  // is reported against the dialog itself.
  std::string_view reader = RawImportReader(options.mode);
  if (reader.empty()) {
    message = InternalErrorMessage("SubOtpDlg", 0);
    return false;
  }
  const bool indexesInRange = options.BytesPerSample() != 0 && options.Radix() != 0 &&
                              (options.bitOrderIndex == 0 || options.bitOrderIndex == 1) &&
                              (options.endianIndex == 0 || options.endianIndex == 1) &&
                              (options.conversionIndex == 0 || options.conversionIndex == 1);
  if (!indexesInRange) {
    message = InternalErrorMessage(reader, 0);
    return false;
  }
  double period = 0.0;
  // A period of zero (or one too large to hold) would stack every sample on
  // one instant, so it is refused like text that is no time at all.
  if (!ParsePeriod(options.periodEntry, period) || !std::isfinite(period) || period == 0.0) {
    message = std::string(msg::ImportPeriodNotReadable);
    return false;
  }
  // A negative period is taken by its size: -10 gives 10.
  periodPs = std::fabs(period);
  message.clear();
  return true;
}

}  // namespace pulsor
