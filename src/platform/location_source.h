#pragma once

#include <QCoroTask>
#include <QGeoCoordinate>
#include <optional>

#include "utils/outcome.h"

// What the kiosk asks of the machine's location service. Nothing here throws.
class LocationSource {
  public:
    // The answers told apart; everything else (granted, undeterminable) is usable.
    enum class Permission { Denied, DeniedForever, Usable };

    virtual ~LocationSource() = default;

    virtual QCoro::Task<bool> isServiceEnabled() = 0;
    virtual QCoro::Task<Permission> checkPermission() = 0;
    // May bring up the system's permission prompt.
    virtual QCoro::Task<Permission> requestPermission() = 0;
    // One fix at the best accuracy on offer, or nothing when none came within the source's
    // time limit; a Failure when the service itself failed (not a refusal, not a missing fix).
    virtual QCoro::Task<Outcome<std::optional<QGeoCoordinate>>> currentPosition() = 0;
};
