#pragma once
// Reading a Timing Diagram Markup Language file (an XML vocabulary for timing
// diagrams) into a new chart: signals with their change points, measurement
// cursors with their limits, and text annotations.
//
// Two layers: TdmlXmlReader turns the file into a flat list of elements (on
// expat, which never loads anything the document names and refuses entity
// declarations), and the walk visits that list once, front to back.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/document.h"
#include "import/import_common.h"
#include "view/geometry.h"

namespace pulsor {

// ---- The flat element list ----------------------------------------------------------

enum TdmlElementKind : int32_t {
  TDML_TEXT = 0,
  TDML_START = 1,
  TDML_END = 2,
  TDML_DECLARATION = 3,  // <?...?> and <!DOCTYPE ...>
};

struct TdmlElement {
  int32_t kind = TDML_TEXT;
  std::string name;  // lower case; the text itself for a text element
  int32_t depth = 0;
  std::vector<std::pair<std::string, std::string>> attributes;  // names in lower case
};

// Result codes of TdmlXmlReader::Load.
enum TdmlReadCode : int32_t {
  TDML_READ_OK = 0,
  TDML_READ_NOT_OPENED = 1,
  TDML_READ_TAG_UNCLOSED = 2,
  TDML_READ_NO_TAG_NAME = 3,
  TDML_READ_TOO_MANY_END_TAGS = 4,
  TDML_READ_TOO_MANY_START_TAGS = 5,
  TDML_READ_BROKEN_TAG = 6,
  // Ours: what the reader refuses so that no document can make it read other
  // files or grow without bound.
  TDML_READ_ENTITY_REFUSED = 7,
  TDML_READ_TOO_DEEP = 8,
};

class TdmlXmlReader {
 public:
  // How deep elements may nest; deeper documents are refused.
  static constexpr int32_t kMaxDepth = 1000;

  // Reads the file into the element list. Gives a TdmlReadCode. `progress`
  // hears the share of the file parsed, scaled to [0, progressShare]; a
  // false answer stops the reading, and `cancelled` turns true.
  int32_t Load(const std::string& path, ImportProgress* progress = nullptr, double progressShare = 1.0);
  // The same from bytes in memory (UTF-8, or else code page 932).
  int32_t LoadBytes(std::string_view bytes, ImportProgress* progress = nullptr, double progressShare = 1.0);
  bool cancelled() const { return cancelled_; }

  // The text of a result code.
  static std::string_view CodeText(int32_t code);

  const std::vector<TdmlElement>& elements() const { return elements_; }

  // The cursor over the list.
  void First() { cursor_ = 0; }
  // Steps on; false at the end (the cursor then stands past the last element).
  bool Next();
  // Steps back; false when it runs off the front (the cursor stays at 0).
  bool Back();
  bool AtEnd() const { return cursor_ >= elements_.size(); }
  size_t Position() const { return cursor_; }
  int32_t Kind() const;
  const std::string& Name() const;
  // The named attribute's value of the current element, empty when absent.
  std::string Attribute(std::string_view name) const;
  // From a start element, moves to its matching end element; false (and the
  // cursor at the end) when there is none.
  bool SkipToEnd();

 private:
  std::vector<TdmlElement> elements_;
  size_t cursor_ = 0;
  bool cancelled_ = false;
};

// ---- The reader ------------------------------------------------------------------------

// Reads the TDML file at `path` into `doc`, a chart the caller has just
// created: the rows are appended after any the chart has, the cursors and
// text annotations after its own, and the zoom, print zoom and main grid
// follow the file's time unit.
//
// `measure` gives the pixel sizes of annotation texts (annotations are laid
// out one after another by their widths); without one, texts are estimated
// at 7 pixels per ASCII character and 12 per other character.
//
// On failure or cancel the document is left untouched. The caller asks for
// the file (an empty path fails as a file that cannot be opened) and commits
// or resets the document's history afterwards.
ImportResult LoadByTDML(CPlsDoc& doc, const std::string& path, TextMeasure* measure = nullptr,
                        ImportProgress* progress = nullptr);

}  // namespace pulsor
