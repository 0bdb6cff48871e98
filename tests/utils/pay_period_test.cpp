/*
 * Checks that currentPayPeriod gives the half month around a day: the 1st to the 15th, or the 16th
 * to the end of the month. The rows stand on both sides of the border and in months of 28, 29, 30
 * and 31 days.
 */
#include "utils/pay_period.h"

#include <QTest>

class PayPeriodTest : public QObject {
    Q_OBJECT

  private slots:
    void halfMonthAroundToday_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("the 1st") << QDate(2025, 3, 1) << QDate(2025, 3, 1) << QDate(2025, 3, 15);
        QTest::newRow("the 15th") << QDate(2025, 3, 15) << QDate(2025, 3, 1) << QDate(2025, 3, 15);
        QTest::newRow("the 16th") << QDate(2025, 3, 16) << QDate(2025, 3, 16) << QDate(2025, 3, 31);
        QTest::newRow("the 31st") << QDate(2025, 3, 31) << QDate(2025, 3, 16) << QDate(2025, 3, 31);
        // The second half ends with the month's own length, here the 29th; the next row, a plain
        // year, ends on the 28th.
        QTest::newRow("leap February")
            << QDate(2024, 2, 16) << QDate(2024, 2, 16) << QDate(2024, 2, 29);
        QTest::newRow("plain February")
            << QDate(2025, 2, 20) << QDate(2025, 2, 16) << QDate(2025, 2, 28);
        QTest::newRow("April") << QDate(2025, 4, 30) << QDate(2025, 4, 16) << QDate(2025, 4, 30);
        QTest::newRow("December") << QDate(2024, 12, 20) << QDate(2024, 12, 16)
                                  << QDate(2024, 12, 31);
    }

    void halfMonthAroundToday() {
        QFETCH(QDate, today);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const PayPeriod period = currentPayPeriod(today);
        QCOMPARE(period.start, QDateTime(first, QTime(0, 0, 0, 0)));
        // The end is the last whole second of the day with zero milliseconds, not 23:59:59.999.
        QCOMPARE(period.end, QDateTime(last, QTime(23, 59, 59, 0)));
    }
};

QTEST_GUILESS_MAIN(PayPeriodTest)
#include "pay_period_test.moc"
