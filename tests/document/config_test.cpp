/*
 * Tests the application's settings files: splitting one setting line, reading hex colours, parsing
 * config.txt into an undo depth and a list of initial setting sets, and formatting, encoding,
 * parsing and writing ini.txt. Line splitting and colour parsing are checked on their own first,
 * then through ParseConfig and ParseIni, which apply them key by key. SettingsLocation decides
 * which folder each file is read from and written to, and AppSettings uses it to load and save
 * both files together. File tests run inside a TempDir and create their inputs with
 * WriteFileAtomically, so each case starts from a known folder.
 */
#include "document/config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "document/atomic_file.h"

namespace pulsor {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable buffer. If it fails,
  // path_ stays empty and the destructor removes nothing.
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "pulsor-config-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    // The error_code overload keeps a failing removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  // Copying is deleted so that two objects never remove the same folder.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // Joins with a plain slash and returns a string, the form the functions under test take. A name
  // like "a/b" gives a nested path.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Creates the parent folders first, so nested paths such as program/config.txt can be written. The
// ASSERT only ends this helper, not the calling test.
void PutFile(const std::string& path, std::string_view bytes) {
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(WriteFileAtomically(path, bytes)) << path;
}

// Reports a failed read without stopping the test and returns whatever was read.
std::string FileText(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
  return bytes;
}

// ---------------------------------------------------------------------------
// Line syntax

TEST(SettingLine, SplitsTrimsAndSkipsAsTheFilesExpect) {
  // Each case gives a raw line, whether it counts as a setting, and the expected key and value.
  // The line splits at the first comma only, so a value keeps any later commas. Spaces and tabs
  // around key and value are trimmed, and one line feed and one carriage return are dropped from
  // the end. A line needs a comma and must not start with # in the first column.
  struct Case {
    std::string_view line;
    bool used;
    const char* key;
    const char* value;
  } cases[] = {
      {"key,value\n", true, "key", "value"},
      {"key,value\r\n", true, "key", "value"},
      {"key,value", true, "key", "value"},  // last line without a line feed
      {" \tkey \t,\t value  \r\n", true, "key", "value"},
      {"wlf2vcd.path,C:\\a,b\\c.exe\n", true, "wlf2vcd.path", "C:\\a,b\\c.exe"},
      {"key,\n", true, "key", ""},
      {",value\n", true, "", "value"},
      {" #key,value\n", true, "#key", "value"},  // only a "#" in the first column comments
      {"key,value\r\r\n", true, "key", "value\r"},  // one carriage return is dropped, no more
      {"#key,value\n", false, "", ""},
      {"#\n", false, "", ""},
      {"\n", false, "", ""},
      {"\r\n", false, "", ""},
      {"", false, "", ""},
      {"no comma here\n", false, "", ""},
      {"   \n", false, "", ""},
  };
  for (const Case& c : cases) {
    std::string key = "unset";
    std::string value = "unset";
    bool used = SplitSettingLine(c.line, key, value);
    EXPECT_EQ(used, c.used) << c.line;
    // Key and value are compared only when both sides treat the line as used, so a wrong verdict
    // is reported once, by the check above.
    if (used && c.used) {
      EXPECT_EQ(key, c.key) << c.line;
      EXPECT_EQ(value, c.value) << c.line;
    }
  }
  // A NUL inside a value is a character like any other.
  std::string key, value;
  // The explicit length keeps the NUL inside the view; a plain C string would end at it.
  ASSERT_TRUE(SplitSettingLine(std::string_view("k,a\0b\n", 6), key, value));
  EXPECT_EQ(value, std::string("a\0b", 3));
}

TEST(SettingLine, HexColoursReadLikeStrtoulKeepingTwentyFourBits) {
  // ParseHexColor skips leading blanks, takes an optional sign and 0x prefix, and reads hex digits
  // up to the first other character. It then keeps the low 24 bits: -1 gives 0xFFFFFF, 1000000
  // gives 0 because only bit 24 was set, and 1ABCDEF drops its top digit to give 0xABCDEF. Text
  // with no digits gives 0.
  struct Case {
    const char* text;
    int32_t color;
  } cases[] = {
      {"0000FF", 0x0000FF}, {"ff0000", 0xFF0000},  {"E0e0E0", 0xE0E0E0},  {"0xA0", 0xA0},
      {"0X1b", 0x1B},       {" \t1A", 0x1A},       {"12G4", 0x12},        {"C0C0C0 red", 0xC0C0C0},
      {"", 0},              {"G", 0},              {"0x", 0},             {"0xG", 0},
      {"+A0", 0xA0},        {"-1", 0xFFFFFF},      {"-10", 0xFFFFF0},     {"FFFFFFFF", 0xFFFFFF},
      {"1000000", 0},       {"1ABCDEF", 0xABCDEF}, {"100000000", 0xFFFFFF},  // too large: all ones
  };
  for (const Case& c : cases) EXPECT_EQ(ParseHexColor(c.text), c.color) << c.text;
}

// ---------------------------------------------------------------------------
// config.txt

TEST(ConfigFile, UndoDepthIsClampedToOneThroughTwoHundredFiftySix) {
  // Without the key the depth is 32. Any value read is clamped to 1 through 256, and digits are
  // read as far as they go after leading blanks. UndoCapacity is one more than the clamped depth,
  // so 32 gives 33.
  struct Case {
    const char* file;
    int depth;
    int capacity;
  } cases[] = {
      {"", 32, 33},
      {"# nothing set\n", 32, 33},
      {"$undo.depth,0\n", 1, 2},
      {"$undo.depth,-5\n", 1, 2},
      {"$undo.depth,1000\n", 256, 257},
      {"$undo.depth,256\n", 256, 257},
      {"$undo.depth,257\n", 256, 257},
      {"$undo.depth,1\n", 1, 2},
      {"$undo.depth, 12steps\n", 12, 13},
      {"$undo.depth,deep\n", 1, 2},  // no digits reads 0
      {"$undo.depth,99999999999\n", 256, 257},
      {"$undo.depth,2147483647\n", 256, 257},
      {"$undo.depth,10\n$new.initset,\n$undo.depth,20\n", 20, 21},  // anywhere; the last wins
      {"$Undo.Depth,10\n", 32, 33},  // keys are case-sensitive
  };
  for (const Case& c : cases) {
    ConfigFile config = ParseConfig(c.file);
    EXPECT_EQ(config.undoDepth, c.depth) << c.file;
    EXPECT_EQ(UndoCapacity(config.undoDepth), c.capacity) << c.file;
  }
  // UndoCapacity clamps on its own, so even INT_MAX gives 257 rather than overflowing.
  EXPECT_EQ(UndoCapacity(0), 2);
  EXPECT_EQ(UndoCapacity(-5), 2);
  EXPECT_EQ(UndoCapacity(INT_MAX), 257);
}

TEST(ConfigFile, SetKeysBeforeTheFirstNewSetAreIgnored) {
  // Set keys act only once a $new.initset line has opened a set. Anything before that is dropped,
  // not held for the first set.
  ConfigFile before = ParseConfig("$initset.bgcolor,0000FF\n$new.initset\n");
  // Like every line, "$new.initset" needs its comma; without one it is skipped.
  ASSERT_EQ(before.sets.size(), 0u);

  before = ParseConfig("$initset.bgcolor,0000FF\n$initset.name,lost\n$new.initset,\n");
  ASSERT_EQ(before.sets.size(), 1u);
  // The earlier colour and name were not applied, so the set keeps its defaults.
  EXPECT_EQ(before.sets[0].backgroundColor, 0xFFFFFF);
  EXPECT_EQ(before.sets[0].name, "");

  ConfigFile after = ParseConfig("$new.initset,\n$initset.bgcolor,0000FF\n");
  ASSERT_EQ(after.sets.size(), 1u);
  EXPECT_EQ(after.sets[0].backgroundColor, 0x0000FF);  // red sits in the low byte
}

TEST(ConfigFile, NewSetStartsFromTheDocumentedDefaults) {
  // Every new set starts from these values, whatever text follows the comma on the $new.initset
  // line.
  ConfigFile config = ParseConfig("$new.initset,ignored value\n");
  ASSERT_EQ(config.sets.size(), 1u);
  const InitialSettingSet& s = config.sets[0];
  EXPECT_EQ(s.name, "");
  for (bool shown : {s.showNumberColumn, s.showIoColumn, s.showLogColumn, s.showRuler, s.showMeasure,
                     s.showMainGrid, s.showFrame, s.showRowLines, s.showColumnLines}) {
    EXPECT_TRUE(shown);
  }
  EXPECT_EQ(s.backgroundColor, 0xFFFFFF);
  EXPECT_EQ(s.frameColor, 0x000000);
  EXPECT_EQ(s.columnLineColor, 0xE0E0E0);
  EXPECT_EQ(s.rowLineColor, 0xE0E0E0);
  EXPECT_EQ(s.gridColor, 0xC0C0C0);
  EXPECT_EQ(s.defaultColor, 0x000000);
  EXPECT_EQ(s.hiddenMarkColor, 0x000000);
  EXPECT_EQ(s.hiddenMarkStyle, 0);
  EXPECT_EQ(s.originColor, 0x0000A0);
  EXPECT_EQ(s.originStyle, 0);
  EXPECT_EQ(s.columnLineStyle, 0);
  EXPECT_EQ(s.rowLineStyle, 0);
  EXPECT_FALSE(s.applyValueLineStyles);
  for (const LineStyleEntry& entry : s.valueLineStyles) EXPECT_EQ(entry, (LineStyleEntry{0, 1, 0}));
}

TEST(ConfigFile, EveryKeyFillsItsField) {
  // Key names differ from field names. appear.lineno, io, logic and scaler switch the number, I/O
  // and log columns and the ruler. appear.frame.h and .v switch the row and column lines,
  // framecolor.v and .h set their colours, and framestyle.v and .h their styles. warpcolor and
  // warpstyle set the hidden mark, tzcolor and tzstyle the origin, and dolmode turns on the value
  // line styles.
  const char* file =
      "$new.initset,\n"
      "$initset.name,Dark board\n"
      "$initset.appear.lineno,0\n"
      "$initset.appear.io,0\n"
      "$initset.appear.logic,0\n"
      "$initset.appear.scaler,0\n"
      "$initset.appear.measure,0\n"
      "$initset.appear.maingrid,0\n"
      "$initset.appear.frame,0\n"
      "$initset.appear.frame.h,0\n"
      "$initset.appear.frame.v,2\n"  // any non-zero value shows
      "$initset.bgcolor,102030\n"
      "$initset.framecolor,010101\n"
      "$initset.framecolor.v,020202\n"
      "$initset.framecolor.h,030303\n"
      "$initset.gridcolor,040404\n"
      "$initset.defaultcolor,050505\n"
      "$initset.warpcolor,060606\n"
      "$initset.warpstyle,1\n"
      "$initset.tzcolor,070707\n"
      "$initset.tzstyle,2\n"
      "$initset.framestyle.v,3\n"
      "$initset.framestyle.h,1\n"
      "$initset.dolmode,1\n";
  // Built from the defaults, so any field the file failed to set shows up as a mismatch.
  InitialSettingSet expected;
  expected.name = "Dark board";
  expected.showNumberColumn = expected.showIoColumn = expected.showLogColumn = false;
  expected.showRuler = expected.showMeasure = expected.showMainGrid = false;
  expected.showFrame = expected.showRowLines = false;
  expected.showColumnLines = true;
  expected.backgroundColor = 0x102030;
  expected.frameColor = 0x010101;
  expected.columnLineColor = 0x020202;
  expected.rowLineColor = 0x030303;
  expected.gridColor = 0x040404;
  expected.defaultColor = 0x050505;
  expected.hiddenMarkColor = 0x060606;
  expected.hiddenMarkStyle = 1;
  expected.originColor = 0x070707;
  expected.originStyle = 2;
  expected.columnLineStyle = 3;
  expected.rowLineStyle = 1;
  expected.applyValueLineStyles = true;

  ConfigFile config = ParseConfig(file);
  ASSERT_EQ(config.sets.size(), 1u);
  EXPECT_EQ(config.sets[0], expected);
}

TEST(ConfigFile, ValueStyleSelectionCarriesOverBetweenSets) {
  // Three keys work together. doldata.index picks an entry, clamped to 0 through 12;
  // doldata.attribute picks colour, width (pt) or style; and doldata.value writes that field. The
  // selection starts at entry 0 and colour and is not reset by $new.initset, so the second set's
  // first value still lands on entry 5's width. An attribute text the parser does not know,
  // including a different letter case, keeps the previous choice.
  const char* file =
      "$initset.doldata.index,7\n"          // no set yet: ignored like every set key
      "$new.initset,\n"
      "$initset.doldata.value,0000FF\n"     // index 0, colour
      "$initset.doldata.index,5\n"
      "$initset.doldata.attribute,pt\n"
      "$initset.doldata.value,3\n"
      "$new.initset,\n"
      "$initset.doldata.value,4\n"          // still index 5, width
      "$initset.doldata.attribute,Color\n"  // unknown text keeps the width
      "$initset.doldata.value,2\n"
      "$initset.doldata.index,99\n"         // clamped to 12
      "$initset.doldata.attribute,style\n"
      "$initset.doldata.value,1\n"
      "$initset.doldata.index,-3\n"         // clamped to 0
      "$initset.doldata.attribute,color\n"
      "$initset.doldata.value,0xE0E0E0\n";
  ConfigFile config = ParseConfig(file);
  ASSERT_EQ(config.sets.size(), 2u);

  // The tables start at their defaults, so only the fields the file wrote differ.
  ValueLineStyleTable first{};
  first[0].color = 0x0000FF;
  first[5].lineWidth = 3;
  ValueLineStyleTable second{};
  second[5].lineWidth = 2;
  second[12].lineStyle = 1;
  second[0].color = 0xE0E0E0;
  EXPECT_EQ(config.sets[0].valueLineStyles, first);
  EXPECT_EQ(config.sets[1].valueLineStyles, second);
}

TEST(ConfigFile, SetsKeepTheirOrderAndNamesInCodePage932) {
  // Names are read as code page 932, stored as UTF-8 and trimmed like every value. CRLF endings
  // and a leading comment line are handled as in any file. Only the second set gets the black
  // background, because keys apply to the set opened last.
  std::string file =
      "# presets\r\n"
      "$new.initset,\r\n"
      "$initset.name,\x8D\x82\x91\xAC\x89\xF1\x98\x48\r\n"  // 高速回路
      "$new.initset,\r\n"
      "$initset.name,  \xC3\xBD\xC4 \r\n"  // ﾃｽﾄ in half-width kana
      "$initset.bgcolor,000000\r\n";
  ConfigFile config = ParseConfig(file);
  ASSERT_EQ(config.sets.size(), 2u);
  EXPECT_EQ(config.sets[0].name, "高速回路");
  EXPECT_EQ(config.sets[1].name, "ﾃｽﾄ");
  EXPECT_EQ(config.sets[0].backgroundColor, 0xFFFFFF);
  EXPECT_EQ(config.sets[1].backgroundColor, 0x000000);
}

TEST(ConfigFile, AHandWrittenUtf8FileIsReadAsUtf8) {
  // With or without a UTF-8 byte order mark, a file that is already UTF-8 keeps its names as
  // written, and its other keys still read.
  for (std::string prefix : {"", "\xEF\xBB\xBF"}) {
    ConfigFile config = ParseConfig(prefix + "$undo.depth,8\n$new.initset,\n$initset.name,評価ボード\n");
    EXPECT_EQ(config.undoDepth, 8);
    ASSERT_EQ(config.sets.size(), 1u);
    EXPECT_EQ(config.sets[0].name, "評価ボード");
  }
}

TEST(ConfigFile, UnknownKeysAndJunkLinesAreSkipped) {
  // Every bad line is skipped without ending the parse: a missing comma, a wrong letter case, an
  // unknown key, a comment, bytes that are not code page 932, an empty key and a line whose key is
  // a NUL. Only gridcolor changes the set; warpstyle's 0 equals the default.
  std::string file =
      "$new.initset,\n"
      "$initset.bgcolor\n"                  // no comma
      "$INITSET.BGCOLOR,00FF00\n"           // wrong case
      "$initset.bgcolour,00FF00\n"          // unknown
      "#$initset.bgcolor,00FF00\n"          // comment
      "\x01\xFF\xFE garbage \x81\n"         // not even code page 932
      ",\n"
      "$initset.gridcolor,abc\n"            // hex digits as far as they go
      "$initset.warpstyle,dashed\n";        // not a number: 0
  // Appended separately because a string literal would end at the first NUL.
  file += std::string("\0,\0\n", 4);
  ConfigFile config = ParseConfig(file);
  ASSERT_EQ(config.sets.size(), 1u);
  InitialSettingSet expected;
  expected.gridColor = 0xABC;
  EXPECT_EQ(config.sets[0], expected);
  EXPECT_EQ(config.undoDepth, 32);
}

TEST(ConfigFile, AMissingFileGivesTheDefaults) {
  TempDir dir;
  // A missing config.txt is not an error and gives the defaults. Once the file exists, the same
  // path reads it.
  ConfigFile config = ReadConfigFile(dir / "config.txt");
  EXPECT_EQ(config.undoDepth, 32);
  EXPECT_TRUE(config.sets.empty());

  PutFile(dir / "config.txt", "$undo.depth,5\n$new.initset,\n$initset.name,a\n");
  config = ReadConfigFile(dir / "config.txt");
  EXPECT_EQ(config.undoDepth, 5);
  ASSERT_EQ(config.sets.size(), 1u);
  EXPECT_EQ(config.sets[0].name, "a");
}

// ---------------------------------------------------------------------------
// ini.txt

constexpr std::string_view kDefaultIni =
    "printmode.devenable,0\n"
    "printmode.devname,\n"
    "printmode.devorientation,0\n"
    "printmode.devsize,0\n"
    "printmode.devlength,0\n"
    "printmode.devwidth,0\n"
    "printmode.devscale,0\n"
    "printmode.devcopies,0\n"
    "printmode.devquality,0\n"
    "printmode.devcolor,0\n"
    "printmode.devduplex,0\n"
    "movemode,0\n"
    "emoveinfinite,0\n"
    "erasewavemode,0\n"
    "pastemode,1\n"
    "commentmode,-1\n"
    "dclickedge0,1\n"
    "dclickedge1,1\n"
    "dclickedge2,1\n"
    "dclickedge3,1\n"
    "dclickedge4,1\n"
    "dclickedge5,1\n"
    "dclickedge6,1\n"
    "dclickedge7,1\n"
    "dclickedge8,1\n"
    "dclickedge9,0\n"
    "dclickedge10,0\n"
    "dclickedge11,0\n"
    "dclickedge12,0\n"
    "wlf2vcd.path,\n"
    "analyzer.file.format,0\n"
    "analyzer.maxnumofedge,154202\n"
    "vt800.pinnamepath,\n"
    "vt800.pingrouppath,\n"
    "vt800.pindefinepath,\n"
    "vt800.ptnpath,\n";

// Sets every ini field away from its default, with a printer name and paths that hold commas and
// Japanese text. A round trip would then notice any field that is dropped, swapped or split at a
// later comma. The thirteen double-click values match dclickedge0 through dclickedge12.
IniSettings SampleIni() {
  IniSettings ini;
  ini.devEnable = 1;
  ini.devName = "Laser 5F, east";
  ini.devOrientation = 2;
  ini.devPaperSize = 9;
  ini.devPaperLength = 2970;
  ini.devPaperWidth = 2100;
  ini.devScale = 100;
  ini.devCopies = 3;
  ini.devQuality = -4;
  ini.devColor = 1;
  ini.devDuplex = 2;
  ini.moveMode = 1;
  ini.edgeMoveInfinite = 1;
  ini.eraseWaveMode = 2;
  ini.pasteMode = 0;
  ini.commentMode = 3;
  ini.doubleClickValues = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1};
  ini.wlf2vcdPath = "C:\\Modeltech, 6.5\\win32\\wlf2vcd.exe";
  ini.analyzerFileFormat = 2;
  ini.analyzerMaxEdges = 1000;
  ini.vt800PinNamePath = "/data/テスト/pin.nam";
  ini.vt800PinGroupPath = "/data/ﾃｽﾄ/pin.grp";
  ini.vt800PinDefinePath = "/data/a,b/pin.def";
  ini.vt800PatternPath = "/data/p.ptn";
  return ini;
}

TEST(IniFile, DefaultsAreWrittenInTheFixedOrderAndForm) {
  // The defaults give 36 lines in a fixed key order. FormatIni and EncodeIni agree on plain ASCII,
  // and EncodeIni clears the problem text when nothing needed replacing.
  EXPECT_EQ(FormatIni(IniSettings{}), kDefaultIni);
  std::string problem = "unset";
  EXPECT_EQ(EncodeIni(IniSettings{}, &problem), kDefaultIni);
  EXPECT_EQ(problem, "");
}

TEST(IniFile, ReadingTheDefaultTextOrNothingGivesTheDefaults) {
  // An empty file gives the same defaults, including the non-zero ones for pastemode, commentmode
  // and the analyzer edge count.
  EXPECT_EQ(ParseIni(kDefaultIni), IniSettings{});
  IniSettings empty = ParseIni("");
  EXPECT_EQ(empty, IniSettings{});
  EXPECT_EQ(empty.analyzerFileFormat, 0);
  EXPECT_EQ(empty.analyzerMaxEdges, 154202);
  EXPECT_EQ(empty.pasteMode, 1);
  EXPECT_EQ(empty.commentMode, -1);
}

TEST(IniFile, EveryFieldRoundTripsIncludingCommasAndJapanese) {
  IniSettings ini = SampleIni();
  std::string problem;
  // The file is written in code page 932, so the half-width kana path comes out as three single
  // bytes. A comma inside a value is written as is, because reading splits at the first comma
  // only. WriteIniFile writes the same bytes that EncodeIni returns, and ReadIniFile reads them
  // back unchanged.
  std::string bytes = EncodeIni(ini, &problem);
  EXPECT_EQ(problem, "");
  EXPECT_NE(bytes.find("wlf2vcd.path,C:\\Modeltech, 6.5\\win32\\wlf2vcd.exe\n"), std::string::npos);
  EXPECT_NE(bytes.find("vt800.pingrouppath,/data/\xC3\xBD\xC4/pin.grp\n"), std::string::npos);
  EXPECT_EQ(ParseIni(bytes), ini);

  TempDir dir;
  std::string message = "unset";
  ASSERT_TRUE(WriteIniFile(dir / "ini.txt", ini, &message));
  EXPECT_EQ(message, "");
  EXPECT_EQ(FileText(dir / "ini.txt"), bytes);
  EXPECT_EQ(ReadIniFile(dir / "ini.txt"), ini);
}

TEST(IniFile, ReadsKeysInAnyOrderAndSkipsWhatItDoesNotKnow) {
  // Keys and values are trimmed and CRLF endings are accepted. A garbage line, a comment and a key
  // in the wrong case are skipped. dclickedge13 lies past the thirteen entries and dclickedge01 is
  // not read as entry 1, so both are ignored. Out-of-range 16-bit values saturate, text where a
  // number belongs reads 0, and a repeated key takes its last value.
  const char* file =
      "analyzer.maxnumofedge , 500 \r\n"
      "garbage line\r\n"
      "#pastemode,7\r\n"
      "PasteMode,7\r\n"
      "dclickedge13,1\r\n"
      "dclickedge01,0\r\n"
      "dclickedge9,1\r\n"
      "printmode.devcopies,70000\r\n"
      "printmode.devscale,-70000\r\n"
      "printmode.devname,\t HP LaserJet, 2F  \r\n"
      "commentmode,none\r\n"
      "movemode,1\r\n"
      "movemode,2\r\n";  // the later line wins
  IniSettings expected;
  expected.analyzerMaxEdges = 500;
  expected.doubleClickValues[9] = 1;
  expected.devCopies = 32767;  // 16-bit values saturate
  expected.devScale = -32768;
  expected.devName = "HP LaserJet, 2F";
  expected.commentMode = 0;
  expected.moveMode = 2;
  EXPECT_EQ(ParseIni(file), expected);
}

TEST(IniFile, TextsTheFileCannotHoldAreReplacedAndReported) {
  // Each character that code page 932 cannot hold becomes one ?, however many bytes it took, and
  // each CR or LF becomes a ? too, so an embedded line can never start a new setting. The write
  // still succeeds, and the message names the key and either the character or a line break.
  struct Case {
    std::string path;
    const char* written;  // the value as it ends up in the file
    const char* named;    // what the report must name
  } cases[] = {
      {"/opt/jos\xC3\xA9/wlf2vcd", "/opt/jos?/wlf2vcd", "\"\xC3\xA9\""},
      {"/opt/\xF0\x9F\x98\x80", "/opt/?", "\"\xF0\x9F\x98\x80\""},
      {"/opt/a\nmovemode,5", "/opt/a?movemode,5", "a line break"},
      {"/opt/b\r\n", "/opt/b??", "a line break"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    IniSettings ini;
    ini.wlf2vcdPath = c.path;
    std::string message;
    ASSERT_TRUE(WriteIniFile(dir / "ini.txt", ini, &message)) << c.path;
    EXPECT_NE(message.find("wlf2vcd.path"), std::string::npos) << message;
    EXPECT_NE(message.find(c.named), std::string::npos) << message;

    IniSettings back = ReadIniFile(dir / "ini.txt");
    EXPECT_EQ(back.wlf2vcdPath, c.written) << c.path;
    EXPECT_EQ(back.moveMode, 0) << "a text must not pose as another setting";
    std::string text = FileText(dir / "ini.txt");
    // Still the 36 lines of the fixed layout, so the replaced text added no line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 36) << c.path;
  }
}

TEST(IniFile, AFailedWriteKeepsThePreviousFileAndSaysWhy) {
  TempDir dir;
  PutFile(dir / "ini.txt", "movemode,1\n");
  std::string message;
  // A write into a folder that does not exist fails, names the path in its message and creates no
  // folder. A write onto an existing directory also fails and leaves it a directory. The ini.txt
  // written first stays untouched throughout.
  EXPECT_FALSE(WriteIniFile(dir / "missing/ini.txt", IniSettings{}, &message));
  EXPECT_NE(message.find("missing/ini.txt"), std::string::npos) << message;
  EXPECT_FALSE(fs::exists(dir / "missing"));

  fs::create_directory(dir / "ini.txt.d");
  EXPECT_FALSE(WriteIniFile(dir / "ini.txt.d", IniSettings{}, &message));
  EXPECT_TRUE(fs::is_directory(dir / "ini.txt.d"));
  EXPECT_EQ(FileText(dir / "ini.txt"), "movemode,1\n");
}

// ---------------------------------------------------------------------------
// Where the files live

TEST(SettingsLocation, ChoosesTheFoldersByTheRule) {
  // Each case gives the program folder, the xdg folder, HOME and whether the program folder is
  // writable. config.txt and the program's ini.txt always sit in the program folder, with any
  // trailing slash dropped. The user copy lives under an absolute xdg folder, else under
  // HOME/.config, else nowhere. Writes go to the program folder when it is writable, otherwise to
  // the user copy, and back to the program folder when there is no user copy.
  struct Case {
    const char* programDir;
    const char* xdg;
    const char* home;
    bool writable;
    const char* userIni;
    const char* writePath;
  } cases[] = {
      {"/opt/pulsor/bin", "", "/home/ann", true, "/home/ann/.config/pulsor/ini.txt",
       "/opt/pulsor/bin/ini.txt"},
      {"/opt/pulsor/bin/", "", "/home/ann", false, "/home/ann/.config/pulsor/ini.txt",
       "/home/ann/.config/pulsor/ini.txt"},
      {"/opt/pulsor/bin", "/xdg", "/home/ann", false, "/xdg/pulsor/ini.txt", "/xdg/pulsor/ini.txt"},
      {"/opt/pulsor/bin", "/xdg/", "", false, "/xdg/pulsor/ini.txt", "/xdg/pulsor/ini.txt"},
      {"/opt/pulsor/bin", "relative", "/home/ann", false, "/home/ann/.config/pulsor/ini.txt",
       "/home/ann/.config/pulsor/ini.txt"},
      {"/opt/pulsor/bin", "", "", false, "", "/opt/pulsor/bin/ini.txt"},  // nowhere else to go
  };
  for (const Case& c : cases) {
    SettingsLocation where{c.programDir, c.xdg, c.home, c.writable};
    EXPECT_EQ(where.ConfigPath(), "/opt/pulsor/bin/config.txt") << c.programDir;
    EXPECT_EQ(where.ProgramIniPath(), "/opt/pulsor/bin/ini.txt");
    EXPECT_EQ(where.UserIniPath(), c.userIni) << c.xdg << " " << c.home;
    EXPECT_EQ(where.IniWritePath(), c.writePath) << c.xdg << " " << c.home << " " << c.writable;
  }
}

TEST(SettingsLocation, ReadsTheUserCopyOnlyWhenTheProgramFolderIsReadOnlyAndItExists) {
  TempDir dir;
  // The user copy is read only when the program folder is read-only and that copy exists.
  // Otherwise the program's ini.txt is read, even if a user copy is present.
  SettingsLocation where{dir / "program", dir / "xdg", "", true};
  const std::string programIni = dir / "program/ini.txt";
  const std::string userIni = dir / "xdg/pulsor/ini.txt";
  EXPECT_EQ(where.UserIniPath(), userIni);

  where.programDirWritable = false;
  EXPECT_EQ(where.IniReadPath(), programIni);  // no user copy yet

  PutFile(userIni, "movemode,1\n");
  EXPECT_EQ(where.IniReadPath(), userIni);
  where.programDirWritable = true;
  EXPECT_EQ(where.IniReadPath(), programIni);
}

TEST(SettingsLocation, ProbesWhetherTheProgramFolderCanBeWritten) {
  TempDir dir;
  // ForProgram probes the folder itself: a temporary folder can be written, a missing one cannot,
  // and a plain file is not a writable directory.
  EXPECT_TRUE(SettingsLocation::ForProgram(dir.path()).programDirWritable);
  EXPECT_FALSE(SettingsLocation::ForProgram(dir / "absent").programDirWritable);
  PutFile(dir / "file", "x");
  EXPECT_FALSE(IsWritableDirectory(dir / "file"));
}

TEST(AppSettings, LoadsBothFilesFromTheProgramFolder) {
  TempDir dir;
  PutFile(dir / "program/config.txt", "$undo.depth,0\n$new.initset,\n$initset.name,A\n");
  PutFile(dir / "program/ini.txt", "pastemode,0\nwlf2vcd.path,/opt/x, y/wlf2vcd\n");
  SettingsLocation where{dir / "program", dir / "xdg", "", true};

  AppSettings settings;
  // Load replaces both parts with what the files say, starting from the defaults. This 7 must
  // therefore be gone afterwards, even though the file has no movemode line.
  settings.ini.moveMode = 7;  // a reload starts from the defaults
  settings.Load(where);
  // A depth of 0 in the file is clamped to 1.
  EXPECT_EQ(settings.config.undoDepth, 1);
  ASSERT_EQ(settings.config.sets.size(), 1u);
  EXPECT_EQ(settings.config.sets[0].name, "A");
  EXPECT_EQ(settings.ini.pasteMode, 0);
  EXPECT_EQ(settings.ini.moveMode, 0);
  EXPECT_EQ(settings.ini.wlf2vcdPath, "/opt/x, y/wlf2vcd");

  AppSettings nothing;
  // With neither file present, Load gives the defaults instead of failing.
  nothing.Load(SettingsLocation{dir / "absent", "", "", true});
  EXPECT_EQ(nothing.config.undoDepth, 32);
  EXPECT_TRUE(nothing.config.sets.empty());
  EXPECT_EQ(nothing.ini, IniSettings{});
}

TEST(AppSettings, SavesIntoTheUserFolderWhenTheProgramFolderIsReadOnly) {
  TempDir dir;
  PutFile(dir / "program/config.txt", "$undo.depth,4\n");
  PutFile(dir / "program/ini.txt", "movemode,1\n");
  // With the program folder read-only, Save creates the nested user folder and writes ini.txt
  // there as EncodeIni bytes. Both files in the program folder are left alone, and config.txt is
  // not written.
  SettingsLocation where{dir / "program", dir / "deep/xdg", "", false};

  AppSettings settings;
  settings.Load(where);
  EXPECT_EQ(settings.ini.moveMode, 1);  // the installed copy, before any save
  settings.ini = SampleIni();
  std::string message = "unset";
  ASSERT_TRUE(settings.Save(where, &message)) << message;
  EXPECT_EQ(message, "");

  // The user folder was made, the program's copy and config.txt stay as they were.
  EXPECT_EQ(FileText(dir / "deep/xdg/pulsor/ini.txt"), EncodeIni(SampleIni()));
  EXPECT_EQ(FileText(dir / "program/ini.txt"), "movemode,1\n");
  EXPECT_EQ(FileText(dir / "program/config.txt"), "$undo.depth,4\n");

  AppSettings again;
  // A fresh load now reads ini.txt from the user copy and still takes config.txt from the program
  // folder.
  again.Load(where);
  EXPECT_EQ(again.ini, SampleIni());
  EXPECT_EQ(again.config.undoDepth, 4);
}

TEST(AppSettings, SavesIntoTheProgramFolderWhenItCanBeWritten) {
  TempDir dir;
  // A writable program folder takes the save, and no user folder is created.
  SettingsLocation where{dir.path(), dir / "xdg", "", true};
  AppSettings settings;
  settings.ini.analyzerFileFormat = 1;
  ASSERT_TRUE(settings.Save(where));
  EXPECT_EQ(ReadIniFile(dir / "ini.txt").analyzerFileFormat, 1);
  EXPECT_FALSE(fs::exists(dir / "xdg"));
}

TEST(AppSettings, SaveFailsWhenTheUserFolderCannotBeMade) {
  TempDir dir;
  // A plain file stands where the user folder's parent should be, so the folder cannot be made.
  // Save fails and its message names the folder it tried to create.
  PutFile(dir / "blocker", "a file where a folder should be");
  SettingsLocation where{dir / "program", dir / "blocker/xdg", "", false};
  std::string message;
  EXPECT_FALSE(AppSettings{}.Save(where, &message));
  EXPECT_NE(message.find("blocker/xdg/pulsor"), std::string::npos) << message;
}

}  // namespace
}  // namespace pulsor
