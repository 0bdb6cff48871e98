/*
 * Builds HTTP requests, bounds the running replies and turns each outcome into an HttpExchange. A
 * client makes its request with makeHttpRequest, sends it and passes the reply to awaitExchange,
 * which sets the limits, waits, and lets replyFailure look for a transport failure before
 * readAnswer judges status and body. The parts share state through properties on the reply: stop()
 * records why the kiosk aborted it, and replyFailure reads that reason back. Limits therefore have
 * to be set while the reply is still running.
 */
#include "http/http_exchange.h"

#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstring>

#include "utils/log_categories.h"

namespace {

// Why the kiosk stopped a reply itself, kept on the reply to tell the cases apart.
constexpr char kStoppedProperty[] = "kioskStoppedBy";
constexpr char kStoppedByDeadline[] = "deadline";
constexpr char kStoppedBySize[] = "size";
constexpr char kStoppedByClosing[] = "closing";
constexpr char kMaxBytesProperty[] = "kioskMaxReplyBytes";
constexpr char kDeadlineProperty[] = "kioskReplyDeadlineSeconds";

// A setting of 0 becomes 1 and 1000 becomes 300, so makeHttpRequest sets at most 300000
// milliseconds.
int boundedSeconds(int timeoutSeconds) {
    return std::clamp(timeoutSeconds, kMinRequestTimeoutSeconds, kMaxRequestTimeoutSeconds);
}

// A request body the network stack can read once and never rewind: a resend after a dropped
// connection then fails with ContentReSendError instead of repeating the request.
class OneShotBody final : public QIODevice {
  public:
    explicit OneShotBody(QByteArray data) : data_(std::move(data)) {
        // Unbuffered, so QIODevice keeps no copy of bytes already read and position_ matches what
        // the reader has taken.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        return data_.size() - position_ + QIODevice::bytesAvailable();
    }
    bool reset() override { return false; }

  protected:
    qint64 readData(char* out, qint64 maxSize) override {
        const qint64 count = std::min<qint64>(maxSize, data_.size() - position_);
        // -1 marks the end of the body; a request for zero bytes gets 0, since it says nothing
        // about the end.
        if (count <= 0) {
            return maxSize == 0 ? 0 : -1;
        }
        std::memcpy(out, data_.constData() + position_, static_cast<size_t>(count));
        position_ += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    QByteArray data_;
    qint64 position_ = 0;
};

// The status is 500 for every failure: a refused 404 shows its real code only in the message.
HttpExchange failure(QString description) {
    HttpExchange exchange;
    exchange.failed = true;
    exchange.status = 500;
    exchange.message = std::move(description);
    return exchange;
}

bool isJsonContentType(const QByteArray& contentType) {
    // An empty content type still splits into one empty part and counts as text.
    // "application/problem+json; charset=utf-8" is cut at the semicolon and counts as JSON.
    const QByteArray mime = contentType.split(';').constFirst().trimmed().toLower();
    return mime == "application/json" || mime == "text/json" || mime.endsWith("+json");
}

// QJsonDocument only reads objects and arrays at the top level; wrapping the body in an array
// reads any JSON value.
std::optional<QJsonValue> decodeJson(const QByteArray& body) {
    // A blank body sent as JSON counts as null, not as an unreadable answer.
    if (body.trimmed().isEmpty()) {
        return QJsonValue(QJsonValue::Null);
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + body + ']', &error);
    // The body 5 becomes [5] and yields 5; the body 1,2 becomes [1,2] and is rejected for its two
    // elements; the body [1,2] becomes [[1,2]] and yields the inner array.
    if (error.error != QJsonParseError::NoError || document.array().size() != 1) {
        return std::nullopt;
    }
    return document.array().first();
}

// A JSON body decoded, any other body as text.
std::optional<QJsonValue> decodeBody(const QByteArray& contentType, const QByteArray& body) {
    if (!isJsonContentType(contentType)) {
        return QJsonValue(QString::fromUtf8(body));
    }
    return decodeJson(body);
}

void stop(QNetworkReply* reply, const char* reason) {
    // The first reason stays, and a finished reply is left alone, so a late timer cannot turn a
    // complete answer into a failure.
    if (!reply->isRunning() || reply->property(kStoppedProperty).isValid()) {
        return;
    }
    // The reason is stored before abort(), which emits finished() and may resume the waiting
    // reader at once.
    reply->setProperty(kStoppedProperty, QByteArray(reason));
    reply->abort();
}

QString noAnswerInTime(qint64 timeoutSeconds) {
    return QStringLiteral("The server did not answer in time (limit %1 s).").arg(timeoutSeconds);
}

// Only a refused connection or an unknown host surely kept the request from the server.
bool mayHaveReachedServer(const QNetworkReply& reply) {
    return reply.error() != QNetworkReply::ConnectionRefusedError &&
           reply.error() != QNetworkReply::HostNotFoundError;
}

QString describeTransportFailure(const QNetworkReply& reply, int timeoutSeconds) {
    switch (reply.error()) {
        // replyFailure has already handled the kiosk's own stops, so a cancellation here is read
        // as the transfer time-out of makeHttpRequest.
        case QNetworkReply::OperationCanceledError:
        case QNetworkReply::TimeoutError:
            return noAnswerInTime(timeoutSeconds);
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::ContentReSendError:
            return QStringLiteral("The server closed the connection without an answer.");
        default:
            return QStringLiteral("Could not reach the server: %1").arg(reply.errorString());
    }
}

HttpExchange readExchange(QNetworkReply& reply, int timeoutSeconds) {
    if (const std::optional<QString> failed = replyFailure(reply, timeoutSeconds)) {
        HttpExchange exchange = failure(*failed);
        // A reply the kiosk stopped ends as cancelled, so it counts as possibly delivered.
        // Failures from readAnswer leave this flag false, because an answer did arrive.
        exchange.unanswered = mayHaveReachedServer(reply);
        return exchange;
    }
    return readAnswer(reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                      reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(),
                      reply.header(QNetworkRequest::ContentTypeHeader).toByteArray(),
                      reply.readAll());
}

void logExchange(const QString& method, const QString& path, const HttpExchange& exchange,
                 qint64 elapsedMs) {
    if (exchange.failed) {
        qCWarning(lcBackend).noquote()
            << method << path << "failed after" << elapsedMs << "ms:" << exchange.message;
    } else {
        qCDebug(lcBackend).noquote()
            << method << path << "answered" << exchange.status << "in" << elapsedMs << "ms";
    }
}

}  // namespace

QNetworkRequest makeHttpRequest(const QUrl& url, int timeoutSeconds) {
    QNetworkRequest request(url);
    // This time-out runs out when no bytes move for that long; limitReplyTime bounds the total
    // time.
    request.setTransferTimeout(boundedSeconds(timeoutSeconds) * 1000);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    return request;
}

QIODevice* makeUnrepeatable(QNetworkRequest& request, const QByteArray& body) {
    // The body is a sequential device read without buffering, so the network stack has to be told
    // its length.
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setRawHeader("Connection", "close");
    return new OneShotBody(body);
}

QUrl endpointUrl(const QUrl& base, const QString& path) {
    // A base ending in "api//" and the path "/punch" give "api/punch". The path must bring its own
    // leading slash, as none is added here.
    QString joined = base.toString(QUrl::FullyEncoded);
    while (joined.endsWith(QLatin1Char('/'))) {
        joined.chop(1);
    }
    return QUrl(joined + path, QUrl::StrictMode);
}

void limitReplyTime(QNetworkReply* reply, std::chrono::seconds deadline) {
    // The timer is a child of the reply, so it cannot fire after the reply is deleted.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply] { stop(reply, kStoppedByDeadline); });
    timer->start(deadline);
    reply->setProperty(kDeadlineProperty, qint64(deadline.count()));
}

void limitReply(QNetworkReply* reply, int timeoutSeconds, qint64 maxBytes) {
    limitReplyTime(reply, std::chrono::seconds(boundedSeconds(timeoutSeconds)));
    reply->setProperty(kMaxBytesProperty, maxBytes);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
        // A missing length reads as 0 and passes; the count below covers that case.
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxBytes) {
            stop(reply, kStoppedBySize);
        }
    });
    // Download progress is throttled and a body ended by closing the connection declares no
    // length, so the bytes are counted as they arrive: nothing reads them before the end.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes] {
        if (reply->bytesAvailable() > maxBytes) {
            stop(reply, kStoppedBySize);
        }
    });
}

std::optional<QString> replyFailure(const QNetworkReply& reply, int timeoutSeconds) {
    // Looked at before the status, because a reply stopped midway may already carry a 200.
    const QByteArray stoppedBy = reply.property(kStoppedProperty).toByteArray();
    if (stoppedBy == kStoppedByDeadline) {
        return noAnswerInTime(reply.property(kDeadlineProperty).toLongLong());
    }
    if (stoppedBy == kStoppedBySize) {
        const qint64 limit = reply.property(kMaxBytesProperty).toLongLong();
        constexpr qint64 megabyte = 1024 * 1024;
        // A limit of 4194304 reads as "4 MB", one of 1500000 as "1500000 bytes".
        const QString size = limit % megabyte == 0 ? QStringLiteral("%1 MB").arg(limit / megabyte)
                                                   : QStringLiteral("%1 bytes").arg(limit);
        return QStringLiteral("The server's answer was too large (over %1).").arg(size);
    }
    if (stoppedBy == kStoppedByClosing) {
        return QStringLiteral("The request was cancelled because the kiosk is closing.");
    }
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Qt reports a 404 as a reply error too, so a status outside 200 to 299 counts as answered
    // despite the error. A 200 whose connection broke midway does not.
    const bool answered = status.isValid() && (status.toInt() < 200 || status.toInt() > 299 ||
                                               reply.error() == QNetworkReply::NoError);
    if (!answered) {
        return describeTransportFailure(reply, boundedSeconds(timeoutSeconds));
    }
    return std::nullopt;
}

HttpExchange readAnswer(int status, const QString& reasonPhrase, const QByteArray& contentType,
                        const QByteArray& body) {
    if (status < 200 || status > 299) {
        HttpExchange refused =
            failure(QStringLiteral("The server refused the request (HTTP %1).").arg(status));
        // Broken JSON does not change a refusal; it only leaves refusedBody Undefined. With a 2xx
        // status the same body makes the call fail.
        refused.refusedBody =
            decodeBody(contentType, body).value_or(QJsonValue(QJsonValue::Undefined));
        return refused;
    }
    const std::optional<QJsonValue> decoded = decodeBody(contentType, body);
    if (!decoded) {
        return failure(
            QStringLiteral("The server sent an unreadable answer (HTTP %1).").arg(status));
    }
    HttpExchange exchange;
    exchange.status = status;
    exchange.message = reasonPhrase;
    exchange.body = *decoded;
    return exchange;
}

// method and path are taken by value, since the coroutine still needs them after the caller's
// strings may be gone.
QCoro::Task<HttpExchange> awaitExchange(QNetworkReply* reply, QString method, QString path,
                                        int timeoutSeconds) {
    QElapsedTimer elapsed;
    elapsed.start();
    limitReply(reply, timeoutSeconds);
    co_await reply;
    const HttpExchange result = readExchange(*reply, timeoutSeconds);
    // Deleted later, because the coroutine may have been resumed from the reply's own finished()
    // signal.
    reply->deleteLater();
    logExchange(method, path, result, elapsed.elapsed());
    co_return result;
}

void abortRunningReplies(QNetworkAccessManager& manager) {
    const auto replies = manager.findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    for (QNetworkReply* reply : replies) {
        // Aborting may resume an awaitExchange at once; since that only schedules the deletion,
        // the pointers in the list stay valid during the loop.
        stop(reply, kStoppedByClosing);
    }
}
