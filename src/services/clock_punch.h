#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>

class AzureBlobService;
class Clock;
class KioskBackend;

// One punch as a screen hands it over. The clock screen fills it from the employee record and
// its choices; the clock-in after a registration fills it with the phone digits as cardId,
// isClockIn true, workDone "" and the site and device it looked up when it opened.
struct PunchRequest {
    QString cardId;  // also names the selfie blob
    bool isClockIn = true;
    QString workDone;   // the chosen items joined with ", "; "" when none are asked
    QString punchType;  // sent as "puchType"
    QString siteLocation;
    QString deviceName;
    QByteArray selfie;  // the JPEG bytes of the photo
};

// What became of a punch. The screens word it themselves.
struct PunchOutcome {
    // The backend answered 200 with "status" "success".
    bool punched = false;
    // The selfie is stored and its address went with the punch ("SelfieInUrl"/"SelfieOutUrl").
    bool selfieStored = false;
    // The backend's "message", when its answer had one.
    std::optional<QString> message;
};

// Takes the date-time now, uploads the selfie, adds its address to the body when it was stored
// and posts the punch; a failed upload never stops the punch. Never throws. Uses its arguments
// only, so the calling screen may be gone when it resumes; the services and clock must outlive it.
QCoro::Task<PunchOutcome> punchClock(KioskBackend& backend, AzureBlobService& blobs,
                                     const Clock& clock, PunchRequest request);
