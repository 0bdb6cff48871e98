#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

#include "utils/outcome.h"

class PatchUpdater;
class RestartFacility;

enum class AppUpdatePhase {
    idle,
    checking,
    downloading,
    upToDate,
    restartRequired,
    restarting,
    unavailable,
    error,
};

enum class AppUpdateResult {
    alreadyRunningLatest,
    downloadedRestartRequired,
    restartAlreadyRequired,
    unavailable,
    failed,
};

struct AppRestartResult {
    bool success = false;
    std::optional<QString> message;
};

// The one object of the process that talks to the patch updater: checks for a newer patch,
// installs it, asks for the restart that applies it, and publishes the phase the footer shows.
// Never throws; every outcome is a result value.
class AppUpdateService final : public QObject {
    Q_OBJECT

  public:
    AppUpdateService(PatchUpdater& updater, RestartFacility& restart, QObject* parent = nullptr);

    bool isAvailable() const;
    AppUpdatePhase phase() const { return phase_; }
    bool isBusy() const { return isBusy_; }
    std::optional<QString> lastMessage() const { return lastMessage_; }
    QString currentPatchLabel() const;
    QString nextPatchLabel() const;

    QCoro::Task<AppUpdateResult> checkAndInstallLatest();
    QCoro::Task<AppRestartResult> restartToApplyUpdate();

    // To be called once the home screen has drawn its first frame: the running patch starts
    // well, so it is not set aside at a later start.
    void markPatchHealthy();

  signals:
    // Every phase change, and nothing else.
    void phaseChanged(AppUpdatePhase phase);

  private:
    void setPhase(AppUpdatePhase phase);
    QCoro::Task<StepOutcome> readPatchState();
    QCoro::Task<Outcome<AppUpdateResult>> checkAndInstall();
    AppUpdateResult finish(AppUpdatePhase phase, AppUpdateResult result);

    PatchUpdater& updater_;
    RestartFacility& restart_;
    AppUpdatePhase phase_ = AppUpdatePhase::idle;
    std::optional<int> currentPatch_;
    std::optional<int> nextPatch_;
    std::optional<QString> lastMessage_;
    bool isBusy_ = false;
};
