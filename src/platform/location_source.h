#pragma once

#include <QCoroTask>
#include <QGeoCoordinate>
#include <optional>
#include <stdexcept>

// A failure of the location service itself, as opposed to a refusal or a missing fix.
class LocationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What the kiosk asks of the machine's location service. Any call may throw LocationError.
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
    // time limit.
    virtual QCoro::Task<std::optional<QGeoCoordinate>> currentPosition() = 0;
};
