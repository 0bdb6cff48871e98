#pragma once

#include <QPluginLoader>
#include <functional>
#include <memory>
#include <optional>

#include "platform/camera.h"

// The system cameras, from the camera module file that locate names and checks. The module is
// located and loaded at the first step that needs a camera, not before; a module that cannot be
// loaded makes every step a Failure naming why, never the end of the process.
class ModuleCamera final : public CameraFacility {
  public:
    using Locate = std::function<Outcome<QString>()>;

    explicit ModuleCamera(Locate locate);

    QCoro::Task<Outcome<QList<CameraDescription>>> availableCameras() override;
    Outcome<std::shared_ptr<CameraController>> createController(
        const CameraDescription& camera) override;

  private:
    // The loaded facility, or why there is none.
    Outcome<CameraFacility*> facility();

    Locate locate_;
    QPluginLoader loader_;
    std::unique_ptr<CameraFacility> facility_;
    std::optional<QString> loadError_;
};
