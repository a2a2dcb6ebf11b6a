// Writes the crafted charts of this folder again: `make_crafted_charts DIR`
// (the build target of the same name; run it from the build tree with the
// folder as DIR).
//
// Each chart is one small, ordinary chart (a time-scale row, a clock, a logic
// row with slants, hatching, an arrow and a mask, a bus, a sine and a
// capacitor trace, a hidden range, a mark, every kind of shape and every kind
// of cursor) with one absurd geometry value, as a damaged or hostile file
// could bring it. The reader takes such values as they are, so that a load and
// a save give back the same bytes; the drawing and the hit tests must cope.
// The files are committed, so they stay as they are when the writer changes.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/document_file.h"
#include "model/signal.h"
#include "model/waveform_ops.h"

using namespace pulsor;

namespace {

constexpr double ns = 1000;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
// A pen width whose dash step (width + 3, width + 4) no longer fits in int.
constexpr int32_t kDashOverflowWidth = kMax - 2;

// Line styles and the kinds of shapes and cursors, as the file stores them.
constexpr int32_t kDashed = 1;
constexpr int32_t kDotted = 2;
constexpr int32_t kTextBox = 0, kRectangle = 1, kCircle = 2, kLine = 3, kArrow = 4;
constexpr int32_t kWidthCursor = 0, kTriggerCursor = 1, kTurnaround = 2;

SEdge Edge(const CSignal& row, double time, int value, std::string text = {}) {
  SEdge edge;
  edge.SetStyle(row.RowEdgeStyle());
  edge.time = time;
  edge.SetValue(value);
  edge.text = text;
  return edge;
}

CSignal Row(int kind, const std::string& name) {
  SignalParams params;
  params.kind = kind;
  params.name = name;
  params.ioLabel = "IN";
  return MakeSignal(params);
}

SComment Shape(int32_t type, double t1, int32_t y1, double t2, int32_t y2) {
  SComment c;
  c.type = type;
  c.time1 = t1;
  c.time2 = t2;
  c.y1 = y1;
  c.y2 = y2;
  if (type == kTextBox) c.text = "note\r\nsecond line";
  return c;
}

SCursor Cursor(int32_t type, double t1, int32_t row1, double t2, int32_t row2, int32_t labelY) {
  SCursor c;
  c.type = type;
  c.time1 = t1;
  c.time2 = t2;
  c.row1 = row1;
  c.row2 = row2;
  c.labelY = labelY;
  c.label = "t__pd";
  c.textMode = 2;
  c.showThreshold = 1;
  c.leftThreshold = "V__IH";
  c.rightThreshold = "V__IL";
  c.leftEndShape = type == kTriggerCursor ? 1 : 0;
  return c;
}

// Row indexes of the base chart.
constexpr int kScaleRow = 0, kClockRow = 1, kLogicRow = 2, kBusRow = 3, kSineRow = 4, kCapacitorRow = 5;

// Ten pixels per nanosecond in a window of 800 x 600; the rows are 24 pixels
// high from y 54 (the logic row from 102).
void Base(CPlsDoc& doc) {
  doc.viewWidth = 800;
  doc.viewHeight = 600;
  TimeAxis& axis = doc.timeAxis;
  axis.tickSpacing = 100;
  axis.tickTime = 10 * ns;
  axis.tickStep = 0;
  axis.grids.front().step = 50 * ns;  // dotted and shown, as in a new chart
  axis.hiddenRanges = {{62 * ns, 66 * ns}};
  axis.originTime = 5 * ns;
  axis.originLabel = "T0";

  CSignal scale = Row(KIND_ROW, TimeScaleRowName);
  scale.ioLabel = "";
  doc.AppendSignal(scale);

  SignalParams clock;
  clock.kind = KIND_CLOCK;
  clock.name = "CLK";
  clock.period = 20 * ns;
  clock.duty = 50;
  clock.endTime = 200 * ns;
  CSignal clk = MakeSignal(clock);
  GenerateClock(clk, 200 * ns, 0, 200 * ns);
  doc.AppendSignal(clk);

  CSignal logic = Row(KIND_SIGNAL, "A\r\nsecond line");
  logic.edges.clear();
  for (auto [time, value] : {std::pair{0.0, LV_L}, {10.0, LV_H}, {20.0, LV_X}, {30.0, LV_DLH}, {40.0, LV_Z},
                             {50.0, LV_ALH}, {60.0, LV_AHL}, {70.0, LV_L}, {200.0, LV_L}}) {
    logic.edges.push_back(Edge(logic, time * ns, value));
  }
  for (SEdge& edge : logic.edges) edge.SetEdgeAngle(60);
  logic.edges[1].SetArrow(1);
  logic.edges[2].SetLineStyle(kDashed);
  logic.masks = {{33 * ns, 47 * ns}};
  logic.negativeLogic = 1;
  doc.AppendSignal(logic);

  CSignal bus = Row(KIND_BUS, "D[7:0]");
  bus.busWidth = 8;
  bus.edges.clear();
  bus.edges.push_back(Edge(bus, 0, LV_BUS, "3C"));
  bus.edges.push_back(Edge(bus, 40 * ns, LV_BUS, "FF"));
  bus.edges.push_back(Edge(bus, 90 * ns, LV_Z));
  bus.edges.push_back(Edge(bus, 200 * ns, LV_BUS, "0"));
  doc.AppendSignal(bus);

  SignalParams sine;
  sine.kind = KIND_SINE;
  sine.name = "SINE";
  sine.period = 40 * ns;
  sine.endTime = 200 * ns;
  doc.AppendSignal(MakeSignal(sine));

  CSignal cap = Row(KIND_CAPACITOR, "CHARGE");
  cap.edges = {Edge(cap, 0, LV_L), Edge(cap, 30 * ns, LV_ALH), Edge(cap, 120 * ns, LV_H),
               Edge(cap, 160 * ns, LV_AHL), Edge(cap, 200 * ns, LV_L)};
  doc.AppendSignal(cap);

  SMark mark;
  mark.label = "M1";
  mark.time = 25 * ns;
  doc.marks.push_back(mark);

  doc.comments = {Shape(kTextBox, 80 * ns, 60, 80 * ns, 90), Shape(kRectangle, 10 * ns, 80, 30 * ns, 120),
                  Shape(kCircle, 35 * ns, 80, 55 * ns, 140), Shape(kLine, 5 * ns, 150, 60 * ns, 60),
                  Shape(kArrow, 60 * ns, 150, 90 * ns, 100)};

  doc.cursors = {Cursor(kWidthCursor, 10 * ns, kLogicRow, 40 * ns, kBusRow, 95),
                 Cursor(kTriggerCursor, 40 * ns, kLogicRow, 90 * ns, kBusRow, 140),
                 Cursor(kWidthCursor, 30 * ns, kLogicRow, 31 * ns, kLogicRow, 110),
                 Cursor(kTurnaround, 90 * ns, kBusRow, 90 * ns, kBusRow, 0)};
  doc.cursors[1].leftEndHeight = 2;
}

void EveryShape(CPlsDoc& doc, const std::function<void(SComment&)>& change) {
  for (SComment& c : doc.comments) change(c);
}
void EveryCursor(CPlsDoc& doc, const std::function<void(SCursor&)>& change) {
  for (SCursor& c : doc.cursors) change(c);
}
void EveryRow(CPlsDoc& doc, const std::function<void(CSignal&)>& change) {
  for (size_t i = 0; i < doc.signals.size(); ++i) change(doc.signals.Mutable(i));
}

struct Crafted {
  const char* file;
  std::function<void(CPlsDoc&)> damage;
};

const std::vector<Crafted>& AllCrafted() {
  static const std::vector<Crafted> all = {
      {"shape_dash_width.pzt",
       [](CPlsDoc& doc) {
         EveryShape(doc, [](SComment& c) {
           c.lineWidth = kDashOverflowWidth;
           c.lineStyle = c.type % 2 ? kDashed : kDotted;
         });
       }},
      {"name_column_negative.pzt", [](CPlsDoc& doc) { doc.nameColumnWidth = -2000000000; }},
      {"column_sum_overflow.pzt",
       [](CPlsDoc& doc) {
         doc.nameColumnWidth = 1500000000;
         doc.ioColumnWidth = 1500000000;
       }},
      {"column_sum_underflow.pzt",
       [](CPlsDoc& doc) {
         doc.numberColumnWidth = doc.nameColumnWidth = doc.ioColumnWidth = doc.logColumnWidth = -2000000000;
       }},
      {"tall_row.pzt",
       [](CPlsDoc& doc) {
         CSignal& row = doc.signals.Mutable(kLogicRow);
         row.rowHeight = 1500000000;
         row.masks.clear();
       }},
      {"tall_row_masked.pzt", [](CPlsDoc& doc) { doc.signals.Mutable(kLogicRow).rowHeight = 1500000000; }},
      {"tall_rows_sum.pzt", [](CPlsDoc& doc) { EveryRow(doc, [](CSignal& row) { row.rowHeight = 1000000000; }); }},
      {"row_height_negative.pzt", [](CPlsDoc& doc) { doc.signals.Mutable(kClockRow).rowHeight = -2000000000; }},
      {"chart_font_negative.pzt", [](CPlsDoc& doc) { doc.chartFont.height = -520000000; }},
      {"chart_font_huge.pzt", [](CPlsDoc& doc) { doc.chartFont.height = kMax; }},
      {"row_font_huge.pzt", [](CPlsDoc& doc) { EveryRow(doc, [](CSignal& row) { row.fontHeight = kMax; }); }},
      {"row_font_negative.pzt", [](CPlsDoc& doc) { EveryRow(doc, [](CSignal& row) { row.fontHeight = kMin; }); }},
      {"edge_dash_width.pzt",
       [](CPlsDoc& doc) {
         EveryRow(doc, [](CSignal& row) {
           for (size_t i = 0; i < row.edges.size(); ++i) {
             SEdge& edge = row.edges[i];
             edge.SetLineWidth(kDashOverflowWidth);
             edge.SetLineStyle(i % 2 ? kDashed : kDotted);
           }
         });
       }},
      {"curve_line_width.pzt",
       [](CPlsDoc& doc) {
         doc.signals.Mutable(kSineRow).lineWidth = kMax;
         doc.signals.Mutable(kCapacitorRow).lineWidth = kMin;
       }},
      {"mark_dash_width.pzt",
       [](CPlsDoc& doc) {
         doc.marks.front().lineWidth = kDashOverflowWidth;
         doc.marks.front().lineStyle = kDashed;
       }},
      {"mark_label_offset.pzt",
       [](CPlsDoc& doc) {
         SMark low = doc.marks.front();
         doc.marks.front().labelOffset = kMax;
         low.labelOffset = kMin;
         low.time = 45 * ns;
         doc.marks.push_back(low);
       }},
      {"cursor_dash_width.pzt",
       [](CPlsDoc& doc) {
         int n = 0;
         EveryCursor(doc, [&n](SCursor& c) {
           c.lineWidth = kDashOverflowWidth;
           c.lineStyle = n++ % 2 ? kDashed : kDotted;
         });
       }},
      {"cursor_label_y.pzt",
       [](CPlsDoc& doc) {
         int n = 0;
         EveryCursor(doc, [&n](SCursor& c) { c.labelY = n++ % 2 ? kMin : kMax; });
       }},
      {"cursor_font_huge.pzt", [](CPlsDoc& doc) { EveryCursor(doc, [](SCursor& c) { c.fontHeight = kMax; }); }},
      {"cursor_font_negative.pzt",
       [](CPlsDoc& doc) { EveryCursor(doc, [](SCursor& c) { c.fontHeight = kMin; }); }},
      {"shape_y_extreme.pzt",
       [](CPlsDoc& doc) {
         EveryShape(doc, [](SComment& c) {
           c.y1 = kMax;
           c.y2 = kMin;
         });
       }},
      {"shape_font_huge.pzt", [](CPlsDoc& doc) { EveryShape(doc, [](SComment& c) { c.fontHeight = kMax; }); }},
      {"origin_dash_width.pzt",
       [](CPlsDoc& doc) {
         doc.timeAxis.originWidth = kDashOverflowWidth;
         doc.timeAxis.originStyle = kDashed;
       }},
      {"first_row_huge.pzt", [](CPlsDoc& doc) { doc.firstRow = kMax; }},
      {"item_size_huge.pzt",
       [](CPlsDoc& doc) {
         doc.itemWidth = kMax;
         doc.itemHeight = kMax;
       }},
      {"view_size_huge.pzt",
       [](CPlsDoc& doc) {
         doc.viewWidth = kMax;
         doc.viewHeight = kMax;
       }},
  };
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  for (const Crafted& crafted : AllCrafted()) {
    CPlsDoc doc;
    doc.ResetDocument();
    Base(doc);
    crafted.damage(doc);
    std::string message;
    if (!SaveDocumentFile(doc, dir + "/" + crafted.file, &message)) {
      std::fprintf(stderr, "%s: %s\n", crafted.file, message.c_str());
      return 1;
    }
  }
  return 0;
}
