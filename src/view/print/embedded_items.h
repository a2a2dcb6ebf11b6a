#pragma once
// Embedded items: a part of the chart that another application shows (on
// this platform: the pictures and the chart data put on the clipboard).
// The document itself is one item, showing its item area; every "copy as
// item" adds a record (SItemView) that keeps the copied part, named by the
// local time of the copy.

#include <ctime>
#include <optional>
#include <string>

#include "document/document.h"
#include "view/draw/draw.h"
#include "view/input/selection.h"

namespace pulsor {

// The bits of CPlsDoc::displayFlags.
enum ItemDisplayFlag : int32_t {
  ITEM_HIDE_RULER = 1 << 0,
  ITEM_HIDE_COLUMNS = 1 << 1,
  ITEM_OUTER_FRAME = 1 << 2,
  ITEM_NO_AREA_BORDER = 1 << 3,
};

// The part of the chart a selection names: its times (absolute), its rows,
// and its size in chart pixels, columns and ruler band included.
struct ChartPart {
  double start = 0, end = 0;
  int firstRow = 0, lastRow = 0;
  int width = 0, height = 0;
};
// None without a selection, or (with `message` set) for a time range over
// all rows of a chart without rows.
std::optional<ChartPart> PartOfSelection(const CPlsDoc& doc, const Selection& selection, std::string* message);

// The name of a copy made at `when`: local time as 14 digits.
std::string ItemViewName(std::time_t when);
// "OLE形式でｺﾋﾟｰ": appends the part's record under `name` and gives it.
// Ends with CommitView.
SItemView AddItemView(CPlsDoc& doc, const ChartPart& part, const std::string& name);
// "OLEｱｲﾃﾑ表示領域の更新": the part becomes the document's item area.
// Ends with CommitView.
void SetItemArea(CPlsDoc& doc, const ChartPart& part);

// What an item shows.
struct ItemBinding {
  int width = 0, height = 0;  // chart pixels, columns and ruler band included
  int firstRow = 0;
  double leftTime = 0;  // absolute
  double timePerPixel = 0;
};
// The document's own item: its item area at the current display.
ItemBinding DocumentItem(const CPlsDoc& doc);
// A copied item: the first record of that name.
std::optional<ItemBinding> CopiedItem(const CPlsDoc& doc, const std::string& name);
// A copied part shown as it is now (for the clipboard pictures at the time
// of the copy).
ItemBinding PartItem(const CPlsDoc& doc, const ChartPart& part);

// The item's size as drawn: without the Log column (and without the columns
// or the ruler band when the display flags hide them).
TextExtent ItemExtent(const CPlsDoc& doc, const ItemBinding& item);
// Draws the item at (0, 0) in pixels of ItemExtent, as print draws (nothing
// screen-only), with the outer frame when the flags ask; the document's
// display state is put back afterwards.
void DrawItem(DrawSurface& surface, CPlsDoc& doc, const ItemBinding& item);

// The item style dialog ("OLEｱｲﾃﾑの表示ｽﾀｲﾙ") over displayFlags.
struct ItemStyle {
  bool showNames = true;
  bool showRuler = true;
  bool outerFrame = false;

  static ItemStyle Of(int32_t displayFlags);
  // Bit 3 is kept.
  int32_t Apply(int32_t displayFlags) const;
};

}  // namespace pulsor
