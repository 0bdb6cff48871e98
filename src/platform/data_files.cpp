#include "platform/data_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

}  // namespace

bool isRealEntry(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isSymLink();
}

bool removeDataEntry(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        return true;
    }
    if (info.isSymLink() || !info.isDir()) {
        return QFile::remove(path);
    }
    // Qt removes links found inside as links, so only the top needed the check above.
    return QDir(path).removeRecursively();
}

bool prepareDataFolder(const QString& path) {
    const QFileInfo info(path);
    if ((info.isSymLink() || (info.exists() && !info.isDir())) && !removeDataEntry(path)) {
        return false;
    }
    if (QFileInfo(path).isDir()) {
        return QFile::setPermissions(path, kOwnerOnlyFolder);
    }
    return QDir().mkdir(path, kOwnerOnlyFolder);
}

StepOutcome writeDataFile(const QString& path, const QByteArray& contents) {
    // QSaveFile writes through a link to its target; the link itself is what goes.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path)) {
        return Failure{QStringLiteral("Could not replace the link %1").arg(path)};
    }
    QSaveFile file(path);
    // Unbuffered: Qt 6.4's buffered commit() answers true when the last flush hit a full disk.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return Failure{QStringLiteral("Could not write %1: %2").arg(path, file.errorString())};
    }
    if (file.write(contents) != contents.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return Failure{QStringLiteral("Could not write %1: %2").arg(path, why)};
    }
    if (!file.commit()) {
        return Failure{QStringLiteral("Could not write %1: %2").arg(path, file.errorString())};
    }
    if (QFileInfo(path).size() != contents.size()) {
        return Failure{
            QStringLiteral("Could not write %1: the disk took only part of it").arg(path)};
    }
    return Done{};
}
