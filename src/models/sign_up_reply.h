#pragma once

#include <QJsonValue>
#include <QString>

// Whether the sign-up call accepted the worker: status 200 and "success" true.
bool signUpAccepted(int statusCode, const QJsonValue& data);

// Why a sign-up was refused. The backend words it in "messages", a text; a non-empty list made
// only of texts is shown joined with ", ", anything else, or a wording with nothing but blanks
// and commas, as the general failure.
QString signUpRefusal(const QJsonValue& data);
