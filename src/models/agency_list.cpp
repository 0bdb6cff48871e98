/*
 * Turns the company list answer into Agency values. An empty list is a valid reading here, and
 * offersNoAgency also recognises the other empty forms a reply can take.
 */
#include "models/agency_list.h"

#include <QJsonArray>
#include <QJsonObject>

#include "models/capped_list.h"
#include "utils/json_text.h"

bool offersNoAgency(const QJsonValue& data) {
    return (data.isArray() && data.toArray().isEmpty()) ||
           (data.isObject() && data.toObject().isEmpty()) ||
           (data.isString() && data.toString().isEmpty());
}

std::optional<QList<Agency>> readAgencies(const QJsonValue& data) {
    if (!data.isArray()) {
        return std::nullopt;
    }
    QList<Agency> agencies;
    for (const QJsonValue& element :
         cappedList(data.toArray(), kMaxAgencies, QStringLiteral("agency list"))) {
        // A non-object element gives an empty object here, so both lookups are harmless before the
        // check below.
        const QJsonObject entry = element.toObject();
        const QJsonValue code = entry.value(QLatin1String("companyCode"));
        const QJsonValue name = entry.value(QLatin1String("companyName"));
        if (!element.isObject() || !name.isString()) {
            // One unreadable entry among those kept rejects the entire list.
            return std::nullopt;
        }
        agencies.append(
            {code.isUndefined() || code.isNull() ? QString() : jsonText(code), name.toString()});
    }
    return agencies;
}
