#pragma once
// The two pictures of the status bar, 81 x 16 pixels, painted in code: the
// tool picture (pane 1: a cursor tool armed, the shape selection armed, or
// neither) and the move-mode picture (pane 2).

#include <QPixmap>

#include "view/annotations/annotation_commands.h"

namespace pulsor {

QPixmap ToolStatusImage(ToolPicture picture);
QPixmap MoveModeStatusImage(bool moveMode);

}  // namespace pulsor
