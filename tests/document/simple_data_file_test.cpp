/*
 * Tests reading and writing the simple data text format, and saving and loading it as a file. A
 * file holds keyword lines ($timeunit, $grid, $timeperdot, $edgeangle, $signal, $bus, $clock) and
 * data lines of "value=time" items. Reading text into a fresh CPlsDoc, the tests compare the rows
 * against expected change points through the Point helpers. Refused fields show up as tags
 * appended to the row name. Writing goes through SimpleDataText or WriteSimpleData, and reading
 * that output back must give the same rows. Document times are in picoseconds, so a file time of
 * 10 in ns is expected as 10000.
 */
#include "document/simple_data_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/document_messages.h"
#include "document/encoding.h"
#include "view/geometry.h"

namespace pulsor {
namespace {

// A fixed moment for the date line.
constexpr std::time_t kStamp = 1700000000;

// The lines most tests put before a row. The grid also sets the step for an item that has no time
// of its own.
std::string Header(std::string_view unit = "ns", std::string_view grid = "5") {
  return "$version, 2\n$timeunit, " + std::string(unit) + "\n$grid, " + std::string(grid) + "\n";
}

// One change point in a form that can be compared. Text defaults to empty, so two-field brace
// lists work for rows that are not buses.
struct Point {
  double time = 0;
  int value = 0;
  std::string text = {};
};

// Keeps edge order. It is used to build expectations and to compare a re-read row with the row it
// came from.
std::vector<Point> PointsOf(const CSignal& row) {
  std::vector<Point> points;
  for (const SEdge& edge : row.edges) points.push_back({edge.time, edge.value(), edge.text.str()});
  return points;
}

// Stops on a count mismatch, so the index loop never reads past either vector. Each later failure
// names the row and the index.
void ExpectPoints(const CSignal& row, const std::vector<Point>& expected) {
  const std::vector<Point> got = PointsOf(row);
  ASSERT_EQ(got.size(), expected.size()) << row.name;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_DOUBLE_EQ(got[i].time, expected[i].time) << row.name << " #" << i;
    EXPECT_EQ(got[i].value, expected[i].value) << row.name << " #" << i;
    EXPECT_EQ(got[i].text, expected[i].text) << row.name << " #" << i;
  }
}

// EXPECT rather than ASSERT, so a failed read still lets the caller inspect what reached doc.
// Returns doc so calls can be chained.
CPlsDoc& Read(CPlsDoc& doc, const std::string& text) {
  EXPECT_TRUE(ReadSimpleData(doc, text).ok());
  return doc;
}

// The last item "H" has no time, so it takes the time before it plus the grid: 20 + 5 = 25 ns,
// which is expected as 25000.
TEST(SimpleDataFile, ItemsWithAndWithoutTimes) {
  CPlsDoc doc;
  Read(doc, Header() + "$signal, a, io, 60\n\tH=10, L=20, H\n# a comment\n\n");
  ASSERT_EQ(doc.signals.size(), 1u);
  const CSignal& row = doc.signals[0];
  EXPECT_EQ(row.kind, KIND_SIGNAL);
  EXPECT_EQ(row.name, "a");
  EXPECT_EQ(row.ioLabel, "io");
  // The first change point is moved to 0 when the file is finished.
  ExpectPoints(row, {{0, LV_H, ""}, {20000, LV_L, ""}, {25000, LV_H, ""}});
  for (const SEdge& edge : row.edges) {
    // The 60 comes from the fourth field of the $signal line. It is applied to every point of the
    // row.
    EXPECT_EQ(edge.edgeAngle(), 60);
    EXPECT_EQ(edge.color(), 0);
  }
}

// Value names are read case-insensitively, and "lh" is stored as LV_HL. Items are dropped when
// their time is not later than the last point kept, when the time is negative, when the value is
// unknown, or when the item is empty.
TEST(SimpleDataFile, ValueSpellingsAndSkippedItems) {
  struct Case {
    std::string items;
    std::vector<Point> expected;
  };
  const Case cases[] = {
      {"L=0, h=1, Z=2, x=3, HL=4, lh=5",
       {{0, LV_L}, {1e3, LV_H}, {2e3, LV_Z}, {3e3, LV_X}, {4e3, LV_HL}, {5e3, LV_HL}}},
      {"DLH=0, dhl=1, ALH=2, ahl=3, Q1=4, q2=5",
       {{0, LV_DLH}, {1e3, LV_DHL}, {2e3, LV_ALH}, {3e3, LV_AHL}, {4e3, LV_Q1}, {5e3, LV_Q2}}},
      // Not later than the point before, negative, unknown value, empty item.
      {"H=0, H=10, L=5, L=10, X=-1, W=20, , Z=30", {{0, LV_H}, {1e4, LV_H}, {3e4, LV_Z}}},
      // Spaces and tabs around items.
      {" \tH = 0 ,\tL=2.5 ", {{0, LV_H}, {2500, LV_L}}},
  };
  // Each case gets a fresh document. The CRLF ending checks that a carriage return does not stick
  // to the last item.
  for (const Case& c : cases) {
    CPlsDoc doc;
    Read(doc, Header() + "$signal, s\n" + c.items + "\r\n");
    ASSERT_EQ(doc.signals.size(), 1u) << c.items;
    ExpectPoints(doc.signals[0], c.expected);
  }
}

// Three buses test the width and radix fields. The fields after the name are io label, width,
// radix, then edge angle.
TEST(SimpleDataFile, BusValuesAndHeaderErrors) {
  CPlsDoc doc;
  Read(doc, Header() +
                "$bus, data, , 100, 16\n0=0, Z=10, x=20, 1F=30\n"
                "$bus, addr, in, 12, 16, 90\nA5=0\n"
                "$bus, oct, , 4, 7\n7=0\n");
  ASSERT_EQ(doc.signals.size(), 3u);
  const CSignal& data = doc.signals[0];
  // A width of 100 is refused. The row is kept with the error tag, the colour 255 and a width of
  // 8, while its data is still read.
  EXPECT_EQ(data.name, "data : error(width)");
  EXPECT_EQ(data.color, 255);
  EXPECT_EQ(data.busWidth, 8);
  EXPECT_EQ(data.radix, RADIX_HEX);
  // Bus values other than Z and X are kept as text under LV_BUS. Lower-case "x" maps to LV_X with
  // no text.
  ExpectPoints(data, {{0, LV_BUS, "0"}, {1e4, LV_Z, ""}, {2e4, LV_X, ""}, {3e4, LV_BUS, "1F"}});

  const CSignal& addr = doc.signals[1];
  EXPECT_EQ(addr.name, "addr");
  EXPECT_EQ(addr.ioLabel, "in");
  EXPECT_EQ(addr.color, 0);
  EXPECT_EQ(addr.busWidth, 12);
  EXPECT_EQ(addr.edges[0].edgeAngle(), 90);

  // A radix other than 2, 8, 10, 16 is reported under the same tag.
  EXPECT_EQ(doc.signals[2].name, "oct : error(width)");
  // The bad radix falls back to decimal, while the valid width 4 is kept.
  EXPECT_EQ(doc.signals[2].radix, RADIX_DEC);
  EXPECT_EQ(doc.signals[2].busWidth, 4);
}

// The clock fields in order are frequency, tail, start logic, duty, phase and edge angle. Each bad
// field adds its own tag and falls back to a default.
TEST(SimpleDataFile, ClockFieldsAndTheirErrors) {
  struct Case {
    std::string line;
    std::string name;
    double period;
    double duty;
    double phase;
    int startLogic;
  };
  // The second case sets phase 3 in the file unit us, so 3e6 ps. Its bare period 10 means 10 ns,
  // which is 1e4 ps, the same as 100MHz.
  const Case cases[] = {
      {"$clock, c, , 100MHz", "c", 1e4, 50, 0, LV_H},
      // A bare number is nanoseconds whatever the unit.
      {"$clock, c, , 10, 1, L, 25, 3", "c", 1e4, 25, 3e6, LV_L},
      {"$clock, c, , fast", "c : error(freq)", -1, 50, 0, LV_H},
      {"$clock, c, , 20ns, -5", "c : error(tailtime)", 2e4, 50, 0, LV_H},
      {"$clock, c, , 20ns, 0", "c : error(tailtime)", 2e4, 50, 0, LV_H},
      {"$clock, c, , 20ns, 1, M", "c : error(start logic)", 2e4, 50, 0, LV_H},
      {"$clock, c, , 20ns, 1, l, 100", "c : error(duty)", 2e4, 50, 0, LV_L},
      {"$clock, c, , x, 0, ?, 0", "c : error(freq) : error(tailtime) : error(start logic) : error(duty)", -1, 50, 0,
       LV_H},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    // The unit is us, so a bare clock number that means nanoseconds differs visibly from the file
    // unit. The "H=0, L=1" line after it must not be used.
    Read(doc, "$timeunit, us\n" + c.line + "\nH=0, L=1\n");
    ASSERT_EQ(doc.signals.size(), 1u) << c.line;
    const CSignal& clock = doc.signals[0];
    EXPECT_EQ(clock.kind, KIND_CLOCK);
    EXPECT_EQ(clock.name, c.name);
    // Any error tag turns the row colour to 255. A clean row keeps 0.
    EXPECT_EQ(clock.color, c.name == "c" ? 0 : 255) << c.line;
    // An unreadable period takes 10 times the time per pixel.
    const double period = c.period < 0 ? 10 * TimePerPixel(doc) : c.period;
    EXPECT_DOUBLE_EQ(clock.period, period) << c.line;
    EXPECT_DOUBLE_EQ(clock.duty, c.duty) << c.line;
    EXPECT_DOUBLE_EQ(clock.phase, c.phase) << c.line;
    EXPECT_EQ(clock.startLogic, c.startLogic) << c.line;
    // Generated, not taken from the data line after it.
    ASSERT_GT(clock.edges.size(), 2u) << c.line;
    EXPECT_EQ(clock.edges[0].value(), c.startLogic) << c.line;
    EXPECT_NE(clock.edges[1].value(), c.startLogic) << c.line;
  }
}

// $timeperdot 2 in us asks for 2e6 ps per pixel. $grid 3 gives a main step of 3e6 with snapping
// off. The unknown keyword is skipped.
TEST(SimpleDataFile, CommonParameters) {
  CPlsDoc doc;
  Read(doc, "$timeunit, us\n$timeperdot, 2\n$grid, 3\n$edgeangle, 45\n$unknown, 1\n$signal, s\nH\n");
  EXPECT_DOUBLE_EQ(doc.timeAxis.MainGridStep(), 3e6);
  EXPECT_EQ(doc.timeAxis.grids.front().snap, 0);
  EXPECT_EQ(doc.currentStyle.edgeAngle, 45);
  // The zoom steps to the time per pixel asked for.
  CPlsDoc expected;
  ZoomToPixelTime(expected, 2e6);
  EXPECT_DOUBLE_EQ(TimePerPixel(doc), TimePerPixel(expected));

  // 44 and 91 lie just outside the angles that are accepted. Like the unreadable "x", they leave
  // the default 75.
  for (const char* angle : {"44", "91", "x"}) {
    CPlsDoc other;
    Read(other, std::string("$edgeangle, ") + angle + "\n");
    EXPECT_EQ(other.currentStyle.edgeAngle, 75) << angle;
  }
  // An unknown unit leaves the one before; keywords are case-sensitive.
  CPlsDoc units;
  // Neither "min" nor "$TIMEUNIT" takes effect, so us stays. L=2 becomes 2e6.
  Read(units, "$timeunit, us\n$timeunit, min\n$TIMEUNIT, ps\n$signal, s\nH=0, L=2\n");
  ExpectPoints(units.signals[0], {{0, LV_H}, {2e6, LV_L}});
}

// Rows are dropped when they get no data line: "empty" and the bus "b". The clock survives because
// its edges are generated.
TEST(SimpleDataFile, RowsWithoutDataAndStrayDataLines) {
  CPlsDoc doc;
  Read(doc,
       "H=0, L=10\n"             // before any row: ignored
       "$signal, empty\n"        // no data: removed
       "$signal, late\nL=7, H=9\n"  // moved to 0
       "$clock, clk, , 10ns\nH=0\n"
       "$bus, b\n\n");
  ASSERT_EQ(doc.signals.size(), 2u);
  EXPECT_EQ(doc.signals[0].name, "late");
  ExpectPoints(doc.signals[0], {{0, LV_L}, {9e3, LV_H}});
  EXPECT_EQ(doc.signals[1].name, "clk");
}

// A chart of every kind that travels, with whole-number times.
void FillChart(CPlsDoc& doc) {
  // Clears whatever an earlier use left, so the chart starts from the same state every time.
  doc.ResetDocument();
  ZoomToPixelTime(doc, 2e9);  // 2 ms per pixel
  // 5e9 ps is 5 ms, written as "$grid, 5.000000" under the ms unit.
  doc.timeAxis.grids.front().step = 5e9;
  // The last field is the edge angle that the writer puts on the $signal line.
  const EdgeStyle style{0, 1, 0, 0, 60};
  CSignal bit;
  bit.name = "enable";
  bit.ioLabel = "in";
  bit.edges = {SEdge(0, LV_L, style), SEdge(1e9, LV_H, style), SEdge(3e9, LV_DLH, style), SEdge(4e9, LV_Q2, style),
               SEdge(7e9, LV_Z, style), SEdge(9e9, LV_AHL, style)};
  doc.signals.push_back(bit);
  CSignal bus;
  bus.kind = KIND_BUS;
  bus.name = "data";
  bus.busWidth = 16;
  bus.radix = RADIX_HEX;
  // Angle 90, so the bus line is written with a different angle from the signal.
  const EdgeStyle steep{0, 1, 0, 0, 90};
  bus.edges = {SEdge(0, LV_BUS, steep, "00FF"), SEdge(2e9, LV_Z, steep), SEdge(6e9, LV_BUS, steep, "1234"),
               SEdge(8e9, LV_X, steep)};
  doc.signals.push_back(bus);
  SignalParams clock;
  clock.kind = KIND_CLOCK;
  clock.name = "clk";
  clock.ioLabel = "osc";
  // A period of 2 ms is written as 500Hz.
  clock.period = 2e9;
  clock.duty = 25;
  clock.startValue = LV_L;
  clock.edgeAngle = 45;
  doc.signals.push_back(MakeSignal(clock));
  // Generates the clock's edges up to 20 ms so the row has data to write.
  doc.ExtendClocks(2e10);
  CSignal blank;
  // A row of KIND_ROW has no counterpart in the format, so it is left out when written.
  blank.kind = KIND_ROW;
  doc.signals.push_back(blank);
}

// The chart is zoomed to 2 ms per pixel, so the writer picks ms. The whole-millisecond times then
// come out as plain integers.
TEST(SimpleDataFile, WriteThenReadKeepsWhatTravels) {
  CPlsDoc doc;
  FillChart(doc);
  const std::string text = SimpleDataText(doc, kStamp);
  EXPECT_EQ(text.rfind("#### Korvane Pulsara Simple Data File (PZD)\n", 0), 0u);
  EXPECT_NE(text.find("$timeunit, ms\n"), std::string::npos);
  EXPECT_NE(text.find("$timeperdot, "), std::string::npos);
  EXPECT_NE(text.find("$grid, 5.000000\n"), std::string::npos);
  // Six points are written as a line of four items and a line of two. The block then ends with an
  // empty line.
  EXPECT_NE(text.find("$signal, enable, in, 60\n\tL=0, H=1, DLH=3, Q2=4\n\tZ=7, AHL=9\n\n"), std::string::npos);
  EXPECT_NE(text.find("$bus, data, , 16, 16, 90\n\t00FF=0, Z=2, 1234=6, X=8\n\n"), std::string::npos);
  // The bus ended on a full line of four items: no extra empty line after
  // the clock line.
  EXPECT_NE(text.find("X=8\n\n$clock, clk, osc, 500Hz, "), std::string::npos);
  // The clock line ends in its edge angle 45, followed by one line feed only.
  EXPECT_EQ(text.substr(text.size() - 5), ", 45\n");

  CPlsDoc back;
  Read(back, text);
  ASSERT_EQ(back.signals.size(), 3u);  // the blank row does not travel
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(back.signals[i].name, doc.signals[i].name);
    EXPECT_EQ(back.signals[i].ioLabel, doc.signals[i].ioLabel);
    EXPECT_EQ(back.signals[i].kind, doc.signals[i].kind);
    // The file carries one angle per row, so only the mean angle can be compared.
    EXPECT_EQ(back.signals[i].MeanEdgeAngle(), doc.signals[i].MeanEdgeAngle());
    ExpectPoints(back.signals[i], PointsOf(doc.signals[i]));
  }
  EXPECT_EQ(back.signals[1].busWidth, 16);
  EXPECT_EQ(back.signals[1].radix, RADIX_HEX);
  const CSignal& clock = back.signals[2];
  EXPECT_EQ(clock.name, "clk");
  EXPECT_EQ(clock.ioLabel, "osc");
  EXPECT_DOUBLE_EQ(clock.period, 2e9);
  EXPECT_DOUBLE_EQ(clock.duty, 25);
  EXPECT_EQ(clock.startLogic, LV_L);
  EXPECT_EQ(clock.MeanEdgeAngle(), 45);
  EXPECT_DOUBLE_EQ(TimePerPixel(back), TimePerPixel(doc));
  EXPECT_DOUBLE_EQ(back.timeAxis.MainGridStep(), 5e9);
}

TEST(SimpleDataFile, LinesOfFourItemsAndTheEmptyLines) {
  CPlsDoc doc;
  // Five signal items are enough to show the four-per-line split. The clock's 1ns period is
  // written back as 1GHz.
  Read(doc, "$timeunit, ns\n$timeperdot, 1\n$signal, a\nH=0, L=1, H=2, L=3, H=4\n$clock, c, , 1ns, 9, L, 50, 0, 60\n");
  const std::string text = SimpleDataText(doc, kStamp);
  // Four items to a line; the clock after a partial line gets one more empty
  // line after it.
  EXPECT_NE(text.find("$signal, a, , 75\n\tH=0, L=1, H=2, L=3\n\tH=4\n\n$clock, c, , 1GHz, "), std::string::npos)
      << text;
  // 30 characters from the end cover the start logic, duty, phase and angle fields, plus both line
  // feeds.
  EXPECT_EQ(text.substr(text.size() - 30), ", L, 50.000000, 0.000000, 60\n\n") << text;
  // The date line ends with two line feeds.
  EXPECT_NE(text.find("\n####\n#### "), std::string::npos);
  EXPECT_NE(text.find(" 2023\n\n# common parameters\n\n$version, 2\n"), std::string::npos) << text;
}

// The written unit follows the time per pixel: each case lands in a different unit, from ps to s.
TEST(SimpleDataFile, UnitFollowsTimePerPixel) {
  const struct {
    double perPixel;
    const char* line;
  } cases[] = {{10, "$timeunit, ps\n"}, {2e3, "$timeunit, ns\n"}, {2e6, "$timeunit, us\n"},
               {2e9, "$timeunit, ms\n"}, {2e12, "$timeunit, s\n"}};
  for (const auto& c : cases) {
    CPlsDoc doc;
    ZoomToPixelTime(doc, c.perPixel);
    // Zoom moves in steps, so this only checks that the chart landed near the asked value before
    // the unit is tested.
    ASSERT_LT(std::abs(TimePerPixel(doc) / c.perPixel - 1), 0.5) << c.line;
    EXPECT_NE(SimpleDataText(doc, kStamp).find(c.line), std::string::npos) << c.line;
  }
}

TEST(SimpleDataFile, NamesAndCodePage) {
  CPlsDoc doc;
  CSignal row;
  // A line break in a name or label must not start a new line in the file. Only the part before
  // the break is written, so the "$signal" in the label cannot become a row.
  row.name = "信号\r\nsecond line";
  row.ioLabel = "in\n$signal, injected";
  row.edges = {SEdge(0, LV_H)};
  doc.signals.push_back(row);
  bool utf8 = true;
  // All these characters fit code page 932, so the file is written in it and the flag comes back
  // false.
  const std::string bytes = WriteSimpleData(doc, kStamp, &utf8);
  EXPECT_FALSE(utf8);
  EXPECT_NE(bytes.find(EncodeCp932("$signal, 信号, in, 75\n").bytes), std::string::npos);
  CPlsDoc back;
  Read(back, bytes);
  ASSERT_EQ(back.signals.size(), 1u);
  EXPECT_EQ(back.signals[0].name, "信号");

  // A name code page 932 cannot hold is written in UTF-8 and still read.
  doc.signals.Mutable(0).name = "Ω→😀";
  std::string lost;
  // The extra argument receives what code page 932 could not hold. It comes back non-empty while
  // the file switches to UTF-8.
  const std::string wide = WriteSimpleData(doc, kStamp, &utf8, &lost);
  EXPECT_TRUE(utf8);
  EXPECT_FALSE(lost.empty());
  Read(back, wide);
  EXPECT_EQ(back.signals[0].name, "Ω→😀");
}

// Malformed bytes, huge or non-finite numbers, zero grids and empty fields must all read without
// error. Reading them must still keep each row's times strictly rising.
TEST(SimpleDataFile, GarbageNeverCrashesAndStaysBounded) {
  const std::string inputs[] = {
      std::string("\0\0\xff\xfe$signal\n\x81", 9),
      "$clock, c, , 1fs, 1e300\n",
      "$signal, s\nH=1e308, L=1e309, H=nan, L=inf\n",
      "$timeunit, s\n$grid, 1e300\n$signal, s\nH,H,H,H\n",
      "$timeperdot, 1e300\n$timeperdot, -1\n$timeperdot, nan\n",
      "$bus, b, , 2147483648, 99999999999\nZ\n",
      "$grid, 0\n$signal\nH,L,H\n",
      ",,,,\n$\n$,\n=\n$signal,,,,,,,,,,,,,\n==,=H,H=\n",
  };
  for (const std::string& input : inputs) {
    CPlsDoc doc;
    SimpleDataReadOptions options;
    // Caps the edges a clock may generate, so the 1fs clock stays small. That gives the 10001
    // bound below.
    options.clockLimits.maxEdges = 10000;
    EXPECT_TRUE(ReadSimpleData(doc, input, options).ok());
    for (const CSignal& row : doc.signals) {
      for (size_t i = 1; i < row.edges.size(); ++i) EXPECT_GT(row.edges[i].time, row.edges[i - 1].time);
      EXPECT_LE(row.edges.size(), 10001u);
    }
    // What was read can be written and read again.
    CPlsDoc again;
    EXPECT_TRUE(ReadSimpleData(again, SimpleDataText(doc, kStamp), options).ok());
  }
}

// The extension test ignores case and needs a dot. A bare "pzd" is not a path of this kind.
TEST(SimpleDataFile, FilesAndPaths) {
  EXPECT_TRUE(IsSimpleDataPath("a/b.pzd"));
  EXPECT_TRUE(IsSimpleDataPath("B.PzD"));
  EXPECT_FALSE(IsSimpleDataPath("b.pzt"));
  EXPECT_FALSE(IsSimpleDataPath("pzd"));

  namespace fs = std::filesystem;
  // The process id keeps the folder of parallel test runs apart.
  const fs::path dir = fs::temp_directory_path() / ("pulsor-pzd-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  CPlsDoc doc;
  FillChart(doc);
  std::string message;
  const std::string path = (dir / "chart.pzd").string();
  ASSERT_TRUE(SaveSimpleDataFile(doc, path, &message)) << message;
  CPlsDoc loaded;
  ASSERT_TRUE(LoadSimpleDataFile(loaded, path).ok());
  // The blank row is not saved, so three rows come back.
  EXPECT_EQ(loaded.signals.size(), 3u);

  // A folder that does not exist: the save says so; a file that cannot be
  // read leaves the chart as it was.
  const std::string bad = (dir / "missing" / "chart.pzd").string();
  EXPECT_FALSE(SaveSimpleDataFile(doc, bad, &message));
  EXPECT_EQ(message.rfind(msg::SimpleDataNotWritten, 0), 0u);
  const ReadResult result = LoadSimpleDataFile(loaded, bad);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.message.find(msg::FileNotReadable), std::string::npos);
  EXPECT_EQ(loaded.signals.size(), 3u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pulsor
