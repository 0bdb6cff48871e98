#pragma once

#include <QStringList>

#include "platform/patch_updater.h"
#include "platform/restart_facility.h"

// An updater answering as the test sets it. The request named by failing throws; update()
// installs installsPatch as the next patch.
class FakePatchUpdater final : public PatchUpdater {
  public:
    enum class Request { none, readCurrent, readNext, check, update };

    bool isAvailable() const override { return available; }
    QCoro::Task<std::optional<int>> readCurrentPatch() override;
    QCoro::Task<std::optional<int>> readNextPatch() override;
    QCoro::Task<Status> checkForUpdate() override;
    QCoro::Task<> update() override;
    void markPatchHealthy() override { ++healthyMarks; }
    QCoro::Task<QString> describeFeed() override;

    bool available = true;
    std::optional<int> current;
    std::optional<int> next;
    Status status = Status::upToDate;
    int installsPatch = 1;
    Request failing = Request::none;
    int checkDelayMs = 0;

    // "current", "next", "check", "update", in the order asked.
    QStringList requests;
    int healthyMarks = 0;

  private:
    void answer(Request request, const QString& name);
};

// A restart facility whose answer the test sets; throws when failure is set.
class FakeRestart final : public RestartFacility {
  public:
    QCoro::Task<RestartAnswer> restartApplication() override;

    RestartAnswer answer{true, std::nullopt, std::nullopt};
    QString failure;
    int restarts = 0;
};
