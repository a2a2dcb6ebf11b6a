/*
 * Fills a document with non-default values for its settings, print setup, time axis, rows, marks,
 * shapes, cursors and cursor list, so file and undo tests can compare a chart after a round trip.
 * Edge builds one change point with a time, value, bus text and colour. FillRichChart writes into
 * the document in place and never resets it first. Rows are appended, while marks, shapes, cursors
 * and cursor-list rows replace what was there, so the function should run on a freshly reset
 * document.
 */
#pragma once
// A chart that uses every stored member and every kind of record, for the
// file and undo tests.

#include <string>

#include "document/document.h"

namespace pulsor::testing {

// Sets no line style on the edge, so the edge keeps whatever SEdge starts with apart from these
// four fields; colour 0 is passed unless a test asks for another.
inline SEdge Edge(double time, int value, std::string text = {}, int color = 0) {
  SEdge e;
  e.time = time;
  e.SetValue(value);
  e.text = text;
  e.SetColor(color);
  return e;
}

// Since rows go in with push_back, any rows already in doc stay ahead of these six, and the row
// numbers used below (firstRow 1, areaFirstRow 1 to areaLastRow 3, cursor rows 0 and 1) would then
// point at other rows.
inline void FillRichChart(CPlsDoc& doc) {
  doc.viewWidth = 800;
  doc.viewHeight = 600;
  doc.itemWidth = 500;
  doc.itemHeight = 200;
  doc.numberColumnWidth = 30;
  doc.nameColumnWidth = 120;
  doc.ioColumnWidth = 0;
  doc.logColumnWidth = 40;
  doc.backgroundColor = 0x102030;
  doc.frameColor = 0x405060;
  doc.rowLineColor = 0x111111;
  doc.columnLineColor = 0x222222;
  doc.frameStyle = 1;
  doc.rowLineStyle = 2;
  doc.columnLineStyle = 3;
  doc.hiddenMarkColor = 0x0000FF;
  doc.hiddenMarkStyle = 2;
  doc.chartFont = {"IPAGothic", 14, 700, 1};
  doc.firstRow = 1;

  TimeAxis& axis = doc.timeAxis;
  axis.tickSpacing = 120;
  axis.tickTime = 2.5e4;
  axis.tickStep = 2;
  axis.printTickSpacing = 110;
  axis.printTickTime = 1e5;
  axis.printTickStep = 0;
  axis.edgeSnap = 1;
  // The negative width and the text of digits are stored exactly as given, so a round trip must
  // keep a value no editor would produce.
  axis.scaleUnitWidth = -1e3;
  axis.scaleUnitText = "45";
  axis.scaleUnitMode = 1;
  axis.originTime = 5000;
  axis.leftTime = 2000;
  axis.rulerMode = 2;
  axis.originColor = 0x00A000;
  axis.originWidth = 3;
  axis.originStyle = 1;
  axis.originLabel = "T0";
  axis.grids = {{1e4, 1, 1, 0xC0C0C0, 2}, {2500, 0, 1, 0x808080, 1}};
  // Two hidden ranges, the second only 1000 long, test that a list of ranges, not just one, is
  // kept in order.
  axis.hiddenRanges = {{30000, 40000}, {60000, 61000}};

  PrintSettings& p = doc.printSettings;
  p.devEnable = 1;
  p.devName = "Laser 9";
  p.devOrientation = 2;
  p.devPaperSize = 9;
  p.devCopies = 3;
  // A negative duplex value checks that signed print fields survive the file format.
  p.devDuplex = -1;
  p.title = "タイミング図";
  p.printPageNumber = 0;
  p.printFileName = 1;
  p.printDate = 0;
  p.marginTop = 12.5;
  p.marginLeft = 7;
  p.areaTimeSet = 1;
  p.areaStart = 1000;
  p.areaEnd = 90000;
  p.areaRowsSet = 1;
  p.areaFirstRow = 1;
  p.areaLastRow = 3;
  p.pageFrameStyle = 1;
  p.pageFrameWidth = 4;
  p.textColor = 0x123456;
  p.fontFace = "IPAPGothic";
  p.fontHeight = 10;
  p.fontWeight = 700;
  p.italic = 1;
  p.monochrome = 0;

  doc.markEdges = 1;
  doc.markMasks = 1;
  doc.markHotSpots = 0;
  doc.displayFlags = 5;

  CSignal clock;
  clock.kind = KIND_CLOCK;
  clock.name = "CLK";
  clock.ioLabel = "IN";
  clock.period = 10000;
  clock.duty = 50;
  clock.phase = 250;
  clock.lengthMode = 0;
  clock.endTime = 100000;
  clock.startLogic = 1;
  clock.periodText = "100MHz";
  clock.truncated = 1;
  // The edges are listed by hand rather than generated: with period 10000 and duty 50 the fall
  // lands at 5000 and the next rise at 10000, and the last edge sits at endTime 100000.
  clock.edges = {Edge(0, LV_H), Edge(5000, LV_L), Edge(10000, LV_H), Edge(100000, LV_L)};
  doc.signals.push_back(clock);

  CSignal bus;
  bus.kind = KIND_BUS;
  bus.name = "DATA\r\n(second line)";
  bus.ioLabel = "I/O";
  bus.busWidth = 8;
  bus.radix = RADIX_HEX;
  bus.prefix = "0x";
  bus.suffix = "h";
  bus.zeroPad = 1;
  bus.underscore = 1;
  // Only the first bus edge carries a colour (0xFF), so a reader that copied one edge's colour to
  // the rest would be caught.
  bus.edges = {Edge(0, LV_BUS, "0a", 0xFF), Edge(20000, LV_Z), Edge(30000, LV_BUS, "ff"), Edge(90000, LV_X)};
  bus.masks = {{40000, 50000}};
  bus.expression = "A+B";
  bus.quickUpdate = 1;
  bus.fitHeight = 1;
  bus.smoothSlow = 1;
  bus.rowHeight = 40;
  doc.signals.push_back(bus);

  CSignal pattern;
  pattern.kind = KIND_PATTERN;
  pattern.name = "PAT";
  pattern.expression = "(HL)*4";
  pattern.isTruthTable = 0;
  pattern.edges = {Edge(0, LV_L), Edge(1000, LV_H), Edge(2000, LV_L)};
  doc.signals.push_back(pattern);

  CSignal table;
  table.kind = KIND_SIGNAL;
  table.name = std::string(300, 'n');  // a name longer than a one-byte prefix holds
  table.negativeLogic = 1;
  table.expression = "A B | Y";
  table.isTruthTable = 1;
  table.quickUpdate = 1;
  table.expressionDelay = 125;
  // The levels LV_ALH, LV_Q1 and LV_Q2 give this row kinds of values that the clock and bus rows
  // do not use.
  table.edges = {Edge(0, LV_ALH), Edge(3000, LV_Q1), Edge(4000, LV_Q2)};
  doc.signals.push_back(table);

  CSignal sine;
  sine.kind = KIND_SINE;
  sine.name = "SIN 😀";  // no code page 932 code: travels as UTF-16
  sine.duty = 90;
  sine.period = 20000;
  sine.endTime = 120000;
  sine.basePosition = 1;
  sine.edges = {Edge(0, 0, "20000"), Edge(40000, 50, "10000")};
  doc.signals.push_back(sine);

  CSignal scale;
  scale.kind = KIND_ROW;
  scale.name = TimeScaleRowName;
  // The time-scale row stores a negative period and a numeric ioLabel, values that only round-trip
  // if the reader takes them unchanged.
  scale.period = -500;
  scale.ioLabel = "30";
  scale.lengthMode = 1;
  doc.signals.push_back(scale);

  doc.marks = {{"M1", 12000, 0xFF0000, 1, 0, 7, 0}, {"マーク", 50000, 0x00FF00, 2, 1, 3, 12}};

  SComment box;
  box.type = 0;
  box.time1 = 1000;
  box.time2 = 9000;
  box.y1 = 60;
  box.y2 = 90;
  box.text = "note\r\n二行目";
  box.color = 0x0000FF;
  box.lineWidth = 2;
  box.lineStyle = 1;
  box.fontHeight = 16;
  box.opaque = 1;
  SComment arrow;
  arrow.type = 4;
  arrow.time1 = 500;
  arrow.time2 = 700;
  arrow.y1 = 10;
  arrow.y2 = 20;
  doc.comments = {box, arrow};

  SCursor width;
  width.type = 0;
  width.time1 = 5000;
  width.time2 = 25000;
  width.row1 = 0;
  width.row2 = 1;
  width.labelY = 47;
  width.label = "tSU";
  width.textMode = 2;
  width.leftEndShape = 1;
  width.rightEndShape = -1;
  width.showThreshold = 1;
  width.leftEndHeight = 2;
  width.rightEndHeight = 1;
  width.leftThreshold = "50%";
  width.rightThreshold = "VIH";
  width.color = 0xFF00FF;
  width.lineWidth = 2;
  width.moveLeftEnd = 1;
  width.textOutLeft = 1;
  width.detached = 1;
  SCursor turn;
  turn.type = 2;
  // Both ends at 8000 give this turnaround cursor a span of zero.
  turn.time1 = turn.time2 = 8000;
  doc.cursors = {width, turn};

  SCursorRow row;
  // Cursor-list rows name their cursor by index into doc.cursors: this one is the width cursor at
  // 0, and the hidden copy below points at 1, the turnaround.
  row.cursor = 0;
  row.name = "setup";
  row.minLimit = 1000;
  row.maxLimit = 30000;
  row.flags = 3;
  row.unit = 2;
  row.position = 4;
  row.minText = "";
  row.maxText = "30";
  row.remarks = {"r1", "", "r3", "備考"};
  doc.cursorList.rows = {row};
  SCursorRow hidden = row;
  hidden.cursor = 1;
  hidden.name = "hidden one";
  doc.cursorList.hiddenRows = {hidden};
  doc.cursorList.alert = 1;
  doc.cursorList.columnOrder = {0, 1, 5, 2, 3};
  doc.cursorList.columnWidths[3] = 77;
  doc.cursorList.itemBackground = 0x123456;

  // ValueLineStyles is indexed by level, so only the H and Z entries differ from their defaults.
  doc.ValueLineStyles[LV_H] = {0x0000FF, 2, 0};
  doc.ValueLineStyles[LV_Z] = {0x00FF00, 1, 2};
  doc.applyValueLineStyles = 1;
  doc.keepWidthCursorSpan = 1;
  doc.keepTriggerCursorSpan = 0;

  doc.itemViews = {{384, 140, 2, 1, 1000, 33.3, "20261212103000"}, {200, 100, 0, 0, 0, 1, "cursor_list"}};
}

}  // namespace pulsor::testing
