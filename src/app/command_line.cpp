#include "app/command_line.h"

#include <array>
#include <ostream>
#include <string_view>

namespace pulsor {

namespace {

struct Command {
  std::string_view name;
  std::string_view synopsis;
  std::string_view help;
  bool available;
};

constexpr std::array<Command, 3> kCommands = {{
    {"dump", "pulsor dump FILE",
     "Prints a chart as one JSON object: the document's stored members, its rows with their\n"
     "change points and masks, marks, comments and cursors. FILE may be any file the editor\n"
     "can open or import. Times are picoseconds.\n",
     false},
    {"convert", "pulsor convert IN OUT [options]",
     "Reads IN with the reader chosen by --from or IN's extension and writes OUT with the\n"
     "writer chosen by --to or OUT's extension. The options are the fields of the reader's and\n"
     "writer's option dialogs (--period 10ns, --signals \"A B\", --unit ns, --range 100ns:20us, ...).\n",
     false},
    {"render", "pulsor render FILE OUT [options]",
     "Draws a chart to PNG, SVG or PDF (chosen by OUT's extension) exactly as the editor draws it.\n",
     false},
}};

const Command* FindCommand(std::string_view name) {
  for (const Command& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

bool IsHelpFlag(std::string_view arg) { return arg == "--help" || arg == "-h"; }

}  // namespace

std::string UsageText() {
  std::string text =
      "Korvane Pulsara Vessa - an editor for digital timing diagrams\n"
      "\n"
      "Usage:\n"
      "  pulsor [FILE...]                    open the editor (with the charts named)\n";
  for (const Command& command : kCommands) {
    std::string line = "  " + std::string(command.synopsis);
    line.resize(std::max<size_t>(line.size() + 1, 38), ' ');
    if (command.name == "dump") line += "print a chart as JSON";
    if (command.name == "convert") line += "read IN and write OUT in another format";
    if (command.name == "render") line += "draw a chart to PNG, SVG or PDF";
    if (!command.available) line += " (not available yet)";
    text += line + "\n";
  }
  text +=
      "  pulsor --help, pulsor COMMAND --help\n"
      "\n"
      "Exit status: 0 success, 1 failure (the message goes to standard error), 2 usage error.\n";
  return text;
}

bool IsCommandLineRun(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  return IsHelpFlag(args[0]) || FindCommand(args[0]) != nullptr ||
         (args[0].size() > 1 && args[0][0] == '-');
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty() || IsHelpFlag(args[0])) {
    out << UsageText();
    return kExitOk;
  }
  const Command* command = FindCommand(args[0]);
  if (command == nullptr) {
    err << "pulsor: unknown option " << args[0] << "\n\n" << UsageText();
    return kExitUsage;
  }
  bool wantsHelp = args.size() > 1 && IsHelpFlag(args[1]);
  if (wantsHelp) {
    out << "Usage: " << command->synopsis << "\n\n" << command->help;
    if (!command->available) out << "\nThis command is not available yet.\n";
    return kExitOk;
  }
  err << "pulsor " << command->name << ": this command is not available yet\n";
  return kExitFailed;
}

}  // namespace pulsor
