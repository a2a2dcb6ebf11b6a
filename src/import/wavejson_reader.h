#pragma once
// Reading WaveJSON, the JSON5 text in which timing diagrams are written by
// hand for the web's waveform renderers: a `signal` list of rows whose `wave`
// strings draw one character per period, nested lists for groups, `head` and
// `foot` texts, `node` strings and `edge` arrows between the nodes, and
// `config.hscale` for the width of a period.
//
// The file is read whole (it is refused above 64 MB), turned from JSON5 into
// plain JSON by a small tokenizer, parsed, and every row, text and arrow is
// built aside before anything goes into the chart.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "import/import_common.h"
#include "model/wavejson_colors.h"

namespace pulsor {

// The options of the WaveJSON import.
struct WaveJsonImportOptions {
  double period = 10000;  // ps a wave character lasts
};

// The largest file the reader takes, and the most wave characters (summed
// over the rows) it draws.
inline constexpr int64_t kWaveJsonMaxFileBytes = int64_t{64} << 20;
inline constexpr int64_t kWaveJsonMaxWaveCharacters = int64_t{1} << 20;


// Turns JSON5 as people write it (unquoted keys, single-quoted strings,
// trailing commas, // and /* */ comments, hexadecimal and signed numbers,
// leading or trailing decimal points) into plain JSON. Line ends are kept,
// so a line of the output is the same line of the input. On failure gives
// false, the line (from 1) and a short reason in English.
bool NormalizeJson5(std::string_view text, std::string& json, int64_t& errorLine, std::string& reason);

// What one wave string draws, times in periods P from the start of the row
// (the row's own period and phase already applied, nothing cut at 0 yet).
struct WaveJsonWave {
  struct Change {
    double time = 0.0;  // in P
    int32_t value = LV_X;
    int32_t arrow = 0;  // 1 on a rising edge, 2 on a falling edge
    int32_t color = 0;
    std::string text;  // the bus value
    bool operator==(const Change&) const = default;
  };
  int32_t kind = KIND_SIGNAL;  // KIND_SIGNAL, KIND_BUS or KIND_CLOCK
  std::vector<Change> changes;  // empty for a clock
  // A clock: its first character ('p', 'n', 'P' or 'N').
  char clock = 0;
  int64_t length = 0;     // characters
  size_t dataUsed = 0;    // items of `data` taken
  bool dataShort = false; // a bus character found `data` used up (its value is X)
  // Characters the table does not know, each with its first position (from
  // 0) and how often it occurs, in the order first seen.
  struct Unknown {
    std::string character;
    int64_t first = 0;
    int64_t count = 0;
    bool operator==(const Unknown&) const = default;
  };
  std::vector<Unknown> unknown;
};

// Walks one wave: `period` is the row's `period` (k, above 0), `phase` its
// `phase` (f), `data` its bus values in order.
WaveJsonWave ParseWaveJsonWave(std::string_view wave, double period, double phase,
                               const std::vector<std::string>& data);

// Reads the WaveJSON file at `path` into `doc`, a chart the caller has just
// created. The rows are appended after any the chart has; `head` and `foot`
// become text boxes above the first and below the last new row, the drawable
// `edge` entries lines and arrows. The main grid step becomes the period and
// the zoom makes a period 20 pixels per `config.hscale`.
//
// On failure or cancel the document is left untouched. Edges that cannot be
// drawn, unknown wave characters, short `data` lists and items that are no
// rows come back as warnings. The caller commits or resets the document's
// history afterwards.
ImportResult LoadByWaveJson(CPlsDoc& doc, const std::string& path, const WaveJsonImportOptions& options,
                            ImportProgress* progress = nullptr);

}  // namespace pulsor
