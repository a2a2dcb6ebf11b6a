#pragma once
// The export options a chart remembers, so that the next export starts from
// the choices of the last one. A plain record: the writers and the settings
// file (.cfg) that give it meaning live in export/.
//
// The document holds one by value. It is not part of the chart file nor of the
// undo snapshots: an export changes no waveform, and undoing an edit must not
// take back the options of an export made since.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pulsor {

// The voltages of one row for the analog export.
struct VoltageProfile {
  // A level that was never entered.
  static constexpr double kNoLevel = -999999.0;

  std::string name;  // the first line of the row's name
  int32_t id = 0;    // the row's index
  double level0 = kNoLevel;  // L
  double level1 = kNoLevel;  // quad value 1
  double level2 = kNoLevel;  // quad value 2
  double level3 = kNoLevel;  // H
  double riseWidth = -1.0;   // ps, -1 when not entered
  double fallWidth = -1.0;
  double risePercent = 50.0;  // share of the rise width before the change point
  double fallPercent = 50.0;
  double from = 0.0;  // processing range, ps relative to the time origin
  double to = 0.0;

  bool operator==(const VoltageProfile&) const = default;
};

// Area modes of the time-range dialog.
inline constexpr int32_t AREA_NONE = -1;  // neither radio button chosen
inline constexpr int32_t AREA_ALL = 0;
inline constexpr int32_t AREA_RANGE = 1;

// The time range the exports share.
struct TimeRangeSetting {
  int32_t mode = AREA_ALL;
  double from = 0.0;  // relative to the time origin
  double to = 0.0;
  // The texts as typed, kept only while the whole chart is chosen, so that a
  // range the user typed and then switched off comes back as typed.
  std::string fromText;
  std::string toText;

  bool operator==(const TimeRangeSetting&) const = default;
};

struct ExportSettings {
  TimeRangeSetting area;

  // Data exports (binary, text, Intel HEX).
  std::string data;       // signal combination
  int32_t endian = 0;     // 0 low byte first, 1 high byte first
  int32_t width = 0;      // 0 8 bits, 1 16, 2 32, 3 64, 4 128, 5 256
  int32_t periodMode = 1; // 0 clock edges, 1 fixed period, 2 time-scale step
  int32_t periodEdge = 0; // 0 rising, 1 falling, 2 both
  int32_t periodClock = -1;
  int32_t periodFromOrigin = 0;
  int32_t periodScale = -1;
  std::string periodText;
  // The list entries last chosen in the data dialog; never written to a
  // settings file.
  std::string periodClockName;
  std::string periodScaleText;

  // Analog export.
  std::vector<VoltageProfile> voltageProfiles;

  // VHDL and Verilog.
  std::string vhdlSignals;
  int32_t vhdlFromOrigin = 0;
  int32_t vhdlUnit = 0;  // 0 ps, 1 ns, 2 us, 3 ms
  std::string verilogSignals;
  int32_t verilogFromOrigin = 0;
  int32_t verilogTimeScale = 0;  // 0 1ps ... 9 1ms

  // Tester pattern export: channel text per pin name, ordered by name.
  std::map<std::string, std::string> testerPins;
  double testerVol = 0.0;
  double testerVoh = 0.0;
  double testerVil = 0.0;
  double testerVih = 0.0;
  int32_t testerIdxi = 1;
  // WaveJSON export; kept for the session, never written to a settings file.
  double wavejsonPeriod = 0.0;  // ps, 0 the main grid's step
  std::string wavejsonSignals;
  int32_t wavejsonFromOrigin = 0;

  // Back to the values of a new chart.
  void Reset() { *this = ExportSettings{}; }

  bool operator==(const ExportSettings&) const = default;
};

}  // namespace pulsor
