/*
 * Paints each icon as vector shapes whose coordinates are parts of the icon's side, with y growing
 * downwards, so one drawing serves every size. The functions returning a pixmap pass a lambda to
 * painted(), which makes the canvas and runs the lambda once before it returns. The check mark and
 * the camera are drawn by functions that take a painter and a box, so they can also be placed
 * inside a larger drawing. Later shapes cover earlier ones, so the order of the drawing calls
 * matters.
 */
#include "widgets/common/icons.h"

#include <QPainter>
#include <QPainterPath>

#include "widgets/common/icon_canvas.h"

namespace icons {

void paintCheckMark(QPainter& painter, const QRectF& box, const QColor& color) {
    QPainterPath mark;
    // In a box of 100 by 100 the mark runs from (16, 54) down to (40, 78) and up to (86, 26). The
    // pen follows the width alone.
    mark.moveTo(box.left() + box.width() * 0.16, box.top() + box.height() * 0.54);
    mark.lineTo(box.left() + box.width() * 0.40, box.top() + box.height() * 0.78);
    mark.lineTo(box.left() + box.width() * 0.86, box.top() + box.height() * 0.26);
    painter.setPen(QPen(color, box.width() * 0.13, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(mark);
}

// A camera in outline or filled: body, lens and the bump of the viewfinder.
void paintCamera(QPainter& painter, const QRectF& box, const QColor& color, bool outline) {
    // The box is taken as square: its width also sets the vertical measures.
    const qreal s = box.width();
    const QRectF body(box.left() + s * 0.08, box.top() + s * 0.28, s * 0.84, s * 0.58);
    QPainterPath shape;
    shape.addRoundedRect(body, s * 0.10, s * 0.10);
    shape.addRoundedRect(QRectF(box.left() + s * 0.32, box.top() + s * 0.16, s * 0.36, s * 0.16),
                         s * 0.04, s * 0.04);
    // The bump reaches from 0.16 to 0.32 and the body starts at 0.28, so they overlap. The default
    // odd-even rule would leave that strip as a hole.
    shape.setFillRule(Qt::WindingFill);
    const QPointF lensCentre(body.center().x(), body.center().y() + s * 0.02);
    if (outline) {
        painter.setPen(QPen(color, s * 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        // Simplified, the two rectangles become one outline, without the edges where they overlap.
        painter.drawPath(shape.simplified());
        painter.drawEllipse(lensCentre, s * 0.15, s * 0.15);
        return;
    }
    QPainterPath lens;
    lens.addEllipse(lensCentre, s * 0.17, s * 0.17);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The lens is cut out, so the background shows through; the smaller disc drawn next leaves a
    // clear ring 0.07 wide.
    painter.drawPath(shape.simplified().subtracted(lens));
    painter.drawEllipse(lensCentre, s * 0.10, s * 0.10);
}

QPixmap camera(int size, const QColor& color) {
    return painted(size,
                   [&](QPainter& p, qreal s) { paintCamera(p, QRectF(0, 0, s, s), color, false); });
}

QPixmap checkCircle(int size, const QColor& color) {
    return painted(size, [&](QPainter& p, qreal s) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(0, 0, s, s));
        // The mark's box has a margin of 0.22 on each side: 0.22 + 0.56 + 0.22 = 1. It stays white
        // whatever the disc's colour.
        paintCheckMark(p, QRectF(s * 0.22, s * 0.22, s * 0.56, s * 0.56), Qt::white);
    });
}

QPixmap checkMark(int size, const QColor& color) {
    return painted(size,
                   [&](QPainter& p, qreal s) { paintCheckMark(p, QRectF(0, 0, s, s), color); });
}

QPixmap refresh(int size, const QColor& color) {
    return painted(size, [&](QPainter& p, qreal s) {
        const qreal pen = s * 0.12;
        p.setPen(QPen(color, pen, Qt::SolidLine, Qt::FlatCap));
        const QRectF ring(s * 0.18, s * 0.18, s * 0.64, s * 0.64);
        // Angles are in sixteenths of a degree, anticlockwise from three o'clock: the arc runs
        // from 60 to 350 degrees and leaves a gap of 70 at the right.
        p.drawArc(ring, 60 * 16, 290 * 16);
        QPainterPath head;
        // The head sits on the arc's start, near (0.66, 0.22), and points right into the gap. It
        // comes after the arc because fill() takes the pen away.
        head.moveTo(s * 0.62, s * 0.04);
        head.lineTo(s * 0.92, s * 0.22);
        head.lineTo(s * 0.60, s * 0.40);
        head.closeSubpath();
        fill(p, head, color);
    });
}

QPixmap error(int size, const QColor& color) {
    return painted(size, [&](QPainter& p, qreal s) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
        p.setBrush(Qt::white);
        // The bar ends at 0.58 and the dot starts at 0.64; both are centred on 0.5.
        p.drawRoundedRect(QRectF(s * 0.45, s * 0.24, s * 0.10, s * 0.34), s * 0.04, s * 0.04);
        p.drawEllipse(QRectF(s * 0.445, s * 0.64, s * 0.11, s * 0.11));
    });
}

QPixmap brokenImage(int size, const QColor& color) {
    return painted(size, [&](QPainter& p, qreal s) {
        p.setPen(QPen(color, s * 0.08));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(s * 0.12, s * 0.18, s * 0.76, s * 0.64), s * 0.06, s * 0.06);
        QPainterPath hills;
        // The path stays open and the brush is off, so just the ridge line is drawn.
        hills.moveTo(s * 0.18, s * 0.74);
        hills.lineTo(s * 0.40, s * 0.50);
        hills.lineTo(s * 0.56, s * 0.64);
        hills.lineTo(s * 0.66, s * 0.56);
        hills.lineTo(s * 0.82, s * 0.74);
        p.drawPath(hills);
        // The stroke starts and ends outside the frame, which spans 0.12 to 0.88 across and 0.18
        // to 0.82 down, so it crosses the whole picture.
        p.drawLine(QPointF(s * 0.08, s * 0.08), QPointF(s * 0.92, s * 0.92));
    });
}

QPixmap clock(int size, const QColor& color) {
    return painted(size, [&](QPainter& p, qreal s) {
        p.setPen(QPen(color, s * 0.1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8));
        // Round caps let the two hands meet smoothly at the centre. The long one points to twelve,
        // the short one to about four.
        p.setPen(QPen(color, s * 0.1, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.5, s * 0.5), QPointF(s * 0.5, s * 0.26));
        p.drawLine(QPointF(s * 0.5, s * 0.5), QPointF(s * 0.68, s * 0.6));
    });
}

QPixmap home(int size, const QColor& color) {
    return painted(size, [&](QPainter& p, qreal s) {
        QPainterPath house;
        // Clockwise from the roof's peak. The eaves reach 0.12 past the walls, and the door is a
        // notch in the outline between 0.40 and 0.60, so it stays transparent.
        house.moveTo(s * 0.50, s * 0.12);
        house.lineTo(s * 0.92, s * 0.50);
        house.lineTo(s * 0.80, s * 0.50);
        house.lineTo(s * 0.80, s * 0.88);
        house.lineTo(s * 0.60, s * 0.88);
        house.lineTo(s * 0.60, s * 0.64);
        house.lineTo(s * 0.40, s * 0.64);
        house.lineTo(s * 0.40, s * 0.88);
        house.lineTo(s * 0.20, s * 0.88);
        house.lineTo(s * 0.20, s * 0.50);
        house.lineTo(s * 0.08, s * 0.50);
        house.closeSubpath();
        fill(p, house, color);
    });
}

namespace {

// A chevron through three points given in parts of the icon's side.
QPixmap chevron(int size, const QColor& color, QPointF from, QPointF tip, QPointF to) {
    return painted(size, [&](QPainter& p, qreal s) {
        p.setPen(QPen(color, s * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The points are scaled here: the tip (0.66, 0.50) on an icon of 50 lands at (33, 25).
        p.drawPolyline(QPolygonF({from * s, tip * s, to * s}));
    });
}

}  // namespace

QPixmap chevronRight(int size, const QColor& color) {
    return chevron(size, color, QPointF(0.38, 0.22), QPointF(0.66, 0.50), QPointF(0.38, 0.78));
}

QPixmap chevronDown(int size, const QColor& color) {
    // The points of chevronRight with x and y swapped, so a change to one shape belongs in the
    // other too.
    return chevron(size, color, QPointF(0.22, 0.38), QPointF(0.50, 0.66), QPointF(0.78, 0.38));
}

QPixmap arrowForward(int size, const QColor& color) {
    return painted(size, [&](QPainter& p, qreal s) {
        p.setPen(QPen(color, s * 0.12, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawLine(QPointF(s * 0.16, s * 0.50), QPointF(s * 0.80, s * 0.50));
        // The head's tip is the shaft's end point, and the mitre join keeps it sharp.
        p.drawPolyline(QPolygonF({QPointF(s * 0.52, s * 0.22), QPointF(s * 0.80, s * 0.50),
                                  QPointF(s * 0.52, s * 0.78)}));
    });
}

QPixmap phone(int size, const QColor& color) {
    return painted(size, [&](QPainter& p, qreal s) {
        // A handset: two rounded ends joined by a curved grip.
        QPainterPath handset;
        handset.moveTo(s * 0.20, s * 0.14);
        handset.lineTo(s * 0.36, s * 0.12);
        handset.lineTo(s * 0.44, s * 0.32);
        handset.lineTo(s * 0.34, s * 0.42);
        // The inner side of the grip, from the upper end to the lower one.
        handset.cubicTo(s * 0.40, s * 0.54, s * 0.46, s * 0.60, s * 0.58, s * 0.66);
        handset.lineTo(s * 0.68, s * 0.56);
        handset.lineTo(s * 0.88, s * 0.64);
        handset.lineTo(s * 0.86, s * 0.80);
        handset.cubicTo(s * 0.84, s * 0.88, s * 0.78, s * 0.90, s * 0.70, s * 0.88);
        // The back of the grip, returning from the lower end to the upper one.
        handset.cubicTo(s * 0.40, s * 0.80, s * 0.20, s * 0.60, s * 0.12, s * 0.30);
        // Ends exactly on the starting point, so closing the path adds no visible edge.
        handset.cubicTo(s * 0.10, s * 0.22, s * 0.12, s * 0.16, s * 0.20, s * 0.14);
        handset.closeSubpath();
        fill(p, handset, color);
    });
}

}  // namespace icons
