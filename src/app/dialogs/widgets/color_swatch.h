#pragma once
// Colours as the chart stores them (0x00BBGGRR) on the buttons that choose
// them: a swatch icon, and the stored value of a chosen QColor.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <cstdint>

#include "app/platform/qpainter_surface.h"

namespace pulsor {

inline QIcon ColorSwatch(int32_t bgr, QSize size = QSize(32, 14)) {
  QPixmap pixmap(size);
  pixmap.fill(ToQColor(bgr));
  return QIcon(pixmap);
}

inline int32_t BgrOf(const QColor& color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

}  // namespace pulsor
