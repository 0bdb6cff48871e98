#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "utils/iso_date_time.h"
#include "utils/ordered_json.h"
#include "utils/outcome.h"

// One time-off request as it travels between the kiosk and the backend. Each field bears the
// name of its JSON key; the order of the fields is the order of the keys.
struct TimeOffRequestModel {
    std::optional<QString> id;  // none until the backend has stored the request
    QString userId;
    QString fullName;
    QString aliasName;
    QString avatar;
    QString comment;
    std::optional<QString> feedBack;  // the response to the request
    IsoDateTime startDate;
    IsoDateTime endDate;
    int type = 0;  // leave type code (time_off_codes.h)
    QString reason;
    int status = 0;    // status code
    int priority = 1;  // priority code
    bool isSoftDeleted = false;
    std::optional<QString> supervisorId;
    std::optional<QString> supervisorName;
    int totalCount = 0;
    QString createdBy;
    QString createdByName;
    IsoDateTime createdDate;
    std::optional<QString> lastModifiedBy;
    std::optional<QString> lastModifiedByName;
    std::optional<IsoDateTime> lastModifiedDate;
    std::optional<QString> requestType;
    std::optional<QString> startTime;  // "09:00:00"
    std::optional<QString> endTime;
    std::optional<IsoDateTime> requestedDate;
    std::optional<IsoDateTime> approvedDate;
    std::optional<QString> approvedBy;
    std::optional<QString> rejectionReason;
    std::optional<int> totalDays;

    // Fails with "Exception: " and a sentence naming the first key whose date is missing or
    // unreadable, or that holds a value of the wrong kind. Texts also take numbers and booleans
    // (42 gives "42"); integers take any number, cut toward zero.
    static Outcome<TimeOffRequestModel> fromJson(const QJsonObject& json);

    // All 31 keys in field order; dates as ISO text, missing optionals as null.
    OrderedJsonObject toJson() const;
    // What the create and update calls send: "id" (only when there is one), "startDate",
    // "endDate", "status", "priority", "type", "supervisorId", "supervisorName" (both always,
    // null when none), "reason", "comment", "userId", "fullName", "createdBy", "createdByName".
    OrderedJsonObject toApiJson() const;

    // This request with another status and, when given, another id and audit dates.
    TimeOffRequestModel copyWith(
        int newStatus, std::optional<QString> newId = std::nullopt,
        std::optional<IsoDateTime> newCreatedDate = std::nullopt,
        std::optional<IsoDateTime> newLastModifiedDate = std::nullopt) const;

    // totalDays when known (0 included); otherwise the whole days from start to end, counted
    // toward zero, plus one.
    int totalDaysCalculated() const;

    bool operator==(const TimeOffRequestModel&) const = default;
};
