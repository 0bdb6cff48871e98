#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <stdexcept>

#include "platform/patch_manifest.h"

// What the publisher's tool does, as functions the tests call too. Failures throw
// std::runtime_error with a sentence for the publisher.

struct PatchKeyPair {
    QByteArray publicKey;  // 32 bytes
    QByteArray secretKey;  // 64 bytes
};

PatchKeyPair makePatchKeyPair();

// Writes the secret key (base64, readable by its owner only) and the public key (base64, the
// value of the kiosk's updatePublicKey). Never overwrites an existing file.
void writePatchKeyPair(const PatchKeyPair& keys, const QString& secretPath,
                       const QString& publicPath);
QByteArray readSecretKey(const QString& path);
QByteArray readPublicKey(const QString& path);

struct PublishRequest {
    QString sourceDir;  // every file below it becomes part of the patch
    QString release;
    int patch = 0;
    QString executable;  // path of the program below sourceDir
    QByteArray secretKey;
    QString feedDir;  // created; must not exist or be empty
    QDateTime issued = QDateTime::currentDateTimeUtc();
    // Until when kiosks take this manifest as the feed's newest; by default 30 days on.
    QDateTime expires{};
    // A patched program finds its camera module only in its own patch.
    bool requireCameraModule = true;
};

// Builds the feed folder: the files under "files/", the manifest and its signature. Refuses a
// folder that holds the secret key, or (when required) no camera module beside the program.
PatchManifest publishPatch(const PublishRequest& request);

// The base64 detached signature of manifest, as the feed serves it.
QByteArray signManifest(const QByteArray& manifest, const QByteArray& secretKey);
