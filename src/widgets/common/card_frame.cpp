#include "widgets/common/card_frame.h"

#include <QPainter>

CardFrame::CardFrame(int radius, QWidget* parent) : QWidget(parent), radius_(radius) {
    // The shadow lies inside the widget's margins, so children never cover it.
    setContentsMargins(shadowSpread, shadowSpread / 2, shadowSpread, shadowSpread * 3 / 2);
}

void CardFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF card = QRectF(contentsRect());
    // Layers that grow by one pixel and fade out read as a blurred shadow, a little below the card.
    for (int layer = shadowSpread; layer > 0; --layer) {
        const qreal alpha = 2.4 * (shadowSpread - layer + 1) / shadowSpread;
        painter.setBrush(QColor(0, 0, 0, qRound(alpha * 2)));
        painter.drawRoundedRect(card.adjusted(-layer, -layer + 4, layer, layer + 4),
                                radius_ + layer, radius_ + layer);
    }
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card, radius_, radius_);
}
