#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "models/time_sheet_row.h"

// The figures of the profile card, computed from plain values so they can be checked alone.
namespace profile_figures {

// The sum of the rows' "hours" ("H:MM" texts) as "H:MM". Rows without usable hours are skipped;
// nothing when a row's hours are unreadable (no object, or "hours" neither text nor absent).
std::optional<QString> totalHours(const QList<TimeSheetRow>& rows);

// The current half-month period as "MMM d - MMM d" (Jan 16 - Jan 31).
QString periodText(QDate today);

struct ShiftProgress {
    double percentage = 0;    // 1.0 after 8 hours; not clamped
    QString hoursAndMinutes;  // "7h 5m"
};

ShiftProgress shiftProgress(const QDateTime& clockInTime, const QDateTime& now);

}  // namespace profile_figures
