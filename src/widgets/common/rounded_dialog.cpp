/*
 * Paints a dialog's rounded box and keeps it centred over its window. Being shown, or resized
 * while visible, leads to fitToWindow(), which caps the height, moves the dialog and then
 * photographs the window behind its corners. Painting lays those pictures down first and draws the
 * box over them. The order matters, as the pictures are right only for the final size and place.
 */
#include "widgets/common/rounded_dialog.h"

#include <QPainter>
#include <QScreen>
#include <cmath>

#include "widgets/common/theme.h"

namespace {

// The top-left points of the four squares of the given side in the corners of a box.
std::array<QPoint, 4> cornerSquares(QSize box, int side) {
    const int right = box.width() - side;
    const int bottom = box.height() - side;
    return {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)};
}

}  // namespace

RoundedDialog::RoundedDialog(QWidget* parent, qreal radius, bool closesOnOutsideTap)
    : QDialog(parent), radius_(radius) {
    // A popup closes itself on a press outside it, and the press goes no further.
    setWindowFlags(closesOnOutsideTap ? Qt::Popup | Qt::FramelessWindowHint
                                      : Qt::Dialog | Qt::FramelessWindowHint);
    // takeCornersBehind() checks this attribute and grabs nothing when it is set.
    if (!parent) {
        setAttribute(Qt::WA_TranslucentBackground);
    }
    setModal(true);
}

void RoundedDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const std::array<QPoint, 4> corners = cornerSquares(size(), cornersBehind_[0].width());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        painter.drawPixmap(corners.at(i), cornersBehind_.at(i));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::grey300, 1));
    painter.setBrush(theme::cardWhite);
    // The half-pixel inset puts the centre of the one-pixel border on pixel centres, so its
    // straight edges stay crisp and inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}

void RoundedDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    fitToWindow();
}

void RoundedDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A resize before showing needs no work here, since showEvent() fits the dialog anyway.
    if (isVisible()) {
        fitToWindow();
    }
}

QWidget* RoundedDialog::host() const {
    return parentWidget() ? parentWidget()->window() : nullptr;
}

void RoundedDialog::fitToWindow() {
    const QWidget* window = host();
    const QRect area =
        window ? window->geometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (!area.isValid()) {
        return;
    }
    // Taller contents scroll inside the dialog, which always fits the window.
    constexpr int margin = 16;
    // A window 600 high caps the dialog at 568, which leaves about 16 above and below.
    setMaximumHeight(area.height() - 2 * margin);
    if (height() > maximumHeight()) {
        resize(width(), maximumHeight());
    }
    move(area.center() - rect().center());
    takeCornersBehind();
}

void RoundedDialog::takeCornersBehind() {
    QWidget* window = host();
    if (!window || testAttribute(Qt::WA_TranslucentBackground)) {
        return;
    }
    // A radius of 12.5 gives squares of 14, enough to hold the whole curve and its softened edge.
    const int side = static_cast<int>(std::ceil(radius_)) + 1;
    // grab() takes the window's own coordinates, while the dialog's geometry is on the screen.
    const QPoint origin = window->mapFromGlobal(geometry().topLeft());
    const std::array<QPoint, 4> corners = cornerSquares(size(), side);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        cornersBehind_.at(i) = window->grab(QRect(origin + corners.at(i), QSize(side, side)));
    }
    update();
}
