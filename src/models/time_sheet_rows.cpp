#include "models/time_sheet_rows.h"

#include <QJsonObject>

#include "utils/json_text.h"
#include "utils/log_categories.h"

TimeSheetRows readTimeSheetRows(const BackendResponse& response) {
    const QJsonObject data = response.data.toObject();
    if (data.value(QLatin1String("success")) != QJsonValue(true)) {
        return TimeSheetRows{
            true, QStringLiteral("Failed to load time sheet data: ") + jsonText(response.data), {}};
    }
    const QJsonValue rows = data.value(QLatin1String("data"));
    if (!rows.isUndefined() && !rows.isNull() && !rows.isArray()) {
        return TimeSheetRows{
            true, QStringLiteral("Error loading time sheet data: the rows are not a list"), {}};
    }
    QJsonArray all = rows.toArray();
    if (all.size() <= kMaxTimeSheetRows) {
        return TimeSheetRows{false, QString(), all};
    }
    qCWarning(lcBackend).noquote()
        << QStringLiteral("The time sheet holds %1 rows; keeping the first %2.")
               .arg(all.size())
               .arg(kMaxTimeSheetRows);
    QJsonArray kept;
    for (qsizetype i = 0; i < kMaxTimeSheetRows; ++i) {
        kept.append(all.at(i));
    }
    return TimeSheetRows{false, QString(), kept};
}
