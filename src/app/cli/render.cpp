#include "app/cli/render.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "app/frame/application.h"
#include "app/cli/command_line.h"
#include "app/platform/chart_printer.h"
#include "app/platform/printer_settings.h"
#include "app/platform/qpainter_surface.h"
#include "document/atomic_file.h"
#include "document/chart_ops.h"
#include "document/document_file.h"
#include "document/simple_data_file.h"
#include "model/pixel_limits.h"
#include "model/time_value.h"
#include "view/draw/draw.h"
#include "view/geometry.h"

namespace pulsor {

// Fonts need an application object; the command line may have none yet.
std::unique_ptr<QApplication> EnsureApplication() {
  if (QCoreApplication::instance()) return nullptr;
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "pulsor";
  static char* argv[] = {name, nullptr};
  auto app = std::make_unique<QApplication>(argc, argv);
  SetUpApplication(*app);
  return app;
}

namespace {

// The largest side of a picture that render sizes by itself (from the chart's
// own view width or its rows): a file may hold any width or row height, and
// a picture that size could not even be held in memory. A size given on the
// command line is taken as it is.
constexpr int kMaxAutomaticSide = 32767;

int AutomaticSide(long long side) { return static_cast<int>(std::min<long long>(side, kMaxAutomaticSide)); }

// Tall enough for every row from the first shown one, at their heights as
// drawn.
int ChartHeight(const CPlsDoc& doc) {
  long long height = HeaderHeight(doc);
  for (size_t i = static_cast<size_t>(std::max(0, doc.firstRow)); i < doc.signals.size(); ++i) {
    height += ClampLength(doc.signals[i].rowHeight);
  }
  return AutomaticSide(height + 1);
}

bool ParseRange(const std::string& text, double& from, double& to) {
  size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  return ParseTime(text.substr(0, colon), from) && ParseTime(text.substr(colon + 1), to) && from != to;
}

template <class Device>
void Paint(Device& device, const CPlsDoc& doc, bool vector) {
  QPainter painter(&device);
  QPainterSurface surface(painter, vector);
  DrawOptions options;
  options.printing = true;
  Draw(surface, doc, options);
}

// The printed pages, on the paper the print settings name (A4 portrait
// unless they name another), the whole paper printable.
bool PrintPages(QBuffer& buffer, CPlsDoc& doc, const std::string& input) {
  QPdfWriter pdf(&buffer);
  pdf.setTitle(QFileInfo(QString::fromStdString(input)).fileName());
  pdf.setPageLayout(QPageLayout(StoredPageSize(doc.printSettings), StoredOrientation(doc.printSettings),
                                QMarginsF(0, 0, 0, 0)));
  QPainter painter(&pdf);
  if (!painter.isActive()) return false;
  const PageTexts texts{PrintDateTime(), QFileInfo(QString::fromStdString(input)).fileName().toStdString()};
  return PrintChartOn(painter, pdf, doc, texts) > 0;
}

bool WriteOutput(const QByteArray& bytes, const std::string& output, std::ostream& err) {
  std::string error;
  if (!WriteFileAtomically(output, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &error)) {
    err << "pulsor render: " << error << "\n";
    return false;
  }
  return true;
}

}  // namespace

int RenderChart(const std::string& input, const std::string& output, const RenderOptions& options, std::ostream& err) {
  std::unique_ptr<QApplication> app = EnsureApplication();
  CPlsDoc doc;
  ReadResult result = IsSimpleDataPath(input) ? LoadSimpleDataFile(doc, input) : LoadDocumentFile(doc, input);
  if (result.status == ReadStatus::Empty) {
    err << "pulsor: " << input << ": the file is empty\n";
    return kExitFailed;
  }
  if (!result.ok()) {
    std::string message = result.message;
    std::erase(message, '\r');
    err << "pulsor: " << input << ": " << message << "\n";
    return kExitFailed;
  }

  doc.signals.RefreshSummaries();
  const QString suffix = QFileInfo(QString::fromStdString(output)).suffix().toLower();
  if (options.pages) {
    if (suffix != "pdf") {
      err << "pulsor render: --pages writes a PDF: OUT must end in .pdf\n";
      return kExitUsage;
    }
    if (options.monochrome) doc.printSettings.monochrome = 1;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!PrintPages(buffer, doc, input)) {
      err << "pulsor render: could not print " << output << "\n";
      return kExitFailed;
    }
    buffer.close();
    return WriteOutput(bytes, output, err) ? kExitOk : kExitFailed;
  }
  doc.viewWidth = options.width > 0 ? options.width : AutomaticSide(doc.viewWidth);
  double from = 0, to = 0;
  if (!options.range.empty()) {
    if (!ParseRange(options.range, from, to)) {
      err << "pulsor render: --range wants FROM:TO, two different times such as 100ns:20us\n";
      return kExitUsage;
    }
    FitRange(doc, doc.timeAxis.originTime + std::min(from, to), doc.timeAxis.originTime + std::max(from, to));
  } else if (options.fit) {
    FitChart(doc);
  }
  doc.viewHeight = options.height > 0 ? options.height : ChartHeight(doc);
  doc.ExtendClocks(XToTime(doc, doc.viewWidth));

  // The picture is made in memory and saved like a chart, so a full or
  // read-only disk never leaves a half-written file in place of the old one.
  const int w = doc.viewWidth, h = doc.viewHeight;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  bool drawn = false;
  if (suffix == "png") {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    Paint(image, doc, false);
    drawn = image.save(&buffer, "PNG");
  } else if (suffix == "svg") {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(w, h));
    svg.setViewBox(QRect(0, 0, w, h));
    svg.setTitle(QFileInfo(QString::fromStdString(input)).fileName());
    Paint(svg, doc, true);
    drawn = !bytes.isEmpty();
  } else if (suffix == "pdf") {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(72);  // one chart pixel is one point
    pdf.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    Paint(pdf, doc, true);
    drawn = !bytes.isEmpty();
  } else {
    err << "pulsor render: OUT must end in .png, .svg or .pdf\n";
    return kExitUsage;
  }
  if (!drawn) {
    err << "pulsor render: could not draw " << output << "\n";
    return kExitFailed;
  }
  return WriteOutput(bytes, output, err) ? kExitOk : kExitFailed;
}

}  // namespace pulsor
