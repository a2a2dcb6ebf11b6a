#pragma once
// The tool bars show the chart's current style, which new shapes, cursors and
// edited change points take. When the user selects a shape, the current style
// takes that shape's look, so the bars show the colour, line and font of what
// was picked and the next shape drawn looks the same.
//
// The shape selection is held in the shapes' `selected` flags, which presses,
// rubber bands, commands and undo all set directly; a window watches them
// after each of those to learn that the selection changed.

#include <vector>

#include "document/document.h"

namespace pulsor {

// `shape`'s colour, line width, line style and font become `style`'s. Slope,
// edge arrows and the two waveform flags are not a shape's and stay.
void TakeShapeStyle(RowStyle& style, const SComment& shape);

// The shape selection as a window saw it last.
class ShapeSelectionWatch {
 public:
  // Starts over from `doc` as it is now (another chart in the window).
  void Reset(const CPlsDoc& doc);
  // Compares `doc`'s shape selection with the one seen last and keeps the
  // new one. Gives whether it changed; `joined` gets the first shape in list
  // order that is selected now and was not before, or -1.
  bool Update(const CPlsDoc& doc, int& joined);

 private:
  std::vector<int> selected_;  // indexes, ascending
};

}  // namespace pulsor
