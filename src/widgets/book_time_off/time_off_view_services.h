#pragma once

#include <QUrl>

class Clock;
class KeyValueStore;
class Notices;
class TimeOffHttpClient;

// What the time-off views use of the kiosk: the client of the time-off and supervisor calls,
// the notices, the clock, the store that holds the employee's record, and where the supervisors'
// pictures come from.
struct TimeOffViewServices {
    TimeOffHttpClient& client;
    Notices& notices;
    const Clock& clock;
    KeyValueStore& store;
    QUrl employeePictureBaseUrl;
    int pictureTimeoutSeconds;
};
