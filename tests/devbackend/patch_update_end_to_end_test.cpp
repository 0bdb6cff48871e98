// Patch updates through the whole kiosk: the kiosk's own build published as patch 1 with the
// publisher's tool into a feed the development backend serves; real kiosk processes check,
// install, restart into the patch and set aside a patch that cannot start.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <csignal>

#include "config/release.h"
#include "integration_env.h"
#include "platform/installed_patches.h"

namespace {

constexpr int kWaitMs = 60000;

// One line of the kiosks' shared debug console: which process wrote it, and what.
struct LogLine {
    qint64 pid = 0;
    QString text;
};

// The debug console of every kiosk the test starts, and of those they start themselves: one
// file they all append to, each line led by the writer's process id.
class KioskConsole {
  public:
    explicit KioskConsole(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }

    QList<LogLine> lines() const {
        QFile file(path_);
        QList<LogLine> result;
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            return result;
        }
        static const QRegularExpression led(QStringLiteral("^(\\d+) (.*)$"));
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QRegularExpressionMatch match = led.match(QString::fromUtf8(raw));
            if (match.hasMatch()) {
                result.append({match.captured(1).toLongLong(), match.captured(2)});
            }
        }
        return result;
    }

    // The process that wrote a line ending with text, other than except; waits for it.
    std::optional<qint64> waitFor(const QString& text, qint64 except = 0) const {
        std::optional<qint64> writer;
        const bool found = QTest::qWaitFor(
            [&] {
                for (const LogLine& line : lines()) {
                    if (line.pid != except && line.text.endsWith(text)) {
                        writer = line.pid;
                        return true;
                    }
                }
                return false;
            },
            kWaitMs);
        return found ? writer : std::nullopt;
    }

    // What one process wrote, in order.
    QStringList of(qint64 pid) const {
        QStringList texts;
        for (const LogLine& line : lines()) {
            if (line.pid == pid) {
                texts.append(line.text);
            }
        }
        return texts;
    }

    QList<qint64> writers() const {
        QList<qint64> pids;
        for (const LogLine& line : lines()) {
            if (!pids.contains(line.pid)) {
                pids.append(line.pid);
            }
        }
        return pids;
    }

  private:
    QString path_;
};

bool alive(qint64 pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == 0;
}

// Ends a kiosk this test started (or that one of them started) and waits until it is gone.
bool end(qint64 pid) {
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    return QTest::qWaitFor([pid] { return !alive(pid); }, kWaitMs);
}

bool containsEnding(const QStringList& texts, const QString& text) {
    return std::any_of(texts.begin(), texts.end(),
                       [&text](const QString& line) { return line.endsWith(text); });
}

}  // namespace

class PatchUpdateEndToEndTest : public QObject {
    Q_OBJECT

  private:
    std::optional<DevBackendEnv> backend_;
    QTemporaryDir work_;
    QString feedName_;
    std::optional<KioskConsole> console_;
    std::unique_ptr<InstalledPatches> patches_;
    QList<std::shared_ptr<QProcess>> started_;

    QString workPath(const QString& name) const { return QDir(work_.path()).filePath(name); }

    // The publisher's tool; the test fails with its output when it refuses.
    bool patchtool(const QStringList& arguments) {
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral(PATCHTOOL_PATH), arguments);
        if (!tool.waitForFinished(kWaitMs) || tool.exitCode() != 0) {
            qWarning().noquote() << "patchtool" << arguments.join(' ') << ":" << tool.readAll();
            return false;
        }
        return true;
    }

    // Publishes the folder dist as patch of this release, into its own feed folder served by
    // the backend; returns that feed's address.
    QUrl publish(int patch, const QString& dist) {
        const QString name = QStringLiteral("%1-patch-%2").arg(feedName_).arg(patch);
        const bool published =
            patchtool({"publish", "--secret", workPath("keys/feed.key"), "--release",
                       kioskRelease(), "--patch", QString::number(patch), "--executable", "kiosk",
                       "--from", dist, "--out", QDir(backend_->feedDir).filePath(name)});
        return published ? backend_->feedUrl.resolved(QUrl(name + QLatin1Char('/'))) : QUrl();
    }

    void writeSettings(const QUrl& feed) {
        QFile publicKey(workPath("keys/feed.pub"));
        QVERIFY(publicKey.open(QIODevice::ReadOnly));
        QFile ini(workPath("kiosk.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("backendBaseUrl=" + backend_->baseUrl.toEncoded() +
                  "\nbackendAccessToken=" + backend_->token.toUtf8() +
                  "\nrequestTimeoutSeconds=15\ncameraSource=simulated\ndataDir=" +
                  workPath("data").toUtf8() + "\nupdateFeedUrl=" + feed.toEncoded() +
                  "\nupdatePublicKey=" + publicKey.readAll().trimmed() + "\n");
    }

    // Starts the kiosk as installed; its console, and that of every kiosk it starts, goes to
    // the shared file.
    QProcess& startKiosk() {
        auto kiosk = std::make_shared<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("KIOSK_RUNNING_PATCH"));
        environment.remove(QStringLiteral("KIOSK_INSTALLED_PROGRAM"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("kiosk.*.debug=true"));
        environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"),
                           QStringLiteral("%{pid} %{category}: %{message}"));
        kiosk->setProcessEnvironment(environment);
        kiosk->setStandardOutputFile(console_->path(), QIODevice::Append);
        kiosk->setStandardErrorFile(console_->path(), QIODevice::Append);
        kiosk->start(QStringLiteral(KIOSK_PATH), {"--config", workPath("kiosk.ini")});
        started_.append(kiosk);
        return *kiosk;
    }

    // A process id may have been taken by another program since: only a kiosk started with
    // this test's settings is ended.
    bool startedByThisTest(qint64 pid) const {
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
        return commandLine.open(QIODevice::ReadOnly) &&
               commandLine.readAll().contains(workPath("kiosk.ini").toUtf8());
    }

    bool finishes(QProcess& kiosk) {
        return QTest::qWaitFor([&kiosk] { return kiosk.state() == QProcess::NotRunning; }, kWaitMs);
    }

  private slots:
    void initTestCase() {
        backend_ = devBackendEnv();
        QVERIFY2(backend_, "the devbackend fixture has not written its addresses");
        QVERIFY2(!backend_->feedDir.isEmpty(), "the development backend serves no feed folder");
        QVERIFY(work_.isValid());
        feedName_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
        console_.emplace(workPath("console.log"));
        QVERIFY(QDir().mkpath(workPath("keys")));
        QVERIFY(patchtool({"keygen", "--secret", workPath("keys/feed.key"), "--public",
                           workPath("keys/feed.pub")}));
        QFile publicKey(workPath("keys/feed.pub"));
        QVERIFY(publicKey.open(QIODevice::ReadOnly));
        patches_ = std::make_unique<InstalledPatches>(
            workPath("data"), kioskRelease(),
            QByteArray::fromBase64(publicKey.readAll().trimmed()));
    }

    // Whatever a failed step left running goes with the test.
    void cleanupTestCase() {
        if (!console_) {
            return;
        }
        for (qint64 pid : console_->writers()) {
            if (alive(pid) && startedByThisTest(pid)) {
                ::kill(static_cast<pid_t>(pid), SIGKILL);
            }
        }
        for (const auto& kiosk : started_) {
            kiosk->waitForFinished(5000);
        }
    }

    // The kiosk's own build as patch 1: the running kiosk installs it, says so, restarts
    // itself, and the new process runs the patch and shows it in its footer.
    void aPublishedPatchIsInstalledAndRunAfterTheRestart() {
        const QString dist = workPath("dist-1");
        QVERIFY(QDir().mkpath(dist));
        QVERIFY(QFile::copy(QStringLiteral(KIOSK_PATH), QDir(dist).filePath("kiosk")));
        QVERIFY(QFile::copy(QStringLiteral(KIOSK_CAMERA_MODULE),
                            QDir(dist).filePath(QFileInfo(KIOSK_CAMERA_MODULE).fileName())));
        const QUrl feed = publish(1, dist);
        QVERIFY(feed.isValid());
        writeSettings(feed);

        QProcess& first = startKiosk();
        const qint64 firstPid = first.processId();
        const std::optional<qint64> installer = console_->waitFor(
            "Update notice: Update ready. Restarting to install Patch 1 pending.");
        QVERIFY2(installer, qPrintable(console_->of(firstPid).join('\n')));
        QCOMPARE(*installer, firstPid);
        QVERIFY(finishes(first));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        QVERIFY(containsEnding(console_->of(*installer),
                               "Patch 1 is installed; it runs from the next start"));

        const std::optional<qint64> restarted =
            console_->waitFor("Version footer: PROD v1.0.7 Patch 1", *installer);
        QVERIFY2(
            restarted,
            qPrintable(console_->lines().isEmpty() ? QString() : console_->lines().last().text));
        const QStringList lines = console_->of(*restarted);
        QVERIFY(containsEnding(lines, "Starting patch 1"));
        QVERIFY(containsEnding(lines, "Shorebird current patch: 1, next patch: 1"));
        QVERIFY(containsEnding(lines, "Shorebird update status: upToDate"));
        // Its first frame confirmed the patch for the next starts.
        QVERIFY(QTest::qWaitFor([this] { return patches_->unconfirmedStarts(1) == 0; }, kWaitMs));
        QVERIFY(end(*restarted));
    }

    // Started again with the same feed, the kiosk runs patch 1 and finds nothing newer.
    void aFurtherStartIsUpToDate() {
        QProcess& kiosk = startKiosk();
        const qint64 pid = kiosk.processId();
        QVERIFY(console_->waitFor("Shorebird update status: upToDate", 0));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return containsEnding(console_->of(pid), "Version footer: PROD v1.0.7 Patch 1");
            },
            kWaitMs));
        const QStringList lines = console_->of(pid);
        QVERIFY(containsEnding(lines, "Starting patch 1"));
        QVERIFY(!containsEnding(lines, "Update ready. Restarting to install Patch 1 pending."));
        QVERIFY(!lines.filter("Update notice:").size());
        kiosk.terminate();
        QVERIFY(finishes(kiosk));
    }

    // Patch 2 exits at once: the kiosk that installed it and restarted into it sees it end
    // before its first frame, sets it aside and starts the kiosk again, which runs patch 1; the
    // feed's patch 2 is not fetched again. No start from outside is needed.
    void aPatchThatExitsAfterTheRestartIsSetAsideAndPatch1Runs() {
        const QString dist = workPath("dist-2");
        QVERIFY(QDir().mkpath(dist));
        QFile program(QDir(dist).filePath("kiosk"));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\nexit 3\n");
        program.close();
        QVERIFY(QFile::copy(QStringLiteral(KIOSK_CAMERA_MODULE),
                            QDir(dist).filePath(QFileInfo(KIOSK_CAMERA_MODULE).fileName())));
        const QUrl feed = publish(2, dist);
        QVERIFY(feed.isValid());
        writeSettings(feed);

        const QList<qint64> earlier = console_->writers();
        QProcess& installer = startKiosk();
        const qint64 installerPid = installer.processId();
        QVERIFY(finishes(installer));
        QCOMPARE(installer.exitCode(), 0);
        const QStringList installing = console_->of(installerPid);
        QVERIFY2(
            containsEnding(installing,
                           "Update notice: Update ready. Restarting to install Patch 2 pending."),
            qPrintable(installing.join('\n')));
        // The restart started patch 2, which ended at once; the installer set it aside and
        // started the kiosk again, which runs patch 1.
        QVERIFY(patches_->isBad(2));
        std::optional<qint64> rerun;
        const bool rerunShown = QTest::qWaitFor(
            [&] {
                for (const LogLine& line : console_->lines()) {
                    if (line.pid != installerPid && !earlier.contains(line.pid) &&
                        line.text.endsWith("Version footer: PROD v1.0.7 Patch 1")) {
                        rerun = line.pid;
                    }
                }
                return rerun.has_value();
            },
            kWaitMs);
        QVERIFY2(
            rerunShown,
            qPrintable(console_->lines().isEmpty() ? QString() : console_->lines().last().text));
        QVERIFY(alive(*rerun));
        const QStringList lines = console_->of(*rerun);
        QVERIFY(containsEnding(lines, "Starting patch 1"));
        QVERIFY(containsEnding(lines, "Shorebird update status: upToDate"));
        QVERIFY(lines.filter("Update notice:").isEmpty());
        QVERIFY(end(*rerun));
    }
};
QTEST_GUILESS_MAIN(PatchUpdateEndToEndTest)
#include "patch_update_end_to_end_test.moc"
