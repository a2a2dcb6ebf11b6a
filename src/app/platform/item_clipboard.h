#pragma once
// An embedded item on the clipboard: what another application pastes when
// the user copies a part of a chart as an item. The item is drawn the same
// way print draws it, once as a picture and once as a vector drawing, and
// the chart itself goes along for a program that can read it.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <functional>
#include <memory>

#include "view/print/embedded_items.h"

class QMimeData;

namespace pulsor {

// The whole chart as its file holds it.
inline constexpr char kChartMimeType[] = "application/x-pulsor-chart";

// The item drawn at its size (ItemExtent) on white.
QImage ItemImage(CPlsDoc& doc, const ItemBinding& item);
// The same as an SVG drawing.
QByteArray ItemSvg(CPlsDoc& doc, const ItemBinding& item);

// image/png, image/svg+xml and the chart (kChartMimeType) of `item`.
std::unique_ptr<QMimeData> ItemMimeData(CPlsDoc& doc, const ItemBinding& item);

// The same for any drawing of `size` pixels (the cursor list's table).
using SurfaceDrawing = std::function<void(DrawSurface&)>;
QImage PictureImage(QSize size, const SurfaceDrawing& draw);
QByteArray PictureSvg(QSize size, const SurfaceDrawing& draw);
std::unique_ptr<QMimeData> PictureMimeData(CPlsDoc& doc, QSize size, const SurfaceDrawing& draw);

}  // namespace pulsor
