/*
 * Tests the export of one logic row as a text table for circuit simulators. Each line holds a time
 * in seconds and a voltage taken from a VoltageProfile. Edges are spread around their change
 * points by the rise and fall widths and percents, and lines stop at the profile's range. Errors
 * appear as marks in the voltage column, and refusals write no file. The fixture adds the row,
 * rebuilds the profiles and saves through profile 0. Other tests cover paths, a full disk,
 * editing, copying and importing profiles, and an ngspice run that reads the table back.
 */
#include "export/analog_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../document/scratch_mount.h"
#include "export/export_messages.h"
#include "export_test_support.h"
#include "model/signal.h"

namespace pulsor {
namespace {

using testing::FileBytes;
using testing::OnPath;
using testing::NamedRow;
using testing::RunTool;
using testing::TempDir;

// Document times per nanosecond. Widths and ranges in profiles use the same unit.
constexpr double kNs = 1000.0;

// Low 0 V, High 3.3 V, rise 1ns at 50 %, fall 2ns at 25 %, range 0 to 100ns.
VoltageProfile ThreeVolts() {
  VoltageProfile p;
  p.level0 = 0.0;
  p.level3 = 3.3;
  p.riseWidth = 1 * kNs;
  p.fallWidth = 2 * kNs;
  p.risePercent = 50;
  p.fallPercent = 25;
  p.from = 0;
  p.to = 100 * kNs;
  return p;
}

// A chart of one logic row "A" whose view ends before its waveform.
class AnalogChart : public ::testing::Test {
 protected:
  // 256 pixels at 150 pixels per 1e4 ps end the view well before the waveform does. The name's
  // second line checks that messages use only "A".
  void Use(const std::string& wave) {
    doc.viewWidth = 256;
    doc.timeAxis.tickTime = 1e4;
    doc.timeAxis.tickSpacing = 150;
    doc.AppendSignal(NamedRow(KIND_SIGNAL, "A\r\nsecond line", wave));
    // Makes a profile for each eligible row, so profile 0 belongs to "A".
    RebuildVoltageProfiles(doc.signals, doc.exportSettings.voltageProfiles);
  }
  AnalogSignalResult Save(const VoltageProfile& values, const std::string& name = "a.dat") {
    // Starts from the row's own profile so it keeps its name and id, then takes the test's values.
    VoltageProfile profile = doc.exportSettings.voltageProfiles.at(0);
    CopyProfileValues(values, profile);
    return SaveAsTextAnalog1(doc, profile, dir / name);
  }

  CPlsDoc doc;
  TempDir dir;
};

// Pads the time field to the next multiple of 16 characters, so "0E+0" gets 12 spaces. A positive
// voltage is passed with a leading space where a minus sign would go.
std::string Line(const std::string& time, const std::string& rest) {
  std::string field = time;
  field.append(16 - field.size() % 16, ' ');
  return field + rest + "\r\n";
}

// ---- Tables -------------------------------------------------------------------------

TEST_F(AnalogChart, EdgesAroundTheirChangePointsEndingAtTheRange) {
  // A 1 ns rise with 50 % before its change point runs from 9.5 to 10.5 ns. A 2 ns fall with 25 %
  // before 50 ns runs from 49.5 to 51.5 ns. The range ends the table at 100 ns, so the point at
  // 120 is never reached.
  Use("0 L, 10 H, 50 L, 120 L");
  const AnalogSignalResult result = Save(ThreeVolts());
  EXPECT_FALSE(result.failed);
  EXPECT_TRUE(result.messages.empty());
  const std::string expected = "0E+0             0\r\n"
                               "9.5E-9           0\r\n"
                               "1.05E-8          3.3\r\n"
                               "4.95E-8          3.3\r\n"
                               "5.15E-8          0\r\n"
                               "1E-7             0\r\n";
  EXPECT_EQ(result.table, expected);
  EXPECT_EQ(FileBytes(dir / "a.dat"), expected);
}

// Up to six decimals with trailing zeros dropped and no padding in the exponent. 9.9999996e-9
// rounds to a mantissa of 10 and is kept as "10E-9".
TEST(AnalogTimeField, ScientificWithSixDecimalsAndAShortExponent) {
  struct Case {
    double seconds;
    const char* field;
  };
  const Case cases[] = {
      {0.0, "0E+0"},           {1e-9, "1E-9"},          {12.5e-9, "1.25E-8"},   {1.5e-6, "1.5E-6"},
      {-5e-9, "-5E-9"},        {1.2345678e-9, "1.234568E-9"}, {-1.2345678e-9, "-1.234568E-9"},
      {9.9999996e-9, "10E-9"}, {123.0, "1.23E+2"},     {1e-100, "1E-100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    std::string expected = c.field;
    expected.append(16 - expected.size() % 16, ' ');
    EXPECT_EQ(AnalogTimeField(c.seconds), expected);
  }
  int internal = -1;
  // NaN gives an empty field and sets the optional out value to 0.
  EXPECT_EQ(AnalogTimeField(std::nan(""), &internal), "");
  EXPECT_EQ(internal, 0);
}

TEST_F(AnalogChart, AnEdgeStartingBeforeTheRangeStartIsATimingError) {
  Use("0 L, 10 H, 120 L");
  VoltageProfile p = ThreeVolts();
  // A 30 ns rise centred on 10 ns starts at -5 ns, before the range. The line is still written but
  // marked, and the whole save counts as failed.
  p.riseWidth = 30 * kNs;
  const AnalogSignalResult result = Save(p);
  EXPECT_EQ(result.table, Line("0E+0", " 0") + Line("-5E-9", " 0 TimingError") + Line("2.5E-8", " 3.3") +
                              Line("1E-7", " 3.3"));
  EXPECT_TRUE(result.failed);
  EXPECT_EQ(result.messages, (std::vector<std::string>{std::string(msg::AnalogTimingError),
                                                       FillText(msg::AnalogConversionFailed, "A")}));
  EXPECT_TRUE(result.written);
}

TEST_F(AnalogChart, SlowChangesArePointsAtTheirEnds) {
  // A slow rise from 10 to 20ns, a slow fall from 40 to 60ns; the end of the
  // waveform ends the table before the range does.
  Use("0 L, 10 ALH, 20 H, 40 AHL, 60 L, 80 L");
  const AnalogSignalResult result = Save(ThreeVolts());
  EXPECT_FALSE(result.failed);
  // A slow change gives points only at its two change points, with a straight run between them.
  // The last point at 80 ns ends the table before the 100 ns range.
  EXPECT_EQ(result.table, Line("0E+0", " 0") + Line("1E-8", " 0") + Line("2E-8", " 3.3") + Line("4E-8", " 3.3") +
                              Line("6E-8", " 0") + Line("8E-8", " 0"));
}

TEST_F(AnalogChart, ASlowRiseFromHighFallsFirstAndALevelAfterItIsAFall) {
  // H then a slow rise: a fall edge to L at 10ns; the slow rise reaches H at
  // 30ns where Q1 follows: a fall edge from H to Q1.
  Use("0 H, 10 ALH, 30 Q1, 120 Q1");
  VoltageProfile p = ThreeVolts();
  p.level1 = 1.0;
  p.level0 = -1.5;
  const AnalogSignalResult result = Save(p);
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(result.table, Line("0E+0", " 3.3") + Line("9.5E-9", " 3.3") + Line("1.15E-8", "-1.5") +
                              Line("2.95E-8", " 3.3") + Line("3.15E-8", " 1") + Line("1E-7", " 1"));
}

TEST_F(AnalogChart, HighImpedanceGivesLogicErrorsAtItsStartAndEnd) {
  // Z has no voltage, so its start and end lines carry LogicError instead of a level.
  Use("0 L, 10 Z, 20 L, 120 L");
  const AnalogSignalResult result = Save(ThreeVolts());
  EXPECT_EQ(result.table, Line("0E+0", " 0") + Line("1E-8", " LogicError") + Line("2E-8", " LogicError") +
                              Line("1E-7", " 0"));
  EXPECT_TRUE(result.failed);
  EXPECT_EQ(result.messages, (std::vector<std::string>{std::string(msg::AnalogLogicError),
                                                       FillText(msg::AnalogConversionFailed, "A")}));
}

TEST_F(AnalogChart, AMissingVoltageIsMarkedOnEveryLineAndToldOnce) {
  // Quad value 1 has no voltage; the start line counts like any other.
  Use("0 Q1, 10 H, 20 Q1, 120 Q1");
  const AnalogSignalResult result = Save(ThreeVolts());
  EXPECT_EQ(result.table, Line("0E+0", " VoltageError(Quad1)") + Line("9.5E-9", " VoltageError(Quad1)") +
                              Line("1.05E-8", " 3.3") + Line("1.95E-8", " 3.3") +
                              Line("2.15E-8", " VoltageError(Quad1)") + Line("1E-7", " VoltageError(Quad1)"));
  EXPECT_EQ(result.messages, (std::vector<std::string>{std::string(msg::AnalogQuad1Missing),
                                                       FillText(msg::AnalogConversionFailed, "A")}));
}

// Each refusal gives exactly one message naming the row, and no file is created.
TEST_F(AnalogChart, EveryRefusalNamesTheSignalAndWritesNothing) {
  struct Case {
    const char* what;
    std::string wave;
    void (*change)(VoltageProfile&);
    std::string_view message;
  };
  const Case cases[] = {
      {"one change point", "0 L", [](VoltageProfile&) {}, msg::AnalogNoWave},
      {"range reversed", "0 L, 10 H, 120 L", [](VoltageProfile& p) { p.from = 200 * kNs; }, msg::AnalogBadRange},
      {"range empty", "0 L, 10 H, 120 L", [](VoltageProfile& p) { p.to = 0; }, msg::AnalogBadRange},
      {"range before zero", "0 L, 10 H, 120 L", [](VoltageProfile& p) { p.from = -1; }, msg::AnalogBadRange},
      {"Low 5 High 0", "0 L, 10 H, 120 L",
       [](VoltageProfile& p) {
         p.level0 = 5;
         p.level3 = 0;
       },
       msg::AnalogBadLevels},
      {"one level", "0 L, 10 H, 120 L", [](VoltageProfile& p) { p.level3 = VoltageProfile::kNoLevel; },
       msg::AnalogTooFewLevels},
      {"rise percent", "0 L, 10 H, 120 L", [](VoltageProfile& p) { p.risePercent = 100.5; },
       msg::AnalogBadRisePercent},
      {"rise width", "0 L, 10 H, 120 L", [](VoltageProfile& p) { p.riseWidth = -1; }, msg::AnalogBadRiseWidth},
      {"fall percent", "0 L, 10 H, 120 L", [](VoltageProfile& p) { p.fallPercent = -0.1; },
       msg::AnalogBadFallPercent},
      {"fall width", "0 L, 10 H, 120 L", [](VoltageProfile& p) { p.fallWidth = 0; }, msg::AnalogBadFallWidth},
      {"range after the waveform", "0 L, 10 H, 120 L",
       [](VoltageProfile& p) {
         p.from = 130 * kNs;
         p.to = 140 * kNs;
       },
       msg::AnalogNoWaveInRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts again with a single row "A".
    doc.signals.clear();
    Use(c.wave);
    VoltageProfile p = ThreeVolts();
    c.change(p);
    const std::string path = dir / "refused.dat";
    const AnalogSignalResult result = Save(p, "refused.dat");
    EXPECT_TRUE(result.failed);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.messages, std::vector<std::string>{FillText(c.message, "A")});
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

TEST_F(AnalogChart, ThePathGetsDatWhenItHasNoExtension) {
  Use("0 L, 10 H, 120 L");
  // ".dat" is added when the last path part has no extension or ends in a bare dot. A dot in a
  // folder name does not count.
  EXPECT_EQ(AnalogOutputPath("/x/out"), "/x/out.dat");
  EXPECT_EQ(AnalogOutputPath("/x/out."), "/x/out.dat");
  EXPECT_EQ(AnalogOutputPath("/x.d/out"), "/x.d/out.dat");
  EXPECT_EQ(AnalogOutputPath("/x/out.txt"), "/x/out.txt");
  EXPECT_FALSE(Save(ThreeVolts(), "plain").failed);
  EXPECT_TRUE(std::filesystem::exists(dir / "plain.dat"));
  EXPECT_FALSE(std::filesystem::exists(dir / "plain"));
}

TEST_F(AnalogChart, AFileThatCannotBeCreatedNamesTheChosenPath) {
  Use("0 L, 10 H, 120 L");
  // The folder does not exist, so the file cannot be created. The message names the path with its
  // .dat.
  const AnalogSignalResult result = Save(ThreeVolts(), "missing/a.dat");
  EXPECT_EQ(result.messages, std::vector<std::string>{FillText(msg::AnalogNotCreated, dir / "missing/a.dat")});
}

// ---- The export ------------------------------------------------------------------------

TEST_F(AnalogChart, TheExportWritesTheSelectedProfileAndCountsFailures) {
  Use("0 L, 10 H, 50 L, 120 L");
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "B", "0 L, 10 Z, 120 L"));
  RebuildVoltageProfiles(doc.signals, doc.exportSettings.voltageProfiles);
  // Both profiles get the same values, so only the rows decide the outcome.
  for (VoltageProfile& p : doc.exportSettings.voltageProfiles) CopyProfileValues(ThreeVolts(), p);

  EXPECT_EQ(WriteAnalog(doc, AnalogExportOptions{-1}, dir / "x.dat").message, msg::AnalogNoSelection);

  // No extension is given, so the table goes to a.dat.
  const ExportResult done = WriteAnalog(doc, AnalogExportOptions{0}, dir / "a");
  EXPECT_TRUE(done.done());
  EXPECT_EQ(done.caption, ExportTitle(ExportFormat::Analog, dir / "a"));
  EXPECT_NE(FileBytes(dir / "a.dat").find("1.05E-8          3.3\r\n"), std::string::npos);

  // B's Z makes the table contain errors. The export still counts as Correct, with a message
  // counting one error and the row's messages as warnings.
  const ExportResult failed = WriteAnalog(doc, AnalogExportOptions{1}, dir / "b.dat");
  EXPECT_EQ(failed.status, ExportStatus::Correct);
  EXPECT_EQ(failed.message, "処理中に1個のエラーが発生しました。");
  EXPECT_EQ(failed.warnings, (std::vector<std::string>{std::string(msg::AnalogLogicError),
                                                       FillText(msg::AnalogConversionFailed, "B")}));
  EXPECT_TRUE(std::filesystem::exists(dir / "b.dat"));
}

TEST(AnalogWriterDisk, AFullDiskKeepsThePreviousFile) {
  // A real tmpfs makes the write fail with a full disk. Without root the test is skipped.
  testing::ScratchMount disk("128k");
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  CPlsDoc doc;
  doc.viewWidth = 256;
  doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 10 H, 50 L, 120 L"));
  RebuildVoltageProfiles(doc.signals, doc.exportSettings.voltageProfiles);
  CopyProfileValues(ThreeVolts(), doc.exportSettings.voltageProfiles[0]);
  const std::string target = disk / "a.dat";
  ASSERT_TRUE(WriteFileAtomically(target, "old\n"));
  // The old file is written before the disk is filled. Afterwards it must be unchanged, with
  // nothing left beside it.
  ASSERT_TRUE(disk.Fill());
  const ExportResult result = WriteAnalog(doc, AnalogExportOptions{0}, target);
  EXPECT_EQ(result.warnings, std::vector<std::string>{FillText(msg::AnalogNotCreated, target)});
  EXPECT_EQ(FileBytes(target), "old\n");
  EXPECT_EQ(disk.Entries(), std::vector<std::string>{"a.dat"});
}

// ---- Profiles -------------------------------------------------------------------------

TEST(VoltageProfiles, RebuiltFromTheEligibleRowsKeepingValuesByName) {
  RowList rows;
  rows.push_back(NamedRow(KIND_SIGNAL, "A", "0 L, 10 H"));
  rows.push_back(NamedRow(KIND_BUS, "D", "0 =1, 10 =2", 8));
  rows.push_back(NamedRow(KIND_CLOCK, "CLK\r\nmain", "0 L, 10 H"));
  rows.push_back(NamedRow(KIND_SIGNAL, "", "0 L, 10 H"));
  rows.push_back(NamedRow(KIND_SIGNAL, "A", "0 L, 10 H"));
  std::vector<VoltageProfile> profiles(3);
  profiles[0].name = "Gone";
  profiles[0].level0 = 7;
  // Values follow the name. The first old CLK profile gives level3 5, while "Gone" is dropped and
  // "A" starts with no levels.
  profiles[1].name = "CLK";
  profiles[1].id = 9;
  profiles[1].level3 = 5;
  profiles[2].name = "CLK";
  profiles[2].level3 = 6;
  RebuildVoltageProfiles(rows, profiles);
  ASSERT_EQ(profiles.size(), 3u);
  EXPECT_EQ(profiles[0].name, "A");
  EXPECT_EQ(profiles[0].id, 0);
  EXPECT_EQ(profiles[0].level0, VoltageProfile::kNoLevel);
  EXPECT_EQ(profiles[1].name, "CLK");
  EXPECT_EQ(profiles[1].id, 2);
  EXPECT_EQ(profiles[1].level3, 5);  // the first old profile of that name
  EXPECT_EQ(profiles[2].name, "A");
  EXPECT_EQ(profiles[2].id, 4);
}

// Each field is set from a typed text and shown again. Levels read empty as no level and garbage
// as 0. Widths read garbage as -1, which shows as empty.
TEST(VoltageProfiles, EditTextsShowAndReadBack) {
  struct Case {
    ProfileField field;
    const char* typed;
    double stored;
    const char* shown;
  };
  const Case cases[] = {
      {ProfileField::High, "3.3", 3.3, "3.3"},
      {ProfileField::Low, "", VoltageProfile::kNoLevel, ""},
      {ProfileField::Quad1, "abc", 0.0, "0"},
      {ProfileField::RiseWidth, "1.5ns", 1500, "1.5ns"},
      {ProfileField::FallWidth, "fast", -1, ""},
      {ProfileField::RisePercent, "25", 25, "25"},
      {ProfileField::FallPercent, "", 0, "0"},
      {ProfileField::From, "2us", 2e6, "2us"},
      {ProfileField::To, "later", 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    VoltageProfile p;
    // Non-default starting values, so a field set to 0 or to no level is visible.
    p.level0 = p.level1 = p.level3 = 1;
    p.from = p.to = 5;
    SetProfileField(p, c.field, c.typed);
    // The order follows ProfileField, so the field's enum value indexes its stored value.
    const double stored[] = {p.level3, p.level2, p.level1, p.level0, p.riseWidth,
                             p.fallWidth, p.risePercent, p.fallPercent, p.from, p.to};
    EXPECT_EQ(stored[static_cast<int>(c.field)], c.stored);
    EXPECT_EQ(ProfileFieldText(p, c.field), c.shown);
    VoltageProfile expected = p;
    // Typing the shown text again must give the same profile.
    SetProfileField(expected, c.field, c.shown);  // what is shown reads back the same
    EXPECT_EQ(p, expected);
  }
  VoltageProfile p;
  SetProfileField(p, ProfileField::Quad2, "-0.5");
  EXPECT_EQ(p.level2, -0.5);
}

TEST(VoltageProfiles, CopiedValuesKeepNameAndIdAndNeedADestination) {
  std::vector<VoltageProfile> profiles(3);
  for (int i = 0; i < 3; ++i) {
    profiles[static_cast<size_t>(i)].name = std::string(1, static_cast<char>('A' + i));
    profiles[static_cast<size_t>(i)].id = i;
  }
  VoltageProfile source = ThreeVolts();
  source.name = "S";
  // No destinations: nothing is copied and the call returns false.
  EXPECT_FALSE(CopyProfileTo(source, profiles, {}));
  EXPECT_EQ(profiles[0].level3, VoltageProfile::kNoLevel);
  // Only the listed profiles get the values, and each keeps its own name and id.
  EXPECT_TRUE(CopyProfileTo(source, profiles, {0, 2}));
  EXPECT_EQ(profiles[0].level3, 3.3);
  EXPECT_EQ(profiles[0].name, "A");
  EXPECT_EQ(profiles[2].id, 2);
  EXPECT_EQ(profiles[2].to, 100 * kNs);
  EXPECT_EQ(profiles[1].level3, VoltageProfile::kNoLevel);
}

TEST(VoltageProfiles, ImportedFromASettingsFileUnderTheFilesName) {
  TempDir dir;
  const std::string path = dir / "lab.cfg";
  // LEVEL0 before the first NAME belongs to no profile. A blank line does not end the profile.
  ASSERT_TRUE(WriteFileAtomically(path,
                                  "VEPROFILE.LEVEL0=9\r\n"
                                  "VEPROFILE.NAME=A\r\nVEPROFILE.ID=4\r\nVEPROFILE.LEVEL3=3.300000\r\n\r\n"
                                  "VEPROFILE.NAME=CLK\r\nVEPROFILE.RWIDTH=1000\r\n"));
  const ImportedProfiles imported = ImportVoltageProfiles(path);
  ASSERT_TRUE(imported.ok);
  ASSERT_EQ(imported.profiles.size(), 2u);
  // An imported name is the quoted file name, a dot and the name from the file.
  EXPECT_EQ(imported.profiles[0].name, "\"lab.cfg\".A");
  EXPECT_EQ(imported.profiles[0].level3, 3.3);
  EXPECT_EQ(imported.profiles[0].level0, VoltageProfile::kNoLevel);
  EXPECT_EQ(imported.profiles[1].name, "\"lab.cfg\".CLK");
  EXPECT_EQ(imported.profiles[1].riseWidth, 1000);

  // A missing file gives no profiles and reports SettingsNotRead.
  const ImportedProfiles missing = ImportVoltageProfiles(dir / "none.cfg");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.message, msg::SettingsNotRead);
  EXPECT_TRUE(missing.profiles.empty());
}

// ---- Through a circuit simulator -----------------------------------------------------------

// ngspice's file source reads the table as it is (time and value per line)
// and drives a node with it; the measured voltages between edges are the
// profile's levels, and halfway up a rise the ramp is halfway.
TEST_F(AnalogChart, NgspiceDrivesANodeWithTheTable) {
  ASSERT_TRUE(OnPath("ngspice")) << "ngspice is missing: run scripts/install-deps";
  // The points between edges measure the four levels. A 2 ns rise at 50 % puts 1.65 V, half of
  // 3.3, exactly at 10 ns.
  Use("0 L, 10 H, 30 Q2, 50 L, 70 Q1, 120 Q1");
  VoltageProfile p = ThreeVolts();
  p.level1 = 1.2;
  p.level2 = 2.5;
  p.riseWidth = 2 * kNs;
  ASSERT_FALSE(Save(p, "wave.dat").failed);
  // The file source reads wave.dat from the run folder and drives n1 across a 1k load. Each .meas
  // samples v(n1) at one time.
  ASSERT_TRUE(WriteFileAtomically(dir / "wave.cir",
                                  "analog table\n"
                                  "a1 %v([n1]) src\n"
                                  ".model src filesource (file=\"wave.dat\" amploffset=[0] amplscale=[1]"
                                  " timeoffset=0 timescale=1 timerelative=false amplstep=false)\n"
                                  "r1 n1 0 1k\n"
                                  ".tran 0.1n 100n\n"
                                  ".meas tran low0 find v(n1) at=5n\n"
                                  ".meas tran ramp find v(n1) at=10n\n"
                                  ".meas tran high find v(n1) at=20n\n"
                                  ".meas tran quad2 find v(n1) at=40n\n"
                                  ".meas tran low1 find v(n1) at=60n\n"
                                  ".meas tran quad1 find v(n1) at=90n\n"
                                  ".end\n"));
  std::string output;
  ASSERT_EQ(RunTool(dir.path(), {"ngspice", "-b", "wave.cir"}, output), 0) << output;
  // Finds the "name = value" line ngspice prints. A missing measurement fails the test and returns
  // a value no EXPECT_NEAR can accept.
  auto measured = [&](const std::string& name) {
    const size_t at = output.find("\n" + name + " ");
    if (at == std::string::npos) {
      ADD_FAILURE() << name << " not measured:\n" << output;
      return -1e9;
    }
    const size_t eq = output.find('=', at);
    return std::atof(output.c_str() + eq + 1);
  };
  EXPECT_NEAR(measured("low0"), 0.0, 1e-6);
  EXPECT_NEAR(measured("ramp"), 1.65, 1e-3);
  EXPECT_NEAR(measured("high"), 3.3, 1e-6);
  EXPECT_NEAR(measured("quad2"), 2.5, 1e-6);
  EXPECT_NEAR(measured("low1"), 0.0, 1e-6);
  EXPECT_NEAR(measured("quad1"), 1.2, 1e-6);
}

}  // namespace
}  // namespace pulsor
