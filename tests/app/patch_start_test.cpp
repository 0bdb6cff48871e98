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

// Settings of a kiosk whose data folder is work's "data", taking patches of feed's key.
QString writeSettings(const QDir& work, const TestPatchFeed& feed) {
    const QString ini = work.filePath("kiosk.ini");
    QFile file(ini);
    file.open(QIODevice::WriteOnly);
    file.write(
        "backendBaseUrl=http://127.0.0.1:9/\nbackendAccessToken=t\n"
        "updateFeedUrl=https://feed.example.com/kiosk/\nupdatePublicKey=" +
        feed.keys.publicKey.toBase64() + "\ndataDir=" + work.filePath("data").toUtf8() + "\n");
    return ini;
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

        const QString ini = writeSettings(work, feed);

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
        // An installation check shows no first frame: it is no start of the kiosk's own.
        QCOMPARE(patches.unconfirmedStarts(1), 0);
    }

    // A patch whose program cannot be run (another architecture, no execute permission, a
    // noexec data folder) fails at once: it is set aside and the installed kiosk runs.
    void aPatchThatCannotBeRunIsSetAsideAtOnce() {
        QTemporaryDir dir;
        const QDir work(dir.path());
        TestPatchFeed feed;
        const InstalledPatches patches(work.filePath("data"), kioskRelease(), feed.keys.publicKey);
        TestPatchFeed::install(feed.publish(1,
                                            {{"kiosk",
                                              "\x7f"
                                              "ELF not a program of this machine"}},
                                            kioskRelease()),
                               patches.folderOf(1));
        QFile::setPermissions(QDir(patches.folderOf(1)).filePath("files/kiosk"),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QProcess kiosk;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("KIOSK_RUNNING_PATCH");
        kiosk.setProcessEnvironment(environment);
        kiosk.start(QStringLiteral(KIOSK_PATH),
                    {"--config", writeSettings(work, feed), "--diagnose"});
        QVERIFY(kiosk.waitForFinished(30000));
        const QString output = QString::fromUtf8(kiosk.readAllStandardOutput());
        QVERIFY2(output.contains("update feed"), qPrintable(output));
        QVERIFY(patches.isBad(1));
        QCOMPARE(patches.newestUsable(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(PatchStartTest)
#include "patch_start_test.moc"
