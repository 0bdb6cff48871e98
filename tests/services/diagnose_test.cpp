#include "app/diagnose.h"

#include <QCoroTask>
#include <QTest>
#include <QTimeZone>

#include "fake_camera.h"
#include "fake_clock.h"
#include "memory_store.h"
#include "services/azure_blob_service.h"
#include "test_http_server.h"

namespace {

const QString kKey = QString::fromLatin1(QByteArray(64, 's').toBase64());
const QDateTime kNow(QDate(2025, 3, 4), QTime(17, 4, 5), QTimeZone::utc());
const QString kBlobPath =
    QStringLiteral("/devacct/shiftloom-selfies/diagnostic_clock-in_1741107845000.jpg");

}  // namespace

class DiagnoseTest : public QObject {
    Q_OBJECT

  private slots:
    void printsOneLinePerCheckAndPassesOnlyWhenAllDo_data() {
        QTest::addColumn<int>("storageStatus");  // 0: no storage configured
        QTest::addColumn<int>("cameraCount");    // -1: listing fails
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("all well")
            << 201 << 1
            << QStringList{"ok: selfie upload: a test photo was stored (HTTP 201)",
                           "ok: cameras: 1 found: Fake Camera"}
            << 0;
        QTest::newRow("a refused upload")
            << 403 << 1
            << QStringList{"failed: selfie upload: the storage answered HTTP 403 "
                           "(AuthenticationFailed)",
                           "ok: cameras: 1 found: Fake Camera"}
            << 1;
        QTest::newRow("no storage settings, no camera")
            << 0 << 0
            << QStringList{"failed: selfie upload: Azure Blob configuration is unavailable.",
                           "failed: cameras: no camera found on this device"}
            << 1;
        QTest::newRow("camera listing fails")
            << 201 << -1
            << QStringList{"ok: selfie upload: a test photo was stored (HTTP 201)",
                           "failed: cameras: the camera service is gone"}
            << 1;
    }

    void printsOneLinePerCheckAndPassesOnlyWhenAllDo() {
        QFETCH(int, storageStatus);
        QFETCH(int, cameraCount);
        QFETCH(QStringList, lines);
        QFETCH(int, exitCode);

        TestHttpServer server;
        server.reply(kBlobPath, storageStatus,
                     "<?xml version=\"1.0\"?><Error><Code>AuthenticationFailed</Code></Error>",
                     "application/xml");
        DeploymentSettings settings;
        if (storageStatus != 0) {
            settings.blobStorageAccountName = QStringLiteral("devacct");
            settings.blobStorageAccountKey = kKey;
        }
        settings.blobStorageEndpoint = server.baseUrl().resolved(QUrl("devacct"));
        MemoryStore store;
        FakeClock clock(kNow);
        AzureBlobService blobService(settings, store, clock);
        FakeCamera camera;
        if (cameraCount == 0) {
            camera.cameras.clear();
        } else if (cameraCount < 0) {
            camera.failWith(FakeCamera::Step::Listing, "the camera service is gone");
        }

        QStringList written;
        const int code =
            QCoro::waitFor(runDiagnose({blobService, camera, [&written](const QString& line) {
                                            written.append(line);
                                        }}));
        QCOMPARE(written, lines);
        QCOMPARE(code, exitCode);
        QCOMPARE(server.count(kBlobPath), storageStatus != 0 ? 1 : 0);
        QVERIFY(!written.join('\n').contains(kKey));
    }
};

QTEST_MAIN(DiagnoseTest)
#include "diagnose_test.moc"
