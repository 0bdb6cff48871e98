#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include "utils/outcome.h"

// A feed, and an installed patch, are the same folder: the manifest, its detached signature
// and the patch's files under "files/".
namespace patch_layout {
inline constexpr QLatin1StringView manifestName{"manifest.json"};
inline constexpr QLatin1StringView signatureName{"manifest.sig"};
inline constexpr QLatin1StringView filesFolder{"files"};
}  // namespace patch_layout

struct PatchFile {
    QString path;  // relative, "/" between folders
    qint64 size = 0;
    QByteArray sha256;  // 32 bytes
};

// The sum of the files' sizes.
qint64 totalSize(const QList<PatchFile>& files);

// The largest file, and the largest patch, a kiosk takes: far above a build of the kiosk,
// far below what would overflow a deadline or fill a terminal's disk.
inline constexpr qint64 kLargestPatchBytes = qint64(1) << 30;

// What the publisher signed: which release the patch belongs to, its number, when it was
// signed and until when a kiosk may take it as the feed's newest, the program to start and
// every file with its size and hash.
struct PatchManifest {
    QString release;
    int patch = 0;
    QDateTime issued;    // UTC
    QDateTime expires;   // UTC, after issued
    QString executable;  // one of the files' paths
    QList<PatchFile> files;

    QByteArray toJson() const;
    // Fails saying what is wrong: unreadable, missing fields, a path that leaves the patch
    // folder, an executable that is not one of the files, sizes beyond kLargestPatchBytes.
    // Depends on the bytes alone.
    static Outcome<PatchManifest> fromJson(const QByteArray& json);
};

// A relative path that stays inside its folder on every platform: no root, no drive, no "..",
// nothing but plain names between the slashes.
bool isSafePatchPath(const QString& path);

// Whether signatureText (base64 of a detached Ed25519 signature) signs manifest with publicKey.
bool manifestSignatureValid(const QByteArray& manifest, const QByteArray& signatureText,
                            const QByteArray& publicKey);
