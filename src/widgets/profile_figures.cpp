/*
 * Turns time sheet rows, a date and a pair of times into the texts and the ratio the card shows.
 * The functions keep no state, and both hour texts take their minutes from the same remainder
 * helper.
 */
#include "widgets/profile_figures.h"

#include <QStringList>

#include "utils/clock_texts.h"
#include "utils/pay_period.h"

namespace profile_figures {

namespace {

// The remainder taken as 0 to 59, also for a negative total.
qint64 minutesOfHour(qint64 minutes) {
    // For -5 the inner remainder is -5, and adding 60 gives 55; for 65 it is 5, and the second
    // remainder removes the added 60.
    return ((minutes % 60) + 60) % 60;
}

int wholeNumberOrZero(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

// "7:45" and "8:30" make 465 + 510 = 975 minutes, so "16:15"; an empty list gives "0:00".
std::optional<QString> totalHours(const QList<TimeSheetRow>& rows) {
    qint64 total = 0;
    for (const TimeSheetRow& row : rows) {
        if (row.hoursUnreadable) {
            return std::nullopt;
        }
        const QString text = row.hours.value_or(QString());
        if (text.isEmpty() || text == QLatin1String("null")) {
            continue;
        }
        const QStringList pieces = text.split(QLatin1Char(':'));
        if (pieces.size() < 2) {
            continue;
        }
        total += wholeNumberOrZero(pieces[0]) * 60LL + wholeNumberOrZero(pieces[1]);
    }
    return QStringLiteral("%1:%2")
        .arg(total / 60)
        .arg(minutesOfHour(total), 2, 10, QLatin1Char('0'));
}

QString periodText(QDate today) {
    const PayPeriod period = currentPayPeriod(today);
    const QString pattern = QStringLiteral("MMM d");
    return clock_texts::usEnglish().toString(period.start.date(), pattern) + QStringLiteral(" - ") +
           clock_texts::usEnglish().toString(period.end.date(), pattern);
}

ShiftProgress shiftProgress(const QDateTime& clockInTime, const QDateTime& now) {
    // Whole minutes, seconds dropped: 425 minutes give about 0.885 and "7h 5m".
    const qint64 minutes = clockInTime.secsTo(now) / 60;
    return {static_cast<double>(minutes) / 480.0,
            QStringLiteral("%1h %2m").arg(minutes / 60).arg(minutesOfHour(minutes))};
}

}  // namespace profile_figures
