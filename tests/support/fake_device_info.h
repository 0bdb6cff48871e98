#pragma once

#include "platform/device_info.h"

// A machine of the test's choosing; terminalName fails when fail is set.
class FakeDeviceInfo final : public DeviceInfo {
  public:
    Platform platform() const override { return platformAnswer; }
    Outcome<QString> terminalName() const override {
        if (fail) {
            return Failure{QStringLiteral("The fake device information failed")};
        }
        return name;
    }

    Platform platformAnswer = Platform::Windows;
    QString name = QStringLiteral("YARD-KIOSK-01");
    bool fail = false;
};
