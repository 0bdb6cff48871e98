/*
 * Runs prepared statements and transactions, turning failures into DatabaseError so callers need
 * no result checks.
 */
#include "sql.h"

#include <QSqlError>

QSqlQuery runSql(const QSqlDatabase& db, const QString& statement, const QVariantList& values) {
    QSqlQuery query(db);
    if (!query.prepare(statement)) {
        throw DatabaseError(query.lastError().text().toStdString());
    }
    // Values fill the "?" placeholders in list order.
    for (const QVariant& value : values) {
        query.addBindValue(value);
    }
    if (!query.exec()) {
        throw DatabaseError(query.lastError().text().toStdString());
    }
    return query;
}

QVariant nullableText(const QString& text) {
    // Binds a null that still has the string type.
    return text.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

QVariant text(const QString& text) {
    // Turns null into an empty string, for columns that should not receive NULL.
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QString columnText(const QSqlQuery& query, int column) {
    const QVariant value = query.value(column);
    return value.isNull() ? QString() : value.toString();
}

Transaction::Transaction(QSqlDatabase db) : db_(std::move(db)) {
    if (!db_.transaction()) {
        throw DatabaseError("cannot start a transaction");
    }
    open_ = true;
}

Transaction::~Transaction() {
    // Undoes the work when an exception or early return skips commit.
    if (open_) {
        db_.rollback();
    }
}

void Transaction::commit() {
    if (!db_.commit()) {
        throw DatabaseError("cannot commit");
    }
    // Cleared only after success, so a failed commit still leads to a rollback.
    open_ = false;
}
