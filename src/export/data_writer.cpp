/*
 * Turns the data export options into a file by sampling the chart at a chain of instants and
 * packing each sample into a word of 1 to 32 bytes. PlanDataExport settles the step, word size,
 * bit list, sampling range and a size bound, and refuses the export with a message when any of
 * them fails. BuildDataBytes then walks the instants, has WordBuilder set each word's bits and
 * hands the word to WordWriter, which alone knows the output format. The plan keeps a pointer into
 * doc.signals taken after ExtendClocks, so the rows must not change between planning and building.
 * MakeDataBytes returns the bytes, while WriteDataExport also writes them atomically to a path.
 */
#include "export/data_writer.h"

#include <cmath>
#include <cstdio>

#include "document/atomic_file.h"
#include "export/export_messages.h"
#include "model/signal.h"
#include "model/time_value.h"
#include "view/geometry.h"

namespace pulsor {

// ---- Options ------------------------------------------------------------------------

DataExportOptions DataExportOptions::FromSettings(const ExportSettings& settings) {
  DataExportOptions options;
  options.combination = settings.data;
  options.endian = settings.endian;
  options.width = settings.width;
  options.periodMode = settings.periodMode;
  options.periodEdge = settings.periodEdge;
  options.periodClock = settings.periodClock;
  // The setting keeps the flag as an integer, and any nonzero value reads as true; Store writes it
  // back as 0 or 1.
  options.fromOrigin = settings.periodFromOrigin != 0;
  options.periodScale = settings.periodScale;
  options.periodText = settings.periodText;
  options.periodClockName = settings.periodClockName;
  options.periodScaleText = settings.periodScaleText;
  options.area = settings.area;
  return options;
}

void DataExportOptions::Store(ExportSettings& settings) const {
  settings.data = combination;
  settings.endian = endian;
  settings.width = width;
  settings.periodMode = periodMode;
  settings.periodEdge = periodEdge;
  settings.periodClock = periodClock;
  settings.periodFromOrigin = fromOrigin ? 1 : 0;
  settings.periodScale = periodScale;
  settings.periodText = periodText;
  settings.periodClockName = periodClockName;
  settings.periodScaleText = periodScaleText;
  settings.area = area;
}

// Entries come in row order. The planner finds the chosen clock by comparing these first name
// lines, not by the stored index.
std::vector<std::string> DataClockList(const RowList& rows) {
  std::vector<std::string> list;
  for (const CSignal& row : rows) {
    if (row.kind == KIND_CLOCK) list.push_back(FirstNameLine(row.name));
  }
  return list;
}

std::vector<std::string> DataTimeScaleList(const CPlsDoc& doc) {
  std::vector<std::string> list;
  // A negative width is listed by its magnitude, and a width of 0 adds no entry; the same holds
  // for each time-scale row's period.
  if (doc.timeAxis.scaleUnitWidth != 0) list.push_back(FormatTime(std::fabs(doc.timeAxis.scaleUnitWidth)));
  for (const CSignal& row : doc.signals) {
    if (row.IsTimeScaleRow() && row.period != 0) list.push_back(FormatTime(std::fabs(row.period)));
  }
  return list;
}

// The width code is a power of two: code 0 gives 1 byte, code 3 gives 8 bytes and code 5 gives 32
// bytes. Any other code gives 0, which the planner refuses.
int DataWordBytes(int32_t width) { return width >= 0 && width <= 5 ? 1 << width : 0; }

// ---- Intel HEX records -----------------------------------------------------------------

namespace {

// Only the low 8 bits are used, as two uppercase digits, so 171 appends "AB".
void AppendHexByte(std::string& text, unsigned byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  text += kDigits[(byte >> 4) & 0xF];
  text += kDigits[byte & 0xF];
}

}  // namespace

// The checksum is the two's complement of the low byte of the sum of the count, both address
// bytes, the type and every data byte. For example, type 1 at address 0 with no data sums to 1 and
// gives ":00000001FF".
std::string IntelHexRecord(int type, uint16_t address, std::string_view data) {
  std::string line = ":";
  unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF) + static_cast<unsigned>(type);
  AppendHexByte(line, static_cast<unsigned>(data.size()));
  AppendHexByte(line, address >> 8);
  AppendHexByte(line, address & 0xFF);
  AppendHexByte(line, static_cast<unsigned>(type));
  for (const char c : data) {
    const auto byte = static_cast<unsigned char>(c);
    sum += byte;
    AppendHexByte(line, byte);
  }
  // The outer mask turns 0x100 into 00 when the low byte of the sum is already 0.
  AppendHexByte(line, (0x100 - (sum & 0xFF)) & 0xFF);
  line += "\r\n";
  return line;
}

// ---- The export -------------------------------------------------------------------------

namespace {

// Each step number points to the check that failed, so that a report of the message can be traced
// back here.
std::string InternalError(int step) { return FillText(msg::DataInternalError, std::to_string(step)); }

// Everything the checks settle before the words are built.
struct DataPlan {
  // Empty means the plan passed every check; otherwise it holds the first refusal and the fields
  // after it may be unset.
  std::string message;
  double step = 0.0;         // S
  // Set only in clock mode. It points into doc.signals as it stands after ExtendClocks.
  const CSignal* clock = nullptr;
  int bytes = 0;             // B
  std::vector<DataBit> bits;
  double t = 0.0;            // first instant, relative to the origin
  double end = 0.0;          // sampling ends before it, relative
  int clockEdge = -1;        // clock mode: the change point of the first instant
  // In clock mode, one more than the remaining sampled edges; with a fixed step, the ceiling of
  // the range divided by the step.
  uint64_t words = 0;        // an upper bound of the words to write
  bool ok() const { return message.empty(); }
};

// The first change point of the chosen kind at or after `start`, by the
// alternation of a clock's change points; n or more when there is none.
// Before the first change point the search starts as if `start` hit it.
int FirstClockEdge(const CSignal& clock, double start, double origin, int edge) {
  bool exact = false;
  int k = clock.FindEdge(start, origin, &exact);
  if (k < 0) {
    k = 0;
    exact = true;
  }
  const int v = clock.edges[static_cast<size_t>(k)].value();
  switch (edge) {
    case DATA_EDGE_RISE:
      if (exact) return v == LV_H ? (k == 0 ? 2 : k) : k + 1;
      return v == LV_H ? k + 2 : k + 1;
    case DATA_EDGE_FALL:
      if (exact) return v != LV_L ? k + 1 : (k == 0 ? 2 : k);
      return v != LV_L ? k + 1 : k + 2;
    default:
      if (exact) return k == 0 ? 1 : k;
      return k + 1;
  }
}

// The checks run in a fixed order: period, word width, combination, then range and size. The first
// failure ends the plan. The document is changed only by ExtendClocks.
DataPlan PlanDataExport(CPlsDoc& doc, ExportFormat format, const DataExportOptions& options) {
  DataPlan plan;
  const double origin = doc.timeAxis.originTime;
  ptrdiff_t clockIndex = -1;

  // The step.
  double period = 0.0;
  switch (options.periodMode) {
    case DATA_PERIOD_FIXED:
      if (!ParsePeriod(options.periodText, period)) {
        plan.message = std::string(msg::DataPeriodUnreadable);
        return plan;
      }
      break;
    case DATA_PERIOD_SCALE:
      if (options.periodScale < 0) {
        plan.message = std::string(msg::DataNoTimeScale);
        return plan;
      }
      if (options.periodScaleText.empty()) {
        plan.message = InternalError(2);
        return plan;
      }
      if (!ParsePeriod(options.periodScaleText, period)) {
        plan.message = InternalError(3);
        return plan;
      }
      break;
    case DATA_PERIOD_CLOCK:
      if (options.periodClock < 0) {
        plan.message = std::string(msg::DataNoClock);
        return plan;
      }
      if (options.periodClockName.empty()) {
        plan.message = InternalError(0);
        return plan;
      }
      // The list shows the first line of each clock's name, so that is what
      // the chosen entry is compared with; only clocks are listed.
      for (size_t r = 0; r < doc.signals.size(); ++r) {
        const CSignal& row = doc.signals[r];
        if (row.kind == KIND_CLOCK && FirstNameLine(row.name) == options.periodClockName) {
          plan.clock = &row;
          clockIndex = static_cast<ptrdiff_t>(r);
          break;
        }
      }
      if (!plan.clock) {
        plan.message = InternalError(1);
        return plan;
      }
      period = plan.clock->period;
      break;
    default:
      plan.message = InternalError(4);
      return plan;
  }
  // A negative period counts by its magnitude. Zero, NaN and infinity are refused.
  plan.step = std::fabs(period);
  if (!(plan.step > 0.0) || !std::isfinite(plan.step)) {
    plan.message = std::string(msg::DataZeroStep);
    return plan;
  }

  plan.bytes = DataWordBytes(options.width);
  if (plan.bytes == 0) {
    plan.message = InternalError(5);
    return plan;
  }

  CombinationResult combination = ParseSignalCombination(options.combination, doc.signals);
  if (!combination.ok()) {
    plan.message = combination.message;
    return plan;
  }
  plan.bits = std::move(combination.bits);

  // ExtendClocks may replace rows, so the clock is looked up again by index.
  doc.ExtendClocks(XToTime(doc, doc.viewWidth));
  if (clockIndex >= 0) plan.clock = &doc.signals[static_cast<size_t>(clockIndex)];

  // The sampling range, relative to the origin.
  const double S = plan.step;
  const double chartEnd = doc.ChartEndTime();
  double start = 0.0;
  double end = 0.0;
  const bool ranged = options.area.mode == AREA_RANGE;
  // Aligned sampling puts every instant on a multiple of S from the origin. With S 10, a range
  // from 25 to 25 starts at 30 and ends at 20. Without a range and with origin 25, start is -20,
  // which is absolute time 5, the first grid point at or after 0.
  if (options.fromOrigin || options.periodMode == DATA_PERIOD_SCALE) {
    if (ranged) {
      const double from = options.area.from;
      const double to = options.area.to;
      start = from <= 0 ? std::floor(from / S) * S : std::floor(from / S) * S + S;
      end = to >= 0 ? std::floor(to / S) * S : std::floor(to / S) * S - S;
    } else {
      start = -std::floor(origin / S) * S;
      end = chartEnd - origin;
    }
  } else if (ranged) {
    start = options.area.from;
    end = options.area.to;
  } else {
    start = -origin;
    end = chartEnd - origin;
  }

  plan.t = start;
  // In clock mode the first sample lies on the chosen edge. When no edge is left, t becomes end,
  // so the range check below refuses the export.
  if (plan.clock) {
    const int n = static_cast<int>(plan.clock->edges.size());
    const int i = n > 0 ? FirstClockEdge(*plan.clock, start, origin, options.periodEdge) : n;
    if (options.periodEdge < DATA_EDGE_RISE || options.periodEdge > DATA_EDGE_BOTH) {
      plan.message = InternalError(9);
      return plan;
    }
    // The last change point ends the waveform and is never sampled.
    if (i < n - 1) {
      plan.clockEdge = i;
      plan.t = plan.clock->edges[static_cast<size_t>(i)].time - origin;
    } else {
      plan.t = end;
    }
  }
  // The end is clipped to the chart's end in every mode; the aligned end above may lie past it.
  if (origin + end > chartEnd) end = chartEnd - origin;
  plan.end = end;
  // Negated so that a range read as NaN is refused too.
  if (!(plan.t < end)) {
    plan.message = std::string(msg::WrongRange);
    return plan;
  }

  // How much would be written: refuse what no one wants in one file before
  // building any of it.
  if (plan.clock) {
    const size_t n = plan.clock->edges.size();
    const size_t per = options.periodEdge == DATA_EDGE_BOTH ? 1 : 2;
    // For example, with 10 change points, first edge 1 and every second edge, (10 - 1) / 2 + 1 = 5
    // words.
    plan.words = (n - static_cast<size_t>(plan.clockEdge)) / per + 1;
  } else {
    const double count = std::ceil((end - plan.t) / S);
    // A count too large for the conversion becomes UINT64_MAX / 64, so multiplying by at most 32
    // bytes cannot wrap and the result still exceeds both limits.
    plan.words = count < 1e18 ? static_cast<uint64_t>(count) : UINT64_MAX / 64;
  }
  const uint64_t total = plan.words * static_cast<uint64_t>(plan.bytes);
  // The Intel HEX limit is tested first, so a large HEX export gets its own message rather than
  // the general one.
  if (format == ExportFormat::IntelHex && total > kIntelHexMaxBytes) {
    plan.message = std::string(msg::DataHexTooLarge);
  } else if (total > kDataMaxBytes) {
    plan.message = FillText(msg::DataTooLarge, std::to_string(total));
  }
  return plan;
}

// The words, written one after the other in one format.
class WordWriter {
 public:
  // An Intel HEX file opens with a segment record of 0, so the addresses that follow start at the
  // beginning of memory.
  explicit WordWriter(ExportFormat format) : format_(format) {
    if (format_ == ExportFormat::IntelHex) out_ += IntelHexRecord(2, 0, std::string_view("\0\0", 2));
  }

  // Binary writes the bytes raw. Text writes two hex digits per byte and one CRLF per word. Intel
  // HEX gathers the bytes into records.
  void Word(const unsigned char* bytes, int count) {
    for (int i = 0; i < count; ++i) {
      switch (format_) {
        case ExportFormat::Binary: out_ += static_cast<char>(bytes[i]); break;
        case ExportFormat::Text: AppendHexByte(out_, bytes[i]); break;
        default: HexByte(bytes[i]); break;
      }
    }
    if (format_ == ExportFormat::Text) out_ += "\r\n";
  }

  // Flushes the bytes still pending into a data record (with a length of 0 when none are left),
  // then adds the end record. The output is moved out, so this is called once.
  std::string Finish() {
    if (format_ == ExportFormat::IntelHex) {
      out_ += IntelHexRecord(0, static_cast<uint16_t>(address_ & 0xFFFF), pending_);
      out_ += IntelHexRecord(1, 0, {});
    }
    return std::move(out_);
  }

 private:
  // Every 32 bytes become one data record at the low 16 bits of the address. When the address
  // crosses a 64 KiB boundary, a segment record follows: at 0x10000 the segment is 0x1000, written
  // as the bytes 0x10 and 0x00, and the data addresses start again at 0.
  void HexByte(unsigned char byte) {
    pending_ += static_cast<char>(byte);
    if (pending_.size() < 32) return;
    out_ += IntelHexRecord(0, static_cast<uint16_t>(address_ & 0xFFFF), pending_);
    pending_.clear();
    address_ += 32;
    if ((address_ & 0xFFFF) == 0) {
      const char segment[2] = {static_cast<char>((address_ >> 12) & 0xFF), static_cast<char>((address_ >> 4) & 0xFF)};
      out_ += IntelHexRecord(2, 0, std::string_view(segment, 2));
    }
  }

  ExportFormat format_;
  std::string out_;
  std::string pending_;
  // Bytes already written into data records; it grows by 32 per record.
  uint32_t address_ = 0;
};

// Builds the words at each instant; each kind of unreadable value is
// reported once.
class WordBuilder {
 public:
  WordBuilder(const CPlsDoc& doc, const DataPlan& plan) : doc_(doc), plan_(plan) {}

  // The word at relative time t, packed into bytes in writing order.
  void Build(double t, int endian, unsigned char* out) {
    const double origin = doc_.timeAxis.originTime;
    const int B = plan_.bytes;
    for (int g = 0; g < B; ++g) out[g] = 0;
    for (size_t j = 0; j < plan_.bits.size(); ++j) {
      if (BitAt(plan_.bits[j], t, origin)) {
        const size_t g = j / 8;
        // Little endian writes the last byte first.
        const size_t at = endian == 1 ? g : static_cast<size_t>(B) - 1 - g;
        out[at] |= static_cast<unsigned char>(0x80u >> (j % 8));
      }
    }
  }

  std::vector<std::string> Warnings() const {
    std::vector<std::string> warnings;
    if (notLowHigh_) warnings.emplace_back(msg::DataNotLowHigh);
    if (busNotBinary_) warnings.emplace_back(msg::DataBusNotBinary);
    return warnings;
  }

 private:
  // A signal bit is 1 only at a high level. Any other level, or no change point before t, gives 0
  // and sets the warning. A bus bit is counted from the top of its bit range: for [7:0], position
  // 0 gives shift 7, the top bit of the value read in the row's radix. A shift of 64 or more gives
  // 0.
  bool BitAt(const DataBit& bit, double t, double origin) {
    if (bit.kind == DataBit::Kind::Constant) return bit.value != 0;
    const CSignal& row = doc_.signals[static_cast<size_t>(bit.signal)];
    const int k = row.FindEdge(t, origin);
    if (bit.kind == DataBit::Kind::Signal) {
      const int value = k >= 0 ? row.edges[static_cast<size_t>(k)].value() : -1;
      if (value == LV_H) return true;
      if (value != LV_L) notLowHigh_ = true;
      return false;
    }
    uint64_t number = 0;
    if (k < 0 || !ParseBusValue(row.edges[static_cast<size_t>(k)].text.view(), row.radix, number)) {
      busNotBinary_ = true;
      return false;
    }
    const int m = std::abs(bit.first - bit.second) + 1;
    const int shift = m - 1 - bit.position;
    return shift >= 0 && shift < 64 && ((number >> shift) & 1u) != 0;
  }

  const CPlsDoc& doc_;
  // Held by reference, so the builder must not outlive the plan it was made from.
  const DataPlan& plan_;
  bool notLowHigh_ = false;
  bool busNotBinary_ = false;
};

DataBytes BuildDataBytes(const CPlsDoc& doc, ExportFormat format, const DataExportOptions& options,
                         const DataPlan& plan) {
  DataBytes result;
  // The combination must fill the word exactly: width code 1 needs 16 bits.
  if (plan.bits.size() != static_cast<size_t>(plan.bytes) * 8) {
    result.message = std::string(msg::DataBitCount);
    return result;
  }
  const double origin = doc.timeAxis.originTime;
  WordWriter writer(format);
  WordBuilder builder(doc, plan);
  // 32 bytes is the largest word DataWordBytes allows.
  unsigned char word[32];
  if (plan.clock) {
    const auto& edges = plan.clock->edges;
    const size_t n = edges.size();
    const size_t per = options.periodEdge == DATA_EDGE_BOTH ? 1 : 2;
    size_t i = static_cast<size_t>(plan.clockEdge);
    double t = plan.t;
    // Samples fall on the chosen edge kinds only; per 2 skips the opposite edges between them. The
    // loop stops before the last change point, as the planner does.
    while (t < plan.end) {
      builder.Build(t, options.endian, word);
      writer.Word(word, plan.bytes);
      i += per;
      if (i + 1 >= n) break;
      t = edges[i].time - origin;
    }
  } else {
    // Each instant counted from the first, so that no rounding piles up.
    for (uint64_t w = 0;; ++w) {
      const double t = plan.t + static_cast<double>(w) * plan.step;
      if (!(t < plan.end)) break;
      builder.Build(t, options.endian, word);
      writer.Word(word, plan.bytes);
    }
  }
  // The warnings are read only after every Build call, since the flags collect over all samples.
  result.bytes = writer.Finish();
  result.warnings = builder.Warnings();
  return result;
}

}  // namespace

// The planner's message is passed on unchanged; it builds bytes only for a plan that passed.
DataBytes MakeDataBytes(CPlsDoc& doc, ExportFormat format, const DataExportOptions& options) {
  const DataPlan plan = PlanDataExport(doc, format, options);
  if (!plan.ok()) {
    DataBytes result;
    result.message = plan.message;
    return result;
  }
  return BuildDataBytes(doc, format, options, plan);
}

// The options are checked before the path, so a bad option is reported even when no file name was
// given.
ExportResult WriteDataExport(CPlsDoc& doc, ExportFormat format, const DataExportOptions& options,
                             const std::string& path) {
  const DataPlan plan = PlanDataExport(doc, format, options);
  if (!plan.ok()) return ExportResult::MustCorrect(plan.message);
  if (path.empty()) return ExportResult::MustCorrect(msg::NoOutputFile);
  // A combination of the wrong length is refused before anything is written,
  // so a file of that name keeps what it held.
  DataBytes data = BuildDataBytes(doc, format, options, plan);
  if (!data.ok()) return ExportResult::MustCorrect(data.message);
  // The warnings are kept even when the file could not be written.
  if (!WriteFileAtomically(path, data.bytes)) {
    ExportResult result = ExportResult::MustCorrect(msg::OutputNotCreated);
    result.warnings = std::move(data.warnings);
    return result;
  }
  ExportResult result = ExportResult::Completed(ExportTitle(format, path));
  result.warnings = std::move(data.warnings);
  return result;
}

}  // namespace pulsor
