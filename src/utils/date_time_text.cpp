#include "utils/date_time_text.h"

#include <QLocale>

// The backend would take three more digits for microseconds when they are not zero; QDateTime
// stops at milliseconds, so they never appear.
QString toDateTimeText(const QDateTime& moment) {
    return QLocale::c().toString(moment.toLocalTime(), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}
