#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include "utils/outcome.h"

// A supervisor a time-off request can be addressed to.
struct SupervisorModel {
    QString value;   // the identifier; goes into a request's supervisorId
    QString label;   // the display name; goes into supervisorName
    QString avatar;  // the picture's file name, "" when there is none

    // Texts as given, numbers and booleans in their text form, "" for a missing or null key.
    static SupervisorModel fromJson(const QJsonObject& json);
    // The supervisor list call's answer, at most kMaxSupervisors (logged when cut). Fails
    // ("Exception: ...") when it is not an array of objects.
    static Outcome<QList<SupervisorModel>> listFromJson(const QJsonValue& body);
    QJsonObject toJson() const;

    // The picture's address: the setting employeePictureBaseUrl followed directly by avatar
    // (the base itself when avatar is empty).
    QUrl imageUrl(const QUrl& employeePictureBaseUrl) const;

    bool operator==(const SupervisorModel&) const = default;
};
