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

namespace {

QByteArray methodName(QHttpServerRequest::Method method) {
    const QMetaEnum names = QMetaEnum::fromType<QHttpServerRequest::Method>();
    return QByteArray(names.valueToKey(int(method))).toUpper();
}

// Written by hand rather than through QHttpServerResponder, which only knows the registered
// status codes and cannot answer later than the request handler.
QByteArray rawResponse(int status, const QByteArray& body, const QByteArray& contentType,
                       const QByteArray& extraHeaders = {}) {
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + " Scripted\r\n" + extraHeaders;
    if (!contentType.isEmpty()) {
        response += "Content-Type: " + contentType + "\r\n";
    }
    response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    return response;
}

}  // namespace

bool RecordedRequest::hasHeader(const QByteArray& name) const {
    return headerCount(name) > 0;
}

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
        found += header.first.compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
    }
    return found;
}

QJsonObject RecordedRequest::json() const {
    return QJsonDocument::fromJson(body).object();
}

TestHttpServer::TestHttpServer() {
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
    replies_.insert(path, ScriptedReply{status, body, contentType, delayMs});
}

void TestHttpServer::replyJson(const QString& path, int status, const QJsonValue& body,
                               int delayMs) {
    const QByteArray wrapped = QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact);
    reply(path, status, wrapped.mid(1, wrapped.size() - 2), "application/json", delayMs);
}

void TestHttpServer::replyNever(const QString& path) {
    replies_.insert(path, ScriptedReply{0, {}, {}, -1});
}

void TestHttpServer::replyCut(const QString& path, const QByteArray& body, int sentBytes) {
    replies_.insert(path, ScriptedReply{200, body, "application/octet-stream", 0, sentBytes});
}

void TestHttpServer::replyUnder(const QString& prefix, int status, const QByteArray& body) {
    prefixReplies_.insert(prefix, ScriptedReply{status, body, "application/xml", 0});
}

void TestHttpServer::addReplyHeader(const QString& path, const QByteArray& line) {
    extraHeaders_[path] += line + "\r\n";
}

RecordedRequest TestHttpServer::last(const QString& path) const {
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
    RecordedRequest recorded{methodName(request.method()), request.url().path(),
                             request.url().query(QUrl::FullyEncoded), request.headers(),
                             request.body()};
    requests_.append(recorded);

    ScriptedReply scripted = replies_.value(recorded.path);
    if (!replies_.contains(recorded.path)) {
        for (auto prefix = prefixReplies_.cbegin(); prefix != prefixReplies_.cend(); ++prefix) {
            if (recorded.path.startsWith(prefix.key())) {
                scripted = prefix.value();
            }
        }
    }
    if (scripted.delayMs < 0) {
        return true;
    }
    const QByteArray response = rawResponse(scripted.status, scripted.body, scripted.contentType,
                                            extraHeaders_.value(recorded.path));
    if (scripted.sentBytes >= 0) {
        socket->write(response.left(response.size() - scripted.body.size() + scripted.sentBytes));
        socket->disconnectFromHost();
        return true;
    }
    if (scripted.delayMs == 0) {
        socket->write(response);
        return true;
    }
    // The socket as context: a client that gave up and closed it cancels the answer.
    QPointer<QTcpSocket> target(socket);
    QTimer::singleShot(scripted.delayMs, socket, [target, response] {
        if (target && target->state() == QAbstractSocket::ConnectedState) {
            target->write(response);
        }
    });
    return true;
}

void TestHttpServer::missingHandler(const QHttpServerRequest&, QTcpSocket* socket) {
    socket->write(rawResponse(404, {}, {}));
}
