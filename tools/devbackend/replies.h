#pragma once

#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonObject>

using HttpStatus = QHttpServerResponder::StatusCode;

QHttpServerResponse jsonReply(const QJsonObject& body, HttpStatus status = HttpStatus::Ok);
QHttpServerResponse jsonReply(const QJsonArray& body, HttpStatus status = HttpStatus::Ok);

// {"success": false, "message": text} with the given status.
QHttpServerResponse refusal(HttpStatus status, const QString& message);

// A text that may be null, as JSON null when it is.
QJsonValue textOrNull(const QString& text);
