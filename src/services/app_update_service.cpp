#include "services/app_update_service.h"

#include <QPointer>

#include "platform/patch_updater.h"
#include "platform/restart_facility.h"
#include "utils/log_categories.h"

namespace {

QString patchLabel(std::optional<int> patch) {
    return patch ? QStringLiteral("Patch %1").arg(*patch) : QString();
}

const Failure kServiceGone{QStringLiteral("the update service went away during the check")};

}  // namespace

AppUpdateService::AppUpdateService(PatchUpdater& updater, RestartFacility& restart, QObject* parent)
    : QObject(parent), _updater(updater), _restart(restart) {}

bool AppUpdateService::isAvailable() const {
    return _updater.isAvailable();
}

QString AppUpdateService::currentPatchLabel() const {
    return patchLabel(_currentPatch);
}

QString AppUpdateService::nextPatchLabel() const {
    if (_nextPatch && _nextPatch != _currentPatch) {
        return patchLabel(_nextPatch) + QStringLiteral(" pending");
    }
    return currentPatchLabel();
}

void AppUpdateService::markPatchHealthy() {
    _updater.markPatchHealthy();
}

void AppUpdateService::_setPhase(AppUpdatePhase phase) {
    _phase = phase;
    emit phaseChanged(phase);
}

// Reads into the members as far as the updater answers; returns at once, without touching a
// member, when the service went away during a wait.
QCoro::Task<StepOutcome> AppUpdateService::_readPatchState() {
    QPointer<AppUpdateService> self(this);
    const Outcome<std::optional<int>> current = co_await _updater.readCurrentPatch();
    if (!self) {
        co_return kServiceGone;
    }
    if (!current) {
        co_return Failure{current.error()};
    }
    _currentPatch = *current;
    const Outcome<std::optional<int>> next = co_await _updater.readNextPatch();
    if (!self) {
        co_return kServiceGone;
    }
    if (!next) {
        co_return Failure{next.error()};
    }
    _nextPatch = *next;
    qCInfo(lcUpdate).noquote() << QStringLiteral("Shorebird current patch: ") +
                                      (_currentPatch ? QString::number(*_currentPatch)
                                                     : QStringLiteral("base")) +
                                      QStringLiteral(", next patch: ") +
                                      (_nextPatch ? QString::number(*_nextPatch)
                                                  : QStringLiteral("none"));
    co_return Done{};
}

AppUpdateResult AppUpdateService::_finish(AppUpdatePhase phase, AppUpdateResult result) {
    _isBusy = false;
    _setPhase(phase);
    return result;
}

QCoro::Task<AppUpdateResult> AppUpdateService::checkAndInstallLatest() {
    if (_isBusy) {
        co_return AppUpdateResult::alreadyRunningLatest;
    }
    _isBusy = true;
    _lastMessage.reset();
    _setPhase(AppUpdatePhase::checking);
    if (!_updater.isAvailable()) {
        _lastMessage = QStringLiteral("Shorebird not embedded in this install");
        co_return _finish(AppUpdatePhase::unavailable, AppUpdateResult::unavailable);
    }
    QPointer<AppUpdateService> self(this);
    const Outcome<AppUpdateResult> outcome = co_await _checkAndInstall();
    if (!self) {
        co_return AppUpdateResult::failed;
    }
    if (outcome) {
        co_return *outcome;
    }
    // A failure carries no stack trace; its text says where it came from.
    qCWarning(lcUpdate).noquote() << QStringLiteral("Shorebird update failed: ") + outcome.error();
    co_return _finish(AppUpdatePhase::error, AppUpdateResult::failed);
}

// Fails with the first request the updater could not answer, leaving the busy flag and the
// phase to the caller. Returns at once, without touching a member, when the service went away
// during a wait.
QCoro::Task<Outcome<AppUpdateResult>> AppUpdateService::_checkAndInstall() {
    QPointer<AppUpdateService> self(this);
    StepOutcome read = co_await _readPatchState();
    if (!read) {
        co_return Failure{read.error()};
    }
    const Outcome<PatchUpdater::Status> status = co_await _updater.checkForUpdate();
    if (!self) {
        co_return kServiceGone;
    }
    if (!status) {
        co_return Failure{status.error()};
    }
    qCInfo(lcUpdate).noquote() << QStringLiteral("Shorebird update status: ") + statusName(*status);
    switch (*status) {
        case PatchUpdater::Status::upToDate:
            co_return _finish(AppUpdatePhase::upToDate, AppUpdateResult::alreadyRunningLatest);
        case PatchUpdater::Status::restartRequired:
            read = co_await _readPatchState();
            if (!read) {
                co_return Failure{read.error()};
            }
            co_return _finish(AppUpdatePhase::restartRequired,
                              AppUpdateResult::restartAlreadyRequired);
        case PatchUpdater::Status::unavailable:
            _lastMessage = QStringLiteral("Shorebird server unavailable");
            co_return _finish(AppUpdatePhase::unavailable, AppUpdateResult::unavailable);
        case PatchUpdater::Status::outdated:
            break;
    }
    _setPhase(AppUpdatePhase::downloading);
    const StepOutcome updated = co_await _updater.update();
    if (!self) {
        co_return kServiceGone;
    }
    if (!updated) {
        co_return Failure{updated.error()};
    }
    read = co_await _readPatchState();
    if (!read) {
        co_return Failure{read.error()};
    }
    const Outcome<PatchUpdater::Status> recheck = co_await _updater.checkForUpdate();
    if (!self) {
        co_return kServiceGone;
    }
    if (!recheck) {
        co_return Failure{recheck.error()};
    }
    co_return _finish(AppUpdatePhase::restartRequired, AppUpdateResult::downloadedRestartRequired);
}

QCoro::Task<AppRestartResult> AppUpdateService::restartToApplyUpdate() {
    if (_phase != AppUpdatePhase::restartRequired) {
        co_return AppRestartResult{false, std::nullopt};
    }
    _setPhase(AppUpdatePhase::restarting);
    QPointer<AppUpdateService> self(this);
    const Outcome<RestartAnswer> answer = co_await _restart.restartApplication();
    if (answer && answer->success) {
        co_return AppRestartResult{true, std::nullopt};
    }
    const QString why = answer ? answer->message.value_or(
                                     answer->code.value_or(QStringLiteral("Unknown restart error")))
                               : answer.error();
    qCWarning(lcUpdate).noquote() << QStringLiteral("App restart failed: ") + why;
    if (self) {
        _setPhase(AppUpdatePhase::restartRequired);
    }
    co_return AppRestartResult{false, why};
}
