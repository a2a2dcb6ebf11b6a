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
bool PrintPages(QBuffer& buffer, CPlsDoc& doc, const std::string& title) {
  QPdfWriter pdf(&buffer);
  pdf.setTitle(QString::fromStdString(title));
  pdf.setPageLayout(QPageLayout(StoredPageSize(doc.printSettings), StoredOrientation(doc.printSettings),
                                QMarginsF(0, 0, 0, 0)));
  QPainter painter(&pdf);
  if (!painter.isActive()) return false;
  const PageTexts texts{PrintDateTime(), title};
  return PrintChartOn(painter, pdf, doc, texts) > 0;
}

bool IsPictureSuffix(const QString& suffix) { return suffix == "png" || suffix == "svg" || suffix == "pdf"; }

QString SuffixOf(const std::string& output) {
  return QFileInfo(QString::fromStdString(output)).suffix().toLower();
}

// What drawing a picture changes of the chart: the view's size and time
// axis, the clocks (extended to the picture's right edge) and the print
// settings. All of it comes back when the picture is done, so the chart
// open in the editor is not touched.
class KeptChart {
 public:
  explicit KeptChart(CPlsDoc& doc)
      : doc_(doc),
        viewWidth_(doc.viewWidth),
        viewHeight_(doc.viewHeight),
        axis_(doc.timeAxis),
        rows_(doc.signals),
        print_(doc.printSettings) {}
  ~KeptChart() {
    doc_.viewWidth = viewWidth_;
    doc_.viewHeight = viewHeight_;
    doc_.timeAxis = axis_;
    doc_.signals = rows_;
    doc_.printSettings = print_;
  }
  KeptChart(const KeptChart&) = delete;
  KeptChart& operator=(const KeptChart&) = delete;

 private:
  CPlsDoc& doc_;
  int32_t viewWidth_;
  int32_t viewHeight_;
  TimeAxis axis_;
  RowList rows_;
  PrintSettings print_;
};

bool Fail(std::string* message, std::string text) {
  if (message) *message = std::move(text);
  return false;
}

// Draws the picture into `bytes`; the chart's view is already set.
bool DrawPicture(QByteArray& bytes, CPlsDoc& doc, const QString& suffix, const std::string& title) {
  const int w = doc.viewWidth, h = doc.viewHeight;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (suffix == "png") {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    Paint(image, doc, false);
    return image.save(&buffer, "PNG");
  }
  if (suffix == "svg") {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(w, h));
    svg.setViewBox(QRect(0, 0, w, h));
    svg.setTitle(QString::fromStdString(title));
    Paint(svg, doc, true);
    return !bytes.isEmpty();
  }
  QPdfWriter pdf(&buffer);
  pdf.setResolution(72);  // one chart pixel is one point
  pdf.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Point));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  Paint(pdf, doc, true);
  return !bytes.isEmpty();
}

}  // namespace

bool RenderDocument(CPlsDoc& doc, const std::string& output, const RenderOptions& options, std::string* message) {
  std::unique_ptr<QApplication> app = EnsureApplication();
  const QString suffix = SuffixOf(output);
  double from = 0, to = 0;
  if (options.pages && suffix != "pdf") return Fail(message, "--pages writes a PDF: OUT must end in .pdf");
  if (!options.pages && !options.range.empty() && !ParseRange(options.range, from, to)) {
    return Fail(message, "--range wants FROM:TO, two different times such as 100ns:20us");
  }
  if (!options.pages && !IsPictureSuffix(suffix)) return Fail(message, "OUT must end in .png, .svg or .pdf");

  KeptChart kept(doc);
  doc.signals.RefreshSummaries();
  // The picture is made in memory and saved like a chart, so a full or
  // read-only disk never leaves a half-written file in place of the old one.
  QByteArray bytes;
  if (options.pages) {
    if (options.monochrome) doc.printSettings.monochrome = 1;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!PrintPages(buffer, doc, options.title)) return Fail(message, "could not print " + output);
    buffer.close();
  } else {
    doc.viewWidth = options.width > 0 ? options.width : AutomaticSide(doc.viewWidth);
    if (!options.range.empty()) {
      FitRange(doc, doc.timeAxis.originTime + std::min(from, to), doc.timeAxis.originTime + std::max(from, to));
    } else if (options.fit) {
      FitWholeChart(doc);
    }
    doc.viewHeight = options.height > 0 ? options.height : ChartHeight(doc);
    doc.ExtendClocks(XToTime(doc, doc.viewWidth));
    if (!DrawPicture(bytes, doc, suffix, options.title)) return Fail(message, "could not draw " + output);
  }
  std::string error;
  if (!WriteFileAtomically(output, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &error)) {
    return Fail(message, error);
  }
  return true;
}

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

  // What the command line got wrong is a usage error; RenderDocument checks
  // the same and says it the same way.
  const QString suffix = SuffixOf(output);
  double from = 0, to = 0;
  const bool usable = options.pages ? suffix == "pdf"
                                    : (options.range.empty() || ParseRange(options.range, from, to)) &&
                                          IsPictureSuffix(suffix);
  RenderOptions named = options;
  if (named.title.empty()) named.title = QFileInfo(QString::fromStdString(input)).fileName().toStdString();
  std::string message;
  if (!RenderDocument(doc, output, named, &message)) {
    err << "pulsor render: " << message << "\n";
    return usable ? kExitFailed : kExitUsage;
  }
  return kExitOk;
}

}  // namespace pulsor
