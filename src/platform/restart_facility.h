#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

#include "utils/outcome.h"

// What the restart facility answers. On success the process is on its way out.
struct RestartAnswer {
    bool success = false;
    std::optional<QString> code;
    std::optional<QString> message;
};

// Starts the kiosk again and leaves this process. A Failure is a request that could not be
// made at all; a refusal is an answer without success.
class RestartFacility {
  public:
    virtual ~RestartFacility() = default;

    virtual QCoro::Task<Outcome<RestartAnswer>> restartApplication() = 0;
};
