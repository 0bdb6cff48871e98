#include "fake_patch_updater.h"

#include <QCoroTimer>

void FakePatchUpdater::answer(Request request, const QString& name) {
    requests.append(name);
    if (failing == request) {
        throw PatchUpdateError(QStringLiteral("the fake updater failed at ") + name);
    }
}

QCoro::Task<std::optional<int>> FakePatchUpdater::readCurrentPatch() {
    answer(Request::readCurrent, QStringLiteral("current"));
    co_return current;
}

QCoro::Task<std::optional<int>> FakePatchUpdater::readNextPatch() {
    answer(Request::readNext, QStringLiteral("next"));
    co_return next;
}

QCoro::Task<PatchUpdater::Status> FakePatchUpdater::checkForUpdate() {
    if (checkDelayMs > 0) {
        const std::chrono::milliseconds delay(checkDelayMs);
        co_await QCoro::sleepFor(delay);
    }
    answer(Request::check, QStringLiteral("check"));
    co_return status;
}

QCoro::Task<> FakePatchUpdater::update() {
    answer(Request::update, QStringLiteral("update"));
    next = installsPatch;
    status = Status::restartRequired;
    co_return;
}

QCoro::Task<QString> FakePatchUpdater::describeFeed() {
    co_return QStringLiteral("the fake feed");
}

QCoro::Task<RestartAnswer> FakeRestart::restartApplication() {
    ++restarts;
    if (!failure.isEmpty()) {
        throw std::runtime_error(failure.toStdString());
    }
    co_return answer;
}
