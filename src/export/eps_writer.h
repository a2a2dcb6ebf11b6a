#pragma once
// The chart, or a time range of it, as a one-page PostScript drawing that
// looks like the chart window: the chart is drawn by the same painters as the
// screen, onto a surface that writes each shape as PostScript.
//
// One pixel of the chart is one PostScript unit. The page is as wide as the
// four text columns plus the range at the current zoom, and as high as the
// ruler band plus every row from the first one shown, or as far down as the
// texts, shapes and cursors below the last row reach. Screen y runs down,
// PostScript y up, so a screen point (x, y) is written as (x, H - y). The
// file is an encapsulated drawing whose bounding box is the page.
//
// Five shapes make up the file: the page background, filled rectangles,
// solid lines (dashed and dotted lines reach the surface already cut into
// solid pieces), and texts in one font. Ellipses and hatching are written as
// solid lines too, so a reader needs nothing but those shapes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "document/export_settings_record.h"
#include "export/export_settings.h"
#include "view/draw/draw.h"
#include "view/draw/draw_surface.h"

namespace pulsor {

// ---- The option dialog (CPtoEPSDlg) ---------------------------------------------

// The dialog has nothing of its own but the time range.
struct EpsExportOptions {
  TimeRangeSetting area;

  static EpsExportOptions FromSettings(const ExportSettings& settings);
  void Store(ExportSettings& settings) const;
};

// ---- The exported range -----------------------------------------------------------

// Start and end relative to the time origin, or the message that stops the
// export. The whole chart runs from absolute time 0 to the chart's end; an
// end past the chart's end is cut to it.
struct EpsRange {
  std::string message;
  double start = 0.0;
  double end = 0.0;
  bool ok() const { return message.empty(); }
};
EpsRange ResolveEpsRange(const CPlsDoc& doc, const EpsExportOptions& options);

// ---- The PostScript surface ---------------------------------------------------------

// A text as a PostScript string body: the code page 932 bytes with "(", ")"
// and "\" escaped. Escaping the bytes (not the characters) matters: the
// second byte of a double-byte character such as "表" is a backslash.
std::string EscapePostScript(std::string_view cp932);

// Writes what the chart painters draw as PostScript, into memory. The text of
// the file is kept as code page 932 bytes.
class EpsSurface : public DrawSurface {
 public:
  EpsSurface(int pageWidth, int pageHeight);

  // The EPS header with the page as bounding box, "gsave" and a clip to the
  // page; and at the end "showpage" and "grestore" (the file ends without a
  // line end).
  void BeginFile();
  void EndFile();

  // The whole page in one colour.
  void PageBackground(int32_t color);

  // Limited to the page first; nothing when nothing is left.
  void FillRect(const Rect& rect, int32_t color) override;
  // Diagonals down from left to right, 8 units apart on a pattern fixed to
  // the page (so neighbouring rectangles join up), as solid lines of width 1
  // cut to the rectangle.
  void FillHatched(const Rect& rect, int32_t color) override;
  // One stroke. Width 0, the surface's thinnest line, is written as 1: the
  // pixel the screen shows, not a hairline that vanishes on paper.
  void Line(int x1, int y1, int x2, int y2, int width, int32_t color) override;
  // A polygon of solid lines around the ellipse.
  void Ellipse(const Rect& bounds, int width, int32_t color) override;
  // The text in the page's one font at the font's height, with the bottom of
  // its cell on the base line. A text whose estimated extent lies wholly
  // outside `clip` is left out; one that crosses the clip's edge is written
  // whole. Opaque text fills its estimated cell first.
  void Text(int x, int y, std::string_view text, const FontSpec& font, int32_t color, const Rect& clip,
            bool opaque = false, int32_t background = 0xFFFFFF) override;
  // No fonts are at hand when writing a file, so the extent is an estimate:
  // 0.6 x the font height per single-byte character (ASCII and half-width
  // katakana), the font height per other character; as high as the font.
  TextExtent MeasureText(std::string_view text, const FontSpec& font) override;
  // A small green triangle in the corner of the name cell, as rows of
  // rectangles.
  void QuickUpdateMark(int x, int y) override;
  // Inversion belongs to the screen's selection and tracking line, which a
  // printed drawing never asks for; paper has nothing to invert anyway.
  void InvertRect(const Rect& rect) override;
  void InvertLine(int x1, int y1, int x2, int y2) override;

  int pageWidth() const { return width_; }
  int pageHeight() const { return height_; }
  // What was written so far (code page 932).
  const std::string& bytes() const { return out_; }
  std::string TakeBytes() { return std::move(out_); }
  // The first text that code page 932 cannot hold, and its first such
  // character (UTF-8); both empty while every text fit. Such characters are
  // written as "?", or as their nearest code.
  const std::string& unwritableText() const { return unwritableText_; }
  const std::string& unwritableChar() const { return unwritableChar_; }

 private:
  void Write(std::string_view text) { out_ += text; }
  void Point(int x, int y, std::string_view op);
  void Color(int32_t color);
  void Stroke(int x1, int y1, int x2, int y2, int width, int32_t color);

  int width_;
  int height_;
  std::string out_;
  std::string unwritableText_;
  std::string unwritableChar_;
};

// ---- The drawing ----------------------------------------------------------------------

// The page size for the absolute range [start, end]: the four column widths
// plus the range's visible width at the current zoom, truncated; the ruler
// band plus the heights of the rows from firstRow. False when the time per
// pixel is not a positive number.
struct EpsPageSize {
  long long width = 0;
  long long height = 0;
};
bool MeasureEpsPage(const CPlsDoc& doc, double start, double end, EpsPageSize& size);

// The passes of the drawing on a surface the size of the page, with the view
// already set to the page: background, row lines, ruler and grids, rows,
// cursors (and their highlight frames), hidden-range marks, annotations,
// column lines, frame and captions. `layers` brings the painters of the
// cursors and annotations.
void DrawEpsPasses(EpsSurface& surface, const CPlsDoc& doc, const LayerHooks& layers);

struct EpsFile {
  std::string message;  // empty when `bytes` holds the file
  std::string bytes;    // code page 932
  std::vector<std::string> warnings;
  bool ok() const { return message.empty(); }
};

// Extends the clocks, checks the range and draws the file. The chart's left
// edge time and view size are changed while drawing and restored afterwards.
EpsFile MakeEpsFile(CPlsDoc& doc, const EpsExportOptions& options, const LayerHooks& layers = {});

// The writer: the file written atomically to `path`.
ExportResult WriteEps(CPlsDoc& doc, const EpsExportOptions& options, const std::string& path,
                      const LayerHooks& layers = {});

}  // namespace pulsor
