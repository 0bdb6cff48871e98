#pragma once

#include <QCoroTask>
#include <QJsonValue>
#include <QNetworkRequest>
#include <QString>
#include <chrono>
#include <optional>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

// The one way every client of the kiosk sets up a request and reads its answer, so the
// transport rules (one deadline, a size limit, no redirect, how a failure reads) hold for all
// of them.

// The range the request time-out setting must lie in: the milliseconds stay far from overflow.
inline constexpr int kMinRequestTimeoutSeconds = 1;
inline constexpr int kMaxRequestTimeoutSeconds = 300;
// No answer the kiosk reads is ever near this; a larger one is a failed call.
inline constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;

// Everything a call learnt, read from its reply before the reply goes away.
struct HttpExchange {
    bool failed = false;  // no answer, or a status outside 200 to 299
    int status = 0;
    QString message;  // the reason phrase, or the failure description when failed
    QJsonValue body = QJsonValue(QJsonValue::Undefined);
    // Failed after the request may have reached the server, with no complete answer read (time
    // limit, size limit, connection closed): whatever the request asked for may have happened.
    bool unanswered = false;
    // The body of a refused reply (status outside 200 to 299), read like body; Undefined when
    // there was none or it could not be read.
    QJsonValue refusedBody = QJsonValue(QJsonValue::Undefined);
};

// A request to url with the transfer time-out and no redirect followed: a 3xx is a failed
// call, so nothing goes to an address the settings do not name.
QNetworkRequest makeHttpRequest(const QUrl& url, int timeoutSeconds);

// Marks request as one the network stack must never send twice (a punch): it goes on a
// connection of its own over HTTP/1.1, closed after the answer, and its body is handed over
// through a device that cannot be rewound, so the stack's silent resend after a dropped
// connection fails instead of repeating the request. Returns that device, to be passed to
// post() and then given the reply as parent.
QIODevice* makeUnrepeatable(QNetworkRequest& request, const QByteArray& body);

// The base address and the path with exactly one "/" between them.
QUrl endpointUrl(const QUrl& base, const QString& path);

// Bounds a running reply: it is aborted once timeoutSeconds have passed since this call,
// whatever still trickles in, or once its answer passes maxBytes, with or without a declared
// length. The bytes are counted in the reply's buffer, so the caller reads the body only once
// the reply finished. awaitExchange does this itself; a client that reads its replies another
// way calls it right after sending.
void limitReply(QNetworkReply* reply, int timeoutSeconds, qint64 maxBytes = kMaxReplyBytes);

// The deadline half of limitReply, for a download that bounds its size itself and whose time
// grows with its size: the deadline is not held to the request time-out's range.
void limitReplyTime(QNetworkReply* reply, std::chrono::seconds deadline);

// Why a finished reply is not a usable answer: stopped by limitReply, or a transport failure
// (no HTTP status). Nothing when it carries a status and was read in full.
std::optional<QString> replyFailure(const QNetworkReply& reply, int timeoutSeconds);

// How an answer reads once it arrived in full: what awaitExchange makes of a reply's status,
// reason phrase, content type and body.
HttpExchange readAnswer(int status, const QString& reasonPhrase, const QByteArray& contentType,
                        const QByteArray& body);

// Waits for the reply, reads it and deletes it. Uses only its own arguments, so it is safe to
// resume after the client was destroyed. The log line names method and path, never a header
// or a body.
QCoro::Task<HttpExchange> awaitExchange(QNetworkReply* reply, QString method, QString path,
                                        int timeoutSeconds);

// Deleting a running reply never emits finished(), which would leave its call waiting forever;
// aborting it first ends the call as a failure while the reply still exists. Called by a
// client's destructor.
void abortRunningReplies(QNetworkAccessManager& manager);
