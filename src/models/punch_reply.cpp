/*
 * Reduces a punch response to a success flag and a message. A body that is not an object reads as
 * empty: not punched, no message.
 */
#include "models/punch_reply.h"

#include <QJsonObject>

#include "utils/json_text.h"

PunchReply readPunchReply(const BackendResponse& response) {
    const QJsonObject data = response.data.toObject();
    const QJsonValue message = data.value(QLatin1String("message"));
    return {
        response.statusCode == 200 &&
            data.value(QLatin1String("status")) == QJsonValue(QStringLiteral("success")),
        message.isUndefined() ? std::nullopt : std::optional<QString>(jsonText(message)),
    };
}
