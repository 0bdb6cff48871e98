#pragma once

#include <QTemporaryDir>
#include <memory>

#include "app/my_app.h"
#include "context/kiosk_context.h"
#include "integration_env.h"

// The real kiosk against the development backend and Azurite, as the end-to-end tests drive it:
// the real context and backend client, the encrypted store in a folder of its own, the simulated
// camera, the location replayed from an NMEA file, the main window.
class WholeKiosk {
  public:
    WholeKiosk(const DevBackendEnv& backend, const AzuriteEnv& storage,
               std::unique_ptr<DeviceInfo> device, const QString& nmeaFile);
    ~WholeKiosk();

    // Shows the window and waits until it is the active one.
    bool show();

    KioskContext& context() { return *context_; }
    Navigator& navigator() { return context_->navigator(); }
    MyApp& window() { return *window_; }

  private:
    QTemporaryDir dataDir_;
    std::unique_ptr<KioskContext> context_;
    std::unique_ptr<MyApp> window_;
};
