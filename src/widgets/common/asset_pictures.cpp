#include "widgets/common/asset_pictures.h"

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QtConcurrent>

#include "widgets/common/theme.h"

namespace {

// Scaled in the format a pixmap holds the picture in, as QPixmap::scaled on the GUI thread
// would: the scaling differs by format.
QImage scaledPicture(const AssetPicture& picture) {
    QImage image(theme::assetPath(picture.asset));
    if (image.isNull()) {
        return image;
    }
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                            : QImage::Format_RGB32);
    return image.scaled(picture.box, picture.fit, Qt::SmoothTransformation);
}

QString keyOf(const AssetPicture& picture) {
    return QStringLiteral("%1 %2x%3 %4")
        .arg(picture.asset)
        .arg(picture.box.width())
        .arg(picture.box.height())
        .arg(static_cast<int>(picture.fit));
}

// A picture being made, and once asked for, the pixmap every screen shares.
struct Entry {
    QFuture<QImage> making;
    QPixmap made;
};

QHash<QString, Entry>& pictures() {
    static QHash<QString, Entry> entries;
    return entries;
}

}  // namespace

namespace asset_pictures {

void prepare(const AssetPicture& picture) {
    const QString key = keyOf(picture);
    if (!pictures().contains(key)) {
        pictures().insert(key, {QtConcurrent::run(scaledPicture, picture), {}});
    }
}

QPixmap get(const AssetPicture& picture) {
    const QString key = keyOf(picture);
    auto found = pictures().find(key);
    if (found == pictures().end()) {
        found = pictures().insert(key, {QtFuture::makeReadyFuture(scaledPicture(picture)), {}});
    }
    if (found->made.isNull()) {
        found->made = QPixmap::fromImage(found->making.result());
    }
    return found->made;
}

}  // namespace asset_pictures
