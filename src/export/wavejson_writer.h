#pragma once
// WaveJSON: the chart as the JSON text of the WaveDrom family of renderers,
// one wave character per period P. Rows are sampled at every P: the whole
// chart on the grid of the time origin (from its first instant at or after
// 0), a chosen range from its start. A regular clock is written as one clock
// character with its own period, so it stays a clock when read back.
//
// The output is plain JSON (quoted keys, UTF-8), one row per line, rows whose
// names share a dotted prefix nested in group lists, and `config: {hscale}`
// from the chart's zoom.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/export_settings_record.h"
#include "export/export_settings.h"
#include "model/wavejson_colors.h"

namespace pulsor {

// The behaviour half of the WaveJSON option dialog.
struct WaveJsonExportOptions {
  double period = 0.0;      // ps per wave character; 0 the main grid's step
  std::string signalText;   // the rows to write, separated by blanks; empty: every row
  bool fromOrigin = false;  // the range counts from the time origin
  TimeRangeSetting area;    // as the time-range dialog left it

  static WaveJsonExportOptions FromSettings(const ExportSettings& settings);
  void Store(ExportSettings& settings) const;
};

// More characters per row than this are refused: a row of a million
// characters is already past anything a renderer draws.
inline constexpr int64_t kWaveJsonMaxSamples = int64_t{1} << 20;


struct WaveJsonText {
  std::string message;  // empty when `text` holds the file
  std::string text;     // UTF-8
  std::vector<std::string> warnings;
  bool ok() const { return message.empty(); }
};

// Extends the chart's clocks as every export does, checks the options and
// writes the text.
WaveJsonText MakeWaveJsonText(CPlsDoc& doc, const WaveJsonExportOptions& options);

// The writer: the text written atomically to `path`.
ExportResult WriteWaveJson(CPlsDoc& doc, const WaveJsonExportOptions& options, const std::string& path);

}  // namespace pulsor
