#pragma once

#include <QLockFile>
#include <QString>
#include <optional>

// One kiosk per terminal, so two never share the card reader, and one process at a time with
// the data folder's patches and store: a lock file per terminal (user, session and display) and
// one in the data folder, held until this object goes away. A lock left by a kiosk that died is
// taken over.
class SingleInstanceLock {
  public:
    // kiosk: both locks. dataFolder: the data folder's alone, for a process that shows no window
    // and reads no card (the diagnose, the storage reseed), so it may run beside a kiosk of
    // another data folder on the same terminal.
    enum class Scope { kiosk, dataFolder };

    // replacedKioskPid: the kiosk whose restart started this process, which may hold the lock
    // until it has left (takeReplacedKioskPid()).
    explicit SingleInstanceLock(const QString& dataDir, Scope scope = Scope::kiosk,
                                const QString& replacedKioskPid = {});

    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // Nothing when this process holds the lock; otherwise why not, in words for the operator.
    const std::optional<QString>& problem() const { return problem_; }

    static QString lockFilePath(const QString& dataDir);

  private:
    std::optional<QLockFile> terminalLock_;
    QLockFile lock_;
    std::optional<QString> problem_;
};
