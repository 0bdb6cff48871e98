#pragma once

#include <QLockFile>
#include <QString>
#include <optional>

// One kiosk per terminal, so two never share the card reader: a lock file in the data folder,
// held until this object goes away. A lock left by a kiosk that died is taken over.
class SingleInstanceLock {
  public:
    explicit SingleInstanceLock(const QString& dataDir);

    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // Nothing when this process holds the lock; otherwise why not, in words for the operator.
    const std::optional<QString>& problem() const { return problem_; }

    static QString lockFilePath(const QString& dataDir);

  private:
    QLockFile lock_;
    std::optional<QString> problem_;
};
