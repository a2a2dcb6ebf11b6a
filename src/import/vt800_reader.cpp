/*
 * Reads a tester pattern file and its three CSV companions (pin names, pin groups, signal
 * conditions) into new chart rows. Run reads the four files in order: pins become signal rows,
 * groups become bus rows that keep their member names, and condition lines fill a table of timing
 * sets keyed by pin name. Each vector line of the pattern then picks timing-set numbers and a
 * period, draws every value through a waveform format at the running time `now_`, and copies what
 * it drew for repeats. EndPattern puts rows in time order and rebuilds group buses from their
 * members. Finish moves the rows into the document only after every step has succeeded.
 */
#include "import/vt800_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "import/import_messages.h"
#include "model/time_value.h"
#include "model/waveform_ops.h"
#include "view/geometry.h"

namespace pulsor {
namespace {

// Repeats multiply what a line draws, and a group bus spells all its members
// at every change of any: both can grow far beyond the file. A chart of this
// many change points and this much bus text is beyond any tester program.
constexpr int64_t kMaxChangePoints = int64_t{1} << 24;
// ComposeGroupBus adds one byte per member for each change time of a bus; passing this total fails
// with the change-point message.
constexpr int64_t kMaxBusTextBytes = int64_t{1} << 27;
// Progress is checked by line number, blank lines included, so a report comes every 4096 lines
// whatever their length.
constexpr int64_t kProgressLines = 4096;

// Deleter for the unique_ptr, so every return out of ReadLines closes the file.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Only space and tab; ReadLines strips the line end itself before trimming.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimView(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Always gives at least one part: empty text gives one empty part, and "a,,b" gives "a", "", "b".
// Callers rely on this when they read fields[0] unchecked.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t stop = text.find(separator, start);
    if (stop == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, stop - start));
    start = stop + 1;
  }
}

// Gives 0 when stat fails or the handle is not a regular file; ReadLines then reports a progress
// of 0.
int64_t FileSize(std::FILE* file) {
  struct stat info {};
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return static_cast<int64_t>(info.st_size);
}

// Hands every non-empty line, without its line end and trimmed, with its
// number (every line of the file counts) to `visit`, which gives false to
// stop. False when the file cannot be opened or read; `cancelled` tells a
// stop asked for through `progress`.
template <class Visit>
bool ReadLines(const std::string& path, ImportProgress* progress, bool& cancelled, Visit visit) {
  // Reset first, so a caller sees a stale true only if this run was really stopped.
  cancelled = false;
  if (path.empty()) return false;
  FileHandle file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  const int64_t size = FileSize(file.get());
  std::string line;
  int64_t number = 0;
  int64_t consumed = 0;
  for (;;) {
    // A negative length ends the loop; whether that was end of file or a read error is told by
    // ferror below.
    const long long length = ReadLine(file.get(), line);
    if (length < 0) break;
    ++number;
    // Bytes seen so far, divided by the file size to give the progress fraction.
    consumed += length;
    std::string_view text(line);
    // "\n" is stripped before "\r", so LF and CRLF lines come out the same.
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    text = TrimView(text);
    // A stop asked for by `visit` still returns true; the caller keeps its own flag to tell a
    // failure from a normal stop.
    if (!text.empty() && !visit(text, number)) return true;
    if (progress && number % kProgressLines == 0) {
      const double part = size > 0 ? std::min(1.0, static_cast<double>(consumed) / static_cast<double>(size)) : 0.0;
      if (!progress->Report(part)) {
        cancelled = true;
        return true;
      }
    }
  }
  // Reaching end of file is success unless the stream saw a read error.
  return !std::ferror(file.get());
}

// ---- Timing sets -------------------------------------------------------------------

enum WaveFormat : int32_t {
  // Each value equals the position of its name in kFormatNames, since the index FormatIndex finds
  // is switched on directly.
  WF_EDGE_OPEN = 0,
  WF_A_DOWN = 1,
  WF_A_UP = 2,
  WF_B_DOWN = 3,
  WF_B_UP = 4,
  WF_A_UP_B_DOWN = 5,
  WF_A_DOWN_B_UP = 6,
};

// The order must match WaveFormat: "ADOWN" at position 1 becomes WF_A_DOWN in ApplyWaveformFormat.
constexpr std::array<std::string_view, 7> kFormatNames = {"EDGEOPEN", "ADOWN", "AUP", "BDOWN",
                                                          "BUP", "AUP_BDOWN", "ADOWN_BUP"};

// Exact, case-sensitive match; any other spelling gives -1, which the condition reader rejects as
// an illegal format.
int FormatIndex(std::string_view name) {
  for (size_t i = 0; i < kFormatNames.size(); ++i) {
    if (kFormatNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// One accepted condition line. wfc0 is the format used for '0' or 'L' and wfc1 the format for '1'
// or 'H'; times are picoseconds.
struct TesterCondition {
  int32_t tsNumber = 0;
  std::string pinName;
  double period = 0.0;  // ps
  int32_t wfc0 = -1;
  int32_t wfc1 = -1;
  double timingA = 0.0;  // ps
  double timingB = 0.0;  // ps
};

using ConditionList = std::vector<TesterCondition>;
using ConditionTable = std::map<std::string, ConditionList, std::less<>>;
using TimingAssignments = std::map<std::string, int32_t, std::less<>>;

// Seconds written as mantissa "e" exponent, in picoseconds; 0 without an
// exponent. The power of ten takes the picoseconds in, so 1.0E-08 gives
// exactly 10000.
double ExponentSeconds(std::string_view text) {
  // Spaces are dropped and letters lower-cased, so " 2.5 E-9 " packs to "2.5e-9".
  std::string packed;
  for (char c : text) {
    if (c == ' ') continue;
    packed += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  const std::vector<std::string_view> parts = SplitAt(packed, 'e');
  if (parts.size() < 2) return 0.0;
  // Example: "2.5e-9" splits into "2.5" and "-9", giving 2.5 × 10^3 = 2500 ps. Only the first two
  // parts are used.
  return AtoF(parts[0]) * std::pow(10.0, AtoF(parts[1]) + 12.0);
}

// Linear search; the first entry with the number wins, so a duplicate number later in the file is
// never used.
const TesterCondition* FindCondition(const ConditionList& list, int32_t number) {
  for (const TesterCondition& condition : list) {
    if (condition.tsNumber == number) return &condition;
  }
  return nullptr;
}

// ---- The reader --------------------------------------------------------------------

class Vt800Reader {
 public:
  // The pattern path is held by reference and must outlive the reader; the file names are copied.
  Vt800Reader(const std::string& patternPath, const Vt800Files& files, ImportProgress* progress)
      : patternPath_(patternPath), files_(files), progress_(progress) {}

  ImportResult Run(CPlsDoc& doc) {
    // Order matters: conditions are kept only for names that already have rows, and the pattern
    // needs the condition table. The first step that returns false stops the chain, and result_
    // then holds its failure or cancel.
    if (!ReadPinNames() || !ReadPinGroups() || !ReadSignalConditions() || !ReadPattern()) return std::move(result_);
    Finish(doc);
    return ImportResult::Success();
  }

 private:
  // ---- Rows and their names

  std::optional<size_t> FindRow(std::string_view name) const {
    // The index is keyed by std::string, so the view is copied for the lookup.
    const auto found = index_.find(std::string(name));
    if (found == index_.end()) return std::nullopt;
    return found->second;
  }

  void AddRow(CSignal row, std::string firstLine) {
    // members_ grows in step with rows_, so a row index is valid in both.
    index_.emplace(std::move(firstLine), rows_.size());  // the first row of a name is the one found
    members_.emplace_back();
    rows_.push_back(std::move(row));
  }

  // The member pin names of a name: the second line of its row's name split
  // at ",".
  const std::vector<std::string>* Members(std::string_view name) const {
    // Null for pin rows and for groups without members, so callers can take front() of a non-null
    // result.
    const std::optional<size_t> row = FindRow(name);
    if (!row || members_[*row].empty()) return nullptr;
    return &members_[*row];
  }

  // Stores the failure and returns false, so steps can write `return Fail(...)`.
  bool Fail(std::string_view message, int64_t line = 0) {
    result_ = ImportResult::Failure(message, line);
    return false;
  }
  bool Cancel() {
    result_ = ImportResult::Cancelled();
    return false;
  }

  // ---- The pin-name and pin-group files

  bool ReadPinNames() {
    bool cancelled = false;
    const bool read = ReadLines(files_.pinNames, progress_, cancelled, [&](std::string_view line, int64_t number) {
      // The first line is a header.
      if (number == 1) return true;
      const std::vector<std::string_view> fields = SplitAt(line, ',');
      // Every later non-empty line adds one signal row named by its first field, even when that
      // field is empty.
      SignalParams params = ImportSignalParams(KIND_SIGNAL, std::string(TrimView(fields[0])));
      if (fields.size() > 1) params.ioLabel = std::string(fields[1]);
      std::string first = params.name;
      AddRow(MakeSignal(params), std::move(first));
      return true;
    });
    if (!read) return Fail(msg::Vt800PinNameNotOpened);
    return cancelled ? Cancel() : true;
  }

  bool ReadPinGroups() {
    bool cancelled = false;
    const bool read = ReadLines(files_.pinGroups, progress_, cancelled, [&](std::string_view line, int64_t number) {
      // The first line is a header; each later line is a group name followed by its member pins.
      if (number == 1) return true;
      const std::vector<std::string_view> fields = SplitAt(line, ',');
      const std::string group(TrimView(fields[0]));
      std::vector<std::string> members;
      std::string joined;
      for (size_t i = 1; i < fields.size(); ++i) {
        members.emplace_back(TrimView(fields[i]));
        if (i > 1) joined += ',';
        joined += members.back();
      }
      // The width is the member count held to 1..64: a group of 70 pins gets width 64, one without
      // members gets width 1, while `members` keeps all of them.
      const int32_t width = static_cast<int32_t>(std::clamp<size_t>(members.size(), 1, 64));
      // The row name has two lines, e.g. "DATA\r\nD0,D1". The row is indexed under the group name
      // alone, which is what the pattern refers to.
      SignalParams params = ImportSignalParams(KIND_BUS, group + "\r\n" + joined, width);
      params.radix = RADIX_BIN;
      CSignal row = MakeSignal(params);
      row.rowHeight = 36;
      const size_t at = rows_.size();
      AddRow(std::move(row), group);
      // A group written without members has an empty second name line: it
      // has none.
      if (!joined.empty()) members_[at] = std::move(members);
      return true;
    });
    if (!read) return Fail(msg::Vt800PinGroupNotOpened);
    return cancelled ? Cancel() : true;
  }

  // ---- The signal-condition file

  bool ReadSignalConditions() {
    std::string errors;
    bool cancelled = false;
    const bool read =
        ReadLines(files_.signalConditions, progress_, cancelled, [&](std::string_view line, int64_t number) {
          // The first two lines are headers.
          if (number <= 2) return true;
          std::vector<std::string_view> fields = SplitAt(line, ',');
          // Short lines are skipped without an error; of the 19 or more fields, only the first
          // eight are read.
          if (fields.size() < 19) return true;
          for (std::string_view& field : fields) field = TrimView(field);
          const std::optional<size_t> row = FindRow(fields[0]);
          // Conditions for names that have no row are dropped.
          if (!row) return true;
          if (fields[1] == "In" || fields[1] == "Out") rows_[*row].ioLabel = std::string(fields[1]);
          TesterCondition condition;
          condition.tsNumber = AtoI(fields[2]);
          condition.pinName = std::string(fields[0]);
          condition.period = ExponentSeconds(fields[3]);
          condition.wfc0 = FormatIndex(fields[4]);
          condition.wfc1 = FormatIndex(fields[5]);
          condition.timingA = ExponentSeconds(fields[6]);
          condition.timingB = ExponentSeconds(fields[7]);
          std::string_view reason;
          // Only the first failing check is reported for a line. `!(period > 0.0)` also rejects
          // NaN. Errors from all lines are gathered, so one message lists every bad line.
          if (condition.tsNumber < 1) reason = msg::Vt800IllegalTsNumber;
          else if (!(condition.period > 0.0) || !std::isfinite(condition.period)) reason = msg::Vt800IllegalPeriod;
          else if (condition.wfc0 < 0) reason = msg::Vt800IllegalWfc0;
          else if (condition.wfc1 < 0) reason = msg::Vt800IllegalWfc1;
          if (!reason.empty()) {
            errors += std::string(msg::Vt800LinePrefix) + std::to_string(number) + std::string(msg::Vt800LineSeparator) +
                      std::string(reason) + "\r\n";
          } else {
            // Lists keep file order, which is the order FindCondition searches.
            table_[condition.pinName].push_back(std::move(condition));
          }
          return true;
        });
    if (!read) return Fail(msg::Vt800ConditionNotOpened);
    if (cancelled) return Cancel();
    // Any bad line fails the whole import, but only after the file has been read to its end.
    if (!errors.empty()) {
      return Fail(std::string(msg::Vt800ConditionErrorHead) + files_.signalConditions +
                  std::string(msg::Vt800FileErrorTail) + errors);
    }
    // A member without timing sets of its own takes its group's.
    std::vector<std::pair<std::string, ConditionList>> inherited;
    // Lists are gathered before any insert, so `contains` tests only names with sets of their own.
    // "First" means the lowest group name in the table's byte order, since the table is sorted.
    for (const auto& [name, list] : table_) {
      const std::vector<std::string>* members = Members(name);
      if (!members) continue;
      for (const std::string& member : *members) {
        if (!table_.contains(member)) inherited.emplace_back(member, list);
      }
    }
    for (auto& [member, list] : inherited) table_.emplace(member, std::move(list));  // the first group wins
    return true;
  }

  // ---- The pattern file

  std::string PatternError(int64_t line, std::string_view what) const {
    // Gives e.g. the head, the path, the tail, then the line prefix, number and separator, then
    // the reason.
    return std::string(msg::Vt800PatternErrorHead) + patternPath_ + std::string(msg::Vt800FileErrorTail) +
           std::string(msg::Vt800LinePrefix) + std::to_string(line) + std::string(msg::Vt800LineSeparator) +
           std::string(what);
  }

  // added_ runs over the whole pattern, so the limit is on the chart's total, not per line.
  bool Budget(int64_t points, int64_t number) {
    added_ += points;
    if (added_ > kMaxChangePoints) return Fail(msg::Vt800TooManyChangePoints, number);
    return true;
  }

  // Draws one period of pin `row` from `start` for the pattern character.
  void ApplyWaveformFormat(size_t row, char c, double start, const TesterCondition& condition) {
    CSignal& signal = rows_[row];
    int32_t format = -1;
    // Only 0/L and 1/H look up a format; 'Z' and any other character keep -1 and draw Z or X at
    // the period start.
    if (c == '0' || c == 'L') format = condition.wfc0;
    else if (c == '1' || c == 'H') format = condition.wfc1;
    // The drawn edge shows the character, with characters outside 0, 1, L, H and Z shown as 'X'.
    const char known = (c == '0' || c == '1' || c == 'L' || c == 'H' || c == 'Z') ? c : 'X';
    const EdgeText text(std::string_view(&known, 1));
    auto add = [&](SEdge edge, bool first) {
      // At the very start of the chart, the first edge of a period replaces the row's existing
      // first edge rather than stacking a second one at time 0.
      if (first && start == 0.0 && edge.time == 0.0 && !signal.edges.empty()) {
        signal.edges.front() = edge;
      } else {
        signal.edges.push_back(edge);
      }
      // Every edge, a replaced one included, is recorded so the repeat step can copy it.
      lineEdges_.emplace_back(row, std::move(edge));
    };
    // Offsets are relative to the period start: start 10000 with timingA 2500 puts edge A at
    // 12500.
    const double a = start + condition.timingA;
    const double b = start + condition.timingB;
    switch (format) {
      case -1: add(ImportEdge(c == 'Z' ? LV_Z : LV_X, start, text), true); break;
      // Nothing is drawn, so the row keeps its previous level through this period.
      case WF_EDGE_OPEN: break;
      case WF_A_DOWN: add(ImportEdge(LV_L, a, text), true); break;
      case WF_A_UP: add(ImportEdge(LV_H, a, text), true); break;
      case WF_B_DOWN: add(ImportEdge(LV_L, b, text), true); break;
      case WF_B_UP: add(ImportEdge(LV_H, b, text), true); break;
      case WF_A_UP_B_DOWN:
        add(ImportEdge(LV_H, a, text), true);
        // The closing edge of a pulse has no text; only the first one shows the character.
        add(ImportEdge(LV_L, b), false);
        break;
      case WF_A_DOWN_B_UP:
        add(ImportEdge(LV_L, a, text), true);
        add(ImportEdge(LV_H, b), false);
        break;
      default: break;
    }
  }

  // The condition list a name draws with: its own, else its first member's.
  const ConditionList* PeriodList(std::string_view name) const {
    // Members returns non-null only for a non-empty list, so front() below always has an element.
    const auto own = table_.find(name);
    if (own != table_.end()) return &own->second;
    const std::vector<std::string>* members = Members(name);
    if (!members) return nullptr;
    const auto first = table_.find(members->front());
    return first == table_.end() ? nullptr : &first->second;
  }

  // Step 4 for one value item. False on failure.
  bool DrawItem(const std::string& name, const std::string& value, int64_t number) {
    const auto assigned = timing_.find(name);
    // A name with no assignment of its own is drawn pin by pin, each member with its own number.
    if (assigned == timing_.end()) return DrawMembersWithOwnSets(name, value);
    // An assignment of -1 draws nothing for this name.
    if (assigned->second == -1) return true;
    const int32_t ts = assigned->second;
    const std::optional<size_t> row = FindRow(name);
    if (!row) return Fail(PatternError(number, "\"" + name + std::string(msg::Vt800SignalNotFoundTail)));
    const auto own = table_.find(name);
    const CSignal& signal = rows_[*row];
    // The value is never empty, because PatternLine drops items with nothing after "=", so
    // value[0] exists.
    if (signal.kind == KIND_SIGNAL) {
      if (own == table_.end()) return true;
      if (const TesterCondition* condition = FindCondition(own->second, ts)) {
        ApplyWaveformFormat(*row, value[0], now_, *condition);
      }
      return true;
    }
    if (signal.kind != KIND_BUS) return true;
    const std::vector<std::string>& members = members_[*row];
    const TesterCondition* groupCondition = nullptr;
    // A group with its own list draws all members with its condition. If that list lacks this
    // number, the whole group draws nothing. A group without a list uses each member's list with
    // the group's number.
    if (own != table_.end()) {
      groupCondition = FindCondition(own->second, ts);
      if (!groupCondition) return true;
    }
    // Surplus characters or members are ignored: a group of four with value "10" draws only its
    // first two pins.
    const size_t count = std::min(members.size(), value.size());
    for (size_t i = 0; i < count; ++i) {
      const std::optional<size_t> member = FindRow(members[i]);
      if (!member) continue;
      const TesterCondition* condition = groupCondition;
      if (!condition) {
        const auto list = table_.find(members[i]);
        if (list == table_.end()) continue;
        condition = FindCondition(list->second, ts);
        if (!condition) continue;
      }
      ApplyWaveformFormat(*member, value[i], now_, *condition);
    }
    return true;
  }

  // A group item whose group has no timing set of its own: the tester
  // export assigns one to "AllPin" only, which passes it on to every pin, so
  // each member is drawn with its own set and its own conditions. Without
  // this a written pattern's buses would come back empty.
  bool DrawMembersWithOwnSets(const std::string& name, const std::string& value) {
    const std::vector<std::string>* members = Members(name);
    if (!members) return true;
    const size_t count = std::min(members->size(), value.size());
    for (size_t i = 0; i < count; ++i) {
      const std::string& member = (*members)[i];
      const auto assigned = timing_.find(member);
      // Unlike DrawItem's group path, each member uses its own assigned number here.
      if (assigned == timing_.end() || assigned->second == -1) continue;
      const std::optional<size_t> row = FindRow(member);
      const auto list = table_.find(member);
      // Members that are buses are skipped.
      if (!row || list == table_.end() || rows_[*row].kind != KIND_SIGNAL) continue;
      if (const TesterCondition* condition = FindCondition(list->second, assigned->second)) {
        ApplyWaveformFormat(*row, value[i], now_, *condition);
      }
    }
    return true;
  }

  // One vector line, blanks and comment gone. False on failure.
  bool PatternLine(std::string_view text, int64_t number, bool& stop) {
    int64_t repeat = 1;
    const bool exit = text.starts_with("EXIT");
    // Blanks are already gone, so "IDXI7{..." repeats 7 more times, 8 periods in all; counts below
    // 0 become a single period.
    if (text.starts_with("IDXI")) {
      const size_t brace = text.find('{');
      if (brace != std::string_view::npos) repeat = std::max<int64_t>(1, int64_t{AtoI(text.substr(4, brace - 4))} + 1);
    }
    const size_t open = text.find("{V{");
    // Lines without a "{V{...}" block are passed over without error.
    if (open == std::string_view::npos) return true;
    const size_t close = text.find('}', open + 3);
    if (close == std::string_view::npos) return true;
    const std::string_view values = text.substr(open + 3, close - open - 3);
    std::string_view timing;
    bool hasTiming = false;
    // "W{" must follow the closing brace of the value block directly.
    if (text.substr(close + 1).starts_with("W{")) {
      const size_t end = text.find("}}", close + 3);
      if (end == std::string_view::npos) return true;
      timing = text.substr(close + 3, end - close - 3);
      hasTiming = true;
    }
    // Step 1: the timing block.
    if (hasTiming) {
      for (std::string_view item : SplitAt(timing, ';')) {
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos) continue;
        // The number follows "TS"; an item too short to hold that assigns nothing.
        if (item.size() - eq - 1 < 2) continue;
        // "CLK=TS3" assigns 3 to "CLK"; the two characters after "=" are skipped without being
        // checked. Assignments persist in timing_ across lines, so a line without "W{" reuses the
        // last ones.
        timing_[std::string(item.substr(0, eq))] = AtoI(item.substr(eq + 3));
      }
    }
    // A vector line before any timing block fails the import.
    if (timing_.empty()) return Fail(PatternError(number, msg::Vt800NoTimingKeyword));
    // Step 2: groups pass their numbers on to their members.
    for (const auto& [name, ts] : timing_) {
      // Groups are applied after their members, so a group's number overrides a member's own on
      // every line. Where groups share a pin, the group last in byte order wins.
      if (const std::vector<std::string>* members = Members(name)) {
        for (const std::string& member : *members) pending_.emplace_back(member, ts);
      }
    }
    for (auto& [member, ts] : pending_) timing_[member] = ts;
    pending_.clear();
    // Step 3: the period of this vector.
    const auto& [firstName, firstTs] = *timing_.begin();
    // The name first in byte order picks the period: with "AllPin" and "CLK" assigned, "AllPin"
    // decides. Without a list the line draws nothing and time does not advance.
    const ConditionList* list = PeriodList(firstName);
    if (!list) return true;
    // If no condition has this number, the previous line's period is kept.
    if (const TesterCondition* condition = FindCondition(*list, firstTs)) period_ = condition->period;
    // Period 0 means no period has been found yet; such lines are skipped without advancing time.
    if (period_ == 0.0) return true;
    // Step 4: the values, in byte order of the names.
    std::map<std::string, std::string> items;
    for (std::string_view item : SplitAt(values, ';')) {
      const size_t eq = item.find('=');
      if (eq == std::string_view::npos || eq + 1 == item.size()) continue;
      std::string value(item.substr(eq + 1));
      for (char& c : value) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      }
      items[std::string(item.substr(0, eq))] = std::move(value);
    }
    // Cleared before drawing, so only this line's edges are counted and copied.
    lineEdges_.clear();
    for (const auto& [name, value] : items) {
      if (!DrawItem(name, value, number)) return false;
    }
    if (!Budget(static_cast<int64_t>(lineEdges_.size()), number)) return false;
    // Step 5: the repeats.
    if (repeat > 1 && !lineEdges_.empty()) {
      const int64_t copies = repeat - 1;
      // The first test keeps the multiplication from overflowing: with copies of 2^40, the product
      // is never formed.
      if (copies > kMaxChangePoints || !Budget(copies * static_cast<int64_t>(lineEdges_.size()), number)) {
        return Fail(msg::Vt800TooManyChangePoints, number);
      }
      for (int64_t k = 1; k <= copies; ++k) {
        // Example: repeat 3 with period 10000 adds copies shifted by 10000 and 20000.
        const double shift = static_cast<double>(k) * period_;
        for (const auto& [row, edge] : lineEdges_) {
          SEdge copy = edge;
          copy.time += shift;
          rows_[row].edges.push_back(std::move(copy));
        }
      }
    }
    // Step 6.
    now_ += static_cast<double>(repeat) * period_;
    stop = exit;
    return true;
  }

  bool ReadPattern() {
    bool failed = false;
    bool cancelled = false;
    std::string text;
    const bool read = ReadLines(patternPath_, progress_, cancelled, [&](std::string_view line, int64_t number) {
      // "#" starts a comment. Blanks are removed everywhere after that, so names and values cannot
      // hold spaces.
      line = line.substr(0, line.find('#'));
      text.clear();
      for (char c : line) {
        if (!IsBlank(c)) text += c;
      }
      bool stop = false;
      if (!PatternLine(text, number, stop)) {
        // Needed because ReadLines returns true both for this stop and for an EXIT line.
        failed = true;
        return false;
      }
      return !stop;
    });
    if (!read) return Fail(msg::Vt800PatternNotOpened);
    // The failure message is already in result_.
    if (failed) return false;
    if (cancelled) return Cancel();
    return EndPattern();
  }

  // ---- The end of the pattern

  // The text character a member shows for its value.
  static char MemberChar(const CSignal* member, const SEdge& edge) {
    // Rows without edges are passed as null and show 'X'; so does any value other than L, H and Z.
    if (!member || member->kind != KIND_SIGNAL) return 'X';
    switch (edge.value()) {
      case LV_L: return '0';
      case LV_H: return '1';
      case LV_Z: return 'Z';
      default: return 'X';
    }
  }

  // Rebuilds a group bus from its members' waveforms.
  bool ComposeGroupBus(size_t busRow) {
    // Members that are missing or have no edges are null and show 'X' at every time. If no member
    // has edges, the bus keeps the edges it already had.
    const std::vector<std::string>& names = members_[busRow];
    std::vector<const CSignal*> members;
    members.reserve(names.size());
    bool any = false;
    for (const std::string& name : names) {
      const std::optional<size_t> row = FindRow(name);
      const CSignal* member = row && !rows_[*row].edges.empty() ? &rows_[*row] : nullptr;
      any = any || member != nullptr;
      members.push_back(member);
    }
    CSignal& bus = rows_[busRow];
    if (any) {
      // Time 0 is always a change time; only positive member times are added, so the first bus
      // edge is at 0.
      std::vector<double> times{0.0};
      for (const CSignal* member : members) {
        if (!member) continue;
        for (const SEdge& edge : member->edges) {
          if (edge.time > 0.0) times.push_back(edge.time);
        }
      }
      std::sort(times.begin(), times.end());
      times.erase(std::unique(times.begin(), times.end()), times.end());
      std::vector<size_t> at(members.size(), 0);
      EdgeList built;
      std::string text(members.size(), 'X');
      for (double t : times) {
        // One byte per member per change time: 16 members over 1000 times add 16000.
        textBytes_ += static_cast<int64_t>(members.size());
        if (textBytes_ > kMaxBusTextBytes) return Fail(msg::Vt800TooManyChangePoints);
        bool last = false;
        EdgeStyle style = kImportEdgeStyle;
        for (size_t i = 0; i < members.size(); ++i) {
          const CSignal* member = members[i];
          if (!member) {
            text[i] = 'X';
            continue;
          }
          const EdgeList& edges = member->edges;
          while (at[i] + 1 < edges.size() && edges[at[i] + 1].time <= t) ++at[i];
          // Before a member's first edge, its character is 'X'.
          text[i] = edges[at[i]].time <= t ? MemberChar(member, edges[at[i]]) : 'X';
          // The bus edge takes its style from the first member.
          if (i == 0) style = edges[at[i]].Style();
          last = last || at[i] + 1 == edges.size();
        }
        built.emplace_back(t, LV_BUS, style, EdgeText(text));
        // Ends the bus at the first time any member is on its last edge; EndPattern has already
        // put every drawn row's last edge at or after now_.
        if (last) break;
      }
      bus.edges = std::move(built);
    }
    // A bus with a single edge gets a second one at now_, so it spans the pattern; nothing is
    // added when now_ is not later.
    if (bus.edges.size() == 1) {
      SEdge end = bus.edges.front();
      end.time = std::max(end.time, now_);
      if (end.time > bus.edges.front().time) bus.edges.push_back(std::move(end));
    }
    return true;
  }

  bool EndPattern() {
    for (CSignal& row : rows_) {
      // Formats whose offsets reach past their period, or run against the
      // next period's, append out of time order; a row is kept in order.
      std::stable_sort(row.edges.begin(), row.edges.end(),
                       [](const SEdge& a, const SEdge& b) { return a.time < b.time; });
      RemoveDuplicateEdges(row);
      // Rows whose last edge ends before the pattern does are held at that level until now_.
      if (!row.edges.empty() && row.edges.back().time < now_) {
        SEdge end = row.edges.back();
        end.time = now_;
        row.edges.push_back(std::move(end));
      }
    }
    // Buses are rebuilt only after all member rows are sorted and extended, since ComposeGroupBus
    // reads their edges.
    for (size_t i = 0; i < rows_.size(); ++i) {
      if (rows_[i].kind == KIND_BUS && !members_[i].empty() && !ComposeGroupBus(i)) return false;
    }
    return true;
  }

  void Finish(CPlsDoc& doc) {
    // Rows are appended after any the chart already has.
    doc.signals.reserve(doc.signals.size() + rows_.size());
    for (CSignal& row : rows_) doc.signals.push_back(std::move(row));
    rows_.clear();
    // Grid and zoom follow the last period found: a 10000 ps period sets a grid step of 10000 and
    // passes 1000 to SetImportZoom.
    if (period_ > 0.0) {
      TimeAxis& axis = doc.timeAxis;
      if (axis.grids.empty()) axis.grids.emplace_back();
      axis.grids.front().step = period_;
      axis.grids.front().snap = 0;
      axis.grids.front().show = 1;
      SetImportZoom(doc, period_ / 10.0);
    }
    doc.ExtendClocks(XToTime(doc, doc.viewWidth));
    const double end = doc.ChartEndTime();
    // A chart whose end time is not positive is left at its current view.
    if (end > 0.0) FitRange(doc, 0.0, end);
  }

  // Bound to the caller's string; see the constructor.
  const std::string& patternPath_;
  Vt800Files files_;
  ImportProgress* progress_;
  ImportResult result_;

  std::vector<CSignal> rows_;
  // Holds a group's member pin names for a bus row, and is empty for a pin row or a memberless
  // group.
  std::vector<std::vector<std::string>> members_;  // per row; empty for a pin
  std::unordered_map<std::string, size_t> index_;  // first name line -> row
  ConditionTable table_;
  TimingAssignments timing_;
  // Scratch list for step 2, kept as a member to reuse its storage from line to line.
  std::vector<std::pair<std::string, int32_t>> pending_;
  std::vector<std::pair<size_t, SEdge>> lineEdges_;  // what the current line drew
  // Running time in picoseconds, where the next vector line starts.
  double now_ = 0.0;
  // The last period found; it carries over to lines whose number has no condition.
  double period_ = 0.0;
  // Total change points drawn so far, checked by Budget.
  int64_t added_ = 0;
  // Total bus text bytes built so far, checked in ComposeGroupBus.
  int64_t textBytes_ = 0;
};

}  // namespace

Vt800Files Vt800CompanionFiles(const std::string& patternPath) {
  const std::filesystem::path pattern(patternPath);
  // Example: "dir/run.pat" gives the base "dir/run" and then "dir/run_PinNameDefinition.csv" and
  // the other two names.
  const std::filesystem::path base = pattern.parent_path() / pattern.stem();
  const std::string stem = base.string();
  return {stem + "_PinNameDefinition.csv", stem + "_PinGroupDefinition.csv", stem + "_SignalCondition.csv"};
}

ImportResult LoadByVT800(CPlsDoc& doc, const std::string& patternPath, const Vt800Files& files,
                         ImportProgress* progress) {
  // Checked first, because the companion names are derived from this path.
  if (patternPath.empty()) return ImportResult::Failure(msg::Vt800PatternNotOpened);
  const Vt800Files beside = Vt800CompanionFiles(patternPath);
  Vt800Files chosen = files;
  // Each companion falls back on its own, so a caller may give just some of them.
  if (chosen.pinNames.empty()) chosen.pinNames = beside.pinNames;
  if (chosen.pinGroups.empty()) chosen.pinGroups = beside.pinGroups;
  if (chosen.signalConditions.empty()) chosen.signalConditions = beside.signalConditions;
  Vt800Reader reader(patternPath, chosen, progress);
  return reader.Run(doc);
}

}  // namespace pulsor
