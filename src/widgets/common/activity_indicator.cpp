/*
 * Paints a three-quarter ring whose start a timer moves on, the timer running from the show event
 * to the hide event.
 */
#include "widgets/common/activity_indicator.h"

#include <QPainter>

ActivityIndicator::ActivityIndicator(const QColor& color, int diameter, QWidget* parent)
    : QWidget(parent), color_(color) {
    setFixedSize(diameter, diameter);
    frames_.setInterval(16);
    // 6 degrees every 16 ms make a full turn in 60 ticks, about a second.
    connect(&frames_, &QTimer::timeout, this, [this] { setAngle(angle_ + 6); });
}

void ActivityIndicator::setColor(const QColor& color) {
    color_ = color;
    update();
}

void ActivityIndicator::setAngle(int degrees) {
    angle_ = degrees % 360;
    update();
}

void ActivityIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = width() / 9.0;
    painter.setPen(QPen(color_, pen, Qt::SolidLine, Qt::RoundCap));
    // Half the pen falls outside the arc's path, so the inset keeps the stroke unclipped.
    const QRectF ring = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    // drawArc counts sixteenths of a degree, anticlockwise; the minus makes the turn clockwise.
    painter.drawArc(ring, -angle_ * 16, 270 * 16);
}

void ActivityIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    frames_.start();
}

void ActivityIndicator::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    frames_.stop();
}
