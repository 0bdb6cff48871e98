#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The kiosk's dates and times, always with English (United States) names.
namespace clock_texts {

const QLocale& usEnglish();

// "05:04:00 PM": the clock of the screens' top bars.
QString time(const QTime& time);
// "Tuesday, 4 March 2025".
QString longDate(const QDate& date);
// "05:04 PM".
QString shortTime(const QTime& time);

}  // namespace clock_texts
