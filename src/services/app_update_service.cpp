#include "services/app_update_service.h"

#include <QPointer>
#include <exception>

#include "platform/patch_updater.h"
#include "platform/restart_facility.h"
#include "utils/log_categories.h"

namespace {

QString patchLabel(std::optional<int> patch) {
    return patch ? QStringLiteral("Patch %1").arg(*patch) : QString();
}

QString failureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("an unknown failure");
    }
}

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

QCoro::Task<> AppUpdateService::_readPatchState() {
    _currentPatch = co_await _updater.readCurrentPatch();
    _nextPatch = co_await _updater.readNextPatch();
    qCInfo(lcUpdate).noquote() << QStringLiteral("Shorebird current patch: ") +
                                      (_currentPatch ? QString::number(*_currentPatch)
                                                     : QStringLiteral("base")) +
                                      QStringLiteral(", next patch: ") +
                                      (_nextPatch ? QString::number(*_nextPatch)
                                                  : QStringLiteral("none"));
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
    // The failure is taken out of the catch block: a handler cannot wait.
    QPointer<AppUpdateService> self(this);
    std::exception_ptr failure;
    try {
        const AppUpdateResult result = co_await _checkAndInstall();
        co_return result;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return AppUpdateResult::failed;
    }
    // There is no stack trace to a C++ exception; its text says where it came from.
    qCWarning(lcUpdate).noquote() << QStringLiteral("Shorebird update failed: ") +
                                         failureText(failure);
    co_return _finish(AppUpdatePhase::error, AppUpdateResult::failed);
}

// Throws whatever the updater throws. Returns at once, without touching a member, when the
// service went away during a wait.
QCoro::Task<AppUpdateResult> AppUpdateService::_checkAndInstall() {
    QPointer<AppUpdateService> self(this);
    co_await _readPatchState();
    if (!self) {
        co_return AppUpdateResult::failed;
    }
    const PatchUpdater::Status status = co_await _updater.checkForUpdate();
    if (!self) {
        co_return AppUpdateResult::failed;
    }
    qCInfo(lcUpdate).noquote() << QStringLiteral("Shorebird update status: ") + statusName(status);
    switch (status) {
        case PatchUpdater::Status::upToDate:
            co_return _finish(AppUpdatePhase::upToDate, AppUpdateResult::alreadyRunningLatest);
        case PatchUpdater::Status::restartRequired:
            co_await _readPatchState();
            if (!self) {
                co_return AppUpdateResult::failed;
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
    co_await _updater.update();
    if (!self) {
        co_return AppUpdateResult::failed;
    }
    co_await _readPatchState();
    if (!self) {
        co_return AppUpdateResult::failed;
    }
    co_await _updater.checkForUpdate();
    if (!self) {
        co_return AppUpdateResult::failed;
    }
    co_return _finish(AppUpdatePhase::restartRequired, AppUpdateResult::downloadedRestartRequired);
}

QCoro::Task<AppRestartResult> AppUpdateService::restartToApplyUpdate() {
    if (_phase != AppUpdatePhase::restartRequired) {
        co_return AppRestartResult{false, std::nullopt};
    }
    _setPhase(AppUpdatePhase::restarting);
    QPointer<AppUpdateService> self(this);
    QString why;
    try {
        const RestartAnswer answer = co_await _restart.restartApplication();
        if (answer.success) {
            co_return AppRestartResult{true, std::nullopt};
        }
        why =
            answer.message.value_or(answer.code.value_or(QStringLiteral("Unknown restart error")));
    } catch (...) {
        why = failureText(std::current_exception());
    }
    qCWarning(lcUpdate).noquote() << QStringLiteral("App restart failed: ") + why;
    if (self) {
        _setPhase(AppUpdatePhase::restartRequired);
    }
    co_return AppRestartResult{false, why};
}
