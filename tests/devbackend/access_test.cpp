/*
 * Exercises a running development backend over HTTP and checks the behaviour its endpoints have in
 * common. Before the first test, initTestCase reads the addresses and the token from the
 * environment and builds the one client the tests share. Table-driven tests get their rows from
 * the slot of the same name ending in _data, which Qt Test runs first. The feed and log tests also
 * touch the backend's folders directly, so they need the same file system as the backend.
 */
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QtTest>

#include "contract_client.h"
#include "seed_people.h"

// What every endpoint shares: the bearer check, bad bodies, methods and paths, the pictures and
// the request log.
class AccessTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void protectedEndpointRefusesWithoutTheRightToken_data();
    void protectedEndpointRefusesWithoutTheRightToken();
    void bearerSchemeWordIsReadInAnyCase_data();
    void bearerSchemeWordIsReadInAnyCase();
    void cardEndpointsNeedNoToken_data();
    void cardEndpointsNeedNoToken();
    void malformedJsonIsABadRequest_data();
    void malformedJsonIsABadRequest();
    void wrongMethodAndUnknownPathAreRefused();
    void picturesAreGeneratedForKnownNames_data();
    void picturesAreGeneratedForKnownNames();
    void requestLogKeepsTokenCardAndPhoneOut();
    void feedServesOnlyFilesInsideItsFolder_data();
    void feedServesOnlyFilesInsideItsFolder();

  private:
    // Both stay empty until initTestCase fills them, and the tests dereference them without
    // asking. That holds because Qt Test runs no test function once initTestCase has failed.
    std::optional<DevBackendEnv> env_;
    std::optional<ContractClient> client_;
};

namespace {

// Holds bare pointers, so the tables must be filled with string literals or other text that lives
// as long as the program. The path may include a query string.
struct Endpoint {
    const char* verb;
    const char* path;
};

// The endpoints behind the bearer token, each with a body it accepts.
const Endpoint kProtected[] = {
    {"POST", "/TimeSheet/GetAllTimeSheets?page=1&perPage=20"},
    {"POST", "/Identity/TempWorkerSecureSignUp"},
    {"GET", "/CRMCompany/GetAllCompanyTypesSelect/TempWorkerProvider"},
    {"POST", "/BookTimeOff/GetAllBookTimeOff?page=1&perPage=10"},
    {"POST", "/BookTimeOff/AddBookTimeOff"},
    {"POST", "/BookTimeOff/UpdateBookTimeOff"},
    {"PUT", "/BookTimeOff/UpdateBookTimeOffStatus"},
    {"GET", "/BookTimeOff/GetSupervisors"},
};

// Differs from the protected list in two ways: the two GET endpoints are left out because they are
// sent without a body, and the two card endpoints are added although they need no token.
const Endpoint kJsonBodied[] = {
    {"POST", "/Auth/CardCheck"},
    {"POST", "/Auth/CardAccess"},
    {"POST", "/TimeSheet/GetAllTimeSheets?page=1&perPage=20"},
    {"POST", "/Identity/TempWorkerSecureSignUp"},
    {"POST", "/BookTimeOff/GetAllBookTimeOff?page=1&perPage=10"},
    {"POST", "/BookTimeOff/AddBookTimeOff"},
    {"POST", "/BookTimeOff/UpdateBookTimeOff"},
    {"PUT", "/BookTimeOff/UpdateBookTimeOffStatus"},
};

}  // namespace

void AccessTest::initTestCase() {
    env_ = devBackendEnv();
    // A failing check returns from the slot, so the line below never dereferences an empty
    // environment.
    QVERIFY2(env_, "the devbackend fixture has not written its addresses");
    client_.emplace(*env_);
}

void AccessTest::protectedEndpointRefusesWithoutTheRightToken_data() {
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("path");
    QTest::addColumn<Token>("token");
    // Crosses the 8 protected endpoints with 3 ways of lacking the token, giving 24 rows with
    // names such as "GET /BookTimeOff/GetSupervisors, wrong token".
    for (const Endpoint& endpoint : kProtected) {
        for (const auto& [token, name] :
             {std::pair{Token::None, "no token"}, std::pair{Token::Wrong, "wrong token"},
              std::pair{Token::OtherScheme, "other scheme"}}) {
            QTest::addRow("%s %s, %s", endpoint.verb, endpoint.path, name)
                << QByteArray(endpoint.verb) << QString(endpoint.path) << token;
        }
    }
}

void AccessTest::protectedEndpointRefusesWithoutTheRightToken() {
    QFETCH(QByteArray, verb);
    QFETCH(QString, path);
    QFETCH(Token, token);
    // Verbs other than GET send an empty but valid JSON object, so a refusal cannot be put down to
    // unreadable JSON. A 401 here comes from the token.
    const HttpReply reply = client_->send(verb, path, verb == "GET" ? "" : "{}", token);
    QCOMPARE(reply.status, 401);
    // Comparing with a JSON false also fails when the member is missing, since a missing member
    // reads as undefined and not as false.
    QCOMPARE(reply.object().value("success"), QJsonValue(false));
}

void AccessTest::bearerSchemeWordIsReadInAnyCase_data() {
    QTest::addColumn<QByteArray>("scheme");
    QTest::newRow("lower case, as the kiosk's own calls write it") << QByteArray("bearer");
    QTest::newRow("capitalised, as the time-off calls write it") << QByteArray("Bearer");
}

// Builds its own request instead of using the shared client, because the row has to choose the
// scheme word in the header. The token after it is the right one in both rows, so the case of the
// word is the only difference.
void AccessTest::bearerSchemeWordIsReadInAnyCase() {
    QFETCH(QByteArray, scheme);
    QNetworkAccessManager network;
    // The path has no leading slash so that it resolves below the base address. A base path of
    // /api/ gives /api/BookTimeOff/GetSupervisors; without its final slash the last segment would
    // be replaced.
    QNetworkRequest request(env_->baseUrl.resolved(QUrl("BookTimeOff/GetSupervisors")));
    request.setRawHeader("Authorization", scheme + ' ' + env_->token.toUtf8());
    QNetworkReply* reply = network.get(request);
    // The spy is attached before control returns to the event loop, which wait then runs for up to
    // 15 seconds. Without that loop the reply would make no progress.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(15000));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    reply->deleteLater();
}

void AccessTest::cardEndpointsNeedNoToken_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("body");
    // No worker has this card number, so neither row changes any shift.
    QTest::newRow("card check") << "/Auth/CardCheck" << QJsonObject{{"cardId", "00000000"}};
    QTest::newRow("punch") << "/Auth/CardAccess"
                           << QJsonObject{{"cardId", "00000000"},
                                          {"isClockIn", true},
                                          {"dateTime", "2025-03-04T07:00:00.000"}};
}

void AccessTest::cardEndpointsNeedNoToken() {
    QFETCH(QString, path);
    QFETCH(QJsonObject, body);
    const HttpReply reply = client_->post(path, body, Token::None);
    QCOMPARE(reply.status, 200);
    // This error shows that the request got past the token check and as far as the card lookup. An
    // unknown card is an ordinary answer with status 200, and the refusal is in the body.
    QCOMPARE(reply.object().value("errors").toArray(), QJsonArray{"Card not found"});
}

void AccessTest::malformedJsonIsABadRequest_data() {
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    for (const Endpoint& endpoint : kJsonBodied) {
        // The text stops inside a string value, so it cannot be parsed at all.
        QTest::addRow("%s, broken JSON", endpoint.path)
            << QByteArray(endpoint.verb) << QString(endpoint.path)
            << QByteArray("{\"cardId\": \"4170");
        // This one is valid JSON but not an object, so parsing alone does not catch it. With both
        // bodies the 8 endpoints give 16 rows.
        QTest::addRow("%s, array", endpoint.path)
            << QByteArray(endpoint.verb) << QString(endpoint.path) << QByteArray("[1, 2]");
    }
}

void AccessTest::malformedJsonIsABadRequest() {
    QFETCH(QByteArray, verb);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    // The token is left to the client's default. The protected endpoints in the table answer 401
    // without the right token, so their 400 also shows that this default carries it.
    const HttpReply reply = client_->send(verb, path, body);
    QCOMPARE(reply.status, 400);
    QVERIFY(reply.contentType.startsWith("application/json"));
    QCOMPARE(reply.object().value("success"), QJsonValue(false));
    QVERIFY(!reply.object().value("message").toString().isEmpty());
}

// A known path with the wrong verb gives 405, and a path that matches no endpoint gives 404. The
// last two calls show that paths must match in full and in letter case: one extra letter or a
// lower-case spelling is already unknown.
void AccessTest::wrongMethodAndUnknownPathAreRefused() {
    QCOMPARE(client_->get("/Auth/CardCheck").status, 405);
    QCOMPARE(client_->send("DELETE", "/BookTimeOff/GetSupervisors", {}).status, 405);
    QCOMPARE(client_->post("/Auth/CardChecks", {}).status, 404);
    QCOMPARE(client_->get("/auth/cardcheck").status, 404);
}

void AccessTest::feedServesOnlyFilesInsideItsFolder_data() {
    QTest::addColumn<QString>("path");  // below the feed's address; FEED is this test's folder
    QTest::addColumn<int>("status");
    QTest::newRow("a file two folders down") << "FEED/files/sub/program" << 200;
    QTest::newRow("a folder") << "FEED/files" << 404;
    QTest::newRow("a missing file") << "FEED/files/sub/other" << 404;
    // This row and the next both aim at devbackend.env in the parent of the feed folder. Here the
    // dots are encoded; in the next row the slashes are, so the climb shows only after decoding.
    // That row needs two steps up because it starts inside this test's own folder.
    QTest::newRow("up to the backend's own files") << "%2e%2e/devbackend.env" << 404;
    QTest::newRow("up through an encoded slash") << "FEED/..%2F..%2Fdevbackend.env" << 404;
    // A file system would treat the doubled slash as one and find the program from the first row,
    // so the 404 has to come from a check on the path's segments.
    QTest::newRow("an empty segment") << "FEED//files/sub/program" << 404;
    QTest::newRow("a link out of the folder") << "FEED/outside/devbackend.env" << 404;
}

void AccessTest::feedServesOnlyFilesInsideItsFolder() {
    QFETCH(QString, path);
    QFETCH(int, status);
    // An empty name would make QDir mean the current directory, and the test would create its
    // files there.
    QVERIFY(!env_->feedDir.isEmpty());
    // The process id keeps test programs that run at the same time out of each other's folders.
    // Rows of one run share the folder: mkpath accepts an existing one, and opening for writing
    // empties the old program file.
    const QString feed = QStringLiteral("access-test-%1").arg(QCoreApplication::applicationPid());
    const QDir folder(QDir(env_->feedDir).filePath(feed));
    QVERIFY(folder.mkpath("files/sub"));
    QFile program(folder.filePath("files/sub/program"));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write("the program");
    program.close();
    // QFile::link does not replace an existing entry, so rows after the first find the link
    // already in place.
    QFile::link(QFileInfo(env_->logFile).absolutePath(), folder.filePath("outside"));

    const HttpReply reply = client_->get("/feed/" + path.replace("FEED", feed), Token::None);
    QCOMPARE(reply.status, status);
    if (status == 200) {
        QCOMPARE(reply.body, QByteArray("the program"));
    }
}

void AccessTest::picturesAreGeneratedForKnownNames_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("status");
    QTest::newRow("employee") << "3f6d2c9a-7b1e-4c5d-9a8f-1e2d3c4b5a01.png" << 200;
    QTest::newRow("supervisor") << "b7d1c2a4-5e6f-4a1b-9c2d-3e4f5a6b7c02.jpg" << 200;
    // The same supervisor as in the row above, asked for as .png instead of .jpg: the extension is
    // part of the known name and does not select a conversion.
    QTest::newRow("supervisor in another format")
        << "b7d1c2a4-5e6f-4a1b-9c2d-3e4f5a6b7c02.png" << 404;
    QTest::newRow("nobody's") << "nobody.png" << 404;
    QTest::newRow("not a picture name") << "..%2Fdevbackend.sqlite" << 404;
    QTest::newRow("empty avatar of a supervisor") << "" << 404;
}

void AccessTest::picturesAreGeneratedForKnownNames() {
    QFETCH(QString, fileName);
    QFETCH(int, status);
    const HttpReply reply = client_->get("/pictures/" + fileName, Token::None);
    QCOMPARE(reply.status, status);
    if (status == 200) {
        const bool jpeg = fileName.endsWith(".jpg");
        QCOMPARE(reply.contentType, QByteArray(jpeg ? "image/jpeg" : "image/png"));
        const QImage picture = QImage::fromData(reply.body, jpeg ? "JPEG" : "PNG");
        // A body that cannot be decoded gives a null image of size 0 by 0, so this comparison
        // covers decoding as well as the dimensions.
        QCOMPARE(picture.size(), QSize(256, 256));
    }
}

void AccessTest::requestLogKeepsTokenCardAndPhoneOut() {
    const QString phone = freshPhoneDigits();
    QCOMPARE(client_->cardCheck(SeedPeople::mariaCard).status, 200);
    QCOMPARE(client_
                 ->post("/Identity/TempWorkerSecureSignUp", {{"firstName", "Log"},
                                                             {"lastName", "Check"},
                                                             {"phoneNumber", phone},
                                                             {"companyCode", "PCW"}})
                 .status,
             200);
    // A temporary worker's phone number serves as the card number, so this puts the number through
    // the card check as well as the sign-up.
    QCOMPARE(client_->cardCheck(phone).status, 200);

    QFile log(env_->logFile);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray lines = log.readAll();
    // These two lines must be present before the absence checks mean anything, because an empty
    // log would pass all of those.
    QVERIFY(lines.contains("POST /Auth/CardCheck 200 "));
    QVERIFY(lines.contains("POST /Identity/TempWorkerSecureSignUp 200 "));
    // The whole file is searched, so earlier requests written to the same log count too.
    QVERIFY(!lines.contains(env_->token.toUtf8()));
    QVERIFY(!lines.contains(SeedPeople::mariaCard.toUtf8()));
    QVERIFY(!lines.contains(phone.toUtf8()));
}

QTEST_GUILESS_MAIN(AccessTest)
#include "access_test.moc"
