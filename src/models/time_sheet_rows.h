#pragma once

#include <QList>
#include <QString>

#include "models/backend_response.h"
#include "models/capped_list.h"
#include "models/time_sheet_row.h"

// The rows of the current period as the clock screen holds them, read from the answer of the
// timesheet fetch.
struct TimeSheetRows {
    // The fetch failed, or its answer was not a list: not the same as a period without punches.
    bool failed = false;
    // When failed: the line for the debug console (no token, no card number).
    QString failure;
    // At most kMaxTimeSheetRows, in the order the backend sent them; empty when failed.
    QList<TimeSheetRow> rows;
};

// Logs a line when it had to cut the list.
TimeSheetRows readTimeSheetRows(const BackendResponse& response);
