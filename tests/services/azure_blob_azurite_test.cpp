// Uploads to Azurite, the storage emulator behind the "azurite" fixture, which checks Shared Key
// signatures for real.
#include <QCoroTask>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include "app/diagnose.h"
#include "backend/services.h"
#include "fake_device_info.h"
#include "fake_location_source.h"
#include "integration_env.h"
#include "memory_store.h"
#include "platform/clock.h"
#include "platform/feed_patch_updater.h"
#include "platform/simulated_camera.h"
#include "services/azure_blob_service.h"
#include "signed_blob_get.h"
#include "test_http_server.h"

namespace {

// The API version of every service built here; settingsFor() puts it into the settings.
const QString kVersion = QStringLiteral("2021-06-08");

}  // namespace

class AzureBlobAzuriteTest : public QObject {
    Q_OBJECT

  private:
    // The key is a parameter so that a test can sign with a wrong one while account, container and
    // endpoint stay the emulator's. It reads env_ without a check, so it may run only after
    // initTestCase() has filled it.
    DeploymentSettings settingsFor(const QString& key) const {
        DeploymentSettings settings;
        settings.blobStorageAccountName = env_->accountName;
        settings.blobStorageAccountKey = key;
        settings.blobStorageContainerName = env_->containerName;
        settings.blobStorageApiVersion = kVersion;
        settings.blobStorageEndpoint = env_->blobEndpoint;
        return settings;
    }

    // Empty until initTestCase() fills it. The tests dereference it unchecked, which holds because
    // Qt Test runs no test function once initTestCase() has failed.
    std::optional<AzuriteEnv> env_;
    QNetworkAccessManager http_;
    SystemClock clock_;

  private slots:
    void initTestCase() {
        env_ = azuriteEnv();
        QVERIFY2(env_, "the azurite fixture has not written its addresses");
    }

    void anUploadIsStoredWithItsBytes() {
        MemoryStore store;
        AzureBlobService service(settingsFor(env_->accountKey), store, clock_);
        SimulatedCameraController camera;
        QCoro::waitFor(camera.initialize());
        // The awaited value is optional and is dereferenced at once, so this relies on the
        // simulated camera giving a picture after initialize().
        const QByteArray jpeg = *QCoro::waitFor(camera.takePicture());
        QCoro::waitFor(camera.release());

        // The space in the identifier is there on purpose: the blob name drops it, so "0042 7731"
        // must come back as "00427731" in the address below.
        const AzureBlobUploadResult result =
            QCoro::waitFor(service.uploadClockSelfie(QStringLiteral("0042 7731"), jpeg, true));
        QVERIFY2(result.success, qPrintable(result.errorMessage.value_or(QString())));
        QCOMPARE(result.statusCode, 201);
        // Only the start is compared, because the rest of the name carries the time of the real
        // system clock.
        QVERIFY(result.blobUrl->startsWith(env_->blobEndpoint.toString() + QLatin1Char('/') +
                                           env_->containerName + "/00427731_clock-in_"));

        // A separately signed GET reads the blob back, so the test proves what the storage holds
        // and not only that it answered 201.
        const StoredBlob stored =
            QCoro::waitFor(signedBlobGet(&http_, *env_, QUrl(*result.blobUrl)));
        QCOMPARE(stored.status, 200);
        QCOMPARE(stored.body, jpeg);
        QCOMPARE(stored.contentType, "image/jpeg");
    }

    void aWrongKeyIsRefused() {
        MemoryStore store;
        // Well-formed base64 of 64 bytes, so the key decodes and the request goes out. The refusal
        // then comes from the storage's signature check and not from the kiosk's own check of the
        // key.
        const QString wrongKey = QString::fromLatin1(QByteArray(64, 'w').toBase64());
        AzureBlobService service(settingsFor(wrongKey), store, clock_);
        const AzureBlobUploadResult result = QCoro::waitFor(
            service.uploadClockSelfie(QStringLiteral("5551234567"), "\xFF\xD8\xFF\xD9", false));
        QVERIFY(!result.success);
        QCOMPARE(result.statusCode, 403);
        QVERIFY(!result.blobUrl);
        // The storage's answer body becomes the error message, so its error code can be looked for
        // there.
        QVERIFY(result.errorMessage &&
                result.errorMessage->contains("<Code>AuthorizationFailure</Code>"));
    }

    void theDiagnosePassesAgainstTheEmulator() {
        MemoryStore store;
        AzureBlobService service(settingsFor(env_->accountKey), store, clock_);
        SimulatedCamera camera;
        // The checks that do not concern the storage meet a backend and a machine that pass.
        TestHttpServer backendServer;
        // An empty array still counts as an agency list, so the backend check passes with no
        // agencies.
        backendServer.replyJson("/CRMCompany/GetAllCompanyTypesSelect/TempWorkerProvider", 200,
                                QJsonArray{});
        DeploymentSettings backendSettings;
        backendSettings.backendBaseUrl = backendServer.baseUrl();
        KioskBackend backend(backendSettings, clock_);
        FakeLocationSource location;
        FakeDeviceInfo device;
        FeedPatchUpdater updater({});
        QStringList lines;
        const int code = QCoro::waitFor(runDiagnose({.storeProblem = std::nullopt,
                                                     .backend = backend,
                                                     .blobService = service,
                                                     .camera = camera,
                                                     .location = location,
                                                     .device = device,
                                                     .updater = updater,
                                                     .writeLine = [&lines](const QString& line) {
                                                         lines.append(line);
                                                     }}));
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines.mid(2, 3),
                 (QStringList{"ok: selfie upload: a test photo was stored (HTTP 201) and deleted "
                              "(HTTP 202)",
                              "ok: storage settings: the store holds the settings file's values",
                              "ok: cameras: 1 found: Simulated Camera"}));
        QCOMPARE(code, 0);

        // The emulator checked the delete's signature and holds no test photo.
        QUrl listing(env_->blobEndpoint.toString() + QLatin1Char('/') + env_->containerName);
        // The prefix limits the listing to the diagnose's photos. The selfie that
        // anUploadIsStoredWithItsBytes() leaves in the same container starts with "00427731" and
        // so does not count.
        listing.setQuery(QStringLiteral("restype=container&comp=list&prefix=diagnostic_"));
        QNetworkReply* reply =
            http_.get(signedGetRequest(env_->accountName, env_->accountKey.toLatin1(), listing));
        // The reply finishes through the event loop, which qWaitFor() keeps running for up to 15
        // seconds.
        QVERIFY(QTest::qWaitFor([reply] { return reply->isFinished(); }, 15000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        const QByteArray blobs = reply->readAll();
        reply->deleteLater();
        // The first condition makes sure that the answer is a blob listing. Without it, any other
        // body that lacks a name element would pass as an empty container.
        QVERIFY2(blobs.contains("<Blobs") && !blobs.contains("<Name>"), blobs.constData());
    }
};

QTEST_MAIN(AzureBlobAzuriteTest)
#include "azure_blob_azurite_test.moc"
