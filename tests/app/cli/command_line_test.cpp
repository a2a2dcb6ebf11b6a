/*
 * Tests the command-line side of the program by running RunCommandLine in the same process, with
 * standard output and standard error caught in string streams, and checking the status, the text
 * on each stream and the files written. The first tests need no files and cover how arguments are
 * told apart: command or editor files, help and version, usage errors. The CommandLineFiles
 * fixture then gives each test process its own temporary folder, where tests save charts with
 * SaveDocumentFile, run dump, convert, render or compare on them, and read the results back as
 * JSON, bytes or loaded charts.
 */
#include "app/cli/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pulsor {
namespace {

// One run's results: the status RunCommandLine returned and everything it wrote to each stream,
// kept apart so a test can demand that one of them stays empty.
struct CliRun {
  int status;
  std::string out;
  std::string err;
};

// Takes the arguments without the program name, as RunCommandLine receives them. Nothing reaches
// the real console, so each test can search the captured text.
CliRun RunWith(std::vector<std::string> args) {
  std::ostringstream out, err;
  int status = RunCommandLine(args, out, err);
  return {status, out.str(), err.str()};
}

// A lone file name is left to the editor, while a command name or anything starting with '-' makes
// a command-line run, even an option nobody knows, so the command line can report it rather than
// the editor trying to open it.
TEST(CommandLine, RecognisesItsOwnRuns) {
  EXPECT_FALSE(IsCommandLineRun({}));
  EXPECT_FALSE(IsCommandLineRun({"chart.pzt"}));
  EXPECT_TRUE(IsCommandLineRun({"--help"}));
  EXPECT_TRUE(IsCommandLineRun({"dump", "x.pzt"}));
  EXPECT_TRUE(IsCommandLineRun({"--nonsense"}));
}

// The misspelt word is not opened as a file. The error quotes it back and names the nearest real
// command, so the user sees both what went wrong and what was probably meant.
TEST(CommandLine, AMistypedCommandIsReportedNotOpened) {
  CliRun run = RunWith({"comapre", "a.pzt", "b.pzt", "out.pzt"});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_NE(run.err.find("unknown command 'comapre'"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("compare"), std::string::npos) << run.err;
}

// The program's help carries one usage line for each command, ending with the help line itself. A
// command followed by --help prints only that command's usage.
TEST(CommandLine, HelpListsEveryCommand) {
  CliRun run = RunWith({"--help"});
  EXPECT_EQ(run.status, kExitOk);
  for (const char* line : {"pulsor [FILE...]", "pulsor dump FILE", "pulsor convert IN OUT [options]",
                           "pulsor render FILE OUT [options]", "pulsor compare A B OUT [options]",
                           "pulsor --help, pulsor COMMAND --help"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line;
  }
  // Help for a single command begins with its own "Usage:" line instead of the program's list.
  CliRun commandHelp = RunWith({"convert", "--help"});
  EXPECT_EQ(commandHelp.status, kExitOk);
  EXPECT_NE(commandHelp.out.find("Usage: pulsor convert IN OUT"), std::string::npos);
}

// An option before any command is still a command-line run, so it ends as a usage error that
// quotes the option, and no editor opens.
TEST(CommandLine, UnknownOptionIsAUsageError) {
  CliRun run = RunWith({"--frobnicate"});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_NE(run.err.find("--frobnicate"), std::string::npos);
}

// Every command and the program itself answer --help, -h and --version on
// standard output with status 0; a command's help lists each of its options.
TEST(CommandLine, HelpAndVersionForTheProgramAndEachCommand) {
  // Each case pairs the arguments with one piece of text that must appear on standard output.
  // Several cases use the same command so that one option from each part of its help gets checked.
  const struct {
    std::vector<std::string> args;
    const char* shown;
  } cases[] = {
      {{"--version"}, "pulsor 0."},
      {{"-h"}, "pulsor convert IN OUT [options]"},
      {{"dump", "--version"}, "pulsor 0."},
      {{"dump", "-h"}, "Usage: pulsor dump FILE"},
      {{"dump", "--help"}, "--wlf2vcd PATH"},
      {{"convert", "--version"}, "pulsor 0."},
      {{"convert", "--help"}, "--range FROM:TO"},
      {{"convert", "-h"}, "--from-origin"},
      {{"render", "--version"}, "pulsor 0."},
      {{"render", "--help"}, "Usage: pulsor render FILE OUT"},
      {{"render", "-h"}, "--width N"},
      {{"render", "--help"}, "--monochrome"},
      // Help wins over what else is wrong with the line.
      {{"convert", "only-in.pzt", "--help"}, "--timescale SCALE"},
  };
  // Standard error must stay empty even in the last case, where a second positional argument is
  // missing. Help is answered before the argument count is checked.
  for (const auto& c : cases) {
    CliRun run = RunWith(c.args);
    // The last argument is enough to tell the cases apart in a failure report, since each case
    // ends with a different flag or file name.
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
    EXPECT_TRUE(run.err.empty()) << run.err;
  }
  // The help options themselves are listed in every command's help, so each command documents -h,
  // --help and --version.
  for (const char* command : {"dump", "convert", "render"}) {
    const std::string help = RunWith({command, "--help"}).out;
    for (const char* option : {"-h, --help", "--version"}) {
      EXPECT_NE(help.find(option), std::string::npos) << command << " " << option;
    }
  }
}

// A usage error names what is wrong in the words the user typed and exits
// with 2; options of one command are not taken by another.
TEST(CommandLine, UsageErrorsNameTheOption) {
  // The cases cover an unknown option on its own, with "=value" and with a separate value, each
  // naming only the option. They also cover an option of convert given to render or dump, a flag
  // given a value, a value missing at the end, and numbers that are not text or not positive, as
  // with --height 0.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--frobnicate=3"}, "unknown option --frobnicate"},
      {{"-q"}, "unknown option -q"},
      {{"convert", "a.pzt", "b.vhd", "--colour=red"}, "unknown option --colour"},
      {{"convert", "a.pzt", "b.vhd", "--colour", "red"}, "unknown option --colour"},
      {{"render", "a.pzt", "b.png", "-x"}, "unknown option -x"},
      {{"dump", "a.pzt", "--fit"}, "unknown option --fit"},
      {{"render", "a.pzt", "b.png", "--signals", "A"}, "unknown option --signals"},
      {{"render", "a.pzt", "b.png", "--fit=yes"}, "Unexpected value after '--fit'"},
      {{"render", "a.pzt", "b.png", "--width"}, "Missing value after '--width'"},
      {{"render", "a.pzt", "b.png", "--width=wide"}, "--width wants a number of pixels"},
      {{"render", "a.pzt", "b.png", "--height", "0"}, "--height wants a number of pixels"},
  };
  // Nothing may be written to standard output on a usage error, so scripts that read the output
  // never see half a result.
  for (const auto& c : cases) {
    CliRun run = RunWith(c.args);
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

// Without a command the arguments are charts for the editor; only an option
// turns them into a command-line run, and "--" lets a chart's name start
// with '-'.
TEST(CommandLine, FileArgumentsAreTheEditors) {
  // "--" ends option parsing, so "-odd.pzt" and even "dump" after it are file names. "./dump"
  // names a file because it is not exactly a command name. One option anywhere, as in "a.pzt
  // --help", turns the whole line into a command-line run.
  const struct {
    std::vector<std::string> args;
    bool commandLine;
    std::vector<std::string> files;
  } cases[] = {
      {{}, false, {}},
      {{"a.pzt"}, false, {"a.pzt"}},
      {{"a.pzt", "b.vcd"}, false, {"a.pzt", "b.vcd"}},
      {{"--", "-odd.pzt", "dump"}, false, {"-odd.pzt", "dump"}},
      {{"./dump"}, false, {"./dump"}},
      {{"dump"}, true, {}},
      {{"--version"}, true, {}},
      {{"a.pzt", "--help"}, true, {}},
      {{"a.pzt", "--nonsense"}, true, {}},
      {{"comapre", "a.pzt", "b.pzt"}, true, {}},  // a mistyped command, no file of that name
  };
  // EditorFiles is only checked for editor runs; for command-line runs the expected file list is
  // empty and is not compared.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
    EXPECT_EQ(IsCommandLineRun(c.args), c.commandLine);
    // The files come back in the given order with "--" removed, so the editor opens exactly what
    // was typed after it.
    if (!c.commandLine) EXPECT_EQ(EditorFiles(c.args), c.files);
  }
}

}  // namespace
}  // namespace pulsor

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>

#include "../document/chart_fixture.h"
#include "../model/wave_text.h"
#include "../document/scratch_mount.h"
#include "document/atomic_file.h"
#include "document/document_file.h"
#include "document/document_messages.h"
#include "export/export_messages.h"

namespace pulsor {
namespace {

namespace fs = std::filesystem;

// Gives each test a scratch folder. The process id in its name keeps two test processes running at
// once out of each other's files.
class CommandLineFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // create_directories does not fail if the folder is left over from an earlier run with the
    // same process id; TearDown removes it with everything inside.
    dir_ = fs::temp_directory_path() / ("pulsor-cli-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Joins a bare file name to the scratch folder. Tests pass the result straight to RunCommandLine
  // as an argument.
  std::string Path(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// Parses the whole of standard output as one JSON document. Any extra line printed before or after
// the chart would make parsing fail.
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
  // The top-level keys cover the rows and every part of the time axis, so a dump can stand in for
  // the chart when checking what a reader produced.
  for (const char* key : {"rows", "marks", "comments", "cursors", "originTime", "leftTime", "tickTime", "tickSpacing",
                          "tickStep", "rulerMode", "grids", "hiddenRanges"}) {
    EXPECT_TRUE(top.contains(key)) << key;
  }
  // These numbers are in picoseconds, the chart's time unit; originTime 5000 is 5 ns.
  EXPECT_EQ(top["originTime"].toDouble(), 5000);
  EXPECT_EQ(top["grids"].toArray()[1].toObject()["step"].toDouble(), 2500);
  EXPECT_EQ(top["hiddenRanges"].toArray()[0].toArray()[1].toDouble(), 40000);

  QJsonArray rows = top["rows"].toArray();
  ASSERT_EQ(rows.size(), static_cast<int>(doc.signals.size()));
  // Row 1 is the bus. Its name keeps the CR LF and the second line, so dump escapes control
  // characters in JSON strings instead of cutting the name at the line break.
  QJsonObject bus = rows[1].toObject();
  EXPECT_EQ(bus["name"].toString(), QString::fromUtf8("DATA\r\n(second line)"));
  EXPECT_EQ(bus["busWidth"].toInt(), 8);
  EXPECT_EQ(bus["masks"].toArray()[0].toArray()[0].toDouble(), 40000);
  // Each edge is an array of eight entries; these tests read entry 0 as the level, entry 1 as the
  // time in picoseconds and entry 2 as the bus text.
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

// The value 0.1 + 0.2 has no short decimal form, and 1e-300 is very small. The exact comparison
// below passes only if dump prints each double with enough digits to read back to the same bits.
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

// Converting a chart to the same format must reproduce the saved file byte for byte, so convert
// between charts changes nothing beyond what saving already writes.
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

TEST_F(CommandLineFiles, ConvertDrawsTheExpressionsOfACsvFile) {
  CPlsDoc doc;
  // Times are given in nanoseconds and stored times a thousand, in picoseconds. Each row ends with
  // an edge at 100 ns that marks the end of its waveform.
  auto row = [&](int kind, const char* name, std::initializer_list<std::pair<double, int>> edges) {
    CSignal signal;
    signal.kind = kind;
    signal.name = name;
    for (const auto& [ns, value] : edges) signal.edges.push_back(SEdge(ns * 1000, value));
    doc.signals.push_back(signal);
  };
  row(KIND_SIGNAL, "A", {{0, LV_L}, {20, LV_H}, {60, LV_L}, {100, LV_L}});
  row(KIND_SIGNAL, "B", {{0, LV_H}, {40, LV_L}, {100, LV_L}});
  row(KIND_SIGNAL, "MARKED", {{0, LV_L}, {100, LV_L}});
  // MARKED carries an expression with quickUpdate set, so convert is expected to redraw it after
  // the CSV expressions have been applied.
  CSignal& marked = doc.signals.Mutable(2);
  marked.expression = "A+B";
  marked.quickUpdate = 1;
  const std::string in = Path("in.pzt"), out = Path("out.pzt"), csv = Path("expr.csv");
  ASSERT_TRUE(SaveDocumentFile(doc, in, nullptr));
  // Each CSV line gives kind, new row name, expression and delay. The second line refers to a row
  // that does not exist, which convert reports as a warning while still finishing the run.
  ASSERT_TRUE(WriteFileAtomically(csv, "SIGNAL, OUT, A*!B, 5ns\r\nSIGNAL, BAD, A+NOSUCH, 0\r\n"));

  CliRun run = RunWith({"convert", in, out, "--expressions", csv});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  // The failing line is a warning; the good one drew a new row.
  EXPECT_NE(run.err.find("warning"), std::string::npos);
  CPlsDoc result;
  ASSERT_TRUE(LoadDocumentFile(result, out).ok());
  ASSERT_EQ(result.signals.size(), 5u);
  const CSignal& drawn = result.signals[3];
  EXPECT_EQ(drawn.name, "OUT");
  EXPECT_EQ(drawn.expression, "A*!B");
  std::vector<std::pair<double, int>> edges;
  for (const SEdge& edge : drawn.edges) edges.emplace_back(edge.time / 1000, edge.value());
  // A*!B traced from the rows: A is H from 20 to 60 ns and B is L from 40 ns on, so the result is
  // H from 40 to 60 ns. The 5 ns delay moves everything later: X until 5, L, H at 45, L at 65, and
  // the end from 100 to 105.
  EXPECT_EQ(edges, (std::vector<std::pair<double, int>>{{0, LV_X}, {5, LV_L}, {45, LV_H}, {65, LV_L}, {105, LV_L}}));
  // The marked row was redrawn by the quick update that follows.
  std::vector<std::pair<double, int>> quick;
  for (const SEdge& edge : result.signals[2].edges) quick.emplace_back(edge.time / 1000, edge.value());
  // A+B is H while either input is H, from 0 up to 60 ns, and L after that. The quick update adds
  // no delay, so the end stays at 100 ns.
  EXPECT_EQ(quick, (std::vector<std::pair<double, int>>{{0, LV_H}, {60, LV_L}, {100, LV_L}}));

  // A file that cannot be read fails the run and writes nothing.
  CliRun missing = RunWith({"convert", in, Path("none.pzt"), "--expressions", Path("missing.csv")});
  EXPECT_EQ(missing.status, kExitFailed);
  EXPECT_FALSE(fs::exists(Path("none.pzt")));
}

// Raw data files take the same choices the import dialog offers, given as options. --period
// accepts both "=value" and a separate value, and as a time or a frequency.
TEST_F(CommandLineFiles, ReadsRawDataWithTheDialogsOptions) {
  const std::string hex = std::string(PULSOR_TEST_DATA) + "/hex/gap.hex";
  CliRun run = RunWith({"dump", hex, "--period=10ns", "--conversion", "bus"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object()["rows"].toArray();
  ASSERT_EQ(rows.size(), 1);
  QJsonArray edges = rows[0].toObject()["edges"].toArray();
  ASSERT_EQ(edges.size(), 10);
  // The gap in the hex file shows as an X edge in the bus, not as a missing row or a shortened
  // row.
  EXPECT_EQ(edges[4].toArray()[0].toInt(), LV_X);  // the byte without data at 0x04
  EXPECT_EQ(edges[5].toArray()[1].toDouble(), 80000);
  EXPECT_EQ(edges[5].toArray()[2].toString(), "08");

  const std::string bin = Path("data.bin");
  // Two bytes 0x12 0x34 read as one 2-byte big-endian sample give the bus text "1234", and the bus
  // is 2 × 8 = 16 bits wide.
  ASSERT_TRUE(WriteFileAtomically(bin, std::string("\x12\x34", 2)));
  run =
      RunWith({"dump", bin, "--period", "100MHz", "--sample-bytes", "2", "--byte-order", "big", "--conversion", "bus"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  rows = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object()["rows"].toArray();
  EXPECT_EQ(rows[0].toObject()["edges"].toArray()[0].toArray()[2].toString(), "1234");
  EXPECT_EQ(rows[0].toObject()["busWidth"].toInt(), 16);

  // No period: the dialog's message; a bad choice: a usage error.
  run = RunWith({"convert", bin, Path("out.pzt")});
  EXPECT_EQ(run.status, kExitFailed);
  EXPECT_NE(run.err.find("単位付き"), std::string::npos) << run.err;
  run = RunWith({"dump", bin, "--period", "10ns", "--sample-bytes", "3"});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_NE(run.err.find("--sample-bytes"), std::string::npos);
}

// The names of the rows of a dump, and the change-point count of row `row`.
std::vector<std::string> RowNamesOf(const std::string& json) {
  // Reads only the name of each row, in chart order. A row without a name gives an empty string.
  std::vector<std::string> names;
  for (const QJsonValue& row : QJsonDocument::fromJson(QByteArray::fromStdString(json)).object()["rows"].toArray()) {
    names.push_back(row.toObject()["name"].toString().toStdString());
  }
  return names;
}
// Counts the entries of the row's edges array. Nothing is checked, so the row index must exist in
// the dump.
int EdgeCountOf(const std::string& json, int row) {
  QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object()["rows"].toArray();
  return static_cast<int>(rows[row].toObject()["edges"].toArray().size());
}

TEST_F(CommandLineFiles, ReadsAnalyzerExportsWithTheLimitQuestionAnsweredByAnOption) {
  const std::string data = std::string(PULSOR_TEST_DATA) + "/la/";
  // --from picks the reader when the file's extension says nothing; "LA-C" below shows the reader
  // name is matched regardless of case.
  CliRun run = RunWith({"dump", data + "tek.txt", "--from", "la-b"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(RowNamesOf(run.out), (std::vector<std::string>{"CLK", "ADDR", "DATA"}));
  run = RunWith({"dump", data + "nds.txt", "--from=LA-C"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_FALSE(RowNamesOf(run.out).empty());

  std::string csv = "CLK,Time\n";
  // Twenty lines with CLK alternating 0 and 1 give one change per line, so twenty edges when
  // nothing limits them.
  for (int i = 0; i < 20; ++i) csv += std::to_string(i % 2) + "," + std::to_string(i) + "\n";
  const std::string toggling = Path("toggling.csv");
  ASSERT_TRUE(WriteFileAtomically(toggling, csv));
  // With a limit of 10, the reader asks whether to continue. The question and the answer taken are
  // written to standard error. With no --answer it goes on and keeps all 20 edges; with "no" it
  // stops at 11.
  const struct {
    std::vector<std::string> extra;
    int edges;
    const char* said;
  } cases[] = {
      {{}, 20, ""},                                    // the default limit is far away
      {{"--edge-limit", "10"}, 20, "yes (--answer)"},  // asked, and the default answer goes on
      {{"--edge-limit", "10", "--answer", "no"}, 11, "no (--answer)"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"dump", toggling, "--from", "la-a"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    run = RunWith(args);
    SCOPED_TRACE(c.edges);
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(EdgeCountOf(run.out, 0), c.edges);
    // An empty "said" marks the case where no question is asked, so standard error must stay
    // completely empty.
    if (*c.said) {
      EXPECT_NE(run.err.find("処理を続行しますか?"), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    } else {
      EXPECT_TRUE(run.err.empty()) << run.err;
    }
  }

  // The analyzers write no extension of their own: without --from a CSV is
  // read as a chart. Bad option values are usage errors.
  EXPECT_EQ(RunWith({"dump", toggling}).status, kExitFailed);
  // The --answer and --edge-limit values are checked while the options are parsed, so a bad value
  // is a usage error and not a failure of the reader.
  run = RunWith({"dump", toggling, "--from", "la-a", "--answer", "maybe"});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_NE(run.err.find("--answer wants yes or no"), std::string::npos) << run.err;
  run = RunWith({"dump", toggling, "--from", "la-a", "--edge-limit", "many"});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_NE(run.err.find("--edge-limit"), std::string::npos) << run.err;
}

TEST_F(CommandLineFiles, ReadsTesterPatternsAndSerialLists) {
  const std::string data = std::string(PULSOR_TEST_DATA) + "/vt800/";
  // By extension, with the companion files beside the pattern.
  CliRun run = RunWith({"dump", data + "demo.pat"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  const std::vector<std::string> rows = RowNamesOf(run.out);
  ASSERT_GE(rows.size(), 2u);
  // P1 comes first, so the rows follow the order in the pattern's companion files.
  EXPECT_EQ(rows[0], "P1");

  // Elsewhere, named by options; a missing one ends with the reader's message.
  const std::string pattern = Path("moved.pat");
  // The copied pattern has no companion files beside it. Only convert, which names all three with
  // options, can read it; dump without them fails.
  fs::copy_file(data + "demo.pat", pattern);
  run =
      RunWith({"convert", pattern, Path("out.pzt"), "--pin-names", data + "demo_PinNameDefinition.csv", "--pin-groups",
               data + "demo_PinGroupDefinition.csv", "--signal-conditions", data + "demo_SignalCondition.csv"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_TRUE(fs::exists(Path("out.pzt")));
  run = RunWith({"dump", pattern, "--from", "vt800"});
  EXPECT_EQ(run.status, kExitFailed);
  // The reader's own message for the first companion file it cannot open reaches standard error
  // unchanged, and the run fails.
  EXPECT_NE(run.err.find("ﾋﾟﾝ名称定義ﾌｧｲﾙを開くことができませんでした。"), std::string::npos) << run.err;

  const std::string list = Path("spi.txt");
  // The command list defines WREN as an opcode and then uses it. The reader produces four rows
  // with those names and a fifth row with an empty name.
  ASSERT_TRUE(WriteFileAtomically(list, "CLOCK 10MHz\nACCWAIT 0\nOPCODE WREN W 00000110 0 0\nWREN\n"));
  run = RunWith({"dump", list, "--from", "serial"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(RowNamesOf(run.out), (std::vector<std::string>{"CS", "SCK", "SI", "SO", ""}));
  // The second list uses WRITE without an OPCODE line for it, so reading fails with the reader's
  // message about an undefined command.
  ASSERT_TRUE(WriteFileAtomically(list, "CLOCK 10MHz\nWRITE 0101\n"));
  run = RunWith({"dump", list, "--from", "serial"});
  EXPECT_EQ(run.status, kExitFailed);
  EXPECT_NE(run.err.find("ｺﾏﾝﾄﾞ WRITE は未定義です。"), std::string::npos) << run.err;
}

TEST_F(CommandLineFiles, CompareExitsLikeDiffAndWritesTheMarkedChart) {
  // Builds a one-row chart named S from the wave text and returns the saved path. EXPECT rather
  // than ASSERT is needed because ASSERT cannot be used in a lambda that returns a value.
  auto save = [this](const char* name, const char* wave) {
    CPlsDoc doc;
    doc.ResetDocument();
    CSignal row = testing::Wave(KIND_SIGNAL, wave);
    row.name = "S";
    doc.signals.push_back(row);
    const std::string path = Path(name);
    EXPECT_TRUE(SaveDocumentFile(doc, path, nullptr));
    return path;
  };
  const std::string reference = save("reference.pzt", "0 L, 10 H, 20 L, 30 L");
  // "late" rises at 12 ns instead of 10 ns, so the two charts differ on the stretch from 10 to 12
  // ns.
  const std::string late = save("late.pzt", "0 L, 12 H, 20 L, 30 L");

  // Like diff, 0 means no difference. In that case compare reports nothing on standard error.
  CliRun run = RunWith({"compare", reference, reference, Path("same.pzt")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.err.empty()) << run.err;

  // Status 1 means the charts differ. The summary counts differences and rows, and "[1]H [2]L"
  // gives each chart's level where they disagree.
  run = RunWith({"compare", reference, late, Path("diff.pzt")});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("1 difference in 1 of 1 row"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("[1]H [2]L"), std::string::npos) << run.err;
  CPlsDoc written;
  ASSERT_TRUE(LoadDocumentFile(written, Path("diff.pzt")).ok());
  // The written chart takes the second chart's row, turns the differing stretch from 10 to 12 ns
  // into X, and adds one mark for the single difference.
  EXPECT_EQ(testing::WaveText(written.signals[0]), "0 L, 10 X, 12 H, 20 L, 30 L");
  ASSERT_EQ(written.marks.size(), 1u);

  // Trouble is 2, as with diff: a chart that cannot be read, a usage error.
  EXPECT_EQ(RunWith({"compare", reference, Path("missing.pzt"), Path("x.pzt")}).status, 2);
  // With the output path missing this is a usage error, which compare also reports as 2.
  EXPECT_EQ(RunWith({"compare", reference, late}).status, 2);
}

TEST_F(CommandLineFiles, FailuresAndUsageErrors) {
  std::string notChart = Path("notes.txt");
  ASSERT_TRUE(WriteFileAtomically(notChart, "hello, world\n"));
  std::string empty = Path("empty.pzt");
  ASSERT_TRUE(WriteFileAtomically(empty, ""));
  // The cases cover files that exist but hold no chart, an empty file, a missing file, wrong
  // argument counts, an unknown reader, an unknown output extension, and a WLF file without a
  // converter. An unknown reader name fails the run, status kExitFailed, rather than counting as a
  // usage error.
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
      {{"convert", "a.pzt", "b.pzt", "--to"}, kExitUsage, "Missing value after '--to'"},
      {{"dump", notChart, "--from", "xyz"}, kExitFailed, "no reader for 'xyz'"},
      {{"convert", notChart, Path("out.xyz")}, kExitFailed, "指定されたﾌｧｲﾙを開くことができませんでした。"},
      {{"dump", Path("run.wlf")}, kExitFailed, "--wlf2vcd"},
  };
  // The message only has to appear somewhere on standard error, so wording can change around it as
  // long as the quoted part stays.
  for (const Case& c : cases) {
    CliRun run = RunWith(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // No case may print anything on standard output, dump included, so a failed dump never looks
    // like partial JSON.
    EXPECT_TRUE(run.out.empty());
  }
}

TEST_F(CommandLineFiles, ConvertsAChartToATesterPatternWithTheSettingsFile) {
  CPlsDoc doc;
  CSignal row;
  row.name = "A";
  row.edges = {testing::Edge(0, LV_L), testing::Edge(13000, LV_H), testing::Edge(30000, LV_H)};
  doc.AppendSignal(row);
  // A grid step of 10000 ps gives the 10 ns period that appears as 1.000000E-08 in the signal
  // conditions below.
  doc.timeAxis.grids.front().step = 10000;
  const std::string chart = Path("tester.pzt");
  ASSERT_TRUE(SaveDocumentFile(doc, chart, nullptr));
  const std::string cfg = Path("tester.cfg");
  // The settings file gives A channel 12, which appears in the pin name file, and VIH 3.3, which
  // appears as 3.300000E+00. IDXI=0 turns compression of repeated vectors off.
  ASSERT_TRUE(WriteFileAtomically(cfg, "VT800.SIG_NAME=A\r\nVT800.SIG_CN=12\r\nVT800.VIH=3.300000\r\nVT800.IDXI=0\r\n"));

  // The .pat extension picks the tester writer by itself. The second run uses an extension that
  // says nothing and picks the same writer with --to tester.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"convert", chart, Path("p.pat"), "--settings", cfg},
        std::vector<std::string>{"convert", chart, Path("p.out"), "--to", "tester", "--settings", cfg}}) {
    CliRun run = RunWith(args);
    ASSERT_EQ(run.status, kExitOk) << run.err;
    const std::string pattern = args[2];
    // Cuts off the four-character extension, ".pat" or ".out", because the companion CSV files are
    // named from the same stem.
    const std::string stem = pattern.substr(0, pattern.size() - 4);
    std::string text;
    ASSERT_TRUE(ReadWholeFile(pattern, text));
    // A is L until 13 ns and H after, so the three 10 ns vectors read 0, 1, 1. The last one is
    // written as EXIT.
    const std::string vectors =
        "\t\t\tNOP      { V { A=0;  } W  { AllPin = TS1; }}\r\n"
        "\t\t\tNOP      { V { A=1;  } W  { AllPin = TS2; }}\r\n"
        "\t\t\tEXIT     { V { A=1;  } W  { AllPin = TS2; }}\r\n";
    EXPECT_NE(text.find(vectors), std::string::npos) << text;  // IDXI off: nothing compressed
    ASSERT_TRUE(ReadWholeFile(stem + "_PinNameDefinition.csv", text));
    EXPECT_EQ(text, "Pin Name,Channel Type,Channel Number\r\nA,I/O,12\r\n");
    ASSERT_TRUE(ReadWholeFile(stem + "_SignalCondition.csv", text));
    EXPECT_NE(text.find("\r\nA,In,2,1.000000E-08,ADOWN,AUP,3.000000E-09,0E-09,5.000000E-09,3.300000E+00,"),
              std::string::npos)
        << text;
    EXPECT_TRUE(fs::is_regular_file(stem + "_PinGroupDefinition.csv"));
  }
  CliRun help = RunWith({"convert", "--help"});
  EXPECT_NE(help.out.find("pat (--to tester"), std::string::npos);
  // The folder "none" does not exist, so the pattern file cannot be created and the writer's
  // message is reported.
  CliRun missing = RunWith({"convert", chart, Path("none/p.pat")});
  EXPECT_EQ(missing.status, kExitFailed);
  EXPECT_NE(missing.err.find("ﾊﾟﾀｰﾝﾌｧｲﾙを作成することができませんでした。"), std::string::npos) << missing.err;
}

TEST_F(CommandLineFiles, ImportsAVcdFromASimulator) {
  // Only checks that a simulator's VCD gives more than one row, so the VCD reader is reachable
  // from dump by its extension.
  CliRun run = RunWith({"dump", std::string(PULSOR_TEST_DATA) + "/vcd/counter_iverilog.vcd"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  QJsonObject top = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  EXPECT_GT(top["rows"].toArray().size(), 1);
}

TEST_F(CommandLineFiles, ImportsWaveJsonByExtensionOrByFromAtItsPeriod) {
  // The same text is saved under three names. The .json and .wavejson extensions pick the WaveJSON
  // reader by themselves; the .txt file needs --from.
  const std::string text = "{signal: [{name: 'a', wave: '01?'}]}";
  for (const char* name : {"w.json", "w.wavejson", "w.txt"}) ASSERT_TRUE(WriteFileAtomically(Path(name), text));
  struct Case {
    std::vector<std::string> args;
    // With no --period one character lasts 10000 ps; 5ns gives 5000, and 100MHz gives 10 ns, 10000
    // again. The rise is the second edge, after one character; the third edge comes after all
    // three characters.
    double riseTime;  // ps: one character's period
  };
  const Case cases[] = {
      {{"dump", Path("w.json")}, 10000},
      {{"dump", Path("w.wavejson"), "--period", "5ns"}, 5000},
      {{"dump", Path("w.txt"), "--from", "wavejson", "--period=100MHz"}, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    CliRun run = RunWith(c.args);
    ASSERT_EQ(run.status, kExitOk) << run.err;
    const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object()["rows"].toArray();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["name"].toString(), "a");
    const QJsonArray edges = rows[0].toObject()["edges"].toArray();
    ASSERT_EQ(edges.size(), 3);
    EXPECT_EQ(edges[1].toArray()[1].toDouble(), c.riseTime);
    EXPECT_EQ(edges[2].toArray()[1].toDouble(), 3 * c.riseTime);
    // The unknown character is a warning; the chart is read all the same.
    EXPECT_NE(run.err.find("pulsor: warning: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("'?'"), std::string::npos) << run.err;
  }
  // "soon" is not a period. For dump it is a failure, while convert in ConvertsAChartToWaveJson
  // turns the same value into a usage error.
  CliRun bad = RunWith({"dump", Path("w.json"), "--period", "soon"});
  EXPECT_EQ(bad.status, kExitFailed);
  // "[1, 2]" is valid JSON but has no WaveJSON object, so the reader refuses it with a message
  // that names the format.
  ASSERT_TRUE(WriteFileAtomically(Path("w.json"), "[1, 2]"));
  CliRun refused = RunWith({"dump", Path("w.json")});
  EXPECT_EQ(refused.status, kExitFailed);
  EXPECT_NE(refused.err.find("WaveJSON"), std::string::npos) << refused.err;
}

TEST_F(CommandLineFiles, ConvertsARowToAnAnalogTableWithTheProfileOfASettingsFile) {
  CPlsDoc doc;
  for (const char* name : {"A", "B"}) {
    CSignal row;
    row.name = name;
    row.edges = {testing::Edge(0, LV_L), testing::Edge(10000, LV_H), testing::Edge(50000, LV_L),
                 testing::Edge(120000, LV_L)};
    doc.AppendSignal(row);
  }
  const std::string chart = Path("analog.pzt");
  ASSERT_TRUE(SaveDocumentFile(doc, chart, nullptr));
  const std::string cfg = Path("volts.cfg");
  // B's profile goes from 0 to 3.3 V with a 1 ns rise and a 2 ns fall and stops at 100000 ps.
  ASSERT_TRUE(WriteFileAtomically(cfg,
                                  "VEPROFILE.NAME=B\r\nVEPROFILE.LEVEL0=0\r\nVEPROFILE.LEVEL3=3.3\r\n"
                                  "VEPROFILE.RWIDTH=1000\r\nVEPROFILE.FWIDTH=2000\r\nVEPROFILE.FPER=25\r\n"
                                  "VEPROFILE.TO=100000\r\n"));

  // The extension chooses the writer; the profile is B's.
  CliRun run = RunWith({"convert", chart, Path("b.dat"), "--settings", cfg, "--signal", "B"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  std::string text;
  ASSERT_TRUE(ReadWholeFile(Path("b.dat"), text));
  // The rise runs from 9.5 to 10.5 ns around the 10 ns edge. The fall runs from 49.5 to 51.5 ns,
  // with 0.5 ns, a quarter of it, before the 50 ns edge, as FPER=25 asks. The table stops at the
  // profile's 100 ns, not at the row's 120 ns end.
  EXPECT_EQ(text,
            "0E+0             0\r\n9.5E-9           0\r\n1.05E-8          3.3\r\n"
            "4.95E-8          3.3\r\n5.15E-8          0\r\n1E-7             0\r\n");

  // --to analog with a path without extension: ".dat" is added; --range
  // narrows the profile's range.
  run = RunWith({"convert", chart, Path("narrow"), "--to", "analog", "--settings", cfg, "--signal=B", "--range",
                 "20ns:40ns"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  ASSERT_TRUE(ReadWholeFile(Path("narrow.dat"), text));
  EXPECT_EQ(text, "2E-8             3.3\r\n4E-8             3.3\r\n");

  // A has no profile in the file: the writer's refusal, then the count.
  run = RunWith({"convert", chart, Path("a.dat"), "--settings", cfg, "--signal", "A"});
  EXPECT_EQ(run.status, kExitFailed);
  EXPECT_NE(run.err.find("信号\"A\"の処理時間範囲が異常です。"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("処理中に1個のエラーが発生しました。"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(Path("a.dat")));

  // Two rows and no --signal, or a name that is no row: usage errors.
  run = RunWith({"convert", chart, Path("x.dat"), "--settings", cfg});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_NE(run.err.find("--signal NAME"), std::string::npos) << run.err;
  run = RunWith({"convert", chart, Path("x.dat"), "--signal", "NOPE"});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_NE(run.err.find("NOPE"), std::string::npos) << run.err;
}

TEST_F(CommandLineFiles, ConvertsAChartToVhdlAndVerilog) {
  CPlsDoc doc;
  CSignal row;
  row.name = "A";
  row.edges = {testing::Edge(0, LV_L), testing::Edge(10000, LV_H), testing::Edge(30000, LV_L)};
  doc.AppendSignal(row);
  std::string chart = Path("hdl.pzt");
  ASSERT_TRUE(SaveDocumentFile(doc, chart, nullptr));

  // A goes high at 10 ns, so the VHDL stimulus waits 10 ns before its first change when the unit
  // is ns.
  CliRun vhdl = RunWith({"convert", chart, Path("out.vhd"), "--signals", "A", "--unit", "ns"});
  ASSERT_EQ(vhdl.status, kExitOk) << vhdl.err;
  std::string text;
  ASSERT_TRUE(ReadWholeFile(Path("out.vhd"), text));
  EXPECT_NE(text.find("wait for 10 ns;"), std::string::npos) << text;

  CliRun verilog = RunWith({"convert", chart, Path("out.v"), "--signals", "A", "--timescale", "1ns"});
  ASSERT_EQ(verilog.status, kExitOk) << verilog.err;
  ASSERT_TRUE(ReadWholeFile(Path("out.v"), text));
  // rfind with position 0 checks that the Verilog file starts with the timescale line.
  EXPECT_EQ(text.rfind("`timescale 1ns", 0), 0u) << text;

  // An unknown row name in --signals fails the run instead of being a usage error, because only
  // the chart can tell which names exist.
  CliRun unknown = RunWith({"convert", chart, Path("out.v"), "--signals", "NOPE"});
  EXPECT_EQ(unknown.status, kExitFailed);
  EXPECT_NE(unknown.err.find("NOPE"), std::string::npos) << unknown.err;
  CliRun badUnit = RunWith({"convert", chart, Path("out.vhd"), "--signals", "A", "--unit", "fortnight"});
  EXPECT_EQ(badUnit.status, kExitUsage);

  // A range of 5 to 25 ns lies within the chart, which ends at 30 ns, so the EPS is written. A
  // range of 50 to 60 ns lies past the end and is refused with the writer's message.
  CliRun eps = RunWith({"convert", chart, Path("out.eps"), "--range", "5ns:25ns"});
  ASSERT_EQ(eps.status, kExitOk) << eps.err;
  ASSERT_TRUE(ReadWholeFile(Path("out.eps"), text));
  EXPECT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0\r\n", 0), 0u);
  CliRun wrongRange = RunWith({"convert", chart, Path("bad.eps"), "--range", "50ns:60ns"});
  EXPECT_EQ(wrongRange.status, kExitFailed);
  EXPECT_NE(wrongRange.err.find("処理対象の時間範囲"), std::string::npos) << wrongRange.err;
}

TEST_F(CommandLineFiles, ConvertsAChartToAValueChangeDump) {
  CPlsDoc doc;
  CSignal a = testing::Wave(KIND_SIGNAL, "0 L, 10 H, 30 L");
  a.name = "top.A";
  CSignal d = testing::Wave(KIND_BUS, "0 =3, 20 =c, 30 =c");
  d.name = "top.D";
  d.busWidth = 4;
  d.radix = RADIX_HEX;
  doc.AppendSignal(a);
  doc.AppendSignal(d);
  const std::string chart = Path("dump.pzt");
  ASSERT_TRUE(SaveDocumentFile(doc, chart, nullptr));

  // Only top.D between 15 and 30 ns: the value at 15 ns, 3, is dumped as b11 without leading
  // zeros, then c as b1100 at 20. "#30" closes the range. The "top." prefix turns into a scope
  // named top.
  CliRun run = RunWith({"convert", chart, Path("out.vcd"), "--signals", "top.D", "--range", "15ns:30ns"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  std::string text;
  ASSERT_TRUE(ReadWholeFile(Path("out.vcd"), text));
  const size_t scale = text.find("$timescale");
  ASSERT_NE(scale, std::string::npos) << text;
  EXPECT_EQ(text.substr(scale),
            "$timescale\n\t1ns\n$end\n$scope module top $end\n$var wire 4 ! D $end\n$upscope $end\n"
            "$enddefinitions $end\n#15\n$dumpvars\nb11 !\n$end\n#20\nb1100 !\n#30\n");

  // Without --signals both rows are written, and each gets the next identifier code in chart
  // order: ! for A, then " for D.
  CliRun named = RunWith({"convert", chart, Path("out.dump"), "--to", "vcd"});
  ASSERT_EQ(named.status, kExitOk) << named.err;
  ASSERT_TRUE(ReadWholeFile(Path("out.dump"), text));
  EXPECT_NE(text.find("$var wire 1 ! A $end\n$var wire 4 \" D $end\n"), std::string::npos) << text;
  CliRun unknown = RunWith({"convert", chart, Path("bad.vcd"), "--signals", "NOPE"});
  EXPECT_EQ(unknown.status, kExitFailed);
  EXPECT_NE(unknown.err.find("NOPE"), std::string::npos) << unknown.err;
  EXPECT_NE(RunWith({"convert", "--help"}).out.find("vcd (Value Change Dump"), std::string::npos);
}

TEST_F(CommandLineFiles, ConvertsAChartToWaveJson) {
  CPlsDoc doc;
  CSignal row;
  row.name = "A";
  row.edges = {testing::Edge(0, LV_L), testing::Edge(10000, LV_H), testing::Edge(30000, LV_L)};
  doc.AppendSignal(row);
  row.name = "top.B";
  doc.AppendSignal(row);
  std::string chart = Path("wave.pzt");
  ASSERT_TRUE(SaveDocumentFile(doc, chart, nullptr));

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string text;  // the file written, empty when none
  };
  // A is 0 from 0 to 10 ns, 1 from 10 to 20 ns and still 1 from 20 to 30 ns. At 10 ns per
  // character that gives "01.". The second case's range 10 to 30 ns leaves "1.". For the last two
  // cases no file may be written at all.
  const Case cases[] = {
      {{"convert", chart, Path("a.json"), "--period", "10ns"},
       kExitOk,
       "{\"signal\": [\n"
       "  {\"name\": \"A\", \"wave\": \"01.\"},\n"
       "  {\"name\": \"top.B\", \"wave\": \"01.\"}\n"
       "],\n"
       "\"config\": {\"hscale\": 1}}\n"},
      {{"convert", chart, Path("b.txt"), "--to", "WaveJSON", "--period=100MHz", "--range", "10ns:30ns", "--signals",
        "top.B"},
       kExitOk,
       "{\"signal\": [\n"
       "  {\"name\": \"top.B\", \"wave\": \"1.\"}\n"
       "],\n"
       "\"config\": {\"hscale\": 1}}\n"},
      {{"convert", chart, Path("c.json"), "--period", "soon"}, kExitUsage, ""},
      {{"convert", chart, Path("d.json"), "--period", "-10ns"}, kExitFailed, ""},
  };
  for (const Case& c : cases) {
    CliRun run = RunWith(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[2] << ": " << run.err;
    std::string text;
    // ReadWholeFile must fail exactly when no text is expected, so a refused run leaves no output
    // file, empty or otherwise.
    EXPECT_EQ(ReadWholeFile(c.args[2], text), !c.text.empty()) << c.args[2];
    EXPECT_EQ(text, c.text) << c.args[2];
    if (c.status == kExitUsage) {
      EXPECT_NE(run.err.find("--period"), std::string::npos) << run.err;
    }
    if (c.status == kExitFailed) {
      EXPECT_NE(run.err.find(msg::WaveJsonBadPeriod), std::string::npos) << run.err;
    }
  }
}

TEST_F(CommandLineFiles, ReadsWlfThroughAConverterProgram) {
  ASSERT_TRUE(WriteFileAtomically(Path("run.wlf"), "a WLF file"));
  // A converter that copies a known VCD to the file after -o, and one that
  // writes nothing.
  std::string vcd = std::string(PULSOR_TEST_DATA) + "/vcd/counter_iverilog.vcd";
  std::string good = Path("wlf2vcd");
  // The fake converter exits with 3 unless called as "IN -o OUT", then copies the known VCD to
  // OUT. dump reads that VCD in place of the WLF file.
  ASSERT_TRUE(WriteFileAtomically(good, "#!/bin/sh\n[ \"$2\" = -o ] || exit 3\ncp '" + vcd + "' \"$3\"\n"));
  std::string silent = Path("silent");
  ASSERT_TRUE(WriteFileAtomically(silent, "#!/bin/sh\nexit 0\n"));
  // Both scripts are made executable by their owner, so they can run as converter programs.
  fs::permissions(good, fs::perms::owner_all);
  fs::permissions(silent, fs::perms::owner_all);

  CliRun run = RunWith({"dump", Path("run.wlf"), "--wlf2vcd", good});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  QJsonObject top = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  EXPECT_GT(top["rows"].toArray().size(), 1);
  // The converted VCD file is removed once it has been read, so nothing is left in the folder of
  // the WLF file.
  EXPECT_FALSE(fs::exists(dir_ / "wlf2vcd_temp.vcd"));

  // A converter that exits with 0 but writes no file still fails the run, and the message carries
  // the tag "(wlf2vcd2)".
  CliRun nothing = RunWith({"dump", Path("run.wlf"), "--wlf2vcd", silent});
  EXPECT_EQ(nothing.status, kExitFailed);
  EXPECT_NE(nothing.err.find("(wlf2vcd2)"), std::string::npos) << nothing.err;
}

// A value may follow its option as the next argument or after "=", and may
// begin with '-', as a range that starts before the time origin does.
TEST_F(CommandLineFiles, OptionValuesInEitherFormEvenWhenTheyStartWithADash) {
  // The time origin at 30 ns: the range -10ns:20ns is 20 ns to 50 ns.
  CPlsDoc doc;
  doc.timeAxis.originTime = 30000;
  CSignal row;
  row.name = "A";
  row.edges = {testing::Edge(0, LV_L), testing::Edge(25000, LV_H), testing::Edge(40000, LV_L),
               testing::Edge(70000, LV_H)};
  doc.AppendSignal(row);
  std::string chart = Path("early.pzt");
  ASSERT_TRUE(SaveDocumentFile(doc, chart, nullptr));

  // The same three runs are given once with separate option values and once with "=". The outputs
  // must match byte for byte, and both forms must accept "-10ns:20ns" although it starts with a
  // dash.
  struct Form {
    const char* name;
    std::vector<std::string> vhdl, eps, png;
  };
  const Form forms[] = {
      {"separate",
       {"--signals", "A", "--unit", "ns", "--range", "-10ns:20ns", "--from-origin"},
       {"--range", "-10ns:20ns"},
       {"--range", "-10ns:20ns", "--width", "400", "--height", "120"}},
      {"with =",
       {"--signals=A", "--unit=ns", "--range=-10ns:20ns", "--from-origin"},
       {"--range=-10ns:20ns"},
       {"--range=-10ns:20ns", "--width=400", "--height=120"}},
  };
  // One list of output bytes for each form, in the order VHDL, EPS, PNG, so the comparisons below
  // pair the same kind of file.
  std::vector<std::string> outputs[2];
  for (int f = 0; f < 2; ++f) {
    SCOPED_TRACE(forms[f].name);
    auto run = [&](const char* command, const std::string& out, const std::vector<std::string>& options) {
      std::vector<std::string> args = {command, chart, out};
      args.insert(args.end(), options.begin(), options.end());
      CliRun result = RunWith(args);
      EXPECT_EQ(result.status, kExitOk) << result.err;
      std::string bytes;
      EXPECT_TRUE(ReadWholeFile(out, bytes)) << out;
      outputs[f].push_back(bytes);
    };
    const std::string tag = std::to_string(f);
    run("convert", Path(("out" + tag + ".vhd").c_str()), forms[f].vhdl);
    run("convert", Path(("out" + tag + ".eps").c_str()), forms[f].eps);
    run("render", Path(("out" + tag + ".png").c_str()), forms[f].png);
  }
  ASSERT_EQ(outputs[0].size(), 3u);
  ASSERT_EQ(outputs[1].size(), 3u);
  EXPECT_EQ(outputs[0][0], outputs[1][0]);
  EXPECT_EQ(outputs[0][1], outputs[1][1]);
  EXPECT_EQ(outputs[0][2], outputs[1][2]);
  // The range took effect: the stimulus starts 10 ns before the origin, so
  // its first change (5 ns before it) comes 5 ns in, the next 15 ns later.
  EXPECT_NE(outputs[0][0].find("wait for 5 ns;\r\n\tA <= '1';\r\n  wait for 15 ns;"), std::string::npos)
      << outputs[0][0];
  // The PNG has exactly the size given by --width and --height, whichever form was used.
  QImage picture = QImage::fromData(QByteArray::fromStdString(outputs[0][2]), "PNG");
  EXPECT_EQ(picture.width(), 400);
  EXPECT_EQ(picture.height(), 120);
}

// Arguments are bytes: a file name that is not UTF-8 reaches the file system
// unchanged through the option parser.
TEST_F(CommandLineFiles, FileNamesPassThroughByteForByte) {
  CPlsDoc doc;
  testing::FillRichChart(doc);
  // 0xE9 and 0xFF on their own are not valid UTF-8. The names must reach the file system as these
  // exact bytes, not be decoded or replaced.
  const std::string latin1 = Path("caf\xE9.pzt");
  ASSERT_TRUE(SaveDocumentFile(doc, latin1, nullptr));
  const std::string copy = Path("copy\xFF.pzt");
  // --from=pzt comes before the positional arguments and --to between them, so options and file
  // names can be mixed in any order.
  CliRun run = RunWith({"convert", "--from=pzt", latin1, "--to", "pzt", copy});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  std::string a, b;
  ASSERT_TRUE(ReadWholeFile(latin1, a));
  ASSERT_TRUE(ReadWholeFile(copy, b));
  EXPECT_EQ(a, b);
}

// Writing into a full or read-only disk: status 1, the message the editor
// would show on standard error, the previous file unchanged and nothing left
// beside it. A picture is kept safe the same way.
TEST_F(CommandLineFiles, AFullOrReadOnlyDiskKeepsThePreviousOutput) {
  CPlsDoc doc;
  testing::FillRichChart(doc);
  const std::string chart = Path("rich.pzt");
  ASSERT_TRUE(SaveDocumentFile(doc, chart, nullptr));
  const std::string example = std::string(PULSOR_SOURCE_DIR) + "/examples/example.pzt";

  const struct {
    const char* out;
    std::vector<std::string> args;  // with OUT where the output goes
    const char* message;
  } outputs[] = {
      {"out.pzt", {"convert", chart, "OUT"}, "ﾌｧｲﾙを保存できませんでした。"},
      {"out.vhd", {"convert", chart, "OUT", "--signals", "CLK"}, "出力ﾌｧｲﾙを作成することができませんでした。"},
      {"out.eps", {"convert", chart, "OUT"}, "出力ﾌｧｲﾙを作成することができませんでした。"},
      {"out.png", {"render", example, "OUT", "--width", "300"}, "out.png"},
      {"out.svg", {"render", example, "OUT", "--width", "300"}, "out.svg"},
      {"out.pdf", {"render", example, "OUT", "--width", "300"}, "out.pdf"},
  };
  for (bool full : {true, false}) {
    for (const auto& c : outputs) {
      SCOPED_TRACE(std::string(c.out) + (full ? " on a full disk" : " on a read-only disk"));
      // A small 256 KB file system made for this case. Where mounting is not possible the whole
      // test is skipped and the reason is reported.
      testing::ScratchMount disk("256k");
      if (!disk.ok()) GTEST_SKIP() << disk.why();
      const std::string target = disk / c.out;
      // An earlier output of 600 bytes, small enough to fit on the mount before it is filled or
      // made read-only.
      const std::string old(600, 'o');
      ASSERT_TRUE(WriteFileAtomically(target, old));
      ASSERT_TRUE(full ? disk.Fill() : disk.MakeReadOnly());
      std::vector<std::string> args = c.args;
      // Swaps the placeholder "OUT" for the path on the mount and leaves every other argument as
      // it is.
      for (std::string& arg : args) arg = arg == "OUT" ? target : arg;

      CliRun run = RunWith(args);
      EXPECT_EQ(run.status, kExitFailed) << run.err;
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      // Messages shown in the editor may contain CR characters, but on standard error none may
      // remain.
      EXPECT_EQ(run.err.find('\r'), std::string::npos);
      std::string bytes;
      EXPECT_TRUE(ReadWholeFile(target, bytes));
      EXPECT_EQ(bytes, old);
      // Only the old file may be in the folder, so a half-written temporary file next to it must
      // not be left behind.
      EXPECT_EQ(disk.Entries(), std::vector<std::string>{c.out});
    }
  }
}

}  // namespace
}  // namespace pulsor

namespace pulsor {
namespace {

TEST_F(CommandLineFiles, ConvertsAChartToDataWords) {
  CPlsDoc doc;
  CSignal bus;
  bus.kind = KIND_BUS;
  bus.name = "DATA";
  bus.busWidth = 16;
  bus.radix = RADIX_HEX;
  // Bus text is 12AB from 0 ns, 00FF from 20 ns and 0 from 40 ns, in hexadecimal.
  bus.edges = {testing::Edge(0, LV_BUS), testing::Edge(20000, LV_BUS), testing::Edge(40000, LV_BUS)};
  bus.edges[0].text = "12AB";
  bus.edges[1].text = "00FF";
  bus.edges[2].text = "0";
  doc.AppendSignal(bus);
  const std::string chart = Path("data.pzt");
  ASSERT_TRUE(SaveDocumentFile(doc, chart, nullptr));

  CliRun bin = RunWith({"convert", chart, Path("out.bin"), "--signals", "DATA", "--word-bits", "16", "--byte-order",
                        "big", "--period", "10ns", "--range", "0ns:20ns"});
  ASSERT_EQ(bin.status, kExitOk) << bin.err;
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(Path("out.bin"), bytes));
  // At 10 ns per sample, the range 0 to 20 ns gives samples at 0 and 10 ns. Both are 12AB, written
  // as 16-bit big-endian words: 12 AB 12 AB.
  EXPECT_EQ(bytes, "\x12\xAB\x12\xAB");

  // A .txt output is the text writer; the stored settings carry nothing
  // over between runs, so every option is given again.
  CliRun txt = RunWith({"convert", chart, Path("out.txt"), "--signals", "DATA[7..0]", "--period=20ns"});
  ASSERT_EQ(txt.status, kExitOk) << txt.err;
  ASSERT_TRUE(ReadWholeFile(Path("out.txt"), bytes));
  // DATA[7..0] keeps the low byte. Sampling every 20 ns gives AB at 0 ns and FF at 20 ns, one per
  // CRLF line.
  EXPECT_EQ(bytes, "AB\r\nFF\r\n");

  CliRun hex = RunWith({"convert", chart, Path("out.dat"), "--to", "hex", "--signals", "DATA[7..0]", "--period",
                        "20ns", "--from-origin", "--range", "0ns:40ns"});
  ASSERT_EQ(hex.status, kExitOk) << hex.err;
  ASSERT_TRUE(ReadWholeFile(Path("out.dat"), bytes));
  // 0 lies on the grid and is taken; 20ns is the next step.
  EXPECT_EQ(bytes, ":020000020000FC\r\n:02000000ABFF54\r\n:00000001FF\r\n");

  const struct {
    std::vector<std::string> extra;
    int status;
    const char* said;
  } refusals[] = {
      {{"--word-bits", "12"}, kExitUsage, "--word-bits"},
      {{"--clock", "CLK"}, kExitUsage, "CLK"},
      {{"--scale", "0"}, kExitUsage, "--scale"},
      {{"--edge", "up", "--period", "10ns"}, kExitUsage, "--edge"},
      {{"--word-bits", "32", "--period", "10ns"}, kExitFailed, "信号の組み合わせ"},
  };
  for (const auto& r : refusals) {
    std::vector<std::string> args = {"convert", chart, Path("refused.bin"), "--signals", "DATA"};
    args.insert(args.end(), r.extra.begin(), r.extra.end());
    CliRun run = RunWith(args);
    EXPECT_EQ(run.status, r.status) << run.err;
    EXPECT_NE(run.err.find(r.said), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(Path("refused.bin")));
  }
  EXPECT_NE(RunWith({"convert", "--help"}).out.find("--scale N"), std::string::npos);

  // --scale names the time-scale row by its number in the chart.
  CSignal scale;
  // Row 2 of the chart, counted from 1 after DATA, is a time-scale row with a 20 ns period, so
  // --scale 2 samples DATA at 0 and 20 ns.
  scale.kind = KIND_ROW;
  scale.startLogic = 0;
  scale.period = 20000;
  doc.AppendSignal(scale);
  ASSERT_TRUE(SaveDocumentFile(doc, chart, nullptr));
  CliRun scaled = RunWith({"convert", chart, Path("scaled.txt"), "--signals", "DATA", "--word-bits", "16",
                           "--byte-order", "big", "--scale", "2"});
  ASSERT_EQ(scaled.status, kExitOk) << scaled.err;
  ASSERT_TRUE(ReadWholeFile(Path("scaled.txt"), bytes));
  EXPECT_EQ(bytes, "12AB\r\n00FF\r\n");
  // Row 1 is DATA, a bus and not a time-scale row, so --scale 1 is a usage error whose message
  // talks about the number column.
  CliRun notScale = RunWith({"convert", chart, Path("scaled.txt"), "--signals", "DATA", "--scale", "1"});
  EXPECT_EQ(notScale.status, kExitUsage);
  EXPECT_NE(notScale.err.find("number column"), std::string::npos) << notScale.err;
}

}  // namespace
}  // namespace pulsor

namespace pulsor {
namespace {

TEST_F(CommandLineFiles, ReadsAndWritesSimpleDataFiles) {
  const std::string pzd = Path("wave.pzd");
  // A .pzd file as text: time unit, time per dot and grid, then one line of settings and one of
  // values for each row. It has a signal A, an 8-bit bus D and a clock CLK.
  ASSERT_TRUE(WriteFileAtomically(pzd, "$timeunit, ns\n$timeperdot, 2\n$grid, 5\n$signal, A, in\nH=10, L=20, H\n"
                                       "$bus, D, , 8, 16\n0F=0, Z=30\n$clock, CLK, , 100MHz, 40\n"));
  // dump reads a .pzd by its extension.
  CliRun dump = RunWith({"dump", pzd});
  ASSERT_EQ(dump.status, kExitOk) << dump.err;
  QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(dump.out)).object()["rows"].toArray();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].toObject()["name"].toString(), "A");
  QJsonArray edges = rows[0].toObject()["edges"].toArray();
  ASSERT_EQ(edges.size(), 3);
  // A's third value has no time of its own and is placed at 25 ns, one grid step of 5 ns after the
  // L at 20 ns.
  EXPECT_EQ(edges[2].toArray()[1].toDouble(), 25000);
  EXPECT_EQ(rows[1].toObject()["edges"].toArray()[0].toArray()[2].toString(), "0F");
  EXPECT_EQ(rows[2].toObject()["kind"].toInt(), KIND_CLOCK);

  // .pzd to a chart and back by extension, then by --from and --to on names
  // that say nothing.
  const std::string chart = Path("wave.pzt"), back = Path("back.pzd"), plain = Path("plain.out");
  ASSERT_EQ(RunWith({"convert", pzd, chart}).status, kExitOk);
  CliRun toPzd = RunWith({"convert", chart, back});
  ASSERT_EQ(toPzd.status, kExitOk) << toPzd.err;
  std::string text;
  ASSERT_TRUE(ReadWholeFile(back, text));
  EXPECT_NE(text.find("$timeunit, ns\n"), std::string::npos) << text;
  // Written back, each row's line ends with 75, and each value gets its time, the last H included
  // at 25.
  EXPECT_NE(text.find("$signal, A, in, 75\n\tH=0, L=20, H=25\n"), std::string::npos) << text;
  EXPECT_NE(text.find("$bus, D, , 8, 16, 75\n\t0F=0, Z=30\n"), std::string::npos) << text;
  // The file names say nothing here, so --from and --to must pick the .pzd reader and writer, and
  // the result still holds the same three rows.
  ASSERT_EQ(RunWith({"convert", back, plain, "--from", "pzd", "--to", "pzd"}).status, kExitOk);
  CliRun again = RunWith({"dump", plain, "--from", "pzd"});
  ASSERT_EQ(again.status, kExitOk) << again.err;
  EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(again.out)).object()["rows"].toArray().size(), 3);

  // render draws it too.
  CliRun render = RunWith({"render", pzd, Path("wave.png")});
  EXPECT_EQ(render.status, kExitOk) << render.err;
  EXPECT_FALSE(QImage(QString::fromStdString(Path("wave.png"))).isNull());

  // Failures: a file that is not there, a folder that is not there.
  CliRun missing = RunWith({"dump", Path("none.pzd")});
  EXPECT_EQ(missing.status, kExitFailed);
  EXPECT_NE(missing.err.find("none.pzd"), std::string::npos);
  // The missing folders are not created, so the writer fails with its own message, which is shared
  // through msg::SimpleDataNotWritten.
  CliRun unwritable = RunWith({"convert", pzd, Path("no/such/dir/out.pzd")});
  EXPECT_EQ(unwritable.status, kExitFailed);
  EXPECT_NE(unwritable.err.find(msg::SimpleDataNotWritten), std::string::npos);
}

}  // namespace
}  // namespace pulsor
