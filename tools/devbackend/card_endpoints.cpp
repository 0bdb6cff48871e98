/*
 * Answers card lookups and records punches in the SQLite database. Both handlers read their fields
 * through a FieldReader, answer BadRequest when the body is malformed, and then find the employee
 * by card. An unknown card or a punch that contradicts the current state is answered through
 * refusedWith(). An accepted punch first opens or closes a row in shifts and then adds a row to
 * punches that points at it, both inside one transaction. The routes hold copies of one
 * QSqlDatabase handle, so they share its connection and must run on the thread that opened it.
 */
#include "card_endpoints.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "date_texts.h"
#include "employees.h"
#include "json_body.h"
#include "replies.h"
#include "sql.h"

namespace {

// Refusals of a known request shape: 200 with "success" false and the reason first in "errors".
QHttpServerResponse refusedWith(const QString& reason) {
    return jsonReply(QJsonObject{{QStringLiteral("success"), false},
                                 {QStringLiteral("errors"), QJsonArray{reason}}});
}

QHttpServerResponse cardNotFound() {
    return refusedWith(QStringLiteral("Card not found"));
}

// Builds the answer to a card check from the stored employee and the shift found open, if any.
// "isClockIn" is true when no shift is open, which is the same value punch() would accept next for
// this employee; "startDateTime" is null in that case.
QJsonObject employeeRecord(const Employee& employee, const std::optional<Shift>& openShift) {
    // The type of the open shift goes before the employee's own. If the employee has "Day" and the
    // open shift "Night", the answer says "Night"; an open shift without a type falls back to
    // "Day".
    const QString shiftType =
        openShift && !openShift->shiftType.isEmpty() ? openShift->shiftType : employee.shiftType;
    return QJsonObject{
        {QStringLiteral("success"), true},
        {QStringLiteral("errors"), QJsonArray{}},
        {QStringLiteral("cardId"), employee.cardId},
        {QStringLiteral("userId"), employee.userId},
        {QStringLiteral("isClockIn"), !openShift.has_value()},
        {QStringLiteral("shiftType"), textOrNull(shiftType)},
        {QStringLiteral("siteLocation"), textOrNull(employee.siteLocation)},
        {QStringLiteral("employeeName"), employee.fullName()},
        {QStringLiteral("jobDescription"), textOrNull(employee.jobDescription)},
        {QStringLiteral("avatar"), employee.avatar},
        {QStringLiteral("workDone"), textOrNull(employee.workDone)},
        {QStringLiteral("startDateTime"), openShift
                                              ? QJsonValue(DateTexts::recordText(openShift->start))
                                              : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("payMethod"), textOrNull(employee.payMethod)},
    };
}

QHttpServerResponse checkCard(const QSqlDatabase& db, const QHttpServerRequest& request) {
    const JsonBody body = readJsonBody(request);
    if (!body.ok()) {
        return refusal(HttpStatus::BadRequest, body.error);
    }
    FieldReader read(body.object);
    const QString cardId = read.requiredText(QStringLiteral("cardId")).trimmed();
    // The value is dropped; the call is here so that a "dateTime" that is not a text makes the
    // request fail.
    read.optionalText(QStringLiteral("dateTime"));
    if (!read.ok()) {
        return refusal(HttpStatus::BadRequest, read.error());
    }
    const auto employee = findEmployeeByCard(db, cardId);
    if (!employee) {
        return cardNotFound();
    }
    return jsonReply(employeeRecord(*employee, findOpenShift(db, employee->id)));
}

// The members of a punch body that the backend keeps in columns of its own.
struct Punch {
    // Trimmed before it is stored here, so the lookup and the punches row use the same text.
    QString cardId;
    bool isClockIn = false;
    QDateTime dateTime;
    QString puchType;
    QString workDone;
    QString siteLocation;
    QString deviceName;
    // The picture for this punch's direction: "SelfieInUrl" when clocking in, "SelfieOutUrl" when
    // clocking out.
    QString selfieUrl;
};

// Keeps the punch beside the shift it changed. The shift row must exist first, since shift_id is a
// foreign key. date_time is the time the request gave, while received_at is this machine's clock,
// so the two may differ. The compact copy of the body also preserves members that have no column
// of their own.
void recordPunch(const QSqlDatabase& db, qint64 shiftId, const Punch& punch,
                 const QJsonObject& body) {
    runSql(db,
           QStringLiteral("INSERT INTO punches (shift_id, card_id, is_clock_in, puch_type, "
                          "work_done, site_location, device_name, date_time, selfie_url, body, "
                          "received_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {shiftId, punch.cardId, punch.isClockIn ? 1 : 0, nullableText(punch.puchType),
            nullableText(punch.workDone), nullableText(punch.siteLocation),
            nullableText(punch.deviceName), DateTexts::isoText(punch.dateTime),
            nullableText(punch.selfieUrl),
            QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)),
            DateTexts::isoText(DateTexts::wallClockNow())});
}

// Inserts a shift with no end and returns its id for the punches row. The punch type must be 'in',
// because findOpenShift() filters on it and would otherwise miss the shift at clock-out.
qint64 openShift(const QSqlDatabase& db, const Employee& employee, const Punch& punch) {
    Shift shift;
    shift.employeeId = employee.id;
    shift.start = punch.dateTime;
    shift.punchType = QStringLiteral("in");
    shift.shiftType = punch.puchType;
    shift.siteLocation = punch.siteLocation;
    shift.deviceName = punch.deviceName;
    shift.selfieInUrl = punch.selfieUrl;
    return insertShift(db, shift);
}

// Setting end_date_time is what closes the shift: findOpenShift() no longer returns it afterwards.
// The site and device of the clock-out replace those of the clock-in, which stay readable in the
// earlier punches row. The shift type, start and clock-in picture are left alone.
void closeShift(const QSqlDatabase& db, const Shift& shift, const Punch& punch) {
    runSql(db,
           QStringLiteral("UPDATE shifts SET end_date_time = ?, punch_type = 'out', "
                          "work_done_items = ?, site_location = ?, device_name = ?, "
                          "selfie_out_url = ? WHERE id = ?"),
           {DateTexts::isoText(punch.dateTime),
            QString::fromUtf8(
                QJsonDocument(workDoneItems(punch.workDone)).toJson(QJsonDocument::Compact)),
            nullableText(punch.siteLocation), nullableText(punch.deviceName),
            nullableText(punch.selfieUrl), shift.id});
}

// Validates the whole body before touching the database, then lets the open shift decide whether
// the punch fits: clocking in needs none open, clocking out needs one.
QHttpServerResponse punch(const QSqlDatabase& db, const QHttpServerRequest& request) {
    const JsonBody body = readJsonBody(request);
    if (!body.ok()) {
        return refusal(HttpStatus::BadRequest, body.error);
    }
    FieldReader read(body.object);
    Punch punch;
    punch.cardId = read.requiredText(QStringLiteral("cardId")).trimmed();
    punch.isClockIn = read.requiredBool(QStringLiteral("isClockIn"));
    punch.dateTime = read.requiredDateTime(QStringLiteral("dateTime"));
    punch.puchType = read.optionalText(QStringLiteral("puchType"));
    punch.workDone = read.optionalText(QStringLiteral("workDone"));
    punch.siteLocation = read.optionalText(QStringLiteral("siteLocation"));
    punch.deviceName = read.optionalText(QStringLiteral("deviceName"));
    const QString selfieIn = read.optionalText(QStringLiteral("SelfieInUrl"));
    const QString selfieOut = read.optionalText(QStringLiteral("SelfieOutUrl"));
    // One check covers all the reads above, since the reader remembers a failure and the later
    // reads still return placeholder values.
    if (!read.ok()) {
        return refusal(HttpStatus::BadRequest, read.error());
    }
    punch.selfieUrl = punch.isClockIn ? selfieIn : selfieOut;

    // Starts before the lookups so that the state they see and the writes based on it belong
    // together. The refusals below return before anything has been written.
    Transaction transaction(db);
    const auto employee = findEmployeeByCard(db, punch.cardId);
    if (!employee) {
        return cardNotFound();
    }
    const auto open = findOpenShift(db, employee->id);
    qint64 shiftId = 0;
    if (punch.isClockIn) {
        if (open) {
            return refusedWith(QStringLiteral("Employee is already clocked in."));
        }
        shiftId = openShift(db, *employee, punch);
    } else {
        if (!open) {
            return refusedWith(QStringLiteral("Employee is not clocked in."));
        }
        // Both times are wall-clock values in the same form, so they compare directly. Equal times
        // pass: in at 08:00:00 and out at 08:00:00 gives a shift of zero length.
        if (punch.dateTime < open->start) {
            return refusedWith(QStringLiteral("The clock-out time is before the clock-in time."));
        }
        closeShift(db, *open, punch);
        shiftId = open->id;
    }
    // Comes after the branch because only then is shiftId known, either newly inserted or taken
    // from the shift just closed.
    recordPunch(db, shiftId, punch, body.object);
    transaction.commit();
    return jsonReply(QJsonObject{
        {QStringLiteral("success"), true},
        {QStringLiteral("message"),
         punch.isClockIn ? QStringLiteral("Clocked in.") : QStringLiteral("Clocked out.")},
    });
}

}  // namespace

void addCardEndpoints(RouteTable& routes, QSqlDatabase db) {
    routes.add(QStringLiteral("/Auth/CardCheck"), QHttpServerRequest::Method::Post, Access::Open,
               [db](const QHttpServerRequest& request) { return checkCard(db, request); });
    routes.add(QStringLiteral("/Auth/CardAccess"), QHttpServerRequest::Method::Post, Access::Open,
               [db](const QHttpServerRequest& request) { return punch(db, request); });
}
