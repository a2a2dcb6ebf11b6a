#include "app/frame/pointer_shapes.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "view/input/chart_input.h"

namespace pulsor {

namespace {

constexpr int kSize = 32;

// Strokes a path twice: a white rim, then the black line on it.
void Outline(QPainter& painter, const QPainterPath& path) {
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(path);
  painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.drawPath(path);
}

// A line from a to b with an arrowhead at b.
void AddArrow(QPainterPath& path, QPointF a, QPointF b, double head = 4) {
  path.moveTo(a);
  path.lineTo(b);
  const QPointF d = b - a;
  const double length = std::hypot(d.x(), d.y());
  if (length <= 0) return;
  const QPointF u = d / length;
  const QPointF n(-u.y(), u.x());
  path.moveTo(b - u * head + n * head);
  path.lineTo(b);
  path.lineTo(b - u * head - n * head);
}

// Arrows from the middle out to a and to b.
void AddDoubleArrow(QPainterPath& path, QPointF a, QPointF b) {
  const QPointF middle = (a + b) / 2;
  AddArrow(path, middle, a);
  AddArrow(path, middle, b);
}

// The plain pointer arrow with its tip at (1, 1), scaled to about 16 pixels.
void DrawArrowPointer(QPainter& painter) {
  const QPolygonF arrow({{1, 1}, {1, 17}, {5, 13}, {8, 20}, {10, 19}, {7, 12}, {12, 12}});
  painter.setPen(QPen(Qt::white, 1));
  painter.setBrush(Qt::black);
  painter.drawPolygon(arrow);
}

// A change point: a vertical edge with arrows left and right.
void AddEdgeGrip(QPainterPath& path) {
  path.moveTo(16, 8);
  path.lineTo(16, 24);
  AddDoubleArrow(path, {5, 16}, {27, 16});
}

// The later change points following: two small arrows after the grip.
void AddFollowMark(QPainterPath& path) {
  AddArrow(path, {20, 27}, {25, 27}, 2);
  AddArrow(path, {25, 27}, {30, 27}, 2);
}

// The width a cursor keeps: a bracket with ticks at both ends.
void AddKeepWidthMark(QPainterPath& path) {
  path.moveTo(3, 26);
  path.lineTo(3, 30);
  path.moveTo(3, 28);
  path.lineTo(15, 28);
  path.moveTo(15, 26);
  path.lineTo(15, 30);
}

struct Picture {
  QPixmap pixmap;
  QPoint hotSpot;
};

Picture Paint(int shape) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPainterPath path;
  QPoint hotSpot(16, 16);
  switch (shape) {
    case kPointerResizeColumn:
      path.moveTo(15, 6);
      path.lineTo(15, 26);
      path.moveTo(17, 6);
      path.lineTo(17, 26);
      AddArrow(path, {13, 16}, {4, 16});
      AddArrow(path, {19, 16}, {28, 16});
      break;
    case kPointerResizeRow:
      path.moveTo(6, 15);
      path.lineTo(26, 15);
      path.moveTo(6, 17);
      path.lineTo(26, 17);
      AddArrow(path, {16, 13}, {16, 4});
      AddArrow(path, {16, 19}, {16, 28});
      break;
    case kPointerFollowEdge:
      AddEdgeGrip(path);
      AddFollowMark(path);
      break;
    case kPointerKeepWidthEdge:
      AddEdgeGrip(path);
      AddKeepWidthMark(path);
      break;
    case kPointerKeepWidthFollowEdge:
      AddEdgeGrip(path);
      AddKeepWidthMark(path);
      AddFollowMark(path);
      break;
    case kPointerMoveMode:
      DrawArrowPointer(painter);
      hotSpot = {1, 1};
      AddDoubleArrow(path, {15, 24}, {29, 24});
      AddDoubleArrow(path, {22, 17}, {22, 31});
      break;
    case kPointerMoveRow:
      path.addRect(8, 12, 16, 8);
      AddArrow(path, {16, 12}, {16, 3});
      AddArrow(path, {16, 20}, {16, 29});
      break;
    case kPointerMoveMark:
      AddDoubleArrow(path, {3, 16}, {29, 16});
      AddDoubleArrow(path, {16, 3}, {16, 29});
      break;
    case kPointerCursorEnd:
      path.moveTo(16, 3);
      path.lineTo(16, 29);
      path.moveTo(3, 16);
      path.lineTo(29, 16);
      path.addEllipse(QPointF(16, 16), 5, 5);
      break;
    case kPointerShapeSelect:
      DrawArrowPointer(painter);
      hotSpot = {1, 1};
      for (int x = 14; x < 30; x += 4) {
        path.moveTo(x, 20);
        path.lineTo(x + 2, 20);
        path.moveTo(x, 30);
        path.lineTo(x + 2, 30);
      }
      for (int y = 20; y < 30; y += 4) {
        path.moveTo(14, y);
        path.lineTo(14, y + 2);
        path.moveTo(29, y);
        path.lineTo(29, y + 2);
      }
      break;
    default:
      painter.end();
      return {};
  }
  Outline(painter, path);
  painter.end();
  return {pixmap, hotSpot};
}

const Picture& CachedPicture(int shape) {
  // Painted once per shape and kept for the run.
  static QHash<int, Picture> pictures;
  auto it = pictures.find(shape);
  if (it == pictures.end()) it = pictures.insert(shape, Paint(shape));
  return *it;
}

}  // namespace

QPixmap PointerPicture(int shape) { return CachedPicture(shape).pixmap; }

QCursor PointerCursor(int shape) {
  if (shape == kPointerEdit) return QCursor(Qt::IBeamCursor);
  const Picture& picture = CachedPicture(shape);
  if (picture.pixmap.isNull()) return QCursor(Qt::ArrowCursor);
  return QCursor(picture.pixmap, picture.hotSpot.x(), picture.hotSpot.y());
}

}  // namespace pulsor
