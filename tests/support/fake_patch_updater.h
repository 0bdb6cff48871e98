#pragma once

#include <QStringList>

#include "platform/patch_updater.h"
#include "platform/restart_facility.h"

// An updater answering as the test sets it. The request named by failing fails; update()
// installs installsPatch as the next patch.
class FakePatchUpdater final : public PatchUpdater {
  public:
    enum class Request { none, readCurrent, readNext, check, update };

    bool isAvailable() const override { return available; }
    QCoro::Task<Outcome<std::optional<int>>> readCurrentPatch() override;
    QCoro::Task<Outcome<std::optional<int>>> readNextPatch() override;
    QCoro::Task<Outcome<Status>> checkForUpdate() override;
    QCoro::Task<StepOutcome> update() override;
    void markPatchHealthy() override { ++healthyMarks; }
    QCoro::Task<Outcome<QString>> describeFeed() override;

    bool available = true;
    std::optional<int> current;
    std::optional<int> next;
    Status status = Status::upToDate;
    int installsPatch = 1;
    Request failing = Request::none;
    int checkDelayMs = 0;
    int updateDelayMs = 0;

    // "current", "next", "check", "update", in the order asked.
    QStringList requests;
    int healthyMarks = 0;

  private:
    // Records the request; the Failure when it is the one set to fail.
    std::optional<Failure> answer(Request request, const QString& name);
};

// A restart facility whose answer the test sets; the request fails when failure is set.
class FakeRestart final : public RestartFacility {
  public:
    QCoro::Task<Outcome<RestartAnswer>> restartApplication() override;

    RestartAnswer answer{true, std::nullopt, std::nullopt};
    QString failure;
    int restarts = 0;
};
