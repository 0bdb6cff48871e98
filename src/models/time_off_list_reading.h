#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include "utils/outcome.h"

// The entries of a time-off call's list answer: at most maxEntries (logged when cut, naming
// list), each an object. Fails with "Exception: The <list> is not a JSON array: ..." or
// "Exception: A <entry> is not a JSON object: ...".
Outcome<QList<QJsonObject>> timeOffListObjects(const QJsonValue& body, qsizetype maxEntries,
                                               const QString& list, const QString& entry);
