#include "platform/feed_download.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "config/http_exchange.h"
#include "platform/sha256.h"

namespace {

QString failureOf(const QNetworkReply& reply, int timeoutSeconds) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        return QStringLiteral("the feed refused the request (HTTP %1)").arg(status.toInt());
    }
    if (reply.error() == QNetworkReply::OperationCanceledError ||
        reply.error() == QNetworkReply::TimeoutError) {
        return QStringLiteral("the feed did not answer in time (limit %1 s)").arg(timeoutSeconds);
    }
    if (reply.error() != QNetworkReply::NoError) {
        return QStringLiteral("could not reach the feed: ") + reply.errorString();
    }
    return {};
}

}  // namespace

QCoro::Task<FeedDownload> downloadFromFeed(QNetworkAccessManager& manager, QUrl url,
                                           int timeoutSeconds, QIODevice& sink, qint64 maxBytes) {
    QNetworkReply* reply = manager.get(makeHttpRequest(url, timeoutSeconds));
    FeedDownload result;
    Sha256 hash;
    bool tooLong = false;
    bool unwritable = false;
    const auto take = [&] {
        const QByteArray chunk = reply->readAll();
        result.bytes += chunk.size();
        if (result.bytes > maxBytes) {
            tooLong = true;
        } else if (sink.write(chunk) != chunk.size()) {
            unwritable = true;
        } else {
            hash.add(chunk);
            return;
        }
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    co_await reply;
    if (!tooLong && !unwritable && reply->error() == QNetworkReply::NoError) {
        take();
    }
    QObject::disconnect(reply, nullptr, nullptr, nullptr);
    const QString transport = failureOf(*reply, timeoutSeconds);
    reply->deleteLater();

    result.failed = true;
    if (tooLong) {
        result.failure =
            QStringLiteral("the feed sent more than the %1 bytes expected").arg(maxBytes);
    } else if (unwritable) {
        result.failure = QStringLiteral("the download could not be written: ") + sink.errorString();
    } else if (!transport.isEmpty()) {
        result.failure = transport;
    } else {
        result.failed = false;
        result.sha256 = hash.digest();
    }
    co_return result;
}
