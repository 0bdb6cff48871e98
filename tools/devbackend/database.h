#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// The backend's SQLite file, opened, laid out and seeded.
struct OpenedDatabase {
    QSqlDatabase db;
    QString error;  // empty when db is usable
    bool seeded = false;
};

// Creates and seeds the file when it is new (or when reset asks for it), relative to `now`.
// A file laid out by another version of this backend is refused: start it with --reset.
OpenedDatabase openBackendDatabase(const QString& path, bool reset, const QDateTime& now);
