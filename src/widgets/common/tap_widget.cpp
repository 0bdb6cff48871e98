/*
 * Remembers a left press in pressed_ until the release decides whether it was a tap.
 */
#include "widgets/common/tap_widget.h"

#include <QMouseEvent>

void TapWidget::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    // Accepting keeps the press from the parent and brings the release here.
    event->accept();
}

void TapWidget::mouseReleaseEvent(QMouseEvent* event) {
    const bool tap = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->pos());
    pressed_ = false;
    if (tap) {
        emit tapped();
    }
}
