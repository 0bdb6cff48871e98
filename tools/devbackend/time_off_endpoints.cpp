/*
 * Answers the time-off calls by turning JSON bodies and URL parameters into a TimeOffRecord or
 * TimeOffQuery, applying the rules for requests, and passing the result to the record functions
 * that run the SQL. Create and update share the same path: readRequestForm reads the fields, the
 * reader's errors are checked, and completeRecord validates the contents and fills in what the
 * client does not decide. That order matters, because fields that failed to read hold placeholders
 * until the check. Malformed input is refused with BadRequest, whereas a broken rule gives a reply
 * with "success" set to false. A change of status bypasses the record functions and updates the
 * row directly.
 */
#include "time_off_endpoints.h"

#include <QJsonArray>
#include <QUrlQuery>

#include "date_texts.h"
#include "employees.h"
#include "json_body.h"
#include "query_numbers.h"
#include "replies.h"
#include "sql.h"
#include "time_off_records.h"

namespace {

// The status given to every new request, and the only one in which updateRequest accepts an edit.
constexpr int kRequested = 1;
// Upper bound, inclusive, for the status in the list URL and for the one set by changeStatus.
constexpr int kHighestStatus = 7;

// Used when the body was readable but its contents break a rule. The reason goes under "message",
// unlike the sign-up replies, which use "messages".
QHttpServerResponse unsuccessful(const QString& reason) {
    return jsonReply(
        QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("message"), reason}});
}

QHttpServerResponse successful(const QString& message, qint64 id) {
    return jsonReply(QJsonObject{{QStringLiteral("success"), true},
                                 {QStringLiteral("message"), message},
                                 {QStringLiteral("id"), id}});
}

// The query texts that the kiosk sends for "no filter".
bool meansNothing(const QString& text) {
    return text.isEmpty() || text == QLatin1String("null") || text == QLatin1String("undefined");
}

// Filters come from two places: the body carries the employee, the date range and possibly a
// status, while the URL carries paging, status, search and sorting. Everything is checked before
// the database is queried.
QHttpServerResponse listRequests(const QSqlDatabase& db, const QHttpServerRequest& request) {
    const JsonBody body = readJsonBody(request);
    if (!body.ok()) {
        return refusal(HttpStatus::BadRequest, body.error);
    }
    FieldReader read(body.object);
    TimeOffQuery query;
    query.userId = read.requiredText(QStringLiteral("userId"));
    query.from = read.optionalDateTime(QStringLiteral("startDate"));
    query.to = read.optionalDateTime(QStringLiteral("endDate"));
    const auto bodyStatus = read.optionalInteger(QStringLiteral("status"));
    if (!read.ok()) {
        return refusal(HttpStatus::BadRequest, read.error());
    }

    const QUrlQuery url = request.query();
    const auto page = queryNumber(request, QStringLiteral("page"), 1, 1, 100000);
    const auto perPage = queryNumber(request, QStringLiteral("perPage"), 10, 1, 100);
    if (!page || !perPage) {
        return refusal(HttpStatus::BadRequest,
                       QStringLiteral("\"page\" and \"perPage\" must be positive numbers."));
    }
    query.page = *page;
    query.perPage = *perPage;

    // The "no filter" texts have to be sorted out before the number is read, since "null" and
    // "undefined" are legitimate here and must not end in a refusal.
    const QString statusText = url.queryItemValue(QStringLiteral("status"));
    if (!meansNothing(statusText)) {
        const auto status = queryNumber(request, QStringLiteral("status"), 0, 0, kHighestStatus);
        if (!status) {
            return refusal(HttpStatus::BadRequest,
                           QStringLiteral("\"status\" must be null or a status code."));
        }
        query.status = *status;
    }
    // Runs after the URL's status has been stored, so the body wins when both are present:
    // status=1 in the URL with 6 in the body filters on 6.
    if (bodyStatus) {
        query.status = static_cast<int>(*bodyStatus);
    }
    // Full decoding turns "50%25" back into "50%", so the search compares the characters the user
    // typed. The words "null" and "undefined" cannot be searched for, as they count as no filter.
    const QString search = url.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
    query.search = meansNothing(search) ? QString() : search;

    const QString sort = url.queryItemValue(QStringLiteral("sort"));
    if (!sort.isEmpty() && sort != QLatin1String("asc") && sort != QLatin1String("desc")) {
        return refusal(HttpStatus::BadRequest, QStringLiteral("\"sort\" must be asc or desc."));
    }
    // Anything but "asc" sorts descending, which after the check above means "desc" or a missing
    // value. Without parameters the list therefore starts with the latest start date.
    query.descending = sort != QLatin1String("asc");
    const QString sortColumn = url.queryItemValue(QStringLiteral("sortColumn"));
    // The name is translated to a stored column here because listTimeOffRecords places it directly
    // in the SQL text. A null result means the name is unknown and must not get that far.
    query.sortColumn =
        timeOffSortColumn(sortColumn.isEmpty() ? QStringLiteral("startDate") : sortColumn);
    if (query.sortColumn.isNull()) {
        return refusal(HttpStatus::BadRequest,
                       QStringLiteral("\"sortColumn\" names no sortable field."));
    }

    // The total is repeated in each record, since the reply is a bare array. A page beyond the
    // last match is an empty array and so carries no total.
    const TimeOffPage found = listTimeOffRecords(db, query);
    QJsonArray list;
    for (const TimeOffRecord& record : found.records) {
        list.append(timeOffJson(record, found.totalCount));
    }
    return jsonReply(list);
}

// Reads the members that a create and an update share into the record.
void readRequestForm(FieldReader& read, TimeOffRecord& record) {
    // Failures are collected in the reader instead of being returned, so the caller must check
    // read.ok() before it uses the record.
    record.userId = read.requiredText(QStringLiteral("userId"));
    record.startDate = read.requiredDateTime(QStringLiteral("startDate"));
    record.endDate = read.requiredDateTime(QStringLiteral("endDate"));
    // The 0 only fills the field until the caller checks the reader. It must not be taken for a
    // detected error: 0 is a leave type that refusalOf accepts, so a missing type is caught by the
    // reader alone.
    record.type = static_cast<int>(read.requiredInteger(QStringLiteral("type")).value_or(0));
    record.priority =
        static_cast<int>(read.requiredInteger(QStringLiteral("priority")).value_or(0));
    record.supervisorId = read.optionalText(QStringLiteral("supervisorId"));
    record.reason = read.optionalText(QStringLiteral("reason"));
    record.comment = read.optionalText(QStringLiteral("comment"));
    // Only type-checked: the backend decides the supervisor's name and the status itself.
    read.optionalText(QStringLiteral("supervisorName"));
    read.optionalInteger(QStringLiteral("status"));
    record.fullName = read.optionalText(QStringLiteral("fullName"));
    record.createdBy = read.optionalText(QStringLiteral("createdBy"));
    record.createdByName = read.optionalText(QStringLiteral("createdByName"));
}

// Why the backend refuses the request's contents, if it does.
std::optional<QString> refusalOf(const TimeOffRecord& record) {
    // Equal start and end moments pass, and calendarDays counts such a request as one day.
    if (record.endDate < record.startDate) {
        return QStringLiteral("The end date is before the start date.");
    }
    // Type 0 is allowed and gets the text "Other" from leaveTypeText, while priorities start at 1.
    if (record.type < 0 || record.type > 3) {
        return QStringLiteral("The leave type is not known.");
    }
    if (record.priority < 1 || record.priority > 3) {
        return QStringLiteral("The priority must be 1, 2 or 3.");
    }
    return std::nullopt;
}

// The supervisor's name as the backend knows it, or nothing for an unknown supervisor.
std::optional<QString> supervisorName(const QSqlDatabase& db, const QString& supervisorId) {
    QSqlQuery query =
        runSql(db, QStringLiteral("SELECT name FROM supervisors WHERE id = ?"), {supervisorId});
    // Keeps "no such supervisor" apart from a supervisor whose name is empty. The caller refuses
    // the request only in the first case.
    if (!query.next()) {
        return std::nullopt;
    }
    return query.value(0).toString();
}

// Fills what the backend decides itself; the refusal text when the request cannot be kept.
std::optional<QString> completeRecord(const QSqlDatabase& db, const QJsonObject& body,
                                      TimeOffRecord& record) {
    // The checks that need no database come first. They also guarantee a type from 0 to 3 before
    // the default reason is derived from it.
    if (auto refused = refusalOf(record)) {
        return refused;
    }
    const auto employee = findEmployeeByUserId(db, record.userId);
    if (!employee) {
        return QStringLiteral("The employee is not known.");
    }
    // Without a supervisor id the name stays null and is stored as NULL. With an id, the name
    // comes from the supervisors table, so the two cannot disagree when the record is saved.
    record.supervisorName = QString();
    if (!record.supervisorId.isNull()) {
        const auto name = supervisorName(db, record.supervisorId);
        if (!name) {
            return QStringLiteral("The supervisor is not known.");
        }
        record.supervisorName = *name;
    }
    // Only a missing reason is replaced, for example by "Sick Leave" for type 2. An empty text
    // sent by the client is kept, whereas an empty full name below is replaced by the employee's.
    if (record.reason.isNull()) {
        record.reason = leaveTypeText(record.type);
    }
    if (record.comment.isNull()) {
        record.comment = QStringLiteral("");
    }
    if (record.fullName.isEmpty()) {
        record.fullName = employee->fullName();
    }
    record.aliasName = employee->aliasName;
    record.avatar = employee->avatar;
    record.totalDays = calendarDays(record.startDate, record.endDate);
    // Read from the raw body without type checking: a missing member or one that is not a boolean
    // counts as false.
    record.fromKiosk = body.value(QStringLiteral("isShiftloom")).toBool();
    return std::nullopt;
}

// Creates a request in the requested status, whatever status the body contains.
QHttpServerResponse addRequest(const QSqlDatabase& db, const QHttpServerRequest& request) {
    const JsonBody body = readJsonBody(request);
    if (!body.ok()) {
        return refusal(HttpStatus::BadRequest, body.error);
    }
    FieldReader read(body.object);
    TimeOffRecord record;
    readRequestForm(read, record);
    if (!read.ok()) {
        return refusal(HttpStatus::BadRequest, read.error());
    }
    // Must run before the creator's name is defaulted below, because that default uses the full
    // name which completeRecord may have just filled in.
    if (auto refused = completeRecord(db, body.object, record)) {
        return unsuccessful(*refused);
    }
    const QDateTime now = DateTexts::wallClockNow();
    record.status = kRequested;
    // A request without a creator counts as created by the employee it is for.
    if (record.createdBy.isEmpty()) {
        record.createdBy = record.userId;
    }
    if (record.createdByName.isEmpty()) {
        record.createdByName = record.fullName;
    }
    // Both dates take the same clock reading, so they are equal on a new request.
    record.createdDate = now;
    record.requestedDate = now;
    const qint64 id = insertTimeOffRecord(db, record);
    return successful(QStringLiteral("Time-off request created."), id);
}

// Loads the stored request, checks that it may be edited, and copies only the editable fields onto
// it.
QHttpServerResponse updateRequest(const QSqlDatabase& db, const QHttpServerRequest& request) {
    const JsonBody body = readJsonBody(request);
    if (!body.ok()) {
        return refusal(HttpStatus::BadRequest, body.error);
    }
    FieldReader read(body.object);
    const auto id = read.requiredInteger(QStringLiteral("id"));
    TimeOffRecord edited;
    readRequestForm(read, edited);
    if (!read.ok()) {
        return refusal(HttpStatus::BadRequest, read.error());
    }

    // Opened before the stored row is read, so that the ownership and status checks and the write
    // belong to one unit. Each early return below leaves it uncommitted, and the destructor rolls
    // back.
    Transaction transaction(db);
    auto stored = findTimeOffRecord(db, *id);
    if (!stored) {
        return refusal(HttpStatus::NotFound, QStringLiteral("No time-off request has that id."));
    }
    // The employee in the body has to match the stored one, so an edit cannot move a request to
    // somebody else.
    if (stored->userId != edited.userId) {
        return unsuccessful(QStringLiteral("This request belongs to another employee."));
    }
    if (stored->status != kRequested) {
        return unsuccessful(
            QStringLiteral("Only a request that is still requested can be edited."));
    }
    // Works on the edited copy, so the stored record is still unchanged if the contents are
    // refused.
    if (auto refused = completeRecord(db, body.object, edited)) {
        return unsuccessful(*refused);
    }
    // A reference to the loaded record, not a copy. Fields that are not assigned below, such as
    // the status, the creator, the employee's stored name and avatar, and fromKiosk, keep their
    // values when the whole row is written back.
    TimeOffRecord& record = *stored;
    record.startDate = edited.startDate;
    record.endDate = edited.endDate;
    record.type = edited.type;
    record.priority = edited.priority;
    record.reason = edited.reason;
    record.comment = edited.comment;
    record.supervisorId = edited.supervisorId;
    record.supervisorName = edited.supervisorName;
    record.totalDays = edited.totalDays;
    // The employee named in the body is recorded as the editor. The name is the one sent, or the
    // employee's own if none was.
    record.lastModifiedBy = edited.userId;
    record.lastModifiedByName = edited.fullName;
    record.lastModifiedDate = DateTexts::wallClockNow();
    updateTimeOffRecord(db, record);
    transaction.commit();
    return successful(QStringLiteral("Time-off request updated."), record.id);
}

// Any status code may be set here; the kiosk uses it to withdraw (status 6).
QHttpServerResponse changeStatus(const QSqlDatabase& db, const QHttpServerRequest& request) {
    const JsonBody body = readJsonBody(request);
    if (!body.ok()) {
        return refusal(HttpStatus::BadRequest, body.error);
    }
    FieldReader read(body.object);
    const auto id = read.requiredInteger(QStringLiteral("id"));
    const auto status = read.requiredInteger(QStringLiteral("status"));
    const QString notes = read.optionalText(QStringLiteral("notes"));
    if (!read.ok()) {
        return refusal(HttpStatus::BadRequest, read.error());
    }
    // Only the range is checked. The current status plays no part, so a move from any code to any
    // other is accepted.
    if (*status < 0 || *status > kHighestStatus) {
        return refusal(HttpStatus::BadRequest,
                       QStringLiteral("\"status\" must be a status code from 0 to 7."));
    }
    // One statement does the whole change without loading the record first. Notes are overwritten
    // each time, so leaving them out sets status_notes to NULL. The modification date changes, but
    // the modifier's id and name do not.
    QSqlQuery query =
        runSql(db,
               QStringLiteral("UPDATE time_off_requests SET status = ?, "
                              "status_notes = ?, last_modified_date = ? WHERE id = ?"),
               {*status, nullableText(notes), DateTexts::isoText(DateTexts::wallClockNow()), *id});
    // SQLite counts the rows matched by the WHERE clause, even if the new values equal the old
    // ones. Zero therefore means that the id does not exist, not that nothing changed.
    if (query.numRowsAffected() == 0) {
        return refusal(HttpStatus::NotFound, QStringLiteral("No time-off request has that id."));
    }
    return successful(QStringLiteral("Status updated."), *id);
}

QHttpServerResponse supervisors(const QSqlDatabase& db) {
    // Each "value" is the id that completeRecord looks up when a request names its supervisor, and
    // "label" is the name stored with that request.
    QSqlQuery query =
        runSql(db, QStringLiteral("SELECT id, name, avatar FROM supervisors ORDER BY name"));
    QJsonArray list;
    while (query.next()) {
        list.append(QJsonObject{{QStringLiteral("value"), query.value(0).toString()},
                                {QStringLiteral("label"), query.value(1).toString()},
                                {QStringLiteral("avatar"), query.value(2).toString()}});
    }
    return jsonReply(list);
}

}  // namespace

// The list is a POST because its filters arrive partly in a JSON body. The change of status is the
// one call that uses PUT.
void addTimeOffEndpoints(RouteTable& routes, QSqlDatabase db) {
    using Method = QHttpServerRequest::Method;
    routes.add(QStringLiteral("/BookTimeOff/GetAllBookTimeOff"), Method::Post, Access::Bearer,
               [db](const QHttpServerRequest& request) { return listRequests(db, request); });
    routes.add(QStringLiteral("/BookTimeOff/AddBookTimeOff"), Method::Post, Access::Bearer,
               [db](const QHttpServerRequest& request) { return addRequest(db, request); });
    routes.add(QStringLiteral("/BookTimeOff/UpdateBookTimeOff"), Method::Post, Access::Bearer,
               [db](const QHttpServerRequest& request) { return updateRequest(db, request); });
    routes.add(QStringLiteral("/BookTimeOff/UpdateBookTimeOffStatus"), Method::Put, Access::Bearer,
               [db](const QHttpServerRequest& request) { return changeStatus(db, request); });
    routes.add(QStringLiteral("/BookTimeOff/GetSupervisors"), Method::Get, Access::Bearer,
               [db](const QHttpServerRequest&) { return supervisors(db); });
}
