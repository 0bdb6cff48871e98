/*
 * Opens the SQLite file and brings it to a usable state. A file without tables, or any file when
 * reset is set, is dropped, laid out, seeded and stamped with the layout version in one
 * transaction. Otherwise the stored version must match kLayoutVersion. An open failure or a
 * DatabaseError ends up as text in the result's error, which the caller must check before using
 * db.
 */
#include "database.h"

#include <QSqlError>
#include <QStringList>

#include "seed.h"
#include "sql.h"

namespace {

// Bump when the layout changes; an older file then asks for --reset.
constexpr int kLayoutVersion = 1;

// Dropped in this order, so referring tables go before those they refer to: punches, shifts,
// employees, agencies. With foreign keys on, SQLite deletes a table's rows as it drops it and
// would fail on rows still referred to. A table added to kLayout belongs here too, or a reset
// would stop at creating one that already exists.
const QStringList kTables = {
    QStringLiteral("punches"),   QStringLiteral("shifts"),      QStringLiteral("time_off_requests"),
    QStringLiteral("employees"), QStringLiteral("supervisors"), QStringLiteral("agencies"),
};

// One statement per entry, because the SQLite driver runs a single statement per call. An index
// must follow its table, and needs no entry in kTables since it goes away with the table. The
// UNIQUE phone_number still admits many rows without a number, as SQLite treats NULLs as distinct.
const char* const kLayout[] = {
    R"(CREATE TABLE agencies (
         code TEXT PRIMARY KEY,
         name TEXT NOT NULL,
         code_is_number INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE TABLE employees (
         id INTEGER PRIMARY KEY,
         user_id TEXT NOT NULL UNIQUE,
         card_id TEXT NOT NULL UNIQUE,
         first_name TEXT NOT NULL,
         last_name TEXT NOT NULL,
         alias_name TEXT NOT NULL DEFAULT '',
         job_description TEXT,
         shift_type TEXT,
         pay_method TEXT,
         site_location TEXT,
         avatar TEXT NOT NULL UNIQUE,
         work_done TEXT,
         is_temp_worker INTEGER NOT NULL DEFAULT 0,
         phone_number TEXT UNIQUE,
         company_code TEXT REFERENCES agencies(code),
         created_at TEXT NOT NULL))",
    R"(CREATE TABLE supervisors (
         id TEXT PRIMARY KEY,
         name TEXT NOT NULL,
         avatar TEXT NOT NULL DEFAULT ''))",
    // One row per shift (or break): open while end_date_time is NULL.
    R"(CREATE TABLE shifts (
         id INTEGER PRIMARY KEY,
         employee_id INTEGER NOT NULL REFERENCES employees(id),
         start_date_time TEXT NOT NULL,
         end_date_time TEXT,
         punch_type TEXT NOT NULL,
         shift_type TEXT,
         work_done_items TEXT NOT NULL DEFAULT '[]',
         site_location TEXT,
         device_name TEXT,
         selfie_in_url TEXT,
         selfie_out_url TEXT))",
    R"(CREATE INDEX shifts_by_employee ON shifts(employee_id, start_date_time))",
    // Every punch as it arrived, the whole body included.
    R"(CREATE TABLE punches (
         id INTEGER PRIMARY KEY,
         shift_id INTEGER NOT NULL REFERENCES shifts(id),
         card_id TEXT NOT NULL,
         is_clock_in INTEGER NOT NULL,
         puch_type TEXT,
         work_done TEXT,
         site_location TEXT,
         device_name TEXT,
         date_time TEXT NOT NULL,
         selfie_url TEXT,
         body TEXT NOT NULL,
         received_at TEXT NOT NULL))",
    R"(CREATE TABLE time_off_requests (
         id INTEGER PRIMARY KEY,
         user_id TEXT NOT NULL,
         full_name TEXT NOT NULL DEFAULT '',
         alias_name TEXT NOT NULL DEFAULT '',
         avatar TEXT NOT NULL DEFAULT '',
         comment TEXT NOT NULL DEFAULT '',
         feed_back TEXT,
         start_date TEXT NOT NULL,
         end_date TEXT NOT NULL,
         type INTEGER NOT NULL,
         reason TEXT NOT NULL DEFAULT '',
         status INTEGER NOT NULL,
         priority INTEGER NOT NULL,
         is_soft_deleted INTEGER NOT NULL DEFAULT 0,
         supervisor_id TEXT,
         supervisor_name TEXT,
         created_by TEXT NOT NULL DEFAULT '',
         created_by_name TEXT NOT NULL DEFAULT '',
         created_date TEXT NOT NULL,
         last_modified_by TEXT,
         last_modified_by_name TEXT,
         last_modified_date TEXT,
         requested_date TEXT,
         approved_date TEXT,
         approved_by TEXT,
         rejection_reason TEXT,
         total_days INTEGER,
         status_notes TEXT,
         from_kiosk INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE INDEX time_off_by_user ON time_off_requests(user_id, start_date))",
};

// SQLite stores this number in the file header and reports 0 until it is set, so a file this code
// never stamped cannot match version 1.
int layoutVersion(const QSqlDatabase& db) {
    QSqlQuery query = runSql(db, QStringLiteral("PRAGMA user_version"));
    return query.next() ? query.value(0).toInt() : 0;
}

// Counts tables of any name. A file that already holds unrelated tables is therefore not taken for
// a new one: its version is compared instead, and a mismatch is refused.
bool hasTables(const QSqlDatabase& db) {
    QSqlQuery query =
        runSql(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"));
    return query.next() && query.value(0).toInt() > 0;
}

// SQLite covers DROP, CREATE and user_version by the transaction as well, so the new layout, the
// seed rows and the version stamp take effect together at the commit.
void layOutAndSeed(const QSqlDatabase& db, const QDateTime& now) {
    Transaction transaction(db);
    for (const QString& table : kTables) {
        // IF EXISTS lets the same path serve a brand-new file and a reset.
        runSql(db, QStringLiteral("DROP TABLE IF EXISTS ") + table);
    }
    for (const char* statement : kLayout) {
        runSql(db, QString::fromUtf8(statement));
    }
    seedDatabase(db, now);
    runSql(db, QStringLiteral("PRAGMA user_version = %1").arg(kLayoutVersion));
    transaction.commit();
}

}  // namespace

OpenedDatabase openBackendDatabase(const QString& path, bool reset, const QDateTime& now) {
    OpenedDatabase opened;
    // The connection name is fixed, so a second call would replace the connection of the first.
    opened.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backend"));
    opened.db.setDatabaseName(path);
    if (!opened.db.open()) {
        opened.error = QStringLiteral("Cannot open %1: %2").arg(path, opened.db.lastError().text());
        return opened;
    }
    try {
        // SQLite leaves foreign keys off for each new connection and ignores this setting inside a
        // transaction, so it has to run before layOutAndSeed().
        runSql(opened.db, QStringLiteral("PRAGMA foreign_keys = ON"));
        const int version = layoutVersion(opened.db);
        // A reset skips the version comparison, which is how a file with another layout becomes
        // usable again.
        if (reset || !hasTables(opened.db)) {
            layOutAndSeed(opened.db, now);
            // Reached only once the commit has returned, so a failed seeding is not reported as
            // seeded.
            opened.seeded = true;
        } else if (version != kLayoutVersion) {
            opened.error = QStringLiteral(
                               "%1 was laid out by another version of this backend; start with "
                               "--reset to seed it again.")
                               .arg(path);
        }
    } catch (const DatabaseError& error) {
        opened.error =
            QStringLiteral("Cannot prepare %1: %2").arg(path, QString::fromStdString(error.what()));
    }
    return opened;
}
