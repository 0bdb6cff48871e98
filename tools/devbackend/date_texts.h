#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The backend keeps local wall-clock times to the second, as the kiosks send them. In memory they
// are QDateTime values marked as UTC, so differences never cross a daylight-saving change.
namespace DateTexts {

// An ISO 8601 date or date-time; one with a zone designator is converted to local time.
std::optional<QDateTime> parseIso(const QString& text);

// "yyyy-MM-ddTHH:mm:ss", the form stored and sent back.
QString isoText(const QDateTime& wallClock);

// "MM/dd/yyyy HH:mm:ss", the form of a record's open-shift start.
QString recordText(const QDateTime& wallClock);

// "HH:mm:ss", the time-of-day texts of time-off records.
QString timeOfDayText(const QDateTime& wallClock);

// Whole hours, a colon and two-digit minutes: 8:30, 0:05.
QString hoursText(qint64 minutes);

// The current local time as a wall-clock value.
QDateTime wallClockNow();

}  // namespace DateTexts
