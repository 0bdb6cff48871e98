/*
 * Answers a POST for one employee's shifts in a period with a JSON array, one object per shift.
 * The handler checks the body and the paging numbers before it touches the database, then finds
 * the employee, runs one SELECT and turns each result row into JSON. The row builder reads columns
 * by position, so the column order of the SELECT and the indices used there must change together.
 */
#include "timesheet_endpoints.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "date_texts.h"
#include "employees.h"
#include "json_body.h"
#include "query_numbers.h"
#include "replies.h"
#include "sql.h"

namespace {

// A null text leaves the key out of the row; an empty text that is not null is still sent as "".
void insertIfPresent(QJsonObject& row, const QString& key, const QString& text) {
    if (!text.isNull()) {
        row.insert(key, text);
    }
}

// An open shift has no "endDateTime" and no "hours".
QJsonObject timesheetRow(const Employee& employee, const QSqlQuery& query) {
    const auto start = DateTexts::parseIso(query.value(1).toString());
    const auto end =
        query.value(2).isNull() ? std::nullopt : DateTexts::parseIso(query.value(2).toString());
    QJsonObject row{
        {QStringLiteral("id"), query.value(0).toLongLong()},
        {QStringLiteral("userId"), employee.userId},
        {QStringLiteral("employeeName"), employee.fullName()},
        {QStringLiteral("startDateTime"), DateTexts::isoText(start.value_or(QDateTime()))},
        {QStringLiteral("punchType"), query.value(3).toString()},
        {QStringLiteral("workDone"),
         QJsonDocument::fromJson(query.value(5).toString().toUtf8()).array()},
    };
    // Both times must parse, so an end that cannot be read gives the same row as an open shift.
    if (start && end) {
        row.insert(QStringLiteral("endDateTime"), DateTexts::isoText(*end));
        // Integer division drops the odd seconds: 09:00:00 to 17:30:59 is 30659 s, which gives 510
        // minutes.
        row.insert(QStringLiteral("hours"), DateTexts::hoursText(start->secsTo(*end) / 60));
    }
    insertIfPresent(row, QStringLiteral("shiftType"), columnText(query, 4));
    insertIfPresent(row, QStringLiteral("siteLocation"), columnText(query, 6));
    insertIfPresent(row, QStringLiteral("deviceName"), columnText(query, 7));
    insertIfPresent(row, QStringLiteral("SelfieInUrl"), columnText(query, 8));
    insertIfPresent(row, QStringLiteral("SelfieOutUrl"), columnText(query, 9));
    return row;
}

QHttpServerResponse timesheet(const QSqlDatabase& db, const QHttpServerRequest& request) {
    const JsonBody body = readJsonBody(request);
    if (!body.ok()) {
        return refusal(HttpStatus::BadRequest, body.error);
    }
    FieldReader read(body.object);
    const QString userId = read.requiredText(QStringLiteral("userId"));
    const QDateTime from = read.requiredDateTime(QStringLiteral("startDateTime"));
    const QDateTime to = read.requiredDateTime(QStringLiteral("endDateTime"));
    // One check covers the three reads above, so none of their values may be used before it.
    if (!read.ok()) {
        return refusal(HttpStatus::BadRequest, read.error());
    }
    // Equal times pass: the query includes both bounds and then finds shifts that start at that
    // very moment.
    if (to < from) {
        return refusal(HttpStatus::BadRequest,
                       QStringLiteral("\"endDateTime\" is before \"startDateTime\"."));
    }
    const auto page = queryNumber(request, QStringLiteral("page"), 1, 1, 100000);
    const auto perPage = queryNumber(request, QStringLiteral("perPage"), 20, 1, 100);
    if (!page || !perPage) {
        return refusal(HttpStatus::BadRequest,
                       QStringLiteral("\"page\" and \"perPage\" must be positive numbers."));
    }

    const auto employee = findEmployeeByUserId(db, userId);
    // An unknown user gets the same empty array as an employee without shifts in the period.
    if (!employee) {
        return jsonReply(QJsonArray{});
    }
    // The id breaks ties between shifts with the same start, which keeps their order fixed from
    // one page to the next. Page 3 with 20 per page skips (3 - 1) * 20 = 40 rows.
    QSqlQuery query = runSql(
        db,
        QStringLiteral("SELECT id, start_date_time, end_date_time, punch_type, shift_type, "
                       "work_done_items, site_location, device_name, selfie_in_url, "
                       "selfie_out_url FROM shifts WHERE employee_id = ? AND start_date_time >= ? "
                       "AND start_date_time <= ? ORDER BY start_date_time DESC, id DESC "
                       "LIMIT ? OFFSET ?"),
        {employee->id, DateTexts::isoText(from), DateTexts::isoText(to), *perPage,
         (*page - 1) * *perPage});
    QJsonArray rows;
    while (query.next()) {
        rows.append(timesheetRow(*employee, query));
    }
    return jsonReply(rows);
}

}  // namespace

// The lambda holds its own copy of db, a handle to the same connection, so the route does not
// depend on the caller's variable.
void addTimesheetEndpoints(RouteTable& routes, QSqlDatabase db) {
    routes.add(QStringLiteral("/TimeSheet/GetAllTimeSheets"), QHttpServerRequest::Method::Post,
               Access::Bearer,
               [db](const QHttpServerRequest& request) { return timesheet(db, request); });
}
