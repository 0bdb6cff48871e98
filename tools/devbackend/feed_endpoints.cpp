#include "feed_endpoints.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "replies.h"

namespace {

const QString prefix = QStringLiteral("/feed/");

// The file under root that the request names, or nothing when the path is not a plain one
// inside the folder (no "..", no empty or "." segment, no link out of the folder).
QString fileInFolder(const QDir& root, const QHttpServerRequest& request) {
    const QString path = request.url().path(QUrl::FullyDecoded).mid(prefix.size());
    const QStringList segments = path.split(QLatin1Char('/'));
    for (const QString& segment : segments) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..") ||
            segment.contains(QLatin1Char('\\'))) {
            return {};
        }
    }
    const QFileInfo file(root.filePath(path));
    const QString inside = root.canonicalPath() + QLatin1Char('/');
    if (!file.isFile() || !file.canonicalFilePath().startsWith(inside)) {
        return {};
    }
    return file.canonicalFilePath();
}

QHttpServerResponse feedFile(const QDir& root, const QHttpServerRequest& request) {
    const QString path = fileInFolder(root, request);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return refusal(HttpStatus::NotFound, QStringLiteral("No such file."));
    }
    return QHttpServerResponse(QByteArrayLiteral("application/octet-stream"), file.readAll());
}

}  // namespace

void addFeedEndpoints(RouteTable& routes, const QString& feedDir) {
    QDir().mkpath(feedDir);
    const QDir root(feedDir);
    routes.addTree(prefix, QHttpServerRequest::Method::Get, Access::Open,
                   [root](const QHttpServerRequest& request) { return feedFile(root, request); });
}
