/*
 * Turns one logic row or clock into a text table of time and voltage lines, and keeps the list of
 * voltage profiles that drive it. WriteAnalog checks the selection, extends the clocks and calls
 * SaveAsTextAnalog1. That function validates the row, the range and the profile, finds the change
 * point in force at the range start and feeds AnalogTable with Start, one Transition per change
 * and End. AnalogTable formats each line through AnalogTimeField (ScientificSeven, RoundMantissa,
 * TrimExponent) and collects each message once per signal. The profile helpers find a field's
 * storage through ValueOf and LevelOf.
 */
#include "export/analog_writer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "document/atomic_file.h"
#include "export/export_messages.h"
#include "model/signal.h"
#include "model/time_value.h"
#include "view/geometry.h"

namespace pulsor {

// ---- Profiles -----------------------------------------------------------------------

bool HasVoltageProfile(const CSignal& row) {
  // Only the signal and clock kinds qualify, and only when their first name line is not empty.
  return (row.kind == KIND_SIGNAL || row.kind == KIND_CLOCK) && !FirstNameLine(row.name).empty();
}

void RebuildVoltageProfiles(const RowList& rows, std::vector<VoltageProfile>& profiles) {
  // The old list is moved out so that values can be looked up in it while the new list is built.
  // Matching is by first name line, so two rows with the same name both take the first matching
  // old profile.
  const std::vector<VoltageProfile> old = std::move(profiles);
  profiles.clear();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!HasVoltageProfile(rows[i])) continue;
    VoltageProfile profile;
    for (const VoltageProfile& kept : old) {
      if (kept.name == FirstNameLine(rows[i].name)) {
        profile = kept;
        break;
      }
    }
    // Name and id are set after the copy, so a kept profile takes the row's current index;
    // SaveAsTextAnalog1 later uses that id to find the row.
    profile.name = FirstNameLine(rows[i].name);
    profile.id = static_cast<int32_t>(i);
    profiles.push_back(std::move(profile));
  }
}

namespace {

// A null result also serves as the test for whether a field is one of the four levels.
double* LevelOf(VoltageProfile& profile, ProfileField field) {
  switch (field) {
    case ProfileField::High: return &profile.level3;
    case ProfileField::Quad2: return &profile.level2;
    case ProfileField::Quad1: return &profile.level1;
    case ProfileField::Low: return &profile.level0;
    default: return nullptr;
  }
}

double& ValueOf(VoltageProfile& profile, ProfileField field) {
  if (double* level = LevelOf(profile, field)) return *level;
  switch (field) {
    case ProfileField::RiseWidth: return profile.riseWidth;
    case ProfileField::FallWidth: return profile.fallWidth;
    case ProfileField::RisePercent: return profile.risePercent;
    case ProfileField::FallPercent: return profile.fallPercent;
    case ProfileField::From: return profile.from;
    // Every field not listed above, To included, maps to `to`.
    default: return profile.to;
  }
}

bool IsWidth(ProfileField field) { return field == ProfileField::RiseWidth || field == ProfileField::FallWidth; }
bool IsRangeEnd(ProfileField field) { return field == ProfileField::From || field == ProfileField::To; }

}  // namespace

std::string ProfileFieldText(const VoltageProfile& profile, ProfileField field) {
  // ValueOf needs a mutable profile, so the reading works on a copy.
  VoltageProfile copy = profile;
  const double value = ValueOf(copy, field);
  if (LevelOf(copy, field)) return value == VoltageProfile::kNoLevel ? std::string() : FormatNumber(value);
  if (IsWidth(field)) return value < 0.0 ? std::string() : FormatTime(value);
  if (IsRangeEnd(field)) return FormatTime(value);
  return FormatNumber(value);
}

void SetProfileField(VoltageProfile& profile, ProfileField field, std::string_view text) {
  double& value = ValueOf(profile, field);
  if (LevelOf(profile, field)) {
    value = text.empty() ? VoltageProfile::kNoLevel : AtoF(text);
  } else if (IsWidth(field) || IsRangeEnd(field)) {
    double ps = 0.0;
    // An unreadable width becomes -1, which ProfileFieldText shows as an empty edit and
    // ProfileProblem refuses; an unreadable range end becomes 0.
    value = ParseTime(text, ps) ? ps : (IsWidth(field) ? -1.0 : 0.0);
  } else {
    value = AtoF(text);
  }
}

void CopyProfileValues(const VoltageProfile& source, VoltageProfile& destination) {
  // Name and id are saved before the whole-struct assignment and put back afterwards, so only the
  // values move.
  const std::string name = destination.name;
  const int32_t id = destination.id;
  destination = source;
  destination.name = name;
  destination.id = id;
}

bool CopyProfileTo(const VoltageProfile& source, std::vector<VoltageProfile>& profiles,
                   const std::vector<int>& destinations) {
  bool copied = false;
  // The source may be one of the destinations: copy from a copy of it.
  const VoltageProfile from = source;
  for (int index : destinations) {
    // Indices outside the list are skipped; if none is valid, copied stays false.
    if (index < 0 || static_cast<size_t>(index) >= profiles.size()) continue;
    CopyProfileValues(from, profiles[static_cast<size_t>(index)]);
    copied = true;
  }
  return copied;
}

ImportedProfiles ImportVoltageProfiles(const std::string& path) {
  ImportedProfiles imported;
  ExportSettings read;
  const SettingsFileResult result = ReadSettingsFile(path, read);
  if (!result.ok) {
    imported.message = result.message;
    return imported;
  }
  // For the path "dir/a.cfg" and a profile "CLK", the imported name is "\"a.cfg\".CLK".
  const std::string prefix = "\"" + std::filesystem::path(path).filename().string() + "\".";
  for (VoltageProfile& profile : read.voltageProfiles) {
    profile.name = prefix + profile.name;
    imported.profiles.push_back(std::move(profile));
  }
  imported.ok = true;
  return imported;
}

// ---- The option dialog's record ------------------------------------------------------

AnalogExportOptions AnalogExportOptions::FromSettings(const ExportSettings&) { return {}; }

// The profiles are edited in place while the dialog is open; the selection
// is not a setting.
void AnalogExportOptions::Store(ExportSettings&) const {}

// ---- Lines --------------------------------------------------------------------------

namespace {

// "%.7E" without regard to the process locale.
std::string ScientificSeven(double value) {
  char buffer[64];
  // With precision 7, 0.0000000012345678 gives "1.2345678e-09", which the loop below uppercases to
  // "1.2345678E-09".
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 7);
  if (error != std::errc()) return {};
  std::string text(buffer, end);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The mantissa "d.ddddddd" rounded to six decimals, a seventh decimal of 5
// or more away from zero, as FormatNumber writes it. Empty when the text is
// not such a mantissa.
std::string RoundMantissa(std::string_view mantissa) {
  bool negative = false;
  if (!mantissa.empty() && (mantissa[0] == '-' || mantissa[0] == '+')) {
    negative = mantissa[0] == '-';
    mantissa.remove_prefix(1);
  }
  // All digits are gathered into one integer with the dot ignored, and exactly seven decimals are
  // required. For "1.2345678", digits is 12345678; adding 5 and dividing by 10 gives 1234568,
  // which is written as "1.234568". Because the sign was removed first, rounding acts on the
  // magnitude.
  long long digits = 0;
  int decimals = -1;
  for (char c : mantissa) {
    if (c == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (c < '0' || c > '9') return {};
    digits = digits * 10 + (c - '0');
    if (decimals >= 0) ++decimals;
  }
  if (decimals != 7) return {};
  const long long rounded = (digits + 5) / 10;  // six decimals
  // Adding 1000000 and dropping the first character pads the remainder to six digits: 4500 becomes
  // "1004500" and then "004500".
  std::string text = std::to_string(rounded / 1000000) + "." + std::to_string(1000000 + rounded % 1000000).substr(1);
  text = TrimZeros(text);
  // The minus sign is put back only on a nonzero result, so a mantissa that rounds to zero is
  // written without one.
  if (negative && rounded != 0) text.insert(0, "-");
  return text;
}

// "-09" as "-9", "+00" as "+0".
std::string TrimExponent(std::string_view exponent) {
  // With no sign the plus sign is used. Leading zeros are stripped but one digit is always kept,
  // so "00" becomes "0".
  std::string sign = "+";
  if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) {
    sign = std::string(1, exponent[0]);
    exponent.remove_prefix(1);
  }
  while (exponent.size() > 1 && exponent[0] == '0') exponent.remove_prefix(1);
  return sign + std::string(exponent.empty() ? "0" : exponent);
}

}  // namespace

std::string AnalogTimeField(double seconds, int* internalError) {
  // The error code is -1 on success, 0 when the text has no exponent (the conversion failed) and 1
  // when the mantissa does not have the expected form.
  if (internalError) *internalError = -1;
  const std::string text = ScientificSeven(seconds);
  const size_t e = text.find('E');
  if (e == std::string::npos) {
    if (internalError) *internalError = 0;
    return {};
  }
  const std::string mantissa = RoundMantissa(std::string_view(text).substr(0, e));
  if (mantissa.empty()) {
    if (internalError) *internalError = 1;
    return {};
  }
  std::string field = mantissa + "E" + TrimExponent(std::string_view(text).substr(e + 1));
  // Padding always adds at least one blank: "1.234568E-9" has 11 characters and gets 5, and a
  // 16-character field gets 16 more.
  field.append(16 - field.size() % 16, ' ');
  return field;
}

std::string AnalogOutputPath(const std::string& path) {
  const std::filesystem::path p(path);
  const std::string extension = p.extension().string();
  // "out" and "out." both become "out.dat"; "out.txt" stays as it is.
  if (!extension.empty() && extension != ".") return path;
  std::filesystem::path named = p;
  named.replace_extension(".dat");
  return named.string();
}

// ---- The table of one signal -----------------------------------------------------------

namespace {

bool IsLevel(int value) { return value == LV_L || value == LV_Q1 || value == LV_Q2 || value == LV_H; }
bool IsSlow(int value) { return value == LV_ALH || value == LV_AHL; }

// Levels rank from low to high as L, Q1, Q2, H. Transition calls this only for values that pass
// IsLevel.
int LevelRank(int value) {
  switch (value) {
    case LV_L: return 0;
    case LV_Q1: return 1;
    case LV_Q2: return 2;
    default: return 3;
  }
}

// Once-per-signal messages.
enum OnceFlag {
  // The enumerators are bit positions in flags_.
  kInternal0,
  kInternal1,
  kLowMissing,
  kQuad1Missing,
  kQuad2Missing,
  kHighMissing,
  kLogic,
  kTiming,
};

class AnalogTable {
 public:
  AnalogTable(const VoltageProfile& profile, double origin, std::vector<std::string>& messages)
      : profile_(profile), origin_(origin), messages_(messages) {
    // Each edge width is split around its change point by the percentage: a rise width of 10 at 30
    // % gives 3 before and 7 after.
    riseBefore_ = profile.riseWidth * profile.risePercent / 100.0;
    riseAfter_ = profile.riseWidth - riseBefore_;
    fallBefore_ = profile.fallWidth * profile.fallPercent / 100.0;
    fallAfter_ = profile.fallWidth - fallBefore_;
  }

  // Start and end lines: a slow change at the start counts from its first
  // level, at the end from its last.
  void Start(double t, int value) { Line(t, value == LV_ALH ? LV_L : value == LV_AHL ? LV_H : value, {}); }
  void End(double t, int value) { Line(t, value == LV_ALH ? LV_H : value == LV_AHL ? LV_L : value, {}); }

  // The lines of a change from p to n at t; gives the edge's after value
  // (0 for a point).
  double Transition(int p, int n, double t, double reference) {
    // A change between two levels rises or falls by rank, or is a single point when the levels are
    // equal. A slow change starts from its first level: going from Q1 into a slow rise falls to L.
    // Leaving a slow change starts from its last level: after a slow rise, Q2 is a fall from H,
    // and a new slow rise is a fall from H to L.
    if (IsLevel(p) && IsLevel(n)) {
      if (LevelRank(n) > LevelRank(p)) return Rise(p, n, t, reference);
      if (LevelRank(n) < LevelRank(p)) return Fall(p, n, t, reference);
      return Point(t, n);
    }
    if (IsLevel(p) && n == LV_ALH) return p == LV_L ? Point(t, LV_L) : Fall(p, LV_L, t, reference);
    if (IsLevel(p) && n == LV_AHL) return p == LV_H ? Point(t, LV_H) : Rise(p, LV_H, t, reference);
    if (p == LV_ALH && (n == LV_H || n == LV_AHL)) return Point(t, LV_H);
    if (p == LV_ALH && (IsLevel(n) || n == LV_ALH)) return Fall(LV_H, n == LV_ALH ? LV_L : n, t, reference);
    if (p == LV_AHL && (n == LV_L || n == LV_ALH)) return Point(t, LV_L);
    if (p == LV_AHL && (IsLevel(n) || n == LV_AHL)) return Rise(LV_L, n == LV_AHL ? LV_H : n, t, reference);
    // Any other pairing writes a line with the value -1, which Line marks as a LogicError.
    return Point(t, -1);
  }

  bool HadError() const { return errors_ > 0; }
  std::string Take() { return std::move(text_); }

 private:
  double Rise(int p, int n, double t, double reference) {
    // Both points are checked against the reference, which is the end of the previous edge. If a
    // rise at 100 ends at 107, a fall at 105 whose before part is 3 starts at 102, and that line
    // gets a TimingError.
    Line(t - riseBefore_, p, reference);
    Line(t + riseAfter_, n, reference);
    return riseAfter_;
  }
  double Fall(int p, int n, double t, double reference) {
    Line(t - fallBefore_, p, reference);
    Line(t + fallAfter_, n, reference);
    return fallAfter_;
  }
  double Point(double t, int value) {
    Line(t, value, {});
    return 0.0;
  }

  void Once(OnceFlag flag, std::string_view message) {
    // One table is built per signal, so these bits limit each message to once per signal.
    if (flags_ & (1u << flag)) return;
    flags_ |= 1u << flag;
    messages_.emplace_back(message);
  }

  // One line. Any error marker makes the signal fail, the start and end
  // lines included: a table that holds a marker is never reported as done.
  void Line(double t, int value, std::optional<double> reference) {
    int internal = -1;
    // Times are in document units, picoseconds by the ps naming, relative to the time origin;
    // dividing by 1e12 gives seconds.
    const std::string field = AnalogTimeField((t - origin_) / 1e12, &internal);
    if (internal >= 0) {
      // On an internal error the line holds only the marker, with no voltage or timing check, and
      // counts as one error.
      text_ += internal == 0 ? "InternalError0\r\n" : "InternalError1\r\n";
      Once(internal == 0 ? kInternal0 : kInternal1, internal == 0 ? msg::AnalogInternalError0 : msg::AnalogInternalError1);
      ++errors_;
      return;
    }
    text_ += field;
    bool error = false;
    if (IsLevel(value)) {
      const double volts = value == LV_L ? profile_.level0
                           : value == LV_Q1 ? profile_.level1
                           : value == LV_Q2 ? profile_.level2
                                            : profile_.level3;
      if (volts != VoltageProfile::kNoLevel) {
        // A nonnegative voltage gets a leading blank, so it takes the same width as a negative one
        // with its minus sign.
        if (volts >= 0.0) text_ += ' ';
        text_ += FormatNumber(volts);
      } else {
        error = true;
        switch (value) {
          case LV_L:
            text_ += " VoltageError(Low)";
            Once(kLowMissing, msg::AnalogLowMissing);
            break;
          case LV_Q1:
            text_ += " VoltageError(Quad1)";
            Once(kQuad1Missing, msg::AnalogQuad1Missing);
            break;
          case LV_Q2:
            text_ += " VoltageError(Quad2)";
            Once(kQuad2Missing, msg::AnalogQuad2Missing);
            break;
          default:
            text_ += " VoltageError(High)";
            Once(kHighMissing, msg::AnalogHighMissing);
            break;
        }
      }
    } else {
      error = true;
      text_ += " LogicError";
      Once(kLogic, msg::AnalogLogicError);
    }
    // The test is written as a negation, so a NaN time also fails it. Point lines pass no
    // reference and are never checked.
    if (reference && !(t > *reference)) {
      error = true;
      text_ += " TimingError";
      Once(kTiming, msg::AnalogTimingError);
    }
    text_ += "\r\n";
    // Each faulty line counts once, however many markers it carries.
    if (error) ++errors_;
  }

  const VoltageProfile& profile_;
  double origin_;
  std::vector<std::string>& messages_;
  double riseBefore_ = 0.0, riseAfter_ = 0.0, fallBefore_ = 0.0, fallAfter_ = 0.0;
  uint32_t flags_ = 0;
  int errors_ = 0;
  std::string text_;
};

bool Entered(double level) { return level != VoltageProfile::kNoLevel; }

// The checks before anything is written; empty when all pass.
std::string ProfileProblem(const VoltageProfile& profile, std::string_view name) {
  // The entered levels must strictly increase from low to high, with missing ones skipped, and at
  // least two must be entered. For example, low 0 and high 3.3 with nothing else passes, but low 1
  // and Q1 1 fails.
  int entered = 0;
  double previous = 0.0;
  for (double level : {profile.level0, profile.level1, profile.level2, profile.level3}) {
    if (!Entered(level)) continue;
    if (entered > 0 && !(level > previous)) return FillText(msg::AnalogBadLevels, name);
    previous = level;
    ++entered;
  }
  if (entered < 2) return FillText(msg::AnalogTooFewLevels, name);
  // Written as negations so that a value read as NaN is refused too.
  if (!(profile.risePercent >= 0.0 && profile.risePercent <= 100.0)) return FillText(msg::AnalogBadRisePercent, name);
  if (!(profile.riseWidth > 0.0)) return FillText(msg::AnalogBadRiseWidth, name);
  if (!(profile.fallPercent >= 0.0 && profile.fallPercent <= 100.0)) return FillText(msg::AnalogBadFallPercent, name);
  if (!(profile.fallWidth > 0.0)) return FillText(msg::AnalogBadFallWidth, name);
  return {};
}

AnalogSignalResult Stop(AnalogSignalResult result, std::string message) {
  result.failed = true;
  result.messages.push_back(std::move(message));
  return result;
}

}  // namespace

AnalogSignalResult SaveAsTextAnalog1(const CPlsDoc& doc, const VoltageProfile& profile, const std::string& path) {
  AnalogSignalResult result;
  // The row is looked up through the profile's id. The profile's own name is used only when the id
  // is out of range.
  const bool known = profile.id >= 0 && static_cast<size_t>(profile.id) < doc.signals.size();
  const std::string name = known ? FirstNameLine(doc.signals[static_cast<size_t>(profile.id)].name) : profile.name;
  // A profile whose row is gone (or is no longer a logic row or clock) has
  // no waveform to write.
  if (!known || !HasVoltageProfile(doc.signals[static_cast<size_t>(profile.id)])) {
    return Stop(std::move(result), FillText(msg::AnalogNoWave, name));
  }
  const EdgeList& edges = doc.signals[static_cast<size_t>(profile.id)].edges;
  // With fewer than two change points there is no segment to write.
  if (edges.size() < 2) return Stop(std::move(result), FillText(msg::AnalogNoWave, name));

  const double origin = doc.timeAxis.originTime;
  // From and to are relative to the time origin. With the origin at 100 and from at -50, the table
  // starts at absolute time 50.
  const double v = profile.from + origin;
  const double u = profile.to + origin;
  if (!(v >= 0.0) || !(u >= 0.0) || !(v < u)) return Stop(std::move(result), FillText(msg::AnalogBadRange, name));
  if (std::string problem = ProfileProblem(profile, name); !problem.empty()) {
    return Stop(std::move(result), std::move(problem));
  }
  if (path.empty()) return Stop(std::move(result), std::string(msg::NoOutputFile));

  // The change point in force at v: the first at or after v, or the one
  // before it when that one starts later. The last change point only marks
  // the waveform's end, so a range starting there has nothing to write.
  size_t k = 0;
  while (k < edges.size() && edges[k].time < v) ++k;
  // With change points at 0, 10 and 20 and v = 15, the search stops at 20 and steps back to 10,
  // the value in force. With v = 10 it stays at 10. With v before the first change point, k stays
  // 0.
  if (k < edges.size() && edges[k].time > v && k > 0) --k;
  if (k + 1 >= edges.size()) return Stop(std::move(result), FillText(msg::AnalogNoWaveInRange, name));

  AnalogTable table(profile, origin, result.messages);
  int cur = edges[k].value();
  table.Start(v, cur);
  double r = v;
  for (size_t j = k + 1; j < edges.size(); ++j) {
    const double t = edges[j].time;
    // A change point at or after u closes the table at u with the value in force before it.
    if (t >= u) {
      table.End(u, edges[j - 1].value());
      break;
    }
    // The reference is the previous edge's end: r starts at v, is set to each change time and then
    // grows by the after width that Transition returns.
    const double reference = r;
    r = t;
    // The last change point marks only the waveform's end, so it closes the table with the current
    // value and makes no transition.
    if (j + 1 == edges.size()) {
      table.End(t, cur);
      break;
    }
    const int value = edges[j].value();
    // A repeated level is skipped, but a repeated slow change is still written, because each one
    // is a new ramp.
    if (value == cur && !IsSlow(value)) continue;
    r += table.Transition(cur, value, t, reference);
    cur = value;
  }

  result.table = table.Take();
  // The table is kept in the result even when it holds error markers; it is cleared only when the
  // write fails.
  if (!WriteFileAtomically(AnalogOutputPath(path), result.table)) {
    result.table.clear();
    return Stop(std::move(result), FillText(msg::AnalogNotCreated, path));
  }
  result.written = true;
  // A table with markers is still written to disk, but the signal is reported as failed.
  if (table.HadError()) {
    result.failed = true;
    result.messages.push_back(FillText(msg::AnalogConversionFailed, name));
  }
  return result;
}

ExportResult WriteAnalog(CPlsDoc& doc, const AnalogExportOptions& options, const std::string& path) {
  const std::vector<VoltageProfile>& profiles = doc.exportSettings.voltageProfiles;
  if (options.selected < 0 || static_cast<size_t>(options.selected) >= profiles.size()) {
    return ExportResult::MustCorrect(msg::AnalogNoSelection);
  }
  // Clocks are extended up to the time at the view's right edge, as SaveAsTextAnalog1 requires.
  doc.ExtendClocks(XToTime(doc, doc.viewWidth));
  const VoltageProfile profile = profiles[static_cast<size_t>(options.selected)];
  AnalogSignalResult written = SaveAsTextAnalog1(doc, profile, path);
  if (written.failed) {
    std::string count(msg::AnalogErrorCount);
    // Only one signal is written per export, so the count filled in is always 1.
    count.replace(count.find("%d"), 2, "1");
    ExportResult result = ExportResult::MustCorrect(count);
    result.warnings = std::move(written.messages);
    return result;
  }
  // The messages gathered on success are passed on as warnings.
  ExportResult result = ExportResult::Completed(ExportTitle(ExportFormat::Analog, path));
  result.warnings = std::move(written.messages);
  return result;
}

}  // namespace pulsor
