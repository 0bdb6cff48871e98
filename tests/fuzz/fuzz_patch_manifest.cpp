// A patch manifest as the updater meets it: signed with a test key, so every input passes the
// signature and reaches the manifest's own checks. Half the inputs are raw bytes; the other half
// build a manifest from the input, so the path, size, hash and executable checks are met
// often.
#include <fuzzer/FuzzedDataProvider.h>
#include <sodium.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include "fuzz_support.h"
#include "platform/patch_manifest.h"

namespace {

struct TestKey {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
};

// The pair is made on the first call and kept for the process. The fixed seed gives the same keys
// in every run, so a recorded input replays with the same signature.
const TestKey& testKey() {
    static const TestKey key = [] {
        TestKey made;
        unsigned char seed[crypto_sign_SEEDBYTES] = {7};
        crypto_sign_seed_keypair(made.publicKey, made.secretKey, seed);
        return made;
    }();
    return key;
}

// Signs the exact bytes passed in and returns the detached signature as base64 text, the form
// handed to manifestSignatureValid.
QByteArray signatureOf(const QByteArray& manifest) {
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr,
                         reinterpret_cast<const unsigned char*>(manifest.data()),
                         static_cast<unsigned long long>(manifest.size()), testKey().secretKey);
    return QByteArray(reinterpret_cast<const char*>(signature), crypto_sign_BYTES).toBase64();
}

// Gives a size in one of four forms: a whole number of either sign, rounded where a double cannot
// hold it; any finite double, fractions included; a plausible size up to 1048576; or a number
// written as a string, which has the wrong JSON type.
QJsonValue fuzzedSize(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return double(input.ConsumeIntegral<qint64>());
        case 1:
            return input.ConsumeFloatingPoint<double>();
        case 2:
            return input.ConsumeIntegralInRange<int>(0, 1 << 20);
        default:
            return QString::number(input.ConsumeIntegral<int>());
    }
}

QByteArray builtManifest(FuzzedDataProvider& input) {
    QJsonArray files;
    const int count = input.ConsumeIntegralInRange(0, 4);
    QString executable;
    for (int i = 0; i < count; ++i) {
        const QString path = QString::fromStdString(input.ConsumeRandomLengthString(40));
        // The last path drawn with true becomes the executable, so it names a listed file. With no
        // files, or no true draw, it stays empty.
        executable = input.ConsumeBool() ? path : executable;
        // Once the input runs out, ConsumeBytesAsString returns fewer than 32 bytes, so the hex
        // text falls short of 64 digits and the hash length check is met as well.
        files.append(
            QJsonObject{{QStringLiteral("path"), path},
                        {QStringLiteral("size"), fuzzedSize(input)},
                        {QStringLiteral("sha256"),
                         QString::fromLatin1(
                             QByteArray::fromStdString(input.ConsumeBytesAsString(32)).toHex())}});
    }
    QJsonObject manifest{
        {QStringLiteral("release"), QString::fromStdString(input.ConsumeRandomLengthString(12))},
        {QStringLiteral("patch"), input.ConsumeFloatingPoint<double>()},
        {QStringLiteral("issued"), QStringLiteral("2026-01-01T00:00:00Z")},
        // Mostly a valid expiry, so the file checks behind it are reached.
        {QStringLiteral("expires"),
         input.ConsumeBool() ? QStringLiteral("2036-01-01T00:00:00Z")
                             : QString::fromStdString(input.ConsumeRandomLengthString(24))},
        {QStringLiteral("executable"), executable},
        {QStringLiteral("files"), files}};
    // Overwrites the arbitrary double in about half the cases. Whole numbers from -2 to 1000 fall
    // on both sides of the lowest accepted patch, 1.
    if (input.ConsumeBool()) {
        manifest.insert(QStringLiteral("patch"), input.ConsumeIntegralInRange(-2, 1000));
    }
    return QJsonDocument(manifest).toJson(QJsonDocument::Compact);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    FuzzedDataProvider input(data + 1, size - 1);
    // An even first byte takes the rest as raw manifest text; an odd one lets the provider build a
    // manifest from those same bytes.
    const QByteArray manifest =
        data[0] % 2 == 0 ? fuzzInput(data + 1, size - 1) : builtManifest(input);
    const QByteArray publicKey(reinterpret_cast<const char*>(testKey().publicKey),
                               crypto_sign_PUBLICKEYBYTES);
    // Must hold even for an empty or unreadable manifest, since the signature covers bytes and not
    // their meaning.
    FUZZ_CHECK(manifestSignatureValid(manifest, signatureOf(manifest), publicKey));
    const Outcome<PatchManifest> read = PatchManifest::fromJson(manifest);
    if (!read) {
        // A refusal is a normal result here, but its text has to carry this prefix.
        FUZZ_CHECK(read.error().startsWith(QLatin1String("The patch manifest is refused: ")));
        return 0;
    }
    FUZZ_CHECK(!read->release.isEmpty());
    FUZZ_CHECK(read->patch >= 1);
    QSet<QString> paths;
    for (const PatchFile& file : read->files) {
        FUZZ_CHECK(isSafePatchPath(file.path));
        FUZZ_CHECK(!file.path.split(QLatin1Char('/')).contains(QLatin1String("..")));
        FUZZ_CHECK(file.size >= 0);
        FUZZ_CHECK(file.sha256.size() == crypto_hash_sha256_BYTES);
        // Lower-cased, so "Bin/App" and "bin/app" count as one path; an accepted manifest listing
        // both would fail the size comparison below.
        paths.insert(file.path.toLower());
    }
    FUZZ_CHECK(paths.size() == read->files.size());
    // This also means an accepted manifest lists at least one file.
    FUZZ_CHECK(paths.contains(read->executable.toLower()));
    // What was accepted is written and read back to the same manifest.
    const Outcome<PatchManifest> again = PatchManifest::fromJson(read->toJson());
    FUZZ_CHECK(again && again->files.size() == read->files.size());
    return 0;
}
