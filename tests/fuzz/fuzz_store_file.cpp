// The sealed store file as the disk hands it back: raw bytes, or any contents sealed with the
// store's own key, opened by the store.
#include <sodium.h>

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fuzz_support.h"
#include "platform/encrypted_file_store.h"

namespace {

const QByteArray& storeKey() {
    static const QByteArray key(EncryptedFileStore::kKeyBytes, '\x4b');
    return key;
}

// The first byte chooses: even, the rest is the file as it stands; odd, the rest is sealed
// like the store seals its entries, so the contents reach the reading of the entries.
QByteArray fileFrom(const QByteArray& input) {
    const QByteArray rest = input.mid(1);
    if ((static_cast<unsigned char>(input.at(0)) & 1) == 0) {
        return rest;
    }
    const QByteArray header = QByteArrayLiteral("KVSTORE\x01");
    QByteArray nonce(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, '\x01');
    QByteArray sealed(rest.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES, Qt::Uninitialized);
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        reinterpret_cast<unsigned char*>(sealed.data()), nullptr,
        reinterpret_cast<const unsigned char*>(rest.constData()),
        static_cast<unsigned long long>(rest.size()),
        reinterpret_cast<const unsigned char*>(header.constData()),
        static_cast<unsigned long long>(header.size()), nullptr,
        reinterpret_cast<const unsigned char*>(nonce.constData()),
        reinterpret_cast<const unsigned char*>(storeKey().constData()));
    return header + nonce + sealed;
}

void writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(contents) == contents.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    static QTemporaryDir folder;
    FUZZ_CHECK(folder.isValid());
    QDir dir(folder.path());
    writeFile(dir.filePath(EncryptedFileStore::keyFileName()), storeKey());
    writeFile(dir.filePath(EncryptedFileStore::sealedFileName()), fileFrom(fuzzInput(data, size)));
    {
        EncryptedFileStore store(folder.path());
        const std::optional<QString> record =
            QCoro::waitFor(store.read(QStringLiteral("userInfo")));
        // A file that could not be read leaves an empty store, never a half-read one.
        FUZZ_CHECK(!store.problem() || !record);
        FUZZ_CHECK(store.problem().has_value() ==
                   !dir.exists(EncryptedFileStore::sealedFileName()));
    }
    for (const QString& name : dir.entryList(QDir::Files)) {
        dir.remove(name);
    }
    return 0;
}
