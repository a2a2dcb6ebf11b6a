#pragma once
// Helpers of the range operations (cut, erase, copy and paste of a time range
// of one row). The operations themselves are declared with the other waveform
// operations in waveform_ops.h.

#include "model/signal.h"

namespace pulsor {

// Whether PasteRange would write `fragment` into `row` at absolute time `t`.
// Callers that hold rows shared with undo snapshots ask first, so a row that
// will not change is never cloned.
bool CanPasteRange(const CSignal& row, const CSignal& fragment, double t, double length, int mode);

}  // namespace pulsor
