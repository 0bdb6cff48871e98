#include "platform/process_restart.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include "platform/installation.h"
#include "platform/installed_patches.h"
#include "platform/patch_launch.h"
#include "platform/restart_report.h"
#include "utils/log_categories.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// How long a restarted kiosk may take to its first frame before its restarter leaves anyway.
constexpr int kFirstFrameWaitMs = 120000;
// Starts tried before the restarter gives up: each failed patch is set aside, so the release
// as installed comes at the latest by the number of patches; this bounds a failing release.
constexpr int kStartAttempts = 4;
// The exit code of a kiosk that found another one holding the lock.
constexpr int kExitAlreadyRunning = 3;

#ifdef Q_OS_UNIX
// The environment of the new kiosk: not the patch yet (it chooses one itself), told which
// process it replaces and where to report.
QList<QByteArray> restartEnvironment(int reportFd) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QLatin1String(patch_environment::runningPatch));
    environment.remove(QLatin1String(patch_environment::installedProgram));
    environment.insert(QLatin1String(restartOfVariable),
                       QString::number(QCoreApplication::applicationPid()));
    environment.insert(QLatin1String(restartReportVariable), QString::number(reportFd));
    QList<QByteArray> entries;
    for (const QString& entry : environment.toStringList()) {
        entries.append(entry.toLocal8Bit());
    }
    return entries;
}

QList<char*> pointersTo(QList<QByteArray>& texts) {
    QList<char*> pointers;
    for (QByteArray& text : texts) {
        pointers.append(text.data());
    }
    pointers.append(nullptr);
    return pointers;
}
#endif

}  // namespace

QString takeReplacedKioskPid() {
    const QString pid = qEnvironmentVariable(restartOfVariable);
    qunsetenv(restartOfVariable);
    return pid;
}

ProcessRestart::ProcessRestart(QString program, std::function<void(RestartedKiosk)> leave)
    : program_(std::move(program)), leave_(std::move(leave)) {
    if (!leave_) {
        leave_ = [](RestartedKiosk) {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        };
    }
}

#ifdef Q_OS_UNIX
Outcome<RestartedKiosk> ProcessRestart::startKiosk(const QString& program) {
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) {
        return Failure{QStringLiteral("%1 is not a program that can be started").arg(program)};
    }
    int report[2] = {-1, -1};
    if (::pipe2(report, O_CLOEXEC) != 0) {
        return Failure{QStringLiteral("no pipe for the restart: %1").arg(qt_error_string(errno))};
    }
    // Everything the child needs is made before the fork: after it only exec may run.
    QByteArray path = QFile::encodeName(program);
    QList<QByteArray> arguments{path};
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        arguments.append(argument.toLocal8Bit());
    }
    QList<QByteArray> environment = restartEnvironment(report[1]);
    QList<char*> argv = pointersTo(arguments);
    QList<char*> envp = pointersTo(environment);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::fcntl(report[1], F_SETFD, 0);
        ::execve(path.constData(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        return Failure{
            QStringLiteral("the kiosk could not be started: %1").arg(qt_error_string(errno))};
    }
    return RestartedKiosk{program, pid, report[0]};
}

int watchRestartedKiosk(RestartedKiosk kiosk, const InstalledPatches& patches) {
    for (int attempt = 1;; ++attempt) {
        const RestartReport report = readRestartReport(kiosk.reportFd, kFirstFrameWaitMs);
        ::close(kiosk.reportFd);
        if (report.firstFrame || report.timedOut) {
            // Shown, or still starting: it goes on without this process.
            return 0;
        }
        int status = 0;
        ::waitpid(pid_t(kiosk.pid), &status, 0);
        const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        const int patch = report.startedPatch.value_or(0);
        qCWarning(lcUpdate).noquote()
            << QStringLiteral("The restarted kiosk ended before its first frame (exit %1)")
                   .arg(exitCode);
        if (patch > 0) {
            patches.markBad(patch, QStringLiteral("it ended before its first frame after a "
                                                  "restart (exit %1)")
                                       .arg(exitCode));
        }
        // Refused before it chose a patch: another kiosk holds the lock, unless it was ours
        // still, which a second try tells.
        const bool anotherRuns = !report.startedPatch && exitCode == kExitAlreadyRunning;
        if (attempt >= kStartAttempts || (anotherRuns && attempt > 1)) {
            return anotherRuns ? 0 : 1;
        }
        const Outcome<RestartedKiosk> again = ProcessRestart::startKiosk(kiosk.program);
        if (!again) {
            qCWarning(lcUpdate).noquote() << again.error();
            return 1;
        }
        kiosk = *again;
    }
}
#else
Outcome<RestartedKiosk> ProcessRestart::startKiosk(const QString& program) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(QCoreApplication::arguments().mid(1));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QLatin1String(patch_environment::runningPatch));
    environment.remove(QLatin1String(patch_environment::installedProgram));
    environment.insert(QLatin1String(restartOfVariable),
                       QString::number(QCoreApplication::applicationPid()));
    process.setProcessEnvironment(environment);
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        return Failure{process.errorString()};
    }
    return RestartedKiosk{program, pid, -1};
}

int watchRestartedKiosk(RestartedKiosk, const InstalledPatches&) {
    return 0;
}
#endif

QCoro::Task<Outcome<RestartAnswer>> ProcessRestart::restartApplication() {
    const QString program = program_.isEmpty() ? installedProgram() : program_;
    const Outcome<RestartedKiosk> started = startKiosk(program);
    if (!started) {
        co_return RestartAnswer{false, QStringLiteral("startFailed"),
                                QStringLiteral("The kiosk could not be started again from %1: %2")
                                    .arg(program, started.error())};
    }
    leave_(*started);
    co_return RestartAnswer{true, std::nullopt, std::nullopt};
}
