/*
 * Draws the cursor list as a framed table on a DrawSurface, with fonts and header colour from
 * either the list's item settings or its print settings. LayoutCursorTable measures every title
 * and cell to fix the column widths and row heights. DrawCursorTable then takes the columns and
 * sizes from that layout and the cell texts from the document, drawing any slice of rows below the
 * header.
 */
#include "measure/cursor_list_table.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "measure/cursor_list.h"

namespace pulsor {

namespace {

constexpr int kPadding = 4;  // pixels between a cell's frame and its text
constexpr int32_t kBlack = 0x000000;
constexpr int32_t kWhite = 0xFFFFFF;

// Any nonzero italic value means italic.
FontSpec Font(const ListFont& font) { return FontSpec{font.face, font.height, font.weight, font.italic != 0}; }

std::string Title(const CPlsDoc& doc, int column) {
  const std::vector<std::string>& titles = doc.cursorList.columnTitles;
  return column >= 0 && static_cast<size_t>(column) < titles.size() ? titles[static_cast<size_t>(column)] : "";
}

}  // namespace

CursorTableStyle ItemTableStyle(const CursorList& list) {
  return {list.itemFont, list.itemValueFont, list.itemBackground};
}

CursorTableStyle PrintTableStyle(const CursorList& list) {
  return {list.printFont, list.printValueFont, list.printBackground};
}

int CursorTableLayout::Width() const { return std::accumulate(widths.begin(), widths.end(), 0); }

CursorTableLayout LayoutCursorTable(DrawSurface& surface, const CPlsDoc& doc, const CursorTableStyle& style) {
  CursorTableLayout layout;
  const FontSpec header = Font(style.header), value = Font(style.value);
  const std::vector<SCursorRow>& rows = doc.cursorList.rows;
  layout.rows = rows.size();
  // Row heights come from the height of "M" in each font.
  int headerText = surface.MeasureText("M", header).height;
  int valueText = surface.MeasureText("M", value).height;
  for (int column : doc.cursorList.columnOrder) {
    if (column < 0 || column >= kCursorListColumns) continue;
    int width = surface.MeasureText(Title(doc, column), header).width;
    for (const SCursorRow& row : rows)
      width = std::max(width, surface.MeasureText(CellText(doc, row, column), value).width);
    layout.columns.push_back(column);
    // Padding on both sides, plus one pixel for the frame line.
    layout.widths.push_back(width + 2 * kPadding + 1);
  }
  // A zero measured height still gives 1 + 8 = 9 pixels.
  layout.headerHeight = std::max(headerText, 1) + 2 * kPadding;
  layout.rowHeight = std::max(valueText, 1) + 2 * kPadding;
  return layout;
}

void DrawCursorTable(DrawSurface& surface, const CPlsDoc& doc, const CursorTableStyle& style,
                     const CursorTableLayout& layout, int x, int y, size_t first, size_t end) {
  const std::vector<SCursorRow>& rows = doc.cursorList.rows;
  // Clamped to both the document's rows and the layout's rows, so an outdated layout cannot index
  // past either.
  end = std::min({end, rows.size(), layout.rows});
  first = std::min(first, end);
  const int width = layout.Width();
  const int height = layout.headerHeight + static_cast<int>(end - first) * layout.rowHeight;
  const FontSpec header = Font(style.header), value = Font(style.value);

  // White goes under the whole table first, then the header background over its top.
  surface.FillRect({x, y, x + width, y + height}, kWhite);
  surface.FillRect({x, y, x + width, y + layout.headerHeight}, style.background);
  int left = x;
  for (size_t c = 0; c < layout.columns.size(); ++c) {
    // Each column's texts are clipped to that column's width.
    const Rect clip{left, y, left + layout.widths[c], y + height};
    surface.Text(left + kPadding, y + kPadding, Title(doc, layout.columns[c]), header, kBlack, clip);
    int top = y + layout.headerHeight;
    for (size_t r = first; r < end; ++r, top += layout.rowHeight) {
      surface.Text(left + kPadding, top + kPadding, CellText(doc, rows[r], layout.columns[c]), value, kBlack, clip);
    }
    left += layout.widths[c];
  }
  // The frame of every cell.
  surface.Line(x, y, x + width, y, 0, kBlack);
  // With a header of 20, rows of 16 and two rows, lines fall at y, y + 20, y + 36 and y + 52, the
  // last being the bottom edge.
  for (int top = y + layout.headerHeight; top <= y + height; top += layout.rowHeight) {
    surface.Line(x, top, x + width, top, 0, kBlack);
  }
  left = x;
  surface.Line(left, y, left, y + height, 0, kBlack);
  // A vertical line at the left edge and after each column's width.
  for (int w : layout.widths) {
    left += w;
    surface.Line(left, y, left, y + height, 0, kBlack);
  }
}

}  // namespace pulsor
