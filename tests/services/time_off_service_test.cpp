/*
 * Runs the time-off calls against a local HTTP server and checks both what goes over the wire and
 * what the caller gets back. A test sets the reply for a path, builds a client with makeClient,
 * waits for the coroutine, and then inspects the outcome and the requests the server recorded. The
 * path constants tie this together: they select the reply, the call made by runCall and the
 * recording to examine. The server is replaced and the clock reset before each row, so counts
 * start afresh, while one log capture serves the whole run.
 */
#include "services/time_off_service.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <functional>
#include <memory>

#include "closed_port.h"
#include "fake_clock.h"
#include "log_capture.h"
#include "sample_time_off.h"
#include "services/supervisor_service.h"
#include "test_http_server.h"

namespace {

const QString kToken = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.dGltZS1vZmYtdG9rZW4.c2lnbmF0dXJl");

const QString kList = QStringLiteral("/BookTimeOff/GetAllBookTimeOff");
const QString kAdd = QStringLiteral("/BookTimeOff/AddBookTimeOff");
const QString kUpdate = QStringLiteral("/BookTimeOff/UpdateBookTimeOff");
const QString kStatus = QStringLiteral("/BookTimeOff/UpdateBookTimeOffStatus");
const QString kSupervisors = QStringLiteral("/BookTimeOff/GetSupervisors");

// Having an id is what separates this from the plain sample: submitTimeOffRequest sends a request
// with an id to the update path and one without to the create path. The supervisor fields are null
// in the sample, so setting them also covers their non-null form in the body.
TimeOffRequestModel storedRequest() {
    TimeOffRequestModel request = sampleTimeOffRequest();
    request.id = "42";
    request.supervisorId = "s-1";
    request.supervisorName = "Helen Park";
    return request;
}

// Holds enough fields for a record to be accepted by the list parser. The created date matters: a
// record lacking it makes the whole list call fail.
QJsonObject recordJson(int id) {
    return {{"id", id},
            {"userId", "u-7"},
            {"startDate", "2025-03-10T09:00:00"},
            {"endDate", "2025-03-12T17:00:00"},
            {"createdDate", "2025-03-01T08:00:00"},
            {"status", 1}};
}

// Ids run from 1 to count, so the first and last elements reveal a change of order or a dropped
// record.
QJsonArray records(int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        list.append(recordJson(i + 1));
    }
    return list;
}

// The message of a call's failure, "" when it succeeded.
template <typename T>
QString failureOf(QCoro::Task<Outcome<T>> task) {
    // waitFor turns the event loop until the task finishes, which lets the client make progress in
    // the same thread as the test. An empty string means success here, so an error with an empty
    // message would look the same.
    const Outcome<T> outcome = QCoro::waitFor(std::move(task));
    return outcome ? QString() : outcome.error();
}

}  // namespace

class TimeOffServiceTest : public QObject {
    Q_OBJECT

  private:
    // An empty base means the current test server, so the client must be made after init has
    // created it. Tests pass another base to reach a dead port, or a short timeout to keep the
    // wait for a silent server brief.
    std::unique_ptr<TimeOffHttpClient> makeClient(QUrl base = {}, int timeoutSeconds = 10) {
        DeploymentSettings settings;
        settings.backendBaseUrl = base.isEmpty() ? server_->baseUrl() : base;
        settings.backendAccessToken = kToken;
        settings.requestTimeoutSeconds = timeoutSeconds;
        return std::make_unique<TimeOffHttpClient>(settings, clock_);
    }

    // Each of the five calls with the test's sample arguments; its failure text or "".
    QString runCall(const QString& path, TimeOffHttpClient& client) {
        if (path == kList) {
            return failureOf(fetchTimeOffRequests(client, 2, "u-7"));
        }
        // Create and update go through the same function; the missing id in the sample leads to
        // kAdd, and the id "42" in storedRequest leads to kUpdate.
        if (path == kAdd) {
            return failureOf(submitTimeOffRequest(client, sampleTimeOffRequest()));
        }
        if (path == kUpdate) {
            return failureOf(submitTimeOffRequest(client, storedRequest()));
        }
        if (path == kStatus) {
            return failureOf(deleteTimeOffRequest(client, "42"));
        }
        // Any path not matched above ends up here, so a new path constant needs its own branch or
        // it will quietly test the supervisor call.
        return failureOf(fetchSupervisors(client));
    }

    // Declared before the server and therefore destroyed after it, so the capture is still in
    // place while the server shuts down.
    std::unique_ptr<LogCapture> log_;
    std::unique_ptr<TestHttpServer> server_;
    FakeClock clock_;

  private slots:
    void initTestCase() { log_ = std::make_unique<LogCapture>(); }

    // Qt Test calls this before every test function and again for every data row, so replies and
    // request counts from one row cannot reach the next.
    void init() {
        server_ = std::make_unique<TestHttpServer>();
        // A fixed time with a non-zero millisecond part: ids and dates derived from the clock can
        // be compared exactly, and dropping the 120 ms would change the id.
        clock_.set(QDateTime(QDate(2025, 3, 4), QTime(7, 5, 9, 120)));
    }

    void requestCarriesMethodPathQueryHeadersAndBody_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("query");
        // Declared as QByteArray, so the rows wrap their literals: a bare string literal streamed
        // into a row is stored as a QString and would not match the column.
        QTest::addColumn<QByteArray>("body");
        // The words null and undefined are sent literally as query text, whereas the body carries
        // real JSON nulls. Page 2 comes from runCall; the page size of 10 is set by the service.
        QTest::newRow("list") << kList << QByteArray("POST")
                              << "page=2&perPage=10&status=null&q=undefined&sort=desc&"
                                 "sortColumn=startDate"
                              << QByteArray(R"({"userId":"u-7","startDate":null,"endDate":null,)"
                                            R"("status":null})");
        // Bodies are compared byte for byte, so key order, the milliseconds in the dates and the
        // explicit nulls for an absent supervisor all count. No id key appears at all, rather than
        // an id of null.
        QTest::newRow("create")
            << kAdd << QByteArray("POST") << QString()
            << QByteArray(
                   R"({"startDate":"2025-03-10T09:00:00.000","endDate":"2025-03-12T17:00:00.000",)"
                   R"("status":1,"priority":2,"type":1,"supervisorId":null,"supervisorName":null,)"
                   R"("reason":"Vacation","comment":"Family trip","userId":"u-7","fullName":"Maria Lopez",)"
                   R"("createdBy":"u-7","createdByName":"Maria Lopez","isShiftloom":true})");
        // Differs from the create body in the leading id and the filled supervisor fields; the
        // remaining keys keep their order.
        QTest::newRow("update")
            << kUpdate << QByteArray("POST") << QString()
            << QByteArray(
                   R"({"id":"42","startDate":"2025-03-10T09:00:00.000",)"
                   R"("endDate":"2025-03-12T17:00:00.000","status":1,"priority":2,"type":1,)"
                   R"("supervisorId":"s-1","supervisorName":"Helen Park","reason":"Vacation",)"
                   R"("comment":"Family trip","userId":"u-7","fullName":"Maria Lopez","createdBy":"u-7",)"
                   R"("createdByName":"Maria Lopez","isShiftloom":true})");
        // Withdrawing is a status change sent by PUT, with status 6 and a fixed note, not an HTTP
        // DELETE.
        QTest::newRow("withdraw") << kStatus << QByteArray("PUT") << QString()
                                  << QByteArray(
                                         R"({"id":"42","status":6,"notes":"BookTimeOff Deleted"})");
        QTest::newRow("supervisors")
            << kSupervisors << QByteArray("GET") << QString() << QByteArray();
    }

    void requestCarriesMethodPathQueryHeadersAndBody() {
        QFETCH(QString, path);
        QFETCH(QByteArray, method);
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        // The two reading calls demand an array, and an object would fail them; create and update
        // demand success as true. The reply must suit the call, since the outcome is checked
        // before the request.
        const bool list = path == kList || path == kSupervisors;
        server_->replyJson(path, 200,
                           list ? QJsonValue(QJsonArray()) : QJsonObject{{"success", true}});
        auto client = makeClient();
        QCOMPARE(runCall(path, *client), QString());

        QCOMPARE(server_->count(path), 1);
        const RecordedRequest request = server_->last(path);
        QCOMPARE(request.method, method);
        QCOMPARE(request.query, query);
        QCOMPARE(request.body, body);
        // Counting the header catches a token added twice, which comparing its value alone might
        // miss.
        QCOMPARE(request.headerCount("Authorization"), 1);
        QCOMPARE(request.header("Authorization"), "Bearer " + kToken.toUtf8());
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
    }

    // Three status values are in play: the record says 4, the body sent says 1, and the returned
    // record says 0.
    void createSetsStatusOneAlthoughTheRecordSaysOtherwise() {
        server_->replyJson(kAdd, 201, QJsonObject{{"success", true}});
        TimeOffRequestModel request = sampleTimeOffRequest();
        request.status = 4;
        auto client = makeClient();
        const Outcome<TimeOffRequestModel> call =
            QCoro::waitFor(submitTimeOffRequest(*client, request));
        QVERIFY2(call, qPrintable(call ? QString() : call.error()));
        const TimeOffRequestModel& created = *call;
        // The fragment includes the end date so that the match is tied to the status directly
        // after it in the body.
        QVERIFY(server_->last(kAdd).body.contains(
            R"("endDate":"2025-03-12T17:00:00.000","status":1,)"));
        QCOMPARE(created.status, 0);
        const QDateTime now = clock_.now();
        // The id comes from the client's clock in milliseconds since the epoch, not from the
        // server's answer, which holds nothing but the success flag. Comparing with a reading
        // taken after the call works because the fake clock has not been moved.
        QCOMPARE(created.id, QString::number(now.toMSecsSinceEpoch()));
        QCOMPARE(created.createdDate, IsoDateTime::fromDateTime(now));
        // The created date is kept as local time; a conversion to UTC would change how it is
        // written out.
        QCOMPARE(created.createdDate.isUtc(), false);
        // Undoes the changes already checked, by putting back status 4 and the old created date
        // and then clearing the id. Equality with the original then proves that no other compared
        // field was altered.
        TimeOffRequestModel restored = created.copyWith(4, std::nullopt, request.createdDate);
        restored.id = std::nullopt;
        QCOMPARE(restored, request);
    }

    void updateYieldsStatusOneAndTheEditTime() {
        server_->replyJson(kUpdate, 200, QJsonObject{{"success", true}});
        auto client = makeClient();
        const Outcome<TimeOffRequestModel> call =
            QCoro::waitFor(submitTimeOffRequest(*client, storedRequest()));
        QVERIFY2(call, qPrintable(call ? QString() : call.error()));
        const TimeOffRequestModel& updated = *call;
        QCOMPARE(updated.id, QString("42"));
        QCOMPARE(updated.status, 1);
        // An edit stamps the modification time from the clock and must leave the created date as
        // it was, unlike a create, which replaces it.
        QCOMPARE(updated.lastModifiedDate, IsoDateTime::fromDateTime(clock_.now()));
        QCOMPARE(updated.createdDate, storedRequest().createdDate);
    }

    void listYieldsThePageInTheBackendsOrder() {
        // Two more than the page size of 10, which shows that records beyond it are kept and not
        // cut off.
        QJsonArray body = records(12);
        server_->replyJson(kList, 200, body);
        auto client = makeClient();
        const Outcome<PaginatedTimeOffResponse> call =
            QCoro::waitFor(fetchTimeOffRequests(*client, 1, "u-7"));
        QVERIFY2(call, qPrintable(call ? QString() : call.error()));
        const PaginatedTimeOffResponse& page = *call;
        QCOMPARE(page.requests.size(), 12);
        QCOMPARE(page.requests.first().id, QString("1"));
        QCOMPARE(page.requests.last().id, QString("12"));
        QCOMPARE(page.currentPage, 1);
        // The total is the number of records received, as the answer carries no count of its own.
        // At 10 to a page, 12 records round up to 2 pages.
        QCOMPARE(page.totalItems, 12);
        QCOMPARE(page.totalPages, 2);
        QCOMPARE(page.hasNextPage, false);
        QCOMPARE(page.hasPreviousPage, false);
    }

    void supervisorsAreReadInOrder() {
        server_->replyJson(
            kSupervisors, 200,
            QJsonArray{QJsonObject{{"value", "s-2"}, {"label", "Marcus Bell"}},
                       QJsonObject{{"value", 17}, {"label", "Helen Park"}, {"avatar", "17.jpg"}}});
        auto client = makeClient();
        const Outcome<QList<SupervisorModel>> call = QCoro::waitFor(fetchSupervisors(*client));
        QVERIFY2(call, qPrintable(call ? QString() : call.error()));
        const QList<SupervisorModel>& supervisors = *call;
        QCOMPARE(supervisors, (QList<SupervisorModel>{{"s-2", "Marcus Bell", ""},
                                                      {"17", "Helen Park", "17.jpg"}}));
    }

    // The texts have two shapes. When the service itself rejects an answer, a second "Exception: "
    // follows the operation's prefix, as with 201 for the list. When the HTTP layer refuses the
    // status, as with 400 or 500, its sentence follows the prefix directly. Callers see these
    // strings whole, so punctuation and spacing are part of the expectation.
    void statusRulesGiveTheirExactTexts_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");
        const QByteArray ok = R"({"success":true})";
        const QByteArray none = "[]";
        // Reading calls accept 200 alone: even 201 with a valid empty array is a failure.
        QTest::newRow("list 201") << kList << 201 << none
                                  << "Exception: Error fetching time off requests: Exception: "
                                     "Failed to load time off requests: 201";
        QTest::newRow("list 204") << kList << 204 << QByteArray()
                                  << "Exception: Error fetching time off requests: Exception: "
                                     "Failed to load time off requests: 204";
        QTest::newRow("list 400") << kList << 400 << none
                                  << "Exception: Error fetching time off requests: The server "
                                     "refused the request (HTTP 400).";
        QTest::newRow("list 500") << kList << 500 << none
                                  << "Exception: Error fetching time off requests: The server "
                                     "refused the request (HTTP 500).";
        QTest::newRow("list object for array")
            << kList << 200 << QByteArray(R"({"data":[]})")
            << "Exception: Error fetching time off requests: Exception: The time-off list is not "
               "a JSON array: {\"data\":[]}";
        QTest::newRow("list element not an object")
            << kList << 200 << QByteArray("[7]")
            << "Exception: Error fetching time off requests: Exception: A time-off request is not "
               "a JSON object: 7";
        // Both other dates are present, so the message must name the created date. One bad record
        // fails the whole list instead of being skipped.
        QTest::newRow("list record without created date")
            << kList << 200 << QByteArray(R"([{"startDate":"2025-03-10","endDate":"2025-03-11"}])")
            << "Exception: Error fetching time off requests: Exception: The time-off request's "
               "\"createdDate\" is missing.";
        QTest::newRow("create 200") << kAdd << 200 << ok << QString();
        QTest::newRow("create 201") << kAdd << 201 << ok << QString();
        QTest::newRow("create 202")
            << kAdd << 202 << QByteArray(R"({"queued":true})")
            << "Exception: Error creating time off request: Exception: Failed to create time off "
               "request: 202 - {\"queued\":true}";
        // An empty body is written as null in the message, where other bodies are quoted as JSON.
        QTest::newRow("create 204")
            << kAdd << 204 << QByteArray()
            << "Exception: Error creating time off request: Exception: Failed to create time off "
               "request: 204 - null";
        QTest::newRow("create 400") << kAdd << 400 << QByteArray(R"({"message":"bad"})")
                                    << "Exception: Error creating time off request: The server "
                                       "refused the request (HTTP 400).";
        // The flag must be the JSON boolean true; the string "true" counts as unsuccessful.
        QTest::newRow("create success as text")
            << kAdd << 200 << QByteArray(R"({"success":"true"})")
            << "Exception: Error creating time off request: Exception: API returned unsuccessful "
               "response: {\"success\":\"true\"}";
        QTest::newRow("create unsuccessful")
            << kAdd << 200 << QByteArray(R"({"message":"No","success":false})")
            << "Exception: Error creating time off request: Exception: API returned unsuccessful "
               "response: {\"message\":\"No\",\"success\":false}";
        // An array has no success key to look up, and it must lead to the same orderly failure as
        // a false flag.
        QTest::newRow("create array answer")
            << kAdd << 200 << QByteArray("[]")
            << "Exception: Error creating time off request: Exception: API returned unsuccessful "
               "response: []";
        QTest::newRow("update 201") << kUpdate << 201 << ok << QString();
        QTest::newRow("update 202")
            << kUpdate << 202 << ok
            << "Exception: Error updating time off request: Exception: Failed to update time off "
               "request: 202 - {\"success\":true}";
        QTest::newRow("update 500") << kUpdate << 500 << ok
                                    << "Exception: Error updating time off request: The server "
                                       "refused the request (HTTP 500).";
        QTest::newRow("update unsuccessful")
            << kUpdate << 200 << QByteArray(R"({"success":false})")
            << "Exception: Error updating time off request: Exception: API returned unsuccessful "
               "response: {\"success\":false}";
        // A withdrawal is judged by its status code, 200 or 204, so this false flag does not
        // matter. The same body fails an update in the row above.
        QTest::newRow("withdraw 200, body not examined")
            << kStatus << 200 << QByteArray(R"({"success":false})") << QString();
        QTest::newRow("withdraw 204") << kStatus << 204 << QByteArray() << QString();
        QTest::newRow("withdraw 201")
            << kStatus << 201 << ok
            << "Exception: Error deleting time off request: Exception: Failed to delete time off "
               "request: 201";
        QTest::newRow("withdraw 400") << kStatus << 400 << ok
                                      << "Exception: Error deleting time off request: The server "
                                         "refused the request (HTTP 400).";
        QTest::newRow("supervisors 204")
            << kSupervisors << 204 << QByteArray()
            << "Exception: Error fetching supervisors: Exception: Failed to load supervisors: 204";
        QTest::newRow("supervisors 500") << kSupervisors << 500 << none
                                         << "Exception: Error fetching supervisors: The server "
                                            "refused the request (HTTP 500).";
        QTest::newRow("supervisors object for array")
            << kSupervisors << 200 << QByteArray(R"({"value":"s-1"})")
            << "Exception: Error fetching supervisors: Exception: The supervisor list is not a "
               "JSON array: {\"value\":\"s-1\"}";
        // A bare string element appears in the message without its JSON quotes, whereas the object
        // in the row above is quoted as JSON.
        QTest::newRow("supervisor not an object")
            << kSupervisors << 200 << QByteArray(R"(["s-1"])")
            << "Exception: Error fetching supervisors: Exception: A supervisor is not a JSON "
               "object: s-1";
    }

    void statusRulesGiveTheirExactTexts() {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        server_->reply(path, status, body);
        auto client = makeClient();
        QCOMPARE(runCall(path, *client), failure);
    }

    void unreachableServerFailsEveryCall_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("list") << kList << "Error fetching time off requests: ";
        QTest::newRow("create") << kAdd << "Error creating time off request: ";
        QTest::newRow("update") << kUpdate << "Error updating time off request: ";
        QTest::newRow("withdraw") << kStatus << "Error deleting time off request: ";
        QTest::newRow("supervisors") << kSupervisors << "Error fetching supervisors: ";
    }

    void unreachableServerFailsEveryCall() {
        QFETCH(QString, path);
        QFETCH(QString, prefix);
        // Loopback with a port nobody listens on gives a prompt refusal without depending on any
        // outside network.
        const QUrl refusing(QStringLiteral("http://127.0.0.1:%1/").arg(portWithNothingListening()));
        auto refused = makeClient(refusing);
        const QString refusedText = runCall(path, *refused);
        // Only the beginning is compared, because the rest of the text comes from the network
        // stack and may differ between platforms.
        QVERIFY2(refusedText.startsWith("Exception: " + prefix + "Could not reach the server: "),
                 qPrintable(refusedText));

        // The second kind of failure: the connection succeeds but no answer follows. The
        // one-second limit bounds the wait and also appears in the expected message.
        server_->replyNever(path);
        auto slow = makeClient({}, 1);
        QCOMPARE(runCall(path, *slow),
                 "Exception: " + prefix + "The server did not answer in time (limit 1 s).");
    }

    void anAnswerPastTheLimitIsStoppedWhateverItsFraming_data() {
        QTest::addColumn<QString>("path");
        // Decides whether the reply goes out through reply or replyUnframed. Without a declared
        // length the size cannot be known in advance, so both forms must end in the same message.
        QTest::addColumn<bool>("declaresLength");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("prefix");
        const QString list = QStringLiteral("Error fetching time off requests: ");
        const QString supervisors = QStringLiteral("Error fetching supervisors: ");
        QTest::newRow("list, closed") << kList << false << QByteArray("application/json") << list;
        QTest::newRow("list, with a length")
            << kList << true << QByteArray("application/json") << list;
        QTest::newRow("supervisors, closed")
            << kSupervisors << false << QByteArray("application/json") << supervisors;
        QTest::newRow("supervisors, text, closed")
            << kSupervisors << false << QByteArray("text/plain") << supervisors;
    }

    // Sent at once over loopback: only counting the bytes as they arrive catches it in time.
    void anAnswerPastTheLimitIsStoppedWhateverItsFraming() {
        QFETCH(QString, path);
        QFETCH(bool, declaresLength);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, prefix);
        // Valid JSON, so the size is the only thing wrong with it: 1 byte, then 3,145,728 pairs of
        // 2 bytes, then 2 bytes, or 6,291,459 bytes in all, well over the 4 MB limit.
        const QByteArray sixMegabytes = '[' + QByteArray("1,").repeated(3 * 1024 * 1024) + "1]";
        if (declaresLength) {
            server_->reply(path, 200, sixMegabytes, contentType);
        } else {
            server_->replyUnframed(path, 200, sixMegabytes, contentType);
        }
        auto client = makeClient();
        QCOMPARE(runCall(path, *client),
                 "Exception: " + prefix + "The server's answer was too large (over 4 MB).");
    }

    void noCookieOrTokenPassesBetweenCallsOrIntoTheLog() {
        server_->replyJson(kSupervisors, 200, QJsonArray());
        server_->addReplyHeader(kSupervisors, "Set-Cookie: session=abc; Path=/");
        auto client = makeClient();
        // The first answer delivers the cookie and the second call would be the one to send it
        // back, so both must use the same client. With a fresh client the check would prove
        // nothing about cookies kept between calls.
        QCOMPARE(runCall(kSupervisors, *client), QString());
        QCOMPARE(runCall(kSupervisors, *client), QString());
        QCOMPARE(server_->count(kSupervisors), 2);
        for (const RecordedRequest& request : server_->requests()) {
            QVERIFY(!request.hasHeader("Cookie"));
        }
        // A failing call is included because error texts and their log lines are a likely place
        // for request details to leak. This call also sends the user id u-7 in its body.
        server_->reply(kList, 500, "[]");
        QVERIFY(!runCall(kList, *client).contains(kToken));
        // Guards the two checks that follow: if the capture recorded nothing, the absence of the
        // token and the user id would pass without meaning.
        QVERIFY(!log_->linesContaining("GetSupervisors").isEmpty());
        QVERIFY(log_->linesContaining(kToken).isEmpty());
        QVERIFY(log_->linesContaining(QStringLiteral("u-7")).isEmpty());
    }

    void noRedirectIsFollowed() {
        // A redirect is reported as a refusal like any other unexpected status. Following it would
        // also carry the request to an address picked by the answer, and the zero count for
        // /elsewhere confirms that it was not.
        server_->reply(kSupervisors, 302, {});
        server_->addReplyHeader(kSupervisors, "Location: /elsewhere");
        auto client = makeClient();
        QCOMPARE(runCall(kSupervisors, *client),
                 "Exception: Error fetching supervisors: The server refused the request (HTTP "
                 "302).");
        QCOMPARE(server_->count("/elsewhere"), 0);
    }

    // Limited to the three calls that alter data, where a repeated request could apply the change
    // twice.
    void aDroppedConnectionNeverRepeatsAChange_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("create") << kAdd << "Exception: Error creating time off request: ";
        QTest::newRow("update") << kUpdate << "Exception: Error updating time off request: ";
        QTest::newRow("withdraw") << kStatus << "Exception: Error deleting time off request: ";
    }

    // The server reads the change and hangs up: the stack must not send it a second time.
    void aDroppedConnectionNeverRepeatsAChange() {
        QFETCH(QString, path);
        QFETCH(QString, prefix);
        server_->replyClose(path);
        auto client = makeClient();
        const QString failure = runCall(path, *client);
        // Just the prefix is checked, as the wording for a dropped connection is left to the
        // network stack. The count of 1 is the real point: the caller learns of the failure and
        // nothing is resent.
        QVERIFY2(failure.startsWith(prefix), qPrintable(failure));
        QCOMPARE(server_->count(path), 1);
    }

    void closingTheClientEndsARunningCall() {
        server_->replyNever(kList);
        auto client = makeClient();
        QCoro::Task<Outcome<PaginatedTimeOffResponse>> running =
            fetchTimeOffRequests(*client, 1, "u-7");
        // Turns the event loop until the server has the request, so the client is destroyed in the
        // middle of a call and not before it was sent.
        QTRY_COMPARE(server_->count(kList), 1);
        // The task outlives the client it was started with. Destroying the client must complete it
        // with the cancellation text; otherwise the wait below would not return.
        client.reset();
        QCOMPARE(failureOf(std::move(running)),
                 "Exception: Error fetching time off requests: The request was cancelled because "
                 "the kiosk is closing.");
    }
};

// A QCoreApplication is enough for the sockets, timers and coroutines used here, so the tests run
// without a display.
QTEST_GUILESS_MAIN(TimeOffServiceTest)
#include "time_off_service_test.moc"
