#include "app/cli/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pulsor {
namespace {

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

CliRun RunWith(std::vector<std::string> args) {
  std::ostringstream out, err;
  int status = RunCommandLine(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(CommandLine, RecognisesItsOwnRuns) {
  EXPECT_FALSE(IsCommandLineRun({}));
  EXPECT_FALSE(IsCommandLineRun({"chart.pzt"}));
  EXPECT_TRUE(IsCommandLineRun({"--help"}));
  EXPECT_TRUE(IsCommandLineRun({"dump", "x.pzt"}));
  EXPECT_TRUE(IsCommandLineRun({"--nonsense"}));
}

TEST(CommandLine, HelpListsEveryCommand) {
  CliRun run = RunWith({"--help"});
  EXPECT_EQ(run.status, kExitOk);
  for (const char* line : {"pulsor [FILE...]", "pulsor dump FILE", "pulsor convert IN OUT [options]",
                           "pulsor render FILE OUT [options]", "pulsor --help, pulsor COMMAND --help"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line;
  }
  CliRun commandHelp = RunWith({"convert", "--help"});
  EXPECT_EQ(commandHelp.status, kExitOk);
  EXPECT_NE(commandHelp.out.find("Usage: pulsor convert IN OUT"), std::string::npos);
}

TEST(CommandLine, UnknownOptionIsAUsageError) {
  CliRun run = RunWith({"--frobnicate"});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_NE(run.err.find("--frobnicate"), std::string::npos);
}

}  // namespace
}  // namespace pulsor

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>

#include "../document/chart_fixture.h"
#include "document/atomic_file.h"
#include "document/document_file.h"

namespace pulsor {
namespace {

namespace fs = std::filesystem;

class CommandLineFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pulsor-cli-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(CommandLineFiles, DumpPrintsEveryRowAsValidJson) {
  CPlsDoc doc;
  testing::FillRichChart(doc);
  std::string chart = Path("rich.pzt");
  ASSERT_TRUE(SaveDocumentFile(doc, chart, nullptr));

  CliRun run = RunWith({"dump", chart});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  QJsonParseError error;
  QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  QJsonObject top = json.object();
  for (const char* key : {"rows", "marks", "comments", "cursors", "originTime", "leftTime", "tickTime",
                          "tickSpacing", "tickStep", "rulerMode", "grids", "hiddenRanges"}) {
    EXPECT_TRUE(top.contains(key)) << key;
  }
  EXPECT_EQ(top["originTime"].toDouble(), 5000);
  EXPECT_EQ(top["grids"].toArray()[1].toObject()["step"].toDouble(), 2500);
  EXPECT_EQ(top["hiddenRanges"].toArray()[0].toArray()[1].toDouble(), 40000);

  QJsonArray rows = top["rows"].toArray();
  ASSERT_EQ(rows.size(), static_cast<int>(doc.signals.size()));
  QJsonObject bus = rows[1].toObject();
  EXPECT_EQ(bus["name"].toString(), QString::fromUtf8("DATA\r\n(second line)"));
  EXPECT_EQ(bus["busWidth"].toInt(), 8);
  EXPECT_EQ(bus["masks"].toArray()[0].toArray()[0].toDouble(), 40000);
  QJsonArray edge = bus["edges"].toArray()[0].toArray();
  ASSERT_EQ(edge.size(), 8);
  EXPECT_EQ(edge[0].toInt(), LV_BUS);
  EXPECT_EQ(edge[2].toString(), "0a");
  EXPECT_EQ(edge[3].toInt(), 0xFF);
  EXPECT_EQ(rows[2].toObject()["kind"].toInt(), KIND_PATTERN);
  EXPECT_EQ(rows[4].toObject()["name"].toString(), QString::fromUtf8("SIN 😀"));
  EXPECT_EQ(top["cursors"].toArray()[0].toObject()["detached"].toInt(), 1);
  EXPECT_EQ(top["marks"].toArray()[1].toObject()["label"].toString(), QString::fromUtf8("マーク"));
}

TEST_F(CommandLineFiles, NumbersReadBackExactly) {
  CPlsDoc doc;
  doc.timeAxis.originTime = 0.1 + 0.2;  // not a short decimal
  doc.timeAxis.leftTime = 1e-300;
  std::string chart = Path("numbers.pzt");
  ASSERT_TRUE(SaveDocumentFile(doc, chart, nullptr));
  CliRun run = RunWith({"dump", chart});
  ASSERT_EQ(run.status, kExitOk);
  QJsonObject top = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  EXPECT_EQ(top["originTime"].toDouble(), 0.1 + 0.2);
}

TEST_F(CommandLineFiles, ConvertChartToChartKeepsTheBytes) {
  CPlsDoc doc;
  testing::FillRichChart(doc);
  std::string in = Path("in.pzt"), out = Path("out.pzt");
  ASSERT_TRUE(SaveDocumentFile(doc, in, nullptr));
  CliRun run = RunWith({"convert", in, out});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  std::string a, b;
  ASSERT_TRUE(ReadWholeFile(in, a));
  ASSERT_TRUE(ReadWholeFile(out, b));
  EXPECT_EQ(a, b);
}

TEST_F(CommandLineFiles, FailuresAndUsageErrors) {
  std::string notChart = Path("notes.txt");
  ASSERT_TRUE(WriteFileAtomically(notChart, "hello, world\n"));
  std::string empty = Path("empty.pzt");
  ASSERT_TRUE(WriteFileAtomically(empty, ""));
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"dump", notChart}, kExitFailed, "指定されたﾌｧｲﾙを開くことができませんでした。"},
      {{"dump", empty}, kExitFailed, "empty"},
      {{"dump", Path("missing.pzt")}, kExitFailed, "missing.pzt"},
      {{"dump"}, kExitUsage, "expects one FILE"},
      {{"dump", "a", "b"}, kExitUsage, "expects one FILE"},
      {{"dump", "--colour", "a"}, kExitUsage, "unknown option --colour"},
      {{"convert", "a.pzt"}, kExitUsage, "expects IN and OUT"},
      {{"convert", "a.pzt", "b.pzt", "--to"}, kExitUsage, "missing value after --to"},
      {{"dump", notChart, "--from", "xyz"}, kExitFailed, "no reader for 'xyz'"},
      {{"convert", notChart, Path("out.xyz")}, kExitFailed, "指定されたﾌｧｲﾙを開くことができませんでした。"},
      {{"dump", Path("run.wlf")}, kExitFailed, "--wlf2vcd"},
  };
  for (const Case& c : cases) {
    CliRun run = RunWith(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
}


TEST_F(CommandLineFiles, ImportsAVcdFromASimulator) {
  CliRun run = RunWith({"dump", std::string(PULSOR_TEST_DATA) + "/vcd/counter_iverilog.vcd"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  QJsonObject top = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  EXPECT_GT(top["rows"].toArray().size(), 1);
}

TEST_F(CommandLineFiles, ConvertsAChartToVhdlAndVerilog) {
  CPlsDoc doc;
  CSignal row;
  row.name = "A";
  row.edges = {testing::Edge(0, LV_L), testing::Edge(10000, LV_H), testing::Edge(30000, LV_L)};
  doc.AppendSignal(row);
  std::string chart = Path("hdl.pzt");
  ASSERT_TRUE(SaveDocumentFile(doc, chart, nullptr));

  CliRun vhdl = RunWith({"convert", chart, Path("out.vhd"), "--signals", "A", "--unit", "ns"});
  ASSERT_EQ(vhdl.status, kExitOk) << vhdl.err;
  std::string text;
  ASSERT_TRUE(ReadWholeFile(Path("out.vhd"), text));
  EXPECT_NE(text.find("wait for 10 ns;"), std::string::npos) << text;

  CliRun verilog = RunWith({"convert", chart, Path("out.v"), "--signals", "A", "--timescale", "1ns"});
  ASSERT_EQ(verilog.status, kExitOk) << verilog.err;
  ASSERT_TRUE(ReadWholeFile(Path("out.v"), text));
  EXPECT_EQ(text.rfind("`timescale 1ns", 0), 0u) << text;

  CliRun unknown = RunWith({"convert", chart, Path("out.v"), "--signals", "NOPE"});
  EXPECT_EQ(unknown.status, kExitFailed);
  EXPECT_NE(unknown.err.find("NOPE"), std::string::npos) << unknown.err;
  CliRun badUnit = RunWith({"convert", chart, Path("out.vhd"), "--signals", "A", "--unit", "fortnight"});
  EXPECT_EQ(badUnit.status, kExitUsage);

  CliRun eps = RunWith({"convert", chart, Path("out.eps"), "--range", "5ns:25ns"});
  ASSERT_EQ(eps.status, kExitOk) << eps.err;
  ASSERT_TRUE(ReadWholeFile(Path("out.eps"), text));
  EXPECT_EQ(text.rfind("%!\r\n", 0), 0u);
  CliRun wrongRange = RunWith({"convert", chart, Path("bad.eps"), "--range", "50ns:60ns"});
  EXPECT_EQ(wrongRange.status, kExitFailed);
  EXPECT_NE(wrongRange.err.find("処理対象の時間範囲"), std::string::npos) << wrongRange.err;
}

TEST_F(CommandLineFiles, ReadsWlfThroughAConverterProgram) {
  ASSERT_TRUE(WriteFileAtomically(Path("run.wlf"), "a WLF file"));
  // A converter that copies a known VCD to the file after -o, and one that
  // writes nothing.
  std::string vcd = std::string(PULSOR_TEST_DATA) + "/vcd/counter_iverilog.vcd";
  std::string good = Path("wlf2vcd");
  ASSERT_TRUE(WriteFileAtomically(good, "#!/bin/sh\n[ \"$2\" = -o ] || exit 3\ncp '" + vcd + "' \"$3\"\n"));
  std::string silent = Path("silent");
  ASSERT_TRUE(WriteFileAtomically(silent, "#!/bin/sh\nexit 0\n"));
  fs::permissions(good, fs::perms::owner_all);
  fs::permissions(silent, fs::perms::owner_all);

  CliRun run = RunWith({"dump", Path("run.wlf"), "--wlf2vcd", good});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  QJsonObject top = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  EXPECT_GT(top["rows"].toArray().size(), 1);
  EXPECT_FALSE(fs::exists(dir_ / "wlf2vcd_temp.vcd"));

  CliRun nothing = RunWith({"dump", Path("run.wlf"), "--wlf2vcd", silent});
  EXPECT_EQ(nothing.status, kExitFailed);
  EXPECT_NE(nothing.err.find("(wlf2vcd2)"), std::string::npos) << nothing.err;
}

}  // namespace
}  // namespace pulsor
