/*
 * Sizes the chip to its text and paints it in two layers, the tinted box first and the text in the
 * full colour over it.
 */
#include "widgets/common/code_chip.h"

#include <QPainter>

namespace {
constexpr int paddingX = 8;
constexpr int paddingY = 4;
}  // namespace

CodeChip::CodeChip(const QString& text, const QColor& color, qreal radius, const QFont& font,
                   QWidget* parent)
    : QWidget(parent), text_(text), color_(color), radius_(radius) {
    setFont(font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CodeChip::sizeHint() const {
    const QFontMetrics metrics(font());
    // A text 40 wide in a font 16 high asks for 56 by 24.
    return {metrics.horizontalAdvance(text_) + 2 * paddingX, metrics.height() + 2 * paddingY};
}

void CodeChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ground = color_;
    ground.setAlpha(30);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    // A corner rounds by half the height at most: a radius of 20 on a chip 24 high becomes 12, a
    // pill.
    const qreal corner = std::min(radius_, height() / 2.0);
    painter.drawRoundedRect(QRectF(rect()), corner, corner);
    painter.setPen(color_);
    painter.drawText(rect(), Qt::AlignCenter, text_);
}
