#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include "utils/outcome.h"

class DeviceInfo;
class LocationSource;

// Where a punch is made and by which terminal. Each caller runs these on its own behalf; several
// may be in flight at once and they share nothing.

// The name of the nearest yard, from one position fix. "Unknown" when location services are off,
// permission is refused, no fix comes within the source's time limit, or the calling screen or
// view is gone once the fix is in. A failure of the source itself comes back as a Failure.
QCoro::Task<Outcome<QString>> getCurrentLocation(LocationSource* location,
                                                 QPointer<QObject> caller);

// The terminal's name on Android, iOS and Windows; "Unknown Device" on any other platform.
// A failure of the facility comes back as a Failure.
Outcome<QString> getDeviceName(const DeviceInfo& device);
