#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

// What the restart facility answers. On success the process is on its way out.
struct RestartAnswer {
    bool success = false;
    std::optional<QString> code;
    std::optional<QString> message;
};

// Starts the kiosk again and leaves this process. May throw.
class RestartFacility {
  public:
    virtual ~RestartFacility() = default;

    virtual QCoro::Task<RestartAnswer> restartApplication() = 0;
};
