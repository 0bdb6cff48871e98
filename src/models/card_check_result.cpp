/*
 * Turns a card check response into either an employee record or one text to show. The factory
 * functions describe a screen's rules in a CardCheckReading, and readCardCheck applies them:
 * unusable replies leave first, then accepted ones, and what remains is a refusal.
 */
#include "models/card_check_result.h"

#include "models/backend_errors.h"

namespace {

CardCheckResult notFound(QString text) {
    return CardCheckResult{std::nullopt, std::move(text)};
}

}  // namespace

CardCheckReading homeCardCheckReading() {
    CardCheckReading reading;
    reading.reasonSuffix = QStringLiteral(", Please Try Again or Contact Admin.");
    return reading;
}

CardCheckReading quickClockInReading() {
    CardCheckReading reading;
    reading.strict = true;
    reading.reasonSuffix = QStringLiteral(". If you are new, please register first.");
    reading.withoutReason =
        QStringLiteral("Employee not found. If you are new, please register first.");
    return reading;
}

CardCheckReading tempClockOutReading() {
    CardCheckReading reading = homeCardCheckReading();
    // successRequired has an effect only together with strict.
    reading.strict = true;
    reading.successRequired = true;
    reading.refusedWhenNotClockedIn =
        QStringLiteral("You have not clocked in yet. Please clock-in first.");
    return reading;
}

CardCheckResult readCardCheck(const BackendResponse& response, const CardCheckReading& reading) {
    if (!response.data.isObject()) {
        return notFound(cardCheckFailedText);
    }
    const QJsonObject data = response.data.toObject();
    const QJsonValue success = data.value(QLatin1String("success"));
    // Only a missing "success" depends on successRequired; a null or the text "true" is present
    // without being a boolean, so it is unusable.
    const bool successUnusable =
        success.isUndefined() ? reading.successRequired : !success.isBool();
    if (reading.strict && successUnusable) {
        return notFound(cardCheckFailedText);
    }
    const bool statusAccepted = !reading.strict || response.statusCode == 200;
    if (statusAccepted && success == QJsonValue(true)) {
        if (reading.refusedWhenNotClockedIn) {
            const QJsonValue isClockIn = data.value(QLatin1String("isClockIn"));
            if (!isClockIn.isBool()) {
                return notFound(cardCheckFailedText);
            }
            if (isClockIn.toBool()) {
                return notFound(*reading.refusedWhenNotClockedIn);
            }
        }
        return CardCheckResult{data, QString()};
    }
    // A strict reading also gets here when "success" is true but the status is not 200. On the
    // home screen a first error "Card not found" becomes "Card not found, Please Try Again or
    // Contact Admin."
    const std::optional<QString> reason = firstBackendError(data);
    return notFound(reason ? *reason + reading.reasonSuffix : reading.withoutReason);
}
