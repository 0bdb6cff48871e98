/*
 * Turns a map of file contents into a signed patch feed on disk. publish() writes the files to a
 * source folder, has the feed built from it and returns the feed's path, which serve() and
 * install() then take to script server replies or to copy the tree. The folders lie in a temporary
 * directory that goes with the object, so both must be called while it lives.
 */
#include "test_patch_feed.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "test_http_server.h"

namespace {

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void write(const QString& path, const QByteArray& contents) {
    // Creates missing parent folders, so a key such as "lib/a.bin" needs no preparation.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(contents);
}

}  // namespace

TestPatchFeed::TestPatchFeed() : keys(makePatchKeyPair()) {}

QString TestPatchFeed::publish(int patch, const Files& files, const QString& release,
                               const QByteArray& secretKey) {
    const QDir work(work_.path());
    // The counter rises with each call, so publishing the same patch number twice gives source-1
    // with feed-1 and then source-2 with feed-2, never a mix of old and new files.
    const QString source = work.filePath(QStringLiteral("source-%1").arg(++published_));
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        write(QDir(source).filePath(file.key()), file.value());
    }
    const QString feed = work.filePath(QStringLiteral("feed-%1").arg(published_));
    publishPatch({.sourceDir = source,
                  .release = release,
                  .patch = patch,
                  .executable = QStringLiteral("kiosk"),
                  .secretKey = secretKey.isEmpty() ? keys.secretKey : secretKey,
                  .feedDir = feed,
                  .requireCameraModule = false});
    return feed;
}

void TestPatchFeed::serve(TestHttpServer& server, const QString& feedDir) {
    const QDir feed(feedDir);
    QDirIterator files(feedDir, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // A file at sub/a.bin in the feed is answered at /feed/sub/a.bin. Its contents are read
        // now, so later changes on disk don't reach the server. Serving a second feed replaces the
        // replies of equal paths and leaves the first feed's others standing.
        server.reply(QStringLiteral("/feed/") + feed.relativeFilePath(path), 200, contentsOf(path),
                     "application/octet-stream");
    }
}

void TestPatchFeed::install(const QString& feedDir, const QString& patchFolder) {
    const QDir feed(feedDir);
    QDirIterator files(feedDir, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // Files of the same path are overwritten; others already in patchFolder stay.
        write(QDir(patchFolder).filePath(feed.relativeFilePath(path)), contentsOf(path));
    }
}
