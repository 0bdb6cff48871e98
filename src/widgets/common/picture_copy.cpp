/*
 * Copies just the overlap of each part with each rectangle of the region.
 */
#include "widgets/common/picture_copy.h"

#include <QPainter>
#include <QPixmap>
#include <QRegion>

void copyPicture(QPainter& painter, const QRegion& region, const QPixmap& picture,
                 std::span<const QRect> parts) {
    const qreal ratio = picture.devicePixelRatio();
    for (const QRect& area : region) {
        painter.setClipRect(area);
        for (const QRect& part : parts) {
            const QRect piece = part & area;
            if (!piece.isEmpty()) {
                // The source is in the picture's own pixels: at ratio 2, a piece at (10, 5) is
                // read from (20, 10).
                painter.drawPixmap(
                    piece, picture,
                    QRectF(QPointF(piece.topLeft()) * ratio, QSizeF(piece.size()) * ratio));
            }
        }
    }
    // This also ends a clip the caller had set.
    painter.setClipping(false);
}
