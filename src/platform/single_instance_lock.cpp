#include "platform/single_instance_lock.h"

#include <QCoreApplication>
#include <QDir>

#include "platform/owner_only_folder.h"
#include "platform/terminal_lock_name.h"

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
bool heldByTheReplacedKiosk(const QLockFile& lock, const QString& replacedKioskPid) {
    qint64 pid = 0;
    QString host;
    QString application;
    return !replacedKioskPid.isEmpty() && lock.error() == QLockFile::LockFailedError &&
           lock.getLockInfo(&pid, &host, &application) && QString::number(pid) == replacedKioskPid;
}

// Takes lock for this process: free, left by this very process, or let go by the kiosk whose
// restart started this process.
bool take(QLockFile& lock, const QString& replacedKioskPid) {
    // Held for weeks: only a dead owner makes the lock stale, never its age.
    lock.setStaleLockTime(0);
    return lock.tryLock(0) ||
           (ownedByThisProcess(lock) && lock.removeStaleLockFile() && lock.tryLock(0)) ||
           (heldByTheReplacedKiosk(lock, replacedKioskPid) && lock.tryLock(handoverMs));
}

// Why lock, at path, was not taken. When another process holds it: heldBy, that process, then
// consequence.
QString problemOf(const QLockFile& lock, const QString& path, const QString& heldBy,
                  const QString& consequence) {
    switch (lock.error()) {
        case QLockFile::LockFailedError: {
            qint64 pid = 0;
            QString host;
            QString application;
            const QString owner = lock.getLockInfo(&pid, &host, &application)
                                      ? QStringLiteral(" (process %1)").arg(pid)
                                      : QString();
            return heldBy + owner + consequence;
        }
        case QLockFile::PermissionError:
            return QStringLiteral("the lock file %1 cannot be written").arg(path);
        case QLockFile::NoError:
        case QLockFile::UnknownError:
            break;
    }
    return QStringLiteral("the lock file %1 cannot be taken").arg(path);
}

}  // namespace

SingleInstanceLock::SingleInstanceLock(const QString& dataDir, Scope scope,
                                       const QString& replacedKioskPid)
    : lock_(lockFilePath(dataDir)) {
    const QString terminalPath = scope == Scope::kiosk ? terminalLockFilePath() : QString();
    if (scope == Scope::kiosk && terminalPath.isEmpty()) {
        problem_ =
            QStringLiteral("this user has no private runtime folder for the terminal's lock");
        return;
    }
    if (!prepareOwnerOnlyFolder(dataDir)) {
        problem_ = QStringLiteral("the data folder %1 cannot be created").arg(dataDir);
        return;
    }
    if (!terminalPath.isEmpty()) {
        terminalLock_.emplace(terminalPath);
    }
    const bool terminalTaken = !terminalLock_ || take(*terminalLock_, replacedKioskPid);
    const bool taken = terminalTaken && take(lock_, replacedKioskPid);
    if (!terminalTaken) {
        problem_ = problemOf(*terminalLock_, terminalPath,
                             QStringLiteral("another kiosk is already running on this terminal"),
                             QStringLiteral("; only one may use the card reader"));
    } else if (!taken) {
        problem_ = problemOf(lock_, lockFilePath(dataDir),
                             QStringLiteral("another kiosk is already running with the data "
                                            "folder ") +
                                 dataDir,
                             QString());
    }
}

QString SingleInstanceLock::lockFilePath(const QString& dataDir) {
    return QDir(dataDir).filePath(QStringLiteral("kiosk.lock"));
}
