#pragma once

#include <QtPlugin>
#include <memory>

#include "platform/camera.h"

// What a camera module loaded at run time offers: the facility it holds. The module with the
// machine's cameras brings Qt Multimedia and its codecs with it, so a kiosk that never asks for
// the system cameras never maps them.
class CameraModule {
  public:
    virtual ~CameraModule() = default;
    virtual std::unique_ptr<CameraFacility> createFacility() = 0;
};

#define KioskCameraModule_iid "kiosk.CameraModule/1"
Q_DECLARE_INTERFACE(CameraModule, KioskCameraModule_iid)
