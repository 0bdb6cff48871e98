#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "models/backend_response.h"

// What one card check (a card number, or a temporary worker's phone digits in its place) came to:
// the employee record to store under "userInfo", or the text to show. The screens that check a
// number differ only in how strict they read the reply and how they word a refusal; both are
// given in a CardCheckReading.
struct CardCheckResult {
    // Found: the reply object as received; storeEmployeeRecord adds the checked number.
    std::optional<QJsonObject> record;
    // Not found: the text the screen shows (error box or notice).
    QString errorText;

    bool found() const { return record.has_value(); }
};

inline const QString cardCheckFailedText = QStringLiteral("An error occurred. Please try again.");

struct CardCheckReading {
    // Strict: found needs status 200 as well, and a "success" that is there but not a boolean
    // makes the reply unusable (cardCheckFailedText). Otherwise a "success" of true is enough.
    bool strict = false;
    // Follows the backend's first error: "Card not found" + reasonSuffix.
    QString reasonSuffix;
    // Shown for a refusal without a usable first error (firstBackendError gives none).
    QString withoutReason = cardCheckFailedText;
    // With strict: a missing "success" makes the reply unusable too.
    bool successRequired = false;
    // For a check that leads to a clock-out: a found employee whose "isClockIn" is true (not
    // clocked in) is refused with this text, and one whose "isClockIn" is not a boolean makes
    // the reply unusable.
    std::optional<QString> refusedWhenNotClockedIn;
};

// The home screen's reading: any "success" of true, ", Please Try Again or Contact Admin.".
CardCheckReading homeCardCheckReading();

// The quick clock-in by phone: status 200 and a boolean "success" or none, refusals worded
// ". If you are new, please register first.".
CardCheckReading quickClockInReading();

// The temporary clock-out by phone: status 200, a boolean "success" and "isClockIn", the
// worker clocked in; refusals worded as on the home screen.
CardCheckReading tempClockOutReading();

// A failed call (no data) and data that is not a JSON object always give cardCheckFailedText.
CardCheckResult readCardCheck(const BackendResponse& response, const CardCheckReading& reading);
