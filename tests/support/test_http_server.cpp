/*
 * Answers HTTP requests on the loopback interface as a test has scripted them, and records each
 * one. The reply methods only fill maps; handleRequest() records the request, chooses an entry and
 * hands it to answer(), which writes raw bytes to the socket. Writing the bytes directly allows
 * slow, truncated, endless or missing responses. Delayed and dripped answers run on timers, so the
 * event loop must keep turning.
 */
#include "test_http_server.h"

#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

QByteArray methodName(QHttpServerRequest::Method method) {
    // The enum keys are spelled like "Get", hence the upper case. A value without a key gives an
    // empty name.
    const QMetaEnum names = QMetaEnum::fromType<QHttpServerRequest::Method>();
    return QByteArray(names.valueToKey(int(method))).toUpper();
}

// Written by hand rather than through QHttpServerResponder, which only knows the registered
// status codes and cannot answer later than the request handler.
QByteArray rawResponse(int status, const QByteArray& body, const QByteArray& contentType,
                       const QByteArray& extraHeaders = {}) {
    // Each line in extraHeaders must bring its own "\r\n", because nothing is added between it and
    // the next header.
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + " Scripted\r\n" + extraHeaders;
    if (!contentType.isEmpty()) {
        response += "Content-Type: " + contentType + "\r\n";
    }
    // The body is the tail of the result, and answer() relies on that: the size of the response
    // minus the size of the body is where the headers end.
    response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    return response;
}

// Writes response one byte every intervalMs while the client stays.
void drip(QPointer<QTcpSocket> socket, QByteArray response, int intervalMs) {
    // Ends the chain of timers when the socket is gone, no longer connected, or everything has
    // been sent.
    if (!socket || socket->state() != QAbstractSocket::ConnectedState || response.isEmpty()) {
        return;
    }
    socket->write(response.left(1));
    // Each step passes on the response without its first byte, so 100 bytes at 20 ms take about 2
    // seconds. With the socket as context, the timer dies with it.
    QTimer::singleShot(intervalMs, socket.data(), [socket, rest = response.mid(1), intervalMs] {
        drip(socket, rest, intervalMs);
    });
}

// An endless JSON array of numbers, topped up whenever the previous chunk has left.
void pourEndlessly(QTcpSocket* socket, qint64 limitBytes) {
    // Two bytes repeated 32768 times make a chunk of 65536 bytes.
    const QByteArray chunk = QByteArray("1,").repeated(32 * 1024);
    // Shared because connect() stores its own copy of topUp; the copy called directly below and
    // the connected one must add to the same total.
    auto sent = std::make_shared<qint64>(0);
    // No Content-Length is sent, so the client cannot tell how much is to come.
    socket->write(
        "HTTP/1.1 200 Scripted\r\nContent-Type: application/json\r\n"
        "Connection: close\r\n\r\n[");
    const auto topUp = [socket, chunk, sent, limitBytes] {
        // The limit is tested before a whole chunk is written, so the total can pass it by less
        // than one chunk: a limit of 100000 lets 131072 bytes out. After that nothing more is
        // sent, but the connection stays open. The test of bytesToWrite() keeps a slow client from
        // filling the memory with queued chunks.
        if (socket->state() == QAbstractSocket::ConnectedState && *sent < limitBytes &&
            socket->bytesToWrite() < chunk.size()) {
            *sent += socket->write(chunk);
        }
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
    topUp();
}

}  // namespace

bool RecordedRequest::hasHeader(const QByteArray& name) const {
    return headerCount(name) > 0;
}

// Gives the first match. An absent header and an empty one look the same here; hasHeader() tells
// them apart.
QByteArray RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

int RecordedRequest::headerCount(const QByteArray& name) const {
    int found = 0;
    for (const auto& header : headers) {
        // Counts repeats, so a test can notice a header that was sent twice.
        found += header.first.compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
    }
    return found;
}

QJsonObject RecordedRequest::json() const {
    // A body that is not a JSON object gives an empty object.
    return QJsonDocument::fromJson(body).object();
}

TestHttpServer::TestHttpServer() {
    // Port 0 lets the system pick a free port, so servers in parallel tests do not collide. A
    // result of 0 means that listening failed.
    port_ = listen(QHostAddress::LocalHost, 0);
    if (port_ == 0) {
        qFatal("The test HTTP server could not listen on 127.0.0.1");
    }
}

QUrl TestHttpServer::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port_));
}

void TestHttpServer::reply(const QString& path, int status, const QByteArray& body,
                           const QByteArray& contentType, int delayMs) {
    // Replaces whatever was scripted for the path, of whichever kind, so a test can change the
    // answer between two requests.
    replies_.insert(path, ScriptedReply{status, body, contentType, delayMs});
}

void TestHttpServer::replyToMethod(const QByteArray& method, const QString& path, int status,
                                   const QByteArray& body, const QByteArray& contentType) {
    methodReplies_.insert(QString::fromLatin1(method) + QLatin1Char(' ') + path,
                          ScriptedReply{status, body, contentType, 0});
}

void TestHttpServer::replyJson(const QString& path, int status, const QJsonValue& body,
                               int delayMs) {
    // A JSON document has an array or an object at its root, so a bare value is wrapped in an
    // array and the brackets are cut off again: true becomes "[true]", then "true". The compact
    // form has no white space around the brackets that would upset the cut.
    const QByteArray wrapped = QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact);
    reply(path, status, wrapped.mid(1, wrapped.size() - 2), "application/json", delayMs);
}

void TestHttpServer::replyNever(const QString& path) {
    ScriptedReply scripted;
    scripted.kind = ScriptedReply::Kind::Never;
    replies_.insert(path, scripted);
}

void TestHttpServer::replyClose(const QString& path) {
    ScriptedReply scripted;
    scripted.kind = ScriptedReply::Kind::Close;
    replies_.insert(path, scripted);
}

void TestHttpServer::replyDrip(const QString& path, int status, const QByteArray& body,
                               int intervalMs) {
    // For this kind the delay field holds the pause between two bytes, not a wait before the
    // answer.
    ScriptedReply scripted{status, body, "application/json", intervalMs};
    scripted.kind = ScriptedReply::Kind::Drip;
    replies_.insert(path, scripted);
}

void TestHttpServer::replyDripBody(const QString& path, int status, const QByteArray& body,
                                   int intervalMs) {
    replyDrip(path, status, body, intervalMs);
    // Has to follow replyDrip(), which replaces the whole entry.
    replies_[path].headersAtOnce = true;
}

void TestHttpServer::replyEndless(const QString& path, qint64 limitBytes) {
    ScriptedReply scripted;
    scripted.kind = ScriptedReply::Kind::Endless;
    scripted.limitBytes = limitBytes;
    replies_.insert(path, scripted);
}

void TestHttpServer::replyUnframed(const QString& path, int status, const QByteArray& body,
                                   const QByteArray& contentType) {
    ScriptedReply scripted{status, body, contentType, 0};
    scripted.kind = ScriptedReply::Kind::Unframed;
    replies_.insert(path, scripted);
}

void TestHttpServer::replyRedirect(const QString& path, int status, const QByteArray& location) {
    // The empty content type keeps the Content-Type header out of the redirect.
    reply(path, status, {}, {});
    addReplyHeader(path, "Location: " + location);
}

void TestHttpServer::replyCut(const QString& path, const QByteArray& body, int sentBytes) {
    ScriptedReply scripted{200, body, "application/octet-stream", 0};
    scripted.kind = ScriptedReply::Kind::Cut;
    // Counts bytes of the body alone; the headers are sent in full and still announce the whole
    // body.
    scripted.sentBytes = sentBytes;
    replies_.insert(path, scripted);
}

void TestHttpServer::replyUnder(const QString& prefix, int status, const QByteArray& body) {
    prefixReplies_.insert(prefix, ScriptedReply{status, body, "application/xml", 0});
}

void TestHttpServer::addReplyHeader(const QString& path, const QByteArray& line) {
    // Lines for a path add up, and scripting a new reply for that path leaves them in place.
    extraHeaders_[path] += line + "\r\n";
}

void TestHttpServer::redirectUnder(const QString& prefix, int status, const QUrl& target) {
    redirects_.insert(prefix, {status, target});
}

RecordedRequest TestHttpServer::last(const QString& path) const {
    // Searches from the newest request backwards. A path that was never asked for gives a default
    // RecordedRequest.
    for (auto it = requests_.crbegin(); it != requests_.crend(); ++it) {
        if (it->path == path) {
            return *it;
        }
    }
    return {};
}

int TestHttpServer::count(const QString& path) const {
    return int(std::count_if(requests_.cbegin(), requests_.cend(),
                             [&path](const RecordedRequest& r) { return r.path == path; }));
}

bool TestHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    RecordedRequest recorded{methodName(request.method()),
                             request.url().path(),
                             request.url().query(QUrl::FullyEncoded),
                             request.headers(),
                             request.body(),
                             socket->peerPort()};
    // Recorded before an answer is chosen, so requests that are closed or never answered are in
    // the list as well.
    requests_.append(recorded);

    const QString methodAndPath =
        QString::fromLatin1(recorded.method) + QLatin1Char(' ') + recorded.path;
    // A reply for this method and path comes first, ahead of those for the path alone.
    if (methodReplies_.contains(methodAndPath)) {
        answer(socket, methodReplies_.value(methodAndPath), extraHeaders_.value(recorded.path));
        return true;
    }
    // An exact path beats prefixes and redirects. When nothing matches, the default ScriptedReply
    // is used.
    ScriptedReply scripted = replies_.value(recorded.path);
    if (!replies_.contains(recorded.path)) {
        // The loop runs on after a match, so with overlapping prefixes the last one in the map's
        // order decides.
        for (auto prefix = prefixReplies_.cbegin(); prefix != prefixReplies_.cend(); ++prefix) {
            if (recorded.path.startsWith(prefix.key())) {
                scripted = prefix.value();
            }
        }
    }
    if (!replies_.contains(recorded.path)) {
        // Comes after the prefix replies but returns at once, so a redirect wins when both match
        // the path.
        for (auto redirect = redirects_.cbegin(); redirect != redirects_.cend(); ++redirect) {
            if (recorded.path.startsWith(redirect.key())) {
                // Drops scheme and host but keeps path and query, so a request for /a/b?x=1 is
                // sent to /a/b?x=1 at the target's host and port.
                const QUrl sameRequest =
                    request.url().adjusted(QUrl::RemoveScheme | QUrl::RemoveAuthority);
                socket->write(rawResponse(
                    redirect.value().first, {}, {},
                    "Location: " + redirect.value().second.resolved(sameRequest).toEncoded() +
                        "\r\n"));
                return true;
            }
        }
    }
    answer(socket, scripted, extraHeaders_.value(recorded.path));
    return true;
}

void TestHttpServer::answer(QTcpSocket* socket, const ScriptedReply& scripted,
                            const QByteArray& extraHeaders) {
    using Kind = ScriptedReply::Kind;
    switch (scripted.kind) {
        case Kind::Never:
            // Nothing is written and the socket stays open, so the client waits until its own
            // timeout.
            return;
        case Kind::Close:
            socket->disconnectFromHost();
            return;
        case Kind::Cut: {
            const QByteArray response =
                rawResponse(scripted.status, scripted.body, scripted.contentType, extraHeaders);
            // With 90 bytes of headers, a body of 100 and sentBytes at 30, this sends 190 - 100 +
            // 30 = 120 bytes: the headers and the first 30 bytes of the body.
            socket->write(
                response.left(response.size() - scripted.body.size() + scripted.sentBytes));
            // Qt closes the socket only after the queued bytes have been written, so the client
            // receives the part above before the connection ends.
            socket->disconnectFromHost();
            return;
        }
        case Kind::Drip: {
            const QByteArray response =
                rawResponse(scripted.status, scripted.body, scripted.contentType);
            // At 0 the headers drip as well, starting with the status line. With headersAtOnce
            // they go out in one write and only the body is slow.
            const qsizetype atOnce =
                scripted.headersAtOnce ? response.size() - scripted.body.size() : 0;
            socket->write(response.left(atOnce));
            drip(socket, response.mid(atOnce), scripted.delayMs);
            return;
        }
        case Kind::Endless:
            pourEndlessly(socket, scripted.limitBytes);
            return;
        case Kind::Unframed:
            // Without a Content-Length, the closing of the connection is what marks the end of the
            // body.
            socket->write("HTTP/1.1 " + QByteArray::number(scripted.status) +
                          " Scripted\r\nContent-Type: " + scripted.contentType +
                          "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + scripted.body);
            socket->disconnectFromHost();
            return;
        case Kind::Answer:
            break;
    }
    const QByteArray response =
        rawResponse(scripted.status, scripted.body, scripted.contentType, extraHeaders);
    if (scripted.delayMs == 0) {
        socket->write(response);
        return;
    }
    // The socket as context: a client that gave up and closed it cancels the answer.
    QPointer<QTcpSocket> target(socket);
    QTimer::singleShot(scripted.delayMs, socket, [target, response] {
        // The socket can still exist while it is closing, so being alive is not enough for a
        // write.
        if (target && target->state() == QAbstractSocket::ConnectedState) {
            target->write(response);
        }
    });
}

void TestHttpServer::missingHandler(const QHttpServerRequest&, QTcpSocket* socket) {
    socket->write(rawResponse(404, {}, {}));
}
