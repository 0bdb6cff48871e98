#include "platform/module_camera.h"

#include <QDir>

#include "platform/camera_module.h"
#include "utils/log_categories.h"

ModuleCamera::ModuleCamera(QStringList folders) : folders_(std::move(folders)) {}

Outcome<CameraFacility*> ModuleCamera::facility() {
    if (facility_) {
        return facility_.get();
    }
    if (loadError_) {
        return Failure{*loadError_};
    }
    QStringList problems;
    for (const QString& folder : folders_) {
        loader_.setFileName(QDir(folder).filePath(moduleName));
        // Every symbol now: a module that does not fit this program fails here, not mid-punch.
        loader_.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        auto* module = qobject_cast<CameraModule*>(loader_.instance());
        if (module) {
            facility_ = module->createFacility();
            qCDebug(lcCamera).noquote() << "Camera module loaded from" << loader_.fileName();
            return facility_.get();
        }
        problems.append(loader_.errorString());
    }
    loadError_ = QStringLiteral("the camera module cannot be loaded (%1)")
                     .arg(problems.isEmpty() ? QStringLiteral("no folder to look in")
                                             : problems.join(QStringLiteral("; ")));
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
