/*
 * Computes SHA-256 through libsodium, from pieces given to add() or from a file read in chunks.
 */
#include "platform/sha256.h"

#include <QFile>

Sha256::Sha256() {
    // A repeated call returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) {
        qFatal("libsodium could not be initialised");
    }
    crypto_hash_sha256_init(&state_);
}

void Sha256::add(QByteArrayView data) {
    crypto_hash_sha256_update(&state_, reinterpret_cast<const unsigned char*>(data.data()),
                              static_cast<unsigned long long>(data.size()));
}

QByteArray Sha256::digest() {
    QByteArray out(crypto_hash_sha256_BYTES, '\0');
    crypto_hash_sha256_final(&state_, reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

QByteArray Sha256::ofFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    Sha256 hash;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 20);
        // Nothing read before the end is a read error; going on would give the digest of a partial
        // file. An empty file skips the loop and gets the digest of no data.
        if (chunk.isEmpty()) {
            return {};
        }
        hash.add(chunk);
    }
    return hash.digest();
}
