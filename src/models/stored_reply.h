#pragma once

#include <QJsonValue>

// Whether a reply to a create or update says it stored the record: an object whose "success" is
// the boolean true.
bool saysStored(const QJsonValue& body);
