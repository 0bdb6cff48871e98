#include "models/card_check_result.h"

#include "config/backend_errors.h"

namespace {

CardCheckResult notFound(QString text) {
    return CardCheckResult{std::nullopt, std::move(text)};
}

}  // namespace

CardCheckReading homeCardCheckReading() {
    return CardCheckReading{false, QStringLiteral(", Please Try Again or Contact Admin."),
                            cardCheckFailedText};
}

CardCheckResult readCardCheck(const BackendResponse& response, const CardCheckReading& reading) {
    if (!response.data.isObject()) {
        return notFound(cardCheckFailedText);
    }
    const QJsonObject data = response.data.toObject();
    const QJsonValue success = data.value(QLatin1String("success"));
    if (reading.strict && !success.isUndefined() && !success.isBool()) {
        return notFound(cardCheckFailedText);
    }
    const bool statusAccepted = !reading.strict || response.statusCode == 200;
    if (statusAccepted && success == QJsonValue(true)) {
        return CardCheckResult{data, QString()};
    }
    const std::optional<QString> reason = firstBackendError(data);
    return notFound(reason ? *reason + reading.reasonSuffix : reading.withoutReason);
}
