/*
 * Stores time-off requests in SQLite and converts them between table rows, TimeOffRecord and the
 * JSON sent to the client. Reading and writing rely on position: recordFrom expects the order of
 * kColumns, and storedValues supplies the order used by both the INSERT and the UPDATE. A new
 * column therefore has to be added to all of these together. Listing builds one filter and uses it
 * twice, for the total and for the requested page. Dates are kept as text and pass through
 * DateTexts in both directions.
 */
#include "time_off_records.h"

#include <QHash>

#include "date_texts.h"
#include "replies.h"
#include "sql.h"

namespace {

// The position in this list is the index that recordFrom reads: id is 0, start_date is 7 and
// from_kiosk is 27. Inserting a name in the middle shifts all later indexes.
const QString kColumns = QStringLiteral(
    "id, user_id, full_name, alias_name, avatar, comment, feed_back, start_date, end_date, type, "
    "reason, status, priority, is_soft_deleted, supervisor_id, supervisor_name, created_by, "
    "created_by_name, created_date, last_modified_by, last_modified_by_name, last_modified_date, "
    "requested_date, approved_date, approved_by, rejection_reason, total_days, from_kiosk");

// An absent date becomes a null variant of text type, which binds as NULL rather than as an empty
// text.
QVariant optionalDate(const std::optional<QDateTime>& value) {
    return value ? QVariant(DateTexts::isoText(*value)) : QVariant(QMetaType::fromType<QString>());
}

// NULL gives an empty optional without being parsed.
std::optional<QDateTime> dateColumn(const QSqlQuery& query, int column) {
    const QVariant value = query.value(column);
    return value.isNull() ? std::nullopt : DateTexts::parseIso(value.toString());
}

// The query must already stand on a row, since this function does not call next().
TimeOffRecord recordFrom(const QSqlQuery& query) {
    TimeOffRecord record;
    record.id = query.value(0).toLongLong();
    record.userId = columnText(query, 1);
    record.fullName = columnText(query, 2);
    record.aliasName = columnText(query, 3);
    record.avatar = columnText(query, 4);
    record.comment = columnText(query, 5);
    record.feedBack = columnText(query, 6);
    // The start, end and creation dates are not optional in the record, so a missing value becomes
    // an invalid QDateTime. The optional dates further down stay empty instead.
    record.startDate = dateColumn(query, 7).value_or(QDateTime());
    record.endDate = dateColumn(query, 8).value_or(QDateTime());
    record.type = query.value(9).toInt();
    record.reason = columnText(query, 10);
    record.status = query.value(11).toInt();
    record.priority = query.value(12).toInt();
    record.isSoftDeleted = query.value(13).toBool();
    record.supervisorId = columnText(query, 14);
    record.supervisorName = columnText(query, 15);
    record.createdBy = columnText(query, 16);
    record.createdByName = columnText(query, 17);
    record.createdDate = dateColumn(query, 18).value_or(QDateTime());
    record.lastModifiedBy = columnText(query, 19);
    record.lastModifiedByName = columnText(query, 20);
    record.lastModifiedDate = dateColumn(query, 21);
    record.requestedDate = dateColumn(query, 22);
    record.approvedDate = dateColumn(query, 23);
    record.approvedBy = columnText(query, 24);
    record.rejectionReason = columnText(query, 25);
    // The explicit test is needed because toInt() turns NULL into 0, which would look like a real
    // count of days.
    if (!query.value(26).isNull()) {
        record.totalDays = query.value(26).toInt();
    }
    record.fromKiosk = query.value(27).toBool();
    return record;
}

// Returns the 27 values after the id, in the column order of both statements that use them. The
// choice between text and nullableText decides how a null QString is stored: as an empty text in
// the first case, as NULL in the second. The id is left out because an insert has none yet and an
// update needs it last.
QVariantList storedValues(const TimeOffRecord& record) {
    return {text(record.userId),
            text(record.fullName),
            text(record.aliasName),
            text(record.avatar),
            text(record.comment),
            nullableText(record.feedBack),
            DateTexts::isoText(record.startDate),
            DateTexts::isoText(record.endDate),
            record.type,
            text(record.reason),
            record.status,
            record.priority,
            record.isSoftDeleted ? 1 : 0,
            nullableText(record.supervisorId),
            nullableText(record.supervisorName),
            text(record.createdBy),
            text(record.createdByName),
            DateTexts::isoText(record.createdDate),
            nullableText(record.lastModifiedBy),
            nullableText(record.lastModifiedByName),
            optionalDate(record.lastModifiedDate),
            optionalDate(record.requestedDate),
            optionalDate(record.approvedDate),
            nullableText(record.approvedBy),
            nullableText(record.rejectionReason),
            record.totalDays ? QVariant(*record.totalDays) : QVariant(QMetaType::fromType<int>()),
            record.fromKiosk ? 1 : 0};
}

// Keeps the member in the JSON with an explicit null, so the client finds the same keys in each
// record.
QJsonValue optionalDateJson(const std::optional<QDateTime>& value) {
    return value ? QJsonValue(DateTexts::isoText(*value)) : QJsonValue(QJsonValue::Null);
}

}  // namespace

// Type 0 and any number outside 1 to 3 end up as "Other", so a stored value with no text of its
// own can still be shown.
QString leaveTypeText(int type) {
    switch (type) {
        case 1:
            return QStringLiteral("Vacation");
        case 2:
            return QStringLiteral("Sick Leave");
        case 3:
            return QStringLiteral("Unpaid Leave");
        default:
            return QStringLiteral("Other");
    }
}

// Only the dates count, not the hours: 1 March 23:00 to 2 March 01:00 is 1 + 1 = 2 days, and a
// request within a single day is 0 + 1 = 1.
int calendarDays(const QDateTime& start, const QDateTime& end) {
    return static_cast<int>(start.date().daysTo(end.date())) + 1;
}

// Ignores record.id and returns the id that SQLite assigned to the new row.
qint64 insertTimeOffRecord(const QSqlDatabase& db, const TimeOffRecord& record) {
    QSqlQuery query = runSql(
        db,
        QStringLiteral(
            "INSERT INTO time_off_requests (user_id, full_name, alias_name, avatar, comment, "
            "feed_back, start_date, end_date, type, reason, status, priority, is_soft_deleted, "
            "supervisor_id, supervisor_name, created_by, created_by_name, created_date, "
            "last_modified_by, last_modified_by_name, last_modified_date, requested_date, "
            "approved_date, approved_by, rejection_reason, total_days, from_kiosk) VALUES (?, ?, "
            "?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        storedValues(record));
    return query.lastInsertId().toLongLong();
}

// Rewrites every column except the id, so the record has to be complete. Callers should load it
// with findTimeOffRecord and change it, as a partly filled record would overwrite stored values
// with defaults. An id that matches no row is not reported.
void updateTimeOffRecord(const QSqlDatabase& db, const TimeOffRecord& record) {
    QVariantList values = storedValues(record);
    // Goes last because the WHERE clause holds the final placeholder.
    values.append(record.id);
    runSql(db,
           QStringLiteral(
               "UPDATE time_off_requests SET user_id = ?, full_name = ?, alias_name = ?, "
               "avatar = ?, comment = ?, feed_back = ?, start_date = ?, end_date = ?, type = ?, "
               "reason = ?, status = ?, priority = ?, is_soft_deleted = ?, supervisor_id = ?, "
               "supervisor_name = ?, created_by = ?, created_by_name = ?, created_date = ?, "
               "last_modified_by = ?, last_modified_by_name = ?, last_modified_date = ?, "
               "requested_date = ?, approved_date = ?, approved_by = ?, rejection_reason = ?, "
               "total_days = ?, from_kiosk = ? WHERE id = ?"),
           values);
}

std::optional<TimeOffRecord> findTimeOffRecord(const QSqlDatabase& db, qint64 id) {
    // Only the fixed column list is inserted into the text with arg(). The id is bound as a value.
    QSqlQuery query = runSql(
        db, QStringLiteral("SELECT %1 FROM time_off_requests WHERE id = ?").arg(kColumns), {id});
    if (!query.next()) {
        return std::nullopt;
    }
    return recordFrom(query);
}

// Serves as the list of permitted sort columns, since a column name cannot be a bound parameter.
// The match is case-sensitive: "startDate" gives "start_date", but "startdate" gives a null
// QString, which callers must refuse.
QString timeOffSortColumn(const QString& sortColumn) {
    static const QHash<QString, QString> columns = {
        {QStringLiteral("startDate"), QStringLiteral("start_date")},
        {QStringLiteral("endDate"), QStringLiteral("end_date")},
        {QStringLiteral("createdDate"), QStringLiteral("created_date")},
        {QStringLiteral("status"), QStringLiteral("status")},
        {QStringLiteral("priority"), QStringLiteral("priority")},
        {QStringLiteral("type"), QStringLiteral("type")},
    };
    return columns.value(sortColumn);
}

// Each condition added to the text appends its values at once, so the placeholders and the list
// stay in step. The sort ends with the id, which gives rows with equal sort values a fixed order
// and keeps them from being repeated or skipped between pages. The query's sortColumn must be a
// name from timeOffSortColumn.
TimeOffPage listTimeOffRecords(const QSqlDatabase& db, const TimeOffQuery& query) {
    QString where = QStringLiteral("user_id = ?");
    QVariantList values{query.userId};
    if (query.status) {
        where += QStringLiteral(" AND status = ?");
        values.append(*query.status);
    }
    // Together the two date conditions select requests that overlap the range, not just those
    // inside it. With a range from 5 to 10 March, a request from 3 to 8 March is found, because it
    // ends after the 5th and starts before the 10th. The stored texts are compared, so this
    // depends on isoText producing texts that sort by time.
    if (query.from) {
        where += QStringLiteral(" AND end_date >= ?");
        values.append(DateTexts::isoText(*query.from));
    }
    if (query.to) {
        where += QStringLiteral(" AND start_date <= ?");
        values.append(DateTexts::isoText(*query.to));
    }
    if (!query.search.isEmpty()) {
        where += QStringLiteral(
            " AND (instr(lower(reason), lower(?)) > 0 OR instr(lower(comment), lower(?)) > 0)");
        // Appended twice, once for the reason and once for the comment. As instr looks for plain
        // text, "%" and "_" are ordinary characters here, unlike with LIKE. SQLite's built-in
        // lower() folds ASCII letters only.
        values.append(query.search);
        values.append(query.search);
    }

    TimeOffPage page;
    // Has to run before the page limits are appended to the values, because this statement has no
    // placeholders for them. The result covers all matches, not just the current page.
    QSqlQuery count =
        runSql(db, QStringLiteral("SELECT count(*) FROM time_off_requests WHERE ") + where, values);
    page.totalCount = count.next() ? count.value(0).toInt() : 0;

    // The sort column comes from a fixed table, never from the request's text.
    const QString order = QStringLiteral(" ORDER BY %1 %2, id %2")
                              .arg(query.sortColumn, query.descending ? QStringLiteral("DESC")
                                                                      : QStringLiteral("ASC"));
    // LIMIT is bound before OFFSET, following the statement's order. Page 3 with 10 per page skips
    // (3 - 1) * 10 = 20 rows. Widening to 64 bits before the multiplication keeps a large page
    // number from overflowing an int.
    values.append(query.perPage);
    values.append(static_cast<qint64>(query.page - 1) * query.perPage);
    QSqlQuery rows =
        runSql(db,
               QStringLiteral("SELECT %1 FROM time_off_requests WHERE ").arg(kColumns) + where +
                   order + QStringLiteral(" LIMIT ? OFFSET ?"),
               values);
    while (rows.next()) {
        page.records.append(recordFrom(rows));
    }
    return page;
}

// Adds values that are derived and not stored: the text of the leave type and the times of day of
// the start and end. Optional texts go through textOrNull, so a null QString is kept apart from an
// empty one. The fromKiosk flag is stored but not sent.
QJsonObject timeOffJson(const TimeOffRecord& record, int totalCount) {
    return QJsonObject{
        {QStringLiteral("id"), record.id},
        {QStringLiteral("userId"), record.userId},
        {QStringLiteral("fullName"), record.fullName},
        {QStringLiteral("aliasName"), record.aliasName},
        {QStringLiteral("avatar"), record.avatar},
        {QStringLiteral("comment"), record.comment},
        {QStringLiteral("feedBack"), textOrNull(record.feedBack)},
        {QStringLiteral("startDate"), DateTexts::isoText(record.startDate)},
        {QStringLiteral("endDate"), DateTexts::isoText(record.endDate)},
        {QStringLiteral("type"), record.type},
        {QStringLiteral("reason"), record.reason},
        {QStringLiteral("status"), record.status},
        {QStringLiteral("priority"), record.priority},
        {QStringLiteral("isSoftDeleted"), record.isSoftDeleted},
        {QStringLiteral("supervisorId"), textOrNull(record.supervisorId)},
        {QStringLiteral("supervisorName"), textOrNull(record.supervisorName)},
        {QStringLiteral("totalCount"), totalCount},
        {QStringLiteral("createdBy"), record.createdBy},
        {QStringLiteral("createdByName"), record.createdByName},
        {QStringLiteral("createdDate"), DateTexts::isoText(record.createdDate)},
        {QStringLiteral("lastModifiedBy"), textOrNull(record.lastModifiedBy)},
        {QStringLiteral("lastModifiedByName"), textOrNull(record.lastModifiedByName)},
        {QStringLiteral("lastModifiedDate"), optionalDateJson(record.lastModifiedDate)},
        {QStringLiteral("requestType"), leaveTypeText(record.type)},
        {QStringLiteral("startTime"), DateTexts::timeOfDayText(record.startDate)},
        {QStringLiteral("endTime"), DateTexts::timeOfDayText(record.endDate)},
        {QStringLiteral("requestedDate"), optionalDateJson(record.requestedDate)},
        {QStringLiteral("approvedDate"), optionalDateJson(record.approvedDate)},
        {QStringLiteral("approvedBy"), textOrNull(record.approvedBy)},
        {QStringLiteral("rejectionReason"), textOrNull(record.rejectionReason)},
        {QStringLiteral("totalDays"),
         record.totalDays ? QJsonValue(*record.totalDays) : QJsonValue(QJsonValue::Null)},
    };
}
