/*
 * Assembles the kiosk from real parts, with backend and storage taken from the environments passed
 * in. The settings are filled first, then the context is built on them and the window on the
 * context; show() reports whether the result is ready to drive. Teardown runs the other way round.
 */
#include "whole_kiosk.h"

#include <QTest>

#include "app/routes.h"
#include "platform/clock.h"
#include "platform/encrypted_file_store.h"

namespace {

DeploymentSettings wholeKioskSettings(const DevBackendEnv& backend, const AzuriteEnv& storage,
                                      const QString& dataDir, const QString& nmeaFile) {
    DeploymentSettings settings;
    settings.backendBaseUrl = backend.baseUrl;
    settings.backendAccessToken = backend.token;
    settings.employeePictureBaseUrl = backend.pictureBaseUrl;
    settings.blobStorageAccountName = storage.accountName;
    settings.blobStorageAccountKey = storage.accountKey;
    settings.blobStorageContainerName = storage.containerName;
    settings.blobStorageEndpoint = storage.blobEndpoint;
    settings.requestTimeoutSeconds = 15;
    settings.dataDir = dataDir;
    // Parts below is given no camera or location source, so the choice of both travels in these
    // settings.
    settings.cameraSource = QStringLiteral("simulated");
    settings.locationNmeaFile = nmeaFile;
    return settings;
}

}  // namespace

WholeKiosk::WholeKiosk(const DevBackendEnv& backend, const AzuriteEnv& storage,
                       std::unique_ptr<DeviceInfo> device, const QString& nmeaFile) {
    // Kept as a named constant because it is used twice: copied into Parts and read for the
    // store's folder, which keeps both on the same dataDir.
    const DeploymentSettings deployment =
        wholeKioskSettings(backend, storage, dataDir_.path(), nmeaFile);
    context_ = std::make_unique<KioskContext>(
        KioskContext::Parts{.settings = deployment,
                            .clock = std::make_unique<SystemClock>(),
                            .store = std::make_unique<EncryptedFileStore>(deployment.dataDir),
                            .routes = kioskRoutes,
                            .device = std::move(device)});
    window_ = std::make_unique<MyApp>(*context_);
    window_->resize(1280, 800);
}

WholeKiosk::~WholeKiosk() {
    // The window refers to the context and goes first. The temporary folder is declared before
    // both, so it is removed only after the store's owner is gone.
    window_.reset();
    context_.reset();
    // Carries out pending deleteLater() calls now, without waiting for an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool WholeKiosk::show() {
    window_->show();
    window_->activateWindow();
    // When the temporary folder could not be created this gives false at once, without waiting for
    // activation.
    return dataDir_.isValid() && QTest::qWaitForWindowActive(window_.get());
}
