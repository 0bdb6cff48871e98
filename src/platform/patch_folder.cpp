#include "platform/patch_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/sha256.h"

QByteArray readSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.read(1 << 20);
}

Outcome<PatchManifest> verifiedPatchFolder(const QString& folder, const QByteArray& publicKey,
                                           PatchCheck check) {
    const QDir dir(folder);
    const QByteArray json = readSmallFile(dir.filePath(patch_layout::manifestName));
    if (!manifestSignatureValid(json, readSmallFile(dir.filePath(patch_layout::signatureName)),
                                publicKey)) {
        return Failure{QStringLiteral("%1 is not signed by the publisher's key").arg(folder)};
    }
    Outcome<PatchManifest> manifest = PatchManifest::fromJson(json);
    if (!manifest) {
        return manifest;
    }
    const QDir files(dir.filePath(patch_layout::filesFolder));
    for (const PatchFile& file : manifest->files) {
        const QString path = files.filePath(file.path);
        const bool whole = QFileInfo(path).size() == file.size &&
                           (check == PatchCheck::sizes || Sha256::ofFile(path) == file.sha256);
        if (!whole) {
            return Failure{
                QStringLiteral("%1 has a missing or changed file: %2").arg(folder, file.path)};
        }
    }
    return manifest;
}
