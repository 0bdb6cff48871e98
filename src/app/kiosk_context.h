#pragma once

#include <functional>
#include <memory>

#include "app/durations.h"
#include "app/navigator.h"
#include "app/notices.h"
#include "config/services.h"
#include "config/settings.h"
#include "platform/clock.h"
#include "platform/key_value_store.h"

class KioskContext;
using RouteTableFactory = std::function<RouteTable(KioskContext&)>;

// Everything the kiosk owns for the life of the process. Screens and views get a reference to it;
// tests build their own with a temporary folder, a local server and fakes.
class KioskContext {
  public:
    struct Parts {
        DeploymentSettings settings;
        std::unique_ptr<Clock> clock;
        std::unique_ptr<KeyValueStore> store;
        Durations durations;
        // The kiosk's own route table unless a test names another.
        RouteTableFactory routes;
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
    Navigator& navigator() { return *navigator_; }
    Notices& notices() { return notices_; }

  private:
    DeploymentSettings settings_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<KeyValueStore> store_;
    Durations durations_;
    KioskBackend backend_;
    Notices notices_;
    std::unique_ptr<Navigator> navigator_;
};
