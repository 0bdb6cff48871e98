#pragma once

#include <QString>

// What the kiosk asks of the machine about itself. terminalName may throw.
class DeviceInfo {
  public:
    enum class Platform { Android, IOS, Windows, Other };

    virtual ~DeviceInfo() = default;

    virtual Platform platform() const = 0;
    // The model name on Android, the hardware machine identifier on iOS, the computer name on
    // Windows; elsewhere the host name.
    virtual QString terminalName() const = 0;
};
