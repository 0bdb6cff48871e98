/*
 * Builds the JSON responses, with refusals passing through the object form of jsonReply.
 */
#include "replies.h"

QHttpServerResponse jsonReply(const QJsonObject& body, HttpStatus status) {
    return QHttpServerResponse(body, status);
}

QHttpServerResponse jsonReply(const QJsonArray& body, HttpStatus status) {
    return QHttpServerResponse(body, status);
}

QHttpServerResponse refusal(HttpStatus status, const QString& message) {
    return jsonReply(
        QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("message"), message}},
        status);
}

QJsonValue textOrNull(const QString& text) {
    // Without the check, a null QString would become an empty JSON string.
    return text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}
