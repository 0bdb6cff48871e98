#include "view_driving.h"

#include <QAbstractButton>
#include <QTest>

#include "widgets/book_time_off/date_picker_dialog.h"

bool click(QWidget* root, const QString& name) {
    QAbstractButton* button = shown<QAbstractButton>(root, name);
    if (!button || !button->isEnabled()) {
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

bool pickDate(QWidget* form, const QString& field, QDate day) {
    if (!click(form, field) || !QTest::qWaitFor([form] { return shown<DatePickerDialog>(form); })) {
        return false;
    }
    DatePickerDialog* picker = shown<DatePickerDialog>(form);
    picker->setSelectedDate(day);
    if (picker->selectedDate() != day || !click(picker, QStringLiteral("pickerOk")) ||
        !QTest::qWaitFor([form] { return !shown<DatePickerDialog>(form); })) {
        return false;
    }
    QTest::qWait(20);  // the form hears the answer from the event loop
    return true;
}
