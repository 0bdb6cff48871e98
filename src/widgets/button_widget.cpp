#include "widgets/button_widget.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include "widgets/common/theme.h"

ButtonWidget::ButtonWidget(const QString& label, const QColor& color, QWidget* parent)
    : QPushButton(label, parent), color_(color) {
    setFont(theme::font(theme::lato, 18, QFont::Bold));
    setCursor(Qt::PointingHandCursor);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(shadow);
}

void ButtonWidget::paintEvent(QPaintEvent* event) {
    constexpr qreal cornerRadius = 12;
    QColor ground = color_;
    if (!isEnabled()) {
        ground = color_.lighter(140);
    } else if (isDown()) {
        ground = color_.darker(115);
    }
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ground);
        painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    }
    QPushButton::paintEvent(event);
}
