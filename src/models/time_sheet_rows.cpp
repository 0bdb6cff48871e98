/*
 * Decides whether a timesheet answer is usable before any row is read: first the success flag,
 * then the shape of the list, and last the cut to the maximum and the conversion.
 */
#include "models/time_sheet_rows.h"

#include <QJsonObject>

#include "models/capped_list.h"
#include "utils/json_text.h"

TimeSheetRows readTimeSheetRows(const BackendResponse& response) {
    const QJsonObject data = response.data.toObject();
    // Only the JSON boolean true passes; 1, "true", a missing flag or an answer that is no object
    // all count as failure.
    if (data.value(QLatin1String("success")) != QJsonValue(true)) {
        return TimeSheetRows{
            true, QStringLiteral("Failed to load time sheet data: ") + jsonText(response.data), {}};
    }
    const QJsonValue rows = data.value(QLatin1String("data"));
    // A missing or null list passes, and toArray() then makes it a period without rows.
    if (!rows.isUndefined() && !rows.isNull() && !rows.isArray()) {
        return TimeSheetRows{
            true, QStringLiteral("Error loading time sheet data: the rows are not a list"), {}};
    }
    return TimeSheetRows{false, QString(),
                         readTimeSheetRowList(cappedList(rows.toArray(), kMaxTimeSheetRows,
                                                         QStringLiteral("time sheet")))};
}
