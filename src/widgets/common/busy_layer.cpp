/*
 * Covers a widget while work runs and keeps the keyboard focus until it ends. setBusy records the
 * focused widget before the layer takes the focus, and gives the focus back after hiding.
 */
#include "widgets/common/busy_layer.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "widgets/common/activity_indicator.h"
#include "widgets/common/theme.h"

BusyLayer::BusyLayer(QWidget* covered) : QWidget(covered) {
    setObjectName(QStringLiteral("busyLayer"));
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new ActivityIndicator(theme::cardWhite, 40), 0, Qt::AlignCenter);
    covered->installEventFilter(this);
    hide();
}

void BusyLayer::setBusy(bool busy) {
    // Done even when the state stays the same, so the layer also rises above children added since.
    setGeometry(parentWidget()->rect());
    raise();
    // isHidden, unlike isVisible, is already false after show() on a screen not yet shown, so a
    // repeated call is recognised there too.
    if (busy == !isHidden()) {
        return;
    }
    if (busy) {
        QWidget* focused = QApplication::focusWidget();
        focusBefore_ = focused && parentWidget()->isAncestorOf(focused) ? focused : nullptr;
        show();
        takeFocus();
        return;
    }
    // Read before hide(), which takes the focus away. If the focus has moved elsewhere meanwhile,
    // it is left there.
    const bool hadFocus = hasFocus();
    hide();
    if (hadFocus && focusBefore_ && focusBefore_->isVisible()) {
        focusBefore_->setFocus(Qt::OtherFocusReason);
    }
    focusBefore_.clear();
}

bool BusyLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

// Only on a shown window: a screen still being built has no place in the window's focus chain.
void BusyLayer::takeFocus() {
    if (isVisible() && !hasFocus()) {
        setFocus(Qt::OtherFocusReason);
    }
}

void BusyLayer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    takeFocus();
}

// Tab and Shift+Tab stay on the layer.
bool BusyLayer::focusNextPrevChild(bool /*next*/) {
    return true;
}

void BusyLayer::keyPressEvent(QKeyEvent* event) {
    // An ignored key event would go on to the covered parent.
    event->accept();
}

void BusyLayer::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
}
