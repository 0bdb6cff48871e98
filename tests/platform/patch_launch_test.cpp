#include "platform/patch_launch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "config/release.h"
#include "platform/installed_patches.h"
#include "platform/process_restart.h"
#include "test_patch_feed.h"

namespace {

// Installed patches 1 to 3 of this release in a data folder of their own.
struct Scene {
    Scene() {
        for (int patch = 1; patch <= 3; ++patch) {
            TestPatchFeed::install(
                feed.publish(patch, {{"kiosk", "program " + QByteArray::number(patch)}},
                             kioskRelease()),
                patches.folderOf(patch));
        }
    }

    std::optional<int> chosen() const {
        const std::optional<PatchStart> start = choosePatchToStart(patches);
        return start ? std::optional<int>(start->patch) : std::nullopt;
    }

    void tamper(int patch) const {
        QFile file(QDir(patches.folderOf(patch)).filePath("files/kiosk"));
        file.open(QIODevice::ReadWrite);
        file.write("PROGRAM");
    }

    TestPatchFeed feed;
    QTemporaryDir data;
    InstalledPatches patches{data.path(), kioskRelease(), feed.keys.publicKey};
};

}  // namespace

class PatchLaunchTest : public QObject {
    Q_OBJECT

  private slots:
    void newestVerifiedPatchStarts() {
        Scene scene;
        const std::optional<PatchStart> start = choosePatchToStart(scene.patches);
        QVERIFY(start);
        QCOMPARE(start->patch, 3);
        QCOMPARE(start->executable, QDir(scene.patches.folderOf(3)).filePath("files/kiosk"));
        QCOMPARE(scene.patches.patchHolding(start->executable), 3);
    }

    void tamperedPatchIsPassedOver() {
        Scene scene;
        scene.tamper(3);
        QCOMPARE(scene.chosen(), 2);
        scene.tamper(2);
        scene.tamper(1);
        QCOMPARE(scene.chosen(), std::nullopt);
    }

    void patchOfAnotherKeyIsPassedOver() {
        Scene scene;
        const InstalledPatches otherKey(scene.data.path(), kioskRelease(),
                                        makePatchKeyPair().publicKey);
        QCOMPARE(choosePatchToStart(otherKey), std::nullopt);
    }

    void patchWithoutFirstFrameTwiceIsSetAside() {
        Scene scene;
        QCOMPARE(scene.chosen(), 3);  // first start: never reaches its first frame
        QCOMPARE(scene.chosen(), 3);  // second start: the same
        QCOMPARE(scene.chosen(), 2);
        QVERIFY(scene.patches.isBad(3));
        QCOMPARE(scene.patches.newestUsable(PatchCheck::sizes), 2);

        scene.patches.markHealthy(2);  // patch 2 drew its first frame
        QCOMPARE(scene.chosen(), 2);
        QCOMPARE(scene.chosen(), 2);
        QVERIFY(!scene.patches.isBad(2));
    }

    void restartThatCannotStartSaysWhy() {
        bool left = false;
        ProcessRestart restart(QStringLiteral("/nonexistent/kiosk"), [&left] { left = true; });
        const Outcome<RestartAnswer> answer = QCoro::waitFor(restart.restartApplication());
        QVERIFY(answer);
        QVERIFY(!answer->success);
        QVERIFY(answer->message->contains("/nonexistent/kiosk"));
        QVERIFY(!left);
    }

    void restartStartsTheProgramAndLeaves() {
        QTemporaryDir dir;
        const QString marker = dir.filePath("started");
        const QString script = dir.filePath("kiosk.sh");
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\necho \"$KIOSK_RUNNING_PATCH|$*\" > " + marker.toUtf8() + "\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        qputenv(patch_environment::runningPatch, "3");
        bool left = false;
        ProcessRestart restart(script, [&left] { left = true; });
        const Outcome<RestartAnswer> answer = QCoro::waitFor(restart.restartApplication());
        qunsetenv(patch_environment::runningPatch);
        QVERIFY(answer && answer->success);
        QVERIFY(left);
        QTRY_VERIFY(QFileInfo(marker).size() > 0);
        QFile started(marker);
        started.open(QIODevice::ReadOnly);
        // Not marked as the patch: the new process chooses its patch itself.
        QCOMPARE(started.readAll().trimmed(),
                 ("|" + QCoreApplication::arguments().mid(1).join(' ')).toUtf8());
    }
};

QTEST_GUILESS_MAIN(PatchLaunchTest)
#include "patch_launch_test.moc"
