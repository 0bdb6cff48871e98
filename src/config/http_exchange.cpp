/*
 * Builds requests, waits for their replies and reduces each reply to a plain HttpExchange. A
 * caller makes the address with endpointUrl and the request with makeHttpRequest, hands the
 * started reply to awaitExchange, and gets back either a decoded body or a failure text. The
 * closing property ties two paths together: abortRunningReplies sets it on a reply, and the
 * description of the failure reads it when the waiting call resumes.
 */
#include "config/http_exchange.h"

#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "utils/log_categories.h"

namespace {

// Set on replies aborted because the client goes away, to tell them from time-outs.
constexpr char kClosingProperty[] = "kioskClientClosing";

// Every failure carries status 500, whatever the server sent: after a 404 the number survives in
// the description alone.
HttpExchange failure(QString description) {
    return HttpExchange{true, 500, std::move(description), QJsonValue(QJsonValue::Undefined)};
}

// Parameters and letter case are ignored, so "Application/Problem+JSON; charset=utf-8" counts as
// JSON. A missing header gives one empty part, which is not JSON.
bool isJsonContentType(const QByteArray& contentType) {
    const QByteArray mime = contentType.split(';').constFirst().trimmed().toLower();
    return mime == "application/json" || mime == "text/json" || mime.endsWith("+json");
}

// QJsonDocument only reads objects and arrays at the top level; wrapping the body in an array
// reads any JSON value.
std::optional<QJsonValue> decodeJson(const QByteArray& body) {
    // An empty JSON answer is a valid null, not an unreadable one.
    if (body.trimmed().isEmpty()) {
        return QJsonValue(QJsonValue::Null);
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + body + ']', &error);
    // The size check refuses a body such as 1,2, which the added brackets would turn into a valid
    // array of two.
    if (error.error != QJsonParseError::NoError || document.array().size() != 1) {
        return std::nullopt;
    }
    return document.array().first();
}

QString describeTransportFailure(const QNetworkReply& reply, int timeoutSeconds) {
    switch (reply.error()) {
        case QNetworkReply::OperationCanceledError:
            // Qt reports an expired transfer time-out as a cancelled operation too, so without the
            // property both would read alike.
            if (reply.property(kClosingProperty).toBool()) {
                return QStringLiteral("The request was cancelled because the kiosk is closing.");
            }
            [[fallthrough]];
        case QNetworkReply::TimeoutError:
            return QStringLiteral("The server did not answer in time (limit %1 s).")
                .arg(timeoutSeconds);
        default:
            return QStringLiteral("Could not reach the server: %1").arg(reply.errorString());
    }
}

HttpExchange readExchange(QNetworkReply& reply, int timeoutSeconds) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status is judged before the reply's error, because Qt also sets an error for a 404,
    // which would then read as an unreachable server. A 3xx carries no error under the manual
    // redirect policy and is caught here.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        return failure(
            QStringLiteral("The server refused the request (HTTP %1).").arg(status.toInt()));
    }
    // A 2xx status with an error means the transfer broke after the headers arrived, so the body
    // can't be relied on.
    if (!status.isValid() || reply.error() != QNetworkReply::NoError) {
        return failure(describeTransportFailure(reply, timeoutSeconds));
    }
    HttpExchange exchange;
    exchange.status = status.toInt();
    exchange.message = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QByteArray body = reply.readAll();
    if (!isJsonContentType(reply.header(QNetworkRequest::ContentTypeHeader).toByteArray())) {
        exchange.body = QString::fromUtf8(body);
        return exchange;
    }
    const std::optional<QJsonValue> decoded = decodeJson(body);
    if (!decoded) {
        return failure(
            QStringLiteral("The server sent an unreadable answer (HTTP %1).").arg(exchange.status));
    }
    exchange.body = *decoded;
    return exchange;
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
    // Qt takes milliseconds, so 30 becomes 30000. The limit counts time without any transfer, not
    // the length of the whole call.
    request.setTransferTimeout(timeoutSeconds * 1000);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    return request;
}

QUrl endpointUrl(const QUrl& base, const QString& path) {
    QString joined = base.toString(QUrl::FullyEncoded);
    while (joined.endsWith(QLatin1Char('/'))) {
        joined.chop(1);
    }
    return QUrl(joined + path, QUrl::StrictMode);
}

QCoro::Task<HttpExchange> awaitExchange(QNetworkReply* reply, QString method, QString path,
                                        int timeoutSeconds) {
    QElapsedTimer elapsed;
    elapsed.start();
    co_await reply;
    const HttpExchange result = readExchange(*reply, timeoutSeconds);
    // Deletion is deferred because this code may be running inside the reply's own finished()
    // signal.
    reply->deleteLater();
    logExchange(method, path, result, elapsed.elapsed());
    co_return result;
}

void abortRunningReplies(QNetworkAccessManager& manager) {
    const auto replies = manager.findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    for (QNetworkReply* reply : replies) {
        // The mark must come before abort(), which emits finished() at once and can resume the
        // waiting call before it returns.
        reply->setProperty(kClosingProperty, true);
        reply->abort();
    }
}
