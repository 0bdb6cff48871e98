/*
 * Builds time-off requests with fixed contents, as models and as the JSON pages of the list call.
 * The varied requests start from sampleTimeOffRequest() and override single fields, so a change
 * there reaches the others too. Both forms of timeOffPageJson() end in the model's own toJson().
 */
#include "sample_time_off.h"

TimeOffRequestModel sampleTimeOffRequest() {
    TimeOffRequestModel request;
    request.userId = "u-7";
    request.fullName = "Maria Lopez";
    request.aliasName = "Mari";
    request.comment = "Family trip";
    request.startDate = IsoDateTime(QDate(2025, 3, 10), QTime(9, 0), false);
    request.endDate = IsoDateTime(QDate(2025, 3, 12), QTime(17, 0), false);
    request.type = 1;
    request.reason = "Vacation";
    request.status = 1;
    request.priority = 2;
    request.createdBy = "u-7";
    request.createdByName = "Maria Lopez";
    request.createdDate = IsoDateTime(QDate(2025, 3, 1), QTime(8, 0), false);
    return request;
}

// Spelled out here instead of read from toJson(), so a comparison notices a key that the model
// adds, drops or renames. A new key of the record has to be added here as well.
QStringList timeOffRecordKeys() {
    return {"id",
            "userId",
            "fullName",
            "aliasName",
            "avatar",
            "comment",
            "feedBack",
            "startDate",
            "endDate",
            "type",
            "reason",
            "status",
            "priority",
            "isSoftDeleted",
            "supervisorId",
            "supervisorName",
            "totalCount",
            "createdBy",
            "createdByName",
            "createdDate",
            "lastModifiedBy",
            "lastModifiedByName",
            "lastModifiedDate",
            "requestType",
            "startTime",
            "endTime",
            "requestedDate",
            "approvedDate",
            "approvedBy",
            "rejectionReason",
            "totalDays"};
}

QList<TimeOffRequestModel> sampleRequestsInEveryStatus() {
    // A null supervisor or response leaves the field as sampleTimeOffRequest() made it, while ""
    // is a response that is present but empty, as in the row with status 6.
    struct Variation {
        int status;
        int type;
        const char* reason;
        int priority;
        const char* supervisor;
        const char* response;
    };
    const Variation variations[] = {
        {0, 1, "Vacation", 1, nullptr, nullptr},
        {1, 1, "Vacation", 2, "Helen Park", nullptr},
        {2, 2, "Sick Leave", 3, "Marcus Bell", "Checked with the roster"},
        {3, 1, "Vacation", 1, "Grace Whitfield", "Approved, enjoy"},
        {4, 3, "Jury Duty", 2, "Helen Park", "Please pick another week"},
        {5, 3, "Other", 3, "Ravi Menon", "Please confirm the return date"},
        {6, 2, "Sick Leave", 1, nullptr, ""},
        {7, 0, "Union training", 2, "Marcus Bell", nullptr},
        {9, 1, "Vacation", 7, nullptr, nullptr},
    };
    QList<TimeOffRequestModel> requests;
    int n = 0;
    for (const Variation& v : variations) {
        TimeOffRequestModel request = sampleTimeOffRequest();
        request.id = QStringLiteral("r-%1").arg(n);
        request.status = v.status;
        request.type = v.type;
        request.reason = QString::fromUtf8(v.reason);
        request.priority = v.priority;
        // The start moves one day per row and the length cycles through 0, 1 and 2 extra days: row
        // 5 runs from 15 to 17 March, row 6 starts and ends on 16 March. The days are plain
        // numbers within March, so row 20 would ask for 32 March, an invalid date.
        request.startDate = IsoDateTime(QDate(2025, 3, 10 + n), QTime(9, 5), false);
        request.endDate = IsoDateTime(QDate(2025, 3, 10 + n + n % 3), QTime(17, 0), false);
        if (v.supervisor) {
            // The supervisor's id carries the row number, so the same name in two rows, such as
            // Helen Park in rows 1 and 4, comes with different ids.
            request.supervisorId = QStringLiteral("s-%1").arg(n);
            request.supervisorName = QString::fromUtf8(v.supervisor);
        }
        if (v.response) {
            request.feedBack = QString::fromUtf8(v.response);
        }
        requests.append(request);
        ++n;
    }
    return requests;
}

QJsonArray timeOffPageJson(const QList<TimeOffRequestModel>& requests) {
    QJsonArray page;
    for (const TimeOffRequestModel& request : requests) {
        page.append(request.toJson().toObject());
    }
    return page;
}

QJsonArray timeOffPageJson(int count, int totalCount, int firstNumber) {
    QList<TimeOffRequestModel> requests;
    for (int i = 0; i < count; ++i) {
        TimeOffRequestModel request = sampleTimeOffRequest();
        // Numbers run on from firstNumber, so consecutive pages can be built without repeated ids:
        // a count of 2 from 21 gives "p-21" and "p-22". Dates follow the number through addDays(),
        // which crosses month ends; number 21 runs from 22 to 23 April.
        const int number = firstNumber + i;
        request.id = QStringLiteral("p-%1").arg(number);
        request.reason = QStringLiteral("Trip %1").arg(number);
        // The total is the caller's claim and is not checked against count, so a short page can
        // report that more requests exist.
        request.totalCount = totalCount;
        request.startDate = IsoDateTime(QDate(2025, 4, 1).addDays(number), QTime(9, 0), false);
        request.endDate = IsoDateTime(QDate(2025, 4, 2).addDays(number), QTime(17, 0), false);
        requests.append(request);
    }
    return timeOffPageJson(requests);
}
