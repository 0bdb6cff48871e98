#pragma once

#include <functional>
#include <memory>

#include "app/my_app.h"
#include "context/kiosk_context.h"
#include "fake_camera.h"
#include "fake_clock.h"
#include "fake_device_info.h"
#include "fake_location_source.h"
#include "fake_patch_updater.h"
#include "memory_store.h"

// A whole kiosk for screen tests: the real route table (routes may be replaced), an in-memory
// store, a fixed clock, the backend at a test server, a patch updater that finds nothing new,
// and the main window.
class TestKiosk {
  public:
    using RouteOverrides = std::function<void(RouteTable&, KioskContext&)>;

    using SettingsOverrides = std::function<void(DeploymentSettings&)>;

    TestKiosk(const QUrl& backendBaseUrl, Durations durations, RouteOverrides overrides = {},
              const SettingsOverrides& settingsOverrides = {});
    ~TestKiosk();

    KioskContext& context() { return *context_; }
    Navigator& navigator() { return context_->navigator(); }
    MemoryStore& store() { return *store_; }
    FakeClock& clock() { return *clock_; }
    FakeCamera& camera() { return *camera_; }
    FakeLocationSource& location() { return *location_; }
    FakeDeviceInfo& device() { return *device_; }
    FakePatchUpdater& updater() { return *updater_; }
    FakeRestart& restart() { return *restart_; }
    MyApp& window() { return *window_; }

    // Shows the window, makes it the active one and lets the first frames run.
    bool show();

    static DeploymentSettings settingsFor(const QUrl& backendBaseUrl);
    // Settings that send the selfie uploads to a test server, under "/acct/shiftloom-selfies/".
    static SettingsOverrides blobStorageAt(const QUrl& serverBaseUrl);

  private:
    MemoryStore* store_;
    FakeClock* clock_;
    FakeCamera* camera_;
    FakeLocationSource* location_;
    FakeDeviceInfo* device_;
    FakePatchUpdater* updater_;
    FakeRestart* restart_;
    std::unique_ptr<KioskContext> context_;
    std::unique_ptr<MyApp> window_;
};

// A screen that only records what the store held when it was built.
class ProbeScreen : public Screen {
    Q_OBJECT

  public:
    ProbeScreen(KioskContext& context, QString* recordAtBuild);
};
