#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// One time-off request as stored. Optional texts are null QStrings when NULL.
struct TimeOffRecord {
    qint64 id = 0;
    QString userId;
    QString fullName;
    QString aliasName;
    QString avatar;
    QString comment;
    QString feedBack;
    QDateTime startDate;
    QDateTime endDate;
    int type = 1;
    QString reason;
    int status = 1;
    int priority = 1;
    bool isSoftDeleted = false;
    QString supervisorId;
    QString supervisorName;
    QString createdBy;
    QString createdByName;
    QDateTime createdDate;
    QString lastModifiedBy;
    QString lastModifiedByName;
    std::optional<QDateTime> lastModifiedDate;
    std::optional<QDateTime> requestedDate;
    std::optional<QDateTime> approvedDate;
    QString approvedBy;
    QString rejectionReason;
    std::optional<int> totalDays;
    bool fromKiosk = false;
};

// The leave type's text: "Vacation", "Sick Leave", "Unpaid Leave" or "Other".
QString leaveTypeText(int type);

// Calendar days the request touches, first and last included.
int calendarDays(const QDateTime& start, const QDateTime& end);

qint64 insertTimeOffRecord(const QSqlDatabase& db, const TimeOffRecord& record);
void updateTimeOffRecord(const QSqlDatabase& db, const TimeOffRecord& record);
std::optional<TimeOffRecord> findTimeOffRecord(const QSqlDatabase& db, qint64 id);

// Which requests of one employee a list call asks for, and in which order.
struct TimeOffQuery {
    QString userId;
    std::optional<int> status;
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    QString search;
    QString sortColumn;  // a column name from timeOffSortColumn
    bool descending = true;
    int page = 1;
    int perPage = 10;
};

// The stored column that a "sortColumn" value names, or a null QString for an unknown one.
QString timeOffSortColumn(const QString& sortColumn);

// The page of records and the number of all records that match.
struct TimeOffPage {
    QList<TimeOffRecord> records;
    int totalCount = 0;
};

TimeOffPage listTimeOffRecords(const QSqlDatabase& db, const TimeOffQuery& query);

// The record as the kiosk reads it; "totalCount" is the number of matching records.
QJsonObject timeOffJson(const TimeOffRecord& record, int totalCount);
