#include "export/hdl_writer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "document/atomic_file.h"
#include "document/encoding.h"
#include "export/export_messages.h"
#include "model/signal.h"
#include "view/geometry.h"

namespace pulsor {

// ---- Units ------------------------------------------------------------------------

HdlTimeUnit VhdlTimeUnit(int unit) {
  switch (unit) {
    case 0: return {1.0, "ps"};
    case 1: return {1e3, "ns"};
    case 2: return {1e6, "us"};
    default: return {1e9, "ms"};
  }
}

HdlTimeUnit VerilogTimeUnit(int timeScale) {
  static constexpr std::array<HdlTimeUnit, 10> kScales = {{{1.0, "1ps"},
                                                           {10.0, "10ps"},
                                                           {100.0, "100ps"},
                                                           {1e3, "1ns"},
                                                           {1e4, "10ns"},
                                                           {1e5, "100ns"},
                                                           {1e6, "1us"},
                                                           {1e7, "10us"},
                                                           {1e8, "100us"},
                                                           {1e9, "1ms"}}};
  if (timeScale < 0 || timeScale >= static_cast<int>(kScales.size())) return kScales.back();
  return kScales[static_cast<size_t>(timeScale)];
}

// ---- Options ------------------------------------------------------------------------

VhdlExportOptions VhdlExportOptions::FromSettings(const ExportSettings& settings) {
  VhdlExportOptions options;
  options.signalText = settings.vhdlSignals;
  options.fromOrigin = settings.vhdlFromOrigin != 0;
  options.unit = settings.vhdlUnit;
  options.area = settings.area;
  return options;
}

void VhdlExportOptions::Store(ExportSettings& settings) const {
  settings.vhdlSignals = signalText;
  settings.vhdlFromOrigin = fromOrigin ? 1 : 0;
  settings.vhdlUnit = unit;
  settings.area = area;
}

VerilogExportOptions VerilogExportOptions::FromSettings(const ExportSettings& settings) {
  VerilogExportOptions options;
  options.signalText = settings.verilogSignals;
  options.fromOrigin = settings.verilogFromOrigin != 0;
  options.unit = settings.verilogTimeScale;
  options.area = settings.area;
  return options;
}

void VerilogExportOptions::Store(ExportSettings& settings) const {
  settings.verilogSignals = signalText;
  settings.verilogFromOrigin = fromOrigin ? 1 : 0;
  settings.verilogTimeScale = unit;
  settings.area = area;
}

// ---- Range ------------------------------------------------------------------------

HdlRange ResolveHdlRange(const CPlsDoc& doc, const HdlExportOptions& options) {
  return ResolveHdlRange(doc, options.fromOrigin, options.area);
}

HdlRange ResolveHdlRange(const CPlsDoc& doc, bool fromOrigin, const TimeRangeSetting& area) {
  HdlRange range;
  const double chartEnd = doc.ChartEndTime();
  if (area.mode == AREA_RANGE) {
    const double base = fromOrigin ? doc.timeAxis.originTime : 0.0;
    range.start = base + area.from;
    range.end = base + area.to;
  } else {
    range.start = 0.0;
    range.end = chartEnd;
  }
  // Written as negations so that a range read as NaN is refused too.
  if (!(range.end > range.start)) {
    range.message = std::string(msg::WrongRange);
  } else if (!(range.start >= 0.0)) {
    range.message = std::string(msg::WrongRangeStart);
  } else if (!(range.start < chartEnd)) {
    range.message = std::string(msg::NoWaveInRange);
  }
  return range;
}

// ---- Assignment lines ------------------------------------------------------------

namespace {

// The letters of Hi-Z and unknown. VHDL's std_logic knows only the upper-case
// 'Z' and 'X' (its literals are case-sensitive), so a lower-case letter would
// not compile in any test bench; Verilog takes either and gets lower case.
struct LevelLetters {
  char z;
  char x;
};

LevelLetters LettersOf(HdlLanguage language) {
  return language == HdlLanguage::Vhdl ? LevelLetters{'Z', 'X'} : LevelLetters{'z', 'x'};
}

char BitLetter(int value, LevelLetters letters) {
  switch (value) {
    case LV_L: return '0';
    case LV_H: return '1';
    case LV_Z: return letters.z;
    default: return letters.x;
  }
}

// The n digits of a wide row, highest bit first.
std::string BusDigits(int width, int radix, int value, std::string_view text, LevelLetters letters) {
  const size_t n = static_cast<size_t>(width);
  if (value == LV_Z) return std::string(n, letters.z);
  if (value != LV_BUS) return std::string(n, letters.x);

  uint64_t number = 0;
  if (radix == RADIX_BIN) {
    // Every bit keeps its own level; bits the text does not reach are unknown.
    std::array<int, 64> bits{};
    ParseBusValue(text, radix, number, &bits);
    std::string digits;
    digits.reserve(n);
    for (int bit = width - 1; bit >= 0; --bit) digits.push_back(BitLetter(bits[static_cast<size_t>(bit)], letters));
    return digits;
  }
  if (!ParseBusValue(text, radix, number)) return std::string(n, letters.x);
  // A value wider than the bus keeps its low bits, so the literal always has
  // the signal's length (a longer VHDL string would stop the simulation).
  return FormatBusValue(number & BusMask(width), width, RADIX_BIN, true, false);
}

}  // namespace

std::string HdlAssignment(HdlLanguage language, std::string_view name, int width, int radix, int value,
                          std::string_view text) {
  const LevelLetters letters = LettersOf(language);
  std::string line = "\t";
  line += name;
  line += " <= ";
  if (width <= 1) {
    const char bit = BitLetter(value, letters);
    if (language == HdlLanguage::Vhdl) {
      line += '\'';
      line += bit;
      line += '\'';
    } else {
      line += "1'b";
      line += bit;
    }
  } else {
    const std::string digits = BusDigits(width, radix, value, text, letters);
    if (language == HdlLanguage::Vhdl) {
      line += '"' + digits + '"';
    } else {
      line += std::to_string(width) + "'b" + digits;
    }
  }
  line += ";\r\n";
  return line;
}

// ---- The fragment --------------------------------------------------------------------

namespace {

// One row being written: where it stands in its change points.
struct WrittenRow {
  std::string name;
  const CSignal* row = nullptr;
  int width = 1;
  int radix = RADIX_DEC;
  int edge = -1;  // the change point in force, -1 when none

  bool HasNextChange() const { return edge >= 0 && static_cast<size_t>(edge) + 1 < row->edges.size(); }
  double NextChange() const { return row->edges[static_cast<size_t>(edge) + 1].time; }
  bool IsEndMarker(int k) const { return static_cast<size_t>(k) + 1 == row->edges.size(); }
};

// The lines of one fragment, in either language.
class HdlLines {
 public:
  HdlLines(HdlLanguage language, HdlTimeUnit unit) : language_(language), unit_(unit) {}

  void Header() {
    if (language_ == HdlLanguage::Vhdl) {
      text_ += "process begin\r\n";
    } else {
      // The precision is the finest Verilog has: delays carry up to eight
      // decimals of the unit, and a precision of the unit itself would round
      // them away (#1.5 at 10ns would run at 20ns).
      text_ += "`timescale ";
      text_ += unit_.text;
      text_ += "/1fs\r\n\r\ninitial begin\r\n";
    }
  }

  void Delay(double ps) {
    const std::string number = TrimZeros(FormatFixed(ps / unit_.divisor, 8));
    if (language_ == HdlLanguage::Vhdl) {
      text_ += "  wait for " + number + " " + std::string(unit_.text) + ";\r\n";
    } else {
      // Held back until the next line shows whether a statement follows it.
      FlushDelay(false);
      pendingDelay_ = number;
    }
  }

  void Assign(const WrittenRow& written, int value, std::string_view valueText) {
    FlushDelay(false);
    text_ += HdlAssignment(language_, written.name, written.width, written.radix, value, valueText);
  }

  // VHDL: a process without a final wait starts over after its last delay,
  // and its first assignments would overwrite the chart's last values in the
  // same instant; "wait;" keeps them for the rest of the simulation.
  // Verilog: a delay directly before "end" has no statement to delay, which
  // does not compile; such a last delay gets the empty statement ";".
  std::string Finish() {
    if (language_ == HdlLanguage::Vhdl) {
      text_ += "  wait;\r\nend process;\r\n";
    } else {
      FlushDelay(true);
      text_ += "end\r\n";
    }
    return std::move(text_);
  }

 private:
  void FlushDelay(bool last) {
    if (pendingDelay_.empty()) return;
    text_ += "  #" + pendingDelay_ + (last ? ";\r\n" : "\r\n");
    pendingDelay_.clear();
  }

  HdlLanguage language_;
  HdlTimeUnit unit_;
  std::string text_;
  std::string pendingDelay_;
};

std::vector<WrittenRow> RowsToWrite(const RowList& rows, const std::vector<HdlSignalItem>& items) {
  std::vector<WrittenRow> written;
  written.reserve(items.size());
  for (const HdlSignalItem& item : items) {
    WrittenRow w;
    w.name = item.name;
    w.row = &rows[static_cast<size_t>(item.index)];
    if (w.row->kind == KIND_BUS) {
      w.width = std::clamp(static_cast<int>(w.row->busWidth), 1, 64);
      w.radix = w.row->radix;
    }
    written.push_back(std::move(w));
  }
  return written;
}

// Values in force at the start, for every row that has one there.
void WriteStartValues(HdlLines& lines, std::vector<WrittenRow>& rows, double start) {
  for (WrittenRow& w : rows) {
    int value = -1;
    std::string text;
    w.edge = w.row->ValueAt(start, value, text);
    if (w.edge >= 0 && value >= 0) lines.Assign(w, value, text);
  }
}

// The earliest change after `after` of any row; false when none is left.
// Only later times count, so a damaged row whose times do not increase can
// never hold the walk in place.
bool NextChangeTime(const std::vector<WrittenRow>& rows, double after, double& next) {
  bool found = false;
  next = std::numeric_limits<double>::infinity();
  for (const WrittenRow& w : rows) {
    if (!w.HasNextChange()) continue;
    const double t = w.NextChange();
    if (t > after && t < next) {
      next = t;
      found = true;
    }
  }
  return found;
}

// After a delay: the rows whose change point changed get their new value.
// A row's last change point only marks where its waveform ends.
void WriteChangesAt(HdlLines& lines, std::vector<WrittenRow>& rows, double t) {
  for (WrittenRow& w : rows) {
    int value = -1;
    std::string text;
    const int k = w.row->ValueAt(t, value, text);
    if (k == w.edge) continue;
    w.edge = k;
    if (k >= 0 && value >= 0 && !w.IsEndMarker(k)) lines.Assign(w, value, text);
  }
}

// A name the file's code page cannot hold; empty when every name fits.
std::string NameNotWritable(const std::vector<HdlSignalItem>& items) {
  for (const HdlSignalItem& item : items) {
    const Cp932Text encoded = EncodeCp932(item.name);
    if (!encoded.lossless) return FillText(msg::HdlNameNotWritable, item.name, encoded.firstLost);
  }
  return {};
}

}  // namespace

HdlText MakeHdlText(CPlsDoc& doc, HdlLanguage language, const HdlExportOptions& options) {
  HdlText result;
  const HdlSignalSelection selection = SelectHdlSignals(options.signalText, doc.signals);
  if (!selection.ok()) {
    result.message = selection.message;
    return result;
  }
  result.message = NameNotWritable(selection.items);
  if (!result.ok()) return result;

  doc.ExtendClocks(XToTime(doc, doc.viewWidth));
  const HdlRange range = ResolveHdlRange(doc, options);
  if (!range.ok()) {
    result.message = range.message;
    return result;
  }

  const HdlTimeUnit unit = language == HdlLanguage::Vhdl ? VhdlTimeUnit(options.unit) : VerilogTimeUnit(options.unit);
  HdlLines lines(language, unit);
  std::vector<WrittenRow> rows = RowsToWrite(doc.signals, selection.items);
  lines.Header();
  WriteStartValues(lines, rows, range.start);
  double previous = range.start;
  double t = 0.0;
  // A change exactly at the range's end is still written.
  while (NextChangeTime(rows, previous, t) && t <= range.end) {
    lines.Delay(t - previous);
    previous = t;
    WriteChangesAt(lines, rows, t);
  }
  result.text = lines.Finish();
  return result;
}

namespace {

ExportResult WriteHdl(CPlsDoc& doc, HdlLanguage language, const HdlExportOptions& options,
                      const std::string& path, ExportFormat format) {
  HdlText fragment = MakeHdlText(doc, language, options);
  if (!fragment.ok()) return ExportResult::MustCorrect(fragment.message);
  if (path.empty()) return ExportResult::MustCorrect(msg::NoOutputFile);
  // Every name was checked to fit, and the rest of the text is ASCII.
  if (!WriteFileAtomically(path, EncodeCp932(fragment.text).bytes)) {
    return ExportResult::MustCorrect(msg::OutputNotCreated);
  }
  return ExportResult::Completed(ExportTitle(format, path));
}

}  // namespace

ExportResult WriteVhdl(CPlsDoc& doc, const VhdlExportOptions& options, const std::string& path) {
  return WriteHdl(doc, HdlLanguage::Vhdl, options, path, ExportFormat::Vhdl);
}

ExportResult WriteVerilog(CPlsDoc& doc, const VerilogExportOptions& options, const std::string& path) {
  return WriteHdl(doc, HdlLanguage::Verilog, options, path, ExportFormat::Verilog);
}

}  // namespace pulsor
