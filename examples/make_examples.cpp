// Writes the example charts of examples/ from code, so they always hold what
// the current program writes: `make_examples DIR`.

#include <cmath>
#include <cstdio>
#include <string>

#include "document/document.h"
#include "document/document_file.h"
#include "model/signal.h"
#include "model/time_value.h"
#include "model/waveform_ops.h"

using namespace pulsor;

namespace {

// Chart times are in units of which one nanosecond is 1000, so a point written as 35 below lands
// at 35000.
constexpr double ns = 1000;

// Each change point takes its row's edge style first, so points built here match the row's own;
// the text is empty unless given.
SEdge Edge(const CSignal& row, double time, int value, std::string text = {}) {
  SEdge edge;
  edge.SetStyle(row.RowEdgeStyle());
  edge.time = time;
  edge.SetValue(value);
  edge.text = text;
  return edge;
}

CSignal Row(int kind, const std::string& name, const std::string& io = "IN") {
  SignalParams params;
  params.kind = kind;
  params.name = name;
  params.ioLabel = io;
  return MakeSignal(params);
}

// Drops whatever change points MakeSignal left, adds the given ones scaled to ns, then closes the
// row with a low point at end: RESET_N with {0, L}, {35, H} and end 300 gets points at 0, 35000
// and 300000.
CSignal Logic(const std::string& name, std::initializer_list<std::pair<double, int>> points, double end) {
  CSignal row = Row(KIND_SIGNAL, name);
  row.edges.clear();
  for (auto [time, value] : points) row.edges.push_back(Edge(row, time * ns, value));
  row.edges.push_back(Edge(row, end * ns, LV_L));
  return row;
}

// Each point's text is the value formatted for the row's width and radix, zero-padded; underscores
// are turned on only for binary rows. The closing point at end carries the text "0".
CSignal Bus(const std::string& name, int radix, int width, std::initializer_list<std::pair<double, uint64_t>> points,
            double end) {
  CSignal row = Row(KIND_BUS, name, "OUT");
  row.busWidth = width;
  row.radix = radix;
  row.zeroPad = 1;
  row.underscore = radix == RADIX_BIN ? 1 : 0;
  row.edges.clear();
  for (auto [time, value] : points) {
    row.edges.push_back(Edge(row, time * ns, LV_BUS, FormatBusValue(value, width, radix, true, row.underscore)));
  }
  row.edges.push_back(Edge(row, end * ns, LV_BUS, "0"));
  return row;
}

// Period and end are in ns and duty is passed through as given; the clock's change points come
// from GenerateClock, called with the end time in ns.
CSignal Clock(const std::string& name, double period, double duty, double end) {
  SignalParams params;
  params.kind = KIND_CLOCK;
  params.name = name;
  params.ioLabel = "IN";
  params.period = period * ns;
  params.duty = duty;
  params.lengthMode = 0;
  params.endTime = end * ns;
  CSignal clock = MakeSignal(params);
  GenerateClock(clock, end * ns, 0, end * ns);
  return clock;
}

// Every row kind and every logic value, a mask and a hidden range.
void AllKinds(CPlsDoc& doc) {
  doc.timeAxis.tickTime = 50 * ns;
  doc.timeAxis.tickSpacing = 150;
  doc.timeAxis.tickStep = 1;
  doc.timeAxis.grids.front().step = 10 * ns;
  doc.viewWidth = 1100;
  doc.nameColumnWidth = 110;

  CSignal scale = Row(KIND_ROW, TimeScaleRowName, "");
  doc.AppendSignal(scale);
  doc.AppendSignal(Clock("CLK", 20, 50, 300));
  doc.AppendSignal(Logic("RESET_N", {{0, LV_L}, {35, LV_H}}, 300));
  CSignal values = Logic("VALUES", {{0, LV_L}, {20, LV_H}, {40, LV_Z}, {60, LV_X}, {80, LV_HL}, {100, LV_DLH},
                                    {120, LV_DHL}, {140, LV_ALH}, {160, LV_AHL}, {180, LV_Q1}, {200, LV_Q2},
                                    {220, LV_L}},
                         300);
  // The name holds a line break, and the taller row gives it room.
  values.name = "VALUES\r\n(all logic)";
  values.rowHeight = 40;
  values.masks = {{225 * ns, 245 * ns}};
  doc.AppendSignal(values);
  CSignal slanted = Logic("SLANT", {{0, LV_L}, {30, LV_H}, {70, LV_L}, {110, LV_H}, {150, LV_L}}, 300);
  // Every SLANT edge is slanted to 60 degrees; the point at 30 ns also gets an arrow and a colour,
  // and the one at 70 ns a line style.
  for (SEdge& edge : slanted.edges) edge.SetEdgeAngle(60);
  slanted.edges[1].SetArrow(1);
  slanted.edges[1].SetColor(0x0000C0);
  slanted.edges[2].SetLineStyle(1);
  slanted.negativeLogic = 1;
  doc.AppendSignal(slanted);
  CSignal blank = Row(KIND_ROW, "");
  doc.AppendSignal(blank);
  doc.AppendSignal(Bus("ADDR[7:0]", RADIX_HEX, 8, {{0, 0x00}, {40, 0x3c}, {90, 0xff}, {160, 0x81}}, 300));
  CSignal data = Bus("DATA[3:0]", RADIX_BIN, 4, {{0, 5}, {60, 10}, {130, 15}}, 300);
  // Inserting at index 2 and then 3 keeps the points in time order: 0, 60, 100 (Z), 115 (X), 130,
  // then the closing point at 300.
  data.edges.insert(data.edges.begin() + 2, Edge(data, 100 * ns, LV_Z));
  data.edges.insert(data.edges.begin() + 3, Edge(data, 115 * ns, LV_X));
  doc.AppendSignal(data);
  doc.AppendSignal(Bus("COUNT", RADIX_DEC, 16, {{0, 0}, {50, 1}, {100, 2}, {150, 3}, {200, 4000}}, 300));
  // 052 is an octal literal (42 decimal), so an octal row shows it as 52; six bits hold it as
  // 101010.
  doc.AppendSignal(Bus("MODE", RADIX_OCT, 6, {{0, 7}, {120, 052}}, 300));

  SignalParams sine;
  sine.kind = KIND_SINE;
  sine.name = "SINE";
  sine.period = 80 * ns;
  sine.endTime = 300 * ns;
  CSignal wave = MakeSignal(sine);
  wave.fitHeight = 1;
  wave.rowHeight = 40;
  wave.edges.push_back(Edge(wave, 160 * ns, 50, FormatNumber(40 * ns)));
  doc.AppendSignal(wave);

  CSignal cap = Row(KIND_CAPACITOR, "CHARGE");
  // The capacitor's points are set outright, replacing any MakeSignal made; time 0 needs no
  // scaling.
  cap.edges = {Edge(cap, 0, LV_L), Edge(cap, 30 * ns, LV_ALH), Edge(cap, 120 * ns, LV_H), Edge(cap, 160 * ns, LV_AHL),
               Edge(cap, 260 * ns, LV_L), Edge(cap, 300 * ns, LV_L)};
  doc.AppendSignal(cap);

  // Built as a logic row, then turned into a pattern row; its change points stay as Logic made
  // them.
  CSignal pattern = Logic("PATTERN", {{0, LV_H}, {10, LV_L}, {30, LV_H}, {40, LV_L}, {70, LV_H}}, 300);
  pattern.kind = KIND_PATTERN;
  pattern.expression = "(HLLHL)*8";
  doc.AppendSignal(pattern);

  doc.timeAxis.hiddenRanges = {{255 * ns, 275 * ns}};
  // The origin sits at 35 ns, where RESET_N rises.
  doc.timeAxis.originTime = 35 * ns;
  doc.timeAxis.originLabel = "T0";
  doc.marks = {};
}

// A small bus protocol timing: clock, strobes and data.
void BusCycle(CPlsDoc& doc) {
  doc.timeAxis.tickTime = 100 * ns;
  doc.timeAxis.tickSpacing = 150;
  doc.timeAxis.tickStep = 0;
  doc.timeAxis.grids.front().step = 20 * ns;
  doc.viewWidth = 1000;
  doc.AppendSignal(Clock("BCLK", 40, 50, 600));
  doc.AppendSignal(Logic("CS_N", {{0, LV_H}, {60, LV_L}, {420, LV_H}}, 600));
  doc.AppendSignal(Logic("RD_N", {{0, LV_H}, {140, LV_L}, {380, LV_H}}, 600));
  CSignal addr = Bus("A[15:0]", RADIX_HEX, 16, {{0, 0}, {40, 0x1f00}, {440, 0}}, 600);
  // Bus gave the first and last points formatted texts, so they are cleared when the value becomes
  // X; the 0x1f00 point keeps its text.
  addr.edges[0].SetValue(LV_X);
  addr.edges[0].text = EdgeText();
  addr.edges[2].SetValue(LV_X);
  addr.edges[2].text = EdgeText();
  doc.AppendSignal(addr);
  CSignal data = Bus("D[7:0]", RADIX_HEX, 8, {{0, 0}, {260, 0xa5}, {400, 0}}, 600);
  data.edges[0].SetValue(LV_Z);
  data.edges[2].SetValue(LV_Z);
  doc.AppendSignal(data);
  CSignal ready = Logic("READY", {{0, LV_L}, {220, LV_ALH}, {260, LV_H}, {400, LV_AHL}, {440, LV_L}}, 600);
  doc.AppendSignal(ready);
}

bool Write(void (*fill)(CPlsDoc&), const std::string& path) {
  CPlsDoc doc;
  // The document is reset before the fill function adds rows, so each chart starts from the same
  // empty state.
  doc.ResetDocument();
  fill(doc);
  std::string message;
  // On failure the save's message goes to stderr and the caller gets false.
  if (!SaveDocumentFile(doc, path, &message)) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // With no argument the examples go to the current folder.
  std::string dir = argc > 1 ? argv[1] : ".";
  // `make_examples --template FILE`: the desktop's "new document" template,
  // a chart as a new window starts (the build makes it beside the program).
  if (argc > 2 && std::string(argv[1]) == "--template") return Write([](CPlsDoc&) {}, argv[2]) ? 0 : 1;
  // Because of &&, the bus-cycle chart is not written if the first one fails.
  bool ok = Write(AllKinds, dir + "/example.pzt") && Write(BusCycle, dir + "/bus-cycle.pzt");
  return ok ? 0 : 1;
}
