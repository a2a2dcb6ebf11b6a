#pragma once
// The cursor list drawn as a table: for the embedded item the list copies
// (with the item fonts) and for the printed list (with the print fonts).
// A header row of the displayed column titles on the list's background
// colour, then one row per shown cursor row, every cell framed.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/document.h"
#include "view/draw/draw_surface.h"

namespace pulsor {

// The name of the item record the list's copy adds.
inline constexpr char kCursorListItemName[] = "cursor_list";

struct CursorTableStyle {
  ListFont header;
  ListFont value;
  int32_t background = 0xEEEEEE;  // of the header row
};
CursorTableStyle ItemTableStyle(const CursorList& list);
CursorTableStyle PrintTableStyle(const CursorList& list);

struct CursorTableLayout {
  std::vector<int> columns;  // column types, left to right
  std::vector<int> widths;   // pixels, framing lines included
  int headerHeight = 0;
  int rowHeight = 0;
  size_t rows = 0;  // shown rows

  int Width() const;
  // Header and rows [0, rows).
  int Height() const { return headerHeight + static_cast<int>(rows) * rowHeight; }
};

// Columns as wide as their widest text (title or cell) plus padding, rows
// as high as the taller font.
CursorTableLayout LayoutCursorTable(DrawSurface& surface, const CPlsDoc& doc, const CursorTableStyle& style);

// The header at (x, y), then the shown rows [first, end) below it.
void DrawCursorTable(DrawSurface& surface, const CPlsDoc& doc, const CursorTableStyle& style,
                     const CursorTableLayout& layout, int x, int y, size_t first, size_t end);

}  // namespace pulsor
