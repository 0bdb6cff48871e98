/*
 * Checks the sum of time sheet hours, the label of a half month and the progress of a shift. The
 * hours go as JSON rows through readTimeSheetRowList() into totalHours(), which gives no value at
 * all for malformed rows. The other two functions get their dates and times as arguments, so the
 * results do not depend on the day of the run.
 */
#include "widgets/profile_figures.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// Puts each value under "hours" in its own JSON type, so that texts, null and numbers can all be
// tried.
QJsonArray rowsWithHours(const QJsonArray& hours) {
    QJsonArray rows;
    for (const QJsonValue& value : hours) {
        rows.append(QJsonObject{{"hours", value}, {"punchType", "Hourly"}});
    }
    return rows;
}

}  // namespace

class ProfileFiguresTest : public QObject {
    Q_OBJECT

  private slots:
    void totalHoursAddsTheRowsThatCarryHours_data() {
        QTest::addColumn<QJsonArray>("rows");
        QTest::addColumn<QString>("total");
        QTest::newRow("no rows") << QJsonArray() << "0:00";
        // 8:30 and 7:45 make 16:15; the text "null" is passed over and is no error.
        QTest::newRow("null text skipped") << rowsWithHours({"8:30", "7:45", "null"}) << "16:15";
        QTest::newRow("no colon adds nothing") << rowsWithHours({"9", "1:05"}) << "1:05";
        QTest::newRow("seconds ignored") << rowsWithHours({"1:30:00"}) << "1:30";
        QTest::newRow("blanks and empty")
            << rowsWithHours({" 2 : 05 ", "", QJsonValue()}) << "2:05";
        // Only the unreadable side of the colon counts as zero: "x:15" gives 0:15 and "3:y" gives
        // 3:00.
        QTest::newRow("unreadable pieces count as zero")
            << rowsWithHours({"x:15", "3:y"}) << "3:15";
        QTest::newRow("missing key") << QJsonArray{QJsonObject{{"punchType", "IN"}}} << "0:00";
        // Minutes carry into the hours, but the hours do not wrap at 24: 59 + 2 = 61 minutes add
        // 1:01 to the 23 hours.
        QTest::newRow("over a day") << rowsWithHours({"23:59", "0:02"}) << "24:01";
    }

    void totalHoursAddsTheRowsThatCarryHours() {
        QFETCH(QJsonArray, rows);
        QFETCH(QString, total);
        QCOMPARE(profile_figures::totalHours(readTimeSheetRowList(rows)),
                 std::optional<QString>(total));
    }

    void totalHoursGivesUpOnMalformedRows_data() {
        QTest::addColumn<QJsonArray>("rows");
        QTest::newRow("row not an object") << QJsonArray{"8:00"};
        // A number is not taken as hours. It costs the whole total, where a text without a colon
        // merely adds nothing.
        QTest::newRow("hours a number") << rowsWithHours({8});
    }

    void totalHoursGivesUpOnMalformedRows() {
        QFETCH(QJsonArray, rows);
        QCOMPARE(profile_figures::totalHours(readTimeSheetRowList(rows)), std::nullopt);
    }

    void periodTextNamesTheHalfMonth_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("text");
        QTest::newRow("10 January") << QDate(2025, 1, 10) << "Jan 1 - Jan 15";
        QTest::newRow("the 15th") << QDate(2025, 1, 15) << "Jan 1 - Jan 15";
        QTest::newRow("the 16th") << QDate(2025, 1, 16) << "Jan 16 - Jan 31";
        // The second half runs to the month's real last day, 29 in the leap year 2024 and 28 in
        // 2025.
        QTest::newRow("leap February") << QDate(2024, 2, 20) << "Feb 16 - Feb 29";
        QTest::newRow("plain February") << QDate(2025, 2, 28) << "Feb 16 - Feb 28";
    }

    void periodTextNamesTheHalfMonth() {
        QFETCH(QDate, today);
        QFETCH(QString, text);
        QCOMPARE(profile_figures::periodText(today), text);
    }

    void shiftProgressFillsTheRingInEightHours_data() {
        QTest::addColumn<qint64>("elapsedSeconds");
        QTest::addColumn<double>("percentage");
        QTest::addColumn<QString>("text");
        QTest::newRow("4 hours") << 4 * 3600LL << 0.5 << "4h 0m";
        QTest::newRow("8 hours") << 8 * 3600LL << 1.0 << "8h 0m";
        QTest::newRow("10 hours, not clamped") << 10 * 3600LL << 1.25 << "10h 0m";
        // These 25559 seconds hold 425 whole minutes. The 59 seconds left over are dropped from
        // the text and from the share alike, which is 425 / 480, about 0.885.
        QTest::newRow("partial minute truncated")
            << 7 * 3600LL + 5 * 60 + 59 << 425.0 / 480 << "7h 5m";
    }

    void shiftProgressFillsTheRingInEightHours() {
        QFETCH(qint64, elapsedSeconds);
        QFETCH(double, percentage);
        QFETCH(QString, text);
        const QDateTime clockIn(QDate(2025, 3, 4), QTime(6, 0));
        const auto progress =
            profile_figures::shiftProgress(clockIn, clockIn.addSecs(elapsedSeconds));
        QCOMPARE(progress.percentage, percentage);
        QCOMPARE(progress.hoursAndMinutes, text);
    }
};

QTEST_GUILESS_MAIN(ProfileFiguresTest)
#include "profile_figures_test.moc"
