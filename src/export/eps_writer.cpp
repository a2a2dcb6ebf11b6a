#include "export/eps_writer.h"

#include <algorithm>
#include <cmath>

#include "document/atomic_file.h"
#include "document/chart_ops.h"
#include "document/encoding.h"
#include "export/export_messages.h"
#include "view/geometry.h"

namespace pulsor {

namespace {

constexpr const char* kEol = "\r\n";

// The largest page side we draw. The chart painters hold every position
// within this many pixels, so a larger page would come out wrong, and its
// sides would no longer fit the integers the file is written with.
constexpr long long kPageLimit = 1LL << 28;
// How far below the last row the page grows to take in annotations. A text
// or shape below the rows lies within a window's height of them; anything
// further down is no part of the picture the user sees, and following it
// would make a page of mostly nothing.
constexpr long long kBelowRowsReach = 1LL << 15;

// The cyan frame that highlights a cursor's label line, and the green of
// the quick-update mark (both 0x00BBGGRR).
constexpr int32_t kHighlightColor = 0xFFFF00;
constexpr int32_t kQuickUpdateColor = 0x008000;
constexpr int kQuickUpdateSize = 8;
constexpr int kHatchStep = 8;

std::string Number(long long value) { return std::to_string(value); }

// One colour part, 0..255, as a fraction with one decimal.
std::string ColorPart(int32_t color, int shift) { return FormatFixed(((color >> shift) & 0xFF) / 255.0, 1); }

bool IsHalfWidthKatakana(char32_t c) { return c >= 0xFF61 && c <= 0xFF9F; }

// The code points of a UTF-8 text, one per character; a broken byte counts
// as a character of its own, so nothing is measured as nothing.
template <class Each>
void ForEachCodePoint(std::string_view text, Each&& each) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = 1;
    char32_t c = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
      length = 4;
      c = lead & 0x07;
    } else if (lead >= 0xE0) {
      length = lead < 0xF0 ? 3 : 1;
      c = lead & 0x0F;
    } else if (lead >= 0xC0) {
      length = 2;
      c = lead & 0x1F;
    }
    if (length == 1 || i + length > text.size()) {
      each(static_cast<char32_t>(lead));
      ++i;
      continue;
    }
    for (size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    each(c);
    i += length;
  }
}

int EstimateTextWidth(std::string_view text, int height) {
  double width = 0.0;
  ForEachCodePoint(text, [&](char32_t c) { width += (c < 0x80 || IsHalfWidthKatakana(c)) ? 0.6 : 1.0; });
  return static_cast<int>(std::lround(width * std::max(height, 0)));
}

Rect Intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

long long FloorToMultiple(long long value, long long step) {
  const long long rest = ((value % step) + step) % step;
  return value - rest;
}

}  // namespace

// ---- Options -------------------------------------------------------------------------

EpsExportOptions EpsExportOptions::FromSettings(const ExportSettings& settings) {
  EpsExportOptions options;
  options.area = settings.area;
  return options;
}

void EpsExportOptions::Store(ExportSettings& settings) const { settings.area = area; }

// ---- Range ----------------------------------------------------------------------------

EpsRange ResolveEpsRange(const CPlsDoc& doc, const EpsExportOptions& options) {
  EpsRange range;
  const double origin = doc.timeAxis.originTime;
  const double chartEnd = doc.ChartEndTime();
  if (options.area.mode == AREA_RANGE) {
    range.start = options.area.from;
    range.end = options.area.to;
  } else {
    range.start = -origin;
    range.end = chartEnd - origin;
  }
  if (origin + range.end > chartEnd) range.end = chartEnd - origin;
  // Written as a negation so that a range read as NaN is refused too.
  if (!(range.end > range.start)) range.message = std::string(msg::WrongRange);
  return range;
}

// ---- The surface ----------------------------------------------------------------------

std::string EscapePostScript(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size());
  for (char c : cp932) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

EpsSurface::EpsSurface(int pageWidth, int pageHeight) : width_(pageWidth), height_(pageHeight) {}

void EpsSurface::BeginFile() {
  // The header that makes the file a drawing to be placed, not a page to be
  // printed: programs that place it (Ghostscript's -dEPSCrop, LaTeX, drawing
  // programs) take its size from the bounding box.
  Write("%!PS-Adobe-3.0 EPSF-3.0");
  Write(kEol);
  Write("%%BoundingBox: 0 0 " + Number(width_) + " " + Number(height_) + kEol);
  Write("%%Creator: pulsor");
  Write(kEol);
  Write("%%EndComments");
  Write(kEol);
  Write("gsave");
  Write(kEol);
  // Texts are written whole even where they cross the page's edge; the page
  // clips them as the window does, so nothing is drawn outside the box.
  Write("newpath 0 0 moveto " + Number(width_) + " 0 lineto " + Number(width_) + " " + Number(height_) + " lineto 0 " +
        Number(height_) + " lineto closepath clip newpath" + kEol);
}

void EpsSurface::EndFile() {
  Write("showpage");
  Write(kEol);
  Write("grestore");
}

void EpsSurface::Point(int x, int y, std::string_view op) {
  Write(Number(x) + " " + Number(static_cast<long long>(height_) - y) + " ");
  Write(op);
  Write(kEol);
}

void EpsSurface::Color(int32_t color) {
  Write(ColorPart(color, 0) + " " + ColorPart(color, 8) + " " + ColorPart(color, 16) + " setrgbcolor" + kEol);
}

void EpsSurface::PageBackground(int32_t color) {
  Write("newpath");
  Write(kEol);
  Write("0 0 moveto");
  Write(kEol);
  Write(Number(width_) + " 0 lineto" + kEol);
  Write(Number(width_) + " " + Number(height_) + " lineto" + kEol);
  Write("0 " + Number(height_) + " lineto" + kEol);
  Write("0 0 lineto");
  Write(kEol);
  Write("closepath");
  Write(kEol);
  Color(color);
  Write("fill");
  Write(kEol);
}

void EpsSurface::FillRect(const Rect& rect, int32_t color) {
  const Rect r = Intersect(rect, Rect{0, 0, width_, height_});
  if (r.Empty()) return;
  Write("newpath");
  Write(kEol);
  Point(r.left, r.top, "moveto");
  Point(r.right, r.top, "lineto");
  Point(r.right, r.bottom, "lineto");
  Point(r.left, r.bottom, "lineto");
  Point(r.left, r.top, "lineto");
  Write("closepath");
  Write(kEol);
  Color(color);
  Write("fill");
  Write(kEol);
}

void EpsSurface::Stroke(int x1, int y1, int x2, int y2, int width, int32_t color) {
  Write("newpath");
  Write(kEol);
  Point(x1, y1, "moveto");
  Point(x2, y2, "lineto");
  Write("closepath");
  Write(kEol);
  Color(color);
  Write(Number(std::max(width, 1)) + " setlinewidth" + kEol);
  Write("stroke");
  Write(kEol);
}

void EpsSurface::Line(int x1, int y1, int x2, int y2, int width, int32_t color) {
  Stroke(x1, y1, x2, y2, width, color);
}

void EpsSurface::FillHatched(const Rect& rect, int32_t color) {
  const Rect r = Intersect(rect, Rect{0, 0, width_, height_});
  if (r.Empty()) return;
  // The pixels covered are [left, right - 1] x [top, bottom - 1]. A diagonal
  // is the set x - y = c; the pattern has one every kHatchStep values of c.
  const long long lastX = r.right - 1LL, lastY = r.bottom - 1LL;
  const long long lowest = r.left - lastY;
  const long long highest = lastX - r.top;
  for (long long c = FloorToMultiple(lowest, kHatchStep); c <= highest; c += kHatchStep) {
    const long long top = std::max<long long>(r.top, r.left - c);
    const long long bottom = std::min<long long>(lastY, lastX - c);
    // A diagonal that only grazes a corner has no length to draw.
    if (top >= bottom) continue;
    Stroke(static_cast<int>(top + c), static_cast<int>(top), static_cast<int>(bottom + c), static_cast<int>(bottom), 1,
           color);
  }
}

void EpsSurface::Ellipse(const Rect& bounds, int width, int32_t color) {
  const double cx = (bounds.left + static_cast<double>(bounds.right)) / 2.0;
  const double cy = (bounds.top + static_cast<double>(bounds.bottom)) / 2.0;
  const double rx = std::fabs(bounds.right - static_cast<double>(bounds.left)) / 2.0;
  const double ry = std::fabs(bounds.bottom - static_cast<double>(bounds.top)) / 2.0;
  if (rx == 0.0 && ry == 0.0) return;
  // About one side per three units of the outline: round at any size the
  // chart uses, without thousands of strokes for a large shape.
  constexpr double kPi = 3.14159265358979323846;
  const int sides = static_cast<int>(std::clamp(std::ceil(kPi * (rx + ry) / 3.0), 12.0, 180.0));
  const auto at = [&](int i, int& x, int& y) {
    const double angle = 2.0 * kPi * i / sides;
    x = static_cast<int>(std::lround(cx + rx * std::cos(angle)));
    y = static_cast<int>(std::lround(cy + ry * std::sin(angle)));
  };
  int px = 0, py = 0;
  at(0, px, py);
  for (int i = 1; i <= sides; ++i) {
    int x = 0, y = 0;
    at(i, x, y);
    if (x == px && y == py) continue;
    Stroke(px, py, x, y, width, color);
    px = x;
    py = y;
  }
}

TextExtent EpsSurface::MeasureText(std::string_view text, const FontSpec& font) {
  return TextExtent{EstimateTextWidth(text, font.height), std::max(font.height, 0)};
}

void EpsSurface::Text(int x, int y, std::string_view text, const FontSpec& font, int32_t color, const Rect& clip,
                      bool opaque, int32_t background) {
  const int size = font.height;
  if (text.empty() || size <= 0 || clip.Empty()) return;
  const TextExtent extent = MeasureText(text, font);
  const Rect cell{x, y, x + extent.width, y + extent.height};
  const Rect shown = Intersect(cell, clip);
  if (shown.Empty()) return;
  if (opaque) FillRect(shown, background);

  const Cp932Text encoded = EncodeCp932(text);
  if (!encoded.lossless && unwritableText_.empty()) {
    unwritableText_ = std::string(text);
    unwritableChar_ = encoded.firstLost;
  }
  Write("/Arial findfont");
  Write(kEol);
  Write(Number(size) + " scalefont setfont" + kEol);
  Write(Number(x) + " " + Number(static_cast<long long>(height_) - y - size) + " moveto" + kEol);
  Color(color);
  Write("(" + EscapePostScript(encoded.bytes) + ") show" + kEol);
}

void EpsSurface::QuickUpdateMark(int x, int y) {
  for (int i = 0; i < kQuickUpdateSize; ++i) {
    FillRect(Rect{x, y + i, x + kQuickUpdateSize - i, y + i + 1}, kQuickUpdateColor);
  }
}

void EpsSurface::InvertRect(const Rect&) {}

void EpsSurface::InvertLine(int, int, int, int) {}

// ---- The drawing ------------------------------------------------------------------------

namespace {

// Finds how far down a drawing reaches, with the EPS surface's own sizes.
// The page grows to take in what the annotations draw below the last row.
class ReachSurface : public DrawSurface {
 public:
  // One past the lowest pixel drawn (0 when nothing was).
  long long bottom() const { return bottom_; }

  void FillRect(const Rect& rect, int32_t) override {
    if (!rect.Empty()) Reach(rect.bottom);
  }
  void FillHatched(const Rect& rect, int32_t) override {
    if (!rect.Empty()) Reach(rect.bottom);
  }
  // A stroke's pen reaches half its width past the end points.
  void Line(int, int y1, int, int y2, int width, int32_t) override {
    Reach(std::max<long long>(y1, y2) + 1 + std::max(width, 1) / 2);
  }
  void Ellipse(const Rect& bounds, int width, int32_t) override {
    Reach(std::max<long long>(bounds.top, bounds.bottom) + 1 + std::max(width, 1) / 2);
  }
  // The base line is the bottom of the text's cell; letters such as g and p
  // hang below it by about a quarter of the font's height.
  void Text(int x, int y, std::string_view text, const FontSpec& font, int32_t, const Rect& clip, bool,
            int32_t) override {
    const int size = font.height;
    if (text.empty() || size <= 0 || clip.Empty()) return;
    const Rect cell{x, y, x + EstimateTextWidth(text, size), y + size};
    if (Intersect(cell, clip).Empty()) return;
    Reach(static_cast<long long>(y) + size + (size + 3) / 4);
  }
  TextExtent MeasureText(std::string_view text, const FontSpec& font) override {
    return TextExtent{EstimateTextWidth(text, font.height), std::max(font.height, 0)};
  }
  void QuickUpdateMark(int, int y) override { Reach(static_cast<long long>(y) + kQuickUpdateSize); }
  void InvertRect(const Rect&) override {}
  void InvertLine(int, int, int, int) override {}

 private:
  void Reach(long long y) { bottom_ = std::max(bottom_, y); }
  long long bottom_ = 0;
};

}  // namespace

bool MeasureEpsPage(const CPlsDoc& doc, double start, double end, EpsPageSize& size) {
  const double timePerPixel = TimePerPixel(doc);
  if (!(timePerPixel > 0.0) || !std::isfinite(timePerPixel)) return false;
  // Hidden ranges take no width on screen, so they take none on the page:
  // the page ends where the range ends.
  const double pixels = (VisibleTime(doc, end) - VisibleTime(doc, start)) * doc.timeAxis.tickSpacing /
                        doc.timeAxis.tickTime;
  const double width = WaveLeft(doc) + std::trunc(std::max(pixels, 0.0));
  size.width = width > static_cast<double>(kPageLimit) ? kPageLimit + 1 : static_cast<long long>(width);
  long long height = HeaderHeight(doc);
  for (size_t i = static_cast<size_t>(std::max(doc.firstRow, 0)); i < doc.signals.size(); ++i) {
    height += std::max(doc.signals[i].rowHeight, 0);
  }
  size.height = height;
  return true;
}

namespace {

// The page's view of the chart while it is drawn: the left edge at the
// range's start and the window as large as the page. The chart's own view
// comes back however the drawing ends.
class PageView {
 public:
  PageView(CPlsDoc& doc, double leftTime, int width, int height)
      : doc_(doc), leftTime_(doc.timeAxis.leftTime), width_(doc.viewWidth), height_(doc.viewHeight) {
    doc.timeAxis.leftTime = leftTime;
    doc.viewWidth = width;
    doc.viewHeight = height;
  }
  ~PageView() {
    doc_.timeAxis.leftTime = leftTime_;
    doc_.viewWidth = width_;
    doc_.viewHeight = height_;
  }
  PageView(const PageView&) = delete;
  PageView& operator=(const PageView&) = delete;

 private:
  CPlsDoc& doc_;
  double leftTime_;
  int32_t width_;
  int32_t height_;
};

int SaturatedFloor(double x) {
  if (std::isnan(x)) return 0;
  return static_cast<int>(std::clamp(std::floor(x), -static_cast<double>(kPageLimit), static_cast<double>(kPageLimit)));
}

// Screen y of a position counted as if no row were scrolled away.
int ScreenY(const CPlsDoc& doc, int contentY) {
  return contentY - (RowTopContentY(doc, doc.firstRow) - HeaderHeight(doc));
}

// With the cursor hot spots shown, the label line of every width and trigger
// cursor is framed in cyan on the page as well.
void DrawCursorHighlights(DrawSurface& surface, const CPlsDoc& doc) {
  if (!doc.markHotSpots) return;
  const Rect waveArea{WaveLeft(doc), HeaderHeight(doc), doc.viewWidth, doc.viewHeight};
  for (const SCursor& cursor : doc.cursors) {
    if (cursor.type != 0 && cursor.type != 1) continue;
    // A cursor folded into one hidden range is not drawn, so neither is its
    // frame.
    const int hidden = HiddenRangeStrictlyContaining(doc.timeAxis, cursor.time1);
    if (hidden >= 0 && hidden == HiddenRangeStrictlyContaining(doc.timeAxis, cursor.time2)) continue;
    const int x1 = SaturatedFloor(TimeToX(doc, cursor.time1));
    const int x2 = SaturatedFloor(TimeToX(doc, cursor.time2));
    const int left = std::min(x1, x2) - 5, right = std::max(x1, x2) + 5;
    const int e = ScreenY(doc, cursor.labelY);
    const int top = e - 2, bottom = e + 3;
    const auto side = [&](int ax, int ay, int bx, int by) {
      DrawStyledLine(surface, ax, ay, bx, by, waveArea, LINE_SOLID, 2, kHighlightColor);
    };
    side(left, top, right, top);
    side(right, top, right, bottom);
    side(right, bottom, left, bottom);
    side(left, bottom, left, top);
  }
}

}  // namespace

void DrawEpsPasses(EpsSurface& surface, const CPlsDoc& doc, const LayerHooks& layers) {
  DrawOptions options;
  options.printing = true;
  options.hooks = layers;
  const auto layer = [&](const LayerPainter& painter) {
    if (painter) painter(surface, doc, options);
  };

  surface.PageBackground(doc.backgroundColor);
  DrawRowLines(surface, doc);
  // The time axis: grids first, as the window draws them, so the ruler's
  // base line lies over the grid lines' first dots as it does on screen.
  DrawGrids(surface, doc, Rect{WaveLeft(doc), HeaderHeight(doc), doc.viewWidth, doc.viewHeight});
  DrawBandRuler(surface, doc);
  DrawOriginMarker(surface, doc);
  DrawRows(surface, doc, options);
  layer(layers.cursors);
  DrawCursorHighlights(surface, doc);
  DrawHiddenRangeMarks(surface, doc);
  layer(layers.comments);
  layer(layers.marks);
  DrawColumnLines(surface, doc);
  DrawFrameAndCaptions(surface, doc);
}

namespace {

// Clocks are extended before the range is taken, so that they reach the
// chart's end, as for every export. A zoom without a time per pixel has no
// right edge to extend them to; it is reported when the page is measured.
EpsRange PrepareRange(CPlsDoc& doc, const EpsExportOptions& options) {
  const double timePerPixel = TimePerPixel(doc);
  const bool zoomUsable = timePerPixel > 0.0 && std::isfinite(timePerPixel);
  doc.ExtendClocks(zoomUsable ? XToTime(doc, doc.viewWidth) : 0.0);
  return ResolveEpsRange(doc, options);
}

// The lowest pixel that the cursors and the texts and shapes draw on a page
// of the given width whose height leaves them room below the rows; they are
// the layers that may lie below the last row. The marks are left out: their
// lines run down to whatever the page's bottom is.
long long AnnotationReach(CPlsDoc& doc, double start, int width, long long rowsHeight, const LayerHooks& layers) {
  const long long probeHeight = std::min(rowsHeight + kBelowRowsReach, kPageLimit);
  PageView probe(doc, start, width, static_cast<int>(probeHeight));
  ReachSurface reach;
  DrawOptions options;
  options.printing = true;
  options.hooks = layers;
  if (layers.cursors) layers.cursors(reach, doc, options);
  DrawCursorHighlights(reach, doc);
  if (layers.comments) layers.comments(reach, doc, options);
  return std::min(reach.bottom(), probeHeight);
}

EpsFile DrawFile(CPlsDoc& doc, const EpsRange& range, const LayerHooks& layers) {
  EpsFile file;
  const double start = doc.timeAxis.originTime + range.start;
  const double end = doc.timeAxis.originTime + range.end;
  EpsPageSize size;
  if (!MeasureEpsPage(doc, start, end, size)) {
    file.message = std::string(msg::EpsInternalError);
    return file;
  }
  if (size.width <= kPageLimit && size.height <= kPageLimit) {
    size.height = std::max(size.height, AnnotationReach(doc, start, static_cast<int>(size.width), size.height, layers));
  }
  if (size.width > kPageLimit || size.height > kPageLimit) {
    file.message = std::string(msg::EpsPageTooLarge);
    return file;
  }
  const int width = static_cast<int>(size.width);
  const int height = static_cast<int>(size.height);
  EpsSurface surface(width, height);
  {
    PageView view(doc, start, width, height);
    surface.BeginFile();
    DrawEpsPasses(surface, doc, layers);
    surface.EndFile();
  }
  if (!surface.unwritableText().empty()) {
    file.warnings.push_back(FillText(msg::EpsTextNotWritable, surface.unwritableText(), surface.unwritableChar()));
  }
  file.bytes = surface.TakeBytes();
  return file;
}

}  // namespace

EpsFile MakeEpsFile(CPlsDoc& doc, const EpsExportOptions& options, const LayerHooks& layers) {
  const EpsRange range = PrepareRange(doc, options);
  if (!range.ok()) {
    EpsFile file;
    file.message = range.message;
    return file;
  }
  return DrawFile(doc, range, layers);
}

ExportResult WriteEps(CPlsDoc& doc, const EpsExportOptions& options, const std::string& path,
                      const LayerHooks& layers) {
  const EpsRange range = PrepareRange(doc, options);
  if (!range.ok()) return ExportResult::MustCorrect(range.message);
  if (path.empty()) return ExportResult::MustCorrect(msg::NoOutputFile);
  // The drawing is made in memory and written in one go, so a drawing that
  // fails leaves no half-written file behind.
  EpsFile file = DrawFile(doc, range, layers);
  if (!file.ok()) return ExportResult::MustCorrect(file.message);
  if (!WriteFileAtomically(path, file.bytes)) return ExportResult::MustCorrect(msg::OutputNotCreated);
  ExportResult result = ExportResult::Completed(ExportTitle(ExportFormat::Eps, path));
  result.warnings = std::move(file.warnings);
  return result;
}

}  // namespace pulsor
