#pragma once

#include <QJsonArray>
#include <QList>
#include <QStringList>

#include "models/time_off_request_model.h"

// A new request (no id) of Maria Lopez, user "u-7": Vacation, priority 2, 10 March 2025 09:00 to
// 12 March 2025 17:00 local, comment "Family trip", created 1 March 2025 08:00, no supervisor.
TimeOffRequestModel sampleTimeOffRequest();

// Every key of a time-off record, in the order the kiosk writes them.
QStringList timeOffRecordKeys();

// One request in each status the kiosk knows (0 to 7) and one in a status it does not (9), with
// ids "r-0" .. "r-8", the leave types, priorities, supervisors and responses varied.
QList<TimeOffRequestModel> sampleRequestsInEveryStatus();

// count requests of Maria's (ids "p-<n>"), each reporting totalCount, as the list call answers.
QJsonArray timeOffPageJson(int count, int totalCount, int firstNumber = 1);
QJsonArray timeOffPageJson(const QList<TimeOffRequestModel>& requests);
