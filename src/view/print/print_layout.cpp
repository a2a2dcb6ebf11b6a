/*
 * Lays out printed pages and moves the document through them. Paginate cuts the margins to half
 * the page, splits the waveform width into strips across and the rows into bands down, and records
 * the unused space of the last strip and of each band. ShowPage then sets the document's left
 * time, first row and view size for one page, and DrawPageFrame draws the frame, title, date, page
 * number and file name around it. PrintSession saves the display state, switches to the print zoom
 * and, if asked, to black on white, and its destructor restores them. The print-area commands and
 * PrintOptions read and write PrintSettings.
 */
#include "view/print/print_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <unordered_map>

#include "document/chart_ops.h"
#include "model/time_value.h"
#include "view/draw/draw.h"
#include "view/geometry.h"
#include "view/print/print_texts.h"

namespace pulsor {

// The factor 100/25.4 gives 100 pixels per inch; e.g. 10 mm gives floor(39.37) = 39.
int MillimetresToPixels(double mm) { return ClampToInt(std::floor(mm * 100 / 25.4)); }

// Integer division drops the fraction of pixels*254/1000, so the result is whole millimetres; e.g.
// 39 pixels give 9906/1000 = 9 mm, not the 10 mm that made them.
double PixelsToMillimetres(int pixels) { return static_cast<double>((static_cast<long long>(pixels) * 254) / 1000); }

FontSpec PrintTitleFont(const CPlsDoc& doc) {
  const PrintSettings& s = doc.printSettings;
  return FontSpec{s.fontFace, s.fontHeight == 0 ? 12 : s.fontHeight, s.fontWeight, s.italic != 0};
}

// ---- pagination ------------------------------------------------------------------------

namespace {

// A margin in pixels, cut to `half` (and the setting with it) when wider.
int CutMargin(double& mm, double extraMm, int half) {
  // The setting's sign is dropped and extraMm added before converting; when the result exceeds
  // half the page, the setting itself is rewritten to the millimetres of that half.
  const int pixels = MillimetresToPixels(std::fabs(mm) + extraMm);
  if (pixels <= half) return pixels;
  mm = PixelsToMillimetres(half);
  return half;
}

void PaginateRows(const CPlsDoc& doc, int bandHeight, PrintLayout& layout) {
  const PrintSettings& s = doc.printSettings;
  const int count = static_cast<int>(doc.signals.size());
  int first = 0, last = count - 1;
  if (s.areaRowsSet != 0) {
    // With a print-area row range, the first row is held to the list (0 when it is empty) and the
    // last only from above; a last row before the first yields one band with no rows.
    first = std::clamp(s.areaFirstRow, 0, std::max(count - 1, 0));
    last = std::min(s.areaLastRow, count - 1);
  }
  layout.pageFirstRows = {first};
  layout.pageSpareHeights.clear();
  long long used = 0;
  for (int row = first; row <= last; ++row) {
    const long long height = std::max(doc.signals[static_cast<size_t>(row)].rowHeight, 0);
    // The first row of the range never starts a band of its own, however
    // high it is.
    if (used + height > bandHeight && row != first) {
      layout.pageFirstRows.push_back(row);
      // A full band's spare height is what its rows leave unused, which ShowPage takes off the
      // chart height; e.g. a band of 500 with rows of 200 and 250 and a next row of 100 leaves 50.
      layout.pageSpareHeights.push_back(ClampToInt(bandHeight - used));
      used = height;
    } else {
      used += height;
    }
  }
  // The last band keeps its spare height only for a print-area row range; otherwise the last page
  // keeps the full band height.
  layout.pageSpareHeights.push_back(s.areaRowsSet != 0 ? ClampToInt(bandHeight - used) : 0);
  layout.pagesDown = static_cast<int>(layout.pageFirstRows.size());
}

}  // namespace

PrintLayout Paginate(CPlsDoc& doc, int pageWidth, int pageHeight, int lineHeight) {
  PrintSettings& s = doc.printSettings;
  PrintLayout layout;
  layout.pageWidth = pageWidth;
  layout.pageHeight = pageHeight;
  // The right margin in use is 20 mm wider than the setting.
  layout.marginLeft = CutMargin(s.marginLeft, 0, pageWidth / 2);
  layout.marginRight = CutMargin(s.marginRight, 20, pageWidth / 2);
  layout.marginTop = CutMargin(s.marginTop, 0, pageHeight / 2);
  layout.marginBottom = CutMargin(s.marginBottom, 0, pageHeight / 2);
  layout.lineHeight = lineHeight;

  // The band is the page less two text lines (title and footer), the top and bottom margins and
  // the ruler band; the strip is the page less the side margins and the columns.
  const long long bandHeight = static_cast<long long>(pageHeight) - 2LL * lineHeight - layout.marginTop -
                               layout.marginBottom - HeaderHeight(doc);
  const long long stripWidth =
      static_cast<long long>(pageWidth) - layout.marginLeft - layout.marginRight - WaveLeft(doc);
  if (stripWidth < 1 || bandHeight < 1) {
    // No room for a chart: one page with plain margins.
    const int ten = MillimetresToPixels(10);
    layout.marginLeft = layout.marginRight = layout.marginTop = layout.marginBottom = ten;
    layout.lineHeight = 0;
    layout.pageWaveWidth = 0;
    layout.pageFirstRows = {0};
    layout.pageSpareHeights = {0};
    return layout;
  }

  // Strips are counted from time 0 (or the print range's start).
  QuantizeLeft(doc, 0);
  long long width = 0;
  if (s.areaTimeSet != 0) {
    width = std::llround(TimeToX(doc, s.areaEnd) - TimeToX(doc, s.areaStart));
  } else {
    // Without a time area, the width runs from WaveLeft to the chart end's x.
    width = std::llround(TimeToX(doc, doc.ChartEndTime())) - WaveLeft(doc);
  }
  width = std::max(width, 0LL);
  // Whole strips: a width that fills the strips exactly needs no empty one.
  const long long strips = std::max(1LL, (width + stripWidth - 1) / stripWidth);
  layout.pageWaveWidth = static_cast<int>(stripWidth);
  // The count across is capped at 2^20 pages.
  layout.pagesAcross = static_cast<int>(std::min<long long>(strips, 1 << 20));
  // The spare is the unused part of the last strip, kept only for a time area; e.g. a width of
  // 1000 with strips of 300 makes 4 strips and a spare of 200.
  layout.lastPageSpare = s.areaTimeSet != 0 ? static_cast<int>(strips * stripWidth - width) : 0;
  PaginateRows(doc, static_cast<int>(bandHeight), layout);
  return layout;
}

PageView ShowPage(CPlsDoc& doc, const PrintLayout& layout, int number) {
  PageView page;
  // The page number is held to 1..PageCount; pages run across the strips of a band before the next
  // band starts, so with 3 across, page 5 is band 1, strip 1.
  page.number = std::clamp(number, 1, std::max(layout.PageCount(), 1));
  page.band = (page.number - 1) / layout.pagesAcross;
  page.strip = (page.number - 1) % layout.pagesAcross;
  const PrintSettings& s = doc.printSettings;
  // A strip's left time is its pixel offset times the time per pixel, shifted by the print area's
  // start when one is set.
  double left = TimePerPixel(doc) * page.strip * layout.pageWaveWidth;
  if (s.areaTimeSet != 0) left += s.areaStart;
  QuantizeLeft(doc, left);
  const size_t band = static_cast<size_t>(page.band);
  doc.firstRow = band < layout.pageFirstRows.size() ? layout.pageFirstRows[band] : 0;

  int width = layout.pageWidth - layout.marginLeft - layout.marginRight;
  // Only the last strip shrinks by the spare width, and each band by its spare height, so the
  // chart ends at the range's end and its last row.
  if (page.strip == layout.pagesAcross - 1) width -= layout.lastPageSpare;
  int height = layout.pageHeight - layout.marginTop - layout.marginBottom - 2 * layout.lineHeight;
  if (band < layout.pageSpareHeights.size()) height -= layout.pageSpareHeights[band];
  width = std::max(width, 0);
  height = std::max(height, 0);
  const int top = layout.marginTop + layout.lineHeight;
  page.chart = Rect{layout.marginLeft, top, layout.marginLeft + width, top + height};
  page.frame = page.chart;
  page.footerTop = page.chart.bottom;
  page.pageRight = page.chart.right;
  // The page's chart size goes into the document's view size, which PrintSession's destructor
  // restores.
  doc.viewWidth = width;
  doc.viewHeight = height;
  return page;
}

std::string PrintDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "%Y/%m/%d(%a)  %H:%M:%S", &local);
  return text;
}

void DrawPageFrame(DrawSurface& surface, const CPlsDoc& doc, const PrintLayout& layout, const PageView& page,
                   const PageTexts& texts) {
  const PrintSettings& s = doc.printSettings;
  const int color = s.textColor;
  // A frame width of 0 is drawn as 1.
  const int width = s.pageFrameWidth == 0 ? 1 : s.pageFrameWidth;
  const Rect paper{0, 0, layout.pageWidth, layout.pageHeight};
  const Rect& f = page.frame;
  DrawStyledLine(surface, f.left, f.top, f.right, f.top, paper, s.pageFrameStyle, width, color);
  DrawStyledLine(surface, f.right, f.top, f.right, f.bottom, paper, s.pageFrameStyle, width, color);
  DrawStyledLine(surface, f.right, f.bottom, f.left, f.bottom, paper, s.pageFrameStyle, width, color);
  DrawStyledLine(surface, f.left, f.bottom, f.left, f.top, paper, s.pageFrameStyle, width, color);

  const FontSpec font = PrintTitleFont(doc);
  const int left = layout.marginLeft;
  const int titleTop = layout.marginTop;
  // Texts are clipped to a box from the title line down to one line below the chart's bottom,
  // where the page number and file name go.
  const Rect clip{left, titleTop, page.pageRight, page.footerTop + layout.lineHeight};
  auto rightAligned = [&](const std::string& text, int y) {
    surface.Text(page.pageRight - surface.MeasureText(text, font).width, y, text, font, color, clip);
  };
  if (!s.title.empty()) surface.Text(left, titleTop, s.title, font, color, clip);
  if (s.printDate != 0) rightAligned(texts.dateTime, titleTop);
  if (s.printPageNumber != 0) {
    const std::string number = "- " + std::to_string(page.number) + " -";
    // The page number is centred between the left margin and the chart's right edge.
    const int x = left + (page.pageRight - left - surface.MeasureText(number, font).width) / 2;
    surface.Text(x, page.footerTop, number, font, color, clip);
  }
  // The file name shares the footer line with the page number, aligned right; an empty name draws
  // nothing.
  if (s.printFileName != 0 && !texts.fileName.empty()) rightAligned(texts.fileName, page.footerTop);
}

// ---- the print session ----------------------------------------------------------------------

struct PrintSession::Saved {
  // These hold everything the session changes so it can be written back; the colour fields and
  // lists are filled only when colours is set.
  double leftTime = 0, tickSpacing = 0, tickTime = 0;
  int32_t tickStep = 0;
  int32_t viewWidth = 0, viewHeight = 0, logColumnWidth = 0, firstRow = 0;
  bool colours = false;
  int32_t backgroundColor = 0, frameColor = 0, rowLineColor = 0, columnLineColor = 0;
  RowList signals;
  std::vector<SMark> marks;
  std::vector<SComment> comments;
  std::vector<SCursor> cursors;
  std::vector<GridLine> grids;
};

namespace {

constexpr int32_t kBlack = 0x000000;
constexpr int32_t kWhite = 0xFFFFFF;

// Every colour that prints becomes black on white; the origin marker, the
// hidden-range mark and the per-value line styles keep theirs.
void MakeMonochrome(CPlsDoc& doc) {
  doc.backgroundColor = kWhite;
  doc.frameColor = doc.rowLineColor = doc.columnLineColor = kBlack;
  // Each distinct look id maps to one black copy, so edges that share a look also share its black
  // version, and each look is recoloured once.
  std::unordered_map<uint32_t, uint32_t> blackLooks;
  for (size_t i = 0; i < doc.signals.size(); ++i) {
    CSignal& row = doc.signals.Mutable(i);
    row.color = kBlack;
    for (SEdge& edge : row.edges) {
      auto [look, added] = blackLooks.try_emplace(edge.LookId(), 0);
      if (added) {
        SEdge black = edge;
        black.SetColor(kBlack);
        look->second = black.LookId();
      }
      edge.SetLookId(look->second);
    }
  }
  for (SMark& mark : doc.marks) mark.color = kBlack;
  for (SComment& comment : doc.comments) comment.color = kBlack;
  for (SCursor& cursor : doc.cursors) cursor.color = kBlack;
  for (GridLine& grid : doc.timeAxis.grids) grid.color = kBlack;
}

}  // namespace

PrintSession::PrintSession(CPlsDoc& doc) : doc_(doc), saved_(std::make_unique<Saved>()) {
  TimeAxis& axis = doc.timeAxis;
  Saved& s = *saved_;
  s.leftTime = axis.leftTime;
  s.tickSpacing = axis.tickSpacing;
  s.tickTime = axis.tickTime;
  s.tickStep = axis.tickStep;
  s.viewWidth = doc.viewWidth;
  s.viewHeight = doc.viewHeight;
  s.logColumnWidth = doc.logColumnWidth;
  s.firstRow = doc.firstRow;
  // The print zoom replaces the screen's tick spacing, time and step for as long as the session
  // lives.
  axis.tickSpacing = axis.printTickSpacing;
  axis.tickTime = axis.printTickTime;
  axis.tickStep = axis.printTickStep;
  // The Log column is never printed.
  doc.logColumnWidth = 0;
  if (doc.printSettings.monochrome != 0) {
    s.colours = true;
    s.backgroundColor = doc.backgroundColor;
    s.frameColor = doc.frameColor;
    s.rowLineColor = doc.rowLineColor;
    s.columnLineColor = doc.columnLineColor;
    // Rows are shared values: keeping the list keeps every row as it was.
    s.signals = doc.signals;
    s.marks = doc.marks;
    s.comments = doc.comments;
    s.cursors = doc.cursors;
    s.grids = axis.grids;
    MakeMonochrome(doc);
  }
}

PrintSession::~PrintSession() {
  TimeAxis& axis = doc_.timeAxis;
  const Saved& s = *saved_;
  axis.tickSpacing = s.tickSpacing;
  axis.tickTime = s.tickTime;
  axis.tickStep = s.tickStep;
  // The tick fields are restored before QuantizeLeft, so it sees the screen's zoom again.
  QuantizeLeft(doc_, s.leftTime);
  doc_.firstRow = s.firstRow;
  doc_.viewWidth = s.viewWidth;
  doc_.viewHeight = s.viewHeight;
  doc_.logColumnWidth = s.logColumnWidth;
  if (s.colours) {
    doc_.backgroundColor = s.backgroundColor;
    doc_.frameColor = s.frameColor;
    doc_.rowLineColor = s.rowLineColor;
    doc_.columnLineColor = s.columnLineColor;
    doc_.signals = s.signals;
    doc_.marks = s.marks;
    doc_.comments = s.comments;
    doc_.cursors = s.cursors;
    axis.grids = s.grids;
  }
}

// ---- the print commands ------------------------------------------------------------------------

void SetPrintAreaFromSelection(CPlsDoc& doc, const Selection& selection) {
  PrintSettings& s = doc.printSettings;
  const double origin = doc.timeAxis.originTime;
  // Times are made absolute and put in order, as the print settings store them.
  const double start = std::min(selection.time1, selection.time2) + origin;
  const double end = std::max(selection.time1, selection.time2) + origin;
  // Both flags are cleared first, so a selection of kind None clears the print area as
  // ClearPrintArea does.
  s.areaTimeSet = s.areaRowsSet = 0;
  switch (selection.kind) {
    case SelectionKind::TimeOverRows:
      s.areaRowsSet = 1;
      s.areaTimeSet = 1;
      break;
    case SelectionKind::WholeRows: s.areaRowsSet = 1; break;
    case SelectionKind::TimeOverAllRows: s.areaTimeSet = 1; break;
    default: break;
  }
  if (s.areaRowsSet != 0) {
    // Rows are stored in order but not held to the list; PaginateRows clamps them when paging.
    s.areaFirstRow = std::min(selection.row1, selection.row2);
    s.areaLastRow = std::max(selection.row1, selection.row2);
  }
  if (s.areaTimeSet != 0) {
    s.areaStart = start;
    s.areaEnd = end;
  }
  doc.CommitView();
}

void ClearPrintArea(CPlsDoc& doc) {
  doc.printSettings.areaTimeSet = 0;
  doc.printSettings.areaRowsSet = 0;
  doc.CommitView();
}

bool HasPrintArea(const CPlsDoc& doc) {
  return doc.printSettings.areaTimeSet != 0 || doc.printSettings.areaRowsSet != 0;
}

void CopyZoomToPrint(CPlsDoc& doc) {
  TimeAxis& axis = doc.timeAxis;
  // Copies the screen's zoom into the print zoom that PrintSession switches to.
  axis.printTickSpacing = axis.tickSpacing;
  axis.printTickTime = axis.tickTime;
  axis.printTickStep = axis.tickStep;
}

// ---- the print option dialog -------------------------------------------------------------------

namespace {

std::string Millimetres(double mm) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1lf", mm);
  return text;
}

bool ReadMillimetres(const std::string& text, double& mm) {
  const std::string trimmed = TrimBlanks(text);
  if (trimmed.empty()) return false;
  char* end = nullptr;
  mm = std::strtod(trimmed.c_str(), &end);
  // Trimmed text is accepted only as a whole finite number from 0 up to but not including 10000;
  // e.g. "12mm" fails because strtod stops before "mm".
  return end && *end == '\0' && std::isfinite(mm) && mm >= 0 && mm < 10000;
}

}  // namespace

PrintOptions PrintOptions::Of(const PrintSettings& s) {
  PrintOptions o;
  o.title = s.title;
  o.marginTop = Millimetres(s.marginTop);
  o.marginBottom = Millimetres(s.marginBottom);
  o.marginLeft = Millimetres(s.marginLeft);
  o.marginRight = Millimetres(s.marginRight);
  o.frameStyle = s.pageFrameStyle;
  o.frameWidth = s.pageFrameWidth == 0 ? 1 : s.pageFrameWidth;
  o.fontFace = s.fontFace;
  o.fontHeight = s.fontHeight == 0 ? 12 : s.fontHeight;
  // Weights of 700 and above show as bold; Store writes back exactly 700 or 400, so any other
  // weight is not kept.
  o.bold = s.fontWeight >= 700;
  o.italic = s.italic != 0;
  o.textColor = s.textColor;
  o.printFileName = s.printFileName != 0;
  o.printPageNumber = s.printPageNumber != 0;
  o.printDate = s.printDate != 0;
  o.monochrome = s.monochrome != 0;
  return o;
}

std::string PrintOptions::Validate() const {
  double mm = 0;
  for (const std::string* margin : {&marginTop, &marginBottom, &marginLeft, &marginRight}) {
    if (!ReadMillimetres(*margin, mm)) return std::string(msg::PrintMarginEntry);
  }
  return {};
}

void PrintOptions::Store(PrintSettings& s) const {
  s.title = title;
  ReadMillimetres(marginTop, s.marginTop);
  ReadMillimetres(marginBottom, s.marginBottom);
  ReadMillimetres(marginLeft, s.marginLeft);
  ReadMillimetres(marginRight, s.marginRight);
  s.pageFrameStyle = frameStyle;
  // A frame width of 0 and a font height of 0 are stored as 1 and 12, matching what Of shows.
  s.pageFrameWidth = frameWidth == 0 ? 1 : frameWidth;
  s.fontFace = fontFace;
  s.fontHeight = fontHeight == 0 ? 12 : fontHeight;
  s.fontWeight = bold ? 700 : 400;
  s.italic = italic ? 1 : 0;
  s.textColor = textColor;
  s.printFileName = printFileName ? 1 : 0;
  s.printPageNumber = printPageNumber ? 1 : 0;
  s.printDate = printDate ? 1 : 0;
  s.monochrome = monochrome ? 1 : 0;
}

}  // namespace pulsor
