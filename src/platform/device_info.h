#pragma once

#include <QString>

#include "utils/outcome.h"

// What the kiosk asks of the machine about itself. Nothing here throws.
class DeviceInfo {
  public:
    enum class Platform { Android, IOS, Windows, Other };

    virtual ~DeviceInfo() = default;

    virtual Platform platform() const = 0;
    // The model name on Android, the hardware machine identifier on iOS, the computer name on
    // Windows; elsewhere the host name. A Failure when the machine cannot say.
    virtual Outcome<QString> terminalName() const = 0;
};
