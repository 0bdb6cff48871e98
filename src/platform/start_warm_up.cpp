/*
 * Runs two slow set-up steps on threads of their own and joins them in the destructor at the
 * latest, because destroying a std::thread that is still joinable terminates the process.
 */
#include "platform/start_warm_up.h"

#ifdef KIOSK_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#ifdef KIOSK_HAS_SESSION_BUS
#include <QDBusConnection>
#endif

StartWarmUp::StartWarmUp() {
#ifdef KIOSK_HAS_FONTCONFIG
    fonts_ = std::thread([] { FcInit(); });
#endif
}

StartWarmUp::~StartWarmUp() {
    finish();
}

void StartWarmUp::reachSessionBus() {
#ifdef KIOSK_HAS_SESSION_BUS
    if (!bus_.joinable()) {
        bus_ = std::thread([] { QDBusConnection::sessionBus(); });
    }
#endif
}

void StartWarmUp::waitForFonts() {
    // Joining a second time would throw, so finish() can follow an earlier call.
    if (fonts_.joinable()) {
        fonts_.join();
    }
}

void StartWarmUp::finish() {
    waitForFonts();
    if (bus_.joinable()) {
        bus_.join();
    }
}
