#pragma once

#include <chrono>

#include "platform/location_source.h"

// A location service that answers as the test sets it up and counts what it was asked.
class FakeLocationSource final : public LocationSource {
  public:
    QCoro::Task<bool> isServiceEnabled() override;
    QCoro::Task<Permission> checkPermission() override;
    QCoro::Task<Permission> requestPermission() override;
    QCoro::Task<Outcome<std::optional<QGeoCoordinate>>> currentPosition() override;

    bool serviceEnabled = true;
    Permission permission = Permission::Usable;
    // The answer of the prompt; it also becomes the permission from then on.
    Permission requestAnswer = Permission::Usable;
    // Nothing stands for a fix that did not come within the time limit.
    std::optional<QGeoCoordinate> position = QGeoCoordinate(49.24848, -122.74733);
    std::chrono::milliseconds fixDelay{0};
    bool failFix = false;

    int permissionRequests = 0;
    int fixRequests = 0;
};
