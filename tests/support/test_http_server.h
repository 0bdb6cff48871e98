#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// One request as the test server received it.
struct RecordedRequest {
    QByteArray method;  // "GET", "POST", ...
    QString path;       // without the query
    QString query;      // as sent, without "?"
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    quint16 peerPort = 0;  // the client's port: tells the connections apart

    // Header names are compared without regard to case.
    bool hasHeader(const QByteArray& name) const;
    QByteArray header(const QByteArray& name) const;
    int headerCount(const QByteArray& name) const;
    // The body decoded as a JSON object (empty when it is not one).
    QJsonObject json() const;
};

// An HTTP server on 127.0.0.1 at a free port. It records every request and answers each path
// with the reply scripted for it (404 with an empty body when none is). A scripted reply stays
// until it is replaced.
class TestHttpServer final : public QAbstractHttpServer {
  public:
    TestHttpServer();

    // "http://127.0.0.1:PORT/"
    QUrl baseUrl() const;

    // Answers requests for path (no query) with status, body and content type after delayMs.
    void reply(const QString& path, int status, const QByteArray& body,
               const QByteArray& contentType = "application/json", int delayMs = 0);
    // The same for requests with method ("DELETE") only; it goes before a reply for any method.
    void replyToMethod(const QByteArray& method, const QString& path, int status,
                       const QByteArray& body, const QByteArray& contentType = "application/xml");
    // The same with body written as compact JSON.
    void replyJson(const QString& path, int status, const QJsonValue& body, int delayMs = 0);
    // Keeps requests for path waiting without an answer until the client gives up.
    void replyNever(const QString& path);
    // Announces the whole body but sends only its first sentBytes, then hangs up.
    void replyCut(const QString& path, const QByteArray& body, int sentBytes);
    // Reads the request, then closes the connection without a byte of answer.
    void replyClose(const QString& path);
    // Answers with status and body, one byte every intervalMs.
    void replyDrip(const QString& path, int status, const QByteArray& body, int intervalMs = 1000);
    // The same with the status line and headers sent at once: only the body drips.
    void replyDripBody(const QString& path, int status, const QByteArray& body,
                       int intervalMs = 1000);
    // Answers 200 with a JSON body without end (no length), written as fast as the client reads,
    // until the client closes the connection or limitBytes have gone out.
    void replyEndless(const QString& path, qint64 limitBytes = 256 * 1024 * 1024);
    // Answers with status and body, no length declared, ended by closing the connection.
    void replyUnframed(const QString& path, int status, const QByteArray& body,
                       const QByteArray& contentType = "application/json");
    // Answers with a redirect to location.
    void replyRedirect(const QString& path, int status, const QByteArray& location);
    // Answers every path under prefix that has no reply of its own (blob names differ per call).
    void replyUnder(const QString& prefix, int status, const QByteArray& body = {});
    // Adds a header line ("Set-Cookie: a=b") to every answer for path.
    void addReplyHeader(const QString& path, const QByteArray& line);
    // Answers every path under prefix that has no reply of its own with a redirect (status 3xx)
    // to the same path and query at target.
    void redirectUnder(const QString& prefix, int status, const QUrl& target);

    QList<RecordedRequest> requests() const { return requests_; }
    // The last request for path; an empty RecordedRequest when there was none.
    RecordedRequest last(const QString& path) const;
    int count(const QString& path) const;
    void clearRequests() { requests_.clear(); }

  protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

  private:
    struct ScriptedReply {
        enum class Kind { Answer, Never, Close, Cut, Drip, Endless, Unframed };

        int status = 404;
        QByteArray body;
        QByteArray contentType;
        int delayMs = 0;  // Drip: between bytes
        Kind kind = Kind::Answer;
        qint64 limitBytes = 0;       // Endless
        int sentBytes = -1;          // Cut: how much of the body goes out
        bool headersAtOnce = false;  // Drip
    };

    void answer(QTcpSocket* socket, const ScriptedReply& scripted, const QByteArray& extraHeaders);

    quint16 port_ = 0;
    QHash<QString, ScriptedReply> replies_;
    QHash<QString, ScriptedReply> prefixReplies_;
    QHash<QString, ScriptedReply> methodReplies_;  // "METHOD path"
    QHash<QString, QByteArray> extraHeaders_;
    QHash<QString, QPair<int, QUrl>> redirects_;  // prefix -> status, target
    QList<RecordedRequest> requests_;
};
