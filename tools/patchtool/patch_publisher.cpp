/*
 * Creates, stores and loads the libsodium signing keys, and builds the patch folder that is signed
 * with them. Publishing walks the source folder once to check and hash its files, sorts the list,
 * tests the finished manifest by parsing it, and then copies the files and writes the manifest and
 * its signature. Those checks all come before the first write into the feed folder. The same JSON
 * bytes are parsed, written and signed, and failures are thrown as std::runtime_error.
 */
#include "patch_publisher.h"

#include <sodium.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/camera_module_location.h"
#include "platform/sha256.h"

namespace {

[[noreturn]] void fail(const QString& why) {
    throw std::runtime_error(why.toStdString());
}

// sodium_init returns 1 when the library is already initialised, so repeated calls are fine and
// just a negative result counts as failure.
void requireSodium() {
    if (sodium_init() < 0) {
        fail(QStringLiteral("libsodium could not be initialised"));
    }
}

// NewOnly makes the open fail when the file exists, so an earlier key is not overwritten.
void writeNewFile(const QString& path, const QByteArray& contents,
                  QFileDevice::Permissions permissions) {
    QFile file(path);
    // Created with its permissions: the secret is never readable by others, not for a moment.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions)) {
        fail(QStringLiteral("%1 cannot be created (it may exist already): %2")
                 .arg(path, file.errorString()));
    }
    if (file.write(contents) != contents.size() || !file.flush()) {
        // A partly written file has to go, because NewOnly would make it block the next attempt.
        file.remove();
        fail(QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
    }
}

// The decoded length must match exactly, which also tells the two kinds of key apart: a public key
// file fails where a secret key is wanted. The 1024 byte limit leaves ample room, as 64 bytes take
// 88 characters in base64. Trimming removes the newline written after the key.
QByteArray readKey(const QString& path, qsizetype bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
    }
    const auto key = QByteArray::fromBase64Encoding(file.read(1024).trimmed(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    if (!key || key.decoded.size() != bytes) {
        fail(QStringLiteral("%1 does not hold a key of %2 bytes in base64").arg(path).arg(bytes));
    }
    return key.decoded;
}

// Whether the file at path is the secret key, as keygen wrote it or as bare bytes.
bool holdsSecretKey(const QString& path, const QByteArray& secretKey) {
    const qint64 size = QFileInfo(path).size();
    // Spares reading large files. For a 64 byte key the limit is 256 bytes, while its base64 form
    // with a newline takes 89.
    if (size > 4 * secretKey.size()) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray contents = file.readAll();
    return contents == secretKey || contents.trimmed() == secretKey.toBase64();
}

void requireCameraModule(const PatchManifest& manifest) {
    // The result is compared as text with the manifest's relative paths. For a program at the top
    // of the patch path() returns ".", and cleanPath removes such parts so that the two can be
    // equal.
    const QString module =
        QDir::cleanPath(QDir(cameraModuleFolder(QFileInfo(manifest.executable).path()))
                            .filePath(cameraModuleFileName()));
    const bool shipped =
        std::any_of(manifest.files.cbegin(), manifest.files.cend(),
                    [&module](const PatchFile& file) { return file.path == module; });
    if (!shipped) {
        fail(QStringLiteral("%1 is missing: a patched kiosk loads its camera module from its own "
                            "patch only")
                 .arg(module));
    }
}

// QFile::copy neither creates folders nor replaces an existing file. The result of mkpath is not
// tested, since the copy fails if the folder could not be made.
void copyInto(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).path());
    if (!QFile::copy(from, to)) {
        fail(QStringLiteral("%1 cannot be copied to %2").arg(from, to));
    }
}

}  // namespace

PatchKeyPair makePatchKeyPair() {
    requireSodium();
    // libsodium writes through bare pointers and does not know the buffer sizes, so both arrays
    // need their full length beforehand.
    PatchKeyPair keys{QByteArray(crypto_sign_PUBLICKEYBYTES, '\0'),
                      QByteArray(crypto_sign_SECRETKEYBYTES, '\0')};
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(keys.publicKey.data()),
                        reinterpret_cast<unsigned char*>(keys.secretKey.data()));
    return keys;
}

void writePatchKeyPair(const PatchKeyPair& keys, const QString& secretPath,
                       const QString& publicPath) {
    // The secret key goes first: if its path is refused, no public key is left without its
    // partner.
    writeNewFile(secretPath, keys.secretKey.toBase64() + '\n',
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    writeNewFile(publicPath, keys.publicKey.toBase64() + '\n',
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                     QFileDevice::ReadOther);
}

QByteArray readSecretKey(const QString& path) {
    return readKey(path, crypto_sign_SECRETKEYBYTES);
}

QByteArray readPublicKey(const QString& path) {
    return readKey(path, crypto_sign_PUBLICKEYBYTES);
}

QByteArray signManifest(const QByteArray& manifest, const QByteArray& secretKey) {
    requireSodium();
    // crypto_sign_detached reads a fixed number of bytes from the key, so a shorter array would be
    // read past its end.
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES) {
        fail(QStringLiteral("the secret key is not %1 bytes").arg(crypto_sign_SECRETKEYBYTES));
    }
    QByteArray signature(crypto_sign_BYTES, '\0');
    // The signature length is fixed, so nullptr is passed where libsodium could report it.
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(manifest.constData()),
                         static_cast<unsigned long long>(manifest.size()),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return signature.toBase64() + '\n';
}

PatchManifest publishPatch(const PublishRequest& request) {
    // Absolute, so the iterator's paths and the folder agree on what is relative to it.
    const QDir source(QDir(request.sourceDir).absolutePath());
    if (!source.exists()) {
        fail(QStringLiteral("%1 is not a folder").arg(request.sourceDir));
    }
    const QDir feed(request.feedDir);
    // Files left from an earlier patch would otherwise end up beside the new ones without being in
    // the manifest.
    if (feed.exists() && !feed.isEmpty()) {
        fail(QStringLiteral("%1 is not empty").arg(request.feedDir));
    }
    // An invalid expires selects the default: issued on 1 March, the manifest expires on 31 March.
    const QDateTime expires =
        request.expires.isValid() ? request.expires : request.issued.addDays(30);
    PatchManifest manifest{request.release, request.patch,      request.issued.toUTC(),
                           expires.toUTC(), request.executable, {}};
    // Without the Hidden flag, hidden files would be missing from the patch with no message.
    QDirIterator files(source.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = source.relativeFilePath(path);
        if (!isSafePatchPath(relative)) {
            fail(QStringLiteral("%1 has a name a kiosk would refuse").arg(relative));
        }
        if (holdsSecretKey(path, request.secretKey)) {
            fail(QStringLiteral("%1 holds the secret key; keep it outside the folder you publish")
                     .arg(relative));
        }
        manifest.files.append(PatchFile{relative, QFileInfo(path).size(), Sha256::ofFile(path)});
    }
    // The iterator promises no order; sorting by path gives the same files the same order in the
    // manifest.
    std::sort(manifest.files.begin(), manifest.files.end(),
              [](const PatchFile& a, const PatchFile& b) { return a.path < b.path; });
    // Has to wait until the walk is over, because it searches the complete file list.
    if (request.requireCameraModule) {
        requireCameraModule(manifest);
    }
    const QByteArray json = manifest.toJson();
    // Checked the way a kiosk reads it, so a feed it would refuse is never published.
    if (const Outcome<PatchManifest> read = PatchManifest::fromJson(json); !read) {
        fail(read.error());
    }
    // The sizes and hashes were taken during the walk, so the source folder must stay unchanged
    // until these copies are done.
    for (const PatchFile& file : manifest.files) {
        copyInto(source.filePath(file.path),
                 feed.filePath(QStringLiteral("%1/%2").arg(patch_layout::filesFolder, file.path)));
    }
    QSaveFile manifestFile(feed.filePath(patch_layout::manifestName));
    QSaveFile signatureFile(feed.filePath(patch_layout::signatureName));
    // The chain stops at the first failure and its order matters: the manifest is committed before
    // the signature file is opened, and both follow the copied files. QSaveFile puts a file under
    // its final name on commit, so neither appears there half written. Text mode is left off, as
    // translated line ends would change the signed bytes.
    if (!manifestFile.open(QIODevice::WriteOnly) || manifestFile.write(json) != json.size() ||
        !manifestFile.commit() || !signatureFile.open(QIODevice::WriteOnly) ||
        signatureFile.write(signManifest(json, request.secretKey)) < 0 || !signatureFile.commit()) {
        fail(QStringLiteral("the manifest cannot be written into %1").arg(request.feedDir));
    }
    return manifest;
}
