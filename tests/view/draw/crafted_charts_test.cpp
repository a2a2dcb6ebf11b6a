// Charts with one absurd geometry value each, as a damaged or hostile file
// brings them, drawn and pointed at. The reader keeps such values (a load and
// a save give back the same bytes); the painters and the hit tests must hold
// them to what a window can show: no overflow, no loop over billions of
// pixels, no pen or font that no surface can draw.
//
// The charts lie in tests/data/crafted. They were written by the target
// make_crafted_charts (tests/data/crafted/make_crafted.cpp): one small,
// ordinary chart (a time-scale row, a clock, a logic row with slants,
// hatching, an arrow and a mask, a bus, a sine and a capacitor trace, a
// hidden range, a mark, every kind of shape and of cursor, a dotted grid) with
// the one change each file's name says, listed in the table below.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "document/document_file.h"
#include "model/pixel_limits.h"
#include "view/annotations/annotation_input.h"
#include "view/draw/draw.h"
#include "view/draw/recording_surface.h"
#include "view/geometry.h"
#include "view/input/chart_input.h"

namespace pulsor {
namespace {

const std::string kCrafted = std::string(PULSOR_TEST_DATA) + "/crafted/";

struct CraftedChart {
  const char* file;
  const char* change;  // what make_crafted.cpp changed in the ordinary chart
};

const CraftedChart kCharts[] = {
    {"shape_dash_width.pzt", "every shape and text box dashed or dotted with a pen 2^31 - 3 wide"},
    {"name_column_negative.pzt", "NAME column -2e9 wide"},
    {"column_sum_overflow.pzt", "NAME and I/O columns 1.5e9 wide each"},
    {"column_sum_underflow.pzt", "all four columns -2e9 wide"},
    {"tall_row.pzt", "the logic row 1.5e9 high, without its mask"},
    {"tall_row_masked.pzt", "the logic row 1.5e9 high, with its mask"},
    {"tall_rows_sum.pzt", "every row 1e9 high"},
    {"row_height_negative.pzt", "the clock row -2e9 high"},
    {"chart_font_negative.pzt", "chart font -5.2e8 high"},
    {"chart_font_huge.pzt", "chart font 2^31 - 1 high"},
    {"row_font_huge.pzt", "every row's font 2^31 - 1 high"},
    {"row_font_negative.pzt", "every row's font -2^31 high"},
    {"edge_dash_width.pzt", "every change point dashed or dotted with a pen 2^31 - 3 wide"},
    {"curve_line_width.pzt", "sine pen 2^31 - 1 wide, capacitor pen -2^31"},
    {"mark_dash_width.pzt", "the mark dashed with a pen 2^31 - 3 wide"},
    {"mark_label_offset.pzt", "two marks, label offsets 2^31 - 1 and -2^31"},
    {"cursor_dash_width.pzt", "every cursor dashed or dotted with a pen 2^31 - 3 wide"},
    {"cursor_label_y.pzt", "cursor label lines at y 2^31 - 1 and -2^31"},
    {"cursor_font_huge.pzt", "every cursor's font 2^31 - 1 high"},
    {"cursor_font_negative.pzt", "every cursor's font -2^31 high"},
    {"shape_y_extreme.pzt", "every shape from y 2^31 - 1 to y -2^31"},
    {"shape_font_huge.pzt", "every shape's font 2^31 - 1 high"},
    {"origin_dash_width.pzt", "origin marker dashed with a pen 2^31 - 3 wide"},
    {"first_row_huge.pzt", "first shown row 2^31 - 1"},
    {"item_size_huge.pzt", "embedded-item area 2^31 - 1 square"},
    {"view_size_huge.pzt", "view 2^31 - 1 square"},
};

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads a crafted chart; the reader keeps every value as it is, so saving
// gives back the very bytes.
void LoadCrafted(CPlsDoc& doc, const CraftedChart& chart) {
  const std::string bytes = FileBytes(kCrafted + chart.file);
  ASSERT_FALSE(bytes.empty()) << chart.file;
  ASSERT_TRUE(ReadDocument(doc, bytes).ok()) << chart.file;
  ASSERT_TRUE(WriteDocument(doc) == bytes) << chart.file << " does not save back to its own bytes";
}

struct WindowSize {
  int width, height;
};
const WindowSize kWindows[] = {{1, 1}, {800, 600}, {30000, 20000}};

// The recording surface's text sizes, but counting what is drawn instead of
// keeping it (a big window's dotted grid alone is hundreds of thousands of
// dots), and keeping the widest pen and the largest and smallest font a
// surface was asked for.
class TallySurface : public RecordingSurface {
 public:
  void FillRect(const Rect&, int32_t) override { ++calls; }
  void FillHatched(const Rect&, int32_t) override { ++calls; }
  void Line(int, int, int, int, int width, int32_t) override {
    ++calls;
    Pen(width);
  }
  void Ellipse(const Rect&, int width, int32_t) override {
    ++calls;
    Pen(width);
  }
  void Text(int, int, std::string_view, const FontSpec& font, int32_t, const Rect&, bool, int32_t) override {
    ++calls;
    Font(font);
  }
  TextExtent MeasureText(std::string_view text, const FontSpec& font) override {
    Font(font);
    return RecordingSurface::MeasureText(text, font);
  }
  void QuickUpdateMark(int, int) override { ++calls; }
  void InvertRect(const Rect&) override { ++calls; }
  void InvertLine(int, int, int, int) override { ++calls; }

  long long calls = 0;
  int minPen = INT_MAX, maxPen = INT_MIN;
  int minFont = INT_MAX, maxFont = INT_MIN;

 private:
  void Pen(int width) {
    minPen = std::min(minPen, width);
    maxPen = std::max(maxPen, width);
  }
  void Font(const FontSpec& font) {
    minFont = std::min(minFont, font.height);
    maxFont = std::max(maxFont, font.height);
  }
};

enum class Mode { Screen, Print, Embedded };

DrawOptions OptionsFor(Mode mode, const WindowSize& window) {
  DrawOptions options;
  options.printing = mode == Mode::Print;
  options.embedded = mode == Mode::Embedded;
  if (mode == Mode::Screen) {
    options.selection = SelectionArea{SelectionKind::TimeOverRows, 0, 5, 10000, 90000};
    options.tracking = TrackingLine{window.width / 2, 42000};
    options.shapeRubberBand = Rect{-5, -5, window.width + 5, window.height + 5};
  }
  return options;
}

// Every crafted chart draws at every window size, on screen (with every
// marking, the selection, the tracking line and the selected shapes' frames),
// in print and as an embedded item, with a number of primitives in
// proportion to the window's sides (a dash loop over the 2^31 pixels a file
// asks for fails that), and with no pen or font larger than a surface can
// draw.
TEST(CraftedCharts, DrawInProportionToTheWindow) {
  for (const CraftedChart& chart : kCharts) {
    CPlsDoc doc;
    LoadCrafted(doc, chart);
    doc.markEdges = doc.markMasks = doc.markHotSpots = 1;
    for (SComment& c : doc.comments) c.selected = 1;
    for (const WindowSize& window : kWindows) {
      doc.viewWidth = window.width;
      doc.viewHeight = window.height;
      for (Mode mode : {Mode::Screen, Mode::Print, Mode::Embedded}) {
        SCOPED_TRACE(std::string(chart.file) + " (" + chart.change + ") at " + std::to_string(window.width) + " x " +
                     std::to_string(window.height) + ", mode " + std::to_string(static_cast<int>(mode)));
        TallySurface surface;
        Draw(surface, doc, OptionsFor(mode, window));
        EXPECT_GT(surface.calls, 0);
        EXPECT_LE(surface.calls, 64LL * (window.width + window.height) + 10000);
        if (surface.maxPen != INT_MIN) {
          EXPECT_GE(surface.minPen, 0);
          EXPECT_LE(surface.maxPen, kMaxPenWidth);
        }
        if (surface.maxFont != INT_MIN) {
          EXPECT_GE(surface.minFont, 0);
          EXPECT_LE(surface.maxFont, kMaxFontHeight);
        }
      }
    }
  }
}

// ---- Hit tests -------------------------------------------------------------------------------

class QuietHost : public ChartInputHost {
 public:
  explicit QuietHost(CPlsDoc& doc) : doc_(doc) {}
  void MovePointer(int, int) override {}
  void SetPointerShape(int) override {}
  void Redraw() override {}
  void SelectionChanged() override {}
  void ViewScrolled() override {}
  void CommitChange() override { doc_.CommitChange(); }
  void CommitView() override { doc_.CommitView(); }
  void OpenRowSettings(int) override {}
  void OpenAddRow(int) override {}
  void OpenContextMenu(int, int, int) override {}
  void StatusMessage(int, double) override {}
  TextMeasure& Measure() override { return measure; }

  class Measure : public TextMeasure {
   public:
    int TextWidth(std::string_view text, const FontSpec& font) override {
      return RecordingSurface::TextWidth(text, font.height);
    }
    int TextHeight(std::string_view, const FontSpec& font) override { return font.height; }
  } measure;

 private:
  CPlsDoc& doc_;
};

bool KnownPointerShape(int shape) {
  return shape == kPointerIdle || shape == kPointerEdit || (shape >= kPointerResizeColumn && shape <= 139);
}

// Points all over the window: corners, the column boundaries, the ruler band,
// the rows, the change points, and a little outside.
std::vector<std::pair<int, int>> ProbePoints(const CPlsDoc& doc) {
  std::vector<int> xs = {0, 1, doc.viewWidth / 2, doc.viewWidth - 1, doc.viewWidth + 3, -3};
  for (int column = 1; column <= kColumnCount; ++column) xs.push_back(ColumnLeft(doc, column));
  for (const CSignal& row : doc.signals) {
    for (const SEdge& edge : row.edges) xs.push_back(static_cast<int>(std::clamp(TimeToX(doc, edge.time), -4.0, 1e6)));
  }
  std::vector<int> ys = {0, 1, HeaderHeight(doc) - 1, doc.viewHeight / 2, doc.viewHeight - 1, doc.viewHeight + 3, -3};
  for (int row = 0; row < static_cast<int>(doc.signals.size()); ++row) {
    const int top = RowTop(doc, row);
    if (top < 0) continue;
    for (int dy : {0, 6, 12, 20, 23, 24}) ys.push_back(top + dy);
  }
  std::vector<std::pair<int, int>> points;
  for (int x : xs) {
    for (int y : ys) points.emplace_back(x, y);
  }
  return points;
}

// Widths and heights the input may store: the file's own, or laid-out ones.
void ExpectSaneLayout(const CPlsDoc& doc, const CPlsDoc& loaded) {
  for (int column = 0; column < kColumnCount; ++column) {
    const int width = ColumnWidth(doc, column);
    if (width != ColumnWidth(loaded, column)) {
      EXPECT_GE(width, 0);
      EXPECT_LE(width, kMaxLength);
    }
  }
  for (size_t i = 0; i < doc.signals.size() && i < loaded.signals.size(); ++i) {
    const int height = doc.signals[i].rowHeight;
    if (height != loaded.signals[i].rowHeight) {
      EXPECT_GE(height, 0);
      EXPECT_LE(height, kMaxLength);
    }
  }
}

// The chart window's pointer shapes and presses over every crafted chart, in
// a normal and a huge window, in the plain and the move mode: pointing,
// clicking, double-clicking and right-clicking anywhere finds what lies
// there without overflowing, shows a known pointer, and a click that does
// not move stores no width or height beyond what a window can show.
TEST(CraftedCharts, PointerShapesAndPressesOverEveryPoint) {
  for (const CraftedChart& chart : kCharts) {
    CPlsDoc loaded;
    LoadCrafted(loaded, chart);
    for (const WindowSize& window : {WindowSize{800, 600}, WindowSize{30000, 20000}}) {
      for (bool moveMode : {false, true}) {
        SCOPED_TRACE(std::string(chart.file) + " (" + chart.change + ") at " + std::to_string(window.width) +
                     (moveMode ? ", move mode" : ""));
        CPlsDoc doc;
        LoadCrafted(doc, chart);
        doc.viewWidth = window.width;
        doc.viewHeight = window.height;
        doc.ResetHistory();
        QuietHost host(doc);
        ChartInput input(doc, host);
        ChartAnnotations annotations(host.measure, nullptr, nullptr);
        input.SetAnnotations(&annotations);
        input.SetMoveMode(moveMode);
        int64_t now = 0;
        const std::vector<std::pair<int, int>> points = ProbePoints(doc);
        for (size_t i = 0; i < points.size(); ++i) {
          const auto [x, y] = points[i];
          EXPECT_TRUE(KnownPointerShape(input.PointerShapeAt(x, y))) << x << "," << y;
          input.ChangePointAt(x, y);
          input.Move({x, y, 0, now += 1000});
          input.LeftDown({x, y, 0, now += 1000});
          input.LeftUp({x, y, 0, now += 10});
          input.DoubleClick({x, y, 0, now += 10});
          input.LeftUp({x, y, 0, now += 10});
          input.RightUp({x, y, 0, now += 10});
          if (i % 5 == 0) {
            // A drag from here a little way and then past both window edges.
            input.LeftDown({x, y, 0, now += 1000});
            input.Move({x + 5, y + 3, 0, now += 10});
            input.Move({doc.viewWidth + 40, doc.viewHeight + 40, 0, now += 10});
            input.Move({-40, -40, 0, now += 10});
            input.LeftUp({-40, -40, 0, now += 10});
          }
        }
        ExpectSaneLayout(doc, loaded);
      }
    }
  }
}

}  // namespace
}  // namespace pulsor
