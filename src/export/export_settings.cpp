/*
 * Provides the export commands' shared logic. A fixed command table is looked up by format to give
 * titles. Text helpers format numbers without the locale and fill "%s" patterns. The time-range
 * dialog's texts are checked before they are stored. Row names become list entries, "+"-joined
 * combinations become DataBits, and blank-separated HDL selections become row indexes; each parser
 * reports failure only through a non-empty message and then returns no bits or items. For the
 * settings file, one ordered line list feeds both the UTF-8 text and the CP932 bytes, and reading
 * carries the last opened profile and pin from line to line.
 */
#include "export/export_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "document/atomic_file.h"
#include "document/encoding.h"
#include "export/export_messages.h"
#include "model/time_value.h"

namespace pulsor {

// ---- The export commands ------------------------------------------------------

const std::array<ExportCommand, 10> ExportCommands = {{
    {ExportFormat::Binary, 32969, ui::MenuExportBinary, ui::FilterExportBinary, "bin", ui::TitleExportBinary},
    {ExportFormat::Text, 32970, ui::MenuExportText, ui::FilterExportText, "txt", ui::TitleExportText},
    {ExportFormat::IntelHex, 32971, ui::MenuExportIntelHex, ui::FilterExportIntelHex, "hex",
     ui::TitleExportIntelHex},
    {ExportFormat::Eps, 32972, ui::MenuExportEps, ui::FilterExportEps, "eps", ui::TitleExportEps},
    {ExportFormat::Analog, 32973, ui::MenuExportAnalog, ui::FilterExportAnalog, "dat", ui::TitleExportAnalog},
    {ExportFormat::Vhdl, 32974, ui::MenuExportVhdl, ui::FilterExportVhdl, "vhd", ui::TitleExportVhdl},
    {ExportFormat::Verilog, 32975, ui::MenuExportVerilog, ui::FilterExportVerilog, "v", ui::TitleExportVerilog},
    {ExportFormat::Vt800, 32993, ui::MenuExportVt800, ui::FilterExportVt800, "pat", ui::TitleExportVt800},
    {ExportFormat::Vcd, 33010, ui::MenuExportVcd, ui::FilterExportVcd, "vcd", ui::TitleExportVcd},
    {ExportFormat::WaveJson, 33014, ui::MenuExportWaveJson, ui::FilterExportWaveJson, "json",
     ui::TitleExportWaveJson},
}};

// Linear search of the ten entries in table order; the first entry whose format matches is
// returned.
const ExportCommand& ExportCommandFor(ExportFormat format) {
  for (const ExportCommand& command : ExportCommands) {
    if (command.format == format) return command;
  }
  return ExportCommands.front();  // every format has its entry; never reached
}

std::string ExportTitle(ExportFormat format, std::string_view path) {
  // Only the first "%s" of the entry's title pattern takes the path; a pattern without one is
  // returned unchanged.
  return FillText(ExportCommandFor(format).titleFormat, path);
}

bool ExportEnabled(const CPlsDoc& doc) { return !doc.signals.empty(); }

// Done status with the fixed completion message; the given title becomes the caption, and warnings
// stay empty.
ExportResult ExportResult::Completed(std::string title) {
  ExportResult result;
  result.status = ExportStatus::Done;
  result.message = std::string(msg::SaveCompleted);
  result.caption = std::move(title);
  return result;
}

// The caption stays empty so the host shows the product's caption, and RunExport reopens the
// option dialog on this status.
ExportResult ExportResult::MustCorrect(std::string_view message) {
  ExportResult result;
  result.status = ExportStatus::Correct;
  result.message = std::string(message);
  return result;
}

// ---- Text helpers ------------------------------------------------------------------

std::string TrimZeros(std::string_view text) {
  // Without this check an integer such as "100" would lose its zeros and read "1". With a dot,
  // "1.500" becomes "1.5" and "10.000" becomes "10." and then "10".
  if (text.find('.') == std::string_view::npos) return std::string(text);
  while (!text.empty() && text.back() == '0') text.remove_suffix(1);
  if (!text.empty() && text.back() == '.') text.remove_suffix(1);
  return std::string(text);
}

std::string FormatFixed(double value, int decimals) {
  // Non-finite values get fixed spellings and never reach the buffer sizing below.
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The largest double takes 309 digits before the point.
  std::string buffer(340 + static_cast<size_t>(std::max(decimals, 0)), '\0');
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::fixed, std::max(decimals, 0));
  // If to_chars fails, the result is an empty string rather than a partial number.
  buffer.resize(ec == std::errc() ? static_cast<size_t>(end - buffer.data()) : 0);
  return buffer;
}

std::string FillText(std::string_view pattern, std::string_view value) {
  // Only the first "%s" is replaced, and a pattern without one drops the value.
  const size_t at = pattern.find("%s");
  if (at == std::string_view::npos) return std::string(pattern);
  std::string text(pattern.substr(0, at));
  text += value;
  text += pattern.substr(at + 2);
  return text;
}

// The rest of the pattern after the first "%s" is filled recursively with value2. FillText("%s of
// %s", "a", "b") gives "a" + FillText(" of %s", "b") = "a of b". With a single "%s", value2 is
// dropped.
std::string FillText(std::string_view pattern, std::string_view value1, std::string_view value2) {
  const size_t first = pattern.find("%s");
  if (first == std::string_view::npos) return std::string(pattern);
  // The second place is looked for in the pattern, so a "%s" inside the
  // first value stays as it is.
  return std::string(pattern.substr(0, first)) + std::string(value1) +
         FillText(pattern.substr(first + 2), value2);
}

// ---- The time-range dialog ---------------------------------------------------------

TimeAreaOptions TimeAreaOptions::Prefill(const TimeRangeSetting& range) {
  TimeAreaOptions options;
  options.mode = range.mode;
  // An empty kept text falls back to the kept time written out; because Apply clears the texts
  // after a valid range, the next opening shows the parsed times.
  options.fromText = range.fromText.empty() ? FormatTime(range.from) : range.fromText;
  options.toText = range.toText.empty() ? FormatTime(range.to) : range.toText;
  return options;
}

namespace {

// ParseTime succeeding is not enough: an infinite or NaN time is rejected too, so no non-finite
// time can reach a stored range.
bool ReadAreaTime(std::string_view text, double& ps) { return ParseTime(text, ps) && std::isfinite(ps); }

}  // namespace

std::string TimeAreaOptions::Apply(TimeRangeSetting& range) const {
  // All zeroes the times but keeps whatever was typed, so texts entered before switching to All
  // reappear at the next opening.
  if (mode == AREA_ALL) {
    range.mode = AREA_ALL;
    range.from = 0.0;
    range.to = 0.0;
    range.fromText = fromText;
    range.toText = toText;
    return {};
  }
  // Any other mode, such as AREA_NONE, changes only the mode; the times and texts are kept.
  if (mode != AREA_RANGE) {
    range.mode = mode;
    return {};
  }
  double from = 0.0;
  double to = 0.0;
  // Checks run in this order and the first failure returns its message with `range` untouched. For
  // example, from "10" and to "5" both parse, then give AreaReversed.
  if (!ReadAreaTime(fromText, from)) return std::string(msg::AreaStartEntry);
  if (!ReadAreaTime(toText, to)) return std::string(msg::AreaEndEntry);
  if (from > to) return std::string(msg::AreaReversed);
  if (from == to) return std::string(msg::AreaEqual);
  range.mode = AREA_RANGE;
  range.from = from;
  range.to = to;
  // Texts are cleared so that Prefill writes the parsed times out again.
  range.fromText.clear();
  range.toText.clear();
  return {};
}

// ---- Signal lists ------------------------------------------------------------------

std::string FirstNameLine(std::string_view name) {
  // The smaller of the two finds is used, so the name is cut at whichever of CR or LF comes first;
  // "A\r\nB" gives "A". With neither, both finds are npos and the whole name is kept.
  return std::string(name.substr(0, std::min(name.find('\r'), name.find('\n'))));
}

// With no "[" the find gives npos and substr keeps the whole text.
std::string CutBeforeBracket(std::string_view text) { return std::string(text.substr(0, text.find('['))); }

namespace {

bool IsListedKind(const CSignal& row) {
  // Only these three kinds appear in the option lists and can match an HDL selection;
  // FindCombinationRow does not apply this filter.
  return row.kind == KIND_SIGNAL || row.kind == KIND_CLOCK || row.kind == KIND_BUS;
}

// True when the name ends with "[digits and dots]".
bool EndsWithBitRange(std::string_view name) {
  if (name.empty() || name.back() != ']') return false;
  const size_t open = name.rfind('[');
  // Requires at least one character between the brackets. For "D[]" (size 3, open 1), 3 > 2
  // rejects it; for "D[7]" (size 4, open 1), 3 > 3 is false and the contents are checked.
  if (open == std::string_view::npos || open + 2 > name.size() - 1) return false;
  const std::string_view inside = name.substr(open + 1, name.size() - open - 2);
  // Only digits and dots pass: "D[0..7]" counts as a bit range, "D[a]" does not.
  return std::all_of(inside.begin(), inside.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

}  // namespace

std::vector<SignalListEntry> ExportSignalList(const RowList& rows) {
  std::vector<SignalListEntry> list;
  for (size_t i = 0; i < rows.size(); ++i) {
    const CSignal& row = rows[i];
    if (!IsListedKind(row)) continue;
    SignalListEntry entry;
    // The index is the position in the full row list, not in the returned list, because unlisted
    // kinds are skipped.
    entry.index = static_cast<int>(i);
    entry.text = FirstNameLine(row.name);
    // A bus "DATA" of width 8 is listed as "DATA[0..7]"; a bus already named "DATA[7..0]" keeps
    // its name.
    if (row.kind == KIND_BUS && !EndsWithBitRange(entry.text)) {
      entry.text += "[0.." + std::to_string(row.busWidth - 1) + "]";
    }
    list.push_back(std::move(entry));
  }
  return list;
}

void AppendListedSignal(std::string& text, std::string_view entry, SignalTextKind kind) {
  // In a combination the "+" goes only between terms, so the first entry has none. A selection
  // always gets a leading blank, which SelectHdlSignals skips as an empty item.
  if (kind == SignalTextKind::Combination) {
    if (!text.empty()) text += '+';
  } else {
    text += ' ';
  }
  text += entry;
}

// ---- The signal combination ------------------------------------------------------

namespace {

// A term's signal reference: the name and, when written, the bounds.
struct SignalReference {
  // Everything before the first "[".
  std::string name;
  // True whenever a "[" appears. NAME[n] stores n as both bounds, and NAME[a..b] stores a and b in
  // written order.
  bool hasRange = false;
  int first = 0;
  int second = 0;
};

bool IsConstantTerm(std::string_view term) {
  // Constants are tested before names, so a row named only with 0s and 1s can never be referenced
  // as a signal.
  return !term.empty() && std::all_of(term.begin(), term.end(), [](char c) { return c == '0' || c == '1'; });
}

// Reads NAME, NAME[n] or NAME[a..b]. A bound with no digits at all is a
// syntax error (NAME[7..] must not read as NAME[7..0]).
std::string ReadReference(std::string_view term, SignalReference& ref) {
  const size_t open = term.find('[');
  // Text after the closing "]" is ignored.
  ref.name = std::string(term.substr(0, open));
  if (open == std::string_view::npos) return {};
  ref.hasRange = true;
  const size_t dots = term.find("..", open + 1);
  if (dots != std::string_view::npos) {
    const size_t close = term.find(']', dots + 2);
    // Rejects a missing "]", an empty first bound as in "[..7]" and an empty second bound.
    if (close == std::string_view::npos || dots == open + 1 || close == dots + 2) {
      return FillText(msg::CombinationRangeSyntax, term);
    }
    // Bounds are read with AtoI; negative bounds are rejected later, in AppendSignalBits.
    ref.first = AtoI(term.substr(open + 1, dots - open - 1));
    ref.second = AtoI(term.substr(dots + 2, close - dots - 2));
    return {};
  }
  const size_t close = term.find(']', open + 1);
  // An unclosed bracket or an empty "[]" is a single-bit syntax error.
  if (close == std::string_view::npos || close == open + 1) return FillText(msg::CombinationBitSyntax, term);
  ref.first = ref.second = AtoI(term.substr(open + 1, close - open - 1));
  return {};
}

// The first row, in list order and of any kind, whose first name line, or
// that line cut before "[", is the name.
int FindCombinationRow(const RowList& rows, std::string_view name) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string line = FirstNameLine(rows[i].name);
    // Matching also the line cut before "[" lets "DATA" find a row named "DATA[0..7]".
    if (line == name || CutBeforeBracket(line) == name) return static_cast<int>(i);
  }
  return -1;
}

// The bits of one signal term, or the message that stops the combination.
std::string AppendSignalBits(std::string_view term, const RowList& rows, std::vector<DataBit>& bits) {
  SignalReference ref;
  if (std::string message = ReadReference(term, ref); !message.empty()) return message;
  const int index = FindCombinationRow(rows, ref.name);
  if (index < 0) return FillText(msg::CombinationNotFound, term);
  const CSignal& row = rows[static_cast<size_t>(index)];
  // A range written on anything but a bus is an error, checked before the kind branch below.
  if (ref.hasRange && row.kind != KIND_BUS) return FillText(msg::CombinationNotBus, term);

  // A matched row of another kind without a range falls through both branches: it adds no bits and
  // gives no message.
  if (row.kind == KIND_SIGNAL || row.kind == KIND_CLOCK) {
    DataBit bit;
    bit.kind = DataBit::Kind::Signal;
    bit.signal = index;
    bits.push_back(bit);
  } else if (row.kind == KIND_BUS) {
    // A bus holds at most 64 bits, whatever width a damaged file claims.
    const int width = std::min<int>(row.busWidth, 64);
    // Without a range the whole bus is taken, from bit 0 to width-1.
    if (!ref.hasRange) {
      ref.first = 0;
      ref.second = width - 1;
    }
    // The difference is taken in long long so two extreme int bounds cannot overflow. [7..0] gives
    // 8 and [3..5] gives 3.
    const long long count = std::llabs(static_cast<long long>(ref.first) - ref.second) + 1;
    // For a width-8 bus, [0..8] counts 9 bits and is rejected as too wide.
    if (ref.first < 0 || ref.second < 0 || count > width) return FillText(msg::CombinationTooWide, term);
    // One BusBit per bit, with position running from 0 to count-1; BitNumber counts from first
    // towards second, so [7..5] names bits 7, 6 and 5.
    for (int k = 0; k < count; ++k) {
      DataBit bit;
      bit.kind = DataBit::Kind::BusBit;
      bit.signal = index;
      bit.first = ref.first;
      bit.second = ref.second;
      bit.position = k;
      bits.push_back(bit);
    }
  }
  return {};
}

// The terms between the "+" signs, blanks around them dropped; empty terms
// are no terms.
std::vector<std::string> SplitTerms(std::string_view text) {
  std::vector<std::string> terms;
  size_t start = 0;
  // Using <= makes the segment after the last "+" count, even when it is empty. "A++B " gives "A"
  // and "B"; an empty text visits a single empty segment and yields no terms.
  while (start <= text.size()) {
    const size_t plus = std::min(text.find('+', start), text.size());
    std::string term = TrimBlanks(text.substr(start, plus - start));
    if (!term.empty()) terms.push_back(std::move(term));
    start = plus + 1;
  }
  return terms;
}

}  // namespace

CombinationResult ParseSignalCombination(std::string_view text, const RowList& rows) {
  CombinationResult result;
  const std::vector<std::string> terms = SplitTerms(text);
  // An empty text, or one holding only "+" signs and blanks, has no terms.
  if (terms.empty()) {
    result.message = std::string(msg::CombinationEmpty);
    return result;
  }
  for (const std::string& term : terms) {
    // Each character becomes one Constant bit in written order: "101" gives 1, 0, 1.
    if (IsConstantTerm(term)) {
      for (char c : term) {
        DataBit bit;
        bit.kind = DataBit::Kind::Constant;
        bit.value = c - '0';
        result.bits.push_back(bit);
      }
      continue;
    }
    // The first failing term stops the parse, and the bits are cleared so a caller never sees a
    // partial result.
    result.message = AppendSignalBits(term, rows, result.bits);
    if (!result.ok()) {
      result.bits.clear();
      return result;
    }
  }
  return result;
}

// ---- The VHDL and Verilog signal selection ---------------------------------------

HdlSignalSelection SelectHdlSignals(std::string_view text, const RowList& rows) {
  HdlSignalSelection selection;
  std::vector<std::string> items;
  size_t start = 0;
  while (start < text.size()) {
    // Blanks and tabs both separate items; runs of them give no empty items, and min() catches the
    // last item.
    const size_t blank = std::min(text.find_first_of(" \t", start), text.size());
    if (blank > start) items.emplace_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  if (items.empty()) {
    selection.message = std::string(msg::HdlNoSignals);
    return selection;
  }
  for (const std::string& item : items) {
    HdlSignalItem found;
    // Cutting before "[" makes "DATA[3]" select the whole bus.
    found.name = CutBeforeBracket(item);
    // An item starting with "[" has an empty name, skips the search and is reported as not found.
    for (size_t i = 0; i < rows.size() && !found.name.empty(); ++i) {
      const CSignal& row = rows[i];
      // Unlike the combination, only the cut name is compared and unlisted kinds never match; the
      // first matching row wins. Duplicate items are kept.
      if (IsListedKind(row) && CutBeforeBracket(FirstNameLine(row.name)) == found.name) {
        found.index = static_cast<int>(i);
        break;
      }
    }
    // The first unknown item stops the selection, and the items are cleared so no partial list is
    // returned.
    if (found.index < 0) {
      selection.message = FillText(msg::HdlSignalNotFound, found.name);
      selection.items.clear();
      return selection;
    }
    selection.items.push_back(std::move(found));
  }
  return selection;
}

// ---- The settings file -------------------------------------------------------------

namespace {

// One line of the file: key, value and its line end. The first groups end
// their lines with a line feed alone and the later ones with CR LF; readers
// of old files rely on neither, but a file written here is byte for byte the
// one the program has always written.
struct SettingsLine {
  std::string key;  // empty for a separator line
  std::string value;
  bool textValue = false;  // a text as typed, which may not survive the file
  const char* end = "\r\n";
};

// Lines are gathered once, in file order, so the text and the byte forms cannot drift apart.
class SettingsLines {
 public:
  void Int(const char* key, int32_t v, const char* end) { lines_.push_back({key, std::to_string(v), false, end}); }
  void Double(const char* key, double v, const char* end) {
    // Numbers always carry six decimals without the locale: 1.5 is written "1.500000".
    lines_.push_back({key, FormatFixed(v, 6), false, end});
  }
  void Text(const char* key, const std::string& v, const char* end) { lines_.push_back({key, v, true, end}); }
  // A separator always ends in CR LF, even after the line-feed groups.
  void Blank() { lines_.push_back({{}, {}, false, "\r\n"}); }
  const std::vector<SettingsLine>& lines() const { return lines_; }

 private:
  std::vector<SettingsLine> lines_;
};

// Reading depends on this order only in that profile fields follow their VEPROFILE.NAME and each
// SIG_CN follows its SIG_NAME.
SettingsLines CollectSettingsLines(const ExportSettings& s) {
  constexpr const char* LF = "\n";
  constexpr const char* CRLF = "\r\n";
  SettingsLines out;
  out.Int("AREA.MODE", s.area.mode, LF);
  out.Double("AREA.FROM", s.area.from, LF);
  out.Double("AREA.TO", s.area.to, LF);
  out.Text("AREA.FROM.STR", s.area.fromText, LF);
  out.Text("AREA.TO.STR", s.area.toText, LF);
  out.Blank();

  out.Text("DATA", s.data, LF);
  out.Int("ENDIAN", s.endian, LF);
  out.Int("WIDTH", s.width, LF);
  out.Blank();

  out.Int("PERIOD.MODE", s.periodMode, LF);
  out.Int("PERIOD.EDGE", s.periodEdge, LF);
  out.Int("PERIOD.CLK", s.periodClock, LF);
  // Written as 1 only when the value is exactly 1, and any other value as 0; the reader's asFlag
  // likewise turns any non-zero value into 1.
  out.Int("PERIOD.BASEONS0", s.periodFromOrigin == 1 ? 1 : 0, LF);
  out.Int("PERIOD.SCALE", s.periodScale, LF);
  out.Text("PERIOD.T", s.periodText, LF);
  out.Blank();

  // Each profile opens with its NAME line, which is what makes the reader start a new profile.
  for (const VoltageProfile& p : s.voltageProfiles) {
    out.Text("VEPROFILE.NAME", p.name, CRLF);
    out.Int("VEPROFILE.ID", p.id, CRLF);
    out.Double("VEPROFILE.LEVEL0", p.level0, CRLF);
    out.Double("VEPROFILE.LEVEL1", p.level1, CRLF);
    out.Double("VEPROFILE.LEVEL2", p.level2, CRLF);
    out.Double("VEPROFILE.LEVEL3", p.level3, CRLF);
    out.Double("VEPROFILE.RWIDTH", p.riseWidth, CRLF);
    out.Double("VEPROFILE.FWIDTH", p.fallWidth, CRLF);
    out.Double("VEPROFILE.RPER", p.risePercent, CRLF);
    out.Double("VEPROFILE.FPER", p.fallPercent, CRLF);
    out.Double("VEPROFILE.FROM", p.from, CRLF);
    out.Double("VEPROFILE.TO", p.to, CRLF);
    out.Blank();
  }

  out.Text("VHDL.DATA", s.vhdlSignals, CRLF);
  out.Int("VHDL.BASEONS0", s.vhdlFromOrigin, CRLF);
  out.Int("VHDL.UNIT", s.vhdlUnit, CRLF);
  out.Text("VERILOG.DATA", s.verilogSignals, CRLF);
  out.Int("VERILOG.BASEONS0", s.verilogFromOrigin, CRLF);
  out.Int("VERILOG.TIMESCALE", s.verilogTimeScale, CRLF);

  // Pins are written in the map's iteration order, each name before its channel.
  for (const auto& [name, channel] : s.testerPins) {
    out.Text("VT800.SIG_NAME", name, CRLF);
    out.Text("VT800.SIG_CN", channel, CRLF);
    out.Blank();
  }

  out.Double("VT800.VOL", s.testerVol, CRLF);
  out.Double("VT800.VOH", s.testerVoh, CRLF);
  out.Double("VT800.VIL", s.testerVil, CRLF);
  out.Double("VT800.VIH", s.testerVih, CRLF);
  out.Int("VT800.IDXI", s.testerIdxi, CRLF);
  out.Blank();
  return out;
}

// A value that reading splits differently, cuts at a line end, or that code
// page 932 cannot hold.
bool ValueSurvivesFile(const std::string& value) {
  // An "=" makes the reader skip the line, CR or LF would split it, and FitsCp932 decides whether
  // the code page can hold the text.
  return value.find_first_of("=\r\n") == std::string::npos && FitsCp932(value);
}

}  // namespace

// Produces the same lines as EncodeSettingsFile, in UTF-8, without warnings; a separator line is
// its line end alone.
std::string FormatSettingsFile(const ExportSettings& settings) {
  const SettingsLines collected = CollectSettingsLines(settings);
  std::string text;
  for (const SettingsLine& line : collected.lines()) {
    if (!line.key.empty()) text += line.key + "=" + line.value;
    text += line.end;
  }
  return text;
}

std::string EncodeSettingsFile(const ExportSettings& settings, std::vector<std::string>* warnings) {
  const SettingsLines collected = CollectSettingsLines(settings);
  std::string bytes;
  for (const SettingsLine& line : collected.lines()) {
    if (!line.key.empty()) {
      bytes += line.key;  // keys are ASCII, the same in both encodings
      bytes += '=';
      // Keys are appended as they are; only the value goes through EncodeCp932.
      bytes += EncodeCp932(line.value).bytes;
      // Only typed text values are checked, and a null `warnings` skips the check; each warning
      // names the line's key.
      if (warnings && line.textValue && !ValueSurvivesFile(line.value)) {
        warnings->push_back(FillText(msg::SettingNotKept, line.key));
      }
    }
    bytes += line.end;
  }
  return bytes;
}

namespace {

// What reading one file keeps between its lines.
struct SettingsReader {
  ExportSettings& s;
  // -1 until the first VEPROFILE.NAME, so profile fields before any name are dropped.
  int profile = -1;          // index of the last VEPROFILE.NAME
  // Null until the first VT800.SIG_NAME, so a channel line before any name is dropped.
  std::string* pin = nullptr;         // the channel of the last VT800.SIG_NAME

  void Read(const std::string& key, const std::string& value) {
    const auto asInt = [&](int32_t& field) { field = AtoI(value); };
    // Flags are normalised, so any non-zero text such as "5" reads as 1.
    const auto asFlag = [&](int32_t& field) { field = AtoI(value) != 0 ? 1 : 0; };
    const auto asDouble = [&](double& field) { field = AtoF(value); };
    const auto asText = [&](std::string& field) { field = value; };
    // Applies a setter to the profile opened last; std::function lets each key pass its own
    // lambda.
    const auto ofProfile = [&](const std::function<void(VoltageProfile&)>& set) {
      if (profile >= 0) set(s.voltageProfiles[static_cast<size_t>(profile)]);
    };

    if (key == "AREA.MODE") return asInt(s.area.mode);
    if (key == "AREA.FROM") return asDouble(s.area.from);
    if (key == "AREA.TO") return asDouble(s.area.to);
    if (key == "AREA.FROM.STR") return asText(s.area.fromText);
    if (key == "AREA.TO.STR") return asText(s.area.toText);
    if (key == "DATA") return asText(s.data);
    if (key == "ENDIAN") return asInt(s.endian);
    if (key == "WIDTH") return asInt(s.width);
    if (key == "PERIOD.MODE") return asInt(s.periodMode);
    if (key == "PERIOD.EDGE") return asInt(s.periodEdge);
    if (key == "PERIOD.CLK") return asInt(s.periodClock);
    if (key == "PERIOD.BASEONS0") return asFlag(s.periodFromOrigin);
    if (key == "PERIOD.SCALE") return asInt(s.periodScale);
    if (key == "PERIOD.T") return asText(s.periodText);
    if (key == "VEPROFILE.NAME") {
      // An index is kept rather than a pointer because push_back may move the vector's elements.
      profile = static_cast<int>(s.voltageProfiles.size());
      s.voltageProfiles.push_back(VoltageProfile{});
      s.voltageProfiles.back().name = value;
      return;
    }
    if (key == "VEPROFILE.ID") return ofProfile([&](VoltageProfile& p) { asInt(p.id); });
    if (key == "VEPROFILE.LEVEL0") return ofProfile([&](VoltageProfile& p) { asDouble(p.level0); });
    if (key == "VEPROFILE.LEVEL1") return ofProfile([&](VoltageProfile& p) { asDouble(p.level1); });
    if (key == "VEPROFILE.LEVEL2") return ofProfile([&](VoltageProfile& p) { asDouble(p.level2); });
    if (key == "VEPROFILE.LEVEL3") return ofProfile([&](VoltageProfile& p) { asDouble(p.level3); });
    if (key == "VEPROFILE.RWIDTH") return ofProfile([&](VoltageProfile& p) { asDouble(p.riseWidth); });
    if (key == "VEPROFILE.FWIDTH") return ofProfile([&](VoltageProfile& p) { asDouble(p.fallWidth); });
    if (key == "VEPROFILE.RPER") return ofProfile([&](VoltageProfile& p) { asDouble(p.risePercent); });
    if (key == "VEPROFILE.FPER") return ofProfile([&](VoltageProfile& p) { asDouble(p.fallPercent); });
    if (key == "VEPROFILE.FROM") return ofProfile([&](VoltageProfile& p) { asDouble(p.from); });
    if (key == "VEPROFILE.TO") return ofProfile([&](VoltageProfile& p) { asDouble(p.to); });
    if (key == "VHDL.DATA") return asText(s.vhdlSignals);
    if (key == "VHDL.BASEONS0") return asFlag(s.vhdlFromOrigin);
    if (key == "VHDL.UNIT") return asInt(s.vhdlUnit);
    if (key == "VERILOG.DATA") return asText(s.verilogSignals);
    if (key == "VERILOG.BASEONS0") return asFlag(s.verilogFromOrigin);
    if (key == "VERILOG.TIMESCALE") return asInt(s.verilogTimeScale);
    if (key == "VT800.SIG_NAME") {
      // std::map keeps its elements in place, so the pointer stays good.
      pin = &s.testerPins[value];
      return;
    }
    if (key == "VT800.SIG_CN") {
      // A channel applies to the last named pin; a second channel line in a row overwrites the
      // first.
      if (pin) *pin = value;
      return;
    }
    if (key == "VT800.VOL") return asDouble(s.testerVol);
    if (key == "VT800.VOH") return asDouble(s.testerVoh);
    if (key == "VT800.VIL") return asDouble(s.testerVil);
    if (key == "VT800.VIH") return asDouble(s.testerVih);
    if (key == "VT800.IDXI") return asInt(s.testerIdxi);
    // Unknown keys are left for newer versions of the program.
  }
};

}  // namespace

void ParseSettingsFile(std::string_view text, ExportSettings& settings) {
  // Emptied first so that reading into existing settings does not add profiles and pins to the old
  // ones.
  settings.voltageProfiles.clear();
  settings.testerPins.clear();
  SettingsReader reader{settings};
  size_t start = 0;
  while (start < text.size()) {
    const size_t feed = text.find('\n', start);
    // A last line without a line feed is still read.
    const size_t next = feed == std::string_view::npos ? text.size() : feed + 1;
    // Removing a trailing LF and then a CR lets lines ending in LF and in CR LF both reach the
    // reader without their end.
    const std::string line = StripLastChar(StripLastChar(text.substr(start, next - start), '\n'), '\r');
    start = next;
    // Empty lines, including separators, and lines starting with "#" are skipped.
    if (line.empty() || line[0] == '#') continue;
    // Exactly two parts: a value holding "=" splits into more and is lost.
    const size_t equals = line.find('=');
    // A line without "=" is skipped too, while "KEY=" reads as an empty value.
    if (equals == std::string::npos || line.find('=', equals + 1) != std::string::npos) continue;
    // The key is not trimmed, so "AREA.MODE =1" has an unknown key and is ignored.
    reader.Read(line.substr(0, equals), line.substr(equals + 1));
  }
}

SettingsFileResult WriteSettingsFile(const std::string& path, const ExportSettings& settings) {
  SettingsFileResult result;
  // Warnings are collected while encoding, before the write is attempted.
  const std::string bytes = EncodeSettingsFile(settings, &result.warnings);
  // An empty path fails without touching the disk; on failure the warnings are dropped so only the
  // failure message is shown.
  if (path.empty() || !WriteFileAtomically(path, bytes)) {
    result.message = std::string(msg::SettingsNotWritten);
    result.warnings.clear();
    return result;
  }
  result.ok = true;
  result.message = std::string(msg::SettingsSaved);
  return result;
}

SettingsFileResult ReadSettingsFile(const std::string& path, ExportSettings& settings) {
  SettingsFileResult result;
  std::string bytes;
  // On failure `settings` is left as it was, since parsing happens only after a full read.
  if (path.empty() || !ReadWholeFile(path, bytes)) {
    result.message = std::string(msg::SettingsNotRead);
    return result;
  }
  // The CP932 bytes are decoded to the UTF-8 text that ParseSettingsFile expects.
  ParseSettingsFile(DecodeCp932(bytes), settings);
  result.ok = true;
  result.message = std::string(msg::SettingsRestored);
  return result;
}

}  // namespace pulsor
