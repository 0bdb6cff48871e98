#pragma once

#include <QDate>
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

// Clicks the visible, enabled button of that name; false when there is none.
bool click(QWidget* root, const QString& name);

// Taps the date field of the form and picks the day in the calendar that opens; false when the
// calendar did not open or close.
bool pickDate(QWidget* form, const QString& field, QDate day);
