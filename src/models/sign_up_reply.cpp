#include "models/sign_up_reply.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

bool signUpAccepted(int statusCode, const QJsonValue& data) {
    return statusCode == 200 && data.toObject().value(QLatin1String("success")) == QJsonValue(true);
}

QString signUpRefusal(const QJsonValue& data) {
    const QString failed = QStringLiteral("Registration Failed, please try again");
    const QJsonValue messages = data.toObject().value(QLatin1String("messages"));
    if (messages.isString()) {
        return messages.toString();
    }
    if (!messages.isArray() || messages.toArray().isEmpty()) {
        return failed;
    }
    QStringList texts;
    for (const QJsonValue& message : messages.toArray()) {
        if (!message.isString()) {
            return failed;
        }
        texts << message.toString();
    }
    return texts.join(QStringLiteral(", "));
}
