#pragma once

#include <QPluginLoader>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/camera.h"

// The system cameras, from the camera module found in one of folders. The module is loaded at
// the first step that needs a camera, not before; a module that cannot be loaded makes every
// step a Failure naming why, never the end of the process.
class ModuleCamera final : public CameraFacility {
  public:
    static inline const QString moduleName = QStringLiteral("kiosk_qt_camera");

    explicit ModuleCamera(QStringList folders);

    QCoro::Task<Outcome<QList<CameraDescription>>> availableCameras() override;
    Outcome<std::shared_ptr<CameraController>> createController(
        const CameraDescription& camera) override;

  private:
    // The loaded facility, or why there is none.
    Outcome<CameraFacility*> facility();

    QStringList folders_;
    QPluginLoader loader_;
    std::unique_ptr<CameraFacility> facility_;
    std::optional<QString> loadError_;
};
