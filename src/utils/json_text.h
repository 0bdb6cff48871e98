#pragma once

#include <QJsonValue>
#include <QString>

// A JSON value as the user reads it: a text as itself, anything else as compact JSON (42, true,
// null, {"code":7}).
QString jsonText(const QJsonValue& value);
