#pragma once
// Reading raw data bytes as waveforms sampled at a fixed period: a binary
// file byte by byte, a text file whose lines are numbers, and an Intel HEX
// file whose bytes are placed by their addresses. The bytes are grouped into
// samples of 1, 2 or 4 bytes (RawImportOptions), each shown as one bus
// ("signal", hexadecimal) or as one logic row per bit ("signal[0]" ...).

#include <string>

#include "document/document.h"
#include "import/import_common.h"

namespace pulsor {

// Each reads the file at `path` into `doc`, a chart the caller has just
// created, with the options of the raw-data dialog (their mode is set by the
// reader). The rows are appended; the zoom and the main grid follow the
// period. On failure or cancel the document is left untouched; warnings
// (the Intel HEX checksum message) come with a successful result.
ImportResult LoadByBin(CPlsDoc& doc, const std::string& path, RawImportOptions options,
                       ImportProgress* progress = nullptr);
ImportResult LoadByTxt(CPlsDoc& doc, const std::string& path, RawImportOptions options,
                       ImportProgress* progress = nullptr);
// Data records are placed by their addresses, extended segment (type 2) and
// extended linear (type 4) address records included; bytes of records
// whose checksum is wrong are drawn red.
ImportResult LoadByIntelHEX(CPlsDoc& doc, const std::string& path, RawImportOptions options,
                            ImportProgress* progress = nullptr);

}  // namespace pulsor
