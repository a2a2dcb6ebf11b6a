#pragma once
// The texts the window shows about the pointer and the selection: the status
// bar's read-out and the Log column's value of each row at the tracking
// pointer.

#include <string>

#include "document/document.h"

namespace pulsor {

// "ﾒｲﾝｸﾞﾘｯﾄﾞ幅:" and the main grid's step.
std::string MainGridReadOut(const CPlsDoc& doc);

// For a selected time range of width w (non-zero): w as a time, " / ", and
// the frequency whose period w is. For 0 the main grid's read-out.
std::string StatusReadOut(const CPlsDoc& doc, double selectedWidth);

// The Log column of a row at absolute time t: the name of the value in force
// there, or for a bus value its text between the row's prefix and suffix.
// Empty before the first change point and for rows the Log column leaves
// blank (no waveform, sines, capacitors).
std::string LogText(const CSignal& row, double t);

}  // namespace pulsor
