/*
 * Reads a serial-bus command list from a file and draws every access it lists into a
 * SerialDrawing, all before the chart is touched. LoadBySerialPattern reads the bytes under a size
 * bound and hands them to ParseSerialPattern. It then picks a generator by the mode: microwire and
 * SPI both go through DrawFourWire and differ only in a FourWireBus table, while I2C has its own
 * sequence of brackets, bytes and acknowledges. Each generator draws through a Drawer, which holds
 * the current time, merges change points at equal times, bounds the periods drawn and reports
 * progress once per access. Only after a generator succeeds are the rows appended, the labels
 * moved onto the label row, and the grid and zoom set.
 */
#include "import/serial_pattern_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <unordered_map>

#include "document/chart_ops.h"
#include "import/import_messages.h"
#include "model/pixel_limits.h"
#include "model/time_value.h"
#include "model/waveform_ops.h"
#include "view/geometry.h"

namespace pulsor {
namespace {

// A command list is a few dozen lines typed by hand. These bound what a
// file can make the generators build, so that a long opcode used over and
// over, or a file of random bytes, ends with a message rather than with
// all the memory there is: periods drawn (each a handful of change points
// on every row), accesses (each a label), and bytes read.
constexpr int64_t kMaxPeriods = int64_t{1} << 20;
// Bounds the command lines a file may hold. The parser checks it while it reads, and each
// generator checks it again because the generators can be called directly.
constexpr size_t kMaxCommands = size_t{1} << 18;
// Files over 2^26 bytes are refused while they are read, before any parsing starts.
constexpr int64_t kMaxFileSize = int64_t{1} << 26;

constexpr EdgeStyle kSerialEdgeStyle{0, 1, 0, 0, 90};  // vertical edges
constexpr int32_t kLabelColor = 0xFF0000;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Trims only blanks and tabs. A carriage return at the end of a line is removed by the parser
// before this is called.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A whole token of decimal digits with an optional sign, in 32 bits.
bool ParseDecimal(std::string_view text, int32_t& value) {
  // The leading '+' is dropped because std::from_chars takes a '-' but not a '+'. A lone "+" is
  // empty after this, so it fails.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole token must be consumed and fit in 32 bits. "12a" fails on the trailing text, and
  // "3000000000" fails as out of range.
  return error == std::errc() && end == text.data() + text.size();
}

// Replaces only the first "%s". A format without one is returned unchanged.
std::string WithToken(std::string_view format, std::string_view token) {
  std::string text(format);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, token);
  return text;
}

// Opcode bits are limited to 0, 1, x and X, but address and data tokens are not checked, so any
// character other than '0' or '1' draws as LV_X.
int32_t BitValue(char c) {
  if (c == '0') return LV_L;
  if (c == '1') return LV_H;
  return LV_X;
}

// ---- Drawing -----------------------------------------------------------------------

class Drawer {
 public:
  // A negative wait is clamped to 0. The drawing is cleared so that a reused SerialDrawing starts
  // empty.
  Drawer(double period, int32_t accessWait, SerialDrawing& drawing, ImportProgress* progress, size_t accesses)
      : p_(period), wait_(std::max(0, accessWait)), drawing_(drawing), progress_(progress), accesses_(accesses) {
    drawing_.rows.clear();
    drawing_.labels.clear();
  }

  double p() const { return p_; }
  double t() const { return t_; }

  // The index compared with negativeRow is the row's place in drawing_.rows, so 0 is the first
  // name because the constructor cleared the rows. After the named rows, one blank KIND_ROW row is
  // appended, and LoadBySerialPattern puts the labels on it.
  void AddRows(std::initializer_list<std::string_view> names, int32_t negativeRow = -1) {
    for (std::string_view name : names) {
      SignalParams params = ImportSignalParams(KIND_SIGNAL, std::string(name));
      params.negativeLogic = static_cast<int32_t>(drawing_.rows.size()) == negativeRow ? 1 : 0;
      drawing_.rows.push_back(MakeSignal(params));
      drawing_.rows.back().edges.clear();
    }
    drawing_.rows.push_back(MakeSignal(ImportSignalParams(KIND_ROW, std::string())));
  }

  // Sets the first change point of every bus row (at 0) to its idle value.
  void Idle(std::initializer_list<int32_t> values) {
    // Values are taken in row order. Setting t_ to one period leaves one idle period before the
    // first access.
    size_t i = 0;
    for (int32_t value : values) Set(i++, 0.0, value);
    t_ = p_;
  }

  // Row `row` shows `value` from time `time` on; a later value at the same
  // time replaces the earlier one.
  void Set(size_t row, double time, int32_t value) {
    EdgeList& edges = drawing_.rows[row].edges;
    // When the last change point is at or after `time`, its look is replaced instead of a point
    // being added, so a row's times never go backwards.
    if (!edges.empty() && edges.back().time >= time) {
      edges.back().SetLook(EdgeLook{value, kSerialEdgeStyle});
      return;
    }
    edges.emplace_back(time, value, kSerialEdgeStyle);
  }

  // Checks, before an access of `periods` bit periods is drawn (a wait draws
  // nothing and does not count), that the whole drawing stays within bounds and that the user has not cancelled.
  std::optional<ImportResult> Begin(int64_t periods) {
    // drawn_ adds up across all accesses. The progress fraction is done_/(accesses+1), so 3
    // accesses report 0, 0.25 and 0.5 and never reach 1 while drawing.
    drawn_ += periods;
    if (drawn_ > kMaxPeriods) return ImportResult::Failure(msg::SerialTooLarge);
    if (progress_ && !progress_->Report(static_cast<double>(done_++) / static_cast<double>(accesses_ + 1))) {
      return ImportResult::Cancelled();
    }
    return std::nullopt;
  }

  // The box starts at the access's start time with zero width. Its text joins the first `tokens`
  // tokens with single blanks and skips empty ones, so {"READ","00010000","xxxxxxxx"} gives "READ
  // 00010000 xxxxxxxx". y1 and y2 are offsets that LoadBySerialPattern adds to the label row's
  // top.
  void Label(const SerialCommand& command, size_t tokens) {
    SComment box;
    box.type = 0;
    box.time1 = box.time2 = t_;
    box.y1 = 4;
    box.y2 = 16;
    for (size_t i = 0; i < tokens; ++i) {
      if (command.tokens[i].empty()) continue;
      if (!box.text.empty()) box.text += ' ';
      box.text += command.tokens[i];
    }
    box.color = kLabelColor;
    box.lineWidth = 0;
    box.lineStyle = 3;
    box.fontFace = DefaultFontFace;
    box.fontHeight = kImportFontHeight;
    box.fontWeight = kImportFontWeight;
    box.italic = 0;
    box.opaque = 0;
    drawing_.labels.push_back(std::move(box));
  }

  void Advance() { t_ += p_; }
  // Advances by the wait in whole periods, so a wait of 0 leaves the time unchanged.
  void Wait() { t_ += static_cast<double>(wait_) * p_; }
  int32_t wait() const { return wait_; }

  void RemoveDuplicates(std::initializer_list<size_t> rows) {
    for (size_t row : rows) RemoveDuplicateEdges(drawing_.rows[row]);
  }

 private:
  const double p_;
  const int32_t wait_;
  SerialDrawing& drawing_;
  ImportProgress* progress_;
  size_t accesses_;
  size_t done_ = 0;
  int64_t drawn_ = 0;
  double t_ = 0.0;
};

// Microwire and SPI share everything but the rows' idle values and what a
// bit does to the select and clock rows.
struct FourWireBus {
  // Row names in the order select, clock, input, output, which matches kSelect to kOut and
  // AddRows.
  std::array<std::string_view, 4> names;
  bool negativeSelect;
  int32_t selectIdle, clockIdle;
  int32_t selectActive, clockFirstHalf, clockSecondHalf;
};

constexpr size_t kSelect = 0, kClock = 1, kIn = 2, kOut = 3;

// Checks the period and the size of the whole list, then draws. Each command is one access: its
// opcode bits, then its address, then its data, one bit per period. The clock changes at the start
// and the middle of each bit. After the last access the rows go idle.
ImportResult DrawFourWire(const FourWireBus& bus, double period, const std::vector<SerialOpcode>& opcodes,
                          const std::vector<SerialCommand>& commands, int32_t accessWait, SerialDrawing& drawing,
                          ImportProgress* progress) {
  if (!std::isfinite(period) || period <= 0.0) return ImportResult::Failure(msg::SerialClockError);
  if (commands.size() > kMaxCommands) return ImportResult::Failure(msg::SerialTooLarge);
  // What the list would draw, counted before anything is built.
  // The first opcode of a name is the one a command uses.
  std::unordered_map<std::string_view, const SerialOpcode*> byName;
  // emplace keeps the first entry for a name, so a later OPCODE line with the same name is never
  // used.
  for (const SerialOpcode& opcode : opcodes) byName.emplace(opcode.name, &opcode);
  int64_t periods = 0;
  // A pass over the list before anything is built. Unknown commands are skipped here and refused
  // in the drawing loop. Example: an opcode with 8 bits, 8 address and 8 data is 24 periods per
  // command, so 43691 such commands exceed 2^20 and fail here.
  for (const SerialCommand& command : commands) {
    const auto found = byName.find(command.tokens[0]);
    if (found == byName.end()) continue;
    const SerialOpcode& opcode = *found->second;
    periods += static_cast<int64_t>(opcode.bits.size()) + std::max(0, opcode.addressLength) +
               std::max(0, opcode.dataLength);
    if (periods > kMaxPeriods) return ImportResult::Failure(msg::SerialTooLarge);
  }
  Drawer draw(period, accessWait, drawing, progress, commands.size());
  // Only SPI passes negativeSelect, which gives the select row (index 0) negative logic.
  draw.AddRows({bus.names[0], bus.names[1], bus.names[2], bus.names[3]}, bus.negativeSelect ? 0 : -1);
  // Returns every row to its idle at t: select and clock to the bus's idle values, the input row
  // to LV_HL and the output row to LV_Z.
  auto idle = [&](double t) {
    draw.Set(kSelect, t, bus.selectIdle);
    draw.Set(kClock, t, bus.clockIdle);
    draw.Set(kIn, t, LV_HL);
    draw.Set(kOut, t, LV_Z);
  };
  draw.Idle({bus.selectIdle, bus.clockIdle, LV_HL, LV_Z});

  for (const SerialCommand& command : commands) {
    const std::string& name = command.tokens[0];
    const auto found = byName.find(name);
    if (found == byName.end()) return ImportResult::Failure(WithToken(msg::SerialUndefinedCommand, name));
    const SerialOpcode* opcode = found->second;
    // tokens[0] is the name. Address and data take the next tokens in that order, so without an
    // address the data is tokens[1]. Extra tokens are ignored.
    size_t next = 1;
    std::string_view address, data;
    // A missing token is an empty string, so a missing address or data fails the length check
    // below unless that length is 0.
    if (opcode->addressLength > 0) address = command.tokens[next++];
    if (opcode->dataLength > 0) data = command.tokens[next];
    // Lengths are counted in characters, one character per bit.
    if (static_cast<int64_t>(address.size()) != std::max(0, opcode->addressLength)) {
      return ImportResult::Failure(WithToken(msg::SerialAddressLengthError, name));
    }
    if (static_cast<int64_t>(data.size()) != std::max(0, opcode->dataLength)) {
      return ImportResult::Failure(WithToken(msg::SerialDataLengthError, name));
    }
    const std::string bits = opcode->bits + std::string(address) + std::string(data);
    // For a read, only the opcode and address bits are driven on the input row. Example: a read
    // with 8+8+8 bits drives 16 bits, and the last 8 show on the output row while the input row
    // shows LV_HL.
    const size_t driven = opcode->isRead ? opcode->bits.size() + address.size() : bits.size();
    // Counts this access's bits against kMaxPeriods. Wait periods are not counted.
    if (auto stop = draw.Begin(static_cast<int64_t>(bits.size()))) return *stop;

    draw.Label(command, 3);
    // Select is set active at every bit. The clock takes its first-half value at t and its
    // second-half value at t+period/2.
    for (size_t k = 0; k < bits.size(); ++k) {
      const double t = draw.t();
      const int32_t bit = BitValue(bits[k]);
      draw.Set(kSelect, t, bus.selectActive);
      draw.Set(kClock, t, bus.clockFirstHalf);
      draw.Set(kClock, t + period / 2, bus.clockSecondHalf);
      draw.Set(kIn, t, k < driven ? bit : LV_HL);
      draw.Set(kOut, t, k < driven ? LV_Z : bit);
      draw.Advance();
    }
    // With a wait, the rows go idle for the wait's periods. Without one, accesses follow back to
    // back and select stays active between them.
    if (draw.wait() != 0) {
      idle(draw.t());
      draw.Wait();
    }
  }
  // Select and clock are set at every bit even when their values do not change, so these two rows
  // are passed to RemoveDuplicateEdges.
  draw.RemoveDuplicates({kSelect, kClock});
  // One more period passes, then every row ends at its idle value.
  draw.Advance();
  idle(draw.t());
  return ImportResult::Success();
}

// Example: mode 3 idles the clock high and draws it low for the first half of each bit, then high.
// Mode 1 idles it low and draws it high then low. Select idles high and is active low.
FourWireBus SpiBus(int32_t spiMode) {
  // Modes 0 and 1 idle the clock low, 2 and 3 high; modes 0 and 3 raise it
  // in the middle of each bit, 1 and 2 drop it there.
  const bool idleHigh = spiMode == 2 || spiMode == 3;
  const bool risesInMiddle = spiMode == 0 || spiMode == 3;
  return FourWireBus{{"CS", "SCK", "SI", "SO"},
                     true,
                     LV_H,
                     idleHigh ? LV_H : LV_L,
                     LV_L,
                     risesInMiddle ? LV_L : LV_H,
                     risesInMiddle ? LV_H : LV_L};
}

// ---- Reading the file ------------------------------------------------------------

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

enum class ReadEnd { Done, NotOpened, TooLarge };

// Reads in 16 KiB blocks and refuses directories through fstat. It returns TooLarge before
// appending a block that would pass kMaxFileSize. A read error counts as NotOpened. `bytes` may
// hold part of the file on failure.
ReadEnd ReadFile(const std::string& path, std::string& bytes) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return ReadEnd::NotOpened;
  struct stat info {};
  if (fstat(fileno(file.get()), &info) != 0 || S_ISDIR(info.st_mode)) return ReadEnd::NotOpened;
  char block[1 << 14];
  for (;;) {
    const size_t got = std::fread(block, 1, sizeof block, file.get());
    if (got == 0) break;
    if (static_cast<int64_t>(bytes.size() + got) > kMaxFileSize) return ReadEnd::TooLarge;
    bytes.append(block, got);
  }
  return std::ferror(file.get()) ? ReadEnd::NotOpened : ReadEnd::Done;
}

}  // namespace

// Builds into a local SerialPattern, so `pattern` is changed only on success. `line` counts lines
// from 1. On failure it is the line at fault, or 0 when no CLOCK line was found.
bool ParseSerialPattern(std::string_view text, SerialPattern& pattern, std::string& message, int64_t& line) {
  SerialPattern result;
  line = 0;
  auto fail = [&](std::string_view text) {
    message = std::string(text);
    return false;
  };
  while (!text.empty()) {
    ++line;
    // A last line without a newline is taken whole and empties the text.
    const size_t feed = text.find('\n');
    std::string_view current = text.substr(0, feed);
    text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
    if (!current.empty() && current.back() == '\r') current.remove_suffix(1);
    // "//" cuts off the rest of the line wherever it stands.
    const size_t comment = current.find("//");
    if (comment != std::string_view::npos) current = current.substr(0, comment);
    current = Trim(current);
    if (current.empty()) continue;
    const std::vector<std::string_view> tokens = SplitBlanks(current);
    const std::string_view key = tokens[0];
    // The value is empty when the line has one token, and ParseDecimal refuses an empty value.
    const std::string_view value = tokens.size() > 1 ? tokens[1] : std::string_view{};
    int32_t number = 0;
    if (key == "MODE") {
      // 0 to 2 are the SerialProtocol values.
      if (!ParseDecimal(value, number) || number < 0 || number > 2) return fail(msg::SerialModeError);
      result.mode = number;
    } else if (key == "CLOCK") {
      // A missing value becomes -1, so it fails the check below like an unreadable one.
      const double period = value.empty() ? -1.0 : ParsePeriodOrFail(value);
      if (!std::isfinite(period) || period <= 0.0) return fail(msg::SerialClockError);
      result.period = period;
    } else if (key == "SPIMODE") {
      if (!ParseDecimal(value, number) || number < 0 || number > 3) return fail(msg::SerialSpiModeError);
      result.spiMode = number;
    } else if (key == "ACCWAIT") {
      if (!ParseDecimal(value, number) || number < 0) return fail(msg::SerialAccessWaitError);
      result.accessWait = number;
    } else if (key == "OPCODE") {
      // Six tokens are needed: OPCODE, name, direction, bits, address length and data length.
      if (tokens.size() < 6) return fail(msg::SerialOpcodeTooFew);
      SerialOpcode opcode;
      opcode.name = std::string(tokens[1]);
      // Only the first character counts. "W" and "write" make a write. "R", "READ" or any other
      // word makes a read.
      opcode.isRead = (tokens[2].front() == 'W' || tokens[2].front() == 'w') ? 0 : 1;
      // Only the opcode bits are checked for characters. Address and data lengths must be whole
      // non-negative numbers.
      if (tokens[3].find_first_not_of("01xX") != std::string_view::npos) return fail(msg::SerialOpcodeBitsError);
      opcode.bits = std::string(tokens[3]);
      if (!ParseDecimal(tokens[4], opcode.addressLength) || opcode.addressLength < 0 ||
          !ParseDecimal(tokens[5], opcode.dataLength) || opcode.dataLength < 0) {
        return fail(msg::SerialOpcodeLengthError);
      }
      result.opcodes.push_back(std::move(opcode));
    } else {
      // Any other first token is a command. It is matched against the opcodes only by the
      // generators, so OPCODE lines may come after the commands that use them. Tokens past the
      // fifth are dropped.
      if (result.commands.size() >= kMaxCommands) return fail(msg::SerialTooLarge);
      SerialCommand command;
      for (size_t i = 0; i < tokens.size() && i < command.tokens.size(); ++i) command.tokens[i] = tokens[i];
      result.commands.push_back(std::move(command));
    }
  }
  // A list without a CLOCK line has no time to draw with.
  if (result.period <= 0.0) {
    line = 0;
    return fail(msg::SerialClockError);
  }
  pattern = std::move(result);
  message.clear();
  line = 0;
  return true;
}

ImportResult Otpmicrowire(double period, const std::vector<SerialOpcode>& opcodes,
                          const std::vector<SerialCommand>& commands, int32_t accessWait, SerialDrawing& drawing,
                          ImportProgress* progress) {
  // Microwire: select is active high without negative logic, the clock idles low and rises in the
  // middle of each bit.
  static constexpr FourWireBus kMicrowire{{"CS", "SK", "DI", "DO"}, false, LV_L, LV_L, LV_H, LV_L, LV_H};
  return DrawFourWire(kMicrowire, period, opcodes, commands, accessWait, drawing, progress);
}

ImportResult OtpSpi(double period, int32_t spiMode, const std::vector<SerialOpcode>& opcodes,
                    const std::vector<SerialCommand>& commands, int32_t accessWait, SerialDrawing& drawing,
                    ImportProgress* progress) {
  // Checked here because the generator can be called directly. SpiBus would draw any other value
  // as mode 1.
  if (spiMode < 0 || spiMode > 3) return ImportResult::Failure(msg::SerialSpiModeError);
  return DrawFourWire(SpiBus(spiMode), period, opcodes, commands, accessWait, drawing, progress);
}

// Draws one row for SDA and one for SCL. Every access is a fixed sequence of one-period steps,
// each with SCL low for the first half and high for the second.
ImportResult OtpI2C(double period, const std::vector<SerialCommand>& commands, int32_t accessWait,
                    SerialDrawing& drawing, ImportProgress* progress) {
  if (!std::isfinite(period) || period <= 0.0) return ImportResult::Failure(msg::SerialClockError);
  if (commands.size() > kMaxCommands) return ImportResult::Failure(msg::SerialTooLarge);
  // 39 periods is the largest access (a read), so this refuses every list that could exceed
  // kMaxPeriods before anything is built.
  if (static_cast<int64_t>(commands.size()) * 39 > kMaxPeriods) return ImportResult::Failure(msg::SerialTooLarge);
  constexpr size_t kSda = 0, kScl = 1;
  Drawer draw(period, accessWait, drawing, progress, commands.size());
  draw.AddRows({"SDA", "SCL"});
  draw.Idle({LV_H, LV_L});

  auto clock = [&] {
    draw.Set(kScl, draw.t(), LV_L);
    draw.Set(kScl, draw.t() + period / 2, LV_H);
  };
  // SDA goes low at the start of the period and high at three quarters, after SCL has risen at the
  // half.
  auto bracket = [&] {
    draw.Set(kSda, draw.t(), LV_L);
    draw.Set(kSda, draw.t() + 3 * period / 4, LV_H);
    clock();
    draw.Advance();
  };
  // One period per character. Characters other than '0' and '1' draw as LV_X.
  auto byte = [&](std::string_view bits) {
    for (char c : bits) {
      draw.Set(kSda, draw.t(), BitValue(c));
      clock();
      draw.Advance();
    }
  };
  auto acknowledge = [&](bool high) {
    draw.Set(kSda, draw.t(), high ? LV_H : LV_L);
    clock();
    draw.Advance();
  };

  for (const SerialCommand& command : commands) {
    const auto& tokens = command.tokens;
    // The checks run in order and the first failure gives the message. Device type is 4
    // characters, chip address 3, word address 8 and data 8. The direction must be exactly "W" or
    // "R".
    if (tokens[1].size() != 4) return ImportResult::Failure(msg::SerialI2cDeviceTypeError);
    if (tokens[2].size() != 3) return ImportResult::Failure(msg::SerialI2cChipAddressError);
    if (tokens[0] != "W" && tokens[0] != "R") return ImportResult::Failure(msg::SerialI2cDirectionError);
    if (tokens[3].size() != 8) return ImportResult::Failure(msg::SerialI2cWordAddressError);
    if (tokens[4].size() != 8) return ImportResult::Failure(msg::SerialI2cDataError);
    const bool read = tokens[0] == "R";
    // 4 + 3 = 7 characters, so adding the direction bit makes an 8-bit byte.
    const std::string address = tokens[1] + tokens[2];
    // A read first writes the word address, then starts again to read.
    const std::string control = address + (read ? "1" : "0");
    // A write: 2 brackets, 3 bytes and 3 acknowledges; a read adds a bracket,
    // the control byte and its acknowledge.
    if (auto stop = draw.Begin(read ? 39 : 29)) return *stop;
    draw.Label(command, 5);
    bracket();
    // The first byte always ends in 0, even for a read, because the word address is written first.
    byte(address + "0");
    acknowledge(false);
    byte(tokens[3]);
    acknowledge(false);
    if (read) {
      bracket();
      byte(control);
      acknowledge(false);
      byte(tokens[4]);
      acknowledge(true);
    } else {
      byte(tokens[4]);
      acknowledge(false);
    }
    bracket();
    // The wait follows every access, including the last. No idle values are set, so SDA stays
    // where the closing bracket left it.
    draw.Wait();
  }
  // SCL is set at every period even when its value repeats, so only that row is passed to
  // RemoveDuplicateEdges.
  draw.RemoveDuplicates({kScl});
  draw.Advance();
  draw.Set(kSda, draw.t(), LV_H);
  draw.Set(kScl, draw.t(), LV_L);
  return ImportResult::Success();
}

// The document is changed only after a generator has succeeded, so a failure or cancel leaves it
// as it was.
ImportResult LoadBySerialPattern(CPlsDoc& doc, const std::string& path, int desktopWidth, ImportProgress* progress) {
  if (path.empty()) return ImportResult::Failure(msg::ImportFileNotOpened);
  std::string bytes;
  switch (ReadFile(path, bytes)) {
    case ReadEnd::NotOpened: return ImportResult::Failure(msg::ImportFileNotOpened);
    case ReadEnd::TooLarge: return ImportResult::Failure(msg::SerialTooLarge);
    case ReadEnd::Done: break;
  }
  SerialPattern pattern;
  std::string message;
  int64_t line = 0;
  if (!ParseSerialPattern(bytes, pattern, message, line)) return ImportResult::Failure(message, line);
  // Releases the file's bytes before drawing. The pattern holds its own strings.
  bytes = std::string();

  SerialDrawing drawing;
  ImportResult result;
  // MODE accepts only 0 to 2, and SPI is both 1 and the default.
  switch (pattern.mode) {
    case SERIAL_MICROWIRE:
      result = Otpmicrowire(pattern.period, pattern.opcodes, pattern.commands, pattern.accessWait, drawing, progress);
      break;
    case SERIAL_I2C:
      result = OtpI2C(pattern.period, pattern.commands, pattern.accessWait, drawing, progress);
      break;
    default:
      result = OtpSpi(pattern.period, pattern.spiMode, pattern.opcodes, pattern.commands, pattern.accessWait, drawing,
                      progress);
      break;
  }
  if (!result.ok) return result;

  // Into the chart: the rows after any it has, the labels on the blank row.
  const size_t labelRow = doc.signals.size() + drawing.rows.size() - 1;
  for (CSignal& row : drawing.rows) doc.AppendSignal(std::move(row));
  // Held to INT32_MAX to fit the int parameter.
  const int top = RowTopContentY(doc, static_cast<int>(std::min<size_t>(labelRow, INT32_MAX)));
  for (SComment& label : drawing.labels) {
    // Adds the label's offsets (4 and 16) to the label row's top. ClampPosition then keeps the
    // result in range.
    label.y1 = ClampPosition(static_cast<long long>(top) + label.y1);
    label.y2 = ClampPosition(static_cast<long long>(top) + label.y2);
    doc.comments.push_back(std::move(label));
  }
  TimeAxis& axis = doc.timeAxis;
  if (axis.grids.empty()) axis.grids.emplace_back();
  // A half-period step puts each clock change on a grid line.
  axis.grids.front().step = pattern.period / 2;
  axis.grids.front().snap = 0;
  axis.grids.front().show = 0;
  const int width = desktopWidth >= 1 ? desktopWidth : std::max(1, doc.viewWidth);
  // Time per pixel is the chart's end time divided by the width. Example: a 1,000,000 ps transfer
  // over 1000 pixels gives 1000 ps per pixel.
  SetImportZoom(doc, doc.ChartEndTime() / width);
  return ImportResult::Success();
}

}  // namespace pulsor
