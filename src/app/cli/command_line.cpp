#include "app/cli/command_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <ostream>
#include <string_view>

#include "document/document.h"
#include "document/document_file.h"
#include "model/time_value.h"
#include "app/platform/qprocess_runner.h"
#include "app/cli/render.h"
#include "document/document_json.h"
#include "export/export_settings.h"
#include "export/eps_writer.h"
#include "export/hdl_writer.h"
#include "import/vcd_reader.h"
#include "import/wlf_reader.h"

namespace pulsor {

namespace {

struct Command {
  std::string_view name;
  std::string_view synopsis;
  std::string_view summary;
  std::string_view help;
};

constexpr std::array<Command, 3> kCommands = {{
    {"dump", "pulsor dump FILE", "print a chart as JSON",
     "Prints a chart as one JSON object: the document's stored members, its rows with their\n"
     "change points and masks, marks, comments and cursors. FILE may be any file the editor\n"
     "can open or import. Times are picoseconds.\n"},
    {"convert", "pulsor convert IN OUT [options]", "read IN and write OUT in another format",
     "Reads IN with the reader chosen by --from or IN's extension and writes OUT with the\n"
     "writer chosen by --to or OUT's extension.\n"
     "\n"
     "Readers: pzt (chart; any unknown extension is read as a chart, as the editor does),\n"
     "         vcd (Value Change Dump), wlf (through the wlf2vcd converter).\n"
     "Writers: pzt, vhd (VHDL stimulus), v (Verilog stimulus), eps (Encapsulated PostScript).\n"
     "\n"
     "Options:\n"
     "  --from FORMAT       the reader to use\n"
     "  --to FORMAT         the writer to use\n"
     "  --wlf2vcd PATH      the WLF converter (wlf reader)\n"
     "  --settings FILE     start from an export settings file (.cfg)\n"
     "  --signals \"A B\"    the rows to write (vhd, v)\n"
     "  --range FROM:TO     the time range to write, relative to the time origin (e.g. 100ns:20us)\n"
     "  --from-origin       the written times count from the time origin (vhd, v)\n"
     "  --unit UNIT         VHDL delay unit: ps, ns, us or ms\n"
     "  --timescale SCALE   Verilog time scale: 1ps, 10ps, 100ps, 1ns, ..., 100us, 1ms\n"},
    {"render", "pulsor render FILE OUT [options]", "draw a chart to PNG, SVG or PDF",
     "Draws a chart to PNG, SVG or PDF (chosen by OUT's extension) exactly as the editor draws it,\n"
     "without what only the screen shows (selection, tracking line).\n"
     "\n"
     "Options:\n"
     "  --width N          width in pixels (default: the chart's own window width)\n"
     "  --height N         height in pixels (default: every row)\n"
     "  --range FROM:TO    show this time range, relative to the time origin (e.g. 100ns:20us)\n"
     "  --fit              show the whole chart\n"},
}};

const Command* FindCommand(std::string_view name) {
  for (const Command& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

bool IsHelpFlag(std::string_view arg) { return arg == "--help" || arg == "-h"; }

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

std::string ExtensionOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return Lower(path.substr(dot + 1));
}

// Messages of the program are written with CR LF; a terminal wants LF.
std::string ForTerminal(std::string text) {
  std::string out;
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

struct ParsedArgs {
  std::vector<std::string> positional;
  std::string from, to;
  std::string wlf2vcd, settings, signals, range, unit, timescale;
  bool fromOrigin = false;
  RenderOptions render;
  std::string error;
};

bool ParsePixels(const std::string& text, int& pixels) {
  long long value = ParseUnsigned(text);
  if (value <= 0 || value > 100000) return false;
  pixels = static_cast<int>(value);
  return true;
}

ParsedArgs ParseArgs(const std::vector<std::string>& args, size_t first) {
  ParsedArgs parsed;
  for (size_t i = first; i < args.size(); ++i) {
    const std::string& arg = args[i];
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
      value(parsed.range);
      parsed.render.range = parsed.range;
    } else if (arg == "--wlf2vcd") {
      value(parsed.wlf2vcd);
    } else if (arg == "--settings") {
      value(parsed.settings);
    } else if (arg == "--signals") {
      value(parsed.signals);
    } else if (arg == "--unit") {
      value(parsed.unit);
    } else if (arg == "--timescale") {
      value(parsed.timescale);
    } else if (arg == "--from-origin") {
      parsed.fromOrigin = true;
    } else if (arg == "--fit") {
      parsed.render.fit = true;
    } else if (arg == "--width" || arg == "--height") {
      std::string text;
      value(text);
      int& target = arg == "--width" ? parsed.render.width : parsed.render.height;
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

// Reads IN into the chart with the reader chosen by --from or the extension.
bool ReadChart(const std::string& path, const ParsedArgs& args, CPlsDoc& doc, std::ostream& err) {
  const std::string format = args.from.empty() ? ExtensionOf(path) : Lower(args.from);
  ImportResult imported;
  if (format == "vcd" || format == "wlf") {
    doc.ResetDocument();
    if (format == "vcd") {
      imported = LoadByVCD(doc, path);
    } else {
      if (args.wlf2vcd.empty()) {
        err << "pulsor: reading WLF needs the converter: --wlf2vcd PATH\n";
        return false;
      }
      QProcessRunner runner;
      imported = LoadByWLF(doc, path, WlfOptions{args.wlf2vcd}, runner);
    }
    for (const std::string& warning : imported.warnings) err << "pulsor: warning: " << ForTerminal(warning) << "\n";
    if (!imported.ok) {
      err << "pulsor: " << path << ": "
          << (imported.message.empty() ? std::string("cannot be read") : ForTerminal(imported.message)) << "\n";
      return false;
    }
    return true;
  }
  // Like the editor, every file without a reader of its own is read as a
  // chart file, whatever its extension.
  if (!args.from.empty() && format != "pzt") {
    err << "pulsor: no reader for '" << args.from << "' (known: pzt, vcd, wlf)\n";
    return false;
  }
  ReadResult result = LoadDocumentFile(doc, path);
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

// The HDL options: the chart's stored ones, then what the command line says.
bool HdlOptionsFromArgs(const ParsedArgs& args, bool vhdl, HdlExportOptions& options, std::ostream& err) {
  if (!args.signals.empty()) options.signalText = args.signals;
  if (args.fromOrigin) options.fromOrigin = true;
  if (!args.range.empty()) {
    size_t colon = args.range.find(':');
    double from = 0, to = 0;
    if (colon == std::string::npos || !ParseTime(args.range.substr(0, colon), from) ||
        !ParseTime(args.range.substr(colon + 1), to)) {
      err << "pulsor convert: --range wants FROM:TO, such as 100ns:20us\n";
      return false;
    }
    options.area.mode = AREA_RANGE;
    options.area.from = from;
    options.area.to = to;
  }
  const std::string& unit = vhdl ? args.unit : args.timescale;
  if (!unit.empty()) {
    static const char* const kVhdlUnits[] = {"ps", "ns", "us", "ms"};
    static const char* const kScales[] = {"1ps", "10ps", "100ps", "1ns", "10ns", "100ns", "1us", "10us", "100us", "1ms"};
    int found = -1;
    if (vhdl) {
      for (int i = 0; i < 4; ++i) found = unit == kVhdlUnits[i] ? i : found;
    } else {
      for (int i = 0; i < 10; ++i) found = unit == kScales[i] ? i : found;
    }
    if (found < 0) {
      err << "pulsor convert: " << (vhdl ? "--unit wants ps, ns, us or ms" : "--timescale wants 1ps ... 1ms") << "\n";
      return false;
    }
    options.unit = found;
  }
  return true;
}

// Writes OUT with the writer chosen by --to or the extension; gives the exit
// status.
int WriteChart(CPlsDoc& doc, const std::string& path, const ParsedArgs& args, std::ostream& err) {
  const std::string format = args.to.empty() ? ExtensionOf(path) : Lower(args.to);
  if (!args.settings.empty()) {
    SettingsFileResult read = ReadSettingsFile(args.settings, doc.exportSettings);
    for (const std::string& warning : read.warnings) err << "pulsor: warning: " << ForTerminal(warning) << "\n";
    if (!read.ok) {
      err << "pulsor: " << args.settings << ": " << ForTerminal(read.message) << "\n";
      return kExitFailed;
    }
  }
  if (format == "pzt") {
    std::string message;
    if (!SaveDocumentFile(doc, path, &message)) {
      err << "pulsor: " << ForTerminal(message) << "\n";
      return kExitFailed;
    }
    return kExitOk;
  }
  ExportResult result;
  if (format == "vhd" || format == "vhdl") {
    VhdlExportOptions options = VhdlExportOptions::FromSettings(doc.exportSettings);
    if (!HdlOptionsFromArgs(args, true, options, err)) return kExitUsage;
    result = WriteVhdl(doc, options, path);
  } else if (format == "v") {
    VerilogExportOptions options = VerilogExportOptions::FromSettings(doc.exportSettings);
    if (!HdlOptionsFromArgs(args, false, options, err)) return kExitUsage;
    result = WriteVerilog(doc, options, path);
  } else if (format == "eps") {
    EpsExportOptions options = EpsExportOptions::FromSettings(doc.exportSettings);
    if (!args.range.empty()) {
      HdlExportOptions range;
      if (!HdlOptionsFromArgs(args, true, range, err)) return kExitUsage;
      options.area = range.area;
    }
    result = WriteEps(doc, options, path);
  } else {
    err << "pulsor: no writer for '" << format << "' (known: pzt, vhd, v, eps)\n";
    return kExitUsage;
  }
  for (const std::string& warning : result.warnings) err << "pulsor: warning: " << ForTerminal(warning) << "\n";
  if (!result.done()) {
    err << "pulsor: " << ForTerminal(result.message) << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

int Usage(const Command& command, const std::string& problem, std::ostream& err) {
  err << "pulsor " << command.name << ": " << problem << "\nUsage: " << command.synopsis << "\n";
  return kExitUsage;
}

int RunDump(const Command& command, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed = ParseArgs(args, 1);
  if (!parsed.error.empty()) return Usage(command, parsed.error, err);
  if (parsed.positional.size() != 1) return Usage(command, "expects one FILE", err);
  CPlsDoc doc;
  if (!ReadChart(parsed.positional[0], parsed, doc, err)) return kExitFailed;
  out << DocumentToJson(doc);
  return kExitOk;
}

int RunConvert(const Command& command, const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
  ParsedArgs parsed = ParseArgs(args, 1);
  if (!parsed.error.empty()) return Usage(command, parsed.error, err);
  if (parsed.positional.size() != 2) return Usage(command, "expects IN and OUT", err);
  CPlsDoc doc;
  if (!ReadChart(parsed.positional[0], parsed, doc, err)) return kExitFailed;
  return WriteChart(doc, parsed.positional[1], parsed, err);
}

int RunRender(const Command& command, const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
  ParsedArgs parsed = ParseArgs(args, 1);
  if (!parsed.error.empty()) return Usage(command, parsed.error, err);
  if (parsed.positional.size() != 2) return Usage(command, "expects FILE and OUT", err);
  return RenderChart(parsed.positional[0], parsed.positional[1], parsed.render, err);
}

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
    line += command.summary;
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
  if (args.size() > 1 && IsHelpFlag(args[1])) {
    out << "Usage: " << command->synopsis << "\n\n" << command->help;
    return kExitOk;
  }
  if (command->name == "dump") return RunDump(*command, args, out, err);
  if (command->name == "convert") return RunConvert(*command, args, out, err);
  return RunRender(*command, args, out, err);
}

}  // namespace pulsor
