#pragma once
// Reading a manuscript (PSML): a plain text in which every line sketches one
// signal with characters, one character per period, the way waveforms are
// drawn in an e-mail. "_" is low, "~" high, "-" high impedance, "X" starts a
// bus value and "=" continues it; ":" hides the waveform under a mask, "|"
// puts a grid mark, and any other text between the wave characters becomes a
// label under the waveform. Lines starting with "@" set the drawing up
// (step, line height, row height, slant and the two colours); lines starting
// with "#" are comments.
//
// The reader reads the file twice, first for the set-up lines, then for the
// signals, and builds every row, label and mark aside before anything goes
// into the chart.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/document.h"
#include "import/import_common.h"
#include "view/geometry.h"

namespace pulsor {

// Reads the period the manuscript dialog was given (a time or a frequency,
// taken positive). On failure gives false and the message to show.
bool ReadPsmlPeriod(std::string_view entry, double& periodPs, std::string& message);

// What one wave (a line without its name) draws, in periods from 0.
struct PsmlWave {
  struct Change {
    int64_t position = 0;
    int32_t value = 0;  // LV_L, LV_H, LV_Z, LV_HL or LV_BUS
    bool operator==(const Change&) const = default;
  };
  enum Align : int32_t { ALIGN_CENTRE = 0, ALIGN_AFTER_CHANGE = 1, ALIGN_BEFORE_CHANGE = 2 };
  struct Label {
    int64_t position = 0;
    std::string text;  // without its quotes and its alignment prefix
    int32_t align = ALIGN_CENTRE;
    bool operator==(const Label&) const = default;
  };

  std::vector<Change> changes;
  std::vector<std::pair<int64_t, int64_t>> masks;  // [first, last + 1) of each colon run
  std::vector<Label> labels;
  std::vector<int64_t> bars;
  int64_t length = 0;  // the periods the wave takes
};

// Walks a wave written in UTF-8. Blanks and tabs outside quotes are left out,
// so a wave may be written in several tokens; inside quotes they belong to
// the label.
PsmlWave ParsePsmlWave(std::string_view wave);

// Reads the manuscript at `path` into `doc`, a chart the caller has just
// created. `periodPs` is the time one character stands for, in picoseconds:
// the caller reads it from the dialog with ReadPsmlPeriod (finite and above
// 0; anything else fails with the period message). `measure` gives the
// widths of names and labels in the label font, as the chart window will
// draw them; without one the reader fails with its internal error 0, and
// with one that cannot measure that font (negative sizes) with error 1.
// The reader may run off the caller's thread, and measures from there.
//
// The rows are appended after any the chart has, with a label per text,
// a mark per bar position and the chart set up as a clean drawing: no row
// numbers, I/O or Log columns, no frame or row lines, one period per main
// grid step, step pixels per period.
//
// On failure or cancel the document is left untouched. The caller asks for
// the file (an empty path fails as a file that cannot be opened) and commits
// or resets the document's history afterwards.
ImportResult LoadByPSML(CPlsDoc& doc, const std::string& path, double periodPs, TextMeasure* measure,
                        ImportProgress* progress = nullptr);

}  // namespace pulsor
