#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// An employee or temporary worker as stored. Optional texts are null QStrings when NULL.
struct Employee {
    qint64 id = 0;
    QString userId;
    QString cardId;
    QString firstName;
    QString lastName;
    QString aliasName;
    QString jobDescription;
    QString shiftType;
    QString payMethod;
    QString siteLocation;
    QString avatar;
    QString workDone;
    bool isTempWorker = false;

    QString fullName() const { return firstName + QLatin1Char(' ') + lastName; }
};

// A shift (or a break) as stored; open while end is absent.
struct Shift {
    qint64 id = 0;
    qint64 employeeId = 0;
    QDateTime start;
    std::optional<QDateTime> end;
    QString punchType;
    QString shiftType;
    QJsonArray workDoneItems;
    QString siteLocation;
    QString deviceName;
    QString selfieInUrl;
    QString selfieOutUrl;
};

std::optional<Employee> findEmployeeByCard(const QSqlDatabase& db, const QString& cardId);
std::optional<Employee> findEmployeeByUserId(const QSqlDatabase& db, const QString& userId);

// The shift the employee is clocked into, if any (breaks never count).
std::optional<Shift> findOpenShift(const QSqlDatabase& db, qint64 employeeId);

qint64 insertEmployee(const QSqlDatabase& db, const Employee& employee, const QString& phoneNumber,
                      const QString& companyCode, const QDateTime& createdAt);
qint64 insertShift(const QSqlDatabase& db, const Shift& shift);

// Work-done items of a timesheet row from a punch's "workDone" text ("A, B"): each chosen item as
// {"label": item, "value": item}.
QJsonArray workDoneItems(const QString& workDone);
