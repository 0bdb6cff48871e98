// Uploads to Azurite, the storage emulator, which checks Shared Key signatures for real. The
// emulator's blob endpoint (path style, "http://127.0.0.1:PORT/devstoreaccount1") comes from
// KIOSK_AZURITE_BLOB_ENDPOINT, or from the file KIOSK_AZURITE_BLOB_ENDPOINT_FILE names.
#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QFile>
#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QUrlQuery>
#include <QUuid>

#include "app/diagnose.h"
#include "memory_store.h"
#include "platform/clock.h"
#include "platform/simulated_camera.h"
#include "services/azure_blob_service.h"

namespace {

// The emulator's published development account.
const QString kAccount = QStringLiteral("devstoreaccount1");
const QString kKey = QStringLiteral(
    "Eby8vdM02xNOcqFlqUwJPLlmEtlCDXJ1OUzFT50uSRZ6IFsuFq2UVErCz4I6tq/K1SZFPTOtr/KBHBeksoGMGw==");
const QString kVersion = QStringLiteral("2021-06-08");

QUrl emulatorEndpoint() {
    QString endpoint = qEnvironmentVariable("KIOSK_AZURITE_BLOB_ENDPOINT");
    const QString file = qEnvironmentVariable("KIOSK_AZURITE_BLOB_ENDPOINT_FILE");
    if (endpoint.isEmpty() && !file.isEmpty()) {
        QFile named(file);
        if (named.open(QIODevice::ReadOnly)) {
            endpoint = QString::fromUtf8(named.readAll()).trimmed();
        }
    }
    return QUrl(endpoint);
}

struct Answer {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

// A Shared Key signed request without a body of its own, for what the kiosk never sends itself:
// creating a container and reading a blob back.
QCoro::Task<Answer> signedRequest(QNetworkAccessManager* http, QByteArray verb, QUrl address) {
    const QString date = QLocale::c().toString(QDateTime::currentDateTimeUtc(),
                                               QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")) +
                         QStringLiteral(" GMT");
    QString resource = QLatin1Char('/') + kAccount + address.path(QUrl::FullyEncoded);
    for (const auto& [name, value] : QUrlQuery(address).queryItems()) {
        resource += QLatin1Char('\n') + name + QLatin1Char(':') + value;
    }
    const QString stringToSign =
        QString::fromLatin1(verb) + QStringLiteral("\n\n\n\n\n\n\n\n\n\n\n\nx-ms-date:") + date +
        QStringLiteral("\nx-ms-version:") + kVersion + QLatin1Char('\n') + resource;
    const QByteArray signature = QMessageAuthenticationCode::hash(
        stringToSign.toUtf8(), QByteArray::fromBase64(kKey.toLatin1()), QCryptographicHash::Sha256);
    QNetworkRequest request(address);
    request.setRawHeader("x-ms-date", date.toUtf8());
    request.setRawHeader("x-ms-version", kVersion.toUtf8());
    request.setRawHeader("Authorization",
                         "SharedKey " + kAccount.toUtf8() + ':' + signature.toBase64());
    QNetworkReply* reply = http->sendCustomRequest(request, verb);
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
        settings.blobStorageAccountName = kAccount;
        settings.blobStorageAccountKey = key;
        settings.blobStorageContainerName = container_;
        settings.blobStorageApiVersion = kVersion;
        settings.blobStorageEndpoint = endpoint_;
        return settings;
    }

    QUrl endpoint_;
    QString container_;
    QNetworkAccessManager http_;
    SystemClock clock_;

  private slots:
    void initTestCase() {
        endpoint_ = emulatorEndpoint();
        if (endpoint_.isEmpty()) {
            QSKIP("No Azurite endpoint: set KIOSK_AZURITE_BLOB_ENDPOINT(_FILE)");
        }
        container_ = QStringLiteral("kiosk-it-") + QUuid::createUuid().toString(QUuid::Id128);
        const QUrl containerAddress(endpoint_.toString() + QLatin1Char('/') + container_ +
                                    QStringLiteral("?restype=container"));
        const Answer created = QCoro::waitFor(signedRequest(&http_, "PUT", containerAddress));
        QCOMPARE(created.status, 201);
    }

    void anUploadIsStoredWithItsBytes() {
        MemoryStore store;
        AzureBlobService service(settingsFor(kKey), store, clock_);
        SimulatedCameraController camera;
        QCoro::waitFor(camera.initialize());
        const QByteArray jpeg = QCoro::waitFor(camera.takePicture());
        QCoro::waitFor(camera.release());

        const AzureBlobUploadResult result =
            QCoro::waitFor(service.uploadClockSelfie(QStringLiteral("0042 7731"), jpeg, true));
        QVERIFY2(result.success, qPrintable(result.errorMessage.value_or(QString())));
        QCOMPARE(result.statusCode, 201);
        QVERIFY(result.blobUrl->contains(QStringLiteral("/%1/00427731_clock-in_").arg(container_)));

        const Answer stored = QCoro::waitFor(signedRequest(&http_, "GET", QUrl(*result.blobUrl)));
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
        AzureBlobService service(settingsFor(kKey), store, clock_);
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
