#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

#include "utils/outcome.h"

// What the update service asks of the code-patch updater. Every request but isAvailable may
// fail (a refused feed, a bad download, a full disk); the Failure says why.
class PatchUpdater {
  public:
    enum class Status { upToDate, outdated, restartRequired, unavailable };

    virtual ~PatchUpdater() = default;

    // Whether this installation takes patches at all.
    virtual bool isAvailable() const = 0;
    // The patch the running code comes from; nothing when the release runs as installed.
    virtual QCoro::Task<Outcome<std::optional<int>>> readCurrentPatch() = 0;
    // The patch that will run after a restart; nothing when none is installed.
    virtual QCoro::Task<Outcome<std::optional<int>>> readNextPatch() = 0;
    virtual QCoro::Task<Outcome<Status>> checkForUpdate() = 0;
    // Downloads and installs the newest patch; ends when it is installed.
    virtual QCoro::Task<StepOutcome> update() = 0;
    // The running patch reached its first frame: it is no longer suspected of failing to start.
    virtual void markPatchHealthy() = 0;
    // One line on the feed for the installation check: what it offers, or why not.
    virtual QCoro::Task<Outcome<QString>> describeFeed() = 0;
};

QString statusName(PatchUpdater::Status status);
