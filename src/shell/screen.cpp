#include "shell/screen.h"

#include <QEvent>
#include <QTimer>

#include "utils/log_categories.h"

namespace {

const Screen* screenOf(const QWidget* view) {
    for (const QWidget* w = view; w != nullptr; w = w->parentWidget()) {
        if (const auto* screen = qobject_cast<const Screen*>(w)) {
            return screen;
        }
    }
    return nullptr;
}

}  // namespace

ViewGuard::ViewGuard(const QWidget* view) : view_(view) {}

// The screen is looked up when asked, not when taken: a view made before it was placed (a camera
// view that starts opening in its constructor) lies on a screen by the time its wait ends.
ViewGuard::operator bool() const {
    if (!view_) {
        return false;
    }
    const Screen* screen = screenOf(view_);
    return !screen || screen->isMounted();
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
