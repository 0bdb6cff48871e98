#pragma once

#include <QRect>
#include <span>

class QPainter;
class QPixmap;
class QRegion;

// Copies the parts of picture (a widget's own drawing at its pixel ratio, its top left at the
// widget's) that lie in region, each part to the same place. The raster engine blends a copy
// under a clip of several rectangles span by span, many times slower than within one rectangle,
// so the copy goes one rectangle of the region at a time.
void copyPicture(QPainter& painter, const QRegion& region, const QPixmap& picture,
                 std::span<const QRect> parts);
