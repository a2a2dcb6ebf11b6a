/*
 * Checks the command-line entry of the program. It covers which argument lists count as a
 * command-line run, that the help lists each command, and that an unknown option is a usage error.
 * RunWith runs the command in process and returns its status together with both output streams.
 */
#include "app/command_line.h"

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
  // No arguments or only a file name is not a command-line run, but any option, even an unknown
  // one, is, so that --frobnicate later ends in a usage error.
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
  // The error text must name the rejected option.
  EXPECT_NE(run.err.find("--frobnicate"), std::string::npos);
}

}  // namespace
}  // namespace pulsor
