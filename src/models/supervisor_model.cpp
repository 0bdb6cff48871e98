/*
 * Converts supervisors between JSON and SupervisorModel and builds their picture addresses. List
 * answers go through timeOffListObjects, which does the checks that can fail; reading a single
 * object cannot fail.
 */
#include "models/supervisor_model.h"

#include "models/capped_list.h"
#include "models/time_off_list_reading.h"
#include "utils/json_text.h"

namespace {

QString text(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    return value.isUndefined() || value.isNull() ? QString() : jsonText(value);
}

}  // namespace

SupervisorModel SupervisorModel::fromJson(const QJsonObject& json) {
    // The order must follow the fields value, label, avatar, since they are filled by position.
    return {text(json, QStringLiteral("value")), text(json, QStringLiteral("label")),
            text(json, QStringLiteral("avatar"))};
}

Outcome<QList<SupervisorModel>> SupervisorModel::listFromJson(const QJsonValue& body) {
    const Outcome<QList<QJsonObject>> objects = timeOffListObjects(
        body, kMaxSupervisors, QStringLiteral("supervisor list"), QStringLiteral("supervisor"));
    if (!objects) {
        return Failure{objects.error()};
    }
    QList<SupervisorModel> supervisors;
    for (const QJsonObject& object : *objects) {
        // An object without these keys still becomes a supervisor, with empty texts.
        supervisors.append(fromJson(object));
    }
    return supervisors;
}

QJsonObject SupervisorModel::toJson() const {
    return {{QStringLiteral("value"), value},
            {QStringLiteral("label"), label},
            {QStringLiteral("avatar"), avatar}};
}

QUrl SupervisorModel::imageUrl(const QUrl& employeePictureBaseUrl) const {
    // Joined as text, not resolved as a relative address, so the base has to bring its own
    // trailing slash.
    return QUrl(employeePictureBaseUrl.toString() + avatar);
}
