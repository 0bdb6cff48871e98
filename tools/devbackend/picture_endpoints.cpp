/*
 * Serves pictures that are painted on demand from a person's name instead of being read from disk.
 * A request's file name is checked against a pattern, looked up in a cache and, on a miss, matched
 * to an owner in the database before painting. The cache belongs to the registered handler and
 * lasts as long as it does.
 */
#include "picture_endpoints.h"

#include <QHash>
#include <QRegularExpression>
#include <memory>

#include "avatar_picture.h"
#include "replies.h"
#include "sql.h"

namespace {

// Whose picture the file is, or a null QString when no record names it.
QString ownerOf(const QSqlDatabase& db, const QString& fileName) {
    // The name is bound twice, once for each half of the union.
    QSqlQuery query =
        runSql(db,
               QStringLiteral("SELECT first_name || ' ' || last_name FROM employees WHERE avatar = "
                              "? UNION ALL SELECT name FROM supervisors WHERE avatar = ? LIMIT 1"),
               {fileName, fileName});
    return query.next() ? query.value(0).toString() : QString();
}

// Anything but ".jpg" counts as PNG, which relies on picture having checked the name first.
PictureFormat formatOf(const QString& fileName) {
    return fileName.endsWith(QLatin1String(".jpg")) ? PictureFormat::Jpeg : PictureFormat::Png;
}

QByteArray mimeTypeOf(const QString& fileName) {
    return formatOf(fileName) == PictureFormat::Jpeg ? QByteArrayLiteral("image/jpeg")
                                                     : QByteArrayLiteral("image/png");
}

QHttpServerResponse picture(const QSqlDatabase& db, QHash<QString, QByteArray>& painted,
                            const QHttpServerRequest& request) {
    // Accepts "b7.jpg" but not "b7.JPG" or "a.b.png".
    static const QRegularExpression pictureName(QStringLiteral("^[A-Za-z0-9_-]+\\.(png|jpg)$"));
    const QString fileName = request.url().path().section(QLatin1Char('/'), -1);
    if (!pictureName.match(fileName).hasMatch()) {
        return refusal(HttpStatus::NotFound, QStringLiteral("No such picture."));
    }
    auto cached = painted.constFind(fileName);
    if (cached == painted.constEnd()) {
        const QString owner = ownerOf(db, fileName);
        if (owner.isNull()) {
            return refusal(HttpStatus::NotFound, QStringLiteral("No such picture."));
        }
        // Reached for known owners only, so made-up names don't fill the cache. The insert also
        // replaces the end iterator, which must not be dereferenced below.
        cached = painted.insert(fileName, paintAvatar(owner, formatOf(fileName)));
    }
    return QHttpServerResponse(mimeTypeOf(fileName), *cached);
}

}  // namespace

void addPictureEndpoints(RouteTable& routes, QSqlDatabase db) {
    // Shared ownership lets copies of the handler use one cache, and lets the const lambda modify
    // it.
    auto painted = std::make_shared<QHash<QString, QByteArray>>();
    routes.addFolder(QStringLiteral("/pictures/"), QHttpServerRequest::Method::Get, Access::Open,
                     [db, painted](const QHttpServerRequest& request) {
                         return picture(db, *painted, request);
                     });
}
