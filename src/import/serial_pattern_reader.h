#pragma once
// Reading a serial-bus command list: a small text that names the protocol
// (microwire, SPI in any of its four clock modes, or I2C), the clock period,
// the SPI mode and a wait after each access, declares the device's opcodes
// (microwire and SPI), and lists the accesses one per line. Each access is
// drawn bit by bit on the bus rows and labelled with its command text on a
// blank row under them.
//
//   MODE 1              // 0 microwire, 1 SPI, 2 I2C
//   CLOCK 10MHz
//   SPIMODE 3
//   ACCWAIT 2
//   OPCODE READ R 00000011 8 8
//   READ 00010000 xxxxxxxx
//
// The file is read and every row and label built aside before anything goes
// into the chart.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "import/import_common.h"

namespace pulsor {

enum SerialProtocol : int32_t { SERIAL_MICROWIRE = 0, SERIAL_SPI = 1, SERIAL_I2C = 2 };

// One "OPCODE" line: name, direction, the bits sent first ("0", "1", "x",
// "X"), and the lengths of the address and the data that follow them.
struct SerialOpcode {
  std::string name;
  int32_t isRead = 1;  // 0 when the direction begins with W or w
  std::string bits;
  int32_t addressLength = 0;
  int32_t dataLength = 0;
  bool operator==(const SerialOpcode&) const = default;
};

// Any other line: up to five tokens, missing ones empty.
struct SerialCommand {
  std::array<std::string, 5> tokens;
  bool operator==(const SerialCommand&) const = default;
};

// Everything a command list sets, with the values a file without the
// keyword gets: SPI, mode 0, no wait. A file without CLOCK is refused.
struct SerialPattern {
  int32_t mode = SERIAL_SPI;
  double period = 0.0;  // ps; 0 until a CLOCK line
  int32_t spiMode = 0;
  int32_t accessWait = 0;  // whole periods after each access
  std::vector<SerialOpcode> opcodes;
  std::vector<SerialCommand> commands;
};

// Reads a command list held in `text`. On failure gives false and the
// message, with the 1-based line it is about.
bool ParseSerialPattern(std::string_view text, SerialPattern& pattern, std::string& message, int64_t& line);

// What a generator draws: the bus rows followed by the blank label row, and
// the access labels. A label's y1/y2 are offsets (4, 16) from the top of the
// label row; the rows' place in the chart decides where that is.
struct SerialDrawing {
  std::vector<CSignal> rows;
  std::vector<SComment> labels;
};

// The generators of the three protocols. On failure (an unknown command, a
// wrong length, too much to draw, a cancel) the result says so and
// `drawing` is to be thrown away.
ImportResult Otpmicrowire(double period, const std::vector<SerialOpcode>& opcodes,
                          const std::vector<SerialCommand>& commands, int32_t accessWait, SerialDrawing& drawing,
                          ImportProgress* progress = nullptr);
ImportResult OtpSpi(double period, int32_t spiMode, const std::vector<SerialOpcode>& opcodes,
                    const std::vector<SerialCommand>& commands, int32_t accessWait, SerialDrawing& drawing,
                    ImportProgress* progress = nullptr);
ImportResult OtpI2C(double period, const std::vector<SerialCommand>& commands, int32_t accessWait,
                    SerialDrawing& drawing, ImportProgress* progress = nullptr);

// Reads the command list at `path` into `doc`, a chart the caller has just
// created: the rows are appended, and the zoom shows the whole transfer
// across `desktopWidth` pixels (the width of the screen; a width below 1
// counts as the chart window's), the main grid steps by half a period.
// On failure or cancel the document is left untouched.
ImportResult LoadBySerialPattern(CPlsDoc& doc, const std::string& path, int desktopWidth,
                                 ImportProgress* progress = nullptr);

}  // namespace pulsor
