#pragma once

#include <QJsonObject>
#include <QString>
#include <array>
#include <optional>

#include "platform/key_value_store.h"

// The kiosk's key-value store: every entry lives in one file of the data folder, sealed with
// XChaCha20-Poly1305 under a random key kept beside it in a file only the owner may read.
// The file is loaded when the store is built. A file that cannot be opened or authenticated is
// moved aside, reported once, and the store starts empty.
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
    bool saveEntries(const QJsonObject& entries);
    QString moveAside(const QString& path) const;
    void reportProblem(const QString& text);

    QString sealedPath() const;
    QString keyPath() const;

    QString dataDir_;
    bool usable_ = false;
    bool hasKey_ = false;
    std::array<unsigned char, kKeyBytes> key_{};
    QJsonObject entries_;
    std::optional<QString> problem_;
};
