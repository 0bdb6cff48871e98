/*
 * Streams a reply into a sink while counting and hashing it, so the whole file is never gathered
 * in memory here. The size limit, a failed write or the deadline ends the transfer early, and the
 * outcome is settled once the reply has finished. After a failure the sink may already hold part
 * of the file.
 */
#include "platform/feed_download.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "http/http_exchange.h"
#include "platform/sha256.h"

namespace {

constexpr qint64 kSlowestLinkBytesPerSecond = 64 * 1024;

// Why a finished reply gave no file: stopped, not answered, or refused.
QString failureOf(const QNetworkReply& reply, int timeoutSeconds) {
    if (const std::optional<QString> failed = replyFailure(reply, timeoutSeconds)) {
        return *failed;
    }
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply without a status reads as 0 and counts as refused too.
    if (status < 200 || status > 299) {
        return QStringLiteral("the feed refused the request (HTTP %1)").arg(status);
    }
    return {};
}

}  // namespace

FeedLimits FeedLimits::smallFile(int timeoutSeconds, qint64 maxBytes) {
    return {timeoutSeconds, std::chrono::seconds(timeoutSeconds), maxBytes};
}

FeedLimits FeedLimits::programFile(int timeoutSeconds, qint64 declaredBytes) {
    FeedLimits limits = smallFile(timeoutSeconds, declaredBytes);
    // Adds the time the slowest accepted link needs, rounded up: 10485760 bytes add 160 s, so a
    // timeout of 30 s gives a deadline of 190 s, and a single byte adds 1 s.
    limits.deadline += std::chrono::seconds((declaredBytes + kSlowestLinkBytesPerSecond - 1) /
                                            kSlowestLinkBytesPerSecond);
    return limits;
}

QCoro::Task<FeedDownload> downloadFromFeed(QNetworkAccessManager& manager, QUrl url,
                                           FeedLimits limits, QIODevice& sink) {
    QNetworkReply* reply = manager.get(makeHttpRequest(url, limits.timeoutSeconds));
    limitReplyTime(reply, limits.deadline);
    FeedDownload result;
    Sha256 hash;
    bool tooLong = false;
    bool unwritable = false;
    // Counts before writing, so a chunk that passes the limit never reaches the sink. The hash
    // covers only chunks the sink took in full. Aborting finishes the reply, which resumes the
    // co_await below.
    const auto take = [&] {
        const QByteArray chunk = reply->readAll();
        result.bytes += chunk.size();
        if (result.bytes > limits.maxBytes) {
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
    // Takes what was still buffered when the reply finished; an empty chunk passes harmlessly.
    if (!tooLong && !unwritable && reply->error() == QNetworkReply::NoError) {
        take();
    }
    // The handler refers to locals of this coroutine, while the reply lives on until its deferred
    // deletion.
    QObject::disconnect(reply, nullptr, nullptr, nullptr);
    const QString transport = failureOf(*reply, limits.timeoutSeconds);
    reply->deleteLater();

    result.failed = true;
    // Our own reasons come first: the abort they caused also shows up as a transport error and
    // would hide them.
    if (tooLong) {
        result.failure =
            QStringLiteral("the feed sent more than the %1 bytes expected").arg(limits.maxBytes);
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
