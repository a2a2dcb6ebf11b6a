#pragma once
// A chart as one JSON object: every stored member under its own name, for
// scripts, tests and `pulsor dump`.

#include <string>

#include "document/document.h"

namespace pulsor {

// Times are picoseconds. Every number reads back as the same double; a value
// JSON cannot hold (infinity, NaN) is written as null.
std::string DocumentToJson(const CPlsDoc& doc);

}  // namespace pulsor
