#pragma once

#include <functional>

#include "platform/restart_facility.h"

// Set for a kiosk started by a restart: the process id of the kiosk it replaces, which holds
// the one-kiosk lock until it has left.
inline constexpr char restartOfVariable[] = "KIOSK_RESTART_OF";

// Starts the kiosk again as a new process with the same arguments, then leaves this one. The
// new process starts from the installed program, so it chooses the newest patch itself.
class ProcessRestart final : public RestartFacility {
  public:
    // program empty: the installed kiosk (the one a patch was started from, or this one).
    // leave: how this process goes; by default it quits the event loop.
    explicit ProcessRestart(QString program = {}, std::function<void()> leave = {});

    QCoro::Task<Outcome<RestartAnswer>> restartApplication() override;

  private:
    QString program_;
    std::function<void()> leave_;
};
