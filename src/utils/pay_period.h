#pragma once

#include <QDate>
#include <QDateTime>

// A half-month pay period: the 1st to the 15th, or the 16th to the last day of the month.
struct PayPeriod {
    QDateTime start;  // 00:00:00.000 of the first day
    QDateTime end;    // 23:59:59.000 of the last day
};

PayPeriod currentPayPeriod(QDate today);
