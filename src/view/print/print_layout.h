#pragma once
// Printing a chart page by page: the time axis is cut into page-wide strips
// and the rows into page-high bands, and every page carries a title line
// above the chart and a footer line below it, inside a frame.
//
// On paper one chart pixel is a hundredth of an inch, so a page of 8.27 x
// 11.69 inches (A4) is 827 x 1169 chart pixels. A print run:
//
//   PrintSession session(doc);            // print zoom, no Log column, monochrome colours
//   PrintLayout layout = Paginate(doc, pageWidth, pageHeight, lineHeight);
//   for each page n (1-based):
//     PageView page = ShowPage(doc, layout, n);   // sets leftTime, firstRow, viewWidth, viewHeight
//     draw the chart with Draw (printing) translated to page.chart's top left, clipped to it
//     DrawPageFrame(surface, doc, layout, page, texts);
//   // the session's end puts the display state and the colours back
//
// Nothing here knows the printer; the editor and `pulsor render --pages`
// bring the surface and the page size.

#include <memory>
#include <string>
#include <vector>

#include "document/document.h"
#include "view/draw/draw_surface.h"
#include "view/input/selection.h"

namespace pulsor {

// Millimetres and chart pixels (hundredths of an inch) on paper.
int MillimetresToPixels(double mm);
double PixelsToMillimetres(int pixels);

// The run-time print state of one print run, in chart pixels.
struct PrintLayout {
  int pageWidth = 0, pageHeight = 0;  // the printable page
  int marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
  int lineHeight = 0;     // one title or footer line
  int pageWaveWidth = 0;  // the waveform width of one strip
  int pagesAcross = 1;
  int pagesDown = 1;
  std::vector<int> pageFirstRows{0};  // the first row of each band
  std::vector<int> pageSpareHeights;  // the unused height at the bottom of each band
  int lastPageSpare = 0;              // the unused width of the last strip (print time range only)

  int PageCount() const { return pagesAcross * pagesDown; }
};

// Cuts the chart into pages. The document must already show the print zoom
// (a PrintSession does that). `lineHeight` is the height of "calc" in the
// title font. Margins wider than half the page are cut to half the page,
// and the settings take the cut value.
PrintLayout Paginate(CPlsDoc& doc, int pageWidth, int pageHeight, int lineHeight);

// Where page n (from 1) puts the chart.
struct PageView {
  int number = 1;
  int band = 0, strip = 0;
  Rect chart;     // page coordinates of the chart's top left .. bottom right
  Rect frame;     // the outline: from below the title line to above the footer line
  int footerTop = 0;  // top of the footer line
  int pageRight = 0;  // right end of the title and footer texts
};

// Shows page n: leftTime (quantized), firstRow, viewWidth and viewHeight
// take the page's values. Draw the chart next, with the printing flag, at
// `chart`'s top left.
PageView ShowPage(CPlsDoc& doc, const PrintLayout& layout, int number);

// The texts a page's title and footer lines carry besides the title.
struct PageTexts {
  std::string dateTime;  // "%Y/%m/%d(%a)  %H:%M:%S", local time of the run
  std::string fileName;  // the chart's file name without its folder
};
// The current local time as the title line writes it.
std::string PrintDateTime();

// The frame, the title, the date, the page number and the file name, as the
// print settings ask, in page coordinates.
void DrawPageFrame(DrawSurface& surface, const CPlsDoc& doc, const PrintLayout& layout, const PageView& page,
                   const PageTexts& texts);

// The display state a print run changes, saved when it begins and put back
// when it ends (also when the run is cancelled): the print zoom is shown,
// the Log column is left out, and with `monochrome` every colour that
// prints becomes black on white.
class PrintSession {
 public:
  explicit PrintSession(CPlsDoc& doc);
  ~PrintSession();
  PrintSession(const PrintSession&) = delete;
  PrintSession& operator=(const PrintSession&) = delete;

 private:
  struct Saved;
  CPlsDoc& doc_;
  std::unique_ptr<Saved> saved_;
};

// The title font of the print settings.
FontSpec PrintTitleFont(const CPlsDoc& doc);

// ---- The print commands -----------------------------------------------------------

// "範囲を設定": only the selected part prints from now on (by the
// selection's kind: time and rows, rows, or time). Ends with CommitView.
void SetPrintAreaFromSelection(CPlsDoc& doc, const Selection& selection);
// "範囲の初期化": everything prints again. Ends with CommitView.
void ClearPrintArea(CPlsDoc& doc);
bool HasPrintArea(const CPlsDoc& doc);
// "倍率を設定": the print zoom becomes the window's zoom. The caller marks
// the document modified.
void CopyZoomToPrint(CPlsDoc& doc);

// The print option dialog's entries, as texts where the dialog has edits.
struct PrintOptions {
  std::string title;
  std::string marginTop, marginBottom, marginLeft, marginRight;  // mm, "%.1lf"
  int frameStyle = 0;
  int frameWidth = 2;  // 1, 2 or 4
  std::string fontFace;
  int fontHeight = 12;
  bool bold = false;
  bool italic = false;
  int32_t textColor = 0;
  bool printFileName = true;
  bool printPageNumber = true;
  bool printDate = true;
  bool monochrome = true;

  static PrintOptions Of(const PrintSettings& settings);
  // Empty when every entry reads; else the message to show.
  std::string Validate() const;
  // Writes the entries (validated) into the settings.
  void Store(PrintSettings& settings) const;
};

}  // namespace pulsor
