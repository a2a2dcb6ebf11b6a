/*
 * Tests the EPS export. EpsSurface turns each drawing call into PostScript text with CRLF line
 * ends, and MakeEpsFile and WriteEps draw a whole chart onto such a surface. Shapes reads a file
 * back into fills, strokes and texts with their points, colours, widths and sizes, and PageSize
 * takes the page's width and height from the background, the first shape. The primitive tests
 * compare exact bytes, while the EpsChart tests check page size, ranges, hidden time, pass order
 * and writer results through these readers. The Ghostscript tests are skipped when gs is not on
 * the path; they render files to PNG or raw PPM and check pixels, the bounding box and the strings
 * that show receives.
 */
#include "export/eps_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "document/chart_ops.h"
#include "document/document_file.h"
#include "document/encoding.h"
#include "export/export_messages.h"
#include "export_test_support.h"
#include "import/vcd_reader.h"
#include "model/signal.h"
#include "view/draw/draw.h"
#include "view/geometry.h"

namespace pulsor {
namespace {

using testing::FileBytes;
using testing::OnPath;
using testing::RunTool;
using testing::NamedRow;
using testing::TempDir;

// Document times are in thousandths of a ns, so 40 * ns is 40ns.
constexpr double ns = 1000;

// ---- Reading the file back ---------------------------------------------------------------

std::vector<std::string> Lines(const std::string& bytes) {
  // Splits at each CRLF and keeps whatever follows the last one. A file that ends without a line
  // end, as these do after grestore, therefore has that word as its last line, while "a\r\n" gives
  // "a" and an empty line.
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      return lines;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
}

// One shape of the file: a filled path, a stroke or a text.
struct Shape {
  // Set by the line that closes the shape: fill or stroke, or Text when the shape began at
  // findfont and ends with show.
  enum Kind { Fill, Stroke, Text } kind = Fill;
  std::vector<std::array<long long, 2>> points;  // PostScript coordinates
  std::string color;                             // "r g b" as written
  int width = 0;                                 // strokes
  int size = 0;                                  // texts
  std::string text;                              // texts, escapes removed

  // True only for a two-point stroke with both ends at x, such as a frame line.
  bool IsVertical(long long x) const {
    return kind == Stroke && points.size() == 2 && points[0][0] == x && points[1][0] == x;
  }
};

// Drops each backslash and keeps the character after it, so "a\\(b" reads "a(b" and a doubled
// backslash reads as one. A lone trailing backslash stays.
std::string Unescape(const std::string& body) {
  std::string out;
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\\' && i + 1 < body.size()) ++i;
    out += body[i];
  }
  return out;
}

// A newpath or findfont line starts a fresh shape. The lines after it add points, colour, width or
// size, and fill, stroke or show closes the shape and pushes a copy. A show line keeps the point
// of its moveto, which is the text's base line.
std::vector<Shape> Shapes(const std::string& bytes) {
  std::vector<Shape> shapes;
  Shape current;
  for (const std::string& line : Lines(bytes)) {
    std::istringstream in(line);
    auto endsWith = [&](const std::string& tail) {
      return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
    };
    // The header's clip line ends in newpath but is not the bare word, so it starts no shape.
    if (line == "newpath" || line == "/Arial findfont") {
      current = Shape{};
      current.kind = line == "newpath" ? Shape::Fill : Shape::Text;
    } else if (endsWith(" moveto") || endsWith(" lineto")) {
      long long x = 0, y = 0;
      in >> x >> y;
      current.points.push_back({x, y});
    } else if (endsWith(" setrgbcolor")) {
      current.color = line.substr(0, line.size() - std::string(" setrgbcolor").size());
    } else if (endsWith(" setlinewidth")) {
      in >> current.width;
    } else if (endsWith(" scalefont setfont")) {
      in >> current.size;
    } else if (line == "fill" || line == "stroke") {
      current.kind = line == "fill" ? Shape::Fill : Shape::Stroke;
      shapes.push_back(current);
    } else if (!line.empty() && line.front() == '(' && endsWith(") show")) {
      // Strips the opening bracket and the closing ") show", 1 + 6 characters.
      current.text = Unescape(line.substr(1, line.size() - 7));
      shapes.push_back(current);
    }
  }
  return shapes;
}

// W and H from the background, the first shape of the page.
std::array<long long, 2> PageSize(const std::string& bytes) {
  // The background runs from 0,0 through W,0 to W,H, so its third point is the page's far corner.
  const std::vector<Shape> shapes = Shapes(bytes);
  EXPECT_FALSE(shapes.empty());
  // A missing or short background fails the test through the check above and gives 0,0.
  if (shapes.empty() || shapes.front().points.size() < 3) return {0, 0};
  return shapes.front().points[2];
}

// ---- The surface, primitive by primitive ------------------------------------------------------

struct PrimitiveCase {
  const char* what;
  std::function<void(EpsSurface&)> draw;
  std::string expected;
};

// Lets gtest print a case by its description instead of its bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.what; }

class EpsPrimitive : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(EpsPrimitive, IsWrittenExactly) {
  // A page 300 by 100: screen y maps to 100 - y in PostScript, so y 20 becomes 80.
  EpsSurface surface(300, 100);
  GetParam().draw(surface);
  EXPECT_EQ(surface.bytes(), GetParam().expected);
}

// Colours are 0xBBGGRR, so 0x0000FF is red. Rect {10,20,30,40} is left, top, right, bottom: top 20
// becomes 80 and bottom 40 becomes 60. {-5,90,310,130} is cut to 0..300 and 90..100, written
// 10..0. Text at y 20 in a 12-unit font has its base line at 20 + 12 = 32, written 68. The opaque
// AB at size 10 first fills its measured cell, 2 × 0.6 × 10 = 12 wide.
INSTANTIATE_TEST_SUITE_P(
    Shapes, EpsPrimitive,
    ::testing::Values(
        PrimitiveCase{"page background",
                      [](EpsSurface& s) { s.PageBackground(0xE0E0E0); },
                      "newpath\r\n0 0 moveto\r\n300 0 lineto\r\n300 100 lineto\r\n0 100 lineto\r\n0 0 lineto\r\n"
                      "closepath\r\n0.9 0.9 0.9 setrgbcolor\r\nfill\r\n"},
        PrimitiveCase{"filled rectangle, y turned upwards",
                      [](EpsSurface& s) { s.FillRect(Rect{10, 20, 30, 40}, 0x0000FF); },
                      "newpath\r\n10 80 moveto\r\n30 80 lineto\r\n30 60 lineto\r\n10 60 lineto\r\n10 80 lineto\r\n"
                      "closepath\r\n1.0 0.0 0.0 setrgbcolor\r\nfill\r\n"},
        PrimitiveCase{"rectangle limited to the page",
                      [](EpsSurface& s) { s.FillRect(Rect{-5, 90, 310, 130}, 0xFF0000); },
                      "newpath\r\n0 10 moveto\r\n300 10 lineto\r\n300 0 lineto\r\n0 0 lineto\r\n0 10 lineto\r\n"
                      "closepath\r\n0.0 0.0 1.0 setrgbcolor\r\nfill\r\n"},
        PrimitiveCase{"rectangle off the page", [](EpsSurface& s) { s.FillRect(Rect{300, 0, 400, 50}, 0); }, ""},
        PrimitiveCase{"solid line",
                      [](EpsSurface& s) { s.Line(5, 10, 50, 12, 2, 0x00FF00); },
                      "newpath\r\n5 90 moveto\r\n50 88 lineto\r\nclosepath\r\n0.0 1.0 0.0 setrgbcolor\r\n"
                      "2 setlinewidth\r\nstroke\r\n"},
        PrimitiveCase{"thinnest line is one unit wide",
                      [](EpsSurface& s) { s.Line(0, 53, 300, 53, 0, 0xE0E0E0); },
                      "newpath\r\n0 47 moveto\r\n300 47 lineto\r\nclosepath\r\n0.9 0.9 0.9 setrgbcolor\r\n"
                      "1 setlinewidth\r\nstroke\r\n"},
        PrimitiveCase{"text, base line at the bottom of its cell",
                      [](EpsSurface& s) { s.Text(7, 20, "NAME", FontSpec{"x", 12}, 0, Rect{0, 0, 300, 100}); },
                      "/Arial findfont\r\n12 scalefont setfont\r\n7 68 moveto\r\n0.0 0.0 0.0 setrgbcolor\r\n"
                      "(NAME) show\r\n"},
        PrimitiveCase{"text with PostScript's string delimiters",
                      [](EpsSurface& s) { s.Text(0, 0, "a(b)c\\", FontSpec{"x", 10}, 0, Rect{0, 0, 300, 100}); },
                      "/Arial findfont\r\n10 scalefont setfont\r\n0 90 moveto\r\n0.0 0.0 0.0 setrgbcolor\r\n"
                      "(a\\(b\\)c\\\\) show\r\n"},
        PrimitiveCase{"opaque text fills its cell first",
                      [](EpsSurface& s) {
                        s.Text(10, 10, "AB", FontSpec{"x", 10}, 0, Rect{0, 0, 300, 100}, true, 0xFFFFFF);
                      },
                      "newpath\r\n10 90 moveto\r\n22 90 lineto\r\n22 80 lineto\r\n10 80 lineto\r\n10 90 lineto\r\n"
                      "closepath\r\n1.0 1.0 1.0 setrgbcolor\r\nfill\r\n"
                      "/Arial findfont\r\n10 scalefont setfont\r\n10 80 moveto\r\n0.0 0.0 0.0 setrgbcolor\r\n"
                      "(AB) show\r\n"},
        PrimitiveCase{"text wholly outside its clip",
                      [](EpsSurface& s) { s.Text(200, 10, "NAME", FontSpec{"x", 12}, 0, Rect{0, 0, 100, 100}); },
                      ""},
        PrimitiveCase{"text with an empty clip",
                      [](EpsSurface& s) { s.Text(0, 0, "NAME", FontSpec{"x", 12}, 0, Rect{10, 0, 10, 100}); }, ""},
        PrimitiveCase{"inversion has nothing to write",
                      [](EpsSurface& s) {
                        s.InvertRect(Rect{0, 0, 100, 100});
                        s.InvertLine(0, 0, 100, 100);
                      },
                      ""}),
    [](const ::testing::TestParamInfo<PrimitiveCase>& info) { return "Case" + std::to_string(info.index); });

TEST(EpsSurface, ColoursAreTheThreeBytesAsFractionsWithOneDecimal) {
  // Each byte over 255, rounded to one decimal: 0xE0 = 224 is 0.878, written 0.9, and 0xA0 = 160
  // is 0.627, written 0.6.
  const struct {
    int32_t color;
    const char* written;
  } cases[] = {
      {0xE0E0E0, "0.9 0.9 0.9"}, {0x000000, "0.0 0.0 0.0"}, {0xFFFFFF, "1.0 1.0 1.0"},
      {0x00A0FF, "1.0 0.6 0.0"},  // red is the low byte
      {0x808080, "0.5 0.5 0.5"}, {static_cast<int32_t>(0xFF0000FF), "1.0 0.0 0.0"},  // the top byte is no colour
  };
  for (const auto& c : cases) {
    EpsSurface surface(10, 10);
    // A line is the simplest shape that carries a colour, and it must come back as exactly one
    // stroke.
    surface.Line(0, 0, 5, 5, 1, c.color);
    const std::vector<Shape> shapes = Shapes(surface.bytes());
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].color, c.written) << std::hex << c.color;
  }
}

TEST(EpsSurface, ADottedLineOfTenPixelsIsFiveOnePixelStrokesEveryTwoPixels) {
  EpsSurface surface(100, 50);
  // From x 10 to 20 at y 5 on a page 50 high, strokes start at 10, 12, 14, 16 and 18, each one
  // unit long at page y 45.
  DrawStyledLine(surface, 10, 5, 20, 5, Rect{0, 0, 100, 50}, LINE_DOTTED, 1, 0);
  const std::vector<Shape> shapes = Shapes(surface.bytes());
  ASSERT_EQ(shapes.size(), 5u);
  for (size_t i = 0; i < shapes.size(); ++i) {
    const long long x = 10 + 2 * static_cast<long long>(i);
    EXPECT_EQ(shapes[i].kind, Shape::Stroke);
    EXPECT_EQ(shapes[i].points, (std::vector<std::array<long long, 2>>{{x, 45}, {x + 1, 45}}));
    EXPECT_EQ(shapes[i].width, 1);
  }
  // Each stroke stands alone: its own path, colour, width and stroke.
  const std::string& bytes = surface.bytes();
  size_t newpaths = 0;
  // Counts every newpath, so strokes that shared one path would show up as fewer than five.
  for (size_t at = bytes.find("newpath"); at != std::string::npos; at = bytes.find("newpath", at + 1)) ++newpaths;
  EXPECT_EQ(newpaths, 5u);
}

TEST(EpsSurface, HatchingIsDiagonalsEightApartCutToTheRectangle) {
  // Rectangles of several sizes and offsets, the last partly off the 300 by 100 page. Every end
  // point must fall inside the part that lies on the page.
  const Rect rects[] = {{0, 0, 16, 16}, {16, 0, 40, 16}, {5, 7, 30, 12}, {290, 90, 320, 120}};
  for (const Rect& rect : rects) {
    EpsSurface surface(300, 100);
    // 0xFFFF00 has a low byte of 0, so it is written as 0.0 1.0 1.0.
    surface.FillHatched(rect, 0xFFFF00);
    const std::vector<Shape> shapes = Shapes(surface.bytes());
    ASSERT_FALSE(shapes.empty()) << rect.left << "," << rect.top;
    // The rectangle's part on the page, with right and bottom exclusive as the checks below use
    // them.
    const Rect onPage{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, 300),
                      std::min(rect.bottom, 100)};
    for (const Shape& shape : shapes) {
      ASSERT_EQ(shape.kind, Shape::Stroke);
      ASSERT_EQ(shape.points.size(), 2u);
      EXPECT_EQ(shape.color, "0.0 1.0 1.0");
      EXPECT_EQ(shape.width, 1);
      for (const auto& p : shape.points) {
        const long long x = p[0], y = 100 - p[1];  // back to screen y
        EXPECT_GE(x, onPage.left);
        EXPECT_LT(x, onPage.right);
        EXPECT_GE(y, onPage.top);
        EXPECT_LT(y, onPage.bottom);
        // On the page's own pattern, so neighbouring rectangles join up.
        EXPECT_EQ(((x - y) % 8 + 8) % 8, 0);
      }
      // Running down to the right on screen: up to the right on the page
      // turned upside down.
      const long long dx = shape.points[1][0] - shape.points[0][0];
      // Page y runs upwards, so a line that runs down to the right on screen has dy equal to -dx
      // on the page.
      const long long dy = shape.points[1][1] - shape.points[0][1];
      EXPECT_GT(dx, 0);
      EXPECT_EQ(dy, -dx);
    }
  }
  // The first rectangle holds three whole diagonals: x - y = -8, 0, 8.
  EpsSurface surface(300, 100);
  // A 16-unit square holds three whole diagonals.
  surface.FillHatched(Rect{0, 0, 16, 16}, 0);
  EXPECT_EQ(Shapes(surface.bytes()).size(), 3u);
}

TEST(EpsSurface, AnEllipseIsAClosedPolygonTouchingItsBounds) {
  // A wide box, a 6 by 6 one and one 200 by 80. Each must give at least eight sides whose extremes
  // reach all four bounds exactly.
  const Rect boxes[] = {{10, 10, 30, 20}, {47, 17, 53, 23}, {0, 0, 200, 80}};
  for (const Rect& box : boxes) {
    EpsSurface surface(300, 100);
    surface.Ellipse(box, 2, 0x0000FF);
    const std::vector<Shape> shapes = Shapes(surface.bytes());
    ASSERT_GE(shapes.size(), 8u);
    // Starts beyond any coordinate on the page, so the first point sets each extreme.
    long long minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
    for (size_t i = 0; i < shapes.size(); ++i) {
      const Shape& s = shapes[i];
      ASSERT_EQ(s.kind, Shape::Stroke);
      EXPECT_EQ(s.width, 2);
      // Each side starts where the side before it ends, and the first starts where the last ends,
      // so the polygon closes.
      EXPECT_EQ(s.points[0], shapes[i == 0 ? shapes.size() - 1 : i - 1].points[1]) << "side " << i;
      for (const auto& p : s.points) {
        minX = std::min(minX, p[0]);
        maxX = std::max(maxX, p[0]);
        // Page y is turned back into screen y so the extremes compare with the box's top and
        // bottom.
        minY = std::min(minY, 100 - p[1]);
        maxY = std::max(maxY, 100 - p[1]);
      }
    }
    EXPECT_EQ(minX, box.left);
    EXPECT_EQ(maxX, box.right);
    EXPECT_EQ(minY, box.top);
    EXPECT_EQ(maxY, box.bottom);
  }
}

TEST(EpsSurface, TextExtentIsAFixedEstimate) {
  EpsSurface surface(10, 10);
  const struct {
    const char* text;
    int height;
    int width;
  } cases[] = {
      {"ABCD", 10, 24},  // 0.6 per ASCII character
      {"表示", 10, 20},  // 1 per double-byte character
      {"ｱｲ", 10, 12},    // half-width katakana is one byte wide
      {"A表", 12, 19},   // 7.2 + 12, rounded
      {"", 12, 0},
  };
  for (const auto& c : cases) {
    // The height is the font size in each case, even for empty text.
    const TextExtent extent = surface.MeasureText(c.text, FontSpec{"x", c.height});
    EXPECT_EQ(extent.width, c.width) << c.text;
    EXPECT_EQ(extent.height, c.height) << c.text;
  }
}

TEST(EpsSurface, DoubleByteTextIsWrittenAsEscapedCodePage932Bytes) {
  // The second byte of each of these characters is a backslash.
  const std::string text = "表ソ";
  // EncodeCp932 gives the bytes the file holds. Pinning them makes sure the escape check below
  // covers the 0x5C second byte.
  const std::string cp932 = EncodeCp932(text).bytes;
  ASSERT_EQ(cp932, "\x95\x5c\x83\x5c");
  // Each 0x5C is doubled, so PostScript does not read it as an escape of the byte after it.
  EXPECT_EQ(EscapePostScript(cp932), "\x95\\\\\x83\\\\");

  EpsSurface surface(100, 100);
  surface.Text(0, 0, text, FontSpec{"x", 12}, 0, Rect{0, 0, 100, 100});
  EXPECT_NE(surface.bytes().find("(\x95\\\\\x83\\\\) show\r\n"), std::string::npos);
  // unwritableText collects text that CP932 cannot hold; here there is none.
  EXPECT_TRUE(surface.unwritableText().empty());
}

TEST(EpsSurface, QuickUpdateMarkIsATriangleInItsCorner) {
  EpsSurface surface(100, 100);
  // The mark at 20,30 is eight one-row fills. Row i lies at page y 70 - i and is 8 - i wide, from
  // 8 units at the top down to 1.
  surface.QuickUpdateMark(20, 30);
  const std::vector<Shape> shapes = Shapes(surface.bytes());
  ASSERT_EQ(shapes.size(), 8u);
  for (size_t i = 0; i < shapes.size(); ++i) {
    const long long width = 8 - static_cast<long long>(i);
    EXPECT_EQ(shapes[i].kind, Shape::Fill);
    EXPECT_EQ(shapes[i].color, "0.0 0.5 0.0");
    EXPECT_EQ(shapes[i].points.front(), (std::array<long long, 2>{20, 70 - static_cast<long long>(i)}));
    EXPECT_EQ(shapes[i].points[1], (std::array<long long, 2>{20 + width, 70 - static_cast<long long>(i)}));
  }
}

// ---- The whole file ------------------------------------------------------------------------------

// Two rows, 100ns long, at 10ns per 150 pixels.
class EpsChart : public ::testing::Test {
 protected:
  void SetUp() override {
    // 10ns per 150 units is 15 units per ns, so 100ns of rows take 1500 units right of WaveLeft,
    // and the edges at 40 and 60ns stand 600 and 900 units in.
    doc.viewWidth = 256;
    doc.timeAxis.tickTime = 10 * ns;
    doc.timeAxis.tickSpacing = 150;
    // Row A's edges are made vertical, so each transition is one vertical stroke at a single x,
    // which is what EdgesOfRowA looks for.
    doc.AppendSignal(Vertical(NamedRow(KIND_SIGNAL, "A", "0 L, 40 H, 60 L, 100 L")));
    doc.AppendSignal(NamedRow(KIND_SIGNAL, "B", "0 L, 25 H, 100 L"));
  }

  // A text box whose top lies `below` pixels under the last row.
  void AddTextBelowTheRows(int below, const std::string& text) {
    // Type 0 with one time for both ends anchors the box at 20ns. Its screen top is `below` units
    // under the rows and it is 16 units tall.
    SComment box;
    box.type = 0;
    box.time1 = box.time2 = 20 * ns;
    box.y1 = ChartHeight() + below;
    box.y2 = box.y1 + 16;
    box.text = text;
    doc.comments.push_back(box);
  }
  // Counts both rows at the first row's height.
  int ChartHeight() const { return HeaderHeight(doc) + 2 * doc.signals[0].rowHeight; }

  static CSignal Vertical(CSignal row) {
    row.edgeAngle = 90;
    // Each edge carries its own angle, so the edges are set as well as the row.
    for (SEdge& edge : row.edges) edge.SetEdgeAngle(90);
    return row;
  }

  EpsFile Make(const EpsExportOptions& options = {}) {
    // Fails the test on any message, so only exports that are meant to succeed use it.
    EpsFile file = MakeEpsFile(doc, options);
    EXPECT_EQ(file.message, "");
    return file;
  }

  static EpsExportOptions Range(double fromNs, double toNs) {
    EpsExportOptions options;
    options.area.mode = AREA_RANGE;
    options.area.from = fromNs * ns;
    options.area.to = toNs * ns;
    return options;
  }

  // The x at which row A's vertical edges stand.
  std::vector<long long> EdgesOfRowA(const std::string& bytes) {
    // Page y runs upwards, so row A's band spans from h less the header height down by one row
    // height.
    const long long h = PageSize(bytes)[1];
    const long long top = h - HeaderHeight(doc), bottom = top - doc.signals[0].rowHeight;
    std::vector<long long> xs;
    for (const Shape& s : Shapes(bytes)) {
      if (s.kind != Shape::Stroke || s.points.size() != 2 || s.points[0][0] != s.points[1][0]) continue;
      const long long x = s.points[0][0];
      const long long y1 = std::min(s.points[0][1], s.points[1][1]), y2 = std::max(s.points[0][1], s.points[1][1]);
      // Strokes inside row A's band and in the waveform area, shorter than
      // the row: the row's transitions, not the column or frame lines.
      if (x > WaveLeft(doc) && y1 > bottom && y2 < top) xs.push_back(x);
    }
    // Sorted and de-duplicated so that an x drawn by more than one stroke counts once.
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    return xs;
  }

  CPlsDoc doc;
};

TEST_F(EpsChart, PageIsTheColumnsPlusTheRangeWideAndTheChartHigh) {
  const EpsFile file = Make();
  const int waveLeft = WaveLeft(doc);
  const int height = HeaderHeight(doc) + 2 * doc.signals[0].rowHeight;
  // The width is WaveLeft plus 100ns × 15 units, and the height is the header plus two rows.
  EXPECT_EQ(PageSize(file.bytes), (std::array<long long, 2>{waveLeft + 1500, height}));
  const std::vector<std::string> lines = Lines(file.bytes);
  // The declared box must agree with the drawn page.
  EXPECT_EQ(lines[1], "%%BoundingBox: 0 0 " + std::to_string(waveLeft + 1500) + " " + std::to_string(height));
}

TEST_F(EpsChart, FileStartsWithTheEpsHeaderAndEndsWithGrestoreWithoutALineEnd) {
  const EpsFile file = Make();
  const std::vector<std::string> lines = Lines(file.bytes);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "%!PS-Adobe-3.0 EPSF-3.0");
  EXPECT_EQ(lines[2], "%%Creator: pulsor");
  EXPECT_EQ(lines[3], "%%EndComments");
  EXPECT_EQ(lines[4], "gsave");
  const auto [w, h] = PageSize(file.bytes);
  // The clip line holds all drawing to the page rectangle, the same one the background covers.
  EXPECT_EQ(lines[5], "newpath 0 0 moveto " + std::to_string(w) + " 0 lineto " + std::to_string(w) + " " +
                          std::to_string(h) + " lineto 0 " + std::to_string(h) + " lineto closepath clip newpath");
  EXPECT_EQ(lines[6], "newpath");
  EXPECT_EQ(lines[lines.size() - 2], "showpage");
  EXPECT_EQ(lines.back(), "grestore");
  // ends_with confirms that no CRLF follows grestore.
  EXPECT_TRUE(file.bytes.ends_with("showpage\r\ngrestore"));
}

// A text below the rows is part of the drawing: the page reaches down to
// take it in. Something far below the rows, out of any window's sight, does
// not stretch the page.
TEST_F(EpsChart, ThePageTakesInTextsBelowTheLastRow) {
  AddTextBelowTheRows(40, "below");
  const EpsFile file = Make();
  const long long h = PageSize(file.bytes)[1];
  // The page reaches at least the box's bottom, chart height + 40 + 16, and at most 12 units
  // further.
  EXPECT_GE(h, ChartHeight() + 40 + 16);
  EXPECT_LE(h, ChartHeight() + 40 + 16 + 12);
  EXPECT_EQ(Lines(file.bytes)[1], "%%BoundingBox: 0 0 " + std::to_string(PageSize(file.bytes)[0]) + " " +
                                      std::to_string(h));
  const std::vector<Shape> shapes = Shapes(file.bytes);
  const auto text = std::find_if(shapes.begin(), shapes.end(), [](const Shape& s) { return s.text == "below"; });
  ASSERT_NE(text, shapes.end());
  EXPECT_GE(text->points.at(0)[1], 0);  // the base line lies on the page

  doc.comments.clear();
  // A million units below the rows is out of reach, so the page keeps the rows' height.
  AddTextBelowTheRows(1000000, "far away");
  EXPECT_EQ(PageSize(Make().bytes)[1], ChartHeight());
}

TEST_F(EpsChart, ARangeStartsTheWaveformAreaAtItsStart) {
  const int waveLeft = WaveLeft(doc);
  // The whole chart: the edges at 40ns and 60ns.
  const EpsFile whole = Make();
  // 40ns × 15 = 600 and 60ns × 15 = 900.
  EXPECT_EQ(EdgesOfRowA(whole.bytes), (std::vector<long long>{waveLeft + 600, waveLeft + 900}));
  // 50ns to 80ns: 30ns wide, the edge at 60ns 10ns after the left edge, the
  // one at 40ns before the page.
  const EpsFile part = Make(Range(50, 80));
  // 30ns × 15 = 450 units of waveform, and the 60ns edge stands 10ns × 15 = 150 units in.
  EXPECT_EQ(PageSize(part.bytes)[0], waveLeft + 450);
  EXPECT_EQ(EdgesOfRowA(part.bytes), (std::vector<long long>{waveLeft + 150}));
}

TEST_F(EpsChart, RangeRules) {
  const int waveLeft = WaveLeft(doc);
  const struct {
    const char* what;
    int32_t mode;
    double fromNs, toNs, originNs;
    long long width;  // -1: the range message
  } cases[] = {
      {"whole chart", AREA_ALL, 0, 0, 0, waveLeft + 1500},
      {"whole chart from time 0 whatever the origin", AREA_ALL, 0, 0, 20, waveLeft + 1500},
      {"no radio chosen is the whole chart", AREA_NONE, 0, 0, 0, waveLeft + 1500},
      {"range relative to the origin", AREA_RANGE, 10, 40, 20, waveLeft + 450},
      {"end beyond the chart is cut", AREA_RANGE, 50, 500, 0, waveLeft + 750},
      {"end beyond the chart, with an origin", AREA_RANGE, 50, 500, 20, waveLeft + 450},
      {"start beyond the chart's end", AREA_RANGE, 200, 300, 0, -1},
      {"start at the chart's end", AREA_RANGE, 100, 300, 0, -1},
      {"reversed", AREA_RANGE, 80, 50, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case sets its own origin, so no case depends on the one before it.
    doc.timeAxis.originTime = c.originNs * ns;
    EpsExportOptions options = Range(c.fromNs, c.toNs);
    options.area.mode = c.mode;
    const EpsFile file = MakeEpsFile(doc, options);
    if (c.width < 0) {
      EXPECT_EQ(file.message, msg::WrongRange);
      EXPECT_EQ(file.bytes, "");
    } else {
      ASSERT_EQ(file.message, "");
      EXPECT_EQ(PageSize(file.bytes)[0], c.width);
    }
  }
}

TEST_F(EpsChart, HiddenTimeTakesNoWidthOnThePage) {
  // Hiding 10ns removes 150 of the 1500 units.
  doc.timeAxis.hiddenRanges = {{20 * ns, 30 * ns}};
  EXPECT_EQ(PageSize(Make().bytes)[0], WaveLeft(doc) + 1350);
}

// Across the page as the window draws them: up to its last pixel column.
TEST_F(EpsChart, GreyRowLinesRunAcrossThePageAtEachRowsBottom) {
  ASSERT_EQ(doc.rowLineColor, 0xE0E0E0);
  const EpsFile file = Make();
  const auto [w, h] = PageSize(file.bytes);
  int found = 0;
  for (int row = 0; row < 2; ++row) {
    // A row's line lies on its last pixel row. It runs from x 0 to w - 1, the last pixel column.
    const long long y = HeaderHeight(doc) + (row + 1) * doc.signals[0].rowHeight - 1;
    for (const Shape& s : Shapes(file.bytes)) {
      // Compares both points in page coordinates, flipped with h - y.
      if (s.kind == Shape::Stroke && s.points == std::vector<std::array<long long, 2>>{{0, h - y}, {w - 1, h - y}}) {
        EXPECT_EQ(s.color, "0.9 0.9 0.9");
        EXPECT_EQ(s.width, 1);
        ++found;
        break;
      }
    }
  }
  EXPECT_EQ(found, 2);
  EXPECT_NE(file.bytes.find("0.9 0.9 0.9 setrgbcolor\r\n"), std::string::npos);
}

TEST_F(EpsChart, TheViewComesBackAfterTheExport) {
  // View settings unlike anything the export needs. MakeEpsFile must leave leftTime, viewWidth and
  // viewHeight as they were.
  doc.timeAxis.leftTime = 30 * ns;
  doc.viewWidth = 321;
  doc.viewHeight = 123;
  Make(Range(50, 80));
  EXPECT_EQ(doc.timeAxis.leftTime, 30 * ns);
  EXPECT_EQ(doc.viewWidth, 321);
  EXPECT_EQ(doc.viewHeight, 123);
}

TEST_F(EpsChart, PassesRunInTheirOrder) {
  // One colour per pass, so each shape tells which pass drew it.
  doc.frameColor = 0x808080;
  doc.columnLineColor = 0x00FFFF;
  doc.hiddenMarkColor = 0xFF00FF;
  // A hidden range gives the hidden-range pass something to draw, and a 20ns grid step gives grid
  // lines.
  doc.timeAxis.hiddenRanges = {{70 * ns, 75 * ns}};
  doc.timeAxis.grids.front().step = 20 * ns;
  LayerHooks hooks;
  // Each hook draws one short line in its own colour inside the waveform area and checks that it
  // is drawn for printing.
  const auto painter = [](int32_t color) {
    return [color](DrawSurface& s, const CPlsDoc& d, const DrawOptions& o) {
      EXPECT_TRUE(o.printing);
      s.Line(WaveLeft(d) + 10, HeaderHeight(d) + 5, WaveLeft(d) + 20, HeaderHeight(d) + 5, 1, color);
    };
  };
  hooks.cursors = painter(0x0000FF);
  hooks.comments = painter(0x00FF00);
  hooks.marks = painter(0xFF0000);
  const EpsFile file = MakeEpsFile(doc, {}, hooks);
  ASSERT_EQ(file.message, "");
  const std::vector<Shape> shapes = Shapes(file.bytes);

  // Index of the first matching shape. A missing one fails the test and gives the end index.
  const auto first = [&](const std::function<bool(const Shape&)>& is) {
    auto it = std::find_if(shapes.begin(), shapes.end(), is);
    EXPECT_NE(it, shapes.end());
    return it - shapes.begin();
  };
  const auto colored = [](const char* color) { return [color](const Shape& s) { return s.color == color; }; };
  const auto text = [](const char* t) { return [t](const Shape& s) { return s.kind == Shape::Text && s.text == t; }; };
  const std::vector<std::ptrdiff_t> order = {
      first([](const Shape& s) { return s.kind == Shape::Fill && s.points.size() == 5 && s.points[0][0] == 0; }),
      first(colored("0.9 0.9 0.9")),  // row lines
      first(colored("0.8 0.8 0.8")),  // grid
      first(text("A")),               // rows
      first(colored("1.0 0.0 0.0")),  // cursors
      first(colored("1.0 0.0 1.0")),  // hidden-range marks
      first(colored("0.0 1.0 0.0")),  // text boxes and shapes
      first(colored("0.0 0.0 1.0")),  // marks
      first(colored("1.0 1.0 0.0")),  // column lines
      first([&](const Shape& s) { return s.color == "0.5 0.5 0.5" && s.IsVertical(WaveLeft(doc) - 1); }),  // frame
      first(text("NAME")),            // captions
  };
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << ::testing::PrintToString(order);
  EXPECT_EQ(order.front(), 0);
  // The captions close the drawing.
  EXPECT_EQ(shapes.back().text, "Log");
}

TEST_F(EpsChart, CursorHighlightFramesTheLabelLineInCyan) {
  SCursor cursor;
  cursor.time1 = 20 * ns;
  cursor.time2 = 40 * ns;
  cursor.labelY = HeaderHeight(doc) + 30;
  const struct {
    int32_t type;
    int32_t flag;
    size_t frames;
  } cases[] = {{0, 1, 1}, {1, 1, 1}, {2, 1, 0}, {0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << ", flag " << c.flag);
    cursor.type = c.type;
    doc.cursors = {cursor};
    doc.markHotSpots = c.flag;
    const EpsFile file = Make();
    const long long h = PageSize(file.bytes)[1];
    std::vector<Shape> frame;
    for (const Shape& s : Shapes(file.bytes)) {
      // Cyan is used by nothing else in this chart, so every cyan stroke belongs to the frame.
      if (s.color == "0.0 1.0 1.0") frame.push_back(s);
    }
    ASSERT_EQ(frame.size(), 4 * c.frames);
    if (c.frames == 0) continue;
    // The frame stands 5 units outside the cursor's times and runs from 2 above to 3 below the
    // label line, flipped into page y.
    const long long left = WaveLeft(doc) + 300 - 5, right = WaveLeft(doc) + 600 + 5;
    const long long top = h - (cursor.labelY - 2), bottom = h - (cursor.labelY + 3);
    const std::vector<std::vector<std::array<long long, 2>>> sides = {
        {{left, top}, {right, top}},
        {{right, top}, {right, bottom}},
        {{right, bottom}, {left, bottom}},
        {{left, bottom}, {left, top}},
    };
    // The sides run top, right, bottom, left, each starting where the one before ended, 2 units
    // wide.
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(frame[i].points, sides[i]);
      EXPECT_EQ(frame[i].width, 2);
    }
  }
}

TEST_F(EpsChart, ZeroTimePerPixelIsAnInternalErrorAndWritesNothing) {
  // With no time per tick the export has nothing to scale by. It reports an internal error, and
  // WriteEps marks it Correct and creates no file.
  doc.timeAxis.tickTime = 0;
  EXPECT_EQ(MakeEpsFile(doc, {}).message, msg::EpsInternalError);
  TempDir dir;
  const std::string path = dir / "out.eps";
  const ExportResult result = WriteEps(doc, {}, path);
  EXPECT_EQ(result.status, ExportStatus::Correct);
  EXPECT_EQ(result.message, msg::EpsInternalError);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(EpsChart, WriterResults) {
  TempDir dir;
  const struct {
    const char* what;
    EpsExportOptions options;
    std::string path;
    ExportStatus status;
    std::string message;
  } cases[] = {
      {"done", {}, dir / "out.eps", ExportStatus::Done, std::string(msg::SaveCompleted)},
      {"range first", Range(200, 300), "", ExportStatus::Correct, std::string(msg::WrongRange)},
      {"no path", {}, "", ExportStatus::Correct, std::string(msg::NoOutputFile)},
      {"no folder", {}, dir / "missing/out.eps", ExportStatus::Correct, std::string(msg::OutputNotCreated)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ExportResult result = WriteEps(doc, c.options, c.path);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.message, c.message);
    if (c.status == ExportStatus::Done) {
      EXPECT_EQ(result.caption, ExportTitle(ExportFormat::Eps, c.path));
      // A written file holds exactly what MakeEpsFile returns for the same options.
      EXPECT_EQ(FileBytes(c.path), MakeEpsFile(doc, c.options).bytes);
    }
  }
}

TEST_F(EpsChart, OptionsCarryTheTimeRange) {
  ExportSettings settings;
  // The text fields of TimeRangeSetting must pass both ways, as well as the mode and the times.
  settings.area = TimeRangeSetting{AREA_RANGE, 5 * ns, 9 * ns, "", ""};
  EpsExportOptions options = EpsExportOptions::FromSettings(settings);
  EXPECT_EQ(options.area, settings.area);
  options.area = TimeRangeSetting{AREA_ALL, 0, 0, "1us", "2us"};
  options.Store(settings);
  EXPECT_EQ(settings.area, options.area);
}

TEST_F(EpsChart, RunsInTheExportLoopUntilTheRangeIsRight) {
  // Scripts the dialog: it counts the edits and records each message shown.
  struct Host : ExportHost<EpsExportOptions> {
    int edits = 0;
    std::vector<std::string> shown;
    bool EditOptions(EpsExportOptions& o) override {
      // First a range after the chart's end, then the whole chart.
      o.area = ++edits == 1 ? TimeRangeSetting{AREA_RANGE, 200 * ns, 300 * ns, "", ""} : TimeRangeSetting{};
      return true;
    }
    void ShowMessage(std::string_view text, std::string_view) override { shown.emplace_back(text); }
  } host;
  TempDir dir;
  const std::string path = dir / "loop.eps";
  // RunExport is expected to show the refusal, ask again, write with the second options and keep
  // them in doc.exportSettings, where a default TimeRangeSetting reads as AREA_ALL.
  const ExportStatus status = RunExport<EpsExportOptions>(
      doc.exportSettings, host, [&](const EpsExportOptions& o) { return WriteEps(doc, o, path); });
  EXPECT_EQ(status, ExportStatus::Done);
  EXPECT_EQ(host.shown, (std::vector<std::string>{std::string(msg::WrongRange), std::string(msg::SaveCompleted)}));
  EXPECT_EQ(doc.exportSettings.area.mode, AREA_ALL);
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(EpsChart, TextCodePage932CannotHoldIsReported) {
  // A four-byte emoji has no CP932 form. The warning names the text and the character, and the
  // file has ? in its place.
  doc.signals.Mutable(1).name = "B\xF0\x9F\x98\x80";  // B and an emoji
  TempDir dir;
  const ExportResult result = WriteEps(doc, {}, dir / "out.eps");
  EXPECT_EQ(result.status, ExportStatus::Done);
  EXPECT_EQ(result.warnings,
            (std::vector<std::string>{FillText(msg::EpsTextNotWritable, "B\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80")}));
  EXPECT_NE(FileBytes(dir / "out.eps").find("(B?) show\r\n"), std::string::npos);
}

// ---- Ghostscript ----------------------------------------------------------------------------------


// The exact call a user would make to look at the file.
int RenderPng(const std::string& eps, const std::string& png, std::string& output) {
  // Runs in the EPS file's folder at 72 dpi, so one unit is one pixel.
  return RunTool(std::filesystem::path(eps).parent_path().string(),
             {"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r72", "-sOutputFile=" + png, eps}, output);
}

struct Picture {
  int width = 0, height = 0;
  std::string rgb;
  // Pixels run row by row, three bytes each: pixel (2,1) of a 10-wide picture starts at (1 × 10 +
  // 2) × 3 = 36.
  std::array<int, 3> At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]),
            static_cast<unsigned char>(rgb[i + 2])};
  }
  size_t NonWhite() const {
    size_t n = 0;
    // i + 2 < size stops before a partial pixel.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
      if (rgb[i] != '\xff' || rgb[i + 1] != '\xff' || rgb[i + 2] != '\xff') ++n;
    }
    return n;
  }
};

// The drawing as raw pixels at one pixel per unit, on the medium that the
// options choose.
bool RenderPpm(const std::string& eps, const std::vector<std::string>& media, Picture& picture, std::string& output) {
  // Fixed media, EPSCrop or other options come in through media, placed before the output file.
  const std::string ppm = eps + ".ppm";
  std::vector<std::string> command = {"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw", "-r72"};
  command.insert(command.end(), media.begin(), media.end());
  command.push_back("-sOutputFile=" + ppm);
  command.push_back(eps);
  if (RunTool(std::filesystem::path(eps).parent_path().string(), command, output) != 0) return false;
  const std::string bytes = FileBytes(ppm);
  // "P6", width, height, maximum, each separated by white space, comments
  // between them.
  size_t at = 0;
  std::vector<long> numbers;
  std::string token;
  // Reads tokens until there are three numbers after the P6 magic. The whitespace byte after the
  // maximum value ends the last token, so `at` then points at the first pixel byte.
  while (at < bytes.size() && numbers.size() < 4) {
    const char c = bytes[at++];
    if (c == '#') {
      while (at < bytes.size() && bytes[at] != '\n') ++at;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      if (!token.empty()) {
        if (token != "P6") numbers.push_back(std::stol(token));
        token.clear();
        if (numbers.size() == 3) break;
      }
    } else {
      token += c;
    }
  }
  // A short or broken header leaves fewer than three numbers.
  if (numbers.size() != 3) return false;
  picture.width = static_cast<int>(numbers[0]);
  picture.height = static_cast<int>(numbers[1]);
  picture.rgb = bytes.substr(at);
  // Fails unless exactly width × height × 3 bytes follow.
  return picture.rgb.size() == static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3;
}

// On a medium exactly the page's size, so pixel (x, y) is the chart's pixel
// (x, y).
bool RenderPixels(const std::string& eps, long long w, long long h, Picture& picture, std::string& output) {
  // A fixed medium of the page's size in points, at 72 dpi, gives one pixel per unit.
  return RenderPpm(eps,
                   {"-dFIXEDMEDIA", "-dDEVICEWIDTHPOINTS=" + std::to_string(w),
                    "-dDEVICEHEIGHTPOINTS=" + std::to_string(h)},
                   picture, output);
}

std::vector<std::string> ExampleCharts() {
  std::vector<std::string> charts;
  // The examples folder lies two levels above the test data folder. A missing folder sets the
  // error code and yields no charts.
  const std::filesystem::path examples = std::filesystem::path(PULSOR_TEST_DATA).parent_path().parent_path() / "examples";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(examples, error)) {
    if (entry.path().extension() == ".pzt") charts.push_back(entry.path().string());
  }
  // Sorted so the generated tests come in a stable order.
  std::sort(charts.begin(), charts.end());
  return charts;
}

class GhostscriptRendersExample : public ::testing::TestWithParam<std::string> {};

TEST_P(GhostscriptRendersExample, WholeChartAndARange) {
  if (!OnPath("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  CPlsDoc doc;
  ASSERT_TRUE(LoadDocumentFile(doc, GetParam()).ok());
  TempDir dir;
  // The chart's end is measured from the origin because a range counts from it; the range covers
  // its second quarter.
  const double end = doc.ChartEndTime() - doc.timeAxis.originTime;
  EpsExportOptions middle;
  middle.area = TimeRangeSetting{AREA_RANGE, end / 4, end / 2, "", ""};
  for (const EpsExportOptions& options : {EpsExportOptions{}, middle}) {
    SCOPED_TRACE(options.area.mode == AREA_ALL ? "whole chart" : "a range");
    const std::string eps = dir / "chart.eps";
    const ExportResult result = WriteEps(doc, options, eps);
    ASSERT_EQ(result.status, ExportStatus::Done) << result.message;
    EXPECT_TRUE(result.warnings.empty());

    std::string output;
    ASSERT_EQ(RenderPng(eps, dir / "chart.png", output), 0) << output;
    // Every PNG file starts with this signature.
    EXPECT_TRUE(FileBytes(dir / "chart.png").starts_with("\x89PNG\r\n"));

    const auto [w, h] = PageSize(FileBytes(eps));
    Picture picture;
    // Rendered again on a medium of the page's own size, so pixel coordinates are the chart's.
    ASSERT_TRUE(RenderPixels(eps, w, h, picture, output)) << output;
    ASSERT_EQ(picture.width, w);
    ASSERT_EQ(picture.height, h);
    // Not blank: the rows, texts and rulers cover a fair part of the page.
    EXPECT_GT(picture.NonWhite(), static_cast<size_t>(w * h / 50));
    // The frame's two lines at the right of the text columns reach the
    // bottom of the page in the frame colour.
    const int waveLeft = WaveLeft(doc);
    bool frame = false;
    // Looks for a black pixel 3 units above the bottom in the columns WaveLeft - 3 to WaveLeft +
    // 1, where the frame lines stand.
    for (int x = waveLeft - 3; x <= waveLeft + 1; ++x) {
      frame = frame || picture.At(x, static_cast<int>(h) - 3) == std::array<int, 3>{0, 0, 0};
    }
    EXPECT_TRUE(frame);
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, GhostscriptRendersExample, ::testing::ValuesIn(ExampleCharts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // Parameter names may hold only letters, digits and underscores, so any
                           // other character of the file name becomes an underscore.
                           std::string name = std::filesystem::path(info.param).stem().string();
                           std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                           return name;
                         });

// An empty example list creates no rendering test, so this catches a missing examples folder.
TEST(GhostscriptExamples, ThereAreChartsToRender) { EXPECT_FALSE(ExampleCharts().empty()); }

// Placed as an EPS drawing (as LaTeX and drawing programs place it), the page
// has the chart's own size, wider than any paper here, and holds the text
// below the rows; Ghostscript's bounding-box device finds every mark inside
// the declared box.
TEST_F(EpsChart, GhostscriptPlacesTheDrawingAtItsBoundingBox) {
  if (!OnPath("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  AddTextBelowTheRows(40, "below the rows");
  // A text that runs past the page's right edge, which the page cuts.
  AddTextBelowTheRows(0, "a text that runs past the end of the chart");
  // Anchored at 97ns, 3ns (45 units) before the chart's end, so the text runs over the right edge.
  doc.comments.back().time1 = doc.comments.back().time2 = 97 * ns;
  TempDir dir;
  const std::string eps = dir / "chart.eps";
  ASSERT_EQ(WriteEps(doc, {}, eps).status, ExportStatus::Done);
  const auto [w, h] = PageSize(FileBytes(eps));
  // 842 points is the long side of A4.
  ASSERT_GT(w, 842);  // wider than A4 either way round

  std::string output;
  Picture picture;
  // EPSCrop sets the medium to the declared box, which must then match the page size.
  ASSERT_TRUE(RenderPpm(eps, {"-dEPSCrop"}, picture, output)) << output;
  EXPECT_EQ(picture.width, w);
  EXPECT_EQ(picture.height, h);
  // The text box's letters, under the last row.
  size_t inked = 0;
  // Screen rows below the chart, right of the frame.
  for (int y = ChartHeight(); y < picture.height; ++y) {
    for (int x = WaveLeft(doc) + 2; x < picture.width; ++x) inked += picture.At(x, y) != std::array<int, 3>{255, 255, 255};
  }
  EXPECT_GT(inked, 20u);

  // The device counts every mark but white ones, to a few thousandths of a
  // unit.
  ASSERT_EQ(RunTool(dir.path(), {"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", eps}, output), 0) << output;
  // The bbox device writes its result into the output, and HiResBoundingBox gives fractional
  // values.
  const size_t at = output.find("%%HiResBoundingBox: ");
  ASSERT_NE(at, std::string::npos) << output;
  std::istringstream box(output.substr(at + std::string("%%HiResBoundingBox: ").size()));
  double llx = 0, lly = 0, urx = 0, ury = 0;
  ASSERT_TRUE(box >> llx >> lly >> urx >> ury) << output;
  // The box lies within the page, give or take 0.05 units of rounding.
  EXPECT_GE(llx, -0.05);
  EXPECT_GE(lly, -0.05);
  EXPECT_LE(urx, w + 0.05);
  EXPECT_LE(ury, h + 0.05);
  // Page y runs upwards, so a low lly means marks well below the rows.
  EXPECT_GT(urx, w - 2.0);  // the text cut at the page's edge
  EXPECT_LT(lly, h - ChartHeight() - 30.0);  // the text below the rows
}

// The simulator's dump, opened and zoomed to about a thousand units across,
// then placed: the page is the chart's size, not a sheet of paper's.
TEST(GhostscriptPlacesADump, TheIcarusCounterAtTheChartsOwnSize) {
  if (!OnPath("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  CPlsDoc doc;
  ASSERT_TRUE(LoadByVCD(doc, PULSOR_TEST_DATA "/vcd/counter_iverilog.vcd").ok);
  // The zoom that the page width is derived from.
  doc.timeAxis.tickTime = 20 * ns;
  doc.timeAxis.tickSpacing = 100;
  TempDir dir;
  const std::string eps = dir / "counter.eps";
  ASSERT_EQ(WriteEps(doc, {}, eps).status, ExportStatus::Done);
  const auto [w, h] = PageSize(FileBytes(eps));
  EXPECT_EQ(w, WaveLeft(doc) + 800);  // 160 ns at 20 ns per 100 units
  std::string output;
  Picture picture;
  ASSERT_TRUE(RenderPpm(eps, {"-dEPSCrop"}, picture, output)) << output;
  EXPECT_EQ(picture.width, w);
  EXPECT_EQ(picture.height, h);
  // The last clock pulse, at the right end of the page, is drawn.
  bool inked = false;
  // The column 30 units from the right must hold a dark pixel somewhere, with red below 128.
  for (int y = 0; y < picture.height; ++y) inked = inked || picture.At(picture.width - 30, y)[0] < 128;
  EXPECT_TRUE(inked);
}

TEST(GhostscriptEscaping, NamesComeBackFromPostScriptAsWritten) {
  if (!OnPath("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  // Names that close the string early, end it in an escape, or would run
  // PostScript of their own if written as they are; and double-byte
  // characters whose second byte is a backslash.
  const std::vector<std::string> names = {"a(b)c\\", ") show quit (", "\\", "((x", "表示", "ソ)"};
  CPlsDoc doc;
  // Widens the name column for the longer names.
  doc.nameColumnWidth = 200;
  for (const std::string& name : names) doc.AppendSignal(NamedRow(KIND_SIGNAL, name, "0 L, 10 H, 20 L"));
  TempDir dir;
  const std::string eps = dir / "names.eps";
  ASSERT_EQ(WriteEps(doc, {}, eps).status, ExportStatus::Done);

  std::string output;
  // First makes sure Ghostscript runs the file as a user would.
  ASSERT_EQ(RenderPng(eps, dir / "names.png", output), 0) << output;

  // Before the drawing runs, `show` is made to print its string on a line of
  // its own, so what PostScript read can be compared with the names.
  WriteFileAtomically(dir / "shown.ps", "/show { (\\nSHOWN:) print print (\\n) print } def\n");
  // shown.ps runs before the EPS, so its show replaces the operator for the whole drawing, and the
  // nullpage device renders nothing.
  ASSERT_EQ(RunTool(dir.path(), {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", dir / "shown.ps", eps},
                output),
            0)
      << output;
  std::vector<std::string> shown;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    // Only the lines the redefined show printed, with the marker cut off.
    if (line.starts_with("SHOWN:")) shown.push_back(line.substr(6));
  }
  for (const std::string& name : names) {
    // What PostScript read must equal the name's CP932 bytes, since those are what the file holds.
    EXPECT_NE(std::find(shown.begin(), shown.end(), EncodeCp932(name).bytes), shown.end()) << name;
  }
  // NAME, a caption, shows that the captions went through show as well.
  EXPECT_NE(std::find(shown.begin(), shown.end(), "NAME"), shown.end());
}

}  // namespace
}  // namespace pulsor
