#pragma once
// The tester pattern export: the chart as a test program of four files. The
// pattern file holds one vector per tester period (the step of the main
// grid) giving every pin its character; three CSV files beside it name the
// pins, group the pins of every bus and give the timing sets, the offsets of
// the pins' changes within the period that the vectors refer to by number.
// The tester pattern import reads the four files back.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "document/export_settings_record.h"
#include "export/export_settings.h"

namespace pulsor {

// The behaviour half of CPtoVT800Dlg: a copy of the pin map and the levels.
struct TesterExportOptions {
  std::map<std::string, std::string> pins;  // channel text per pin line
  double vol = 0.0;
  double voh = 0.0;
  double vil = 0.0;
  double vih = 0.0;
  bool idxi = true;

  static TesterExportOptions FromSettings(const ExportSettings& settings);
  void Store(ExportSettings& settings) const;
};

// The pin lines of the dialog, in list order: a logic or clock row's first
// name line; a bus's "BASE[e]" for e from width - 1 down to 0.
std::vector<std::string> TesterPinLines(const RowList& rows);
// Opening the dialog: every pin line without an entry gets an empty one.
void AddMissingTesterPins(TesterExportOptions& options, const RowList& rows);

// One written row: a logic or clock row is one pin, a bus a group of pins.
struct TesterRow {
  const CSignal* row = nullptr;
  std::string name;         // the pin name, or a bus's base name
  std::vector<int> numbers; // a bus's pin numbers, in pin order
  bool input = true;
};
std::vector<TesterRow> TesterRows(const RowList& rows);

// Per timing set, one entry per written row: the offset of the row's change
// within the period in ps (0 at its start).
using TimingSet = std::vector<double>;

struct TesterPattern {
  std::string message;  // empty when `text` holds the pattern file
  std::string text;     // UTF-8
  std::vector<TimingSet> timingSets;
  std::vector<std::string> warnings;
  bool ok() const { return message.empty(); }
};

// The pattern file for the tester period `period` (ps), vector k for the
// period starting at k x period, absolute times.
TesterPattern MakeTesterPattern(const CPlsDoc& doc, double period);

// Runs of identical lines become IDXI lines; no line end after the last line.
std::string CompressIdxi(std::string_view text);

// The three CSV files (UTF-8). The pin-name file adds every pin it misses to
// `pins` with an empty channel text.
std::string TesterPinNameFile(const std::vector<TesterRow>& rows, std::map<std::string, std::string>& pins);
std::string TesterPinGroupFile(const std::vector<TesterRow>& rows);
std::string TesterSignalConditionFile(const std::vector<TesterRow>& rows, double period,
                                      const std::vector<TimingSet>& sets, const TesterExportOptions& options);

// printf's "%E" independent of the process locale.
std::string FormatExponent(double value);

// The three companion paths of the chosen path.
struct TesterFiles {
  std::string pinNames;
  std::string pinGroups;
  std::string signalConditions;
};
TesterFiles TesterCompanionFiles(const std::string& path);

// The writer: extends the clocks, writes the four files (each atomically, in
// code page 932) and adds the pins it wrote to the chart's pin map.
ExportResult WriteTester(CPlsDoc& doc, const TesterExportOptions& options, const std::string& path);

}  // namespace pulsor
