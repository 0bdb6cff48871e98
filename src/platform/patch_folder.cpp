/*
 * Decides whether a folder on disk may be taken as a patch, going from cheap checks to costly
 * ones. The signature over the manifest's raw bytes comes first, and only then is the manifest
 * parsed, so no listed name or size is used before the signature holds. Then the names on disk are
 * compared with the listed ones, and last each file is hashed. Nothing is kept between calls: a
 * result describes the folder as it was when read.
 */
#include "platform/patch_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "platform/sha256.h"

namespace {

// Every entry below folder that is not a folder itself, relative to it; links count as files.
QSet<QString> entriesBelow(const QString& folder) {
    QSet<QString> found;
    // Hidden and System bring in dot files and broken links, which would otherwise go unreported.
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    const QDir base(folder);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        // isDir follows links, so without the first test a link to a folder would pass as a folder
        // and be left out.
        if (entry.isSymLink() || !entry.isDir()) {
            found.insert(base.relativeFilePath(entry.filePath()));
        }
    }
    return found;
}

}  // namespace

QByteArray readSmallFile(const QString& path) {
    if (QFileInfo(path).isSymLink()) {
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // A longer file is cut at 1,048,576 bytes without an error; a signed manifest beyond that
    // fails its signature check.
    return file.read(1 << 20);
}

bool fileMatches(const QString& path, const PatchFile& file) {
    const QFileInfo info(path);
    // The hash comes last, so a file of the wrong size is refused without being read.
    return info.isFile() && !info.isSymLink() && info.size() == file.size &&
           Sha256::ofFile(path) == file.sha256;
}

Outcome<PatchManifest> signedManifestOfFolder(const QString& folder, const QByteArray& publicKey) {
    if (QFileInfo(folder).isSymLink()) {
        return Failure{QStringLiteral("%1 is a link, not a patch folder").arg(folder)};
    }
    const QDir dir(folder);
    const QByteArray json = readSmallFile(dir.filePath(patch_layout::manifestName));
    if (!manifestSignatureValid(json, readSmallFile(dir.filePath(patch_layout::signatureName)),
                                publicKey)) {
        return Failure{QStringLiteral("%1 is not signed by the publisher's key").arg(folder)};
    }
    return PatchManifest::fromJson(json);
}

Outcome<PatchManifest> verifiedPatchFolder(const QString& folder, const QByteArray& publicKey) {
    Outcome<PatchManifest> manifest = signedManifestOfFolder(folder, publicKey);
    if (!manifest) {
        return manifest;
    }
    const QDir dir(folder);
    QSet<QString> expected{patch_layout::manifestName, patch_layout::signatureName};
    const QString filesPrefix = QString(patch_layout::filesFolder) + QLatin1Char('/');
    for (const PatchFile& file : manifest->files) {
        // A listed "bin/app" is expected on disk as "files/bin/app".
        expected.insert(filesPrefix + file.path);
    }
    const QSet<QString> found = entriesBelow(folder);
    if (found != expected) {
        // Only extra files are named here; when files are merely missing, the message ends without
        // a list. Sorting is needed because a QSet has no fixed order.
        QStringList unlisted = (found - expected).values();
        unlisted.sort();
        return Failure{QStringLiteral("%1 does not hold exactly its listed files%2")
                           .arg(folder, unlisted.isEmpty()
                                            ? QString()
                                            : QStringLiteral(" (unlisted: %1)")
                                                  .arg(unlisted.join(QStringLiteral(", "))))};
    }
    const QDir files(dir.filePath(patch_layout::filesFolder));
    for (const PatchFile& file : manifest->files) {
        if (!fileMatches(files.filePath(file.path), file)) {
            return Failure{
                QStringLiteral("%1 has a missing or changed file: %2").arg(folder, file.path)};
        }
    }
    return manifest;
}
