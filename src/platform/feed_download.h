#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>

class QIODevice;
class QNetworkAccessManager;

// What one download from the feed gave.
struct FeedDownload {
    bool failed = false;
    QString failure;  // why, when failed
    qint64 bytes = 0;
    QByteArray sha256;
};

// Streams the body at url into sink, hashing it on the way, with the request time-out and no
// redirect followed. A body longer than maxBytes is cut off and fails. The bytes are taken as
// they are: feeds serve signatures, manifests and programs, none of which may be re-encoded.
QCoro::Task<FeedDownload> downloadFromFeed(QNetworkAccessManager& manager, QUrl url,
                                           int timeoutSeconds, QIODevice& sink, qint64 maxBytes);
