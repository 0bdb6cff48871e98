#pragma once

#include <sodium.h>

#include <QByteArray>
#include <QByteArrayView>

// SHA-256 fed piece by piece, so a download is hashed while it arrives.
class Sha256 {
  public:
    Sha256();

    void add(QByteArrayView data);
    // The 32-byte digest; the object is spent afterwards.
    QByteArray digest();

    // The digest of a whole file, or an empty array when it cannot be read.
    static QByteArray ofFile(const QString& path);

  private:
    crypto_hash_sha256_state state_{};
};
