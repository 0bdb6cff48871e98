#pragma once

#include <QByteArray>
#include <QString>

#include "platform/patch_manifest.h"

// How hard a patch folder is checked: sizes only (cheap, while the kiosk runs) or every file's
// hash as well (before a patch is started, and by the publisher).
enum class PatchCheck { sizes, hashes };

// The manifest of the patch (or feed) folder when it is signed with publicKey and every file
// listed is there and whole; otherwise the Failure says why not.
Outcome<PatchManifest> verifiedPatchFolder(const QString& folder, const QByteArray& publicKey,
                                           PatchCheck check);

// The start of a small file (a manifest, a signature, a counter): at most 1 MiB; empty when it
// cannot be read.
QByteArray readSmallFile(const QString& path);
