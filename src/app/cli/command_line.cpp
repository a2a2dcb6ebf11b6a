/*
 * Decides whether the program's arguments name a command run or charts for the editor, then parses
 * and runs the dump, convert, compare and render commands. A function-local table of Command
 * entries holds each command's synopsis, help text and options. OptionParser wraps Qt's
 * QCommandLineParser for one command, and ArgsFrom copies its values into a ParsedArgs in which
 * options of other commands stay empty or at their defaults. ReadChart picks a reader by --from or
 * the file's extension. For convert, DrawExpressions may draw CSV expressions next, and WriteChart
 * then applies command-line options on top of the chart's stored export settings. Every message
 * goes to the error stream with its CR characters removed.
 */
#include "app/cli/command_line.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string_view>
#include <vector>

#include "app/cli/render.h"
#include "app/frame/text_measure.h"
#include "app/platform/qprocess_runner.h"
#include "document/document.h"
#include "document/document_file.h"
#include "document/document_json.h"
#include "document/simple_data_file.h"
#include "export/data_writer.h"
#include "export/eps_writer.h"
#include "export/analog_writer.h"
#include "export/export_messages.h"
#include "export/export_settings.h"
#include "export/hdl_writer.h"
#include "export/tester_writer.h"
#include "export/vcd_writer.h"
#include "export/wavejson_writer.h"
#include "generators/expression_drawing.h"
#include "import/la_reader.h"
#include "import/psml_reader.h"
#include "import/raw_readers.h"
#include "import/serial_pattern_reader.h"
#include "import/tdml_reader.h"
#include "import/vcd_reader.h"
#include "import/wavejson_reader.h"
#include "import/vt800_reader.h"
#include "import/wlf_reader.h"
#include "measure/chart_compare.h"
#include "model/time_value.h"

namespace pulsor {

namespace {

// One option of a command: its long name, the name of its value (empty for a
// switch) and the line of help that describes it.
struct OptionSpec {
  const char* name;
  const char* valueName;
  const char* description;
};

// One command: name is compared with the first argument, synopsis heads its usage lines, summary
// follows that synopsis in UsageText, help is printed by --help, and options lists only the
// command's own options, because --help and --version are added by OptionParser and OptionLines.
struct Command {
  std::string_view name;
  std::string_view synopsis;
  std::string_view summary;
  std::string_view help;
  std::vector<OptionSpec> options;
};

// The options of the readers that ask for them (the raw-data dialog, the
// analyzers' question, the tester pattern's files).
std::vector<OptionSpec> WithReaderOptions(std::vector<OptionSpec> options) {
  // Takes the command's options by value and appends the reader options after them, so in the help
  // text the command's own options come first and the reader options follow in the order given
  // here.
  for (const OptionSpec& option : std::initializer_list<OptionSpec>{
           {"period", "TIME", "period of a sample or of a character (bin, txt, hex, psml, wavejson: default 10ns; json "
            "output: the main grid's step), e.g. 10ns or 100MHz"},
           {"sample-bytes", "1|2|4", "bytes per sample (bin, txt, hex; default 1)"},
           {"radix", "2|8|10|16", "how the lines of a text file are read (txt; default 2)"},
           {"bit-order", "lsb|msb", "lsb: bit 0 of each byte first (default); msb: reversed"},
           {"byte-order", "little|big", "byte order of a sample of 2 or 4 bytes (default little)"},
           {"conversion", "bits|bus", "one row per bit (default) or one bus"},
           {"keep-duplicates", "", "keep change points that repeat the value before them"},
           {"edge-limit", "N", "change points after which la-a and la-b ask whether to go on (default 154202)"},
           {"answer", "yes|no", "the answer to that question: go on reading (yes, default) or keep what was read"},
           {"pin-names", "FILE", "the pin-name file of a vt800 pattern (default: IN's name + _PinNameDefinition.csv)"},
           {"pin-groups", "FILE", "the pin-group file (default: IN's name + _PinGroupDefinition.csv)"},
           {"signal-conditions", "FILE", "the signal-condition file (default: IN's name + _SignalCondition.csv)"}}) {
    options.push_back(option);
  }
  return options;
}

// The table is built once, on the first call. Its order is the order of the lines in UsageText and
// of the names listed for an unknown command.
const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"dump", "pulsor dump FILE", "print a chart as JSON",
       "Prints a chart as one JSON object: the document's stored members, its rows with their\n"
       "change points and masks, marks, comments and cursors. FILE may be any file the editor\n"
       "can open or import. Times are picoseconds.\n",
       WithReaderOptions({{"from", "FORMAT",
                           "the reader to use (pzt, pzd, vcd, wlf, tdml, psml, bin, txt, hex, la-a, la-b, la-c, vt800, "
                           "serial, wavejson)"},
                          {"wlf2vcd", "PATH", "the WLF converter (wlf reader)"}})},
      {"convert", "pulsor convert IN OUT [options]", "read IN and write OUT in another format",
       "Reads IN with the reader chosen by --from or IN's extension and writes OUT with the\n"
       "writer chosen by --to or OUT's extension.\n"
       "\n"
       "Readers: pzt (chart; any unknown extension is read as a chart, as the editor does),\n"
       "         pzd (the simple data file: bit signals, clocks and buses as text),\n"
       "         vcd (Value Change Dump), wlf (through the wlf2vcd converter), tdml (Timing Diagram\n"
       "         Markup Language; .tdml, or .xml with --from tdml), psml (a manuscript drawn with\n"
       "         characters; .psml, or .txt with --from psml), bin (binary data),\n"
       "         txt (a text file of numbers, one per line; only with --from txt), hex (Intel HEX);\n"
       "         psml and the last three need --period.\n"
       "         la-a, la-b, la-c (logic analyzer exports: Agilent 16900/1690 CSV, Tektronix TLA5000\n"
       "         data text, PLA-2532/5032 data text; only with --from), vt800 (a tester pattern, .pat,\n"
       "         with its pin-name, pin-group and signal-condition files beside it or named by options),\n"
       "         serial (a microwire/SPI/I2C command list; only with --from serial),\n"
       "         wavejson (WaveJSON, .json or .wavejson; a wave character lasts --period, default 10ns).\n"
       "Writers: pzt, pzd, vhd (VHDL stimulus), v (Verilog stimulus), eps (Encapsulated PostScript),\n"
       "         bin, txt, hex (data words: raw bytes, a line of hexadecimal digits per word, Intel HEX;\n"
       "         a .txt OUT is the text data writer),\n"
       "         analog (.dat: a table of time and voltage of one logic row or clock; its voltage\n"
       "         profile comes from --settings, chosen by --signal),\n"
       "         pat (--to tester: a tester pattern, one vector per step of the main grid, with its\n"
       "         pin-name, pin-group and signal-condition files beside it; the pin channels, levels\n"
       "         and IDXI compression come from --settings),\n"
       "         vcd (Value Change Dump: the logic rows, clocks and buses, scopes from the dots of\n"
       "         their names; --signals and --range choose rows and times).\n"
       "         json or wavejson (WaveJSON for WaveDrom renderers: one character per --period, by\n"
       "         default the main grid's step; --signals, --range and --from-origin as for vhd).\n"
       "\n"
       "The data writers (bin, txt, hex) sample the chart and write one word per instant: --signals\n"
       "\"EXPR\" is the combination (terms joined by \"+\": a row, BUS[7..0], BUS[3], constant bits\n"
       "such as 0110), --word-bits its width, --byte-order the order of the bytes. The instants are\n"
       "the edges of a clock row (--clock NAME, --edge rise|fall|both), a fixed period (--period\n"
       "TIME or frequency), or the step of a time scale (--scale N: the time-scale row numbered N in\n"
       "the chart's number column; 0 the view's scale unit width when set). --clock and --scale\n"
       "win over --period, which also serves a bin, txt\n"
       "or hex reader. --range FROM:TO limits the instants; --from-origin aligns them to the time\n"
       "origin. What is not given comes from the chart's export settings (or --settings).\n"
       "\n"
       "--expressions FILE merges the logic and bus expressions of a CSV file (lines such as\n"
       "\"SIGNAL, OUT, A*!B, 5ns\" or \"BUS, SUM, X+Y, 0\") into the chart: each named row takes its\n"
       "expression and is drawn (a missing row is added), then the rows marked for quick update\n"
       "are redrawn. Messages about single expressions are warnings.\n",
       WithReaderOptions(
           {{"from", "FORMAT", "the reader to use"},
            {"to", "FORMAT", "the writer to use"},
            {"wlf2vcd", "PATH", "the WLF converter (wlf reader)"},
            {"settings", "FILE", "start from an export settings file (.cfg)"},
            {"signals", "\"A B\"", "the rows to write (vhd, v, vcd, json)"},
            {"signal", "NAME", "the row to write, by the first line of its name (analog)"},
            {"range", "FROM:TO", "the time range to write, relative to the time origin (e.g. 100ns:20us)"},
            {"from-origin", "", "the written times count from the time origin (vhd, v, json); the sampling instants "
                                "are aligned to it (bin, txt, hex)"},
            {"word-bits", "8|16|32|64|128|256", "bits per data word (bin, txt, hex)"},
            {"clock", "NAME", "sample at the edges of this clock row (bin, txt, hex)"},
            {"edge", "rise|fall|both", "the clock edges sampled (default rise)"},
            {"scale", "N", "sample every step of the time-scale row numbered N (bin, txt, hex; 0: the scale unit width)"},
            {"unit", "UNIT", "VHDL delay unit: ps, ns, us or ms"},
            {"timescale", "SCALE", "Verilog time scale: 1ps, 10ps, 100ps, 1ns, ..., 100us, 1ms"},
            {"expressions", "FILE", "read the expressions of a CSV file into the chart and draw them"},
            {"quick-update", "", "redraw every row marked for quick update (done after --expressions)"}})},
      {"render",
       "pulsor render FILE OUT [options]",
       "draw a chart to PNG, SVG or PDF",
       "Draws a chart to PNG, SVG or PDF (chosen by OUT's extension) exactly as the editor draws it,\n"
       "without what only the screen shows (selection, tracking line).\n"
       "\n"
       "--pages prints the chart as the editor's print command does, one PDF page per printed page,\n"
       "with the chart's print settings (zoom, area, margins, title and footer lines) on the paper they\n"
       "name (A4 portrait when they name none). OUT must end in .pdf.\n",
       {{"width", "N", "width in pixels (default: the chart's own window width)"},
        {"height", "N", "height in pixels (default: every row)"},
        {"range", "FROM:TO", "show this time range, relative to the time origin (e.g. 100ns:20us)"},
        {"fit", "", "show the whole chart"},
        {"pages", "", "print the chart's pages into a PDF with its print settings"},
        {"monochrome", "", "with --pages: print black on white whatever the chart's settings say"}}},
      {"compare", "pulsor compare A B OUT [options]", "compare two charts row by row",
       "Compares chart B against chart A (either may be any file the editor can open or import)\n"
       "and writes OUT, a chart of A's logic rows and buses that B holds under the same name (a bus\n"
       "of the same width too): every stretch where B differs is X, red and dotted, with a red mark\n"
       "naming both values. Times are compared as they stand, or counted from each chart's time\n"
       "origin.\n"
       "\n"
       "Exit status: 0 the charts agree, 1 they differ (the differences are counted on standard\n"
       "error), 2 a chart could not be read or OUT not written, or a usage error.\n",
       {{"align-origin", "", "count both charts' times from their time origins"},
        {"align-first", "", "start comparing at A's time origin"},
        {"align-second", "", "read B relative to its time origin"}}},
  };
  return commands;
}

// Every command, and the program itself, answers these two.
const OptionSpec kHelpOption = {"help", "", "show this help"};
const OptionSpec kVersionOption = {"version", "", "show the program's version"};

// Exact, case-sensitive comparison against every table entry in turn. nullptr means the word is
// not a command name.
const Command* FindCommand(std::string_view name) {
  for (const Command& command : Commands()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// The version comes from the PULSOR_VERSION macro, and the text ends with a newline so it can be
// written out directly.
std::string VersionText() { return std::string("pulsor ") + PULSOR_VERSION + "\n"; }

// Each option gets one help line: two spaces, the option names, the value name if any, then
// padding so that the description starts at column 22 or two spaces after a longer name. The
// options always end with -h/--help and --version, matching what OptionParser registers.
std::string OptionLines(const std::vector<OptionSpec>& options) {
  std::string text = "Options:\n";
  auto add = [&text](std::string names, const OptionSpec& option) {
    // Only the first character is tested, so valueName must never be null. An empty string marks a
    // switch and adds nothing.
    if (*option.valueName) names += std::string(" ") + option.valueName;
    std::string line = "  " + names;
    // For example, "  --radix 2|8|10|16" is 19 characters, so max(21, 22) pads it to 22. "
    // --signal-conditions FILE" is 26 characters and is padded to 28.
    line.resize(std::max<size_t>(line.size() + 2, 22), ' ');
    text += line + option.description + "\n";
  };
  for (const OptionSpec& option : options) add(std::string("--") + option.name, option);
  add("-h, --help", kHelpOption);
  add("--version", kVersionOption);
  return text;
}

std::string CommandHelp(const Command& command) {
  return "Usage: " + std::string(command.synopsis) + "\n\n" + std::string(command.help) + "\n" +
         OptionLines(command.options);
}

// The lambda takes unsigned char, so bytes above 127 (possible in Latin-1 arguments) never reach
// std::tolower as negative values.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// A dot only counts when it follows the last '/'. So "out.d/chart" has no extension, and "A.VCD"
// gives "vcd". A trailing dot gives an empty extension, and backslashes are not treated as
// separators.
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

// Arguments are bytes, and a file name need not be UTF-8: Latin-1 carries
// every byte through the parser and back unchanged.
QString FromArgument(const std::string& arg) {
  return QString::fromLatin1(arg.data(), static_cast<qsizetype>(arg.size()));
}
// The inverse of FromArgument, so values that came in as Latin-1 bytes go back out as the same
// bytes.
std::string ToArgument(const QString& text) { return text.toLatin1().toStdString(); }

// Parses `args` (without the program's and the command's name) with the
// given options plus --help and --version.
class OptionParser {
 public:
  // In compacted mode, a single-dash word such as "-hx" is read as the short options -h and -x.
  // The only short name registered is "h", so any other letter shows up as an unknown option.
  explicit OptionParser(const std::vector<OptionSpec>& options) {
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    for (const OptionSpec& option : options) Add({QString::fromLatin1(option.name)}, option);
    Add({QStringLiteral("h"), QStringLiteral("help")}, kHelpOption);
    Add({QStringLiteral("version")}, kVersionOption);
  }

  // False on a usage error, which error() then describes.
  bool Parse(const std::vector<std::string>& args) {
    // QCommandLineParser treats the first list entry as the program name, so a placeholder is put
    // in front of the real arguments.
    QStringList list{QStringLiteral("pulsor")};
    for (const std::string& arg : args) list << FromArgument(arg);
    // The raw arguments are kept so that error() can tell how an unknown option was spelled.
    args_ = args;
    return parser_.parse(list);
  }

  // Names an unknown option as it was written, so the user finds it in
  // what they typed.
  std::string error() const {
    // Qt reports unknown options by name only. The raw arguments before "--" are searched for the
    // long spelling, with or without "=value". For example, "--colour=red" gives "unknown option
    // --colour", while "-q" has no "--q" among the arguments and gives "unknown option -q".
    const QStringList unknown = parser_.unknownOptionNames();
    if (unknown.isEmpty()) return ToArgument(parser_.errorText());
    const std::string name = ToArgument(unknown.front());
    for (const std::string& arg : args_) {
      if (arg == "--") break;
      if (arg == "--" + name || arg.rfind("--" + name + "=", 0) == 0) return "unknown option --" + name;
    }
    return "unknown option -" + name;
  }

  // An option this parser does not know is simply not set (Qt would warn).
  bool IsSet(const char* name) const {
    // known_ is checked first because QCommandLineParser::isSet warns about names that were never
    // added, and ArgsFrom asks about every option of every command.
    const QString key = QString::fromLatin1(name);
    return known_.contains(key) && parser_.isSet(key);
  }
  // Returns an empty string when the option is not set, so callers read empty as "not given". An
  // explicitly empty value such as "--from=" looks the same.
  std::string Value(const char* name) const {
    return IsSet(name) ? ToArgument(parser_.value(QString::fromLatin1(name))) : std::string();
  }
  std::vector<std::string> Positional() const {
    std::vector<std::string> positional;
    for (const QString& arg : parser_.positionalArguments()) positional.push_back(ToArgument(arg));
    return positional;
  }

 private:
  // Every name goes into known_, so IsSet works with either "h" or "help".
  void Add(const QStringList& names, const OptionSpec& option) {
    parser_.addOption(
        QCommandLineOption(names, QString::fromUtf8(option.description), QString::fromLatin1(option.valueName)));
    known_ << names;
  }

  QCommandLineParser parser_;
  QStringList known_;
  std::vector<std::string> args_;
};

// Holds the options of all commands in one place. The fields a command's parser does not know stay
// empty, false or at their defaults, and the run functions read only the fields that matter to
// them.
struct ParsedArgs {
  std::vector<std::string> positional;
  std::string from, to;
  std::string wlf2vcd, settings, signals, range, unit, timescale;
  std::string signal;  // the analog export's row
  bool fromOrigin = false;
  // The data writers' sampling and word.
  std::string wordBits, clock, edge, scale;
  std::string expressions;
  bool quickUpdate = false;
  // The raw-data readers' options as given (empty: the dialog's default).
  std::string period, sampleBytes, radix, bitOrder, byteOrder, conversion;
  bool keepDuplicates = false;
  // The analyzers' change-point limit and the answer to their question.
  int64_t edgeLimit = kDefaultAnalyzerEdgeLimit;
  bool answerYes = true;
  // The three companion file paths of a vt800 pattern, each left empty when its option is absent.
  Vt800Files vt800;
  RenderOptions render;
  // Empty means no usage problem. ArgsFrom may overwrite it, so the last problem found is the one
  // reported.
  std::string error;
};

// Refuses any result of ParseUnsigned at or below zero and anything above 100000. On refusal,
// pixels is left unchanged.
bool ParsePixels(const std::string& text, int& pixels) {
  long long value = ParseUnsigned(text);
  if (value <= 0 || value > 100000) return false;
  pixels = static_cast<int>(value);
  return true;
}

// The option values of a parsed command line; a command's parser knows only
// its own options, so the others stay empty.
ParsedArgs ArgsFrom(const OptionParser& parser) {
  ParsedArgs parsed;
  parsed.positional = parser.Positional();
  auto text = [&parser](const char* name) { return parser.Value(name); };
  parsed.from = text("from");
  parsed.to = text("to");
  parsed.wlf2vcd = text("wlf2vcd");
  parsed.settings = text("settings");
  parsed.signals = text("signals");
  parsed.signal = text("signal");
  parsed.range = text("range");
  parsed.unit = text("unit");
  parsed.timescale = text("timescale");
  parsed.fromOrigin = parser.IsSet("from-origin");
  parsed.wordBits = text("word-bits");
  parsed.clock = text("clock");
  parsed.edge = text("edge");
  parsed.scale = text("scale");
  parsed.expressions = text("expressions");
  parsed.period = text("period");
  parsed.sampleBytes = text("sample-bytes");
  parsed.radix = text("radix");
  parsed.bitOrder = text("bit-order");
  parsed.byteOrder = text("byte-order");
  parsed.conversion = text("conversion");
  parsed.keepDuplicates = parser.IsSet("keep-duplicates");
  parsed.vt800 = {text("pin-names"), text("pin-groups"), text("signal-conditions")};
  // A negative result counts as invalid. The value is stored anyway, but RunCommand stops on the
  // error before anything reads edgeLimit.
  if (parser.IsSet("edge-limit")) {
    const long long limit = ParseUnsigned(text("edge-limit"));
    if (limit < 0) parsed.error = "--edge-limit wants a number of change points";
    parsed.edgeLimit = limit;
  }
  if (parser.IsSet("answer")) {
    // Lowered first, so "YES" and "No" are accepted too.
    const std::string answer = Lower(text("answer"));
    if (answer != "yes" && answer != "no") parsed.error = "--answer wants yes or no";
    parsed.answerYes = answer == "yes";
  }
  parsed.quickUpdate = parser.IsSet("quick-update");
  // The render options share the --range text with the export options and keep it unparsed.
  parsed.render.range = parsed.range;
  parsed.render.fit = parser.IsSet("fit");
  parsed.render.pages = parser.IsSet("pages");
  parsed.render.monochrome = parser.IsSet("monochrome");
  // Checked before the --pages conflict, so when both apply the conflict message replaces this
  // one.
  if (parsed.render.monochrome && !parsed.render.pages) parsed.error = "--monochrome goes with --pages";
  if (parsed.render.pages &&
      (parser.IsSet("width") || parser.IsSet("height") || parser.IsSet("range") || parsed.render.fit)) {
    parsed.error = "--pages prints with the chart's print settings: --width, --height, --range and --fit do not apply";
  }
  // Width and height are only parsed while no error is recorded. An earlier message is therefore
  // never replaced by a pixel complaint, and a rejected --pages line stops here.
  for (const char* name : {"width", "height"}) {
    if (!parser.IsSet(name) || !parsed.error.empty()) continue;
    // The reference is chosen by the loop's option name, so one ParsePixels call serves both
    // sizes.
    int& target = std::string_view(name) == "width" ? parsed.render.width : parsed.render.height;
    if (!ParsePixels(parser.Value(name), target)) parsed.error = std::string("--") + name + " wants a number of pixels";
  }
  return parsed;
}

// The raw-data options of the command line, or false with the usage problem.
bool RawOptionsFromArgs(const ParsedArgs& args, int32_t mode, RawImportOptions& options, std::string& problem) {
  options = FreshRawImportOptions(mode);
  options.periodEntry = args.period;
  options.removeDuplicateEdges = !args.keepDuplicates;
  auto choose = [&](const std::string& value, std::initializer_list<const char*> choices, int32_t& index,
                    const char* option) {
    // An option that was not given keeps the default index from FreshRawImportOptions.
    if (value.empty()) return true;
    int i = 0;
    for (const char* choice : choices) {
      // The match ignores case, and the index is the position in the choices. For example, --radix
      // 16 sets radixIndex to 3 and --byte-order BIG sets endianIndex to 1.
      if (Lower(value) == choice) {
        index = i;
        return true;
      }
      ++i;
    }
    problem = std::string("--") + option + " wants one of:";
    for (const char* choice : choices) problem += std::string(" ") + choice;
    return false;
  };
  // The && chain stops at the first bad option, so problem always names exactly one option.
  return choose(args.sampleBytes, {"1", "2", "4"}, options.dataSizeIndex, "sample-bytes") &&
         choose(args.radix, {"2", "8", "10", "16"}, options.radixIndex, "radix") &&
         choose(args.bitOrder, {"lsb", "msb"}, options.bitOrderIndex, "bit-order") &&
         choose(args.byteOrder, {"little", "big"}, options.endianIndex, "byte-order") &&
         choose(args.conversion, {"bits", "bus"}, options.conversionIndex, "conversion");
}

// A reader's Yes/No question on the command line: answered by --answer,
// and written out with the answer so the run's output says what happened.
class AnsweringPrompt : public YesNoPrompt {
 public:
  AnsweringPrompt(bool yes, std::ostream& err) : yes_(yes), err_(err) {}
  // Whatever the question, it gets the fixed --answer reply. The question and the reply are both
  // logged so the run's output records the choice. The second text argument is not used.
  bool AskYesNo(std::string_view text, std::string_view) override {
    err_ << "pulsor: " << ForTerminal(std::string(text)) << " " << (yes_ ? "yes" : "no") << " (--answer)\n";
    return yes_;
  }

 private:
  bool yes_;
  std::ostream& err_;
};

// The readers that need --from, and the width a whole record of the
// analyzers and the serial lists is fitted into when no screen says so.
constexpr std::string_view kAnalyzerFormats[] = {"la-a", "la-b", "la-c"};
constexpr int kCommandLineDesktopWidth = 1920;

// Reads IN into the chart with the reader chosen by --from or the extension.
bool ReadChart(const std::string& path, const ParsedArgs& args, CPlsDoc& doc, std::ostream& err) {
  // --from wins over the extension and is compared in lower case.
  std::string format = args.from.empty() ? ExtensionOf(path) : Lower(args.from);
  // A .txt file may be anything: the text reader needs --from txt.
  if (args.from.empty() && format == "txt") format.clear();
  // These renamings only apply to extensions. An explicit --from must name vt800 or wavejson
  // itself.
  if (args.from.empty() && format == "pat") format = "vt800";
  if (args.from.empty() && format == "json") format = "wavejson";
  // With an extension only, a file named "x.la-a" still matches an analyzer here. byOption keeps
  // it out of the importer tier, and it falls through to the chart reader.
  const auto analyzer = std::find(std::begin(kAnalyzerFormats), std::end(kAnalyzerFormats), format);
  // The analyzers and the serial lists write no extension of their own.
  const bool byOption = !args.from.empty();
  ImportResult imported;
  if (format == "vcd" || format == "wlf" || format == "bin" || format == "txt" || format == "hex" || format == "tdml" ||
      format == "psml" || format == "vt800" || format == "wavejson" ||
      (byOption && (format == "serial" || analyzer != std::end(kAnalyzerFormats)))) {
    // Only importers start from a reset document. The pzd and chart readers get the document as
    // the caller passed it.
    doc.ResetDocument();
    if (analyzer != std::end(kAnalyzerFormats)) {
      AnsweringPrompt prompt(args.answerYes, err);
      AnalyzerImportOptions options;
      // Pointer difference into kAnalyzerFormats, so the format index follows that array's order.
      options.format = static_cast<int32_t>(analyzer - std::begin(kAnalyzerFormats));
      options.maxEdges = args.edgeLimit;
      options.desktopWidth = kCommandLineDesktopWidth;
      // The prompt is a local of this branch. The pointer is only meaningful during the LoadByLA
      // call below.
      options.prompt = &prompt;
      imported = LoadByLA(doc, path, options);
    } else if (format == "vt800") {
      imported = LoadByVT800(doc, path, args.vt800);
    } else if (format == "serial") {
      imported = LoadBySerialPattern(doc, path, kCommandLineDesktopWidth);
    } else if (format == "tdml") {
      imported = LoadByTDML(doc, path);
    } else if (format == "wavejson") {
      WaveJsonImportOptions options;
      std::string message;
      // For WaveJSON the period is optional. Without --period, options.period keeps its default.
      if (!args.period.empty() && !ReadPsmlPeriod(args.period, options.period, message)) {
        err << "pulsor: " << ForTerminal(message) << "\n";
        return false;
      }
      imported = LoadByWaveJson(doc, path, options);
    } else if (format == "psml") {
      double period = 0;
      std::string message;
      // Unlike the WaveJSON branch, the period is parsed even when --period is absent, so
      // ReadPsmlPeriod decides what an empty entry means.
      if (!ReadPsmlPeriod(args.period, period, message)) {
        err << "pulsor: " << ForTerminal(message) << "\n";
        return false;
      }
      // Labels are measured with the editor's fonts, so they land where
      // the editor puts them.
      std::unique_ptr<QApplication> fonts = EnsureApplication();
      QtTextMeasure measure;
      imported = LoadByPSML(doc, path, period, &measure);
    } else if (format == "bin" || format == "txt" || format == "hex") {
      // For example, "txt" gives RAW_TEXT, and the raw options are checked again against this mode
      // before reading.
      const int32_t mode = format == "bin" ? RAW_BINARY : format == "txt" ? RAW_TEXT : RAW_INTEL_HEX;
      RawImportOptions options;
      std::string problem;
      if (!RawOptionsFromArgs(args, mode, options, problem)) {
        err << "pulsor: " << problem << "\n";
        return false;
      }
      imported = mode == RAW_BINARY ? LoadByBin(doc, path, options)
                 : mode == RAW_TEXT ? LoadByTxt(doc, path, options)
                                    : LoadByIntelHEX(doc, path, options);
    } else if (format == "vcd") {
      imported = LoadByVCD(doc, path);
    } else {
      if (args.wlf2vcd.empty()) {
        err << "pulsor: reading WLF needs the converter: --wlf2vcd PATH\n";
        return false;
      }
      QProcessRunner runner;
      imported = LoadByWLF(doc, path, WlfOptions{args.wlf2vcd}, runner);
    }
    // Warnings are printed before the result is checked, so a failed import still shows them.
    for (const std::string& warning : imported.warnings) err << "pulsor: warning: " << ForTerminal(warning) << "\n";
    if (!imported.ok) {
      // A failed import with no message of its own gets a generic "cannot be read".
      err << "pulsor: " << path << ": "
          << (imported.message.empty() ? std::string("cannot be read") : ForTerminal(imported.message)) << "\n";
      return false;
    }
    return true;
  }
  if (format == "pzd") {
    const ReadResult result = LoadSimpleDataFile(doc, path);
    if (!result.ok()) err << "pulsor: " << path << ": " << ForTerminal(result.message) << "\n";
    return result.ok();
  }
  // Like the editor, every file without a reader of its own is read as a
  // chart file, whatever its extension.
  if (!args.from.empty() && format != "pzt") {
    err << "pulsor: no reader for '" << args.from
        << "' (known: pzt, pzd, vcd, wlf, tdml, psml, bin, txt, hex, la-a, la-b, la-c, vt800, serial, wavejson)\n";
    return false;
  }
  ReadResult result = LoadDocumentFile(doc, path);
  // An empty file gets its own message rather than whatever text the reader would give.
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
    // The text is split at the first colon. For example, "100ns:20us" gives from =
    // ParseTime("100ns") and to = ParseTime("20us"). A missing colon or an unreadable half is a
    // usage error.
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
  // VHDL takes its unit from --unit and Verilog from --timescale. Both end up in the same
  // options.unit field.
  const std::string& unit = vhdl ? args.unit : args.timescale;
  if (!unit.empty()) {
    static const char* const kVhdlUnits[] = {"ps", "ns", "us", "ms"};
    static const char* const kScales[] = {"1ps",   "10ps", "100ps", "1ns",   "10ns",
                                          "100ns", "1us",  "10us",  "100us", "1ms"};
    int found = -1;
    if (vhdl) {
      // Exact, case-sensitive match. For example, "us" sets unit 2, "10ns" sets unit 4, and "NS"
      // is refused.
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

// The data writers' options: the chart's stored ones, then what the command
// line says.
bool DataOptionsFromArgs(const CPlsDoc& doc, const ParsedArgs& args, DataExportOptions& options, std::ostream& err) {
  // The range parser of the HDL options is borrowed with a throwaway object: only its area is
  // copied back. Because it runs with vhdl set, a given --unit is validated here too.
  HdlExportOptions range;
  range.area = options.area;
  if (!HdlOptionsFromArgs(args, true, range, err)) return false;
  options.area = range.area;
  if (args.fromOrigin) options.fromOrigin = true;
  // For the data writers, --signals is the word's combination expression rather than a list of
  // rows.
  if (!args.signals.empty()) options.combination = args.signals;
  const auto choose = [&err](const std::string& given, std::initializer_list<const char*> names, int32_t& index,
                             const char* option) {
    if (given.empty()) return true;
    int32_t i = 0;
    for (const char* name : names) {
      if (Lower(given) == name) {
        index = i;
        return true;
      }
      ++i;
    }
    err << "pulsor convert: --" << option << " wants";
    for (const char* name : names) err << " " << name;
    err << "\n";
    return false;
  };
  // The word width and byte order go in as indices. For example, --word-bits 32 sets width 2,
  // --byte-order big sets endian 1 and --edge both sets periodEdge 2.
  if (!choose(args.wordBits, {"8", "16", "32", "64", "128", "256"}, options.width, "word-bits") ||
      !choose(args.byteOrder, {"little", "big"}, options.endian, "byte-order") ||
      !choose(args.edge, {"rise", "fall", "both"}, options.periodEdge, "edge")) {
    return false;
  }
  // The two sampling sources exclude each other. --period only applies when neither is given.
  if (!args.clock.empty() && !args.scale.empty()) {
    err << "pulsor convert: give one of --clock and --scale\n";
    return false;
  }
  if (!args.clock.empty()) {
    // The clock is stored by its index in DataClockList and by its name. The name must match a
    // list entry exactly.
    const std::vector<std::string> clocks = DataClockList(doc.signals);
    const auto found = std::find(clocks.begin(), clocks.end(), args.clock);
    if (found == clocks.end()) {
      err << "pulsor convert: --clock: the chart has no clock row named '" << args.clock << "'\n";
      return false;
    }
    options.periodMode = DATA_PERIOD_CLOCK;
    options.periodClock = static_cast<int32_t>(found - clocks.begin());
    options.periodClockName = args.clock;
  } else if (!args.scale.empty()) {
    // N is the row's number as the chart's number column shows it; 0 is the
    // view's scale unit width. The dialog's list holds that width first (when
    // set), then the time-scale rows in order.
    const std::vector<std::string> scales = DataTimeScaleList(doc);
    // A bad number comes back negative from ParseUnsigned, matches neither branch below and ends
    // in the usage message.
    const long long n = ParseUnsigned(args.scale);
    const bool unit = doc.timeAxis.scaleUnitWidth != 0;
    long long entry = -1;
    if (n == 0 && unit) {
      entry = 0;
    } else if (n > 0 && n <= static_cast<long long>(doc.signals.size())) {
      const CSignal& row = doc.signals[static_cast<size_t>(n - 1)];
      if (row.IsTimeScaleRow() && row.period != 0) {
        entry = unit ? 1 : 0;
        // Counts the time-scale rows with a period above row n. For example, with the unit width
        // set and time-scale rows at rows 2 and 4, n = 4 gives entry 1 + 1 = 2, the third list
        // entry. Without the unit width it gives 1, and n = 0 is refused.
        for (long long i = 0; i + 1 < n; ++i) {
          const CSignal& above = doc.signals[static_cast<size_t>(i)];
          if (above.IsTimeScaleRow() && above.period != 0) ++entry;
        }
      }
    }
    // Also guards the list index in case the counted entry goes past the list DataTimeScaleList
    // returned.
    if (entry < 0 || entry >= static_cast<long long>(scales.size())) {
      err << "pulsor convert: --scale wants the number of a time-scale row as the chart's number column shows it"
          << (unit ? " (or 0: the view's scale unit width)" : "") << "\n";
      return false;
    }
    options.periodMode = DATA_PERIOD_SCALE;
    options.periodScale = static_cast<int32_t>(entry);
    options.periodScaleText = scales[static_cast<size_t>(entry)];
  } else if (!args.period.empty()) {
    options.periodMode = DATA_PERIOD_FIXED;
    options.periodText = args.period;
  }
  return true;
}

// The analog table of the row --signal names, with the profile of that name
// (from --settings); --range sets the profile's range.
int WriteAnalogChart(CPlsDoc& doc, const std::string& path, const ParsedArgs& args, std::ostream& err) {
  std::vector<VoltageProfile>& profiles = doc.exportSettings.voltageProfiles;
  RebuildVoltageProfiles(doc.signals, profiles);
  std::string names;
  for (const VoltageProfile& profile : profiles) names += (names.empty() ? "" : ", ") + profile.name;
  AnalogExportOptions options;
  for (size_t i = 0; i < profiles.size() && options.selected < 0; ++i) {
    if (profiles[i].name == args.signal || (args.signal.empty() && profiles.size() == 1)) {
      options.selected = static_cast<int>(i);
    }
  }
  if (options.selected < 0) {
    // Without --signal, the message asks for it. With an unknown name, it says no row has that
    // name. Both list the available names, or note that there are none.
    err << "pulsor convert: " << (args.signal.empty() ? "--signal NAME chooses" : "no logic row or clock is named '" + args.signal + "';")
        << " the row to write" << (names.empty() ? std::string(" (the chart has none)") : " (" + names + ")") << "\n";
    return kExitUsage;
  }
  if (!args.range.empty()) {
    HdlExportOptions range;
    // Only from and to of the parsed range go into the chosen profile. As elsewhere, a given
    // --unit is validated too.
    if (!HdlOptionsFromArgs(args, true, range, err)) return kExitUsage;
    profiles[static_cast<size_t>(options.selected)].from = range.area.from;
    profiles[static_cast<size_t>(options.selected)].to = range.area.to;
  }
  const ExportResult result = WriteAnalog(doc, options, path);
  // A failed signal's messages say why; the last one counts the failures.
  const char* kind = result.done() ? "pulsor: warning: " : "pulsor: ";
  for (const std::string& warning : result.warnings) err << kind << ForTerminal(warning) << "\n";
  if (!result.done()) {
    err << "pulsor: " << ForTerminal(result.message) << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

// The WaveJSON options: the chart's stored ones, then --period (a time or a
// frequency), --signals, --range and --from-origin.
bool WaveJsonOptionsFromArgs(const ParsedArgs& args, WaveJsonExportOptions& options, std::ostream& err) {
  // The stored options go into an HdlExportOptions, so HdlOptionsFromArgs overrides only what the
  // command line gives, and the result is copied back.
  HdlExportOptions rows;
  rows.signalText = options.signalText;
  rows.fromOrigin = options.fromOrigin;
  rows.area = options.area;
  if (!HdlOptionsFromArgs(args, true, rows, err)) return false;
  options.signalText = rows.signalText;
  options.fromOrigin = rows.fromOrigin;
  options.area = rows.area;
  // ParsePeriod accepts a time such as 10ns or a frequency such as 100MHz. Without --period, the
  // stored period stays.
  if (!args.period.empty() && !ParsePeriod(args.period, options.period)) {
    err << "pulsor convert: --period wants a time such as 10ns or a frequency such as 100MHz\n";
    return false;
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
  if (format == "pzd") {
    std::string message, warning;
    const bool saved = SaveSimpleDataFile(doc, path, &message, &warning);
    if (!warning.empty()) err << "pulsor: warning: " << ForTerminal(warning) << "\n";
    if (!saved) err << "pulsor: " << ForTerminal(message) << "\n";
    return saved ? kExitOk : kExitFailed;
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
    // The EPS writer only takes the range from the command line. Row lists and origin counting
    // given on the command line are ignored here.
    if (!args.range.empty()) {
      HdlExportOptions range;
      if (!HdlOptionsFromArgs(args, true, range, err)) return kExitUsage;
      options.area = range.area;
    }
    result = WriteEps(doc, options, path);
  } else if (format == "bin" || format == "txt" || format == "hex") {
    const ExportFormat data = format == "bin"   ? ExportFormat::Binary
                              : format == "txt" ? ExportFormat::Text
                                                : ExportFormat::IntelHex;
    DataExportOptions options = DataExportOptions::FromSettings(doc.exportSettings);
    if (!DataOptionsFromArgs(doc, args, options, err)) return kExitUsage;
    result = WriteDataExport(doc, data, options, path);
  } else if (format == "analog" || format == "dat") {
    // The analog writer reports its own messages and exit status, so it returns without the shared
    // reporting below.
    return WriteAnalogChart(doc, path, args, err);
  } else if (format == "pat" || format == "tester") {
    // The tester writer has no command-line options of its own. Only --settings shapes it.
    result = WriteTester(doc, TesterExportOptions::FromSettings(doc.exportSettings), path);
    // Written, but with more timing sets than the tester holds.
    if (result.done() && result.message == msg::TesterTooManySets) result.warnings.push_back(result.message);
  } else if (format == "vcd") {
    // The VCD writer starts from default options rather than the stored export settings, then
    // takes the rows, origin counting and range from the command line.
    HdlExportOptions chosen;
    if (!HdlOptionsFromArgs(args, true, chosen, err)) return kExitUsage;
    VcdExportOptions options;
    options.signalText = chosen.signalText;
    options.fromOrigin = chosen.fromOrigin;
    options.area = chosen.area;
    result = WriteVcd(doc, options, path);
  } else if (format == "json" || format == "wavejson") {
    WaveJsonExportOptions options = WaveJsonExportOptions::FromSettings(doc.exportSettings);
    if (!WaveJsonOptionsFromArgs(args, options, err)) return kExitUsage;
    result = WriteWaveJson(doc, options, path);
  } else {
    err << "pulsor: no writer for '" << format
        << "' (known: pzt, pzd, vhd, v, eps, bin, txt, hex, analog, pat, vcd, json)\n";
    return kExitUsage;
  }
  // Warnings are printed first, so they appear before the failure message when the export is not
  // done.
  for (const std::string& warning : result.warnings) err << "pulsor: warning: " << ForTerminal(warning) << "\n";
  if (!result.done()) {
    err << "pulsor: " << ForTerminal(result.message) << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

// Reports a usage problem with the command's synopsis and always returns kExitUsage.
int Usage(const Command& command, const std::string& problem, std::ostream& err) {
  err << "pulsor " << command.name << ": " << problem << "\nUsage: " << command.synopsis << "\n";
  return kExitUsage;
}

int RunDump(const Command& command, const ParsedArgs& parsed, std::ostream& out, std::ostream& err) {
  if (parsed.positional.size() != 1) return Usage(command, "expects one FILE", err);
  // Starts from a default-constructed document, which only the importer tier of ReadChart resets.
  CPlsDoc doc;
  if (!ReadChart(parsed.positional[0], parsed, doc, err)) return kExitFailed;
  WriteDocumentJson(doc, out);
  // Checks the output stream after flushing, so a failed write, such as a closed pipe, becomes
  // kExitFailed instead of passing silently.
  if (!out.flush()) {
    err << "pulsor: dump: the JSON could not be written to the output\n";
    return kExitFailed;
  }
  return kExitOk;
}

// What the generators say while the command line draws: kept, so the
// caller tells a failure from the warnings. Questions are answered OK.
class RecordingHost : public GeneratorHost {
 public:
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  // Confirms every question, so drawing never stops to wait for a reply.
  bool AskOkCancel(std::string_view) override { return true; }
  // Every message shown, in order. The last one is used as the reason when reading the CSV fails.
  std::vector<std::string> messages;
};

bool AnyMarkedForQuickUpdate(const CPlsDoc& doc) {
  // A row counts only when its flag is 1 and it has an expression to draw.
  return std::any_of(doc.signals.begin(), doc.signals.end(),
                     [](const CSignal& row) { return row.quickUpdate == 1 && !row.expression.empty(); });
}

// --expressions and --quick-update: the CSV's expressions are drawn, then
// the marked rows (after a CSV only when some row is marked, so merging a
// file into a chart without marks says nothing).
bool DrawExpressions(CPlsDoc& doc, const ParsedArgs& args, std::ostream& err) {
  RecordingHost host;
  // Only the document and the host are supplied. The other two context members are nullptr.
  ExpressionDrawContext ctx{doc, nullptr, &host, nullptr};
  if (!args.expressions.empty() && !ReadExpressionCsv(ctx, args.expressions)) {
    // On failure, the last message the generators recorded is given as the reason.
    err << "pulsor: " << args.expressions << ": " << ForTerminal(host.messages.back()) << "\n";
    return false;
  }
  // --quick-update always redraws the marked rows. After a CSV, they are redrawn only when some
  // row is marked. Without either, nothing is drawn.
  if (args.quickUpdate || (!args.expressions.empty() && AnyMarkedForQuickUpdate(doc))) RunQuickUpdate(ctx);
  // On success, every recorded message, including those about single expressions, is printed as a
  // warning.
  for (const std::string& message : host.messages) err << "pulsor: warning: " << ForTerminal(message) << "\n";
  return true;
}

// The steps run in order: read IN, draw any expressions, then write OUT. Only the last step
// returns an exit status other than kExitFailed.
int RunConvert(const Command& command, const ParsedArgs& parsed, std::ostream&, std::ostream& err) {
  if (parsed.positional.size() != 2) return Usage(command, "expects IN and OUT", err);
  CPlsDoc doc;
  if (!ReadChart(parsed.positional[0], parsed, doc, err)) return kExitFailed;
  if (!DrawExpressions(doc, parsed, err)) return kExitFailed;
  return WriteChart(doc, parsed.positional[1], parsed, err);
}

// Like diff: 0 the same, 1 different, 2 trouble.
int RunCompare(const Command& command, const ParsedArgs& parsed, const OptionParser& parser, std::ostream& err) {
  constexpr int kDiffer = 1, kTrouble = 2;
  if (parsed.positional.size() != 3) return Usage(command, "expects A, B and OUT", err);
  CPlsDoc first, second, result;
  if (!ReadChart(parsed.positional[0], parsed, first, err)) return kTrouble;
  if (!ReadChart(parsed.positional[1], parsed, second, err)) return kTrouble;
  CompareOptions options;
  // --align-origin turns on both alignments. The other two switches each turn on one.
  options.alignFirst = parser.IsSet("align-origin") || parser.IsSet("align-first");
  options.alignSecond = parser.IsSet("align-origin") || parser.IsSet("align-second");
  // The result chart starts from a reset document before CompareCharts fills it.
  result.ResetDocument();
  const CompareSummary summary = CompareCharts(first, second, options, result);
  std::string message;
  // OUT is written even when the charts agree, and a failed save counts as trouble whatever the
  // comparison found.
  if (!SaveDocumentFile(result, parsed.positional[2], &message)) {
    err << "pulsor: " << ForTerminal(message) << "\n";
    return kTrouble;
  }
  if (summary.comparedRows == 0) err << "pulsor: the charts have no logic row or bus in common\n";
  if (summary.differences == 0) return kExitOk;
  err << "pulsor: " << summary.differences << (summary.differences == 1 ? " difference" : " differences") << " in "
      << summary.rowsDiffering << " of " << summary.comparedRows << (summary.comparedRows == 1 ? " row" : " rows")
      << "\n";
  // Difference times are printed relative to the result chart's time origin.
  const double origin = result.timeAxis.originTime;
  for (const CompareDifference& difference : summary.list) {
    err << "  " << difference.row << "  " << FormatTime(difference.start - origin) << " - "
        << FormatTime(difference.end - origin) << "  " << difference.note << "\n";
  }
  return kDiffer;
}

int RunRender(const Command& command, const ParsedArgs& parsed, std::ostream&, std::ostream& err) {
  if (parsed.positional.size() != 2) return Usage(command, "expects FILE and OUT", err);
  return RenderChart(parsed.positional[0], parsed.positional[1], parsed.render, err);
}

// Help wins over version, and both win over any usage problem in the option values. Checks run in
// order: parse, help, version, option values, then dispatch.
int RunCommand(const Command& command, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  OptionParser parser(command.options);
  if (!parser.Parse(args)) return Usage(command, parser.error(), err);
  if (parser.IsSet("help")) {
    out << CommandHelp(command);
    return kExitOk;
  }
  if (parser.IsSet("version")) {
    out << VersionText();
    return kExitOk;
  }
  ParsedArgs parsed = ArgsFrom(parser);
  // Runs the raw-option check with RAW_BINARY for every command, so a bad --radix or
  // --sample-bytes is refused even when no raw reader is used. For commands without these options,
  // the values are empty and pass. A problem found here is written into parsed.error.
  if (RawImportOptions raw; parsed.error.empty() && !RawOptionsFromArgs(parsed, RAW_BINARY, raw, parsed.error)) {
    return Usage(command, parsed.error, err);
  }
  if (!parsed.error.empty()) return Usage(command, parsed.error, err);
  if (command.name == "dump") return RunDump(command, parsed, out, err);
  if (command.name == "convert") return RunConvert(command, parsed, out, err);
  if (command.name == "compare") return RunCompare(command, parsed, parser, err);
  // render is the last name in the table, so any command not matched above is render.
  return RunRender(command, parsed, out, err);
}

// The program's own options, before any command: FILE arguments open the
// editor, and "--" lets a file name start with '-'.
struct ProgramArgs {
  bool ok = false;
  std::string error;
  bool help = false;
  bool version = false;
  std::vector<std::string> files;
};

// A parser without command options knows only --help and --version. Anything after "--" is
// positional, which is how a file name can start with '-'.
ProgramArgs ParseProgramArgs(const std::vector<std::string>& args) {
  OptionParser parser({});
  ProgramArgs parsed;
  parsed.ok = parser.Parse(args);
  if (!parsed.ok) {
    parsed.error = parser.error();
    return parsed;
  }
  parsed.help = parser.IsSet("help");
  parsed.version = parser.IsSet("version");
  parsed.files = parser.Positional();
  return parsed;
}

}  // namespace

// Each command's synopsis is padded to column 38, or one space past a longer one. For example, "
// pulsor dump FILE" (18 characters) gets 20 spaces before its summary.
std::string UsageText() {
  std::string text =
      "Korvane Pulsara Vessa - an editor for digital timing diagrams\n"
      "\n"
      "Usage:\n"
      "  pulsor [FILE...]                    open the editor (with the charts named)\n";
  for (const Command& command : Commands()) {
    std::string line = "  " + std::string(command.synopsis);
    line.resize(std::max<size_t>(line.size() + 1, 38), ' ');
    line += command.summary;
    text += line + "\n";
  }
  text +=
      "  pulsor --help, pulsor COMMAND --help\n"
      "  pulsor --version\n"
      "\n"
      "Options take their value as --name value or --name=value.\n"
      "Exit status: 0 success, 1 failure (the message goes to standard error), 2 usage error.\n";
  return text;
}

// A first word that reads as a mistyped command rather than a chart: no
// path separator, no extension, no leading dash, and no such file.
bool LooksLikeCommand(const std::string& word) {
  if (word.empty() || word[0] == '-' || word.find_first_of("/.") != std::string::npos) return false;
  std::error_code error;
  return !std::filesystem::exists(word, error);
}

// True for a command name, a word that looks like a mistyped command, an argument the program's
// parser refuses, --help and --version. Anything else, including no arguments, is left to the
// editor.
bool IsCommandLineRun(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  if (FindCommand(args[0]) != nullptr || LooksLikeCommand(args[0])) return true;
  const ProgramArgs parsed = ParseProgramArgs(args);
  return !parsed.ok || parsed.help || parsed.version;
}

std::vector<std::string> EditorFiles(const std::vector<std::string>& args) { return ParseProgramArgs(args).files; }

// Follows the same order as IsCommandLineRun: a known command, a mistyped command word, then the
// program's own options. After those, only plain file arguments remain.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty()) {
    if (const Command* command = FindCommand(args[0])) {
      // The command name is dropped, so the command's parser sees only its own arguments.
      return RunCommand(*command, std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    }
    if (LooksLikeCommand(args[0])) {
      err << "pulsor: unknown command '" << args[0] << "' (commands:";
      for (const Command& command : Commands()) err << " " << command.name;
      err << "; a chart to open is a file that exists)\n";
      return kExitUsage;
    }
  }
  const ProgramArgs parsed = ParseProgramArgs(args);
  if (!parsed.ok) {
    err << "pulsor: " << parsed.error << "\n\n" << UsageText();
    return kExitUsage;
  }
  if (parsed.version) {
    out << VersionText();
    return kExitOk;
  }
  // With neither help nor files (for example, a lone "--"), the usage text is printed and the exit
  // is successful.
  if (parsed.help || parsed.files.empty()) {
    out << UsageText();
    return kExitOk;
  }
  // FILE arguments are the editor's; main() opens it for them.
  err << "pulsor: " << parsed.files.front() << " is no command; charts to open start the editor\n\n" << UsageText();
  return kExitUsage;
}

}  // namespace pulsor
