#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "config/release.h"
#include "platform/installed_patches.h"
#include "test_patch_feed.h"

namespace {

// A patch whose program only writes down how it was started.
QByteArray recordingProgram(const QString& record) {
    return "#!/bin/sh\necho \"$KIOSK_RUNNING_PATCH|$KIOSK_INSTALLED_PROGRAM|$*\" > '" +
           record.toUtf8() + "'\n";
}

}  // namespace

class PatchStartTest : public QObject {
    Q_OBJECT

  private slots:
    // The real kiosk, started as installed, becomes its newest usable patch with the same
    // arguments, marked as that patch.
    void installedKioskRunsItsNewestUsablePatch() {
        QTemporaryDir dir;
        const QDir work(dir.path());
        TestPatchFeed feed;
        const InstalledPatches patches(work.filePath("data"), kioskRelease(), feed.keys.publicKey);
        for (int patch = 1; patch <= 2; ++patch) {
            const QString record = work.filePath(QStringLiteral("started-%1").arg(patch));
            TestPatchFeed::install(
                feed.publish(patch, {{"kiosk", recordingProgram(record)}}, kioskRelease()),
                patches.folderOf(patch));
            QFile::setPermissions(QDir(patches.folderOf(patch)).filePath("files/kiosk"),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        patches.markBad(2, "it did not reach its first frame");

        const QString ini = work.filePath("kiosk.ini");
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "backendBaseUrl=http://127.0.0.1:9/\nbackendAccessToken=t\n"
            "updateFeedUrl=https://feed.example.com/kiosk/\nupdatePublicKey=" +
            feed.keys.publicKey.toBase64() + "\ndataDir=" + work.filePath("data").toUtf8() + "\n");
        file.close();

        QProcess kiosk;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("KIOSK_RUNNING_PATCH");
        kiosk.setProcessEnvironment(environment);
        kiosk.start(QStringLiteral(KIOSK_PATH), {"--config", ini, "--diagnose"});
        QVERIFY(kiosk.waitForFinished(30000));
        QCOMPARE(kiosk.exitCode(), 0);

        QFile record(work.filePath("started-1"));
        QVERIFY2(record.open(QIODevice::ReadOnly), qPrintable(kiosk.readAllStandardError()));
        const QString started = QString::fromUtf8(record.readAll()).trimmed();
        QCOMPARE(started, QStringLiteral("1|%1|--config %2 --diagnose")
                              .arg(QFileInfo(KIOSK_PATH).canonicalFilePath(), ini));
        QVERIFY(!QFileInfo::exists(work.filePath("started-2")));
        QCOMPARE(patches.unconfirmedStarts(1), 1);
    }
};

QTEST_GUILESS_MAIN(PatchStartTest)
#include "patch_start_test.moc"
