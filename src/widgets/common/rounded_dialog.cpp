#include "widgets/common/rounded_dialog.h"

#include <QPainter>
#include <QScreen>

#include "widgets/common/theme.h"

RoundedDialog::RoundedDialog(QWidget* parent, qreal radius, bool closesOnOutsideTap)
    : QDialog(parent), radius_(radius) {
    // A popup closes itself on a press outside it, and the press goes no further.
    setWindowFlags(closesOnOutsideTap ? Qt::Popup | Qt::FramelessWindowHint
                                      : Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
}

void RoundedDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::grey300, 1));
    painter.setBrush(theme::cardWhite);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}

void RoundedDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    fitToWindow();
}

void RoundedDialog::fitToWindow() {
    const QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area =
        host ? host->geometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (!area.isValid()) {
        return;
    }
    // Taller contents scroll inside the dialog, which always fits the window.
    constexpr int margin = 16;
    setMaximumHeight(area.height() - 2 * margin);
    if (height() > maximumHeight()) {
        resize(width(), maximumHeight());
    }
    move(area.center() - rect().center());
}
