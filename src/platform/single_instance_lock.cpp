#include "platform/single_instance_lock.h"

#include <QCoreApplication>
#include <QDir>

#include "platform/owner_only_folder.h"
#include "platform/process_restart.h"

namespace {

// This process took the lock and then replaced its program (a patch started in its place);
// the lock file outlived the old program's QLockFile.
bool ownedByThisProcess(const QLockFile& lock) {
    qint64 pid = 0;
    QString host;
    QString application;
    return lock.error() == QLockFile::LockFailedError &&
           lock.getLockInfo(&pid, &host, &application) && pid == QCoreApplication::applicationPid();
}

// How long a kiosk started by a restart waits for the kiosk it replaces to leave.
constexpr int handoverMs = 30000;

// The lock is held by the kiosk whose restart started this process.
bool heldByTheRestartedKiosk(const QLockFile& lock) {
    qint64 pid = 0;
    QString host;
    QString application;
    const QString restartOf = qEnvironmentVariable(restartOfVariable);
    return !restartOf.isEmpty() && lock.error() == QLockFile::LockFailedError &&
           lock.getLockInfo(&pid, &host, &application) && QString::number(pid) == restartOf;
}

}  // namespace

SingleInstanceLock::SingleInstanceLock(const QString& dataDir) : lock_(lockFilePath(dataDir)) {
    // Held for weeks: only a dead owner makes the lock stale, never its age.
    lock_.setStaleLockTime(0);
    if (!prepareOwnerOnlyFolder(dataDir)) {
        problem_ = QStringLiteral("the data folder %1 cannot be created").arg(dataDir);
        return;
    }
    const bool taken =
        lock_.tryLock(0) ||
        (ownedByThisProcess(lock_) && lock_.removeStaleLockFile() && lock_.tryLock(0)) ||
        (heldByTheRestartedKiosk(lock_) && lock_.tryLock(handoverMs));
    // Whatever this process starts later is no part of that restart.
    qunsetenv(restartOfVariable);
    if (taken) {
        return;
    }
    switch (lock_.error()) {
        case QLockFile::LockFailedError: {
            qint64 pid = 0;
            QString host;
            QString application;
            const QString owner = lock_.getLockInfo(&pid, &host, &application)
                                      ? QStringLiteral(" (process %1)").arg(pid)
                                      : QString();
            problem_ = QStringLiteral(
                           "another kiosk is already running on this terminal%1; "
                           "only one may use the card reader")
                           .arg(owner);
            break;
        }
        case QLockFile::PermissionError:
            problem_ =
                QStringLiteral("the lock file %1 cannot be written").arg(lockFilePath(dataDir));
            break;
        case QLockFile::NoError:
        case QLockFile::UnknownError:
            problem_ =
                QStringLiteral("the lock file %1 cannot be taken").arg(lockFilePath(dataDir));
            break;
    }
}

QString SingleInstanceLock::lockFilePath(const QString& dataDir) {
    return QDir(dataDir).filePath(QStringLiteral("kiosk.lock"));
}
