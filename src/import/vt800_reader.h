#pragma once
// Reading a tester pattern set: four files that together describe a test
// program. The pin-name file lists the pins, the pin-group file gathers pins
// into groups, the signal-condition file gives every pin or group its timing
// sets (period, the waveform format for 0 and for 1, two timing offsets), and
// the pattern file lists the vectors, one tester period each, with the
// timing set each pin uses. Pins become logic rows, groups become buses
// composed from their pins' waveforms.

#include <string>

#include "document/document.h"
#include "import/import_common.h"

namespace pulsor {

// The three files that accompany a pattern. An empty path means the file
// beside the pattern, named as the tester export names it.
struct Vt800Files {
  std::string pinNames;          // "<pattern name>_PinNameDefinition.csv"
  std::string pinGroups;         // "<pattern name>_PinGroupDefinition.csv"
  std::string signalConditions;  // "<pattern name>_SignalCondition.csv"
};

// The three companion paths of a pattern path: its folder and its name
// without the extension, followed by the suffixes above.
Vt800Files Vt800CompanionFiles(const std::string& patternPath);

// Reads the pattern set whose pattern file is `patternPath` into `doc`, a
// chart the caller has just created; `files` names the other three files
// where they do not lie beside the pattern. The rows are appended after any
// the chart has; the main grid steps by the period of the last vector, the
// print zoom shows ten pixels per period and the display fits the chart.
//
// On failure or cancel the document is left untouched. The caller commits or
// resets the document's history afterwards.
ImportResult LoadByVT800(CPlsDoc& doc, const std::string& patternPath, const Vt800Files& files = {},
                         ImportProgress* progress = nullptr);

}  // namespace pulsor
