#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <stdexcept>

// A statement that SQLite refused. Caught by the route table, which answers 500.
class DatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Prepares the statement, binds the values in order and runs it. Values reach SQLite only as
// bound parameters. Throws DatabaseError on failure.
QSqlQuery runSql(const QSqlDatabase& db, const QString& statement, const QVariantList& values = {});

// A text column that may be NULL: a null QString binds as NULL.
QVariant nullableText(const QString& text);

// A text for a NOT NULL column: a null QString binds as the empty text.
QVariant text(const QString& text);

// The text of a column that may be NULL, as a null QString when it is.
QString columnText(const QSqlQuery& query, int column);

// Rolls back unless committed.
class Transaction {
  public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

  private:
    QSqlDatabase db_;
    bool open_ = false;
};
