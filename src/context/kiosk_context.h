#pragma once

#include <functional>
#include <memory>

#include "backend/services.h"
#include "backend/time_off_http_client.h"
#include "config/settings.h"
#include "platform/camera.h"
#include "platform/clock.h"
#include "platform/device_info.h"
#include "platform/key_value_store.h"
#include "platform/location_source.h"
#include "platform/patch_updater.h"
#include "platform/restart_facility.h"
#include "services/app_update_service.h"
#include "services/azure_blob_service.h"
#include "shell/navigator.h"
#include "utils/durations.h"
#include "widgets/common/notices.h"

class KioskContext;
using RouteTableFactory = std::function<RouteTable(KioskContext&)>;

// Everything the kiosk owns for the life of the process. Screens and views get a reference to it;
// tests build their own with a temporary folder, a local server and fakes.
class KioskContext {
  public:
    struct Parts {
        DeploymentSettings settings{};
        std::unique_ptr<Clock> clock{};
        std::unique_ptr<KeyValueStore> store{};
        Durations durations{};
        // The kiosk's own route table (app/routes.h) or one a test names.
        RouteTableFactory routes{};
        // The machine's facilities, chosen by the settings, unless a test gives fakes.
        std::unique_ptr<CameraFacility> camera{};
        std::unique_ptr<LocationSource> location{};
        std::unique_ptr<DeviceInfo> device{};
        std::unique_ptr<PatchUpdater> updater{};
        std::unique_ptr<RestartFacility> restart{};
    };

    explicit KioskContext(Parts parts);
    ~KioskContext();

    KioskContext(const KioskContext&) = delete;
    KioskContext& operator=(const KioskContext&) = delete;

    const DeploymentSettings& settings() const { return settings_; }
    const Clock& clock() const { return *clock_; }
    KeyValueStore& store() { return *store_; }
    const Durations& durations() const { return durations_; }
    KioskBackend& backend() { return backend_; }
    AzureBlobService& blobService() { return blobService_; }
    // The transport of the time-off and supervisor calls (services/time_off_service.h).
    TimeOffHttpClient& timeOffClient() { return timeOffClient_; }
    CameraFacility& camera() { return *camera_; }
    LocationSource* location() { return location_.get(); }
    const DeviceInfo& device() const { return *device_; }
    Navigator& navigator() { return *navigator_; }
    Notices& notices() { return notices_; }
    PatchUpdater& updater() { return *updater_; }
    AppUpdateService& appUpdates() { return appUpdates_; }

  private:
    DeploymentSettings settings_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<KeyValueStore> store_;
    Durations durations_;
    std::unique_ptr<CameraFacility> camera_;
    std::unique_ptr<LocationSource> location_;
    std::unique_ptr<DeviceInfo> device_;
    std::unique_ptr<PatchUpdater> updater_;
    std::unique_ptr<RestartFacility> restart_;
    AppUpdateService appUpdates_;
    KioskBackend backend_;
    AzureBlobService blobService_;
    // Declared after the clock, so the clock outlives every call this client ends.
    TimeOffHttpClient timeOffClient_;
    Notices notices_;
    std::unique_ptr<Navigator> navigator_;
};
