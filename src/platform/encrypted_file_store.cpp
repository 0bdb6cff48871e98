/*
 * Keeps string entries in memory and in one authenticated, encrypted file that is rewritten whole
 * at each write. The constructor loads the key and the entries before any job is queued; after
 * that the key and savedEntries_ belong to the single writer thread, while entries_ serves the
 * readers. A write is sealed and saved on that thread first, and only then shown to readers. Files
 * that cannot be used are renamed rather than overwritten, and the key is created at the first
 * write that needs one. If libsodium or the folder fails, reads find nothing and writes answer
 * false.
 */
#include "platform/encrypted_file_store.h"

#include <sodium.h>

#include <QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStringList>
#include <QtConcurrent>
#include <cstring>

#include "platform/owner_only_folder.h"
#include "utils/log_categories.h"

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first: dpapi.h relies on its types.
#include <dpapi.h>
#endif

namespace {

// The cipher takes a bare pointer to the key and reads this many bytes, so a different size must
// not compile.
static_assert(EncryptedFileStore::kKeyBytes == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

constexpr qsizetype kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr qsizetype kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr QFileDevice::Permissions kOwnerReadWrite =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Sealed file: header | nonce | ciphertext and tag. The header (magic and format version) is
// authenticated as associated data, so a file of another format never decrypts.
QByteArray header() {
    // 8 bytes. Changing any of them makes existing files unreadable, since loadEntries() compares
    // them and the cipher authenticates them.
    return QByteArrayLiteral("KVSTORE\x01");
}

bool sodiumReady() {
    // The static runs the set-up once, even with several threads calling. sodium_init answers 0
    // the first time, 1 if it was already done and -1 on failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

const unsigned char* bytes(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// data() detaches a shared array first, so this overload may point into a fresh copy; the const
// one above never copies.
unsigned char* bytes(QByteArray& data) {
    return reinterpret_cast<unsigned char*>(data.data());
}

// Clears this array's own buffer. If the buffer is shared, data() detaches first and the other
// holder keeps its bytes.
void wipe(QByteArray& data) {
    sodium_memzero(data.data(), static_cast<size_t>(data.size()));
}

#ifdef Q_OS_WIN
// On Windows the key file holds the key sealed by DPAPI for the current user.
std::optional<QByteArray> protectKey(const QByteArray& key) {
    DATA_BLOB in;
    in.cbData = static_cast<DWORD>(key.size());
    // DPAPI only reads the input, but its structure has no const pointer.
    in.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(key.constData()));
    DATA_BLOB out{};
    // With CRYPTPROTECT_UI_FORBIDDEN the call fails instead of showing a prompt.
    if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &out)) {
        return std::nullopt;
    }
    QByteArray sealed(reinterpret_cast<const char*>(out.pbData),
                      static_cast<qsizetype>(out.cbData));
    // DPAPI allocated the output, and LocalFree is its matching release; the bytes were copied
    // above.
    LocalFree(out.pbData);
    return sealed;
}

std::optional<QByteArray> unprotectKey(const QByteArray& stored) {
    DATA_BLOB in;
    in.cbData = static_cast<DWORD>(stored.size());
    in.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(stored.constData()));
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &out)) {
        return std::nullopt;
    }
    QByteArray key(reinterpret_cast<const char*>(out.pbData), static_cast<qsizetype>(out.cbData));
    // This buffer holds the raw key, so it is cleared before it goes back to the heap.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return key;
}
#else
// Elsewhere the owner-only permissions of the key file guard the raw key.
std::optional<QByteArray> protectKey(const QByteArray& key) {
    return key;
}

std::optional<QByteArray> unprotectKey(const QByteArray& stored) {
    return stored;
}
#endif

// Replaces the file at path in one step: a failure at any point leaves the old file as it was.
bool replaceOwnerOnlyFile(const QString& path, const QByteArray& contents, QString& error) {
    // The contents go to a temporary file that commit() renames over the old one. Its permissions
    // are narrowed before the first byte is written, so the key is never in a file with wider
    // ones.
    QSaveFile file(path);
    // Unbuffered: no copy of the contents lingers in a Qt write buffer.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !file.setPermissions(kOwnerReadWrite)) {
        error = file.errorString();
        return false;
    }
    if (file.write(contents) != contents.size()) {
        // A short write (a full disk, a size limit) records no error, and commit() would then
        // keep the truncated file.
        error = QStringLiteral("the disk took only part of the data");
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace

EncryptedFileStore::EncryptedFileStore(QString dataDir) : dataDir_(std::move(dataDir)) {
    // Runs on the constructing thread while the writer has no job yet, so the key and
    // savedEntries_ need no lock.
    load();
    *entries_ = savedEntries_;
    writer_.setMaxThreadCount(1);
}

EncryptedFileStore::~EncryptedFileStore() {
    // Writes already made still reach the disk whole.
    writer_.waitForDone();
    // Only after the wait, because queued writes still seal with this key.
    sodium_memzero(key_.data(), key_.size());
}

QCoro::Task<std::optional<QString>> EncryptedFileStore::read(QString key) {
    const QJsonValue value = entries_->value(key);
    // A key that was never written gives an undefined value, hence nothing. A stored empty string
    // is still a string and is returned.
    if (!value.isString()) {
        co_return std::nullopt;
    }
    co_return value.toString();
}

QCoro::Task<bool> EncryptedFileStore::write(QString key, QString value) {
    // Taken before the wait, so the code after it needs no member of the store. The job itself
    // does use the store, which is why the destructor waits for the writer.
    const std::shared_ptr<QJsonObject> entries = entries_;
    // Made apart from the co_await: GCC 12 destroys the temporaries of a co_await expression twice.
    QFuture<bool> saving =
        QtConcurrent::run(&writer_, [this, key, value] { return saveEntry(key, value); });
    const bool saved = co_await saving;
    // The entries in memory change only once the file holds them, so a failed write is never
    // visible to a later read.
    if (saved) {
        entries->insert(key, value);
    }
    co_return saved;
}

// Returns silently when there is nothing to open or all went well. Every other path reports
// exactly one problem and leaves the entries empty.
void EncryptedFileStore::load() {
    if (!sodiumReady()) {
        reportProblem(QStringLiteral("The store is unavailable: libsodium cannot be initialised."));
        return;
    }
    if (!prepareFolder()) {
        reportProblem(
            QStringLiteral("The store is unavailable: the data folder %1 cannot be created.")
                .arg(QDir::toNativeSeparators(dataDir_)));
        return;
    }
    // From here on writes are accepted, even if the existing file turns out to be unreadable.
    usable_ = true;

    const bool hasSealedFile = QFileInfo::exists(sealedPath());
    QString reason;
    QStringList setAside;
    switch (loadKey()) {
        case KeyState::Loaded:
            if (!hasSealedFile) {
                return;
            }
            // On failure the key stays loaded and in place, so the next write seals a new file
            // under it.
            if (const auto failure = loadEntries()) {
                reason = *failure;
            } else {
                return;
            }
            break;
        case KeyState::Missing:
            // Neither file exists: a first start, and no problem to report. The key is made by the
            // first write.
            if (!hasSealedFile) {
                return;
            }
            reason = QStringLiteral("its key file is missing");
            break;
        case KeyState::Broken:
            reason = QStringLiteral("its key file cannot be read");
            // Moved away so that the new key does not overwrite it; the sealed file depends on it
            // and follows below.
            setAside << moveAside(keyPath());
            break;
    }
    if (hasSealedFile) {
        // Left in place, the file would be replaced by the next write and its entries lost for
        // good.
        setAside << moveAside(sealedPath());
    }
    reportProblem(QStringLiteral("The store could not be opened (%1); moved aside: %2. "
                                 "The store starts empty.")
                      .arg(reason, setAside.join(QStringLiteral(", "))));
}

bool EncryptedFileStore::prepareFolder() {
    return prepareOwnerOnlyFolder(dataDir_);
}

EncryptedFileStore::KeyState EncryptedFileStore::loadKey() {
    QFile file(keyPath());
    if (!file.exists()) {
        return KeyState::Missing;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return KeyState::Broken;
    }
    QByteArray stored = file.readAll();
    std::optional<QByteArray> key = unprotectKey(stored);
    // Where unprotectKey() returns its argument, key shares this buffer. The wipe then detaches
    // and clears a copy, so key stays intact until its own wipe below.
    wipe(stored);
    if (!key) {
        return KeyState::Broken;
    }
    // Any other length, such as 31 bytes, counts as broken, so the copy below never reads past the
    // end.
    const bool fits = key->size() == kKeyBytes;
    if (fits) {
        std::memcpy(key_.data(), key->constData(), key_.size());
        hasKey_ = true;
    }
    wipe(*key);
    return fits ? KeyState::Loaded : KeyState::Broken;
}

// Called at a write, on the store's thread. The key reaches its file before anything is sealed
// under it; otherwise a failure in between would leave a sealed file that nothing can open.
bool EncryptedFileStore::createKey() {
    randombytes_buf(key_.data(), key_.size());
    // fromRawData makes no copy. Where protectKey() returns its argument, stored still points into
    // key_, so key_ must not change until the file is written.
    const auto stored =
        protectKey(QByteArray::fromRawData(reinterpret_cast<const char*>(key_.data()), kKeyBytes));
    // Stands if protectKey() fails; a failed file write replaces it with its own reason.
    QString error = QStringLiteral("the key cannot be protected");
    if (!stored || !replaceOwnerOnlyFile(keyPath(), *stored, error)) {
        sodium_memzero(key_.data(), key_.size());
        qCWarning(lcStore).noquote() << "The store key cannot be saved:" << error;
        return false;
    }
    hasKey_ = true;
    return true;
}

// Returns the reason for a failure, or nothing on success. savedEntries_ is set only after every
// check has passed.
std::optional<QString> EncryptedFileStore::loadEntries() {
    QFile file(sealedPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("it cannot be opened: %1").arg(file.errorString());
    }
    const QByteArray sealed = file.readAll();
    const QByteArray associated = header();
    // The smallest valid size is 8 + 24 + 16 = 48 bytes. Anything shorter would make the pointers
    // and sizes below run out of range.
    if (sealed.size() < associated.size() + kNonceBytes + kTagBytes ||
        !sealed.startsWith(associated)) {
        return QStringLiteral("it is truncated or not a store file");
    }

    const unsigned char* nonce = bytes(sealed) + associated.size();
    const unsigned char* cipher = nonce + kNonceBytes;
    // Includes the tag: a file of 148 bytes leaves 148 - 8 - 24 = 116, of which 100 are plain
    // text.
    const qsizetype cipherSize = sealed.size() - associated.size() - kNonceBytes;
    QByteArray plain(cipherSize - kTagBytes, Qt::Uninitialized);
    unsigned long long plainSize = 0;
    // A wrong key or a change to the header, nonce or ciphertext fails here, before any of the
    // contents is parsed.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            bytes(plain), &plainSize, nullptr, cipher, static_cast<unsigned long long>(cipherSize),
            bytes(associated), static_cast<unsigned long long>(associated.size()), nonce,
            key_.data()) != 0) {
        return QStringLiteral("it failed authentication");
    }

    const QJsonDocument document = QJsonDocument::fromJson(plain);
    wipe(plain);
    if (!document.isObject()) {
        return QStringLiteral("its contents cannot be read");
    }
    const QJsonObject entries = document.object();
    for (auto entry = entries.constBegin(); entry != entries.constEnd(); ++entry) {
        // One value that is not a string rejects the whole file, as read() could not return it.
        if (!entry.value().isString()) {
            return QStringLiteral("its contents cannot be read");
        }
    }
    savedEntries_ = entries;
    return std::nullopt;
}

bool EncryptedFileStore::saveEntry(const QString& key, const QString& value) {
    // Starts from what the file holds, not from entries_, which changes only after the caller
    // resumes. If A and B are queued together, B's file must already contain A. Working on a copy
    // keeps a failed entry out of the next write.
    QJsonObject updated = savedEntries_;
    updated.insert(key, value);
    if (!saveEntries(updated)) {
        return false;
    }
    savedEntries_ = std::move(updated);
    return true;
}

bool EncryptedFileStore::saveEntries(const QJsonObject& entries) {
    if (!usable_) {
        return false;
    }
    if (!hasKey_ && !createKey()) {
        return false;
    }

    QByteArray plain = QJsonDocument(entries).toJson(QJsonDocument::Compact);
    const QByteArray associated = header();
    QByteArray sealed(associated.size() + kNonceBytes + plain.size() + kTagBytes,
                      Qt::Uninitialized);
    std::memcpy(sealed.data(), associated.constData(), static_cast<size_t>(associated.size()));
    unsigned char* nonce = bytes(sealed) + associated.size();
    // Each save needs a fresh nonce, since repeating one under the same key would break the
    // encryption. At 24 bytes, random values can be used without keeping a counter.
    randombytes_buf(nonce, kNonceBytes);
    // Writes the ciphertext and its tag directly behind the nonce, filling the rest of the buffer.
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + kNonceBytes, nullptr, bytes(plain), static_cast<unsigned long long>(plain.size()),
        bytes(associated), static_cast<unsigned long long>(associated.size()), nullptr, nonce,
        key_.data());
    wipe(plain);

    QString error;
    if (!replaceOwnerOnlyFile(sealedPath(), sealed, error)) {
        qCWarning(lcStore).noquote() << "The store cannot be saved:" << error;
        return false;
    }
    return true;
}

QString EncryptedFileStore::moveAside(const QString& path) const {
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
    QString target = QStringLiteral("%1.broken-%2").arg(path, stamp);
    // The stamp counts whole seconds, so a second file set aside within the same one gets the
    // suffix -2, the next -3.
    for (int attempt = 2; QFileInfo::exists(target); ++attempt) {
        target = QStringLiteral("%1.broken-%2-%3").arg(path, stamp).arg(attempt);
    }
    const QString name = QFileInfo(path).fileName();
    // A failed rename is not fatal; the returned text carries it into the problem report.
    if (!QFile::rename(path, target)) {
        return QStringLiteral("none (%1 cannot be renamed)").arg(name);
    }
    return QStringLiteral("%1 as %2").arg(name, QFileInfo(target).fileName());
}

void EncryptedFileStore::reportProblem(const QString& text) {
    problem_ = text;
    qCWarning(lcStore).noquote() << text;
}

QString EncryptedFileStore::sealedPath() const {
    return QDir(dataDir_).filePath(sealedFileName());
}

QString EncryptedFileStore::keyPath() const {
    return QDir(dataDir_).filePath(keyFileName());
}
