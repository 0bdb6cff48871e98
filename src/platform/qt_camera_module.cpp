#include <QObject>

#include "platform/camera_module.h"
#include "platform/qt_camera.h"

// The machine's cameras as a module the kiosk loads when its settings ask for them.
class QtCameraModule final : public QObject, public CameraModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KioskCameraModule_iid)
    Q_INTERFACES(CameraModule)

  public:
    std::unique_ptr<CameraFacility> createFacility() override {
        return std::make_unique<QtCameraFacility>();
    }
};

#include "qt_camera_module.moc"
