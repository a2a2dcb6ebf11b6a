#include "document/document_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <streambuf>

#include "chart_fixture.h"

namespace pulsor {
namespace {

// A stream that keeps what it is given and remembers the largest piece.
class PieceCounter : public std::streambuf {
 public:
  std::string text;
  std::streamsize largest = 0;
  int pieces = 0;

 protected:
  std::streamsize xsputn(const char* data, std::streamsize n) override {
    text.append(data, static_cast<size_t>(n));
    largest = std::max(largest, n);
    ++pieces;
    return n;
  }
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) xsputn(reinterpret_cast<const char*>(&c), 1);
    return c;
  }
};

TEST(DocumentJson, ALargeChartIsWrittenInSmallPiecesAsItIsMade) {
  CPlsDoc doc;
  testing::FillRichChart(doc);
  CSignal row;
  row.kind = KIND_SIGNAL;
  row.name = "many";
  for (int i = 0; i < 200000; ++i) {
    SEdge edge;
    edge.time = i * 1000.0;
    edge.SetValue(i % 2);
    row.edges.push_back(edge);
  }
  doc.AppendSignal(row);

  PieceCounter sink;
  std::ostream out(&sink);
  WriteDocumentJson(doc, out);
  ASSERT_TRUE(out.good());
  EXPECT_EQ(sink.text, DocumentToJson(doc));
  EXPECT_GT(sink.text.size(), size_t{4} << 20);
  // Never more than a block and the one value that crossed its end.
  EXPECT_LT(sink.largest, std::streamsize{1} << 17);
  EXPECT_GT(sink.pieces, 40);
}

}  // namespace
}  // namespace pulsor
