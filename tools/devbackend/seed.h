#pragma once

#include <QDateTime>
#include <QSqlDatabase>

// Fills a freshly laid-out database with people, shifts and time-off requests that reach every
// branch of the kiosk. Times are placed relative to `now` (a wall-clock value), so the current
// pay period always has rows and the open shifts started a few hours ago.
void seedDatabase(const QSqlDatabase& db, const QDateTime& now);
