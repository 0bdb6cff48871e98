/*
 * Assembles the kiosk's long-lived objects: what the caller supplies in Parts is moved in, and a
 * missing camera, location source, device info, updater or restart facility is replaced by a real
 * one. Members are built in the order the header declares them, so the services further down can
 * be handed the settings, clock and store built before them. The navigator is made last, because
 * the route factory receives this context and may use its other members.
 */
#include "context/kiosk_context.h"

#include <QCoreApplication>

#include "config/release.h"
#include "config/update_feed_settings.h"
#include "platform/camera_module_location.h"
#include "platform/feed_patch_updater.h"
#include "platform/installed_patches.h"
#include "platform/module_camera.h"
#include "platform/process_restart.h"
#include "platform/qt_location_source.h"
#include "platform/simulated_camera.h"
#include "platform/system_device_info.h"

namespace {

std::unique_ptr<CameraFacility> cameraFor(const DeploymentSettings& settings) {
    // Any value other than exactly "simulated" selects the module camera.
    if (settings.cameraSource == QLatin1String("simulated")) {
        return std::make_unique<SimulatedCamera>();
    }
    // Located and checked when a camera is first asked for.
    return std::make_unique<ModuleCamera>(
        [patches =
             InstalledPatches(settings.dataDir, kioskRelease(), updatePublicKeyBytes(settings))] {
            return checkedCameraModule(QCoreApplication::applicationFilePath(), patches);
        });
}

std::unique_ptr<PatchUpdater> updaterFor(const DeploymentSettings& settings) {
    // An updater is built even when no feed is configured; feedUrl and publicKey are then both
    // empty.
    return std::make_unique<FeedPatchUpdater>(
        FeedPatchUpdater::Config{.feedUrl = settings.updateFeedUrl,
                                 .publicKey = updatePublicKeyBytes(settings),
                                 .release = kioskRelease(),
                                 .dataDir = settings.dataDir,
                                 .timeoutSeconds = settings.requestTimeoutSeconds,
                                 .runningExecutable = QCoreApplication::applicationFilePath()});
}

}  // namespace

// The clock, store and routes have no fallback, so the caller must supply them. Initialisers read
// settings_, not parts.settings, which has been moved from by then.
KioskContext::KioskContext(Parts parts)
    : settings_(std::move(parts.settings))
    , clock_(std::move(parts.clock))
    , store_(std::move(parts.store))
    , durations_(parts.durations)
    , camera_(parts.camera ? std::move(parts.camera) : cameraFor(settings_))
    , location_(parts.location ? std::move(parts.location)
                               : std::make_unique<QtLocationSource>(settings_.locationNmeaFile))
    , device_(parts.device ? std::move(parts.device) : std::make_unique<SystemDeviceInfo>())
    , updater_(parts.updater ? std::move(parts.updater) : updaterFor(settings_))
    , restart_(parts.restart ? std::move(parts.restart) : std::make_unique<ProcessRestart>())
    , appUpdates_(*updater_, *restart_)
    , backend_(settings_, *clock_)
    , blobService_(settings_, *store_, *clock_)
    , timeOffClient_(settings_, *clock_)
    , notices_(durations_.noticeDisplay) {
    navigator_ = std::make_unique<Navigator>(parts.routes(*this));
}

// The navigator goes first: disposing its screens may still reach the other members.
KioskContext::~KioskContext() {
    navigator_.reset();
}
