#pragma once

#include <QHttpServerRequest>
#include <QString>

// One line per request on stdout: method, path, status and duration. Queries, headers and bodies
// are never written, so no token, card number or phone number reaches the log.
class RequestLog {
  public:
    void record(const QHttpServerRequest& request, int status, qint64 elapsedNanoseconds);
    void note(const QString& line);
};
