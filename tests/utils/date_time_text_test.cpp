/*
 * Checks that toDateTimeText writes a moment as local time in ISO form with three digits of
 * milliseconds and no zone.
 */
#include "utils/date_time_text.h"

#include <QTest>
#include <QTimeZone>

class DateTimeTextTest : public QObject {
    Q_OBJECT

  private slots:
    void localTimeWithMilliseconds_data() {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("expected");
        QTest::newRow("milliseconds")
            << QDateTime(QDate(2025, 3, 4), QTime(7, 5, 9, 120)) << "2025-03-04T07:05:09.120";
        QTest::newRow("midnight") << QDateTime(QDate(2025, 3, 16), QTime(0, 0))
                                  << "2025-03-16T00:00:00.000";
        QTest::newRow("last second of the year")
            << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)) << "2024-12-31T23:59:59.000";
        // Short numbers are filled with zeros: the year 987 becomes 0987 and 6 ms becomes .006.
        QTest::newRow("small year")
            << QDateTime(QDate(987, 1, 2), QTime(3, 4, 5, 6)) << "0987-01-02T03:04:05.006";
    }

    void localTimeWithMilliseconds() {
        QFETCH(QDateTime, moment);
        QFETCH(QString, expected);
        QCOMPARE(toDateTimeText(moment), expected);
    }

    void otherZonesAreWrittenInLocalTime() {
        const QDateTime local(QDate(2025, 7, 1), QTime(12, 30, 15, 5));
        // Both sides are the same moment held in different zones, so equal texts show that the
        // value is converted to local time before it is written.
        QCOMPARE(toDateTimeText(local.toUTC()), toDateTimeText(local));
        QCOMPARE(toDateTimeText(local.toTimeZone(QTimeZone("Asia/Tokyo"))), toDateTimeText(local));
    }
};

QTEST_GUILESS_MAIN(DateTimeTextTest)
#include "date_time_text_test.moc"
