/*
 * Turns the chart's signal, clock and bus rows into a tester pattern file and three CSV companion
 * files. TesterRows picks the rows and numbers each bus's pins. MakeTesterPattern walks the chart
 * one period x at a time, writing one vector per period and collecting each distinct list of
 * per-row entry offsets as a numbered timing set, which the signal-condition CSV then lists.
 * WriteTester builds the pattern, optionally merges repeated vectors into IDXI lines, and writes
 * the pattern first, then the pin-name, pin-group and signal-condition files, stopping at the
 * first failed write.
 */
#include "export/tester_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "document/atomic_file.h"
#include "document/encoding.h"
#include "export/export_messages.h"
#include "model/signal.h"
#include "model/time_value.h"
#include "view/geometry.h"

namespace pulsor {

// ---- Options ---------------------------------------------------------------------------

TesterExportOptions TesterExportOptions::FromSettings(const ExportSettings& settings) {
  TesterExportOptions options;
  options.pins = settings.testerPins;
  options.vol = settings.testerVol;
  options.voh = settings.testerVoh;
  options.vil = settings.testerVil;
  options.vih = settings.testerVih;
  // Any nonzero stored flag turns IDXI compression on; Store writes it back as 0 or 1.
  options.idxi = settings.testerIdxi != 0;
  return options;
}

void TesterExportOptions::Store(ExportSettings& settings) const {
  settings.testerPins = pins;
  settings.testerVol = vol;
  settings.testerVoh = voh;
  settings.testerVil = vil;
  settings.testerVih = vih;
  settings.testerIdxi = idxi ? 1 : 0;
}

// ---- Pins ------------------------------------------------------------------------------

namespace {

// TesterRows and TesterPinLines both skip every other row kind, so both walk the written rows in
// the same order.
bool IsWritten(const CSignal& row) {
  return row.kind == KIND_SIGNAL || row.kind == KIND_CLOCK || row.kind == KIND_BUS;
}

// A bus whose width is zero or negative still gets one pin.
int BusPins(const CSignal& row) { return std::max(1, static_cast<int>(row.busWidth)); }

// The bounds of a bit range written after the name: NAME[a..b] or NAME[a];
// -1 where absent.
void BitRange(std::string_view name, int& first, int& second) {
  // Both bounds come from AtoI: for "D[7..0]" the first is read from "7" and the second from "0";
  // for "D[3]" both are read from "3". A missing ']' takes the rest of the name.
  first = second = -1;
  const size_t open = name.find('[');
  if (open == std::string_view::npos) return;
  const size_t dots = name.find("..", open + 1);
  if (dots != std::string_view::npos) {
    first = AtoI(name.substr(open + 1, dots - open - 1));
    const size_t close = name.find(']', dots + 2);
    second = AtoI(name.substr(dots + 2, close == std::string_view::npos ? std::string_view::npos : close - dots - 2));
    return;
  }
  const size_t close = name.find(']', open + 1);
  first = second = AtoI(name.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
}

// An empty I/O label counts as input, as does any label starting with 'I' or 'i'; every other row
// is an output and gets L/H instead of 0/1.
bool IsInput(const CSignal& row) {
  return row.ioLabel.empty() || row.ioLabel.front() == 'I' || row.ioLabel.front() == 'i';
}

}  // namespace

std::vector<TesterRow> TesterRows(const RowList& rows) {
  std::vector<TesterRow> written;
  for (const CSignal& row : rows) {
    if (!IsWritten(row)) continue;
    TesterRow w;
    w.row = &row;
    w.input = IsInput(row);
    const std::string first = FirstNameLine(row.name);
    if (row.kind == KIND_BUS) {
      w.name = CutBeforeBracket(first);
      int a = 0;
      int b = 0;
      BitRange(first, a, b);
      // The pin count follows busWidth, not the bracket: "D[7..0]" with width 8 gives 7 down to 0,
      // "D[3]" with width 4 gives 3, 4, 5, 6, and a name without a bracket counts up from 0.
      const int start = std::max(a, 0);
      const bool down = b < a;
      for (int i = 0; i < BusPins(row); ++i) w.numbers.push_back(down ? start - i : start + i);
    } else {
      w.name = first;
    }
    written.push_back(std::move(w));
  }
  return written;
}

// Bus pins here are numbered from busWidth - 1 down to 0 from the width alone, whatever range the
// name's bracket gives.
std::vector<std::string> TesterPinLines(const RowList& rows) {
  std::vector<std::string> lines;
  for (const CSignal& row : rows) {
    if (!IsWritten(row)) continue;
    const std::string first = FirstNameLine(row.name);
    if (row.kind != KIND_BUS) {
      lines.push_back(first);
      continue;
    }
    const std::string base = CutBeforeBracket(first);
    for (int e = BusPins(row) - 1; e >= 0; --e) lines.push_back(base + "[" + std::to_string(e) + "]");
  }
  return lines;
}

void AddMissingTesterPins(TesterExportOptions& options, const RowList& rows) {
  // try_emplace keeps any channel already assigned; only new pins are added, with an empty
  // channel.
  for (const std::string& line : TesterPinLines(rows)) options.pins.try_emplace(line);
}

// ---- The pattern file ----------------------------------------------------------------

namespace {

constexpr char kEol[] = "\r\n";
// A pattern beyond any tester's memory, refused before it fills the disk:
// this many vectors, or this many pin items in all.
constexpr double kMaxVectors = 16777216.0;      // 2^24
constexpr double kMaxItems = 134217728.0;       // 2^27

// Inputs show drive levels 0/1, outputs compare levels L/H; Z and every other value share one
// letter.
char PinChar(int value, bool input) {
  switch (value) {
    case LV_L: return input ? '0' : 'L';
    case LV_H: return input ? '1' : 'H';
    case LV_Z: return 'Z';
    default: return 'X';
  }
}

// What a row shows within the period [t, t + x): the value and text it takes
// and the offset of its first change (0 at the start, -1 when it has none).
// The row's last change point only ends its waveform and is no change.
struct PeriodValue {
  int value = LV_X;
  std::string_view text;
  double entry = -1.0;
};

// Three cases: a change point exactly at t gives entry 0; otherwise a following change that is not
// the end marker and lies less than x away gives its value and offset (t 20, x 20, next change at
// 30 gives entry 10); otherwise the value in force with no entry. Only the first change of a
// period is seen.
PeriodValue ValueInPeriod(const CSignal& row, double t, double x) {
  PeriodValue result;
  const int k = row.FindEdge(t, 0.0);
  const auto& edges = row.edges;
  // No waveform here (before its start, or from its end on): unknown, no
  // change.
  if (k < 0 || (edges.size() > 1 && static_cast<size_t>(k) + 1 == edges.size())) return result;
  const SEdge& at = edges[static_cast<size_t>(k)];
  const size_t next = static_cast<size_t>(k) + 1;
  if (at.time == t) {
    result.value = at.value();
    result.text = at.text.view();
    result.entry = 0.0;
  } else if (next + 1 < edges.size() && edges[next].time - t < x) {
    result.value = edges[next].value();
    result.text = edges[next].text.view();
    result.entry = edges[next].time - t;
  } else {
    result.value = at.value();
    result.text = at.text.view();
  }
  return result;
}

// The characters of a bus's pins, most significant bit first; false when
// its value cannot be read.
bool BusChars(const TesterRow& w, const PeriodValue& v, std::string& chars) {
  const int width = static_cast<int>(w.numbers.size());
  chars.assign(static_cast<size_t>(width), 'X');
  // A value without text, such as Z, sets every pin to the same letter.
  if (v.text.empty()) {
    std::fill(chars.begin(), chars.end(), PinChar(v.value, w.input));
    return true;
  }
  uint64_t number = 0;
  // Binary text keeps each bit's own level; pins above bit 63 stay 'X'.
  if (w.row->radix == RADIX_BIN) {
    std::array<int, 64> bits{};
    ParseBusValue(v.text, RADIX_BIN, number, &bits);
    for (int i = 0; i < width; ++i) {
      const int bit = width - 1 - i;
      chars[static_cast<size_t>(i)] = bit < 64 ? PinChar(bits[static_cast<size_t>(bit)], w.input) : 'X';
    }
    return true;
  }
  // An unreadable value leaves every pin 'X' and returns false, so the caller adds its warning.
  if (!ParseBusValue(v.text, w.row->radix, number)) return false;
  for (int i = 0; i < width; ++i) {
    const int bit = width - 1 - i;
    // Example: value 5 on a four-pin input bus gives "0101".
    const int level = bit < 64 && ((number >> bit) & 1u) ? LV_H : LV_L;
    chars[static_cast<size_t>(i)] = PinChar(level, w.input);
  }
  return true;
}

}  // namespace

TesterPattern MakeTesterPattern(const CPlsDoc& doc, double x) {
  TesterPattern pattern;
  const std::vector<TesterRow> rows = TesterRows(doc.signals);
  const double end = doc.ChartEndTime();
  // A zero, negative, NaN or infinite period is refused.
  if (!(x > 0.0) || !std::isfinite(x)) {
    pattern.message = std::string(msg::TesterNoPeriod);
    return pattern;
  }
  // Only whole periods are written: end 1000 and x 300 give vectors at 0, 300 and 600, and the
  // tail up to 1000 is dropped. A non-finite or non-positive end gives no vectors, just the header
  // and closing braces.
  const double count = std::isfinite(end) && end > 0.0 ? std::floor(end / x) : 0.0;
  double pins = 0.0;
  // A non-bus row counts as one pin item.
  for (const TesterRow& w : rows) pins += w.numbers.empty() ? 1.0 : static_cast<double>(w.numbers.size());
  // Checked in doubles, before the cast to int64_t.
  if (count > kMaxVectors || count * std::max(pins, 1.0) > kMaxItems) {
    pattern.message = std::string(msg::TesterTooManyVectors);
    return pattern;
  }
  const int64_t n = static_cast<int64_t>(count);

  std::string& out = pattern.text;
  out += "Version 1.0;\r\n";
  out += "MainPattern\r\n{\r\n";
  out += "\tCommonSection\r\n\t{\r\n";
  out += "\t\tTiming         \"VtLabTiming.tim:VtLabTiming\";\r\n";
  out += "\t\tPinDescription \"VtLabPins.pin\";\r\n";
  out += "\r\n";
  out += "\t\tDomain _VtLabDPINDomain\r\n\t\t{\r\n";

  // Maps each distinct timing set to its 1-based TS number in first-seen order; timingSets keeps
  // the same order, so TSn is timingSets[n - 1], which the signal-condition file depends on.
  std::map<TimingSet, int> numbers;
  TimingSet previous;
  // One offset per row, in picoseconds from the period's start; -1 until this vector sets it.
  TimingSet entries(rows.size(), -1.0);
  bool warned = false;
  std::string chars;
  double t = 0.0;
  for (int64_t k = 0; k < n; ++k, t += x) {
    // The last vector is EXIT, every other NOP; both prefixes are 12 characters wide, the width
    // CompressIdxi cuts off.
    out += k + 1 == n ? "\t\t\tEXIT     { V { " : "\t\t\tNOP      { V { ";
    for (size_t r = 0; r < rows.size(); ++r) {
      const TesterRow& w = rows[r];
      const CSignal& row = *w.row;
      out += w.name;
      out += '=';
      if (row.kind == KIND_CLOCK) {
        // A clock pin shows 1 only when its period equals x exactly. Its entry is the phase
        // reduced into [0, x): phase 250 at x 100 gives 50.
        out += row.period == x ? '1' : '0';
        entries[r] = row.phase - std::floor(row.phase / x) * x;
      } else {
        const PeriodValue v = ValueInPeriod(row, t, x);
        entries[r] = v.entry;
        if (row.kind == KIND_SIGNAL) {
          out += PinChar(v.value, w.input);
        } else {
          if (!BusChars(w, v, chars)) {
            // The unreadable-bus warning is added only once per pattern, however many buses fail.
            if (!warned) pattern.warnings.emplace_back(msg::TesterBusValueUnreadable);
            warned = true;
          }
          out += chars;
        }
      }
      out += "; ";
      // No change in this period: the offset of the previous one stands;
      // the first vector has none and starts at the period's start.
      if (entries[r] < 0.0) entries[r] = previous.empty() ? 0.0 : previous[r];
    }
    // A repeated set gets back its existing number; only a new one is appended.
    auto [found, added] = numbers.try_emplace(entries, static_cast<int>(pattern.timingSets.size()) + 1);
    if (added) pattern.timingSets.push_back(entries);
    out += " } W  { AllPin = TS" + std::to_string(found->second) + "; }}\r\n";
    previous = entries;
  }
  out += "\t\t}\r\n\t}\r\n}\r\n";
  return pattern;
}

// ---- Compression ---------------------------------------------------------------------

std::string CompressIdxi(std::string_view text) {
  // Splits on '\n' and drops a trailing '\r'; text ending in a line break yields no empty last
  // line.
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t stop = text.find('\n', start);
    std::string_view line = text.substr(start, stop == std::string_view::npos ? std::string_view::npos : stop - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (stop == std::string_view::npos) break;
    start = stop + 1;
  }
  std::vector<std::string> written;
  for (size_t i = 0; i < lines.size();) {
    size_t j = i + 1;
    while (j < lines.size() && lines[j] == lines[i]) ++j;
    const size_t run = j - i;
    if (run == 1) {
      written.emplace_back(lines[i]);
    } else {
      // The body drops the 12-character opcode field and keeps the vector from "{ V {" on.
      const std::string_view body = lines[i].size() > 12 ? lines[i].substr(12) : std::string_view();
      // A line IDXI n stands for n + 1 vectors. Every IDXI 255 line takes
      // 256 of the run and the last line the rest; a run of a multiple of
      // 256 lines ends with its IDXI 255 line.
      const size_t repeats = run - 1;
      for (size_t full = 0; full < repeats / 256; ++full) written.push_back("\t\t\tIDXI 255 " + std::string(body));
      char count[8];
      // The count is padded to three places: a run of 3 lines gives "IDXI   2".
      std::snprintf(count, sizeof count, "%3d", static_cast<int>(repeats % 256));
      written.push_back("\t\t\tIDXI " + std::string(count) + " " + std::string(body));
    }
    i = j;
  }
  std::string result;
  // Lines are joined with CRLF, with no line break after the last.
  for (size_t i = 0; i < written.size(); ++i) {
    if (i > 0) result += kEol;
    result += written[i];
  }
  return result;
}

// ---- The CSV files -------------------------------------------------------------------

std::string FormatExponent(double value) {
  // NaN and infinity are spelled out instead of passed to to_chars.
  if (std::isnan(value)) return std::signbit(value) ? "-NAN" : "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  char buffer[64];
  // Six digits after the point with an upper-case E: 2.5e-9 becomes "2.500000E-09". A failed
  // conversion gives an empty string.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  return text;
}

std::string TesterPinNameFile(const std::vector<TesterRow>& rows, std::map<std::string, std::string>& pins) {
  std::string out = "Pin Name,Channel Type,Channel Number\r\n";
  for (const TesterRow& w : rows) {
    if (w.row->kind != KIND_BUS) {
      // operator[] inserts an empty channel for any pin not yet in the map; WriteTester copies
      // those entries back into the document's settings.
      out += w.name + ",I/O," + pins[w.name] + kEol;
      continue;
    }
    for (int number : w.numbers) {
      const std::string n = std::to_string(number);
      // The CSV names a bus pin without brackets ("D7"), but its channel is looked up under
      // "D[7]", the form TesterPinLines uses.
      out += w.name + n + ",I/O," + pins[w.name + "[" + n + "]"] + kEol;
    }
  }
  return out;
}

std::string TesterPinGroupFile(const std::vector<TesterRow>& rows) {
  // The first group, AllPin, lists every pin; after it comes one group per bus with that bus's
  // pins.
  std::string out = "Pin Group Name,Pin Name\r\nAllPin";
  auto members = [](const TesterRow& w) {
    std::string text;
    for (int number : w.numbers) text += "," + w.name + std::to_string(number);
    return text;
  };
  for (const TesterRow& w : rows) out += w.row->kind == KIND_BUS ? members(w) : "," + w.name;
  out += kEol;
  for (const TesterRow& w : rows) {
    if (w.row->kind == KIND_BUS) out += w.name + members(w) + kEol;
  }
  return out;
}

std::string TesterSignalConditionFile(const std::vector<TesterRow>& rows, double x,
                                      const std::vector<TimingSet>& sets, const TesterExportOptions& options) {
  std::string out = "Signal,1\r\n";
  out += "Pin Name,Mode,TS,Period(s),WFC0,WFC1,TimingA(s),TimingB(s),Judge Timing(s),";
  out += "VIH(V),VIL(V),VOH(V),VOL(V),Fix Level(V),Load Mode,Termination Voltage(V),Threshold(V),";
  out += "Load in high level(A),Load in low Level(A)\r\n";
  // Times are kept in picoseconds and written in seconds, with judging at half the period: x
  // 100000 gives a period of 1E-07 and a judge time of 5E-08.
  const double p = x / 1e12;
  const std::string judge = FormatExponent(p * 0.5);
  const std::string levels = FormatExponent(options.vih) + "," + FormatExponent(options.vil) + "," +
                             FormatExponent(options.voh) + "," + FormatExponent(options.vol);
  const std::string tail = ",0E0,None,0E0,0E0,0E0,0E0\r\n";
  for (size_t r = 0; r < rows.size(); ++r) {
    const TesterRow& w = rows[r];
    // One line per row per timing set; column r of set s is this row's offset in that set.
    for (size_t s = 0; s < sets.size(); ++s) {
      const double a = sets[s][r] / 1e12;
      const std::string number = std::to_string(s + 1);
      if (w.row->kind == KIND_CLOCK) {
        // The clock's B edge lies duty percent of a period after A: duty 50, x 100000 and A 0 give
        // B at 5E-08.
        const double b = w.row->duty * x / 100.0 / 1e12 + a;
        out += w.name + ",In," + number + "," + FormatExponent(p) + ",EDGEOPEN,AUP_BDOWN," + FormatExponent(a) +
               "," + FormatExponent(b) + "," + judge + "," + levels + tail;
      } else {
        out += w.name + "," + (w.input ? "In" : "I/O") + "," + number + "," + FormatExponent(p) + ",ADOWN,AUP," +
               FormatExponent(a) + ",0E-09," + judge + "," + levels + tail;
      }
    }
  }
  return out;
}

TesterFiles TesterCompanionFiles(const std::string& path) {
  const std::filesystem::path chosen(path);
  // The companions share the chosen file's folder and stem: "out/p.pat" gives
  // "out/p_PinNameDefinition.csv" and so on.
  const std::string stem = (chosen.parent_path() / chosen.stem()).string();
  return {stem + "_PinNameDefinition.csv", stem + "_PinGroupDefinition.csv", stem + "_SignalCondition.csv"};
}

// ---- The writer ----------------------------------------------------------------------

namespace {

std::string NameNotWritable(const std::vector<TesterRow>& rows) {
  for (const TesterRow& w : rows) {
    const Cp932Text encoded = EncodeCp932(w.name);
    if (!encoded.lossless) return FillText(msg::TesterNameNotWritable, w.name, encoded.firstLost);
  }
  return {};
}

bool WriteText(const std::string& path, const std::string& text) {
  return WriteFileAtomically(path, EncodeCp932(text).bytes);
}

}  // namespace

ExportResult WriteTester(CPlsDoc& doc, const TesterExportOptions& options, const std::string& path) {
  // Clocks are extended before the rows are read, so the pattern sees their waveform across the
  // view's width.
  doc.ExtendClocks(XToTime(doc, doc.viewWidth));
  if (path.empty()) return ExportResult::MustCorrect(msg::NoOutputFile);
  const std::vector<TesterRow> rows = TesterRows(doc.signals);
  const std::string unwritable = NameNotWritable(rows);
  if (!unwritable.empty()) return ExportResult::MustCorrect(unwritable);

  // The vector period is the time axis's main grid step.
  const double x = doc.timeAxis.MainGridStep();
  TesterPattern pattern = MakeTesterPattern(doc, x);
  if (!pattern.ok()) return ExportResult::MustCorrect(pattern.message);
  ExportResult result;
  result.warnings = std::move(pattern.warnings);
  // The compression works on the pattern before its single write, so a
  // failed write leaves any earlier file as it was.
  const std::string text = options.idxi ? CompressIdxi(pattern.text) : pattern.text;
  if (!WriteText(path, text)) {
    result.status = ExportStatus::Correct;
    result.message = std::string(msg::TesterPatternNotCreated);
    return result;
  }
  const TesterFiles files = TesterCompanionFiles(path);
  auto fail = [&](std::string_view message) {
    result.status = ExportStatus::Correct;
    result.message = std::string(message);
    return result;
  };
  // A copy, so the pin-name file can add empty channels; they are merged into the document's
  // settings even when that file's write fails.
  std::map<std::string, std::string> pins = options.pins;
  const bool named = WriteText(files.pinNames, TesterPinNameFile(rows, pins));
  for (const auto& [name, channel] : pins) doc.exportSettings.testerPins.try_emplace(name, channel);
  if (!named) return fail(msg::TesterPinNameNotCreated);
  if (!WriteText(files.pinGroups, TesterPinGroupFile(rows))) return fail(msg::TesterPinGroupNotCreated);
  if (!WriteText(files.signalConditions, TesterSignalConditionFile(rows, x, pattern.timingSets, options))) {
    return fail(msg::TesterConditionNotCreated);
  }
  result.status = ExportStatus::Done;
  // A pattern with more than 16 timing sets still completes, but with its own message.
  result.message = std::string(pattern.timingSets.size() > 16 ? msg::TesterTooManySets : msg::SaveCompleted);
  result.caption = std::string(msg::TesterDoneCaption);
  return result;
}

}  // namespace pulsor
