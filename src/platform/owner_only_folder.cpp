#include "platform/owner_only_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "utils/log_categories.h"

namespace {

constexpr QFileDevice::Permissions kOwner =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kGroupAndOthers =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Takes from everything below folder what its group and others may do; a file keeps what its
// owner may (a patch's program stays executable). Links are skipped, never followed: a mode
// changed through one would land outside the folder.
void narrowEverythingBelow(const QString& folder) {
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        const QFileDevice::Permissions now = entry.permissions();
        if (entry.isSymLink() || (!entry.isDir() && !(now & kGroupAndOthers))) {
            continue;
        }
        const QFileDevice::Permissions wanted = entry.isDir() ? kOwner : now & kOwner;
        if (!QFile::setPermissions(entry.filePath(), wanted)) {
            qCWarning(lcStore).noquote()
                << "Could not narrow" << entry.filePath() << "to its owner";
        }
    }
}

}  // namespace

bool prepareOwnerOnlyFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir()) {
        return QDir().mkpath(info.absolutePath()) && QDir().mkdir(info.absoluteFilePath(), kOwner);
    }
    // A folder made before (by hand, by an older kiosk) is narrowed too, itself first, so
    // nobody else can reach in while the rest is narrowed.
    if (!QFile::setPermissions(info.absoluteFilePath(), kOwner)) {
        return false;
    }
    narrowEverythingBelow(info.absoluteFilePath());
    return true;
}
