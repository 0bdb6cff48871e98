/*
 * Formats dates and times through one shared locale, so their names do not follow the system
 * language.
 */
#include "utils/clock_texts.h"

namespace clock_texts {

const QLocale& usEnglish() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// AP in the pattern makes hh count from 01 to 12, so midnight gives "12:00:00 AM".
QString time(const QTime& time) {
    return usEnglish().toString(time, QStringLiteral("hh:mm:ss AP"));
}

QString longDate(const QDate& date) {
    return usEnglish().toString(date, QStringLiteral("dddd, d MMMM yyyy"));
}

QString shortTime(const QTime& time) {
    return usEnglish().toString(time, QStringLiteral("hh:mm AP"));
}

}  // namespace clock_texts
