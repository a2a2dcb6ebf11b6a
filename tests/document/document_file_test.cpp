#include "document/document_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "chart_fixture.h"
#include "document/document_messages.h"

namespace pulsor {
namespace {

using testing::FillRichChart;

// Little-endian pieces for hand-made files.
struct Bytes {
  std::string out;
  Bytes& I32(int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return *this;
  }
  Bytes& F64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    return *this;
  }
  Bytes& Str(const std::string& s) {  // code page 932 texts below 0xFFFE bytes
    if (s.size() < 255) {
      out.push_back(static_cast<char>(s.size()));
    } else {
      out += '\xFF';
      out.push_back(static_cast<char>(s.size() & 0xFF));
      out.push_back(static_cast<char>(s.size() >> 8));
    }
    out += s;
    return *this;
  }
  // An extension record: A, C, D, G, I, J, K as the layout places them.
  Bytes& Extension(int subtype, std::string g, double a = 0, int c = 0, int d = 0, int i = 0, int j = 0, int k = 0) {
    I32(128).F64(a).F64(0).I32(c).I32(d).Str("").I32(0).I32(subtype).I32(0).Str(g);
    return I32(0).I32(i).I32(j).I32(k);
  }
};

// A chart file whose annotation records are the given ones: the chart's own
// bytes up to its marks, then these records, no cursors and no item views.
std::string WithRecords(const CPlsDoc& doc, int recordCount, const std::string& records) {
  std::string bytes = WriteDocument(doc);
  // The chart carries one mark with a label found nowhere else.
  const std::string label = "\x08@@MARK@@";
  size_t at = bytes.find(label);
  EXPECT_NE(at, std::string::npos);
  std::string head = bytes.substr(0, at + label.size() + 8 + 20);
  return head + Bytes().I32(recordCount).out + records + Bytes().I32(0).I32(0).out;
}

CPlsDoc& TwoRowChart(CPlsDoc& doc) {
  doc.signals.push_back(CSignal{});
  doc.signals.push_back(CSignal{});
  doc.marks = {{"@@MARK@@", 0, 0, 1, 0, 7, 0}};
  return doc;
}

TEST(DocumentFile, EveryMemberSurvivesAndBytesRepeat) {
  CPlsDoc doc;
  FillRichChart(doc);
  std::string first = WriteDocument(doc);

  CPlsDoc loaded;
  ReadResult result = ReadDocument(loaded, first);
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_EQ(loaded.openFailed, 0);
  EXPECT_EQ(WriteDocument(loaded), first);

  EXPECT_TRUE(loaded.signals == doc.signals);
  EXPECT_EQ(loaded.signals[2].kind, KIND_PATTERN);
  EXPECT_EQ(loaded.signals[4].name, "SIN 😀");
  EXPECT_EQ(loaded.marks, doc.marks);
  EXPECT_EQ(loaded.comments, doc.comments);
  EXPECT_EQ(loaded.cursors, doc.cursors);
  EXPECT_EQ(loaded.cursorList, doc.cursorList);
  EXPECT_EQ(loaded.itemViews, doc.itemViews);
  EXPECT_EQ(loaded.printSettings, doc.printSettings);
  EXPECT_EQ(loaded.timeAxis, doc.timeAxis);
  EXPECT_EQ(loaded.ValueLineStyles, doc.ValueLineStyles);
  EXPECT_EQ(loaded.chartFont, doc.chartFont);
  EXPECT_EQ(loaded.hiddenMarkColor, doc.hiddenMarkColor);
  EXPECT_EQ(loaded.hiddenMarkStyle, doc.hiddenMarkStyle);
  EXPECT_EQ(loaded.keepWidthCursorSpan, 1);
  EXPECT_EQ(loaded.applyValueLineStyles, 1);
  EXPECT_EQ(loaded.displayFlags, 5);
  EXPECT_EQ(loaded.viewWidth, 800);
  EXPECT_EQ(loaded.itemHeight, 200);
}

// A change point keeps its value and drawing fields as the number of a
// shared look; whatever a file stores in them, at full width, comes back in
// the same bytes, for looks shared by many change points and for looks of
// one change point each.
TEST(DocumentFile, ChangePointFieldsAtEveryWidthComeBackByteForByte) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const int32_t extremes[] = {kMin, -1, 0, 1, 75, 0x00FFFFFF, kMax};
  CPlsDoc doc;
  CSignal row;
  row.kind = KIND_BUS;
  std::mt19937 random(11);
  for (int i = 0; i < 3000; ++i) {
    const auto pick = [&] { return i < 1000 ? extremes[random() % 7] : static_cast<int32_t>(random()); };
    EdgeLook look;
    look.value = pick();
    look.style = EdgeStyle{pick(), pick(), pick(), pick(), pick()};
    SEdge edge(i * 10.0, 0, {}, i % 3 ? "" : std::to_string(i));
    edge.SetLook(look);
    row.edges.push_back(edge);
  }
  doc.signals.push_back(row);
  const std::string bytes = WriteDocument(doc);

  CPlsDoc loaded;
  ASSERT_TRUE(ReadDocument(loaded, bytes).ok());
  ASSERT_EQ(loaded.signals[0].edges.size(), row.edges.size());
  for (size_t i = 0; i < row.edges.size(); ++i) {
    ASSERT_EQ(loaded.signals[0].edges[i].Look(), row.edges[i].Look()) << i;
    ASSERT_EQ(loaded.signals[0].edges[i].LookId(), row.edges[i].LookId()) << i;
  }
  EXPECT_EQ(WriteDocument(loaded), bytes);
}

TEST(DocumentFile, EmptyChartLayout) {
  CPlsDoc doc;
  std::string bytes = WriteDocument(doc);
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("Pulsor4\0", 8));
  // itemWidth, itemHeight, no rows, no marks, eleven annotation records.
  std::string expected = Bytes().I32(384).I32(140).I32(0).I32(0).I32(11).out;
  EXPECT_NE(bytes.find(expected), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 8), std::string(8, '\0'));  // no cursors, no item views

  CPlsDoc loaded;
  ASSERT_TRUE(ReadDocument(loaded, bytes).ok());
  EXPECT_EQ(WriteDocument(loaded), bytes);
}

TEST(DocumentFile, StringLengthPrefixes) {
  // The chart font's face is the first text of the file, at byte 60.
  struct Case {
    size_t length;
    std::string prefix;
  } cases[] = {
      {0, "\x00"},
      {254, "\xFE"},
      {255, std::string("\xFF\xFF\x00", 3)},
      {0xFFFD, "\xFF\xFD\xFF"},
      {0xFFFE, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
  };
  for (const Case& c : cases) {
    CPlsDoc doc;
    doc.chartFont.face = std::string(c.length, 'f');
    std::string bytes = WriteDocument(doc);
    EXPECT_EQ(bytes.substr(60, c.prefix.size()), c.prefix) << c.length;
    CPlsDoc loaded;
    ASSERT_TRUE(ReadDocument(loaded, bytes).ok());
    EXPECT_EQ(loaded.chartFont.face.size(), c.length);
  }
}

TEST(DocumentFile, TextsWithoutCodePage932CodeTravelAsUtf16) {
  CPlsDoc doc;
  doc.chartFont.face = "a€";
  std::string bytes = WriteDocument(doc);
  EXPECT_EQ(bytes.substr(60, 8), std::string("\xFF\xFE\xFF\x02" "a\x00\xAC\x20", 8));
  CPlsDoc loaded;
  ASSERT_TRUE(ReadDocument(loaded, bytes).ok());
  EXPECT_EQ(loaded.chartFont.face, "a€");

  doc.chartFont.face = "日本";  // code page 932 holds these: two bytes each
  bytes = WriteDocument(doc);
  EXPECT_EQ(bytes.substr(60, 5), "\x04\x93\xFA\x96\x7B");
}

TEST(DocumentFile, MagicAndFormatDigit) {
  CPlsDoc doc;
  FillRichChart(doc);
  std::string good = WriteDocument(doc);
  for (char digit : {'3', '5', '0'}) {
    std::string bytes = good;
    bytes[6] = digit;
    CPlsDoc loaded;
    ReadResult result = ReadDocument(loaded, bytes);
    EXPECT_EQ(result.status, ReadStatus::NotAChart) << digit;
    EXPECT_EQ(result.message, msg::OpenFailed);
    EXPECT_EQ(loaded.openFailed, 2);
    EXPECT_TRUE(loaded.signals.empty());  // left reset
  }
  std::string wrongName = good;
  wrongName[1] = 'a';
  CPlsDoc loaded;
  EXPECT_EQ(ReadDocument(loaded, wrongName).status, ReadStatus::NotAChart);
  std::string noTerminator = good;
  noTerminator[7] = 'x';
  EXPECT_EQ(ReadDocument(loaded, noTerminator).status, ReadStatus::NotAChart);
}

TEST(DocumentFile, EveryTruncationIsReportedNeverACrash) {
  CPlsDoc doc;
  FillRichChart(doc);
  std::string bytes = WriteDocument(doc);
  for (size_t length = 0; length < bytes.size(); ++length) {
    CPlsDoc loaded;
    ReadResult result = ReadDocument(loaded, std::string_view(bytes).substr(0, length));
    ASSERT_EQ(result.status, ReadStatus::Damaged) << "cut at " << length;
    EXPECT_EQ(result.message, msg::FileDamaged);
  }
}

TEST(DocumentFile, DamagedBytesAnywhereNeverCrash) {
  CPlsDoc doc;
  FillRichChart(doc);
  const std::string bytes = WriteDocument(doc);
  // Every byte in turn set to values that make lengths and counts huge,
  // negative or zero; the reader must report or read, never overrun.
  for (size_t at = 8; at < bytes.size(); ++at) {
    for (char value : {'\xFF', '\x00', '\x7F', '\x80'}) {
      std::string damaged = bytes;
      damaged[at] = value;
      CPlsDoc loaded;
      ReadResult result = ReadDocument(loaded, damaged);
      ASSERT_TRUE(result.ok() || result.status == ReadStatus::Damaged) << "byte " << at;
    }
  }
}

TEST(DocumentFile, HugeCountsAreDamageNotAllocation) {
  CPlsDoc doc;
  TwoRowChart(doc);
  std::string bytes = WriteDocument(doc);
  // The row count follows itemWidth and itemHeight.
  size_t at = bytes.find(Bytes().I32(384).I32(140).I32(2).out);
  ASSERT_NE(at, std::string::npos);
  for (int32_t count : {0x7FFFFFFF, -1, 1000}) {
    std::string broken = bytes;
    std::string n = Bytes().I32(count).out;
    broken.replace(at + 8, 4, n);
    CPlsDoc loaded;
    EXPECT_EQ(ReadDocument(loaded, broken).status, ReadStatus::Damaged) << count;
  }
  // A text length beyond the end of the file.
  std::string longText = bytes;
  longText[60] = '\xFF';
  longText.replace(61, 2, "\xF0\xFF");
  CPlsDoc loaded;
  EXPECT_EQ(ReadDocument(loaded, longText).status, ReadStatus::Damaged);
}

TEST(DocumentFile, PatternRowsComeFromRecord130) {
  CPlsDoc doc;
  TwoRowChart(doc);
  struct Case {
    std::string list;
    int kind0, kind1;
  } cases[] = {
      {"1", KIND_SIGNAL, KIND_PATTERN},
      {"0,1", KIND_PATTERN, KIND_PATTERN},
      {"7,1,-1,x", KIND_SIGNAL, KIND_PATTERN},  // out of range and junk are ignored
      {"", KIND_SIGNAL, KIND_SIGNAL},
  };
  for (const Case& c : cases) {
    CPlsDoc loaded;
    ASSERT_TRUE(ReadDocument(loaded, WithRecords(doc, 1, Bytes().Extension(130, c.list).out)).ok()) << c.list;
    EXPECT_EQ(loaded.signals[0].kind, c.kind0) << c.list;
    EXPECT_EQ(loaded.signals[1].kind, c.kind1) << c.list;
  }
}

TEST(DocumentFile, ExtensionRecordRules) {
  CPlsDoc doc;
  TwoRowChart(doc);
  doc.frameColor = 0x445566;
  doc.frameStyle = 1;
  doc.signals.Mutable(1).expression = "A&B";

  // No extension records at all: members keep their reset values, and the
  // hidden-range mark takes the frame's colour and style.
  CPlsDoc bare;
  ASSERT_TRUE(ReadDocument(bare, WithRecords(doc, 0, "")).ok());
  EXPECT_EQ(bare.hiddenMarkColor, 0x445566);
  EXPECT_EQ(bare.hiddenMarkStyle, 1);
  EXPECT_EQ(bare.ValueLineStyles, ValueLineStyleTable{});

  std::string styles38;
  for (int i = 0; i < 38; ++i) styles38 += (i ? std::string(kListSeparator) : "") + "5";
  std::string styles39 = styles38 + std::string(kListSeparator) + "7";
  Bytes records;
  records.Extension(128, styles38, 0, 0, 0, 0, 0, 1)  // too short: table stays
      .Extension(129, "deg", 5e-7, 2, 0, 1, 1)        // tiny width reads as 0
      .Extension(132, "1" + std::string(kListSeparator) + "1")
      .Extension(131, "10MHz")                        // fewer parts than rows
      .Extension(136, "", 0, 0x0000FF, 2)
      .Extension(99, "ignored");
  records.I32(5).F64(1).F64(2).I32(3).I32(4).Str("shape").I32(0xFF).I32(2).I32(1).Str("").I32(12).I32(400).I32(0).I32(0);
  CPlsDoc loaded;
  ASSERT_TRUE(ReadDocument(loaded, WithRecords(doc, 7, records.out)).ok());
  EXPECT_EQ(loaded.ValueLineStyles, ValueLineStyleTable{});
  EXPECT_EQ(loaded.applyValueLineStyles, 1);
  EXPECT_EQ(loaded.timeAxis.scaleUnitWidth, 0.0);
  EXPECT_EQ(loaded.timeAxis.scaleUnitText, "deg");
  EXPECT_EQ(loaded.timeAxis.scaleUnitMode, 2);
  EXPECT_EQ(loaded.keepTriggerCursorSpan, 1);
  EXPECT_EQ(loaded.signals[0].quickUpdate, 0);  // no formula, so no quick update
  EXPECT_EQ(loaded.signals[1].quickUpdate, 1);
  EXPECT_EQ(loaded.signals[0].periodText, "10MHz");
  EXPECT_EQ(loaded.signals[1].periodText, "");
  EXPECT_EQ(loaded.hiddenMarkColor, 0x0000FF);
  EXPECT_EQ(loaded.hiddenMarkStyle, 2);
  ASSERT_EQ(loaded.comments.size(), 1u);
  EXPECT_EQ(loaded.comments[0].type, 5);
  EXPECT_EQ(loaded.comments[0].text, "shape");

  CPlsDoc full;
  ASSERT_TRUE(ReadDocument(full, WithRecords(doc, 1, Bytes().Extension(128, styles39).out)).ok());
  EXPECT_EQ(full.ValueLineStyles[0], (LineStyleEntry{5, 5, 5}));
  EXPECT_EQ(full.ValueLineStyles[12], (LineStyleEntry{5, 5, 7}));
}

TEST(DocumentFile, SaveIsAtomicAndLoadReadsItBack) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("pulsor-docfile-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string path = (dir / "chart.pzt").string();

  CPlsDoc doc;
  FillRichChart(doc);
  std::string message;
  ASSERT_TRUE(SaveDocumentFile(doc, path, &message)) << message;
  CPlsDoc loaded;
  ASSERT_TRUE(LoadDocumentFile(loaded, path).ok());
  EXPECT_TRUE(loaded.signals == doc.signals);

  // A save into a folder that does not exist fails, says so, and leaves
  // nothing behind.
  std::string bad = (dir / "missing" / "chart.pzt").string();
  EXPECT_FALSE(SaveDocumentFile(doc, bad, &message));
  EXPECT_NE(message.find(msg::FileNotWritten), std::string::npos);
  EXPECT_FALSE(LoadDocumentFile(loaded, bad).ok());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pulsor
