// The real `kiosk` binary as an installer or the desktop starts and stops it.
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "clock_screen_scene.h"
#include "closed_port.h"
#include "config/release.h"
#include "models/employee_record.h"
#include "platform/encrypted_file_store.h"
#include "platform/installed_patches.h"
#include "platform/process_restart.h"
#include "platform/single_instance_lock.h"
#include "test_http_server.h"
#include "test_patch_feed.h"

namespace {

// An upper bound for the waits, not a delay: each wait ends as soon as its condition holds.
constexpr int startLimitMs = 10000;

// Settings with every required key, the backend at url and the data in dataDir.
QByteArray settingsFor(const QString& url, const QString& dataDir) {
    // The two-argument arg() fills both places in one pass, so a percent sign in the address is
    // not taken for a placeholder. The text ends with a line break, so tests can append further
    // keys.
    return QStringLiteral(
               "backendBaseUrl=%1\nbackendAccessToken=test-token\n"
               "dataDir=%2\ncameraSource=simulated\nrequestTimeoutSeconds=5\n")
        .arg(url, dataDir)
        .toUtf8();
}

// Connections are refused at once, so the tests need no network and do not sit out a request
// time-out. The address has no line break; callers that append more keys add one.
QString refusingBackend() {
    return QStringLiteral("http://127.0.0.1:%1/").arg(portWithNothingListening());
}

// A kiosk process in a folder of its own.
class KioskRun {
  public:
    // Keeps just the path, so the temporary folder must outlive the run. Two runs on one folder
    // share the settings file and the data, which is how a second process or a diagnosis joins a
    // first one.
    explicit KioskRun(const QTemporaryDir& folder) : folder_(folder.path()) {}

    QString dataDir() const { return folder_ + QStringLiteral("/data"); }
    QString configPath() const { return folder_ + QStringLiteral("/kiosk.ini"); }

    // False when the file cannot be opened or is not written in full. The file is closed on
    // return, so a process started afterwards reads all of it.
    bool writeSettings(const QByteArray& contents) const {
        QFile file(configPath());
        return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
    }

    // display: whether the process may open windows (offscreen), or has no display at all.
    void start(const QStringList& options, bool display = true,
               const QProcessEnvironment& extra = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The display of whoever runs the tests must not reach the child, or "no display" would
        // mean something different on each machine.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(QLatin1String(name));
        }
        // Inserted after the removal, so a test can set DISPLAY itself, and before the platform,
        // so the offscreen choice wins.
        environment.insert(extra);
        if (display) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KIOSK_BINARY),
                      QStringList{QStringLiteral("--config"), configPath()} + options);
    }

    // Waits with the event loop running, so a test server in this process keeps answering.
    bool waitForExit(int limitMs) {
        // A process that could not be started is also "not running", so a true result alone does
        // not prove a proper exit; the tests look at the exit code as well.
        return QTest::qWaitFor([this] { return process.state() == QProcess::NotRunning; }, limitMs);
    }

    // The kiosk holds the lock: its stop handling is in place by then.
    bool waitUntilRunning() {
        return QTest::qWaitFor(
            [this] {
                // The first line of the lock file is the holder's process id. Comparing it with
                // this child's id tells its own lock from a file left by a dead kiosk or held by
                // another run.
                QFile lock(SingleInstanceLock::lockFilePath(dataDir()));
                return lock.open(QIODevice::ReadOnly) &&
                       lock.readLine().trimmed().toLongLong() == process.processId();
            },
            startLimitMs);
    }

    // Call this while the process runs: afterwards processId() is 0, and kill() with 0 signals the
    // whole process group of the test.
    void signal(int number) const { ::kill(static_cast<pid_t>(process.processId()), number); }

    // Everything the process wrote to its standard error so far.
    QString errors() {
        // Reading empties the process's buffer, so the text is collected; a condition polled
        // several times still sees earlier lines.
        errors_ += QString::fromUtf8(process.readAllStandardError());
        return errors_;
    }

    // Destroying a QProcess kills a child that still runs, so a test that fails halfway leaves no
    // kiosk behind.
    QProcess process;

  private:
    QString folder_;
    QString errors_;
};

}  // namespace

// Each test gives a run its own temporary folder, writes the settings, starts the process and
// judges it from outside by exit code, output, lock file and stored data. The exit codes expected
// throughout are 0 for a clean stop or a successful command, 1 for a diagnosis with a failed
// check, 2 for refused settings or an unknown route, and 3 when another kiosk holds the lock.
class KioskProcessTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row spoils one setting, and the second column is the key that the refusal has to name.
    void refusesBadSettingsWithoutDisplay_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("key");
        QTest::newRow("missing backend")
            << QByteArray("backendAccessToken=test-token\n") << "backendBaseUrl";
        QTest::newRow("malformed time-out")
            << QByteArray(
                   "backendBaseUrl=http://127.0.0.1:1/\nbackendAccessToken=test-token\n"
                   "requestTimeoutSeconds=soon-ish\n")
            << "requestTimeoutSeconds";
    }

    void refusesBadSettingsWithoutDisplay() {
        QFETCH(QByteArray, settings);
        QFETCH(QString, key);
        QTemporaryDir folder;
        KioskRun run(folder);
        QVERIFY(run.writeSettings(settings));
        // Without a display the refusal must come before the process tries to open a window.
        run.start({}, false);
        QVERIFY(run.waitForExit(startLimitMs));
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process.exitCode(), 2);
        const QString errors = run.errors();
        QVERIFY2(errors.contains(key), qPrintable(errors));
        // A settings value can be a secret, such as the access token, so the message may name the
        // key but not repeat the value.
        QVERIFY2(!errors.contains(QLatin1String("soon-ish")), qPrintable(errors));
    }

    void diagnosesWithoutDisplay() {
        QTemporaryDir folder;
        KioskRun run(folder);
        QVERIFY(run.writeSettings(settingsFor(refusingBackend(), run.dataDir())));
        run.start({QStringLiteral("--diagnose")}, false);
        QVERIFY(run.waitForExit(startLimitMs));
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        // The backend refuses, so one check fails; every check still ran and wrote its line.
        QCOMPARE(run.process.exitCode(), 1);
        const QStringList lines =
            QString::fromUtf8(run.process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QStringList checks;
        for (const QString& line : lines) {
            // The second field of a line is the name of the check: "ok: store: opened" yields
            // "store". Comparing the whole list fixes the order of the checks too.
            checks << line.section(QStringLiteral(": "), 1, 1);
        }
        QCOMPARE(checks, (QStringList{"store", "backend", "selfie upload", "storage settings",
                                      "cameras", "site", "device", "update feed"}));
        QVERIFY2(lines.contains(QStringLiteral("ok: store: opened")), qPrintable(lines.join('\n')));
    }

    void diagnoseClearsALeftDownloadOnlyWhenNoKioskRuns_data() {
        QTest::addColumn<bool>("kioskRunning");
        QTest::newRow("beside a running kiosk") << true;
        QTest::newRow("alone") << false;
    }

    // Beside a running kiosk the staging folder may hold that kiosk's download in progress.
    void diagnoseClearsALeftDownloadOnlyWhenNoKioskRuns() {
        QFETCH(bool, kioskRunning);
        QTemporaryDir folder;
        KioskRun kiosk(folder);
        TestPatchFeed feed;
        QVERIFY(kiosk.writeSettings(settingsFor(refusingBackend(), kiosk.dataDir()) +
                                    "updateFeedUrl=" + refusingBackend().toUtf8() +
                                    "\nupdatePublicKey=" + feed.keys.publicKey.toBase64() + "\n"));
        if (kioskRunning) {
            kiosk.start({});
            // Past its own clean-up at start-up, which it makes holding the lock.
            QVERIFY2(
                QTest::qWaitFor(
                    [&kiosk] { return kiosk.errors().contains(QLatin1String("The kiosk runs")); },
                    startLimitMs),
                qPrintable(kiosk.errors()));
        }
        // The test builds its own view of the patches to learn where the staging folder lies.
        const InstalledPatches patches(kiosk.dataDir(), kioskRelease(), feed.keys.publicKey);
        const QString download = QDir(patches.stagingDir()).filePath("files/kiosk");
        QVERIFY(QDir().mkpath(QFileInfo(download).path()));
        QFile partial(download);
        // Stands for a download that was cut off.
        QVERIFY(partial.open(QIODevice::WriteOnly) && partial.write("the first bytes") > 0);
        partial.close();

        // Uses the same folder, and with it the settings written above, so the diagnosis looks at
        // the running kiosk's own data.
        KioskRun diagnosis(folder);
        diagnosis.start({QStringLiteral("--diagnose")}, false);
        QVERIFY(diagnosis.waitForExit(startLimitMs));
        // One comparison serves both rows: the partial file survives exactly when a kiosk runs.
        QCOMPARE(QFile::exists(download), kioskRunning);
        if (kioskRunning) {
            QCOMPARE(kiosk.process.state(), QProcess::Running);
            kiosk.signal(SIGTERM);
            QVERIFY(kiosk.waitForExit(startLimitMs));
        } else {
            // The lock taken for the cleanup is given back: a kiosk may start now.
            QVERIFY(!QFile::exists(SingleInstanceLock::lockFilePath(kiosk.dataDir())));
        }
    }

    void refusesUnknownRoute() {
        QTemporaryDir folder;
        KioskRun run(folder);
        QVERIFY(run.writeSettings(settingsFor(refusingBackend(), run.dataDir())));
        run.start({QStringLiteral("--route"), QStringLiteral("/noSuchScreen")});
        QVERIFY(run.waitForExit(startLimitMs));
        // Shares its code with refused settings, so the message is what tells the two apart.
        QCOMPARE(run.process.exitCode(), 2);
        const QString errors = run.errors();
        QVERIFY2(errors.contains(QLatin1String("no route named \"/noSuchScreen\"")),
                 qPrintable(errors));
    }

    void runsOneKioskPerTerminal_data() {
        QTest::addColumn<bool>("sameDataFolder");
        QTest::addColumn<QString>("secondDisplay");  // empty: the first one's
        QTest::addColumn<bool>("secondRuns");
        // A shared display is enough for a refusal, with or without a shared data folder. The last
        // row changes both, and there the second kiosk runs.
        QTest::newRow("same data folder") << true << QString() << false;
        QTest::newRow("another data folder") << false << QString() << false;
        QTest::newRow("another display") << false << QStringLiteral(":176") << true;
    }

    // The card reader types into whatever kiosk is on the screen, whatever its data folder.
    void runsOneKioskPerTerminal() {
        QFETCH(bool, sameDataFolder);
        QFETCH(QString, secondDisplay);
        QFETCH(bool, secondRuns);
        QTemporaryDir folder;
        QTemporaryDir otherFolder;
        KioskRun first(folder);
        QVERIFY(first.writeSettings(settingsFor(refusingBackend(), first.dataDir())));
        first.start({});
        QVERIFY(first.waitUntilRunning());

        // With a folder of its own the second kiosk finds no lock in its data, so a refusal there
        // has to come from the terminal.
        KioskRun second(sameDataFolder ? folder : otherFolder);
        QVERIFY(second.writeSettings(settingsFor(refusingBackend(), second.dataDir())));
        QProcessEnvironment display;
        // Both processes draw offscreen. The variable is what separates the terminals: start()
        // removes DISPLAY, so the first kiosk has none.
        if (!secondDisplay.isEmpty()) {
            display.insert(QStringLiteral("DISPLAY"), secondDisplay);
        }
        second.start({}, true, display);
        if (secondRuns) {
            QVERIFY2(second.waitUntilRunning(), qPrintable(second.errors()));
            second.signal(SIGTERM);
            QVERIFY(second.waitForExit(startLimitMs));
            QCOMPARE(second.process.exitCode(), 0);
        } else {
            QVERIFY(second.waitForExit(startLimitMs));
            // Code 3 tells this refusal from a settings mistake, which gives 2.
            QCOMPARE(second.process.exitCode(), 3);
            const QString errors = second.errors();
            QVERIFY2(errors.contains(QStringLiteral("another kiosk is already running on this "
                                                    "terminal (process %1); only one may use the "
                                                    "card reader")
                                         .arg(first.process.processId())),
                     qPrintable(errors));
        }

        // Checking the installation does not need the lock.
        KioskRun diagnosis(folder);
        diagnosis.start({QStringLiteral("--diagnose")}, false);
        QVERIFY(diagnosis.waitForExit(startLimitMs));
        // The code is 1 because the backend refuses connections; a diagnosis stopped by the lock
        // would not get as far as its checks.
        QCOMPARE(diagnosis.process.exitCode(), 1);

        // Neither the second kiosk nor the diagnosis may have disturbed the first one.
        QCOMPARE(first.process.state(), QProcess::Running);
        first.signal(SIGTERM);
        QVERIFY(first.waitForExit(startLimitMs));
    }

    // Without --config the default file is read; when it is missing, the refusal says which.
    void namesTheSettingsFileItTried() {
        QTemporaryDir configHome;
        // KioskRun is not used here because it passes --config on each start.
        QProcess kiosk;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // An empty configuration folder makes sure the default file is missing, whatever the user
        // running the test has installed.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome.path());
        kiosk.setProcessEnvironment(environment);
        kiosk.start(QStringLiteral(KIOSK_BINARY), QStringList{});
        QVERIFY(kiosk.waitForFinished(startLimitMs));
        QCOMPARE(kiosk.exitCode(), 2);
        // The whole error output is compared, so an additional line fails the test as well.
        QCOMPARE(QString::fromUtf8(kiosk.readAllStandardError()),
                 QStringLiteral("kiosk: Setting \"--config\" is not given, and the default file "
                                "\"%1/yard-kiosk/kiosk.ini\" cannot be read.\n")
                     .arg(configHome.path()));
    }

    void reseedsTheStorageSettings_data() {
        QTest::addColumn<QByteArray>("storageKey");
        QTest::addColumn<bool>("kioskRunning");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("saying");
        // Sixty-four bytes become 88 characters of Base64. Old and new key are built from
        // different letters, so either can be searched for in the output.
        const QByteArray newKey = QByteArray(64, 'n').toBase64();
        QTest::newRow("a new key")
            << newKey << false << 0
            << "ok: storage settings: blobStorageAccountName, blobStorageAccountKey, "
               "blobStorageContainerName, blobStorageApiVersion were written into the store\n";
        QTest::newRow("beside a running kiosk")
            << newKey << true << 3 << "another kiosk is already running with the data folder";
        // An empty key must be refused as a settings mistake, not written over the key in the
        // store.
        QTest::newRow("the key left out")
            << QByteArray() << false << 2
            << "failed: storage settings: the settings file leaves blobStorageAccountKey empty";
    }

    // A key rotation: the store was seeded with the old key, the settings file has the new one.
    void reseedsTheStorageSettings() {
        QFETCH(QByteArray, storageKey);
        QFETCH(bool, kioskRunning);
        QFETCH(int, exitCode);
        QFETCH(QString, saying);
        const QString oldKey = QString::fromLatin1(QByteArray(64, 'o').toBase64());
        QTemporaryDir folder;
        KioskRun kiosk(folder);
        // The account name equals the seeded one, while the container differs, so the container
        // shows whether the settings were taken over.
        QVERIFY(kiosk.writeSettings(settingsFor(refusingBackend(), kiosk.dataDir()) +
                                    "blobStorageAccountName=yardselfies\n"
                                    "blobStorageContainerName=yard-2-selfies\n"
                                    "blobStorageAccountKey=" +
                                    storageKey + "\n"));
        {
            // The block ends this store object before another process opens the same data folder.
            EncryptedFileStore store(kiosk.dataDir());
            const QList<std::pair<QString, QString>> seeded = {
                {"azure_blob_account_name", "yardselfies"},
                {"azure_blob_account_key", oldKey},
                {"azure_blob_container_name", "shiftloom-selfies"},
                {"azure_blob_api_version", "2021-06-08"}};
            for (const auto& [key, value] : seeded) {
                QVERIFY(QCoro::waitFor(store.write(key, value)));
            }
        }
        if (kioskRunning) {
            kiosk.start({});
            QVERIFY(kiosk.waitUntilRunning());
        }

        KioskRun reseed(folder);
        reseed.start({QStringLiteral("--reseed-storage")}, false);
        QVERIFY(reseed.waitForExit(startLimitMs));
        QCOMPARE(reseed.process.exitCode(), exitCode);
        // Both output channels are joined, so the message is found on either and the search for
        // leaked keys covers both.
        const QString said =
            QString::fromUtf8(reseed.process.readAllStandardOutput()) + reseed.errors();
        QVERIFY2(said.contains(saying), qPrintable(said));
        // Neither key may be printed. The row without a key skips the second search, because a
        // search for empty text succeeds in any string.
        QVERIFY(!said.contains(oldKey) && (storageKey.isEmpty() || !said.contains(storageKey)));
        if (kioskRunning) {
            kiosk.signal(SIGTERM);
            QVERIFY(kiosk.waitForExit(startLimitMs));
        }

        // Opened after the processes have ended, so it reads what they left on disk.
        EncryptedFileStore store(kiosk.dataDir());
        // Success must replace both values below, and a refusal must leave both as seeded.
        // Checking the container as well shows that a missing key does not lead to a partial
        // write.
        const bool written = exitCode == 0;
        QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("azure_blob_account_key"))),
                 std::optional(written ? QString::fromLatin1(storageKey) : oldKey));
        QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("azure_blob_container_name"))),
                 std::optional<QString>(written ? "yard-2-selfies" : "shiftloom-selfies"));
    }

    // A kiosk started by a restart waits for the kiosk it replaces to let the lock go.
    void aRestartedKioskTakesTheLockOnceTheOldOneLeaves() {
        QTemporaryDir folder;
        KioskRun old(folder);
        QVERIFY(old.writeSettings(settingsFor(refusingBackend(), old.dataDir())));
        old.start({});
        QVERIFY(old.waitUntilRunning());

        KioskRun restarted(folder);
        QProcessEnvironment restart;
        // The variable carries the process id of the kiosk being replaced; without it the second
        // start would be an ordinary one and be refused.
        restart.insert(QLatin1String(restartOfVariable), QString::number(old.process.processId()));
        restarted.start({}, true, restart);
        // This wait has to run out: an exit within the second would mean that the new kiosk was
        // refused instead of waiting.
        QVERIFY(!restarted.waitForExit(1000));
        old.signal(SIGTERM);
        QVERIFY(old.waitForExit(startLimitMs));
        // Satisfied when the lock file names the new process, so the old kiosk's entry does not
        // count.
        QVERIFY(restarted.waitUntilRunning());
        restarted.signal(SIGTERM);
        QVERIFY(restarted.waitForExit(startLimitMs));
        QCOMPARE(restarted.process.exitCode(), 0);
    }

    void takesOverTheLockOfAKioskThatDied() {
        QTemporaryDir folder;
        KioskRun crashed(folder);
        QVERIFY(crashed.writeSettings(settingsFor(refusingBackend(), crashed.dataDir())));
        crashed.start({});
        QVERIFY(crashed.waitUntilRunning());
        // SIGKILL cannot be handled, so the kiosk gets no chance to remove its lock file; the
        // check below confirms that it is still there.
        crashed.signal(SIGKILL);
        QVERIFY(crashed.waitForExit(startLimitMs));
        QVERIFY(QFile::exists(SingleInstanceLock::lockFilePath(crashed.dataDir())));

        KioskRun next(folder);
        next.start({});
        // The leftover file names the dead process, so this succeeds only after the new kiosk has
        // written its own id.
        QVERIFY2(next.waitUntilRunning(), qPrintable(next.errors()));
        next.signal(SIGTERM);
        QVERIFY(next.waitForExit(startLimitMs));
        QCOMPARE(next.process.exitCode(), 0);
    }

    // A patch runs in place of the installed program, in the same process: it keeps the lock
    // that the installed program took.
    void aPatchStartedInPlaceKeepsTheLock() {
        QTemporaryDir folder;
        KioskRun run(folder);
        TestPatchFeed feed;
        const InstalledPatches patches(run.dataDir(), kioskRelease(), feed.keys.publicKey);
        // The patch is a shell script that hands over to the same binary with all its arguments.
        // exec replaces the shell without a new process, so the process id stays the same.
        const QByteArray runsTheKiosk =
            QByteArray("#!/bin/sh\nexec '") + KIOSK_BINARY + "' \"$@\"\n";
        TestPatchFeed::install(feed.publish(1, {{"kiosk", runsTheKiosk}}, kioskRelease()),
                               patches.folderOf(1));
        // The script needs both rights: execute to be started, and read because the shell opens it
        // to interpret it.
        QFile::setPermissions(QDir(patches.folderOf(1)).filePath("files/kiosk"),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QVERIFY(run.writeSettings(settingsFor(refusingBackend(), run.dataDir()) +
                                  "updateFeedUrl=https://feed.example.com/kiosk/\n"
                                  "updatePublicKey=" +
                                  feed.keys.publicKey.toBase64() + "\n"));

        run.start({});
        // The patch says so only once past the lock.
        QVERIFY2(QTest::qWaitFor(
                     [&run] {
                         // Also ends when the process stops, so a failed start is reported at
                         // once; the next check tells the two outcomes apart.
                         return run.errors().contains(QLatin1String("The kiosk runs")) ||
                                run.process.state() == QProcess::NotRunning;
                     },
                     startLimitMs),
                 qPrintable(run.errors()));
        QCOMPARE(run.process.state(), QProcess::Running);
        // The lock must name the id of the process started above, which proves that the patch runs
        // in that process and not in a child.
        QVERIFY2(run.waitUntilRunning(), qPrintable(run.errors()));
        // The counted start shows that the patch really ran; the log line and the lock alone would
        // look the same had the installed program simply carried on.
        QCOMPARE(patches.unconfirmedStarts(1), 1);
        run.signal(SIGTERM);
        QVERIFY(run.waitForExit(1000));
        QCOMPARE(run.process.exitCode(), 0);
    }

    void stopsCleanlyWhenAsked_data() {
        // The signals are passed as int because QFETCH needs exactly the type of the column.
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    // The clock screen is opened by its route with a timesheet call that is never answered: the
    // stop must not wait for it.
    void stopsCleanlyWhenAsked() {
        QFETCH(int, signalNumber);
        QTemporaryDir folder;
        // The server answers from this process, so the waits below must keep the event loop
        // running, as KioskRun's waits do.
        TestHttpServer backend;
        backend.replyNever(QStringLiteral("/TimeSheet/GetAllTimeSheets"));
        KioskRun run(folder);
        QVERIFY(run.writeSettings(settingsFor(backend.baseUrl().toString(), run.dataDir())));
        {
            // The record is stored before the start, and the block closes the store before the
            // kiosk opens it.
            EncryptedFileStore store(run.dataDir());
            QVERIFY(QCoro::waitFor(storeEmployeeRecord(store, ClockScreenScene::record(false),
                                                       QStringLiteral("41702155"))));
        }
        // In the sanitizer build, LeakSanitizer's own tracer crashes at this child's exit (a fault
        // of the sanitizer runtime, not a leak report), which would hide the exit code this test
        // is about. Memory errors are still caught; the in-process tests check for leaks.
        QProcessEnvironment noLeakCheck;
        // Appended to the options already set, so those stay in force; for a repeated option the
        // later value wins.
        noLeakCheck.insert(QStringLiteral("ASAN_OPTIONS"), qEnvironmentVariable("ASAN_OPTIONS") +
                                                               QStringLiteral(":detect_leaks=0"));
        run.start({QStringLiteral("--route"), QStringLiteral("/clockInOutScreen")}, true,
                  noLeakCheck);
        QVERIFY(run.waitUntilRunning());
        // The signal must arrive while the call is pending; sent earlier, it would not test a stop
        // during an unanswered request.
        QVERIFY(QTest::qWaitFor(
            [&backend] {
                return backend.count(QStringLiteral("/TimeSheet/GetAllTimeSheets")) == 1;
            },
            startLimitMs));

        run.signal(signalNumber);
        // One second is well below the 5 seconds of requestTimeoutSeconds, so a kiosk that waited
        // for the call to time out would fail here.
        QVERIFY2(run.waitForExit(1000), "the kiosk did not stop within a second");
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(run.process.exitCode() == 0, qPrintable(run.errors()));
        // A clean stop removes the lock file, unlike the kill in
        // takesOverTheLockOfAKioskThatDied().
        QVERIFY(!QFile::exists(SingleInstanceLock::lockFilePath(run.dataDir())));
        // The store was left whole: the record is still there for the next start.
        EncryptedFileStore store(run.dataDir());
        QCOMPARE(store.problem(), std::nullopt);
        const EmployeeRecord record = QCoro::waitFor(loadEmployeeRecord(store));
        QCOMPARE(record.status, EmployeeRecord::Status::Loaded);
    }
};

// The test process opens no window itself, so it runs without a display but still has the event
// loop that the waits and the test server need.
QTEST_GUILESS_MAIN(KioskProcessTest)
#include "kiosk_process_test.moc"
