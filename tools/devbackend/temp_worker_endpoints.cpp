/*
 * Serves two endpoints for agency workers: one registers a worker as an employee, the other lists
 * the agencies that can be named in a registration. A sign-up moves from the JSON reader through
 * the content checks to a transaction that looks for the phone number and inserts the employee.
 * Bodies that cannot be read get a BadRequest refusal, while readable but unacceptable contents
 * get a reply with "success" set to false. The handlers share nothing but the database connection.
 */
#include "temp_worker_endpoints.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QUuid>

#include "date_texts.h"
#include "employees.h"
#include "json_body.h"
#include "replies.h"
#include "sql.h"

namespace {

// Refusals of sign-up carry their reason in "messages", the key the kiosk shows.
QHttpServerResponse signUpRefused(const QString& reason) {
    return jsonReply(
        QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("messages"), reason}});
}

// Compares the code as text, even for agencies whose code goes out to the client as a number.
bool agencyExists(const QSqlDatabase& db, const QString& code) {
    QSqlQuery query = runSql(db, QStringLiteral("SELECT 1 FROM agencies WHERE code = ?"), {code});
    return query.next();
}

// Binds the same digits twice because sign-up also stores the phone number as the card id. Digits
// that already serve as somebody's card id are therefore refused, even if no employee has that
// phone number.
bool phoneTaken(const QSqlDatabase& db, const QString& digits) {
    QSqlQuery query =
        runSql(db, QStringLiteral("SELECT 1 FROM employees WHERE phone_number = ? OR card_id = ?"),
               {digits, digits});
    return query.next();
}

QHttpServerResponse signUp(const QSqlDatabase& db, const QHttpServerRequest& request) {
    const JsonBody body = readJsonBody(request);
    if (!body.ok()) {
        return refusal(HttpStatus::BadRequest, body.error);
    }
    FieldReader read(body.object);
    // Names are trimmed before the emptiness check below, so a name made only of spaces is
    // refused. The phone number is not trimmed, so a space in front of the digits makes it fail
    // the pattern.
    const QString firstName = read.requiredText(QStringLiteral("firstName")).trimmed();
    const QString lastName = read.requiredText(QStringLiteral("lastName")).trimmed();
    const QString phoneNumber = read.requiredText(QStringLiteral("phoneNumber"));
    const QString companyCode = read.optionalText(QStringLiteral("companyCode"));
    if (!read.ok()) {
        return refusal(HttpStatus::BadRequest, read.error());
    }
    if (firstName.isEmpty() || lastName.isEmpty()) {
        return signUpRefused(QStringLiteral("First and last name are required."));
    }
    static const QRegularExpression tenDigits(QStringLiteral("^[0-9]{10}$"));
    if (!tenDigits.match(phoneNumber).hasMatch()) {
        return signUpRefused(QStringLiteral("The phone number must be exactly 10 digits."));
    }
    // A null code skips the lookup and registers the worker without an agency. An empty text that
    // is not null is looked up like any other code.
    if (!companyCode.isNull() && !agencyExists(db, companyCode)) {
        return signUpRefused(QStringLiteral("The agency is not known."));
    }

    // The lookup and the insert share one transaction, so they stand or fall together. The early
    // return for a taken number leaves without a commit, and the destructor then rolls back.
    Transaction transaction(db);
    if (phoneTaken(db, phoneNumber)) {
        return signUpRefused(QStringLiteral("This phone number is already registered."));
    }
    Employee worker;
    // The id has to be set before the avatar, whose file name is built from it, and it is also
    // returned to the client in the reply.
    worker.userId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    worker.cardId = phoneNumber;
    worker.firstName = firstName;
    worker.lastName = lastName;
    worker.aliasName = firstName;
    worker.jobDescription = QStringLiteral("Temporary Worker");
    worker.payMethod = QStringLiteral("Hourly");
    worker.avatar = worker.userId + QStringLiteral(".png");
    worker.isTempWorker = true;
    insertEmployee(db, worker, phoneNumber, companyCode, DateTexts::wallClockNow());
    transaction.commit();
    return jsonReply(QJsonObject{
        {QStringLiteral("success"), true},
        {QStringLiteral("messages"), QStringLiteral("Registration successful.")},
        {QStringLiteral("userId"), worker.userId},
    });
}

// Agencies by name; a numeric code travels as a JSON number.
QHttpServerResponse agencies(const QSqlDatabase& db) {
    QSqlQuery query =
        runSql(db, QStringLiteral("SELECT code, name, code_is_number FROM agencies ORDER BY name"));
    QJsonArray list;
    while (query.next()) {
        // A code stored as "42" goes out as the number 42 when code_is_number is set and as the
        // text "42" otherwise. The flag must only mark codes that parse as integers, since
        // toLongLong yields 0 for other text.
        const QString code = query.value(0).toString();
        const QJsonValue codeValue =
            query.value(2).toBool() ? QJsonValue(code.toLongLong()) : QJsonValue(code);
        list.append(QJsonObject{{QStringLiteral("companyCode"), codeValue},
                                {QStringLiteral("companyName"), query.value(1).toString()}});
    }
    return jsonReply(list);
}

}  // namespace

// Each handler captures its own copy of the QSqlDatabase handle. Such copies refer to the same
// underlying connection, so the handlers can outlive this call's parameter.
void addTempWorkerEndpoints(RouteTable& routes, QSqlDatabase db) {
    routes.add(QStringLiteral("/Identity/TempWorkerSecureSignUp"), QHttpServerRequest::Method::Post,
               Access::Bearer,
               [db](const QHttpServerRequest& request) { return signUp(db, request); });
    routes.add(QStringLiteral("/CRMCompany/GetAllCompanyTypesSelect/TempWorkerProvider"),
               QHttpServerRequest::Method::Get, Access::Bearer,
               [db](const QHttpServerRequest&) { return agencies(db); });
}
