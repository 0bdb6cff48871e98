/*
 * Draws a ring whose arc grows with progress, and wraps it in a widget of fixed size with a text
 * in the middle. The widget keeps the ring's values in its painter_ member; a change to them asks
 * for a repaint, which moves the origin inwards so that the strokes just fit.
 */
#include "widgets/common/progressbar.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

#include "widgets/common/theme.h"

QGradientStops GradientCircularProgressPainter::shiftGradient() {
    return {{0.0, theme::ringStart}, {0.5, theme::ringMiddle}, {1.0, theme::ringEnd}};
}

void GradientCircularProgressPainter::paint(QPainter& painter, const QSizeF& size) const {
    const QPointF centre(size.width() / 2, size.height() / 2);
    // The diameter follows the width alone, so the ring fits only a size at least as high as it is
    // wide.
    const double radius = size.width() / 2;
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(theme::grey300, strokeWidth));
    painter.drawEllipse(circle);

    QLinearGradient colours(circle.topLeft(), circle.bottomRight());
    colours.setStops(gradient);
    colours.setSpread(QGradient::PadSpread);
    painter.setPen(QPen(QBrush(colours), strokeWidth, Qt::SolidLine, Qt::RoundCap));
    // Qt counts sixteenths of a degree anticlockwise from 3 o'clock; more than a turn is a
    // full circle.
    const int span = qRound(std::clamp(progress, -1.0, 1.0) * 360 * 16);
    // At 0 only the grey track shows. A progress of 0.25 gives a span of 1440, drawn from the top
    // clockwise to 3 o'clock; a negative progress runs the other way.
    if (span != 0) {
        painter.drawArc(circle, 90 * 16, -span);
    }
    painter.restore();
}

ProgressRingWidget::ProgressRingWidget(int side, QWidget* parent) : QWidget(parent) {
    painter_.gradient = GradientCircularProgressPainter::shiftGradient();
    // Half of each stroke lies outside the ring's square.
    const int stroke = qRound(painter_.strokeWidth);
    // A side of 200 with a stroke of 20 makes a widget of 220, and painting starts 10 in from its
    // edges.
    setFixedSize(side + stroke, side + stroke);
}

void ProgressRingWidget::setProgress(double progress, const QString& text) {
    // An unchanged value costs no repaint, so callers may set it as often as they like.
    if (progress == painter_.progress && text == text_) {
        return;
    }
    painter_.progress = progress;
    text_ = text;
    update();
}

void ProgressRingWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double half = painter_.strokeWidth / 2;
    painter.translate(half, half);
    const QSizeF square(width() - painter_.strokeWidth, height() - painter_.strokeWidth);
    painter_.paint(painter, square);
    painter.setPen(theme::ink);
    painter.setFont(font());
    painter.drawText(QRectF(QPointF(0, 0), square), Qt::AlignCenter, text_);
}
