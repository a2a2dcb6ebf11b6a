/*
 * Checks the two read-outs built from a document: StatusReadOut, which shows a time selection's
 * width with its frequency and falls back to the main grid's step, and LogText, which names a
 * row's value at a given time. Edge builds change points in nanoseconds and converts them to the
 * document's picosecond times.
 */
#include "view/input/read_outs.h"

#include <gtest/gtest.h>

#include "view/input/selection.h"

namespace pulsor {
namespace {

// Multiply nanoseconds by this to get the picosecond times the document stores.
constexpr double kNs = 1000.0;  // ps

// The text is only read for bus values; logic edges leave it empty.
SEdge Edge(double ns, int value, const char* text = "") {
  SEdge edge;
  edge.time = ns * kNs;
  edge.SetValue(value);
  edge.text = text;
  return edge;
}

TEST(StatusReadOut, ShowsTheSelectedWidthAndItsFrequencyElseTheMainGrid) {
  CPlsDoc doc;
  doc.timeAxis.grids.front().step = 10 * kNs;
  Selection selection;
  EXPECT_EQ(StatusReadOut(doc, selection.Width()), "ﾒｲﾝｸﾞﾘｯﾄﾞ幅:10ns");

  selection.kind = SelectionKind::TimeOverRows;
  selection.time1 = 45 * kNs;
  selection.time2 = 5 * kNs;
  // The ends are given in reverse, yet the width is 45 - 5 = 40 ns, and 1 / 40 ns gives 25 MHz.
  EXPECT_EQ(StatusReadOut(doc, selection.Width()), "40ns / 25MHz");
  selection.kind = SelectionKind::TimeOverAllRows;
  EXPECT_EQ(StatusReadOut(doc, selection.Width()), "40ns / 25MHz");

  // No width, or rows rather than time: the main grid again.
  selection.time2 = selection.time1;
  // A zero width counts as no selection, even for a time kind.
  EXPECT_EQ(StatusReadOut(doc, selection.Width()), "ﾒｲﾝｸﾞﾘｯﾄﾞ幅:10ns");
  selection.kind = SelectionKind::WholeRows;
  selection.time2 = 5 * kNs;
  EXPECT_EQ(StatusReadOut(doc, selection.Width()), "ﾒｲﾝｸﾞﾘｯﾄﾞ幅:10ns");
}

TEST(LogText, NamesTheValueAtTheTime) {
  CSignal signal;
  signal.kind = KIND_SIGNAL;
  // Each edge's value holds from its time until the next edge, and the last edge at 50 ns ends the
  // waveform.
  signal.edges = {Edge(10, LV_L), Edge(20, LV_H), Edge(30, LV_DLH), Edge(40, LV_Q2), Edge(50, LV_X)};
  struct Case {
    double ns;
    const char* text;
  };
  const Case cases[] = {
      {0, "L"},  // before the first change point its value holds from time 0
      {15, "L"}, {20, "H"}, {29.9, "H"}, {30, "立ち上がり範囲"}, {45, "四値2"}, {50, "X"},
      {50.1, ""},  // after the waveform's end
  };
  // Streaming the time names the failing case.
  for (const Case& c : cases) EXPECT_EQ(LogText(signal, c.ns * kNs), c.text) << c.ns;
  // A time before 0 gives no text, unlike time 0 itself.
  EXPECT_EQ(LogText(signal, -1 * kNs), "");
}

TEST(LogText, ABusShowsItsValueBetweenPrefixAndSuffix) {
  CSignal bus;
  bus.kind = KIND_BUS;
  bus.prefix = "0x";
  bus.suffix = "h";
  // The Z edges have no text, so only the LV_BUS values are wrapped in the prefix and suffix.
  bus.edges = {Edge(0, LV_Z), Edge(10, LV_BUS, "3F"), Edge(20, LV_BUS, "40"), Edge(30, LV_Z)};
  EXPECT_EQ(LogText(bus, 5 * kNs), "Z");
  EXPECT_EQ(LogText(bus, 15 * kNs), "0x3Fh");
  // At exactly an edge's time the new value is already shown.
  EXPECT_EQ(LogText(bus, 20 * kNs), "0x40h");

  // Rows whose Log cell stays blank give no text.
  for (int kind : {KIND_ROW, KIND_SINE, KIND_CAPACITOR}) {
    // The copy keeps the edges, prefix and suffix, so only the kind differs.
    CSignal other = bus;
    other.kind = kind;
    EXPECT_EQ(LogText(other, 15 * kNs), "") << kind;
  }
}

}  // namespace
}  // namespace pulsor
