/*
 * Turns moments, codes and counts into the texts and colours of the time-off views, with the
 * date-time text built on the date text so that both write a day alike.
 */
#include "widgets/book_time_off/time_off_texts.h"

#include "models/time_off_codes.h"

namespace timeoff {

QString formatDateOnly(const IsoDateTime& moment) {
    const QDate day = moment.date();
    return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

QString formatDateTime(const IsoDateTime& moment) {
    const QTime time = moment.time();
    return QStringLiteral("%1 %2:%3")
        .arg(formatDateOnly(moment))
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QColor statusColor(const QString& key) {
    return QColor::fromRgba(timeOffStatusArgb(key));
}

QColor priorityColor(int priority) {
    return QColor::fromRgba(timeOffPriority(priority).argb);
}

QString dayCount(int days) {
    // Exactly 1 takes the singular, so 0 reads "0 days".
    return QStringLiteral("%1 %2").arg(days).arg(days == 1 ? QStringLiteral("day")
                                                           : QStringLiteral("days"));
}

}  // namespace timeoff
