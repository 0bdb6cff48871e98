/*
 * Reads the reply strictly: a "success" of 1 or "true" does not count.
 */
#include "models/stored_reply.h"

#include <QJsonObject>

bool saysStored(const QJsonValue& body) {
    const QJsonValue success = body.toObject().value(QStringLiteral("success"));
    return body.isObject() && success.isBool() && success.toBool();
}
