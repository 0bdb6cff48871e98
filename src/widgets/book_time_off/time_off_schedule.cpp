/*
 * Keeps the chosen start and end of a request in order as they are picked one by one. A new start
 * wins and may clear or move the end, while an end that conflicts with the start is refused with
 * an error and the earlier end stays. Times are held as text and compared as minutes of the day,
 * and only when both dates are the same day.
 */
#include "widgets/book_time_off/time_off_schedule.h"

#include <QStringList>

namespace {

// A part of a time text as a decimal integer; nothing for anything else.
std::optional<int> decimal(const QString& part) {
    bool ok = false;
    const int value = part.toInt(&ok, 10);
    // toInt alone would accept surrounding blanks and a leading plus. A minus still passes here
    // and is turned away by the QTime::isValid checks of the callers.
    if (!ok || part.trimmed() != part || part.startsWith(QLatin1Char('+'))) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> minutesOfDay(const QString& text) {
    const auto time = readTimeOfDay(text);
    if (!time) {
        return std::nullopt;
    }
    return time->hour() * 60 + time->minute();
}

}  // namespace

void TimeOffSchedule::pickStartDate(QDate day) {
    startDate = day;
    dateError.reset();
    if (endDate && *endDate < day) {
        endDate.reset();
    }
}

void TimeOffSchedule::pickEndDate(QDate day) {
    if (startDate && day < *startDate) {
        dateError = endBeforeStart;
        return;
    }
    endDate = day;
    dateError.reset();
}

void TimeOffSchedule::pickStartTime(QTime time) {
    startTime = timeOfDayText(time);
    timeError.reset();
    const auto end = minutesOfDay(endTime);
    // On a single day an end that is unreadable or not later than the start moves to one hour
    // after it: picking 14:30 with the end at 14:00 compares 870 with 840 and sets 15:30.
    if (isSameDay() && (!end || time.hour() * 60 + time.minute() >= *end)) {
        endTime = timeOfDayText(QTime((time.hour() + 1) % 24, time.minute()));
    }
}

void TimeOffSchedule::pickEndTime(QTime time) {
    const auto start = minutesOfDay(startTime);
    // Equal times are refused too, so 09:00 to 09:00 on one day sets the error.
    if (isSameDay() && start && *start >= time.hour() * 60 + time.minute()) {
        timeError = endNotAfterStart;
        return;
    }
    endTime = timeOfDayText(time);
    timeError.reset();
}

bool TimeOffSchedule::isSameDay() const {
    return startDate && endDate && *startDate == *endDate;
}

int TimeOffSchedule::calculateDays() const {
    if (!startDate || !endDate) {
        return 0;
    }
    // Both ends count: 3 May to 5 May is two days apart and gives 3.
    return static_cast<int>(startDate->daysTo(*endDate)) + 1;
}

QString timeOfDayText(QTime time) {
    return QStringLiteral("%1:%2:00")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

std::optional<QTime> readTimeOfDay(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 2) {
        return std::nullopt;
    }
    const auto hour = decimal(parts.at(0));
    const auto minute = decimal(parts.at(1));
    if (!hour || !minute || !QTime::isValid(*hour, *minute, 0)) {
        return std::nullopt;
    }
    return QTime(*hour, *minute);
}

std::optional<IsoDateTime> combineDateTime(QDate day, const QString& timeText) {
    const QStringList parts = timeText.split(QLatin1Char(':'));
    if (parts.size() < 2) {
        return std::nullopt;
    }
    const auto hour = decimal(parts.at(0));
    const auto minute = decimal(parts.at(1));
    // Seconds may be absent and then count as 0, but if present they must be valid. "08:15:xx"
    // gives nothing here, although readTimeOfDay reads it as 08:15.
    const auto second = parts.size() >= 3 ? decimal(parts.at(2)) : std::optional<int>(0);
    if (!hour || !minute || !second || !QTime::isValid(*hour, *minute, *second)) {
        return std::nullopt;
    }
    return IsoDateTime(day, QTime(*hour, *minute, *second), false);
}
