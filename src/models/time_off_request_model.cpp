#include "models/time_off_request_model.h"

#include <cmath>
#include <limits>

#include "models/time_off_exception.h"
#include "utils/json_text.h"

namespace {

constexpr qint64 kMicrosecondsPerDay = 86'400'000'000;

[[noreturn]] void refuse(const QString& key, const QString& why) {
    throw TimeOffException(QStringLiteral("The time-off request's \"%1\" %2.").arg(key, why));
}

bool absent(const QJsonValue& value) {
    return value.isUndefined() || value.isNull();
}

// Numbers and booleans in their text form, so an id of 42 reads "42".
std::optional<QString> optionalText(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (absent(value)) {
        return std::nullopt;
    }
    return jsonText(value);
}

QString text(const QJsonObject& json, const QString& key) {
    return optionalText(json, key).value_or(QString());
}

std::optional<int> optionalInteger(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (absent(value)) {
        return std::nullopt;
    }
    if (!value.isDouble()) {
        refuse(key, QStringLiteral("is not a number"));
    }
    const double cut = std::trunc(value.toDouble());
    if (cut < std::numeric_limits<int>::min() || cut > std::numeric_limits<int>::max()) {
        refuse(key, QStringLiteral("is out of range"));
    }
    return static_cast<int>(cut);
}

int integer(const QJsonObject& json, const QString& key, int fallback) {
    return optionalInteger(json, key).value_or(fallback);
}

std::optional<IsoDateTime> optionalDate(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (absent(value)) {
        return std::nullopt;
    }
    std::optional<IsoDateTime> parsed =
        value.isString() ? IsoDateTime::parse(value.toString()) : std::nullopt;
    if (!parsed) {
        refuse(key, QStringLiteral("is not an ISO date"));
    }
    return parsed;
}

IsoDateTime requiredDate(const QJsonObject& json, const QString& key) {
    std::optional<IsoDateTime> date = optionalDate(json, key);
    if (!date) {
        refuse(key, QStringLiteral("is missing"));
    }
    return *date;
}

bool flag(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (absent(value)) {
        return false;
    }
    if (!value.isBool()) {
        refuse(key, QStringLiteral("is not a boolean"));
    }
    return value.toBool();
}

QJsonValue orNull(const std::optional<QString>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue orNull(const std::optional<IsoDateTime>& value) {
    return value ? QJsonValue(value->toIsoText()) : QJsonValue(QJsonValue::Null);
}

QJsonValue orNull(const std::optional<int>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

}  // namespace

TimeOffRequestModel TimeOffRequestModel::fromJson(const QJsonObject& json) {
    TimeOffRequestModel r;
    r.id = optionalText(json, QStringLiteral("id"));
    r.userId = text(json, QStringLiteral("userId"));
    r.fullName = text(json, QStringLiteral("fullName"));
    r.aliasName = text(json, QStringLiteral("aliasName"));
    r.avatar = text(json, QStringLiteral("avatar"));
    r.comment = text(json, QStringLiteral("comment"));
    r.feedBack = optionalText(json, QStringLiteral("feedBack"));
    r.startDate = requiredDate(json, QStringLiteral("startDate"));
    r.endDate = requiredDate(json, QStringLiteral("endDate"));
    r.type = integer(json, QStringLiteral("type"), 0);
    r.reason = text(json, QStringLiteral("reason"));
    r.status = integer(json, QStringLiteral("status"), 0);
    r.priority = integer(json, QStringLiteral("priority"), 1);
    r.isSoftDeleted = flag(json, QStringLiteral("isSoftDeleted"));
    r.supervisorId = optionalText(json, QStringLiteral("supervisorId"));
    r.supervisorName = optionalText(json, QStringLiteral("supervisorName"));
    r.totalCount = integer(json, QStringLiteral("totalCount"), 0);
    r.createdBy = text(json, QStringLiteral("createdBy"));
    r.createdByName = text(json, QStringLiteral("createdByName"));
    r.createdDate = requiredDate(json, QStringLiteral("createdDate"));
    r.lastModifiedBy = optionalText(json, QStringLiteral("lastModifiedBy"));
    r.lastModifiedByName = optionalText(json, QStringLiteral("lastModifiedByName"));
    r.lastModifiedDate = optionalDate(json, QStringLiteral("lastModifiedDate"));
    r.requestType = optionalText(json, QStringLiteral("requestType"));
    r.startTime = optionalText(json, QStringLiteral("startTime"));
    r.endTime = optionalText(json, QStringLiteral("endTime"));
    r.requestedDate = optionalDate(json, QStringLiteral("requestedDate"));
    r.approvedDate = optionalDate(json, QStringLiteral("approvedDate"));
    r.approvedBy = optionalText(json, QStringLiteral("approvedBy"));
    r.rejectionReason = optionalText(json, QStringLiteral("rejectionReason"));
    r.totalDays = optionalInteger(json, QStringLiteral("totalDays"));
    return r;
}

OrderedJsonObject TimeOffRequestModel::toJson() const {
    OrderedJsonObject json;
    json.insert(QStringLiteral("id"), orNull(id));
    json.insert(QStringLiteral("userId"), userId);
    json.insert(QStringLiteral("fullName"), fullName);
    json.insert(QStringLiteral("aliasName"), aliasName);
    json.insert(QStringLiteral("avatar"), avatar);
    json.insert(QStringLiteral("comment"), comment);
    json.insert(QStringLiteral("feedBack"), orNull(feedBack));
    json.insert(QStringLiteral("startDate"), startDate.toIsoText());
    json.insert(QStringLiteral("endDate"), endDate.toIsoText());
    json.insert(QStringLiteral("type"), type);
    json.insert(QStringLiteral("reason"), reason);
    json.insert(QStringLiteral("status"), status);
    json.insert(QStringLiteral("priority"), priority);
    json.insert(QStringLiteral("isSoftDeleted"), isSoftDeleted);
    json.insert(QStringLiteral("supervisorId"), orNull(supervisorId));
    json.insert(QStringLiteral("supervisorName"), orNull(supervisorName));
    json.insert(QStringLiteral("totalCount"), totalCount);
    json.insert(QStringLiteral("createdBy"), createdBy);
    json.insert(QStringLiteral("createdByName"), createdByName);
    json.insert(QStringLiteral("createdDate"), createdDate.toIsoText());
    json.insert(QStringLiteral("lastModifiedBy"), orNull(lastModifiedBy));
    json.insert(QStringLiteral("lastModifiedByName"), orNull(lastModifiedByName));
    json.insert(QStringLiteral("lastModifiedDate"), orNull(lastModifiedDate));
    json.insert(QStringLiteral("requestType"), orNull(requestType));
    json.insert(QStringLiteral("startTime"), orNull(startTime));
    json.insert(QStringLiteral("endTime"), orNull(endTime));
    json.insert(QStringLiteral("requestedDate"), orNull(requestedDate));
    json.insert(QStringLiteral("approvedDate"), orNull(approvedDate));
    json.insert(QStringLiteral("approvedBy"), orNull(approvedBy));
    json.insert(QStringLiteral("rejectionReason"), orNull(rejectionReason));
    json.insert(QStringLiteral("totalDays"), orNull(totalDays));
    return json;
}

OrderedJsonObject TimeOffRequestModel::toApiJson() const {
    OrderedJsonObject json;
    if (id) {
        json.insert(QStringLiteral("id"), *id);
    }
    json.insert(QStringLiteral("startDate"), startDate.toIsoText());
    json.insert(QStringLiteral("endDate"), endDate.toIsoText());
    json.insert(QStringLiteral("status"), status);
    json.insert(QStringLiteral("priority"), priority);
    json.insert(QStringLiteral("type"), type);
    json.insert(QStringLiteral("supervisorId"), orNull(supervisorId));
    json.insert(QStringLiteral("supervisorName"), orNull(supervisorName));
    json.insert(QStringLiteral("reason"), reason);
    json.insert(QStringLiteral("comment"), comment);
    json.insert(QStringLiteral("userId"), userId);
    json.insert(QStringLiteral("fullName"), fullName);
    json.insert(QStringLiteral("createdBy"), createdBy);
    json.insert(QStringLiteral("createdByName"), createdByName);
    return json;
}

TimeOffRequestModel TimeOffRequestModel::copyWith(
    int newStatus, std::optional<QString> newId, std::optional<IsoDateTime> newCreatedDate,
    std::optional<IsoDateTime> newLastModifiedDate) const {
    TimeOffRequestModel copy = *this;
    copy.status = newStatus;
    if (newId) {
        copy.id = std::move(newId);
    }
    if (newCreatedDate) {
        copy.createdDate = *newCreatedDate;
    }
    if (newLastModifiedDate) {
        copy.lastModifiedDate = std::move(newLastModifiedDate);
    }
    return copy;
}

int TimeOffRequestModel::totalDaysCalculated() const {
    if (totalDays) {
        return *totalDays;
    }
    const qint64 elapsed = endDate.microsecondsSinceEpoch() - startDate.microsecondsSinceEpoch();
    return static_cast<int>(elapsed / kMicrosecondsPerDay) + 1;
}
