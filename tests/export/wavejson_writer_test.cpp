/*
 * Tests for the WaveJSON writer, which samples a chart document at a fixed period and turns it
 * into WaveJSON text plus warnings for what the format cannot hold. Each test builds a CPlsDoc,
 * applies SmallView so the zoom is known, appends rows, then compares the output of
 * MakeWaveJsonText or WriteWaveJson with text, warnings or messages worked out by hand. ChartCases
 * is shared by the exact-text suite and the rendering test, which feeds the same files to
 * wavedrom-cli. Other tests cover the zoom, refusals, writing to disk, and the settings round
 * trip. A final test reads a hand-written diagram in through the WaveJSON reader and compares what
 * comes back out.
 */
#include "export/wavejson_writer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "document/document_file.h"
#include "export/export_messages.h"
#include "export_test_support.h"
#include "import/wavejson_reader.h"
#include "model/signal.h"

namespace pulsor {
namespace {

using testing::FileBytes;
using testing::NamedRow;
using testing::RunTool;
using testing::TempDir;

// Document times are in picoseconds, so nanosecond figures are multiplied by this; 10 ns becomes
// 10000.
constexpr double kNs = 1000.0;

// 100 ps per pixel, so a period of 10ns is 100 pixels: hscale 5. The view
// ends before the waveforms, so clocks stop at the chart's end.
void SmallView(CPlsDoc& doc) {
  doc.viewWidth = 100;
  // 1e4 ps over the 100-pixel tick spacing gives 100 ps per pixel; the zoom test overrides this
  // value to change hscale.
  doc.timeAxis.tickTime = 1e4;
  doc.timeAxis.tickSpacing = 100;
}

// Only the period is set. A default options object takes its period from the main grid, as the
// refusal cases show, so these charts do not depend on the grid.
WaveJsonExportOptions Every(double periodNs) {
  WaveJsonExportOptions options;
  options.period = periodNs * kNs;
  return options;
}

// A clock that ends with the chart's other rows.
CSignal Clock(const std::string& name, double periodNs, double phaseNs, bool startHigh, double duty = 50.0) {
  CSignal row;
  row.kind = KIND_CLOCK;
  row.name = name;
  row.period = periodNs * kNs;
  row.phase = phaseNs * kNs;
  // startLogic 1 starts the clock high and 0 starts it low; BlankRow uses -1 for a row with no
  // level.
  row.startLogic = startHigh ? 1 : 0;
  row.duty = duty;
  row.lengthMode = 1;
  return row;
}

// A KIND_ROW with no level is written as a name-only entry, or as {} when the name is empty (see
// groups_and_blank_rows).
CSignal BlankRow(const std::string& name) {
  CSignal row;
  row.kind = KIND_ROW;
  row.startLogic = -1;
  row.name = name;
  return row;
}

// Fills a message pattern with the row list, the way the writer builds its own warnings, so the
// two can be compared as strings.
std::string Warning(std::string_view pattern, std::string_view rows) { return FillText(pattern, rows); }

// ---- Whole files, worked out by hand --------------------------------------------------

struct ChartCase {
  const char* name;
  std::function<void(CPlsDoc&)> build;
  WaveJsonExportOptions options;
  std::string text;
  std::vector<std::string> warnings;
};

std::vector<ChartCase> ChartCases() {
  std::vector<ChartCase> cases;
  // At 10 ns per sample, A's edges from 0 to 50 ns give six characters; the edge at 60 only ends
  // the chart. L, H, Z, X, ALH and AHL map to 0, 1, z, x, u and d. B's repeated H at 20 ns and L
  // at 60 ns add nothing, and unchanged samples are written as '.'.
  cases.push_back({"levels_and_repeats",
                   [](CPlsDoc& doc) {
                     doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 10 H, 20 Z, 30 X, 40 ALH, 50 AHL, 60 L"));
                     doc.AppendSignal(NamedRow(KIND_SIGNAL, "B", "0 H, 20 H, 40 L, 60 L"));
                   },
                   Every(10),
                   "{\"signal\": [\n"
                   "  {\"name\": \"A\", \"wave\": \"01zxud\"},\n"
                   "  {\"name\": \"B\", \"wave\": \"1...0.\"}\n"
                   "],\n"
                   "\"config\": {\"hscale\": 5}}\n",
                   {}});
  // An arrow on an edge turns its level into the capital letter, so 1 and 0 become H and L. The
  // last edge, at 30 ns, ends the chart and gives no character.
  cases.push_back({"arrows_on_levels",
                   [](CPlsDoc& doc) {
                     CSignal row = NamedRow(KIND_SIGNAL, "A", "0 L, 10 H, 20 L, 30 L");
                     row.edges[1].SetArrow(1);
                     row.edges[2].SetArrow(1);
                     doc.AppendSignal(row);
                   },
                   Every(10),
                   "{\"signal\": [\n"
                   "  {\"name\": \"A\", \"wave\": \"0HL\"}\n"
                   "],\n"
                   "\"config\": {\"hscale\": 5}}\n",
                   {}});
  // D: =a1 gives '=', then '.', then b2 at 20 ns with digit colour index 1 gives '3'. The same b2
  // text again gives '.', then Z gives 'z', and the colour 0x123456 matches no digit, so '='
  // follows. The repeated b2 adds no data entry, and the quotes in the edge text are escaped. E
  // shows that colour index i is written as digit i+2, that an uncoloured value stays '=', and
  // that a second X is '.'.
  cases.push_back({"bus_data_and_digit_colours",
                   [](CPlsDoc& doc) {
                     CSignal bus = NamedRow(KIND_BUS, "D", "0 =a1, 20 =b2, 30 =b2, 40 Z, 50 =c, 60 L", 8);
                     bus.edges[0].text = "a \"1\"";
                     bus.edges[1].SetColor(kWaveJsonDigitColors[1]);  // 3
                     bus.edges[4].SetColor(0x123456);  // no digit's colour
                     doc.AppendSignal(bus);
                     CSignal digits = NamedRow(KIND_BUS, "E", "0 =0, 10 =1, 20 =2, 30 =3, 40 X, 50 X", 4);
                     digits.edges[0].SetColor(kWaveJsonDigitColors[0]);  // 2
                     digits.edges[1].SetColor(kWaveJsonDigitColors[7]);  // 9
                     digits.edges[3].SetColor(kWaveJsonDigitColors[3]);  // 5
                     doc.AppendSignal(digits);
                   },
                   Every(10),
                   "{\"signal\": [\n"
                   "  {\"name\": \"D\", \"wave\": \"=.3.z=\", \"data\": [\"a \\\"1\\\"\", \"b2\", \"c\"]},\n"
                   "  {\"name\": \"E\", \"wave\": \"29=5x.\", \"data\": [\"0\", \"1\", \"2\", \"3\"]}\n"
                   "],\n"
                   "\"config\": {\"hscale\": 5}}\n",
                   {}});
  // Dotted names that share the prefix top are nested as groups, top.sub one level deeper. In the
  // expected text, x.y and a..b keep their dotted names. The CR LF in a name is escaped, not
  // split.
  cases.push_back({"groups_and_blank_rows",
                   [](CPlsDoc& doc) {
                     for (const char* name : {"top.a", "top.b", "top.sub.c", "top.sub.d", "x.y", "a..b"}) {
                       doc.AppendSignal(NamedRow(KIND_SIGNAL, name, "0 L, 10 H, 20 L"));
                     }
                     doc.AppendSignal(BlankRow("gap"));
                     doc.AppendSignal(BlankRow(""));
                     doc.AppendSignal(NamedRow(KIND_SIGNAL, "two\r\nlines", "0 H, 20 H"));
                   },
                   Every(10),
                   "{\"signal\": [\n"
                   "  [\"top\",\n"
                   "    {\"name\": \"a\", \"wave\": \"01\"},\n"
                   "    {\"name\": \"b\", \"wave\": \"01\"},\n"
                   "    [\"sub\",\n"
                   "      {\"name\": \"c\", \"wave\": \"01\"},\n"
                   "      {\"name\": \"d\", \"wave\": \"01\"}\n"
                   "    ]\n"
                   "  ],\n"
                   "  {\"name\": \"x.y\", \"wave\": \"01\"},\n"
                   "  {\"name\": \"a..b\", \"wave\": \"01\"},\n"
                   "  {\"name\": \"gap\"},\n"
                   "  {},\n"
                   "  {\"name\": \"two\\r\\nlines\", \"wave\": \"1.\"}\n"
                   "],\n"
                   "\"config\": {\"hscale\": 5}}\n",
                   {}});
  // R's last edge at 80 ns sets eight samples of 10 ns. Clocks whose period and phase fit the
  // sample grid are written as one letter plus dots: C2 as n with "period": 2, C3 with "phase":
  // 0.5 for 5 ns over 10 ns, and C4 as N because of its arrow. C5, C6 and C7 are sampled level by
  // level instead. For C5, 15 ns with high halves of 7.5 ns gives 1 at 0, 0 at 10, 1 at 20 and so
  // on, and each gets one warning naming its first edge off the sample grid.
  cases.push_back({"clocks_regular_and_not",
                   [](CPlsDoc& doc) {
                     doc.AppendSignal(NamedRow(KIND_SIGNAL, "R", "0 L, 80 L"));
                     doc.AppendSignal(Clock("C1", 10, 0, true));
                     doc.AppendSignal(Clock("C2", 20, 0, false));
                     doc.AppendSignal(Clock("C3", 20, 5, true));  // high from 5ns: n shifted by 5ns
                     CSignal arrows = Clock("C4", 10, 0, false);
                     arrows.arrow = 1;
                     doc.AppendSignal(arrows);
                     doc.AppendSignal(Clock("C5", 15, 0, true));        // not a multiple of P
                     doc.AppendSignal(Clock("C6", 20, 0, true, 25.0));  // duty 25 %
                     doc.AppendSignal(Clock("C7", 20, 2.5, true));      // phase not a multiple of P/2
                   },
                   Every(10),
                   "{\"signal\": [\n"
                   "  {\"name\": \"R\", \"wave\": \"0.......\"},\n"
                   "  {\"name\": \"C1\", \"wave\": \"p.......\"},\n"
                   "  {\"name\": \"C2\", \"wave\": \"n...\", \"period\": 2},\n"
                   "  {\"name\": \"C3\", \"wave\": \"n...\", \"period\": 2, \"phase\": 0.5},\n"
                   "  {\"name\": \"C4\", \"wave\": \"N.......\"},\n"
                   "  {\"name\": \"C5\", \"wave\": \"101.01.0\"},\n"
                   "  {\"name\": \"C6\", \"wave\": \"10101010\"},\n"
                   "  {\"name\": \"C7\", \"wave\": \"01010101\"}\n"
                   "],\n"
                   "\"config\": {\"hscale\": 5}}\n",
                   {Warning(msg::WaveJsonBetweenSamples, "C5 (7.5ns), C6 (5ns), C7 (2.5ns)")}});
  {
    // The range 20ns..50ns from the time origin at 10ns, at the main grid's step.
    WaveJsonExportOptions range;
    // From 10 to 40 ns counted from the origin at 10 ns samples 20, 30 and 40 ns. No period is
    // set, so the grid step of 10 ns is used. signalText picks B then A in that order and leaves C
    // out.
    range.area.mode = AREA_RANGE;
    range.area.from = 10 * kNs;
    range.area.to = 40 * kNs;
    range.fromOrigin = true;
    range.signalText = "B A";
    cases.push_back({"range_signals_and_main_grid",
                     [](CPlsDoc& doc) {
                       doc.timeAxis.originTime = 10 * kNs;
                       doc.timeAxis.grids.front().step = 10 * kNs;
                       doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 10 H, 20 L, 30 H, 40 L, 50 H, 60 L"));
                       doc.AppendSignal(NamedRow(KIND_SIGNAL, "B", "0 H, 30 L, 60 L"));
                       doc.AppendSignal(NamedRow(KIND_SIGNAL, "C", "0 H, 60 L"));
                     },
                     range,
                     "{\"signal\": [\n"
                     "  {\"name\": \"B\", \"wave\": \"10.\"},\n"
                     "  {\"name\": \"A\", \"wave\": \"010\"}\n"
                     "],\n"
                     "\"config\": {\"hscale\": 5}}\n",
                     {}});
  }
  // Samples lie on the grid through the origin at 25 ns, here at 5, 15, 25 and 35 ns. The edges at
  // 15 and 35 therefore land on samples, giving "01.0" with no warning.
  cases.push_back({"whole_chart_on_the_origins_grid",
                   [](CPlsDoc& doc) {
                     doc.timeAxis.originTime = 25 * kNs;
                     doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 15 H, 35 L, 45 L"));
                   },
                   Every(10),
                   "{\"signal\": [\n"
                   "  {\"name\": \"A\", \"wave\": \"01.0\"}\n"
                   "],\n"
                   "\"config\": {\"hscale\": 5}}\n",
                   {}});
  // The rise at 15 ns falls between samples and is lost, giving "0...". The slope and the mask are
  // dropped but the levels are kept. Each odd edge is written as its own 'x' rather than a dot.
  // Sine and capacitor rows become name-only entries. The mark is not written, and its warning
  // comes last.
  cases.push_back({"what_the_format_cannot_hold",
                   [](CPlsDoc& doc) {
                     doc.AppendSignal(NamedRow(KIND_SIGNAL, "glitch", "0 L, 15 H, 20 L, 40 L"));
                     CSignal slope = NamedRow(KIND_SIGNAL, "slope", "0 L, 10 H, 20 L, 40 L");
                     slope.edges[1].SetEdgeAngle(45);
                     doc.AppendSignal(slope);
                     doc.AppendSignal(NamedRow(KIND_SIGNAL, "odd", "0 L, 10 HL, 20 DLH, 30 Q1, 40 L"));
                     CSignal masked = NamedRow(KIND_SIGNAL, "masked", "0 H, 40 H");
                     masked.masks.push_back({5 * kNs, 15 * kNs});
                     doc.AppendSignal(masked);
                     CSignal sine = NamedRow(KIND_SINE, "sine", "0 L, 40 L");
                     sine.endTime = 40 * kNs;
                     doc.AppendSignal(sine);
                     doc.AppendSignal(NamedRow(KIND_CAPACITOR, "cap", "0 L, 40 L"));
                     doc.marks.push_back(SMark{});
                   },
                   Every(10),
                   "{\"signal\": [\n"
                   "  {\"name\": \"glitch\", \"wave\": \"0...\"},\n"
                   "  {\"name\": \"slope\", \"wave\": \"010.\"},\n"
                   "  {\"name\": \"odd\", \"wave\": \"0xxx\"},\n"
                   "  {\"name\": \"masked\", \"wave\": \"1...\"},\n"
                   "  {\"name\": \"sine\"},\n"
                   "  {\"name\": \"cap\"}\n"
                   "],\n"
                   "\"config\": {\"hscale\": 5}}\n",
                   {Warning(msg::WaveJsonBetweenSamples, "glitch (15ns)"), Warning(msg::WaveJsonSlopes, "slope"),
                    Warning(msg::WaveJsonNoCharacter, "odd"), Warning(msg::WaveJsonMasks, "masked"),
                    Warning(msg::WaveJsonBlankRows, "sine, cap"), std::string(msg::WaveJsonNotWritten)}});
  return cases;
}

// Empty fixture that lets TEST_P receive a ChartCase through GetParam.
class WaveJsonChart : public ::testing::TestWithParam<ChartCase> {};

// SmallView runs before build so a case can still change the time axis. The empty-message
// assertion stops a refusal from being reported as a text mismatch.
TEST_P(WaveJsonChart, GivesTheTextAndWarnings) {
  const ChartCase& c = GetParam();
  CPlsDoc doc;
  SmallView(doc);
  c.build(doc);
  const WaveJsonText made = MakeWaveJsonText(doc, c.options);
  ASSERT_EQ(made.message, "");
  EXPECT_EQ(made.text, c.text);
  EXPECT_EQ(made.warnings, c.warnings);
}

// The case name becomes the test suffix, which is why names use only letters and underscores, as
// gtest requires.
INSTANTIATE_TEST_SUITE_P(WaveJsonCharts, WaveJsonChart, ::testing::ValuesIn(ChartCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The zoom ---------------------------------------------------------------------------

TEST(WaveJsonZoom, HScaleIsTwentyPixelsPerCharacterRounded) {
  // hscale is the period in pixels divided by 20, rounded, and never below 1. For example, 3.5e4
  // ps per 100 px makes 10 ns about 28.6 px, 1.43 of 20 px, so "1".
  struct Case {
    double periodNs;
    double tickTime;  // ps per 100 pixels
    const char* hscale;
  };
  const Case cases[] = {
      {10, 1e4, "5"},    // 100 px
      {10, 5e3, "10"},   // 200 px
      {1, 1e4, "1"},     // 10 px: never below 1
      {100, 1e4, "50"},  // 1000 px
      {10, 4e4, "1"},    // 25 px: 1.25
      {10, 3.5e4, "1"},  // 28.6 px: 1.43
      {10, 2.5e4, "2"},  // 40 px
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    SmallView(doc);
    // Replaces SmallView's zoom; the pixel width of the period is 100 * periodNs * 1000 /
    // tickTime.
    doc.timeAxis.tickTime = c.tickTime;
    doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 100 L"));
    const WaveJsonText made = MakeWaveJsonText(doc, Every(c.periodNs));
    ASSERT_EQ(made.message, "");
    EXPECT_NE(made.text.find(std::string("\"config\": {\"hscale\": ") + c.hscale + "}}"), std::string::npos)
        << c.periodNs << " " << c.tickTime << "\n"
        << made.text;
  }
}

// ---- Refusals -----------------------------------------------------------------------------

TEST(WaveJsonRefusals, EveryRefusalGivesItsMessageAndNoText) {
  struct Case {
    const char* what;
    std::function<void(CPlsDoc&, WaveJsonExportOptions&)> set;
    std::string message;
  };
  // Each case starts from a chart with a 10 ns grid step and one row ending at 200 ns, then
  // changes one thing. At 0.1 ps per sample, 200 ns is 2000000 characters, and the message carries
  // that count.
  const Case cases[] = {
      {"main grid without a step", [](CPlsDoc& doc, WaveJsonExportOptions&) { doc.timeAxis.grids.front().step = 0; },
       std::string(msg::WaveJsonBadPeriod)},
      {"no grid at all", [](CPlsDoc& doc, WaveJsonExportOptions&) { doc.timeAxis.grids.clear(); },
       std::string(msg::WaveJsonBadPeriod)},
      {"negative period", [](CPlsDoc&, WaveJsonExportOptions& o) { o.period = -10 * kNs; },
       std::string(msg::WaveJsonBadPeriod)},
      {"period not a number", [](CPlsDoc&, WaveJsonExportOptions& o) { o.period = std::nan(""); },
       std::string(msg::WaveJsonBadPeriod)},
      {"two million characters", [](CPlsDoc&, WaveJsonExportOptions& o) { o.period = 0.1; },
       FillText(msg::WaveJsonTooManySamples, "2000000")},
      {"a range that ends before it starts",
       [](CPlsDoc&, WaveJsonExportOptions& o) {
         o.period = 10 * kNs;
         // The aggregate fills the area's mode, from and to; from after to is refused as a wrong
         // range.
         o.area = {AREA_RANGE, 150 * kNs, 50 * kNs, "", ""};
       },
       std::string(msg::WrongRange)},
      {"a range after the chart",
       [](CPlsDoc&, WaveJsonExportOptions& o) {
         o.period = 10 * kNs;
         // The row ends at 200 ns, so 300 to 400 ns holds no wave.
         o.area = {AREA_RANGE, 300 * kNs, 400 * kNs, "", ""};
       },
       std::string(msg::NoWaveInRange)},
      {"an unknown row",
       [](CPlsDoc&, WaveJsonExportOptions& o) {
         o.period = 10 * kNs;
         // Only the missing name is quoted in the message; A alone would have been found.
         o.signalText = "A nosuch";
       },
       FillText(msg::HdlSignalNotFound, "nosuch")},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    SmallView(doc);
    doc.timeAxis.grids.front().step = 10 * kNs;
    doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 100 H, 200 L"));
    WaveJsonExportOptions options;
    c.set(doc, options);
    const WaveJsonText made = MakeWaveJsonText(doc, options);
    // Every refusal must give both its message and empty text, never partial output.
    EXPECT_EQ(made.message, c.message) << c.what;
    EXPECT_EQ(made.text, "") << c.what;
  }
}

TEST(WaveJsonRefusals, TheBoundIsAMillionCharactersPerRow) {
  CPlsDoc doc;
  SmallView(doc);
  // At 1 ps per sample, 1048.576 ns is exactly 1048576 samples: one '0' and 1048575 dots. This
  // count is accepted.
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 1048.576 L"));
  WaveJsonText made = MakeWaveJsonText(doc, Every(0.001));
  ASSERT_EQ(made.message, "");
  EXPECT_NE(made.text.find("\"wave\": \"0" + std::string(1048575, '.') + "\"}"), std::string::npos);

  // One more picosecond makes 1048577 samples, one over the bound, so the row is refused and the
  // count is given.
  doc.signals.Mutable(0).edges.back().time += 1;
  made = MakeWaveJsonText(doc, Every(0.001));
  EXPECT_EQ(made.message, FillText(msg::WaveJsonTooManySamples, "1048577"));
  EXPECT_EQ(made.text, "");
}

// A successful write gives SaveCompleted, a caption from ExportTitle, and the same warnings as the
// text; the mark makes the warning list non-empty.
TEST(WaveJsonWrite, WritesAtomicallyAndRefusesWithoutAPath) {
  TempDir dir;
  CPlsDoc doc;
  SmallView(doc);
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 10 H, 20 L"));
  doc.marks.push_back(SMark{});
  const std::string path = dir / "out.json";

  ExportResult result = WriteWaveJson(doc, Every(10), path);
  ASSERT_TRUE(result.done()) << result.message;
  EXPECT_EQ(result.message, msg::SaveCompleted);
  EXPECT_EQ(result.caption, ExportTitle(ExportFormat::WaveJson, path));
  EXPECT_EQ(result.warnings, std::vector<std::string>{std::string(msg::WaveJsonNotWritten)});
  const std::string written = FileBytes(path);
  // The file's bytes must equal MakeWaveJsonText's text exactly, so writing adds nothing of its
  // own.
  EXPECT_EQ(written, MakeWaveJsonText(doc, Every(10)).text);

  result = WriteWaveJson(doc, Every(10), "");
  // An empty path gives no file; the status is Correct with NoOutputFile as the message.
  EXPECT_EQ(result.status, ExportStatus::Correct);
  EXPECT_EQ(result.message, msg::NoOutputFile);

  result = WriteWaveJson(doc, Every(10), dir / "missing/out.json");
  // A directory that does not exist gives OutputNotCreated rather than a write.
  EXPECT_EQ(result.status, ExportStatus::Correct);
  EXPECT_EQ(result.message, msg::OutputNotCreated);

  // A refusal leaves the earlier file as it was.
  result = WriteWaveJson(doc, Every(-1), path);
  // Every(-1) is a negative period, so the export is refused before anything touches the file, and
  // the bytes written earlier stay.
  EXPECT_EQ(result.status, ExportStatus::Correct);
  EXPECT_EQ(FileBytes(path), written);
}

TEST(WaveJsonOptions, StoreAndFromSettingsKeepEveryField) {
  WaveJsonExportOptions options;
  options.period = 2500;
  options.signalText = "A B";
  options.fromOrigin = true;
  options.area = {AREA_RANGE, 1000, 9000, "", ""};
  ExportSettings settings;
  // Store writes every option into the settings and FromSettings reads them back; each field is
  // compared, area as a whole.
  options.Store(settings);
  const WaveJsonExportOptions back = WaveJsonExportOptions::FromSettings(settings);
  EXPECT_EQ(back.period, 2500);
  EXPECT_EQ(back.signalText, "A B");
  EXPECT_TRUE(back.fromOrigin);
  EXPECT_EQ(back.area, options.area);
}

// ---- The renderer reads what we write --------------------------------------------------

// Renders a file with wavedrom-cli; the test fails when the tool is missing.
void ExpectRenders(const TempDir& dir, const std::string& json, const std::string& label) {
  // The tool path comes from the build-time PULSOR_NODE_TOOLS macro.
  const std::string tool = std::string(PULSOR_NODE_TOOLS) + "/wavedrom-cli";
  // A failed ASSERT in a void helper ends only the helper; the failure is still recorded against
  // the calling test.
  ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " is missing: run scripts/install-deps";
  const std::string svg = json + ".svg";
  std::string output;
  // The tool runs inside the temp dir and must exit with 0. Its output is printed on failure.
  EXPECT_EQ(RunTool(dir.path(), {tool, "-i", json, "-s", svg}, output), 0) << label << "\n" << output;
  const std::string picture = FileBytes(svg);
  EXPECT_NE(picture.find("<svg"), std::string::npos) << label << "\n" << output;
  // A picture under 1000 bytes is taken as not drawn, even if it has an svg tag.
  EXPECT_GT(picture.size(), 1000u) << label;
}

// Every hand-worked chart is written to its own file and rendered, so each expected text above is
// also checked as valid WaveJSON.
TEST(WaveJsonPeer, EveryChartOfTheseTestsRenders) {
  TempDir dir;
  int n = 0;
  for (const ChartCase& c : ChartCases()) {
    CPlsDoc doc;
    SmallView(doc);
    c.build(doc);
    const std::string path = dir / (std::string(c.name) + ".json");
    const ExportResult result = WriteWaveJson(doc, c.options, path);
    ASSERT_TRUE(result.done()) << c.name << ": " << result.message;
    ExpectRenders(dir, path, c.name);
    ++n;
  }
  // Proves the loop went over all cases; ChartCases builds a fresh list on each call.
  EXPECT_EQ(n, static_cast<int>(ChartCases().size()));
}

TEST(WaveJsonPeer, TheExampleChartsRender) {
  // The examples directory sits two levels above the test data directory.
  const std::filesystem::path examples =
      std::filesystem::path(PULSOR_TEST_DATA).parent_path().parent_path() / "examples";
  TempDir dir;
  int charts = 0;
  std::error_code error;
  // With an error_code, a missing directory gives an empty loop instead of throwing; the check
  // that at least two charts were seen then fails.
  for (const auto& entry : std::filesystem::directory_iterator(examples, error)) {
    if (entry.path().extension() != ".pzt") continue;
    CPlsDoc doc;
    ASSERT_TRUE(LoadDocumentFile(doc, entry.path().string()).ok()) << entry.path();
    const std::string path = dir / (entry.path().stem().string() + ".json");
    // Default options, so each example is sampled at its own main grid step.
    const ExportResult result = WriteWaveJson(doc, WaveJsonExportOptions{}, path);
    ASSERT_TRUE(result.done()) << entry.path() << ": " << result.message;
    ExpectRenders(dir, path, entry.path().string());
    ++charts;
  }
  EXPECT_GE(charts, 2);
}

// A diagram as people write it, read in and written out again at the same
// period: the same rows, waves and data, and what wavedrom-cli draws.
TEST(WaveJsonRoundTrip, AnImportedDiagramExportsToTheSameSignals) {
  // Reads a diagram in through the WaveJSON reader and writes it back out. Rows, waves, periods
  // and data must survive both ways, and the output must render.
  TempDir dir;
  const std::string source = dir / "in.json";
  {
    std::ofstream out(source);
    // The source is written JSON5-style, with bare keys, single quotes and trailing commas, so
    // NormalizeJson5 must turn it into plain JSON before nlohmann can parse it.
    out << "{signal: [\n"
           "  {name: 'clk', wave: 'p.......'},\n"
           "  {name: 'slow', wave: 'n...', period: 2},\n"
           "  ['ctrl',\n"
           "    {name: 'req', wave: '01..0...'},\n"
           "    {name: 'ack', wave: 'x.1.0.z.'},\n"
           "  ],\n"
           "  {},\n"
           "  {name: 'data', wave: 'x.=.3.x.', data: ['head', 'body']},\n"
           "  {name: 'pull', wave: '0.u.d...'},\n"
           "]}\n";
  }
  CPlsDoc doc;
  WaveJsonImportOptions in;
  // The import and export periods are both 10 ns, so every character maps back to one sample.
  in.period = 10 * kNs;
  const ImportResult read = LoadByWaveJson(doc, source, in);
  ASSERT_TRUE(read.ok) << read.message;
  const std::string target = dir / "out.json";
  const ExportResult written = WriteWaveJson(doc, Every(10), target);
  ASSERT_TRUE(written.done()) << written.message;
  // The streamed front() is evaluated only when the expectation fails, that is when warnings is
  // non-empty.
  EXPECT_TRUE(written.warnings.empty()) << written.warnings.front();

  // Each signal flattened: its full name (groups joined with dots), wave,
  // period and data.
  using Flat = std::vector<std::string>;
  // Flattens nested groups into one string per row. For example, 'req' inside ['ctrl', ...]
  // becomes "ctrl.req 01..0... 1.000000", and {} becomes "  1.000000", since period defaults to 1
  // and std::to_string prints six decimals.
  std::function<void(const nlohmann::json&, const std::string&, Flat&)> flatten =
      [&flatten](const nlohmann::json& items, const std::string& prefix, Flat& rows) {
        for (const nlohmann::json& item : items) {
          if (item.is_array()) {
            // A group array holds its name first, then its items; the items are copied into a
            // vector that converts back to a JSON array for the recursive call.
            flatten(std::vector<nlohmann::json>(item.begin() + 1, item.end()), prefix + item[0].get<std::string>() + ".",
                    rows);
            continue;
          }
          std::string row = prefix + item.value("name", std::string()) + " " + item.value("wave", std::string()) +
                            " " + std::to_string(item.value("period", 1.0));
          // Data entries are appended in order, so an extra, missing or reordered value changes
          // the row string.
          for (const auto& d : item.value("data", nlohmann::json::array())) row += " " + d.get<std::string>();
          rows.push_back(row);
        }
      };
  std::string normalised, reason;
  int64_t line = 0;
  ASSERT_TRUE(NormalizeJson5(FileBytes(source), normalised, line, reason)) << reason;
  Flat before, after;
  flatten(nlohmann::json::parse(normalised)["signal"], "", before);
  flatten(nlohmann::json::parse(FileBytes(target))["signal"], "", after);
  // The two lists are compared in order, so row order, grouping, blank rows and bus data must all
  // come back unchanged.
  EXPECT_EQ(after, before);
  ExpectRenders(dir, target, "round trip");
}

}  // namespace
}  // namespace pulsor
