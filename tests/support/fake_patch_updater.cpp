/*
 * Answers updater and restart requests from fields that the test sets. The two patch reads, the
 * check and the update pass through answer(), which logs the request and decides whether it fails.
 * A successful update() changes the state that later calls report.
 */
#include "fake_patch_updater.h"

#include <QCoroTimer>

std::optional<Failure> FakePatchUpdater::answer(Request request, const QString& name) {
    requests.append(name);
    if (failing == request) {
        return Failure{QStringLiteral("the fake updater failed at ") + name};
    }
    return std::nullopt;
}

QCoro::Task<Outcome<std::optional<int>>> FakePatchUpdater::readCurrentPatch() {
    if (const std::optional<Failure> failed =
            answer(Request::readCurrent, QStringLiteral("current"))) {
        co_return *failed;
    }
    co_return current;
}

QCoro::Task<Outcome<std::optional<int>>> FakePatchUpdater::readNextPatch() {
    if (const std::optional<Failure> failed = answer(Request::readNext, QStringLiteral("next"))) {
        co_return *failed;
    }
    co_return next;
}

QCoro::Task<Outcome<PatchUpdater::Status>> FakePatchUpdater::checkForUpdate() {
    // The wait comes before answer(), so the request enters the log only once the delay is over,
    // and status is read as it stands then.
    if (checkDelayMs > 0) {
        const std::chrono::milliseconds delay(checkDelayMs);
        co_await QCoro::sleepFor(delay);
    }
    if (const std::optional<Failure> failed = answer(Request::check, QStringLiteral("check"))) {
        co_return *failed;
    }
    co_return status;
}

QCoro::Task<StepOutcome> FakePatchUpdater::update() {
    if (updateDelayMs > 0) {
        const std::chrono::milliseconds delay(updateDelayMs);
        co_await QCoro::sleepFor(delay);
    }
    if (const std::optional<Failure> failed = answer(Request::update, QStringLiteral("update"))) {
        co_return *failed;
    }
    // Reached only on success: a failing update leaves next and status as they were.
    next = installsPatch;
    status = Status::restartRequired;
    co_return Done{};
}

QCoro::Task<Outcome<QString>> FakePatchUpdater::describeFeed() {
    co_return QStringLiteral("the fake feed");
}

QCoro::Task<Outcome<RestartAnswer>> FakeRestart::restartApplication() {
    ++restarts;
    // An empty text means success. The attempt is already counted either way.
    if (!failure.isEmpty()) {
        co_return Failure{failure};
    }
    co_return answer;
}
