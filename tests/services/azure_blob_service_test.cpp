/*
 * Checks selfie uploads to Azure Blob storage against a local HTTP server: the signed request, the
 * blob's name and address, the handling of failures, and how the configuration gets into the
 * secure store. A test first changes the settings, store or server answers of a Rig, and the Rig
 * builds the service from them at first use. The upload then runs to its end, and the test looks
 * at the result, the recorded requests, the stored values and the captured log. The clock is
 * fixed, so blob name, date header and signature can be compared as whole values. The static
 * builders for the string to sign, signature and encoding are also tested on their own, without a
 * server.
 */
#include "services/azure_blob_service.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTest>
#include <QTimeZone>
#include <memory>

#include "fake_clock.h"
#include "log_capture.h"
#include "memory_store.h"
#include "test_http_server.h"

using StoredValues = QMap<QString, QString>;

namespace {

// 64 bytes, as a storage account key has; a secret the debug console must never show.
const QString kKey = QStringLiteral(
    "a2lvc2stdW5pdC10ZXN0LWFjY291bnQta2V5LTAxMjM0NTY3ODlhYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5eg==");
const QString kAccount = QStringLiteral("kioskacct");
const QString kContainer = QStringLiteral("shiftloom-selfies");
const QString kVersion = QStringLiteral("2021-06-08");
// 17:04:05 UTC, written at one hour east of Greenwich.
const QDateTime kNow(QDate(2025, 3, 4), QTime(18, 4, 5), QTimeZone(3600));
// kNow as the date header must show it: 18:04:05 at one hour east of Greenwich is 17:04:05 GMT. A
// header written in the clock's own offset would say 18:04:05 and fail.
const QString kDateText = QStringLiteral("Tue, 04 Mar 2025 17:04:05 GMT");
// The name for identifier "1234" clocking in at kNow. The number is kNow in milliseconds since
// 1970, so it does not depend on the clock's offset either.
const QString kBlobName = QStringLiteral("1234_clock-in_1741107845000.jpg");
// The length is given because the last byte is zero. Taken as a C string, the data would end after
// four bytes, and the tests could not tell whether an upload cuts a picture at a zero byte.
const QByteArray kJpeg("\xFF\xD8\xFF\xD9\x00", 5);

// The four entries of the secure store that hold the storage configuration, under the names the
// service itself uses.
const QString kName = AzureBlobService::accountNameKey;
const QString kKeyEntry = AzureBlobService::accountKeyKey;
const QString kContainerEntry = AzureBlobService::containerNameKey;
const QString kVersionEntry = AzureBlobService::apiVersionKey;

// Written out by hand instead of calling buildStringToSign(), so that the two can be compared. The
// length fills %1 first. The other three go in through a single arg() call, so that a percent sign
// inside one of them is not taken for a place marker.
QString expectedStringToSign(qint64 length, const QString& date, const QString& resource) {
    return QStringLiteral(
               "PUT\n\n\n%1\n\nimage/jpeg\n\n\n\n\n\n\n"
               "x-ms-blob-type:BlockBlob\nx-ms-date:%2\nx-ms-version:%3\n%4")
        .arg(length)
        .arg(date, kVersion, resource);
}

// The key is base64 text and must be decoded first: the HMAC runs over the UTF-8 string with the
// raw key bytes, and its digest is written as base64 again.
QString signatureOf(const QString& stringToSign, const QString& key) {
    return QString::fromLatin1(QMessageAuthenticationCode::hash(
                                   stringToSign.toUtf8(), QByteArray::fromBase64(key.toLatin1()),
                                   QCryptographicHash::Sha256)
                                   .toBase64());
}

}  // namespace

class AzureBlobServiceTest : public QObject {
    Q_OBJECT

  private:
    // The service against the test server, which plays a path-style storage endpoint.
    struct Rig {
        // Container and API version are left at their defaults, which the tests expect to be
        // kContainer and kVersion.
        Rig() : clock(kNow) {
            settings.blobStorageAccountName = kAccount;
            settings.blobStorageAccountKey = kKey;
            settings.blobStorageEndpoint = server.baseUrl().resolved(QUrl(kAccount));
        }

        // Builds the service at the first call, from the settings as they are then. A test
        // therefore has to change the settings before it calls this or upload().
        AzureBlobService& service() {
            if (!service_) {
                service_ = std::make_unique<AzureBlobService>(settings, store, clock);
            }
            return *service_;
        }

        // The default arguments are the ones that kBlobName and blobPath() are made for. With
        // another identifier or a clock-out, the request goes to another path. The call returns
        // only when the upload has ended.
        AzureBlobUploadResult upload(const QString& identifier = QStringLiteral("1234"),
                                     bool isClockIn = true) {
            return QCoro::waitFor(service().uploadClockSelfie(identifier, kJpeg, isClockIn));
        }

        // With the default container this gives
        // "/kioskacct/shiftloom-selfies/1234_clock-in_1741107845000.jpg".
        QString blobPath(const QString& container = kContainer) const {
            return QLatin1Char('/') + kAccount + QLatin1Char('/') + container + QLatin1Char('/') +
                   kBlobName;
        }

        TestHttpServer server;
        MemoryStore store;
        FakeClock clock;
        DeploymentSettings settings;
        // Declared last and so destroyed first, while the store, the clock and the server it works
        // with still exist. Tests also reset it early to see how the service ends.
        std::unique_ptr<AzureBlobService> service_;
    };

    // A failed check in here leaves only this helper. Qt Test still records the failure, but the
    // calling test goes on with its next line.
    static void verifyUnavailable(const AzureBlobUploadResult& result) {
        QVERIFY(!result.success);
        QCOMPARE(result.errorMessage, AzureBlobService::configurationUnavailable);
        QVERIFY(!result.statusCode);
        QVERIFY(!result.blobUrl);
    }

  private slots:
    void theStringToSignHoldsFourteenItems() {
        const QString resource = QStringLiteral("/kioskacct/shiftloom-selfies/") + kBlobName;
        const QString signedText =
            AzureBlobService::buildStringToSign(kVersion, resource, 5, kDateText);
        QCOMPARE(signedText, expectedStringToSign(5, kDateText, resource));
        // The verb and the eleven standard header values end in a newline each, which makes
        // twelve. The three x-ms lines add three more, and the resource at the end has none. The
        // three x-ms lines count as one item, hence fourteen items with fifteen newlines.
        QCOMPARE(signedText.count(QLatin1Char('\n')), 15);
        // After the verb come two empty values, so the length is the fourth piece, at index 3.
        QCOMPARE(signedText.split(QLatin1Char('\n')).at(3), "5");
    }

    void theSignatureIsTheAccountKeysHmacOfTheStringToSign() {
        // Worked out with openssl, independently of the kiosk's code.
        const Outcome<QString> header = AzureBlobService::buildAuthorizationHeader(
            kKey, kAccount, kVersion, QStringLiteral("/kioskacct/shiftloom-selfies/") + kBlobName,
            5, kDateText);
        // A fixed value catches what signatureOf() cannot: a mistake made in the same way by the
        // helper and the service would agree with itself but not with this.
        QCOMPARE(*header, "SharedKey kioskacct:YxVbd1+gBf4F1iGiRWyqkvt63mrL1VQl+E8goD8rmPU=");
    }

    void theCanonicalizedResourceIsTheAccountAndTheAddressPath_data() {
        QTest::addColumn<QUrl>("endpoint");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("resource");
        // Without an endpoint in the settings, the address is built from the account name over
        // https.
        QTest::newRow("the account's own blob host")
            << QUrl() << "https://kioskacct.blob.core.windows.net/shiftloom-selfies/" + kBlobName
            << "/kioskacct/shiftloom-selfies/" + kBlobName;
        // The account stands twice in the resource, once as the account that signs and once as the
        // first segment of the address path. The slash at the end of the endpoint must not be
        // doubled in the address.
        QTest::newRow("an emulator's path-style address")
            << QUrl("http://127.0.0.1:10000/kioskacct/")
            << "http://127.0.0.1:10000/kioskacct/shiftloom-selfies/" + kBlobName
            << "/kioskacct/kioskacct/shiftloom-selfies/" + kBlobName;
    }

    void theCanonicalizedResourceIsTheAccountAndTheAddressPath() {
        QFETCH(QUrl, endpoint);
        QFETCH(QString, address);
        QFETCH(QString, resource);
        Rig rig;
        rig.settings.blobStorageEndpoint = endpoint;
        const QUrl built = rig.service().blobAddress({kAccount, kKey, kContainer, kVersion},
                                                     AzureBlobService::encodeBlobName(kBlobName));
        // Compared fully encoded, the form that goes over the wire and that the signature has to
        // match.
        QCOMPARE(built.toString(QUrl::FullyEncoded), address);
        QCOMPARE(AzureBlobService::canonicalResourceOf(kAccount, built), resource);
    }

    void theBlobNameKeepsOnlySafeCharactersOfTheIdentifier_data() {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("isClockIn");
        QTest::addColumn<QString>("name");
        // A slash left in the name would split it into two path segments, so it is dropped
        // together with the space.
        QTest::newRow("card id with space and slash")
            << "0012 34/AB" << true << "001234AB_clock-in_1741107845000.jpg";
        // Nothing of the identifier is left, yet a name still comes out; it then begins with the
        // underscore.
        QTest::newRow("only removed characters")
            << " /?#" << false << "_clock-out_1741107845000.jpg";
        // Letters outside ASCII are removed and not replaced by a plain one: "Zoë" becomes "Zo",
        // and the apostrophe goes as well.
        QTest::newRow("underscore and hyphen stay, accents go")
            << "Zoë_O'Neil-7" << true << "Zo_ONeil-7_clock-in_1741107845000.jpg";
    }

    void theBlobNameKeepsOnlySafeCharactersOfTheIdentifier() {
        QFETCH(QString, identifier);
        QFETCH(bool, isClockIn);
        QFETCH(QString, name);
        Rig rig;
        QCOMPARE(rig.service().buildBlobName(identifier, isClockIn), name);
    }

    void theEncodingIsThatOfAUriComponentPerSegment_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("a name of the kiosk") << kBlobName << kBlobName;
        // These are the marks that JavaScript's encodeURIComponent leaves as they are. Encoding
        // one of them would change the path and with it the signed resource.
        QTest::newRow("marks left alone") << "a-b_c.d!e~f*g'h(i)"
                                          << "a-b_c.d!e~f*g'h(i)";
        // The slash separates segments and stays, while the space becomes %20 and "é" becomes its
        // two UTF-8 bytes, C3 and A9.
        QTest::newRow("segments keep their slash") << "2025/03 04/é"
                                                   << "2025/03%2004/%C3%A9";
        // A bare question mark or hash would end the path and turn the rest of the name into a
        // query or a fragment.
        QTest::newRow("reserved characters") << "a+b&c=d?e#f"
                                             << "a%2Bb%26c%3Dd%3Fe%23f";
    }

    void theEncodingIsThatOfAUriComponentPerSegment() {
        QFETCH(QString, name);
        QFETCH(QString, encoded);
        QCOMPARE(AzureBlobService::encodeBlobName(name), encoded);
    }

    void anUploadPutsTheBytesWithExactlyTheSignedHeaders() {
        Rig rig;
        rig.server.reply(rig.blobPath(), 201, {}, {});
        const AzureBlobUploadResult result = rig.upload();

        QVERIFY(result.success);
        QCOMPARE(result.statusCode, 201);
        // The server's address already ends in a slash, so the one that blobPath() begins with is
        // cut off.
        QCOMPARE(result.blobUrl, rig.server.baseUrl().toString() + rig.blobPath().mid(1));
        QVERIFY(!result.errorMessage);

        QCOMPARE(rig.server.requests().size(), 1);
        // Looked up by the expected path, while the count above makes sure that nothing was sent
        // anywhere else on the server.
        const RecordedRequest put = rig.server.last(rig.blobPath());
        QCOMPARE(put.method, "PUT");
        QCOMPARE(put.body, kJpeg);
        QCOMPARE(put.header("Content-Length"), "5");
        QCOMPARE(put.header("Content-Type"), "image/jpeg");
        QCOMPARE(put.header("x-ms-blob-type"), "BlockBlob");
        QCOMPARE(put.header("x-ms-version"), kVersion.toUtf8());
        QCOMPARE(put.header("x-ms-date"), kDateText.toUtf8());
        // The signed date is the one in the header, the resource the path sent.
        const QString resource = QLatin1Char('/') + kAccount + rig.blobPath();
        QCOMPARE(put.header("Authorization"),
                 ("SharedKey kioskacct:" +
                  signatureOf(expectedStringToSign(5, kDateText, resource), kKey))
                     .toUtf8());
        // Nothing of our own besides those; the rest is the HTTP client's.
        const QSet<QByteArray> transport = {"host",       "connection",      "content-length",
                                            "user-agent", "accept-encoding", "accept-language"};
        // These five are what the service may set itself. Any further name fails the loop below,
        // for example another x-ms header, which would also have to appear in the signed string.
        const QSet<QByteArray> ours = {"authorization", "content-type", "x-ms-blob-type",
                                       "x-ms-date", "x-ms-version"};
        for (const auto& [name, value] : put.headers) {
            // HTTP header names ignore case, so they are compared in lower case.
            QVERIFY2(ours.contains(name.toLower()) || transport.contains(name.toLower()),
                     name.constData());
            // A header sent twice would no longer match the single value that was signed.
            QCOMPARE(put.headerCount(name), 1);
        }
    }

    void answersOtherThan201AreFailures_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Even a status that usually means success is a failure here: storing a blob is answered
        // with 201 and nothing else counts.
        QTest::newRow("200 is not 201") << 200 << QByteArray();
        QTest::newRow("404 without a body") << 404 << QByteArray();
        // This body quotes the blob name, which contains the identifier "1234". The caller gets
        // the body whole as the error message, but the log must not repeat it, which the test
        // checks at its end.
        QTest::newRow("403 quoting the signed resource")
            << 403
            << QByteArray(
                   "<?xml version=\"1.0\"?><Error><Code>AuthenticationFailed</Code>"
                   "<AuthenticationErrorDetail>Server used following string to sign: "
                   "'/kioskacct/kioskacct/shiftloom-selfies/1234_clock-in_1741107845000"
                   ".jpg'</AuthenticationErrorDetail></Error>");
    }

    void answersOtherThan201AreFailures() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        Rig rig;
        rig.server.reply(rig.blobPath(), status, body, body.isEmpty() ? "" : "application/xml");
        LogCapture log;
        const AzureBlobUploadResult result = rig.upload();

        QVERIFY(!result.success);
        QCOMPARE(result.statusCode, status);
        QVERIFY(!result.blobUrl);
        // Without a body the message is absent, which is not the same as an empty text.
        QCOMPARE(result.errorMessage,
                 body.isEmpty() ? std::nullopt : std::optional(QString::fromUtf8(body)));
        const QStringList failed = log.linesContaining("Azure Blob upload failed (");
        QCOMPARE(failed.size(), 1);
        QVERIFY(failed.first().startsWith(
            QStringLiteral("kiosk.blob: Azure Blob upload failed (%1): ").arg(status)));
        const QString console = log.lines().join('\n');
        QVERIFY(!console.contains(kKey));
        // "1234" is the identifier of the person clocking in. It is part of the blob name and of
        // the quoted body, so this fails if either of them reaches a log line.
        QVERIFY(!console.contains("1234"));
    }

    void aStorageThatCannotBeReachedIsAFailureWithoutStatus() {
        Rig rig;
        // Listening for a moment yields a port that was free. The port has to be read before
        // close(), after which serverPort() gives 0, and once it is closed a connection to it is
        // refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        rig.settings.blobStorageEndpoint =
            QUrl(QStringLiteral("http://127.0.0.1:%1/kioskacct").arg(closed.serverPort()));
        closed.close();
        LogCapture log;
        const AzureBlobUploadResult result = rig.upload();

        QVERIFY(!result.success);
        QVERIFY(!result.statusCode);
        QVERIFY(!result.blobUrl);
        QVERIFY(result.errorMessage && !result.errorMessage->isEmpty());
        // Exactly one line is expected, with the same text that the caller gets.
        QCOMPARE(log.linesContaining("Azure Blob upload exception: "),
                 QStringList{"kiosk.blob: Azure Blob upload exception: " + *result.errorMessage});
    }

    void aStorageThatDoesNotAnswerTimesOut() {
        Rig rig;
        rig.settings.requestTimeoutSeconds = 1;
        // The request is taken but never answered, so only the service's own time limit of one
        // second can end the upload.
        rig.server.replyNever(rig.blobPath());
        const AzureBlobUploadResult result = rig.upload();
        QVERIFY(!result.success);
        QVERIFY(!result.statusCode);
        QCOMPARE(result.errorMessage, "The server did not answer in time (limit 1 s).");
    }

    void aStorageThatDripsOrFloodsIsCutOff_data() {
        QTest::addColumn<bool>("drip");
        QTest::addColumn<QString>("expected");
        // Bytes keep arriving here, so a limit that starts anew with each byte would never be
        // reached. It has to cover the whole answer.
        QTest::newRow("one byte a second") << true << "did not answer in time (limit 2 s)";
        // The size limit has to end this one, as the expected message shows, before the two
        // seconds are over.
        QTest::newRow("an answer without end") << false << "too large (over 4 MB)";
    }

    void aStorageThatDripsOrFloodsIsCutOff() {
        QFETCH(bool, drip);
        QFETCH(QString, expected);
        Rig rig;
        rig.settings.requestTimeoutSeconds = 2;
        if (drip) {
            rig.server.replyDrip(rig.blobPath(), 201, {});
        } else {
            rig.server.replyEndless(rig.blobPath());
        }
        QElapsedTimer elapsed;
        elapsed.start();
        const AzureBlobUploadResult result = rig.upload();
        // Both rows run with a limit of two seconds; the remaining 1.5 seconds are slack for a
        // slow machine.
        QVERIFY2(elapsed.elapsed() < 3500, qPrintable(QString::number(elapsed.elapsed())));
        QVERIFY(!result.success);
        // The dripping server has announced 201 by then, but an answer that was cut off must not
        // report a status.
        QVERIFY(!result.statusCode);
        QVERIFY2(result.errorMessage && result.errorMessage->contains(expected),
                 qPrintable(result.errorMessage.value_or(QString())));
    }

    void aProxyNamedByTheEnvironmentIsNotUsed() {
        Rig rig;
        rig.server.reply(rig.blobPath(), 201, {}, {});
        TestHttpServer proxy;
        // The proxy would answer 201 to any path, so an upload sent through it would look
        // successful too. Only the two request counts at the end tell the ways apart.
        proxy.replyUnder(QStringLiteral("/"), 201);
        const QByteArray address = proxy.baseUrl().toEncoded();
        // Set before upload(), which is also what builds the service, so the variables are already
        // there if they are read during construction.
        qputenv("http_proxy", address);
        qputenv("HTTPS_PROXY", address);
        qputenv("ALL_PROXY", address);
        const AzureBlobUploadResult result = rig.upload();
        // Cleared before the first check, because a failing check leaves the function and the
        // variables would then stay set for the tests that follow.
        for (const char* name : {"http_proxy", "HTTPS_PROXY", "ALL_PROXY"}) {
            qunsetenv(name);
        }
        QVERIFY(result.success);
        QCOMPARE(rig.server.requests().size(), 1);
        QCOMPARE(proxy.requests().size(), 0);
    }

    // Readied as a clock screen opens: nothing goes out, and an upload right behind the
    // readying still puts the picture once.
    void readyingSendsNothingAndTheUploadAfterItPuts() {
        Rig rig;
        rig.server.reply(rig.blobPath(), 201, {}, {});
        rig.service().prepareUpload();
        const AzureBlobUploadResult result = rig.upload();
        QVERIFY(result.success);
        QCOMPARE(rig.server.requests().size(), 1);
        QCOMPARE(rig.server.last(rig.blobPath()).body, kJpeg);

        // A second Rig that never uploads, so that requests or store entries can only come from
        // the readying itself.
        Rig readiedOnly;
        readiedOnly.service().prepareUpload();
        // Runs the event loop for a moment, so that a request sent late would still be seen.
        QTest::qWait(100);
        QVERIFY(readiedOnly.server.requests().isEmpty());
        // Readying does not seed the store either; that is left to the first upload.
        QVERIFY(readiedOnly.store.values.isEmpty());
        // Gone while its transport may still be loading: it waits for it and ends quietly.
        readiedOnly.service_.reset();
    }

    void anUploadStillRunningWhenTheServiceGoesEndsAsCancelled() {
        Rig rig;
        rig.server.replyNever(rig.blobPath());
        // The task is kept instead of awaited, so that the service can be taken away while the
        // upload is under way.
        QCoro::Task<AzureBlobUploadResult> running =
            rig.service().uploadClockSelfie(QStringLiteral("1234"), kJpeg, true);
        // Waits until the request has arrived at the server. Without this, the service could go
        // before anything was sent and the test would cover another case.
        QTRY_COMPARE(rig.server.requests().size(), 1);
        rig.service_.reset();
        // The task outlives the service and still has to deliver a result, so that whoever awaits
        // it is not left hanging.
        const AzureBlobUploadResult result = QCoro::waitFor(std::move(running));
        QVERIFY(!result.success);
        QVERIFY(!result.statusCode);
        QCOMPARE(result.errorMessage, "The request was cancelled because the kiosk is closing.");
    }

    // The storage's certificate names its address but no trusted authority signed it.
    void aStorageWithAnUntrustedCertificateGetsNothing() {
        // A file that cannot be opened gives empty data and so a null certificate or key, which
        // the check below reports before the server starts.
        const auto data = [](const char* name) {
            QFile file(QStringLiteral(KIOSK_TEST_DATA_DIR "/") + QLatin1String(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(data("untrusted_storage.crt")));
        tls.setPrivateKey(QSslKey(data("untrusted_storage.key"), QSsl::Rsa));
        QVERIFY(!tls.localCertificate().isNull() && !tls.privateKey().isNull());
        QSslServer storage;
        storage.setSslConfiguration(tls);
        QVERIFY(storage.listen(QHostAddress::LocalHost));
        int handshakes = 0;
        // Counts the handshakes the server begins. Exactly one shows that the kiosk did reach the
        // server and refused its certificate, without a second attempt.
        connect(&storage, &QSslServer::startedEncryptionHandshake, this, [&] { ++handshakes; });
        Rig rig;
        rig.settings.blobStorageEndpoint =
            QUrl(QStringLiteral("https://127.0.0.1:%1/kioskacct").arg(storage.serverPort()));
        const AzureBlobUploadResult result = rig.upload();

        QVERIFY(!result.success);
        QVERIFY(!result.statusCode);
        QVERIFY2(result.errorMessage &&
                     result.errorMessage->startsWith("Could not reach the server: SSL certificate"),
                 qPrintable(result.errorMessage.value_or(QString())));
        QCOMPARE(handshakes, 1);
        // Only a finished handshake yields a connection that could read the request.
        QVERIFY(!storage.hasPendingConnections());
    }

    void aKeyThatIsNotBase64FailsWithoutSendingOrShowingIt() {
        Rig rig;
        // The asterisk is not part of the base64 alphabet. Qt's default decoding skips such
        // characters, which would sign with a different key and draw a puzzling 403, so the
        // service has to refuse the text itself.
        const QString badKey = QStringLiteral("not*base64*but*secret");
        rig.settings.blobStorageAccountKey = badKey;
        LogCapture log;
        const AzureBlobUploadResult result = rig.upload();

        QVERIFY(!result.success);
        QVERIFY(!result.statusCode);
        QCOMPARE(result.errorMessage, "The storage account key is not valid base64.");
        QCOMPARE(rig.server.requests().size(), 0);
        QCOMPARE(log.linesContaining("Azure Blob upload exception: ").size(), 1);
        // The error says what is wrong with the key but must not quote it.
        QVERIFY(!log.lines().join('\n').contains(badKey));
    }

    void theStoreIsSeededOnlyWithoutAnAccountName_data() {
        QTest::addColumn<StoredValues>("stored");
        QTest::addColumn<QString>("settingsAccount");
        QTest::addColumn<QString>("settingsKey");
        QTest::addColumn<StoredValues>("storedAfter");
        QTest::addColumn<bool>("sent");
        // What the store holds after a seed from the Rig's settings: all four entries, including
        // the container and version that the Rig leaves at their defaults.
        const StoredValues seeded = {{kName, kAccount},
                                     {kKeyEntry, kKey},
                                     {kContainerEntry, kContainer},
                                     {kVersionEntry, kVersion}};
        QTest::newRow("empty store") << StoredValues{} << kAccount << kKey << seeded << true;
        // An empty name counts as no name. Key, container and version are then replaced as well,
        // because old values left beside a new account would mix two configurations.
        QTest::newRow("an empty stored account name: all four overwritten")
            << StoredValues{{kName, ""},
                            {kKeyEntry, "b2xk"},
                            {kContainerEntry, "old-selfies"},
                            {kVersionEntry, "2019-02-02"}}
            << kAccount << kKey << seeded << true;
        // The stored name alone decides that the store is not seeded. The settings hold a usable
        // key in this row, yet it is not taken over, and the upload reports that the configuration
        // is unavailable.
        const StoredValues nameOnly = {{kName, kAccount}};
        QTest::newRow("a stored account name without a key")
            << nameOnly << kAccount << kKey << nameOnly << false;
        // The seed is written even without an account, with an empty name and key. As the name is
        // still empty, account settings added later can still be taken over.
        QTest::newRow("nothing configured anywhere") << StoredValues{} << QString() << QString()
                                                     << StoredValues{{kName, ""},
                                                                     {kKeyEntry, ""},
                                                                     {kContainerEntry, kContainer},
                                                                     {kVersionEntry, kVersion}}
                                                     << false;
    }

    void theStoreIsSeededOnlyWithoutAnAccountName() {
        QFETCH(StoredValues, stored);
        QFETCH(QString, settingsAccount);
        QFETCH(QString, settingsKey);
        QFETCH(StoredValues, storedAfter);
        QFETCH(bool, sent);
        Rig rig;
        rig.store.values = stored;
        rig.settings.blobStorageAccountName = settingsAccount;
        rig.settings.blobStorageAccountKey = settingsKey;
        rig.server.reply(rig.blobPath(), 201, {}, {});
        const AzureBlobUploadResult first = rig.upload();
        // The second upload meets the store as the first one left it and must end in the same way.
        const AzureBlobUploadResult second = rig.upload();

        QCOMPARE(rig.store.values, storedAfter);
        // Either both uploads go out, or neither does.
        QCOMPARE(rig.server.requests().size(), sent ? 2 : 0);
        if (sent) {
            QVERIFY(first.success && second.success);
        } else {
            verifyUnavailable(first);
            verifyUnavailable(second);
        }
    }

    void aStoredConfigurationIsUsedAsItStands() {
        Rig rig;
        const QString storedKey = QString::fromLatin1(QByteArray(64, 'k').toBase64());
        // All four values differ from those in the Rig's settings, so each check below shows which
        // side a value came from.
        rig.store.values = {{kName, "yardstore"},
                            {kKeyEntry, storedKey},
                            {kContainerEntry, "yard-selfies"},
                            {kVersionEntry, "2020-10-02"}};
        const StoredValues before = rig.store.values;
        // The result is not looked at, as the server has no answer set for this path; only the
        // recorded request matters.
        rig.upload();

        QCOMPARE(rig.store.values, before);
        // Comparing the values would miss a write that stores the same text again, so the writes
        // are counted too.
        QCOMPARE(rig.store.writes, 0);
        QCOMPARE(rig.server.requests().size(), 1);
        const RecordedRequest put = rig.server.requests().first();
        // The container comes from the store, while the "kioskacct" segment comes from the
        // endpoint, which the settings alone hold. The stored account shows up in the signature
        // header instead.
        QCOMPARE(put.path, rig.blobPath("yard-selfies"));
        QCOMPARE(put.header("x-ms-version"), "2020-10-02");
        QVERIFY(put.header("Authorization").startsWith("SharedKey yardstore:"));
    }

    void aStoreThatCannotSaveTheSeedIsAFailure() {
        Rig rig;
        rig.store.failWrites = true;
        const AzureBlobUploadResult result = rig.upload();
        QVERIFY(!result.success);
        QVERIFY(!result.statusCode);
        // The message names the entry that could not be written. Nothing is sent, although the
        // settings alone would have been enough for an upload.
        QCOMPARE(result.errorMessage,
                 "The secure store could not save \"azure_blob_account_name\".");
        QCOMPARE(rig.server.requests().size(), 0);
    }
};

QTEST_MAIN(AzureBlobServiceTest)
#include "azure_blob_service_test.moc"
