#pragma once

#include <QByteArray>
#include <QString>

#include "platform/patch_manifest.h"

// The manifest of the patch (or feed) folder when it is signed with publicKey and holds exactly
// the manifest, its signature and the files listed, each a real file (no link) matching its size
// and hash; otherwise the Failure says why not. Anything unlisted (a planted "qt.conf", a plugin)
// refuses the folder.
Outcome<PatchManifest> verifiedPatchFolder(const QString& folder, const QByteArray& publicKey);

// The folder's manifest when it is signed with publicKey; the files are not looked at.
Outcome<PatchManifest> signedManifestOfFolder(const QString& folder, const QByteArray& publicKey);

// Whether the file at path is a real file that matches file's size and hash, checked right
// before it is used.
bool fileMatches(const QString& path, const PatchFile& file);

// The start of a small file (a manifest, a signature, a counter): at most 1 MiB; empty when it
// cannot be read or is a link.
QByteArray readSmallFile(const QString& path);
