#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include "models/user_model.h"
#include "platform/key_value_store.h"

// The store key of the record of the employee who was checked last.
inline const QString kEmployeeRecordKey = QStringLiteral("userInfo");

// Stores the card check reply as received, with "cardId" set to the number that was checked.
// True once the write has finished successfully.
QCoro::Task<bool> storeEmployeeRecord(KeyValueStore& store, QJsonObject reply, QString cardId);

// What reading the record found.
struct EmployeeRecord {
    enum class Status { Missing, Rejected, Loaded };

    Status status = Status::Missing;
    std::optional<UserModel> user;  // set when Loaded
    QString error;                  // when Rejected: why the stored text is not a valid record
};

QCoro::Task<EmployeeRecord> loadEmployeeRecord(KeyValueStore& store);
