#include "widgets/common/cached_drop_shadow.h"

#include <QPainter>
#include <QPixmap>

// Qt's own blur, exported by QtWidgets for its effects: the same pixels as the effect it replaces.
QT_BEGIN_NAMESPACE
extern Q_WIDGETS_EXPORT void qt_blurImage(QPainter* p, QImage& blurImage, qreal radius,
                                          bool quality, bool alphaOnly, int transposed);
QT_END_NAMESPACE

CachedDropShadow::CachedDropShadow(qreal blurRadius, QPointF offset, QColor color, QObject* parent)
    : QGraphicsEffect(parent), blurRadius_(blurRadius), offset_(offset), color_(color) {}

QRectF CachedDropShadow::boundingRectFor(const QRectF& rect) const {
    return rect.united(
        rect.translated(offset_).adjusted(-blurRadius_, -blurRadius_, blurRadius_, blurRadius_));
}

void CachedDropShadow::sourceChanged(ChangeFlags flags) {
    if (flags & SourceBoundingRectChanged) {
        madeFor_ = QSize();
    }
}

QImage CachedDropShadow::blurredShadow(const QPixmap& pixmap) const {
    QImage shape(pixmap.size(), QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(pixmap.devicePixelRatio());
    shape.fill(0);
    QPainter painter(&shape);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(offset_, pixmap);
    painter.end();

    QImage blurred(shape.size(), QImage::Format_ARGB32_Premultiplied);
    blurred.setDevicePixelRatio(pixmap.devicePixelRatio());
    blurred.fill(0);
    painter.begin(&blurred);
    qt_blurImage(&painter, shape, blurRadius_, false, true, 0);
    painter.end();

    painter.begin(&blurred);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(blurred.rect(), color_);
    return blurred;
}

void CachedDropShadow::draw(QPainter* painter) {
    // The source is drawn from its own pixmap, as Qt's effect does: drawing it with drawSource()
    // left a button blank when a scroll area exposed it strip by strip under X11.
    QPoint at;
    const QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &at, PadToEffectiveBoundingRect);
    if (pixmap.isNull()) {
        return;
    }
    const qreal ratio = pixmap.devicePixelRatio();
    if (pixmap.size() != madeFor_ || ratio != madeAtRatio_) {
        shadow_ = blurredShadow(pixmap);
        madeFor_ = pixmap.size();
        madeAtRatio_ = ratio;
    }
    // Device pixels: neither picture is ever scaled.
    const QTransform restore = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    painter->drawImage(at, shadow_);
    painter->drawPixmap(at, pixmap);
    painter->setWorldTransform(restore);
}
