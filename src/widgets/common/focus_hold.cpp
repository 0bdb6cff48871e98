#include "widgets/common/focus_hold.h"

#include <QKeyEvent>

FocusHold::FocusHold(QWidget* scope, QWidget* parent) : QWidget(parent), scope_(scope) {
    setFocusPolicy(Qt::StrongFocus);
}

// The window's own focus widget: right after a dialog closes the window may not be active yet.
bool FocusHold::focusInScope() const {
    const QWidget* focused = window()->focusWidget();
    return !focused || scope_->isAncestorOf(focused);
}

void FocusHold::hold() {
    if (holding_) {
        return;
    }
    holding_ = true;
    QWidget* focused = window()->focusWidget();
    focusBefore_ = focused && focused != this && scope_->isAncestorOf(focused) ? focused : nullptr;
    takeFocus();
}

void FocusHold::release() {
    if (!holding_) {
        return;
    }
    holding_ = false;
    if (focusInScope() && focusBefore_ && focusBefore_->isVisible() && focusBefore_->isEnabled()) {
        focusBefore_->setFocus(Qt::OtherFocusReason);
    }
    focusBefore_.clear();
}

// Only on a shown window: a screen still being built has no place in the window's focus chain.
void FocusHold::takeFocus() {
    if (holding_ && isVisible() && !hasFocus()) {
        setFocus(Qt::OtherFocusReason);
    }
}

void FocusHold::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    takeFocus();
}

// Hidden, it lets the focus move on as any widget does.
bool FocusHold::focusNextPrevChild(bool next) {
    return (holding_ && isVisible()) || QWidget::focusNextPrevChild(next);
}

void FocusHold::keyPressEvent(QKeyEvent* event) {
    event->accept();
}

void FocusHold::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
}
