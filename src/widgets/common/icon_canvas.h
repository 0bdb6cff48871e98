#pragma once

#include <QColor>
#include <QPixmap>
#include <functional>

class QPainter;
class QPainterPath;

// The one canvas of our painted icons: a transparent square at the screen's pixel ratio.
namespace icons {

// Paints on a square of the icon's side s, antialiased.
QPixmap painted(int size, const std::function<void(QPainter&, qreal s)>& paint);

// Paints on a square of side 24, scaled to the icon's size, with a round pen of the colour.
QPixmap lines(int size, const QColor& color, const std::function<void(QPainter&)>& paint,
              qreal penWidth = 2.0);

// Fills a shape in the colour, without an outline.
void fill(QPainter& painter, const QPainterPath& shape, const QColor& color);

}  // namespace icons
