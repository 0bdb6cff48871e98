/*
 * Checks which installed patch a start picks and how a restart hands over to a new process.
 * Choosing walks down from the newest patch, passing over those that fail verification or were set
 * aside, and records the start it grants. Two recorded starts without a healthy mark set a patch
 * aside at the next choice, so the number and order of choices matter in these tests. The restart
 * tests run a real child process and watch whether the leave callback fires.
 */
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

    // Not a plain query: the choice is counted as a start. Without markHealthy, a third call in a
    // row no longer gives the same patch.
    std::optional<int> chosen() const {
        const std::optional<PatchStart> start = choosePatchToStart(patches, StartCounting::counted);
        return start ? std::optional<int>(start->patch) : std::nullopt;
    }

    // ReadWrite does not truncate, so only the first seven bytes change: "program 3" becomes
    // "PROGRAM 3", still nine bytes long. The size agrees with the manifest and only the contents
    // give the change away.
    void tamper(int patch) const {
        QFile file(QDir(patches.folderOf(patch)).filePath("files/kiosk"));
        file.open(QIODevice::ReadWrite);
        file.write("PROGRAM");
    }

    // Members are initialized in this order, and patches needs the key from feed and the path from
    // data. The constructor body then installs into folders that patches names.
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
        const std::optional<PatchStart> start =
            choosePatchToStart(scene.patches, StartCounting::counted);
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

    // Anything beside the listed files refuses the patch; links in the data folder are taken
    // away, never followed.
    void aPatchFolderHoldsExactlyItsFiles_data() {
        QTest::addColumn<QString>("planted");
        QTest::newRow("qt.conf beside the program") << "files/qt.conf";
        QTest::newRow("a platform plugin") << "files/platforms/libqxcb.so";
        QTest::newRow("a file beside the manifest") << "notes.txt";
    }

    void aPatchFolderHoldsExactlyItsFiles() {
        QFETCH(QString, planted);
        Scene scene;
        const QString path = QDir(scene.patches.folderOf(3)).filePath(planted);
        // Only the plugin row needs a new folder, files/platforms; for the others this changes
        // nothing.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Paths]\nPlugins=/tmp/evil\n");
        file.close();
        QCOMPARE(scene.chosen(), 2);
        // The error names the extra file by its path inside the patch folder, so the refusal is
        // for that file and not for another reason.
        QVERIFY(scene.patches.verified(3).error().contains(planted));
    }

    void linksInTheDataFolderAreNeverFollowed() {
        Scene scene;
        QTemporaryDir elsewhere;
        const QString victim = QDir(elsewhere.path()).filePath("precious");
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept");
        file.close();
        // QFile::link takes the target first and the link's name second. The staging folder now
        // leads to the folder holding the victim, and the start count of patch 3 leads to the
        // victim itself.
        QVERIFY(QFile::link(elsewhere.path(), scene.patches.stagingDir()));
        QVERIFY(QFile::link(victim, scene.patches.folderOf(3) + ".starts"));
        // Clearing through the first link would delete the victim, and counting through the second
        // would overwrite it.
        scene.patches.clearStaging();
        scene.patches.countStart(3);
        QVERIFY(!QFileInfo(scene.patches.stagingDir()).isSymLink());
        QFile kept(victim);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("kept"));
        // The start is still counted, so the link is replaced by a count rather than making the
        // count fail.
        QCOMPARE(scene.patches.unconfirmedStarts(3), 1);
    }

    void patchOfAnotherKeyIsPassedOver() {
        Scene scene;
        // The same folder with the same intact patches, read with a fresh key: the signature is
        // the only thing that no longer fits.
        const InstalledPatches otherKey(scene.data.path(), kioskRelease(),
                                        makePatchKeyPair().publicKey);
        QCOMPARE(choosePatchToStart(otherKey, StartCounting::counted), std::nullopt);
    }

    void patchWithoutFirstFrameTwiceIsSetAside() {
        Scene scene;
        QCOMPARE(scene.chosen(), 3);  // first start: never reaches its first frame
        QCOMPARE(scene.chosen(), 3);  // second start: the same
        // Patch 3 has two unconfirmed starts by now, so this call sets it aside and counts a first
        // start for patch 2.
        QCOMPARE(scene.chosen(), 2);
        QVERIFY(scene.patches.isBad(3));
        QCOMPARE(scene.patches.newestUsable(), 2);

        // With the start counted above, the next two choices bring patch 2 to three starts.
        // Unconfirmed, it would be set aside at the last of them, as patch 3 was.
        scene.patches.markHealthy(2);  // patch 2 drew its first frame
        QCOMPARE(scene.chosen(), 2);
        QCOMPARE(scene.chosen(), 2);
        QVERIFY(!scene.patches.isBad(2));
    }

    void restartThatCannotStartSaysWhy() {
        bool left = false;
        ProcessRestart restart(QStringLiteral("/nonexistent/kiosk"),
                               [&left](RestartedKiosk) { left = true; });
        const Outcome<RestartAnswer> answer = QCoro::waitFor(restart.restartApplication());
        // The call itself succeeds and carries a refusal with a message; a failed start is an
        // answer, not an error of the Outcome.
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
        // The script writes the patch mark, a bar and its arguments. With no mark and the
        // arguments "-a b" the marker holds "|-a b".
        file.write("#!/bin/sh\necho \"$KIOSK_RUNNING_PATCH|$*\" > " + marker.toUtf8() + "\n");
        file.close();
        // The script needs the execute bit, and it is closed by now because Linux refuses to run a
        // file that is open for writing.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        qputenv(patch_environment::runningPatch, "3");
        bool left = false;
        ProcessRestart restart(script, [&left](RestartedKiosk) { left = true; });
        const Outcome<RestartAnswer> answer = QCoro::waitFor(restart.restartApplication());
        // Cleared before the checks, since a failed QVERIFY leaves the function and the mark would
        // stay for later tests.
        qunsetenv(patch_environment::runningPatch);
        QVERIFY(answer && answer->success);
        QVERIFY(left);
        // The child runs on its own time, so this polls. It waits for a size and not for
        // existence, because the shell creates the file before echo fills it.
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
