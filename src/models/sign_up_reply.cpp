#include "models/sign_up_reply.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <optional>

bool signUpAccepted(int statusCode, const QJsonValue& data) {
    return statusCode == 200 && data.toObject().value(QLatin1String("success")) == QJsonValue(true);
}

namespace {

// The backend's own wording: a text, or a non-empty list made only of texts; nothing otherwise.
std::optional<QString> backendWording(const QJsonValue& messages) {
    if (messages.isString()) {
        return messages.toString();
    }
    if (!messages.isArray() || messages.toArray().isEmpty()) {
        return std::nullopt;
    }
    QStringList texts;
    for (const QJsonValue& message : messages.toArray()) {
        if (!message.isString()) {
            return std::nullopt;
        }
        texts << message.toString();
    }
    return texts.join(QStringLiteral(", "));
}

}  // namespace

QString signUpRefusal(const QJsonValue& data) {
    const std::optional<QString> wording =
        backendWording(data.toObject().value(QLatin1String("messages")));
    // A blank wording would leave the notice without a reason.
    if (!wording || wording->trimmed().remove(QLatin1Char(',')).trimmed().isEmpty()) {
        return QStringLiteral("Registration Failed, please try again");
    }
    return *wording;
}
