/*
 * Drives the card check and the punch of a running development backend and reads the recorded
 * shifts back through the timesheet. Tests that record punches sign up a fresh worker each time,
 * while the seeded people are only looked up or sent punches that must be refused. Refusals come
 * in two forms: a request that breaks a rule of the shift gets status 200 with success false and a
 * list of errors, and one with badly typed members gets status 400 with a message. The card
 * check's isClockIn serves throughout as the view of a worker's current state.
 */
#include <QJsonArray>
#include <QRegularExpression>
#include <QtTest>

#include "contract_client.h"
#include "seed_people.h"

// The card check and the punch, and a punch pair read back through the timesheet.
class CardEndpointsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void knownCardGivesTheEmployeeRecord_data();
    void knownCardGivesTheEmployeeRecord();
    void unknownCardIsRefusedWithAReason_data();
    void unknownCardIsRefusedWithAReason();
    void punchPairShowsAsOneTimesheetRow();
    void punchThatDoesNotFitTheShiftIsRefused_data();
    void punchThatDoesNotFitTheShiftIsRefused();
    void punchWithMembersOfTheWrongTypeIsABadRequest_data();
    void punchWithMembersOfTheWrongTypeIsABadRequest();

  private:
    // Empty until initTestCase succeeds; the tests rely on that and do not check it.
    std::optional<ContractClient> client_;
};

void CardEndpointsTest::initTestCase() {
    const auto env = devBackendEnv();
    QVERIFY2(env, "the devbackend fixture has not written its addresses");
    client_.emplace(*env);
}

void CardEndpointsTest::knownCardGivesTheEmployeeRecord_data() {
    QTest::addColumn<QString>("cardId");
    QTest::addColumn<QString>("employeeName");
    QTest::addColumn<bool>("isClockIn");
    QTest::addColumn<QString>("shiftType");
    QTest::addColumn<QString>("payMethod");

    using namespace SeedPeople;
    // isClockIn describes the next punch and not the present state: Maria is clocked out, so her
    // next punch is a clock-in and the value is true.
    QTest::newRow("hourly, clocked out") << mariaCard << "Maria Lopez" << true << "Hourly"
                                         << "Hourly";
    QTest::newRow("piece work, clocked in")
        << danielCard << "Daniel Okafor" << false << "Piece Work/Hourly"
        << "Piece Work";
    QTest::newRow("salaried, clocked out") << priyaCard << "Priya Raman" << true << "Salaried"
                                           << "Salary";
    // The pay method is lower case here and capitalised in the row above. The comparison is exact,
    // so the backend has to pass on each spelling unchanged.
    QTest::newRow("salaried with another shift type, clocked in")
        << tomaszCard << "Tomasz Nowak" << false << "Hourly"
        << "salary";
    // Temporary workers are looked up by phone number, sent in the same cardId member.
    QTest::newRow("temporary worker by phone, clocked in")
        << kevinPhone << "Kevin Tran" << false << "Hourly"
        << "Hourly";
    QTest::newRow("temporary worker by phone, clocked out")
        << sofiaPhone << "Sofia Haddad" << true << "Piece Work/Hourly"
        << "Piece Work";
}

void CardEndpointsTest::knownCardGivesTheEmployeeRecord() {
    QFETCH(QString, cardId);
    QFETCH(QString, employeeName);
    QFETCH(bool, isClockIn);
    QFETCH(QString, shiftType);
    QFETCH(QString, payMethod);

    const HttpReply reply = client_->cardCheck(cardId);
    QCOMPARE(reply.status, 200);
    const QJsonObject record = reply.object();
    // Comparing JSON values checks the type too, so the text "true" would not pass.
    QCOMPARE(record.value("success"), QJsonValue(true));
    QCOMPARE(record.value("employeeName").toString(), employeeName);
    QCOMPARE(record.value("isClockIn"), QJsonValue(isClockIn));
    QCOMPARE(record.value("shiftType").toString(), shiftType);
    QCOMPARE(record.value("payMethod").toString(), payMethod);
    QVERIFY(!record.value("userId").toString().isEmpty());
    QVERIFY(record.value("jobDescription").isString());
    QVERIFY(record.value("avatar").toString().endsWith(".png"));
    // Only the presence of these two keys is required; their values may be null.
    QVERIFY(record.contains("siteLocation"));
    QVERIFY(record.contains("workDone"));

    // A worker who is clocked out has no open shift, so the start must be an explicit null.
    // Otherwise it must parse in the month-first format, as in 03/04/2025 07:00:00, and must not
    // lie in the future.
    const QJsonValue start = record.value("startDateTime");
    if (isClockIn) {
        QVERIFY(start.isNull());
    } else {
        const QDateTime parsed = QDateTime::fromString(start.toString(), "MM/dd/yyyy HH:mm:ss");
        QVERIFY2(parsed.isValid(), qPrintable(start.toString()));
        QVERIFY(parsed <= QDateTime::currentDateTime());
    }
}

void CardEndpointsTest::unknownCardIsRefusedWithAReason_data() {
    QTest::addColumn<QString>("cardId");
    QTest::newRow("unknown number") << "00000000";
    QTest::newRow("empty") << "";
    // Shows that the whole number has to match and not just its beginning.
    QTest::newRow("known card with a suffix") << SeedPeople::mariaCard + "9";
}

void CardEndpointsTest::unknownCardIsRefusedWithAReason() {
    QFETCH(QString, cardId);
    const HttpReply reply = client_->cardCheck(cardId);
    QCOMPARE(reply.status, 200);
    // Compares the complete object, so an additional member in the refusal would fail as well.
    QCOMPARE(reply.object(),
             (QJsonObject{{"success", false}, {"errors", QJsonArray{"Card not found"}}}));
}

// Takes one worker through clock-in and clock-out, and after each punch checks both the card check
// and the timesheet. The second punch must complete the row opened by the first and not add
// another.
void CardEndpointsTest::punchPairShowsAsOneTimesheetRow() {
    const auto worker = client_->signUpFreshWorker();
    QVERIFY(worker);
    QCOMPARE(client_->cardCheck(worker->phoneDigits).object().value("isClockIn"), QJsonValue(true));

    const QString selfieIn = "http://127.0.0.1:1/devstoreaccount1/shiftloom-selfies/in.jpg";
    HttpReply reply = client_->punch(worker->phoneDigits, true, "2025-03-03T07:00:00.000",
                                     {{"puchType", "Piece Work/Hourly"},
                                      {"siteLocation", "RIDERUR"},
                                      {"SelfieInUrl", selfieIn}});
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.object().value("success"), QJsonValue(true));

    const QJsonObject clockedIn = client_->cardCheck(worker->phoneDigits).object();
    QCOMPARE(clockedIn.value("isClockIn"), QJsonValue(false));
    // The same moment has two spellings: month first here, and 2025-03-03T07:00:00 in the
    // timesheet.
    QCOMPARE(clockedIn.value("startDateTime").toString(), "03/03/2025 07:00:00");
    QCOMPARE(clockedIn.value("shiftType").toString(), "Piece Work/Hourly");

    // The range runs from 1 to 15 March, so the shift on 3 March falls inside it.
    const QString from = "2025-03-01T00:00:00.000";
    const QString to = "2025-03-15T23:59:59.000";
    QJsonArray rows = client_->timesheet(worker->userId, from, to).array();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].toObject().value("punchType").toString(), "in");
    // While the shift is open, these two keys are left out altogether and not sent as null.
    QVERIFY(!rows[0].toObject().contains("endDateTime"));
    QVERIFY(!rows[0].toObject().contains("hours"));

    const QString selfieOut = "http://127.0.0.1:1/devstoreaccount1/shiftloom-selfies/out.jpg";
    // The 250 milliseconds are sent on purpose: the timesheet must give the time back in whole
    // seconds, as 15:30:00.
    reply = client_->punch(worker->phoneDigits, false, "2025-03-03T15:30:00.250",
                           {{"puchType", "Piece Work/Hourly"},
                            {"workDone", "Grain - Bag to Bag, Grain - Bulk to Bag"},
                            {"deviceName", "YARD-KIOSK-07"},
                            {"SelfieOutUrl", selfieOut}});
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.object().value("success"), QJsonValue(true));
    QCOMPARE(client_->cardCheck(worker->phoneDigits).object().value("isClockIn"), QJsonValue(true));

    rows = client_->timesheet(worker->userId, from, to).array();
    QCOMPARE(rows.size(), 1);
    const QJsonObject row = rows[0].toObject();
    QCOMPARE(row.value("startDateTime").toString(), "2025-03-03T07:00:00");
    QCOMPARE(row.value("endDateTime").toString(), "2025-03-03T15:30:00");
    // From 07:00 to 15:30 is 8 hours and 30 minutes, written without a leading zero.
    QCOMPARE(row.value("hours").toString(), "8:30");
    QCOMPARE(row.value("punchType").toString(), "out");
    QCOMPARE(row.value("shiftType").toString(), "Piece Work/Hourly");
    // The work was sent as one text with a comma between the two kinds. It comes back as a list
    // with one entry for each, where label and value are the same.
    QCOMPARE(row.value("workDone").toArray(),
             (QJsonArray{
                 QJsonObject{{"label", "Grain - Bag to Bag"}, {"value", "Grain - Bag to Bag"}},
                 QJsonObject{{"label", "Grain - Bulk to Bag"}, {"value", "Grain - Bulk to Bag"}}}));
    QCOMPARE(row.value("deviceName").toString(), "YARD-KIOSK-07");
    QCOMPARE(row.value("SelfieInUrl").toString(), selfieIn);
    QCOMPARE(row.value("SelfieOutUrl").toString(), selfieOut);

    // The second half of March does not contain the shift, so the answer must be an empty list.
    QCOMPARE(
        client_->timesheet(worker->userId, "2025-03-16T00:00:00.000", "2025-03-31T23:59:59.000")
            .array(),
        QJsonArray());
}

// The times are set against the clock-in at 07:00 that the test makes when clockInFirst is true.
// The last row punches out at 06:59:59, just one second too early.
void CardEndpointsTest::punchThatDoesNotFitTheShiftIsRefused_data() {
    QTest::addColumn<bool>("clockInFirst");
    QTest::addColumn<bool>("isClockIn");
    QTest::addColumn<QString>("dateTime");
    QTest::addColumn<QString>("reason");

    QTest::newRow("clock-in while clocked in") << true << true << "2025-03-04T08:00:00.000"
                                               << "Employee is already clocked in.";
    QTest::newRow("clock-out while clocked out") << false << false << "2025-03-04T16:00:00.000"
                                                 << "Employee is not clocked in.";
    QTest::newRow("clock-out before the clock-in")
        << true << false << "2025-03-04T06:59:59.000"
        << "The clock-out time is before the clock-in time.";
}

void CardEndpointsTest::punchThatDoesNotFitTheShiftIsRefused() {
    QFETCH(bool, clockInFirst);
    QFETCH(bool, isClockIn);
    QFETCH(QString, dateTime);
    QFETCH(QString, reason);

    const auto worker = client_->signUpFreshWorker();
    QVERIFY(worker);
    if (clockInFirst) {
        // The preparing punch has to succeed, or the refusal below would be tested from the wrong
        // state.
        QCOMPARE(client_->punch(worker->phoneDigits, true, "2025-03-04T07:00:00.000")
                     .object()
                     .value("success"),
                 QJsonValue(true));
    }
    const HttpReply reply = client_->punch(worker->phoneDigits, isClockIn, dateTime);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.object(), (QJsonObject{{"success", false}, {"errors", QJsonArray{reason}}}));
    // A refused punch must leave the shift as it was. With a clock-in first, the worker is still
    // clocked in and the next punch is a clock-out, so false is expected; without one, true.
    QCOMPARE(client_->cardCheck(worker->phoneDigits).object().value("isClockIn"),
             QJsonValue(!clockInFirst));
}

// Each row spoils one member of an otherwise well-formed punch, and namedKey is the member the
// error message has to mention.
void CardEndpointsTest::punchWithMembersOfTheWrongTypeIsABadRequest_data() {
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<QString>("namedKey");

    QTest::newRow("no card") << QJsonObject{{"cardId", QJsonValue::Null}} << "cardId";
    QTest::newRow("direction as text") << QJsonObject{{"isClockIn", "true"}} << "isClockIn";
    QTest::newRow("date that is no date") << QJsonObject{{"dateTime", "yesterday"}} << "dateTime";
    // The timesheet returns the work done as a list, but a punch must send it as text, so a list
    // is refused here.
    QTest::newRow("work done as a list")
        << QJsonObject{{"workDone", QJsonArray{"Malt"}}} << "workDone";
}

void CardEndpointsTest::punchWithMembersOfTheWrongTypeIsABadRequest() {
    QFETCH(QJsonObject, changes);
    QFETCH(QString, namedKey);

    const HttpReply reply =
        client_->punch(SeedPeople::mariaCard, true, "2025-03-04T07:00:00.000", changes);
    QCOMPARE(reply.status, 400);
    QCOMPARE(reply.object().value("success"), QJsonValue(false));
    // The raw body is printed on failure, since it shows which message came instead.
    QVERIFY2(reply.object().value("message").toString().contains(namedKey), reply.body.constData());
    // Maria must still be clocked out. A punch recorded despite the error would turn this to
    // false, and it would also upset the lookup test, which expects her clocked out on the next
    // run against the same backend.
    QCOMPARE(client_->cardCheck(SeedPeople::mariaCard).object().value("isClockIn"),
             QJsonValue(true));
}

QTEST_GUILESS_MAIN(CardEndpointsTest)
#include "card_endpoints_test.moc"
