/*
 * Checks the shape shared by time-off list answers and hands back their entries as objects. The
 * result is all or nothing: one wrong entry fails the call.
 */
#include "models/time_off_list_reading.h"

#include <QJsonArray>

#include "models/capped_list.h"
#include "models/time_off_refusal.h"
#include "utils/json_text.h"

Outcome<QList<QJsonObject>> timeOffListObjects(const QJsonValue& body, qsizetype maxEntries,
                                               const QString& list, const QString& entry) {
    if (!body.isArray()) {
        return timeOffRefusal(QStringLiteral("The %1 is not a JSON array: ").arg(list) +
                              jsonText(body));
    }
    QList<QJsonObject> objects;
    // The cut comes before the check: with a limit of 100, a wrong element at index 99 fails the
    // list, while one at index 100 is dropped unnoticed.
    for (const QJsonValue& element : cappedList(body.toArray(), maxEntries, list)) {
        if (!element.isObject()) {
            return timeOffRefusal(QStringLiteral("A %1 is not a JSON object: ").arg(entry) +
                                  jsonText(element));
        }
        objects.append(element.toObject());
    }
    return objects;
}
