#pragma once
// What every export shares: the export commands and their loop around the
// option dialog, the time-range dialog, the signal lists and the signal
// syntaxes of the option dialogs, and the settings file (.cfg) that carries
// the export options from one chart to another.
//
// Nothing here opens a window. The editor's dialogs fill the option records,
// show the messages these functions give and stay open on failure; the
// command line and the tests do the same with scripted answers.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "document/export_settings_record.h"

namespace pulsor {

// ---- The export commands ------------------------------------------------------

enum class ExportFormat { Binary, Text, IntelHex, Eps, Analog, Vhdl, Verilog, Vt800, Vcd, WaveJson };

struct ExportCommand {
  ExportFormat format;
  int id;                       // command id of the menu item
  std::string_view menuText;
  std::string_view filter;      // save dialog filter
  std::string_view extension;   // default extension
  std::string_view titleFormat; // option dialog title, %s the path
};

extern const std::array<ExportCommand, 10> ExportCommands;
inline constexpr int ID_SETTINGS_SAVE = 32984;
inline constexpr int ID_SETTINGS_RESTORE = 32983;

const ExportCommand& ExportCommandFor(ExportFormat format);
// The option dialog's title for an output path; the completion message is
// shown under it too.
std::string ExportTitle(ExportFormat format, std::string_view path);
// The export commands are enabled while the chart holds a row.
bool ExportEnabled(const CPlsDoc& doc);

// ---- What a writer reports ------------------------------------------------------

enum class ExportStatus {
  Done,       // written; `message` is the completion message under `caption`
  Correct,    // nothing written; show `message` and open the option dialog again
  Cancelled,  // the user left the option dialog with Cancel
};

struct ExportResult {
  ExportStatus status = ExportStatus::Done;
  std::string message;
  std::string caption;  // empty: the product's caption
  // Problems that did not stop the export, shown before `message`.
  std::vector<std::string> warnings;

  bool done() const { return status == ExportStatus::Done; }

  static ExportResult Completed(std::string title);
  static ExportResult MustCorrect(std::string_view message);
};

// What the export command needs from whoever runs it.
template <class Options>
class ExportHost {
 public:
  virtual ~ExportHost() = default;
  // Shows the option dialog over `options`; false on Cancel.
  virtual bool EditOptions(Options& options) = 0;
  // A message box with an OK button; an empty caption is the product's.
  virtual void ShowMessage(std::string_view text, std::string_view caption) = 0;
};

// The export command after the output file is chosen: the option dialog
// opens with the remembered settings; on OK its values are remembered before
// anything is checked, so a correction starts from them; the writer runs; a
// writer that asks for corrections opens the dialog again with the values the
// user entered. Cancel leaves the settings as they were.
//
// Options provides FromSettings(const ExportSettings&) and
// Store(ExportSettings&) const; write(const Options&) gives an ExportResult.
template <class Options, class Write>
ExportStatus RunExport(ExportSettings& settings, ExportHost<Options>& host, Write&& write) {
  Options options = Options::FromSettings(settings);
  for (;;) {
    if (!host.EditOptions(options)) return ExportStatus::Cancelled;
    options.Store(settings);
    const ExportResult result = write(static_cast<const Options&>(options));
    for (const std::string& warning : result.warnings) host.ShowMessage(warning, {});
    if (!result.message.empty()) host.ShowMessage(result.message, result.caption);
    if (result.status != ExportStatus::Correct) return result.status;
  }
}

// ---- The time-range dialog (CTimeAreaDlg) -------------------------------------

struct TimeAreaOptions {
  int32_t mode = AREA_ALL;  // AREA_ALL, AREA_RANGE or AREA_NONE
  std::string fromText;
  std::string toText;

  // The dialog as it opens: the kept texts, or the kept times written out.
  static TimeAreaOptions Prefill(const TimeRangeSetting& range);

  // OK: gives the message to show and leaves `range` alone, or gives an empty
  // text and stores the dialog into `range`.
  std::string Apply(TimeRangeSetting& range) const;
};

// ---- Signal lists of the option dialogs ----------------------------------------

// The first line of a row's name (names hold lines separated by "\r\n").
std::string FirstNameLine(std::string_view name);
// The text before the first "[", or all of it.
std::string CutBeforeBracket(std::string_view text);

struct SignalListEntry {
  int index = -1;    // the row
  std::string text;  // as listed: a bus carries its bit range
};

// Rows of kind logic, clock and bus, in list order. A bus whose name does not
// already end with a bit range is listed as NAME[0..width-1].
std::vector<SignalListEntry> ExportSignalList(const RowList& rows);

enum class SignalTextKind { Combination, HdlSelection };
// A double-click on a list row: the data dialog joins terms with "+", the
// VHDL and Verilog dialogs with a blank.
void AppendListedSignal(std::string& text, std::string_view entry, SignalTextKind kind);

// ---- The signal combination of the data exports ---------------------------------

struct DataBit {
  enum class Kind { Constant, Signal, BusBit };
  Kind kind = Kind::Constant;
  int value = 0;    // Constant: 0 or 1
  int signal = -1;  // Signal and BusBit: the row
  // BusBit: the term's two bounds as written, and the bit's position in the
  // term (0 at the first bound).
  int first = 0;
  int second = 0;
  int position = 0;
  // BusBit: the bus bit this data bit names (first, counting towards second).
  int BitNumber() const { return first <= second ? first + position : first - position; }

  bool operator==(const DataBit&) const = default;
};

struct CombinationResult {
  std::string message;  // empty when the combination reads
  std::vector<DataBit> bits;
  bool ok() const { return message.empty(); }
};

CombinationResult ParseSignalCombination(std::string_view text, const RowList& rows);

// ---- The VHDL and Verilog signal selection ---------------------------------------

struct HdlSignalItem {
  std::string name;  // the item as typed, cut before "["
  int index = -1;    // the row
  bool operator==(const HdlSignalItem&) const = default;
};

struct HdlSignalSelection {
  std::string message;  // empty when every item names a row
  std::vector<HdlSignalItem> items;
  bool ok() const { return message.empty(); }
};

// Items separated by blanks; a bit range is ignored, since a bus is always
// written whole. Only rows the option dialog lists (logic, clock, bus) match.
HdlSignalSelection SelectHdlSignals(std::string_view text, const RowList& rows);

// ---- Text helpers ------------------------------------------------------------------

// Drops the trailing zeros of a decimal number and then a trailing dot:
// 1.50000000 gives 1.5, 10.00000000 gives 10. A text without a dot is an
// integer and stays as it is.
std::string TrimZeros(std::string_view text);
// printf's "%.*lf" independent of the process locale.
std::string FormatFixed(double value, int decimals);
// The pattern with its first "%s" replaced by each value in turn.
std::string FillText(std::string_view pattern, std::string_view value);
std::string FillText(std::string_view pattern, std::string_view value1, std::string_view value2);

// ---- The settings file (.cfg) --------------------------------------------------------

struct SettingsFileResult {
  bool ok = false;
  std::string message;  // what to show, with the product's caption
  std::vector<std::string> warnings;
};

// The file's text (UTF-8) and its code page 932 bytes. `warnings` gets one
// message per value that would not read back the same.
std::string FormatSettingsFile(const ExportSettings& settings);
std::string EncodeSettingsFile(const ExportSettings& settings, std::vector<std::string>* warnings = nullptr);
// Reads settings lines (UTF-8) into `settings`: the voltage profiles and the
// pin map are emptied first, every other field keeps its value unless a line
// sets it. Malformed lines are skipped.
void ParseSettingsFile(std::string_view text, ExportSettings& settings);

// Command 32984: writes the file atomically.
SettingsFileResult WriteSettingsFile(const std::string& path, const ExportSettings& settings);
// Command 32983. Touches `settings` only when the file could be read. The
// document is not marked modified.
SettingsFileResult ReadSettingsFile(const std::string& path, ExportSettings& settings);

}  // namespace pulsor
