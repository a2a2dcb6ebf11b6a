/*
 * Reads the two settings files and writes ini.txt back. Bytes are decoded to text and cut into
 * lines, each line is split at its first comma, and the key and value go either to ConfigReader,
 * which fills presets in file order, or to the single ForEachIniField list. That list gives
 * ini.txt's keys, their order and their field types for both reading and writing, so parser and
 * writer use the same keys. Writing turns the fields into lines, encodes them to code page 932 and
 * replaces the file atomically. SettingsLocation decides whether ini.txt lives in the program's
 * folder or in the user's configuration folder.
 */
#include "document/config.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "document/atomic_file.h"
#include "document/encoding.h"
#include "model/time_value.h"

namespace pulsor {

namespace {

constexpr std::string_view kConfigFileName = "config.txt";
constexpr std::string_view kIniFileName = "ini.txt";
constexpr std::string_view kUserFolderName = "pulsor";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The characters isspace accepts in the C locale: blank and tab, line feed, vertical tab, form
// feed and carriage return (9 to 13).
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// -1 marks a character that is not a hexadecimal digit, which is where ParseHexColor stops
// reading.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Calls `each` with every line as ReadLine would give it: up to and
// including a line feed; a last line without one counts too.
template <class Each>
void ForEachLine(std::string_view text, Each&& each) {
  // Example: "a\nb" gives "a\n" and then "b"; empty text gives no call at all.
  while (!text.empty()) {
    size_t end = text.find('\n');
    size_t length = end == std::string_view::npos ? text.size() : end + 1;
    each(text.substr(0, length));
    text.remove_prefix(length);
  }
}

template <class Apply>
void ForEachSetting(std::string_view text, Apply&& apply) {
  // Both strings are reused for every line; `apply` only runs when SplitSettingLine accepted the
  // line and so refilled them.
  std::string key;
  std::string value;
  ForEachLine(text, [&](std::string_view line) {
    if (SplitSettingLine(line, key, value)) apply(key, value);
  });
}

// Any value AtoI reads as nonzero counts as set, so "2" is as true as "1".
bool ReadFlag(const std::string& value) { return AtoI(value) != 0; }

int16_t ReadInt16(const std::string& value) {
  int number = AtoI(value);
  // Clamps rather than wraps: 40000 reads as 32767 and -40000 as -32768.
  return static_cast<int16_t>(std::clamp<int>(number, std::numeric_limits<int16_t>::min(),
                                               std::numeric_limits<int16_t>::max()));
}

// An empty dir gives the bare name, relative to the current folder; "/opt/p" and "ini.txt" give
// "/opt/p/ini.txt".
std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

// "ini.txt" gives ".", "/ini.txt" gives "/", "/a/b/ini.txt" gives "/a/b".
std::string ParentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool FileExists(const std::string& path) {
  struct stat info {};
  // Only a regular file counts; a folder of that name gives false.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// ---------------------------------------------------------------------------
// config.txt

using SetField = void (*)(InitialSettingSet&, const std::string&);

// The lambdas in kSetKeys capture nothing, so they convert to plain function pointers and the
// table can be constexpr.
struct SetKey {
  std::string_view key;
  SetField apply;
};

// The keys that fill the current set directly. The value-style keys need
// the reader's selection and are handled by ConfigReader itself.
constexpr SetKey kSetKeys[] = {
    {"$initset.name", [](InitialSettingSet& s, const std::string& v) { s.name = v; }},
    {"$initset.appear.lineno", [](InitialSettingSet& s, const std::string& v) { s.showNumberColumn = ReadFlag(v); }},
    {"$initset.appear.io", [](InitialSettingSet& s, const std::string& v) { s.showIoColumn = ReadFlag(v); }},
    {"$initset.appear.logic", [](InitialSettingSet& s, const std::string& v) { s.showLogColumn = ReadFlag(v); }},
    {"$initset.appear.scaler", [](InitialSettingSet& s, const std::string& v) { s.showRuler = ReadFlag(v); }},
    {"$initset.appear.measure", [](InitialSettingSet& s, const std::string& v) { s.showMeasure = ReadFlag(v); }},
    {"$initset.appear.maingrid", [](InitialSettingSet& s, const std::string& v) { s.showMainGrid = ReadFlag(v); }},
    {"$initset.appear.frame", [](InitialSettingSet& s, const std::string& v) { s.showFrame = ReadFlag(v); }},
    {"$initset.appear.frame.h", [](InitialSettingSet& s, const std::string& v) { s.showRowLines = ReadFlag(v); }},
    {"$initset.appear.frame.v", [](InitialSettingSet& s, const std::string& v) { s.showColumnLines = ReadFlag(v); }},
    {"$initset.bgcolor", [](InitialSettingSet& s, const std::string& v) { s.backgroundColor = ParseHexColor(v); }},
    {"$initset.framecolor", [](InitialSettingSet& s, const std::string& v) { s.frameColor = ParseHexColor(v); }},
    {"$initset.framecolor.v", [](InitialSettingSet& s, const std::string& v) { s.columnLineColor = ParseHexColor(v); }},
    {"$initset.framecolor.h", [](InitialSettingSet& s, const std::string& v) { s.rowLineColor = ParseHexColor(v); }},
    {"$initset.gridcolor", [](InitialSettingSet& s, const std::string& v) { s.gridColor = ParseHexColor(v); }},
    {"$initset.defaultcolor", [](InitialSettingSet& s, const std::string& v) { s.defaultColor = ParseHexColor(v); }},
    {"$initset.warpcolor", [](InitialSettingSet& s, const std::string& v) { s.hiddenMarkColor = ParseHexColor(v); }},
    {"$initset.warpstyle", [](InitialSettingSet& s, const std::string& v) { s.hiddenMarkStyle = AtoI(v); }},
    {"$initset.tzcolor", [](InitialSettingSet& s, const std::string& v) { s.originColor = ParseHexColor(v); }},
    {"$initset.tzstyle", [](InitialSettingSet& s, const std::string& v) { s.originStyle = AtoI(v); }},
    {"$initset.framestyle.v", [](InitialSettingSet& s, const std::string& v) { s.columnLineStyle = AtoI(v); }},
    {"$initset.framestyle.h", [](InitialSettingSet& s, const std::string& v) { s.rowLineStyle = AtoI(v); }},
    {"$initset.dolmode", [](InitialSettingSet& s, const std::string& v) { s.applyValueLineStyles = ReadFlag(v); }},
};

// Which field of a LineStyleEntry the next "$initset.doldata.value" line writes.
enum class StyleAttribute { Color, Width, Style };

// Stateful: the order of lines matters. "$undo.depth" applies wherever it stands. Every other key
// goes to the set opened by the most recent "$new.initset".
class ConfigReader {
 public:
  void Apply(const std::string& key, const std::string& value) {
    if (key == "$undo.depth") {
      // A later "$undo.depth" line overwrites an earlier one.
      result_.undoDepth = ClampUndoDepth(AtoI(value));
    } else if (key == "$new.initset") {
      // The line's value is ignored; each occurrence appends a set with default fields, even when
      // names repeat.
      result_.sets.emplace_back();
    } else if (!result_.sets.empty()) {
      ApplyToSet(result_.sets.back(), key, value);
    }
    // Set keys before the first "$new.initset" have no set to go to.
  }

  // Moves the result out, so the reader is spent after one call.
  ConfigFile Take() { return std::move(result_); }

 private:
  void ApplyToSet(InitialSettingSet& set, const std::string& key, const std::string& value) {
    if (key == "$initset.doldata.index") {
      // An index outside the table is clamped: -5 selects entry 0 and a large number selects the
      // last entry.
      styleIndex_ = static_cast<size_t>(std::clamp(AtoI(value), 0, int(kLogicValueCount) - 1));
    } else if (key == "$initset.doldata.attribute") {
      // An attribute name other than "color", "pt" or "style" leaves the previous selection in
      // force.
      SelectAttribute(value);
    } else if (key == "$initset.doldata.value") {
      // Example: the lines "index,3", "attribute,pt", "value,2" set the line width of entry 3 to
      // 2.
      SetSelectedAttribute(set.valueLineStyles[styleIndex_], value);
    } else {
      // A key in none of these forms, and not in the table, is ignored without notice.
      for (const SetKey& known : kSetKeys) {
        if (key == known.key) {
          known.apply(set, value);
          return;
        }
      }
    }
  }

  void SelectAttribute(const std::string& value) {
    if (value == "color") attribute_ = StyleAttribute::Color;
    else if (value == "pt") attribute_ = StyleAttribute::Width;
    else if (value == "style") attribute_ = StyleAttribute::Style;
  }

  void SetSelectedAttribute(LineStyleEntry& entry, const std::string& value) const {
    switch (attribute_) {
      case StyleAttribute::Color: entry.color = ParseHexColor(value); break;
      case StyleAttribute::Width: entry.lineWidth = AtoI(value); break;
      case StyleAttribute::Style: entry.lineStyle = AtoI(value); break;
    }
  }

  ConfigFile result_;
  // The value-style selection belongs to the reader, not to a set, so it
  // carries over from one set to the next.
  size_t styleIndex_ = 0;
  StyleAttribute attribute_ = StyleAttribute::Color;
};

// A hand-written file may come from an editor that saves UTF-8; anything
// that is not valid UTF-8 is the program's own code page 932.
std::string DecodeConfigText(std::string_view bytes) {
  // Only a file that starts with the byte order mark is taken as UTF-8. If the rest is not valid
  // UTF-8, the whole input, mark included, goes to DecodeOutsideText.
  if (bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) {
    std::string_view rest = bytes.substr(kUtf8ByteOrderMark.size());
    if (IsValidUtf8(rest)) return std::string(rest);
  }
  return DecodeOutsideText(bytes);
}

// ---------------------------------------------------------------------------
// ini.txt

// Visits every setting of ini.txt in the order the file holds them, so the
// reader and the writer can never disagree on a key.
template <class Settings, class Visit>
void ForEachIniField(Settings& s, Visit&& visit) {
  // Templated on Settings so that the writer can pass a const IniSettings and receive values,
  // while the reader passes a mutable one and receives references.
  visit("printmode.devenable", s.devEnable);
  visit("printmode.devname", s.devName);
  visit("printmode.devorientation", s.devOrientation);
  visit("printmode.devsize", s.devPaperSize);
  visit("printmode.devlength", s.devPaperLength);
  visit("printmode.devwidth", s.devPaperWidth);
  visit("printmode.devscale", s.devScale);
  visit("printmode.devcopies", s.devCopies);
  visit("printmode.devquality", s.devQuality);
  visit("printmode.devcolor", s.devColor);
  visit("printmode.devduplex", s.devDuplex);
  visit("movemode", s.moveMode);
  visit("emoveinfinite", s.edgeMoveInfinite);
  visit("erasewavemode", s.eraseWaveMode);
  visit("pastemode", s.pasteMode);
  visit("commentmode", s.commentMode);
  // The keys run "dclickedge0" to "dclickedge12", one per array element.
  for (size_t i = 0; i < kDoubleClickValueCount; ++i) {
    visit("dclickedge" + std::to_string(i), s.doubleClickValues[i]);
  }
  visit("wlf2vcd.path", s.wlf2vcdPath);
  visit("analyzer.file.format", s.analyzerFileFormat);
  visit("analyzer.maxnumofedge", s.analyzerMaxEdges);
  visit("vt800.pinnamepath", s.vt800PinNamePath);
  visit("vt800.pingrouppath", s.vt800PinGroupPath);
  visit("vt800.pindefinepath", s.vt800PinDefinePath);
  visit("vt800.ptnpath", s.vt800PatternPath);
}

// Visited with every field for each line. Only the field whose key equals the line's key changes,
// and the overload picks the conversion by the field's type. The references are only valid for the
// duration of one ForEachSetting callback.
struct IniFieldReader {
  const std::string& key;
  const std::string& value;

  void operator()(std::string_view fieldKey, int32_t& field) {
    // Unlike int16 fields, int32 fields take AtoI's result unclamped.
    if (Matches(fieldKey)) field = AtoI(value);
  }
  void operator()(std::string_view fieldKey, int16_t& field) {
    if (Matches(fieldKey)) field = ReadInt16(value);
  }
  void operator()(std::string_view fieldKey, std::string& field) {
    if (Matches(fieldKey)) field = value;
  }

 private:
  bool Matches(std::string_view fieldKey) const { return fieldKey == key; }
};

// One line of the file; a line break inside a text would split the line and
// let the rest pose as another setting, so it is written as "?".
struct IniLine {
  std::string key;
  std::string value;
  // hadLineBreak records that at least one CR or LF was replaced, so EncodeIni can report it.
  bool isText = false;
  bool hadLineBreak = false;
};

// Integers become decimal text; texts are kept as they are apart from line-break replacement.
std::vector<IniLine> IniLines(const IniSettings& ini) {
  std::vector<IniLine> lines;
  struct Collect {
    std::vector<IniLine>& lines;
    void operator()(std::string_view key, int32_t field) {
      lines.push_back({std::string(key), std::to_string(field)});
    }
    void operator()(std::string_view key, int16_t field) {
      lines.push_back({std::string(key), std::to_string(field)});
    }
    void operator()(std::string_view key, const std::string& field) {
      // isText is set only here, for string fields.
      IniLine line{std::string(key), field, true};
      for (char& c : line.value) {
        if (c == '\n' || c == '\r') {
          c = '?';
          line.hadLineBreak = true;
        }
      }
      lines.push_back(std::move(line));
    }
  };
  ForEachIniField(ini, Collect{lines});
  return lines;
}

std::string DescribeProblem(std::string_view key, std::string_view what) {
  return "ini.txt: the setting \"" + std::string(key) + "\" holds " + std::string(what) +
         ", which the file cannot store; it was saved as \"?\".";
}

}  // namespace

// ---------------------------------------------------------------------------
// Common line syntax

bool SplitSettingLine(std::string_view line, std::string& key, std::string& value) {
  // Dropping the line feed and then the carriage return makes LF and CRLF files read alike.
  std::string text = StripLastChar(StripLastChar(line, '\n'), '\r');
  // A "#" counts only in the first column; " #x,1" is a setting with the key "#x".
  if (text.empty() || text[0] == '#') return false;
  // Only the first comma splits, so "devname,A,B" has the value "A,B".
  size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  key = TrimBlanks(std::string_view(text).substr(0, comma));
  value = TrimBlanks(std::string_view(text).substr(comma + 1));
  return true;
}

int32_t ParseHexColor(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // "0x" counts only when a digit follows; otherwise the "0" is the number.
  if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      HexDigitValue(text[i + 2]) >= 0) {
    // Example: "0x1F" skips to "1F"; "0xG" keeps the "0", stops at "x" and gives 0.
    i += 2;
  }
  // The files come from a platform whose unsigned long has 32 bits: a value
  // too large for it reads as all ones, a negative one wraps around.
  uint64_t value = 0;
  bool overflow = false;
  // Digits after an overflow are still consumed but no longer accumulated.
  for (; i < text.size() && HexDigitValue(text[i]) >= 0; ++i) {
    if (!overflow) value = value * 16 + static_cast<uint64_t>(HexDigitValue(text[i]));
    // Checked after each digit, so value is at most 0xFFFFFFFF * 16 + 15 and never overflows 64
    // bits.
    if (value > 0xFFFFFFFFu) overflow = true;
  }
  uint32_t number = overflow ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
  // Example: "-10" reads 0x10, wraps to 0xFFFFFFF0 and is masked to 0xFFFFF0.
  if (negative && !overflow) number = 0u - number;
  // "FF123456" keeps 0x123456; a nine-digit "1FF0000AB" overflows and gives 0xFFFFFF.
  return static_cast<int32_t>(number & 0xFFFFFFu);
}

// ---------------------------------------------------------------------------
// config.txt

int ClampUndoDepth(int requested) { return std::clamp(requested, 1, kMaxUndoDepth); }

// A request of 0 gives 2 snapshots and 300 gives 257.
int UndoCapacity(int depthSteps) { return ClampUndoDepth(depthSteps) + 1; }

ConfigFile ParseConfig(std::string_view fileBytes) {
  ConfigReader reader;
  ForEachSetting(DecodeConfigText(fileBytes),
                 [&](const std::string& key, const std::string& value) { reader.Apply(key, value); });
  return reader.Take();
}

ConfigFile ReadConfigFile(const std::string& path) {
  std::string bytes;
  // An unreadable file gives the default undo depth and no sets.
  if (!ReadWholeFile(path, bytes)) return ConfigFile{};
  return ParseConfig(bytes);
}

// ---------------------------------------------------------------------------
// ini.txt

IniSettings ParseIni(std::string_view fileBytes) {
  IniSettings ini;
  // Always code page 932 here; only config.txt has the UTF-8 path.
  ForEachSetting(DecodeCp932(fileBytes), [&](const std::string& key, const std::string& value) {
    // Every line visits all fields. A duplicate key lets the later line win, and an unknown key
    // changes nothing.
    ForEachIniField(ini, IniFieldReader{key, value});
  });
  return ini;
}

IniSettings ReadIniFile(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return IniSettings{};
  return ParseIni(bytes);
}

// Same line order and "?" replacement as EncodeIni, but left as text without code-page conversion.
std::string FormatIni(const IniSettings& ini) {
  std::string text;
  for (const IniLine& line : IniLines(ini)) {
    text += line.key;
    text += ',';
    text += line.value;
    text += '\n';
  }
  return text;
}

std::string EncodeIni(const IniSettings& ini, std::string* problem) {
  std::string bytes;
  std::string firstProblem;
  for (const IniLine& line : IniLines(ini)) {
    Cp932Text value = EncodeCp932(line.value);
    // Only the first problem is reported; for one text, a line break is named before a lost
    // character.
    if (firstProblem.empty() && line.hadLineBreak) {
      firstProblem = DescribeProblem(line.key, "a line break");
    }
    if (firstProblem.empty() && !value.lossless) {
      firstProblem = DescribeProblem(line.key, "\"" + value.firstLost + "\"");
    }
    // The value is written with "?" in place of what could not be encoded, and the line still goes
    // out.
    bytes += line.key;  // keys are ASCII, the same in both encodings
    bytes += ',';
    bytes += value.bytes;
    bytes += '\n';
  }
  // Written even when empty, so a stale message from an earlier call is cleared.
  if (problem) *problem = firstProblem;
  return bytes;
}

bool WriteIniFile(const std::string& path, const IniSettings& ini, std::string* message) {
  std::string problem;
  std::string bytes = EncodeIni(ini, &problem);
  std::string error;
  // On failure the message carries only the write error; any encoding problem is dropped.
  if (!WriteFileAtomically(path, bytes, &error)) {
    if (message) *message = "ini.txt was not saved: " + error;
    return false;
  }
  // On success the message is the encoding problem, empty when every text fit.
  if (message) *message = problem;
  return true;
}

// ---------------------------------------------------------------------------
// Where the files live

SettingsLocation SettingsLocation::ForProgram(const std::string& programDir) {
  SettingsLocation where;
  where.programDir = programDir;
  // An unset variable leaves the field empty, which UserIniPath treats as unknown.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) where.xdgConfigHome = xdg;
  if (const char* home = std::getenv("HOME")) where.home = home;
  where.programDirWritable = IsWritableDirectory(programDir.empty() ? "." : programDir);
  return where;
}

std::string SettingsLocation::ConfigPath() const { return JoinPath(programDir, kConfigFileName); }

std::string SettingsLocation::ProgramIniPath() const { return JoinPath(programDir, kIniFileName); }

// Example: XDG_CONFIG_HOME "/x" gives "/x/pulsor/ini.txt"; without it, HOME "/home/u" gives
// "/home/u/.config/pulsor/ini.txt".
std::string SettingsLocation::UserIniPath() const {
  std::string base;
  // A relative $XDG_CONFIG_HOME is to be ignored: it would depend on the
  // folder the program happens to start in.
  if (!xdgConfigHome.empty() && xdgConfigHome[0] == '/') {
    base = xdgConfigHome;
  } else if (!home.empty()) {
    base = JoinPath(home, ".config");
  } else {
    return {};
  }
  return JoinPath(JoinPath(base, kUserFolderName), kIniFileName);
}

std::string SettingsLocation::IniWritePath() const {
  // When neither variable is known, the program's path is used even though the folder could not be
  // written; the write then fails with its reason.
  if (programDirWritable) return ProgramIniPath();
  std::string user = UserIniPath();
  return user.empty() ? ProgramIniPath() : user;
}

std::string SettingsLocation::IniReadPath() const {
  // If the user's file does not exist yet, for example before the first save of an installed copy,
  // the file in the program's folder is read.
  if (!programDirWritable) {
    std::string user = UserIniPath();
    if (!user.empty() && FileExists(user)) return user;
  }
  return ProgramIniPath();
}

bool IsWritableDirectory(const std::string& dir) {
  struct stat info {};
  if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  // The effective IDs are checked, and both write and search permission are needed to create a
  // file inside.
  return faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool MakeDirectories(const std::string& dir) {
  if (dir.empty()) return false;
  // The search starts at 1 so a leading "/" never yields an empty prefix: "/a/b" makes "/a" and
  // then "/a/b"; "a/b" makes "a" and then "a/b".
  for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    std::string prefix = dir.substr(0, slash);
    // EEXIST is accepted for each prefix, so an existing chain is fine.
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  // EEXIST also comes from a plain file of that name, so the final check confirms a real folder.
  return stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// ---------------------------------------------------------------------------
// The application's settings

void AppSettings::Load(const SettingsLocation& where) {
  // The two reads are independent; a failure in one leaves only that part at its defaults.
  config = ReadConfigFile(where.ConfigPath());
  ini = ReadIniFile(where.IniReadPath());
}

// Reads the environment and probes the folder on each call.
void AppSettings::Load(const std::string& programDir) { Load(SettingsLocation::ForProgram(programDir)); }

bool AppSettings::Save(const SettingsLocation& where, std::string* message) const {
  std::string path = where.IniWritePath();
  // Only the user's path needs a folder created; the program's folder is used as it is.
  if (path != where.ProgramIniPath()) {
    std::string folder = ParentOf(path);
    if (!MakeDirectories(folder)) {
      if (message) *message = "ini.txt was not saved: cannot create the folder \"" + folder + "\"";
      return false;
    }
  }
  return WriteIniFile(path, ini, message);
}

// The location is computed afresh, so it may differ from the one Load used if the environment or
// the folder's permissions changed in between.
bool AppSettings::Save(const std::string& programDir, std::string* message) const {
  return Save(SettingsLocation::ForProgram(programDir), message);
}

}  // namespace pulsor
