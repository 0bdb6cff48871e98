#include "widgets/button_widget.h"

#include <QPainter>

#include "widgets/common/cached_drop_shadow.h"
#include "widgets/common/theme.h"

ButtonWidget::ButtonWidget(const QString& label, const QColor& color, QWidget* parent)
    : QPushButton(label, parent), color_(color) {
    setFont(theme::fonts::button());
    setCursor(Qt::PointingHandCursor);
    // The ground is an opaque rounded box of the button's size whatever its colour or state, so
    // its shadow is blurred once per size.
    setGraphicsEffect(new CachedDropShadow(8, QPointF(0, 2), QColor(0, 0, 0, 70), this));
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
