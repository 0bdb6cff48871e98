#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "platform/restart_facility.h"

class InstalledPatches;

// Set for a kiosk started by a restart: the process id of the kiosk it replaces, which holds
// the one-kiosk lock until it has left.
inline constexpr char restartOfVariable[] = "KIOSK_RESTART_OF";

// The process id that variable names (empty when none), removed from the environment: whatever
// this process starts later is no part of that restart. Called before any thread starts, since
// changing the environment races with every getenv.
QString takeReplacedKioskPid();

// A kiosk started by a restart, with the pipe on which it reports its start.
struct RestartedKiosk {
    QString program;
    qint64 pid = 0;
    int reportFd = -1;
};

// Starts the kiosk again as a new process with the same arguments, then leaves this one. The
// new process starts from the installed program, so it chooses the newest patch itself.
class ProcessRestart final : public RestartFacility {
  public:
    // program empty: the installed kiosk (the one a patch was started from, or this one).
    // leave: how this process goes, given the kiosk it started; by default it quits the event
    // loop.
    explicit ProcessRestart(QString program = {}, std::function<void(RestartedKiosk)> leave = {});

    QCoro::Task<Outcome<RestartAnswer>> restartApplication() override;

    // Starts the kiosk program with this process's arguments, reporting on a pipe.
    static Outcome<RestartedKiosk> startKiosk(const QString& program);

  private:
    QString program_;
    std::function<void(RestartedKiosk)> leave_;
};

// Run by the kiosk that restarted, once it has let its lock and window go: waits until the
// kiosk it started shows its first frame. A patch that ends before that is set aside and the
// kiosk is started again, until one runs (the release as installed at the latest). Returns the
// exit code for this process.
int watchRestartedKiosk(RestartedKiosk kiosk, const InstalledPatches& patches);
