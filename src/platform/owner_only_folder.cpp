#include "platform/owner_only_folder.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr QFileDevice::Permissions kOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

}  // namespace

bool prepareOwnerOnlyFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (info.isDir()) {
        // A folder made before (by hand, by an older kiosk) is narrowed too.
        return QFile::setPermissions(info.absoluteFilePath(), kOwnerOnly);
    }
    return QDir().mkpath(info.absolutePath()) && QDir().mkdir(info.absoluteFilePath(), kOwnerOnly);
}
