// A redirect from the backend or the storage is a failed call: the card number, the bearer
// token and the selfie never go to an address that the settings do not name.
#include <QCoroTask>
#include <QTest>

#include "backend/services.h"
#include "fake_clock.h"
#include "memory_store.h"
#include "services/azure_blob_service.h"
#include "test_http_server.h"

namespace {

const QString kToken = QStringLiteral("redirect-test-token");

// The settings name only the first server; the second is where its redirects point.
struct TwoServers {
    TwoServers() {
        settings.backendBaseUrl = named.baseUrl();
        settings.backendAccessToken = kToken;
        settings.blobStorageAccountName = QStringLiteral("acct");
        settings.blobStorageAccountKey =
            QString::fromLatin1(QByteArray("0123456789abcdef0123456789abcdef").toBase64());
        settings.blobStorageEndpoint = named.baseUrl().resolved(QUrl(QStringLiteral("acct")));
    }

    TestHttpServer named;
    TestHttpServer elsewhere;
    DeploymentSettings settings;
    FakeClock clock;
    MemoryStore store;
};

}  // namespace

class NoRedirectTest : public QObject {
    Q_OBJECT

  private slots:
    void redirectIsAFailedCall_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("status");
        for (const char* call : {"card check", "timesheet", "selfie upload"}) {
            for (const int status : {301, 302, 307, 308}) {
                QTest::addRow("%s, %d", call, status) << QString::fromLatin1(call) << status;
            }
        }
    }

    void redirectIsAFailedCall() {
        QFETCH(QString, call);
        QFETCH(int, status);
        TwoServers servers;
        servers.named.redirectUnder(QStringLiteral("/"), status, servers.elsewhere.baseUrl());

        if (call == QLatin1String("selfie upload")) {
            AzureBlobService blobs(servers.settings, servers.store, servers.clock);
            const AzureBlobUploadResult result = QCoro::waitFor(
                blobs.uploadClockSelfie(QStringLiteral("1234"), QByteArray("jpeg"), true));
            QVERIFY(!result.success);
            QVERIFY(!result.blobUrl);
        } else {
            KioskBackend backend(servers.settings, servers.clock);
            const BackendResponse response =
                call == QLatin1String("card check")
                    ? QCoro::waitFor(backend.fetchUserInfo(QStringLiteral("41702155")))
                    : QCoro::waitFor(backend.fetchTimeSheetByProfileId(QStringLiteral("17")));
            QCOMPARE(response.statusCode, 500);
            QVERIFY2(response.statusMessage.contains(QStringLiteral("HTTP %1").arg(status)),
                     qPrintable(response.statusMessage));
        }
        QCOMPARE(servers.named.requests().size(), 1);
        // Let a follow-up that was wrongly started reach the second server before looking.
        QTest::qWait(100);
        QCOMPARE(servers.elsewhere.requests().size(), 0);
    }
};

QTEST_GUILESS_MAIN(NoRedirectTest)
#include "no_redirect_test.moc"
