/*
 * Copies a picked shape's colour, line and font into a row style, and notices when the shape
 * selection changes between checks. The watch keeps the ascending index list from the last Reset
 * or Update. Each Update rescans every shape's selected flag, compares the result with that list
 * and then stores the new one.
 */
#include "view/edit/shape_selection_style.h"

#include <algorithm>

namespace pulsor {

namespace {

// The indexes of the selected shapes, in list order.
std::vector<int> SelectedShapes(const CPlsDoc& doc) {
  std::vector<int> selected;
  for (size_t i = 0; i < doc.comments.size(); ++i) {
    if (doc.comments[i].selected) selected.push_back(static_cast<int>(i));
  }
  return selected;
}

}  // namespace

void TakeShapeStyle(RowStyle& style, const SComment& shape) {
  style.color = shape.color;
  style.lineWidth = shape.lineWidth;
  style.lineStyle = shape.lineStyle;
  style.fontFace = shape.fontFace;
  style.fontHeight = shape.fontHeight;
  style.fontWeight = shape.fontWeight;
  style.italic = shape.italic;
}

void ShapeSelectionWatch::Reset(const CPlsDoc& doc) { selected_ = SelectedShapes(doc); }

bool ShapeSelectionWatch::Update(const CPlsDoc& doc, int& joined) {
  std::vector<int> now = SelectedShapes(doc);
  joined = -1;
  for (const int index : now) {
    // binary_search needs selected_ in ascending order, which holds because it only ever receives
    // the list SelectedShapes builds.
    if (!std::binary_search(selected_.begin(), selected_.end(), index)) {
      joined = index;
      break;
    }
  }
  const bool changed = now != selected_;
  selected_ = std::move(now);
  return changed;
}

}  // namespace pulsor
