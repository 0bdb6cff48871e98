/*
 * Converts an employee record between JSON and its typed form, and tells whether the employee is
 * on salary. Reading goes through a small reader whose only changing state is the first rejection.
 * All fields are read before that state is looked at, so a rejected read may return a placeholder:
 * the half-filled record is then thrown away. Writing puts out every key, with null where an
 * optional holds nothing.
 */
#include "models/user_model.h"

#include <QJsonArray>
#include <QLocale>

#include "utils/date_time_text.h"

namespace {

// Reads typed fields and remembers the first type failure.
class Reader {
  public:
    explicit Reader(const QJsonObject& json) : json_(json) {}

    std::optional<QString> optionalText(const QString& key) {
        const QJsonValue value = json_.value(key);
        if (value.isUndefined() || value.isNull()) {
            return std::nullopt;
        }
        if (!value.isString()) {
            reject(key + QStringLiteral(" must be a string or null"));
            return std::nullopt;
        }
        return value.toString();
    }

    bool requiredBool(const QString& key) {
        const QJsonValue value = json_.value(key);
        // Unlike the optional texts, a missing or null flag is rejected too, and 1 or "true" is
        // not converted. The false returned here is only a placeholder.
        if (!value.isBool()) {
            reject(key + QStringLiteral(" must be a boolean"));
            return false;
        }
        return value.toBool();
    }

    // A comma-separated text or an array of texts.
    QStringList textList(const QString& key) {
        const QJsonValue value = json_.value(key);
        QStringList items;
        if (value.isString()) {
            // split() keeps empty pieces: "a, b," gives "a", "b" and "", and an empty text gives
            // one empty item. Only this form is trimmed; array elements are taken as they are.
            for (const QString& piece : value.toString().split(QLatin1Char(','))) {
                items.append(piece.trimmed());
            }
        } else if (value.isArray()) {
            for (const QJsonValue& element : value.toArray()) {
                if (!element.isString()) {
                    reject(key + QStringLiteral(" must contain only strings"));
                    return {};
                }
                items.append(element.toString());
            }
        } else if (!value.isUndefined() && !value.isNull()) {
            reject(key + QStringLiteral(" must be a string, an array of strings or null"));
        }
        return items;
    }

    // "MM/dd/yyyy HH:mm:ss" in local time; any other form is simply not a start time.
    std::optional<QDateTime> optionalUsDateTime(const QString& key) {
        // toString() gives an empty text for a missing key or a non-text, which does not parse, so
        // this field never causes a rejection. The C locale keeps the result independent of the
        // machine's language; "03/09/2024 08:05:00" is the ninth of March.
        const QDateTime parsed = QLocale::c().toDateTime(json_.value(key).toString(),
                                                         QStringLiteral("MM/dd/yyyy HH:mm:ss"));
        if (!parsed.isValid()) {
            return std::nullopt;
        }
        return parsed;
    }

    const std::optional<QString>& rejection() const { return rejection_; }

  private:
    void reject(const QString& reason) {
        // Later failures are dropped, so the order of the reads in fromJson decides which one is
        // reported: with a numeric cardId and no isClockIn, the error names cardId.
        if (!rejection_) {
            rejection_ = reason;
        }
    }

    // A reference, not a copy: the object passed in must outlive the reader, as it does in
    // fromJson, where the reader is a local.
    const QJsonObject& json_;
    std::optional<QString> rejection_;
};

// Only an absent text becomes null; an empty one is written as "", so the two stay distinct when
// read back.
QJsonValue orNull(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

}  // namespace

std::optional<UserModel> UserModel::fromJson(const QJsonObject& json, QString* error) {
    Reader read(json);
    UserModel user;
    user.cardId = read.optionalText(QStringLiteral("cardId"));
    user.userId = read.optionalText(QStringLiteral("userId"));
    user.isClockIn = read.requiredBool(QStringLiteral("isClockIn"));
    user.shiftType = read.optionalText(QStringLiteral("shiftType"));
    user.siteLocation = read.optionalText(QStringLiteral("siteLocation"));
    user.employeeName = read.optionalText(QStringLiteral("employeeName"));
    user.jobDescription = read.optionalText(QStringLiteral("jobDescription"));
    user.avatar = read.optionalText(QStringLiteral("avatar"));
    user.workDone = read.textList(QStringLiteral("workDone"));
    user.startDateTime = read.optionalUsDateTime(QStringLiteral("startDateTime"));
    user.payMethod = read.optionalText(QStringLiteral("payMethod"));
    // Must come after the last read, or a failure in a later field would go unnoticed. The error
    // text is written only on failure; on success the caller's string keeps its old content.
    if (read.rejection()) {
        if (error) {
            *error = *read.rejection();
        }
        return std::nullopt;
    }
    return user;
}

QJsonObject UserModel::toJson() const {
    // The work labels go out as an array, so a label that contains a comma comes back whole
    // instead of being split.
    return QJsonObject{
        {QStringLiteral("cardId"), orNull(cardId)},
        {QStringLiteral("userId"), orNull(userId)},
        {QStringLiteral("isClockIn"), isClockIn},
        {QStringLiteral("shiftType"), orNull(shiftType)},
        {QStringLiteral("siteLocation"), orNull(siteLocation)},
        {QStringLiteral("employeeName"), orNull(employeeName)},
        {QStringLiteral("jobDescription"), orNull(jobDescription)},
        {QStringLiteral("avatar"), orNull(avatar)},
        {QStringLiteral("workDone"), QJsonArray::fromStringList(workDone)},
        {QStringLiteral("startDateTime"),
         startDateTime ? QJsonValue(toDateTimeText(*startDateTime)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("payMethod"), orNull(payMethod)},
    };
}

// Without a pay method the employee is not salaried. Case is ignored but spaces are not: "Salary"
// matches, "salary " does not.
bool UserModel::isSalaried() const {
    return payMethod && payMethod->toLower() == QLatin1String("salary");
}
