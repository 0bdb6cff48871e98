#include "widgets/common/keyboard_dismissal.h"

#include <QApplication>
#include <QEvent>
#include <QInputMethod>
#include <QTimer>
#include <QWidget>

namespace {

// The tapped widget is a text field or a part of one (the viewport of a multi-line field).
bool isInTextField(const QWidget* widget) {
    for (; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        if (widget->testAttribute(Qt::WA_InputMethodEnabled)) {
            return true;
        }
    }
    return false;
}

}  // namespace

KeyboardDismissal::KeyboardDismissal(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

bool KeyboardDismissal::eventFilter(QObject* watched, QEvent* event) {
    // On the release: a button pressed above the keyboard has had its click before the form
    // drops back into the room the keyboard leaves.
    if (event->type() != QEvent::MouseButtonRelease || !watched->isWidgetType()) {
        return false;
    }
    QInputMethod* method = QGuiApplication::inputMethod();
    if (method->isVisible() && !isInTextField(static_cast<QWidget*>(watched))) {
        // After the tapped widget has had its release.
        QTimer::singleShot(0, method, &QInputMethod::hide);
    }
    return false;
}
