/*
 * Raises the visible Qt Quick windows whenever the input method reports a change of visibility or
 * of keyboard rectangle while it is shown.
 */
#include "widgets/common/keyboard_on_top.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWindow>

namespace {

// The kiosk's own windows are widget windows; the keyboard's is Qt Quick's.
void raiseKeyboardWindows() {
    for (QWindow* window : QGuiApplication::allWindows()) {
        // Matched by class name, which needs no Qt Quick header here; hidden windows are left
        // alone.
        if (window->isVisible() && window->inherits("QQuickWindow")) {
            window->raise();
        }
    }
}

}  // namespace

KeyboardOnTop::KeyboardOnTop(QObject* parent) : QObject(parent) {
    QInputMethod* method = QGuiApplication::inputMethod();
    const auto raiseWhileShown = [method] {
        if (method->isVisible()) {
            raiseKeyboardWindows();
        }
    };
    connect(method, &QInputMethod::visibleChanged, this, raiseWhileShown);
    connect(method, &QInputMethod::keyboardRectangleChanged, this, raiseWhileShown);
}
