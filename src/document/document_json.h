#pragma once
// A chart as one JSON object: every stored member under its own name, for
// scripts, tests and `pulsor dump`.

#include <iosfwd>
#include <string>

#include "document/document.h"

namespace pulsor {

// Times are picoseconds. Every number reads back as the same double; a value
// JSON cannot hold (infinity, NaN) is written as null.
std::string DocumentToJson(const CPlsDoc& doc);

// The same text written to `out` as it is made (in blocks of some kilobytes):
// memory stays small whatever the chart's size. The caller checks `out`.
void WriteDocumentJson(const CPlsDoc& doc, std::ostream& out);

}  // namespace pulsor
