#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// The entries of a time-off call's list answer: at most maxEntries (logged when cut, naming
// list), each an object. Throws TimeOffException "The <list> is not a JSON array: ..." or
// "A <entry> is not a JSON object: ...".
QList<QJsonObject> timeOffListObjects(const QJsonValue& body, qsizetype maxEntries,
                                      const QString& list, const QString& entry);
