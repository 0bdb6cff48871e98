#include "widgets/book_time_off/date_picker_dialog.h"

#include <QCalendarWidget>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include "widgets/book_time_off/picker_buttons.h"
#include "widgets/common/theme.h"

DatePickerDialog::DatePickerDialog(QDate opening, QDate first, QDate last, QWidget* parent)
    : RoundedDialog(parent, 16, false), calendar_(new QCalendarWidget) {
    setObjectName(QStringLiteral("datePicker"));
    calendar_->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar_->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    calendar_->setFirstDayOfWeek(Qt::Sunday);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendar_->setGridVisible(false);
    calendar_->setDateRange(first, last);
    calendar_->setSelectedDate(opening);
    calendar_->setFont(theme::latoFont(16));
    // Seven columns and six rows of at least 48 points: days are a finger's target.
    calendar_->setMinimumSize(7 * 56, 7 * 48);
    QTextCharFormat weekend;
    weekend.setForeground(theme::grey900);
    calendar_->setWeekdayTextFormat(Qt::Saturday, weekend);
    calendar_->setWeekdayTextFormat(Qt::Sunday, weekend);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 12);
    column->addWidget(calendar_);
    addPickerButtons(column, this);
}

QDate DatePickerDialog::selectedDate() const {
    return calendar_->selectedDate();
}

void DatePickerDialog::setSelectedDate(QDate day) {
    calendar_->setSelectedDate(day);
}
