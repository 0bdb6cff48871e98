/*
 * Converts a patch manifest to and from JSON and checks the detached signature over its bytes.
 * fromJson stops at the first fault and returns a manifest only when its fields, each listed file
 * and the files as a whole have passed. The signature covers the raw bytes, not the parsed values,
 * so manifestSignatureValid is a separate call, and fromJson alone says nothing about who wrote
 * the manifest. toJson checks nothing.
 */
#include "platform/patch_manifest.h"

#include <sodium.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <numeric>

namespace {

// Fits a 32-bit int, so a number within this bound can be converted from double without overflow.
constexpr int kHighestPatch = 999999999;

Failure refused(const QString& why) {
    return Failure{QStringLiteral("The patch manifest is refused: ") + why};
}

QString hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex());
}

QString timeText(const QDateTime& time) {
    // ISODate writes whole seconds, so milliseconds are lost; being UTC, the text ends in the "Z"
    // that utcTime asks for.
    return time.toUTC().toString(Qt::ISODate);
}

// A time written as UTC ("2025-01-31T12:00:00Z"), or an invalid time.
QDateTime utcTime(const QJsonValue& value) {
    const QString text = value.toString();
    const QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    // ISODate also reads times with an offset or no zone at all; the "Z" test refuses those, such
    // as "2025-01-31T12:00:00+02:00".
    return text.endsWith(QLatin1Char('Z')) && time.isValid() ? time.toUTC() : QDateTime();
}

Outcome<PatchFile> fileFrom(const QJsonValue& value) {
    // A value that is not an object becomes an empty one, whose empty path is refused below.
    const QJsonObject object = value.toObject();
    const QString path = object.value(QLatin1String("path")).toString();
    if (!isSafePatchPath(path)) {
        return refused(QStringLiteral("the file path \"%1\" leaves the patch folder").arg(path));
    }
    const QJsonValue size = object.value(QLatin1String("size"));
    const double bytes = size.toDouble(-1);
    // Compared as a double first: converting one beyond qint64 is undefined.
    if (!size.isDouble() || bytes < 0 || bytes > double(kLargestPatchBytes) ||
        bytes != double(qint64(bytes))) {
        return refused(QStringLiteral("the file \"%1\" has no size from 0 to %2 bytes")
                           .arg(path)
                           .arg(kLargestPatchBytes));
    }
    const QByteArray digest =
        QByteArray::fromHex(object.value(QLatin1String("sha256")).toString().toLatin1());
    // fromHex reports no error, so the length has to tell: 64 hex digits give 32 bytes.
    if (digest.size() != crypto_hash_sha256_BYTES) {
        return refused(QStringLiteral("the file \"%1\" has no SHA-256").arg(path));
    }
    return PatchFile{path, qint64(bytes), digest};
}

}  // namespace

QByteArray PatchManifest::toJson() const {
    QJsonArray list;
    for (const PatchFile& file : files) {
        list.append(QJsonObject{{QStringLiteral("path"), file.path},
                                {QStringLiteral("size"), double(file.size)},
                                {QStringLiteral("sha256"), hex(file.sha256)}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("release"), release},
                                     {QStringLiteral("patch"), patch},
                                     {QStringLiteral("issued"), timeText(issued)},
                                     {QStringLiteral("expires"), timeText(expires)},
                                     {QStringLiteral("executable"), executable},
                                     {QStringLiteral("files"), list}})
        .toJson(QJsonDocument::Indented);
}

Outcome<PatchManifest> PatchManifest::fromJson(const QByteArray& json) {
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    // Valid JSON that is not an object, such as an array, gets past this as an empty object and is
    // refused next for its missing release.
    if (error.error != QJsonParseError::NoError) {
        return refused(QStringLiteral("it is not a JSON object"));
    }
    PatchManifest manifest;
    manifest.release = object.value(QLatin1String("release")).toString();
    if (manifest.release.isEmpty()) {
        return refused(QStringLiteral("it names no release"));
    }
    const double patch = object.value(QLatin1String("patch")).toDouble(0);
    // A missing or non-numeric patch reads as 0 and fails the first test; 2.5 fails the last.
    if (patch < 1 || patch > kHighestPatch || patch != double(int(patch))) {
        return refused(QStringLiteral("it has no patch number from 1 to %1").arg(kHighestPatch));
    }
    manifest.patch = int(patch);
    manifest.issued = utcTime(object.value(QLatin1String("issued")));
    manifest.expires = utcTime(object.value(QLatin1String("expires")));
    // The expiry is compared with the issue time only, not with the clock, so an expired manifest
    // still parses.
    if (!manifest.issued.isValid() || !manifest.expires.isValid() ||
        manifest.expires <= manifest.issued) {
        return refused(QStringLiteral("it has no issue time and later expiry in UTC"));
    }
    QSet<QString> seen;
    for (const QJsonValue& value : object.value(QLatin1String("files")).toArray()) {
        Outcome<PatchFile> read = fileFrom(value);
        if (!read) {
            return Failure{read.error()};
        }
        PatchFile& file = read.value();
        // Compared without case: on Windows two such names are one file.
        const QString key = file.path.toLower();
        // "bin/App" and "bin/app" share the key "bin/app", so the second is refused.
        if (seen.contains(key)) {
            return refused(QStringLiteral("the file \"%1\" is listed twice").arg(file.path));
        }
        seen.insert(key);
        manifest.files.append(std::move(file));
    }
    // Each size is at most 2^30 by now, so the qint64 sum could overflow only with some 2^33
    // files.
    if (totalSize(manifest.files) > kLargestPatchBytes) {
        return refused(
            QStringLiteral("its files are larger than %1 bytes together").arg(kLargestPatchBytes));
    }
    manifest.executable = object.value(QLatin1String("executable")).toString();
    // This also refuses a missing executable and an empty file list, since an empty path never
    // gets into seen.
    if (!seen.contains(manifest.executable.toLower())) {
        return refused(QStringLiteral("its executable is not one of its files"));
    }
    return manifest;
}

qint64 totalSize(const QList<PatchFile>& files) {
    // The start value sets the type of the sum; a plain 0 would add up in int.
    return std::accumulate(files.cbegin(), files.cend(), qint64(0),
                           [](qint64 sum, const PatchFile& file) { return sum + file.size; });
}

bool isSafePatchPath(const QString& path) {
    // Plain names only: no ".." or ".", no drive letter (":"), no backslash, no root.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.+-]*$"));
    if (path.isEmpty() || path.size() > 260) {
        return false;
    }
    // split keeps empty parts, so "/a", "a//b" and "a/" each yield an empty name, which the
    // pattern refuses.
    const QStringList names = path.split(QLatin1Char('/'));
    return std::all_of(names.cbegin(), names.cend(),
                       [](const QString& part) { return name.match(part).hasMatch(); });
}

bool manifestSignatureValid(const QByteArray& manifest, const QByteArray& signatureText,
                            const QByteArray& publicKey) {
    // Decoding stops at any stray character, so a line break at the end of the signature file has
    // to be trimmed first.
    const auto signature = QByteArray::fromBase64Encoding(signatureText.trimmed(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
    // libsodium gets bare pointers for the signature and the key and reads 64 and 32 bytes from
    // them, so both lengths must be checked before the call. sodium_init may be called repeatedly:
    // it returns 1 when already initialised, and only a negative result is a failure.
    if (!signature || signature.decoded.size() != crypto_sign_BYTES ||
        publicKey.size() != crypto_sign_PUBLICKEYBYTES || sodium_init() < 0) {
        return false;
    }
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.decoded.constData()),
               reinterpret_cast<const unsigned char*>(manifest.constData()),
               static_cast<unsigned long long>(manifest.size()),
               reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}
