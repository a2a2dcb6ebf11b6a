#pragma once
// The chart file (.pzt): a flat little-endian stream written member by
// member, with newer members in extension records shaped like text boxes.

#include <string>
#include <string_view>

#include "document/document.h"
#include "model/page_memory.h"

namespace pulsor {

// Gives the bytes of the current format (4).
std::string WriteDocument(const CPlsDoc& doc);
// The same bytes in a block of their own, as a save writes them (a large
// chart's file is large).
LargeBytes WriteDocumentBytes(const CPlsDoc& doc);

enum class ReadStatus {
  Ok,
  NotAChart,  // wrong magic or an unknown or refused format: openFailed = 2
  Damaged,    // ends early or holds impossible values; the document is as far as read
  Empty,      // an empty file: not opened, and nothing to tell
};

struct ReadResult {
  ReadStatus status = ReadStatus::Ok;
  std::string message;  // what to tell the user, empty when Ok
  bool ok() const { return status == ReadStatus::Ok; }
};

// ResetDocument, then reads the bytes. Never reads past the end or allocates
// more than the remaining bytes can describe.
ReadResult ReadDocument(CPlsDoc& doc, std::string_view bytes, const PrintSettings& defaultPrint = PrintSettings{});

// File level: saving is atomic (the old file stays if anything fails).
bool SaveDocumentFile(const CPlsDoc& doc, const std::string& path, std::string* message);
ReadResult LoadDocumentFile(CPlsDoc& doc, const std::string& path, const PrintSettings& defaultPrint = PrintSettings{});

// The separator of joined lists in extension records.
inline constexpr std::string_view kListSeparator = "_DeLiM_CuR_pArAm_";

}  // namespace pulsor
