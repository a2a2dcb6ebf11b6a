#pragma once
// The headless face of the program: `pulsor COMMAND ...` runs without a window.

#include <iosfwd>
#include <string>
#include <vector>

namespace pulsor {

// Exit codes of the command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// True when the arguments (without the program name) ask for the command line
// rather than the editor.
bool IsCommandLineRun(const std::vector<std::string>& args);

// The charts to open when the arguments start the editor: the FILE
// arguments, with a "--" that lets a name start with '-' taken away.
std::vector<std::string> EditorFiles(const std::vector<std::string>& args);

// Runs a command-line request; gives the process's exit status.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Usage of the whole program.
std::string UsageText();

}  // namespace pulsor
