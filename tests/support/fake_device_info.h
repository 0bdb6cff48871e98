#pragma once

#include <stdexcept>

#include "platform/device_info.h"

// A machine of the test's choosing; terminalName throws when fail is set.
class FakeDeviceInfo final : public DeviceInfo {
  public:
    Platform platform() const override { return platformAnswer; }
    QString terminalName() const override {
        if (fail) {
            throw std::runtime_error("The fake device information failed");
        }
        return name;
    }

    Platform platformAnswer = Platform::Windows;
    QString name = QStringLiteral("YARD-KIOSK-01");
    bool fail = false;
};
