/*
 * Finds the half-month around a day, in local time: 2025-02-20 gives February 16 to 28.
 */
#include "utils/pay_period.h"

PayPeriod currentPayPeriod(QDate today) {
    const bool secondHalf = today.day() > 15;
    const QDate first(today.year(), today.month(), secondHalf ? 16 : 1);
    const QDate last(today.year(), today.month(), secondHalf ? today.daysInMonth() : 15);
    return PayPeriod{QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(23, 59, 59))};
}
