/*
 * Draws each icon as a few strokes in a lambda handed to lines() with the wanted size and colour.
 * The coordinates stay the same for every size, between 2 and 22 around a centre of 12, so a new
 * icon should keep to that range. Shapes used by more than one icon are helpers that draw on the
 * painter they are given.
 */
#include "widgets/common/action_icons.h"

#include <QPainter>
#include <QPainterPath>

#include "widgets/common/icon_canvas.h"

namespace icons {

namespace {

// y grows downwards, so a tip at 9 between ends at 15 points up, and the swapped values point
// down.
void chevron(QPainter& p, bool up) {
    const qreal y1 = up ? 15 : 9;
    const qreal y2 = up ? 9 : 15;
    p.drawPolyline(QPolygonF({QPointF(6, y1), QPointF(12, y2), QPointF(18, y1)}));
}

// The line at y 10 closes off the calendar's head; the space below it stays free for what an icon
// adds there.
void calendarFrame(QPainter& p) {
    p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
    p.drawLine(QPointF(3.5, 10), QPointF(20.5, 10));
    p.drawLine(QPointF(8, 3), QPointF(8, 7));
    p.drawLine(QPointF(16, 3), QPointF(16, 7));
}

}  // namespace

QPixmap plus(int size, const QColor& color) {
    return lines(
        size, color,
        [](QPainter& p) {
            p.drawLine(QPointF(12, 5), QPointF(12, 19));
            p.drawLine(QPointF(5, 12), QPointF(19, 12));
        },
        2.5);
}

QPixmap arrowBack(int size, const QColor& color) {
    return lines(size, color, [](QPainter& p) {
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        // The middle point is the shaft's left end, so head and shaft meet in one tip.
        p.drawPolyline(QPolygonF({QPointF(11, 6), QPointF(5, 12), QPointF(11, 18)}));
    });
}

QPixmap pencil(int size, const QColor& color) {
    return lines(size, color, [](QPainter& p) {
        p.drawPolygon(QPolygonF({QPointF(4, 20), QPointF(5, 15.5), QPointF(16, 4.5),
                                 QPointF(19.5, 8), QPointF(8.5, 19)}));
        // Both ends lie on the long edges of the body, so the line crosses it exactly from side to
        // side.
        p.drawLine(QPointF(13.5, 7), QPointF(17, 10.5));
    });
}

QPixmap bin(int size, const QColor& color) {
    return lines(size, color, [](QPainter& p) {
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        // Left open: both ends rest on the lid line at y 6.5, which closes the handle.
        p.drawPolyline(
            QPolygonF({QPointF(9, 6.5), QPointF(9.5, 3.5), QPointF(14.5, 3.5), QPointF(15, 6.5)}));
        p.drawPolygon(
            QPolygonF({QPointF(6, 6.5), QPointF(7, 20.5), QPointF(17, 20.5), QPointF(18, 6.5)}));
        p.drawLine(QPointF(10, 10), QPointF(10, 17));
        p.drawLine(QPointF(14, 10), QPointF(14, 17));
    });
}

QPixmap eye(int size, const QColor& color) {
    return lines(size, color, [](QPainter& p) {
        QPainterPath outline;
        outline.moveTo(2, 12);
        // A quadratic curve goes only halfway to its control point: with y 2 and 22 the lids reach
        // 7 and 17, which leaves room around the pupil from 9 to 15.
        outline.quadTo(12, 2, 22, 12);
        outline.quadTo(12, 22, 2, 12);
        p.drawPath(outline);
        p.drawEllipse(QPointF(12, 12), 3, 3);
    });
}

QPixmap calendar(int size, const QColor& color) {
    return lines(size, color, [](QPainter& p) { calendarFrame(p); });
}

QPixmap calendarBusy(int size, const QColor& color) {
    return lines(size, color, [](QPainter& p) {
        calendarFrame(p);
        // The cross is centred on (12, 15), inside the frame's lower part.
        p.drawLine(QPointF(9.5, 12.5), QPointF(14.5, 17.5));
        p.drawLine(QPointF(14.5, 12.5), QPointF(9.5, 17.5));
    });
}

QPixmap search(int size, const QColor& color) {
    return lines(size, color, [](QPainter& p) {
        p.drawEllipse(QPointF(10, 10), 6, 6);
        // The rim at 45 degrees lies near 14.24, so the handle starts right at the glass.
        p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
    });
}

QPixmap close(int size, const QColor& color) {
    return lines(size, color, [](QPainter& p) {
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    });
}

QPixmap chevronUp(int size, const QColor& color) {
    return lines(size, color, [](QPainter& p) { chevron(p, true); });
}

QPixmap emptyCircle(int size, const QColor& color) {
    return lines(size, color, [](QPainter& p) { p.drawEllipse(QPointF(12, 12), 9, 9); });
}

QPixmap errorCircle(int size, const QColor& color) {
    return lines(size, color, [](QPainter& p) {
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 7.5), QPointF(12, 13));
        // A point is as large as the pen is wide, so the dot matches the stroke above it.
        p.drawPoint(QPointF(12, 16.5));
    });
}

}  // namespace icons
