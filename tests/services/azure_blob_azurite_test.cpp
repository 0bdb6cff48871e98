// Uploads to Azurite, the storage emulator behind the "azurite" fixture, which checks Shared Key
// signatures for real.
#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include "app/diagnose.h"
#include "integration_env.h"
#include "memory_store.h"
#include "platform/clock.h"
#include "platform/simulated_camera.h"
#include "services/azure_blob_service.h"

namespace {

const QString kVersion = QStringLiteral("2021-06-08");

struct Answer {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

// Reads a blob back with a Shared Key signed Get Blob, which the kiosk itself never sends.
QCoro::Task<Answer> signedGet(QNetworkAccessManager* http, AzuriteEnv env, QUrl address) {
    const QString date = QLocale::c().toString(QDateTime::currentDateTimeUtc(),
                                               QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")) +
                         QStringLiteral(" GMT");
    const QString stringToSign =
        QStringLiteral("GET") + QString(12, QLatin1Char('\n')) + QStringLiteral("x-ms-date:") +
        date + QStringLiteral("\nx-ms-version:") + kVersion + QStringLiteral("\n/") +
        env.accountName + address.path(QUrl::FullyEncoded);
    const QByteArray signature = QMessageAuthenticationCode::hash(
        stringToSign.toUtf8(), QByteArray::fromBase64(env.accountKey.toLatin1()),
        QCryptographicHash::Sha256);
    QNetworkRequest request(address);
    request.setTransferTimeout(15000);
    request.setRawHeader("x-ms-date", date.toUtf8());
    request.setRawHeader("x-ms-version", kVersion.toUtf8());
    request.setRawHeader("Authorization",
                         "SharedKey " + env.accountName.toUtf8() + ':' + signature.toBase64());
    QNetworkReply* reply = http->get(request);
    co_await reply;
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                  reply->readAll(), reply->rawHeader("Content-Type")};
    reply->deleteLater();
    co_return answer;
}

}  // namespace

class AzureBlobAzuriteTest : public QObject {
    Q_OBJECT

  private:
    DeploymentSettings settingsFor(const QString& key) const {
        DeploymentSettings settings;
        settings.blobStorageAccountName = env_->accountName;
        settings.blobStorageAccountKey = key;
        settings.blobStorageContainerName = env_->containerName;
        settings.blobStorageApiVersion = kVersion;
        settings.blobStorageEndpoint = env_->blobEndpoint;
        return settings;
    }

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
        const QByteArray jpeg = QCoro::waitFor(camera.takePicture());
        QCoro::waitFor(camera.release());

        const AzureBlobUploadResult result =
            QCoro::waitFor(service.uploadClockSelfie(QStringLiteral("0042 7731"), jpeg, true));
        QVERIFY2(result.success, qPrintable(result.errorMessage.value_or(QString())));
        QCOMPARE(result.statusCode, 201);
        QVERIFY(result.blobUrl->startsWith(env_->blobEndpoint.toString() + QLatin1Char('/') +
                                           env_->containerName + "/00427731_clock-in_"));

        const Answer stored = QCoro::waitFor(signedGet(&http_, *env_, QUrl(*result.blobUrl)));
        QCOMPARE(stored.status, 200);
        QCOMPARE(stored.body, jpeg);
        QCOMPARE(stored.contentType, "image/jpeg");
    }

    void aWrongKeyIsRefused() {
        MemoryStore store;
        const QString wrongKey = QString::fromLatin1(QByteArray(64, 'w').toBase64());
        AzureBlobService service(settingsFor(wrongKey), store, clock_);
        const AzureBlobUploadResult result = QCoro::waitFor(
            service.uploadClockSelfie(QStringLiteral("5551234567"), "\xFF\xD8\xFF\xD9", false));
        QVERIFY(!result.success);
        QCOMPARE(result.statusCode, 403);
        QVERIFY(!result.blobUrl);
        QVERIFY(result.errorMessage &&
                result.errorMessage->contains("<Code>AuthorizationFailure</Code>"));
    }

    void theDiagnosePassesAgainstTheEmulator() {
        MemoryStore store;
        AzureBlobService service(settingsFor(env_->accountKey), store, clock_);
        SimulatedCamera camera;
        QStringList lines;
        const int code =
            QCoro::waitFor(runDiagnose({service, camera, [&lines](const QString& line) {
                                            lines.append(line);
                                        }}));
        QCOMPARE(lines, (QStringList{"ok: selfie upload: a test photo was stored (HTTP 201)",
                                     "ok: cameras: 1 found: Simulated Camera"}));
        QCOMPARE(code, 0);
    }
};

QTEST_MAIN(AzureBlobAzuriteTest)
#include "azure_blob_azurite_test.moc"
