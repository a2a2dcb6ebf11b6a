#pragma once
// Binary, text and Intel HEX data: the chart sampled at a chain of instants,
// each sample one data word built from signals, bus bits and constant bits
// (the signal combination), written as raw bytes, as lines of hexadecimal
// digits or as Intel HEX records. The three formats share everything but the
// writing of one word.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "document/export_settings_record.h"
#include "export/export_settings.h"

namespace pulsor {

// Period modes of the data dialog.
inline constexpr int32_t DATA_PERIOD_CLOCK = 0;
inline constexpr int32_t DATA_PERIOD_FIXED = 1;
inline constexpr int32_t DATA_PERIOD_SCALE = 2;

// Clock edges of the clock mode.
inline constexpr int32_t DATA_EDGE_RISE = 0;
inline constexpr int32_t DATA_EDGE_FALL = 1;
inline constexpr int32_t DATA_EDGE_BOTH = 2;

// The behaviour half of CPtoDlg.
struct DataExportOptions {
  std::string combination;   // the signal combination
  int32_t endian = 0;        // 0 low byte first, 1 high byte first
  int32_t width = 0;         // 0 8 bits ... 5 256 bits
  int32_t periodMode = DATA_PERIOD_FIXED;
  int32_t periodEdge = DATA_EDGE_RISE;
  int32_t periodClock = -1;  // index into DataClockList
  bool fromOrigin = false;   // the sampling grid starts at the time origin
  int32_t periodScale = -1;  // index into DataTimeScaleList
  std::string periodText;    // period or frequency as typed
  // The list entries last chosen; the writer goes by these texts.
  std::string periodClockName;
  std::string periodScaleText;
  TimeRangeSetting area;

  static DataExportOptions FromSettings(const ExportSettings& settings);
  void Store(ExportSettings& settings) const;
};

// The dialog's clock list: the first name line of every clock row.
std::vector<std::string> DataClockList(const RowList& rows);
// The dialog's time-scale list: the view's scale unit width when it is not
// 0, then the tick width of every time-scale row that has one.
std::vector<std::string> DataTimeScaleList(const CPlsDoc& doc);

// Bytes per word for a width code (1, 2, 4 ... 32), 0 for a code out of range.
int DataWordBytes(int32_t width);

// Limits of the output: words are gathered in memory before the file is
// written. Segment addresses of Intel HEX reach 1 MiB.
inline constexpr uint64_t kDataMaxBytes = uint64_t{64} << 20;
inline constexpr uint64_t kIntelHexMaxBytes = uint64_t{1} << 20;

// One Intel HEX record ("\r\n" included): type 0 data at `address`, type 2
// extended segment address (address 0, two data bytes), type 1 end.
std::string IntelHexRecord(int type, uint16_t address, std::string_view data);

struct DataBytes {
  std::string message;                // empty when `bytes` holds the file
  std::string bytes;                  // the file's content
  std::vector<std::string> warnings;  // each kind of problem once
  bool ok() const { return message.empty(); }
};

// Checks the options against the chart and builds the file's bytes.
// Extends the chart's clocks first, as every export does. `format` is one of
// Binary, Text and IntelHex.
DataBytes MakeDataBytes(CPlsDoc& doc, ExportFormat format, const DataExportOptions& options);

// The writer of the three export commands: the bytes written atomically to
// `path`.
ExportResult WriteDataExport(CPlsDoc& doc, ExportFormat format, const DataExportOptions& options,
                             const std::string& path);

}  // namespace pulsor
