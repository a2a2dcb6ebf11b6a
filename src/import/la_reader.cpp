#include "import/la_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "import/import_messages.h"
#include "model/time_value.h"

namespace pulsor {
namespace {

// No instrument writes lines this long; a file that does is not an export,
// and its line would have to be held whole.
constexpr size_t kMaxLineLength = size_t{1} << 24;
// Analyzers have a few hundred channels at most. Every column is a row of
// the chart, which costs far more than the few bytes a column takes in the file.
constexpr size_t kMaxColumns = size_t{1} << 14;
// Rows and change points of the analyzer readers stand upright.
constexpr int32_t kAnalyzerEdgeAngle = 90;
constexpr EdgeStyle kAnalyzerEdgeStyle{0, 1, 0, 0, kAnalyzerEdgeAngle};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// ---- Lines of the file ------------------------------------------------------------

std::optional<ImportResult> ReadFailure(LineReadEnd end) {
  switch (end) {
    case LineReadEnd::Cancelled: return ImportResult::Cancelled();
    case LineReadEnd::LineTooLong: return ImportResult::Failure(msg::LaLineTooLong);
    case LineReadEnd::NotOpened:
    case LineReadEnd::ReadError: return ImportResult::Failure(msg::ImportFileNotOpened);
    default: return std::nullopt;
  }
}

// Splits at `separator`, outside double quotes when `quotes` is set. With
// `dropEmpty` empty pieces are left out.
std::vector<std::string_view> Split(std::string_view line, char separator, bool quotes, bool dropEmpty) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  bool quoted = false;
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size()) {
      if (quotes && line[i] == '"') quoted = !quoted;
      if (line[i] != separator || quoted) continue;
    }
    const std::string_view piece = line.substr(start, i - start);
    if (!dropEmpty || !piece.empty()) pieces.push_back(piece);
    start = i + 1;
  }
  return pieces;
}

// A bit value: "0" L, "1" H, anything else X.
int32_t BitValue(std::string_view text) {
  if (text == "0") return LV_L;
  if (text == "1") return LV_H;
  return LV_X;
}

uint32_t AnalyzerLookId(int32_t value) {
  static const auto kLooks = [] {
    std::array<uint32_t, LOGIC_VALUE_COUNT> ids{};
    for (int32_t v = 0; v < LOGIC_VALUE_COUNT; ++v)
      ids[static_cast<size_t>(v)] = EdgeLooks::Intern({v, kAnalyzerEdgeStyle});
    return ids;
  }();
  return kLooks[static_cast<size_t>(value)];
}

// ---- The rows of one import -----------------------------------------------------------

class AnalyzerRows {
 public:
  AnalyzerRows(const AnalyzerImportOptions& options, bool limited) : options_(options), limited_(limited) {}

  void AddRow(int32_t kind, std::string name, int32_t busWidth, int32_t radix = RADIX_DEC) {
    SignalParams params = ImportSignalParams(kind, std::move(name), busWidth);
    params.edgeAngle = kAnalyzerEdgeAngle;
    params.radix = radix;
    CSignal row = MakeSignal(params);
    row.edges.clear();
    rows_.push_back(std::move(row));
  }

  size_t size() const { return rows_.size(); }
  CSignal& operator[](size_t i) { return rows_[i]; }

  // Appends a change point to row `i` when the value (or a bus value's
  // text) differs from the row's last one.
  void Set(size_t i, int32_t value, double t, std::string_view text = {}) {
    CSignal& row = rows_[i];
    if (!row.edges.empty()) {
      const SEdge& last = row.edges.back();
      if (last.value() == value && (value != LV_BUS || last.text.view() == text)) return;
    }
    SEdge edge;
    edge.time = t;
    edge.SetLookId(AnalyzerLookId(value));
    if (value == LV_BUS) edge.text = EdgeText(text);
    row.edges.push_back(std::move(edge));
    ++added_;
    if (limited_ && !asked_ && added_ > options_.maxEdges) {
      asked_ = true;
      if (options_.prompt && !options_.prompt->AskYesNo(msg::LaTooManyEdges, msg::LaTooManyEdgesCaption)) {
        stop_ = true;
      }
    }
  }

  // The user answered No: the row in hand is finished, then reading stops.
  bool Stopped() const { return stop_; }

  // Ends every row at `end`, moves the rows into the chart and fits the
  // record to the desktop, the ruler counting from `firstTime`.
  void Place(CPlsDoc& doc, double end, double firstTime) {
    for (CSignal& row : rows_) {
      if (!row.edges.empty() && row.edges.back().time < end) {
        SEdge last = row.edges.back();
        last.time = end;
        row.edges.push_back(std::move(last));
      }
      doc.signals.push_back(std::move(row));
    }
    rows_.clear();
    TimeAxis& axis = doc.timeAxis;
    axis.originTime -= firstTime;
    const double pixelTime = doc.ChartEndTime() / options_.desktopWidth;
    // A record of one instant has no length to fit.
    if (!(pixelTime > 0.0) || !std::isfinite(pixelTime)) return;
    SetImportZoom(doc, pixelTime);
    if (axis.grids.empty()) axis.grids.emplace_back();
    axis.grids.front().step = 10.0 * pixelTime;
    axis.grids.front().snap = 0;
    axis.grids.front().show = 0;
  }

 private:
  const AnalyzerImportOptions& options_;
  const bool limited_;
  std::vector<CSignal> rows_;
  int64_t added_ = 0;
  bool asked_ = false;
  bool stop_ = false;
};

// The times of the sample lines read so far: rows must not go back in time.
struct RowClock {
  bool started = false;
  double first = 0.0;  // the first row's own time
  double last = 0.0;   // the last row's time, relative to the first
  // Whether a row at `t` (relative) may be placed.
  bool Accepts(double t) const { return std::isfinite(t) && (!started || t >= last); }
};

// ---- Agilent CSV -----------------------------------------------------------------------

// The width of a bus named like "ADDR 15-0": |N - M| + 1 for the numbers on
// both sides of the last `separator`, 32 when they cannot be read; kept to
// the widths a bus can have.
int32_t RangeWidth(std::string_view name, char separator) {
  const size_t at = name.rfind(separator);
  std::string_view left = Trim(name.substr(0, at));
  std::string_view right = Trim(name.substr(at + 1));
  size_t leftDigits = 0;
  while (leftDigits < left.size() && left[left.size() - 1 - leftDigits] >= '0' &&
         left[left.size() - 1 - leftDigits] <= '9') {
    ++leftDigits;
  }
  size_t rightDigits = 0;
  while (rightDigits < right.size() && right[rightDigits] >= '0' && right[rightDigits] <= '9') ++rightDigits;
  if (leftDigits == 0 || rightDigits == 0 || leftDigits > 9 || rightDigits > 9) return 32;
  const long long n = ParseUnsigned(left.substr(left.size() - leftDigits));
  const long long m = ParseUnsigned(right.substr(0, rightDigits));
  return static_cast<int32_t>(std::clamp<long long>(std::llabs(n - m) + 1, 2, 64));
}

std::string_view Unquote(std::string_view field) {
  field = Trim(field);
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
  return field;
}

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (!IsBlank(c)) out += c;
  }
  return out;
}

}  // namespace

ImportResult LoadByLA_HP(CPlsDoc& doc, const std::string& path, const AnalyzerImportOptions& options,
                         ImportProgress* progress) {
  if (options.desktopWidth < 1) return ImportResult::Failure(InternalErrorMessage("LoadByLA_HP", 1));
  AnalyzerRows rows(options, true);
  size_t columns = 0;  // fields of the header; 0 before it
  size_t timeColumn = SIZE_MAX;
  std::vector<int32_t> kinds;  // per column
  std::vector<size_t> rowOf;   // per column: its row, SIZE_MAX for the time column
  RowClock clock;
  bool tooManyColumns = false;
  std::vector<std::string> values;

  const LineReadEnd end = ForEachFileLine(path, kMaxLineLength, progress, 0.0, 1.0, [&](std::string_view raw) {
    const std::string_view line = Trim(raw);
    if (line.empty()) return true;
    const std::vector<std::string_view> fields = Split(line, ',', false, false);
    if (columns == 0) {
      if (fields.size() < 2) return true;
      if (fields.size() > kMaxColumns) {
        tooManyColumns = true;
        return false;
      }
      columns = fields.size();
      for (size_t c = 0; c < columns; ++c) {
        const std::string_view name = Unquote(fields[c]);
        if (timeColumn == SIZE_MAX && (name == "Time" || name == "time" || name == "TIME")) {
          timeColumn = c;
          kinds.push_back(KIND_SIGNAL);
          rowOf.push_back(SIZE_MAX);
          continue;
        }
        int32_t kind = KIND_BUS;
        int32_t width = 32;
        if (name.find('-') != std::string_view::npos) {
          width = RangeWidth(name, '-');
        } else if (name.find(':') != std::string_view::npos) {
          width = RangeWidth(name, ':');
        } else if (name != "Sample Number") {
          kind = KIND_SIGNAL;
          width = 1;
        }
        kinds.push_back(kind);
        rowOf.push_back(rows.size());
        rows.AddRow(kind, std::string(name), width);
      }
      return timeColumn != SIZE_MAX;
    }
    if (fields.size() != columns) return true;
    values.clear();
    for (std::string_view field : fields) values.push_back(WithoutBlanks(Unquote(field)));
    double t = 0.0;
    if (!ParseTime(values[timeColumn], t) || !std::isfinite(t)) return true;
    if (!clock.started) clock.first = t;
    t -= clock.first;
    if (!clock.Accepts(t)) return true;
    clock.started = true;
    clock.last = t;
    for (size_t c = 0; c < columns; ++c) {
      if (rowOf[c] == SIZE_MAX) continue;
      if (kinds[c] == KIND_SIGNAL) {
        const long long n = ParseUnsigned(values[c]);
        rows.Set(rowOf[c], n == 0 ? LV_L : n == 1 ? LV_H : LV_X, t);
      } else {
        rows.Set(rowOf[c], LV_BUS, t, values[c]);
      }
    }
    return !rows.Stopped();
  });
  if (auto failure = ReadFailure(end)) return *failure;
  if (tooManyColumns) return ImportResult::Failure(msg::LaTooManyColumns);
  if (columns == 0) return ImportResult::Failure(msg::LaHpNoSignal);
  if (timeColumn == SIZE_MAX) return ImportResult::Failure(msg::LaHpNoTime);
  // A header without a single sample line makes no waveform either.
  if (!clock.started) return ImportResult::Failure(msg::LaHpNoSignal);
  rows.Place(doc, clock.last, clock.first);
  return ImportResult::Success();
}

ImportResult LoadByLA_TEK(CPlsDoc& doc, const std::string& path, const AnalyzerImportOptions& options,
                          ImportProgress* progress) {
  if (options.desktopWidth < 1) return ImportResult::Failure(InternalErrorMessage("LoadByLA_TEK", 1));
  AnalyzerRows rows(options, true);
  size_t columns = 0;  // fields of the header; 0 before it
  RowClock clock;
  bool tooManyColumns = false;
  std::string line;

  const LineReadEnd end = ForEachFileLine(path, kMaxLineLength, progress, 0.0, 1.0, [&](std::string_view raw) {
    line.assign(Trim(raw));
    if (line.empty()) return true;
    std::replace(line.begin(), line.end(), '\t', ' ');
    const std::vector<std::string_view> fields = Split(line, ' ', true, true);
    if (columns == 0) {
      if (fields.size() < 3) return true;
      if (fields.size() > kMaxColumns) {
        tooManyColumns = true;
        return false;
      }
      columns = fields.size();
      for (size_t c = 1; c + 1 < columns; ++c) rows.AddRow(KIND_BUS, std::string(fields[c]), 32, RADIX_HEX);
      return true;
    }
    if (fields.size() != columns + 1) return true;
    std::string timeText = std::string(fields[columns - 1]) + std::string(fields[columns]);
    timeText.erase(std::remove(timeText.begin(), timeText.end(), ','), timeText.end());
    double delta = 0.0;
    if (!ParseTime(timeText, delta) || !std::isfinite(delta)) return true;
    const bool first = !clock.started;
    // The first row is the origin; every later row gives the time since the one before.
    const double t = first ? 0.0 : clock.last + delta;
    if (!clock.Accepts(t)) return true;
    if (first) clock.first = delta;
    clock.started = true;
    clock.last = t;
    for (size_t i = 0; i < rows.size(); ++i) {
      const std::string_view value = fields[i + 1];
      CSignal& row = rows[i];
      const bool bit = value == "0" || value == "1";
      if (first) {
        // The first sample decides what each column is.
        if (bit) {
          row.kind = KIND_SIGNAL;
          row.busWidth = 1;
        } else {
          const size_t width = 4 * value.size();
          row.busWidth = width >= 61 ? 64 : static_cast<int32_t>(width);
        }
      } else if (row.kind == KIND_SIGNAL && !bit) {
        // A bit column showing anything else is a small bus from here on.
        row.kind = KIND_BUS;
        row.busWidth = 4;
      }
      if (row.kind == KIND_SIGNAL) {
        rows.Set(i, BitValue(value), t);
      } else {
        rows.Set(i, LV_BUS, t, value);
      }
    }
    return !rows.Stopped();
  });
  if (auto failure = ReadFailure(end)) return *failure;
  if (tooManyColumns) return ImportResult::Failure(msg::LaTooManyColumns);
  if (columns == 0 || !clock.started) return ImportResult::Failure(msg::LaNoData);
  rows.Place(doc, clock.last, clock.first);
  return ImportResult::Success();
}

namespace {

// The sample period of a line "Sample Rate : <period> / <more>", or nothing.
std::optional<double> SamplePeriod(std::string_view line) {
  const std::vector<std::string_view> halves = Split(line, ':', true, false);
  if (halves.size() != 2 || Trim(halves[0]) != "Sample Rate") return std::nullopt;
  const std::vector<std::string_view> parts = Split(Trim(halves[1]), '/', false, false);
  if (parts.size() != 2) return std::nullopt;
  double period = 0.0;
  if (!ParseTime(Trim(parts[0]), period)) return std::nullopt;
  return period;
}

// A sample number: digits with an optional minus sign.
std::optional<long long> SampleNumber(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  const long long n = ParseUnsigned(text);
  if (n < 0) return std::nullopt;
  return negative ? -n : n;
}

}  // namespace

ImportResult LoadByLA_NDS(CPlsDoc& doc, const std::string& path, const AnalyzerImportOptions& options,
                          ImportProgress* progress) {
  if (options.desktopWidth < 1) return ImportResult::Failure(InternalErrorMessage("LoadByLA_NDS", 1));
  double period = 0.0;
  bool found = false;
  LineReadEnd end = ForEachFileLine(path, kMaxLineLength, progress, 0.0, 0.5, [&](std::string_view raw) {
    const std::string_view line = Trim(raw);
    if (line.empty()) return true;
    if (const std::optional<double> p = SamplePeriod(line)) {
      period = *p;
      found = true;
      return false;
    }
    return true;
  });
  if (auto failure = ReadFailure(end)) return *failure;
  if (!found || !(period > 0.0) || !std::isfinite(period)) return ImportResult::Failure(msg::LaNdsNoSampleRate);

  AnalyzerRows rows(options, false);
  size_t columns = 0;
  RowClock clock;
  long long firstSample = 0;
  bool tooManyColumns = false;
  end = ForEachFileLine(path, kMaxLineLength, progress, 0.5, 1.0, [&](std::string_view raw) {
    // Table lines start with a tab; the trimming comes after that test.
    if (raw.empty() || raw.front() != '\t') return true;
    const std::vector<std::string_view> fields = Split(Trim(raw), '\t', true, true);
    if (columns == 0) {
      if (fields.size() < 2) return true;
      if (fields.size() > kMaxColumns) {
        tooManyColumns = true;
        return false;
      }
      columns = fields.size();
      for (size_t c = 1; c < columns; ++c) rows.AddRow(KIND_SIGNAL, std::string(fields[c]), 1);
      return true;
    }
    if (fields.size() != columns) return true;
    const std::optional<long long> sample = SampleNumber(fields[0]);
    if (!sample) return true;
    const long long first = clock.started ? firstSample : *sample;
    const double t = (static_cast<double>(*sample) - static_cast<double>(first)) * period;
    if (!clock.Accepts(t)) return true;
    if (!clock.started) {
      firstSample = *sample;
      clock.first = static_cast<double>(firstSample) * period;
    }
    clock.started = true;
    clock.last = t;
    for (size_t c = 1; c < columns; ++c) rows.Set(c - 1, BitValue(fields[c]), t);
    return true;
  });
  if (auto failure = ReadFailure(end)) return *failure;
  if (tooManyColumns) return ImportResult::Failure(msg::LaTooManyColumns);
  if (columns == 0 || !clock.started || !std::isfinite(clock.first)) return ImportResult::Failure(msg::LaNoData);
  rows.Place(doc, clock.last + period, clock.first);
  return ImportResult::Success();
}

ImportResult LoadByLA(CPlsDoc& doc, const std::string& path, const AnalyzerImportOptions& options,
                      ImportProgress* progress) {
  switch (options.format) {
    case ANALYZER_AGILENT: return LoadByLA_HP(doc, path, options, progress);
    case ANALYZER_TEKTRONIX: return LoadByLA_TEK(doc, path, options, progress);
    case ANALYZER_NDS: return LoadByLA_NDS(doc, path, options, progress);
    default: return ImportResult::Failure(InternalErrorMessage("LoadByLA", 0));
  }
}

}  // namespace pulsor
