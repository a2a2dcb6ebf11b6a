#include "app/frame/text_measure.h"

#include <QFontMetrics>
#include <QString>

#include "app/platform/qpainter_surface.h"

namespace pulsor {

namespace {

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

int QtTextMeasure::TextWidth(std::string_view text, const FontSpec& font) {
  return QFontMetrics(ToQFont(font)).horizontalAdvance(ToQString(text));
}

int QtTextMeasure::TextHeight(std::string_view text, const FontSpec& font) {
  // One line is as high as the font's line, whatever its characters.
  return QFontMetrics(ToQFont(font)).height();
}

}  // namespace pulsor
