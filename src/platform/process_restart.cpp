#include "platform/process_restart.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include "platform/installation.h"
#include "platform/patch_launch.h"

ProcessRestart::ProcessRestart(QString program, std::function<void()> leave)
    : program_(std::move(program)), leave_(std::move(leave)) {
    if (!leave_) {
        leave_ = [] {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        };
    }
}

QCoro::Task<Outcome<RestartAnswer>> ProcessRestart::restartApplication() {
    QProcess process;
    process.setProgram(program_.isEmpty() ? installedProgram() : program_);
    process.setArguments(QCoreApplication::arguments().mid(1));
    // The new process is not the patch yet: it chooses one itself.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QLatin1String(patch_environment::runningPatch));
    environment.remove(QLatin1String(patch_environment::installedProgram));
    environment.insert(QLatin1String(restartOfVariable),
                       QString::number(QCoreApplication::applicationPid()));
    process.setProcessEnvironment(environment);
    if (!process.startDetached()) {
        co_return RestartAnswer{false, QStringLiteral("startFailed"),
                                QStringLiteral("The kiosk could not be started again from %1: %2")
                                    .arg(process.program(), process.errorString())};
    }
    leave_();
    co_return RestartAnswer{true, std::nullopt, std::nullopt};
}
