#include "app/frame/status_images.h"

#include <QPainter>
#include <QPolygon>

namespace pulsor {

namespace {

constexpr int kWidth = 81;
constexpr int kHeight = 16;

QPixmap Blank() {
  QPixmap pixmap(kWidth, kHeight);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// The mouse pointer's arrow, 14 pixels high, with its tip at (x, 1).
void DrawPointer(QPainter& painter, int x) {
  const QPolygon arrow({QPoint(x, 1), QPoint(x, 14), QPoint(x + 3, 11), QPoint(x + 5, 15), QPoint(x + 7, 14),
                        QPoint(x + 5, 10), QPoint(x + 9, 10)});
  painter.setPen(QPen(Qt::white, 1));
  painter.setBrush(Qt::black);
  painter.drawPolygon(arrow);
}

// A horizontal line from x1 to x2 at y with arrowheads at both ends.
void DrawDoubleArrow(QPainter& painter, int x1, int x2, int y) {
  painter.drawLine(x1, y, x2, y);
  painter.drawLine(x1, y, x1 + 3, y - 3);
  painter.drawLine(x1, y, x1 + 3, y + 3);
  painter.drawLine(x2, y, x2 - 3, y - 3);
  painter.drawLine(x2, y, x2 - 3, y + 3);
}

// A width cursor: two ends and the measuring line between them.
void DrawCursorTool(QPainter& painter) {
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(24, 1, 24, 14);
  painter.drawLine(56, 1, 56, 14);
  DrawDoubleArrow(painter, 25, 55, 7);
}

// The shape selection: the pointer and the dotted frame of a selected shape.
void DrawShapeSelect(QPainter& painter) {
  DrawPointer(painter, 24);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
  painter.drawRect(38, 2, 20, 11);
}

// Move mode: arrows in the four directions.
void DrawMoveCross(QPainter& painter) {
  painter.setPen(QPen(Qt::black, 1));
  const int cx = 40, cy = 7;
  DrawDoubleArrow(painter, cx - 7, cx + 7, cy);
  painter.drawLine(cx, cy - 7, cx, cy + 7);
  painter.drawLine(cx, cy - 7, cx - 3, cy - 4);
  painter.drawLine(cx, cy - 7, cx + 3, cy - 4);
  painter.drawLine(cx, cy + 7, cx - 3, cy + 4);
  painter.drawLine(cx, cy + 7, cx + 3, cy + 4);
}

}  // namespace

QPixmap ToolStatusImage(ToolPicture picture) {
  QPixmap pixmap = Blank();
  QPainter painter(&pixmap);
  switch (picture) {
    case ToolPicture::CursorTool: DrawCursorTool(painter); break;
    case ToolPicture::ShapeSelect: DrawShapeSelect(painter); break;
    case ToolPicture::None: DrawPointer(painter, 36); break;
  }
  return pixmap;
}

QPixmap MoveModeStatusImage(bool moveMode) {
  QPixmap pixmap = Blank();
  QPainter painter(&pixmap);
  if (moveMode) {
    DrawMoveCross(painter);
  } else {
    DrawPointer(painter, 36);
  }
  return pixmap;
}

}  // namespace pulsor
