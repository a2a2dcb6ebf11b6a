#include "import/raw_readers.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "document/atomic_file.h"
#include "import/import_messages.h"
#include "model/time_value.h"
#include "model/waveform_ops.h"

namespace pulsor {
namespace {

constexpr int32_t kRed = 0x0000FF;

// ---- the rows a raw import builds ------------------------------------------------------

// The rows of one import: one bus or one row per bit, and how samples go
// into them.
class RawRows {
 public:
  RawRows(const RawImportOptions& options, int32_t startValue)
      : bytes_(options.BytesPerSample()),
        bus_(options.conversionIndex == 1),
        reverseBits_(options.bitOrderIndex == 1),
        reverseBytes_(options.endianIndex == 1) {
    const int bits = 8 * bytes_;
    if (bus_) {
      SignalParams params = ImportSignalParams(KIND_BUS, kRawBusName, bits);
      params.radix = RADIX_HEX;
      params.startValue = startValue;
      rows_.push_back(MakeSignal(params));
    } else {
      for (int i = 0; i < bits; ++i) {
        SignalParams params = ImportSignalParams(KIND_SIGNAL, RawBitSignalName(i));
        params.startValue = startValue;
        rows_.push_back(MakeSignal(params));
      }
    }
  }

  int BytesPerSample() const { return bytes_; }

  // One sample of BytesPerSample() bytes at time t.
  void Add(std::array<uint8_t, 4> b, double t, int32_t color = 0) {
    if (reverseBytes_) std::reverse(b.begin(), b.begin() + bytes_);
    if (reverseBits_) {
      for (int i = 0; i < bytes_; ++i) b[static_cast<size_t>(i)] = ReverseBits(b[static_cast<size_t>(i)]);
    }
    if (bus_) {
      char text[9];
      switch (bytes_) {
        case 1: std::snprintf(text, sizeof text, "%02X", b[0]); break;
        case 2: std::snprintf(text, sizeof text, "%02X%02X", b[1], b[0]); break;
        default: std::snprintf(text, sizeof text, "%02X%02X%02X%02X", b[3], b[2], b[1], b[0]); break;
      }
      Append(rows_[0], Edge(LV_BUS, t, color, text), t);
      return;
    }
    for (size_t i = 0; i < rows_.size(); ++i) {
      const int level = (b[i / 8] >> (i % 8)) & 1;
      Append(rows_[i], Edge(level ? LV_H : LV_L, t, color), t);
    }
  }

  // A sample without data: X on every row.
  void AddUnknown(double t, int32_t color = 0) {
    for (CSignal& row : rows_) Append(row, Edge(LV_X, t, color), t);
  }

  // The end mark at T (the bus repeats its last value, a bit row turns to
  // the other level, so the chart ends with a visible transition), then
  // duplicate removal when asked. Removal keeps a row's last change point,
  // so with the mark in place a constant input keeps only its first change
  // point and the mark.
  void Finish(bool removeDuplicates, double end, bool keepColor) {
    if (sampled_ && !rows_.empty() && !rows_[0].edges.empty()) {
      for (CSignal& row : rows_) {
        const SEdge& last = row.edges.back();
        const int32_t color = keepColor ? last.color() : 0;
        if (bus_) {
          row.edges.push_back(Edge(last.value() == LV_X ? LV_X : LV_BUS, end, color, last.text.view()));
        } else {
          row.edges.push_back(Edge(last.value() == LV_H ? LV_L : LV_H, end, color));
        }
      }
    }
    if (removeDuplicates) {
      for (CSignal& row : rows_) RemoveDuplicateEdges(row);
    }
  }

  // Time per pixel: 32 pixels per sample of 8 bits (and per row of bits),
  // 64 for 16-bit and 128 for 32-bit buses.
  double PixelTime(double period) const { return bus_ ? period / (4.0 * bytes_ * 8) : period / 32; }

  std::vector<CSignal>& rows() { return rows_; }

 private:
  static uint8_t ReverseBits(uint8_t v) {
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i) r = static_cast<uint8_t>(r | (((v >> i) & 1) << (7 - i)));
    return r;
  }

  static SEdge Edge(int32_t value, double t, int32_t color, std::string_view text = {}) {
    SEdge edge = ImportEdge(value, t, EdgeText(text));
    if (color != 0) edge.SetColor(color);
    return edge;
  }

  // The first sample at time 0 replaces the row's initial state.
  void Append(CSignal& row, SEdge edge, double t) {
    if (t == 0 && !sampled_) row.edges.clear();
    row.edges.push_back(std::move(edge));
    if (&row == &rows_.back()) sampled_ = true;
  }

  int bytes_;
  bool bus_, reverseBits_, reverseBytes_;
  bool sampled_ = false;
  std::vector<CSignal> rows_;
};

// Moves the built rows into the chart and sets the view to the period.
void Place(CPlsDoc& doc, RawRows& rows, double period, double pixelTime) {
  for (CSignal& row : rows.rows()) doc.AppendSignal(std::move(row));
  SetImportZoom(doc, pixelTime);
  if (!doc.timeAxis.grids.empty()) doc.timeAxis.grids.front().step = period;
}

// Checks the options of `mode` and gives the period.
std::optional<ImportResult> Refusal(RawImportOptions& options, int32_t mode, double& period) {
  options.mode = mode;
  std::string message;
  if (!ValidateRawImportOptions(options, period, message)) return ImportResult::Failure(message);
  return std::nullopt;
}

// Reports progress now and then; false once the user asked to stop.
class ProgressTicker {
 public:
  ProgressTicker(ImportProgress* progress, size_t total) : progress_(progress), total_(std::max<size_t>(total, 1)) {}
  bool Tick(size_t done) {
    if (!progress_ || ++calls_ % 4096 != 0) return true;
    return progress_->Report(static_cast<double>(done) / static_cast<double>(total_));
  }

 private:
  ImportProgress* progress_;
  size_t total_;
  size_t calls_ = 0;
};

// ---- binary and text ----------------------------------------------------------------------

// The bytes of a text file whose lines are numbers: each line gives 1, 2 or
// 4 bytes, most significant first, by its length and radix.
class TextByteSource {
 public:
  TextByteSource(std::string_view text, int radix) : text_(text), radix_(radix) {}

  std::optional<uint8_t> Next() {
    if (next_ >= count_ && !ReadLine()) return std::nullopt;
    const int shift = 8 * (count_ - 1 - next_);
    ++next_;
    return static_cast<uint8_t>(value_ >> shift);
  }
  size_t position() const { return at_; }

 private:
  // The next non-empty line as a number; false at the end of the data (the
  // end of the file, or a line that is no number in the radix).
  bool ReadLine() {
    for (;;) {
      if (at_ >= text_.size()) return false;
      const size_t feed = text_.find('\n', at_);
      std::string_view line = text_.substr(at_, feed == std::string_view::npos ? std::string_view::npos : feed - at_);
      at_ = feed == std::string_view::npos ? text_.size() : feed + 1;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.empty()) continue;
      // Lines are at most 1023 characters; a longer one is no number we
      // take.
      if (line.size() > 1023 || !ParseBusValue(line, RadixCode(), value_)) return false;
      count_ = BytesOfLine(line.size());
      next_ = 0;
      return true;
    }
  }

  int RadixCode() const {
    switch (radix_) {
      case 2: return RADIX_BIN;
      case 8: return RADIX_OCT;
      case 16: return RADIX_HEX;
      default: return RADIX_DEC;
    }
  }

  int BytesOfLine(size_t length) const {
    size_t d = radix_ == 2 ? length / 8 : radix_ == 16 ? length / 2 : 1;
    if (d == 0) d = 1;
    if (d == 3 || d > 4) d = 4;
    return static_cast<int>(d);
  }

  std::string_view text_;
  int radix_;
  size_t at_ = 0;
  uint64_t value_ = 0;
  int count_ = 0;
  int next_ = 0;
};

// Samples from a byte source, one period apart from time 0, until the data
// ends (a partial last sample is dropped).
template <class NextByte, class Position>
ImportResult ReadSamples(CPlsDoc& doc, const RawImportOptions& options, double period, size_t total,
                         ImportProgress* progress, NextByte next, Position position) {
  RawRows rows(options, 0);
  ProgressTicker ticker(progress, total);
  double t = 0;
  for (long long k = 0;; ++k) {
    std::array<uint8_t, 4> sample{};
    int got = 0;
    for (; got < rows.BytesPerSample(); ++got) {
      std::optional<uint8_t> byte = next();
      if (!byte) break;
      sample[static_cast<size_t>(got)] = *byte;
    }
    if (got < rows.BytesPerSample()) break;
    t = static_cast<double>(k) * period;
    rows.Add(sample, t);
    t += period;
    if (!ticker.Tick(position())) return ImportResult::Cancelled();
  }
  rows.Finish(options.removeDuplicateEdges, t, false);
  Place(doc, rows, period, rows.PixelTime(period));
  return ImportResult::Success();
}

}  // namespace

ImportResult LoadByBin(CPlsDoc& doc, const std::string& path, RawImportOptions options, ImportProgress* progress) {
  double period = 0;
  if (auto refused = Refusal(options, RAW_BINARY, period)) return *refused;
  LargeBytes bytes;
  if (path.empty() || !ReadWholeFile(path, bytes)) return ImportResult::Failure(msg::ImportFileNotOpened);
  size_t at = 0;
  return ReadSamples(
      doc, options, period, bytes.size(), progress,
      [&]() -> std::optional<uint8_t> {
        if (at >= bytes.size()) return std::nullopt;
        return static_cast<uint8_t>(bytes[at++]);
      },
      [&] { return at; });
}

ImportResult LoadByTxt(CPlsDoc& doc, const std::string& path, RawImportOptions options, ImportProgress* progress) {
  double period = 0;
  if (auto refused = Refusal(options, RAW_TEXT, period)) return *refused;
  LargeBytes bytes;
  if (path.empty() || !ReadWholeFile(path, bytes)) return ImportResult::Failure(msg::ImportFileNotOpened);
  TextByteSource source(std::string_view(bytes.data(), bytes.size()), options.Radix());
  return ReadSamples(
      doc, options, period, bytes.size(), progress, [&] { return source.Next(); }, [&] { return source.position(); });
}

// ---- Intel HEX ------------------------------------------------------------------------------

namespace {

struct HexByte {
  uint64_t address = 0;
  int value = -1;  // -1: a byte without data
  bool checksumOk = true;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte written by the two digits at `at`, or -1.
int HexByteAt(std::string_view line, size_t at) {
  const int high = HexDigit(line[at]), low = HexDigit(line[at + 1]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Reads the records in file order into byte entries, up to the end record,
// an invalid record or the end of the file; `checksumError` tells whether a
// record with a wrong checksum was met.
void ReadHexRecords(std::string_view text, std::vector<HexByte>& entries, bool& checksumError) {
  uint64_t base = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t feed = text.find('\n', at);
    std::string_view line = text.substr(at, feed == std::string_view::npos ? std::string_view::npos : feed - at);
    at = feed == std::string_view::npos ? text.size() : feed + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() < 2) return;
    if (line.size() <= 10 || line.size() > 1022 || line[0] != ':') return;
    const int count = HexByteAt(line, 1);
    if (count < 0 || line.size() != static_cast<size_t>(2 * count + 11)) return;
    std::vector<int> fields;  // count, address high, address low, type, data..., checksum
    for (size_t i = 1; i + 1 < line.size(); i += 2) {
      const int byte = HexByteAt(line, i);
      if (byte < 0) return;
      fields.push_back(byte);
    }
    const int type = fields[3];
    if (type > 5) return;
    int sum = 0;
    for (int byte : fields) sum += byte;
    const bool ok = (sum & 0xFF) == 0;
    checksumError = checksumError || !ok;
    const uint64_t address = static_cast<uint64_t>(fields[1]) << 8 | static_cast<uint64_t>(fields[2]);
    uint64_t data = 0;  // the data bytes as one big-endian number
    for (int i = 0; i < count && i < 8; ++i)
      data = data << 8 | static_cast<uint64_t>(fields[4 + static_cast<size_t>(i)]);
    switch (type) {
      case 0:
        for (int i = 0; i < count; ++i) {
          entries.push_back({base + address + static_cast<uint64_t>(i), fields[4 + static_cast<size_t>(i)], ok});
        }
        break;
      case 1: return;
      case 2: base = data * 16; break;
      case 4: base = data << 16; break;
      default: break;  // start addresses say nothing about the data
    }
  }
}

// Entries by address (a later record writing an address again wins), with
// one entry without data in every gap, so a gap shows as X until the data
// goes on.
void OrderAndMarkGaps(std::vector<HexByte>& entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const HexByte& a, const HexByte& b) { return a.address < b.address; });
  std::vector<HexByte> placed;
  placed.reserve(entries.size());
  for (const HexByte& entry : entries) {
    if (!placed.empty() && placed.back().address == entry.address) {
      placed.back() = entry;
      continue;
    }
    if (!placed.empty() && entry.address != placed.back().address + 1) {
      placed.push_back({placed.back().address + 1, -1, true});
    }
    placed.push_back(entry);
  }
  entries = std::move(placed);
}

}  // namespace

ImportResult LoadByIntelHEX(CPlsDoc& doc, const std::string& path, RawImportOptions options, ImportProgress* progress) {
  double period = 0;
  if (auto refused = Refusal(options, RAW_INTEL_HEX, period)) return *refused;
  LargeBytes bytes;
  if (path.empty() || !ReadWholeFile(path, bytes)) return ImportResult::Failure(msg::ImportFileNotOpened);
  std::vector<HexByte> entries;
  bool checksumError = false;
  ReadHexRecords(std::string_view(bytes.data(), bytes.size()), entries, checksumError);
  if (entries.empty()) return ImportResult::Failure(msg::HexNoData);
  OrderAndMarkGaps(entries);

  RawRows rows(options, 3);  // X until the data starts
  const size_t n = static_cast<size_t>(rows.BytesPerSample());
  ProgressTicker ticker(progress, entries.size());
  double last = 0;
  bool any = false;
  for (size_t first = 0; first + n <= entries.size(); first += n) {
    const double t = static_cast<double>(entries[first].address) * period / static_cast<double>(n);
    std::array<uint8_t, 4> sample{};
    bool known = true, bad = false;
    for (size_t i = 0; i < n; ++i) {
      const HexByte& entry = entries[first + i];
      known = known && entry.value >= 0;
      bad = bad || !entry.checksumOk;
      sample[i] = static_cast<uint8_t>(std::max(entry.value, 0));
    }
    const int32_t color = bad ? kRed : 0;
    if (known) {
      rows.Add(sample, t, color);
    } else {
      rows.AddUnknown(t, color);
    }
    last = t;
    any = true;
    if (!ticker.Tick(first)) return ImportResult::Cancelled();
  }
  rows.Finish(options.removeDuplicateEdges, any ? last + period : 0, true);
  // 32 pixels per byte's share of the period, for buses and bits alike.
  Place(doc, rows, period, period / static_cast<double>(n) / 32);
  ImportResult result = ImportResult::Success();
  if (checksumError) result.warnings.emplace_back(msg::HexChecksumError);
  return result;
}

}  // namespace pulsor
