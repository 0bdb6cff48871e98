/*
 * Queries a running backend through ContractClient and checks its timesheet answers for a filled
 * period, an empty one and a reversed one. Qt Test runs initTestCase first; it fills client_,
 * which the other slots dereference without a check, and its failure keeps them from running. The
 * filled case counts back from the current time, so the seed must hold shifts from the last
 * fourteen days, while the other cases use fixed dates.
 */
#include <QJsonArray>
#include <QRegularExpression>
#include <QtTest>

#include "contract_client.h"
#include "seed_people.h"

// The seeded timesheet as the kiosk reads it: rows of a period, newest first, hours as H:MM.
class TimesheetEndpointTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void seededPeriodHasRowsWithHours();
    void periodWithoutShiftsIsEmpty_data();
    void periodWithoutShiftsIsEmpty();
    void periodThatEndsBeforeItStartsIsABadRequest();

  private:
    std::optional<ContractClient> client_;
};

namespace {

QString isoText(const QDateTime& moment) {
    return moment.toString("yyyy-MM-ddTHH:mm:ss.zzz");
}

}  // namespace

void TimesheetEndpointTest::initTestCase() {
    const auto env = devBackendEnv();
    QVERIFY2(env, "the devbackend fixture has not written its addresses");
    client_.emplace(*env);
}

void TimesheetEndpointTest::seededPeriodHasRowsWithHours() {
    const QDateTime now = QDateTime::currentDateTime();
    const HttpReply reply =
        client_->timesheet(SeedPeople::mariaUserId, isoText(now.addDays(-14)), isoText(now));
    QCOMPARE(reply.status, 200);
    const QJsonArray rows = reply.array();
    QVERIFY2(rows.size() >= 8, reply.body.constData());
    QVERIFY(rows.size() <= 20);

    static const QRegularExpression hoursPattern("^[0-9]+:[0-5][0-9]$");
    // Compares above a start such as "2025-03-01T08:00", so the first row passes. Text order
    // equals time order as long as the rows share one date format; equal starts pass too.
    QString previousStart = "9999";
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const QString start = row.value("startDateTime").toString();
        QVERIFY2(start <= previousStart, "rows come newest first");
        previousStart = start;
        const auto startTime = QDateTime::fromString(start, Qt::ISODate);
        const auto endTime =
            QDateTime::fromString(row.value("endDateTime").toString(), Qt::ISODate);
        QVERIFY(startTime.isValid() && endTime.isValid());
        const QString hours = row.value("hours").toString();
        QVERIFY2(hoursPattern.match(hours).hasMatch(), qPrintable(hours));
        // Seconds are dropped, not rounded: 25540 s gives 425 minutes, which is 7 and a remainder
        // of 5, padded to "7:05".
        const qint64 minutes = startTime.secsTo(endTime) / 60;
        QCOMPARE(hours, QString("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QChar('0')));
        QVERIFY(row.value("workDone").isArray());
        QVERIFY(row.value("siteLocation").isString());
        QVERIFY(row.value("deviceName").isString());
    }
}

void TimesheetEndpointTest::periodWithoutShiftsIsEmpty_data() {
    QTest::addColumn<QString>("userId");
    QTest::newRow("no shifts in that period") << SeedPeople::mariaUserId;
    // An unknown id must answer like an idle employee, with 200 and an empty array, not an error.
    QTest::newRow("unknown employee") << "no-such-user";
}

void TimesheetEndpointTest::periodWithoutShiftsIsEmpty() {
    QFETCH(QString, userId);
    const HttpReply reply =
        client_->timesheet(userId, "2001-03-01T00:00:00.000", "2001-03-15T23:59:59.000");
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.array(), QJsonArray());
}

void TimesheetEndpointTest::periodThatEndsBeforeItStartsIsABadRequest() {
    // Both dates are well formed, so their order is what the 400 answers.
    const HttpReply reply = client_->timesheet(SeedPeople::mariaUserId, "2025-03-15T00:00:00.000",
                                               "2025-03-01T00:00:00.000");
    QCOMPARE(reply.status, 400);
    QVERIFY(!reply.object().value("message").toString().isEmpty());
}

QTEST_GUILESS_MAIN(TimesheetEndpointTest)
#include "timesheet_endpoint_test.moc"
