/*
 * Keeps the last checked employee in the key-value store as compact JSON text and reads it back as
 * a UserModel. Both directions use kEmployeeRecordKey, and loading tells an absent record from one
 * that cannot be decoded.
 */
#include "models/employee_record.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {

EmployeeRecord rejected(QString error) {
    return EmployeeRecord{EmployeeRecord::Status::Rejected, std::nullopt, std::move(error)};
}

// The messages name what is wrong, never a value: the record carries the card number.
EmployeeRecord decodeEmployeeRecord(const QString& text) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return rejected(
            QStringLiteral("the record is not valid JSON (%1)").arg(parseError.errorString()));
    }
    // Valid JSON can also be an array, which UserModel cannot be read from.
    if (!document.isObject()) {
        return rejected(QStringLiteral("the record is not a JSON object"));
    }
    QString error;
    std::optional<UserModel> user = UserModel::fromJson(document.object(), &error);
    if (!user) {
        return rejected(error);
    }
    return EmployeeRecord{EmployeeRecord::Status::Loaded, std::move(user), QString()};
}

}  // namespace

// The store is held by reference and must outlive the suspended task; the reply and the card
// number are the task's own copies.
QCoro::Task<bool> storeEmployeeRecord(KeyValueStore& store, QJsonObject reply, QString cardId) {
    // Replaces a "cardId" the backend may have sent.
    reply.insert(QStringLiteral("cardId"), cardId);
    const QString text = QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
    co_return co_await store.write(kEmployeeRecordKey, text);
}

QCoro::Task<EmployeeRecord> loadEmployeeRecord(KeyValueStore& store) {
    const std::optional<QString> text = co_await store.read(kEmployeeRecordKey);
    if (!text) {
        co_return EmployeeRecord{};
    }
    co_return decodeEmployeeRecord(*text);
}
