#pragma once
// The two settings files that outlive a run of the program.
//
// config.txt is written by hand and only read: the undo depth and named
// presets ("initial-setting sets") a new chart can start from.
// ini.txt is the program's memory of the user's choices: read at start,
// rewritten at exit.
//
// Both are lines of "key,value" in code page 932 and live in the program's
// folder. Where that folder cannot be written (an installed program),
// ini.txt goes to the user's configuration folder instead and is read back
// from there, so choices are not dropped.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/value_line_style.h"

namespace pulsor {

// ---------------------------------------------------------------------------
// Common line syntax

// Splits one line as ReadLine gives it (a trailing line feed and then a
// trailing carriage return are dropped) into a trimmed key and value at the
// first ",". False for a line to skip: empty, a "#" comment, or without ",".
bool SplitSettingLine(std::string_view line, std::string& key, std::string& value);

// A colour written in hexadecimal, read as strtoul with base 16 reads it
// (leading white space, a sign and "0x" accepted; stops at the first
// character that is not a hexadecimal digit; nothing readable gives 0).
// Only the 24 colour bits 0xBBGGRR are kept.
int32_t ParseHexColor(std::string_view text);

// ---------------------------------------------------------------------------
// config.txt

inline constexpr int kDefaultUndoDepth = 32;
inline constexpr int kMaxUndoDepth = 256;

// The undo steps a requested depth gives: at least 1, at most 256.
int ClampUndoDepth(int requested);

// The number of snapshots the undo history keeps for a depth: one per step
// plus the present state (33 for the default depth).
int UndoCapacity(int depthSteps);

// A named preset of display settings for a new chart.
struct InitialSettingSet {
  std::string name;

  // Appearance: what a new chart shows.
  bool showNumberColumn = true;
  bool showIoColumn = true;
  bool showLogColumn = true;
  bool showRuler = true;
  bool showMeasure = true;  // kept with the set, not applied to the chart
  bool showMainGrid = true;
  bool showFrame = true;
  bool showRowLines = true;
  bool showColumnLines = true;

  // Colours are 0x00BBGGRR; styles are line-style numbers.
  int32_t backgroundColor = 0xFFFFFF;
  int32_t frameColor = 0x000000;
  int32_t columnLineColor = 0xE0E0E0;
  int32_t rowLineColor = 0xE0E0E0;
  int32_t gridColor = 0xC0C0C0;
  int32_t defaultColor = 0x000000;
  int32_t hiddenMarkColor = 0x000000;
  int32_t hiddenMarkStyle = 0;
  int32_t originColor = 0x0000A0;
  int32_t originStyle = 0;
  int32_t columnLineStyle = 0;
  int32_t rowLineStyle = 0;

  bool applyValueLineStyles = false;
  ValueLineStyleTable valueLineStyles{};

  friend bool operator==(const InitialSettingSet&, const InitialSettingSet&) = default;
};

struct ConfigFile {
  int undoDepth = kDefaultUndoDepth;  // undo steps, already clamped to 1..256
  std::vector<InitialSettingSet> sets;
};

// Parses the bytes of a config.txt. Code page 932 is expected; a file that
// is valid UTF-8 as a whole (a hand edit in a modern editor) is taken as it is.
ConfigFile ParseConfig(std::string_view fileBytes);

// Reads a config.txt; a file that cannot be read gives the defaults.
ConfigFile ReadConfigFile(const std::string& path);

// ---------------------------------------------------------------------------
// ini.txt

inline constexpr size_t kDoubleClickValueCount = 13;

struct IniSettings {
  // The stored printer choice, in the printer device-mode meanings.
  int32_t devEnable = 0;
  std::string devName;
  int16_t devOrientation = 0;
  int16_t devPaperSize = 0;
  int16_t devPaperLength = 0;
  int16_t devPaperWidth = 0;
  int16_t devScale = 0;
  int16_t devCopies = 0;
  int16_t devQuality = 0;
  int16_t devColor = 0;
  int16_t devDuplex = 0;

  // Editing modes new views start with.
  int32_t moveMode = 0;
  int32_t edgeMoveInfinite = 0;
  int32_t eraseWaveMode = 0;
  int32_t pasteMode = 1;
  int32_t commentMode = -1;  // -1: no shape tool armed

  // Per logic value code 0..12: whether a double-click may set it.
  std::array<int32_t, kDoubleClickValueCount> doubleClickValues = {1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                                  0, 0, 0, 0};

  std::string wlf2vcdPath;
  int32_t analyzerFileFormat = 0;
  int32_t analyzerMaxEdges = 154202;

  std::string vt800PinNamePath;
  std::string vt800PinGroupPath;
  std::string vt800PinDefinePath;
  std::string vt800PatternPath;

  friend bool operator==(const IniSettings&, const IniSettings&) = default;
};

// Parses the bytes of an ini.txt (code page 932): defaults first, then every
// known key overwrites its field. Texts are kept as read after trimming.
IniSettings ParseIni(std::string_view fileBytes);

// Reads an ini.txt; a file that cannot be read gives the defaults.
IniSettings ReadIniFile(const std::string& path);

// The file's text (UTF-8): every setting on its own "key,value\n" line in the
// fixed order, integers in decimal, no header.
std::string FormatIni(const IniSettings& ini);

// The file's bytes in code page 932. A text the file cannot hold (a
// character without a code in code page 932, or a line break, which would
// split the line) is written with "?" in that place; `problem` then names
// the setting and the character, and stays empty otherwise.
std::string EncodeIni(const IniSettings& ini, std::string* problem = nullptr);

// Writes an ini.txt atomically. False when the file could not be written
// (the previous file is left as it was) with the reason in `message`.
// A text the file cannot hold does not stop the write: the other settings
// are worth keeping. The result is then true and `message` names the setting
// and character that were replaced by "?". So: show `message` when it is not
// empty, whatever the result.
bool WriteIniFile(const std::string& path, const IniSettings& ini,
                  std::string* message = nullptr);

// ---------------------------------------------------------------------------
// Where the files live

struct SettingsLocation {
  std::string programDir;      // the folder of the running executable
  std::string xdgConfigHome;   // $XDG_CONFIG_HOME as found, empty when unset
  std::string home;            // $HOME as found, empty when unset
  bool programDirWritable = true;

  // The location for a program folder, with the process's environment and
  // a probe of whether the folder can be written.
  static SettingsLocation ForProgram(const std::string& programDir);

  std::string ConfigPath() const;      // always in the program's folder
  std::string ProgramIniPath() const;
  // $XDG_CONFIG_HOME/pulsor/ini.txt (a relative $XDG_CONFIG_HOME does not
  // count), else $HOME/.config/pulsor/ini.txt; empty without either.
  std::string UserIniPath() const;

  // The program's folder unless it cannot be written and a user folder is known.
  std::string IniWritePath() const;
  // The user's ini.txt when the program's folder cannot be written and that
  // file exists (it holds what the last run saved); else the program's.
  std::string IniReadPath() const;
};

// Whether new files can be made in `dir` by this process.
bool IsWritableDirectory(const std::string& dir);

// Creates `dir` and any missing parents (mode 0700, as for a configuration
// folder). True when the folder exists afterwards.
bool MakeDirectories(const std::string& dir);

// ---------------------------------------------------------------------------
// The application's settings, as one value

struct AppSettings {
  ConfigFile config;
  IniSettings ini;

  // Reads config.txt and then ini.txt; missing or unreadable files leave the
  // defaults.
  void Load(const SettingsLocation& where);
  void Load(const std::string& programDir);

  // Writes ini.txt (config.txt is never written), creating the user's
  // configuration folder when the file goes there. Result and `message` as
  // for WriteIniFile.
  bool Save(const SettingsLocation& where, std::string* message = nullptr) const;
  bool Save(const std::string& programDir, std::string* message = nullptr) const;
};

}  // namespace pulsor
