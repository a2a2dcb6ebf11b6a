#pragma once
// Reading a Value Change Dump (the text dump Verilog and VHDL simulators
// write) into a new chart: one row per declared variable, one change point
// per value change.
//
// The reader is a line-and-token scanner with a small section state machine.
// It streams the file once in large blocks, keeps only the rows it builds,
// and reports anything it cannot place with one of the messages of
// import_messages.h.

#include <string>

#include "document/document.h"
#include "import/import_common.h"

namespace pulsor {

// Reads the file at `path` into `doc`, a chart the caller has just created.
// The rows are appended after any the chart has; the time origin, zoom, print
// zoom and main grid follow the file's time unit and first timestamp.
//
// On failure or cancel the document is left untouched. The caller asks for
// the file (an empty path fails as a file that cannot be opened) and commits
// or resets the document's history afterwards.
ImportResult LoadByVCD(CPlsDoc& doc, const std::string& path, ImportProgress* progress = nullptr);

}  // namespace pulsor
