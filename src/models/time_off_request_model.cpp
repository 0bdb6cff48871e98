/*
 * Reads a time-off request from JSON, writes it back in a full and a reduced form, and derives
 * changed copies and its length in days. fromJson sends each key through one RecordReader, which
 * supplies defaults for absent values and remembers the first refusal; only after the last key
 * does it decide between the record and a failure. The two writers differ in their keys and in how
 * they treat a request without an id.
 */
#include "models/time_off_request_model.h"

#include <cmath>
#include <limits>

#include "models/time_off_refusal.h"
#include "utils/json_text.h"

namespace {

// 24 * 60 * 60 seconds of 1,000,000 microseconds each.
constexpr qint64 kMicrosecondsPerDay = 86'400'000'000;

// A key that is not there and one set to null are treated alike throughout the reader.
bool absent(const QJsonValue& value) {
    return value.isUndefined() || value.isNull();
}

// Reads the keys of one record in field order and keeps the first refusal, so a record that
// cannot be read names the first key that is wrong.
class RecordReader {
  public:
    // Only a reference is kept, so the object must outlive the reader.
    explicit RecordReader(const QJsonObject& json) : json_(json) {}

    const std::optional<QString>& refusal() const { return refusal_; }

    // Numbers and booleans in their text form, so an id of 42 reads "42".
    std::optional<QString> optionalText(const QString& key) const {
        const QJsonValue value = json_.value(key);
        if (absent(value)) {
            return std::nullopt;
        }
        return jsonText(value);
    }

    // For fields where absent and empty mean the same; optionalText keeps the two apart.
    QString text(const QString& key) const { return optionalText(key).value_or(QString()); }

    // Nothing comes back both for an absent key and for a refused value; only refusal() tells them
    // apart.
    std::optional<int> optionalInteger(const QString& key) {
        const QJsonValue value = json_.value(key);
        if (absent(value)) {
            return std::nullopt;
        }
        if (!value.isDouble()) {
            return refuse(key, QStringLiteral("is not a number"));
        }
        // The fraction is cut towards zero before the range check, so 3.7 gives 3, -2.9 gives -2,
        // and 2147483647.9 still fits.
        const double cut = std::trunc(value.toDouble());
        // Must come before the cast, since converting an out-of-range double to int is undefined
        // behaviour.
        if (cut < std::numeric_limits<int>::min() || cut > std::numeric_limits<int>::max()) {
            return refuse(key, QStringLiteral("is out of range"));
        }
        return static_cast<int>(cut);
    }

    int integer(const QString& key, int fallback) {
        // The fallback also stands in for a refused value; fromJson then discards the record, so
        // it does not reach a caller.
        return optionalInteger(key).value_or(fallback);
    }

    std::optional<IsoDateTime> optionalDate(const QString& key) {
        const QJsonValue value = json_.value(key);
        if (absent(value)) {
            return std::nullopt;
        }
        // A number is not taken as a timestamp: only a text can be a date.
        std::optional<IsoDateTime> parsed =
            value.isString() ? IsoDateTime::parse(value.toString()) : std::nullopt;
        if (!parsed) {
            return refuse(key, QStringLiteral("is not an ISO date"));
        }
        return parsed;
    }

    IsoDateTime requiredDate(const QString& key) {
        const std::optional<IsoDateTime> date = optionalDate(key);
        if (!date) {
            // Takes effect only when the key is absent. For a malformed date, optionalDate has
            // already recorded "is not an ISO date", and the first refusal is kept.
            refuse(key, QStringLiteral("is missing"));
            // A placeholder that lets reading go on; the recorded refusal keeps it out of any
            // returned record.
            return {};
        }
        return *date;
    }

    // An absent flag is false, but a 0 or the text "false" is refused.
    bool flag(const QString& key) {
        const QJsonValue value = json_.value(key);
        if (absent(value)) {
            return false;
        }
        if (!value.isBool()) {
            refuse(key, QStringLiteral("is not a boolean"));
            return false;
        }
        return value.toBool();
    }

  private:
    // Returning nullopt lets a reader of any optional type record the refusal and leave in one
    // statement.
    std::nullopt_t refuse(const QString& key, const QString& why) {
        // Later refusals are dropped, so the message names the key that was read first.
        if (!refusal_) {
            refusal_ = QStringLiteral("The time-off request's \"%1\" %2.").arg(key, why);
        }
        return std::nullopt;
    }

    const QJsonObject& json_;
    std::optional<QString> refusal_;
};

// The orNull overloads keep the key in the output with a null, where an empty text would read back
// as a given value.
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

Outcome<TimeOffRequestModel> TimeOffRequestModel::fromJson(const QJsonObject& json) {
    // The reads below have side effects on this reader, so their order decides which key is named:
    // with both "startDate" and "type" wrong, the message is about "startDate".
    RecordReader read(json);
    TimeOffRequestModel r;
    r.id = read.optionalText(QStringLiteral("id"));
    r.userId = read.text(QStringLiteral("userId"));
    r.fullName = read.text(QStringLiteral("fullName"));
    r.aliasName = read.text(QStringLiteral("aliasName"));
    r.avatar = read.text(QStringLiteral("avatar"));
    r.comment = read.text(QStringLiteral("comment"));
    r.feedBack = read.optionalText(QStringLiteral("feedBack"));
    r.startDate = read.requiredDate(QStringLiteral("startDate"));
    r.endDate = read.requiredDate(QStringLiteral("endDate"));
    // Without a type the request has 0, which leaveTypeText shows as "Other".
    r.type = read.integer(QStringLiteral("type"), 0);
    r.reason = read.text(QStringLiteral("reason"));
    r.status = read.integer(QStringLiteral("status"), 0);
    // The default is 1, "Low", because 0 is not a known priority.
    r.priority = read.integer(QStringLiteral("priority"), 1);
    r.isSoftDeleted = read.flag(QStringLiteral("isSoftDeleted"));
    r.supervisorId = read.optionalText(QStringLiteral("supervisorId"));
    r.supervisorName = read.optionalText(QStringLiteral("supervisorName"));
    r.totalCount = read.integer(QStringLiteral("totalCount"), 0);
    r.createdBy = read.text(QStringLiteral("createdBy"));
    r.createdByName = read.text(QStringLiteral("createdByName"));
    r.createdDate = read.requiredDate(QStringLiteral("createdDate"));
    r.lastModifiedBy = read.optionalText(QStringLiteral("lastModifiedBy"));
    r.lastModifiedByName = read.optionalText(QStringLiteral("lastModifiedByName"));
    r.lastModifiedDate = read.optionalDate(QStringLiteral("lastModifiedDate"));
    r.requestType = read.optionalText(QStringLiteral("requestType"));
    r.startTime = read.optionalText(QStringLiteral("startTime"));
    r.endTime = read.optionalText(QStringLiteral("endTime"));
    r.requestedDate = read.optionalDate(QStringLiteral("requestedDate"));
    r.approvedDate = read.optionalDate(QStringLiteral("approvedDate"));
    r.approvedBy = read.optionalText(QStringLiteral("approvedBy"));
    r.rejectionReason = read.optionalText(QStringLiteral("rejectionReason"));
    r.totalDays = read.optionalInteger(QStringLiteral("totalDays"));
    // One check is enough for all keys, but it has to follow the last read, or a wrong later key
    // would go unnoticed.
    if (read.refusal()) {
        return timeOffRefusal(*read.refusal());
    }
    return r;
}

// Writes the same keys that fromJson reads, so a field added to one belongs in the other as well.
// Absent optional values are written as null, which fromJson reads as absent again.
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

// The reduced form leaves out such fields as totalCount, createdDate and the approval data. A
// field added to toJson does not appear here by itself.
OrderedJsonObject TimeOffRequestModel::toApiJson() const {
    OrderedJsonObject json;
    // A request without an id has no "id" key at all, unlike in toJson, where it is null.
    if (id) {
        json.insert(QStringLiteral("id"), *id);
    }
    json.insert(QStringLiteral("startDate"), startDate.toIsoText());
    json.insert(QStringLiteral("endDate"), endDate.toIsoText());
    json.insert(QStringLiteral("status"), status);
    json.insert(QStringLiteral("priority"), priority);
    json.insert(QStringLiteral("type"), type);
    // The supervisor keys stay present even when unset, as null.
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

// The status is always replaced. For the other arguments nothing means "keep the current value",
// so this method cannot clear an id or a date.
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
    // A given count wins over the dates and is not compared with them.
    if (totalDays) {
        return *totalDays;
    }
    const qint64 elapsed = endDate.microsecondsSinceEpoch() - startDate.microsecondsSinceEpoch();
    // Both end days count: midnight on the 10th to midnight on the 12th is 2 elapsed days, plus 1
    // makes 3, and equal dates give 1. The division drops any part of a day.
    return static_cast<int>(elapsed / kMicrosecondsPerDay) + 1;
}
