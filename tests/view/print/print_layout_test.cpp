/*
 * Checks printing: Paginate splits the chart into strips across and bands down, ShowPage moves the
 * document's view onto one page, and DrawPageFrame draws the title, date, page number and file
 * name. It also checks the print-area commands, print options and embedded items. A PrintSession
 * is constructed before Paginate is called; while it lives, the document is in its print state,
 * with print zoom, no Log column and optional monochrome. When it goes out of scope, the display
 * state comes back. MakeChart sets the print zoom to 100 pixels per 10 ns, so a row's end in
 * nanoseconds times ten gives its print width in pixels.
 */
#include "view/print/print_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../view_chart.h"
#include "document/chart_ops.h"
#include "view/draw/recording_surface.h"
#include "view/geometry.h"
#include "view/print/embedded_items.h"
#include "view/print/print_texts.h"

namespace pulsor {
namespace {

using testing::kNs;

// An A4 portrait page in chart pixels (hundredths of an inch), and a title
// line 16 pixels high.
constexpr int kPageWidth = 827;
constexpr int kPageHeight = 1169;
constexpr int kLine = 16;
// With 10 mm margins (39 px; the right one 30 mm, 118 px), the printed
// columns without the Log column (152 px) and the ruler band (54 px), a page
// holds a strip 518 pixels wide and a band 1005 pixels high.
constexpr int kStrip = 827 - 39 - 118 - 152;
// This gives 1169 - 32 - 78 - 54 = 1005 pixels.
constexpr int kBand = 1169 - 2 * kLine - 39 - 39 - 54;

// The row is low, goes high halfway and falls low again at endNs, so its waveform ends at endNs.
CSignal LogicRow(double endNs, int height = 24) {
  CSignal row;
  row.kind = KIND_SIGNAL;
  row.rowHeight = height;
  row.edges.push_back(SEdge(0, LV_L));
  row.edges.push_back(SEdge(endNs * kNs / 2, LV_H));
  row.edges.push_back(SEdge(endNs * kNs, LV_L));
  return row;
}

// `rows` rows reaching `widthPx` print pixels at ten pixels per nanosecond.
void MakeChart(CPlsDoc& doc, int rows, int widthPx, int height = 24) {
  // widthPx / 10 ns at ten pixels per nanosecond reaches exactly widthPx pixels.
  for (int i = 0; i < rows; ++i) doc.signals.push_back(LogicRow(widthPx / 10.0, height));
  doc.timeAxis.printTickSpacing = 100;
  doc.timeAxis.printTickTime = 10 * kNs;
  doc.timeAxis.printTickStep = 0;
}

TEST(Pagination, MarginsAndPageSizes) {
  // The conversions round down: 10 mm is 39.4 px and becomes 39, and 413 px is 104.9 mm and
  // becomes 104.
  EXPECT_EQ(MillimetresToPixels(10), 39);
  EXPECT_EQ(MillimetresToPixels(30), 118);
  EXPECT_EQ(PixelsToMillimetres(413), 104);
  CPlsDoc doc;
  MakeChart(doc, 1, 100);
  PrintSession session(doc);
  // The session drops the Log column, so the waveform starts right after the 152 pixels of other
  // columns.
  EXPECT_EQ(doc.logColumnWidth, 0);
  EXPECT_EQ(WaveLeft(doc), 152);
  EXPECT_EQ(HeaderHeight(doc), 54);
  const PrintLayout layout = Paginate(doc, kPageWidth, kPageHeight, kLine);
  EXPECT_EQ(layout.pageWaveWidth, kStrip);
  EXPECT_EQ(layout.marginRight, 118);
  EXPECT_EQ(layout.PageCount(), 1);
}

TEST(Pagination, StripsAcrossAndBandsDown) {
  struct Case {
    const char* what;
    int rows, rowHeight, widthPx;
    int across, down;
    std::vector<int> firstRows;
  };
  // For the first case, 50 rows of 24 px make 1200 px; 41 rows take 984 px and fit the 1005 px
  // band, but 42 rows would take 1008 px. The width of 1295 px is 2.5 strips of 518 px, which
  // needs 3 pages across.
  const Case cases[] = {
      // 2.5 pages wide and 1.2 pages high: 3 x 2 pages, 41 rows in the first band.
      {"2.5 x 1.2", 50, 24, kStrip * 5 / 2, 3, 2, {0, 41}},
      {"exactly two strips", 3, 24, 2 * kStrip, 2, 1, {0}},
      {"nothing drawn", 0, 24, 0, 1, 1, {0}},
      // A row higher than a page still gets a band, and the next row starts
      // another.
      {"rows higher than a page", 3, 1500, 10, 1, 3, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    MakeChart(doc, c.rows, c.widthPx, c.rowHeight);
    PrintSession session(doc);
    const PrintLayout layout = Paginate(doc, kPageWidth, kPageHeight, kLine);
    EXPECT_EQ(layout.pagesAcross, c.across) << c.what;
    EXPECT_EQ(layout.pagesDown, c.down) << c.what;
    EXPECT_EQ(layout.pageFirstRows, c.firstRows) << c.what;
    // With no print area set, the last strip has no spare width.
    EXPECT_EQ(layout.lastPageSpare, 0) << c.what;
  }
}

TEST(Pagination, PagesGoAlongTheStripsThenDownTheBands) {
  CPlsDoc doc;
  MakeChart(doc, 50, kStrip * 5 / 2);
  doc.timeAxis.leftTime = 2 * doc.timeAxis.tickTime / 10;  // on a minor tick
  doc.firstRow = 7;
  {
    // The session is kept in this block so the restore can be checked after it ends.
    PrintSession session(doc);
    const PrintLayout layout = Paginate(doc, kPageWidth, kPageHeight, kLine);
    struct Expected {
      int band, strip, firstRow;
      double left;
    };
    // Strips start on a minor tick (a nanosecond here): a strip of 518
    // pixels starts 8 pixels early and repeats them.
    const Expected pages[] = {{0, 0, 0, 0},  {0, 1, 0, 51000},  {0, 2, 0, 103000},
                              {1, 0, 41, 0}, {1, 1, 41, 51000}, {1, 2, 41, 103000}};
    // The first band leaves what the 42nd row would not fill.
    const int bandHeights[] = {kPageHeight - 78 - 2 * kLine - (kBand - 41 * 24), kPageHeight - 78 - 2 * kLine};
    // Strip n starts at n × 518 px, rounded down to a whole nanosecond. 518 px (51.8 ns) becomes
    // 51 ns, which is 8 px early, and 1036 px becomes 103 ns.
    for (int n = 1; n <= 6; ++n) {
      const PageView page = ShowPage(doc, layout, n);
      const Expected& e = pages[n - 1];
      EXPECT_EQ(page.band, e.band) << n;
      EXPECT_EQ(page.strip, e.strip) << n;
      EXPECT_EQ(doc.firstRow, e.firstRow) << n;
      EXPECT_EQ(doc.timeAxis.leftTime, e.left) << n;
      // The chart sits inside the left and top margins, below the title line, and its view width
      // is the page less both margins, columns included.
      EXPECT_EQ(page.chart.left, 39) << n;
      EXPECT_EQ(page.chart.top, 39 + kLine) << n;
      EXPECT_EQ(doc.viewWidth, kPageWidth - 39 - 118) << n;
      EXPECT_EQ(doc.viewHeight, bandHeights[e.band]) << n;
    }
  }
  // The display is back as it was.
  EXPECT_EQ(doc.firstRow, 7);
  // Row, left time, view width and Log column all return to their display values.
  EXPECT_EQ(doc.timeAxis.leftTime, 2 * doc.timeAxis.tickTime / 10);
  EXPECT_EQ(doc.viewWidth, 256);
  EXPECT_EQ(doc.logColumnWidth, 32);
}

// The area ends 60000 ps, or 600 px at 100 ps a pixel, after 20 ns. That needs 2 strips and leaves
// 1036 - 600 = 436 px spare. Rows 2 to 4 take 72 px of the 1005 px band. The second strip starts
// 51 ns (518 px rounded down) after the area start.
TEST(Pagination, APrintAreaPullsInTheLastStripAndEveryBand) {
  CPlsDoc doc;
  MakeChart(doc, 10, 4000);
  doc.printSettings.areaTimeSet = 1;
  doc.printSettings.areaStart = 20 * kNs;
  doc.printSettings.areaEnd = 20 * kNs + 600 * 100;  // 600 pixels
  doc.printSettings.areaRowsSet = 1;
  doc.printSettings.areaFirstRow = 2;
  doc.printSettings.areaLastRow = 4;
  PrintSession session(doc);
  const PrintLayout layout = Paginate(doc, kPageWidth, kPageHeight, kLine);
  EXPECT_EQ(layout.pagesAcross, 2);
  EXPECT_EQ(layout.lastPageSpare, 2 * kStrip - 600);
  EXPECT_EQ(layout.pageFirstRows, std::vector<int>{2});
  EXPECT_EQ(layout.pageSpareHeights, std::vector<int>{kBand - 3 * 24});
  const PageView second = ShowPage(doc, layout, 2);
  EXPECT_EQ(doc.timeAxis.leftTime, 20 * kNs + 51000);
  EXPECT_EQ(second.chart.Width(), kPageWidth - 39 - 118 - (2 * kStrip - 600));
  EXPECT_EQ(second.chart.Height(), kPageHeight - 78 - 2 * kLine - (kBand - 72));
}

// The 300 mm margins leave no room, so Paginate gives one page with 10 mm margins and no title
// line. The stored margin is cut to half the page, 413 px, which is 104 mm.
TEST(Pagination, MarginsThatLeaveNoRoomGiveOnePlainPage) {
  CPlsDoc doc;
  MakeChart(doc, 100, 5000);
  doc.printSettings.marginLeft = 300;
  doc.printSettings.marginRight = 300;
  PrintSession session(doc);
  const PrintLayout layout = Paginate(doc, kPageWidth, kPageHeight, kLine);
  EXPECT_EQ(layout.PageCount(), 1);
  EXPECT_EQ(layout.marginLeft, 39);
  EXPECT_EQ(layout.lineHeight, 0);
  // The setting was cut to half the page.
  EXPECT_EQ(doc.printSettings.marginLeft, PixelsToMillimetres(kPageWidth / 2));
}

// Monochrome is on by default, as the last part turns it off. Inside the session, every colour
// prints black on white at the print zoom. Afterwards the colours and zoom return, and row 0 is
// the same object as before, not a copy.
TEST(PrintSession, MonochromePrintsBlackAndPutsTheColoursBack) {
  CPlsDoc doc;
  MakeChart(doc, 2, 100);
  doc.signals.Mutable(0).edges[1].SetColor(0x0000FF);
  doc.signals.Mutable(0).color = 0x00FF00;
  doc.marks.push_back(SMark{});
  doc.backgroundColor = 0x202020;
  const CSignal* before = doc.signals.Identity(0);
  {
    PrintSession session(doc);
    EXPECT_EQ(doc.signals[0].edges[1].color(), 0);
    EXPECT_EQ(doc.signals[0].color, 0);
    EXPECT_EQ(doc.marks[0].color, 0);
    EXPECT_EQ(doc.backgroundColor, 0xFFFFFF);
    EXPECT_EQ(doc.timeAxis.tickSpacing, 100);
  }
  EXPECT_EQ(doc.signals[0].edges[1].color(), 0x0000FF);
  EXPECT_EQ(doc.signals.Identity(0), before);  // the very row, shared with the history as before
  // The mark gets back the colour it was created with.
  EXPECT_EQ(doc.marks[0].color, 0xFF0000);
  EXPECT_EQ(doc.backgroundColor, 0x202020);
  EXPECT_EQ(doc.timeAxis.tickSpacing, 150);
  doc.printSettings.monochrome = 0;
  // Without monochrome, the session leaves the colours as they are.
  PrintSession colour(doc);
  EXPECT_EQ(doc.signals[0].edges[1].color(), 0x0000FF);
}

// The frame draws four lines and up to four texts, all in the print text colour. The title is at
// the top-left margin corner, the date is right-aligned to the right margin, the page number sits
// at the footer, and the file name is right-aligned in the footer.
TEST(PageFrame, TitleDateNumberAndFileName) {
  CPlsDoc doc;
  MakeChart(doc, 2, 100);
  doc.printSettings.title = "Bus cycle";
  doc.printSettings.textColor = 0x123456;
  PrintSession session(doc);
  const PrintLayout layout = Paginate(doc, kPageWidth, kPageHeight, kLine);
  const PageView page = ShowPage(doc, layout, 1);
  RecordingSurface surface;
  DrawPageFrame(surface, doc, layout, page, PageTexts{"2026/12/13(Sun)  18:00:00", "chart.pzt"});
  std::vector<DrawCall> texts;
  int lines = 0;
  for (const DrawCall& call : surface.calls()) {
    if (call.kind == DrawCallKind::Text) texts.push_back(call);
    if (call.kind == DrawCallKind::Line) ++lines;
    EXPECT_EQ(call.color, 0x123456);
  }
  EXPECT_EQ(lines, 4);
  ASSERT_EQ(texts.size(), 4u);
  const int right = kPageWidth - 118;
  EXPECT_EQ(texts[0].text, "Bus cycle");
  EXPECT_EQ(texts[0].x1, 39);
  EXPECT_EQ(texts[0].y1, 39);
  // Right-aligned means x plus the width at size 12 lands on 827 - 118 = 709.
  EXPECT_EQ(texts[1].x1 + RecordingSurface::TextWidth(texts[1].text, 12), right);
  EXPECT_EQ(texts[2].text, "- 1 -");
  EXPECT_EQ(texts[2].y1, page.footerTop);
  EXPECT_EQ(texts[3].text, "chart.pzt");
  EXPECT_EQ(texts[3].x1 + RecordingSurface::TextWidth("chart.pzt", 12), right);
  // With every text option off and no title, the frame draws no text at all.
  doc.printSettings.printDate = doc.printSettings.printFileName = doc.printSettings.printPageNumber = 0;
  doc.printSettings.title.clear();
  surface.Clear();
  DrawPageFrame(surface, doc, layout, page, PageTexts{"x", "y"});
  EXPECT_TRUE(std::none_of(surface.calls().begin(), surface.calls().end(),
                           [](const DrawCall& c) { return c.kind == DrawCallKind::Text; }));
}

// SetPrintAreaFromSelection orders the rows and adds the 5 ns origin to the times, so 10–30 ns
// becomes 15–35 ns. Whole rows set only the row range, and time over all rows sets only the time
// range.
TEST(PrintCommands, TheAreaFollowsTheSelectionsKind) {
  CPlsDoc doc;
  MakeChart(doc, 5, 100);
  doc.timeAxis.originTime = 5 * kNs;
  doc.ResetHistory();
  Selection selection;
  selection.kind = SelectionKind::TimeOverRows;
  selection.row1 = 3;
  selection.row2 = 1;
  selection.time1 = 30 * kNs;
  selection.time2 = 10 * kNs;
  SetPrintAreaFromSelection(doc, selection);
  const PrintSettings& s = doc.printSettings;
  EXPECT_EQ(s.areaRowsSet, 1);
  EXPECT_EQ(s.areaTimeSet, 1);
  EXPECT_EQ(s.areaFirstRow, 1);
  EXPECT_EQ(s.areaLastRow, 3);
  EXPECT_EQ(s.areaStart, 15 * kNs);
  EXPECT_EQ(s.areaEnd, 35 * kNs);
  selection.kind = SelectionKind::WholeRows;
  SetPrintAreaFromSelection(doc, selection);
  EXPECT_EQ(s.areaRowsSet, 1);
  EXPECT_EQ(s.areaTimeSet, 0);
  selection.kind = SelectionKind::TimeOverAllRows;
  SetPrintAreaFromSelection(doc, selection);
  EXPECT_EQ(s.areaRowsSet, 0);
  EXPECT_EQ(s.areaTimeSet, 1);
  EXPECT_TRUE(HasPrintArea(doc));
  ClearPrintArea(doc);
  EXPECT_FALSE(HasPrintArea(doc));

  doc.timeAxis.tickSpacing = 80;
  // The current display zoom becomes the print zoom.
  CopyZoomToPrint(doc);
  EXPECT_EQ(doc.timeAxis.printTickSpacing, 80);
}

// Options hold margins as text formatted to one decimal. Validate returns an empty string when all
// is well and a message otherwise; empty, non-numeric, negative and unit-suffixed values are
// refused. Store trims spaces before it parses, and it turns bold into weight 700.
TEST(PrintCommands, OptionsReadTheirMarginsAndStore) {
  PrintSettings settings;
  PrintOptions options = PrintOptions::Of(settings);
  EXPECT_EQ(options.marginTop, "10.0");
  EXPECT_EQ(options.Validate(), "");
  for (const char* bad : {"", "abc", "-1", "5mm"}) {
    PrintOptions o = options;
    o.marginLeft = bad;
    EXPECT_FALSE(o.Validate().empty()) << bad;
  }
  options.marginLeft = " 12.5 ";
  options.bold = true;
  options.frameWidth = 4;
  options.monochrome = false;
  options.Store(settings);
  EXPECT_EQ(settings.marginLeft, 12.5);
  EXPECT_EQ(settings.fontWeight, 700);
  EXPECT_EQ(settings.pageFrameWidth, 4);
  EXPECT_EQ(settings.monochrome, 0);
}

// ---- embedded items ---------------------------------------------------------------------------

TEST(EmbeddedItems, PartsRecordsAndTheItemArea) {
  // The part spans rows 1–2 and 10–40 ns, so it is the columns plus 300 px wide, and the header
  // plus two rows high. The item view is stored under the given 14-character name with the earlier
  // time as its left edge. CopiedItem finds it by that name and gives nothing for an unknown one.
  // A document with no rows gives no part and the NoRowsToCopy message.
  CPlsDoc doc;
  testing::MakeToggleChart(doc, 600);
  doc.ResetHistory();
  Selection selection;
  selection.kind = SelectionKind::TimeOverRows;
  selection.row1 = 2;
  selection.row2 = 1;
  selection.time1 = 40 * kNs;
  selection.time2 = 10 * kNs;
  std::string message;
  const auto part = PartOfSelection(doc, selection, &message);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->firstRow, 1);
  EXPECT_EQ(part->lastRow, 2);
  EXPECT_EQ(part->width, testing::kWaveLeft + 300);  // 30 ns at 10 px/ns
  EXPECT_EQ(part->height, testing::kHeader + 2 * testing::kRowHeight);
  EXPECT_EQ(ItemViewName(0).size(), 14u);
  const SItemView view = AddItemView(doc, *part, "20261213180000");
  ASSERT_EQ(doc.itemViews.size(), 1u);
  EXPECT_EQ(doc.itemViews[0], view);
  EXPECT_EQ(view.leftTime, 10 * kNs);
  EXPECT_EQ(CopiedItem(doc, "20261213180000")->width, part->width);
  EXPECT_FALSE(CopiedItem(doc, "nothing"));

  SetItemArea(doc, *part);
  EXPECT_EQ(doc.itemWidth, part->width);
  EXPECT_EQ(doc.firstRow, 1);

  CPlsDoc empty;
  selection.kind = SelectionKind::TimeOverAllRows;
  EXPECT_FALSE(PartOfSelection(empty, selection, &message));
  EXPECT_EQ(message, msg::NoRowsToCopy);
}

TEST(EmbeddedItems, DisplayFlagsShapeTheItemAndTheDocumentStaysAsItWas) {
  CPlsDoc doc;
  testing::MakeToggleChart(doc, 600);
  SComment shape;
  shape.type = 1;
  shape.y1 = 80;
  shape.y2 = 90;
  doc.comments.push_back(shape);
  const ItemBinding item{400, 200, 0, 0, 100};
  // Without display flags, only the 32 px Log column is taken off the 400 px width.
  EXPECT_EQ(ItemExtent(doc, item).width, 400 - 32);  // no Log column
  doc.displayFlags = ITEM_HIDE_COLUMNS | ITEM_HIDE_RULER | ITEM_OUTER_FRAME | ITEM_NO_AREA_BORDER;
  const TextExtent extent = ItemExtent(doc, item);
  EXPECT_EQ(extent.width, 400 - testing::kWaveLeft);
  EXPECT_EQ(extent.height, 200 - testing::kHeader);
  RecordingSurface surface;
  // Drawing changes the document only for the time it draws. Comments, column widths, ruler mode
  // and view width are the same afterwards.
  DrawItem(surface, doc, item);
  // The outer frame is the last thing drawn.
  ASSERT_GE(surface.calls().size(), 4u);
  const DrawCall& last = surface.calls().back();
  EXPECT_EQ(last.kind, DrawCallKind::Line);
  EXPECT_EQ(last.x1, 0);
  EXPECT_EQ(doc.comments[0].y1, 80);
  EXPECT_EQ(doc.numberColumnWidth, 24);
  EXPECT_EQ(doc.timeAxis.rulerMode, 3);
  EXPECT_EQ(doc.viewWidth, 600);

  const ItemStyle style = ItemStyle::Of(doc.displayFlags);
  EXPECT_FALSE(style.showNames);
  EXPECT_FALSE(style.showRuler);
  EXPECT_TRUE(style.outerFrame);
  // Showing names and the ruler clears both hide flags, and no outer frame clears that flag, so
  // only the area-border flag, which these fields do not set, remains.
  EXPECT_EQ((ItemStyle{true, true, false}).Apply(doc.displayFlags), ITEM_NO_AREA_BORDER);
}

}  // namespace
}  // namespace pulsor
