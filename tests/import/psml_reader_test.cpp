/*
 * Tests the PSML text-chart reader at three levels: ParsePsmlWave turns one wave string into
 * changes, masks, labels, bars and a length, and ReadPsmlPeriod reads a period entry. LoadByPSML
 * then builds a whole CPlsDoc from a temporary file. The fixture keeps one document and one
 * FixedMeasure for each test, so looping tests reset both before each load. Failure cases compare
 * the document's JSON from before and after, so any partial write would show. Times are in
 * picoseconds, and each wave character spans one period.
 */
#include "temp_file.h"
#include "import/psml_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/chart_ops.h"
#include "document/document_json.h"
#include "document/encoding.h"
#include "import/import_common.h"
#include "import/import_messages.h"
#include "view/geometry.h"

namespace pulsor {
namespace {

using testing::TempFile;

// Document times are in picoseconds, so one nanosecond is 1000 units and the default period of 10
// ns is 10000.
constexpr double kNs = 1000.0;  // ps
constexpr double kPeriod = 10 * kNs;


// Five pixels per character, whatever the font; the fonts asked for are kept.
class FixedMeasure : public TextMeasure {
 public:
  int TextWidth(std::string_view text, const FontSpec& font) override {
    fonts.push_back(font);
    int characters = 0;
    // Continuation bytes (10xxxxxx) are not counted, so a UTF-8 character counts once whatever its
    // length; "ポート" is 3 characters, which makes 15 pixels.
    for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // The font is recorded before this check, so a broken measure still logs the request; -1 makes
    // LoadByPSML fail with its internal error "LoadByPSML1".
    return broken ? -1 : 5 * characters;
  }
  // The height comes from the font asked for, not from the text, so a label's box is exactly
  // fontHeight tall.
  int TextHeight(std::string_view, const FontSpec& font) override { return broken ? -1 : font.height; }
  std::vector<FontSpec> fonts;
  bool broken = false;
};

class PsmlReaderTest : public ::testing::Test {
 protected:
  // The file exists only for the duration of the call; the result goes into the fixture's doc,
  // with measure supplying the widths.
  ImportResult Load(const std::string& text, double period = kPeriod) {
    TempFile file(text, ".txt");
    return LoadByPSML(doc, file.path(), period, &measure);
  }
  // Returns the first row with that name, or null; callers dereference it directly, so a missing
  // row crashes the test rather than failing it.
  const CSignal* Row(const std::string& name) const {
    for (const CSignal& row : doc.signals) {
      if (row.name == name) return &row;
    }
    return nullptr;
  }
  // "value@time" of every change point, times in ns.
  static std::string Edges(const CSignal& row) {
    std::string text;
    for (const SEdge& edge : row.edges) {
      if (!text.empty()) text += ' ';
      // The cast truncates to whole nanoseconds: 20000 ps gives "20".
      text += std::to_string(edge.value()) + "@" + std::to_string(static_cast<long long>(edge.time / kNs));
    }
    return text;
  }

  CPlsDoc doc;
  FixedMeasure measure;
};

// ---- Waves, character by character -------------------------------------------------------

TEST(PsmlWaveTest, CharactersGiveChangesMasksLabelsAndBars) {
  using C = PsmlWave::Change;
  using L = PsmlWave::Label;
  // Positions in changes, masks, labels and bars count wave characters, not bytes of the string;
  // quoted or unquoted label text takes up no position.
  struct Case {
    const char* wave;
    std::vector<C> changes;
    std::vector<std::pair<int64_t, int64_t>> masks;
    std::vector<L> labels;
    std::vector<int64_t> bars;
    int64_t length;
  };
  const Case cases[] = {
      {"__~~__~~", {{0, LV_L}, {2, LV_H}, {4, LV_L}, {6, LV_H}}, {}, {}, {}, 8},
      {"X==\"A\"=X==\"B\"=", {{0, LV_BUS}, {4, LV_BUS}}, {}, {{3, "A"}, {7, "B"}}, {}, 8},
      {"~~::~~", {{0, LV_H}}, {{2, 4}}, {}, {}, 6},
      {"~|~", {{0, LV_H}}, {}, {}, {1}, 2},
      {"--_", {{0, LV_Z}, {2, LV_L}}, {}, {}, {}, 3},
      // "X" always starts a new value; "=" starts an either-level run after
      // anything but "X" or "=", and goes on with one after them.
      {"XX=", {{0, LV_BUS}, {1, LV_BUS}}, {}, {}, {}, 3},
      {"_==~", {{0, LV_L}, {1, LV_HL}, {3, LV_H}}, {}, {}, {}, 4},
      // Colons keep the value, so "=" after them goes on with the bus.
      {"X=::=_", {{0, LV_BUS}, {5, LV_L}}, {{2, 4}}, {}, {}, 6},
      {"::~", {{2, LV_H}}, {{0, 2}}, {}, {}, 3},
      // A bar or a label inside a colon run does not end it.
      {"~:|:~", {{0, LV_H}}, {{1, 3}}, {}, {2}, 4},
      // Unquoted labels run to the next wave character; blanks outside quotes
      // are left out, those inside stay.
      {"~ready_", {{0, LV_H}, {1, LV_L}}, {}, {{1, "ready"}}, {}, 2},
      {"~ ~ \"a b\" _", {{0, LV_H}, {2, LV_L}}, {}, {{2, "a b"}}, {}, 3},
      {"~\"_<_up\"_\"_>_dn\"", {{0, LV_H}, {1, LV_L}}, {}, {{1, "up", 1}, {2, "dn", 2}}, {}, 2},
      // An unclosed quote, and text after the last wave character, run to the end.
      {"~~\"open", {{0, LV_H}}, {}, {{2, "open"}}, {}, 2},
      {"~~end", {{0, LV_H}}, {}, {{2, "end"}}, {}, 2},
      {"\"\"|", {}, {}, {{0, ""}}, {0}, 0},
  };
  // SCOPED_TRACE puts the wave string into every failure message, so a failing case can be told
  // apart from the others.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    const PsmlWave wave = ParsePsmlWave(c.wave);
    EXPECT_EQ(wave.changes, c.changes);
    EXPECT_EQ(wave.masks, c.masks);
    EXPECT_EQ(wave.labels, c.labels);
    EXPECT_EQ(wave.bars, c.bars);
    EXPECT_EQ(wave.length, c.length);
  }
}

TEST(PsmlPeriodTest, TimesAndFrequenciesAreReadPositive) {
  struct Case {
    const char* entry;
    bool ok;
    double period;
  };
  // The sign is dropped, 100 MHz becomes 1/100 MHz = 10 ns, and a bare number is read as
  // nanoseconds; zero, text and empty entries are refused.
  const Case cases[] = {{"10ns", true, 10 * kNs}, {"-10ns", true, 10 * kNs}, {"100MHz", true, 10 * kNs},
                        {"10", true, 10 * kNs},   {"abc", false, 0},         {"0ns", false, 0},
                        {"", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Both outputs start with stale values, so the test shows that success overwrites the period
    // and clears the message.
    double period = -1;
    std::string message = "stale";
    EXPECT_EQ(ReadPsmlPeriod(c.entry, period, message), c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(period, c.period);
      EXPECT_TRUE(message.empty());
    } else {
      EXPECT_EQ(message, msg::ImportPeriodNotReadable);
    }
  }
}

// ---- Rows ----------------------------------------------------------------------------------

TEST_F(PsmlReaderTest, BitSignalEndsWhereItsCharactersEnd) {
  ASSERT_TRUE(Load("clk __~~__~~\n").ok);
  ASSERT_EQ(doc.signals.size(), 1u);
  const CSignal& clk = doc.signals[0];
  EXPECT_EQ(clk.name, "clk");
  EXPECT_EQ(clk.kind, KIND_SIGNAL);
  // Changes at characters 0, 2, 4 and 6 give 0, 20, 40 and 60 ns; the fifth point, at 8 × 10 ns,
  // closes the row with the last level.
  EXPECT_EQ(Edges(clk), "0@0 1@20 0@40 1@60 1@80");
  // Set-up defaults: row height 20, font 10, black, 75 degrees.
  EXPECT_EQ(clk.rowHeight, 20);
  EXPECT_EQ(clk.fontHeight, 10);
  EXPECT_EQ(clk.fontFace, DefaultFontFace);
  EXPECT_EQ(clk.color, 0);
  EXPECT_EQ(clk.edgeAngle, 75);
  for (const SEdge& edge : clk.edges) {
    EXPECT_EQ(edge.color(), 0);
    EXPECT_EQ(edge.edgeAngle(), 75);
    EXPECT_TRUE(edge.text.empty());
  }
}

TEST_F(PsmlReaderTest, BusGetsCentredLabelsInItsRow) {
  ASSERT_TRUE(Load("bus X==\"A\"=X==\"B\"=\n").ok);
  ASSERT_EQ(doc.signals.size(), 1u);
  const CSignal& bus = doc.signals[0];
  EXPECT_EQ(bus.kind, KIND_BUS);
  EXPECT_EQ(bus.busWidth, 32);
  EXPECT_EQ(bus.radix, RADIX_HEX);
  // Only the two X characters start values; the third point at 80 ns closes the 8-character row.
  EXPECT_EQ(Edges(bus), "9@0 9@40 9@80");
  ASSERT_EQ(doc.comments.size(), 2u);
  // Half a period before their place; 5 pixels at 1 ns per pixel wide; the
  // top 4 pixels above the line height before the row's bottom.
  const int top = HeaderHeight(doc) + 20 - 10 - 4;
  // Label A stands at character 3, which is 30 ns, so it starts at 25 ns and ends 5 ns later; B at
  // character 7 gives 65 ns.
  const struct {
    const char* text;
    double time;
  } expected[] = {{"A", 25 * kNs}, {"B", 65 * kNs}};
  for (size_t i = 0; i < 2; ++i) {
    const SComment& label = doc.comments[i];
    EXPECT_EQ(label.type, 0);
    EXPECT_EQ(label.text, expected[i].text);
    EXPECT_DOUBLE_EQ(label.time1, expected[i].time);
    EXPECT_DOUBLE_EQ(label.time2, expected[i].time + 5 * kNs);
    EXPECT_EQ(label.y1, top);
    EXPECT_EQ(label.y2, top + 10);
    EXPECT_EQ(label.fontFace, DefaultFontFace);
    EXPECT_EQ(label.fontHeight, 10);
    EXPECT_EQ(label.fontWeight, 400);
    EXPECT_EQ(label.lineStyle, 3);
    EXPECT_EQ(label.color, 0);
  }
  // Names and labels are measured in the label font.
  ASSERT_FALSE(measure.fonts.empty());
  // Each measuring call, for names as well as labels, used default face, height 10, weight 400 and
  // the last flag false.
  for (const FontSpec& font : measure.fonts) EXPECT_EQ(font, (FontSpec{DefaultFontFace, 10, 400, false}));
}

TEST_F(PsmlReaderTest, ColonsMaskAndKeepTheValue) {
  ASSERT_TRUE(Load("ab ~~::~~\n").ok);
  ASSERT_EQ(doc.signals.size(), 1u);
  const CSignal& ab = doc.signals[0];
  // The colons add no change at 40 ns; the only points are the first value and the row's end at 6
  // × 10 ns.
  EXPECT_EQ(Edges(ab), "1@0 1@60");
  ASSERT_EQ(ab.masks.size(), 1u);
  // The mask covers characters 2 to 4, which is 20 to 40 ns.
  EXPECT_EQ(ab.masks[0], (SMask{20 * kNs, 40 * kNs}));
}

TEST_F(PsmlReaderTest, RowsLabelsAndMarksStackDownTheChart) {
  // Shows comment lines, blank lines, leading blanks and tabs, and CRLF being skipped, a tab
  // working as separator, and the name-only line "empty" making no row.
  ASSERT_TRUE(Load("# two rows\n\n  a\t~|~~x\r\n\t b __|_y\nempty\n").ok);
  ASSERT_EQ(doc.signals.size(), 2u);
  EXPECT_EQ(Edges(*Row("a")), "1@0 1@30");
  EXPECT_EQ(Edges(*Row("b")), "0@0 0@30");
  ASSERT_EQ(doc.comments.size(), 2u);
  // Each row's labels sit one row height (20) lower than those of the row above.
  EXPECT_EQ(doc.comments[1].y1 - doc.comments[0].y1, 20);
  // One mark per bar position, in the grid-mark look.
  ASSERT_EQ(doc.marks.size(), 2u);
  // Bars at character 1 in row a and character 2 in row b give marks at 10 and 20 ns.
  EXPECT_EQ(doc.marks[0], (SMark{"", 10 * kNs, 255, 1, 0, 4, 0}));
  EXPECT_DOUBLE_EQ(doc.marks[1].time, 20 * kNs);
}

TEST_F(PsmlReaderTest, BarsAddNoMarkWhereOneIsAlready) {
  doc.marks.push_back(SMark{"kept", 20 * kNs});
  // Bars at characters 1, 2 and 3 fall at 10, 20 and 30 ns; 20 ns already has a mark, so only two
  // are added.
  ASSERT_TRUE(Load("a ~|~|~|~\n").ok);
  ASSERT_EQ(doc.marks.size(), 3u);
  // The kept mark ends up between the new ones, so marks come out ordered by time.
  EXPECT_DOUBLE_EQ(doc.marks[0].time, 10 * kNs);
  EXPECT_EQ(doc.marks[1].label, "kept");
  EXPECT_DOUBLE_EQ(doc.marks[2].time, 30 * kNs);
}

TEST_F(PsmlReaderTest, AlignedLabelsStandOffTheirChange) {
  // One pixel is 1 ns; "lo" and "up" are 10 pixels wide.
  ASSERT_TRUE(Load("s ~~_\"_<_lo\"__\"_>_up\"~~\nt \"_>_a\"~~_\nu ~_\"_<_b\"\n").ok);
  ASSERT_EQ(doc.comments.size(), 4u);
  // Labels stand 4 pixels off their change: lo starts at 20 + 4 = 24 ns, and up ends 4 ns before
  // 50, so 50 − 4 − 10 = 36.
  EXPECT_DOUBLE_EQ(doc.comments[0].time1, 24 * kNs);       // after the change at 20 ns
  EXPECT_DOUBLE_EQ(doc.comments[1].time1, 36 * kNs);       // before the change at 50 ns
  // With nothing to stand off from, the label is centred like a plain one: position 0 minus half a
  // period gives −5 ns, and b at position 2 gives 20 − 5 = 15 ns.
  EXPECT_DOUBLE_EQ(doc.comments[2].time1, -5 * kNs);       // before the first change: centred
  EXPECT_DOUBLE_EQ(doc.comments[3].time1, 15 * kNs);       // after the last change: centred
  EXPECT_EQ(doc.comments[0].text, "lo");
}

TEST_F(PsmlReaderTest, ChartIsSetUpAsACleanDrawing) {
  ASSERT_TRUE(Load("@step 20\nclock ~_~_\nq __~~\n").ok);
  EXPECT_EQ(doc.numberColumnWidth, 0);
  // The longest name, "clock", is 5 characters × 5 pixels, plus 8 pixels of margin.
  EXPECT_EQ(doc.nameColumnWidth, 5 * 5 + 8);
  EXPECT_EQ(doc.ioColumnWidth, 0);
  EXPECT_EQ(doc.logColumnWidth, 0);
  EXPECT_EQ(doc.frameStyle, 3);
  EXPECT_EQ(doc.rowLineStyle, 3);
  EXPECT_EQ(doc.columnLineStyle, 3);
  const GridLine& grid = doc.timeAxis.grids.front();
  // The main grid steps one period, snaps, and is not shown.
  EXPECT_DOUBLE_EQ(grid.step, kPeriod);
  EXPECT_EQ(grid.snap, 1);
  EXPECT_EQ(grid.show, 0);
  CPlsDoc scaled;
  // "@step 20" gives the same ticks as a fresh document zoomed to kPeriod / 20 = 500 ps per pixel.
  SetImportZoom(scaled, kPeriod / 20);
  EXPECT_DOUBLE_EQ(doc.timeAxis.tickTime, scaled.timeAxis.tickTime);
  EXPECT_DOUBLE_EQ(doc.timeAxis.tickSpacing, scaled.timeAxis.tickSpacing);
  // Print ticks copy the screen ticks.
  EXPECT_DOUBLE_EQ(doc.timeAxis.printTickTime, doc.timeAxis.tickTime);
  EXPECT_DOUBLE_EQ(doc.timeAxis.printTickSpacing, doc.timeAxis.tickSpacing);
  EXPECT_EQ(doc.timeAxis.printTickStep, doc.timeAxis.tickStep);
}

// ---- Set-up lines ------------------------------------------------------------------------

TEST_F(PsmlReaderTest, DirectivesSetTheDrawing) {
  struct Case {
    const char* lines;
    int32_t color, gridColor, angle, fontHeight, rowHeight;
  };
  // A colour takes red, green, blue and one more token; each component keeps its low byte (256 →
  // 0, −1 → 255), and red lands in the lowest byte, so 255 0 0 gives 0x0000FF.
  const Case cases[] = {
      {"", 0, 255, 75, 10, 20},
      {"@signalline 255 0 0\n", 0, 255, 75, 10, 20},  // four tokens: ignored
      {"@signalline 255 0 0 x\n", 0x0000FF, 255, 75, 10, 20},
      {"@signalline\t256 -1 0 x\n", 0x00FF00, 255, 75, 10, 20},
      {"@gridline 0 0 255 x\n", 0, 0xFF0000, 75, 10, 20},
      {"@slant 0.1\n", 0, 255, 90, 10, 20},
      {"@slant 0.3\n", 0, 255, 75, 10, 20},
      {"@slant 0.6\n", 0, 255, 45, 10, 20},
      {"@lineheight 14\n@lineskip 30\n", 0, 255, 75, 14, 30},
      {"@lineskip\n@step\n@bogus 3\n", 0, 255, 75, 10, 20},  // one token, or unknown: ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // The fixture's document and font log carry over between cases, so both are cleared before
    // each load.
    doc.ResetDocument();
    measure.fonts.clear();
    // The set-up lines count wherever they stand.
    ASSERT_TRUE(Load(std::string("a ~|_\"L\"\n") + c.lines).ok);
    ASSERT_EQ(doc.signals.size(), 1u);
    const CSignal& a = doc.signals[0];
    EXPECT_EQ(a.color, c.color);
    EXPECT_EQ(a.edgeAngle, c.angle);
    // Edge 1 is the change to low at 10 ns; it takes the signal's colour and slant as well.
    EXPECT_EQ(a.edges.at(1).color(), c.color);
    EXPECT_EQ(a.edges.at(1).edgeAngle(), c.angle);
    EXPECT_EQ(a.fontHeight, c.fontHeight);
    EXPECT_EQ(a.rowHeight, c.rowHeight);
    ASSERT_EQ(doc.comments.size(), 1u);
    EXPECT_EQ(doc.comments[0].color, c.color);
    EXPECT_EQ(doc.comments[0].fontHeight, c.fontHeight);
    // Label top is header height + row height − font height − 4: the defaults give header + 20 −
    // 10 − 4 = header + 6.
    EXPECT_EQ(doc.comments[0].y1, HeaderHeight(doc) + c.rowHeight - c.fontHeight - 4);
    ASSERT_EQ(doc.marks.size(), 1u);
    // The one mark comes from the bar at character 1 and takes the grid line colour.
    EXPECT_EQ(doc.marks[0].color, c.gridColor);
  }
}

// ---- Encodings -----------------------------------------------------------------------------

TEST_F(PsmlReaderTest, CodePage932AndUtf8ReadAlike) {
  // The second byte of "ポ" in code page 932 is "|", which must not read as a bar.
  const std::string text = "ポート ~ポート_\"表示\"~\n";
  ASSERT_TRUE(Load(text).ok);
  const std::string fromUtf8 = DocumentToJson(doc);
  ASSERT_EQ(doc.signals.size(), 1u);
  EXPECT_EQ(doc.signals[0].name, "ポート");
  ASSERT_EQ(doc.comments.size(), 2u);
  EXPECT_EQ(doc.comments[0].text, "ポート");
  EXPECT_EQ(doc.comments[1].text, "表示");
  // No marks shows that no multi-byte character was read as a bar.
  EXPECT_TRUE(doc.marks.empty());

  const Cp932Text cp932 = EncodeCp932(text);
  // Lossless means every character had a code page 932 form, so both files hold the same text.
  ASSERT_TRUE(cp932.lossless);
  // Without a "|" byte in the encoded text, the comparison below would not test bar handling at
  // all.
  ASSERT_NE(cp932.bytes.find('|'), std::string::npos);
  doc.ResetDocument();
  ASSERT_TRUE(Load(cp932.bytes).ok);
  // The two loads match in the whole serialised document, not only in names and labels.
  EXPECT_EQ(DocumentToJson(doc), fromUtf8);
}

TEST_F(PsmlReaderTest, ByteOrderMarkIsNotPartOfTheFirstName) {
  // The three bytes are the UTF-8 byte order mark.
  ASSERT_TRUE(Load("\xEF\xBB\xBFname ~_\n").ok);
  ASSERT_EQ(doc.signals.size(), 1u);
  EXPECT_EQ(doc.signals[0].name, "name");
}

// ---- Failures ------------------------------------------------------------------------------

class CancelAt : public ImportProgress {
 public:
  // Reading goes on while progress is below half and stops at the first report at or past 0.5.
  bool Report(double fraction) override { return fraction < 0.5; }
};

TEST_F(PsmlReaderTest, FailuresLeaveTheChartUntouched) {
  doc.signals.push_back(MakeSignal(SignalParams{}));
  doc.marks.push_back(SMark{"m", 5 * kNs});
  // Every failing load below is compared against this snapshot of the seeded document.
  const std::string before = DocumentToJson(doc);

  std::string binary = "a ~_~\n";
  for (int i = 0; i < 512; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
  const std::string longLine = "a\n" + std::string((size_t{1} << 20) + 1, '~') + "\n";
  // Each "a_" is one label and one period; the third line passes the limit.
  std::string wave;
  // 2^17 pairs give 131072 labels per line.
  for (int i = 0; i < (1 << 17); ++i) wave += "a_";
  std::string manyLabels;
  for (int line = 0; line < 3; ++line) manyLabels += "s " + wave + "\n";

  struct Case {
    const char* what;
    std::string text;
    double period;
    std::string message;
    int64_t line;
  };
  const Case cases[] = {
      {"empty file", "", kPeriod, std::string(msg::PsmlNoSignal), 0},
      {"nothing but set-up and comments", "@step 5\n# a ~_\n\n", kPeriod, std::string(msg::PsmlNoSignal), 0},
      {"waves without a change", "a\nb ::|\"x\"\n", kPeriod, std::string(msg::PsmlNoSignal), 0},
      {"step 0", "@step 0\na ~_\n", kPeriod, std::string(msg::PsmlStepError), 0},
      {"negative step", "a ~_\n@step -3\n", kPeriod, std::string(msg::PsmlStepError), 0},
      {"step not a number", "@step ten\na ~_\n", kPeriod, std::string(msg::PsmlStepError), 0},
      {"binary garbage", binary, kPeriod, std::string(msg::PsmlBinaryData), 2},
      {"huge line", longLine, kPeriod, std::string(msg::PsmlLineTooLong), 2},
      {"too many labels", manyLabels, kPeriod, std::string(msg::PsmlTooManyLabels), 3},
      {"period 0", "a ~_\n", 0.0, std::string(msg::ImportPeriodNotReadable), 0},
      {"period not a number", "a ~_\n", std::nan(""), std::string(msg::ImportPeriodNotReadable), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ImportResult result = Load(c.text, c.period);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.line, c.line);
    EXPECT_EQ(DocumentToJson(doc), before);
  }

  TempFile file("a ~_\n", ".txt");
  // A missing file, an empty path and a directory are all refused as not opened.
  EXPECT_EQ(LoadByPSML(doc, file.path() + ".missing", kPeriod, &measure).message, msg::ImportFileNotOpened);
  EXPECT_EQ(LoadByPSML(doc, "", kPeriod, &measure).message, msg::ImportFileNotOpened);
  EXPECT_EQ(LoadByPSML(doc, std::filesystem::temp_directory_path().string(), kPeriod, &measure).message,
            msg::ImportFileNotOpened);
  // A null measure fails with an internal error of its own, as a broken measure does.
  EXPECT_EQ(LoadByPSML(doc, file.path(), kPeriod, nullptr).message, "内部ｴﾗｰが発生しました。(LoadByPSML0)");
  measure.broken = true;
  EXPECT_EQ(LoadByPSML(doc, file.path(), kPeriod, &measure).message, "内部ｴﾗｰが発生しました。(LoadByPSML1)");
  measure.broken = false;
  CancelAt cancel;
  // A cancel reports cancelled rather than a failure message, and also leaves the document
  // unchanged.
  const ImportResult cancelled = LoadByPSML(doc, file.path(), kPeriod, &measure, &cancel);
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_FALSE(cancelled.ok);
  EXPECT_EQ(DocumentToJson(doc), before);
}

// Pins the exact text of one message and two interface strings.
TEST_F(PsmlReaderTest, MessagesAreTheProgramsOwn) {
  EXPECT_EQ(msg::PsmlStepError, "このPSMLﾌｧｲﾙを処理できません。(@step error)");
  EXPECT_EQ(ui::PsmlDialogCaption, std::string_view("PSML原稿ﾌｧｲﾙを開く"));
  EXPECT_EQ(ui::ImportFilterPsml, std::string_view("pulsor原稿ﾌｧｲﾙ(*.txt)|*.txt|全て(*.*)|*.*||"));
}

}  // namespace
}  // namespace pulsor
