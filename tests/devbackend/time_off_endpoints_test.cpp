/*
 * Checks the time-off endpoints at the level of raw JSON and status codes. Tests of listing read
 * seeded employees whose record counts are fixed, while tests that write sign up a fresh worker
 * first, so the seeded lists keep their sizes. newRequest supplies a valid body, which the tests
 * change field by field to make edits and refusals. Writes are confirmed by listing the worker's
 * requests again. The supervisor tests tie the listed avatars to the pictures that are served.
 */
#include <QImage>
#include <QJsonArray>
#include <QSet>
#include <QtTest>

#include "contract_client.h"
#include "sample_time_off.h"
#include "seed_people.h"

// Time-off requests listed page by page per employee, created, edited and withdrawn, and the
// supervisors they are addressed to.
class TimeOffEndpointsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void requestsComeInPagesOfOneEmployee();
    void longHistoryFillsThreePages();
    void listIsPerEmployee_data();
    void listIsPerEmployee();
    void listWithAnUnknownQueryValueIsABadRequest_data();
    void listWithAnUnknownQueryValueIsABadRequest();
    void requestIsCreatedEditedAndWithdrawn();
    void requestThatCannotBeKeptIsUnsuccessful_data();
    void requestThatCannotBeKeptIsUnsuccessful();
    void unknownRequestIsNotFound();
    void supervisorsAreListed();
    void supervisorPicturesAreServedUnderTheirAvatarNames();

  private:
    QJsonObject newRequest(const QString& userId) const;

    std::optional<ContractClient> client_;
};

namespace {

// The edit test moves a request from the first supervisor to the second and expects the stored
// name to follow the id.
const QString kHelen = "b7d1c2a4-5e6f-4a1b-9c2d-3e4f5a6b7c01";
const QString kMarcus = "b7d1c2a4-5e6f-4a1b-9c2d-3e4f5a6b7c02";

}  // namespace

void TimeOffEndpointsTest::initTestCase() {
    const auto env = devBackendEnv();
    QVERIFY2(env, "the devbackend fixture has not written its addresses");
    client_.emplace(*env);
}

// The body the kiosk sends to create a request: its API form with status 1 and "isShiftloom".
QJsonObject TimeOffEndpointsTest::newRequest(const QString& userId) const {
    // The dates cover 7, 8 and 9 April, so an unchanged body yields three total days. The user id
    // appears as both owner and creator.
    return {{"startDate", "2025-04-07T09:00:00.000"},
            {"endDate", "2025-04-09T17:00:00.000"},
            {"status", 1},
            {"priority", 2},
            {"type", 1},
            {"supervisorId", kHelen},
            {"supervisorName", "Helen Park"},
            {"reason", "Vacation"},
            {"comment", "Wedding"},
            {"userId", userId},
            {"fullName", "Test Worker"},
            {"createdBy", userId},
            {"createdByName", "Test Worker"},
            {"isShiftloom", true}};
}

void TimeOffEndpointsTest::requestsComeInPagesOfOneEmployee() {
    const QJsonArray first = client_->timeOffPage(SeedPeople::mariaUserId, 1).array();
    const QJsonArray second = client_->timeOffPage(SeedPeople::mariaUserId, 2).array();
    QCOMPARE(first.size(), 10);
    QCOMPARE(second.size(), 2);
    // A page past the end is an empty array, not an error.
    QCOMPARE(client_->timeOffPage(SeedPeople::mariaUserId, 3).array(), QJsonArray());

    QJsonArray both = first;
    for (const QJsonValue& value : second) {
        both.append(value);
    }
    QSet<int> statuses;
    QSet<qint64> ids;
    // Dates are compared as text, which orders ISO timestamps of one format by time. "9999" sorts
    // after the seeded dates, so the first record passes.
    QString previousStart = "9999";
    for (const QJsonValue& value : both) {
        const QJsonObject record = value.toObject();
        for (const QString& key : timeOffRecordKeys()) {
            QVERIFY2(record.contains(key), qPrintable(key));
        }
        QCOMPARE(record.value("userId").toString(), SeedPeople::mariaUserId);
        // Each record repeats the size of the whole history, 12, not that of its page, 10 or 2.
        QCOMPARE(record.value("totalCount").toInt(), 12);
        QVERIFY2(record.value("startDate").toString() <= previousStart, "newest start first");
        previousStart = record.value("startDate").toString();
        statuses.insert(record.value("status").toInt());
        ids.insert(record.value("id").toInteger());
    }
    // A record returned on both pages would shrink the set, so 12 distinct ids show that the pages
    // neither overlap nor leave a gap.
    QCOMPARE(ids.size(), 12);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    QCOMPARE(statuses, (QSet<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

void TimeOffEndpointsTest::longHistoryFillsThreePages() {
    QList<int> sizes;
    QSet<int> statuses;
    QSet<int> types;
    int withoutSupervisor = 0;
    // Goes one page beyond the last to show that the history ends there: 10, 10, 5, then 0.
    for (int page = 1; page <= 4; ++page) {
        const QJsonArray records = client_->timeOffPage(SeedPeople::priyaUserId, page).array();
        sizes.append(int(records.size()));
        for (const QJsonValue& value : records) {
            QCOMPARE(value["totalCount"].toInt(), 25);
            statuses.insert(value["status"].toInt());
            types.insert(value["type"].toInt());
            withoutSupervisor += value["supervisorId"].isNull() ? 1 : 0;
        }
    }
    QCOMPARE(sizes, (QList<int>{10, 10, 5, 0}));
    QCOMPARE(statuses, (QSet<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(types, (QSet<int>{1, 2, 3}));
    // The seeded history must include requests with no supervisor, given as a null id, so that
    // readers of this list meet that case.
    QVERIFY(withoutSupervisor > 0);
}

void TimeOffEndpointsTest::listIsPerEmployee_data() {
    QTest::addColumn<QString>("userId");
    QTest::addColumn<int>("count");
    QTest::newRow("employee with two requests") << SeedPeople::danielUserId << 2;
    // An employee with no requests gets an empty array, and the loop over records then has nothing
    // to check.
    QTest::newRow("employee without requests") << SeedPeople::tomaszUserId << 0;
}

void TimeOffEndpointsTest::listIsPerEmployee() {
    QFETCH(QString, userId);
    QFETCH(int, count);
    const QJsonArray records = client_->timeOffPage(userId, 1).array();
    QCOMPARE(records.size(), count);
    for (const QJsonValue& record : records) {
        QCOMPARE(record["userId"].toString(), userId);
    }
}

void TimeOffEndpointsTest::listWithAnUnknownQueryValueIsABadRequest_data() {
    QTest::addColumn<QString>("query");
    // The percent escapes keep the semicolon and spaces inside the value, which as a whole names
    // no sortable field.
    QTest::newRow("sort column that is no field") << "sortColumn=user_id%3B%20DROP%20TABLE%20x";
    QTest::newRow("sort direction") << "sort=sideways";
    QTest::newRow("page zero") << "page=0";
    QTest::newRow("status that is no code") << "status=approved";
}

void TimeOffEndpointsTest::listWithAnUnknownQueryValueIsABadRequest() {
    QFETCH(QString, query);
    const HttpReply reply = client_->timeOffPage(SeedPeople::mariaUserId, 1, QUrlQuery(query));
    QCOMPARE(reply.status, 400);
    QVERIFY(!reply.object().value("message").toString().isEmpty());
    // After the refusal an ordinary listing must still give its full first page.
    QCOMPARE(client_->timeOffPage(SeedPeople::mariaUserId, 1).array().size(), 10);
}

void TimeOffEndpointsTest::requestIsCreatedEditedAndWithdrawn() {
    const auto worker = client_->signUpFreshWorker();
    QVERIFY(worker);

    HttpReply reply = client_->post("/BookTimeOff/AddBookTimeOff", newRequest(worker->userId));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.object().value("success"), QJsonValue(true));

    QJsonArray records = client_->timeOffPage(worker->userId, 1).array();
    QCOMPARE(records.size(), 1);
    QJsonObject record = records[0].toObject();
    QCOMPARE(record.value("status").toInt(), 1);
    // The milliseconds that were sent are dropped in the stored form, so the text read back is
    // shorter than the text sent.
    QCOMPARE(record.value("startDate").toString(), "2025-04-07T09:00:00");
    QCOMPARE(record.value("endDate").toString(), "2025-04-09T17:00:00");
    QCOMPARE(record.value("supervisorName").toString(), "Helen Park");
    QCOMPARE(record.value("comment").toString(), "Wedding");
    QCOMPARE(record.value("totalDays").toInt(), 3);
    // Stays null until the first edit; after the update below it must be a string.
    QVERIFY(record.value("lastModifiedDate").isNull());

    // The edit starts from the full creation body, so fields that don't change are sent again with
    // their old values.
    QJsonObject edit = newRequest(worker->userId);
    // The list gives the id as a number, but it is sent back as text. The status call further down
    // reuses this same value.
    edit.insert("id", QString::number(record.value("id").toInteger()));
    edit.insert("endDate", "2025-04-10T17:00:00.000");
    edit.insert("priority", 3);
    // Only the id changes; the body still carries the first supervisor's name. The second one's
    // name in the list therefore shows that the backend takes it from the id.
    edit.insert("supervisorId", kMarcus);
    edit.remove("isShiftloom");
    reply = client_->post("/BookTimeOff/UpdateBookTimeOff", edit);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.object().value("success"), QJsonValue(true));

    record = client_->timeOffPage(worker->userId, 1).array()[0].toObject();
    QCOMPARE(record.value("endDate").toString(), "2025-04-10T17:00:00");
    QCOMPARE(record.value("priority").toInt(), 3);
    QCOMPARE(record.value("supervisorName").toString(), "Marcus Bell");
    // Moving the end from 9 to 10 April makes it four days, counted with both ends included.
    QCOMPARE(record.value("totalDays").toInt(), 4);
    QVERIFY(record.value("lastModifiedDate").isString());

    reply =
        client_->put("/BookTimeOff/UpdateBookTimeOffStatus",
                     {{"id", edit.value("id")}, {"status", 6}, {"notes", "BookTimeOff Deleted"}});
    QCOMPARE(reply.status, 200);
    records = client_->timeOffPage(worker->userId, 1).array();
    // A withdrawn request stays in the list with status 6.
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].toObject().value("status").toInt(), 6);

    // The same edit that succeeded before is refused once the request is withdrawn, and the
    // refusal is in the body, not the status code.
    reply = client_->post("/BookTimeOff/UpdateBookTimeOff", edit);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.object().value("success"), QJsonValue(false));
    QVERIFY(!reply.object().value("message").toString().isEmpty());
}

// Values that can be read but break a rule, such as an end on 6 April before the start on 7 April,
// answer 200 with success false. Values that can't be read as their field's type, such as "soon"
// for a date, answer 400.
void TimeOffEndpointsTest::requestThatCannotBeKeptIsUnsuccessful_data() {
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<int>("status");

    QTest::newRow("ends before it starts")
        << QJsonObject{{"endDate", "2025-04-06T17:00:00"}} << 200;
    QTest::newRow("unknown supervisor") << QJsonObject{{"supervisorId", "nobody"}} << 200;
    QTest::newRow("unknown employee") << QJsonObject{{"userId", "nobody"}} << 200;
    QTest::newRow("priority out of range") << QJsonObject{{"priority", 5}} << 200;
    QTest::newRow("start that is no date") << QJsonObject{{"startDate", "soon"}} << 400;
    QTest::newRow("type as a word") << QJsonObject{{"type", "Vacation"}} << 400;
}

void TimeOffEndpointsTest::requestThatCannotBeKeptIsUnsuccessful() {
    QFETCH(QJsonObject, changes);
    QFETCH(int, status);

    const auto worker = client_->signUpFreshWorker();
    QVERIFY(worker);
    QJsonObject body = newRequest(worker->userId);
    // Inserting an existing key replaces its value, so each row's changes overwrite just those
    // fields of a valid body.
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        body.insert(it.key(), it.value());
    }
    const HttpReply reply = client_->post("/BookTimeOff/AddBookTimeOff", body);
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.object().value("success"), QJsonValue(false));
    QVERIFY(!reply.object().value("message").toString().isEmpty());
    // A fresh worker starts with no requests, so an empty list shows that the refused one was not
    // stored.
    QCOMPARE(client_->timeOffPage(worker->userId, 1).array(), QJsonArray());
}

void TimeOffEndpointsTest::unknownRequestIsNotFound() {
    QJsonObject edit = newRequest(SeedPeople::mariaUserId);
    // The edit sends the id as a number and the status change sends it as text; both forms must
    // lead to 404.
    edit.insert("id", 987654321);
    QCOMPARE(client_->post("/BookTimeOff/UpdateBookTimeOff", edit).status, 404);
    QCOMPARE(client_
                 ->put("/BookTimeOff/UpdateBookTimeOffStatus",
                       {{"id", "987654321"}, {"status", 6}, {"notes", "BookTimeOff Deleted"}})
                 .status,
             404);
}

void TimeOffEndpointsTest::supervisorsAreListed() {
    const HttpReply reply = client_->get("/BookTimeOff/GetSupervisors");
    QCOMPARE(reply.status, 200);
    const QJsonArray supervisors = reply.array();
    QCOMPARE(supervisors.size(), 4);
    int withoutPicture = 0;
    for (const QJsonValue& supervisor : supervisors) {
        QVERIFY(!supervisor["value"].toString().isEmpty());
        QVERIFY(!supervisor["label"].toString().isEmpty());
        // A supervisor without a picture has an empty string here, so the key must be a string in
        // either case. Exactly one of the four is expected to lack a picture.
        QVERIFY(supervisor["avatar"].isString());
        withoutPicture += supervisor["avatar"].toString().isEmpty() ? 1 : 0;
    }
    QCOMPARE(withoutPicture, 1);
}

// The kiosk fetches a picture by the base address and the avatar, and builds "<id>.jpg" itself
// for the supervisor of a request it edits; both names must lead to the same picture.
void TimeOffEndpointsTest::supervisorPicturesAreServedUnderTheirAvatarNames() {
    const QJsonArray supervisors = client_->get("/BookTimeOff/GetSupervisors").array();
    // Without this check an empty list would skip the loop and the test would pass having compared
    // nothing.
    QVERIFY(!supervisors.isEmpty());
    for (const QJsonValue& supervisor : supervisors) {
        const QString avatar = supervisor["avatar"].toString();
        // Requested without the access token, so the pictures must be served to a caller that
        // sends none.
        const HttpReply picture =
            client_->get("/pictures/" + supervisor["value"].toString() + ".jpg", Token::None);
        // An empty avatar has to agree with the server: the file name built from the id must then
        // give 404.
        if (avatar.isEmpty()) {
            QCOMPARE(picture.status, 404);
            continue;
        }
        QCOMPARE(avatar, supervisor["value"].toString() + ".jpg");
        QCOMPARE(picture.status, 200);
        QCOMPARE(picture.contentType, QByteArray("image/jpeg"));
        // Decoding the body shows that it really is a JPEG image, which the content type alone
        // would not.
        QVERIFY(!QImage::fromData(picture.body, "JPEG").isNull());
    }
}

QTEST_GUILESS_MAIN(TimeOffEndpointsTest)
#include "time_off_endpoints_test.moc"
