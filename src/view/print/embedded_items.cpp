/*
 * Turns a selection into a chart part measured in chart pixels, stores it as a named item view or
 * as the document's item area, and draws an item by changing the document's display state for a
 * while. PartOfSelection gives the ChartPart that AddItemView, SetItemArea and PartItem use.
 * DocumentItem and CopiedItem give the ItemBinding that ItemExtent and DrawItem read. DrawItem
 * saves every display field it changes and puts each one back after drawing. ItemStyle maps three
 * display flag bits to dialog booleans and back.
 */
#include "view/print/embedded_items.h"

#include <algorithm>
#include <cmath>

#include "document/chart_ops.h"
#include "model/time_value.h"
#include "view/geometry.h"
#include "view/print/print_texts.h"

namespace pulsor {
namespace {

// The left time a display starting at `t` shows (the view's quantizing),
// leaving the document's own left time as it was.
double QuantizedLeft(CPlsDoc& doc, double t) {
  // QuantizeLeft writes the document's left time, so that time is saved first and restored once
  // the result has been read.
  const double saved = doc.timeAxis.leftTime;
  QuantizeLeft(doc, t);
  const double left = doc.timeAxis.leftTime;
  doc.timeAxis.leftTime = saved;
  return left;
}

}  // namespace

std::optional<ChartPart> PartOfSelection(const CPlsDoc& doc, const Selection& selection, std::string* message) {
  const int count = static_cast<int>(doc.signals.size());
  if (selection.Empty()) return std::nullopt;
  ChartPart part;
  const double origin = doc.timeAxis.originTime;
  // Selection times are relative to the origin and unsorted; adding originTime makes them
  // absolute, and min/max put them in order.
  part.start = std::min(selection.time1, selection.time2) + origin;
  part.end = std::max(selection.time1, selection.time2) + origin;
  part.firstRow = std::max(std::min(selection.row1, selection.row2), 0);
  // Row indexes are held to the list; with no rows lastRow becomes -1, which the check below
  // catches.
  part.lastRow = std::min(std::max(selection.row1, selection.row2), count - 1);
  if (selection.IsWholeRows()) {
    // A whole-row selection carries no time, so it spans from 0 to the chart's end.
    part.start = 0;
    part.end = doc.ChartEndTime();
  }
  if (selection.kind == SelectionKind::TimeOverAllRows || selection.allRows) {
    part.firstRow = 0;
    part.lastRow = count - 1;
  }
  if (count == 0 || part.firstRow > part.lastRow) {
    if (message) *message = msg::NoRowsToCopy;
    return std::nullopt;
  }
  // The span is the rounded x distance from start to end, never negative, plus the columns left of
  // the waveform; e.g. start at x 150 and end at x 400.6 give a span of 251.
  const double span = std::llround(TimeToX(doc, part.end) - TimeToX(doc, part.start));
  part.width = ClampToInt(WaveLeft(doc) + std::max(span, 0.0));
  // The height is the ruler band plus the content from the first row's top to the top of the row
  // after the last.
  part.height = ClampToInt(static_cast<double>(HeaderHeight(doc)) + RowTopContentY(doc, part.lastRow + 1) -
                           RowTopContentY(doc, part.firstRow));
  return part;
}

std::string ItemViewName(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return text;
}

ItemBinding PartItem(const CPlsDoc& doc, const ChartPart& part) {
  CPlsDoc& chart = const_cast<CPlsDoc&>(doc);  // QuantizedLeft puts the left time back
  return ItemBinding{part.width, part.height, part.firstRow, QuantizedLeft(chart, part.start), TimePerPixel(doc)};
}

SItemView AddItemView(CPlsDoc& doc, const ChartPart& part, const std::string& name) {
  const ItemBinding item = PartItem(doc, part);
  SItemView view;
  view.width = item.width;
  view.height = item.height;
  view.firstRow = item.firstRow;
  view.leftTime = item.leftTime;
  view.timePerPixel = item.timePerPixel;
  view.name = name;
  // A record is appended even when one of the same name exists; CopiedItem finds only the first.
  doc.itemViews.push_back(view);
  doc.CommitView();
  return view;
}

void SetItemArea(CPlsDoc& doc, const ChartPart& part) {
  // Unlike PartItem, this keeps the quantized left time in the document.
  QuantizeLeft(doc, part.start);
  doc.firstRow = part.firstRow;
  doc.itemWidth = part.width;
  doc.itemHeight = part.height;
  doc.CommitView();
}

ItemBinding DocumentItem(const CPlsDoc& doc) {
  return ItemBinding{doc.itemWidth, doc.itemHeight, doc.firstRow, doc.timeAxis.leftTime, TimePerPixel(doc)};
}

std::optional<ItemBinding> CopiedItem(const CPlsDoc& doc, const std::string& name) {
  for (const SItemView& view : doc.itemViews) {
    if (view.name == name) return ItemBinding{view.width, view.height, view.firstRow, view.leftTime, view.timePerPixel};
  }
  return std::nullopt;
}

TextExtent ItemExtent(const CPlsDoc& doc, const ItemBinding& item) {
  const int32_t flags = doc.displayFlags;
  // The stored width includes the columns: when they are hidden, all of WaveLeft comes off;
  // otherwise only the Log column does, since DrawItem never draws it.
  int width = item.width - ((flags & ITEM_HIDE_COLUMNS) ? WaveLeft(doc) : doc.logColumnWidth);
  int height = item.height - ((flags & ITEM_HIDE_RULER) ? HeaderHeight(doc) : 0);
  return TextExtent{std::max(width, 0), std::max(height, 0)};
}

void DrawItem(DrawSurface& surface, CPlsDoc& doc, const ItemBinding& item) {
  // What the item changes of the display, put back at the end.
  const int32_t viewWidth = doc.viewWidth, viewHeight = doc.viewHeight;
  const int32_t number = doc.numberColumnWidth, name = doc.nameColumnWidth, io = doc.ioColumnWidth,
                log = doc.logColumnWidth;
  const double leftTime = doc.timeAxis.leftTime, tickTime = doc.timeAxis.tickTime;
  const int32_t firstRow = doc.firstRow, rulerMode = doc.timeAxis.rulerMode;
  // Comments and cursors are copied whole because hiding the ruler shifts their y positions in
  // place.
  const std::vector<SComment> comments = doc.comments;
  const std::vector<SCursor> cursors = doc.cursors;

  const TextExtent extent = ItemExtent(doc, item);
  const int32_t flags = doc.displayFlags;
  if (flags & ITEM_HIDE_COLUMNS) doc.numberColumnWidth = doc.nameColumnWidth = doc.ioColumnWidth = 0;
  doc.logColumnWidth = 0;
  if (flags & ITEM_HIDE_RULER) {
    // The rows move up by the band; shapes and cursor labels keep their
    // places beside them.
    const int band = HeaderHeight(doc);
    for (SComment& comment : doc.comments) {
      comment.y1 = ClampToInt(static_cast<double>(comment.y1) - band);
      comment.y2 = ClampToInt(static_cast<double>(comment.y2) - band);
    }
    for (SCursor& cursor : doc.cursors) cursor.labelY = ClampToInt(static_cast<double>(cursor.labelY) - band);
    doc.timeAxis.rulerMode = 0;
  }
  doc.viewWidth = extent.width;
  doc.viewHeight = extent.height;
  // A stored timePerPixel of 0 or less keeps the current tick time; otherwise the tick time is
  // rebuilt so one pixel again covers the stored time.
  if (item.timePerPixel > 0) doc.timeAxis.tickTime = item.timePerPixel * doc.timeAxis.tickSpacing;
  doc.timeAxis.leftTime = item.leftTime;
  doc.firstRow = item.firstRow;

  DrawOptions options;
  options.printing = true;
  Draw(surface, doc, options);
  if (flags & ITEM_OUTER_FRAME) {
    const int r = extent.width - 1, b = extent.height - 1;
    // The frame runs along the last pixel row and column (width-1, height-1), so it stays inside
    // the extent.
    surface.Line(0, 0, r, 0, 1, 0);
    surface.Line(r, 0, r, b, 1, 0);
    surface.Line(r, b, 0, b, 1, 0);
    surface.Line(0, b, 0, 0, 1, 0);
  }

  doc.viewWidth = viewWidth;
  doc.viewHeight = viewHeight;
  doc.numberColumnWidth = number;
  doc.nameColumnWidth = name;
  doc.ioColumnWidth = io;
  doc.logColumnWidth = log;
  doc.timeAxis.leftTime = leftTime;
  doc.timeAxis.tickTime = tickTime;
  doc.firstRow = firstRow;
  doc.timeAxis.rulerMode = rulerMode;
  doc.comments = comments;
  doc.cursors = cursors;
}

ItemStyle ItemStyle::Of(int32_t flags) {
  return ItemStyle{(flags & ITEM_HIDE_COLUMNS) == 0, (flags & ITEM_HIDE_RULER) == 0, (flags & ITEM_OUTER_FRAME) != 0};
}

int32_t ItemStyle::Apply(int32_t flags) const {
  // Clearing the three bits first lets each boolean turn its bit off as well as on.
  flags &= ~(ITEM_HIDE_RULER | ITEM_HIDE_COLUMNS | ITEM_OUTER_FRAME);
  if (!showNames) flags |= ITEM_HIDE_COLUMNS;
  if (!showRuler) flags |= ITEM_HIDE_RULER;
  if (outerFrame) flags |= ITEM_OUTER_FRAME;
  return flags;
}

}  // namespace pulsor
