#pragma once
// VHDL and Verilog stimulus: the chosen rows of a chart as a fragment that a
// test bench pastes in, a VHDL process or a Verilog initial block of signal
// assignments separated by delays. The fragment declares nothing; the test
// bench holds signals of the same names.
//
// Both languages share one walk over the change points and differ only in
// the header, the delay line, the unit and the assignment lines.

#include <cstdint>
#include <string>
#include <string_view>

#include "document/document.h"
#include "document/export_settings_record.h"
#include "export/export_settings.h"

namespace pulsor {

enum class HdlLanguage { Vhdl, Verilog };

// A delay unit: picoseconds per unit and the unit's text.
struct HdlTimeUnit {
  double divisor = 1.0;
  std::string_view text;
};

// VHDL units 0 ps, 1 ns, 2 us, 3 (and any other index) ms.
HdlTimeUnit VhdlTimeUnit(int unit);
// Verilog time scales 0 1ps ... 9 1ms; any other index (the combo box's
// empty item too) is 1ms.
HdlTimeUnit VerilogTimeUnit(int timeScale);

// The fields the VHDL and Verilog dialogs share.
struct HdlExportOptions {
  std::string signalText;   // the rows to write, separated by blanks
  bool fromOrigin = false;  // the range counts from the time origin
  int32_t unit = 0;         // VHDL unit or Verilog time scale index
  TimeRangeSetting area;    // as the time-range dialog left it
};

// The behaviour half of CPtoVhdlDlg.
struct VhdlExportOptions : HdlExportOptions {
  static VhdlExportOptions FromSettings(const ExportSettings& settings);
  void Store(ExportSettings& settings) const;
};

// The behaviour half of CPtoVerilogDlg.
struct VerilogExportOptions : HdlExportOptions {
  static VerilogExportOptions FromSettings(const ExportSettings& settings);
  void Store(ExportSettings& settings) const;
};

// The exported range in chart (absolute) times, or the message that stops
// the export. The end may lie past the chart's end.
struct HdlRange {
  std::string message;
  double start = 0.0;
  double end = 0.0;
  bool ok() const { return message.empty(); }
};
HdlRange ResolveHdlRange(const CPlsDoc& doc, bool fromOrigin, const TimeRangeSetting& area);
HdlRange ResolveHdlRange(const CPlsDoc& doc, const HdlExportOptions& options);

// One assignment line. `width` 1 writes a single bit; wider rows write their
// bits from the highest down. `value` and `text` are the change point's.
std::string HdlAssignment(HdlLanguage language, std::string_view name, int width, int radix, int value,
                          std::string_view text);

struct HdlText {
  std::string message;  // empty when `text` holds the fragment
  std::string text;     // UTF-8
  bool ok() const { return message.empty(); }
};

// Checks the options against the chart and writes the fragment. Extends the
// chart's clocks first, as every export does.
HdlText MakeHdlText(CPlsDoc& doc, HdlLanguage language, const HdlExportOptions& options);

// The writers: the fragment in code page 932, written atomically to `path`.
ExportResult WriteVhdl(CPlsDoc& doc, const VhdlExportOptions& options, const std::string& path);
ExportResult WriteVerilog(CPlsDoc& doc, const VerilogExportOptions& options, const std::string& path);

}  // namespace pulsor
