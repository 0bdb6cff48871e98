#include "widgets/common/keyboard_room.h"

#include <QApplication>
#include <QInputMethod>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

// Space kept between the field and the keyboard's top edge (or the area's top edge).
constexpr int fieldClearance = 12;

// Qt's keyboard is a window of its own over the whole screen, so the rectangle it reports is
// in the screen's coordinates, whichever window holds the field.
QRect keyboardOnScreen() {
    const QInputMethod* method = QGuiApplication::inputMethod();
    return method->isVisible() ? method->keyboardRectangle().toAlignedRect() : QRect();
}

}  // namespace

KeyboardRoom::KeyboardRoom(QScrollArea* area) : QObject(area), area_(area) {
    QInputMethod* method = QGuiApplication::inputMethod();
    connect(method, &QInputMethod::keyboardRectangleChanged, this,
            [this] { fitKeyboard(keyboardOnScreen()); });
    connect(method, &QInputMethod::visibleChanged, this,
            [this] { fitKeyboard(keyboardOnScreen()); });
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (!keyboard_.isEmpty()) {
            showFocusedField();
        }
    });
}

void KeyboardRoom::fitKeyboard(const QRect& keyboardOnScreen) {
    keyboard_ = keyboardOnScreen;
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
    const int top = place.top() - fieldClearance;
    const int bottom = place.bottom() + 1 + fieldClearance;
    int value = bar->value();
    if (bottom > value + visibleHeight) {
        value = bottom - visibleHeight;
    }
    if (top < value) {
        value = top;
    }
    bar->setValue(value);
}

void keepFocusAboveKeyboard(QScrollArea* area) {
    new KeyboardRoom(area);
}
