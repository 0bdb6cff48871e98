/*
 * Converts between texts and wall-clock values. Parsed and current times pass through
 * asWallClock(), which drops milliseconds and marks the local fields as UTC; the formatting
 * functions then print those fields without any zone conversion.
 */
#include "date_texts.h"

namespace DateTexts {

namespace {

QDateTime asWallClock(const QDate& date, const QTime& time) {
    return QDateTime(date, QTime(time.hour(), time.minute(), time.second()), Qt::UTC);
}

}  // namespace

std::optional<QDateTime> parseIso(const QString& text) {
    const QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    // No zone in the text means its fields are already local. At UTC+2, "08:00:00" stays 08:00:00,
    // while "08:00:00Z" goes on below and becomes 10:00:00.
    if (parsed.timeSpec() == Qt::LocalTime) {
        return asWallClock(parsed.date(), parsed.time());
    }
    const QDateTime local = parsed.toLocalTime();
    return asWallClock(local.date(), local.time());
}

QString isoText(const QDateTime& wallClock) {
    return wallClock.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QString recordText(const QDateTime& wallClock) {
    return wallClock.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
}

QString timeOfDayText(const QDateTime& wallClock) {
    return wallClock.toString(QStringLiteral("HH:mm:ss"));
}

// 510 minutes give 510 / 60 = 8 and 510 % 60 = 30, so "8:30"; 5 minutes give "0:05".
QString hoursText(qint64 minutes) {
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QDateTime wallClockNow() {
    const QDateTime now = QDateTime::currentDateTime();
    return asWallClock(now.date(), now.time());
}

}  // namespace DateTexts
