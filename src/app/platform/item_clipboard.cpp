#include "app/platform/item_clipboard.h"

#include <QBuffer>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>

#include "app/platform/qpainter_surface.h"
#include "document/document_file.h"

namespace pulsor {

namespace {

// A picture is never empty, even for an item whose extent is.
QSize ItemSize(CPlsDoc& doc, const ItemBinding& item) {
  const TextExtent extent = ItemExtent(doc, item);
  return QSize(std::max(1, extent.width), std::max(1, extent.height));
}

}  // namespace

QImage PictureImage(QSize size, const SurfaceDrawing& draw) {
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QPainterSurface surface(painter);
  draw(surface);
  return image;
}

QByteArray PictureSvg(QSize size, const SurfaceDrawing& draw) {
  size = size.expandedTo(QSize(1, 1));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  {
    QPainter painter(&svg);
    QPainterSurface surface(painter, true);
    draw(surface);
  }
  return bytes;
}

std::unique_ptr<QMimeData> PictureMimeData(CPlsDoc& doc, QSize size, const SurfaceDrawing& draw) {
  auto data = std::make_unique<QMimeData>();
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  PictureImage(size, draw).save(&buffer, "PNG");
  data->setData(QStringLiteral("image/png"), png);
  data->setData(QStringLiteral("image/svg+xml"), PictureSvg(size, draw));
  // The chart file's bytes and nothing else: the whole chart, whose item
  // list ends with the record of the part just copied (a reader finds the
  // part by that record's name, as a linked item does).
  const std::string chart = WriteDocument(doc);
  data->setData(QString::fromLatin1(kChartMimeType), QByteArray(chart.data(), static_cast<qsizetype>(chart.size())));
  return data;
}

QImage ItemImage(CPlsDoc& doc, const ItemBinding& item) {
  return PictureImage(ItemSize(doc, item), [&](DrawSurface& surface) { DrawItem(surface, doc, item); });
}

QByteArray ItemSvg(CPlsDoc& doc, const ItemBinding& item) {
  return PictureSvg(ItemSize(doc, item), [&](DrawSurface& surface) { DrawItem(surface, doc, item); });
}

std::unique_ptr<QMimeData> ItemMimeData(CPlsDoc& doc, const ItemBinding& item) {
  return PictureMimeData(doc, ItemSize(doc, item), [&](DrawSurface& surface) { DrawItem(surface, doc, item); });
}

}  // namespace pulsor
