#include "shell/screen.h"

#include <QEvent>
#include <QTimer>

#include "utils/log_categories.h"

ViewGuard::ViewGuard(const QWidget* view) : view_(view) {
    for (const QWidget* w = view; w != nullptr; w = w->parentWidget()) {
        if (const auto* screen = qobject_cast<const Screen*>(w)) {
            screen_ = screen;
            onScreen_ = true;
            return;
        }
    }
}

ViewGuard::operator bool() const {
    return view_ && (!onScreen_ || (screen_ && screen_->isMounted()));
}

Screen::Screen(QWidget* parent) : QWidget(parent) {}

void Screen::dispose() {
    if (!mounted_) {
        return;
    }
    mounted_ = false;
    onDispose();
    holdWork(false);
}

void Screen::holdWork(bool holds) {
    if (holdsWork_ == holds) {
        return;
    }
    holdsWork_ = holds;
    if (!holds) {
        emit workReleased();
    }
}

void Screen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) {
        return;
    }
    shown_ = true;
    // The paint request of the first show is already queued, so this runs after that frame.
    QTimer::singleShot(0, this, [this] {
        if (mounted_) {
            afterFirstFrame();
        }
    });
}

bool Screen::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        // What the benchmarks outside the process time a screen by.
        qCDebug(lcApp) << "First frame of" << metaObject()->className();
    }
    return handled;
}
