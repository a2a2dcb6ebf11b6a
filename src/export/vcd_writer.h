#pragma once
// Value Change Dump: the chart's logic rows, clocks and buses as the text
// dump simulators write and waveform viewers read. One variable per row,
// nested in scopes by the dots of the row's name ("top.cpu.clk" is the
// variable clk in scope cpu in scope top); the values at the start; then
// every change point of every row, merged in time order.
//
// The text is written as it is made, through a buffer into a temporary file
// that replaces the output when it is complete, so a chart of millions of
// change points never lies in memory twice.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "document/export_settings_record.h"
#include "export/export_settings.h"

namespace pulsor {

struct VcdExportOptions {
  // The rows to write, separated by blanks, as the VHDL and Verilog exports
  // name them; empty: every logic row, clock and bus of the chart.
  std::string signalText;
  bool fromOrigin = false;  // the range counts from the time origin
  TimeRangeSetting area;    // AREA_ALL: the whole chart

  // The editor has no option dialog for this export: it always writes the
  // whole chart, and nothing is remembered.
  static VcdExportOptions FromSettings(const ExportSettings& settings);
  void Store(ExportSettings& settings) const;
};

// ---- The pieces, open to the tests ------------------------------------------------

// Time units are powers of ten of a femtosecond: 0 is 1fs, 3 is 1ps,
// 15 is 1s.
inline constexpr int kVcdFinestUnit = 0;
inline constexpr int kVcdCoarsestUnit = 15;
// "1fs", "10fs", "100fs", "1ps", ... "1s".
std::string VcdUnitText(int power);

// Finds the largest unit in which every time it is shown is a whole number.
// A time that is no whole number of femtoseconds either is rounded to them.
class VcdTimescale {
 public:
  void Add(double ps);
  int power() const { return power_; }
  bool rounded() const { return rounded_; }
  // The time as a whole number of units; false when it does not fit.
  bool Ticks(double ps, int64_t& ticks) const;

 private:
  int power_ = kVcdCoarsestUnit;
  bool rounded_ = false;
};

// The identifier code of the index-th variable: "!" to "~", then two
// characters and more (base 94 over the printable characters).
std::string VcdIdentifierCode(size_t index);

// A scope or variable name as the dump writes it: blanks and control
// characters become "_"; a name that is then no simple identifier (a letter
// or "_" first, then letters, digits, "_" and "$") is escaped with a
// backslash before it and a blank after it, which keeps every other
// character; an empty name becomes "_".
std::string VcdName(std::string_view name);

// The binary digits of one bus value, highest first, without the leading
// zeros the dump leaves out, or empty when the text is no number in the
// row's radix (its prefix and suffix and "_" separators allowed).
std::string VcdBusDigits(const CSignal& row, std::string_view text);

// ---- The export ------------------------------------------------------------------

// The dump text, made as the file would be (for tests and small charts).
// `date` goes into $date. Extends the chart's clocks first, as every export
// does; a refusal leaves `text` empty and gives its message.
ExportResult MakeVcdText(CPlsDoc& doc, const VcdExportOptions& options, std::string_view date, std::string& text);

// The writer: the dump in code page 932 (names; the rest is ASCII), written
// atomically to `path`, dated now.
ExportResult WriteVcd(CPlsDoc& doc, const VcdExportOptions& options, const std::string& path);

}  // namespace pulsor
