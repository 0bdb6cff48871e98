/*
 * Drives widgets by sending mouse events to their native window instead of to the widget itself,
 * so Qt's own hit testing decides who receives them. pickDate() builds on click(), which builds on
 * tapThroughWindow(), and a false from a lower step ends the steps above it.
 */
#include "view_driving.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScroller>
#include <QTest>
#include <QWindow>

#include "widgets/book_time_off/date_picker_dialog.h"

bool tapThroughWindow(QWidget* widget, QPoint at) {
    QWindow* window = widget && widget->isVisible() ? widget->window()->windowHandle() : nullptr;
    if (!window) {
        return false;
    }
    // A finger first drags a widget below the fold into sight.
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        // Goes from the innermost scroll area outwards, and before the point is mapped, since
        // scrolling moves the widget within the window.
        if (auto* area = qobject_cast<QScrollArea*>(parent)) {
            area->ensureWidgetVisible(widget, 0, 0);
        }
    }
    // A null point is (0, 0), so passing that also means the centre; for a widget of 200 by 40
    // this is (99, 19).
    const QPoint point = at.isNull() ? widget->rect().center() : at;
    QTest::mouseClick(window, Qt::LeftButton, {},
                      window->mapFromGlobal(widget->mapToGlobal(point)));
    return true;
}

bool dragThroughWindow(QWidget* widget, QPoint by) {
    QWindow* window = widget && widget->isVisible() ? widget->window()->windowHandle() : nullptr;
    if (!window) {
        return false;
    }
    const QPoint start = window->mapFromGlobal(widget->mapToGlobal(widget->rect().center()));
    constexpr int steps = 20;
    constexpr int stepMs = 15;
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    // A finger takes its time: the scroller follows it on its own timer.
    for (int step = 1; step <= steps; ++step) {
        QTest::qWait(stepMs);
        // Each position is worked out from the start, so rounding doesn't add up: for by = (0,
        // -100), step 1 is 5 pixels up and step 20 the full 100.
        QTest::mouseMove(window, start + by * step / steps, stepMs);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + by, stepMs);
    // Waits for every active scroller, not just this widget's, and gives false when one is still
    // moving at the timeout.
    return QTest::qWaitFor([] { return QScroller::activeScrollers().isEmpty(); });
}

void typeIntoFocus(const QString& text) {
    // A null widget makes QTest pick the focus widget; the cast chooses the QWidget overload over
    // the QWindow one.
    QTest::keyClicks(static_cast<QWidget*>(nullptr), text);
}

bool click(QWidget* root, const QString& name) {
    QAbstractButton* button = shown<QAbstractButton>(root, name);
    // The enabled state is checked here because a tap reports true even when the button ignores
    // it.
    return button && button->isEnabled() && tapThroughWindow(button);
}

bool pickDate(QWidget* form, const QString& field, QDate day) {
    // The dialog is looked up among the form's descendants, both here and when waiting for it to
    // close.
    if (!click(form, field) || !QTest::qWaitFor([form] { return shown<DatePickerDialog>(form); })) {
        return false;
    }
    DatePickerDialog* picker = shown<DatePickerDialog>(form);
    picker->setSelectedDate(day);
    // The day is read back before confirming, so a date the picker did not take ends in false
    // instead of a wrong choice.
    if (picker->selectedDate() != day || !click(picker, QStringLiteral("pickerOk")) ||
        !QTest::qWaitFor([form] { return !shown<DatePickerDialog>(form); })) {
        return false;
    }
    QTest::qWait(20);  // the form hears the answer from the event loop
    return true;
}
