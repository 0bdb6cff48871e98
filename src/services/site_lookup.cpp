/*
 * Turns the terminal's position into a yard name by passing a chain of gates: service on,
 * permission granted, fix obtained. A gate that merely says no ends in the name "Unknown", while a
 * fault of the position source is returned as a Failure, so a caller can tell an unknown place
 * from an error. The device name is a separate lookup by platform.
 */
#include "services/site_lookup.h"

#include "platform/device_info.h"
#include "platform/location_source.h"
#include "utils/log_categories.h"
#include "utils/yard_positions.h"

namespace {

const QString unknownSite = QStringLiteral("Unknown");

}  // namespace

QCoro::Task<Outcome<QString>> getCurrentLocation(LocationSource* location,
                                                 QPointer<QObject> caller) {
    using Permission = LocationSource::Permission;
    if (!co_await location->isServiceEnabled()) {
        qCDebug(lcLocation) << "Location services are off";
        co_return unknownSite;
    }
    Permission permission = co_await location->checkPermission();
    if (permission == Permission::Denied) {
        permission = co_await location->requestPermission();
        if (permission == Permission::Denied) {
            qCDebug(lcLocation) << "Location permission refused";
            co_return unknownSite;
        }
    }
    // Tested outside the block above, so it catches this answer from the first check as well as
    // from the request.
    if (permission == Permission::DeniedForever) {
        qCDebug(lcLocation) << "Location permission refused for good";
        co_return unknownSite;
    }
    const Outcome<std::optional<QGeoCoordinate>> position = co_await location->currentPosition();
    if (!position) {
        co_return Failure{position.error()};
    }
    // The outcome succeeded but may hold no coordinate, hence the double dereference below.
    if (!*position) {
        co_return unknownSite;
    }
    const QGeoCoordinate fix = **position;
    const QString yard = YardLocation().findNearestStore(fix.latitude(), fix.longitude());
    qCDebug(lcLocation) << "Nearest yard:" << yard;
    co_return caller ? yard : unknownSite;
}

Outcome<QString> getDeviceName(const DeviceInfo& device) {
    switch (device.platform()) {
        case DeviceInfo::Platform::Android:
        case DeviceInfo::Platform::IOS:
        case DeviceInfo::Platform::Windows:
            return device.terminalName();
        case DeviceInfo::Platform::Other:
            break;
    }
    return QStringLiteral("Unknown Device");
}
