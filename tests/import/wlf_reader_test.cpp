/*
 * Tests the WLF import, which runs an external converter on a WLF file, reads the VCD it writes
 * into a document and deletes that VCD again, and tests the search for the converter on disk. The
 * fixture builds a temporary folder for each process. It holds a placeholder WLF file and a
 * converter whose folder name has blanks. FakeConverter stands in for the process runner: it
 * records the program, arguments and working directory it receives, and writes the VCD text a test
 * supplies to the last argument. CountingObserver records each folder the search enters and can
 * stop it.
 */
#include "import/wlf_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pulsor {
namespace {

namespace fs = std::filesystem;

class WlfImport : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes in separate trees; TearDown removes the whole
    // tree recursively.
    dir_ = fs::temp_directory_path() / ("pulsor-wlf-" + std::to_string(::getpid()));
    // The converter's folder name has blanks, and ConvertsReadsAndCleansUp expects that folder,
    // blanks included, as the working directory.
    fs::create_directories(dir_ / "tools with blanks");
    wlf_ = (dir_ / "run.wlf").string();
    // The fake converter never reads its input, so only whether this file can be opened matters,
    // as the gone.wlf case shows.
    Write(wlf_, "WLF binary stands here");
    converter_ = (dir_ / "tools with blanks" / "wlf2vcd.exe").string();
    // Only the file's existence is needed: the fake runs in-process, so this script body is never
    // executed.
    Write(converter_, "#!/bin/sh\n");
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Binary mode keeps the text byte-for-byte; the temporary stream is flushed and closed at the
  // end of the statement.
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  fs::path dir_;
  std::string wlf_, converter_;
};

// A converter that runs in-process: it records how it was called and writes
// what the test gives it.
class FakeConverter : public ProcessRunner {
 public:
  // The timeout argument is ignored. The output path is taken as the last argument, which matches
  // the input, -o, output order that ConvertsReadsAndCleansUp expects.
  Outcome Run(const std::string& program, const std::vector<std::string>& arguments, const std::string& workingDirectory,
              double) override {
    this->program = program;
    this->arguments = arguments;
    this->workingDirectory = workingDirectory;
    // This is checked before anything is written, so it shows whether LoadByWLF deleted a leftover
    // output file before starting the converter.
    sawStaleFile = fs::exists(arguments.back());
    // Output appears only for a Finished run with text set. A null output models a converter that
    // exits without a file, and an empty string models one that leaves a zero-length file.
    if (outcome == Outcome::Finished && output) std::ofstream(arguments.back(), std::ios::binary) << *output;
    return outcome;
  }
  Outcome outcome = Outcome::Finished;
  // Not owned; it must point at a string that outlives the call, such as kVcd.
  const std::string* output = nullptr;
  std::string program, workingDirectory;
  std::vector<std::string> arguments;
  bool sawStaleFile = false;
};

// One one-bit wire inside scope top, which the importer names top.clk by joining scope and
// variable.
const std::string kVcd =
    "$timescale 1ns $end\n$scope module top $end\n$var wire 1 ! clk $end\n$upscope $end\n$enddefinitions $end\n"
    "#0\n0!\n#10\n1!\n#20\n0!\n";

TEST_F(WlfImport, ConvertsReadsAndCleansUp) {
  // Plants a leftover output file, so the test can see that it is removed before conversion rather
  // than read as the result.
  Write(WlfTempVcdPath(wlf_), "stale result of another run");
  FakeConverter converter;
  converter.output = &kVcd;
  CPlsDoc doc;
  ImportResult result = LoadByWLF(doc, wlf_, WlfOptions{converter_}, converter);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_FALSE(converter.sawStaleFile);  // removed before the converter ran
  EXPECT_EQ(converter.program, converter_);
  // The output goes to a fixed file name in the WLF file's folder, not in the converter's folder.
  EXPECT_EQ(converter.arguments, (std::vector<std::string>{wlf_, "-o", (dir_ / "wlf2vcd_temp.vcd").string()}));
  EXPECT_EQ(converter.workingDirectory, (dir_ / "tools with blanks").string());
  ASSERT_EQ(doc.signals.size(), 1u);
  EXPECT_EQ(doc.signals[0].name, "top.clk");
  // The temporary VCD is deleted after a successful read too.
  EXPECT_FALSE(fs::exists(WlfTempVcdPath(wlf_)));
}

TEST_F(WlfImport, EveryFailureHasItsMessage) {
  const std::string empty;
  struct Case {
    const char* label;
    std::string converterPath;
    ProcessRunner::Outcome outcome;
    const std::string* output;
    std::string_view message;
  } cases[] = {
      {"no path", "", ProcessRunner::Outcome::Finished, &kVcd, msg::WlfPathEmpty},
      {"no converter there", (dir_ / "nothing.exe").string(), ProcessRunner::Outcome::Finished, &kVcd,
       msg::WlfConverterMissing},
      {"does not start", converter_, ProcessRunner::Outcome::NotStarted, &kVcd, msg::WlfStartFailed},
      {"wait fails", converter_, ProcessRunner::Outcome::Failed, &kVcd, msg::WlfWaitFailed},
      {"never ends", converter_, ProcessRunner::Outcome::TimedOut, &kVcd, msg::WlfTimedOut},
      {"writes nothing", converter_, ProcessRunner::Outcome::Finished, nullptr, msg::WlfNoOutput},
      {"writes an empty file", converter_, ProcessRunner::Outcome::Finished, &empty, msg::WlfNoOutput},
  };
  // Each case fails at a different step: empty converter path, missing converter file, the runner
  // outcomes NotStarted, Failed and TimedOut, and a finished run that leaves no output or empty
  // output. Every case must leave the document empty and no temporary VCD behind.
  for (const Case& c : cases) {
    FakeConverter converter;
    converter.outcome = c.outcome;
    converter.output = c.output;
    CPlsDoc doc;
    ImportResult result = LoadByWLF(doc, wlf_, WlfOptions{c.converterPath}, converter);
    EXPECT_FALSE(result.ok) << c.label;
    EXPECT_EQ(result.message, c.message) << c.label;
    EXPECT_TRUE(doc.signals.empty()) << c.label;
    EXPECT_FALSE(fs::exists(WlfTempVcdPath(wlf_))) << c.label;
  }
  FakeConverter converter;
  CPlsDoc doc;
  // The converter path here is valid, so the failure comes from the WLF file itself.
  ImportResult missing = LoadByWLF(doc, (dir_ / "gone.wlf").string(), WlfOptions{converter_}, converter);
  EXPECT_FALSE(missing.ok);
  EXPECT_TRUE(missing.cancelled);  // a WLF file that cannot be opened: no message
  EXPECT_TRUE(missing.message.empty());
}

class CountingObserver : public SearchObserver {
 public:
  // Returning false stops the search. With stopAfter at 1, the first folder entered makes the size
  // 1 and so returns false at once.
  bool Entering(const std::string& folder) override {
    folders.push_back(folder);
    return folders.size() < stopAfter;
  }
  std::vector<std::string> folders;
  // The large default never stops a search in these small trees.
  size_t stopAfter = 1000;
};

TEST_F(WlfImport, SearchFindsOnlyTheExactNameAndCanBeCancelled) {
  fs::create_directories(dir_ / "a" / "b");
  fs::create_directories(dir_ / "skipme");
  // Same name in upper case; it must not match.
  Write((dir_ / "a" / "WLF2VCD.EXE").string(), "");
  // Right name, but in a folder passed as excluded.
  Write((dir_ / "skipme" / "wlf2vcd").string(), "");
  // Removing the fixture's wlf2vcd.exe leaves a/b/wlf2vcd as the only eligible match.
  fs::remove(converter_);
  Write((dir_ / "a" / "b" / "wlf2vcd").string(), "");
  fs::create_directory_symlink(dir_, dir_ / "a" / "loop");  // no endless walk

  CountingObserver observer;
  // Roots come first and excluded folders second; the result is the full path of the match.
  std::string found = SearchConverter({dir_.string()}, {(dir_ / "skipme").string()}, &observer);
  EXPECT_EQ(found, (dir_ / "a" / "b" / "wlf2vcd").string());

  CountingObserver stopping;
  stopping.stopAfter = 1;
  // A cancelled search returns an empty string even though a converter exists in the tree.
  EXPECT_EQ(SearchConverter({dir_.string()}, {}, &stopping), "");
  // Exactly one folder was entered, so the walk stopped at the first Entering call.
  EXPECT_EQ(stopping.folders.size(), 1u);

  // Both wlf2vcd and wlf2vcd.exe are accepted; the match is case-sensitive and must cover the
  // whole name.
  EXPECT_TRUE(IsConverterName("wlf2vcd.exe"));
  EXPECT_FALSE(IsConverterName("WLF2VCD.EXE"));
  EXPECT_FALSE(IsConverterName("wlf2vcd.exe.bak"));
}

}  // namespace
}  // namespace pulsor
