// The chart as the editor paints it on a raster image, pixel for pixel
// against pictures kept in tests/data/pictures. The charts are drawn at a zoom
// where no two change points share a pixel column, so every segment, slant,
// hatching line, arrow and bus text is drawn on its own; a change to how the
// painters reach the surface must leave these pictures exactly as they are.
//
// After a change that is meant to alter the pictures, write them again with
// PULSOR_WRITE_PICTURES=1 and look at every one before committing.

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <gtest/gtest.h>
#include <string>

#include "app/platform/qpainter_surface.h"
#include "document/document.h"
#include "document/document_file.h"
#include "model/signal.h"
#include "model/waveform_ops.h"
#include "view/draw/draw.h"
#include "view/geometry.h"

namespace pulsor {
namespace {

namespace fs = std::filesystem;

constexpr double ns = 1000;

SEdge Edge(const CSignal& row, double time, int value, std::string text = {}) {
  SEdge edge(time, value, row.RowEdgeStyle());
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

// Every logic value in turn, 10 ns each, with one look changed per row.
CSignal EveryValue(const std::string& name, const std::function<void(SEdge&, int)>& look) {
  CSignal row = Row(KIND_SIGNAL, name);
  row.edges.clear();
  for (int v = 0; v < LOGIC_VALUE_COUNT; ++v) {
    row.edges.push_back(Edge(row, v * 10 * ns, v));
    look(row.edges.back(), v);
  }
  row.edges.push_back(Edge(row, LOGIC_VALUE_COUNT * 10 * ns, LV_L));
  return row;
}

// Rows of every kind and look, 140 ns wide.
void EveryLook(CPlsDoc& doc) {
  doc.viewWidth = 1400;
  doc.viewHeight = 760;
  doc.AppendSignal(Row(KIND_ROW, TimeScaleRowName));

  SignalParams clock;
  clock.kind = KIND_CLOCK;
  clock.name = "CLK";
  clock.period = 20 * ns;
  clock.duty = 50;
  clock.endTime = 140 * ns;
  CSignal clk = MakeSignal(clock);
  GenerateClock(clk, 140 * ns, 0, 140 * ns);
  doc.AppendSignal(clk);

  doc.AppendSignal(EveryValue("SLANT 60", [](SEdge& e, int v) {
    e.SetEdgeAngle(60);
    e.SetArrow(v % 4);
  }));
  doc.AppendSignal(EveryValue("WIDTHS", [](SEdge& e, int v) {
    e.SetEdgeAngle(45 + 5 * v);
    e.SetLineWidth(1 + v % 3);
    e.SetColor(v % 2 ? 0x0000C0 : 0x008000);
  }));
  doc.AppendSignal(EveryValue("STYLES", [](SEdge& e, int v) {
    e.SetEdgeAngle(90);
    e.SetLineStyle(v % 3);
    e.SetLineWidth(v % 2 ? 2 : 1);
  }));
  CSignal smooth = EveryValue("SMOOTH", [](SEdge& e, int) { e.SetEdgeAngle(70); });
  smooth.smoothSlow = 1;
  smooth.rowHeight = 40;
  doc.AppendSignal(smooth);

  CSignal bus = Row(KIND_BUS, "D[15:0]");
  bus.busWidth = 16;
  bus.prefix = "0x";
  bus.edges.clear();
  const char* texts[] = {"3C", "FFFF", "1234 5678 9ABC DEF0", "0", "'7E", ""};
  for (int k = 0; k < 6; ++k) bus.edges.push_back(Edge(bus, k * 12 * ns, LV_BUS, texts[k]));
  bus.edges.push_back(Edge(bus, 72 * ns, LV_X));
  bus.edges.push_back(Edge(bus, 80 * ns, LV_Z));
  bus.edges.push_back(Edge(bus, 90 * ns, LV_H, "FF"));
  bus.edges.push_back(Edge(bus, 95 * ns, LV_BUS, "1"));
  bus.edges.push_back(Edge(bus, 96 * ns, LV_BUS, "2"));
  bus.edges.push_back(Edge(bus, 140 * ns, LV_BUS, "0"));
  bus.rowHeight = 32;
  doc.AppendSignal(bus);

  // Narrow pulses, a few pixels apart but never two in one column.
  CSignal pulses = Row(KIND_SIGNAL, "PULSES");
  pulses.edges.clear();
  for (int k = 0; k < 120; ++k) pulses.edges.push_back(Edge(pulses, 20 * ns + k * 0.5 * ns, k % 2));
  pulses.edges.push_back(Edge(pulses, 140 * ns, LV_L));
  pulses.masks = {{100 * ns, 104 * ns}};
  doc.AppendSignal(pulses);

  CSignal pattern = EveryValue("PATTERN", [](SEdge& e, int) { e.SetEdgeAngle(80); });
  pattern.kind = KIND_PATTERN;
  doc.AppendSignal(pattern);

  SignalParams sine;
  sine.kind = KIND_SINE;
  sine.name = "SINE";
  sine.period = 40 * ns;
  sine.endTime = 140 * ns;
  doc.AppendSignal(MakeSignal(sine));

  FitRange(doc, 0, 140 * ns);
}

QImage Paint(const CPlsDoc& doc) {
  QImage image(doc.viewWidth, doc.viewHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QPainterSurface surface(painter);
  DrawOptions options;
  options.printing = false;
  Draw(surface, doc, options);
  return image;
}

struct Picture {
  const char* name;
  std::function<void(CPlsDoc&)> make;
};

class Pictures : public testing::TestWithParam<Picture> {};

TEST_P(Pictures, PaintAsKept) {
  const Picture& picture = GetParam();
  CPlsDoc doc;
  picture.make(doc);
  const QImage painted = Paint(doc);
  const std::string kept = std::string(PULSOR_TEST_DATA) + "/pictures/" + picture.name + ".png";
  if (std::getenv("PULSOR_WRITE_PICTURES") != nullptr) {
    fs::create_directories(fs::path(kept).parent_path());
    ASSERT_TRUE(painted.save(QString::fromStdString(kept)));
    GTEST_SKIP() << "wrote " << kept;
  }
  const QImage expected = QImage(QString::fromStdString(kept)).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(expected.isNull()) << kept;
  ASSERT_EQ(expected.size(), painted.size());
  long differing = 0;
  std::ostringstream where;
  for (int y = 0; y < painted.height(); ++y) {
    for (int x = 0; x < painted.width(); ++x) {
      if (painted.pixel(x, y) == expected.pixel(x, y)) continue;
      if (differing++ < 8) {
        where << " (" << x << ", " << y << ") " << std::hex << (expected.pixel(x, y) & 0xFFFFFF) << " -> "
              << (painted.pixel(x, y) & 0xFFFFFF) << std::dec;
      }
    }
  }
  if (differing > 0) {
    const fs::path actual = fs::temp_directory_path() / (std::string(picture.name) + "-painted.png");
    painted.save(QString::fromStdString(actual.string()));
    ADD_FAILURE() << differing << " pixels differ, kept -> painted:" << where.str() << "; painted "
                  << actual.string();
  }
}

void FromFile(CPlsDoc& doc, const std::string& name, int width, int height) {
  ASSERT_TRUE(LoadDocumentFile(doc, std::string(PULSOR_SOURCE_DIR) + "/examples/" + name).ok());
  doc.viewWidth = width;
  doc.viewHeight = height;
}

INSTANTIATE_TEST_SUITE_P(
    Charts, Pictures,
    testing::Values(Picture{"every_look", EveryLook},
                    Picture{"example", [](CPlsDoc& doc) { FromFile(doc, "example.pzt", 1200, 600); }},
                    Picture{"bus_cycle", [](CPlsDoc& doc) { FromFile(doc, "bus-cycle.pzt", 1200, 500); }}),
    [](const testing::TestParamInfo<Picture>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pulsor
