#pragma once

#include <QJsonArray>
#include <QString>

// How many entries of a list from outside the kiosk keeps: a person reads no more, and a longer
// list only costs the screen its time and memory.
inline constexpr qsizetype kMaxTimeSheetRows = 500;
inline constexpr qsizetype kMaxSupervisors = 500;
inline constexpr qsizetype kMaxAgencies = 500;
// The list call asks for ten a page; a backend that ignores that still gets no more than this.
inline constexpr qsizetype kMaxTimeOffRequestsPerPage = 100;

// The first maxEntries of list; logs a line naming what when it had to cut.
QJsonArray cappedList(const QJsonArray& list, qsizetype maxEntries, const QString& what);
