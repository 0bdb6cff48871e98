/*
 * Runs the built patchtool program as a child process through keygen, publish and verify, and
 * judges it by its exit code, its printed text and the files it leaves. Each test works in its own
 * temporary folder, which writeFile fills and the tool then reads. Where the keys are not what is
 * tested, makePatchKeyPair and writePatchKeyPair make them without the tool. A published folder is
 * read back with verifiedPatchFolder and readPublicKey, so the tool's output is checked against
 * the reading code as well as against its own verify command.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "config/release.h"
#include "patch_publisher.h"
#include "platform/patch_folder.h"

namespace {

struct Run {
    // A crashed tool is reported as -1, which differs both from the 0 of a success and from the 1
    // the refusal tests expect.
    int exitCode = -1;
    QString output;
};

Run patchtool(const QStringList& arguments) {
    QProcess process;
    // Error output joins standard output, so a test finds a refusal in Run::output whichever
    // channel the tool wrote it to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(PATCHTOOL_PATH), arguments);
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

void writeFile(const QString& path, const QByteArray& contents) {
    // Opening a file for writing does not create its folders, so a path such as
    // build/assets/logo.png needs them made first. WriteOnly then empties a file that exists, so a
    // second call replaces the contents; the tampering step below relies on that.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(contents);
}

// What a publisher may leave in the folder to publish.
enum class Left { secretKeyAsWritten, secretKeyAsBytes, noCameraModule };

}  // namespace

class PatchtoolTest : public QObject {
    Q_OBJECT

  private slots:
    void keygenPublishVerifyRoundTrip() {
        QTemporaryDir dir;
        const QDir work(dir.path());
        const QString secret = work.filePath("publisher.key");
        const QString pub = work.filePath("publisher.pub");
        QCOMPARE(patchtool({"keygen", "--secret", secret, "--public", pub}).exitCode, 0);
        // On Unix, Qt reports the owner's rights a second time as those of the current user, so
        // mode 0600 reads back as these four flags, and a right for group or others would break
        // the equality.
        QCOMPARE(QFile::permissions(secret), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadUser | QFileDevice::WriteUser);
        // A second keygen never replaces the publisher's key.
        const QByteArray key = readSmallFile(secret);
        QVERIFY(patchtool({"keygen", "--secret", secret, "--public", pub}).exitCode != 0);
        QCOMPARE(readSmallFile(secret), key);

        writeFile(work.filePath("build/kiosk"), "the kiosk program");
        writeFile(work.filePath("build/assets/logo.png"), "a picture");
        writeFile(work.filePath("build/libkiosk_qt_camera.so"), "the camera module");
        const QString feed = work.filePath("feed");
        const Run published =
            patchtool({"publish", "--secret", secret, "--release", kioskRelease(), "--patch", "7",
                       "--executable", "kiosk", "--from", work.filePath("build"), "--out", feed});
        QVERIFY2(published.exitCode == 0, qPrintable(published.output));

        const Run verified = patchtool({"verify", "--public", pub, "--feed", feed});
        QVERIFY2(verified.exitCode == 0, qPrintable(verified.output));
        // The three files are kiosk, assets/logo.png and the camera module, so files in subfolders
        // count too. The release is spelled out here while publish was given kioskRelease(), so
        // the two must change together.
        QVERIFY(verified.output.contains("patch 7 of v1.0.7, 3 files"));
        // The kiosk reads the feed the same way, with the public key the tool wrote.
        const Outcome<PatchManifest> manifest = verifiedPatchFolder(feed, readPublicKey(pub));
        QVERIFY(manifest);
        QCOMPARE(manifest->executable, QString("kiosk"));

        // The new text has the same nine bytes in length as "a picture", so a comparison of sizes
        // would miss the change and verify has to look at the contents.
        writeFile(QDir(feed).filePath("files/assets/logo.png"), "a pict**e");
        const Run tampered = patchtool({"verify", "--public", pub, "--feed", feed});
        QCOMPARE(tampered.exitCode, 1);
        QVERIFY2(tampered.output.contains("assets/logo.png"), qPrintable(tampered.output));
    }

    // Folders named relative to the working folder, as a publisher types them.
    void publishTakesRelativeFolders() {
        QTemporaryDir dir;
        const QDir work(dir.path());
        writePatchKeyPair(makePatchKeyPair(), work.filePath("k"), work.filePath("p"));
        writeFile(work.filePath("dist/kiosk"), "program");
        writeFile(work.filePath("dist/libkiosk_qt_camera.so"), "module");
        // The process is set up by hand because patchtool() has no way to choose the working
        // folder, against which the child resolves k, dist and feed/patch-1.
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(PATCHTOOL_PATH),
                      {"publish", "--secret", "k", "--release", kioskRelease(), "--patch", "1",
                       "--executable", "kiosk", "--from", "dist", "--out", "feed/patch-1"});
        QVERIFY(process.waitForFinished(30000));
        QVERIFY2(process.exitCode() == 0, process.readAll().constData());
        const Outcome<PatchManifest> manifest =
            verifiedPatchFolder(work.filePath("feed/patch-1"), readPublicKey(work.filePath("p")));
        // The message is chosen by hand so that error() is read only when there is no manifest.
        QVERIFY2(manifest, manifest ? "" : qPrintable(manifest.error()));
        QCOMPARE(manifest->executable, QString("kiosk"));
    }

    void publishRefusesAnExecutableThatIsNotAmongTheFiles() {
        QTemporaryDir dir;
        const QDir work(dir.path());
        writePatchKeyPair(makePatchKeyPair(), work.filePath("k"), work.filePath("p"));
        writeFile(work.filePath("build/kiosk"), "program");
        // With the camera module present, the wrong executable name is the one thing left to
        // refuse: kiosk.exe is asked for and kiosk is there.
        writeFile(work.filePath("build/libkiosk_qt_camera.so"), "module");
        const Run run = patchtool({"publish", "--secret", work.filePath("k"), "--release",
                                   kioskRelease(), "--patch", "1", "--executable", "kiosk.exe",
                                   "--from", work.filePath("build"), "--out", work.filePath("f")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains("executable is not one of its files"), qPrintable(run.output));
        // A refused publish must not leave even an empty output folder behind.
        QVERIFY(!QFileInfo::exists(work.filePath("f")));
    }

    // The file is created owner-only, not narrowed after: between the two, another user could
    // open it and read the key once it is written.
    void keygenCreatesTheSecretOwnerOnly() {
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (strace.isEmpty()) {
            QSKIP("strace is needed to see the mode the key file is created with");
        }
        QTemporaryDir dir;
        const QString secret = dir.filePath("publisher.key");
        const QString log = dir.filePath("calls");
        QProcess process;
        // The calls go to a log file of their own, apart from what the tool prints, and -f also
        // follows the tool's threads and children, in case one of them creates the key.
        process.start(strace, {"-f", "-qq", "-e", "trace=%file", "-o", log, PATCHTOOL_PATH,
                               "keygen", "--secret", secret, "--public", dir.filePath("p.pub")});
        QVERIFY(process.waitForFinished(30000));
        // Where tracing is denied, strace fails before the tool has made a key. Both signs
        // together skip the test; if the key file exists, the log is examined.
        if (process.exitCode() != 0 && !QFileInfo::exists(secret)) {
            QSKIP("strace cannot trace here");
        }
        // Finds the call that creates the key, by open or openat. For openat(AT_FDCWD, "<secret>",
        // O_WRONLY|O_CREAT|O_CLOEXEC, 0600) group 1 is "at" and group 2 is 0600. Asking for
        // O_CREAT passes over calls that merely open the file, and the path is escaped because its
        // dots would match any character.
        const QRegularExpression created(
            QStringLiteral("open(at)?\\(.*\"%1\", [^,]*O_CREAT[^,]*, (0[0-7]+)\\)")
                .arg(QRegularExpression::escape(secret)));
        const QRegularExpressionMatch match = created.match(QString::fromUtf8(readSmallFile(log)));
        QVERIFY2(match.hasMatch(), readSmallFile(log).constData());
        // This is the mode the call asked for, before the umask narrows it, so a strict umask on
        // the test machine cannot hide a wide one.
        QCOMPARE(match.captured(2), QString("0600"));
    }

    void publishRefusesWhatMustNotOrMustBeShipped_data() {
        QTest::addColumn<Left>("left");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("the secret key as keygen wrote it")
            << Left::secretKeyAsWritten
            << "keys/publisher.key holds the secret key; keep it outside the folder you publish";
        QTest::newRow("the secret key as bare bytes")
            << Left::secretKeyAsBytes
            << "keys/publisher.key holds the secret key; keep it outside the folder you publish";
        QTest::newRow("no camera module")
            << Left::noCameraModule
            << "libkiosk_qt_camera.so is missing: a patched kiosk loads its camera module from "
               "its own patch only";
    }

    void publishRefusesWhatMustNotOrMustBeShipped() {
        QFETCH(Left, left);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QDir work(dir.path());
        const QString dist = work.filePath("dist");
        const PatchKeyPair keys = makePatchKeyPair();
        writePatchKeyPair(keys, work.filePath("k"), work.filePath("p"));
        // The key lies one folder down, so publish has to search subfolders, and the refusal names
        // it by its path inside the published folder.
        const QString leftKey = QDir(dist).filePath("keys/publisher.key");
        if (left == Left::secretKeyAsWritten) {
            // QFile::copy does not create the target's folder, unlike writeFile.
            QDir().mkpath(QFileInfo(leftKey).path());
            QVERIFY(QFile::copy(work.filePath("k"), leftKey));
        }
        if (left == Left::secretKeyAsBytes) {
            writeFile(leftKey, keys.secretKey);
        }
        writeFile(QDir(dist).filePath("kiosk"), "program");
        // Leaving the module out in its own row alone keeps the refusals apart: the two key rows
        // can fail for nothing but the key.
        if (left != Left::noCameraModule) {
            writeFile(QDir(dist).filePath("libkiosk_qt_camera.so"), "module");
        }
        const Run run = patchtool({"publish", "--secret", work.filePath("k"), "--release",
                                   kioskRelease(), "--patch", "1", "--executable", "kiosk",
                                   "--from", dist, "--out", work.filePath("f")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(refusal), qPrintable(run.output));
        QVERIFY(!QFileInfo::exists(work.filePath("f")));
    }
};

QTEST_GUILESS_MAIN(PatchtoolTest)
#include "patchtool_test.moc"
