#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

#include "utils/iso_date_time.h"

// The dates and times of a request being written, with the rules of each pick: an end before
// the start is refused with a message, a start after the end clears the end, and on a single day
// the end stays after the start. Times are texts "HH:MM:SS"; only hours and minutes compare.
struct TimeOffSchedule {
    static inline const QString endBeforeStart =
        QStringLiteral("End date cannot be before start date");
    static inline const QString endNotAfterStart =
        QStringLiteral("End time must be greater than start time when dates are the same");

    std::optional<QDate> startDate;
    std::optional<QDate> endDate;
    QString startTime = QStringLiteral("09:00:00");
    QString endTime = QStringLiteral("17:00:00");
    std::optional<QString> dateError;
    std::optional<QString> timeError;

    void pickStartDate(QDate day);
    void pickEndDate(QDate day);
    void pickStartTime(QTime time);
    void pickEndTime(QTime time);

    bool isSameDay() const;
    // Whole days from start to end plus one; 0 until both dates are chosen.
    int calculateDays() const;
};

// "HH:MM:00" of a picked time.
QString timeOfDayText(QTime time);
// The hour and minute of a time text ("09:30:00", "9:30"), or nothing when it cannot be read.
std::optional<QTime> readTimeOfDay(const QString& text);
// The local date-time of the day at the time text (hour, minute and, when given, second); nothing
// when a part is not a decimal integer.
std::optional<IsoDateTime> combineDateTime(QDate day, const QString& timeText);
