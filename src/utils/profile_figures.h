#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QString>
#include <optional>

// The figures of the profile card, computed from plain values so they can be checked alone.
namespace profile_figures {

// The sum of the rows' "hours" ("H:MM" texts) as "H:MM". Rows without usable hours are skipped;
// nothing when a row is not an object or its "hours" is neither text nor absent.
std::optional<QString> totalHours(const QJsonArray& rows);

// The current half-month period as "MMM d - MMM d" (Jan 16 - Jan 31).
QString periodText(QDate today);

struct ShiftProgress {
    double percentage = 0;    // 1.0 after 8 hours; not clamped
    QString hoursAndMinutes;  // "7h 5m"
};

ShiftProgress shiftProgress(const QDateTime& clockInTime, const QDateTime& now);

}  // namespace profile_figures
