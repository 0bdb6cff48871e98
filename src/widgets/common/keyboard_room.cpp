#include "widgets/common/keyboard_room.h"

#include <QApplication>
#include <QInputMethod>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

// Space kept below the field, above the keyboard's top edge, and above it for its label.
constexpr int fieldClearance = 12;
constexpr int labelRoom = 36;

// Qt's keyboard is a window of its own over the whole screen, so the rectangle it reports is
// in the screen's coordinates, whichever window holds the field.
QRect keyboardOnScreen() {
    const QInputMethod* method = QGuiApplication::inputMethod();
    return method->isVisible() ? method->keyboardRectangle().toAlignedRect() : QRect();
}

}  // namespace

KeyboardRoom::KeyboardRoom(QScrollArea* area) : QObject(area), area_(area) {
    QInputMethod* method = QGuiApplication::inputMethod();
    const auto followKeyboard = [this] {
        fitKeyboard(keyboardOnScreen());
    };
    connect(method, &QInputMethod::keyboardRectangleChanged, this, followKeyboard);
    connect(method, &QInputMethod::visibleChanged, this, followKeyboard);
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (!keyboard_.isEmpty()) {
            showFocusedField();
        }
    });
}

void KeyboardRoom::fitKeyboard(const QRect& keyboardOnScreen) {
    keyboard_ = keyboardOnScreen;
    if (keyboardOnScreen.isEmpty() && room_ > 0 &&
        QGuiApplication::mouseButtons() != Qt::NoButton) {
        // A finger on a button took the focus from the field and so the keyboard down: the
        // form stays where it is under the finger until the button has had its click.
        if (!waitingForRelease_) {
            waitingForRelease_ = true;
            qApp->installEventFilter(this);
        }
        return;
    }
    QWidget* form = area_->widget();
    if (form != roomHolder_) {
        // The form was replaced: the new one starts without room.
        roomHolder_ = form;
        holderMargins_ = form ? form->contentsMargins() : QMargins();
        room_ = 0;
    }
    const int room = coveredHeight();
    if (form && room != room_) {
        room_ = room;
        form->setContentsMargins(holderMargins_ + QMargins(0, 0, 0, room));
    }
    if (room > 0) {
        // After the area has laid the taller form out.
        QTimer::singleShot(0, this, &KeyboardRoom::showFocusedField);
    }
}

bool KeyboardRoom::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && waitingForRelease_) {
        waitingForRelease_ = false;
        qApp->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { fitKeyboard(keyboardOnScreen()); });
    }
    return QObject::eventFilter(watched, event);
}

int KeyboardRoom::coveredHeight() const {
    if (keyboard_.isEmpty() || !area_->isVisible()) {
        return 0;
    }
    const QRect viewport(area_->viewport()->mapToGlobal(QPoint(0, 0)), area_->viewport()->size());
    const QRect covered = viewport.intersected(keyboard_);
    return covered.isEmpty() ? 0 : viewport.bottom() + 1 - covered.top();
}

void KeyboardRoom::showFocusedField() {
    QWidget* field = QApplication::focusWidget();
    QWidget* form = area_->widget();
    if (!field || !form || !form->isAncestorOf(field)) {
        return;
    }
    const int visibleHeight = area_->viewport()->height() - coveredHeight();
    if (visibleHeight <= 0) {
        return;
    }
    QScrollBar* bar = area_->verticalScrollBar();
    const QRect place(field->mapTo(form, QPoint(0, 0)), field->size());
    const int top = place.top() - labelRoom;
    const int bottom = place.bottom() + 1 + fieldClearance;
    // The field goes to the top of what the keyboard leaves, with its label: the fields after
    // it come into sight below it, for the next tap.
    bar->setValue(bottom - top > visibleHeight ? bottom - visibleHeight : top);
}

void keepFocusAboveKeyboard(QScrollArea* area) {
    new KeyboardRoom(area);
}
