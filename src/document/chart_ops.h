#pragma once
// Edits that change the chart's list of rows and move the annotations along:
// pasting fragments into consecutive rows, combining logic signals into a bus
// and splitting a bus into its bits. Also the few document measures they need.
//
// Like the row operations, they change the document only; the caller commits.

#include <string>
#include <vector>

#include "document/document.h"
#include "model/waveform_ops.h"

namespace pulsor {

// Height of the ruler band at the top of the chart (0 when the ruler is off).
int HeaderHeight(const CPlsDoc& doc);

// Top of a row as a content position: the ruler band plus the heights of all
// rows above it, as if nothing were scrolled away. An index past the last
// row gives the bottom of the last row; a negative one the top of the first.
int RowTopContentY(const CPlsDoc& doc, int row);

// What the row operations need to know of this chart.
EditContext MakeEditContext(const CPlsDoc& doc, BusValuePrompt* prompt = nullptr);

// Writes fragment k into row firstRow + k while both lists last, at time `t`
// (relative to the time origin); mode 0 overwrites, 1 inserts. A row whose
// kind does not match its fragment, or a fragment too short to hold a
// waveform, is skipped and the pairing goes on. True when a row changed.
bool PasteFragments(CPlsDoc& doc, int firstRow, double t, int mode, const std::vector<CSignal>& fragments);

// Replaces the logic signals first..last (2 to 64 of them) by one bus of that
// width at their place. `radix` 0..3 (binary, octal, decimal, hexadecimal);
// with bigEndian the first row is the most significant bit.
bool CombineToBus(CPlsDoc& doc, int first, int last, const std::string& name, int radix, bool bigEndian);

// Replaces a bus by one logic signal per bit, named "base[number]". The bit
// numbers run from `a` towards `b` (see BitNumbering); with bigEndian the
// first new row is the most significant bit.
bool SplitBus(CPlsDoc& doc, int busRow, const std::string& baseName, bool bigEndian, int a, int b);

// The number of the first split row and the step between rows, for a bus of
// `width` bits and the bracket numbers a, b of its name: -1 for a missing
// number, and a = -2 to count down from the width.
struct BitNumbering {
  int first = 0;
  int step = 1;
};
BitNumbering SplitBitNumbering(int width, int a, int b);

}  // namespace pulsor
