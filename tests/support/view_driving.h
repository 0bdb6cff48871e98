#pragma once

#include <QDate>
#include <QPoint>
#include <QString>
#include <QWidget>

// Finger-like steps on real widgets for view tests.

// The first visible child of that type (and name, when given).
template <typename T>
T* shown(QWidget* root, const QString& name = {}) {
    for (T* child : root->findChildren<T*>(name)) {
        if (child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

// A finger's tap on the widget (at its centre unless given): sent to the window that holds it,
// which hands it to whatever lies on top at that point, a busy layer or a dialog included.
// False when the widget is not on a shown window.
bool tapThroughWindow(QWidget* widget, QPoint at = {});

// A finger's drag from the widget's centre by the given distance, in small steps, through the
// window that holds it; then waits until the flick has come to rest. False when the widget is not
// on a shown window.
bool dragThroughWindow(QWidget* widget, QPoint by);

// Keys as a keyboard types them: to the widget that holds the keyboard focus, whichever it is.
void typeIntoFocus(const QString& text);

// Clicks the visible, enabled button of that name, through its window; false when there is none.
bool click(QWidget* root, const QString& name);

// Taps the date field of the form and picks the day in the calendar that opens; false when the
// calendar did not open or close.
bool pickDate(QWidget* form, const QString& field, QDate day);
