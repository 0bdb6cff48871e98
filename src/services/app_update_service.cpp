/*
 * Checks for a Shorebird patch, downloads it and restarts the app to apply it, announcing each
 * phase through phaseChanged. checkAndInstallLatest owns the busy flag and turns failures into the
 * error phase, while checkAndInstall does the steps and ends successful ones through finish. A
 * download ends in restartRequired, the one phase from which restartToApplyUpdate will act. The
 * service can be destroyed during a wait, so the coroutines hold a QPointer to it and ask that
 * before using members again.
 */
#include "services/app_update_service.h"

#include <QPointer>

#include "platform/patch_updater.h"
#include "platform/restart_facility.h"
#include "utils/log_categories.h"

namespace {

// A patch number 7 gives "Patch 7"; no number gives an empty text.
QString patchLabel(std::optional<int> patch) {
    return patch ? QStringLiteral("Patch %1").arg(*patch) : QString();
}

// Passed up as an ordinary failure, so callers stop on it without touching the service.
const Failure kServiceGone{QStringLiteral("the update service went away during the check")};

}  // namespace

AppUpdateService::AppUpdateService(PatchUpdater& updater, RestartFacility& restart, QObject* parent)
    : QObject(parent), updater_(updater), restart_(restart) {}

bool AppUpdateService::isAvailable() const {
    return updater_.isAvailable();
}

QString AppUpdateService::currentPatchLabel() const {
    return patchLabel(currentPatch_);
}

QString AppUpdateService::nextPatchLabel() const {
    // With patch 4 running and 5 read as next, the label is "Patch 5 pending". If next is also 4,
    // or was not read, it is "Patch 4".
    if (nextPatch_ && nextPatch_ != currentPatch_) {
        return patchLabel(nextPatch_) + QStringLiteral(" pending");
    }
    return currentPatchLabel();
}

void AppUpdateService::markPatchHealthy() {
    updater_.markPatchHealthy();
}

void AppUpdateService::setPhase(AppUpdatePhase phase) {
    // Stored before the signal, so a slot that asks the service for its phase sees the new one.
    phase_ = phase;
    emit phaseChanged(phase);
}

// Reads into the members as far as the updater answers; returns at once, without touching a
// member, when the service went away during a wait.
QCoro::Task<StepOutcome> AppUpdateService::readPatchState() {
    QPointer<AppUpdateService> self(this);
    const Outcome<std::optional<int>> current = co_await updater_.readCurrentPatch();
    if (!self) {
        co_return kServiceGone;
    }
    if (!current) {
        co_return Failure{current.error()};
    }
    // Stored before the second request: if that one fails, the current patch is fresh while
    // nextPatch_ keeps its earlier value.
    currentPatch_ = *current;
    const Outcome<std::optional<int>> next = co_await updater_.readNextPatch();
    if (!self) {
        co_return kServiceGone;
    }
    if (!next) {
        co_return Failure{next.error()};
    }
    nextPatch_ = *next;
    qCInfo(lcUpdate).noquote() << QStringLiteral("Shorebird current patch: ") +
                                      (currentPatch_ ? QString::number(*currentPatch_)
                                                     : QStringLiteral("base")) +
                                      QStringLiteral(", next patch: ") +
                                      (nextPatch_ ? QString::number(*nextPatch_)
                                                  : QStringLiteral("none"));
    co_return Done{};
}

AppUpdateResult AppUpdateService::finish(AppUpdatePhase phase, AppUpdateResult result) {
    // The flag is cleared before the phase is announced, so a slot reacting to phaseChanged can
    // start a new check at once.
    isBusy_ = false;
    setPhase(phase);
    return result;
}

QCoro::Task<AppUpdateResult> AppUpdateService::checkAndInstallLatest() {
    // A call during a running check returns at once, leaving the message and phase of that check
    // alone.
    if (isBusy_) {
        co_return AppUpdateResult::alreadyRunningLatest;
    }
    isBusy_ = true;
    lastMessage_.reset();
    setPhase(AppUpdatePhase::checking);
    if (!updater_.isAvailable()) {
        lastMessage_ = QStringLiteral("Shorebird not embedded in this install");
        co_return finish(AppUpdatePhase::unavailable, AppUpdateResult::unavailable);
    }
    QPointer<AppUpdateService> self(this);
    const Outcome<AppUpdateResult> outcome = co_await checkAndInstall();
    // With the service gone there is no flag to clear and no phase to set, so finish must not be
    // called.
    if (!self) {
        co_return AppUpdateResult::failed;
    }
    if (outcome) {
        co_return *outcome;
    }
    // A failure carries no stack trace; its text says where it came from.
    qCWarning(lcUpdate).noquote() << QStringLiteral("Shorebird update failed: ") + outcome.error();
    co_return finish(AppUpdatePhase::error, AppUpdateResult::failed);
}

// Fails with the first request the updater could not answer, leaving the busy flag and the
// phase to the caller. Returns at once, without touching a member, when the service went away
// during a wait.
QCoro::Task<Outcome<AppUpdateResult>> AppUpdateService::checkAndInstall() {
    QPointer<AppUpdateService> self(this);
    StepOutcome read = co_await readPatchState();
    // This also covers a service that went away, as readPatchState reports that as a failure; no
    // separate check of self is needed here.
    if (!read) {
        co_return Failure{read.error()};
    }
    const Outcome<PatchUpdater::Status> status = co_await updater_.checkForUpdate();
    if (!self) {
        co_return kServiceGone;
    }
    if (!status) {
        co_return Failure{status.error()};
    }
    qCInfo(lcUpdate).noquote() << QStringLiteral("Shorebird update status: ") + statusName(*status);
    switch (*status) {
        case PatchUpdater::Status::upToDate:
            co_return finish(AppUpdatePhase::upToDate, AppUpdateResult::alreadyRunningLatest);
        case PatchUpdater::Status::restartRequired:
            // Read again so that the patch numbers are current when listeners hear of the restart
            // phase.
            read = co_await readPatchState();
            if (!read) {
                co_return Failure{read.error()};
            }
            co_return finish(AppUpdatePhase::restartRequired,
                             AppUpdateResult::restartAlreadyRequired);
        case PatchUpdater::Status::unavailable:
            lastMessage_ = QStringLiteral("Shorebird server unavailable");
            co_return finish(AppUpdatePhase::unavailable, AppUpdateResult::unavailable);
        case PatchUpdater::Status::outdated:
            break;
    }
    setPhase(AppUpdatePhase::downloading);
    const StepOutcome updated = co_await updater_.update();
    if (!self) {
        co_return kServiceGone;
    }
    if (!updated) {
        co_return Failure{updated.error()};
    }
    // The download can change which patch comes next, so the numbers are read again before finish
    // announces the restart.
    read = co_await readPatchState();
    if (!read) {
        co_return Failure{read.error()};
    }
    const Outcome<PatchUpdater::Status> recheck = co_await updater_.checkForUpdate();
    if (!self) {
        co_return kServiceGone;
    }
    if (!recheck) {
        co_return Failure{recheck.error()};
    }
    co_return finish(AppUpdatePhase::restartRequired, AppUpdateResult::downloadedRestartRequired);
}

QCoro::Task<AppRestartResult> AppUpdateService::restartToApplyUpdate() {
    if (phase_ != AppUpdatePhase::restartRequired) {
        // Without a reason text the result means that no restart was tried; a failed attempt
        // carries one.
        co_return AppRestartResult{false, std::nullopt};
    }
    setPhase(AppUpdatePhase::restarting);
    QPointer<AppUpdateService> self(this);
    const Outcome<RestartAnswer> answer = co_await restart_.restartApplication();
    if (answer && answer->success) {
        co_return AppRestartResult{true, std::nullopt};
    }
    // The most telling text wins: the message, else the code, else a fixed text. If the request
    // itself got no answer, its error is used.
    const QString why = answer ? answer->message.value_or(
                                     answer->code.value_or(QStringLiteral("Unknown restart error")))
                               : answer.error();
    qCWarning(lcUpdate).noquote() << QStringLiteral("App restart failed: ") + why;
    // Going back to restartRequired allows another attempt. The log line and the result use only
    // locals, so they do not need the service.
    if (self) {
        setPhase(AppUpdatePhase::restartRequired);
    }
    co_return AppRestartResult{false, why};
}
