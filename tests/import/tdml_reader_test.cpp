/*
 * Tests the TDML import in two layers: first the flat element reader on its own (depths,
 * lower-cased names, joined texts, code page 932 bytes, error codes), then whole imports through
 * LoadByTDML. Each import starts from a chart that already holds one row named "before", writes
 * its text to a temporary .tdml file or reads a fixture, and measures texts with FixedMeasure so
 * annotation boxes land on round numbers. Success tests check rows, edges, cursors, limits,
 * annotations and the time axis. Failure tests compare the exact message built by CannotProcess or
 * ReadError, then call ExpectUntouched to show the chart kept its state.
 */
#include "temp_file.h"
#include "import/tdml_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/encoding.h"
#include "import/import_common.h"
#include "import/import_messages.h"
#include "model/time_value.h"

namespace pulsor {
namespace {

using testing::TempFile;

// The fixture directory comes from the PULSOR_TEST_DATA macro; TDML fixtures are read from its
// tdml subfolder.
const std::string kData = PULSOR_TEST_DATA;


// Ten pixels per character, sixteen high: easy numbers to place texts by.
class FixedMeasure : public TextMeasure {
 public:
  // Width counts bytes, not characters, at ten pixels each: "AB" measures 20 and "C" 10. The font
  // is ignored.
  int TextWidth(std::string_view text, const FontSpec&) override { return 10 * static_cast<int>(text.size()); }
  // Every text is 16 high, which the annotation test sees as y2 minus y1.
  int TextHeight(std::string_view, const FontSpec&) override { return 16; }
};

// With units of 1e-9 seconds, a te of 1 lands at 1000 on the chart's time scale, so te="7" gives
// 7000.
std::string Diagram(const std::string& body) {
  return "<timing.diagram default.time.units=\"1e-9\">" + body + "</timing.diagram>";
}

// The whole message for a failure found while walking the elements, with the walk's code text in
// parentheses; tests compare it in full.
std::string CannotProcess(const std::string& code) { return "このTDMLﾌｧｲﾙを処理できません。(" + code + ")"; }

// The whole message for a failure while reading the XML itself, ending in that reading step's own
// text.
std::string ReadError(std::string_view codeText) {
  return "TDMLﾌｧｲﾙの読み取り、あるいは文法解釈中にｴﾗｰが発生しました。\r\n\r\n" + std::string(codeText);
}

// A plain copy of one edge's value, time and text, so a row's edges compare as a single vector;
// PrintTo makes gtest print mismatches readably.
struct Edge {
  int value;
  double time;
  std::string text;
  bool operator==(const Edge&) const = default;
};

void PrintTo(const Edge& e, std::ostream* os) { *os << "{" << e.value << ", " << e.time << ", \"" << e.text << "\"}"; }

// Copies every edge of the row in order, turning each edge's text into a std::string.
std::vector<Edge> Edges(const CSignal& row) {
  std::vector<Edge> out;
  for (const SEdge& edge : row.edges) out.push_back({edge.value(), edge.time, edge.text.str()});
  return out;
}

// Every test here starts with the row "before" at index 0, so imported rows begin at index 1 and
// cursor rows count from there.
class TdmlReaderTest : public ::testing::Test {
 protected:
  TdmlReaderTest() {
    // A row the chart had before: an import appends after it, and a failed
    // one leaves it alone.
    doc.AppendSignal(MakeSignal(ImportSignalParams(KIND_SIGNAL, "before")));
  }
  // The temporary file exists only for this call; the import sees it through its path and uses the
  // fixed measure.
  ImportResult Load(const std::string& text, ImportProgress* progress = nullptr) {
    TempFile file(text, ".tdml");
    return LoadByTDML(doc, file.path(), &measure, progress);
  }
  // Reads a fixture by name, without a progress reporter.
  ImportResult LoadFixture(const std::string& name) { return LoadByTDML(doc, kData + "/tdml/" + name, &measure); }

  // The chart is as it was before the import.
  void ExpectUntouched() const {
    // Only the original row may remain, and the time axis must equal a default TimeAxis, so a
    // failed import may not even change the zoom.
    ASSERT_EQ(doc.signals.size(), 1u);
    EXPECT_EQ(doc.signals[0].name, "before");
    EXPECT_TRUE(doc.cursors.empty());
    EXPECT_TRUE(doc.comments.empty());
    EXPECT_TRUE(doc.cursorList.rows.empty());
    EXPECT_EQ(doc.timeAxis, TimeAxis{});
  }

  CPlsDoc doc;
  FixedMeasure measure;
};

// ---- The element list --------------------------------------------------------------

TEST(TdmlXmlReaderTest, ElementsComeFlatWithDepthsLowerCaseNamesAndJoinedTexts) {
  TdmlXmlReader xml;
  const std::string text =
      "<?xml version=\"1.0\"?>\n<!-- <skip/> -->\n<Root A.B=\"x y\">\n  <Item Key='1'>one\n    two <sub>3</sub>"
      "<highlight highlight.pref=\"bold\">4</highlight></Item>\n  <empty/>\n</Root>\n";
  // The text mixes a declaration, a comment hiding a tag, mixed-case names and attributes, a text
  // across lines, inline sub and highlight markup, and an empty element.
  ASSERT_EQ(xml.LoadBytes(text), TDML_READ_OK);
  struct Expected {
    int32_t kind;
    std::string name;
    int32_t depth;
  };
  // The comment and its skipped tag give no element, and sub and highlight give none either. Their
  // texts join the item's text at depth 2: the line break and the indent vanish, the space after
  // "two" stays. An empty element gives a start and an end at its own depth.
  const std::vector<Expected> expected = {
      {TDML_DECLARATION, "?xml", 0}, {TDML_START, "root", 0}, {TDML_START, "item", 1}, {TDML_TEXT, "onetwo 34", 2},
      {TDML_END, "item", 1},         {TDML_START, "empty", 1}, {TDML_END, "empty", 1}, {TDML_END, "root", 0},
  };
  ASSERT_EQ(xml.elements().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(xml.elements()[i].kind, expected[i].kind);
    EXPECT_EQ(xml.elements()[i].name, expected[i].name);
    EXPECT_EQ(xml.elements()[i].depth, expected[i].depth);
  }
  // After First the cursor stands on the declaration; Next moves to root, whose attribute is found
  // by the lower-cased name "a.b".
  xml.First();
  ASSERT_TRUE(xml.Next());
  EXPECT_EQ(xml.Attribute("a.b"), "x y");
  EXPECT_EQ(xml.Attribute("missing"), "");
  // From root's start, SkipToEnd reaches root's end; a Next past the last element fails and leaves
  // AtEnd true.
  ASSERT_TRUE(xml.SkipToEnd());
  EXPECT_EQ(xml.Kind(), TDML_END);
  EXPECT_EQ(xml.Name(), "root");
  EXPECT_FALSE(xml.Next());
  EXPECT_TRUE(xml.AtEnd());
  // Back from the first element fails and the cursor stays on the declaration.
  xml.First();
  EXPECT_FALSE(xml.Back());
  EXPECT_EQ(xml.Name(), "?xml");
}

TEST(TdmlXmlReaderTest, CodePage932TextIsReadAsSuch) {
  TdmlXmlReader xml;
  // These bytes are not valid UTF-8, so the reader takes them as code page 932; the text element's
  // name holds the decoded characters.
  const std::string text = "<a>" + EncodeCp932("信号").bytes + "</a>";
  ASSERT_FALSE(IsValidUtf8(text));
  ASSERT_EQ(xml.LoadBytes(text), TDML_READ_OK);
  ASSERT_EQ(xml.elements().size(), 3u);
  EXPECT_EQ(xml.elements()[1].name, "信号");
}

TEST(TdmlXmlReaderTest, BrokenDocumentsGiveTheirCodes) {
  struct Case {
    std::string text;
    int32_t code;
  };
  // Each broken text returns its code and leaves the element list empty. An unclosed start counts
  // as too many start tags, and a stray end as too many end tags. Bytes before "<<" give a broken
  // tag.
  const std::vector<Case> cases = {
      {"<a><b></b>", TDML_READ_TOO_MANY_START_TAGS},
      {"<a></a></b>", TDML_READ_TOO_MANY_END_TAGS},
      {"<a><b", TDML_READ_TAG_UNCLOSED},
      {"<a></b>", TDML_READ_BROKEN_TAG},
      {"<a x=1/>", TDML_READ_BROKEN_TAG},
      {std::string("\x01\x02\xff<<", 5), TDML_READ_BROKEN_TAG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TdmlXmlReader xml;
    EXPECT_EQ(xml.LoadBytes(c.text), c.code);
    EXPECT_TRUE(xml.elements().empty());
  }
}

// ---- A whole chart ---------------------------------------------------------------------

TEST_F(TdmlReaderTest, ChartFixtureGivesSignalsCursorLimitsAndAnnotations) {
  const ImportResult result = LoadFixture("chart.tdml");
  ASSERT_TRUE(result.ok) << result.message;
  // One nanosecond is 1000 time units, matching the 1e-9 rule checked below.
  const double ns = 1000.0;
  // The skipped administration block and the commented signal add nothing.
  ASSERT_EQ(doc.signals.size(), 5u);

  // Index 1: the first imported row follows "before".
  const CSignal& clock = doc.signals[1];
  EXPECT_EQ(clock.name, "CLK_NET");
  EXPECT_EQ(clock.kind, KIND_CLOCK);
  EXPECT_EQ(clock.startLogic, LV_H);
  EXPECT_DOUBLE_EQ(clock.period, 20 * ns);
  EXPECT_DOUBLE_EQ(clock.duty, 50.0);
  EXPECT_DOUBLE_EQ(clock.phase, 5 * ns);
  ASSERT_FALSE(clock.edges.empty());
  EXPECT_GE(clock.edges.back().time, 40 * ns);

  const CSignal& request = doc.signals[2];
  EXPECT_EQ(request.name, "REQ");  // the inline markup's text stays
  EXPECT_EQ(request.kind, KIND_SIGNAL);
  // 10 to 12: a rise range into H; a state-less event after H is L.
  EXPECT_EQ(Edges(request), (std::vector<Edge>{{LV_L, 0, ""}, {LV_DLH, 10 * ns, ""}, {LV_H, 12 * ns, ""},
                                                {LV_L, 30 * ns, ""}}));
  // REQ is the cursor's first row yet keeps 24; the height the cursor adds shows on DATA, its
  // second row.
  EXPECT_EQ(request.rowHeight, 24);

  const CSignal& data = doc.signals[3];
  EXPECT_EQ(data.name, "DATA");
  EXPECT_EQ(data.kind, KIND_BUS);
  EXPECT_EQ(data.busWidth, 8);
  EXPECT_EQ(Edges(data), (std::vector<Edge>{{LV_X, 0, ""}, {LV_BUS, 15 * ns, "8'hA5"}, {LV_Z, 40 * ns, ""}}));
  // One cursor and one annotation stand on this row.
  EXPECT_EQ(data.rowHeight, 24 + 24 + 24);

  // A hidden row keeps its name and one L edge, with a row height of 0.
  const CSignal& hidden = doc.signals[4];
  EXPECT_EQ(hidden.name, "HIDDEN");
  EXPECT_EQ(hidden.rowHeight, 0);
  EXPECT_EQ(Edges(hidden), (std::vector<Edge>{{LV_L, 0, ""}}));

  ASSERT_EQ(doc.cursors.size(), 1u);
  const SCursor& cursor = doc.cursors[0];
  EXPECT_EQ(cursor.type, 0);
  EXPECT_DOUBLE_EQ(cursor.time1, 10 * ns);
  EXPECT_DOUBLE_EQ(cursor.time2, 15 * ns);
  EXPECT_EQ(cursor.row1, 2);
  EXPECT_EQ(cursor.row2, 3);
  EXPECT_EQ(cursor.label, "tSU");
  EXPECT_EQ(cursor.fontFace, DefaultFontFace);
  EXPECT_EQ(cursor.fontHeight, 12);
  EXPECT_EQ(cursor.fontWeight, 400);

  ASSERT_EQ(doc.cursorList.rows.size(), 1u);
  const SCursorRow& limit = doc.cursorList.rows[0];
  // The limit row refers to the first cursor by index 0. Flags is 3 with both limits present;
  // without limits it is 0.
  EXPECT_EQ(limit.cursor, 0);
  EXPECT_DOUBLE_EQ(limit.minLimit, 3 * ns);   // a bare number counts in time units
  EXPECT_DOUBLE_EQ(limit.maxLimit, 10 * ns);  // 10 with its magnitude "ns"
  EXPECT_EQ(limit.minText, FormatTime(3 * ns));
  EXPECT_EQ(limit.maxText, FormatTime(10 * ns));
  EXPECT_EQ(limit.flags, 3);

  // The texts of one annotation follow each other, 10 pixels a character at
  // 1000 time units a pixel; they stand 4 pixels below the top of DATA's row.
  ASSERT_EQ(doc.comments.size(), 2u);
  // 1000 ns per pixel. "AB" is 2 characters, 20 pixels, so it spans 17 ns to 17 ns plus 20 pixels;
  // "C" starts there and adds 10 pixels.
  const double pixel = 1000 * ns;
  // DATA's top is the sum of the three row heights above it: "before", CLK_NET and REQ.
  const int dataTop = doc.signals[0].rowHeight + clock.rowHeight + request.rowHeight;
  struct Box {
    std::string text;
    double time1, time2;
  };
  const std::vector<Box> boxes = {{"AB", 17 * ns, 17 * ns + 20 * pixel},
                                  {"C", 17 * ns + 20 * pixel, 17 * ns + 30 * pixel}};
  for (size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(i);
    const SComment& comment = doc.comments[i];
    EXPECT_EQ(comment.type, 0);
    EXPECT_EQ(comment.text, boxes[i].text);
    EXPECT_DOUBLE_EQ(comment.time1, boxes[i].time1);
    EXPECT_DOUBLE_EQ(comment.time2, boxes[i].time2);
    EXPECT_EQ(comment.y1, dataTop + 4);
    EXPECT_EQ(comment.y2, dataTop + 4 + 16);
    EXPECT_EQ(comment.fontFace, DefaultFontFace);
    EXPECT_EQ(comment.fontHeight, 12);
  }

  // A thousand nanoseconds per pixel, the main grid every ten pixels, hidden
  // and not snapping; the print zoom is that zoom.
  EXPECT_DOUBLE_EQ(doc.timeAxis.MainGridStep(), 10 * pixel);
  EXPECT_EQ(doc.timeAxis.grids.front().snap, 0);
  EXPECT_EQ(doc.timeAxis.grids.front().show, 0);
  // The expected print ticks come from SetImportZoom at the same pixel size, so the test follows
  // whatever that function computes.
  CPlsDoc reference;
  SetImportZoom(reference, pixel);
  EXPECT_EQ(doc.timeAxis.printTickSpacing, reference.timeAxis.printTickSpacing);
  EXPECT_EQ(doc.timeAxis.printTickTime, reference.timeAxis.printTickTime);
  EXPECT_EQ(doc.timeAxis.printTickStep, reference.timeAxis.printTickStep);
}

TEST_F(TdmlReaderTest, TimeUnitsTakeThePowerOrTheSecondsGiven) {
  struct Case {
    std::string units;
    double unitPs;
  };
  // "2e-9" gives the same 1000 as "1e-9", so only the power sets the scale here. A trailing S or
  // s, case and inner spaces are all accepted.
  const std::vector<Case> cases = {
      {"1e-9", 1000}, {"2e-9", 1000}, {"1E-12 S", 1}, {"1e-6s", 1e6}, {"0.000000001", 1000}, {"1 e -9", 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    // Clearing the rows puts the imported row at index 0 for each case.
    doc.signals.clear();
    const ImportResult result = Load("<timing.diagram default.time.units=\"" + c.units +
                                     "\"><signal id=\"a\"><e s=\"1\" te=\"0\"/><e s=\"0\" te=\"3\"/></signal>"
                                     "</timing.diagram>");
    ASSERT_TRUE(result.ok) << result.message;
    ASSERT_EQ(doc.signals.size(), 1u);
    // The last edge has te=3, so it lands at 3 times the unit: 3000 for 1e-9, 3e6 for 1e-6.
    EXPECT_DOUBLE_EQ(doc.signals[0].edges.back().time, 3 * c.unitPs);
  }
}

TEST_F(TdmlReaderTest, BusTextsOfUnknownAndHighImpedanceBecomeTheirValues) {
  const ImportResult result = Load(Diagram(
      "<signal id=\"b\"><e s=\"V\" te=\"0\" vs=\"3\"/><e s=\"V\" te=\"1\" vs=\"'bX\"/><e s=\"V\" te=\"2\" vs=\"BZ\"/>"
      "<e s=\"V\" te=\"3\" tl=\"4\" vs=\"7\"/><e s=\"1\" te=\"5\"/></signal>"));
  ASSERT_TRUE(result.ok) << result.message;
  // The "V" edges become bus values. "'bX" and "BZ" become X and Z, a tl on a bus edge repeats its
  // value at the tl time, and the level edge after them shows as X.
  const CSignal& bus = doc.signals[1];
  EXPECT_EQ(bus.kind, KIND_BUS);
  EXPECT_EQ(bus.busWidth, 2);
  EXPECT_EQ(Edges(bus), (std::vector<Edge>{{LV_BUS, 0, "3"},
                                            {LV_X, 1000, ""},
                                            {LV_Z, 2000, ""},
                                            {LV_BUS, 3000, "7"},
                                            {LV_BUS, 4000, "7"},
                                            {LV_X, 5000, ""}}));
}

// Upper-case tag and attribute names are found. The one.edge cursor stands on e2, at te=7, so both
// its times are 7000.
TEST_F(TdmlReaderTest, OneEdgeCursorAndUppercaseTagsAreFound) {
  const ImportResult result = Load(Diagram(
      "<SIGNAL ID=\"a\"><E ID=\"e1\" S=\"1\" TE=\"0\"/><E id=\"e2\" s=\"0\" te=\"7\"/></SIGNAL>"
      "<relationship tdml.cc.ptr=\"c\"><one.edge e.ptr=\"e2\"/></relationship>"));
  ASSERT_TRUE(result.ok) << result.message;
  ASSERT_EQ(doc.cursors.size(), 1u);
  EXPECT_DOUBLE_EQ(doc.cursors[0].time1, 7000);
  EXPECT_DOUBLE_EQ(doc.cursors[0].time2, 7000);
  EXPECT_EQ(doc.cursors[0].row1, 1);
  EXPECT_EQ(doc.cursors[0].row2, 1);
  // 24 for the row plus 24 for the cursor standing on it.
  EXPECT_EQ(doc.signals[1].rowHeight, 48);
  ASSERT_EQ(doc.cursorList.rows.size(), 1u);
  EXPECT_EQ(doc.cursorList.rows[0].flags, 0);  // no limits given
}

// ---- Failures leave the chart as it was -----------------------------------------------

TEST_F(TdmlReaderTest, EveryWalkMessageEndsTheImportAndLeavesTheChart) {
  // An unclosed signal with edge e1 at 0 and an edge at 10; cases append a third edge or close it
  // and add relationships.
  const std::string one = "<signal id=\"a\"><e id=\"e1\" s=\"1\" te=\"0\"/><e s=\"0\" te=\"10\"/>";
  struct Case {
    std::string body;
    std::string code;
  };
  const std::vector<Case> cases = {
      {"<conn.mnemonic>A</conn.mnemonic>", "syntax0"},
      {"<e s=\"1\" te=\"0\"/>", "syntax6"},
      {"<signal id=\"a\"><e te=\"0\"/></signal>", "syntax7"},
      {"<two.edge source.e=\"x\" target.e=\"y\"/>", "syntax8"},
      {"<number>1</number>", "syntax17"},
      {"<period/>", "syntax20"},
      {"<duty.cycle/>", "syntax21"},
      {"<time.offset/>", "syntax22"},
      {"<tdml.value value.type=\"min\"/>", "syntax22"},
      {"<msb/>", "syntax30"},
      {"<lsb/>", "syntax31"},
      {"<jitter.falling/>", "syntax31-2"},
      {"<jitter.rising/>", "syntax31-3"},
      {"<one.edge e.ptr=\"x\"/>", "syntax40"},
      {"<signal id=\"a\"><e s=\"1\" te=\"5\"/></signal>", "e-te illegal value0"},
      {one + "<e s=\"1\" te=\"5\"/></signal>", "e-te illegal value1"},
      {"<signal id=\"a\"><e s=\"1\" te=\"5\" tl=\"6\"/></signal>", "e-te illegal value2"},
      {one + "<e s=\"1\" te=\"5\" tl=\"20\"/></signal>", "e-te illegal value3"},
      {one + "<e s=\"1\" te=\"15\" tl=\"12\"/></signal>", "e-te e-tl illegal value"},
      // Numbers that are no numbers read as 0, as C reads them; too large
      // ones are refused.
      {one + "<e s=\"1\" te=\"abc\"/></signal>", "e-te illegal value1"},
      {one + "<e s=\"1\" te=\"1e400\"/></signal>", "e-te e-tl illegal value"},
      {one + "</signal><relationship tdml.cc.ptr=\"c\"><two.edge target.e=\"e1\"/></relationship>",
       "two.edge-source.e not found"},
      {one + "</signal><relationship tdml.cc.ptr=\"c\"><two.edge source.e=\"no\" target.e=\"e1\"/></relationship>",
       "two.edge-source.e illegal value"},
      {one + "</signal><relationship tdml.cc.ptr=\"c\"><two.edge source.e=\"e1\"/></relationship>",
       "two.edge-target.e not found"},
      {one + "</signal><relationship tdml.cc.ptr=\"c\"><two.edge source.e=\"e1\" target.e=\"no\"/></relationship>",
       "two.edge-target.e illegal value"},
      {one + "</signal><relationship tdml.cc.ptr=\"c\"><one.edge e.ptr=\"no\"/></relationship>",
       "one.edge-e.ptr illegal value"},
      {"<annotation y.offset=\"0\">t</annotation>", "annotation-x.offset not found"},
      {"<annotation x.offset=\"0\">t</annotation>", "annotation-y.offset not found"},
      {"<annotation x.offset=\"0\" y.offset=\"0\" e.ptr=\"no\">t</annotation>", "annotation-e.ptr illegal value"},
      {"<annotation x.offset=\"0\" y.offset=\"0\" signal.ptr=\"no\">t</annotation>",
       "annotation-signal.ptr illegal value"},
      {"<relationship tdml.cc.ptr=\"c\"/><tdml.cc id=\"d\"/>", "tdml.cc-id not found"},
      {"<signal/>", "signal-id not found"},
      {"<signal id=\"a\"><tdml.value/></signal>", "tdml.value-value.type not found"},
  };
  // Every case must fail without counting as cancelled and leave the chart unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const ImportResult result = Load(Diagram(c.body));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.message, CannotProcess(c.code));
    ExpectUntouched();
  }
}

TEST_F(TdmlReaderTest, MissingOrUnreadableTimeUnitsAndMissingDiagramAreReported) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Units that are missing, "1e2e3" or "ns" all report the units as not found. A wrong root or an
  // empty file reads fine but finds no diagram.
  const std::vector<Case> cases = {
      {"<timing.diagram><signal id=\"a\"/></timing.diagram>", CannotProcess("default.time.units not found")},
      {"<timing.diagram default.time.units=\"1e2e3\"/>", CannotProcess("default.time.units not found")},
      {"<timing.diagram default.time.units=\"ns\"/>", CannotProcess("default.time.units not found")},
      // A wrong root: everything is read, but there is no diagram.
      {"<html><signal id=\"a\"><e s=\"1\" te=\"0\"/></signal></html>", CannotProcess("tag timing.diagram not found")},
      {"", CannotProcess("tag timing.diagram not found")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ImportResult result = Load(c.text);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, c.message);
    ExpectUntouched();
  }
}

TEST_F(TdmlReaderTest, UnreadableXmlShowsTheReadingStepsText) {
  const std::string head = "<timing.diagram default.time.units=\"1e-9\">";
  struct Case {
    std::string text;
    std::string_view codeText;
  };
  const std::vector<Case> cases = {
      {head + "<signal id=\"a\"", msg::TdmlReadTagUnclosed},     // truncated inside a tag
      {head + "<signal id=\"a\">", msg::TdmlReadTooManyStartTags},  // truncated between tags
      {head + "</timing.diagram></signal>", msg::TdmlReadTooManyEndTags},
      {head + "<signal id=\"a\"></timing.diagram>", msg::TdmlReadBrokenTag},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ImportResult result = Load(c.text);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, ReadError(c.codeText));
    ExpectUntouched();
  }
  // A missing file and a folder path both fail at opening.
  const ImportResult missing = LoadByTDML(doc, kData + "/tdml/no_such_file.tdml", &measure);
  EXPECT_EQ(missing.message, ReadError(msg::TdmlReadNotOpened));
  const ImportResult folder = LoadByTDML(doc, kData + "/tdml", &measure);
  EXPECT_EQ(folder.message, ReadError(msg::TdmlReadNotOpened));
  ExpectUntouched();
}

TEST_F(TdmlReaderTest, EntitiesAreRefusedAndNothingTheyNameIsRead) {
  // Both entity fixtures fail with the entity-refused text before anything is imported.
  for (const char* name : {"billion_laughs.tdml", "external_entity.tdml"}) {
    SCOPED_TRACE(name);
    const ImportResult result = LoadFixture(name);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, ReadError(msg::TdmlReadEntityRefused));
    ExpectUntouched();
  }
  // An outside DTD is never fetched: the document reads as if it had none.
  const ImportResult result = LoadFixture("external_dtd.tdml");
  ASSERT_TRUE(result.ok) << result.message;
  ASSERT_EQ(doc.signals.size(), 2u);
  EXPECT_EQ(doc.signals[1].name, "A");
}

TEST_F(TdmlReaderTest, NestingDeeperThanAnyDiagramIsRefused) {
  std::string body;
  // kMaxDepth plus 10 nested g elements, all closed, inside a valid diagram.
  for (int i = 0; i < TdmlXmlReader::kMaxDepth + 10; ++i) body += "<g>";
  for (int i = 0; i < TdmlXmlReader::kMaxDepth + 10; ++i) body += "</g>";
  const ImportResult result = Load(Diagram(body));
  EXPECT_EQ(result.message, ReadError(msg::TdmlReadTooDeep));
  ExpectUntouched();
}

// Returning false from Report asks the import to stop; this reporter does so on its first call.
class StopAtOnce : public ImportProgress {
 public:
  bool Report(double) override { return false; }
};

TEST_F(TdmlReaderTest, CancelledImportLeavesTheChart) {
  StopAtOnce stop;
  // The whole chart fixture is cancelled: not ok, marked cancelled, chart unchanged.
  const ImportResult result = LoadByTDML(doc, kData + "/tdml/chart.tdml", &measure, &stop);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.cancelled);
  ExpectUntouched();
}

TEST_F(TdmlReaderTest, ReadingStepsTextsAreTheProgramsOwn) {
  // The reading codes 0 to 6 each map to a fixed text, which ReadError appends to its message.
  const std::vector<std::pair<int32_t, std::string_view>> texts = {
      {0, "OK"},
      {1, "ファイルを開けませんでした."},
      {2, "タグが>で閉じられていません."},
      {3, "タグ名を取得できません."},
      {4, "終了タグ過多です."},
      {5, "開始タグ過多です."},
      {6, "不完全で解釈できないタグが存在します."},
  };
  for (const auto& [code, text] : texts) EXPECT_EQ(TdmlXmlReader::CodeText(code), text) << code;
}

}  // namespace
}  // namespace pulsor
