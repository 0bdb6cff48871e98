#include "app/screen.h"

#include <QTimer>

Screen::Screen(QWidget* parent) : QWidget(parent) {}

void Screen::dispose() {
    if (!mounted_) {
        return;
    }
    mounted_ = false;
    onDispose();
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
