#include "platform/single_instance_lock.h"

#include <QCoreApplication>
#include <QDir>

#include "platform/owner_only_folder.h"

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

}  // namespace

SingleInstanceLock::SingleInstanceLock(const QString& dataDir) : lock_(lockFilePath(dataDir)) {
    // Held for weeks: only a dead owner makes the lock stale, never its age.
    lock_.setStaleLockTime(0);
    if (!prepareOwnerOnlyFolder(dataDir)) {
        problem_ = QStringLiteral("the data folder %1 cannot be created").arg(dataDir);
        return;
    }
    if (lock_.tryLock(0) ||
        (ownedByThisProcess(lock_) && lock_.removeStaleLockFile() && lock_.tryLock(0))) {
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
