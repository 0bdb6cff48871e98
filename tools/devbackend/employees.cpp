/*
 * Reads and writes the employees and shifts tables. The two employee lookups share one column list
 * and one row reader, while the inserts bind their values in column order and return the new row's
 * id. Shift times are stored as isoText() and read back with parseIso(). A shift counts as open
 * while its end is NULL, a rule that insertShift() and findOpenShift() both depend on.
 */
#include "employees.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "date_texts.h"
#include "sql.h"

namespace {

// The order is a contract with employeeFrom(), which reads by position from 0 (id) to 12
// (is_temp_worker). A column inserted in the middle would shift the fields after it.
const QString kEmployeeColumns = QStringLiteral(
    "id, user_id, card_id, first_name, last_name, alias_name, job_description, shift_type, "
    "pay_method, site_location, avatar, work_done, is_temp_worker");

// Takes the first row or reports none. One row is enough because both lookups filter on a UNIQUE
// column.
std::optional<Employee> employeeFrom(QSqlQuery& query) {
    if (!query.next()) {
        return std::nullopt;
    }
    Employee employee;
    employee.id = query.value(0).toLongLong();
    employee.userId = columnText(query, 1);
    employee.cardId = columnText(query, 2);
    employee.firstName = columnText(query, 3);
    employee.lastName = columnText(query, 4);
    employee.aliasName = columnText(query, 5);
    employee.jobDescription = columnText(query, 6);
    employee.shiftType = columnText(query, 7);
    employee.payMethod = columnText(query, 8);
    employee.siteLocation = columnText(query, 9);
    employee.avatar = columnText(query, 10);
    employee.workDone = columnText(query, 11);
    employee.isTempWorker = query.value(12).toBool();
    return employee;
}

}  // namespace

std::optional<Employee> findEmployeeByCard(const QSqlDatabase& db, const QString& cardId) {
    QSqlQuery query = runSql(
        db, QStringLiteral("SELECT %1 FROM employees WHERE card_id = ?").arg(kEmployeeColumns),
        {cardId});
    return employeeFrom(query);
}

std::optional<Employee> findEmployeeByUserId(const QSqlDatabase& db, const QString& userId) {
    QSqlQuery query = runSql(
        db, QStringLiteral("SELECT %1 FROM employees WHERE user_id = ?").arg(kEmployeeColumns),
        {userId});
    return employeeFrom(query);
}

// Fills only id, employeeId, start and shiftType; the other members keep their defaults, so the
// result must not be written back as a full shift. Sorting the stored text also sorts by time, as
// its year comes first and its parts have fixed widths. Should several shifts be open, the latest
// start wins.
std::optional<Shift> findOpenShift(const QSqlDatabase& db, qint64 employeeId) {
    QSqlQuery query =
        runSql(db,
               QStringLiteral("SELECT id, start_date_time, shift_type FROM shifts "
                              "WHERE employee_id = ? AND end_date_time IS NULL AND punch_type = "
                              "'in' ORDER BY start_date_time DESC LIMIT 1"),
               {employeeId});
    if (!query.next()) {
        return std::nullopt;
    }
    Shift shift;
    shift.id = query.value(0).toLongLong();
    shift.employeeId = employeeId;
    // A stored text that does not parse gives an invalid start instead of dropping the shift.
    shift.start = DateTexts::parseIso(query.value(1).toString()).value_or(QDateTime());
    shift.shiftType = columnText(query, 2);
    return shift;
}

// NOT NULL columns are bound through text() and optional ones through nullableText(). A user id,
// card id, avatar or phone number already in use breaks a UNIQUE constraint and the insert fails.
// With foreign keys on, a company code needs its agencies row first.
qint64 insertEmployee(const QSqlDatabase& db, const Employee& employee, const QString& phoneNumber,
                      const QString& companyCode, const QDateTime& createdAt) {
    QSqlQuery query = runSql(
        db,
        QStringLiteral("INSERT INTO employees (user_id, card_id, first_name, last_name, "
                       "alias_name, job_description, shift_type, pay_method, site_location, "
                       "avatar, work_done, is_temp_worker, phone_number, company_code, "
                       "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {text(employee.userId), text(employee.cardId), text(employee.firstName),
         text(employee.lastName), text(employee.aliasName), nullableText(employee.jobDescription),
         nullableText(employee.shiftType), nullableText(employee.payMethod),
         nullableText(employee.siteLocation), text(employee.avatar),
         nullableText(employee.workDone), employee.isTempWorker ? 1 : 0, nullableText(phoneNumber),
         nullableText(companyCode), DateTexts::isoText(createdAt)});
    return query.lastInsertId().toLongLong();
}

// An absent end is bound as a null QString variant, which the driver stores as NULL, and that
// leaves the shift open. The id and shift.employeeId differ in role: the first is ignored and
// assigned by SQLite, the second must name an existing employee.
qint64 insertShift(const QSqlDatabase& db, const Shift& shift) {
    QSqlQuery query = runSql(
        db,
        QStringLiteral("INSERT INTO shifts (employee_id, start_date_time, end_date_time, "
                       "punch_type, shift_type, work_done_items, site_location, device_name, "
                       "selfie_in_url, selfie_out_url) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {shift.employeeId, DateTexts::isoText(shift.start),
         shift.end ? QVariant(DateTexts::isoText(*shift.end))
                   : QVariant(QMetaType::fromType<QString>()),
         text(shift.punchType), nullableText(shift.shiftType),
         QString::fromUtf8(QJsonDocument(shift.workDoneItems).toJson(QJsonDocument::Compact)),
         nullableText(shift.siteLocation), nullableText(shift.deviceName),
         nullableText(shift.selfieInUrl), nullableText(shift.selfieOutUrl)});
    return query.lastInsertId().toLongLong();
}

// Splits at each comma, so an item cannot contain one. "A, , B" gives two items because blank
// pieces are skipped, and an empty text gives an empty array, stored as "[]".
QJsonArray workDoneItems(const QString& workDone) {
    QJsonArray items;
    for (const QString& piece : workDone.split(QLatin1Char(','))) {
        const QString item = piece.trimmed();
        if (!item.isEmpty()) {
            items.append(
                QJsonObject{{QStringLiteral("label"), item}, {QStringLiteral("value"), item}});
        }
    }
    return items;
}
