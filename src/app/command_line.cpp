/*
 * Carries out the non-interactive `pulsor` commands (dump, convert, render) and prints the help
 * text. RunCommandLine picks a Command from kCommands by the first argument. The Run function for
 * that command parses the remaining arguments with ParseArgs and checks how many positional
 * arguments there are. It then reads the chart through ReadChart, and writes it through
 * WriteChart, prints it as JSON, or hands it to RenderChart. Each path returns an exit status;
 * messages about failures go to `err`. IsCommandLineRun decides beforehand whether the arguments
 * belong here or to the editor.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <ostream>
#include <string_view>

#include "document/document.h"
#include "document/document_file.h"
#include "model/time_value.h"
#include "document/document_json.h"
#include "app/render.h"

namespace pulsor {

namespace {

// One table entry: the name typed after `pulsor`, the one-line synopsis and summary for the
// general usage text, and the full help for `pulsor NAME --help`. When `available` is false, both
// texts mark the command as not available yet.
struct Command {
  std::string_view name;
  std::string_view synopsis;
  std::string_view summary;
  std::string_view help;
  bool available;
};

// The order of entries is the order in which UsageText lists the commands.
constexpr std::array<Command, 3> kCommands = {{
    {"dump", "pulsor dump FILE", "print a chart as JSON",
     "Prints a chart as one JSON object: the document's stored members, its rows with their\n"
     "change points and masks, marks, comments and cursors. FILE may be any file the editor\n"
     "can open or import. Times are picoseconds.\n",
     true},
    {"convert", "pulsor convert IN OUT [options]", "read IN and write OUT in another format",
     "Reads IN with the reader chosen by --from or IN's extension and writes OUT with the\n"
     "writer chosen by --to or OUT's extension.\n"
     "\n"
     "Options:\n"
     "  --from FORMAT   the reader to use\n"
     "  --to FORMAT     the writer to use\n"
     "\n"
     "Formats: pzt (chart file; any unknown extension is read as a chart file, as the editor does).\n",
     true},
    {"render", "pulsor render FILE OUT [options]", "draw a chart to PNG, SVG or PDF",
     "Draws a chart to PNG, SVG or PDF (chosen by OUT's extension) exactly as the editor draws it,\n"
     "without what only the screen shows (selection, tracking line).\n"
     "\n"
     "Options:\n"
     "  --width N          width in pixels (default: the chart's own window width)\n"
     "  --height N         height in pixels (default: every row)\n"
     "  --range FROM:TO    show this time range, relative to the time origin (e.g. 100ns:20us)\n"
     "  --fit              show the whole chart\n",
     true},
}};

const Command* FindCommand(std::string_view name) {
  for (const Command& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

bool IsHelpFlag(std::string_view arg) { return arg == "--help" || arg == "-h"; }

// Lower-cases byte by byte through unsigned char, so bytes above 127 reach std::tolower without a
// negative value; for example "PZT" becomes "pzt".
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// A dot that comes before the last slash belongs to a directory, so "a.d/chart" gives "".
// "x/chart.PZT" gives "pzt", and a name with no dot gives "".
std::string ExtensionOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return Lower(path.substr(dot + 1));
}

// Messages of the program are written with CR LF; a terminal wants LF.
std::string ForTerminal(std::string text) {
  // Every CR is dropped wherever it stands, so "a\r\nb" becomes "a\nb".
  std::string out;
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

// Reads a chart with the reader for `format` (empty: chosen by the file).
bool ReadChart(const std::string& path, const std::string& format, CPlsDoc& doc, std::ostream& err) {
  // Like the editor, every file without a reader of its own is read as a
  // chart file, whatever its extension.
  if (!format.empty() && Lower(format) != "pzt") {
    // An explicit --from other than "pzt" (in any letter case) is refused before the file is
    // touched.
    err << "pulsor: no reader for '" << format << "' (known: pzt)\n";
    return false;
  }
  // With no format, or with "pzt", the file is loaded whatever its extension.
  ReadResult result = LoadDocumentFile(doc, path);
  // Empty is tested before ok() so that an empty file gets its own message rather than the
  // loader's text.
  if (result.status == ReadStatus::Empty) {
    err << "pulsor: " << path << ": the file is empty\n";
    return false;
  }
  if (!result.ok()) {
    err << "pulsor: " << path << ": " << ForTerminal(result.message) << "\n";
    return false;
  }
  return true;
}

bool WriteChart(const CPlsDoc& doc, const std::string& path, const std::string& format, std::ostream& err) {
  // An explicit --to wins over OUT's extension. With neither, `chosen` is "" and the message reads
  // "no writer for ''".
  std::string chosen = format.empty() ? ExtensionOf(path) : Lower(format);
  if (chosen != "pzt") {
    err << "pulsor: no writer for '" << chosen << "' (known: pzt)\n";
    return false;
  }
  std::string message;
  if (!SaveDocumentFile(doc, path, &message)) {
    err << "pulsor: " << ForTerminal(message) << "\n";
    return false;
  }
  return true;
}

// Every command's options land here. Each Run function reads only the fields it uses, so for
// example `dump` still accepts --fit without complaint.
struct ParsedArgs {
  std::vector<std::string> positional;
  std::string from, to;
  RenderOptions render;
  std::string error;
};

// Accepts only 1 to 100000. Any value ParseUnsigned gives that is zero or below, for example for
// "abc" or "0", is refused, and `pixels` is left as it was.
bool ParsePixels(const std::string& text, int& pixels) {
  long long value = ParseUnsigned(text);
  if (value <= 0 || value > 100000) return false;
  pixels = static_cast<int>(value);
  return true;
}

// Starts at `first` so the command name in args[0] is skipped. It stops at the first error, so
// only the first problem is reported.
ParsedArgs ParseArgs(const std::vector<std::string>& args, size_t first) {
  ParsedArgs parsed;
  for (size_t i = first; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Consumes the next argument as the option's value. At the end of the list it sets the error
    // instead, and the loop then breaks.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        parsed.error = "missing value after " + arg;
      } else {
        out = args[++i];
      }
    };
    if (arg == "--from") {
      value(parsed.from);
    } else if (arg == "--to") {
      value(parsed.to);
    } else if (arg == "--range") {
      value(parsed.render.range);
    } else if (arg == "--fit") {
      parsed.render.fit = true;
    } else if (arg == "--width" || arg == "--height") {
      std::string text;
      value(text);
      int& target = arg == "--width" ? parsed.render.width : parsed.render.height;
      // A missing value already set the error, so the pixel check runs only on a value that was
      // actually given.
      if (parsed.error.empty() && !ParsePixels(text, target)) parsed.error = arg + " wants a number of pixels";
    } else if (arg.size() > 1 && arg[0] == '-') {
      parsed.error = "unknown option " + arg;
    } else {
      parsed.positional.push_back(arg);
    }
    if (!parsed.error.empty()) break;
  }
  return parsed;
}

// Writes the problem and the synopsis, then returns the usage exit status so that callers can
// `return Usage(...)` directly.
int Usage(const Command& command, const std::string& problem, std::ostream& err) {
  err << "pulsor " << command.name << ": " << problem << "\nUsage: " << command.synopsis << "\n";
  return kExitUsage;
}

// `pulsor dump FILE`: exactly one positional. The JSON goes to `out`, so standard output holds
// only the chart.
int RunDump(const Command& command, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed = ParseArgs(args, 1);
  if (!parsed.error.empty()) return Usage(command, parsed.error, err);
  if (parsed.positional.size() != 1) return Usage(command, "expects one FILE", err);
  CPlsDoc doc;
  if (!ReadChart(parsed.positional[0], parsed.from, doc, err)) return kExitFailed;
  out << DocumentToJson(doc);
  return kExitOk;
}

// `pulsor convert IN OUT`: --from picks the reader and --to the writer. Standard output is not
// used.
int RunConvert(const Command& command, const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
  ParsedArgs parsed = ParseArgs(args, 1);
  if (!parsed.error.empty()) return Usage(command, parsed.error, err);
  if (parsed.positional.size() != 2) return Usage(command, "expects IN and OUT", err);
  CPlsDoc doc;
  if (!ReadChart(parsed.positional[0], parsed.from, doc, err)) return kExitFailed;
  return WriteChart(doc, parsed.positional[1], parsed.to, err) ? kExitOk : kExitFailed;
}

// `pulsor render FILE OUT`: the RenderOptions parsed from --width, --height, --range and --fit go
// through unchanged. RenderChart loads FILE itself and returns the exit status.
int RunRender(const Command& command, const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
  ParsedArgs parsed = ParseArgs(args, 1);
  if (!parsed.error.empty()) return Usage(command, parsed.error, err);
  if (parsed.positional.size() != 2) return Usage(command, "expects FILE and OUT", err);
  return RenderChart(parsed.positional[0], parsed.positional[1], parsed.render, err);
}

}  // namespace

// Each command line is padded to column 38. For example "  pulsor dump FILE" (18 characters) gets
// 20 spaces before its summary. A synopsis of 38 characters or more still gets one space.
std::string UsageText() {
  std::string text =
      "Korvane Pulsara Vessa - an editor for digital timing diagrams\n"
      "\n"
      "Usage:\n"
      "  pulsor [FILE...]                    open the editor (with the charts named)\n";
  for (const Command& command : kCommands) {
    std::string line = "  " + std::string(command.synopsis);
    line.resize(std::max<size_t>(line.size() + 1, 38), ' ');
    line += command.summary;
    if (!command.available) line += " (not available yet)";
    text += line + "\n";
  }
  text +=
      "  pulsor --help, pulsor COMMAND --help\n"
      "\n"
      "Exit status: 0 success, 1 failure (the message goes to standard error), 2 usage error.\n";
  return text;
}

// True for a help flag, a known command, or any argument of two or more characters starting with
// '-'. Anything else, such as a chart path, is left for the editor to open.
bool IsCommandLineRun(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  return IsHelpFlag(args[0]) || FindCommand(args[0]) != nullptr ||
         (args[0].size() > 1 && args[0][0] == '-');
}

// `args` excludes the program's own name. No arguments at all print the usage text and succeed.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty() || IsHelpFlag(args[0])) {
    out << UsageText();
    return kExitOk;
  }
  const Command* command = FindCommand(args[0]);
  if (command == nullptr) {
    // Reached for a dash option that is not a help flag; the full usage text follows the
    // complaint.
    err << "pulsor: unknown option " << args[0] << "\n\n" << UsageText();
    return kExitUsage;
  }
  // `--help` is recognized only directly after the command name; elsewhere ParseArgs reports it as
  // an unknown option.
  if (args.size() > 1 && IsHelpFlag(args[1])) {
    out << "Usage: " << command->synopsis << "\n\n" << command->help;
    if (!command->available) out << "\nThis command is not available yet.\n";
    return kExitOk;
  }
  if (command->name == "dump") return RunDump(*command, args, out, err);
  if (command->name == "convert") return RunConvert(*command, args, out, err);
  if (command->name == "render") return RunRender(*command, args, out, err);
  // A table entry that has no dispatch line above ends here with the failure status.
  err << "pulsor " << command->name << ": this command is not available yet\n";
  return kExitFailed;
}

}  // namespace pulsor
