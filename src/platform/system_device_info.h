#pragma once

#include "platform/device_info.h"

// The machine the kiosk runs on.
class SystemDeviceInfo final : public DeviceInfo {
  public:
    Platform platform() const override;
    Outcome<QString> terminalName() const override;
};
