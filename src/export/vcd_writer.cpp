#include "export/vcd_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <limits>
#include <queue>
#include <utility>

#include "document/atomic_file.h"
#include "document/encoding.h"
#include "export/export_messages.h"
#include "export/hdl_writer.h"
#include "model/signal.h"
#include "view/geometry.h"

#ifndef PULSOR_VERSION
#define PULSOR_VERSION "0"
#endif

namespace pulsor {

// ---- Options ------------------------------------------------------------------------

VcdExportOptions VcdExportOptions::FromSettings(const ExportSettings&) { return {}; }

void VcdExportOptions::Store(ExportSettings&) const {}

// ---- Time units --------------------------------------------------------------------

namespace {

constexpr std::array<double, 16> kPowersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The time in units of 10^power fs; divided when the unit is a picosecond or
// more, so that whole numbers of picoseconds stay exact.
double InUnits(double ps, int power) {
  return power >= 3 ? ps / kPowersOfTen[static_cast<size_t>(power - 3)]
                    : ps * kPowersOfTen[static_cast<size_t>(3 - power)];
}

// Whole up to what the chart's arithmetic leaves behind: a millionth of a
// femtosecond, or a part in 10^13 of the time (a sum of many steps).
bool IsWhole(double ps, int power) {
  const double n = InUnits(ps, power);
  const double tolerance = std::max(1e-6 / kPowersOfTen[static_cast<size_t>(power)], std::fabs(n) * 1e-13);
  return std::fabs(n - std::nearbyint(n)) <= tolerance;
}

}  // namespace

std::string VcdUnitText(int power) {
  static constexpr std::array<std::string_view, 6> kUnits = {"fs", "ps", "ns", "us", "ms", "s"};
  power = std::clamp(power, kVcdFinestUnit, kVcdCoarsestUnit);
  static constexpr std::array<std::string_view, 3> kDigits = {"1", "10", "100"};
  return std::string(kDigits[static_cast<size_t>(power % 3)]) + std::string(kUnits[static_cast<size_t>(power / 3)]);
}

void VcdTimescale::Add(double ps) {
  if (!std::isfinite(ps)) return;
  while (power_ > kVcdFinestUnit && !IsWhole(ps, power_)) --power_;
  if (power_ == kVcdFinestUnit && !IsWhole(ps, power_)) rounded_ = true;
}

bool VcdTimescale::Ticks(double ps, int64_t& ticks) const {
  const double n = std::nearbyint(InUnits(ps, power_));
  // 2^63 is exact as a double; anything at or above it does not fit.
  if (!(std::fabs(n) < 9223372036854775808.0)) return false;
  ticks = static_cast<int64_t>(n);
  return true;
}

// ---- Names and codes -----------------------------------------------------------------

std::string VcdIdentifierCode(size_t index) {
  std::string code;
  do {
    code.push_back(static_cast<char>('!' + index % 94));
    index /= 94;
  } while (index > 0);
  return code;
}

namespace {

bool IsIdentifierStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsIdentifierRest(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9') || c == '$'; }

}  // namespace

std::string VcdName(std::string_view name) {
  if (name.empty()) return "_";
  std::string safe(name);
  for (char& c : safe) {
    if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f') c = '_';
  }
  bool simple = IsIdentifierStart(safe[0]);
  for (char c : safe) simple = simple && IsIdentifierRest(c);
  return simple ? safe : "\\" + safe + " ";
}

// ---- Bus values ----------------------------------------------------------------------

namespace {

int BusWidthOf(const CSignal& row) { return std::clamp(static_cast<int>(row.busWidth), 1, 64); }

std::string_view WithoutAffixes(const CSignal& row, std::string_view text) {
  if (!row.prefix.empty() && text.size() >= row.prefix.size() && text.substr(0, row.prefix.size()) == row.prefix) {
    text.remove_prefix(row.prefix.size());
  }
  if (!row.suffix.empty() && text.size() >= row.suffix.size() &&
      text.substr(text.size() - row.suffix.size()) == row.suffix) {
    text.remove_suffix(row.suffix.size());
  }
  return text;
}

// Leading zeros go when the next digit is a 0 or a 1: the dump widens a
// value by its first digit, so a 0 before an x or z must stay.
std::string WithoutLeadingZeros(std::string digits) {
  size_t cut = 0;
  while (cut + 1 < digits.size() && digits[cut] == '0' && (digits[cut + 1] == '0' || digits[cut + 1] == '1')) ++cut;
  digits.erase(0, cut);
  return digits;
}

}  // namespace

std::string VcdBusDigits(const CSignal& row, std::string_view text) {
  text = WithoutAffixes(row, text);
  const int width = BusWidthOf(row);
  std::string digits;
  if (row.radix == RADIX_BIN) {
    // Every bit keeps its own level, unknown and Hi-Z bits too.
    for (char c : text) {
      switch (c) {
        case '0': case 'L': case 'l': digits.push_back('0'); break;
        case '1': case 'H': case 'h': digits.push_back('1'); break;
        case 'z': case 'Z': digits.push_back('z'); break;
        case 'x': case 'X': digits.push_back('x'); break;
        case '_': break;
        default: return {};
      }
    }
    if (digits.empty()) return {};
    // A text wider than the bus keeps its low bits.
    if (digits.size() > static_cast<size_t>(width)) digits.erase(0, digits.size() - static_cast<size_t>(width));
    return WithoutLeadingZeros(std::move(digits));
  }
  uint64_t number = 0;
  if (text.empty() || !ParseBusValue(text, row.radix, number)) return {};
  number &= BusMask(width);
  return FormatBusValue(number, width, RADIX_BIN, false, false);
}

// ---- The dump ------------------------------------------------------------------------

namespace {

// Where the dump goes: a string for the tests, the file for the writer.
class VcdOutput {
 public:
  virtual ~VcdOutput() = default;
  virtual void Write(std::string_view bytes) = 0;
};

class StringOutput : public VcdOutput {
 public:
  explicit StringOutput(std::string& text) : text_(text) {}
  void Write(std::string_view bytes) override { text_.append(bytes); }

 private:
  std::string& text_;
};

class FileOutput : public VcdOutput {
 public:
  explicit FileOutput(AtomicFileWriter& file) : file_(file) {}
  void Write(std::string_view bytes) override { file_.Write(bytes); }

 private:
  AtomicFileWriter& file_;
};

// Lines are gathered here and handed on in large pieces.
class LineBuffer {
 public:
  explicit LineBuffer(VcdOutput& out) : out_(out) { text_.reserve(kPiece + 256); }
  ~LineBuffer() { Flush(); }
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;

  void Add(std::string_view text) {
    text_.append(text);
    if (text_.size() >= kPiece) Flush();
  }
  void Add(char c) { text_.push_back(c); }
  void Time(int64_t ticks) {
    char digits[24];
    const int n = std::snprintf(digits, sizeof digits, "#%lld\n", static_cast<long long>(ticks));
    Add(std::string_view(digits, static_cast<size_t>(n)));
  }
  void Flush() {
    if (!text_.empty()) out_.Write(text_);
    text_.clear();
  }

 private:
  static constexpr size_t kPiece = size_t{1} << 16;
  VcdOutput& out_;
  std::string text_;
};

struct DumpRow {
  const CSignal* row = nullptr;
  std::string name;  // the first line of the row's name
  std::string code;
  bool bus = false;
  size_t next = 0;  // the next change point to write
  size_t stop = 0;  // change points from here on are not written
};

// The names of the rows a warning is about, once each, in chart order.
class RowNames {
 public:
  void Note(size_t index, const std::string& name) {
    if (!noted_.empty() && noted_.back() == index) return;
    if (std::find(noted_.begin(), noted_.end(), index) != noted_.end()) return;
    noted_.push_back(index);
    names_.push_back(name);
  }
  bool empty() const { return names_.empty(); }
  std::string Joined() const {
    std::string text;
    for (const std::string& name : names_) {
      if (!text.empty()) text += ", ";
      text += name;
    }
    return text;
  }

 private:
  std::vector<size_t> noted_;
  std::vector<std::string> names_;
};

class DumpWriter {
 public:
  DumpWriter(std::vector<DumpRow>& rows, LineBuffer& lines) : rows_(rows), lines_(lines) {}

  // The value line of `row` for change point `edge`.
  void Value(size_t index, const SEdge* edge) {
    const DumpRow& r = rows_[index];
    const int value = edge ? edge->value() : LV_X;
    if (!r.bus) {
      lines_.Add(LogicLetter(index, value));
    } else {
      lines_.Add('b');
      if (value == LV_BUS) {
        const std::string digits = VcdBusDigits(*r.row, edge->text.view());
        if (digits.empty()) {
          notNumbers_.Note(index, r.name);
          lines_.Add('x');
        } else {
          lines_.Add(digits);
        }
      } else {
        lines_.Add(LogicLetter(index, value));
      }
      lines_.Add(' ');
    }
    lines_.Add(r.code);
    lines_.Add('\n');
  }

  const RowNames& unusual() const { return unusual_; }
  const RowNames& notNumbers() const { return notNumbers_; }

 private:
  char LogicLetter(size_t index, int value) {
    switch (value) {
      case LV_L: return '0';
      case LV_H: return '1';
      case LV_Z: return 'z';
      case LV_X: return 'x';
      default:
        unusual_.Note(index, rows_[index].name);
        return 'x';
    }
  }

  std::vector<DumpRow>& rows_;
  LineBuffer& lines_;
  RowNames unusual_;
  RowNames notNumbers_;
};

bool WrittenKind(const CSignal& row) {
  return row.kind == KIND_SIGNAL || row.kind == KIND_CLOCK || row.kind == KIND_BUS;
}

// The name split at its dots into scopes and the variable; a bus name's
// trailing bit range ("data[7:0]") goes apart, as the dump writes it.
struct SplitName {
  std::vector<std::string> scopes;
  std::string variable;
  std::string range;
};

bool IsBitRange(std::string_view text) {
  if (text.size() < 3 || text.front() != '[' || text.back() != ']') return false;
  bool digit = false;
  for (char c : text.substr(1, text.size() - 2)) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != ':' || !digit) {
      return false;
    }
  }
  return digit;
}

SplitName SplitRowName(std::string_view name, bool bus) {
  SplitName split;
  if (bus) {
    const size_t open = name.rfind('[');
    if (open != std::string_view::npos && IsBitRange(name.substr(open))) {
      split.range = std::string(name.substr(open));
      name = name.substr(0, open);
    }
  }
  for (;;) {
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos) break;
    if (dot > 0) split.scopes.emplace_back(name.substr(0, dot));  // "a..b" has no empty scope
    name.remove_prefix(dot + 1);
  }
  split.variable = std::string(name);
  return split;
}

// The header and the declarations, scopes opened and closed as the rows'
// names ask, in chart order.
void WriteDeclarations(LineBuffer& lines, const std::vector<DumpRow>& rows, std::string_view date, int power) {
  lines.Add("$date\n\t");
  lines.Add(date);
  lines.Add("\n$end\n$version\n\tpulsor " PULSOR_VERSION "\n$end\n$timescale\n\t");
  lines.Add(VcdUnitText(power));
  lines.Add("\n$end\n");
  std::vector<std::string> open;
  for (const DumpRow& r : rows) {
    const SplitName split = SplitRowName(r.name, r.bus);
    size_t common = 0;
    while (common < open.size() && common < split.scopes.size() && open[common] == split.scopes[common]) ++common;
    while (open.size() > common) {
      lines.Add("$upscope $end\n");
      open.pop_back();
    }
    for (size_t k = common; k < split.scopes.size(); ++k) {
      std::string line = "$scope module " + VcdName(split.scopes[k]);
      if (!line.ends_with(' ')) line += ' ';  // an escaped name ends with its blank
      lines.Add(line + "$end\n");
      open.push_back(split.scopes[k]);
    }
    const int width = r.bus ? BusWidthOf(*r.row) : 1;
    std::string line = "$var wire " + std::to_string(width) + " " + r.code + " " + VcdName(split.variable);
    if (!line.ends_with(' ')) line += ' ';
    if (!split.range.empty()) line += split.range + " ";
    lines.Add(line + "$end\n");
  }
  while (!open.empty()) {
    lines.Add("$upscope $end\n");
    open.pop_back();
  }
  lines.Add("$enddefinitions $end\n");
}

// The rows to write, or the message that stops the export; `leftOut` gets
// the rows of the chart a dump cannot hold.
std::string ChooseRows(const CPlsDoc& doc, const VcdExportOptions& options, std::vector<DumpRow>& rows,
                       RowNames& leftOut) {
  std::vector<size_t> indices;
  if (options.signalText.find_first_not_of(" \t") == std::string::npos) {
    for (size_t i = 0; i < doc.signals.size(); ++i) {
      const CSignal& row = doc.signals[i];
      if (WrittenKind(row)) {
        indices.push_back(i);
      } else if (row.HasWaveform()) {
        leftOut.Note(i, FirstNameLine(row.name));
      }
    }
  } else {
    const HdlSignalSelection selection = SelectHdlSignals(options.signalText, doc.signals);
    if (!selection.ok()) return selection.message;
    for (const HdlSignalItem& item : selection.items) indices.push_back(static_cast<size_t>(item.index));
  }
  if (indices.empty()) return std::string(msg::VcdNoRows);
  for (size_t i : indices) {
    DumpRow r;
    r.row = &doc.signals[i];
    r.name = FirstNameLine(r.row->name);
    r.code = VcdIdentifierCode(rows.size());
    r.bus = r.row->kind == KIND_BUS;
    rows.push_back(std::move(r));
  }
  return {};
}

// Each row's change points inside (start, end], its last one left out: it
// only marks where the waveform ends.
void PlaceCursors(std::vector<DumpRow>& rows, double start, double end) {
  for (DumpRow& r : rows) {
    const EdgeList& edges = r.row->edges;
    const size_t written = edges.empty() ? 0 : edges.size() - 1;
    const auto after = [&](double limit) {
      return static_cast<size_t>(std::upper_bound(edges.begin(), edges.begin() + static_cast<ptrdiff_t>(written),
                                                  limit, [](double t, const SEdge& e) { return t < e.time; }) -
                                 edges.begin());
    };
    r.next = after(start);
    r.stop = std::max(r.next, after(end));
  }
}

struct Dump {
  std::string message;
  std::vector<std::string> warnings;
};

Dump WriteDump(CPlsDoc& doc, const VcdExportOptions& options, std::string_view date, VcdOutput& out) {
  Dump dump;
  std::vector<DumpRow> rows;
  RowNames leftOut;
  dump.message = ChooseRows(doc, options, rows, leftOut);
  if (!dump.message.empty()) return dump;

  doc.ExtendClocks(XToTime(doc, doc.viewWidth));
  const HdlRange range = ResolveHdlRange(doc, options.fromOrigin, options.area);
  if (!range.ok()) {
    dump.message = range.message;
    return dump;
  }
  PlaceCursors(rows, range.start, range.end);

  // The unit: every time the dump shows must be whole in it.
  VcdTimescale scale;
  scale.Add(range.start);
  scale.Add(range.end);
  for (const DumpRow& r : rows) {
    for (size_t k = r.next; k < r.stop; ++k) scale.Add(r.row->edges[k].time);
  }
  int64_t endTicks = 0;
  if (!scale.Ticks(range.end, endTicks) || !scale.Ticks(range.start, endTicks)) {
    dump.message = std::string(msg::VcdTooLong);
    return dump;
  }
  scale.Ticks(range.end, endTicks);

  LineBuffer lines(out);
  WriteDeclarations(lines, rows, date, scale.power());
  DumpWriter values(rows, lines);
  int64_t now = 0;
  scale.Ticks(range.start, now);
  lines.Time(now);
  lines.Add("$dumpvars\n");
  for (size_t i = 0; i < rows.size(); ++i) {
    const EdgeList& edges = rows[i].row->edges;
    values.Value(i, rows[i].next > 0 ? &edges[rows[i].next - 1] : nullptr);
  }
  lines.Add("$end\n");

  // The rows' change points merged: the earliest first, rows in chart order
  // at equal times.
  using Next = std::pair<double, size_t>;
  std::priority_queue<Next, std::vector<Next>, std::greater<>> queue;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].next < rows[i].stop) queue.emplace(rows[i].row->edges[rows[i].next].time, i);
  }
  while (!queue.empty()) {
    const size_t i = queue.top().second;
    queue.pop();
    DumpRow& r = rows[i];
    const SEdge& edge = r.row->edges[r.next];
    int64_t ticks = now;
    scale.Ticks(edge.time, ticks);
    // A damaged row whose times fall back is written at the time reached.
    if (ticks > now) {
      now = ticks;
      lines.Time(now);
    }
    values.Value(i, &edge);
    if (++r.next < r.stop) queue.emplace(r.row->edges[r.next].time, i);
  }
  if (endTicks > now) lines.Time(endTicks);
  lines.Flush();

  if (!leftOut.empty()) dump.warnings.push_back(FillText(msg::VcdRowsLeftOut, leftOut.Joined()));
  if (!values.unusual().empty()) dump.warnings.push_back(FillText(msg::VcdValuesAsX, values.unusual().Joined()));
  if (!values.notNumbers().empty()) {
    dump.warnings.push_back(FillText(msg::VcdBusTextsAsX, values.notNumbers().Joined()));
  }
  if (scale.rounded()) dump.warnings.emplace_back(msg::VcdTimesRounded);
  return dump;
}

ExportResult ResultOf(Dump dump, const std::string& title) {
  ExportResult result = dump.message.empty() ? ExportResult::Completed(title) : ExportResult::MustCorrect(dump.message);
  result.warnings = std::move(dump.warnings);
  return result;
}

std::string Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  const size_t n = std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", &local);
  return std::string(text, n);
}

// Names go out in code page 932, which the dump readers of the same tools
// read back; everything else is ASCII already.
class Cp932Output : public VcdOutput {
 public:
  explicit Cp932Output(VcdOutput& out) : out_(out) {}
  void Write(std::string_view bytes) override {
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
      out_.Write(bytes);
    } else {
      out_.Write(EncodeCp932(bytes).bytes);
    }
  }

 private:
  VcdOutput& out_;
};

}  // namespace

ExportResult MakeVcdText(CPlsDoc& doc, const VcdExportOptions& options, std::string_view date, std::string& text) {
  text.clear();
  StringOutput out(text);
  Dump dump = WriteDump(doc, options, date, out);
  if (!dump.message.empty()) text.clear();
  return ResultOf(std::move(dump), ExportTitle(ExportFormat::Vcd, ""));
}

ExportResult WriteVcd(CPlsDoc& doc, const VcdExportOptions& options, const std::string& path) {
  if (path.empty()) return ExportResult::MustCorrect(msg::NoOutputFile);
  AtomicFileWriter file(path);
  if (!file.ok()) return ExportResult::MustCorrect(msg::OutputNotCreated);
  FileOutput raw(file);
  Cp932Output out(raw);
  Dump dump = WriteDump(doc, options, Now(), out);
  if (!dump.message.empty()) return ResultOf(std::move(dump), {});
  if (!file.Commit()) return ExportResult::MustCorrect(msg::OutputNotCreated);
  return ResultOf(std::move(dump), ExportTitle(ExportFormat::Vcd, path));
}

}  // namespace pulsor
