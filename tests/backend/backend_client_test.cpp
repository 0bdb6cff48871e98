/*
 * Runs the backend client against a scripted local HTTP server and checks both what it sends and
 * the response it makes of each answer. A test scripts the reply for a path, builds a client with
 * makeBackend, runs the operation through call and then reads the recorded requests or the
 * response. The server and the clock are set anew before each test and data row, so request counts
 * start at zero. The log capture instead spans the whole run, because the last step searches it
 * for values that the earlier calls carried.
 */
#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <memory>

#include "backend/services.h"
#include "closed_port.h"
#include "fake_clock.h"
#include "log_capture.h"
#include "models/time_sheet_rows.h"
#include "test_http_server.h"
#include "utils/json_text.h"

namespace {

// Values the debug console must never show.
const QString kToken = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.dGVzdC1raW9zay10b2tlbg.c2lnbmF0dXJl");
const QString kCard = QStringLiteral("CARD-0042-7731");
const QString kPhone = QStringLiteral("5551234567");
// Put into reply bodies as an employee name and as an error text, so a leak of what the backend
// answered is found as well as a leak of what the kiosk sent.
const QString kBodyMarker = QStringLiteral("Zebulon Quartz");

// These paths serve twice: as the key under which the server scripts and counts requests, and as
// the selector that call uses to pick the operation.
const QString kCardCheck = QStringLiteral("/Auth/CardCheck");
const QString kPunch = QStringLiteral("/Auth/CardAccess");
const QString kTimeSheet = QStringLiteral("/TimeSheet/GetAllTimeSheets");
const QString kSignUp = QStringLiteral("/Identity/TempWorkerSecureSignUp");
const QString kCompanies =
    QStringLiteral("/CRMCompany/GetAllCompanyTypesSelect/TempWorkerProvider");

// The client must pass this object on unchanged, key names included:
// punchAndSignUpSendTheGivenBody compares the received JSON with a fresh copy of it.
QJsonObject punchBody() {
    return QJsonObject{{"cardId", kCard},
                       {"isClockIn", true},
                       {"puchType", "Hourly"},
                       {"workDone", ""},
                       {"siteLocation", "DODE"},
                       {"deviceName", "YARD-PC-1"},
                       {"dateTime", "2025-03-04T07:05:09.120"},
                       {"SelfieInUrl", "https://blob.example/selfie.jpg"}};
}

QJsonObject signUpBody() {
    return QJsonObject{{"firstName", "Ada"},
                       {"lastName", "Lovelace"},
                       {"phoneNumber", kPhone},
                       {"companyCode", QJsonValue::Null}};
}

// Calls the operation named by path with the test's sample arguments.
BackendResponse call(KioskBackend& backend, const QString& path) {
    // QCoro::waitFor runs the event loop until the coroutine ends, which turns each asynchronous
    // operation into a plain call for the tests.
    if (path == kCardCheck) {
        return QCoro::waitFor(backend.fetchUserInfo(kCard));
    }
    if (path == kPunch) {
        return QCoro::waitFor(backend.clockInOutApiCall(punchBody()));
    }
    if (path == kTimeSheet) {
        return QCoro::waitFor(backend.fetchTimeSheetByProfileId(QStringLiteral("user-17")));
    }
    if (path == kSignUp) {
        return QCoro::waitFor(backend.signUpTempWorker(signUpBody()));
    }
    // Any path not matched above ends here, so a new operation needs a branch of its own or its
    // tests would silently fetch the company types.
    return QCoro::waitFor(backend.fetchCompanyTypes());
}

// What the backend does in a row of the hostile table.
enum class Hostile { Answer, Close, Drip, Endless, Unframed, Redirect };

// Builds a time sheet as compact JSON. The number in siteLocation counts from 0, so a test can
// tell which rows survived: with 10000 rows the last one is "row 9999".
QByteArray rowsOfTimeSheet(int count) {
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        rows.append(QJsonObject{{"startDateTime", "2025-03-03T07:00:00"},
                                {"endDateTime", "2025-03-03T15:30:00"},
                                {"punchType", "out"},
                                {"siteLocation", QStringLiteral("row %1").arg(i)}});
    }
    return QJsonDocument(rows).toJson(QJsonDocument::Compact);
}

// Gives a test one data row per backend operation, named by its path, for behaviour that has to
// hold for all five.
void addOperationRows() {
    QTest::addColumn<QString>("path");
    for (const QString& path : {kCardCheck, kPunch, kTimeSheet, kSignUp, kCompanies}) {
        QTest::newRow(qPrintable(path)) << path;
    }
}

}  // namespace

// Lets the enum travel through a test data column. The macro specialises a Qt template and
// therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Hostile)

class BackendClientTest : public QObject {
    Q_OBJECT

  private:
    // An empty base selects the server of the current test; a test that needs another address or a
    // path prefix passes its own. Tests that change the clock do so before they build the client.
    std::unique_ptr<KioskBackend> makeBackend(QUrl base = {}, int timeoutSeconds = 10) {
        DeploymentSettings settings;
        settings.backendBaseUrl = base.isEmpty() ? server_->baseUrl() : base;
        settings.backendAccessToken = kToken;
        settings.requestTimeoutSeconds = timeoutSeconds;
        return std::make_unique<KioskBackend>(settings, clock_);
    }

    // Created once for the whole run and never cleared between tests, so a test that looks at its
    // own lines must first note how many there already are.
    std::unique_ptr<LogCapture> log_;
    // Replaced by init, so scripted replies and recorded requests do not carry over from one test
    // or data row to the next.
    std::unique_ptr<TestHttpServer> server_;
    FakeClock clock_;

  private slots:
    void initTestCase() { log_ = std::make_unique<LogCapture>(); }

    // Qt Test calls this before every test function and again before each data row. The fixed time
    // has 120 milliseconds so that the fraction in the sent timestamps can be checked too.
    void init() {
        server_ = std::make_unique<TestHttpServer>();
        clock_.set(QDateTime(QDate(2025, 3, 4), QTime(7, 5, 9, 120)));
    }

    void requestCarriesMethodPathAndHeaders_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("bearer");
        // The card check and the punch go out without the access token; the other three operations
        // must carry it.
        QTest::newRow("card check") << kCardCheck << QByteArray("POST") << QString() << false;
        QTest::newRow("punch") << kPunch << QByteArray("POST") << QString() << false;
        // The paging values travel in the query although the request is a POST with a JSON body.
        QTest::newRow("timesheet")
            << kTimeSheet << QByteArray("POST") << QStringLiteral("page=1&perPage=20") << true;
        QTest::newRow("sign-up") << kSignUp << QByteArray("POST") << QString() << true;
        QTest::newRow("companies") << kCompanies << QByteArray("GET") << QString() << true;
    }

    void requestCarriesMethodPathAndHeaders() {
        QFETCH(QString, path);
        QFETCH(QByteArray, method);
        QFETCH(QString, query);
        QFETCH(bool, bearer);
        server_->replyJson(path, 200, QJsonObject{{"success", true}});
        // The temporary client lives until the end of this full expression, so it is still there
        // while call waits for the answer.
        call(*makeBackend(), path);

        QCOMPARE(server_->count(path), 1);
        const RecordedRequest request = server_->last(path);
        QCOMPARE(request.method, method);
        QCOMPARE(request.query, query);
        if (bearer) {
            // The count is checked apart from the value because a header sent twice could still
            // read back correctly. The scheme is compared exactly, in lower case.
            QCOMPARE(request.headerCount("Authorization"), 1);
            QCOMPARE(request.header("Authorization"), "bearer " + kToken.toUtf8());
        } else {
            QVERIFY(!request.hasHeader("Authorization"));
        }
        if (method == "POST") {
            QCOMPARE(request.headerCount("Content-Type"), 1);
            QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        } else {
            // The GET has no body, so it must not announce a content type either.
            QVERIFY(!request.hasHeader("Content-Type"));
            QVERIFY(request.body.isEmpty());
        }
    }

    // The timestamp is the clock's local time with three digits of milliseconds and no zone
    // suffix: 07:05:09.120 on 4 March 2025 becomes "2025-03-04T07:05:09.120".
    void cardCheckSendsCardAndLocalTime() {
        call(*makeBackend(), kCardCheck);
        QCOMPARE(server_->last(kCardCheck).json(),
                 (QJsonObject{{"cardId", kCard}, {"dateTime", "2025-03-04T07:05:09.120"}}));
    }

    void timeSheetAsksForTheCurrentHalfMonth() {
        // The 16th is the first day of the second half, and February 2024 has 29 days, so the
        // range must run from the 16th to the 29th. This covers the half-month boundary and the
        // leap day in one case.
        clock_.set(QDateTime(QDate(2024, 2, 16), QTime(9, 30)));
        call(*makeBackend(), kTimeSheet);
        const QJsonObject body = server_->last(kTimeSheet).json();
        QCOMPARE(body, (QJsonObject{{"userId", "user-17"},
                                    {"startDateTime", "2024-02-16T00:00:00.000"},
                                    {"endDateTime", "2024-02-29T23:59:59.000"},
                                    {"reportForgotClockOut", QJsonValue::Null}}));
        // A missing key would read as undefined, not null, so this insists that the field is
        // really sent with the value null.
        QVERIFY(body.value("reportForgotClockOut").isNull());
    }

    // Both calls share one client. The sign-up body contains a null company code, which must
    // arrive as null and not be dropped.
    void punchAndSignUpSendTheGivenBody() {
        const auto backend = makeBackend();
        call(*backend, kPunch);
        call(*backend, kSignUp);
        QCOMPARE(server_->last(kPunch).json(), punchBody());
        QCOMPARE(server_->last(kSignUp).json(), signUpBody());
    }

    void baseAndPathJoinWithOneSlash_data() {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expectedPath");
        QTest::newRow("base ends in /") << "/" << kCardCheck;
        QTest::newRow("base without /") << "" << kCardCheck;
        QTest::newRow("base path ends in /") << "/api/"
                                             << "/api" + kCardCheck;
        QTest::newRow("base path without /") << "/api"
                                             << "/api" + kCardCheck;
    }

    // The network stack tidies a doubled slash right after the host, so only a base with a path
    // shows a bad join on the wire.
    void baseAndPathJoinWithOneSlash() {
        // The suffix is put behind the port to form the base. With "/api/" and "/Auth/CardCheck"
        // the joined path must be "/api/Auth/CardCheck", the same as with "/api".
        QFETCH(QString, suffix);
        QFETCH(QString, expectedPath);
        const QUrl base(
            QStringLiteral("http://127.0.0.1:%1%2").arg(server_->baseUrl().port()).arg(suffix));
        call(*makeBackend(base), kCardCheck);
        QCOMPARE(server_->requests().size(), 1);
        QCOMPARE(server_->requests().first().path, expectedPath);
    }

    void refusedStatusGivesStatus500WithoutData_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        // The punch is left out because a refused punch still carries data; punchOutcome and
        // refusedPunchNamesTheStatus cover it. Four paths with three statuses give twelve rows.
        for (const QString& path : {kCardCheck, kTimeSheet, kSignUp, kCompanies}) {
            for (int status : {401, 404, 500}) {
                QTest::addRow("%s %d", qPrintable(path), status) << path << status;
            }
        }
    }

    void refusedStatusGivesStatus500WithoutData() {
        QFETCH(QString, path);
        QFETCH(int, status);
        server_->replyJson(
            path, status,
            QJsonObject{{"success", false}, {"errors", QJsonArray{"Card not found"}}});
        const BackendResponse response = call(*makeBackend(), path);
        // Whatever the refusal was, the caller sees 500. A 404 remains visible only as the digits
        // in the status message, and the JSON body of the refusal is not handed on as data.
        QCOMPARE(response.statusCode, 500);
        QVERIFY(response.data.isUndefined());
        QVERIFY2(response.statusMessage.contains(QString::number(status)),
                 qPrintable(response.statusMessage));
    }

    void repliesAreHandedOnAsReceived_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QJsonValue>("expected");
        const QJsonObject known{{"success", true}, {"isClockIn", false}, {"userId", "u1"}};
        QTest::newRow("object") << 200 << QJsonDocument(known).toJson()
                                << QByteArray("application/json") << QJsonValue(known);
        QTest::newRow("object without success")
            << 200 << QByteArray(R"({"isClockIn":true})") << QByteArray("application/json")
            << QJsonValue(QJsonObject{{"isClockIn", true}});
        // Parameters behind the media type must not stop the body from being read as JSON, and the
        // accented letter shows that its UTF-8 bytes are decoded correctly.
        QTest::newRow("charset parameter")
            << 200 << QByteArray(R"({"a":"é"})") << QByteArray("application/json; charset=utf-8")
            << QJsonValue(QJsonObject{{"a", "é"}});
        QTest::newRow("201 array")
            << 201 << QByteArray("[1,\"two\"]") << QByteArray("application/json")
            << QJsonValue(QJsonArray{1, "two"});
        // A bare text, number or null is a complete JSON document too, so these rows expect the
        // value itself and not a failure.
        QTest::newRow("JSON text") << 200 << QByteArray("\"fine\"")
                                   << QByteArray("application/json") << QJsonValue("fine");
        QTest::newRow("JSON number")
            << 200 << QByteArray("42") << QByteArray("application/json") << QJsonValue(42);
        QTest::newRow("JSON null") << 200 << QByteArray("null") << QByteArray("application/json")
                                   << QJsonValue(QJsonValue::Null);
        // The content type decides, not the look of the body: this one would parse as an object
        // but must stay a string.
        QTest::newRow("plain text kept as text")
            << 200 << QByteArray(R"({"looks":"like json"})") << QByteArray("text/plain")
            << QJsonValue(R"({"looks":"like json"})");
        // An empty answer without a content type gives an empty string. That keeps it apart from a
        // failed call, whose data is undefined.
        QTest::newRow("no content type") << 204 << QByteArray() << QByteArray() << QJsonValue("");
    }

    void repliesAreHandedOnAsReceived() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QJsonValue, expected);
        const auto backend = makeBackend();
        // Only these three operations return the reply as it came. The punch turns it into an
        // outcome and the time sheet wraps it, so both have tests of their own.
        for (const QString& path : {kCardCheck, kSignUp, kCompanies}) {
            server_->reply(path, status, body, contentType);
            const BackendResponse response = call(*backend, path);
            QCOMPARE(response.statusCode, status);
            QCOMPARE(response.statusMessage, QString("Scripted"));
            QCOMPARE(response.data, expected);
        }
    }

    void malformedJsonIsAFailedCall() {
        // The text stops in the middle of a value. A 200 whose JSON cannot be parsed must not pass
        // as success or as raw text.
        server_->reply(kCardCheck, 200, "{\"success\": tru", "application/json");
        const BackendResponse response = call(*makeBackend(), kCardCheck);
        QCOMPARE(response.statusCode, 500);
        QVERIFY(response.data.isUndefined());
    }

    void timeSheetWrapsWhateverCameBack_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QJsonValue>("expectedData");
        const QJsonArray rows{QJsonObject{{"punchType", "Hourly"}},
                              QJsonObject{{"punchType", "Salaried"}}};
        QTest::newRow("rows") << 200 << QJsonDocument(rows).toJson()
                              << QByteArray("application/json") << QJsonValue(rows);
        // The wrapper ignores both the exact status and what the body claims: 201 with
        // {"success":false} becomes status 200 with {"success":true,"data":{"success":false}}. Its
        // success says only that an answer was received.
        QTest::newRow("201 object")
            << 201 << QByteArray(R"({"success":false})") << QByteArray("application/json")
            << QJsonValue(QJsonObject{{"success", false}});
        QTest::newRow("text") << 200 << QByteArray("no rows") << QByteArray("text/plain")
                              << QJsonValue("no rows");
    }

    void timeSheetWrapsWhateverCameBack() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QJsonValue, expectedData);
        server_->reply(kTimeSheet, status, body, contentType);
        const BackendResponse response = call(*makeBackend(), kTimeSheet);
        QCOMPARE(response.statusCode, 200);
        QCOMPARE(response.data, QJsonValue(QJsonObject{{"success", true}, {"data", expectedData}}));
    }

    // The rows pin down how a reply becomes an outcome. A punch succeeds only with status 200 and
    // a boolean success of true. Otherwise the message is the first usable text from the first
    // error, then message, then messages, and finally a fixed sentence or the failure description.
    void punchOutcome_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("expectedStatus");
        QTest::addColumn<QString>("expectedOutcome");
        QTest::addColumn<QString>("expectedMessage");  // empty: the failure description
        const QByteArray json = "application/json";
        const QString failed = QStringLiteral("Clock in/out request failed.");
        // The backend's own message "x" is replaced: an accepted punch always reads "Success".
        QTest::newRow("accepted") << 200 << QByteArray(R"({"success":true,"message":"x"})") << json
                                  << 200 << "success"
                                  << "Success";
        QTest::newRow("first of errors")
            << 200
            << QByteArray(R"({"success":false,"errors":["Card expired","Other"],"message":"m"})")
            << json << 200 << "error"
            << "Card expired";
        // An error that is an object is shown as compact JSON, so the reason is not lost just
        // because it is not text.
        QTest::newRow("error that is not text")
            << 200 << QByteArray(R"({"success":false,"errors":[{"code":7}]})") << json << 200
            << "error"
            << R"({"code":7})";
        QTest::newRow("message when errors empty")
            << 200 << QByteArray(R"({"success":false,"errors":[],"message":"Too early"})") << json
            << 200 << "error"
            << "Too early";
        QTest::newRow("number message")
            << 200 << QByteArray(R"({"success":false,"message":42})") << json << 200 << "error"
            << "42";
        QTest::newRow("messages when message null")
            << 200
            << QByteArray(
                   R"({"success":false,"errors":[],"message":null,"messages":"Shift closed"})")
            << json << 200 << "error"
            << "Shift closed";
        QTest::newRow("nothing to say")
            << 200 << QByteArray(R"({"success":false})") << json << 200 << "error" << failed;
        // Another status in the 200 range is passed on as it is, but the punch does not count as
        // accepted even when the body says success.
        QTest::newRow("201 even with success")
            << 201 << QByteArray(R"({"success":true})") << json << 201 << "error" << failed;
        QTest::newRow("202 text body")
            << 202 << QByteArray("queued") << QByteArray("text/plain") << 202 << "error" << failed;
        // From here on the 200 lacks a boolean success, so it cannot be understood as a verdict.
        // Such a reply becomes status 500, unlike a clear success of false, which keeps its 200.
        QTest::newRow("200 without success")
            << 200 << QByteArray(R"({"message":"hm"})") << json << 500 << "error" << QString();
        QTest::newRow("200 success as text")
            << 200 << QByteArray(R"({"success":"true"})") << json << 500 << "error" << QString();
        QTest::newRow("200 plain text")
            << 200 << QByteArray("OK") << QByteArray("text/plain") << 500 << "error" << QString();
        QTest::newRow("200 array")
            << 200 << QByteArray("[true]") << json << 500 << "error" << QString();
        // An empty text does not count as a reason, so the search goes on to message instead of
        // showing a blank.
        QTest::newRow("empty first error, then message")
            << 200 << QByteArray(R"({"success":false,"errors":[""],"message":"Too early"})") << json
            << 200 << "error"
            << "Too early";
        QTest::newRow("blank first error and nothing else")
            << 200 << QByteArray(R"({"success":false,"errors":["  "],"message":""})") << json << 200
            << "error" << failed;
        QTest::newRow("null first error")
            << 200 << QByteArray(R"({"success":false,"errors":[null]})") << json << 200 << "error"
            << failed;
        // A refused request is still read for a reason, because the person at the kiosk should
        // learn why. The 404 row below shows that the reason survives while the status becomes
        // 500.
        QTest::newRow("refused with the backend's reason")
            << 500 << QByteArray(R"({"success":false,"errors":["Already clocked in"]})") << json
            << 500 << "error"
            << "Already clocked in";
        QTest::newRow("refused 404 with a reason")
            << 404 << QByteArray(R"({"success":false,"errors":["gone"]})") << json << 500 << "error"
            << "gone";
        QTest::newRow("refused without a reason")
            << 500 << QByteArray(R"({"success":false,"errors":[""]})") << json << 500 << "error"
            << QString();
        // A body that is not JSON offers no reason, so the HTML must not reach the message; the
        // failure description is used.
        QTest::newRow("refused by a proxy page")
            << 502 << QByteArray("<html><body>Bad gateway</body></html>") << QByteArray("text/html")
            << 500 << "error" << QString();
    }

    void punchOutcome() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(int, expectedStatus);
        QFETCH(QString, expectedOutcome);
        QFETCH(QString, expectedMessage);
        server_->reply(kPunch, status, body, contentType);
        const BackendResponse response = call(*makeBackend(), kPunch);
        QCOMPARE(response.statusCode, expectedStatus);
        const QJsonObject data = response.data.toObject();
        // QJsonObject returns its keys sorted, hence message before status. The comparison also
        // shows that nothing else of the reply slips into the data.
        QCOMPARE(data.keys(), (QStringList{"message", "status"}));
        QCOMPARE(data.value("status").toString(), expectedOutcome);
        // An empty expectation stands for the client's own description of the failure. Its wording
        // is not fixed here, only that it exists and that the data repeats it exactly.
        if (expectedMessage.isEmpty()) {
            QVERIFY(!response.statusMessage.isEmpty());
            QCOMPARE(data.value("message").toString(), response.statusMessage);
        } else {
            QCOMPARE(data.value("message").toString(), expectedMessage);
        }
    }

    void refusedPunchNamesTheStatus() {
        // The reply gives no reason, so the description must name the real status: the caller gets
        // 500 as the code and finds 503 in the text.
        server_->replyJson(kPunch, 503, QJsonObject{{"success", false}});
        const BackendResponse response = call(*makeBackend(), kPunch);
        QCOMPARE(response.statusCode, 500);
        QVERIFY2(response.statusMessage.contains("503"), qPrintable(response.statusMessage));
    }

    void unreachableBackendIsAFailedCall_data() { addOperationRows(); }

    void unreachableBackendIsAFailedCall() {
        QFETCH(QString, path);
        const QUrl base(QStringLiteral("http://127.0.0.1:%1/").arg(portWithNothingListening()));
        const BackendResponse response = call(*makeBackend(base), path);
        QCOMPARE(response.statusCode, 500);
        QVERIFY(!response.statusMessage.isEmpty());
        // A punch keeps its two-field data even when nobody answered, so its caller can read the
        // outcome in one way for every failure. The other operations have no data at all.
        if (path == kPunch) {
            QCOMPARE(response.data.toObject(),
                     (QJsonObject{{"status", "error"}, {"message", response.statusMessage}}));
        } else {
            QVERIFY(response.data.isUndefined());
        }
    }

    void slowBackendTimesOut() {
        // The answer would come after 3000 ms and the client's limit is 1 s. The bound of 2500 ms
        // below lies between the two, so the test passes only if the client gave up by itself.
        server_->replyJson(kCardCheck, 200, QJsonObject{{"success", true}}, 3000);
        QElapsedTimer elapsed;
        elapsed.start();
        const BackendResponse response = call(*makeBackend({}, 1), kCardCheck);
        QVERIFY2(elapsed.elapsed() < 2500, qPrintable(QString::number(elapsed.elapsed())));
        QCOMPARE(response.statusCode, 500);
        QVERIFY(response.data.isUndefined());
        QVERIFY2(response.statusMessage.contains("in time"), qPrintable(response.statusMessage));
    }

    void callsStillRunningEndWhenTheClientGoesAway() {
        server_->replyNever(kPunch);
        server_->replyNever(kCompanies);
        auto backend = makeBackend();
        auto punch = backend->clockInOutApiCall(punchBody());
        auto companies = backend->fetchCompanyTypes();
        // Waits until both requests have arrived at the server. Without this the client could be
        // destroyed before anything was sent, and the test would not cover calls in flight.
        QTRY_COMPARE(server_->requests().size(), 2);
        QVERIFY(!punch.isReady());

        // No event loop runs between this line and the checks, so destroying the client must
        // itself finish the waiting coroutines. Otherwise a caller would wait forever on a call
        // that nothing can complete.
        backend.reset();
        QVERIFY(punch.isReady());
        QVERIFY(companies.isReady());
        // The tasks own their results and can be read after the client is gone. The punch still
        // reports an error outcome, not an empty object.
        const BackendResponse punched = QCoro::waitFor(punch);
        QCOMPARE(punched.statusCode, 500);
        QCOMPARE(punched.data.toObject().value("status").toString(), QString("error"));
        QCOMPARE(QCoro::waitFor(companies).statusCode, 500);
    }

    void concurrentCallsKeepTheirOwnReplies() {
        // The time sheet is asked for first but answered 300 ms later, so the replies arrive in
        // the opposite order to the requests.
        server_->replyJson(kTimeSheet, 200, QJsonArray{"slow"}, 300);
        server_->replyJson(kCardCheck, 200, QJsonObject{{"success", true}});
        const auto backend = makeBackend();
        auto timeSheet = backend->fetchTimeSheetByProfileId("user-17");
        const BackendResponse cardCheck = QCoro::waitFor(backend->fetchUserInfo(kCard));
        // Proves that the two calls really overlapped; if the time sheet were already done, the
        // test would say nothing about mixed-up replies.
        QVERIFY(!timeSheet.isReady());
        QCOMPARE(cardCheck.data, QJsonValue(QJsonObject{{"success", true}}));
        QCOMPARE(QCoro::waitFor(timeSheet).data.toObject().value("data"),
                 QJsonValue(QJsonArray{"slow"}));
    }

    void eachCallLogsMethodPathAndStatus() {
        // The capture holds the lines of all earlier tests, so only those after this position
        // belong to the calls below.
        const qsizetype before = log_->lines().size();
        server_->replyJson(kCardCheck, 200,
                           QJsonObject{{"success", true}, {"employeeName", kBodyMarker}});
        server_->replyJson(kSignUp, 404, QJsonObject{{"messages", kBodyMarker}});
        const auto backend = makeBackend();
        call(*backend, kCardCheck);
        call(*backend, kSignUp);
        const QStringList lines = log_->lines().mid(before).filter("kiosk.backend");
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].contains("POST " + kCardCheck) && lines[0].contains("200"),
                 qPrintable(lines[0]));
        // The log names the status the backend sent, 404, although the caller of the same call is
        // given 500.
        QVERIFY2(lines[1].contains("POST " + kSignUp) && lines[1].contains("404"),
                 qPrintable(lines[1]));
    }

    void hostileRepliesEndWithinTheDeadline_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Hostile>("hostile");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("expectedStatus");
        QTest::addColumn<QStringList>("expectedTexts");  // in the status message or the data
        const QByteArray richText = "<img src=x width=30000 height=30000>";
        // The doubled backslash puts a JSON escape into the body, which parsing turns into a real
        // line break. That is why the expected text ends in a plain newline.
        const QByteArray manyLines = QByteArray("Shift closed<br>\\n").repeated(200);
        // At 3 MB this stays below the 4 MB limit, so the reason must come through whole; a cut
        // here would mean that the limit is applied too early.
        const QByteArray bigReason(3 * 1024 * 1024, 'x');
        // Expected in addition when no complete answer to a punch arrived. The backend may have
        // recorded it all the same, so the text must not claim that it failed.
        const QStringList notConfirmed{"The punch is not confirmed."};

        QTest::newRow("card check: rich text name kept as text")
            << kCardCheck << Hostile::Answer << 200
            << QByteArray(R"({"success":true,"isClockIn":true,"employeeName":")" + richText +
                          R"("})")
            << 200 << QStringList{QString(richText)};
        QTest::newRow("punch: rich text reason kept as text")
            << kPunch << Hostile::Answer << 200
            << QByteArray(R"({"success":false,"errors":[")" + richText + R"("]})") << 200
            << QStringList{QString(richText)};
        QTest::newRow("punch: a reason of 200 lines")
            << kPunch << Hostile::Answer << 200
            << QByteArray(R"({"success":false,"errors":[")" + manyLines + R"("]})") << 200
            << QStringList{"Shift closed<br>\n"};
        QTest::newRow("punch: a 3 MB reason")
            << kPunch << Hostile::Answer << 200
            << QByteArray(R"({"success":false,"errors":[")" + bigReason + R"("]})") << 200
            << QStringList{QString(bigReason)};
        // The client hands on all 10,000 rows. Cutting them is the job of readTimeSheetRows, which
        // a later test covers.
        QTest::newRow("timesheet: 10,000 rows")
            << kTimeSheet << Hostile::Answer << 200 << rowsOfTimeSheet(10000) << 200
            << QStringList{"row 9999"};
        // The limit quoted in the text is the timeoutSeconds set in the test function; change both
        // together. The bytes keep coming here, so a limit on silence alone would not end the
        // call.
        QTest::newRow("punch: dripped")
            << kPunch << Hostile::Drip << 200 << QByteArray(R"({"success":true})") << 500
            << QStringList{"did not answer in time (limit 2 s)", notConfirmed.first()};
        QTest::newRow("timesheet: dripped")
            << kTimeSheet << Hostile::Drip << 200 << rowsOfTimeSheet(3) << 500
            << QStringList{"did not answer in time (limit 2 s)"};
        QTest::newRow("card check: dripped")
            << kCardCheck << Hostile::Drip << 200 << QByteArray(R"({"success":true})") << 500
            << QStringList{"did not answer in time"};
        QTest::newRow("punch: read and closed")
            << kPunch << Hostile::Close << 0 << QByteArray() << 500
            << QStringList{"closed the connection without an answer", notConfirmed.first()};
        QTest::newRow("sign-up: read and closed")
            << kSignUp << Hostile::Close << 0 << QByteArray() << 500
            << QStringList{"closed the connection without an answer"};
        // The answer never ends, so only the size limit can stop it with this text; a call that
        // ran into the deadline would report a timeout instead.
        QTest::newRow("punch: an answer without end")
            << kPunch << Hostile::Endless << 0 << QByteArray() << 500
            << QStringList{"too large (over 4 MB)", notConfirmed.first()};
        QTest::newRow("companies: an answer without end")
            << kCompanies << Hostile::Endless << 0 << QByteArray() << 500
            << QStringList{"too large (over 4 MB)"};
        // Sent at once and ended by closing: no length to refuse and no time for the throttled
        // progress to notice.
        const QByteArray sixMegabytes = '[' + QByteArray("1,").repeated(3 * 1024 * 1024) + "1]";
        // The body is 6,291,459 bytes: one bracket, 3,145,728 times "1," and a closing "1]". It is
        // well-formed JSON above the limit, so only the size check can turn it into a failure.
        QTest::newRow("companies: 6 MB without a length")
            << kCompanies << Hostile::Unframed << 200 << sixMegabytes << 500
            << QStringList{"too large (over 4 MB)"};
        QTest::newRow("timesheet: 6 MB without a length")
            << kTimeSheet << Hostile::Unframed << 200 << sixMegabytes << 500
            << QStringList{"too large (over 4 MB)"};
        // The body column holds the redirect target. Following a 302 would usually turn the POST
        // into a GET elsewhere, so the client must report the status instead.
        QTest::newRow("punch: redirected")
            << kPunch << Hostile::Redirect << 302 << QByteArray("/Auth/Elsewhere") << 500
            << QStringList{"HTTP 302"};
        // A 307 asks for the same POST again, body included. Following it would hand the card
        // number to another address.
        QTest::newRow("card check: redirected elsewhere")
            << kCardCheck << Hostile::Redirect << 307
            << QByteArray("http://127.0.0.2:9/Auth/CardCheck") << 500 << QStringList{"HTTP 307"};
    }

    // Each call ends by the deadline of 2 s with the right outcome, and nothing is sent twice or
    // anywhere else.
    void hostileRepliesEndWithinTheDeadline() {
        QFETCH(QString, path);
        QFETCH(Hostile, hostile);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, expectedStatus);
        QFETCH(QStringList, expectedTexts);
        // Close and Endless do not use the status and body columns, which is why their rows hold 0
        // and an empty array.
        switch (hostile) {
            case Hostile::Answer:
                server_->reply(path, status, body);
                break;
            case Hostile::Close:
                server_->replyClose(path);
                break;
            case Hostile::Drip:
                server_->replyDrip(path, status, body);
                break;
            case Hostile::Endless:
                server_->replyEndless(path);
                break;
            case Hostile::Unframed:
                server_->replyUnframed(path, status, body);
                break;
            case Hostile::Redirect:
                server_->replyRedirect(path, status, body);
                break;
        }
        const int timeoutSeconds = 2;
        QElapsedTimer elapsed;
        elapsed.start();
        const BackendResponse response = call(*makeBackend({}, timeoutSeconds), path);
        // Allows 1.5 s on top of the limit for a slow machine, so 3500 ms in all.
        QVERIFY2(elapsed.elapsed() < timeoutSeconds * 1000 + 1500,
                 qPrintable(QString::number(elapsed.elapsed())));

        // Counts the requests on every path, so a redirect followed on this server would show up
        // here; the next line then rules out a request sent to the wrong path.
        QCOMPARE(server_->requests().size(), 1);
        QCOMPARE(server_->count(path), 1);
        QCOMPARE(response.statusCode, expectedStatus);
        // A punch carries its text in the data. For the other operations the text may be in the
        // status message or in the data, so both are joined before the search.
        const QString seen = path == kPunch
                                 ? response.data.toObject().value("message").toString()
                                 : response.statusMessage + '\n' + jsonText(response.data);
        for (const QString& expected : expectedTexts) {
            // Only the first 300 characters are printed, as some of these texts are megabytes
            // long.
            QVERIFY2(seen.contains(expected), qPrintable(seen.left(300)));
        }
        if (path == kPunch && expectedStatus == 500) {
            QCOMPARE(response.data.toObject().value("status").toString(), QString("error"));
        }
    }

    // The network stack resends a request whose connection closed before the answer; a punch or
    // a sign-up must never reach the backend twice, and always starts on a connection of its own.
    void punchAndSignUpAreSentOnceOnAFreshConnection_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("punch") << kPunch;
        QTest::newRow("sign-up") << kSignUp;
    }

    void punchAndSignUpAreSentOnceOnAFreshConnection() {
        QFETCH(QString, path);
        server_->replyJson(kCardCheck, 200, QJsonObject{{"success", true}});
        const auto backend = makeBackend();
        // Two card checks leave an open connection behind that the next request could reuse. That
        // is the situation in which a lost answer could lead to a silent resend.
        call(*backend, kCardCheck);
        call(*backend, kCardCheck);
        server_->replyClose(path);
        const BackendResponse lost = call(*backend, path);
        // Replaces the scripted close for the same path, so the second call is answered normally.
        server_->replyJson(path, 200, QJsonObject{{"success", true}});
        const BackendResponse answered = call(*backend, path);

        // One request was lost and one answered. A resend by the network stack would make it
        // three.
        QCOMPARE(server_->count(path), 2);
        QCOMPARE(lost.statusCode, 500);
        QVERIFY2(lost.statusMessage.contains("without an answer"), qPrintable(lost.statusMessage));
        QCOMPARE(answered.statusCode, 200);
        const QList<RecordedRequest> requests = server_->requests();
        // The card checks share a kept connection; each of the others has one of its own.
        QCOMPARE(requests[0].peerPort, requests[1].peerPort);
        // The requests are in order: two card checks, the lost call, the answered call. Three
        // different ports show that neither call took over the kept connection or shared one with
        // the other.
        const QSet<quint16> ports{requests[1].peerPort, requests[2].peerPort, requests[3].peerPort};
        QCOMPARE(ports.size(), 3);
        QCOMPARE(requests[2].header("Connection").toLower(), QByteArray("close"));
        QCOMPARE(requests[2].json(), requests[3].json());
    }

    void timeSheetOfTooManyRowsIsCutWithALogLine() {
        server_->reply(kTimeSheet, 200, rowsOfTimeSheet(10000));
        const qsizetype before = log_->lines().size();
        // The call itself succeeds with all the rows; the reader then keeps the first ones and
        // drops the rest without reporting a failure.
        const TimeSheetRows read = readTimeSheetRows(call(*makeBackend(), kTimeSheet));
        QVERIFY(!read.failed);
        QCOMPARE(read.rows.size(), kMaxTimeSheetRows);
        QCOMPARE(read.rows.first().siteLocation.value_or(QString()), QString("row 0"));
        // Numbering from 0, "row 499" is the 500th row, so the beginning of the list is kept and
        // its order is unchanged.
        QCOMPARE(read.rows.last().siteLocation.value_or(QString()), QString("row 499"));
        const QStringList cut = log_->lines().mid(before).filter("keeping the first 500");
        // One line for the whole cut, not one per dropped row, and it names the original count so
        // the loss can be noticed.
        QCOMPARE(cut.size(), 1);
        QVERIFY2(cut.first().contains("10000"), qPrintable(cut.first()));
    }

    void failedTimeSheetIsNotAnEmptyPeriod_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<int>("rows");
        const QByteArray json = "application/json";
        QTest::newRow("401") << 401 << QByteArray("[]") << json << true << 0;
        QTest::newRow("500") << 500 << QByteArray(R"({"errors":["down"]})") << json << true << 0;
        QTest::newRow("garbage JSON") << 200 << QByteArray("[{\"a\":") << json << true << 0;
        QTest::newRow("text") << 200 << QByteArray("<html>oops</html>") << QByteArray("text/html")
                              << true << 0;
        // A 200 with an object is not a list of rows, so it counts as a failure. Reading it as
        // empty would tell a worker that no hours were recorded.
        QTest::newRow("an object") << 200 << QByteArray(R"({"rows":[]})") << json << true << 0;
        QTest::newRow("empty period") << 200 << QByteArray("[]") << json << false << 0;
        // A null in place of the list is accepted as a period without rows, unlike the object
        // above.
        QTest::newRow("null rows") << 200 << QByteArray("null") << json << false << 0;
        QTest::newRow("two rows") << 200 << rowsOfTimeSheet(2) << json << false << 2;
    }

    void failedTimeSheetIsNotAnEmptyPeriod() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, failed);
        QFETCH(int, rows);
        server_->reply(kTimeSheet, status, body, contentType);
        const TimeSheetRows read = readTimeSheetRows(call(*makeBackend(), kTimeSheet));
        QCOMPARE(read.failed, failed);
        // The failure text is filled exactly when the read failed, so a caller can rely on either
        // field.
        QCOMPARE(read.failure.isEmpty(), !failed);
        QCOMPARE(read.rows.size(), rows);
    }

    void cleanupTestCase() {
        // Every call above ran under the capture: the log must not leak what the calls carried.
        const QStringList lines = log_->lines();
        log_.reset();
        // Guards the search below: without any backend lines it would find no secrets and pass
        // without having tested anything.
        QVERIFY(!lines.filter("kiosk.backend").isEmpty());
        for (const QString& secret : {kToken, kCard, kPhone, kBodyMarker}) {
            QVERIFY2(lines.filter(secret).isEmpty(), qPrintable(lines.filter(secret).join('\n')));
        }
    }
};

// Sockets, timers and coroutines need an application object with an event loop, but no display.
QTEST_GUILESS_MAIN(BackendClientTest)
#include "backend_client_test.moc"
