#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// One agency a temporary worker can register with, as the company list call names it.
struct Agency {
    QString companyCode;  // empty when the backend gave none: such an agency cannot be chosen
    QString companyName;

    bool operator==(const Agency&) const = default;
};

// An empty array, object or text: the backend has no agency to offer.
bool offersNoAgency(const QJsonValue& data);

// The agencies of the company list call's answer, at most kMaxAgencies (logged when cut);
// nothing when it is not an array of objects that each have a text "companyName".
std::optional<QList<Agency>> readAgencies(const QJsonValue& data);
