#include "app/dialogs/widgets/line_style_combo.h"

#include <QComboBox>
#include <QPainter>
#include <QPixmap>

#include "view/view_texts.h"

namespace pulsor {

namespace {

// Solid has no text of its own; it is shown as a bar as wide as the dashes.
QIcon SolidBar() {
  QPixmap pixmap(96, 12);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.fillRect(QRect(0, 5, 96, 2), Qt::black);
  return QIcon(pixmap);
}

}  // namespace

void FillLineStyleCombo(QComboBox* combo) {
  combo->clear();
  combo->setIconSize(QSize(96, 12));
  combo->addItem(SolidBar(), QString());
  combo->addItem(QString::fromUtf8(ui::LineStyleDashed));
  combo->addItem(QString::fromUtf8(ui::LineStyleDotted));
  combo->addItem(QString::fromUtf8(ui::LineStyleNone));
}

}  // namespace pulsor
