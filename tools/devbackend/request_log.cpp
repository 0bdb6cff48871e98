/*
 * Formats each finished request as one line and writes it to stdout through note, which also takes
 * free-form messages.
 */
#include "request_log.h"

#include <cstdio>

namespace {

QString methodName(QHttpServerRequest::Method method) {
    switch (method) {
        case QHttpServerRequest::Method::Get:
            return QStringLiteral("GET");
        case QHttpServerRequest::Method::Put:
            return QStringLiteral("PUT");
        case QHttpServerRequest::Method::Delete:
            return QStringLiteral("DELETE");
        case QHttpServerRequest::Method::Post:
            return QStringLiteral("POST");
        case QHttpServerRequest::Method::Head:
            return QStringLiteral("HEAD");
        case QHttpServerRequest::Method::Options:
            return QStringLiteral("OPTIONS");
        case QHttpServerRequest::Method::Patch:
            return QStringLiteral("PATCH");
        default:
            return QStringLiteral("OTHER");
    }
}

}  // namespace

void RequestLog::record(const QHttpServerRequest& request, int status, qint64 elapsedNanoseconds) {
    // The duration is turned from nanoseconds into milliseconds with one decimal: 1234567 becomes
    // "1.2 ms".
    note(QStringLiteral("%1 %2 %3 %4 ms")
             .arg(methodName(request.method()), request.url().path())
             .arg(status)
             .arg(static_cast<double>(elapsedNanoseconds) / 1e6, 0, 'f', 1));
}

void RequestLog::note(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    // Stdout is usually block-buffered when it is a pipe, so without the flush a script waiting
    // for the port line could wait indefinitely.
    std::fflush(stdout);
}
