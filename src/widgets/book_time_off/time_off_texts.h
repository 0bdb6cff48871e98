#pragma once

#include <QColor>
#include <QString>

#include "utils/iso_date_time.h"

// How the time-off views write dates and codes. Dates use their own fields as read, so a UTC
// value shows its UTC fields.
namespace timeoff {

// 5/3/2025: day, month and year without leading zeros.
QString formatDateOnly(const IsoDateTime& moment);
// 5/3/2025 09:05
QString formatDateTime(const IsoDateTime& moment);
// The colour of a status key, in any letter case; grey for a key no status has.
QColor statusColor(const QString& key);
QColor priorityColor(int priority);
// "1 day", "3 days"
QString dayCount(int days);

}  // namespace timeoff
