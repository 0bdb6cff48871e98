#pragma once

#include <QStringList>

#include "models/time_off_request_model.h"

// A new request (no id) of Maria Lopez, user "u-7": Vacation, priority 2, 10 March 2025 09:00 to
// 12 March 2025 17:00 local, comment "Family trip", created 1 March 2025 08:00, no supervisor.
TimeOffRequestModel sampleTimeOffRequest();

// Every key of a time-off record, in the order the kiosk writes them.
QStringList timeOffRecordKeys();
