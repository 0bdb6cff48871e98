#include "platform/module_camera.h"

#include "platform/camera_module.h"
#include "utils/log_categories.h"

ModuleCamera::ModuleCamera(Locate locate) : locate_(std::move(locate)) {}

Outcome<CameraFacility*> ModuleCamera::facility() {
    if (facility_) {
        return facility_.get();
    }
    if (loadError_) {
        return Failure{*loadError_};
    }
    // Located and checked right before it is loaded: nothing swapped in since a start check runs.
    const Outcome<QString> located = locate_();
    if (located) {
        loader_.setFileName(*located);
        // Every symbol now: a module that does not fit this program fails here, not mid-punch.
        loader_.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (auto* module = qobject_cast<CameraModule*>(loader_.instance())) {
            facility_ = module->createFacility();
            qCDebug(lcCamera).noquote() << "Camera module loaded from" << loader_.fileName();
            return facility_.get();
        }
    }
    loadError_ = QStringLiteral("the camera module cannot be loaded (%1)")
                     .arg(located ? loader_.errorString() : located.error());
    qCWarning(lcCamera).noquote() << *loadError_;
    return Failure{*loadError_};
}

QCoro::Task<Outcome<QList<CameraDescription>>> ModuleCamera::availableCameras() {
    const Outcome<CameraFacility*> loaded = facility();
    if (!loaded) {
        co_return Failure{loaded.error()};
    }
    co_return co_await (*loaded)->availableCameras();
}

Outcome<std::shared_ptr<CameraController>> ModuleCamera::createController(
    const CameraDescription& camera) {
    const Outcome<CameraFacility*> loaded = facility();
    if (!loaded) {
        return Failure{loaded.error()};
    }
    return (*loaded)->createController(camera);
}

// The camera interface's meta-object is compiled here, beside the loader: every program that can
// load the module then holds what the module takes from it.
#include "moc_camera.cpp"
