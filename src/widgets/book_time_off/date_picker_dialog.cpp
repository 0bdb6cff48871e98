#include "widgets/book_time_off/date_picker_dialog.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/book_time_off/picker_buttons.h"
#include "widgets/common/action_icons.h"
#include "widgets/common/icons.h"
#include "widgets/common/theme.h"
#include "widgets/common/touch_target.h"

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
    calendar_->setFont(theme::fonts::lead());
    QTextCharFormat weekend;
    weekend.setForeground(theme::grey900);
    calendar_->setWeekdayTextFormat(Qt::Saturday, weekend);
    calendar_->setWeekdayTextFormat(Qt::Sunday, weekend);
    // Days that cannot be picked look so, in the weeks shown around the range.
    QTextCharFormat outside;
    outside.setForeground(theme::grey400);
    for (int day = 1; day <= 42; ++day) {
        calendar_->setDateTextFormat(first.addDays(-day), outside);
        calendar_->setDateTextFormat(last.addDays(day), outside);
    }
    const auto arrow = [this](const char* name, const QPixmap& icon) {
        if (auto* button = calendar_->findChild<QToolButton*>(QLatin1String(name))) {
            button->setIcon(icon);
            button->setIconSize(QSize(24, 24));
        }
    };
    arrow("qt_calendar_prevmonth", icons::arrowBack(24, theme::cardWhite));
    arrow("qt_calendar_nextmonth", icons::arrowForward(24, theme::cardWhite));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 12);
    column->addWidget(calendar_);
    addPickerButtons(column, this);
}

// Seven columns of 56 points; below the month bar, the day names and six weeks in rows a finger
// hits. Set as the calendar's own minimum, since its size hint does not follow its parts'; at
// the first show, once the style sheet has given the month bar its height.
void DatePickerDialog::showEvent(QShowEvent* event) {
    const auto* bar = calendar_->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
    const auto* days =
        calendar_->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
    const int daysHeight = 7 * touch::minimumTarget + (days ? 2 * days->frameWidth() : 0);
    calendar_->setMinimumSize(7 * 56,
                              (bar ? bar->sizeHint().height() : touch::minimumTarget) + daysHeight);
    RoundedDialog::showEvent(event);
}

QDate DatePickerDialog::selectedDate() const {
    return calendar_->selectedDate();
}

void DatePickerDialog::setSelectedDate(QDate day) {
    calendar_->setSelectedDate(day);
}
