#include "widgets/common/shadow_card.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One pass of a box blur over the alpha bytes, along rows (step 1) or columns (step width).
void boxBlur(std::vector<int>& alpha, int width, int height, int radius, bool alongRows) {
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    const int step = alongRows ? 1 : width;
    const int window = 2 * radius + 1;
    std::vector<int> line(length);
    for (int l = 0; l < lines; ++l) {
        const int start = alongRows ? l * width : l;
        for (int i = 0; i < length; ++i) {
            line[i] = alpha[start + i * step];
        }
        int sum = 0;
        for (int i = -radius; i <= radius; ++i) {
            sum += (i >= 0 && i < length) ? line[i] : 0;
        }
        for (int i = 0; i < length; ++i) {
            alpha[start + i * step] = sum / window;
            const int leaving = i - radius;
            const int entering = i + radius + 1;
            sum += (entering < length ? line[entering] : 0) - (leaving >= 0 ? line[leaving] : 0);
        }
    }
}

}  // namespace

ShadowCard::ShadowCard(qreal radius, Shadow shadow, QWidget* parent)
    : QWidget(parent), radius_(radius), shadow_(shadow) {
    setContentsMargins(shadowRoom());
}

QMargins ShadowCard::shadowRoom() const {
    const int blur = static_cast<int>(std::ceil(shadow_.blurRadius));
    const int dx = static_cast<int>(std::ceil(std::abs(shadow_.offset.x())));
    const int dy = static_cast<int>(std::ceil(std::abs(shadow_.offset.y())));
    return {blur + dx, blur + dy, blur + dx, blur + dy};
}

QRectF ShadowCard::boxRect() const {
    return QRectF(rect()).marginsRemoved(QMarginsF(shadowRoom()));
}

void ShadowCard::setPadding(int padding) {
    setContentsMargins(shadowRoom() + QMargins(padding, padding, padding, padding));
}

void ShadowCard::resizeEvent(QResizeEvent*) {
    background_ = QPixmap();
}

void ShadowCard::paintEvent(QPaintEvent*) {
    if (background_.isNull() || background_.deviceIndependentSize() != QSizeF(size())) {
        background_ = renderBackground();
    }
    if (background_.isNull()) {
        return;
    }
    // Only the bands with the shadow and the rounded corners come from the picture: blending a
    // picture the size of the card costs more than the rest of a redraw.
    QPainter painter(this);
    const qreal ratio = background_.devicePixelRatio();
    const int corner = static_cast<int>(std::ceil(radius_));
    const QRect box = boxRect().toRect();
    const QRect inner = box.adjusted(corner, corner, -corner, -corner);
    const QList<QRect> bands = {
        QRect(0, 0, width(), inner.top()),
        QRect(0, inner.bottom() + 1, width(), height() - inner.bottom() - 1),
        QRect(0, inner.top(), inner.left(), inner.height()),
        QRect(inner.right() + 1, inner.top(), width() - inner.right() - 1, inner.height()),
    };
    for (const QRect& band : bands) {
        if (!band.isEmpty()) {
            painter.drawPixmap(
                band, background_,
                QRectF(QPointF(band.topLeft()) * ratio, QSizeF(band.size()) * ratio));
        }
    }
    painter.fillRect(inner, Qt::white);
}

QPixmap ShadowCard::renderBackground() const {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (pixels.isEmpty()) {
        return {};
    }
    const QRectF box = boxRect();

    // The shadow: the box's shape, moved by the offset and blurred. Three box passes come close
    // to a Gaussian; sigma follows the usual reading of a blur radius.
    QImage mask(pixels, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(box.translated(shadow_.offset), radius_, radius_);
    }
    const int width = pixels.width();
    const int height = pixels.height();
    std::vector<int> alpha(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const uchar* row = mask.constScanLine(y);
        std::copy(row, row + width, alpha.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    const qreal sigma = (shadow_.blurRadius * 0.57735 + 0.5) * ratio;
    const int passRadius =
        std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(alpha, width, height, passRadius, true);
        boxBlur(alpha, width, height, passRadius, false);
    }
    QImage shade(pixels, QImage::Format_ARGB32_Premultiplied);
    const QColor color = shadow_.color;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(shade.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int a = alpha[static_cast<size_t>(y) * width + x] * color.alpha() / 255;
            row[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), a));
        }
    }

    QPixmap result = QPixmap::fromImage(shade);
    result.setDevicePixelRatio(ratio);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, radius_, radius_);
    return result;
}
