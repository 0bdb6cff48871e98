/*
 * Turns timesheet rows from JSON into plain values without ever reporting an error: a row or field
 * of the wrong shape becomes an empty value or, for the hours, a flag. The list reader hands each
 * element to the single-row reader, which looks up the keys and lets one helper convert texts and
 * another collect the work labels. Rows share nothing, so a malformed one leaves its neighbours
 * intact.
 */
#include "models/time_sheet_row.h"

#include <QJsonObject>

namespace {

// An empty string is still a text and is returned as a value, so it stays distinct from a missing
// key.
std::optional<QString> textOf(const QJsonValue& value) {
    if (!value.isString()) {
        return std::nullopt;
    }
    return value.toString();
}

QStringList workDoneLabels(const QJsonValue& workDone) {
    if (workDone.isString() && !workDone.toString().isEmpty()) {
        return {workDone.toString()};
    }
    QStringList labels;
    for (const QJsonValue& item : workDone.toArray()) {
        // toObject() gives an empty object for an item that is none, so a bare string in the list
        // has no label and drops out below.
        const QJsonObject entry = item.toObject();
        // An item without a value still counts; only an empty value drops it.
        if (entry.value(QStringLiteral("value")) == QJsonValue(QString())) {
            continue;
        }
        const QString label = entry.value(QStringLiteral("label")).toString();
        if (!label.isEmpty()) {
            labels.append(label);
        }
    }
    return labels;
}

}  // namespace

TimeSheetRow readTimeSheetRow(const QJsonValue& row) {
    const QJsonObject fields = row.toObject();
    const QJsonValue hours = fields.value(QStringLiteral("hours"));
    // A missing key reads as undefined, not as null, so both are tested; a number such as 7.5 is
    // neither and makes the hours unreadable.
    const bool hoursAbsent = hours.isUndefined() || hours.isNull();
    return {
        .startDateTime = textOf(fields.value(QStringLiteral("startDateTime"))),
        .endDateTime = textOf(fields.value(QStringLiteral("endDateTime"))),
        .punchType = textOf(fields.value(QStringLiteral("punchType"))),
        .workDone = workDoneLabels(fields.value(QStringLiteral("workDone"))),
        .siteLocation = textOf(fields.value(QStringLiteral("siteLocation"))),
        .deviceName = textOf(fields.value(QStringLiteral("deviceName"))),
        .hours = textOf(hours),
        .hoursUnreadable = !row.isObject() || (!hoursAbsent && !hours.isString()),
    };
}

QList<TimeSheetRow> readTimeSheetRowList(const QJsonArray& rows) {
    QList<TimeSheetRow> result;
    result.reserve(rows.size());
    for (const QJsonValue& row : rows) {
        result.append(readTimeSheetRow(row));
    }
    return result;
}
