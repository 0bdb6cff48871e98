#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <chrono>

class QIODevice;
class QNetworkAccessManager;

// What one download from the feed gave.
struct FeedDownload {
    bool failed = false;
    QString failure;  // why, when failed
    qint64 bytes = 0;
    QByteArray sha256;
};

// How long and how large one download from the feed may be.
struct FeedLimits {
    int timeoutSeconds = 30;            // without a byte arriving
    std::chrono::seconds deadline{30};  // for the whole exchange, whatever still trickles in
    qint64 maxBytes = 0;

    // A manifest or a signature: the whole exchange within the request time-out.
    static FeedLimits smallFile(int timeoutSeconds, qint64 maxBytes);
    // A program file of the size its manifest declares: the request time-out and a second more
    // for every 64 KiB, so a slow yard link still gets it but a drip cannot hold an update
    // forever.
    static FeedLimits programFile(int timeoutSeconds, qint64 declaredBytes);
};

// Streams the body at url into sink, hashing it on the way, within limits and with no
// redirect followed. A body longer than the limit is cut off and fails. The bytes are taken as
// they are: feeds serve signatures, manifests and programs, none of which may be re-encoded.
QCoro::Task<FeedDownload> downloadFromFeed(QNetworkAccessManager& manager, QUrl url,
                                           FeedLimits limits, QIODevice& sink);
