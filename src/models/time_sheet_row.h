#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One punch of the timesheet, read once from the backend's row. A text field is there only when
// the row held a text under its key; a missing key, a null or another type leaves it empty, and
// the views show their own fallback for it.
struct TimeSheetRow {
    // ISO 8601 as sent; a text that is no date is kept as it came.
    std::optional<QString> startDateTime;
    std::optional<QString> endDateTime;
    std::optional<QString> punchType;
    // A non-empty text as its one label, or the labels of a list's items: an item whose "value"
    // is an empty text is left out, and so is an empty label or one that is no text.
    QStringList workDone;
    std::optional<QString> siteLocation;
    std::optional<QString> deviceName;
    // "H:MM" as sent; empty when missing or null.
    std::optional<QString> hours;
    // The row was no object, or its "hours" neither a text nor null: the period's total hours
    // cannot be told.
    bool hoursUnreadable = false;

    bool operator==(const TimeSheetRow&) const = default;
};

// Any value: one that is no object gives a row without texts whose hours are unreadable.
TimeSheetRow readTimeSheetRow(const QJsonValue& row);

QList<TimeSheetRow> readTimeSheetRowList(const QJsonArray& rows);
