#pragma once
// What every reader of a foreign waveform file shares: the pending-import
// codes of the open-as-waveform commands, the values new rows and change
// points are created with, the raw-data options record, the result a reader
// hands back, and the interface through which a reader reports progress and
// learns that the user wants to stop.
//
// Readers never open a window. The editor runs a reader off its user
// interface thread with a progress indicator and a cancel button; the command
// line and the tests pass their own progress object or none.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/document.h"
#include "model/signal.h"

namespace pulsor {

// ---- Pending imports ------------------------------------------------------------

// The code an open-as-waveform command leaves for the new chart window; the
// reader starts once that window is on screen.
enum ImportKind : int32_t {
  IMPORT_NONE = 0,
  IMPORT_BINARY = 256,
  IMPORT_TEXT = 257,
  IMPORT_INTEL_HEX = 258,
  IMPORT_VCD = 259,
  IMPORT_WLF = 260,
  IMPORT_PSML = 261,
  IMPORT_ANALYZER = 262,
  IMPORT_TDML = 263,
  IMPORT_VT800 = 264,
  IMPORT_SERIAL_PATTERN = 265,
  // Not an import: the chart comparison starts the same way.
  IMPORT_COMPARE = 266,
  IMPORT_WAVEJSON = 267,
};

// One open-as-waveform command: its code, command id, menu text, status-bar
// prompt, the reader it runs, and its file dialog's default extension and
// filter (empty where there is none).
struct ImportCommand {
  ImportKind kind;
  int32_t commandId;
  std::string_view menuText;
  std::string_view prompt;
  std::string_view reader;
  std::string_view defaultExtension;
  std::string_view filter;
};

extern const std::array<ImportCommand, 11> ImportCommands;

// The command of a code, or nullptr for a code that is not an import.
const ImportCommand* FindImportCommand(int32_t kind);

// The blank- or tab-separated tokens of a line, empty ones left out.
std::vector<std::string_view> SplitBlanks(std::string_view line);

// "内部ｴﾗｰが発生しました。(LoadByVCD2)" for routine "LoadByVCD" and step 2.
std::string InternalErrorMessage(std::string_view routine, int step);

// ---- Rows and change points a reader creates ----------------------------------------

inline constexpr int32_t kImportFontHeight = 12;
inline constexpr int32_t kImportFontWeight = 400;
inline constexpr int32_t kImportEdgeAngle = 75;
// Names of the rows the byte-oriented readers make.
inline constexpr char kRawBusName[] = "signal";
std::string RawBitSignalName(int index);  // "signal[3]" for 3

// The creation record of a row a reader makes: the given kind, name and
// width with the import font and edge angle, the rest as any new row.
SignalParams ImportSignalParams(int32_t kind, std::string name, int32_t busWidth = 1);

// The style of every change point a reader adds: colour 0, line width 1,
// solid, no arrow, edge angle 75.
inline constexpr EdgeStyle kImportEdgeStyle{0, 1, 0, 0, kImportEdgeAngle};

// The look of a change point a reader adds with `value`, for the logic
// values (the ones readers add by the million) looked up once.
inline uint32_t ImportLookId(int32_t value) {
  static const auto kLogicLooks = [] {
    std::array<uint32_t, LOGIC_VALUE_COUNT> ids{};
    for (int32_t v = 0; v < LOGIC_VALUE_COUNT; ++v) ids[static_cast<size_t>(v)] = EdgeLooks::Intern({v, kImportEdgeStyle});
    return ids;
  }();
  if (value >= 0 && value < LOGIC_VALUE_COUNT) return kLogicLooks[static_cast<size_t>(value)];
  return EdgeLooks::Intern({value, kImportEdgeStyle});
}

// A change point as readers add them. Inline: readers make millions of them.
inline SEdge ImportEdge(int32_t value, double time, EdgeText text = {}) {
  SEdge edge;
  edge.time = time;
  edge.SetLookId(ImportLookId(value));
  edge.text = std::move(text);
  return edge;
}

// Steps the display zoom to `pixelTime` picoseconds per pixel and gives the
// print zoom the same three values.
void SetImportZoom(CPlsDoc& doc, double pixelTime);

// ---- Raw-data options --------------------------------------------------------------

enum RawImportMode : int32_t { RAW_BINARY = 0, RAW_TEXT = 1, RAW_INTEL_HEX = 2 };

// The settings of the raw-data option dialog. The indexes are positions in
// the choice lists of import_messages.h. A fresh record is what the dialog
// shows every time: nothing is remembered from one import to the next.
struct RawImportOptions {
  int32_t dataSizeIndex = 0;    // 1, 2 or 4 bytes per sample
  int32_t radixIndex = 0;       // 2, 8, 10 or 16 (text mode only)
  int32_t bitOrderIndex = 0;    // 0 least significant bit first
  int32_t endianIndex = 0;      // 0 little endian
  int32_t conversionIndex = 0;  // 0 a row per bit, 1 one bus
  std::string periodEntry;
  bool removeDuplicateEdges = true;
  std::string caption;
  int32_t mode = RAW_BINARY;

  // The radix list is only used when reading text.
  bool RadixEnabled() const { return mode == RAW_TEXT; }
  int BytesPerSample() const;  // 1, 2 or 4; 0 for an index out of range
  int Radix() const;           // 2, 8, 10 or 16; 0 for an index out of range

  bool operator==(const RawImportOptions&) const = default;
};

// The record a fresh dialog of a mode starts with, caption included.
RawImportOptions FreshRawImportOptions(int32_t mode);

// The reader a mode belongs to ("LoadByBin", "LoadByTxt", "LoadByIntelHEX"),
// empty for a mode out of range.
std::string_view RawImportReader(int32_t mode);

// Checks the record the dialog filled. On success gives the period in
// picoseconds (made positive) and true; otherwise false and the message to
// show: the reader's internal error 0 for an index out of range, or the
// period message for a period that is not a usable time or frequency.
bool ValidateRawImportOptions(const RawImportOptions& options, double& periodPs, std::string& message);

// ---- Running a reader ------------------------------------------------------------------

// What a reader tells its caller while it runs.
class ImportProgress {
 public:
  virtual ~ImportProgress() = default;
  // How much of the input is read, 0 to 1. Giving false asks the reader to
  // stop; it then returns a cancelled result and leaves the document as it was.
  // A reader may call this from a thread other than the caller's user
  // interface thread.
  virtual bool Report(double fraction) = 0;
};

// What a reader hands back. A failed or cancelled reader leaves the document
// as it found it; the editor then closes the new chart's window.
struct ImportResult {
  bool ok = false;
  bool cancelled = false;
  std::string message;                // the message to show when not ok
  std::vector<std::string> warnings;  // shown, but the chart opens
  int64_t line = 0;                   // the input line `message` is about; 0 when none

  static ImportResult Success() {
    ImportResult result;
    result.ok = true;
    return result;
  }
  static ImportResult Failure(std::string_view message, int64_t line = 0) {
    ImportResult result;
    result.message = std::string(message);
    result.line = line;
    return result;
  }
  static ImportResult Cancelled() {
    ImportResult result;
    result.cancelled = true;
    return result;
  }
};

// How reading a file line by line ended.
enum class LineReadEnd { Done, Stopped, NotOpened, ReadError, LineTooLong, Cancelled };

// Hands every line of the file at `path` to `visit`, without its line feed
// and a carriage return before it, otherwise untouched; `visit` gives false
// to stop. A line longer than `maxLine` bytes ends the reading. Progress
// runs from `from` to `to` over the file's bytes.
LineReadEnd ForEachFileLine(const std::string& path, size_t maxLine, ImportProgress* progress, double from,
                            double to, const std::function<bool(std::string_view)>& visit);

}  // namespace pulsor
