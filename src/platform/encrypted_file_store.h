#pragma once

#include <QJsonObject>
#include <QString>
#include <QThreadPool>
#include <array>
#include <memory>
#include <optional>

#include "platform/key_value_store.h"

// The kiosk's key-value store: every entry lives in one file of the data folder, sealed with
// XChaCha20-Poly1305 under a random key kept beside it in a file only the owner may read.
// The file is loaded when the store is built. A file that cannot be opened or authenticated is
// moved aside, reported once, and the store starts empty. Reads answer from memory; writes are
// sealed and synced to disk one after the other on the store's own thread, so the GUI thread never
// waits on the disk, and a write's task ends once the file holds it.
class EncryptedFileStore final : public KeyValueStore {
  public:
    static constexpr qsizetype kKeyBytes = 32;

    explicit EncryptedFileStore(QString dataDir);
    ~EncryptedFileStore() override;

    EncryptedFileStore(const EncryptedFileStore&) = delete;
    EncryptedFileStore& operator=(const EncryptedFileStore&) = delete;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;

    // What went wrong when the store was opened (a file moved aside, a folder that cannot be
    // made), or nothing. The text never carries a stored value.
    std::optional<QString> problem() const { return problem_; }

    static QString sealedFileName() { return QStringLiteral("store.sealed"); }
    static QString keyFileName() { return QStringLiteral("store.key"); }

  private:
    enum class KeyState { Missing, Loaded, Broken };

    void load();
    bool prepareFolder();
    KeyState loadKey();
    bool createKey();
    std::optional<QString> loadEntries();
    // On the store's thread only, like the key: adds the entry to the file's contents.
    bool saveEntry(const QString& key, const QString& value);
    bool saveEntries(const QJsonObject& entries);
    QString moveAside(const QString& path) const;
    void reportProblem(const QString& text);

    QString sealedPath() const;
    QString keyPath() const;

    QString dataDir_;
    bool usable_ = false;
    bool hasKey_ = false;
    std::array<unsigned char, kKeyBytes> key_{};
    // What the file holds, as the store's thread last wrote it.
    QJsonObject savedEntries_;
    // What reads answer. Shared with writes under way, which may end after the store is gone.
    std::shared_ptr<QJsonObject> entries_ = std::make_shared<QJsonObject>();
    std::optional<QString> problem_;
    // One thread, so writes reach the disk in the order they were made.
    QThreadPool writer_;
};
