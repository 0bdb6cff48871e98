/*
 * Gives each icon a transparent pixmap whose painter counts in logical units while the pixels
 * follow the screen's ratio; lines() puts a grid of 24 units on top of painted().
 */
#include "widgets/common/icon_canvas.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace icons {

QPixmap painted(int size, const std::function<void(QPainter&, qreal s)>& paint) {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // Size 24 at ratio 1.5 makes 36 by 36 pixels; with the ratio set below, the painter still
    // counts to 24.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, size);
    return pixmap;
}

QPixmap lines(int size, const QColor& color, const std::function<void(QPainter&)>& paint,
              qreal penWidth) {
    return painted(size, [&](QPainter& painter, qreal s) {
        // The pen is scaled too: a width of 2 comes out as 4 on an icon of 48.
        painter.scale(s / 24.0, s / 24.0);
        painter.setPen(QPen(color, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        paint(painter);
    });
}

void fill(QPainter& painter, const QPainterPath& shape, const QColor& color) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(shape);
}

}  // namespace icons
