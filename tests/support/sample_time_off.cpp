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
